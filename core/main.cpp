/*
 * Loads the catalogue, then runs the browsing loop between console setup and teardown.
 */
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "core/core.h"

#include <iostream>

int main()
{
    Katalog katalog;
    const std::string blad = odczyt_zbiorow_a1_a2_ha("Dane", katalog);
    if (!blad.empty()) {
        std::cerr << blad << '\n';  // before the screen is touched
        return 1;
    }
    przygotuj_konsole();
    // Set here because dane_wejsciowe does not reset the run flag.
    prawdaa = true;
    dane_wejsciowe();
    petla_glowna(katalog);
    zakoncz_konsole();
    return 0;
}
