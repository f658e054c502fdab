/*
 * A function-local static loads the catalogue on first call; later calls share it.
 */
#include "przyklad.h"

const WczytanyKatalog& katalog_programu()
{
    static const WczytanyKatalog wczytany = [] {
        WczytanyKatalog w;
        w.blad = odczyt_zbiorow_a1_a2_ha(std::string(ZRODLA) + "/Dane", w.katalog);
        return w;
    }();
    return wczytany;
}
