// The construction files (.zir): what a save writes, as values, and writing them to disk.
#pragma once

#include "bledy/blad.h"
#include "katalog/katalog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// What one save or drawing shows, made once by each face from what it was
// given (the command line's numbers, the browser's slots, the page's fields):
// a triangle alone (zapisz N, rysuj N; never the browser's), two triangles
// side by side, or a triangle with its trapezoids and parallelograms.
struct JedenTrojkat {
    int numer = 0;
};
struct DwaTrojkaty {
    int lewy = 0;
    int prawy = 0;
};
struct TrojkatZFigurami {
    int numer = 0;
    std::array<int, 3> podstawy{};  // the upper bases: 0 scalene trapezoid, 1 right over a1, 2 right over a2
};
using Zestaw = std::variant<JedenTrojkat, DwaTrojkaty, TrojkatZFigurami>;
// Its triangles' numbers, left to right.
std::vector<int> numery_zestawu(const Zestaw& zestaw);

// The three trapezoids of a save, in the order of TrojkatZFigurami::podstawy.
struct RodzajTrapezu {
    const char* tytul;          // over its base prompt on the save screen
    const char* w_dopelniaczu;  // after "trapezu" in the command line's messages
};
extern const RodzajTrapezu TRAPEZY[3];

// The lower base of trapezoid `i` (as in TrojkatZFigurami::podstawy) of triangle `m`.
std::int64_t dolna_podstawa(const Miary& m, int i, int g_podst);
// A typed upper base that keeps every measure of trapezoid `i` within 32 bits.
bool podstawa_dozwolona(const Miary& m, int i, int g_podst);

// Where one figure stands in the drawing: its x positions counted from the
// left (each file says which point stands where) and its top line; the base
// line is always y = -3. The same positions at true size (catalogue units,
// the leftmost at 0) and the true height, for readers that measure it.
struct Figura {
    std::array<double, 4> x{};
    double y_gory = 0;
    std::array<std::int64_t, 4> x_prawdziwe{};
    std::int64_t wysokosc = 0;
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

// The seven figures the files and the drawings show: the two-triangle file's
// left triangle and its mirror image on the right, the scalene trapezoid, the
// right trapezoids over a1 and over a2, the parallelograms over a1 and over a2.
enum SzkicFigury {
    TROJKAT_LEWY,
    TROJKAT_PRAWY,
    TRAPEZ_ROZNORAMIENNY,
    TRAPEZ_LEWY,
    TRAPEZ_PRAWY,
    ROWNOLEGLOBOK_LEWY,
    ROWNOLEGLOBOK_PRAWY,
};
// The names of a figure's points, in the order of Wielokat::punkty (the
// corners, then the foot of the height when it is no corner): the one table
// of them, for the files and the drawings alike.
std::vector<std::string> nazwy_punktow(SzkicFigury szkic);

// Liang-Barsky: whether any part of the segment (ax, ay)-(bx, by) lies in the
// box [x0, x1] x [y0, y1]; shared by the drawings' labels and GeoGebra's.
// Inline: a figure's layout asks it millions of times.
inline bool odcinek_w_prostokacie(double x0, double y0, double x1, double y1, double ax, double ay, double bx,
                                  double by)
{
    // Most segments a label's place is tried against lie wholly to one side
    // of it, seen without the clipping's divisions.
    if ((ax < x0 && bx < x0) || (ax > x1 && bx > x1) || (ay < y0 && by < y0) || (ay > y1 && by > y1))
        return false;
    double t0 = 0;
    double t1 = 1;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double q[4][2] = {{-dx, ax - x0}, {dx, x1 - ax}, {-dy, ay - y0}, {dy, y1 - ay}};
    for (const auto& [pi, qi] : q) {
        if (pi == 0) {
            if (qi < 0)
                return false;
            continue;
        }
        const double r = qi / pi;
        if (pi < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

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

// One figure at true size (one unit a unit of length), on the base line y = 0
// with its leftmost point at x = 0, named as on a worksheet: the triangle's
// apex A over the base BC with the foot D of the height, the quadrilaterals'
// corners A, B, C, D counterclockwise from the lower left.
struct Wielokat {
    struct Punkt {
        std::string nazwa;
        std::int64_t x = 0;
        std::int64_t y = 0;
    };
    std::vector<Punkt> punkty;      // the corners in the polygon's order, then the foot when it is no corner
    std::size_t rogi = 0;           // how many of punkty are corners
    std::vector<std::string> boki;  // side i joins corner i and the next: "a", "b", "h" ...
    std::string wysokosc;           // the height when it is no side ("h"), else ""
    std::array<std::size_t, 2> wysokosc_od_do{};  // its top and its foot, indexes into punkty
};

struct Konstrukcja {
    Konstrukcja() = default;
    // Elements only: a construction with no figures at true size.
    Konstrukcja(std::string nazwa, std::vector<Element> elementy_)
        : nazwa_pliku(std::move(nazwa)), elementy(std::move(elementy_))
    {
    }

    std::string nazwa_pliku;  // "trojkat_57_312.zir" and the like
    std::vector<Element> elementy;
    std::vector<Wielokat> figury;  // left, then right when there are two
};

// The two-triangle construction, from the measures of its triangles and their numbers.
Konstrukcja konstrukcja_dwoch_trojkatow(const Miary& lewy, int numer_lewego, const Miary& prawy, int numer_prawego);
// One triangle alone, as the left figure of the two-triangle construction
// ("trojkat_57.zir"), for zapisz N, rysuj N and .ggb.
Konstrukcja konstrukcja_trojkata(const Miary& m, int numer);
// The three constructions of a triangle with its trapezoids' upper bases.
std::vector<Konstrukcja> konstrukcje_trzech_figur(const Miary& m, int numer, const std::array<int, 3>& podstawy);

// The constructions of one save, in the order they are written.
std::vector<Konstrukcja> konstrukcje(const Katalog& katalog, const Zestaw& zestaw);
// The .zir text of a construction.
std::string tresc_zir(const Konstrukcja& konstrukcja);

struct Plik {
    std::string nazwa;
    std::string tresc;
};

// The one entry point of a save: the files (name and .zir text).
std::vector<Plik> pliki_zapisu(const Katalog& katalog, const Zestaw& zestaw);

// Writes each file into `folder` ("" for the working folder) whole or not at
// all, every one of them tried; then, when any was not written, a Blad
// (status 1) with one line for each: "Nie zapisano pliku NAME: why".
void zapisz_pliki(const std::vector<Plik>& pliki, const std::string& folder);
// All the files into `folder` or none (a sheet and its key): a failure or a
// signal leaves every old file as it was. A failure is a Blad (status 1) with
// the line of the file that could not be written, as zapisz_pliki gives it.
void zapisz_pliki_razem(const std::vector<Plik>& pliki, const std::string& folder);
