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

inline const Zapis DWA_TROJKATY{57, 312, -1, {}};
inline const Zapis TROJKAT_57{-1, -1, 57, {4, 4, 6}};
