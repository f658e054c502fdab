// A figure in the triangle's units before its labels are placed: points,
// outline, dashed heights, right angles, and what each label names. Used
// only inside rysunek/.
#pragma once

#include "rysunek/rysunek.h"

#include <string>
#include <utility>
#include <vector>

// A length on the segment between two points of the sketch; one inside the
// figure (a height) may stand on either side of it.
struct Etykieta {
    int od = 0;
    int do_ = 0;
    std::string tekst;  // "a1 = 5"
    bool wewnatrz = false;
    // The whole base under a base split in two: only under its middle.
    bool posrodku = false;
};

struct KatSzkicu {
    int wierzcholek;
    int ramie_1;
    int ramie_2;
};

struct Szkic {
    std::vector<Punkt> punkty;  // units, y down
    std::vector<std::string> litery;
    std::vector<int> obrys;  // the convex outline, in order
    std::vector<std::pair<int, int>> przerywane;
    std::vector<Etykieta> etykiety;
    std::vector<KatSzkicu> katy;
};

Szkic szkic(const Ksztalt& k);
