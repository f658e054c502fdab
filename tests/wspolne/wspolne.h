// Helpers every test shares: whole files, shell commands, the temporary-folder
// fixture, the XML check, and the catalogue read and measured on the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wspolne {

namespace fs = std::filesystem;

std::string czytaj(const fs::path& sciezka);
void zapisz(const fs::path& sciezka, const std::string& tresc);

// A golden file of tests/wzorce/.
std::string wzorzec(const std::string& nazwa);

// Standard output and exit status of a shell command (-1 when it did not exit).
std::pair<std::string, int> uruchom(const std::string& polecenie);

// "" when the file is well-formed XML whose root is CaR, else what is wrong.
std::string sprawdz_xml(const fs::path& plik);

// A fresh folder of its own for each test, removed with everything in it
// (permissions a test took away are given back first).
class FolderTymczasowy : public testing::Test {
protected:
    FolderTymczasowy();
    FolderTymczasowy(const FolderTymczasowy&) = delete;
    FolderTymczasowy& operator=(const FolderTymczasowy&) = delete;
    ~FolderTymczasowy() override;

    const fs::path& folder() const { return folder_; }
    // Makes the folder the working folder until the test ends.
    void wejdz();
    // Copies the shipped catalogue into folder()/Dane.
    void skopiuj_katalog() const;
    // The names in the folder.
    std::set<std::string> wpisy() const;

private:
    fs::path folder_;
    fs::path poprzedni_;
};

// The strict shipped record format: every record is "<digits>;\n", no
// leading zero, nothing else. Returns "" or "rekord N: ...".
std::string parsuj_rekordy(const std::string& dane, std::vector<std::int64_t>& wartosci);

std::int64_t pierwiastek_calkowity(std::int64_t n);
bool kwadrat(std::int64_t n);

// One catalogue triangle and its measures, worked out here independently of
// the program: whole sides by an exact integer root (the floor of the root
// when the sum is no square), the area as half the product truncated.
struct Trojkat {
    std::int64_t a1;
    std::int64_t a2;
    std::int64_t ha;

    std::int64_t b() const { return pierwiastek_calkowity(a1 * a1 + ha * ha); }
    std::int64_t c() const { return pierwiastek_calkowity(a2 * a2 + ha * ha); }
    std::int64_t obwod() const { return a1 + a2 + b() + c(); }
    std::int64_t pole() const { return (a1 + a2) * ha / 2; }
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

extern const char* const NAZWY_PLIKOW[3];

}  // namespace wspolne
