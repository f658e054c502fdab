// Inside the files' folder only: what the file functions of both platforms share.
#pragma once

#include "pliki/pliki.h"

#include <cstddef>
#include <string>
#include <vector>

// The reasons a failed save or read names, as the save screen shows them.
enum class Powod {
    brak_uprawnien,
    brak_miejsca,
    jest_katalog,
    tylko_do_odczytu,
    za_duzy_plik,
    brak_katalogu,
    za_dluga_nazwa,
    petla_linkow,
    nieprawidlowa_nazwa,
    blad_urzadzenia,
    za_duzo_plikow,
    brak_pamieci,
    plik_zajety,
    nazwy_zajete,
    nieobslugiwane,
    blad_sieci,
    odbiorca_zamknal,
    zamkniety_deskryptor,
    chwilowo_niedostepne,
    // A target that exists but a save may not replace.
    jest_urzadzenie,
    jest_potok,
    jest_gniazdo,
    nie_zwykly_plik,
    plik_tylko_do_odczytu,
};

// A platform error code and the reason it stands for.
struct ZnanyKod {
    unsigned long kod;
    Powod powod;
};

// The reason for `kod` by the platform's table; "blad systemu (kod N)" for a
// code no save or read is known to meet.
std::string powod_zapisu(unsigned long kod, const ZnanyKod* znane, std::size_t ile);
std::string powod_zapisu(Powod powod);

// The temporary name beside `sciezka`: the target's name, cut (at a whole
// UTF-8 character) only as far as needed for the name to stay within
// `najdluzsza_nazwa` bytes and the path within `najdluzsza_sciezka`, then
// ".<12 random letters and digits>.tmp", fresh on every call. `separatory`:
// the characters that end a folder's name.
std::string nazwa_tymczasowa(const std::string& sciezka, const char* separatory, std::size_t najdluzsza_nazwa,
                             std::size_t najdluzsza_sciezka);
constexpr std::size_t DLUGOSC_PRZYROSTKA = 17;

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

// What each platform does, giving "" or the reason in plain-ASCII Polish;
// pliki.cpp turns a reason into the Blad its caller sees.
std::string odczyt(const std::string& sciezka, std::size_t limit, std::string& tresc);
std::string zapis_razem(const std::vector<PlikDoZapisu>& pliki, std::size_t& ktory);
std::string uruchomienie(const std::string& sciezka, char** argv);  // returns only when it could not
std::string wypisanie(const std::string& tekst, bool nazwy_zapisanych);
extern const char* const ODBIORCA_ODSZEDL;  // wypisanie's reason when the pipe's reader has gone

// The reasons a catalogue file is not read.
extern const char* const BRAK_PLIKU;
extern const char* const PLIK_JEST_KATALOGIEM;
extern const char* const NIE_ZWYKLY_PLIK;
extern const char* const BLAD_ODCZYTU;
std::string za_duzy_plik(std::size_t limit);
