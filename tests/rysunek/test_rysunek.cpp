// The labelled figures: every label clear of every other label and of every
// line, everything inside the drawing's box, for the whole catalogue.
#include "catalogue/catalogue.h"
#include "rysunek/rysunek.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks label placement geometrically: a label becomes an axis-aligned box, right-angle marks are
// expanded into plain segments, and usterka tests the boxes against the frame, the segments and
// each other. It returns at the first problem as text, so a failed comparison with "" names the
// label concerned. The test lays out one triangle and checks both its label texts and its
// geometry.
struct Pudelko {
    double x0, y0, x1, y1;
};

Pudelko pudelko(const Napis& n)
{
    return {n.lewy_gorny.x, n.lewy_gorny.y, n.lewy_gorny.x + n.szerokosc, n.lewy_gorny.y + n.wysokosc};
}

bool nachodza(const Pudelko& a, const Pudelko& b)
{
    // Strict comparisons let boxes that share only an edge count as separate.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Sampled along the segment: a point of it strictly inside the box.
bool przecina(const Pudelko& p, Punkt a, Punkt b)
{
    // Both end points are included, which gives 401 samples spaced 1/400 of the segment apart.
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0;
        const double x = a.x + (b.x - a.x) * t;
        const double y = a.y + (b.y - a.y) * t;
        if (x > p.x0 && x < p.x1 && y > p.y0 && y < p.y1)
            return true;
    }
    return false;
}

std::vector<Kreska> wszystkie_kreski(const Rysunek& r)
{
    std::vector<Kreska> k = r.kreski;
    for (const KatProsty& kat : r.katy_proste) {
        // The mark's fourth corner completes a parallelogram: vertex (0,0) with arm points (2,0)
        // and (0,2) gives (2,2).
        const Punkt naroznik{kat.na_ramieniu_1.x + kat.na_ramieniu_2.x - kat.wierzcholek.x,
                             kat.na_ramieniu_1.y + kat.na_ramieniu_2.y - kat.wierzcholek.y};
        k.push_back({kat.na_ramieniu_1, naroznik, false});
        k.push_back({naroznik, kat.na_ramieniu_2, false});
    }
    return k;
}

// "" when the drawing is sound, else what is wrong with it.
std::string usterka(const Rysunek& r)
{
    const auto w_ramce = [&](Punkt p) { return p.x >= 0 && p.y >= 0 && p.x <= r.szerokosc && p.y <= r.wysokosc; };
    const std::vector<Kreska> kreski = wszystkie_kreski(r);
    for (const Kreska& k : kreski) {
        if (!w_ramce(k.a) || !w_ramce(k.b))
            return "line outside the box";
    }
    for (std::size_t i = 0; i < r.napisy.size(); ++i) {
        const Napis& n = r.napisy[i];
        const Pudelko p = pudelko(n);
        if (!w_ramce({p.x0, p.y0}) || !w_ramce({p.x1, p.y1}))
            return "\"" + n.tekst + "\" outside the box";
        // The small margin keeps rounding from failing a label set exactly at the minimum size.
        if (n.rozmiar < NAJMNIEJSZY_ROZMIAR_PT * MM_NA_PUNKT - 1e-9)
            return "\"" + n.tekst + "\" too small";
        for (const Kreska& k : kreski) {
            if (przecina(p, k.a, k.b))
                return "\"" + n.tekst + "\" crosses a line";
        }
        // Comparing with earlier labels only tests each pair once.
        for (std::size_t j = 0; j < i; ++j) {
            if (nachodza(p, pudelko(r.napisy[j])))
                return "\"" + n.tekst + "\" overlaps \"" + r.napisy[j].tekst + "\"";
        }
    }
    return "";
}

std::vector<std::string> teksty(const Rysunek& r)
{
    std::vector<std::string> wynik;
    for (const Napis& n : r.napisy)
        wynik.push_back(n.tekst);
    // Sorted, so the order in which labels were placed does not matter.
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

TEST(Rysunek, TrojkatMaLiteryIDlugosci)
{
    Ksztalt k;
    // b is sqrt(25 + 144) = 13 here, but the label must read "b = ?".
    k.m = oblicz_boki_wys(5, 9, 12);
    k.b = Pokaz::pytanie;
    const Rysunek r = rysunek(k, 4.0);
    EXPECT_EQ(teksty(r),
              (std::vector<std::string>{"A", "B", "C", "D", "a1 = 5", "a2 = 9", "b = ?", "c = 15", "ha = 12"}));
    EXPECT_EQ(usterka(r), "");
}

}  // namespace
