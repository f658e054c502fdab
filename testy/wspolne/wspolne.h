// Helpers every test shares: whole files, programs and shell commands run, the
// temporary folder, the XML check, and the catalogue read and measured on the
// test's own.
#pragma once

#include <gtest/gtest.h>

#include "bledy/blad.h"
#include "katalog/katalog.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wspolne {

namespace fs = std::filesystem;

std::string czytaj(const fs::path& sciezka);
void zapisz(const fs::path& sciezka, const std::string& tresc);

// The lines of a text, without their line ends.
std::vector<std::string> linie(const std::string& tekst);

// A golden file of testy/wzorce/.
std::string wzorzec(const std::string& nazwa);

// A fresh folder, removed with everything in it when the value goes
// (permissions a test took away are given back first).
class Folder {
public:
    Folder();  // throws std::runtime_error when no folder can be made
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& sciezka() const { return sciezka_; }
    // Copies the shipped catalogue into sciezka()/Dane.
    void skopiuj_katalog() const;
    // The names in the folder.
    std::set<std::string> wpisy() const;

private:
    fs::path sciezka_;
};

// The test fixture: a Folder of its own for each test.
class FolderTymczasowy : public testing::Test {
protected:
    FolderTymczasowy();
    ~FolderTymczasowy() override;

    const fs::path& folder() const { return folder_.sciezka(); }
    // Makes the folder the working folder until the test ends.
    void wejdz();
    void skopiuj_katalog() const { folder_.skopiuj_katalog(); }
    std::set<std::string> wpisy() const { return folder_.wpisy(); }

private:
    fs::path poprzedni_;
    Folder folder_;
};

// Where a run program's standard output goes.
enum class Wyjscie { przechwycone, zamkniete, potok_bez_czytelnika, pelne };

struct Przebieg {
    int kod = -1;  // exit status; -1 when a signal ended the program
    std::string wyjscie;
    std::string bledy;
};

// Runs argv[0] (looked up in PATH when it has no slash) with the rest as its
// arguments in `folder`, `wejscie` on its standard input. Its output and errors
// go through files outside `folder`, so that the folder holds only what the
// program wrote.
Przebieg wykonaj(const std::vector<std::string>& argv, const fs::path& folder, const std::string& wejscie = "",
                 Wyjscie wyjscie = Wyjscie::przechwycone);

// Standard output and exit status of a shell command run in the working folder
// (-1 when it did not exit); its errors go where the command sends them.
std::pair<std::string, int> uruchom(const std::string& polecenie);

// The XML check, through xmllint.
extern const char* const BRAK_XMLLINT;
bool jest_xmllint();
// "" when the file is well-formed, else xmllint's complaints.
std::string bledy_xml(const fs::path& plik);
// The value of an XPath expression that gives a string or a number, without the line end.
std::string xpath(const fs::path& plik, const std::string& wyrazenie);
// "" when the file is well-formed XML whose root is CaR, else what is wrong.
std::string sprawdz_xml(const fs::path& plik);

// The strict shipped record format: every record is "<digits>;\n", no
// leading zero, nothing else. Returns "" or "rekord N: ...".
std::string parsuj_rekordy(const std::string& dane, std::vector<std::int64_t>& wartosci);

bool kwadrat(std::int64_t n);

// One catalogue triangle and its measures, worked out here independently of
// the program's measures: whole sides by the exact integer root (the floor of
// the root when the sum is no square; pierwiastek_calkowity, tested on its
// own), the area as half the product truncated.
struct Trojkat {
    std::int64_t a1;
    std::int64_t a2;
    std::int64_t ha;

    std::int64_t a() const { return a1 + a2; }
    std::int64_t b() const { return pierwiastek_calkowity(a1 * a1 + ha * ha); }
    std::int64_t c() const { return pierwiastek_calkowity(a2 * a2 + ha * ha); }
    std::int64_t obwod() const { return a1 + a2 + b() + c(); }
    std::int64_t pole() const { return (a1 + a2) * ha / 2; }
    // The heights on b and c as the screens and files write them.
    std::string hb() const;
    std::string hc() const;
    // Catalogue order: perimeter, then ha, then a1.
    auto klucz() const { return std::make_tuple(obwod(), ha, a1); }
    bool operator==(const Trojkat& t) const { return a1 == t.a1 && a2 == t.a2 && ha == t.ha; }
};

std::ostream& operator<<(std::ostream& os, const Trojkat& t);

// The height 2P / side as the screens and files write it: "w", "n/d" or "w n/d", in lowest terms.
std::string wysokosc(std::int64_t podwojone_pole, std::int64_t bok);

struct KatalogTestowy {
    std::string bledy;  // format faults, one line a file
    std::size_t liczby_rekordow[3];
    std::vector<Trojkat> trojkaty;  // as many as the shortest file holds
};

// The shipped Dane/, read by parsuj_rekordy.
const KatalogTestowy& dostarczony_katalog();
// Triangle `numer` (from 1) of the shipped catalogue.
const Trojkat& trojkat(int numer);

extern const char* const NAZWY_PLIKOW[3];

// The shipped Dane/ as the program itself reads it, read once; a fault throws
// (the tests that check the loader use it directly).
const Katalog& katalog();
// Every triangle number, 1 to 973.
std::vector<int> wszystkie_numery();

// The Blad that `f` throws; status 0 and no line when it throws none.
template <class F> Blad rzucony(F&& f)
{
    try {
        f();
    } catch (const Blad& b) {
        return b;
    }
    return Blad{0, ""};
}

}  // namespace wspolne
