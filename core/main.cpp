#include "catalogue/catalogue.h"
#include "console/console.h"
#include "core/core.h"
#include "main/polecenia.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc > 1)
        return wykonaj_polecenie(argc, argv);
    Katalog katalog;
    const std::string blad = odczyt_zbiorow_a1_a2_ha(folder_katalogu(), katalog);
    if (!blad.empty()) {
        std::cerr << blad << '\n';  // before the screen is touched
        return 1;
    }
    przygotuj_konsole();
    prawdaa = true;
    dane_wejsciowe();
    petla_glowna(katalog);
    zakoncz_konsole();
    return 0;
}
