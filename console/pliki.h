// Inside the console folder only: what the file functions of both platforms share.
#pragma once

#include <cstddef>
#include <string>

// The reasons a failed save names, as the save screen shows them.
enum class Powod { brak_uprawnien, brak_miejsca, jest_katalog, tylko_do_odczytu, za_duzy_plik, brak_katalogu };

// A platform error code and the reason it stands for.
struct ZnanyKod {
    unsigned long kod;
    Powod powod;
};

// The reason for `kod` by the platform's table; "blad zapisu (kod N)" for any other code.
std::string powod_zapisu(unsigned long kod, const ZnanyKod* znane, std::size_t ile);
std::string powod_zapisu(Powod powod);

// ".<12 random letters and digits>.tmp": what a temporary name adds to the
// target's, a fresh one on every call.
std::string przyrostek_tymczasowy();

// Owns one platform handle (a descriptor, a HANDLE) and closes it when it goes
// out of scope. `Cechy` gives its type, its empty value and how it is closed.
template <typename Cechy> class Zasob {
public:
    using Typ = typename Cechy::Typ;
    explicit Zasob(Typ uchwyt) : uchwyt_(uchwyt) { }
    Zasob(const Zasob&) = delete;
    Zasob& operator=(const Zasob&) = delete;
    ~Zasob()
    {
        if (wazny())
            Cechy::zamknij(uchwyt_);
    }
    Typ uchwyt() const { return uchwyt_; }
    bool wazny() const { return uchwyt_ != Cechy::pusty(); }
    // Closes now: false when the close itself failed, which is the last word on delayed writes.
    bool zamknij()
    {
        const Typ zamykany = uchwyt_;
        uchwyt_ = Cechy::pusty();
        return Cechy::zamknij(zamykany);
    }

private:
    Typ uchwyt_;
};

// The reasons a catalogue file is not read.
extern const char* const BRAK_PLIKU;
extern const char* const PLIK_JEST_KATALOGIEM;
extern const char* const NIE_ZWYKLY_PLIK;
extern const char* const BLAD_ODCZYTU;
std::string za_duzy_plik(std::size_t limit);
