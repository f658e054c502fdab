// The shipped catalogue as the program reads it, and the README's example saves:
// triangle 57 beside 312, and triangle 57 with upper bases 4, 4 and 6.
#pragma once

#include "eksport/eksport.h"
#include "katalog/katalog.h"

#include <string>

struct WczytanyKatalog {
    Katalog katalog;
    std::string blad;  // what the loader said; "" when it read the catalogue
};

// Dane/ of the source tree through the program's loader, read once.
const WczytanyKatalog& katalog_programu();

inline const Zestaw DWA_TROJKATY = DwaTrojkaty{57, 312};
inline const Zestaw TROJKAT_57 = TrojkatZFigurami{57, {4, 4, 6}};
