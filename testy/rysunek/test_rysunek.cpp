// The labelled figures: every label clear of every other label and of every
// line, everything inside the drawing's box, for the whole catalogue and every
// kind of figure; one scale for both axes; the texts the figures carry.
#include "katalog/katalog.h"
#include "przypisanie.h"
#include "rysunek/rysunek.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// An axis-aligned rectangle in drawing millimetres with y pointing down: (x0, y0) is the upper
// left corner and (x1, y1) the lower right, so x0 <= x1 and y0 <= y1 for a measured label.
struct Pudelko {
    double x0, y0, x1, y1;
};

Pudelko pudelko(const Napis& n)
{
    return {n.lewy_gorny.x, n.lewy_gorny.y, n.lewy_gorny.x + n.szerokosc, n.lewy_gorny.y + n.wysokosc};
}

bool nachodza(const Pudelko& a, const Pudelko& b)
{
    // Strict comparisons let boxes share an edge: x ranges 0 to 10 and 10 to 20 do not overlap, 0
    // to 10 and 9.9 to 20 do, provided the y ranges overlap too.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Sampled along the segment: a point of it strictly inside the box.
bool przecina(const Pudelko& p, Punkt a, Punkt b)
{
    const double dlugosc = std::hypot(b.x - a.x, b.y - a.y);
    // Points lie about 0.05 mm apart, so a 10 mm line gets some 200 steps. The minimum of 2 keeps
    // the division by `probek` below valid for a line of no length and still tests the middle of a
    // very short one.
    const int probek = std::max(2, static_cast<int>(dlugosc / 0.05));
    for (int i = 0; i <= probek; ++i) {
        const double t = static_cast<double>(i) / probek;
        const double x = a.x + (b.x - a.x) * t;
        const double y = a.y + (b.y - a.y) * t;
        // Strict again: a line that runs along the box's edge or ends on it does not count as
        // crossing the label.
        if (x > p.x0 && x < p.x1 && y > p.y0 && y < p.y1)
            return true;
    }
    return false;
}

std::vector<Kreska> wszystkie_kreski(const Rysunek& r)
{
    std::vector<Kreska> k = r.kreski;
    for (const KatProsty& kat : r.katy_proste) {
        const Punkt naroznik{kat.na_ramieniu_1.x + kat.na_ramieniu_2.x - kat.wierzcholek.x,
                             kat.na_ramieniu_1.y + kat.na_ramieniu_2.y - kat.wierzcholek.y};
        k.push_back({kat.na_ramieniu_1, naroznik, false});
        k.push_back({naroznik, kat.na_ramieniu_2, false});
    }
    for (const Napis& n : r.napisy) {
        if (n.z_odnosnikiem)
            k.push_back(n.odnosnik);
    }
    // The dimension lines with their ticks.
    for (const Kreska& w : r.wymiarowe) {
        k.push_back(w);
        for (const Kreska& z : znaczniki_wymiaru(w))
            k.push_back(z);
    }
    return k;
}

// "" when the drawing is sound, else what is wrong with it.
std::string usterka(const Rysunek& r)
{
    // The borders belong to the box: a point at x = 0 or exactly at `szerokosc` is still inside.
    const auto w_ramce = [&](Punkt p) { return p.x >= 0 && p.y >= 0 && p.x <= r.szerokosc && p.y <= r.wysokosc; };
    const std::vector<Kreska> kreski = wszystkie_kreski(r);
    for (const Kreska& k : kreski) {
        if (!w_ramce(k.a) || !w_ramce(k.b))
            return "a line outside the box";
    }
    for (std::size_t i = 0; i < r.napisy.size(); ++i) {
        const Napis& n = r.napisy[i];
        const Pudelko p = pudelko(n);
        if (!w_ramce({p.x0, p.y0}) || !w_ramce({p.x1, p.y1}))
            return "\"" + n.tekst + "\" outside the box";
        // Sizes are in millimetres, hence the conversion from points; the 1e-9 forgives rounding
        // in a label set at exactly the smallest size.
        if (n.rozmiar < NAJMNIEJSZY_ROZMIAR_PT * MM_NA_PUNKT - 1e-9)
            return "\"" + n.tekst + "\" smaller than 9 pt";
        // A box without width or height has no interior, so the line test below could never fail
        // for it; an unmeasured label has to be caught here.
        if (n.szerokosc <= 0 || n.wysokosc <= 0)
            return "\"" + n.tekst + "\" not measured";
        for (const Kreska& k : kreski) {
            if (przecina(p, k.a, k.b))
                return "\"" + n.tekst + "\" crosses a line";
        }
        // Comparing with earlier labels only takes each pair once and never sets a label against
        // itself.
        for (std::size_t j = 0; j < i; ++j) {
            if (nachodza(p, pudelko(r.napisy[j])))
                return "\"" + n.tekst + "\" overlaps \"" + r.napisy[j].tekst + "\"";
        }
    }
    return "";
}

// Sorted, so a comparison does not depend on the order in which the labels were laid out; repeated
// texts stay repeated.
std::vector<std::string> teksty(const Rysunek& r)
{
    std::vector<std::string> wynik;
    for (const Napis& n : r.napisy)
        wynik.push_back(n.tekst);
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

// Only a1, a2 and ha come from the tests' own model; the program under test derives the rest,
// which lets the expected texts below check b and c independently.
Miary miary(int numer)
{
    const wspolne::Trojkat& t = wspolne::trojkat(numer);
    return oblicz_boki_wys(static_cast<int>(t.a1), static_cast<int>(t.a2), static_cast<int>(t.ha));
}

// --- Every figure of the catalogue --------------------------------------

using przypisanie::Rodzaj;
using przypisanie::RODZAJE;
using przypisanie::trojkat;
using R = Ksztalt::Rodzaj;

class KazdaFigura : public ::testing::TestWithParam<Rodzaj> { };

// In the worksheet's box at the largest scale that fits, and at a small
// scale shared with the catalogue's largest triangles, where the labels
// are far larger than the figure.
TEST_P(KazdaFigura, NapisyNieNachodzaINieWychodzaZRamki)
{
    constexpr double SZEROKOSC = 170;
    constexpr double WYSOKOSC = 70;
    int bledow = 0;
    // Stops after about five faults, so that one broken rule does not print a message for every
    // triangle. The count is looked at between triangles, and one that fails at both scales adds
    // two.
    for (int numer = 1; numer <= ROZMIAR_KATALOGU && bledow < 5; ++numer) {
        const Ksztalt k = GetParam().ksztalt(miary(numer));
        const double skala = najwieksza_skala(k, SZEROKOSC, WYSOKOSC);
        // A scale of 0 means that nothing fits. The triangle is skipped then, because `rysunek`
        // throws for a scale that is not positive.
        if (skala <= 0) {
            ADD_FAILURE() << "nr " << numer << ": no scale fits";
            ++bledow;
            continue;
        }
        const Rysunek duzy = rysunek(k, skala);
        const std::string u = usterka(duzy);
        // `usterka` judges the drawing against its own box; whether that box keeps to the limits
        // given to `najwieksza_skala` has to be compared separately.
        if (!u.empty() || duzy.szerokosc > SZEROKOSC || duzy.wysokosc > WYSOKOSC) {
            ADD_FAILURE() << "nr " << numer << " at " << skala << " mm: " << u << " (" << duzy.szerokosc << " x "
                          << duzy.wysokosc << ")";
            ++bledow;
        }
        const std::string m = usterka(rysunek(k, 0.3));
        if (!m.empty()) {
            ADD_FAILURE() << "nr " << numer << " at 0.3 mm: " << m;
            ++bledow;
        }
    }
}

// The last argument names each case after its kind of figure. GoogleTest requires such names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Katalog, KazdaFigura, ::testing::ValuesIn(RODZAJE),
                         [](const auto& info) { return info.param.nazwa; });

// --- What the figures say -----------------------------------------------

std::string d(std::int64_t n)
{
    return std::to_string(n);
}

// One case: `nazwa` becomes the test's name, and `oczekiwane` must be sorted, since it is compared
// with the result of `teksty`.
struct Teksty {
    std::string nazwa;
    Ksztalt ksztalt;
    std::vector<std::string> oczekiwane;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Teksty`; without it a failure would show the parameter as raw bytes.
void PrintTo(const Teksty& t, std::ostream* os)
{
    *os << t.nazwa;
}

// Triangle 57 of the examples (a1 5, a2 9, ha 12) and a larger one, with the
// values worked out by the tests' own model.
std::vector<Teksty> teksty_figur()
{
    const wspolne::Trojkat& t = wspolne::trojkat(700);
    const Miary m700 = miary(700);
    const Miary m57 = oblicz_boki_wys(5, 9, 12);
    const std::vector<std::string> litery = {"A", "B", "C", "D"};
    // Adds the four corner letters, which every figure here carries, then sorts to match `teksty`;
    // the lists below may therefore be written in any order.
    const auto z_literami = [&](std::vector<std::string> v) {
        v.insert(v.end(), litery.begin(), litery.end());
        std::sort(v.begin(), v.end());
        return v;
    };
    // For triangle 57, b = 13 because 25 + 144 = 169, and c = 15 because 81 + 144 = 225. A
    // trapezium's lower base is its upper base plus the triangle's: the right-angled ones use one
    // part only, giving 5 + 4 = 9 with side b for part 1 and 9 + 6 = 15 with side c for part 2.
    // `Pokaz::pytanie` yields "= ?", `Pokaz::brak` no label.
    return {
        {"trojkat", trojkat(m57, Pokaz::wartosc, Pokaz::brak, Pokaz::wartosc),
         z_literami({"a1 = 5", "a2 = 9", "b = 13", "c = 15", "ha = 12"})},
        {"boki", trojkat(m700, Pokaz::wartosc, Pokaz::brak, Pokaz::pytanie),
         z_literami({"a1 = " + d(t.a1), "a2 = " + d(t.a2), "b = ?", "c = ?", "ha = " + d(t.ha)})},
        {"pole", trojkat(m700, Pokaz::brak, Pokaz::wartosc, Pokaz::wartosc),
         z_literami({"a = " + d(t.a()), "b = " + d(t.b()), "c = " + d(t.c()), "ha = " + d(t.ha)})},
        {"trapez", ksztalt(R::trapez, m700, 4, 1),
         z_literami({"a = " + d(t.a() + 4), "b = 4", "c = " + d(t.b()), "d = " + d(t.c()), "h = " + d(t.ha)})},
        {"prostokatny_a1", ksztalt(R::trapez_prostokatny, m57, 4, 1),
         z_literami({"a = 9", "b = 4", "c = 13", "h = 12"})},
        {"prostokatny_a2", ksztalt(R::trapez_prostokatny, m57, 6, 2),
         z_literami({"a = 15", "b = 6", "c = 15", "h = 12"})},
        {"rownoleglobok_a1", ksztalt(R::rownoleglobok, m700, 0, 1),
         z_literami({"a = " + d(t.a1), "b = " + d(t.b()), "h = " + d(t.ha)})},
        {"rownoleglobok_a2", ksztalt(R::rownoleglobok, m700, 0, 2),
         z_literami({"a = " + d(t.a2), "b = " + d(t.c()), "h = " + d(t.ha)})},
    };
}

class TekstyFigury : public ::testing::TestWithParam<Teksty> { };

TEST_P(TekstyFigury, SaLiteryIDlugosciZModelu)
{
    const Rysunek r = rysunek(GetParam().ksztalt, 1.0);
    EXPECT_EQ(teksty(r), GetParam().oczekiwane);
    EXPECT_EQ(usterka(r), "");
}

INSTANTIATE_TEST_SUITE_P(Figury, TekstyFigury, ::testing::ValuesIn(teksty_figur()),
                         [](const auto& info) { return info.param.nazwa; });

// --- Geometry -------------------------------------------------------------

double dlugosc(const Kreska& k)
{
    return std::hypot(k.b.x - k.a.x, k.b.y - k.a.y);
}

// The reference points into `r`, which must outlive it. A missing text throws, which fails the
// test at once instead of measuring a wrong label.
const Napis& napis_o_tresci(const Rysunek& r, const std::string& tekst)
{
    for (const Napis& n : r.napisy) {
        if (n.tekst == tekst)
            return n;
    }
    throw std::out_of_range("no text " + tekst);
}

Punkt srodek(const Napis& n)
{
    return {n.lewy_gorny.x + n.szerokosc / 2, n.lewy_gorny.y + n.wysokosc / 2};
}

double odleglosc(Punkt a, Punkt b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Triangle 57 at 3 mm a unit: base 42 mm, height 36 mm dashed from the apex
// straight down, sides 39 and 45 mm; nothing stretched, y down; each letter
// nearer its own corner than any other.
TEST(Rysunek, TrojkatWJednejSkaliZLiteramiPrzyWierzcholkach)
{
    // Only the measures are set; the rest keeps its defaults, which give a triangle with a1, a2, b
    // and c labelled by value, as the lookups below rely on.
    Ksztalt k;
    k.m = oblicz_boki_wys(5, 9, 12);
    const Rysunek r = rysunek(k, 3.0);
    std::vector<Kreska> ciagle;
    std::vector<Kreska> przerywane;
    for (const Kreska& kreska : r.kreski)
        (kreska.przerywana ? przerywane : ciagle).push_back(kreska);
    // Fatal on purpose: `front()` on an empty vector would be undefined.
    ASSERT_EQ(przerywane.size(), 1u);
    const Kreska wysokosc = przerywane.front();
    EXPECT_NEAR(dlugosc(wysokosc), 36.0, 1e-9);
    EXPECT_NEAR(wysokosc.a.x, wysokosc.b.x, 1e-9);
    // With y down, the end with the smaller y is the apex A and the other is the foot D, whichever
    // way the line was drawn.
    const Punkt A = wysokosc.a.y < wysokosc.b.y ? wysokosc.a : wysokosc.b;
    const Punkt D = wysokosc.a.y < wysokosc.b.y ? wysokosc.b : wysokosc.a;
    std::vector<double> boki;
    // The infinities make the first end point seen replace both. C ends as the leftmost point and
    // B as the rightmost; the apex is neither, as the height's foot lies between them.
    Punkt C{std::numeric_limits<double>::infinity(), 0};
    Punkt B{-std::numeric_limits<double>::infinity(), 0};
    for (const Kreska& kreska : ciagle) {
        boki.push_back(dlugosc(kreska));
        for (const Punkt& p : {kreska.a, kreska.b}) {
            if (p.x < C.x)
                C = p;
            if (p.x > B.x)
                B = p;
        }
    }
    // Sorting frees the check from the drawing order. The base must be one solid line of (5 + 9) *
    // 3 = 42 mm, not two meeting at D, or there would be four lengths.
    std::sort(boki.begin(), boki.end());
    ASSERT_EQ(boki.size(), 3u);
    EXPECT_NEAR(boki[0], 39.0, 1e-9);
    EXPECT_NEAR(boki[1], 42.0, 1e-9);
    EXPECT_NEAR(boki[2], 45.0, 1e-9);
    EXPECT_NEAR(D.x - C.x, 15.0, 1e-9);  // a1 on the left, under b
    EXPECT_NEAR(C.y, D.y, 1e-9);
    ASSERT_EQ(r.katy_proste.size(), 1u);
    EXPECT_NEAR(odleglosc(r.katy_proste[0].wierzcholek, D), 0, 1e-9);
    const std::vector<std::pair<std::string, Punkt>> rogi = {{"A", A}, {"B", B}, {"C", C}, {"D", D}};
    for (const auto& [litera, rog] : rogi) {
        const Punkt s = srodek(napis_o_tresci(r, litera));
        // The corner is compared with itself too, which holds trivially through the "less or
        // equal".
        for (const auto& [inna, inny] : rogi)
            EXPECT_LE(odleglosc(s, rog), odleglosc(s, inny)) << litera << " nearer " << inna;
    }
    // Each length beside its own segment: nearer its middle than the others'.
    const std::vector<std::pair<std::string, Punkt>> srodki = {{"a1 = 5", {(C.x + D.x) / 2, C.y}},
                                                               {"a2 = 9", {(D.x + B.x) / 2, C.y}},
                                                               {"b = 13", {(C.x + A.x) / 2, (C.y + A.y) / 2}},
                                                               {"c = 15", {(B.x + A.x) / 2, (B.y + A.y) / 2}}};
    for (const auto& [tekst, miejsce] : srodki) {
        const Punkt s = srodek(napis_o_tresci(r, tekst));
        for (const auto& [inny, inne] : srodki)
            EXPECT_LE(odleglosc(s, miejsce), odleglosc(s, inne)) << tekst << " nearer " << inny;
    }
}

// a1, a2 and a each on a dimension line of their own under the base (never
// on the base, nor two on one line), as long as what it measures; the whole
// base's farther out than its parts'. Triangle 57 (a1 15, a2 48) and 1 (a1 3,
// a2 3, whose labels are wider than the parts: the second part a row lower).
TEST(Rysunek, CzesciIPodstawaNaWlasnychLiniachWymiarowych)
{
    struct Przypadek {
        int a1, a2, ha;
        Pokaz czesci, cala;
        double skala;
    };
    const Przypadek przypadki[] = {
        {15, 48, 20, Pokaz::wartosc, Pokaz::brak, 3},
        {15, 48, 20, Pokaz::brak, Pokaz::wartosc, 3},
        {15, 48, 20, Pokaz::wartosc, Pokaz::pytanie, 3},
        {3, 3, 4, Pokaz::wartosc, Pokaz::wartosc, 2},
    };
    for (const Przypadek& p : przypadki) {
        const Ksztalt k = trojkat(oblicz_boki_wys(p.a1, p.a2, p.ha), p.czesci, p.cala, Pokaz::wartosc);
        const Rysunek r = rysunek(k, p.skala);
        SCOPED_TRACE(std::to_string(p.a1) + ", " + std::to_string(p.a2) + " at " + std::to_string(p.skala));
        double podstawa = -1;
        for (const Kreska& l : r.kreski) {
            if (std::abs(l.a.y - l.b.y) < 1e-9)
                podstawa = std::max(podstawa, l.a.y);
        }
        std::map<std::string, double> rzad;  // how far under the base
        for (const Napis& n : r.napisy) {
            const std::string nazwa = n.tekst.substr(0, n.tekst.find(" = "));
            if (nazwa != "a1" && nazwa != "a2" && nazwa != "a")
                continue;
            const double dlugosc_wzor = p.skala * (nazwa == "a1" ? p.a1 : nazwa == "a2" ? p.a2 : p.a1 + p.a2);
            const auto wymiarowa = std::find_if(r.wymiarowe.begin(), r.wymiarowe.end(), [&](const Kreska& w) {
                return odleglosc(w.a, n.odcinek.a) < 1e-9 && odleglosc(w.b, n.odcinek.b) < 1e-9;
            });
            ASSERT_NE(wymiarowa, r.wymiarowe.end()) << n.tekst << " on no dimension line";
            EXPECT_NEAR(dlugosc(*wymiarowa), dlugosc_wzor, 1e-9) << n.tekst;
            EXPECT_NEAR(wymiarowa->a.y, wymiarowa->b.y, 1e-9) << n.tekst;
            EXPECT_GT(wymiarowa->a.y, podstawa + 1) << n.tekst;
            rzad[nazwa] = wymiarowa->a.y - podstawa;
        }
        EXPECT_EQ(rzad.size(), (p.czesci != Pokaz::brak ? 2u : 0u) + (p.cala != Pokaz::brak ? 1u : 0u));
        if (rzad.count("a") && rzad.count("a1")) {
            EXPECT_GT(rzad["a"], rzad["a1"]);
            EXPECT_GT(rzad["a"], rzad["a2"]);
        }
        // Parts whose labels are wider than they are stand on two rows.
        if (p.a1 == 3) {
            EXPECT_GT(rzad["a2"], rzad["a1"]);
        }
        // The height of triangle 1 at 2 mm has no room inside: measured beside it, no leader across a side.
        EXPECT_EQ(przypisanie::pierwszy_obcy(r, k, p.skala), "");
    }
}

// At one scale a larger triangle is drawn larger, in proportion.
TEST(Rysunek, JednaSkalaDlaRoznychTrojkatow)
{
    Ksztalt maly;
    maly.m = oblicz_boki_wys(3, 3, 4);
    Ksztalt duzy;
    duzy.m = oblicz_boki_wys(30, 30, 40);
    // The dashed line is the triangle's height, so it measures scale without the labels, whose
    // size does not grow with the figure: 4 * 0.5 = 2 mm against 40 * 0.5 = 20 mm.
    const auto wysokosc = [](const Rysunek& r) {
        for (const Kreska& k : r.kreski) {
            if (k.przerywana)
                return dlugosc(k);
        }
        return 0.0;
    };
    EXPECT_NEAR(wysokosc(rysunek(duzy, 0.5)), 10 * wysokosc(rysunek(maly, 0.5)), 1e-9);
}

TEST(Rysunek, NajwiekszaSkalaWypelniaRamke)
{
    // One shape for each limit: 360 wide by 19 high runs out of width first, 50 wide by 312 high
    // runs out of height.
    Ksztalt plaski;
    plaski.m = oblicz_boki_wys(180, 180, 19);
    Ksztalt wysoki;
    wysoki.m = oblicz_boki_wys(25, 25, 312);
    for (const Ksztalt& k : {plaski, wysoki}) {
        const double skala = najwieksza_skala(k, 170, 70);
        const Rysunek r = rysunek(k, skala);
        EXPECT_LE(r.szerokosc, 170);
        EXPECT_LE(r.wysokosc, 70);
        // One full side is enough, since the common scale leaves the other slack: the width must
        // pass 166.6 mm or the height 68.6 mm.
        EXPECT_TRUE(r.szerokosc > 0.98 * 170 || r.wysokosc > 0.98 * 70) << r.szerokosc << " x " << r.wysokosc;
    }
    // A box smaller than the labels themselves holds the figure at no scale.
    EXPECT_EQ(najwieksza_skala(plaski, 8, 8), 0);
}

// A caller that wants only a scale above a bound gets the very answer of the
// whole search when there is one, else 0; and the figure drawn at it.
TEST(Rysunek, NajwiekszaSkalaPonadProgu)
{
    Ksztalt plaski;
    plaski.m = oblicz_boki_wys(180, 180, 19);
    const Ksztalt trapez = ksztalt(Ksztalt::Rodzaj::trapez, oblicz_boki_wys(12, 12, 5), 9);
    const auto to_samo = [](const Rysunek& a, const Rysunek& b) {
        return a.szerokosc == b.szerokosc && a.wysokosc == b.wysokosc && a.napisy.size() == b.napisy.size()
            && std::equal(a.napisy.begin(), a.napisy.end(), b.napisy.begin(), [](const Napis& m, const Napis& n) {
                   return m.tekst == n.tekst && m.lewy_gorny.x == n.lewy_gorny.x && m.lewy_gorny.y == n.lewy_gorny.y;
               });
    };
    for (const Ksztalt& k : {plaski, trapez}) {
        for (const auto& [w, h] : {std::pair{170.0, 70.0}, {57.0, 45.0}, {80.0, 30.0}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            const double cala = najwieksza_skala(k, w, h);
            ASSERT_GT(cala, 0);
            Rysunek przy_niej;
            EXPECT_EQ(najwieksza_skala(k, w, h, 0.5 * cala, &przy_niej), cala);
            EXPECT_TRUE(to_samo(przy_niej, rysunek(k, cala)));
            for (const double ponad : {cala, 1.01 * cala, 2 * cala}) {
                const double skala = najwieksza_skala(k, w, h, ponad);
                EXPECT_TRUE(skala == cala || skala == 0) << skala;
            }
            // Above the outline's own bound nothing is tried.
            EXPECT_EQ(najwieksza_skala(k, w, h, 1e6), 0);
        }
    }
    EXPECT_EQ(najwieksza_skala(trapez, 8, 8, 0.01), 0);
}

TEST(Rysunek, SkalaMusiBycDodatniaISkonczona)
{
    Ksztalt k;
    k.m = oblicz_boki_wys(5, 9, 12);
    for (double skala : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(wspolne::rzucony([&] { rysunek(k, skala); }).komunikat, "skala rysunku musi byc dodatnia") << skala;
}

// Drawn very small, the labels still keep apart and stay in the box.
TEST(Rysunek, MalenkaFiguraMaRozdzieloneNapisy)
{
    for (const Rodzaj& r : RODZAJE) {
        const Ksztalt k = r.ksztalt(miary(973));
        EXPECT_EQ(usterka(rysunek(k, 0.001)), "") << r.nazwa;
    }
}

// Everything a drawing holds, to the last bit of each number.
std::string caly_opis(const Rysunek& r)
{
    std::string o;
    const auto liczba = [&](double x) {
        char t[40];
        (void)std::snprintf(t, sizeof t, "%a ", x);
        o += t;
    };
    const auto punkt = [&](const Punkt& p) {
        liczba(p.x);
        liczba(p.y);
    };
    const auto kreska = [&](const Kreska& k) {
        punkt(k.a);
        punkt(k.b);
        o += k.przerywana ? "p" : "-";
        o += k.kropkowana ? "k " : "- ";
    };
    liczba(r.szerokosc);
    liczba(r.wysokosc);
    o += std::to_string(r.bez_miejsca) + "\n";
    for (const Kreska& k : r.kreski)
        kreska(k);
    o += "\n";
    for (const Kreska& k : r.wymiarowe)
        kreska(k);
    o += "\n";
    for (const KatProsty& k : r.katy_proste) {
        punkt(k.wierzcholek);
        punkt(k.na_ramieniu_1);
        punkt(k.na_ramieniu_2);
    }
    for (const Napis& n : r.napisy) {
        o += "\n" + n.tekst + " " + std::to_string(n.czesci.size()) + " " + std::to_string(static_cast<int>(n.przy));
        punkt(n.lewy_gorny);
        for (const double x : {n.szerokosc, n.wysokosc, n.linia_bazowa, n.rozmiar})
            liczba(x);
        kreska(n.odcinek);
        o += n.z_odnosnikiem ? "odnosnik " : "bez ";
        kreska(n.odnosnik);
    }
    return o;
}

// A sheet keeps one memory of layouts for all its figures and asks for each
// again: every answer through it is the one made without it, for every kind
// of figure, both label rules and sizes, the readable search's scales among
// the ones asked again (its layouts stop at the first label away).
TEST(Rysunek, PamiecRysunkowDajeTeSameOdpowiedzi)
{
    PamiecRysunkow pamiec;
    // Across the catalogue, and the flattest and thinnest triangles, whose
    // heights with no room inside are measured beside the figure: layouts of
    // one sketch, scale and size that differ by that height's side.
    std::vector<int> numery = {857, 602, 399, 897, 345, 456, 601, 776};
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; numer += 97)
        numery.push_back(numer);
    int obok = 0;  // drawings with a height beside: the table reaches them
    for (const int numer : numery) {
        for (const Rodzaj& rodzaj : RODZAJE) {
            for (const bool bez_odnosnikow : {true, false}) {
                for (const double rozmiar : {ROZMIAR_NAPISOW_PT, NAJMNIEJSZY_ROZMIAR_PT}) {
                    Ksztalt k = rodzaj.ksztalt(miary(numer));
                    k.bez_odnosnikow = bez_odnosnikow;
                    k.rozmiar_napisow_pt = rozmiar;
                    const std::string co = rodzaj.nazwa + " nr " + std::to_string(numer)
                        + (bez_odnosnikow ? " bez odnosnikow " : " z odnosnikami ") + std::to_string(rozmiar);
                    const double od = skala_najmniejszej(k) / 2;
                    Rysunek bez_pamieci;
                    Rysunek z_pamiecia;
                    const double czytelna = najmniejsza_czytelna(k, od, 4 * od, &bez_pamieci);
                    ASSERT_EQ(najmniejsza_czytelna(k, od, 4 * od, &z_pamiecia, &pamiec), czytelna) << co;
                    EXPECT_EQ(caly_opis(z_pamiecia), caly_opis(bez_pamieci)) << co;
                    obok += std::any_of(bez_pamieci.kreski.begin(), bez_pamieci.kreski.end(),
                                        [](const Kreska& kr) { return kr.kropkowana; })
                        ? 1
                        : 0;
                    // Twice: the second answer is the one remembered.
                    for (int raz = 0; raz < 2; ++raz) {
                        for (const double skala : {od, od * 1.08, czytelna > 0 ? czytelna : 2 * od}) {
                            EXPECT_EQ(caly_opis(rysunek(k, skala, &pamiec)), caly_opis(rysunek(k, skala))) << co;
                        }
                        for (const double ponad : {0.0, od}) {
                            Rysunek a;
                            Rysunek b;
                            const double s = najwieksza_skala(k, 80, 60, ponad, &a);
                            EXPECT_EQ(najwieksza_skala(k, 80, 60, ponad, &b, &pamiec), s) << co;
                            if (s > 0) {
                                EXPECT_EQ(caly_opis(b), caly_opis(a)) << co;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(obok, 0);
}

// A server draws for many requests at once: the same figures from four
// threads as from one.
TEST(Rysunek, WieleWatkowRysujeTakSamo)
{
    std::vector<Ksztalt> ksztalty;
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; numer += 97) {
        Ksztalt k;
        k.m = miary(numer);
        k.a = Pokaz::pytanie;
        ksztalty.push_back(k);
    }
    // Starts at figure `przesuniecie` and wraps round, so the threads measure different texts at
    // the same moment. The widths come out in another order for each offset, which is why results
    // are compared offset by offset.
    const auto szerokosci = [&](int przesuniecie) {
        std::vector<double> wynik;
        for (std::size_t i = 0; i < ksztalty.size(); ++i) {
            const Rysunek r = rysunek(ksztalty[(i + przesuniecie) % ksztalty.size()], 0.4);
            for (const Napis& n : r.napisy)
                wynik.push_back(n.szerokosc);
        }
        return wynik;
    };
    // The threads first, while the measured widths are not yet remembered.
    std::vector<std::vector<double>> wyniki(4);
    std::vector<std::thread> watki;
    // `w` is captured by value because the loop goes on changing it. Each thread writes only its
    // own element of a vector already sized to four, so no lock is needed here.
    for (int w = 0; w < 4; ++w)
        watki.emplace_back([&, w] { wyniki[w] = szerokosci(w); });
    // Joining comes before `wyniki` is read, and also before the local variables the threads hold
    // by reference go away.
    for (std::thread& t : watki)
        t.join();
    std::vector<std::vector<double>> oczekiwane;
    for (int w = 0; w < 4; ++w)
        oczekiwane.push_back(szerokosci(w));
    // Compared exactly, without tolerance: the same text must get the very same width in a thread
    // as in the later single-threaded run.
    EXPECT_EQ(wyniki, oczekiwane);
}

}  // namespace
