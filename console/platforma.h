// Inside the console folder only: what each platform supplies to the shared code.
#pragma once

#include <string>

void tryb_klawiszy(bool wlaczony);
// One input line without its line end. False at end of input.
bool czytaj_linie(std::string& linia);
