// A construction as an SVG picture, drawn the way the geometry program shows
// the .zir file: thick segments, dots at points, texts hanging from their anchors.
#include "export/export.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// The page: A4 landscape in millimetres.
constexpr double SZEROKOSC_STRONY = 297.0;
constexpr double WYSOKOSC_STRONY = 210.0;
constexpr double MARGINES_STRONY = 10.0;

// Sizes in the construction's own units, taken from the geometry program's
// drawing (about 69 pixels a unit, 12-pixel letters).
constexpr double ROZMIAR_TEKSTU = 0.18;
constexpr double WYSOKOSC_WIERSZA = 1.2 * ROZMIAR_TEKSTU;
constexpr double SZEROKOSC_ZNAKU = 0.55 * ROZMIAR_TEKSTU;  // an average letter, for the frame only
constexpr double ROZMIAR_OPISU_KATA = ROZMIAR_TEKSTU;
constexpr double GRUBOSC_ODCINKA = 0.03;
constexpr double GRUBOSC_ZNAKU_KATA = 0.015;
constexpr double PROMIEN_PUNKTU = 0.045;
constexpr double BOK_ZNAKU_KATA = 0.29;
constexpr double ODLEGLOSC_OPISU_KATA = 0.55;
constexpr double ODSTEP = 0.3;  // around the drawing, inside the page margin

constexpr double PI = 3.14159265358979323846;

struct Wektor {
    double x;
    double y;
};

Wektor operator+(Wektor a, Wektor b)
{
    return {a.x + b.x, a.y + b.y};
}
Wektor operator-(Wektor a, Wektor b)
{
    return {a.x - b.x, a.y - b.y};
}
Wektor operator*(double k, Wektor a)
{
    return {k * a.x, k * a.y};
}
double dlugosc(Wektor a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// The nearest whole number, halves away from zero (as llround, without the
// maths library: the program does not link it).
long long zaokraglij(double wartosc)
{
    const double calosc = static_cast<double>(static_cast<long long>(wartosc));
    const double reszta = wartosc - calosc;  // exact below 2^52
    if (reszta >= 0.5)
        return static_cast<long long>(calosc) + 1;
    if (reszta <= -0.5)
        return static_cast<long long>(calosc) - 1;
    return static_cast<long long>(calosc);
}

// cos((k + 0.5) degrees) for k = 0..179 by its series, worked out by the compiler.
constexpr double cos_polowek(int k)
{
    const double x = (k + 0.5) * PI / 180.0;
    double wyraz = 1.0;
    double suma = 1.0;
    for (int n = 1; n < 30; ++n) {
        wyraz *= -x * x / ((2.0 * n - 1.0) * (2.0 * n));
        suma += wyraz;
    }
    return suma;
}

struct ProgiStopni {
    double cosinus[180];
};

constexpr ProgiStopni progi_stopni()
{
    ProgiStopni p{};
    for (int k = 0; k < 180; ++k)
        p.cosinus[k] = cos_polowek(k);
    return p;
}

constexpr ProgiStopni PROGI_STOPNI = progi_stopni();

// The angle whose cosine this is, in whole degrees (0 to 180, rounded to the
// nearest): the number of half-degree steps whose cosine lies above it.
long long stopnie_z_cosinusa(double cosinus)
{
    return std::count_if(std::begin(PROGI_STOPNI.cosinus), std::end(PROGI_STOPNI.cosinus),
                         [cosinus](double prog) { return cosinus < prog; });
}

// Two decimals with a point, whatever the locale: the same picture everywhere.
std::string liczba(double wartosc)
{
    const long long setne = zaokraglij(wartosc * 100.0);
    const unsigned long long bez_znaku = static_cast<unsigned long long>(std::llabs(setne));
    const unsigned long long reszta = bez_znaku % 100;
    return std::string(setne < 0 ? "-" : "") + std::to_string(bez_znaku / 100) + "." + (reszta < 10 ? "0" : "")
        + std::to_string(reszta);
}

// Text and attribute values: markup characters as entities, and control
// characters XML cannot carry as U+FFFD.
std::string ucieczka(const std::string& tekst)
{
    std::string wynik;
    wynik.reserve(tekst.size());
    for (const char znak : tekst) {
        switch (znak) {
        case '&':
            wynik += "&amp;";
            break;
        case '<':
            wynik += "&lt;";
            break;
        case '>':
            wynik += "&gt;";
            break;
        case '"':
            wynik += "&quot;";
            break;
        case '\'':
            wynik += "&apos;";
            break;
        default:
            if (static_cast<unsigned char>(znak) < 0x20 && znak != '\t' && znak != '\n' && znak != '\r')
                wynik += "\xEF\xBF\xBD";
            else
                wynik += znak;
        }
    }
    return wynik;
}

// Characters, not bytes, of a UTF-8 text.
std::size_t liczba_znakow(const std::string& tekst)
{
    return static_cast<std::size_t>(std::count_if(
        tekst.begin(), tekst.end(), [](char znak) { return (static_cast<unsigned char>(znak) & 0xC0) != 0x80; }));
}

Wektor skonczony(const Element& element)
{
    if (!std::isfinite(element.x) || !std::isfinite(element.y))
        throw std::invalid_argument("wspolrzedna elementu " + element.nazwa + " nie jest skonczona");
    return {element.x, element.y};
}

using Punkty = std::map<std::string, Wektor>;

Punkty zbierz_punkty(const Konstrukcja& konstrukcja)
{
    Punkty punkty;
    for (const Element& element : konstrukcja.elementy) {
        if (element.rodzaj == Element::Rodzaj::punkt)
            punkty.emplace(element.nazwa, skonczony(element));
    }
    return punkty;
}

Wektor punkt(const Punkty& punkty, const std::string& nazwa, const Element& element)
{
    const auto it = punkty.find(nazwa);
    if (it == punkty.end())
        throw std::invalid_argument("element " + element.nazwa + " wskazuje brakujacy punkt " + nazwa);
    return it->second;
}

// The box in the construction's units that the drawing and its texts fill.
struct Ramka {
    double min_x = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();

    void dodaj(Wektor p)
    {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
};

Ramka ramka(const Konstrukcja& konstrukcja, const Punkty& punkty)
{
    Ramka r;
    for (const auto& para : punkty)
        r.dodaj(para.second);
    for (const Element& element : konstrukcja.elementy) {
        if (element.rodzaj != Element::Rodzaj::tekst)
            continue;
        // A text hangs below its anchor, to the right of it.
        const Wektor kotwica = skonczony(element);
        r.dodaj(kotwica);
        const double szerokosc = static_cast<double>(liczba_znakow(element.tresc)) * SZEROKOSC_ZNAKU;
        r.dodaj(kotwica + Wektor{szerokosc, -WYSOKOSC_WIERSZA});
    }
    if (r.min_x > r.max_x)
        r = Ramka{0.0, 1.0, 0.0, 1.0};
    return r;
}

// From the construction's units to the page: one scale for both axes, the
// y axis turned down, the drawing centred.
class Strona {
public:
    explicit Strona(const Ramka& r) : min_x_(r.min_x - ODSTEP), max_y_(r.max_y + ODSTEP)
    {
        const double szerokosc = std::max(r.max_x - r.min_x + 2 * ODSTEP, 1e-9);
        const double wysokosc = std::max(r.max_y - r.min_y + 2 * ODSTEP, 1e-9);
        // Coordinates near the limit of doubles give a width beyond it: no scale fits.
        if (!std::isfinite(szerokosc) || !std::isfinite(wysokosc))
            throw std::invalid_argument("rysunek wiekszy niz zakres liczb");
        skala_ = std::min((SZEROKOSC_STRONY - 2 * MARGINES_STRONY) / szerokosc,
                          (WYSOKOSC_STRONY - 2 * MARGINES_STRONY) / wysokosc);
        lewo_ = (SZEROKOSC_STRONY - szerokosc * skala_) / 2.0;
        gora_ = (WYSOKOSC_STRONY - wysokosc * skala_) / 2.0;
    }

    Wektor na_stronie(Wektor p) const { return {lewo_ + (p.x - min_x_) * skala_, gora_ + (max_y_ - p.y) * skala_}; }
    std::string x(Wektor p) const { return liczba(na_stronie(p).x); }
    std::string y(Wektor p) const { return liczba(na_stronie(p).y); }
    std::string dlugosc(double d) const { return liczba(d * skala_); }

private:
    double min_x_;
    double max_y_;
    double skala_ = 1.0;
    double lewo_ = 0.0;
    double gora_ = 0.0;
};

std::string odcinek(const Element& element, const Punkty& punkty, const Strona& strona)
{
    const Wektor od = punkt(punkty, element.punkty[0], element);
    const Wektor do_ = punkt(punkty, element.punkty[1], element);
    return "<line class=\"odcinek\" id=\"odcinek_" + ucieczka(element.nazwa) + "\" x1=\"" + strona.x(od) + "\" y1=\""
        + strona.y(od) + "\" x2=\"" + strona.x(do_) + "\" y2=\"" + strona.y(do_) + "\"/>\n";
}

// The mark spans the two arms from the root (a square for a right angle), its
// value in whole degrees stands beyond it on the bisector. An arm of no length
// has no direction: such an angle gets no mark.
std::string kat(const Element& element, const Punkty& punkty, const Strona& strona)
{
    const Wektor wierzcholek = punkt(punkty, element.punkty[1], element);
    const Wektor ramie_1 = punkt(punkty, element.punkty[0], element) - wierzcholek;
    const Wektor ramie_2 = punkt(punkty, element.punkty[2], element) - wierzcholek;
    std::string wynik = "<g class=\"kat\" id=\"kat_" + ucieczka(element.nazwa) + "\">\n";
    if (dlugosc(ramie_1) > 0.0 && dlugosc(ramie_2) > 0.0) {
        const Wektor u = (1.0 / dlugosc(ramie_1)) * ramie_1;
        const Wektor v = (1.0 / dlugosc(ramie_2)) * ramie_2;
        const Wektor a = wierzcholek + BOK_ZNAKU_KATA * u;
        const Wektor b = a + BOK_ZNAKU_KATA * v;
        const Wektor c = wierzcholek + BOK_ZNAKU_KATA * v;
        wynik += "<polyline points=\"" + strona.x(a) + "," + strona.y(a) + " " + strona.x(b) + "," + strona.y(b) + " "
            + strona.x(c) + "," + strona.y(c) + "\"/>\n";
        const Wektor suma = u + v;
        // Arms in opposite directions have no bisector: the value goes square to them.
        const Wektor dwusieczna = dlugosc(suma) > 1e-9 ? (1.0 / dlugosc(suma)) * suma : Wektor{-u.y, u.x};
        // The baseline a third of a letter below the point centres the value on it.
        const Wektor opis = wierzcholek + ODLEGLOSC_OPISU_KATA * dwusieczna + Wektor{0.0, -0.35 * ROZMIAR_OPISU_KATA};
        const double cosinus = std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0);
        const long long stopnie = stopnie_z_cosinusa(cosinus);
        wynik += "<text fill=\"#000000\" stroke=\"none\" text-anchor=\"middle\" x=\"" + strona.x(opis) + "\" y=\""
            + strona.y(opis) + "\">" + std::to_string(stopnie) + "\u00b0</text>\n";
    }
    return wynik + "</g>\n";
}

std::string punkt_rysunku(const Element& element, const Strona& strona)
{
    const Wektor p = skonczony(element);
    return "<circle class=\"punkt\" id=\"punkt_" + ucieczka(element.nazwa) + "\" cx=\"" + strona.x(p) + "\" cy=\""
        + strona.y(p) + "\" r=\"" + strona.dlugosc(PROMIEN_PUNKTU) + "\"/>\n";
}

// The anchor is the text's top left corner; the baseline lies one letter
// height below it.
std::string tekst(const Element& element, const Strona& strona)
{
    const Wektor linia_bazowa = skonczony(element) + Wektor{0.0, -ROZMIAR_TEKSTU};
    return "<text class=\"tekst\" data-strona=\"" + std::to_string(element.strona) + "\" data-linia=\""
        + std::to_string(element.linia) + "\" x=\"" + strona.x(linia_bazowa) + "\" y=\"" + strona.y(linia_bazowa)
        + "\">" + ucieczka(element.tresc) + "</text>\n";
}

std::string grupa(const Konstrukcja& konstrukcja, Element::Rodzaj rodzaj, const Punkty& punkty, const Strona& strona)
{
    std::string wynik;
    for (const Element& element : konstrukcja.elementy) {
        if (element.rodzaj != rodzaj)
            continue;
        switch (rodzaj) {
        case Element::Rodzaj::odcinek:
            wynik += odcinek(element, punkty, strona);
            break;
        case Element::Rodzaj::kat:
            wynik += kat(element, punkty, strona);
            break;
        case Element::Rodzaj::punkt:
            wynik += punkt_rysunku(element, strona);
            break;
        case Element::Rodzaj::tekst:
            wynik += tekst(element, strona);
            break;
        }
    }
    return wynik;
}

}  // namespace

std::string tresc_svg(const Konstrukcja& konstrukcja)
{
    const Punkty punkty = zbierz_punkty(konstrukcja);
    const Strona strona(ramka(konstrukcja, punkty));
    using R = Element::Rodzaj;
    const std::string czcionka = "font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
        + liczba(SZEROKOSC_STRONY) + "mm\" height=\"" + liczba(WYSOKOSC_STRONY) + "mm\" viewBox=\"0 0 "
        + liczba(SZEROKOSC_STRONY) + " " + liczba(WYSOKOSC_STRONY) + "\" xml:space=\"preserve\">\n" + "<title>"
        + ucieczka(konstrukcja.nazwa_pliku) + "</title>\n" + "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        + "<g class=\"katy\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" + strona.dlugosc(GRUBOSC_ZNAKU_KATA)
        + "\" font-size=\"" + strona.dlugosc(ROZMIAR_OPISU_KATA) + "\" " + czcionka + ">\n"
        + grupa(konstrukcja, R::kat, punkty, strona) + "</g>\n"
        + "<g class=\"odcinki\" stroke=\"#000000\" stroke-width=\"" + strona.dlugosc(GRUBOSC_ODCINKA)
        + "\" stroke-linecap=\"round\">\n" + grupa(konstrukcja, R::odcinek, punkty, strona) + "</g>\n"
        + "<g class=\"punkty\" fill=\"#000000\">\n" + grupa(konstrukcja, R::punkt, punkty, strona) + "</g>\n"
        + "<g class=\"teksty\" fill=\"#000000\" font-size=\"" + strona.dlugosc(ROZMIAR_TEKSTU) + "\" " + czcionka
        + ">\n" + grupa(konstrukcja, R::tekst, punkty, strona) + "</g>\n" + "</svg>\n";
}
