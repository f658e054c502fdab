// geogebra.xml: the figures at true size and a view that shows them whole.
#include "geogebra/geogebra.h"

#include "eksport/eksport.h"
#include "jezyki/jezyki.h"

#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The window the file asks for (it fits a 1366 x 768 screen) and the drawing
// pane GeoGebra 4.0 leaves in it beside its algebra view.
constexpr int OKNO_SZEROKOSC = 1100;
constexpr int OKNO_WYSOKOSC = 720;
constexpr double WIDOK_SZEROKOSC = 800;
constexpr double WIDOK_WYSOKOSC = 580;

// The drawing pane with the algebra view on its left, the tools above and the
// input line below, as GeoGebra starts, but no axes and no grid.
const char* const PERSPEKTYWA =
    "\t<perspectives>\n\t<perspective id=\"tmp\">\n"
    "\t\t<panes>\n\t\t\t<pane location=\"\" divider=\"0.25\" orientation=\"1\"/>\n\t\t</panes>\n"
    "\t\t<views>\n"
    "\t\t\t<view id=\"1\" visible=\"true\" inframe=\"false\" stylebar=\"false\" "
    "location=\"1\" size=\"820\" window=\"100,100,600,400\"/>\n"
    "\t\t\t<view id=\"2\" visible=\"true\" inframe=\"false\" stylebar=\"false\" "
    "location=\"3\" size=\"270\" window=\"100,100,250,400\"/>\n"
    "\t\t</views>\n"
    "\t\t<toolbar show=\"true\" position=\"1\" help=\"false\"/>\n"
    "\t\t<input show=\"true\" cmd=\"true\" top=\"false\"/>\n"
    "\t\t<show axes=\"false\" grid=\"false\"/>\n"
    "\t</perspective>\n\t</perspectives>\n";

// GeoGebra's default text, in pixels: a character at most this wide, the
// distance between two lines' baselines, and how far a line reaches above its
// baseline (a text hangs from its first line's baseline).
constexpr double ZNAK = 7.5;
constexpr double WIERSZ = 18;
constexpr double NAD_LINIA = 14;
// Room kept free, in pixels: around everything (labels stand out of the
// figures), between the texts and the figures, and half the gap between the
// two figures (wide enough for the label of a side that faces the other).
constexpr double MARGINES = 30;
constexpr double NAD_FIGURA = 30 + NAD_LINIA;  // a line more: a short top side's label stands past its letters
constexpr double POL_PRZERWY = 45;
// Under a triangle's base, pixels: its parts' dimension line, the whole
// base's a caption's row lower, each with ticks ZNACZNIK long across its
// ends, and the captions under them.
constexpr double WYMIAR_CZESCI = 10;
constexpr double WYMIAR_CALEJ = WYMIAR_CZESCI + 28;
constexpr double ZNACZNIK = 8;
constexpr double POD_PODSTAWA = WYMIAR_CALEJ + 26;

// The .zir titles (plain letters, which the .zir files keep) as a teacher
// writes them.
struct Tytul {
    const char* zir;
    const char* polski;
};
constexpr Tytul TYTULY[] = {
    {"Trojkat_", "Tr\u00f3jk\u0105t "},
    {"Trapez roznor.", "Trapez r\u00f3\u017cnoramienny"},
    {"Trapez_", "Trapez prostok\u0105tny "},
    {"Rownol_", "R\u00f3wnoleg\u0142obok "},
};

// One blank each side of every '=' ("b =25" and "48= 63" are the .zir's
// spacing, which that file keeps), none at the end.
std::string rowno_odstepy(const std::string& linia)
{
    std::string wynik;
    for (std::size_t i = 0; i < linia.size(); ++i) {
        if (linia[i] != '=') {
            wynik += linia[i];
            continue;
        }
        wynik.erase(wynik.find_last_not_of(' ') + 1);
        wynik += " = ";
        while (i + 1 < linia.size() && linia[i + 1] == ' ')
            ++i;
    }
    wynik.erase(wynik.find_last_not_of(' ') + 1);
    return wynik;
}

// The lines of one side's texts, in file order, the title in Polish letters.
// GeoGebra takes '_' in a text as the start of a subscript, so it becomes a
// blank; the blanks that end a .zir line go.
std::vector<std::string> opis(const Konstrukcja& k, int strona)
{
    std::vector<std::string> linie;
    for (const Element& e : k.elementy) {
        if (e.rodzaj != Element::Rodzaj::tekst || e.strona != strona)
            continue;
        std::string linia = e.tresc;
        for (const auto& [zir, polski] : TYTULY) {
            if (linie.empty() && linia.compare(0, std::string(zir).size(), zir) == 0) {
                linia = polski + linia.substr(std::string(zir).size());
                break;
            }
        }
        std::replace(linia.begin(), linia.end(), '_', ' ');
        linie.push_back(rowno_odstepy(linia));
    }
    return linie;
}

std::string xml_tekst(const std::string& tekst)
{
    return w_znacznikach(tekst, {Odstepy::odwolaniami, false});
}

// The .zir's right triangle is its left one's mirror image; here it stands
// as every drawing of the program has it: C on the left, B on the right.
Wielokat jak_na_rysunkach(Wielokat w)
{
    const auto x = [&w](const std::string& nazwa) {
        const auto p =
            std::find_if(w.punkty.begin(), w.punkty.end(), [&](const Wielokat::Punkt& q) { return q.nazwa == nazwa; });
        return p == w.punkty.end() ? std::int64_t{0} : p->x;
    };
    if (w.rogi != 3 || x("B") >= x("C"))
        return w;
    std::int64_t prawy = 0;
    for (const Wielokat::Punkt& p : w.punkty)
        prawy = std::max(prawy, p.x);
    for (Wielokat::Punkt& p : w.punkty)
        p.x = prawy - p.x;
    return w;
}

struct Strona {
    Wielokat figura;
    std::vector<std::string> opis;
    std::int64_t szerokosc = 0;  // in catalogue units
    double szerokosc_opisu = 0;  // in pixels
};

Strona strona(const Konstrukcja& k, int s)
{
    Strona st{jak_na_rysunkach(k.figury[static_cast<std::size_t>(s)]), opis(k, s)};
    for (const Wielokat::Punkt& p : st.figura.punkty)
        st.szerokosc = std::max(st.szerokosc, p.x);
    for (const std::string& linia : st.opis)
        st.szerokosc_opisu = std::max(st.szerokosc_opisu, ZNAK * static_cast<double>(linia.size()));
    return st;
}

// Where everything stands: one scale for both figures (pixels a unit), the
// half gap between them in whole units (so that every corner stays a whole
// number), and where the texts hang.
struct Widok {
    double skala = 1;
    std::int64_t przerwa = 1;
    double x_zero = 0;  // pixels from the pane's left edge to x = 0
    double y_zero = 0;  // pixels from the pane's top edge to y = 0
    double opis_lewy_x = 0;
    double opis_y = 0;
};

struct Wymiary {
    std::int64_t przerwa;
    double lewo, prawo, dol, gora;  // in units
};

// The first figure stands left of x = -gap, the second right of +gap; each
// side as wide as its figure or its text, whichever is wider.
Wymiary wymiary(const std::vector<Strona>& strony, std::size_t wiersze, double wysokosc, double skala)
{
    const auto przerwa = static_cast<std::int64_t>(std::ceil(POL_PRZERWY / skala));
    const double g = static_cast<double>(przerwa);
    const auto szerokosc = [skala](const Strona& s) {
        return std::max(static_cast<double>(s.szerokosc), s.szerokosc_opisu / skala);
    };
    return {przerwa, -g - szerokosc(strony.front()), strony.size() > 1 ? g + szerokosc(strony[1]) : -g,
            -(MARGINES + POD_PODSTAWA) / skala,
            wysokosc + (NAD_FIGURA + NAD_LINIA + WIERSZ * static_cast<double>(wiersze - 1)) / skala};
}

bool miesci_sie(const Wymiary& w, double skala)
{
    return (w.prawo - w.lewo) * skala <= WIDOK_SZEROKOSC - 2 * MARGINES
        && (w.gora - w.dol) * skala <= WIDOK_WYSOKOSC - 2 * MARGINES;
}

Widok widok(const std::vector<Strona>& strony)
{
    std::size_t wiersze = 1;
    double h = 0;
    for (const Strona& s : strony) {
        wiersze = std::max(wiersze, s.opis.size());
        for (const Wielokat::Punkt& pt : s.figura.punkty)
            h = std::max(h, static_cast<double>(pt.y));
    }
    // The largest scale at which everything fits, found by halving (the
    // whole-unit gap makes the fit a step function of the scale).
    double mala = 1e-6, duza = 1e4;
    for (int i = 0; i < 100; ++i) {
        const double srodek = std::sqrt(mala * duza);
        (miesci_sie(wymiary(strony, wiersze, h, srodek), srodek) ? mala : duza) = srodek;
    }
    Widok v;
    v.skala = mala;
    const Wymiary w = wymiary(strony, wiersze, h, v.skala);
    v.przerwa = w.przerwa;
    v.x_zero = WIDOK_SZEROKOSC / 2 - (w.lewo + w.prawo) / 2 * v.skala;
    v.y_zero = WIDOK_WYSOKOSC / 2 + (w.dol + w.gora) / 2 * v.skala;
    v.opis_lewy_x = w.lewo;
    v.opis_y = w.gora - NAD_LINIA / v.skala;
    return v;
}

std::string liczba(double x)
{
    char bufor[32];
    static_cast<void>(std::snprintf(bufor, sizeof bufor, "%.10g", x));  // 32 bytes hold any %.10g
    return bufor;
}

// What GeoGebra shows beside an object: the sheets' text as its caption
// (GeoGebra 4.0 has no %v in a caption, so the value is written in).
std::string podpis(const std::string& tekst)
{
    return "<labelMode val=\"3\"/><caption val=\"" + xml_tekst(tekst) + "\"/>";
}

std::string pokaz(bool etykieta)
{
    return std::string("<show object=\"true\" label=\"") + (etykieta ? "true" : "false") + "\"/>";
}

std::string polecenie(const char* nazwa, const std::vector<std::string>& wejscie,
                      const std::vector<std::string>& wyjscie)
{
    std::string wynik = std::string("<command name=\"") + nazwa + "\"><input";
    for (std::size_t i = 0; i < wejscie.size(); ++i)
        wynik += " a" + std::to_string(i) + "=\"" + xml_tekst(wejscie[i]) + "\"";
    wynik += "/><output";
    for (std::size_t i = 0; i < wyjscie.size(); ++i)
        wynik += " a" + std::to_string(i) + "=\"" + xml_tekst(wyjscie[i]) + "\"";
    return wynik + "/></command>\n";
}

// GeoGebra 4.0 writes a label's baseline from a point 4 px right of a point
// and 4 px above it, or 16 px off a segment's middle to the left of its way
// (outside a polygon turned counterclockwise), the text going right and up
// from there. Each label is moved by an offset so that its box (a character
// ZNAK wide at most, NAD_LINIA above the baseline, POD_LINIA below for the
// subscripts) stands clear of its point or line, ODSUNIECIE away on the side
// it faces; a label that would still touch another or a line is not shown
// (the figure is then too small for it; the text beside gives its value).
constexpr double ODSUNIECIE = 5;
constexpr double POD_LINIA = 4;

struct Piksel {
    double x = 0;
    double y = 0;
};

// A label's outline in pixels.
struct Obrys {
    double lewo, prawo, gora, dol;
    bool nachodzi(const Obrys& r) const
    {
        return lewo < r.prawo + 1 && r.lewo < prawo + 1 && gora < r.dol + 1 && r.gora < dol + 1;
    }
};

// A label placed: the offset GeoGebra takes and the box it then fills, in
// the figure's pixels (y down).
struct Polozenie {
    std::string przesuniecie;
    Obrys obrys{};
    bool widoczna = true;
};

// A caption's width: a subscript's '_' is not drawn.
double szerokosc_podpisu(const std::string& podpis)
{
    return ZNAK
        * static_cast<double>(podpis.size() - static_cast<std::size_t>(std::count(podpis.begin(), podpis.end(), '_')));
}

// The box w wide whose text GeoGebra starts at `kotwica`, moved to stand
// `ODSUNIECIE` (and `dalej`) from `od` in the direction `u` (a unit vector).
Polozenie polozenie(Piksel od, Piksel u, Piksel kotwica, double w, double dalej = 0)
{
    const double h = NAD_LINIA + POD_LINIA;
    const double d = ODSUNIECIE + dalej + std::abs(u.x) * w / 2 + std::abs(u.y) * h / 2;
    const Piksel srodek{od.x + d * u.x, od.y + d * u.y};
    const long x = std::lround(srodek.x - (kotwica.x + w / 2));
    const long y = std::lround(srodek.y - (kotwica.y - NAD_LINIA + h / 2));
    Polozenie p;
    p.przesuniecie = "<labelOffset x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    const double lewo = kotwica.x + static_cast<double>(x), linia = kotwica.y + static_cast<double>(y);
    p.obrys = {lewo, lewo + w, linia - NAD_LINIA, linia + POD_LINIA};
    return p;
}

Piksel jednostkowy(double x, double y)
{
    const double d = std::hypot(x, y);
    return d > 0 ? Piksel{x / d, y / d} : Piksel{0, 1};
}

// Does the segment a-b pass through the box?
bool przecina(const Obrys& r, Piksel a, Piksel b)
{
    return odcinek_w_prostokacie(r.lewo, r.gora, r.prawo, r.dol, a.x, a.y, b.x, b.y);
}

// A segment's caption "b = 25" beside its middle, outside (inside with
// `do_srodka`): a and b in the figure's pixels. Beside a side shorter than
// the caption and its corners' letters, a line farther out, past the
// letters; `rzad` lines farther still (the whole base under its parts).
Polozenie przy_odcinku(Piksel a, Piksel b, const std::string& podpis, bool do_srodka = false, double t = 0.5,
                       int rzad = -1)
{
    const Piksel n = jednostkowy(a.y - b.y, b.x - a.x);  // GeoGebra's normal
    const Piksel u = do_srodka ? Piksel{-n.x, -n.y} : n;
    const double w = szerokosc_podpisu(podpis);
    // The base's parts and the whole base stand in rows of their own.
    const bool krotki = rzad < 0 && std::hypot(b.x - a.x, b.y - a.y) < w + 4 * ZNAK;
    const Piksel srodek{(a.x + b.x) / 2, (a.y + b.y) / 2}, przy{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    return polozenie(przy, u, {srodek.x + 16 * n.x, srodek.y + 16 * n.y}, w,
                     (krotki ? NAD_LINIA : 0) + std::max(rzad, 0) * (WIERSZ + POD_LINIA));
}

// A figure's names as GeoGebra gets them (the right figure's primed, so
// that no '_1' or '_2' reads as the base's parts a₁ and a₂), what it
// shows beside each (the sheets' text), and its corners counterclockwise:
// GeoGebra then writes the sides' lengths outside the figure.
struct Nazwy {
    std::vector<std::string> punkty;
    std::vector<std::string> boki;           // reversed with the corners: side i joins the corners n-1-i and n-i
    std::vector<std::string> podpisy_bokow;  // "b = 25", in the order of boki
    std::vector<std::size_t> rogi;
};

Nazwy nazwy(const Wielokat& w, const std::string& indeks)
{
    Nazwy n;
    n.punkty.resize(w.punkty.size());
    std::transform(w.punkty.begin(), w.punkty.end(), n.punkty.begin(),
                   [&](const Wielokat::Punkt& p) { return p.nazwa + indeks; });
    // Labels are unique in a construction: the second side of the same name
    // (a parallelogram's opposite side) takes the next free letter, its
    // caption the sheet's name.
    char wolna = 'a';
    for (const std::string& bok : w.boki)
        wolna = std::max(wolna, static_cast<char>(bok[0] + 1));
    for (std::size_t i = 0; i < w.boki.size(); ++i) {
        const std::string& bok = w.boki[i];
        const auto dotad = w.boki.begin() + static_cast<std::ptrdiff_t>(i);
        const bool powtorzony = std::find(w.boki.begin(), dotad, bok) != dotad;
        n.boki.push_back((powtorzony ? std::string(1, wolna++) : bok) + indeks);
        const Wielokat::Punkt &p = w.punkty[i], &q = w.punkty[(i + 1) % w.rogi];
        n.podpisy_bokow.push_back(bok + " = "
                                  + std::to_string(std::llround(std::hypot(double(q.x - p.x), double(q.y - p.y)))));
    }
    for (std::size_t i = 0; i < w.rogi; ++i)
        n.rogi.push_back(i);
    std::int64_t podwojone_pole = 0;
    for (std::size_t i = 0; i < w.rogi; ++i) {
        const Wielokat::Punkt &p = w.punkty[i], &q = w.punkty[(i + 1) % w.rogi];
        podwojone_pole += p.x * q.y - q.x * p.y;
    }
    if (podwojone_pole < 0) {
        std::reverse(n.rogi.begin() + 1, n.rogi.end());
        std::reverse(n.boki.begin(), n.boki.end());
        std::reverse(n.podpisy_bokow.begin(), n.podpisy_bokow.end());
    }
    return n;
}

// Where a figure's labels stand, and what they must keep clear of: its
// points and lines in pixels from the origin, y down.
struct Etykiety {
    std::vector<Piksel> punkty;
    std::vector<std::pair<Piksel, Piksel>> linie;
    std::vector<Polozenie> przy_punktach, przy_bokach;
    Polozenie wysokosci;
    // A triangle's base parts a₁ = CD and a₂ = DB, each from one end of the
    // base to the foot in the base side's own direction, then the whole
    // base; their dimension lines' rows under it (pixels) and captions.
    std::vector<std::pair<std::size_t, std::size_t>> czesci;
    std::vector<double> rzedy_czesci;
    std::vector<std::string> nazwy_czesci, podpisy_czesci;
    std::vector<Polozenie> przy_czesciach;
    bool obok_innej = false;  // one of two figures side by side
};
// Each label with its places in order of preference.
using Kolejnosc = std::vector<std::pair<Polozenie*, std::vector<Polozenie>>>;

// A corner's letter outside along the bisector, turned towards the side (the
// two corners of a short side keep apart), else along it; the foot's letter
// below the base, on the side away from its middle first.
void miejsca_liter(const Wielokat& w, Etykiety& et, Kolejnosc& kolejnosc)
{
    const std::vector<Piksel>& e = et.punkty;
    for (std::size_t i = 0; i < w.punkty.size(); ++i) {
        const double szer = szerokosc_podpisu(w.punkty[i].nazwa);
        const Piksel kotwica{e[i].x + 4, e[i].y - 4};
        if (i < w.rogi) {
            const Piksel q = e[(i + w.rogi - 1) % w.rogi], r = e[(i + 1) % w.rogi];
            const Piksel u1 = jednostkowy(q.x - e[i].x, q.y - e[i].y), u2 = jednostkowy(r.x - e[i].x, r.y - e[i].y);
            kolejnosc.push_back({&et.przy_punktach[i],
                                 {polozenie(e[i], jednostkowy(-2 * (u1.x + u2.x), -(u1.y + u2.y)), kotwica, szer),
                                  polozenie(e[i], jednostkowy(-(u1.x + u2.x), -(u1.y + u2.y)), kotwica, szer)}});
            continue;
        }
        std::size_t podstawa = 0;
        while (podstawa + 1 < et.linie.size()
               && !przecina({e[i].x - 0.5, e[i].x + 0.5, e[i].y - 0.5, e[i].y + 0.5}, et.linie[podstawa].first,
                            et.linie[podstawa].second))
            ++podstawa;
        const double srodek = (et.linie[podstawa].first.x + et.linie[podstawa].second.x) / 2;
        const double zwrot = e[i].x < srodek ? -0.6 : 0.6;
        std::vector<Polozenie> miejsca = {polozenie(e[i], {zwrot, 0.8}, kotwica, szer),
                                          polozenie(e[i], {-zwrot, 0.8}, kotwica, szer)};
        // A triangle's D inside, above its base's parts, as on the sheets,
        // on C's side: the right angle's square stands on B's.
        if (w.rogi == 3)
            miejsca.insert(miejsca.begin(), polozenie(e[i], {-0.6, -0.8}, kotwica, szer));
        kolejnosc.push_back({&et.przy_punktach[i], miejsca});
    }
}

// The height's caption as the sheets write it: a triangle's hₐ.
std::string podpis_wysokosci(const Wielokat& w)
{
    const std::int64_t h = w.punkty[w.wysokosc_od_do[0]].y - w.punkty[w.wysokosc_od_do[1]].y;
    return (w.rogi == 3 ? "h_a" : w.wysokosc) + " = " + std::to_string(h);
}

// A triangle's base (the side named "a") split at the foot of its height:
// the parts from each end to the foot, in the side's direction.
void czesci_podstawy(const Wielokat& w, const Nazwy& n, Etykiety& et)
{
    if (w.rogi != 3 || w.wysokosc.empty())
        return;
    const std::size_t stopa = w.wysokosc_od_do[1];
    for (std::size_t i = 0; i < n.boki.size(); ++i) {
        const std::size_t a = n.rogi[i], b = n.rogi[(i + 1) % n.rogi.size()];
        if (w.punkty[a].y != w.punkty[stopa].y || w.punkty[b].y != w.punkty[stopa].y)
            continue;
        et.czesci = {{a, stopa}, {stopa, b}, {a, b}};
        et.rzedy_czesci = {WYMIAR_CZESCI, WYMIAR_CZESCI, WYMIAR_CALEJ};
        // C is on the left: the part from C is a₁.
        const bool od_c = w.punkty[a].x < w.punkty[b].x;
        et.nazwy_czesci = {od_c ? "a_1" : "a_2", od_c ? "a_2" : "a_1", "a_{BC}"};
        for (std::size_t k = 0; k < et.czesci.size(); ++k) {
            const auto [p, q] = et.czesci[k];
            et.podpisy_czesci.push_back(et.nazwy_czesci[k].substr(0, k < 2 ? 3 : 1) + " = "
                                        + std::to_string(std::llabs(w.punkty[p].x - w.punkty[q].x)));
            // The dimension line and its ticks are lines no caption may stand on.
            const Piksel o{0, et.rzedy_czesci[k]};
            const Piksel pp{et.punkty[p].x, et.punkty[p].y + o.y}, qq{et.punkty[q].x, et.punkty[q].y + o.y};
            et.linie.emplace_back(pp, qq);
            for (const Piksel& r : {pp, qq})
                et.linie.emplace_back(Piksel{r.x, r.y - ZNACZNIK / 2}, Piksel{r.x, r.y + ZNACZNIK / 2});
        }
        et.przy_czesciach.resize(3);
        return;
    }
}

// The sides' lengths and the height's; a triangle's base parts under the
// base, the whole base a line under them, as on the sheets.
void miejsca_dlugosci(const Wielokat& w, const Nazwy& n, Etykiety& et, Kolejnosc& kolejnosc)
{
    const std::vector<Piksel>& e = et.punkty;
    czesci_podstawy(w, n, et);
    for (std::size_t k = 0; k < et.czesci.size(); ++k) {
        const double o = et.rzedy_czesci[k];
        const Piksel a = e[et.czesci[k].first], b = e[et.czesci[k].second];
        kolejnosc.push_back({&et.przy_czesciach[k],
                             {przy_odcinku({a.x, a.y + o}, {b.x, b.y + o}, et.podpisy_czesci[k], false, 0.5, 0)}});
    }
    for (std::size_t i = 0; i < n.boki.size(); ++i) {
        // A right trapezoid's upright side faces the other figure across the
        // gap: its label inside. Else outside at its middle, off it, inside.
        const Piksel a = e[n.rogi[i]], b = e[n.rogi[(i + 1) % n.rogi.size()]];
        const bool pionowy = et.obok_innej && a.x == b.x;
        const std::string& tekst = n.podpisy_bokow[i];
        const bool podstawa = !et.czesci.empty()
            && (n.rogi[i] == et.czesci[0].first && n.rogi[(i + 1) % n.rogi.size()] == et.czesci[1].second);
        const std::vector<Polozenie> miejsca = {
            przy_odcinku(a, b, tekst, pionowy), przy_odcinku(a, b, tekst, pionowy, 0.35),
            przy_odcinku(a, b, tekst, pionowy, 0.65), przy_odcinku(a, b, tekst, !pionowy)};
        // An upper base of 0 is no side to name; a triangle's base is named
        // on its dimension line.
        if (std::hypot(b.x - a.x, b.y - a.y) > 0 && !podstawa)
            kolejnosc.push_back({&et.przy_bokach[i], miejsca});
        else
            et.przy_bokach[i].widoczna = false;
    }
    if (!w.wysokosc.empty()) {
        // The height's on either side of it, at its middle or off it.
        const std::size_t od = w.wysokosc_od_do[0], do_ = w.wysokosc_od_do[1];
        static const double T[] = {0.5, 0.5, 0.35, 0.35, 0.65, 0.65, 0.2, 0.2, 0.8, 0.8};
        std::vector<Polozenie> miejsca(std::size(T));
        for (std::size_t k = 0; k < miejsca.size(); ++k)
            miejsca[k] = przy_odcinku(e[od], e[do_], podpis_wysokosci(w), k % 2 == 1, T[k]);
        kolejnosc.push_back({&et.wysokosci, miejsca});
    }
}

// Every label's place: corners' letters first, then the sides' lengths, the
// height's, the foot's letter; each at its first place clear of the lines and
// of the labels placed before, the other figure's too (`zajete`), else hidden.
Etykiety etykiety(const Wielokat& w, const Nazwy& n, std::int64_t przesuniecie_x, double skala, bool obok_innej,
                  std::vector<Obrys>& zajete)
{
    Etykiety et;
    et.obok_innej = obok_innej;
    et.punkty.resize(w.punkty.size());
    std::transform(w.punkty.begin(), w.punkty.end(), et.punkty.begin(), [&](const Wielokat::Punkt& p) {
        return Piksel{static_cast<double>(p.x + przesuniecie_x) * skala, -static_cast<double>(p.y) * skala};
    });
    for (std::size_t i = 0; i < n.rogi.size(); ++i)
        et.linie.emplace_back(et.punkty[n.rogi[i]], et.punkty[n.rogi[(i + 1) % n.rogi.size()]]);
    if (!w.wysokosc.empty())
        et.linie.emplace_back(et.punkty[w.wysokosc_od_do[0]], et.punkty[w.wysokosc_od_do[1]]);
    et.przy_punktach.resize(w.punkty.size());
    et.przy_bokach.resize(n.boki.size());
    Kolejnosc kolejnosc, litery;
    miejsca_liter(w, et, litery);
    miejsca_dlugosci(w, n, et, kolejnosc);
    // The corners' letters lead, the feet's come last.
    kolejnosc.insert(kolejnosc.begin(), litery.begin(), litery.begin() + static_cast<std::ptrdiff_t>(w.rogi));
    kolejnosc.insert(kolejnosc.end(), litery.begin() + static_cast<std::ptrdiff_t>(w.rogi), litery.end());
    for (auto& [etykieta, miejsca] : kolejnosc) {
        *etykieta = miejsca.front();
        etykieta->widoczna = false;
        for (const Polozenie& p : miejsca) {
            const bool na_linii = std::any_of(et.linie.begin(), et.linie.end(),
                                              [&](const auto& l) { return przecina(p.obrys, l.first, l.second); });
            const bool na_etykiecie =
                std::any_of(zajete.begin(), zajete.end(), [&](const Obrys& r) { return p.obrys.nachodzi(r); });
            if (!na_linii && !na_etykiecie) {
                *etykieta = p;
                zajete.push_back(p.obrys);
                break;
            }
        }
    }
    return et;
}

// The right angle at the foot between the height and the base: GeoGebra
// measures from the first arm counterclockwise, so the arm along the base
// comes first when it points right, last when it points left.
std::string kat_prosty(const Wielokat& w, const Nazwy& n, const std::string& indeks)
{
    const std::size_t od = w.wysokosc_od_do[0], do_ = w.wysokosc_od_do[1];
    const Wielokat::Punkt& spodek = w.punkty[do_];
    std::size_t podstawa = 0;
    while (podstawa < w.punkty.size()
           && (podstawa == do_ || w.punkty[podstawa].y != spodek.y || w.punkty[podstawa].x == spodek.x))
        ++podstawa;
    if (podstawa == w.punkty.size())
        return "";
    const bool w_prawo = w.punkty[podstawa].x > spodek.x;
    const std::string kat = "\xCE\xB1" + indeks;  // alpha
    const std::vector<std::string>& p = n.punkty;
    return polecenie("Angle", {w_prawo ? p[podstawa] : p[od], p[do_], w_prawo ? p[od] : p[podstawa]}, {kat})
        + "<element type=\"angle\" label=\"" + kat + "\">" + pokaz(false)
        + "<emphasizeRightAngle val=\"true\"/></element>\n";
}

// A triangle's a₁ = CD, a₂ = DB and the whole base a as the sheets draw
// them: thin dimension lines under the base, each a segment of that length
// (so GeoGebra measures it) with a tick across each end, auxiliary.
std::string wymiary_podstawy(const Etykiety& et, const Nazwy& n, const std::string& indeks, double skala)
{
    const auto pod = [&](std::size_t punkt, double piksele) {
        return n.punkty[punkt] + " + (0, " + liczba(-piksele / skala) + ")";
    };
    const std::string cienka = "<objColor r=\"0\" g=\"0\" b=\"0\" alpha=\"0\"/><lineStyle thickness=\"1\" type=\"0\"/>";
    std::string xml;
    int znacznik = 0;
    for (std::size_t k = 0; k < et.czesci.size(); ++k) {
        const auto [p, q] = et.czesci[k];
        const double o = et.rzedy_czesci[k];
        const std::string nazwa = et.nazwy_czesci[k] + indeks;
        xml += polecenie("Segment", {pod(p, o), pod(q, o)}, {nazwa});
        xml += "<element type=\"segment\" label=\"" + xml_tekst(nazwa) + "\">" + pokaz(et.przy_czesciach[k].widoczna)
            + et.przy_czesciach[k].przesuniecie + podpis(et.podpisy_czesci[k]) + cienka + "</element>\n";
        // The parts share the tick at the foot.
        for (const std::size_t r : {p, q}) {
            if (k == 1 && r == p)
                continue;
            const std::string z = "zn" + indeks + "_{" + std::to_string(++znacznik) + "}";
            xml += polecenie("Segment", {pod(r, o - ZNACZNIK / 2), pod(r, o + ZNACZNIK / 2)}, {z});
            xml += "<element type=\"segment\" label=\"" + xml_tekst(z) + "\">" + pokaz(false) + cienka
                + "<auxiliary val=\"true\"/></element>\n";
        }
    }
    return xml;
}

// One figure: its points, its polygon with the sides' lengths shown, its
// height dashed, the right angle at the foot, its perimeter and its texts.
std::string figura(const Strona& s, const std::string& indeks, std::int64_t przesuniecie_x, double skala, double opis_x,
                   double opis_y, bool obok_innej, std::vector<Obrys>& zajete)
{
    const Wielokat& w = s.figura;
    const Nazwy n = nazwy(w, indeks);
    const Etykiety et = etykiety(w, n, przesuniecie_x, skala, obok_innej, zajete);
    std::string xml;
    for (std::size_t i = 0; i < w.punkty.size(); ++i) {
        const Wielokat::Punkt& p = w.punkty[i];
        xml += "<element type=\"point\" label=\"" + xml_tekst(n.punkty[i]) + "\">" + pokaz(et.przy_punktach[i].widoczna)
            + et.przy_punktach[i].przesuniecie + podpis(p.nazwa) + "<coords x=\"" + std::to_string(p.x + przesuniecie_x)
            + "\" y=\"" + std::to_string(p.y) + "\" z=\"1\"/></element>\n";
    }
    const std::string wielokat = "P" + indeks;
    std::vector<std::string> wyjscie = {wielokat};
    wyjscie.insert(wyjscie.end(), n.boki.begin(), n.boki.end());
    std::vector<std::string> nazwy_rogow(n.rogi.size());
    std::transform(n.rogi.begin(), n.rogi.end(), nazwy_rogow.begin(), [&](std::size_t r) { return n.punkty[r]; });
    xml += polecenie("Polygon", nazwy_rogow, wyjscie);
    xml += "<element type=\"polygon\" label=\"" + wielokat + "\">" + pokaz(false) + "</element>\n";
    for (std::size_t i = 0; i < n.boki.size(); ++i) {
        xml += "<element type=\"segment\" label=\"" + xml_tekst(n.boki[i]) + "\">" + pokaz(et.przy_bokach[i].widoczna)
            + et.przy_bokach[i].przesuniecie + podpis(n.podpisy_bokow[i]) + "</element>\n";
    }
    xml += wymiary_podstawy(et, n, indeks, skala);
    if (!w.wysokosc.empty()) {
        const std::string wysokosc = w.wysokosc + indeks;
        xml += polecenie("Segment", {n.punkty[w.wysokosc_od_do[0]], n.punkty[w.wysokosc_od_do[1]]}, {wysokosc});
        xml += "<element type=\"segment\" label=\"" + xml_tekst(wysokosc) + "\">" + pokaz(et.wysokosci.widoczna)
            + et.wysokosci.przesuniecie + podpis(podpis_wysokosci(w))
            + "<lineStyle thickness=\"2\" type=\"15\"/></element>\n";
    }
    xml += kat_prosty(w, n, indeks);
    xml += polecenie("Perimeter", {wielokat}, {"L" + indeks});
    std::string tekst;
    for (const std::string& linia : s.opis)
        tekst += (tekst.empty() ? "" : "\n") + linia;
    const std::string nazwa_opisu = "opis" + indeks;
    xml += "<element type=\"text\" label=\"" + nazwa_opisu + "\">" + pokaz(true) + "<startPoint x=\"" + liczba(opis_x)
        + "\" y=\"" + liczba(opis_y) + "\" z=\"1\"/></element>\n";
    xml += "<expression label=\"" + nazwa_opisu + "\" exp=\"" + xml_tekst("\"" + tekst + "\"") + "\"/>\n";
    return xml;
}

}  // namespace

std::string tresc_geogebra(const Konstrukcja& k)
{
    std::vector<Strona> strony;
    for (std::size_t i = 0; i < k.figury.size() && i < 2; ++i)
        strony.push_back(strona(k, static_cast<int>(i)));
    if (strony.empty())
        throw Blad{KOD_PLIKU, wstaw(tr("Nie zapisano plikow .ggb: konstrukcja bez figur: %s"), {k.nazwa_pliku})};
    const Widok v = widok(strony);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<geogebra format=\"4.0\">\n";
    // Without a perspective of its own GeoGebra lays its default one, axes
    // and all, over the file's view.
    xml += "<gui>\n\t<window width=\"" + std::to_string(OKNO_SZEROKOSC) + "\" height=\"" + std::to_string(OKNO_WYSOKOSC)
        + "\"/>\n" + PERSPEKTYWA + "</gui>\n";
    xml += "<euclidianView>\n\t<size width=\"" + liczba(WIDOK_SZEROKOSC) + "\" height=\"" + liczba(WIDOK_WYSOKOSC)
        + "\"/>\n\t<coordSystem xZero=\"" + liczba(v.x_zero) + "\" yZero=\"" + liczba(v.y_zero) + "\" scale=\""
        + liczba(v.skala) + "\" yscale=\"" + liczba(v.skala) + "\"/>\n"
        + "\t<evSettings axes=\"false\" grid=\"false\" gridIsBold=\"false\" pointCapturing=\"3\" "
          "rightAngleStyle=\"1\" checkboxSize=\"13\" gridType=\"0\"/>\n"
          "\t<axis id=\"0\" show=\"false\" label=\"\" unitLabel=\"\" tickStyle=\"1\" showNumbers=\"true\"/>\n"
          "\t<axis id=\"1\" show=\"false\" label=\"\" unitLabel=\"\" tickStyle=\"1\" showNumbers=\"true\"/>\n"
          "</euclidianView>\n";
    xml += "<construction title=\"" + xml_tekst(k.nazwa_pliku.substr(0, k.nazwa_pliku.rfind('.')))
        + "\" author=\"\" date=\"\">\n";
    // Left: its right edge at -gap; right: its left edge at +gap. The right
    // figure's names are primed (a '_2' would read as the base's part a₂).
    const bool dwie = strony.size() > 1;
    // The texts first: no label of a figure's top side may stand over them.
    std::vector<Obrys> zajete;
    for (std::size_t i = 0; i < strony.size(); ++i) {
        const double x = (i == 0 ? v.opis_lewy_x : static_cast<double>(v.przerwa)) * v.skala, y = -v.opis_y * v.skala;
        const double wiersze = static_cast<double>(strony[i].opis.size());
        zajete.push_back({x, x + strony[i].szerokosc_opisu, y - NAD_LINIA, y + WIERSZ * (wiersze - 1) + POD_LINIA});
    }
    xml += figura(strony[0], "", -v.przerwa - strony[0].szerokosc, v.skala, v.opis_lewy_x, v.opis_y, dwie, zajete);
    if (dwie)
        xml += figura(strony[1], "'", v.przerwa, v.skala, static_cast<double>(v.przerwa), v.opis_y, true, zajete);
    return xml + "</construction>\n</geogebra>\n";
}
