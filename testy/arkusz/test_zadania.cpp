// Worksheet tasks without cairo: every answer of every kind against the test
// model over the whole catalogue, the solutions of one worked triangle, the
// seed's choice (reproducible, each triangle once, the same sides once) and
// the readers of --zadania and --poziom. The choice's rules (small numbers,
// levels, parallel groups) and closed tasks are in test_wybor.cpp.
#include "arkusz/arkusz.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using wspolne::katalog;
using wspolne::rzucony;
using wspolne::Trojkat;
using wspolne::trojkat;
using wspolne::wszystkie_numery;

// Checks generated worksheet tasks, their figures, the draw of triangles by seed and the reading
// of options. Expected answers come from the test model, whose results are set against what
// zadanie() builds from the measures of the same catalogue number; one triangle's solutions and
// the error messages are compared as whole strings. Sheet tests fill in UstawieniaArkusza, lay the
// sheet out through ulozony() and then look at its groups. The order of this list matters: the
// seed test expects task i to have kind i modulo nine, and the option test expects the same order
// back from the comma list.
const std::vector<RodzajZadania> WSZYSTKIE = {
    RodzajZadania::boki,      RodzajZadania::obwod,           RodzajZadania::pole,
    RodzajZadania::wysokosci, RodzajZadania::trapez,          RodzajZadania::rownoleglobok,
    RodzajZadania::pitagoras, RodzajZadania::wysokosc_z_pola, RodzajZadania::podstawa_z_pola};

std::string n(std::int64_t v)
{
    return std::to_string(v);
}

// Letters other than 'a' and 'b' give side c, so the caller must pass one of the three side
// letters.
std::int64_t bok_modelu(const Trojkat& t, char bok)
{
    return bok == 'a' ? t.a() : bok == 'b' ? t.b() : t.c();
}

// The answers as the model works them out, "name = value, ...".
std::string odpowiedzi_modelu(RodzajZadania rodzaj, const Trojkat& t, const Wariant& w)
{
    // Widened to 64 bits here so that the sums and products with the model's sides are worked out
    // in that type.
    const std::int64_t g = w.gorna;
    const int nad = w.nad;
    switch (rodzaj) {
    case RodzajZadania::boki:
        return "b = " + n(t.b()) + ", c = " + n(t.c());
    case RodzajZadania::obwod:
        return "L = " + n(t.obwod());
    case RodzajZadania::pole:
        return "P = " + n(t.pole());
    case RodzajZadania::wysokosci:
        return "hb = " + t.hb() + ", hc = " + t.hc();
    case RodzajZadania::trapez: {
        // The lower base is the upper one lengthened by the triangle's a. Triangle 6 with g = 4
        // gives 4 + 14 = 18, so P = (18 + 4) · 12 / 2 = 132 and L = 18 + 4 + 13 + 15 = 50. The
        // halving leaves no remainder just when a · ha is even, since the two copies of g add an
        // even amount.
        const std::int64_t dolna = g + t.a();
        return "P = " + n((dolna + g) * t.ha / 2) + ", L = " + n(dolna + g + t.b() + t.c());
    }
    case RodzajZadania::rownoleglobok: {
        // The base and the slanted side must come from the same half: a1 goes with b, a2 with c.
        // For triangle 6 and nad = 1 this is 5 and 13, so P = 60 and L = 36.
        const std::int64_t bok = nad == 1 ? t.a1 : t.a2, ramie = nad == 1 ? t.b() : t.c();
        return "P = " + n(bok * t.ha) + ", L = " + n(2 * (bok + ramie));
    }
    case RodzajZadania::pitagoras: {
        // The right triangle a1, ha, b (or a2, ha, c).
        const std::string nazwy[] = {nad == 1 ? "a1" : "a2", "ha", nad == 1 ? "b" : "c"};
        // Same order as the names above, because w.pytany indexes both arrays. It must be 0, 1 or
        // 2: the leg on a, the height, the hypotenuse.
        const std::int64_t boki[] = {nad == 1 ? t.a1 : t.a2, t.ha, nad == 1 ? t.b() : t.c()};
        return nazwy[w.pytany] + " = " + n(boki[w.pytany]);
    }
    case RodzajZadania::wysokosc_z_pola:
        // a · ha is twice the area, so the height follows from dividing it by the side. For
        // triangle 6 and side b that is 168 / 13 = 12 12/13.
        return "h" + std::string(1, w.bok) + " = " + wspolne::wysokosc(t.a() * t.ha, bok_modelu(t, w.bok));
    case RodzajZadania::podstawa_z_pola:
        return std::string(1, w.bok) + " = " + n(bok_modelu(t, w.bok));
    case RodzajZadania::prawda_falsz:
    case RodzajZadania::dopasowanie:
        break;  // their statements and values: ZadaniaZamkniete.*
    }
    // Reached just by the two closed kinds, which warianty() does not produce.
    return "";
}

// Gives twenty cases for one triangle: eight fixed ones, six right triangles and six tasks worked
// from the area. Arguments that a kind's model answer does not read are filled with 0, 1, 2 and
// 'b'.
std::vector<std::pair<RodzajZadania, Wariant>> warianty(const Trojkat& t)
{
    const auto w = [](int gorna, int nad, int pytany, char bok) {
        Wariant x;
        x.gorna = gorna;
        x.nad = nad;
        x.pytany = pytany;
        x.bok = bok;
        return x;
    };
    // The trapezoid's ends (g = 1 and g = a), both parallelograms, every side asked.
    std::vector<std::pair<RodzajZadania, Wariant>> wynik = {
        {RodzajZadania::boki, w(0, 1, 2, 'b')},          {RodzajZadania::obwod, w(0, 1, 2, 'b')},
        {RodzajZadania::pole, w(0, 1, 2, 'b')},          {RodzajZadania::wysokosci, w(0, 1, 2, 'b')},
        {RodzajZadania::trapez, w(1, 1, 2, 'b')},        {RodzajZadania::trapez, w(static_cast<int>(t.a()), 1, 2, 'b')},
        {RodzajZadania::rownoleglobok, w(0, 1, 2, 'b')}, {RodzajZadania::rownoleglobok, w(0, 2, 2, 'b')}};
    // Both halves of the triangle times three asked sides, so each leg, the height and each
    // hypotenuse is asked at least once.
    for (int nad = 1; nad <= 2; ++nad) {
        for (int pytany = 0; pytany < 3; ++pytany)
            wynik.push_back({RodzajZadania::pitagoras, w(0, nad, pytany, 'b')});
    }
    for (const char bok : {'a', 'b', 'c'}) {
        wynik.push_back({RodzajZadania::wysokosc_z_pola, w(0, 1, 2, bok)});
        wynik.push_back({RodzajZadania::podstawa_z_pola, w(0, 1, 2, bok)});
    }
    return wynik;
}

TEST(ZadaniaArkusza, OdpowiedziKazdegoRodzajuDlaCalegoKataloguZgadzajaSieZModelem)
{
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const Trojkat& t = trojkat(numer);
        const Miary m = oblicz_boki_wys(katalog(), numer);
        for (const auto& [rodzaj, w] : warianty(t)) {
            // The tested code gets its measures from oblicz_boki_wys, the model works from t, so a
            // mistake in either one shows as a difference. ASSERT stops at the first mismatch, and
            // the message names the full variant needed to repeat it.
            const Zadanie z = zadanie(rodzaj, numer, m, w);
            ASSERT_EQ(odpowiedzi_tekst(z), odpowiedzi_modelu(rodzaj, t, w))
                << "nr " << numer << ", " << nazwa_rodzaju(rodzaj) << ", g " << w.gorna << ", nad " << w.nad
                << ", pytany " << w.pytany << ", bok " << w.bok;
            // The last step of the solution ends in the answer's value.
            const std::string& ostatni = z.rozwiazanie.back();
            const std::string& wartosc = z.odpowiedzi.back().wartosc;
            // The 3 is the length of " = ". With the value "11 1/5" the last nine characters must
            // be " = 11 1/5". If the step were shorter than that, the unsigned start would wrap
            // round and substr would throw, which also fails the test.
            ASSERT_EQ(ostatni.substr(ostatni.size() - wartosc.size() - 3), " = " + wartosc) << ostatni;
            // Whole answers are what calkowite_odpowiedzi says they are.
            ASSERT_EQ(calkowite_odpowiedzi(rodzaj, m, w.bok), odpowiedzi_tekst(z).find('/') == std::string::npos)
                << odpowiedzi_tekst(z);
        }
    }
}

// One row of the table below. The rows are filled by position, so moving or inserting a field
// shifts the meaning of the values in them.
struct WzorZadania {
    RodzajZadania rodzaj;
    int gorna;
    int nad;
    std::vector<std::string> rozwiazanie;
    int pytany = 2;
    char bok = 'b';
    std::string pytanie;  // checked when not empty
};

// Triangle 6 (a1 = 5, a2 = 9, ha = 12: a = 14, b = 13, c = 15, P = 84), worked by hand.
TEST(ZadaniaArkusza, RozwiazaniaTrojkataSzostego)
{
    // The strings below hold for this triangle alone. If the catalogue's order changed, the test
    // would stop here instead of reporting each row as wrong.
    ASSERT_EQ(trojkat(6), (Trojkat{5, 9, 12}));
    const WzorZadania wzory[] = {
        {RodzajZadania::boki,
         0,
         1,
         {"b = √(a1² + ha²) = √(5² + 12²) = √169 = 13", "c = √(a2² + ha²) = √(9² + 12²) = √225 = 15"},
         2,
         'b',
         ""},
        {RodzajZadania::obwod,
         0,
         1,
         {"b = √(a1² + ha²) = √(5² + 12²) = √169 = 13", "c = √(a2² + ha²) = √(9² + 12²) = √225 = 15",
          "L = a1 + a2 + b + c = 5 + 9 + 13 + 15 = 42"},
         2,
         'b',
         ""},
        {RodzajZadania::pole, 0, 1, {"P = a · ha / 2 = 14 · 12 / 2 = 84"}, 2, 'b', ""},
        {RodzajZadania::wysokosci,
         0,
         1,
         {"2P = a · ha = 14 · 12 = 168", "hb = 2P / b = 168 / 13 = 12 12/13", "hc = 2P / c = 168 / 15 = 11 1/5"},
         2,
         'b',
         ""},
        {RodzajZadania::trapez,
         4,
         1,
         {"P = (a + b) · h / 2 = (18 + 4) · 12 / 2 = 132", "L = a + b + c + d = 18 + 4 + 13 + 15 = 50"},
         2,
         'b',
         ""},
        {RodzajZadania::rownoleglobok,
         0,
         1,
         {"P = a · h = 5 · 12 = 60", "L = 2 · (a + b) = 2 · (5 + 13) = 36"},
         2,
         'b',
         ""},
        {RodzajZadania::rownoleglobok,
         0,
         2,
         {"P = a · h = 9 · 12 = 108", "L = 2 · (a + b) = 2 · (9 + 15) = 48"},
         2,
         'b',
         ""},
        {RodzajZadania::pitagoras,
         0,
         1,
         {"b = √(a1² + ha²) = √(5² + 12²) = √169 = 13"},
         2,
         'b',
         "Oblicz długość boku b trójkąta prostokątnego ADC."},
        {RodzajZadania::pitagoras, 0, 2, {"a2 = √(c² − ha²) = √(15² − 12²) = √81 = 9"}, 0, 'b', ""},
        {RodzajZadania::pitagoras, 0, 1, {"ha = √(b² − a1²) = √(13² − 5²) = √144 = 12"}, 1, 'b', ""},
        {RodzajZadania::wysokosc_z_pola,
         0,
         1,
         {"hb = 2P / b = 2 · 84 / 13 = 168 / 13 = 12 12/13"},
         2,
         'b',
         "Pole trójkąta ABC jest równe 84, a bok b = 13. Oblicz wysokość hb."},
        {RodzajZadania::wysokosc_z_pola, 0, 1, {"ha = 2P / a = 2 · 84 / 14 = 168 / 14 = 12"}, 2, 'a', ""},
        {RodzajZadania::podstawa_z_pola,
         0,
         1,
         {"c = 2P / hc = 2 · 84 / (56/5) = 168 / (56/5) = 15"},
         2,
         'c',
         "Pole trójkąta ABC jest równe 84, a wysokość hc = 11 1/5. Oblicz długość boku c."},
        {RodzajZadania::podstawa_z_pola, 0, 1, {"a = 2P / ha = 2 · 84 / 12 = 168 / 12 = 14"}, 2, 'a', ""},
    };
    for (const WzorZadania& w : wzory) {
        SCOPED_TRACE(nazwa_rodzaju(w.rodzaj) + std::string(" ") + w.bok);
        Wariant wariant;
        wariant.gorna = w.gorna;
        wariant.nad = w.nad;
        wariant.pytany = w.pytany;
        wariant.bok = w.bok;
        const Zadanie z = zadanie(w.rodzaj, 6, oblicz_boki_wys(katalog(), 6), wariant);
        // The whole list is compared, so a missing, extra or reordered step fails as well as a
        // wrong one.
        EXPECT_EQ(z.rozwiazanie, w.rozwiazanie);
        EXPECT_EQ(z.numer, 6);
        // Each kind must have some question; its exact words are compared just for the rows that
        // give them.
        EXPECT_FALSE(z.pytanie.empty());
        if (!w.pytanie.empty()) {
            EXPECT_EQ(z.pytanie, w.pytanie);
        }
    }
}

// A catalogue of larger triangles: the area and twice it written whole, as
// `lista` writes them, not in the stream's form (3.312e+07).
TEST(ZadaniaArkusza, DuzePoleDokladnie)
{
    // Given as a1, a2 and ha rather than by number, so a = 6000 and the area is 6000 · 11040 / 2 =
    // 33120000. That has more digits than the six a stream prints by default.
    const Miary m = oblicz_boki_wys(3000, 3000, 11040);
    // The number 1 is just the task's label here: the measures come from m. The last two arguments
    // are the trapezoid's upper base and the half of the triangle used.
    const Zadanie pole = zadanie(RodzajZadania::pole, 1, m, 0, 1);
    ASSERT_EQ(pole.odpowiedzi.size(), 1u);
    EXPECT_EQ(pole.odpowiedzi[0].wartosc, "33120000");
    EXPECT_EQ(pole.rozwiazanie, std::vector<std::string>{"P = a · ha / 2 = 6000 · 11040 / 2 = 33120000"});
    const Zadanie wysokosci = zadanie(RodzajZadania::wysokosci, 1, m, 0, 1);
    // Must come before the first step is indexed, since an empty solution has no element 0.
    ASSERT_FALSE(wysokosci.rozwiazanie.empty());
    EXPECT_EQ(wysokosci.rozwiazanie[0], "2P = a · ha = 6000 · 11040 = 66240000");
}

// The figure shows what is given and marks what is asked.
TEST(ZadaniaArkusza, FiguraPokazujeDaneIPytania)
{
    const Miary m = oblicz_boki_wys(katalog(), 6);
    const Ksztalt boki = ksztalt(zadanie(RodzajZadania::boki, 6, m, 0, 1));
    EXPECT_EQ(boki.rodzaj, Ksztalt::Rodzaj::trojkat);
    EXPECT_EQ(boki.b, Pokaz::pytanie);
    EXPECT_EQ(boki.c, Pokaz::pytanie);
    EXPECT_EQ(boki.a1, Pokaz::wartosc);
    EXPECT_EQ(boki.a2, Pokaz::wartosc);
    EXPECT_EQ(boki.ha, Pokaz::wartosc);
    const Ksztalt pole = ksztalt(zadanie(RodzajZadania::pole, 6, m, 0, 1));
    // The area follows from a and ha alone, yet b and c are expected on the figure as given values
    // too.
    for (const Pokaz p : {pole.a, pole.b, pole.c, pole.ha})
        EXPECT_EQ(p, Pokaz::wartosc);
    // An upper base of 4 under a = 14 is accepted here because the task is built directly; the
    // bounds on that base checked in the seed test apply to tasks that uloz_arkusz chooses.
    const Ksztalt trapez = ksztalt(zadanie(RodzajZadania::trapez, 6, m, 4, 1));
    EXPECT_EQ(trapez.rodzaj, Ksztalt::Rodzaj::trapez);
    EXPECT_EQ(trapez.g_podst, 4);
    const Ksztalt rownoleglobok = ksztalt(zadanie(RodzajZadania::rownoleglobok, 6, m, 0, 2));
    EXPECT_EQ(rownoleglobok.rodzaj, Ksztalt::Rodzaj::rownoleglobok);
    EXPECT_EQ(rownoleglobok.nad, 2);
    // The right triangle over a2: a2 asked, ha and c given, the other half bare.
    Wariant w;
    // This variant is reused down to the end of the test with just bok changed, so nad = 2 and
    // pytany = 0 stay set. The area tasks must not be swayed by them: a2 is bare there, though it
    // was asked here.
    w.nad = 2;
    w.pytany = 0;
    const Ksztalt pitagoras = ksztalt(zadanie(RodzajZadania::pitagoras, 6, m, w));
    EXPECT_EQ(pitagoras.a2, Pokaz::pytanie);
    EXPECT_EQ(pitagoras.ha, Pokaz::wartosc);
    EXPECT_EQ(pitagoras.c, Pokaz::wartosc);
    EXPECT_EQ(pitagoras.a1, Pokaz::brak);
    EXPECT_EQ(pitagoras.b, Pokaz::brak);
    // The area's tasks: the side and the height onto it, given or asked, nothing else on the figure.
    w.bok = 'c';
    const Ksztalt wysokosc = ksztalt(zadanie(RodzajZadania::wysokosc_z_pola, 6, m, w));
    EXPECT_EQ(wysokosc.c, Pokaz::wartosc);
    EXPECT_EQ(wysokosc.hc, Pokaz::pytanie);
    for (const Pokaz p : {wysokosc.a, wysokosc.a1, wysokosc.a2, wysokosc.b, wysokosc.ha, wysokosc.hb})
        EXPECT_EQ(p, Pokaz::brak);
    w.bok = 'b';
    const Ksztalt podstawa_b = ksztalt(zadanie(RodzajZadania::podstawa_z_pola, 6, m, w));
    EXPECT_EQ(podstawa_b.b, Pokaz::pytanie);
    EXPECT_EQ(podstawa_b.hb, Pokaz::wartosc);
    EXPECT_EQ(podstawa_b.ha, Pokaz::brak);
    // The heights asked: both open, hb alone closed.
    Zadanie wysokosci = zadanie(RodzajZadania::wysokosci, 6, m, 0, 1);
    EXPECT_EQ(ksztalt(wysokosci).hb, Pokaz::pytanie);
    EXPECT_EQ(ksztalt(wysokosci).hc, Pokaz::pytanie);
    Losowanie los(3);
    // Changes the task in place, so the checks of the open form have to come first. Afterwards hc
    // is gone from the figure and hb is still the one asked.
    zamknij(wysokosci, los);
    EXPECT_EQ(ksztalt(wysokosci).hb, Pokaz::pytanie);
    EXPECT_EQ(ksztalt(wysokosci).hc, Pokaz::brak);
    // For side a the height onto it is ha itself, so the figure gives ha where the other sides
    // have hb or hc.
    w.bok = 'a';
    const Ksztalt podstawa = ksztalt(zadanie(RodzajZadania::podstawa_z_pola, 6, m, w));
    EXPECT_EQ(podstawa.a, Pokaz::pytanie);
    EXPECT_EQ(podstawa.ha, Pokaz::wartosc);
    EXPECT_EQ(podstawa.b, Pokaz::brak);
}

// splitmix64's published first outputs: the same worksheet on every platform.
TEST(LosowanieArkusza, CiagJakWeWzorcu)
{
    Losowanie zero(0);
    EXPECT_EQ(zero.nastepna(), 0xE220A8397B1DCDAFu);
    Losowanie jeden(1);
    EXPECT_EQ(jeden.nastepna(), 0x910A2DEC89025CC1u);
    // Every value below n is reached, none outside.
    Losowanie los(7);
    std::set<int> widziane;
    // About 154 draws fall to each of the 13 values, so one left out would point to a skewed range
    // and not to bad luck. With the seed fixed the outcome is the same on each run.
    for (int i = 0; i < 2000; ++i) {
        const int x = los.ponizej(13);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 13);
        widziane.insert(x);
    }
    EXPECT_EQ(widziane.size(), 13u);
}

// The sides in rising order serve as a key for comparing triangles: two that differ just in which
// side is the base, or in being mirrored, get equal arrays.
std::array<std::int64_t, 3> boki(const Trojkat& t)
{
    std::array<std::int64_t, 3> b = {t.a(), t.b(), t.c()};
    std::sort(b.begin(), b.end());
    return b;
}

// A throw is recorded as a failure and a default-made Arkusz is returned, so the calling test
// carries on with that.
Arkusz ulozony(const UstawieniaArkusza& u)
{
    Arkusz a;
    EXPECT_NO_THROW(a = uloz_arkusz(katalog(), u));
    return a;
}

TEST(WyborTrojkatow, TeSameSumyBokowLiczaSieRaz)
{
    // 21 and 22 are both 25, 25, 30.
    ASSERT_EQ(boki(trojkat(21)), boki(trojkat(22)));
    // The first number of an equal pair stays and the later one drops out, with the order of the
    // rest kept: 22 goes because 21 came before it.
    EXPECT_EQ(rozne_trojkaty(katalog(), {20, 21, 22, 23}), (std::vector<int>{20, 21, 23}));
    std::set<std::array<std::int64_t, 3>> rozne;
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer)
        rozne.insert(boki(trojkat(numer)));
    // The expected count is found separately, by putting the sorted sides of each catalogue entry
    // into a set.
    EXPECT_EQ(rozne_trojkaty(katalog(), wszystkie_numery()).size(), rozne.size());
}

TEST(WyborTrojkatow, ZiarnoWybieraTrojkatyRazNaArkusz)
{
    std::map<std::vector<int>, std::int64_t> arkusze;  // the numbers each seed chose
    // Takes in both ends of the 32-bit non-negative range, 0 and 2147483647.
    for (std::int64_t ziarno : {0, 1, 2, 3, 17, 1000, 2147483647}) {
        UstawieniaArkusza u;
        u.numery = wszystkie_numery();
        u.poziom = 3;  // 800 triangles: enough for 160 tasks without reuse
        u.liczba = 40;
        u.grupy = 4;
        u.ziarno = ziarno;
        const Arkusz a = ulozony(u);
        ASSERT_EQ(a.grupy.size(), 4u);
        // Declared outside the loop over groups, so a triangle may not come back in another group
        // either, nor may a second number with the same sides.
        std::set<std::array<std::int64_t, 3>> uzyte;
        std::vector<int> numery;
        for (std::size_t g = 0; g < a.grupy.size(); ++g) {
            EXPECT_EQ(a.grupy[g].litera, static_cast<char>('A' + g));
            ASSERT_EQ(a.grupy[g].zadania.size(), 40u);
            for (std::size_t i = 0; i < 40; ++i) {
                const Zadanie& z = a.grupy[g].zadania[i];
                // The same kinds in the same order in every group.
                EXPECT_EQ(z.rodzaj, WSZYSTKIE[i % WSZYSTKIE.size()]);
                EXPECT_TRUE(uzyte.insert(boki(trojkat(z.numer))).second) << "nr " << z.numer << " seed " << ziarno;
                if (z.rodzaj == RodzajZadania::trapez) {
                    // The chosen upper base lies between a third of a and the whole of a. Written
                    // as a product it needs no rounding: for a = 14 a base of 4 fails (12 < 14)
                    // and 5 passes.
                    EXPECT_GE(3 * z.gorna, z.m.bok_a);
                    EXPECT_LE(z.gorna, z.m.bok_a);
                }
                EXPECT_TRUE(z.nad == 1 || z.nad == 2);
                numery.push_back(z.numer);
            }
        }
        // Has to run before the next line stores this choice, or each seed would clash with
        // itself. The lookup in the message is evaluated just on failure, so it adds no entry to
        // the map otherwise.
        EXPECT_EQ(arkusze.count(numery), 0u) << "seeds " << ziarno << " and " << arkusze[numery];
        arkusze[numery] = ziarno;
        // The same settings, the same worksheet.
        const Arkusz jeszcze_raz = ulozony(u);
        for (std::size_t g = 0; g < a.grupy.size(); ++g) {
            for (std::size_t i = 0; i < 40; ++i) {
                EXPECT_EQ(jeszcze_raz.grupy[g].zadania[i].numer, a.grupy[g].zadania[i].numer);
                EXPECT_EQ(jeszcze_raz.grupy[g].zadania[i].gorna, a.grupy[g].zadania[i].gorna);
                EXPECT_EQ(jeszcze_raz.grupy[g].zadania[i].nad, a.grupy[g].zadania[i].nad);
            }
        }
    }
}

TEST(WyborTrojkatow, TylkoZFiltrowIWszystkieGdyJestIchTyle)
{
    // 21 and 22 count once: five numbers, four triangles, four tasks.
    UstawieniaArkusza u;
    u.numery = {6, 21, 22, 57, 100};
    u.poziom = 0;  // chosen by number: no level's band
    u.liczba = 2;
    u.grupy = 2;
    u.rodzaje = {RodzajZadania::pole};
    std::set<int> numery;
    std::set<std::int64_t> ziarna_z_22;
    for (std::int64_t ziarno = 1; ziarno <= 20; ++ziarno) {
        u.ziarno = ziarno;
        // Emptied for each seed, so that one draw's numbers cannot make up for those missing from
        // another.
        numery.clear();
        for (const Grupa& g : ulozony(u).grupy) {
            for (const Zadanie& z : g.zadania) {
                EXPECT_EQ(z.rodzaj, RodzajZadania::pole);
                numery.insert(z.numer);
            }
        }
        // Four tasks from four different triangles leave no choice but to use each of them; the
        // seed can change just their places. 21 has to stand for the pair, never 22.
        EXPECT_EQ(numery, (std::set<int>{6, 21, 57, 100}));
    }
    // Three tasks in two groups from four triangles: one serves both groups,
    // at different tasks of different kinds (the same area twice would be one task twice).
    u.liczba = 3;
    u.rodzaje = {RodzajZadania::pole, RodzajZadania::obwod};
    for (std::int64_t ziarno = 1; ziarno <= 20; ++ziarno) {
        u.ziarno = ziarno;
        const Arkusz a = ulozony(u);
        std::set<int> a_numery, b_numery;
        for (std::size_t i = 0; i < 3; ++i) {
            // Six places are filled from four triangles, so sharing between groups is unavoidable,
            // but neighbours must not get the same triangle at the same task number.
            EXPECT_NE(a.grupy[0].zadania[i].numer, a.grupy[1].zadania[i].numer);
            a_numery.insert(a.grupy[0].zadania[i].numer);
            b_numery.insert(a.grupy[1].zadania[i].numer);
        }
        // Within one group the three tasks still have three different triangles.
        EXPECT_EQ(a_numery.size(), 3u);
        EXPECT_EQ(b_numery.size(), 3u);
    }
    // Five tasks need five different triangles inside one group, one more than there are. The
    // message asks for 5 and not 10, because groups may share.
    u.liczba = 5;
    EXPECT_EQ(rzucony([&] { uloz_arkusz(katalog(), u); }).komunikat,
              "Za malo trojkatow na arkusz (filtry) - zostalo: 4 trojkaty, "
              "potrzeba: 5 trojkatow (5 zadan w grupie, 2 grupy)");
    // An empty list means that nothing is left to choose from, not that the whole catalogue is
    // allowed. With one task and one group the message also has to use its singular forms.
    u.numery.clear();
    u.grupy = 1;
    u.liczba = 1;
    EXPECT_EQ(rzucony([&] { uloz_arkusz(katalog(), u); }).komunikat,
              "Za malo trojkatow na arkusz (filtry) - zostalo: 0 trojkatow, "
              "potrzeba: 1 trojkat (1 zadanie w grupie, 1 grupa)");
}

TEST(WyborTrojkatow, RodzajeNaZmianeWPodanejKolejnosci)
{
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
    // An odd count with two kinds shows that the cycle is cut where the tasks end: four trapezoids
    // and three tasks on sides.
    u.liczba = 7;
    u.rodzaje = {RodzajZadania::trapez, RodzajZadania::boki};
    const Arkusz a = ulozony(u);
    std::vector<RodzajZadania> rodzaje;
    for (const Zadanie& z : a.grupy[0].zadania)
        rodzaje.push_back(z.rodzaj);
    EXPECT_EQ(rodzaje,
              (std::vector<RodzajZadania>{RodzajZadania::trapez, RodzajZadania::boki, RodzajZadania::trapez,
                                          RodzajZadania::boki, RodzajZadania::trapez, RodzajZadania::boki,
                                          RodzajZadania::trapez}));
}

TEST(OpcjeArkusza, RodzajeZadan)
{
    // A repeated kind is kept, so "pole,trapez,pole" gives three entries. The spelling is strict:
    // underscores, capitals, blanks, Polish letters and an empty item at either end are refused.
    const struct {
        const char* tekst;
        std::vector<RodzajZadania> rodzaje;  // empty: refused
    } przypadki[] = {
        {"boki", {RodzajZadania::boki}},
        {"pole,trapez,pole", {RodzajZadania::pole, RodzajZadania::trapez, RodzajZadania::pole}},
        {"boki,obwod,pole,wysokosci,trapez,rownoleglobok,pitagoras,wysokosc-z-pola,podstawa-z-pola", WSZYSTKIE},
        {"wysokosc-z-pola,podstawa-z-pola", {RodzajZadania::wysokosc_z_pola, RodzajZadania::podstawa_z_pola}},
        {"wysokosc_z_pola", {}},
        {"", {}},
        {"boki,", {}},
        {",boki", {}},
        {"Boki", {}},
        {"boki pole", {}},
        {"równoległobok", {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        std::vector<RodzajZadania> rodzaje;
        // rzucony runs the call and hands back the error; its code is 0 when nothing was thrown,
        // which the accepted cases rely on.
        const Blad b = rzucony([&] { rodzaje = czytaj_rodzaje(p.tekst); });
        if (p.rodzaje.empty()) {
            EXPECT_EQ(b.kod, KOD_ARGUMENTOW);
            EXPECT_NE(b.komunikat.find("Nieznany rodzaj zadania"), std::string::npos) << b.komunikat;
            EXPECT_NE(b.komunikat.find("podstawa-z-pola"), std::string::npos) << "the known kinds are listed";
        } else {
            EXPECT_EQ(b.kod, 0) << b.komunikat;
            EXPECT_EQ(rodzaje, p.rodzaje);
        }
    }
}

TEST(OpcjeArkusza, Poziom)
{
    // A level of 0 in this table marks a text that must be refused. "0" itself is among them,
    // although the settings accept 0 when set directly.
    for (const auto& [tekst, poziom] : std::vector<std::pair<std::string, int>>{
             {"1", 1}, {"2", 2}, {"3", 3}, {"0", 0}, {"4", 0}, {"", 0}, {"12", 0}, {" 1", 0}, {"1 ", 0}, {"x", 0}}) {
        SCOPED_TRACE(tekst);
        int wynik = 0;
        // When the reader throws, the assignment does not happen and wynik keeps its 0, so the
        // same comparison with poziom serves accepted and refused texts.
        const Blad b = rzucony([&] { wynik = czytaj_poziom(tekst); });
        EXPECT_EQ(b.kod, poziom != 0 ? 0 : KOD_ARGUMENTOW) << b.komunikat;
        EXPECT_EQ(wynik, poziom);
        if (poziom == 0) {
            // rfind with start 0 can match just at the beginning, so this checks that the message
            // opens with the refused text in quotes, blanks included.
            EXPECT_EQ(b.komunikat.rfind("Nieznany poziom \"" + tekst + "\"", 0), 0u) << b.komunikat;
        }
    }
    // Bands of the longest side that meet and do not overlap.
    EXPECT_EQ(boki_poziomu(1), std::make_pair(1, 30));
    EXPECT_EQ(boki_poziomu(2), std::make_pair(31, 100));
    EXPECT_EQ(boki_poziomu(3).first, 101);
    // The top level has no upper limit: its band runs to the largest int.
    EXPECT_EQ(boki_poziomu(3).second, std::numeric_limits<int>::max());
}

// The one plural rule: 1, then 2-4 but 12-14, then the rest.
TEST(Liczebniki, PolskaOdmiana)
{
    // The last digit decides, except after a ten: 22 and 102 take the form for 2, while 12 and 112
    // do not. The singular is for 1 alone, so 21 and 101 go with the rest.
    const std::pair<std::int64_t, const char*> przypadki[] = {
        {0, "0 trojkatow"},     {1, "1 trojkat"},      {2, "2 trojkaty"},      {4, "4 trojkaty"},
        {5, "5 trojkatow"},     {11, "11 trojkatow"},  {12, "12 trojkatow"},   {14, "14 trojkatow"},
        {21, "21 trojkatow"},   {22, "22 trojkaty"},   {24, "24 trojkaty"},    {25, "25 trojkatow"},
        {101, "101 trojkatow"}, {102, "102 trojkaty"}, {112, "112 trojkatow"}, {973, "973 trojkaty"},
    };
    for (const auto& [n, tekst] : przypadki)
        EXPECT_EQ(z_liczebnikiem(n, "trojkat", "trojkaty", "trojkatow"), tekst);
}

}  // namespace
