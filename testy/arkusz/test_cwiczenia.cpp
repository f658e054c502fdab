// Practice without the page: the typed answer read as an exact number, the
// task a seed gives (within its level, the same for the same seed), and the
// asked values with the typical mistakes the closed task's key names.
#include "arkusz/arkusz.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using wspolne::katalog;

const std::vector<RodzajZadania> WSZYSTKIE = {
    RodzajZadania::boki,      RodzajZadania::obwod,           RodzajZadania::pole,
    RodzajZadania::wysokosci, RodzajZadania::trapez,          RodzajZadania::rownoleglobok,
    RodzajZadania::pitagoras, RodzajZadania::wysokosc_z_pola, RodzajZadania::podstawa_z_pola};

// Every spelling a pupil may type of one number, and what is no number.
TEST(Cwiczenie, WpisanaLiczbaJestJednaLiczbaWKazdejPisowni)
{
    struct Przypadek {
        const char* tekst;
        WpisanaDokladna jak;
        std::int64_t licznik;
        std::int64_t mianownik;
    };
    const WpisanaDokladna D = WpisanaDokladna::dobra, N = WpisanaDokladna::nie_liczba;
    const Przypadek PRZYPADKI[] = {
        {"9 3/5", D, 48, 5},
        {"48/5", D, 48, 5},
        {"9.6", D, 48, 5},
        {"9,6", D, 48, 5},
        {"  9,6\t", D, 48, 5},
        {"9.60", D, 48, 5},
        {"9  3/5", D, 48, 5},
        {"96/10", D, 48, 5},
        {"12", D, 12, 1},
        {" 012 ", D, 12, 1},
        {"42.5", D, 85, 2},
        {"0", D, 0, 1},
        {"-3/6", D, -1, 2},
        {"999999999/1", D, 999999999, 1},
        {"999999999 999999999/999999999", D, 1000000000, 1},
        {"", WpisanaDokladna::pusta, 0, 0},
        {"  \t", WpisanaDokladna::pusta, 0, 0},
        {"1234567890", WpisanaDokladna::za_dluga, 0, 0},
        {"1/1234567890", WpisanaDokladna::za_dluga, 0, 0},
        {"1,0000000001", WpisanaDokladna::za_dluga, 0, 0},
        {"dziewięć", N, 0, 0},
        {"9,", N, 0, 0},
        {",6", N, 0, 0},
        {"9/", N, 0, 0},
        {"9 3", N, 0, 0},
        {"3/0", N, 0, 0},
        {"9..6", N, 0, 0},
        {"9.6.1", N, 0, 0},
        {"9 3/5x", N, 0, 0},
        {"9 3 / 5", N, 0, 0},
        {"1e3", N, 0, 0},
        {"+5", N, 0, 0},
        {"9 3/5 1/2", N, 0, 0},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(std::string("„") + p.tekst + "”");
        Dokladna d{-7, 7};
        EXPECT_EQ(czytaj_dokladna(p.tekst, d), p.jak);
        if (p.jak == D) {
            EXPECT_EQ(d.licznik, p.licznik);
            EXPECT_EQ(d.mianownik, p.mianownik);
        }
    }
    Dokladna d;
    EXPECT_EQ(czytaj_dokladna(std::string("12\0", 3), d), N) << "a NUL after the digits";
}

// The same seed the same task; its triangle a distinct one within the level's
// longest side, on level 1 of whole answers; a number chosen is that triangle
// at any level; seeds spread over many triangles, not a sheet's few anchors.
TEST(Cwiczenie, ZiarnoWybieraZadanieWPoziomie)
{
    const std::vector<int> rozne = rozne_trojkaty(katalog(), wspolne::wszystkie_numery());
    const std::set<int> roznych(rozne.begin(), rozne.end());
    for (const RodzajZadania rodzaj : WSZYSTKIE) {
        for (int poziom = 1; poziom <= NAJWYZSZY_POZIOM; ++poziom) {
            SCOPED_TRACE(std::string(nazwa_rodzaju(rodzaj)) + " poziom " + std::to_string(poziom));
            std::set<int> numery;
            for (std::int64_t ziarno = 0; ziarno < 60; ++ziarno) {
                const Zadanie z = zadanie_cwiczenia(katalog(), rodzaj, poziom, ziarno);
                const Zadanie znow = zadanie_cwiczenia(katalog(), rodzaj, poziom, ziarno);
                EXPECT_EQ(z.numer, znow.numer);
                EXPECT_EQ(z.pytanie, znow.pytanie);
                EXPECT_EQ(odpowiedzi_tekst(z), odpowiedzi_tekst(znow));
                EXPECT_TRUE(z.wybory.empty());
                EXPECT_EQ(roznych.count(z.numer), 1U) << z.numer;
                const auto [od, do_] = boki_poziomu(poziom);
                const int najdluzszy = std::max({z.m.bok_a, z.m.bok_b, z.m.bok_c});
                EXPECT_TRUE(najdluzszy >= od && najdluzszy <= do_) << z.numer;
                if (poziom == 1) {
                    EXPECT_TRUE(calkowite_odpowiedzi(rodzaj, z.m, z.bok)) << z.numer;
                }
                if (rodzaj == RodzajZadania::trapez) {
                    EXPECT_TRUE(z.gorna >= 1 && z.gorna <= z.m.bok_a);
                }
                numery.insert(z.numer);
            }
            // The catalogue has two triangles of whole heights hb and hc within 30.
            const bool dwa = rodzaj == RodzajZadania::wysokosci && poziom == 1;
            EXPECT_GE(numery.size(), dwa ? 2U : 20U);
        }
        for (const int numer : {1, 57, 973}) {
            const Zadanie z = zadanie_cwiczenia(katalog(), rodzaj, 1, 5, numer);
            EXPECT_EQ(z.numer, numer);
            EXPECT_EQ(z.m.bok_a, oblicz_boki_wys(katalog(), numer).bok_a);
        }
    }
}

// The values asked are the key's, exact; each mistake the closed task of the
// same triangle offers is among the value's mistakes with the key's words,
// none of them the right value; only the asked value of the closed task has
// mistakes. The hint is the formula its solution starts from.
TEST(Cwiczenie, WartosciPytaneMajaPomylkiKlucza)
{
    const std::set<std::string> OGOLNE = {"wynik pomnożony przez 2", "wynik podzielony przez 2",
                                          "wynik pomnożony przez 4"};
    for (const RodzajZadania rodzaj : WSZYSTKIE) {
        for (std::int64_t ziarno = 0; ziarno < 40; ++ziarno) {
            const Zadanie z = zadanie_cwiczenia(katalog(), rodzaj, 1 + static_cast<int>(ziarno % 3), ziarno);
            SCOPED_TRACE(std::string(nazwa_rodzaju(rodzaj)) + " nr " + std::to_string(z.numer));
            const std::vector<WartoscPytana> w = wartosci_pytane(z);
            ASSERT_EQ(w.size(), z.odpowiedzi.size());
            Zadanie zamkniete = z;
            Losowanie los(static_cast<std::uint64_t>(ziarno));
            zamknij(zamkniete, los);
            for (std::size_t i = 0; i < w.size(); ++i) {
                EXPECT_EQ(w[i].nazwa, z.odpowiedzi[i].nazwa);
                EXPECT_EQ(w[i].tekst, z.odpowiedzi[i].wartosc);
                Dokladna d;
                ASSERT_EQ(czytaj_dokladna(w[i].tekst, d), WpisanaDokladna::dobra);
                EXPECT_EQ(d, w[i].wartosc);
                EXPECT_EQ(w[i].wzor.compare(0, w[i].nazwa.size() + 3, w[i].nazwa + " = "), 0) << w[i].wzor;
                EXPECT_EQ(w[i].wzor.find(" = ", w[i].nazwa.size() + 3), std::string::npos) << w[i].wzor;
                for (const PomylkaWartosci& p : w[i].pomylki) {
                    EXPECT_FALSE(p.wartosc == w[i].wartosc) << p.opis;
                    EXPECT_EQ(OGOLNE.count(p.opis), 0U);
                }
                if (w[i].nazwa != zamkniete.odpowiedzi.front().nazwa) {
                    EXPECT_TRUE(w[i].pomylki.empty());
                }
            }
            const auto asked = std::find_if(w.begin(), w.end(), [&](const WartoscPytana& x) {
                return x.nazwa == zamkniete.odpowiedzi.front().nazwa;
            });
            ASSERT_NE(asked, w.end());
            EXPECT_FALSE(asked->pomylki.empty());
            for (const Wybor& wybor : zamkniete.wybory) {
                if (wybor.blad.empty() || OGOLNE.count(wybor.blad))
                    continue;
                Dokladna d;
                ASSERT_EQ(czytaj_dokladna(wybor.wartosc, d), WpisanaDokladna::dobra);
                const bool jest =
                    std::any_of(asked->pomylki.begin(), asked->pomylki.end(),
                                [&](const PomylkaWartosci& p) { return p.wartosc == d && p.opis == wybor.blad; });
                EXPECT_TRUE(jest) << wybor.wartosc << " " << wybor.blad;
            }
        }
    }
}

}  // namespace
