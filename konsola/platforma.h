// Inside the console folder only: what each platform supplies to the shared code.
#pragma once

#include "konsola/konsola.h"

#include <vector>

// Given by pobierz_kod instead of a key.
constexpr int KOD_ODSWIEZENIA = 0xFFFE;  // the terminal lost the screen: draw it again whole
constexpr int KOD_KONCA = 0xFFFF;        // end of input, from now on

// One whole key: a character code, KLAWISZ_POLKNIETY, or one of the two above.
int pobierz_klawisz();

// Sends the runs in one go (after clearing the screen when `od_nowa`), then
// rests the cursor at (kolumna, rzad). `ostatni_rzad`: the lowest row the
// screen has used, under which the program leaves the cursor at the end.
void pokaz(const std::vector<Fragment>& fragmenty, bool od_nowa, int kolumna, int rzad, int ostatni_rzad);
