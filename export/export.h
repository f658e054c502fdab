// The construction files (.zir): what a save writes, as values, and writing them to disk.
#pragma once

#include "catalogue/catalogue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What one save is made of: the triangles of memory slots 1 and 2 (slot 3
// empty), or the triangle of slot 3 with the three typed upper bases.
struct Zapis {
    int pamiec_1 = -1;  // -1 empty, else a triangle number
    int pamiec_2 = -1;
    int pamiec_3 = -1;
    std::array<int, 3> g_podst{};  // 0 scalene trapezoid, 1 right over a1, 2 right over a2
};

// The three trapezoids of a save, in the order of Zapis::g_podst.
struct RodzajTrapezu {
    const char* tytul;          // over its base prompt on the save screen
    const char* w_dopelniaczu;  // after "trapezu" in the command line's messages
};
extern const RodzajTrapezu TRAPEZY[3];

// The lower base of trapezoid `i` (as in Zapis::g_podst) of triangle `m`.
std::int64_t dolna_podstawa(const Miary& m, int i, int g_podst);
// A typed upper base that keeps every measure of trapezoid `i` within 32 bits.
bool podstawa_dozwolona(const Miary& m, int i, int g_podst);

// Where one figure stands in the drawing: its x positions counted from the
// left (each file says which point stands where) and its top line; the base
// line is always y = -3.
struct Figura {
    std::array<double, 4> x{};
    double y_gory = 0;
};

// The two figures of one file, left and right of the dividing line.
struct Uklad {
    Figura lewa;
    Figura prawa;
};

Uklad uklad_dwoch_trojkatow(const Miary& lewy, const Miary& prawy);
// The triangle on the left, the scalene trapezoid with upper base `g_podst` on the right.
Uklad uklad_trojkata_i_trapezu(const Miary& m, int g_podst);
// The right trapezoid over a1 (upper base `g_podst_1`) and the one over a2 (`g_podst_2`).
Uklad uklad_trapezow_prostokatnych(const Miary& m, int g_podst_1, int g_podst_2);
// The parallelograms made of the right triangles over a1 and over a2.
Uklad uklad_rownoleglobokow(const Miary& m);

// One element of a construction, in file order.
struct Element {
    enum class Rodzaj { tekst, punkt, odcinek, kat };
    Rodzaj rodzaj = Rodzaj::punkt;
    std::string nazwa;  // punkt, odcinek, kat
    double x = 0;       // punkt; tekst: its anchor
    double y = 0;
    std::array<std::string, 3> punkty;  // odcinek: from, to; kat: first, root, second
    int strona = 0;                     // tekst: 0 left, 1 right
    int linia = 0;                      // tekst: its anchor on that side
    std::string tresc;                  // tekst: what stands between the tags
};

struct Konstrukcja {
    std::string nazwa_pliku;  // "trojkat_57_312.zir" and the like
    std::vector<Element> elementy;
};

// The two-triangle construction, from the measures of the triangles of slots 1 and 2.
Konstrukcja konstrukcja_dwoch_trojkatow(const Miary& lewy, int pamiec_1, const Miary& prawy, int pamiec_2);
// The three constructions of the triangle of slot 3 with the typed upper bases.
std::vector<Konstrukcja> konstrukcje_trzech_figur(const Miary& m, int pamiec_3, const std::array<int, 3>& g_podst);

// The constructions of one save, in the order they are written.
std::vector<Konstrukcja> konstrukcje(const Katalog& katalog, const Zapis& zapis);
// The .zir text of a construction.
std::string tresc_zir(const Konstrukcja& konstrukcja);

struct Plik {
    std::string nazwa;
    std::string tresc;
};

// The one entry point of a save: the files (name and .zir text).
std::vector<Plik> pliki_zapisu(const Katalog& katalog, const Zapis& zapis);

// Writes each file into `folder` ("" for the working folder) whole or not at
// all. Returns one line for each file not written:
// "Nie zapisano pliku NAME: why".
std::vector<std::string> zapisz_pliki(const std::vector<Plik>& pliki, const std::string& folder);
