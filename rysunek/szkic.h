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
    // Only at the middle of its segment (a dimension line's label).
    bool posrodku = false;
    // 0: beside the segment itself; k: on a dimension line the k-th row out
    // from it (the base's parts on the first, the whole base under them).
    int wymiar = 0;
};

struct KatSzkicu {
    int wierzcholek;
    int ramie_1;
    int ramie_2;
};

struct Szkic {
    std::vector<Punkt> punkty;  // units, y down
    std::vector<std::string> litery;
    std::vector<int> obrys;                       // the convex outline, in order
    std::vector<std::pair<int, int>> przerywane;  // heights
    std::vector<std::pair<int, int>> kropkowane;  // sides run on to a height's foot
    std::vector<Etykieta> etykiety;
    std::vector<KatSzkicu> katy;
};

Szkic szkic(const Ksztalt& k);
