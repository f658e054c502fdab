// The .ggb files: what GeoGebra measures in them against the test model.
// geogebra.xml is read here by a small evaluator (the polygons' areas, the
// segments' lengths, the angles and perimeters worked out from the points),
// fast enough for the whole catalogue; the real GeoGebra opens the files the
// command line writes for a table of triangles and prints its own values.
#include "eksport/eksport.h"
#include "geogebra/geogebra.h"
#include "katalog/katalog.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using wspolne::katalog;

namespace fs = std::filesystem;
using wspolne::Przebieg;
using wspolne::Trojkat;
using wspolne::trojkat;

const double PI = 3.14159265358979323846;

// --- The model: every measure GeoGebra should find, by its label ----------

using Miary = std::map<std::string, double>;

void dodaj(Miary& m, const std::string& indeks, std::initializer_list<std::pair<const char*, double>> wartosci)
{
    // The right figure's names are primed.
    for (const auto& [nazwa, wartosc] : wartosci)
        m[nazwa + indeks] = wartosc;
    m["\u03b1" + indeks] = PI / 2;  // the right angle at the foot of the height
}

void trojkat_(Miary& m, const Trojkat& t, const std::string& i)
{
    dodaj(m, i,
          {{"P", double(t.pole())},
           {"a", double(t.a())},
           {"a_1", double(t.a1)},
           {"a_2", double(t.a2)},
           {"a_{BC}", double(t.a())},
           {"b", double(t.b())},
           {"c", double(t.c())},
           {"h", double(t.ha)},
           {"L", double(t.obwod())}});
}

// The scalene trapezoid: lower base g + a, legs b and c.
void trapez(Miary& m, const Trojkat& t, std::int64_t g, const std::string& i)
{
    const std::int64_t d = g + t.a();
    dodaj(m, i,
          {{"P", double((d + g) * t.ha / 2)},
           {"a", double(d)},
           {"b", double(g)},
           {"c", double(t.b())},
           {"d", double(t.c())},
           {"h", double(t.ha)},
           {"L", double(d + g + t.b() + t.c())}});
}

// A right trapezoid over one base part with its slanted leg; the other leg is the height.
void prostokatny(Miary& m, const Trojkat& t, std::int64_t g, std::int64_t czesc, std::int64_t ramie,
                 const std::string& i)
{
    const std::int64_t d = g + czesc;
    dodaj(m, i,
          {{"P", double((d + g) * t.ha / 2)},
           {"a", double(d)},
           {"b", double(g)},
           {"c", double(ramie)},
           {"h", double(t.ha)},
           {"L", double(d + g + ramie + t.ha)}});
}

// Two right triangles over one base part: sides the part and the hypotenuse;
// the opposite sides (a and b again on the sheets) take the next letters.
void rownoleglobok(Miary& m, const Trojkat& t, std::int64_t czesc, std::int64_t bok, const std::string& i)
{
    dodaj(m, i,
          {{"P", double(czesc * t.ha)},
           {"a", double(czesc)},
           {"c", double(czesc)},
           {"b", double(bok)},
           {"d", double(bok)},
           {"h", double(t.ha)},
           {"L", double(2 * (czesc + bok))}});
}

struct PlikModelu {
    std::string nazwa;
    Miary miary;
};

std::vector<PlikModelu> model_dwoch(int n1, int n2)
{
    Miary m;
    trojkat_(m, trojkat(n1), "");
    trojkat_(m, trojkat(n2), "'");
    return {{"trojkat_" + std::to_string(n1) + "_" + std::to_string(n2) + ".ggb", m}};
}

std::vector<PlikModelu> model_jednego(int n)
{
    Miary m;
    trojkat_(m, trojkat(n), "");
    return {{"trojkat_" + std::to_string(n) + ".ggb", m}};
}

std::vector<PlikModelu> model_trzech(int n, int g0, int g1, int g2)
{
    const Trojkat& t = trojkat(n);
    const std::string nr = std::to_string(n);
    std::vector<PlikModelu> pliki(3);
    pliki[0].nazwa = "trojkat_" + nr + "_trapez.ggb";
    trojkat_(pliki[0].miary, t, "");
    trapez(pliki[0].miary, t, g0, "'");
    pliki[1].nazwa = "trapezy_prostok_od_trojk_" + nr + ".ggb";
    prostokatny(pliki[1].miary, t, g1, t.a1, t.b(), "");
    prostokatny(pliki[1].miary, t, g2, t.a2, t.c(), "'");
    pliki[2].nazwa = "rownolegl_od_trojk_" + nr + ".ggb";
    rownoleglobok(pliki[2].miary, t, t.a1, t.b(), "");
    rownoleglobok(pliki[2].miary, t, t.a2, t.c(), "'");
    return pliki;
}

// Label by label, both ways: nothing missing, nothing extra, every value equal.
void porownaj(const Miary& oczekiwane, const Miary& zmierzone)
{
    for (const auto& [etykieta, wartosc] : oczekiwane) {
        const auto z = zmierzone.find(etykieta);
        if (z == zmierzone.end()) {
            ADD_FAILURE() << "brak " << etykieta;
            continue;
        }
        EXPECT_NEAR(z->second, wartosc, 1e-6 * std::max(1.0, std::abs(wartosc))) << etykieta;
    }
    // The dimension lines' ticks (zn_{1} ...) are as long as the view's
    // scale makes them: CzesciPodstawyJakNaArkuszach checks where they stand.
    for (const auto& [etykieta, wartosc] : zmierzone)
        EXPECT_EQ(oczekiwane.count(etykieta) + (etykieta.rfind("zn", 0) == 0 ? 1 : 0), 1u)
            << "nadmiarowe " << etykieta << " = " << wartosc;
}

// --- geogebra.xml read and worked out -----------------------------------

struct Znacznik {
    std::string nazwa;
    std::map<std::string, std::string> atrybuty;
};

std::string bez_encji(std::string s)
{
    const std::pair<const char*, const char*> encje[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#10;", "\n"}, {"&amp;", "&"}};
    for (const auto& [encja, znak] : encje) {
        for (std::size_t p = s.find(encja); p != std::string::npos; p = s.find(encja, p + 1))
            s.replace(p, std::string(encja).size(), znak);
    }
    return s;
}

// The opening tags in order, with their attributes (enough for what the
// program writes: no comments, no text between the tags that matters).
std::vector<Znacznik> znaczniki(const std::string& xml)
{
    std::vector<Znacznik> wynik;
    for (std::size_t p = xml.find('<'); p != std::string::npos; p = xml.find('<', p + 1)) {
        if (xml[p + 1] == '/' || xml[p + 1] == '?')
            continue;
        const std::size_t koniec = xml.find('>', p);
        const std::string tresc = xml.substr(p + 1, koniec - p - 1);
        Znacznik z;
        std::size_t i = tresc.find_first_of(" \t/");
        z.nazwa = tresc.substr(0, i);
        while (i != std::string::npos) {
            const std::size_t rowna = tresc.find("=\"", i);
            if (rowna == std::string::npos)
                break;
            const std::size_t start = tresc.find_first_not_of(" \t", i);
            const std::size_t zamkniecie = tresc.find('"', rowna + 2);
            z.atrybuty[tresc.substr(start, rowna - start)] = bez_encji(tresc.substr(rowna + 2, zamkniecie - rowna - 2));
            i = zamkniecie + 1;
        }
        wynik.push_back(z);
    }
    return wynik;
}

struct Punkt {
    double x = 0, y = 0;
};

struct Tekst {
    Punkt start;
    std::string tresc;
};

// A label GeoGebra shows: its text and its offset (pixels) from where it would stand.
struct Etykieta {
    std::string tekst;
    Punkt przesuniecie;
};

struct Odczyt {
    std::map<std::string, Punkt> punkty;
    std::vector<Tekst> teksty;
    std::map<std::string, Etykieta> etykiety;                // of points and segments, by label
    std::map<std::string, std::pair<Punkt, Punkt>> odcinki;  // every segment drawn, by label
    Miary miary;  // every dependent object's value, as GeoGebra would give it
    std::map<std::string, std::vector<Punkt>> wielokaty;
    double x_zero = 0, y_zero = 0, skala = 0, szerokosc = 0, wysokosc = 0;
};

double odleglosc(Punkt a, Punkt b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::vector<std::string> argumenty(const Znacznik& z)
{
    std::vector<std::string> wynik;
    for (int i = 0; z.atrybuty.count("a" + std::to_string(i)) != 0; ++i)
        wynik.push_back(z.atrybuty.at("a" + std::to_string(i)));
    return wynik;
}

Odczyt odczytaj(const std::string& xml)
{
    Odczyt o;
    const std::vector<Znacznik> z = znaczniki(xml);
    std::string element, typ;
    std::map<std::string, Punkt> poczatki_tekstow;
    std::map<std::string, double> boki_wielokatow;
    std::map<std::string, std::vector<std::string>> boki;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const auto& a = z[i].atrybuty;
        const auto liczba = [&a](const char* nazwa) { return std::stod(a.at(nazwa)); };
        if (z[i].nazwa == "size") {
            o.szerokosc = liczba("width");
            o.wysokosc = liczba("height");
        } else if (z[i].nazwa == "coordSystem") {
            o.x_zero = liczba("xZero");
            o.y_zero = liczba("yZero");
            o.skala = liczba("scale");
            EXPECT_EQ(a.at("scale"), a.at("yscale"));
        } else if (z[i].nazwa == "element") {
            element = a.at("label");
            typ = a.at("type");
        } else if (z[i].nazwa == "show" && (typ == "point" || typ == "segment") && a.count("label") != 0
                   && a.at("label") == "true") {
            o.etykiety[element].tekst = element;
        } else if (z[i].nazwa == "caption" && o.etykiety.count(element) != 0) {
            o.etykiety[element].tekst = a.at("val");
        } else if (z[i].nazwa == "labelOffset" && o.etykiety.count(element) != 0) {
            o.etykiety[element].przesuniecie = {liczba("x"), liczba("y")};
        } else if (z[i].nazwa == "coords" && typ == "point") {
            EXPECT_EQ(a.at("z"), "1");
            o.punkty[element] = {liczba("x"), liczba("y")};
        } else if (z[i].nazwa == "startPoint" && typ == "text") {
            poczatki_tekstow[element] = {liczba("x"), liczba("y")};
        } else if (z[i].nazwa == "expression") {
            const std::string w = a.at("exp");
            o.teksty.push_back({poczatki_tekstow.at(a.at("label")), w.substr(1, w.size() - 2)});
        } else if (z[i].nazwa == "command") {
            const std::vector<std::string> we = argumenty(z[i + 1]), wy = argumenty(z[i + 2]);
            const std::string& polecenie = a.at("name");
            std::vector<Punkt> p;
            static const std::regex PRZESUNIETY(R"(^(\S+) \+ \((-?[0-9.e+-]+), (-?[0-9.e+-]+)\)$)");
            for (const std::string& n : we) {
                std::smatch m;
                if (o.punkty.count(n) != 0)
                    p.push_back(o.punkty.at(n));
                else if (std::regex_match(n, m, PRZESUNIETY) && o.punkty.count(m[1]) != 0)
                    p.push_back({o.punkty.at(m[1]).x + std::stod(m[2]), o.punkty.at(m[1]).y + std::stod(m[3])});
            }
            if (polecenie == "Polygon") {
                double pole = 0;
                for (std::size_t k = 0; k < p.size(); ++k) {
                    const Punkt& q = p[(k + 1) % p.size()];
                    pole += p[k].x * q.y - q.x * p[k].y;
                    o.miary[wy[k + 1]] = odleglosc(p[k], q);
                    o.odcinki[wy[k + 1]] = {p[k], q};
                    boki[wy[0]].push_back(wy[k + 1]);
                }
                o.miary[wy[0]] = std::abs(pole) / 2;
                o.wielokaty[wy[0]] = p;
            } else if (polecenie == "Segment") {
                o.miary[wy[0]] = odleglosc(p.at(0), p.at(1));
                o.odcinki[wy[0]] = {p.at(0), p.at(1)};
            } else if (polecenie == "Angle") {
                // Counterclockwise from the first arm to the second, as GeoGebra measures.
                double kat = std::atan2(p.at(2).y - p.at(1).y, p.at(2).x - p.at(1).x)
                    - std::atan2(p.at(0).y - p.at(1).y, p.at(0).x - p.at(1).x);
                o.miary[wy[0]] = kat < 0 ? kat + 2 * PI : kat;
            } else if (polecenie == "Perimeter") {
                double obwod = 0;
                for (const std::string& b : boki.at(we.at(0)))
                    obwod += o.miary.at(b);
                o.miary[wy[0]] = obwod;
            } else {
                ADD_FAILURE() << "polecenie " << polecenie;
            }
            i += 2;
        }
    }
    return o;
}

// --- Where GeoGebra draws: pixels of its drawing pane --------------------

struct Prostokat {
    double lewo, prawo, gora, dol;  // pixels, y down
    bool nachodzi(const Prostokat& p) const { return lewo < p.prawo && p.lewo < prawo && gora < p.dol && p.gora < dol; }
};

// GeoGebra 4.0's default text as measured on its screenshots: about 7 pixels
// a character, 18 between baselines, 13 above the first baseline.
Prostokat tekst_na_ekranie(const Odczyt& o, const Tekst& t)
{
    std::size_t wiersze = 1, najdluzszy = 0, dlugosc = 0;
    for (const char c : t.tresc) {
        if (c == '\n') {
            ++wiersze;
            dlugosc = 0;
        } else {
            najdluzszy = std::max(najdluzszy, ++dlugosc);
        }
    }
    const double x = o.x_zero + t.start.x * o.skala, y = o.y_zero - t.start.y * o.skala;
    return {x, x + 7.0 * double(najdluzszy), y - 13, y + 18.0 * double(wiersze - 1) + 4};
}

Prostokat figura_na_ekranie(const Odczyt& o, const std::vector<Punkt>& punkty)
{
    Prostokat p{1e300, -1e300, 1e300, -1e300};
    for (const Punkt& q : punkty) {
        const double x = o.x_zero + q.x * o.skala, y = o.y_zero - q.y * o.skala;
        p = {std::min(p.lewo, x), std::max(p.prawo, x), std::min(p.gora, y), std::max(p.dol, y)};
    }
    return p;
}

Punkt na_ekranie(const Odczyt& o, Punkt p)
{
    return {o.x_zero + p.x * o.skala, o.y_zero - p.y * o.skala};
}

// Where GeoGebra 4.0 writes a label, as its drawing code does: the baseline
// from 4 px right of a point and 4 px above it, or from 16 px off a segment's
// middle along its normal (y - y', x' - x on the screen), moved by the
// label's offset; its caption ("b = 25", "A"), the '_' not drawn.
Prostokat etykieta_na_ekranie(const Odczyt& o, const std::string& nazwa, const Etykieta& e)
{
    Punkt kotwica;
    const std::string& tekst = e.tekst;
    const auto odcinek = o.odcinki.find(nazwa);
    if (odcinek != o.odcinki.end()) {
        const Punkt a = na_ekranie(o, odcinek->second.first), b = na_ekranie(o, odcinek->second.second);
        const double nx = a.y - b.y, ny = b.x - a.x, d = std::hypot(nx, ny);
        kotwica = {(a.x + b.x) / 2 + 16 * nx / d, (a.y + b.y) / 2 + 16 * ny / d};
    } else {
        const Punkt p = na_ekranie(o, o.punkty.at(nazwa));
        kotwica = {p.x + 4, p.y - 4};
    }
    const auto znaki = static_cast<double>(std::count_if(
        tekst.begin(), tekst.end(), [](char c) { return c != '_' && (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    const double x = kotwica.x + e.przesuniecie.x, y = kotwica.y + e.przesuniecie.y;
    return {x, x + 7.0 * znaki, y - 13, y + 4};
}

// Liang-Barsky: does the segment pass through the box?
bool przecina(const Prostokat& r, Punkt a, Punkt b)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double q[4][2] = {{-dx, a.x - r.lewo}, {dx, r.prawo - a.x}, {-dy, a.y - r.gora}, {dy, r.dol - a.y}};
    for (const auto& [pi, qi] : q) {
        if (pi == 0) {
            if (qi < 0)
                return false;
            continue;
        }
        const double t = qi / pi;
        if (pi < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// GeoGebra's own labels of points and segments: none over another, over a
// text, or on any segment drawn.
void sprawdz_etykiety(const Odczyt& o)
{
    std::vector<std::pair<std::string, Prostokat>> zajete;
    for (const Tekst& t : o.teksty)
        zajete.emplace_back(t.tresc.substr(0, t.tresc.find('\n')), tekst_na_ekranie(o, t));
    for (const auto& [nazwa, e] : o.etykiety) {
        // A caption holds its value written in (GeoGebra 4.0 has no %v): the segment's own length.
        if (o.odcinki.count(nazwa) != 0) {
            const std::size_t rowna = e.tekst.find(" = ");
            EXPECT_NE(rowna, std::string::npos) << nazwa << ": " << e.tekst;
            if (rowna != std::string::npos) {
                EXPECT_EQ(e.tekst.substr(rowna + 3), std::to_string(std::llround(o.miary.at(nazwa))))
                    << nazwa << ": " << e.tekst;
            }
        }
        const Prostokat r = etykieta_na_ekranie(o, nazwa, e);
        const auto opis = [](const Prostokat& p) {
            return "(" + std::to_string(p.lewo) + ", " + std::to_string(p.gora) + ")-(" + std::to_string(p.prawo) + ", "
                + std::to_string(p.dol) + ")";
        };
        for (const auto& [inna, p] : zajete)
            EXPECT_FALSE(r.nachodzi(p)) << nazwa << " " << opis(r) << " over " << inna << " " << opis(p);
        for (const auto& [odcinek, ab] : o.odcinki)
            EXPECT_FALSE(przecina(r, na_ekranie(o, ab.first), na_ekranie(o, ab.second))) << nazwa << " on " << odcinek;
        zajete.emplace_back(nazwa, r);
    }
}

// The whole construction in the pane when the file opens, whole-number
// corners, and the texts clear of the figures and of each other.
void sprawdz_widok(const Odczyt& o)
{
    ASSERT_GT(o.skala, 0);
    // Room for the labels that stand out of the points.
    const Prostokat widok{10, o.szerokosc - 10, 10, o.wysokosc - 10};
    for (const auto& [nazwa, p] : o.punkty) {
        EXPECT_EQ(p.x, std::round(p.x)) << nazwa;
        EXPECT_EQ(p.y, std::round(p.y)) << nazwa;
        const Prostokat r = figura_na_ekranie(o, {p});
        EXPECT_TRUE(r.lewo >= widok.lewo && r.prawo <= widok.prawo && r.gora >= widok.gora && r.dol <= widok.dol)
            << nazwa << " at " << r.lewo << ", " << r.gora;
    }
    std::vector<Prostokat> figury;
    for (const auto& [nazwa, punkty] : o.wielokaty)
        figury.push_back(figura_na_ekranie(o, punkty));
    if (figury.size() == 2) {
        EXPECT_FALSE(figury[0].nachodzi(figury[1]));
    }
    std::vector<Prostokat> teksty;
    for (const Tekst& t : o.teksty) {
        const Prostokat r = tekst_na_ekranie(o, t);
        EXPECT_TRUE(r.lewo >= 0 && r.prawo <= o.szerokosc && r.gora >= 0 && r.dol <= o.wysokosc) << t.tresc;
        for (const Prostokat& f : figury)
            EXPECT_FALSE(r.nachodzi(f)) << t.tresc;
        for (const Prostokat& inny : teksty)
            EXPECT_FALSE(r.nachodzi(inny)) << t.tresc;
        teksty.push_back(r);
    }
}

// --- The tests -------------------------------------------------------------

// Every '=' of a text with one blank on each side, as the sheets write it.
void sprawdz_odstepy(const Odczyt& o)
{
    static const std::regex NIEROWNO(R"([^ ]=|=[^ ]|  =|=  )");
    for (const Tekst& t : o.teksty)
        EXPECT_FALSE(std::regex_search(t.tresc, NIEROWNO)) << t.tresc;
}

void sprawdz_zapis(const Zestaw& z, const std::vector<PlikModelu>& model)
{
    const std::vector<Konstrukcja> k = konstrukcje(katalog(), z);
    ASSERT_EQ(k.size(), model.size());
    for (std::size_t i = 0; i < k.size(); ++i) {
        SCOPED_TRACE(model[i].nazwa);
        const Odczyt o = odczytaj(tresc_geogebra(k[i]));
        porownaj(model[i].miary, o.miary);
        sprawdz_widok(o);
        sprawdz_etykiety(o);
        sprawdz_odstepy(o);
    }
}

// Every triangle alone, beside its partner from the other end of the
// catalogue, and with three sets of upper bases (zero, small, larger than
// the triangle) in the three other constructions.
TEST(GeoGebraXml, CalyKatalogMierzonyJakWModelu)
{
    for (int n = 1; n <= ROZMIAR_KATALOGU; ++n) {
        SCOPED_TRACE("trojkat " + std::to_string(n));
        sprawdz_zapis(JedenTrojkat{n}, model_jednego(n));
        if (n != ROZMIAR_KATALOGU + 1 - n)
            sprawdz_zapis(DwaTrojkaty{n, ROZMIAR_KATALOGU + 1 - n}, model_dwoch(n, ROZMIAR_KATALOGU + 1 - n));
        const std::array<int, 3> podstawy[] = {{0, 0, 0}, {n % 7 + 1, n % 5 + 1, n % 3 + 1}, {2 * n, 3 * n, n}};
        for (const auto& g : podstawy) {
            sprawdz_zapis(TrojkatZFigurami{n, g}, model_trzech(n, g[0], g[1], g[2]));
        }
        if (HasFailure())
            return;  // one triangle's report is enough
    }
}

// The texts beside the figures: the program's own measure lines, one text a
// figure, its '_' (GeoGebra's subscript mark) written as a blank.
TEST(GeoGebraXml, TekstyToMiaryProgramu)
{
    const Konstrukcja k = konstrukcje(katalog(), DwaTrojkaty{57, 312}).front();
    const Odczyt o = odczytaj(tresc_geogebra(k));
    ASSERT_EQ(o.teksty.size(), 2u);
    const Trojkat& t = trojkat(57);
    const std::string a = std::to_string(t.a()), b = std::to_string(t.b()), c = std::to_string(t.c());
    EXPECT_EQ(o.teksty[0].tresc,
              "Tr\u00f3jk\u0105t 57\na = " + a + ", b = " + b + ", c = " + c + "\n(" + std::to_string(t.a1) + " + "
                  + std::to_string(t.a2) + " = " + a + ")\nha = " + std::to_string(t.ha) + ", hb = " + t.hb()
                  + ", hc = " + t.hc() + "\nP = " + std::to_string(t.pole()) + "\nL = " + std::to_string(t.obwod()));
    EXPECT_EQ(o.teksty[1].tresc.substr(0, 14), "Tr\u00f3jk\u0105t 312\n");
    // Only what GeoGebra 4.0 reads: its format, a point for every corner.
    const std::string xml = tresc_geogebra(k);
    EXPECT_NE(xml.find("<geogebra format=\"4.0\">"), std::string::npos);
    EXPECT_EQ(o.punkty.size(), 8u);
}

// Both triangles as the drawings and the worksheet have them: C left of
// the foot D, D left of B, the apex A above D; the .zir file's mirrored right
// triangle is not mirrored here.
TEST(GeoGebraXml, ObaTrojkatyCZLewejBZPrawej)
{
    const Odczyt o = odczytaj(tresc_geogebra(konstrukcje(katalog(), DwaTrojkaty{57, 312}).front()));
    for (const std::string i : {"", "'"}) {
        SCOPED_TRACE(i);
        const Punkt A = o.punkty.at("A" + i), B = o.punkty.at("B" + i), C = o.punkty.at("C" + i),
                    D = o.punkty.at("D" + i);
        EXPECT_LT(C.x, D.x);
        EXPECT_LT(D.x, B.x);
        EXPECT_EQ(A.x, D.x);
        EXPECT_GT(A.y, D.y);
    }
    const Trojkat& t = trojkat(312);
    EXPECT_EQ(o.punkty.at("D'").x - o.punkty.at("C'").x, static_cast<double>(t.a1));
}

// The sheets' notation: a₁ = CD and a₂ = DB of each triangle (no '_1' or
// '_2' meaning "figure 1" or "2"), under the base at each part's middle,
// the whole base a a row under them at the base's middle, the height hₐ.
TEST(GeoGebraXml, CzesciPodstawyJakNaArkuszach)
{
    const Odczyt o = odczytaj(tresc_geogebra(konstrukcje(katalog(), DwaTrojkaty{57, 312}).front()));
    for (const auto& [numer, i] : {std::pair{57, ""}, std::pair{312, "'"}}) {
        SCOPED_TRACE(i);
        const Trojkat& t = trojkat(numer);
        const std::string n = i;
        const Punkt C = o.punkty.at("C" + n), D = o.punkty.at("D" + n), B = o.punkty.at("B" + n);
        const auto odcinek = [&](const std::string& nazwa) { return o.odcinki.at(nazwa + n); };
        EXPECT_EQ(odcinek("a_1").first.x, C.x);
        EXPECT_EQ(odcinek("a_1").second.x, D.x);
        EXPECT_EQ(odcinek("a_2").first.x, D.x);
        EXPECT_EQ(odcinek("a_2").second.x, B.x);
        const std::map<std::string, std::string> podpisy = {{"a_1", "a_1 = " + std::to_string(t.a1)},
                                                            {"a_2", "a_2 = " + std::to_string(t.a2)},
                                                            {"a_{BC}", "a = " + std::to_string(t.a())},
                                                            {"b", "b = " + std::to_string(t.b())},
                                                            {"h", "h_a = " + std::to_string(t.ha)},
                                                            {"C", "C"},
                                                            {"D", "D"}};
        std::map<std::string, Prostokat> pola;
        for (const auto& [nazwa, podpis] : podpisy) {
            ASSERT_EQ(o.etykiety.count(nazwa + n), 1u) << nazwa << " not shown";
            EXPECT_EQ(o.etykiety.at(nazwa + n).tekst, podpis);
            pola[nazwa] = etykieta_na_ekranie(o, nazwa + n, o.etykiety.at(nazwa + n));
        }
        const double podstawa = na_ekranie(o, C).y;
        const auto srodek = [](const Prostokat& p) { return (p.lewo + p.prawo) / 2; };
        // Dimension lines under the base: the parts on one, the whole base lower, each with a tick at its ends.
        const double wymiar = na_ekranie(o, odcinek("a_1").first).y, caly = na_ekranie(o, odcinek("a_{BC}").first).y;
        EXPECT_GT(wymiar, podstawa);
        EXPECT_EQ(na_ekranie(o, odcinek("a_2").first).y, wymiar);
        EXPECT_GT(caly, pola["a_1"].dol);
        EXPECT_EQ(odcinek("a_{BC}").first.x, C.x);
        EXPECT_EQ(odcinek("a_{BC}").second.x, B.x);
        for (const auto& [x, y] : {std::pair{C.x, wymiar}, {D.x, wymiar}, {B.x, wymiar}, {C.x, caly}, {B.x, caly}}) {
            const bool znacznik = std::any_of(o.odcinki.begin(), o.odcinki.end(), [&](const auto& z) {
                const Punkt a = na_ekranie(o, z.second.first), b = na_ekranie(o, z.second.second);
                return z.first.rfind("zn" + n + "_", 0) == 0 && std::abs(a.x - na_ekranie(o, {x, 0}).x) < 1e-6
                    && a.x == b.x && std::min(a.y, b.y) < y && std::max(a.y, b.y) > y;
            });
            EXPECT_TRUE(znacznik) << "no tick at " << x << ", " << y;
        }
        EXPECT_GT(pola["a_1"].gora, wymiar);
        EXPECT_GT(pola["a_2"].gora, wymiar);
        EXPECT_GT(pola["a_{BC}"].gora, caly);
        // The triangle's own side a shows no caption: its length stands on the dimension line.
        EXPECT_EQ(o.etykiety.count("a" + n), 0u);
        EXPECT_NEAR(srodek(pola["a_1"]), (na_ekranie(o, C).x + na_ekranie(o, D).x) / 2, 4);
        EXPECT_NEAR(srodek(pola["a_2"]), (na_ekranie(o, D).x + na_ekranie(o, B).x) / 2, 4);
        EXPECT_NEAR(srodek(pola["a_{BC}"]), (na_ekranie(o, C).x + na_ekranie(o, B).x) / 2, 4);
        // D above the base, inside.
        EXPECT_LT(pola["D"].dol, podstawa);
    }
    for (const auto& [nazwa, e] : o.etykiety)
        EXPECT_EQ(nazwa.find("_2"), nazwa.rfind("a_2", 0) == 0 ? 1u : std::string::npos) << nazwa;
}

TEST(GeoGebraXml, KonstrukcjaBezFigurToBlad)
{
    EXPECT_EQ(wspolne::rzucony([] { tresc_geogebra(Konstrukcja("pusta.zir", {})); }).kod, KOD_PLIKU);
}

// --- The archive -------------------------------------------------------------

struct Wpis {
    std::string nazwa;
    std::string tresc;
    zip_uint16_t metoda = 0;
    std::time_t czas = 0;
};

std::vector<Wpis> wpisy_zip(const std::string& archiwum)
{
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* zrodlo = zip_source_buffer_create(archiwum.data(), archiwum.size(), 0, &e);
    zip_t* zip = zrodlo == nullptr ? nullptr : zip_open_from_source(zrodlo, ZIP_RDONLY | ZIP_CHECKCONS, &e);
    std::vector<Wpis> wynik;
    if (zip == nullptr) {
        ADD_FAILURE() << "nie archiwum ZIP: " << zip_error_strerror(&e);
        zip_source_free(zrodlo);
        zip_error_fini(&e);
        return wynik;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t s;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &s);
        Wpis w{s.name, std::string(s.size, '\0'), s.comp_method, s.mtime};
        zip_file_t* plik = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(plik, w.tresc.data(), s.size), static_cast<zip_int64_t>(s.size));
        zip_fclose(plik);
        wynik.push_back(w);
    }
    zip_close(zip);
    zip_error_fini(&e);
    return wynik;
}

// The same text gives the same bytes whatever the time zone and the clock:
// the entry's date is fixed, not the moment of writing.
TEST(GeoGebraArchiwum, JedenWpisGeogebraXmlZawszeTeSameBajty)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<geogebra format=\"4.0\"/>\n";
    const char* const strefa = std::getenv("TZ");
    const std::string poprzednia = strefa == nullptr ? "" : strefa;
    std::vector<std::string> archiwa;
    for (const char* tz : {"UTC", "Pacific/Kiritimati", "America/Adak"}) {
        setenv("TZ", tz, 1);
        tzset();
        archiwa.push_back(archiwum_ggb(xml));
    }
    if (strefa == nullptr)
        unsetenv("TZ");
    else
        setenv("TZ", poprzednia.c_str(), 1);
    tzset();
    EXPECT_EQ(archiwa[0], archiwa[1]);
    EXPECT_EQ(archiwa[0], archiwa[2]);
    const std::vector<Wpis> w = wpisy_zip(archiwa[0]);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].nazwa, "geogebra.xml");
    EXPECT_EQ(w[0].tresc, xml);
    EXPECT_EQ(w[0].metoda, ZIP_CM_DEFLATE);
    const std::tm* czas = std::localtime(&w[0].czas);
    EXPECT_EQ(czas->tm_year + 1900, 2000);
}

// --- The command line and the real GeoGebra -----------------------------------

Przebieg trojkaty(std::vector<std::string> argumenty, const fs::path& folder)
{
    argumenty.insert(argumenty.begin(), PROGRAM);
    return wspolne::wykonaj(argumenty, folder);
}

class ZapiszGgb : public wspolne::FolderTymczasowy {
protected:
    ZapiszGgb() { skopiuj_katalog(); }
};

// --format zir,ggb writes both, the .zir as without it, the .ggb holding
// geogebra.xml of the same construction; bad arguments write nothing.
TEST_F(ZapiszGgb, ObokPlikowZirIZamiast)
{
    const Przebieg zir = trojkaty({"zapisz", "57", "--podstawy", "4,4,6"}, folder());
    ASSERT_EQ(zir.kod, 0) << zir.bledy;
    std::map<std::string, std::string> same_zir;
    for (const std::string& nazwa : wpisy()) {
        if (nazwa != "Dane")
            same_zir[nazwa] = wspolne::czytaj(folder() / nazwa);
    }
    for (const auto& [nazwa, tresc] : same_zir)
        fs::remove(folder() / nazwa);

    const Przebieg oba = trojkaty({"zapisz", "57", "--podstawy", "4,4,6", "--format", "zir,ggb"}, folder());
    ASSERT_EQ(oba.kod, 0) << oba.bledy;
    EXPECT_EQ(oba.wyjscie,
              zir.wyjscie
                  + "trojkat_57_trapez.ggb\ntrapezy_prostok_od_trojk_57.ggb\n"
                    "rownolegl_od_trojk_57.ggb\n");
    for (const Konstrukcja& k : konstrukcje(katalog(), TrojkatZFigurami{57, {4, 4, 6}})) {
        EXPECT_EQ(wspolne::czytaj(folder() / k.nazwa_pliku), same_zir[k.nazwa_pliku]);
        const std::string ggb = k.nazwa_pliku.substr(0, k.nazwa_pliku.size() - 4) + ".ggb";
        const std::vector<Wpis> w = wpisy_zip(wspolne::czytaj(folder() / ggb));
        ASSERT_EQ(w.size(), 1u) << ggb;
        EXPECT_EQ(w[0].tresc, tresc_geogebra(k)) << ggb;
    }

    const Przebieg jeden = trojkaty({"zapisz", "973", "--format", "ggb"}, folder());
    EXPECT_EQ(jeden.kod, 0) << jeden.bledy;
    EXPECT_EQ(jeden.wyjscie, "trojkat_973.ggb\n");

    // One triangle alone in both kinds: one construction, its .zir and its .ggb.
    const Przebieg sam = trojkaty({"zapisz", "973", "--format", "zir,ggb"}, folder());
    ASSERT_EQ(sam.kod, 0) << sam.bledy;
    EXPECT_EQ(sam.wyjscie, "trojkat_973.zir\ntrojkat_973.ggb\n");
    const Konstrukcja k = konstrukcja_trojkata(oblicz_boki_wys(katalog(), 973), 973);
    EXPECT_EQ(wspolne::czytaj(folder() / "trojkat_973.zir"), tresc_zir(k));
    const std::vector<Wpis> w = wpisy_zip(wspolne::czytaj(folder() / "trojkat_973.ggb"));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].tresc, tresc_geogebra(k));
}

TEST_F(ZapiszGgb, BledneArgumentyNicNieZapisuja)
{
    const struct {
        std::vector<std::string> argumenty;
        int kod;
        const char* komunikat;
    } przypadki[] = {
        {{"zapisz", "1", "2", "--format", "pdf"}, 2, "Nieznany format plikow \"pdf\""},
        {{"zapisz", "1", "2", "--format", "zir,"}, 2, "Nieznany format plikow \"\""},
        {{"zapisz", "1", "2", "--format", "GGB"}, 2, "Nieznany format plikow \"GGB\""},
        {{"zapisz", "1", "2", "--format", "ggb", "--format", "zir"}, 2, "wiecej niz raz"},
        {{"zapisz", "--format", "zir,ggb"}, 2, "numeru trojkata N, dwoch numerow"},
        {{"zapisz", "974", "--format", "ggb"}, 2, "poza zakresem"},
        {{"zapisz", "1", "2", "3", "--format", "ggb"}, 2, "dwoch numerow"},
        {{"zapisz", "1", "--podstawy", "2147483647,0,0", "--format", "ggb"}, 2, "Gorna podstawa 2147483647"},
        {{"rysuj", "1", "2", "--format", "ggb"}, 2, "nie dotyczy polecenia rysuj"},
        {{"zapisz", "1", "2", "--format", "ggb", "--katalog", "brak"},
         1,
         "Nie zapisano pliku brak/trojkat_1_2.ggb: nie ma takiego katalogu"},
    };
    for (const auto& p : przypadki) {
        std::string opis;
        for (const std::string& a : p.argumenty)
            opis += a + " ";
        SCOPED_TRACE(opis);
        const Przebieg w = trojkaty(p.argumenty, folder());
        EXPECT_EQ(w.kod, p.kod);
        EXPECT_EQ(w.wyjscie, "");
        EXPECT_NE(w.bledy.find(p.komunikat), std::string::npos) << w.bledy;
        EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << w.bledy;
        EXPECT_EQ(wpisy(), (std::set<std::string>{"Dane"}));
    }
}

// The values GeoGebra printed with --regressionFile: "Type label = Command[...] == value"
// for each dependent object; a polygon's outputs but the last are listed by
// type and label before its line, which names the last one and gives the
// area, and the sides' lengths follow in the outputs' order.
Miary wartosci_geogebry(const std::string& raport)
{
    Miary m;
    std::vector<std::string> wyjscia;
    std::vector<std::string> w = wspolne::linie(raport);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::size_t rowne = w[i].find(" == ");
        const std::size_t spacja = w[i].find(' ');
        if (rowne == std::string::npos && w[i].find(" = ") != std::string::npos) {
            wyjscia.clear();  // a free object or a text
            continue;
        }
        if (rowne == std::string::npos) {
            // "Segment c_1": an output named before its command's line.
            if (spacja != std::string::npos && w[i].find(' ', spacja + 1) == std::string::npos
                && w[i].find('=') == std::string::npos)
                wyjscia.push_back(w[i].substr(spacja + 1));
            continue;
        }
        const double wartosc = std::stod(w[i].substr(rowne + 4));
        const std::size_t koniec = w[i].find(" = ");
        wyjscia.push_back(w[i].substr(spacja + 1, koniec - spacja - 1));
        if (w[i].find("= Polygon[") != std::string::npos) {
            m[wyjscia[0]] = wartosc;
            for (std::size_t k = 1; k < wyjscia.size() && i + 1 < w.size(); ++k)
                m[wyjscia[k]] = std::stod(w[++i]);
        } else {
            m[wyjscia.back()] = wartosc;
        }
        wyjscia.clear();
    }
    return m;
}

bool jest_program(const std::string& nazwa)
{
    return wspolne::uruchom("command -v " + nazwa + " > /dev/null").second == 0;
}

// Each file the command line writes, opened once in GeoGebra 4.0 on a virtual
// screen: every polygon's area and perimeter, every segment's length and the
// right angles as the model has them. A fresh home folder each time, as on CI.
TEST_F(ZapiszGgb, GeoGebraMierzyToCoModel)
{
    if (!jest_program("geogebra") || !jest_program("xvfb-run"))
        GTEST_SKIP() << "brak geogebra albo xvfb-run (bash narzedzia/testuj.sh je instaluje)";
    const struct {
        std::vector<std::string> argumenty;
        std::vector<PlikModelu> model;
    } zapisy[] = {
        // The smallest and the largest (three-digit sides) side by side.
        {{"zapisz", "1", "973", "--format", "ggb"}, model_dwoch(1, 973)},
        {{"zapisz", "57", "--format", "ggb"}, model_jednego(57)},
        {{"zapisz", "1", "--podstawy", "1,2,3", "--format", "ggb"}, model_trzech(1, 1, 2, 3)},
        // A zero upper base: the right trapezoid over a2 is its right triangle.
        {{"zapisz", "973", "--podstawy", "250,100,0", "--format", "ggb"}, model_trzech(973, 250, 100, 0)},
    };
    for (const auto& z : zapisy) {
        const Przebieg w = trojkaty(z.argumenty, folder());
        ASSERT_EQ(w.kod, 0) << w.bledy;
        for (const PlikModelu& plik : z.model) {
            SCOPED_TRACE(plik.nazwa);
            const wspolne::Folder dom;
            const fs::path raport = dom.sciezka() / "raport.txt";
            const std::string java =
                "-Duser.home=" + dom.sciezka().string() + " -Djava.io.tmpdir=" + dom.sciezka().string();
            const Przebieg g =
                wspolne::wykonaj({"env", "HOME=" + dom.sciezka().string(), "JAVA_TOOL_OPTIONS=" + java, "timeout",
                                  "300", "xvfb-run", "-a", "geogebra", "--showSplash=false",
                                  "--regressionFile=" + raport.string(), (folder() / plik.nazwa).string()},
                                 folder());
            ASSERT_EQ(g.kod, 0) << g.bledy;
            ASSERT_TRUE(fs::exists(raport)) << g.bledy;
            porownaj(plik.miary, wartosci_geogebry(wspolne::czytaj(raport)));
        }
    }
}

}  // namespace
