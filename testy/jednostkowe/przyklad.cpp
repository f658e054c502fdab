/*
 * Loads the catalogue on first call into one static that callers share.
 */
#include "przyklad.h"

#include "wspolne.h"

const WczytanyKatalog& katalog_programu()
{
    static const WczytanyKatalog wczytany = [] {
        WczytanyKatalog w;
        // A throw skips the assignment, leaving w.katalog default-constructed beside the message.
        w.blad =
            wspolne::rzucony([&] { w.katalog = odczyt_zbiorow_a1_a2_ha(std::string(ZRODLA) + "/Dane"); }).komunikat;
        return w;
    }();
    return wczytany;
}
