// The save screen, the source slots and the construction files (.zir).
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

// Source slots: measures of the remembered triangles.
extern int bok_a3[2];
extern int bok_b3[2];
extern int bok_c3[2];
extern int ha_3[2];
extern int pole_3[2];
extern int obw_3[2];
extern int c_hb3[4];  // entries 2 and 3: heights of the parallelograms
extern int l_hb3[4];
extern int m_hb3[4];
extern int c_hc3[2];
extern int l_hc3[2];
extern int m_hc3[2];
extern int bok_a13[2];
extern int bok_a23[2];

// Trapezoid bases: 0 scalene, 1 right with the leg b, 2 right with the leg c.
extern int g_podst[3];
extern int d_podst[3];

// File-name state.
extern std::string nazwa_zbioru;
extern int dlugosc;
extern int calosc;
extern int cyfra[3];
extern char cyfra_tekst;

// Drawing tables, by figure slot 0..7.
extern double bok_a14[8];
extern double bok_a24[8];
extern double ha_4[8];
extern double g_podst4[3];
extern double d_podst4[3];
extern double wsp_x[4][8];
extern double wsp_y[2][8];
extern double iloraz_11;
extern double iloraz_22;
extern double wartosc;

void zapis_dwoch_numerow_lub_3();
void podstaw_wartosci(int k);
void podstaw_wartosci_zrodlo(int k);
void MENU_2();

// A typed upper base that keeps every measure of trapezoid i within 32 bits.
bool podstawa_dozwolona(int i, int podstawa);

void zamiana_liczby_na_tekst(int n);
void cyfra_cyfra_tekst(int d);

void wyliczenie_wsp(int k);
void wyliczenie_wsp_trojkat_trapez();
void wyliczenie_wsp_trapezy_prostok();
void wyliczenie_wsp_rownolegl();

// Each writer names its file and writes it whole or not at all; a failure is
// kept for the save screen to show.
void zapisz_zbior_2_trojk();
void zapisz_zbiory_trojk_trap();
void zapisz_zbiory_trap();
void zapisz_zbiory_rownol();
// "Nie zapisano pliku ...: why", one line for each file the last save lost.
std::vector<std::string>& bledy_zapisu();

// The content of each file, from the same tables.
void tresc_2_trojk(std::ostream& plik);
void tresc_trojk_trap(std::ostream& plik);
void tresc_trap(std::ostream& plik);
void tresc_rownol(std::ostream& plik);

// One element of a construction, in file order.
struct Element {
    enum class Rodzaj { tekst, punkt, odcinek, kat };
    Rodzaj rodzaj = Rodzaj::punkt;
    std::string nazwa;                 // punkt, odcinek, kat
    double x = 0;                      // punkt; tekst: its anchor
    double y = 0;
    std::array<std::string, 3> punkty; // odcinek: from, to; kat: first, root, second
    int strona = 0;                    // tekst: 0 left, 1 right
    int linia = 0;                     // tekst: its anchor on that side
    std::string tresc;                 // tekst: what stands between the tags
};

struct Konstrukcja {
    std::string nazwa_pliku;  // "trojkat_57_312.zir" and the like
    std::vector<Element> elementy;
};

// A picture of the construction (an SVG document on an A4 landscape page):
// its points with the y axis turned down, its segments, a right-angle mark for
// each angle and its texts, scaled to fit the page. Throws std::invalid_argument
// when a segment or an angle names a point the construction lacks, or a
// coordinate is not finite.
std::string tresc_svg(const Konstrukcja& konstrukcja);
