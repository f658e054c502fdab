// Browsing state shared by the list page, the menus and the export.
#pragma once

#include <cstdint>

constexpr int ROZMIAR_KATALOGU = 973;

extern int numer;      // current triangle number, 1..973
extern int numer_2;    // catalogue index of the first triangle measured
extern int numer_3;    // numer_2 of the page last drawn in full
extern int numer_4;    // triangle number being printed
extern int iloraz;     // page index
extern int pamiec_1;   // memory slots: -1 empty, else a triangle number
extern int pamiec_2;
extern int pamiec_3;
extern int indeks;     // screen state: 1 list to draw, 2 list shown, 3 save screen
extern bool prawdaa;   // run flag of the main loop
extern int wiersz;     // console row being written

void dane_wejsciowe();
void petla_glowna();
