// The triangle catalogue (three tables read from Dane/) and the measures of one triangle.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

constexpr int POJEMNOSC_KATALOGU = 1000;

extern int bok_a1[POJEMNOSC_KATALOGU];
extern int bok_a2[POJEMNOSC_KATALOGU];
extern int wys_ha[POJEMNOSC_KATALOGU];
extern char srednik;

// Measures of the triangle measured last.
extern int bok_a;
extern int bok_b;
extern int bok_c;
extern double pole;
extern int calosc_1;
extern int licznik_1;
extern int mianownik_1;
extern int calosc_2;
extern int licznik_2;
extern int mianownik_2;

// Loads the three catalogue files. On any fault it prints one line to
// standard error and ends the program with status 1.
void odczyt_zbiorow_a1_a2_ha();

// Reads `ile` records from `dane` into `tabela`. Returns an empty string on
// success, else "rekord N: what is wrong" for the first bad record.
std::string czytaj_rekordy(const char* dane, std::size_t dlugosc, int* tabela, int ile);

// Checks that every entry meets the data model (positive, whole sides, 32-bit
// products). Returns an empty string or "Blad w pliku ..., rekord N: ...".
std::string sprawdz_katalog();

void oblicz_boki_wys(int i);
void algorytm_euklidesa(int x, int y, int ktory);

// A height as the list page and the construction files show it: "n/d" below
// 1, the whole part alone when nothing is left, else "w n/d".
void wypisz_ulamek(std::ostream& wyjscie, int calosc, int licznik, int mianownik);

// The height onto `bok` from twice the area `d`: whole part, then the
// remainder over the side, reduced through algorytm_euklidesa(ktory) when
// not 0. A zero side gives 0/0.
void wysokosc_ulamkiem(double d, int bok, int& calosc, int& licznik, int& mianownik, int ktory);
