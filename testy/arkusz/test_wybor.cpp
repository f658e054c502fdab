// The seed's choice by its rules, checked with the test model's own measures
// over many seeds: small numbers first, the levels, parallel groups (and the
// line that names each rule given up), and closed tasks: four different
// answers, the right one the model's, each wrong one explained in the key.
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
using wspolne::rzucony;
using wspolne::Trojkat;
using wspolne::trojkat;
using wspolne::wszystkie_numery;

// The triangle's kind as the model sees it: acute, right or obtuse, and isosceles or not.
std::pair<int, bool> rodzaj_trojkata(const Trojkat& t)
{
    std::array<std::int64_t, 3> s = {t.a(), t.b(), t.c()};
    std::sort(s.begin(), s.end());
    const std::int64_t duzy = s[2] * s[2], suma = s[0] * s[0] + s[1] * s[1];
    return {duzy < suma ? 0 : duzy == suma ? 1 : 2, s[0] == s[1] || s[1] == s[2]};
}

bool ulamki(const Zadanie& z)
{
    return odpowiedzi_tekst(z).find('/') != std::string::npos;
}

Arkusz ulozony(const UstawieniaArkusza& u)
{
    Arkusz a;
    EXPECT_NO_THROW(a = uloz_arkusz(katalog(), u));
    return a;
}

// Which rules the sheet breaks at which task, by the model; and the sheet's
// own promises that hold always: every group its own triangle at a task, no
// triangle twice in a group.
std::map<std::string, std::set<int>> zlamane_zasady(const Arkusz& a, int poziom)
{
    std::map<std::string, std::set<int>> wynik;
    for (const Grupa& g : a.grupy) {
        std::set<int> numery;
        for (const Zadanie& z : g.zadania)
            EXPECT_TRUE(numery.insert(z.numer).second) << "nr " << z.numer << " twice in group " << g.litera;
    }
    for (std::size_t i = 0; i < a.grupy[0].zadania.size(); ++i) {
        std::set<int> numery;
        std::set<std::pair<int, bool>> rodzaje;
        std::set<bool> formy;
        std::int64_t najmniejszy = INT64_MAX, najwiekszy = 0;
        for (const Grupa& g : a.grupy) {
            const Zadanie& z = g.zadania[i];
            EXPECT_TRUE(numery.insert(z.numer).second) << "nr " << z.numer << " twice at task " << i + 1;
            const Trojkat& t = trojkat(z.numer);
            rodzaje.insert(rodzaj_trojkata(t));
            formy.insert(ulamki(z));
            najmniejszy = std::min(najmniejszy, t.obwod());
            najwiekszy = std::max(najwiekszy, t.obwod());
            EXPECT_EQ(z.rodzaj, a.grupy[0].zadania[i].rodzaj);
        }
        const int numer = static_cast<int>(i) + 1;
        if (rodzaje.size() > 1)
            wynik["rozne rodzaje trojkatow"].insert(numer);
        if (2 * najwiekszy > 3 * najmniejszy)
            wynik["obwody rozne ponad 1,5 raza"].insert(numer);
        if (formy.size() > 1)
            wynik["odpowiedzi calkowite obok ulamkow"].insert(numer);
        if (poziom == 1 && formy.count(true) > 0)
            wynik["ulamki mimo poziomu 1"].insert(numer);
    }
    return wynik;
}

// "rozne rodzaje trojkatow w zadaniach 2, 5; obwody ..." as the model expects it.
std::string uwaga_modelu(const std::map<std::string, std::set<int>>& zlamane)
{
    const char* const KOLEJNOSC[] = {"rozne rodzaje trojkatow", "obwody rozne ponad 1,5 raza",
                                     "odpowiedzi calkowite obok ulamkow", "ulamki mimo poziomu 1"};
    std::string wynik;
    for (const char* zasada : KOLEJNOSC) {
        const auto it = zlamane.find(zasada);
        if (it == zlamane.end())
            continue;
        wynik += std::string(wynik.empty() ? "" : "; ") + zasada
            + (it->second.size() == 1 ? " w zadaniu " : " w zadaniach ");
        std::string numery;
        for (const int n : it->second)
            numery += (numery.empty() ? "" : ", ") + std::to_string(n);
        wynik += numery;
    }
    return wynik.empty() ? "" : "Za malo trojkatow na rownolegle grupy: " + wynik;
}

// Over the whole catalogue every rule holds, for any number of tasks and groups.
TEST(RownolegleGrupy, ZCalegoKataloguKazdaZasadaDlaWieluZiaren)
{
    for (const int grupy : {2, 3, 4}) {
        for (std::int64_t ziarno = 1; ziarno <= 60; ++ziarno) {
            UstawieniaArkusza u;
            u.numery = wszystkie_numery();
            u.grupy = grupy;
            u.liczba = static_cast<int>(6 + (ziarno * 7) % 35);
            u.ziarno = ziarno;
            const Arkusz a = ulozony(u);
            const auto zlamane = zlamane_zasady(a, u.poziom);
            EXPECT_TRUE(zlamane.empty()) << uwaga_modelu(zlamane) << " (seed " << ziarno << ", groups " << grupy << ")";
            EXPECT_EQ(a.uwaga, "");
        }
    }
}

// Small pools: a rule is given up only where the pool is too small, and the
// line names exactly the tasks that break each rule; the promises hold.
TEST(RownolegleGrupy, MalaPulaMowiKtoraZasadeZlagodzono)
{
    struct Przypadek {
        int najdluzszy_bok;  // a --bok-do filter, 0 for none
        int poziom;
        int liczba;
        int grupy;
        std::vector<RodzajZadania> rodzaje;
    };
    const Przypadek przypadki[] = {
        {20, 3, 8, 4, {}},
        {0, 1, 8, 4, {}},
        {0, 1, 20, 2, {}},
        {0, 1, 21, 4, {RodzajZadania::wysokosci}},
        {0, 2, 40, 4, {RodzajZadania::wysokosci, RodzajZadania::wysokosc_z_pola}},
        {15, 3, 4, 4, {RodzajZadania::pole}},
    };
    bool cos_zlagodzono = false;
    for (const Przypadek& p : przypadki) {
        for (std::int64_t ziarno = 0; ziarno < 25; ++ziarno) {
            SCOPED_TRACE("bok-do " + std::to_string(p.najdluzszy_bok) + ", level " + std::to_string(p.poziom) + ", "
                         + std::to_string(p.liczba) + " x " + std::to_string(p.grupy) + ", seed "
                         + std::to_string(ziarno));
            UstawieniaArkusza u;
            for (const int numer : wszystkie_numery()) {
                const Trojkat& t = trojkat(numer);
                if (p.najdluzszy_bok == 0 || std::max({t.a(), t.b(), t.c()}) <= p.najdluzszy_bok)
                    u.numery.push_back(numer);
            }
            u.poziom = p.poziom;
            u.liczba = p.liczba;
            u.grupy = p.grupy;
            u.rodzaje = p.rodzaje;
            u.ziarno = ziarno;
            const Arkusz a = ulozony(u);
            ASSERT_EQ(a.grupy.size(), static_cast<std::size_t>(p.grupy));
            const auto zlamane = zlamane_zasady(a, p.poziom);
            EXPECT_EQ(a.uwaga, uwaga_modelu(zlamane));
            EXPECT_EQ(a.uwaga.find('\n'), std::string::npos);
            cos_zlagodzono = cos_zlagodzono || !zlamane.empty();
        }
    }
    EXPECT_TRUE(cos_zlagodzono) << "the cases are meant to be too small for some rule";
}

// As many triangles as tasks a group and groups: every arrangement must be a
// Latin square, which choosing task by task can miss; the sheet still keeps
// its promises.
TEST(RownolegleGrupy, KwadratLacinskiZCzterechTrojkatow)
{
    for (std::int64_t ziarno = 0; ziarno < 40; ++ziarno) {
        UstawieniaArkusza u;
        u.numery = {1, 2, 3, 5};
        u.liczba = 4;
        u.grupy = 4;
        u.ziarno = ziarno;
        const Arkusz a = ulozony(u);
        const auto zlamane = zlamane_zasady(a, u.poziom);
        EXPECT_EQ(a.uwaga, uwaga_modelu(zlamane)) << "seed " << ziarno;
    }
}

// The largest number under a root among a task's steps.
std::int64_t pod_pierwiastkiem(const Zadanie& z)
{
    std::int64_t najwieksza = 0;
    for (const std::string& krok : z.rozwiazanie) {
        for (std::size_t p = krok.find("√"); p != std::string::npos; p = krok.find("√", p + 1)) {
            const std::size_t cyfry = p + std::string("√").size();
            if (cyfry < krok.size() && krok[cyfry] >= '0' && krok[cyfry] <= '9')
                najwieksza = std::max<std::int64_t>(najwieksza, std::stoll(krok.substr(cyfry)));
        }
    }
    return najwieksza;
}

TEST(MaleLiczby, DomyslnyArkuszBierzeNajmniejszeTrojkaty)
{
    const std::vector<int> rozne = rozne_trojkaty(katalog(), wszystkie_numery());
    std::vector<std::int64_t> obwody;
    for (const int numer : rozne)
        obwody.push_back(trojkat(numer).obwod());
    std::sort(obwody.begin(), obwody.end());
    std::set<std::vector<int>> arkusze;
    for (std::int64_t ziarno = 0; ziarno < 200; ++ziarno) {
        UstawieniaArkusza u;
        u.numery = wszystkie_numery();
        u.ziarno = ziarno;
        const Arkusz a = ulozony(u);
        std::vector<int> numery;
        for (const Zadanie& z : a.grupy[0].zadania) {
            EXPECT_LE(pod_pierwiastkiem(z), 10000) << "nr " << z.numer << " seed " << ziarno;
            // Among the smallest: twice the sheet's tasks, and partners within 1.5 times.
            EXPECT_LE(2 * trojkat(z.numer).obwod(), 3 * obwody[2 * 6 - 1]) << "nr " << z.numer;
            numery.push_back(z.numer);
        }
        arkusze.insert(numery);
    }
    // The seed still chooses.
    EXPECT_GT(arkusze.size(), 100u);
}

TEST(Poziomy, BokiIOdpowiedziPoziomu)
{
    for (const int poziom : {1, 2, 3}) {
        for (std::int64_t ziarno = 0; ziarno < 30; ++ziarno) {
            UstawieniaArkusza u;
            u.numery = wszystkie_numery();
            u.poziom = poziom;
            u.liczba = 18;
            u.ziarno = ziarno;
            const Arkusz a = ulozony(u);
            for (const Zadanie& z : a.grupy[0].zadania) {
                const Trojkat& t = trojkat(z.numer);
                const std::int64_t bok = std::max({t.a(), t.b(), t.c()});
                if (poziom == 1) {
                    EXPECT_LE(bok, 30) << "nr " << z.numer;
                }
                if (poziom == 2) {
                    EXPECT_LE(bok, 100) << "nr " << z.numer;
                }
                // Level 1: the area's tasks have whole answers (side a always
                // allows it); heights need a triangle with whole hb and hc, and
                // the level's pool has them for one group.
                if (poziom == 1) {
                    EXPECT_FALSE(ulamki(z)) << odpowiedzi_tekst(z) << ", nr " << z.numer;
                }
            }
            EXPECT_EQ(a.uwaga, "");
        }
    }
}

TEST(Poziomy, FiltryZawezajaPoziomAZaMaloToJednaLinia)
{
    UstawieniaArkusza u;
    u.numery = {1, 6, 13, 57, 100, 300, 900};  // 57 and beyond have a side over 30
    u.poziom = 1;
    u.liczba = 3;
    for (std::int64_t ziarno = 0; ziarno < 10; ++ziarno) {
        u.ziarno = ziarno;
        std::set<int> numery;
        const Arkusz a = ulozony(u);
        for (const Zadanie& z : a.grupy[0].zadania)
            numery.insert(z.numer);
        EXPECT_EQ(numery, (std::set<int>{1, 6, 13}));
    }
    u.liczba = 4;
    u.grupy = 2;
    const auto ulozenie = [&] { return rzucony([&] { uloz_arkusz(katalog(), u); }); };
    const auto sprawdzenie = [&] { return rzucony([&] { sprawdz_liczbe_trojkatow(katalog(), u); }); };
    EXPECT_EQ(ulozenie().komunikat,
              "Za malo trojkatow na arkusz (poziom 1 i filtry) - zostalo: 3 trojkaty, "
              "potrzeba: 4 trojkaty (4 zadania w grupie, 2 grupy)");
    EXPECT_EQ(ulozenie().kod, KOD_ARGUMENTOW);
    u.numery = wszystkie_numery();
    u.liczba = 22;
    u.grupy = 1;
    // 22 triangles have every side up to 30; two of them have the same sides.
    EXPECT_EQ(ulozenie().komunikat,
              "Za malo trojkatow na arkusz (poziom 1 i filtry) - zostalo: 21 trojkatow, "
              "potrzeba: 22 trojkaty (22 zadania w grupie, 1 grupa)");
    // The same count, before anything is drawn, in the command line's letters and the page's.
    EXPECT_EQ(sprawdzenie().komunikat, ulozenie().komunikat);
    EXPECT_EQ(sprawdzenie().po_polsku, ulozenie().po_polsku);
    EXPECT_EQ(sprawdzenie().po_polsku,
              "Za mało trójkątów na arkusz: poziom 1 i wybrane filtry zostawiają 21 różnych trójkątów, a arkusz "
              "potrzebuje 22 trójkątów (22 zadania w grupie, 1 grupa). Poluzuj filtry, wybierz wyższy poziom albo "
              "mniej zadań lub grup.");
    u.liczba = 21;
    EXPECT_EQ(sprawdzenie().kod, 0);
    u.poziom = 3;
    u.numery = {1};
    u.liczba = 5;
    EXPECT_EQ(sprawdzenie().po_polsku,
              "Za mało trójkątów na arkusz: poziom 3 i wybrane filtry zostawiają 1 różny trójkąt, a arkusz "
              "potrzebuje 5 trójkątów (5 zadań w grupie, 1 grupa). Poluzuj filtry albo mniej zadań lub grup.");
}

// A closed task of every kind and variant on every triangle: four different
// answers, the right one the open task's, each wrong one named in the key.
TEST(ZadaniaZamkniete, CzteryRozneOdpowiedziIKazdaPomylkaWKluczu)
{
    std::array<int, 4> litery{};
    Losowanie los(3);
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; numer += 2) {
        const Miary m = oblicz_boki_wys(katalog(), numer);
        for (int r = 0; r < RODZAJOW_ZADAN; ++r) {
            const auto rodzaj = static_cast<RodzajZadania>(r);
            for (int wariant = 0; wariant < 6; ++wariant) {
                Wariant w;
                w.gorna = 1 + wariant % m.bok_a;
                w.nad = 1 + wariant % 2;
                w.pytany = wariant % 3;
                w.bok = static_cast<char>('a' + wariant % 3);
                const Zadanie otwarte = zadanie(rodzaj, numer, m, w);
                Zadanie z = otwarte;
                zamknij(z, los);
                SCOPED_TRACE("nr " + std::to_string(numer) + ", " + nazwa_rodzaju(rodzaj) + ", variant "
                             + std::to_string(wariant));
                ASSERT_EQ(z.wybory.size(), 4u);
                ASSERT_GE(z.dobra, 0);
                ASSERT_LT(z.dobra, 4);
                ++litery[static_cast<std::size_t>(z.dobra)];
                std::set<std::string> wartosci;
                for (std::size_t i = 0; i < 4; ++i) {
                    const Wybor& wybor = z.wybory[i];
                    EXPECT_TRUE(wartosci.insert(wybor.wartosc).second) << wybor.wartosc;
                    EXPECT_EQ(wybor.blad.empty(), static_cast<int>(i) == z.dobra);
                    if (!wybor.blad.empty()) {
                        const std::string w_kluczu = std::string(1, litera_wyboru(static_cast<int>(i))) + ". "
                            + wybor.wartosc + " – " + wybor.blad;
                        EXPECT_NE(std::find(z.rozwiazanie.begin(), z.rozwiazanie.end(), w_kluczu), z.rozwiazanie.end())
                            << w_kluczu;
                        EXPECT_NE(wybor.wartosc[0], '-');
                        EXPECT_NE(wybor.wartosc, "0");
                    }
                }
                // The right answer is one of the open task's answers, the first one.
                const Odpowiedz& dobra = otwarte.odpowiedzi.front();
                EXPECT_EQ(z.wybory[static_cast<std::size_t>(z.dobra)].wartosc, dobra.wartosc);
                EXPECT_EQ(odpowiedzi_tekst(z),
                          std::string(1, litera_wyboru(z.dobra)) + " (" + dobra.nazwa + " = " + dobra.wartosc + ")");
                // Breakable only between choices: each letter kept with its whole value.
                const std::vector<std::string> wiersz = wiersze_wyborow(z);
                ASSERT_EQ(wiersz.size(), 1u);
                std::vector<std::string> kawalki;
                for (std::size_t p = 0; p <= wiersz[0].size();) {
                    const std::size_t q = std::min(wiersz[0].find(' ', p), wiersz[0].size());
                    if (q > p)
                        kawalki.push_back(wiersz[0].substr(p, q - p));
                    p = q + 1;
                }
                ASSERT_EQ(kawalki.size(), z.wybory.size()) << wiersz[0];
                for (std::size_t i = 0; i < kawalki.size(); ++i) {
                    std::string wartosc = z.wybory[i].wartosc;
                    for (std::size_t p = wartosc.find(' '); p != std::string::npos; p = wartosc.find(' ', p))
                        wartosc.replace(p, 1, "\u00a0");
                    EXPECT_EQ(kawalki[i], std::string(1, litera_wyboru(static_cast<int>(i))) + ".\u00a0" + wartosc);
                }
            }
        }
    }
    // The seed spreads the right answer over the four letters.
    for (const int ile : litery)
        EXPECT_GT(ile, 1000);
}

// The typical mistakes on triangle 6 (a1 = 5, a2 = 9, ha = 12, b = 13, c = 15, P = 84).
TEST(ZadaniaZamkniete, PomylkiTrojkataSzostego)
{
    const Miary m = oblicz_boki_wys(katalog(), 6);
    const struct {
        RodzajZadania rodzaj;
        std::set<std::string> wartosci;
    } przypadki[] = {
        {RodzajZadania::pole, {"84", "168", "30", "54"}},                          // without halving, a1 or a2 for a
        {RodzajZadania::obwod, {"42", "27", "29", "52"}},                          // a side left out, b as a1 + ha
        {RodzajZadania::boki, {"13", "17", "169", "15"}},                          // a1 + ha, no root, c for b
        {RodzajZadania::wysokosci, {"12 12/13", "6 6/13", "25 11/13", "11 1/5"}},  // P / b, 4P / b, 2P / c
    };
    for (const auto& p : przypadki) {
        Losowanie los(1);
        Zadanie z = zadanie(p.rodzaj, 6, m, 0, 1);
        zamknij(z, los);
        std::set<std::string> wartosci;
        for (const Wybor& w : z.wybory)
            wartosci.insert(w.wartosc);
        EXPECT_EQ(wartosci, p.wartosci) << nazwa_rodzaju(p.rodzaj);
    }
}

TEST(ZadaniaZamkniete, ArkuszZamknietyTenSamDlaZiarna)
{
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
    u.liczba = 23;
    u.grupy = 3;
    u.zamkniete = true;
    u.ziarno = 11;
    const Arkusz a = ulozony(u);
    const Arkusz b = ulozony(u);
    for (std::size_t g = 0; g < 3; ++g) {
        for (std::size_t i = 0; i < 23; ++i) {
            const Zadanie& z = a.grupy[g].zadania[i];
            EXPECT_EQ(z.wybory.size(), 4u);
            EXPECT_EQ(b.grupy[g].zadania[i].dobra, z.dobra);
            EXPECT_EQ(b.grupy[g].zadania[i].numer, z.numer);
            EXPECT_EQ(b.grupy[g].zadania[i].rozwiazanie, z.rozwiazanie);
        }
    }
    // Open tasks have no choices.
    u.zamkniete = false;
    const Arkusz otwarty = ulozony(u);
    EXPECT_TRUE(otwarty.grupy[0].zadania[0].wybory.empty());
    EXPECT_TRUE(wiersze_wyborow(otwarty.grupy[0].zadania[0]).empty());
}

}  // namespace
