// The rule a pupil reads a figure by, one way only: each length written
// beside its own segment (at most 1.5 text heights away, every segment of
// another length at least 1.5 times as far and 0.3 text heights more) or
// joined to its middle by a line, each letter nearest its own point.
#pragma once

#include "rysunek/rysunek.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace przypisanie {

// Every kind of figure the worksheet's tasks and `rysuj` draw, with the
// labels each shows.
struct Rodzaj {
    std::string nazwa;
    std::function<Ksztalt(const Miary&)> ksztalt;
    bool rysuj = false;  // drawn by `rysuj` too (else on worksheets only)
};
void PrintTo(const Rodzaj& r, std::ostream* os);
extern const std::vector<Rodzaj> RODZAJE;

struct Pudelko {
    double x0, y0, x1, y1;
};

Pudelko pudelko(const Napis& n);
double odleglosc(const Pudelko& p, Punkt a, Punkt b);

// The lengths a figure of `k` may carry, by name, in units: from the model, not from the drawing.
std::map<std::string, double> dlugosci(const Ksztalt& k);

// A length label as read from a drawing: its box, and the segment (or, for a
// letter, the point: a == b) the figure says it names.
struct Odczytany {
    std::string tekst;
    Pudelko pudelko;
    double wysokosc = 0;
    bool litera = false;
    Kreska swoj;
    bool z_odnosnikiem = false;
    Kreska odnosnik;
};

// "" when every label keeps the rule against the segments `odcinki` (the
// drawn lines and the labelled parts of them), else the first that does not.
// A leader crosses no line, unless `przecinajace` (counted there, when
// given: the worksheet read back from the PDF passes it for a figure set
// tight with leaders kept; `rysuj`'s pages and the screen's figures are
// read without it).
// A dimension line's ends (among `odcinki`, given in `wymiarowe`) are no
// points a letter could name.
std::string pierwszy_obcy(const std::vector<Odczytany>& napisy, const std::vector<Kreska>& odcinki,
                          int* przecinajace = nullptr, const std::vector<Kreska>& wymiarowe = {});

// The same for a drawing as a value, also checking that each label names a
// segment of the length the model gives it at `skala`.
std::string pierwszy_obcy(const Rysunek& r, const Ksztalt& k, double skala, int* przecinajace = nullptr);

// A triangle showing its parts a1 and a2, the whole base a, and b and c as asked.
Ksztalt trojkat(const Miary& m, Pokaz a1_a2, Pokaz a, Pokaz b_c);

}  // namespace przypisanie
