// The triangle catalogue (three tables read from Dane/) and the measures of one triangle.
#pragma once

#include "bledy/blad.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int ROZMIAR_KATALOGU = 973;
// The shipped files are a few KiB; anything larger is not a catalogue.
constexpr std::size_t NAJWIEKSZY_PLIK_KATALOGU = std::size_t{1} << 20;

// The three tables, by catalogue index (the triangle number minus 1).
struct Katalog {
    std::array<int, ROZMIAR_KATALOGU> bok_a1{};
    std::array<int, ROZMIAR_KATALOGU> bok_a2{};
    std::array<int, ROZMIAR_KATALOGU> wys_ha{};
};

// The three files of a catalogue folder.
extern const char* const PLIKI_KATALOGU[3];
// The environment variable that names the catalogue folder.
extern const char* const ZMIENNA_KATALOGU;

// The folder to read the catalogue from: `podany` (--dane) when not empty,
// else $TROJKATY_DANE when set, else Dane/ in the working folder when it holds
// the three files, else the installed catalogue beside the program.
std::string folder_katalogu(const std::string& podany);
// Reads the catalogue from the folder folder_katalogu finds. A fault is a
// Blad (status 1) with the one line to print: the reader's, or where a search
// that found no whole catalogue looked and what was missing at each place, in order.
Katalog wczytaj_katalog(const std::string& podany);

// Reads PLIKI_KATALOGU from `folder` (the folder the caller found). A fault is
// a Blad (status 1) whose one plain-ASCII line names the file, the record,
// the byte (from 1) where the reading went wrong, and what was expected there.
Katalog odczyt_zbiorow_a1_a2_ha(const std::string& folder);

// Where the records of one file stand, for the messages: the file's bytes (a
// record's offset is found again from them only when a fault names it), and
// the first separator that looks like a number cut in two (a digit, a sign, a
// point, a letter: "0x3;", "3e0;", a missing ";"), the place where a fault
// found later most likely began.
struct Slady {
    const char* dane = nullptr;
    std::size_t dlugosc = 0;
    int podejrzany = 0;  // its record, from 1; 0 when there is none
    std::size_t bajt_separatora = 0;
    char separator = 0;
    int wartosc = 0;  // the number before it
};

// Reads `ile` records from `dane` into `tabela`. A fault is a Blad (status 1):
// "rekord N, bajt B: what was expected, what is there", after
// "Blad w pliku PLIK, " when the file is named.
void czytaj_rekordy(const char* dane, std::size_t dlugosc, int* tabela, int ile, Slady* slady = nullptr,
                    const std::string& plik = "");

// Checks every triangle against the data model (positive, whole sides, 32-bit
// products); else a Blad (status 1): "Blad w pliku FOLDER/..., rekord N...: ...";
// with the files' traces the byte is named too, or the suspicious separator
// before the fault.
void sprawdz_katalog(const Katalog& katalog, const std::string& folder, const Slady* slady = nullptr);

// The one rule for every whole number the user types, at a prompt, in an
// option or as an argument: blanks (space, tab, CR) around it and a leading
// '+' or '-' allowed, nothing else, within 32 bits; the digits are read as the
// catalogue's records are. `wynik` is set only when dobra.
enum class WpisanaLiczba { dobra, zla, za_duza };
WpisanaLiczba odczytaj_liczbe(const std::string& tekst, int& wynik);

// The whole part of the square root of `n`, exact for 0 <= n <= 2 (2^31 - 1)^2,
// every sum of two int32 squares: the double's root only guesses.
std::int64_t pierwiastek_calkowity(std::int64_t n);

// A height as a mixed fraction: calosc + licznik/mianownik.
struct Ulamek {
    int calosc = 0;
    int licznik = 0;
    int mianownik = 0;
};

// The measures of one triangle, derived from its record.
struct Miary {
    int bok_a1 = 0;
    int bok_a2 = 0;
    int wys_ha = 0;
    int bok_a = 0;
    int bok_b = 0;
    int bok_c = 0;
    double pole = 0;  // truncated half product, as the screens write it
    int obwod = 0;    // bok_a + bok_b + bok_c
    Ulamek hb;
    Ulamek hc;
};

Miary oblicz_boki_wys(int bok_a1, int bok_a2, int wys_ha);
// The measures of triangle `numer` (1..973).
Miary oblicz_boki_wys(const Katalog& katalog, int numer);

// The height onto `bok` from twice the area, reduced.
Ulamek wysokosc_ulamkiem(double podwojone_pole, int bok);
// The fraction licznik/mianownik divided by their greatest common divisor.
Ulamek algorytm_euklidesa(Ulamek ulamek);

// "n/d" below 1, the whole part alone when nothing is left, else "w n/d".
std::string ulamek_tekst(const Ulamek& ulamek);
// A double as the screens and files write it (the stream's default form).
std::string liczba_tekst(double wartosc);
// A double with one decimal, as "%.1f" writes it (a text's anchor in .zir).
std::string liczba_jedno_miejsce(double wartosc);
// The area exactly, as lista writes it: half the product, whole or with ".5".
std::string pole_dokladnie(const Miary& m);

// "1 trojkat", "3 trojkaty", "12 trojkatow": a count with its noun in the
// Polish form for it; the one rule for every count the program writes.
std::string z_liczebnikiem(std::int64_t n, const char* jeden, const char* kilka, const char* wiele);
