// The list page of five triangles and the browser menu beside it.
#pragma once

void wyswietl_liste();
void lista_trojkatow(int n);
void MENU_1();
void podaj_numer();
