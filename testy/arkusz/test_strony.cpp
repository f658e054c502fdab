// The worksheet's pages as values, with a drawing of known size in place of
// the real one: one scale for the figures (small ones enlarged), --skala kept
// or refused, everything within the margins and nothing on top of anything,
// each group and the key from a new page.
#include "arkusz/arkusz.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using wspolne::katalog;

// What the stand-in drawing adds around a figure for its labels, mm.
constexpr double ETYKIETY = 8;

// The figure's own extent in units.
std::pair<double, double> jednostki(const Ksztalt& k)
{
    const double ha = k.m.wys_ha;
    switch (k.rodzaj) {
    case Ksztalt::Rodzaj::trapez:
        return {k.g_podst + k.m.bok_a, ha};
    case Ksztalt::Rodzaj::rownoleglobok:
        return {2.0 * (k.nad == 1 ? k.m.bok_a1 : k.m.bok_a2), ha};
    default:
        return {k.m.bok_a, ha};
    }
}

MiaraFigur miara()
{
    MiaraFigur m;
    m.najwieksza_skala = [](const Ksztalt& k, double w, double h) {
        const auto [x, y] = jednostki(k);
        return std::max(0.0, std::min((w - ETYKIETY) / x, (h - ETYKIETY) / y));
    };
    m.rysunek = [](const Ksztalt& k, double s) {
        const auto [x, y] = jednostki(k);
        Rysunek r;
        r.szerokosc = x * s + ETYKIETY;
        r.wysokosc = y * s + ETYKIETY;
        return r;
    };
    return m;
}

Arkusz arkusz(std::vector<int> numery, int liczba, int grupy, double skala_mm = 0, std::int64_t ziarno = 1)
{
    UstawieniaArkusza u;
    u.numery = std::move(numery);
    u.liczba = liczba;
    u.grupy = grupy;
    u.skala_mm = skala_mm;
    u.ziarno = ziarno;
    Arkusz a;
    EXPECT_EQ(uloz_arkusz(katalog(), u, a), "");
    return a;
}

std::vector<int> od_do(int od, int do_)
{
    std::vector<int> n;
    for (int i = od; i <= do_; ++i)
        n.push_back(i);
    return n;
}

std::vector<StronaArkusza> strony(const Arkusz& a)
{
    std::vector<StronaArkusza> s;
    EXPECT_EQ(uloz_strony(a, miara(), s), "");
    return s;
}

// A text line's box: its width is not known here, so as wide as it may be drawn.
Ramka ramka_wiersza(const WierszStrony& w)
{
    return {w.x, w.y, w.najwieksza_szerokosc, w.rozmiar_pt * 25.4 / 72 * 1.2};
}

bool nachodza(const Ramka& a, const Ramka& b)
{
    constexpr double WLOS = 0.01;
    return std::min(a.x + a.szerokosc, b.x + b.szerokosc) - std::max(a.x, b.x) > WLOS
        && std::min(a.y + a.wysokosc, b.y + b.wysokosc) - std::max(a.y, b.y) > WLOS;
}

std::string opis(const Ramka& r)
{
    return std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.szerokosc) + " x "
        + std::to_string(r.wysokosc);
}

// Everything inside the margins and nothing over anything else.
void sprawdz_strone(const StronaArkusza& s)
{
    std::vector<Ramka> ramki;
    for (const WierszStrony& w : s.wiersze)
        ramki.push_back(ramka_wiersza(w));
    for (const MiejsceFigury& f : s.figury)
        ramki.push_back(f.ramka);
    ramki.insert(ramki.end(), s.miejsca_na_obliczenia.begin(), s.miejsca_na_obliczenia.end());
    for (std::size_t i = 0; i < ramki.size(); ++i) {
        const Ramka& r = ramki[i];
        EXPECT_GE(r.x, MARGINES - 1e-9) << opis(r);
        EXPECT_GE(r.y, MARGINES - 1e-9) << opis(r);
        EXPECT_LE(r.x + r.szerokosc, STRONA_SZEROKOSC - MARGINES + 1e-9) << opis(r);
        EXPECT_LE(r.y + r.wysokosc, STRONA_WYSOKOSC - MARGINES + 1e-9) << opis(r);
        for (std::size_t j = i + 1; j < ramki.size(); ++j) {
            // Texts on one line (the task's number and its question, title and group) share a row.
            const bool jeden_wiersz =
                i < s.wiersze.size() && j < s.wiersze.size() && std::fabs(s.wiersze[i].y - s.wiersze[j].y) < 1e-9;
            if (!jeden_wiersz) {
                EXPECT_FALSE(nachodza(r, ramki[j])) << opis(r) << " and " << opis(ramki[j]);
            }
        }
    }
}

TEST(StronyArkusza, FiguryWJednejSkaliAMaleWiekszeINicNaSobie)
{
    for (const std::int64_t ziarno : {1, 2, 3}) {
        SCOPED_TRACE(ziarno);
        const Arkusz a = arkusz(od_do(1, ROZMIAR_KATALOGU), 20, 2, 0, ziarno);
        const std::vector<StronaArkusza> s = strony(a);
        std::vector<const MiejsceFigury*> figury;
        for (const StronaArkusza& strona : s) {
            sprawdz_strone(strona);
            for (const MiejsceFigury& f : strona.figury)
                figury.push_back(&f);
        }
        ASSERT_EQ(figury.size(), 40u);
        const double wspolna = (*std::min_element(figury.begin(), figury.end(), [](auto* x, auto* y) {
                                   return x->skala < y->skala;
                               }))->skala;
        double najblizej_brzegu = 0;
        int powiekszone = 0;
        for (const MiejsceFigury* f : figury) {
            // The drawing fills its frame, at its scale.
            EXPECT_DOUBLE_EQ(f->ramka.szerokosc, jednostki(f->ksztalt).first * f->skala + ETYKIETY);
            EXPECT_DOUBLE_EQ(f->ramka.wysokosc, jednostki(f->ksztalt).second * f->skala + ETYKIETY);
            EXPECT_LE(f->ramka.szerokosc, 100 + 1e-9);
            EXPECT_LE(f->ramka.wysokosc, 65 + 1e-9);
            if (f->skala == wspolna)
                najblizej_brzegu = std::max({najblizej_brzegu, f->ramka.szerokosc / 100, f->ramka.wysokosc / 65});
            else {
                // Enlarged only because its outline would be too small to read, and then to that size.
                const double najdluzszy = std::max(jednostki(f->ksztalt).first, jednostki(f->ksztalt).second);
                EXPECT_LT(najdluzszy * wspolna, NAJMNIEJSZA_FIGURA_MM);
                EXPECT_NEAR(najdluzszy * f->skala, NAJMNIEJSZA_FIGURA_MM, 1e-9);
                ++powiekszone;
            }
        }
        // The shared scale is the largest at which they all fit.
        EXPECT_NEAR(najblizej_brzegu, 1, 1e-9);
        EXPECT_GT(powiekszone, 0) << "no small figure among these: the case tells less";
    }
}

TEST(StronyArkusza, GrupyIKluczOdNowejStrony)
{
    const Arkusz a = arkusz(od_do(1, ROZMIAR_KATALOGU), 40, 4);
    const std::vector<StronaArkusza> s = strony(a);
    std::vector<std::size_t> pierwsze;  // the first page of each group, then of the key
    for (std::size_t i = 0; i < s.size(); ++i) {
        sprawdz_strone(s[i]);
        ASSERT_FALSE(s[i].wiersze.empty());
        const std::string& pierwszy = s[i].wiersze[0].tekst;
        if (pierwszy == a.tytul || pierwszy == "Odpowiedzi")
            pierwsze.push_back(i);
    }
    ASSERT_EQ(pierwsze.size(), 5u);
    EXPECT_EQ(pierwsze[0], 0u);
    for (std::size_t g = 0; g < 4; ++g) {
        const StronaArkusza& strona = s[pierwsze[g]];
        EXPECT_EQ(strona.wiersze[1].tekst, std::string("Grupa ") + static_cast<char>('A' + g));
        EXPECT_EQ(strona.linie_do_wpisania.size(), 2u);  // name and date
        // The group's 40 tasks, and only they, up to the next group.
        int zadan = 0;
        for (std::size_t i = pierwsze[g]; i < pierwsze[g + 1]; ++i)
            zadan += static_cast<int>(s[i].figury.size());
        EXPECT_EQ(zadan, 40);
    }
    EXPECT_EQ(s[pierwsze[4]].wiersze[0].tekst, "Odpowiedzi");
    // The key: one line a task naming its number, no figure.
    int w_kluczu = 0;
    for (std::size_t i = pierwsze[4]; i < s.size(); ++i) {
        EXPECT_TRUE(s[i].figury.empty());
        w_kluczu += static_cast<int>(std::count_if(s[i].wiersze.begin(), s[i].wiersze.end(), [](const WierszStrony& w) {
            return w.tekst.find(" (nr ") != std::string::npos;
        }));
    }
    EXPECT_EQ(w_kluczu, 160);
}

TEST(StronyArkusza, SkalaPodanaLubOdmowa)
{
    // Triangles with every side up to 20, at 3 mm a unit: all at that scale.
    std::vector<int> male;
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const Miary m = oblicz_boki_wys(katalog(), numer);
        if (std::max({m.bok_a, m.bok_b, m.bok_c}) <= 20)
            male.push_back(numer);
    }
    const Arkusz a = arkusz(male, 6, 1, 3);
    for (const StronaArkusza& strona : strony(a)) {
        sprawdz_strone(strona);
        for (const MiejsceFigury& f : strona.figury)
            EXPECT_EQ(f.skala, 3);
    }
    // A figure wider than the figure's column goes across the page, its room below.
    const Arkusz szeroki = arkusz({6}, 1, 1, 10);  // a = 14: 148 mm with its labels
    const std::vector<StronaArkusza> s = strony(szeroki);
    sprawdz_strone(s[0]);
    ASSERT_EQ(s[0].figury.size(), 1u);
    EXPECT_GT(s[0].figury[0].ramka.szerokosc, 100);
    EXPECT_GE(s[0].miejsca_na_obliczenia[0].y, s[0].figury[0].ramka.y + s[0].figury[0].ramka.wysokosc);
    // Triangle 973 (a = 368) at 1 mm a unit is wider than the page: refused, with the scale that would fit.
    std::vector<StronaArkusza> nic;
    const double najwieksza = (180 - ETYKIETY) / 368;
    EXPECT_EQ(uloz_strony(arkusz({973}, 1, 1, 1), miara(), nic),
              "Figura zadania 1 grupy A (nr 973) nie miesci sie na stronie w skali 1.0 mm (najwieksza skala dla niej: "
                  + std::to_string(std::floor(najwieksza * 10) / 10).substr(0, 3) + " mm)");
    EXPECT_TRUE(nic.empty());
}

}  // namespace
