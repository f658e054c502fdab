// Each length label beside its own segment, each letter by its own point,
// over the whole catalogue: every kind of figure at the scales the worksheet
// and `rysuj` draw it at, as values and as `rysuj`'s SVG read back.
#include "eksport/eksport.h"
#include "katalog/katalog.h"
#include "przypisanie.h"
#include "rysunek/rysunek.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using przypisanie::Odczytany;
using przypisanie::Rodzaj;

Miary miary(int numer)
{
    const wspolne::Trojkat& t = wspolne::trojkat(numer);
    return oblicz_boki_wys(static_cast<int>(t.a1), static_cast<int>(t.a2), static_cast<int>(t.ha));
}

// The scales a figure is drawn at. On a worksheet (no leader lines): the
// least at which its labels read one way, from its longer side at the least
// the worksheet allows, up to the page's width; the largest in a worksheet's
// cells (beside its room to work, in a column, across the page). On a `rysuj`
// page (leaders kept, crossing no line): the largest beside a second figure
// and alone.
struct Skala {
    const char* nazwa;
    bool arkusz;
    std::function<double(const Ksztalt&)> skala;
};

const Skala SKALE[] = {
    {"least readable", true,
     [](const Ksztalt& k) {
         return najmniejsza_czytelna(k, skala_najmniejszej(k), 180 / std::max(rozmiar_obrysu(k).x, 1.0));
     }},
    {"cell 57 x 45", true, [](const Ksztalt& k) { return najwieksza_skala(k, 57, 45); }},
    {"cell 87 x 60", true, [](const Ksztalt& k) { return najwieksza_skala(k, 87, 60); }},
    {"cell 180 x 90", true, [](const Ksztalt& k) { return najwieksza_skala(k, 180, 90); }},
    {"rysuj 133 x 175", false, [](const Ksztalt& k) { return najwieksza_skala(k, 133.5, 175); }},
    {"rysuj 277 x 175", false, [](const Ksztalt& k) { return najwieksza_skala(k, 277, 175); }},
};

class KazdyNapisPrzySwoim : public ::testing::TestWithParam<Rodzaj> { };

TEST_P(KazdyNapisPrzySwoim, WCalymKataloguWKazdejSkali)
{
    int z_odnosnikiem = 0;
    int bez_czytelnej = 0;
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        // Also with the labels at 9 pt alone, as a worksheet set tight draws them.
        for (const double pt : {ROZMIAR_NAPISOW_PT, NAJMNIEJSZY_ROZMIAR_PT}) {
            for (const Skala& s : SKALE) {
                if (!s.arkusz && !GetParam().rysuj)
                    continue;
                Ksztalt k = GetParam().ksztalt(miary(numer));
                k.rozmiar_napisow_pt = pt;
                k.bez_odnosnikow = s.arkusz;
                const double skala = s.skala(k);
                if (skala <= 0) {
                    // Too large a figure for that cell: the layout gives it another.
                    // None readable on the page: the worksheet keeps its leaders.
                    bez_czytelnej += s.arkusz && s.nazwa[0] == 'l' ? 1 : 0;
                    continue;
                }
                const Rysunek r = rysunek(k, skala);
                const std::string kiedy = "nr " + std::to_string(numer) + ", " + s.nazwa + ", " + std::to_string(skala)
                    + " mm a unit, " + std::to_string(pt) + " pt";
                // No leader crosses a line, on a worksheet (none there) nor on a `rysuj` page.
                ASSERT_EQ(przypisanie::pierwszy_obcy(r, k, skala), "") << kiedy;
                for (const Napis& n : r.napisy) {
                    ASSERT_FALSE(s.arkusz && n.z_odnosnikiem) << kiedy << ": a leader on a worksheet figure";
                    z_odnosnikiem += n.z_odnosnikiem ? 1 : 0;
                }
            }
        }
    }
    RecordProperty("z_odnosnikiem", z_odnosnikiem);
    RecordProperty("bez_czytelnej", bez_czytelnej);
}

INSTANTIATE_TEST_SUITE_P(Katalog, KazdyNapisPrzySwoim, ::testing::ValuesIn(przypisanie::RODZAJE),
                         [](const auto& info) { return info.param.nazwa; });

// --- rysuj's pages read back ------------------------------------------------

double atrybut(const std::string& element, const std::string& nazwa)
{
    const std::regex wzor(" " + nazwa + "=\"([-0-9.]+)\"");
    std::smatch m;
    return std::regex_search(element, m, wzor) ? std::stod(m[1]) : NAN;
}

struct Linia {
    Kreska kreska;
    bool cienka = false;
};

struct Strona {
    std::vector<Linia> linie;
    std::vector<Napis> napisy;
};

// Our own SVG's lines and texts; each text measured again from its font size
// and its pieces (a tspan with a font size is a subscript).
Strona odczytaj(const std::string& svg)
{
    Strona s;
    const std::regex linia("<line [^>]*/>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), linia); it != std::sregex_iterator(); ++it) {
        const std::string e = it->str();
        // Dots are dashes of no length.
        const bool kropki = e.find("stroke-dasharray=\"0 ") != std::string::npos;
        s.linie.push_back({{{atrybut(e, "x1"), atrybut(e, "y1")},
                            {atrybut(e, "x2"), atrybut(e, "y2")},
                            !kropki && e.find("stroke-dasharray") != std::string::npos,
                            kropki},
                           atrybut(e, "stroke-width") < GRUBOSC_LINII});
    }
    const std::regex tekst("<text ([^>]*)>(.*?)</text>");
    const std::regex kawalek("<tspan([^>]*)>([^<]*)</tspan>|([^<]+)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tekst); it != std::sregex_iterator(); ++it) {
        const std::string e = " " + (*it)[1].str();
        const std::string tresc = (*it)[2].str();
        std::vector<Czesc> czesci;
        for (auto k = std::sregex_iterator(tresc.begin(), tresc.end(), kawalek); k != std::sregex_iterator(); ++k) {
            if ((*k)[3].matched)
                czesci.push_back({(*k)[3].str(), false});
            else
                czesci.push_back({(*k)[2].str(), (*k)[1].str().find("font-size") != std::string::npos});
        }
        Napis n = napis(czesci, atrybut(e, "font-size") / MM_NA_PUNKT);
        n.lewy_gorny = {atrybut(e, "x"), atrybut(e, "y") - n.linia_bazowa};
        s.napisy.push_back(n);
    }
    return s;
}

double dlugosc(Punkt a, Punkt b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A thin solid line with a tick across each end (a short thin line whose
// middle is that end): a dimension line. Thin solid lines are leaders,
// dimension lines and their ticks.
bool cienka_ciagla(const Linia& l)
{
    return l.cienka && !l.kreska.przerywana && !l.kreska.kropkowana;
}

bool znacznik(const Linia& l, const std::vector<Linia>& linie)
{
    // A tick is ZNACZNIK_WYMIARU long: a dimension line shorter than that,
    // its leader ending at its middle, is no tick.
    if (!cienka_ciagla(l) || std::abs(dlugosc(l.kreska.a, l.kreska.b) - ZNACZNIK_WYMIARU) > 2e-3)
        return false;
    const Punkt srodek{(l.kreska.a.x + l.kreska.b.x) / 2, (l.kreska.a.y + l.kreska.b.y) / 2};
    return std::any_of(linie.begin(), linie.end(), [&](const Linia& m) {
        return &m != &l && cienka_ciagla(m)
            && (dlugosc(m.kreska.a, srodek) < 2e-3 || dlugosc(m.kreska.b, srodek) < 2e-3);
    });
}

bool wymiarowa(const Linia& l, const std::vector<Linia>& linie)
{
    if (!cienka_ciagla(l) || znacznik(l, linie))
        return false;
    const auto ze_znacznikiem = [&](Punkt p) {
        return std::any_of(linie.begin(), linie.end(), [&](const Linia& m) {
            const Punkt srodek{(m.kreska.a.x + m.kreska.b.x) / 2, (m.kreska.a.y + m.kreska.b.y) / 2};
            return znacznik(m, linie) && dlugosc(srodek, p) < 2e-3;
        });
    };
    return ze_znacznikiem(l.kreska.a) && ze_znacznikiem(l.kreska.b);
}

// A triangle's page: C and B at the base's ends (the lowest side drawn
// across), A and D at the dashed height's; a1, a2 and a on the dimension
// lines from C to D, D to B and C to B. Each label's own segment found from
// its name.
std::string obcy_na_stronie(const Strona& s)
{
    Kreska podstawa{{0, -1}, {0, -1}, false};
    Kreska wysokosc{};
    std::vector<Kreska> odcinki;
    std::vector<Kreska> wymiarowe;
    for (const Linia& l : s.linie) {
        if (l.kreska.przerywana)
            wysokosc = l.kreska;
        if (wymiarowa(l, s.linie))
            wymiarowe.push_back(l.kreska);
        if (cienka_ciagla(l) && !wymiarowa(l, s.linie))
            continue;  // a leader or a tick
        odcinki.push_back(l.kreska);
        if (!l.cienka && std::abs(l.kreska.a.y - l.kreska.b.y) < 1e-9 && l.kreska.a.y > podstawa.a.y)
            podstawa = l.kreska;
    }
    const Punkt C = podstawa.a.x < podstawa.b.x ? podstawa.a : podstawa.b;
    const Punkt B = podstawa.a.x < podstawa.b.x ? podstawa.b : podstawa.a;
    const Punkt A = wysokosc.a.y < wysokosc.b.y ? wysokosc.a : wysokosc.b;
    const Punkt D = wysokosc.a.y < wysokosc.b.y ? wysokosc.b : wysokosc.a;
    const auto wymiar = [&](Punkt od, Punkt do_) {
        for (const Kreska& k : wymiarowe) {
            const double x0 = std::min(k.a.x, k.b.x), x1 = std::max(k.a.x, k.b.x);
            if (std::abs(x0 - od.x) < 2e-3 && std::abs(x1 - do_.x) < 2e-3)
                return k;
        }
        return Kreska{{NAN, NAN}, {NAN, NAN}, false};
    };
    // A height with no room inside is measured beside the figure: a
    // vertical dimension line from A's level to the base's.
    Kreska ha{A, D, false};
    for (const Kreska& k : wymiarowe) {
        if (std::abs(k.a.x - k.b.x) < 2e-3 && std::abs(std::min(k.a.y, k.b.y) - A.y) < 2e-3
            && std::abs(std::max(k.a.y, k.b.y) - D.y) < 2e-3)
            ha = k;
    }
    const std::map<std::string, Kreska> swoje = {
        {"a1", wymiar(C, D)}, {"a2", wymiar(D, B)}, {"a", wymiar(C, B)},  {"b", {C, A, false}}, {"c", {A, B, false}},
        {"ha", ha},           {"A", {A, A, false}}, {"B", {B, B, false}}, {"C", {C, C, false}}, {"D", {D, D, false}}};
    std::vector<Odczytany> napisy;
    for (const Napis& n : s.napisy) {
        const std::string nazwa = n.tekst.substr(0, n.tekst.find(" = "));
        const auto swoj = swoje.find(nazwa);
        if (swoj == swoje.end())
            continue;  // the caption
        Odczytany o{n.tekst,
                    przypisanie::pudelko(n),
                    n.wysokosc,
                    nazwa.size() == 1 && nazwa != "a" && nazwa != "b" && nazwa != "c",
                    swoj->second,
                    false,
                    {}};
        const Punkt srodek{(o.swoj.a.x + o.swoj.b.x) / 2, (o.swoj.a.y + o.swoj.b.y) / 2};
        for (const Linia& l : s.linie) {
            for (const Kreska& k : {l.kreska, Kreska{l.kreska.b, l.kreska.a, false}}) {
                if (cienka_ciagla(l) && !wymiarowa(l, s.linie) && !znacznik(l, s.linie) && dlugosc(k.b, srodek) < 2e-3
                    && przypisanie::odleglosc(o.pudelko, k.a, k.a) < 0.5) {
                    o.z_odnosnikiem = true;
                    o.odnosnik = {k.a, srodek, false};
                }
            }
        }
        if (std::isnan(o.swoj.a.x))
            return "\"" + n.tekst + "\" has no dimension line of its own";
        napisy.push_back(o);
    }
    return przypisanie::pierwszy_obcy(napisy, odcinki, nullptr, wymiarowe);
}

TEST(StronyRysuj, KazdyNapisPrzySwoimOdczytanyZSvg)
{
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const std::vector<Plik> pliki = rysunki_zapisu(wspolne::katalog(), JedenTrojkat{numer}, 0);
        ASSERT_EQ(pliki.size(), 1u);
        const Strona s = odczytaj(pliki.front().tresc);
        ASSERT_EQ(s.napisy.size(), 10u) << pliki.front().tresc;
        ASSERT_EQ(obcy_na_stronie(s), "") << pliki.front().nazwa;
    }
}

// The half of a two-figure page left (or right) of its middle: the columns
// keep MIEDZY_FIGURAMI apart, so each line and text is wholly in one.
Strona polowa(const Strona& s, bool lewa)
{
    const double srodek = A4_DLUZSZY_BOK / 2;
    Strona wynik;
    for (const Linia& l : s.linie) {
        if (((l.kreska.a.x + l.kreska.b.x) / 2 < srodek) == lewa)
            wynik.linie.push_back(l);
    }
    for (const Napis& n : s.napisy) {
        if ((n.lewy_gorny.x + n.szerokosc / 2 < srodek) == lewa)
            wynik.napisy.push_back(n);
    }
    return wynik;
}

// Figures of very different sizes on one page: every triangle beside the one
// that needs the smallest scale of all, at that scale; small figures keep
// their leaders there, and none crosses a line.
TEST(StronyRysuj, ObokNajwiekszegoKazdyNapisPrzySwoim)
{
    const Ksztalt probny = ksztalt(Ksztalt::Rodzaj::trojkat, miary(1));
    int najwiekszy = 1;
    double najmniejsza = najwieksza_skala(probny, 133.5, 175);
    for (int numer = 2; numer <= ROZMIAR_KATALOGU; ++numer) {
        const double skala = najwieksza_skala(ksztalt(Ksztalt::Rodzaj::trojkat, miary(numer)), 133.5, 175);
        if (skala < najmniejsza) {
            najmniejsza = skala;
            najwiekszy = numer;
        }
    }
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const std::vector<Plik> pliki = rysunki_zapisu(wspolne::katalog(), DwaTrojkaty{numer, najwiekszy}, 0);
        ASSERT_EQ(pliki.size(), 1u);
        const Strona s = odczytaj(pliki.front().tresc);
        for (const bool lewa : {true, false}) {
            Strona p = polowa(s, lewa);
            ASSERT_EQ(p.napisy.size(), 10u) << numer << (lewa ? " left" : " right");
            // An outline within two letters' width and height (a triangle of
            // a few millimetres) leaves D no box nearer to it than to C, B or
            // A: its letters are not read.
            double lewo = INFINITY, prawo = -INFINITY, gora = INFINITY, dol = -INFINITY, litera = 0;
            for (const Linia& l : p.linie) {
                if (!l.cienka && !l.kreska.kropkowana) {
                    lewo = std::min({lewo, l.kreska.a.x, l.kreska.b.x});
                    prawo = std::max({prawo, l.kreska.a.x, l.kreska.b.x});
                    gora = std::min({gora, l.kreska.a.y, l.kreska.b.y});
                    dol = std::max({dol, l.kreska.a.y, l.kreska.b.y});
                }
            }
            for (const Napis& n : p.napisy)
                litera = n.tekst.size() == 1 ? std::max(litera, n.wysokosc) : litera;
            if (prawo - lewo < 2 * litera && dol - gora < 2 * litera)
                p.napisy.erase(std::remove_if(p.napisy.begin(), p.napisy.end(),
                                              [](const Napis& n) { return n.tekst.size() == 1; }),
                               p.napisy.end());
            ASSERT_EQ(obcy_na_stronie(p), "") << numer << (lewa ? " left" : " right") << " beside " << najwiekszy;
        }
    }
}

// The triangle drawn for the screen (the web page) by the same rules: each
// label by its own, no caption; the picture its figure's own size in pixels,
// within its box, so that no label is below 15 px where it is shown whole.
TEST(StronyRysuj, RysunekNaEkranKazdyNapisPrzySwoimIWPikselach)
{
    const std::regex wymiary(R"re(width="([0-9.]+)px" height="([0-9.]+)px" viewBox="0 0 ([0-9.]+) ([0-9.]+)")re");
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const Plik plik = rysunek_ekranu(wspolne::katalog(), numer);
        ASSERT_EQ(plik.nazwa, "trojkat_" + std::to_string(numer) + ".svg");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(plik.tresc, m, wymiary)) << plik.tresc.substr(0, 200);
        const double szerokosc = std::stod(m[3]), wysokosc = std::stod(m[4]);
        EXPECT_NEAR(std::stod(m[1]), szerokosc * EKRAN_PX_NA_MM, 0.01);
        EXPECT_NEAR(std::stod(m[2]), wysokosc * EKRAN_PX_NA_MM, 0.01);
        EXPECT_LE(szerokosc, EKRAN_SZEROKOSC_MM + 1e-9);
        EXPECT_LE(wysokosc, EKRAN_WYSOKOSC_MM + 1e-9);
        const Strona s = odczytaj(plik.tresc);
        ASSERT_EQ(s.napisy.size(), 9u) << plik.tresc;
        for (const Napis& n : s.napisy) {
            EXPECT_GE(n.rozmiar * EKRAN_PX_NA_MM, 15 - 1e-6) << n.tekst;
            EXPECT_GE(n.lewy_gorny.x, 0);
            EXPECT_LE(n.lewy_gorny.x + n.szerokosc, szerokosc + 1e-6) << n.tekst;
        }
        ASSERT_EQ(obcy_na_stronie(s), "") << numer;
    }
}

}  // namespace
