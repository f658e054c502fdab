#include "catalogue/catalogue.h"
#include "console/console.h"
#include "core/core.h"

int main()
{
    odczyt_zbiorow_a1_a2_ha();
    przygotuj_konsole();
    prawdaa = true;
    dane_wejsciowe();
    petla_glowna();
    zakoncz_konsole();
    return 0;
}
