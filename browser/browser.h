// The list page of five triangles and the browser menu beside it; the save screen.
#pragma once

#include "catalogue/catalogue.h"

void wyswietl_liste(const Katalog& katalog);
void lista_trojkatow(const Katalog& katalog, int n);
void MENU_1();
void podaj_numer();

// The save screen (screen state 3) and its menu.
void zapis_dwoch_numerow_lub_3(const Katalog& katalog);
