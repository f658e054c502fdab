// Labelled figures a teacher can print: a triangle of the catalogue, its
// scalene or right trapezoid, its parallelograms, drawn to scale with vertex
// letters and lengths, computed as a value and written as SVG (texts kept as
// text). Drawing onto cairo is in rysunek/rysunek_cairo.h.
#pragma once

#include "bledy/blad.h"
#include "eksport/eksport.h"
#include "katalog/katalog.h"

#include <string>
#include <utility>
#include <vector>

// Millimetres, y growing downwards (as on a page).
struct Punkt {
    double x = 0;
    double y = 0;
};

// A line: solid (a side), dashed (a height) or dotted (a side run on past
// an obtuse angle to a height's foot); the dashed and the dotted are thin.
struct Kreska {
    Punkt a;
    Punkt b;
    bool przerywana = false;
    bool kropkowana = false;
};

// A piece of a text; a subscript stands lower and smaller (a₁, hₐ as a
// textbook writes them).
struct Czesc {
    std::string tekst;
    bool indeks = false;
};

// A text split into pieces, the measures' names a1, a2, ha, hb, hc (whole
// words) as a letter with a subscript: "P = a · ha / 2" gives "P = a · h",
// "a" lowered, " / 2". The one place that knows which names take one.
std::vector<Czesc> z_indeksami(const std::string& tekst);
// The same as pango markup, the subscripts as <sub>, the rest escaped.
std::string znaczniki_pango(const std::vector<Czesc>& czesci);

// What a label names: nothing (a caption), a vertex (`odcinek.a`), or the
// length of the segment `odcinek`.
enum class Przy { nic, wierzcholek, odcinek };

// A placed text: its box (the font's logical extents, subscripts included)
// and where its baseline lies.
struct Napis {
    std::string tekst;          // plain, as a reader without the subscripts sees it: "a1 = 5"
    std::vector<Czesc> czesci;  // the same with its subscripts
    Punkt lewy_gorny;
    double szerokosc = 0;
    double wysokosc = 0;
    double linia_bazowa = 0;  // from the top of the box
    double rozmiar = 0;       // font size, mm
    Przy przy = Przy::nic;
    Kreska odcinek;
    // Where no place beside its segment is free: a thin line from the box to
    // the segment's middle.
    bool z_odnosnikiem = false;
    Kreska odnosnik;
};

// The small square at a right angle: the corner and a point on each arm.
struct KatProsty {
    Punkt wierzcholek;
    Punkt na_ramieniu_1;
    Punkt na_ramieniu_2;
};

// A dimension line's ticks: across it at each end, ZNACZNIK_WYMIARU long.
std::vector<Kreska> znaczniki_wymiaru(const Kreska& wymiarowa);

// A finished drawing in its own box: everything lies within 0..szerokosc, 0..wysokosc.
struct Rysunek {
    double szerokosc = 0;
    double wysokosc = 0;
    std::vector<Kreska> kreski;
    std::vector<Napis> napisy;
    std::vector<KatProsty> katy_proste;
    // Dimension lines: thin, parallel to what they measure, with a tick
    // (ZNACZNIK_WYMIARU long, across the line) at each end.
    std::vector<Kreska> wymiarowe;
    // Labels with no place of their own beside what they name (with a
    // leader, or only near): a worksheet takes a figure only without them.
    int bez_miejsca = 0;
};

// Labels are 10 pt; a figure too small for them takes 9 pt, never smaller
// (read from the back of a printed sheet).
constexpr double ROZMIAR_NAPISOW_PT = 10.0;
constexpr double NAJMNIEJSZY_ROZMIAR_PT = 9.0;

// How a length appears on the figure.
enum class Pokaz { brak, wartosc, pytanie };

// What to draw. A triangle has C on the left, B on the right, the apex A above
// the foot D of its height ha; a1 = CD, a2 = DB, b = CA, c = AB. Its lengths
// are shown as asked below. The other figures (ABCD, base AB below) are the
// ones the saves build, with every length given:
// - trapez: lower base g + a, upper base g, legs b (left) and c (right), height ha;
// - trapez_prostokatny over a1 (right angle on the right) or a2 (on the left):
//   lower base g + a1 or g + a2, upper base g, slanted leg b or c, height ha;
// - rownoleglobok over a1 (sides a1, b) or a2 (sides a2, c): two copies of the
//   right triangle joined along ha, which is the dashed diagonal.
// The triangle's a1, a2 and a stand on dimension lines under the base.
struct Ksztalt {
    enum class Rodzaj { trojkat, trapez, trapez_prostokatny, rownoleglobok };
    Rodzaj rodzaj = Rodzaj::trojkat;
    Miary m;
    int g_podst = 0;  // the trapezoids' upper base, 0 or more (less is a Blad)
    int nad = 1;      // trapez_prostokatny and rownoleglobok: over a1 (1) or a2 (2)
    Pokaz a1 = Pokaz::wartosc;
    Pokaz a2 = Pokaz::wartosc;
    Pokaz a = Pokaz::brak;
    Pokaz b = Pokaz::wartosc;
    Pokaz c = Pokaz::wartosc;
    Pokaz ha = Pokaz::wartosc;
    // A triangle's heights onto b (from B) and onto c (from C), dashed with
    // their feet when shown; the dashed ha is then left out unless it is shown too.
    Pokaz hb = Pokaz::brak;
    Pokaz hc = Pokaz::brak;
    std::string jednostka;  // after each value given ("a1 = 5 cm"); "" for none
    // The labels' largest size: ROZMIAR_NAPISOW_PT, or NAJMNIEJSZY_ROZMIAR_PT
    // where a worksheet needs the room.
    double rozmiar_napisow_pt = ROZMIAR_NAPISOW_PT;
    // A worksheet's figure: no leader lines. A label with no place of its
    // own beside what it names is counted (Rysunek::bez_miejsca) and the
    // figure does not fit at that scale (najwieksza_skala).
    bool bez_odnosnikow = false;
    // Such a figure may measure a height with no room inside beside it, on
    // its own dimension line (as rysuj does where a leader would cross);
    // each try costs a layout more, so only where a worksheet asks.
    bool wysokosc_obok = false;
};

// A figure of `rodzaj` with Ksztalt's usual labels.
Ksztalt ksztalt(Ksztalt::Rodzaj rodzaj, const Miary& m, int g_podst = 0, int nad = 1);

// An A4 sheet, mm: the drawings' pages lie on its long side, the worksheets' stand on its short one.
constexpr double A4_KROTSZY_BOK = 210;
constexpr double A4_DLUZSZY_BOK = 297;

// The font of every text: DejaVu Sans, which has the Polish letters.
inline constexpr const char* CZCIONKA_RYSUNKU = "DejaVu Sans";
constexpr double MM_NA_PUNKT = 25.4 / 72.0;
// A PDF page's scale: its points in a millimetre.
constexpr double PUNKTY_NA_MM = 72.0 / 25.4;
// A subscript: this part of the text's size, its baseline this part of the size lower.
constexpr double SKALA_INDEKSU = 1 / 1.2;
constexpr double OBNIZENIE_INDEKSU = 0.2;
// A figure's outline is at least this long on its longer side wherever there is room.
constexpr double NAJMNIEJSZY_DLUZSZY_BOK_MM = 40.0;
// Lines, mm: the figure's sides, and the thin ones (dashed heights, dotted
// extensions, dimension lines, right-angle squares).
constexpr double GRUBOSC_LINII = 0.35;
constexpr double GRUBOSC_CIENKIEJ = 0.25;
constexpr double KRESKA_PRZERYWANEJ = 1.5;
constexpr double PRZERWA_PRZERYWANEJ = 1.0;
// A dotted line: round dots this far apart (a dash of length 0 with round caps).
constexpr double ODSTEP_KROPEK = 0.7;
constexpr double ZNACZNIK_WYMIARU = 1.6;

// The figure at one unit = mm_na_jednostke millimetres, its labels placed with
// the font's real widths so that no text overlaps another or crosses a line.
// A scale that is not positive and finite is a Blad.
Rysunek rysunek(const Ksztalt& ksztalt, double mm_na_jednostke);

// The largest scale (mm a unit) at which the figure with its labels fits in
// szerokosc_mm x wysokosc_mm; 0 when it fits at none. For a caller that wants
// only a scale above `ponad`, an answer not above it may come as 0. With
// `przy_niej`, the figure drawn at the scale answered (not 0) is put there.
double najwieksza_skala(const Ksztalt& ksztalt, double szerokosc_mm, double wysokosc_mm, double ponad = 0,
                        Rysunek* przy_niej = nullptr);

// The least scale from `od` up (growing by a few per cent a step, at most
// `najwiecej`) at which every label stands beside what it names; 0 when none.
// With `przy_niej`, the figure drawn at it is put there.
double najmniejsza_czytelna(const Ksztalt& ksztalt, double od, double najwiecej, Rysunek* przy_niej = nullptr);

// The outline's own size in units (no labels): mm at a scale are these times the scale.
Punkt rozmiar_obrysu(const Ksztalt& ksztalt);
// The scale at which the outline's longer side is NAJMNIEJSZY_DLUZSZY_BOK_MM.
double skala_najmniejszej(const Ksztalt& ksztalt);

// A lone text at the origin (captions, titles), measured; rozmiar_pt in points.
Napis napis(const std::string& tekst, double rozmiar_pt);
Napis napis(const std::vector<Czesc>& czesci, double rozmiar_pt);
// The same as a drawing of its own.
Rysunek rysunek_napisu(const std::string& tekst, double rozmiar_pt);

// Drawings placed on one page (each at its top-left corner, mm) as an SVG
// document of that size in millimetres, or with px_na_mm that many pixels a
// millimetre (for a screen); texts stay <text> elements.
std::string tresc_svg(const std::vector<std::pair<Punkt, Rysunek>>& rysunki, double szerokosc_strony,
                      double wysokosc_strony, double px_na_mm = 0);

// The pictures `rysuj` writes, each an A4 landscape SVG page: the triangle
// alone ("trojkat_N.svg"), or the figures of
// each construction of the save beside each other, named as its .zir file but
// ".svg". The figures of one page share one scale: mm_na_jednostke, or for 0
// the largest at which all of them fit. A figure that does not fit the page
// at the scale asked, or an upper base below 0, is a Blad (status 2).
std::vector<Plik> rysunki_zapisu(const Katalog& katalog, const Zestaw& zestaw, double mm_na_jednostke);

// The triangle for a screen: the figure laid out as rysuj lays it out, in a
// box of EKRAN_SZEROKOSC_MM x EKRAN_WYSOKOSC_MM, as an SVG of its own size in
// pixels, EKRAN_PX_NA_MM a millimetre, so that a 9 pt label is 15 px where
// the figure is shown whole and still 12 px on a 390 px phone, which shrinks
// it to its width. Named as rysuj names the triangle's page.
constexpr double EKRAN_PX_NA_MM = 15 / (NAJMNIEJSZY_ROZMIAR_PT * MM_NA_PUNKT);
constexpr double EKRAN_SZEROKOSC_MM = 90;
constexpr double EKRAN_WYSOKOSC_MM = 70;
Plik rysunek_ekranu(const Katalog& katalog, int numer);
// Any figure so, named `nazwa` (a practice task's).
Plik figura_ekranu(const Ksztalt& ksztalt, const std::string& nazwa);
