// The sessions the bench drives, each giving its raw samples; times in ms.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using Zegar = std::chrono::steady_clock;
using Chwila = Zegar::time_point;

// What the program asked of the terminal (counted by the preloaded licznik_zapisow).
struct Wywolania {
    std::vector<long> zapisy;  // bytes of each write() to standard output
    long tryb = 0;             // calls that read or change the terminal's mode
};

// A scratch working directory with a copy of the catalogue, gone afterwards.
class FolderRoboczy {
public:
    FolderRoboczy();
    ~FolderRoboczy();
    FolderRoboczy(const FolderRoboczy&) = delete;
    FolderRoboczy& operator=(const FolderRoboczy&) = delete;
    const std::filesystem::path& sciezka() const { return sciezka_; }

private:
    std::filesystem::path sciezka_;
};

// From the fork to the last byte of the first page; `ekran` gets the page.
double start_programu(const FolderRoboczy& roboczy, std::string* ekran = nullptr);
// The same for a minimal C program (`program`) drawing `ekran`, kept in `plik_ekranu`.
double start_minimalnego(const FolderRoboczy& roboczy, const char* program, const std::filesystem::path& plik_ekranu,
                         const std::string& ekran);

// The writes and mode calls of each step.
struct Ruch {
    Wywolania pierwszy_ekran;
    Wywolania w_stronie;      // N from 1 to 2
    Wywolania zmiana_strony;  // N from 5 to 6
};
Ruch ruch_ekranu(const FolderRoboczy& roboczy);

// Key to the last byte of its answer.
struct CzasyKlawiszy {
    std::vector<double> w_stronie, zmiana_strony;
};
CzasyKlawiszy czasy_klawiszy(const FolderRoboczy& roboczy, int powtorzenia);

// Triangle 1 in slot 3, base 5 three times, saved by the program and by
// zapis_minimalny the safe way and the old way, in turn in each round;
// `plik_ekranu` holds the page the C program draws first. From the key P to
// the last byte of the page drawn after the save.
struct Zapisy {
    std::vector<double> do_ekranu_zapisu;  // the program's Z to the first base prompt
    std::vector<double> program, bezpieczny, po_staremu;
    std::size_t bajty_plikow = 0;
};
Zapisy zapisy(const FolderRoboczy& roboczy, const std::filesystem::path& plik_ekranu, int powtorzenia);

// Commands of the command line, output to a pipe, from the fork to the end,
// each beside polecenie_minimalne doing the same file I/O, in turn in each round.
struct Polecenia {
    std::vector<double> lista, lista_c, lista_c_statyczny;   // lista --format csv
    std::vector<double> zapis, zapis_c, zapis_c_po_staremu;  // zapisz 57 --podstawy 4,4,6
    std::size_t bajty_listy = 0;
};
Polecenia polecenia(const FolderRoboczy& roboczy, int powtorzenia);

// Peak resident memory in KiB: a whole browsing and export session, pusty,
// and the minimal C program drawing the first page and reading a key.
long pamiec_sesji(const FolderRoboczy& roboczy);
long pamiec_pustego(const FolderRoboczy& roboczy, const char* program);
long pamiec_minimalnego(const FolderRoboczy& roboczy, const std::filesystem::path& plik_ekranu);
