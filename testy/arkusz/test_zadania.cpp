// Worksheet tasks without cairo: every answer of every kind against the test
// model over the whole catalogue, the solutions of one worked triangle, the
// seed's choice (reproducible, each triangle once, the same sides once) and
// the reader of --zadania.
#include "arkusz/arkusz.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using wspolne::katalog;
using wspolne::Trojkat;
using wspolne::trojkat;
using wspolne::wszystkie_numery;

const std::vector<RodzajZadania> WSZYSTKIE = {RodzajZadania::boki,   RodzajZadania::obwod,
                                              RodzajZadania::pole,   RodzajZadania::wysokosci,
                                              RodzajZadania::trapez, RodzajZadania::rownoleglobok};

std::string n(std::int64_t v)
{
    return std::to_string(v);
}

// The answers as the model works them out, "name = value, ...".
std::string odpowiedzi_modelu(RodzajZadania rodzaj, const Trojkat& t, std::int64_t g, int nad)
{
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
        const std::int64_t dolna = g + t.a();
        return "P = " + n((dolna + g) * t.ha / 2) + ", L = " + n(dolna + g + t.b() + t.c());
    }
    case RodzajZadania::rownoleglobok: {
        const std::int64_t bok = nad == 1 ? t.a1 : t.a2, ramie = nad == 1 ? t.b() : t.c();
        return "P = " + n(bok * t.ha) + ", L = " + n(2 * (bok + ramie));
    }
    }
    return "";
}

TEST(ZadaniaArkusza, OdpowiedziKazdegoRodzajuDlaCalegoKataloguZgadzajaSieZModelem)
{
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const Trojkat& t = trojkat(numer);
        const Miary m = oblicz_boki_wys(katalog(), numer);
        // The trapezoid's ends (g = 1 and g = a) and both parallelograms.
        for (const auto& [rodzaj, g, nad] :
             std::vector<std::tuple<RodzajZadania, std::int64_t, int>>{{RodzajZadania::boki, 0, 1},
                                                                       {RodzajZadania::obwod, 0, 1},
                                                                       {RodzajZadania::pole, 0, 1},
                                                                       {RodzajZadania::wysokosci, 0, 1},
                                                                       {RodzajZadania::trapez, 1, 1},
                                                                       {RodzajZadania::trapez, t.a(), 1},
                                                                       {RodzajZadania::rownoleglobok, 0, 1},
                                                                       {RodzajZadania::rownoleglobok, 0, 2}}) {
            const Zadanie z = zadanie(rodzaj, numer, m, static_cast<int>(g), nad);
            ASSERT_EQ(odpowiedzi_tekst(z), odpowiedzi_modelu(rodzaj, t, g, nad))
                << "nr " << numer << ", " << nazwa_rodzaju(rodzaj) << ", g " << g << ", nad " << nad;
            // The last step of the solution ends in the answer's value.
            const std::string& ostatni = z.rozwiazanie.back();
            const std::string& wartosc = z.odpowiedzi.back().wartosc;
            ASSERT_EQ(ostatni.substr(ostatni.size() - wartosc.size() - 3), " = " + wartosc) << ostatni;
        }
    }
}

struct WzorZadania {
    RodzajZadania rodzaj;
    int gorna;
    int nad;
    std::vector<std::string> rozwiazanie;
};

// Triangle 6 (a1 = 5, a2 = 9, ha = 12: a = 14, b = 13, c = 15, P = 84), worked by hand.
TEST(ZadaniaArkusza, RozwiazaniaTrojkataSzostego)
{
    ASSERT_EQ(trojkat(6), (Trojkat{5, 9, 12}));
    const WzorZadania wzory[] = {
        {RodzajZadania::boki,
         0,
         1,
         {"b = √(a1² + ha²) = √(5² + 12²) = √169 = 13", "c = √(a2² + ha²) = √(9² + 12²) = √225 = 15"}},
        {RodzajZadania::obwod,
         0,
         1,
         {"b = √(a1² + ha²) = √(5² + 12²) = √169 = 13", "c = √(a2² + ha²) = √(9² + 12²) = √225 = 15",
          "L = a1 + a2 + b + c = 5 + 9 + 13 + 15 = 42"}},
        {RodzajZadania::pole, 0, 1, {"P = a · ha / 2 = 14 · 12 / 2 = 84"}},
        {RodzajZadania::wysokosci,
         0,
         1,
         {"2P = a · ha = 14 · 12 = 168", "hb = 2P / b = 168 / 13 = 12 12/13", "hc = 2P / c = 168 / 15 = 11 1/5"}},
        {RodzajZadania::trapez,
         4,
         1,
         {"P = (a + b) · h / 2 = (18 + 4) · 12 / 2 = 132", "L = a + b + c + d = 18 + 4 + 13 + 15 = 50"}},
        {RodzajZadania::rownoleglobok, 0, 1, {"P = a · h = 5 · 12 = 60", "L = 2 · (a + b) = 2 · (5 + 13) = 36"}},
        {RodzajZadania::rownoleglobok, 0, 2, {"P = a · h = 9 · 12 = 108", "L = 2 · (a + b) = 2 · (9 + 15) = 48"}},
    };
    for (const WzorZadania& w : wzory) {
        SCOPED_TRACE(nazwa_rodzaju(w.rodzaj));
        const Zadanie z = zadanie(w.rodzaj, 6, oblicz_boki_wys(katalog(), 6), w.gorna, w.nad);
        EXPECT_EQ(z.rozwiazanie, w.rozwiazanie);
        EXPECT_EQ(z.numer, 6);
        EXPECT_FALSE(z.pytanie.empty());
    }
}

// A catalogue of larger triangles: the area and twice it written whole, as
// `lista` writes them, not in the stream's form (3.312e+07).
TEST(ZadaniaArkusza, DuzePoleDokladnie)
{
    const Miary m = oblicz_boki_wys(3000, 3000, 11040);
    const Zadanie pole = zadanie(RodzajZadania::pole, 1, m, 0, 1);
    ASSERT_EQ(pole.odpowiedzi.size(), 1u);
    EXPECT_EQ(pole.odpowiedzi[0].wartosc, "33120000");
    EXPECT_EQ(pole.rozwiazanie, std::vector<std::string>{"P = a · ha / 2 = 6000 · 11040 / 2 = 33120000"});
    const Zadanie wysokosci = zadanie(RodzajZadania::wysokosci, 1, m, 0, 1);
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
    for (const Pokaz p : {pole.a, pole.b, pole.c, pole.ha})
        EXPECT_EQ(p, Pokaz::wartosc);
    const Ksztalt trapez = ksztalt(zadanie(RodzajZadania::trapez, 6, m, 4, 1));
    EXPECT_EQ(trapez.rodzaj, Ksztalt::Rodzaj::trapez);
    EXPECT_EQ(trapez.g_podst, 4);
    const Ksztalt rownoleglobok = ksztalt(zadanie(RodzajZadania::rownoleglobok, 6, m, 0, 2));
    EXPECT_EQ(rownoleglobok.rodzaj, Ksztalt::Rodzaj::rownoleglobok);
    EXPECT_EQ(rownoleglobok.nad, 2);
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
    for (int i = 0; i < 2000; ++i) {
        const int x = los.ponizej(13);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 13);
        widziane.insert(x);
    }
    EXPECT_EQ(widziane.size(), 13u);
}

std::array<std::int64_t, 3> boki(const Trojkat& t)
{
    std::array<std::int64_t, 3> b = {t.a(), t.b(), t.c()};
    std::sort(b.begin(), b.end());
    return b;
}

Arkusz ulozony(const UstawieniaArkusza& u)
{
    Arkusz a;
    const std::string blad = uloz_arkusz(katalog(), u, a);
    EXPECT_EQ(blad, "");
    return a;
}

TEST(WyborTrojkatow, TeSameSumyBokowLiczaSieRaz)
{
    // 21 and 22 are both 25, 25, 30.
    ASSERT_EQ(boki(trojkat(21)), boki(trojkat(22)));
    EXPECT_EQ(rozne_trojkaty(katalog(), {20, 21, 22, 23}), (std::vector<int>{20, 21, 23}));
    std::set<std::array<std::int64_t, 3>> rozne;
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer)
        rozne.insert(boki(trojkat(numer)));
    EXPECT_EQ(rozne_trojkaty(katalog(), wszystkie_numery()).size(), rozne.size());
}

TEST(WyborTrojkatow, ZiarnoWybieraTrojkatyRazNaArkusz)
{
    std::map<std::vector<int>, std::int64_t> arkusze;  // the numbers each seed chose
    for (std::int64_t ziarno : {0, 1, 2, 3, 17, 1000, 2147483647}) {
        UstawieniaArkusza u;
        u.numery = wszystkie_numery();
        u.liczba = 40;
        u.grupy = 4;
        u.ziarno = ziarno;
        const Arkusz a = ulozony(u);
        ASSERT_EQ(a.grupy.size(), 4u);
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
                    EXPECT_GE(z.gorna, 1);
                    EXPECT_LE(z.gorna, z.m.bok_a);
                }
                EXPECT_TRUE(z.nad == 1 || z.nad == 2);
                numery.push_back(z.numer);
            }
        }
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
    u.liczba = 2;
    u.grupy = 2;
    u.rodzaje = {RodzajZadania::pole};
    std::set<int> numery;
    std::set<std::int64_t> ziarna_z_22;
    for (std::int64_t ziarno = 1; ziarno <= 20; ++ziarno) {
        u.ziarno = ziarno;
        numery.clear();
        for (const Grupa& g : ulozony(u).grupy) {
            for (const Zadanie& z : g.zadania) {
                EXPECT_EQ(z.rodzaj, RodzajZadania::pole);
                numery.insert(z.numer);
            }
        }
        EXPECT_EQ(numery, (std::set<int>{6, 21, 57, 100}));
    }
    u.liczba = 3;
    Arkusz a;
    EXPECT_EQ(uloz_arkusz(katalog(), u, a),
              "Filtry pasuja do 4 roznych trojkatow, a arkusz potrzebuje 6 (3 zadan razy 2 grupy)");
    u.numery.clear();
    u.grupy = 1;
    EXPECT_EQ(uloz_arkusz(katalog(), u, a),
              "Filtry pasuja do 0 roznych trojkatow, a arkusz potrzebuje 3 (3 zadan razy 1 grupa)");
    EXPECT_TRUE(a.grupy.empty());
}

TEST(WyborTrojkatow, RodzajeNaZmianeWPodanejKolejnosci)
{
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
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
    const struct {
        const char* tekst;
        std::vector<RodzajZadania> rodzaje;  // empty: refused
    } przypadki[] = {
        {"boki", {RodzajZadania::boki}},
        {"pole,trapez,pole", {RodzajZadania::pole, RodzajZadania::trapez, RodzajZadania::pole}},
        {"boki,obwod,pole,wysokosci,trapez,rownoleglobok", WSZYSTKIE},
        {"", {}},
        {"boki,", {}},
        {",boki", {}},
        {"Boki", {}},
        {"boki pole", {}},
        {"równoległobok", {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        std::vector<RodzajZadania> rodzaje = {RodzajZadania::obwod};
        const std::string blad = czytaj_rodzaje(p.tekst, rodzaje);
        if (p.rodzaje.empty()) {
            EXPECT_NE(blad.find("Nieznany rodzaj zadania"), std::string::npos) << blad;
            EXPECT_NE(blad.find("rownoleglobok"), std::string::npos) << "the known kinds are listed";
            EXPECT_EQ(rodzaje, std::vector<RodzajZadania>{RodzajZadania::obwod});
        } else {
            EXPECT_EQ(blad, "");
            EXPECT_EQ(rodzaje, p.rodzaje);
        }
    }
}

}  // namespace
