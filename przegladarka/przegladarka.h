// The screens: the list page of five triangles with its menu, and the save
// screen with its base prompts and its menu.
#pragma once

#include "katalog/katalog.h"

// Which screen the main loop shows next.
enum class Widok { lista, zapis };

// The browsing state, owned by the main loop and handed to each screen. A
// fresh one is the start: triangle 1, empty slots, the list.
struct Przegladanie {
    int numer = 1;      // current triangle number, 1..973
    int pamiec_1 = -1;  // memory slots: -1 empty, else a triangle number
    int pamiec_2 = -1;
    int pamiec_3 = -1;
    Widok widok = Widok::lista;
    bool dziala = true;  // false once the user ends the program
};

// The catalogue index of the first triangle on the page of `numer`.
int poczatek_strony(int numer);
// What the number column shows for triangle `numer`: ")* ", ")  ", ")m1"...
const char* znacznik(const Przegladanie& stan, int numer);

// The page of the current triangle, drawn whole into the picture (the
// console sends only what changed: within a page, the number column).
void wyswietl_liste(const Katalog& katalog, const Przegladanie& stan);
// The block of one triangle (all but its number column) from row `wiersz`.
void blok_trojkata(const Miary& m, int wiersz);
// The list's menu: one accepted key and its effect on the state.
void menu_listy(Przegladanie& stan);
// The number prompt behind R: leaves a number from 1 to 973 in stan.numer.
void podaj_numer(Przegladanie& stan);

// A line typed at the cursor read as a whole number; false when it is not one
// (the prompt asks again).
bool wczytaj_liczbe(int& wynik);

// The save screen: the remembered triangles, the bases, then its menu; back
// to the start or the end of the program.
void ekran_zapisu(const Katalog& katalog, Przegladanie& stan);
