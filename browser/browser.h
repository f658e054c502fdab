// The screens: the list page of five triangles with the browser menu, and
// the save screen with its base prompts and MENU_2.
#pragma once

#include "catalogue/catalogue.h"

// The browsing state, owned by the main loop and handed to each screen.
struct Przegladanie {
    int numer = 1;      // current triangle number, 1..973
    int pamiec_1 = -1;  // memory slots: -1 empty, else a triangle number
    int pamiec_2 = -1;
    int pamiec_3 = -1;
    int indeks = 1;       // screen state: 1 list to draw, 2 list shown, 3 save screen
    bool prawdaa = true;  // run flag of the main loop
};

// Back to the start: triangle 1, empty slots, the list to be drawn in full
// on a cleared screen.
void dane_wejsciowe(Przegladanie& stan);

// The catalogue index of the first triangle on the page of `numer`.
int poczatek_strony(int numer);
// What the number column shows for triangle `numer_4`: ")* ", ")  ", ")m1"...
const char* znacznik(const Przegladanie& stan, int numer_4);

// The page of the current triangle, drawn whole into the picture (the
// console sends only what changed: within a page, the number column).
void wyswietl_liste(const Katalog& katalog, Przegladanie& stan);
// The block of one triangle (all but its number column) from row `wiersz`.
void lista_trojkatow(const Miary& m, int wiersz);
// The browser menu: one accepted key and its effect.
void MENU_1(Przegladanie& stan);
// The number prompt behind R: leaves a number from 1 to 973 in stan.numer.
void podaj_numer(Przegladanie& stan);

// The save screen (screen state 3), ending in MENU_2.
void zapis_dwoch_numerow_lub_3(const Katalog& katalog, Przegladanie& stan);
