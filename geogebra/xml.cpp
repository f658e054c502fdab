// geogebra.xml: the figures at true size and a view that shows them whole.
#include "geogebra/geogebra.h"

#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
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
constexpr double NAD_FIGURA = 30;
constexpr double POL_PRZERWY = 45;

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
        linia.erase(linia.find_last_not_of(' ') + 1);
        linie.push_back(linia);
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
            -MARGINES / skala, wysokosc + (NAD_FIGURA + NAD_LINIA + WIERSZ * static_cast<double>(wiersze - 1)) / skala};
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

// One figure: its points, its polygon with the sides' lengths shown, its
// height dashed, the right angle at the foot, its perimeter and its texts.
std::string figura(const Strona& s, const std::string& indeks, std::int64_t przesuniecie, double opis_x, double opis_y)
{
    const Wielokat& w = s.figura;
    std::vector<std::string> punkty;
    std::string xml;
    for (const Wielokat::Punkt& p : w.punkty) {
        punkty.push_back(p.nazwa + indeks);
        xml += "<element type=\"point\" label=\"" + xml_tekst(punkty.back()) + "\">" + pokaz(true) + "<coords x=\""
            + std::to_string(p.x + przesuniecie) + "\" y=\"" + std::to_string(p.y) + "\" z=\"1\"/></element>\n";
    }
    // Labels are unique in a construction: the second side of the same name
    // (a parallelogram's) is primed.
    std::vector<std::string> boki;
    for (const std::string& bok : w.boki) {
        const bool powtorzony =
            std::find(w.boki.begin(), w.boki.begin() + static_cast<std::ptrdiff_t>(boki.size()), bok)
            != w.boki.begin() + static_cast<std::ptrdiff_t>(boki.size());
        boki.push_back(bok + (powtorzony ? "'" : "") + indeks);
    }
    // Corners counterclockwise: GeoGebra then writes the sides' lengths
    // outside the figure. Reversed, side i joins the corners n-1-i and n-i.
    std::vector<std::string> rogi(punkty.begin(), punkty.begin() + static_cast<std::ptrdiff_t>(w.rogi));
    std::int64_t podwojone_pole = 0;
    for (std::size_t i = 0; i < w.rogi; ++i) {
        const Wielokat::Punkt &p = w.punkty[i], &q = w.punkty[(i + 1) % w.rogi];
        podwojone_pole += p.x * q.y - q.x * p.y;
    }
    if (podwojone_pole < 0) {
        std::reverse(rogi.begin() + 1, rogi.end());
        std::reverse(boki.begin(), boki.end());
    }
    const std::string wielokat = "P" + indeks;
    std::vector<std::string> wyjscie = {wielokat};
    wyjscie.insert(wyjscie.end(), boki.begin(), boki.end());
    xml += polecenie("Polygon", rogi, wyjscie);
    xml += "<element type=\"polygon\" label=\"" + wielokat + "\">" + pokaz(false) + "</element>\n";
    for (const std::string& bok : boki) {
        xml += "<element type=\"segment\" label=\"" + xml_tekst(bok) + "\">" + pokaz(true)
            + "<labelMode val=\"1\"/></element>\n";
    }
    const std::size_t od = w.wysokosc_od_do[0], do_ = w.wysokosc_od_do[1];
    if (!w.wysokosc.empty()) {
        const std::string wysokosc = w.wysokosc + indeks;
        xml += polecenie("Segment", {punkty[od], punkty[do_]}, {wysokosc});
        xml += "<element type=\"segment\" label=\"" + xml_tekst(wysokosc) + "\">" + pokaz(true)
            + "<labelMode val=\"1\"/><lineStyle thickness=\"2\" type=\"15\"/></element>\n";
    }
    // The right angle at the foot between the height and the base: GeoGebra
    // measures from the first arm counterclockwise, so the arm along the base
    // comes first when it points right, last when it points left.
    const Wielokat::Punkt& spodek = w.punkty[do_];
    std::size_t podstawa = 0;
    while (podstawa < w.punkty.size()
           && (podstawa == do_ || w.punkty[podstawa].y != spodek.y || w.punkty[podstawa].x == spodek.x))
        ++podstawa;
    if (podstawa < w.punkty.size()) {
        const bool w_prawo = w.punkty[podstawa].x > spodek.x;
        const std::string kat = "\xCE\xB1" + indeks;  // alpha
        xml += polecenie(
            "Angle", {w_prawo ? punkty[podstawa] : punkty[od], punkty[do_], w_prawo ? punkty[od] : punkty[podstawa]},
            {kat});
        xml += "<element type=\"angle\" label=\"" + kat + "\">" + pokaz(false)
            + "<emphasizeRightAngle val=\"true\"/></element>\n";
    }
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
        throw std::invalid_argument("konstrukcja bez figur: " + k.nazwa_pliku);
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
    // Left: its right edge at -gap; right: its left edge at +gap. Two
    // figures' names end in _1 and _2 (GeoGebra shows them as subscripts).
    const bool dwie = strony.size() > 1;
    xml += figura(strony[0], dwie ? "_1" : "", -v.przerwa - strony[0].szerokosc, v.opis_lewy_x, v.opis_y);
    if (dwie)
        xml += figura(strony[1], "_2", v.przerwa, static_cast<double>(v.przerwa), v.opis_y);
    return xml + "</construction>\n</geogebra>\n";
}
