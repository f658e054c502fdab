// The sessions the bench drives, each giving its raw samples; times in ms.
#pragma once

#include "terminal.h"

#include <filesystem>
#include <string>
#include <vector>

// A scratch working directory with a copy of the catalogue, gone afterwards.
class Katalog {
public:
    Katalog();
    ~Katalog();
    Katalog(const Katalog&) = delete;
    Katalog& operator=(const Katalog&) = delete;
    const std::filesystem::path& sciezka() const { return sciezka_; }

private:
    std::filesystem::path sciezka_;
};

// From the fork to the last byte of the first page; `ekran` gets the page.
double start_programu(const Katalog& katalog, std::string* ekran = nullptr);
// The same for a minimal C program (`program`) drawing `ekran`, kept in `plik_ekranu`.
double start_minimalnego(const Katalog& katalog, const char* program, const std::filesystem::path& plik_ekranu,
                         const std::string& ekran);

// The writes and mode calls of each step.
struct Ruch {
    Wywolania pierwszy_ekran;
    Wywolania w_stronie;      // N from 1 to 2
    Wywolania zmiana_strony;  // N from 5 to 6
};
Ruch ruch_ekranu(const Katalog& katalog);

// Key to the last byte of its answer.
struct CzasyKlawiszy {
    std::vector<double> w_stronie, zmiana_strony;
};
CzasyKlawiszy czasy_klawiszy(const Katalog& katalog, int powtorzenia);

// Triangle 1 in slot 3: Z to the first base prompt, P to the files on disk.
struct Eksport {
    double do_ekranu_zapisu, do_plikow;
};
Eksport eksport(const Katalog& katalog);
// What the last export wrote.
std::vector<std::string> tresci_plikow(const Katalog& katalog);
// Writing those files from the bench into `katalog` as the program does.
double zapis_wzorcowy(const std::filesystem::path& katalog, const std::vector<std::string>& tresci);

// Peak resident memory in KiB: a whole browsing and export session, pusty,
// and the minimal C program drawing the first page and reading a key.
long pamiec_sesji(const Katalog& katalog);
long pamiec_pustego(const Katalog& katalog, const char* program);
long pamiec_minimalnego(const Katalog& katalog, const std::filesystem::path& plik_ekranu);
