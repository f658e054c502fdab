// The exam's closed kinds against the test model: every statement of a
// prawda-falsz task true or false as the model computes it, the key's P and
// F its verdict, both in every task; every dopasowanie's triangles distinct,
// their values the model's and distinct, the wrong values none of them; and
// both kinds only where asked.
#include "arkusz/arkusz.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using wspolne::katalog;
using wspolne::Trojkat;
using wspolne::trojkat;
using wspolne::wszystkie_numery;

std::string n(std::int64_t v)
{
    return std::to_string(v);
}

// The model's kind by angles, in the statement's word.
std::string rodzaj_katow(const Trojkat& t)
{
    std::array<std::int64_t, 3> s = {t.a(), t.b(), t.c()};
    std::sort(s.begin(), s.end());
    const std::int64_t duzy = s[2] * s[2], suma = s[0] * s[0] + s[1] * s[1];
    return duzy < suma ? "ostrokątny" : duzy == suma ? "prostokątny" : "rozwartokątny";
}

// What a statement claims is true by the model: "... jest równy 42." against the model's value.
bool prawdziwe_w_modelu(const std::string& zdanie, const Trojkat& t)
{
    const std::string kat = "Trójkąt ABC jest ";
    if (zdanie.compare(0, kat.size(), kat) == 0)
        return zdanie == kat + rodzaj_katow(t) + ".";
    const std::size_t rowny = zdanie.find(" jest równ");
    EXPECT_NE(rowny, std::string::npos) << zdanie;
    const std::string wartosc = zdanie.substr(zdanie.find(' ', rowny + 6) + 1);
    const std::string w_modelu = zdanie.rfind("Obwód", 0) == 0 ? n(t.obwod())
        : zdanie.rfind("Pole", 0) == 0                         ? wspolne::wysokosc(t.a() * t.ha, 2)
        : zdanie.rfind("Wysokość hb", 0) == 0                  ? t.hb()
                                                               : "?";
    EXPECT_NE(w_modelu, "?") << zdanie;
    return wartosc == w_modelu + ".";
}

std::string wartosc_modelu(const Trojkat& t, char miara)
{
    return miara == 'L' ? n(t.obwod()) : miara == 'P' ? wspolne::wysokosc(t.a() * t.ha, 2) : t.hb();
}

void sprawdz_prawda_falsz(const Zadanie& z)
{
    const Trojkat& t = trojkat(z.numer);
    ASSERT_EQ(z.stwierdzenia.size(), 4u);
    ASSERT_EQ(z.odpowiedzi.size(), 4u);
    std::set<bool> werdykty;
    const char* const poczatki[] = {"Trójkąt ABC jest ", "Obwód", "Pole", "Wysokość hb"};
    for (std::size_t i = 0; i < 4; ++i) {
        const Stwierdzenie& st = z.stwierdzenia[i];
        SCOPED_TRACE(st.tekst);
        EXPECT_EQ(st.tekst.rfind(poczatki[i], 0), 0u);
        const bool prawda = prawdziwe_w_modelu(st.tekst, t);
        EXPECT_EQ(st.prawda, prawda);
        EXPECT_EQ(z.odpowiedzi[i].wartosc, prawda ? "P" : "F");
        werdykty.insert(prawda);
        // The key names the mistake behind each false statement.
        EXPECT_EQ(st.blad.empty(), prawda);
        EXPECT_EQ(z.rozwiazanie[i].rfind(n(static_cast<std::int64_t>(i) + 1) + (prawda ? ". P: " : ". F: "), 0), 0u)
            << z.rozwiazanie[i];
        if (!prawda) {
            EXPECT_NE(z.rozwiazanie[i].find(" – " + st.blad), std::string::npos) << z.rozwiazanie[i];
        }
    }
    EXPECT_EQ(werdykty.size(), 2u) << "both P and F on every task";
}

// Triangles I, II, III distinct, the values listed distinct, each triangle's the model's.
void sprawdz_dopasowanie(const Zadanie& z, std::set<std::array<std::int64_t, 3>>& boki_grupy)
{
    ASSERT_EQ(z.trojkaty.size(), static_cast<std::size_t>(TROJKATOW_DOPASOWANIA));
    ASSERT_EQ(z.wartosci.size(), static_cast<std::size_t>(TROJKATOW_DOPASOWANIA + ZLYCH_DOPASOWANIA));
    std::set<std::string> wartosci, dobre;
    for (const Wybor& w : z.wartosci)
        EXPECT_TRUE(wartosci.insert(w.wartosc).second) << w.wartosc;
    for (std::size_t i = 0; i < z.trojkaty.size(); ++i) {
        const Trojkat& t = trojkat(z.trojkaty[i].numer);
        std::array<std::int64_t, 3> boki = {t.a(), t.b(), t.c()};
        std::sort(boki.begin(), boki.end());
        EXPECT_TRUE(boki_grupy.insert(boki).second) << "nr " << z.trojkaty[i].numer << " twice in the group";
        const std::size_t para = static_cast<std::size_t>(z.pary[i]);
        ASSERT_LT(para, z.wartosci.size());
        EXPECT_EQ(z.wartosci[para].wartosc, wartosc_modelu(t, z.bok)) << "nr " << z.trojkaty[i].numer;
        EXPECT_TRUE(z.wartosci[para].blad.empty());
        EXPECT_EQ(z.odpowiedzi[i].wartosc, std::string(1, litera_wyboru(z.pary[i])));
        dobre.insert(z.wartosci[para].wartosc);
    }
    // Each wrong value a mistake the key names, never a triangle's own value.
    for (std::size_t i = 0; i < z.wartosci.size(); ++i) {
        if (dobre.count(z.wartosci[i].wartosc) > 0)
            continue;
        EXPECT_FALSE(z.wartosci[i].blad.empty()) << z.wartosci[i].wartosc;
        const std::string w_kluczu = std::string(1, litera_wyboru(static_cast<int>(i))) + ". " + z.wartosci[i].wartosc
            + " – " + z.wartosci[i].blad;
        EXPECT_NE(std::find(z.rozwiazanie.begin(), z.rozwiazanie.end(), w_kluczu), z.rozwiazanie.end()) << w_kluczu;
    }
    EXPECT_EQ(dobre.size(), z.trojkaty.size());
}

TEST(ZadaniaEgzaminu, KluczZgadzaSieZModelemNaKazdymPoziomie)
{
    int prawda_falsz = 0, dopasowan = 0;
    for (int poziom = 1; poziom <= NAJWYZSZY_POZIOM; ++poziom) {
        for (const int grupy : {1, 2, 4}) {
            // Level 1's band gives four groups too few distinct matchings (a Blad says so).
            if (poziom == 1 && grupy == 4)
                continue;
            for (const std::int64_t ziarno : {0, 1, 7, 123, 2024}) {
                UstawieniaArkusza u;
                u.numery = wszystkie_numery();
                u.rodzaje = {RodzajZadania::prawda_falsz, RodzajZadania::dopasowanie, RodzajZadania::pole};
                u.liczba = 5;
                u.grupy = grupy;
                u.poziom = poziom;
                u.ziarno = ziarno;
                SCOPED_TRACE("level " + n(poziom) + ", groups " + n(grupy) + ", seed " + n(ziarno));
                const Arkusz a = uloz_arkusz(katalog(), u);
                for (const Grupa& g : a.grupy) {
                    std::set<std::array<std::int64_t, 3>> boki_grupy;
                    for (const Zadanie& z : g.zadania) {
                        if (z.rodzaj == RodzajZadania::prawda_falsz) {
                            sprawdz_prawda_falsz(z);
                            ++prawda_falsz;
                        } else if (z.rodzaj == RodzajZadania::dopasowanie) {
                            sprawdz_dopasowanie(z, boki_grupy);
                            // Level 1 matches no fractions of heights.
                            EXPECT_TRUE(poziom != 1 || z.bok != 'h');
                            ++dopasowan;
                        }
                    }
                    // Equal work: every group the same tasks with as many triangles.
                    EXPECT_EQ(g.zadania.size(), a.grupy[0].zadania.size());
                }
            }
        }
    }
    EXPECT_EQ(prawda_falsz, (3 * (1 + 2 + 4) - 4) * 5 * 2);
    EXPECT_EQ(dopasowan, prawda_falsz);
}

// At a dopasowanie task every group matches the same thing, and the groups'
// triangles there are parallel as at any task: of one kind where the pool allows.
TEST(ZadaniaEgzaminu, DopasowanieTaSamaMiaraWGrupach)
{
    for (const std::int64_t ziarno : {3, 5, 8}) {
        UstawieniaArkusza u;
        u.numery = wszystkie_numery();
        u.rodzaje = {RodzajZadania::dopasowanie};
        u.liczba = 3;
        u.grupy = 3;
        u.ziarno = ziarno;
        const Arkusz a = uloz_arkusz(katalog(), u);
        for (std::size_t i = 0; i < 3; ++i) {
            for (const Grupa& g : a.grupy) {
                EXPECT_EQ(g.zadania[i].bok, a.grupy[0].zadania[i].bok);
                for (std::size_t t = 0; t < 3; ++t) {
                    const Miary& m = g.zadania[i].trojkaty[t].m;
                    const Miary& wzor = a.grupy[0].zadania[i].trojkaty[t].m;
                    EXPECT_LE(2 * std::max(m.obwod, wzor.obwod), 3 * std::min(m.obwod, wzor.obwod))
                        << "seed " << ziarno << ", task " << i + 1 << ", triangle " << t + 1;
                }
            }
        }
    }
}

// The teacher's own triangles: three for a dopasowanie, with values of their own.
TEST(ZadaniaEgzaminu, NumeryNauczycielaDlaDopasowania)
{
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
    u.rodzaje = {RodzajZadania::prawda_falsz, RodzajZadania::dopasowanie};
    u.liczba = 2;
    u.wybrane = {6, 57, 100};
    try {
        uloz_arkusz(katalog(), u);
        ADD_FAILURE() << "three numbers for four triangles";
    } catch (const Blad& b) {
        EXPECT_NE(b.komunikat.find("potrzebuje 4 (4 x 1 grupa)"), std::string::npos) << b.komunikat;
    }
    u.wybrane = {6, 57, 100, 300};
    const Arkusz a = uloz_arkusz(katalog(), u);
    ASSERT_EQ(a.grupy[0].zadania.size(), 2u);
    EXPECT_EQ(a.grupy[0].zadania[0].numer, 6);
    const Zadanie& d = a.grupy[0].zadania[1];
    ASSERT_EQ(d.trojkaty.size(), 3u);
    EXPECT_EQ(d.trojkaty[0].numer, 57);
    EXPECT_EQ(d.trojkaty[2].numer, 300);
}

// --jednostka: a statement's value and a matching's lengths and values carry the unit, an area squared.
TEST(ZadaniaEgzaminu, JednostkaPrzyWartosciach)
{
    const std::string t = "\u00a0";
    Losowanie los(1);
    const Zadanie pf = prawda_falsz(6, oblicz_boki_wys(katalog(), 6), 0b1111, los);
    const std::vector<std::string> zdania = wiersze_wyborow(pf, "cm");
    ASSERT_EQ(zdania.size(), 4u);
    EXPECT_EQ(zdania[0], "1. Trójkąt ABC jest" + t + "ostrokątny." + t + t + t + "P" + t + "/" + t + "F");
    EXPECT_NE(zdania[1].find("równy" + t + "42" + t + "cm."), std::string::npos) << zdania[1];
    EXPECT_NE(zdania[2].find("równe" + t + "84" + t + "cm²."), std::string::npos) << zdania[2];
    EXPECT_NE(zdania[3].find("równa" + t + "12" + t + "12/13" + t + "cm."), std::string::npos) << zdania[3];
    EXPECT_EQ(wiersze_wyborow(pf, "")[1].find("cm"), std::string::npos);
    const Zadanie d = dopasowanie({{6, oblicz_boki_wys(katalog(), 6)},
                                   {57, oblicz_boki_wys(katalog(), 57)},
                                   {100, oblicz_boki_wys(katalog(), 100)}},
                                  'P', los);
    const std::vector<std::string> wiersze = wiersze_wyborow(d, "cm");
    ASSERT_EQ(wiersze.size(), 4u);
    EXPECT_EQ(wiersze[0],
              "I. a" + t + "=" + t + "14" + t + "cm, b" + t + "=" + t + "13" + t + "cm, c" + t + "=" + t + "15" + t
                  + "cm, ha" + t + "=" + t + "12" + t + "cm");
    EXPECT_NE(wiersze[3].find(".\u00a084\u00a0cm²"), std::string::npos) << wiersze[3];
}

// Out of the default rotation: a sheet of every kind in turn never has them.
TEST(ZadaniaEgzaminu, TylkoGdyPodane)
{
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
    u.liczba = 2 * WSZYSTKICH_RODZAJOW;
    u.poziom = 3;
    const Arkusz a = uloz_arkusz(katalog(), u);
    for (const Zadanie& z : a.grupy[0].zadania) {
        EXPECT_NE(z.rodzaj, RodzajZadania::prawda_falsz);
        EXPECT_NE(z.rodzaj, RodzajZadania::dopasowanie);
        EXPECT_TRUE(z.stwierdzenia.empty() && z.trojkaty.empty());
    }
    EXPECT_EQ(czytaj_rodzaje("dopasowanie,prawda-falsz"),
              (std::vector<RodzajZadania>{RodzajZadania::dopasowanie, RodzajZadania::prawda_falsz}));
}

}  // namespace
