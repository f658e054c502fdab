// Drawings as an SVG page in millimetres. Texts are <text> elements in the
// figures' font, so a drawing program can still edit them.
#include "rysunek/rysunek.h"

#include "znaczniki/znaczniki.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

// Three decimals with a point whatever the locale; no "-0".
std::string liczba(double wartosc)
{
    // Values that round to zero at three decimals are made plain zero first: -0.0004 would
    // otherwise come out as "-0.000" and be trimmed to "-0".
    if (wartosc > -0.0005 && wartosc < 0.0005)
        wartosc = 0;
    char bufor[64];
    // to_chars writes no terminating null, so the string is built from the buffer's start up to
    // wynik.ptr.
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, wartosc, std::chars_format::fixed, 3);
    std::string tekst(bufor, wynik.ptr);
    // Fixed format with three decimals puts a point in every finite number, so the trimming stops
    // there and a whole number keeps its own zeros: "40.000" becomes "40." and then "40", "0.350"
    // becomes "0.35".
    while (tekst.back() == '0')
        tekst.pop_back();
    if (tekst.back() == '.')
        tekst.pop_back();
    return tekst;
}

std::string linia(Punkt a, Punkt b)
{
    return "x1=\"" + liczba(a.x) + "\" y1=\"" + liczba(a.y) + "\" x2=\"" + liczba(b.x) + "\" y2=\"" + liczba(b.y)
        + "\"";
}

// Sets only widths and dashes; colour, round caps and the lack of fill are inherited from the
// group tresc_svg opens around these lines.
std::string linie_svg(Punkt gdzie, const Rysunek& r)
{
    const auto w = [&](Punkt p) { return Punkt{p.x + gdzie.x, p.y + gdzie.y}; };
    std::string wynik;
    for (const Kreska& k : r.kreski) {
        wynik += "<line " + linia(w(k.a), w(k.b));
        if (k.przerywana)
            wynik += " stroke-width=\"" + liczba(GRUBOSC_CIENKIEJ) + "\" stroke-dasharray=\""
                + liczba(KRESKA_PRZERYWANEJ) + " " + liczba(PRZERWA_PRZERYWANEJ) + "\"/>\n";
        else if (k.kropkowana)
            // Dashes of no length: the round caps make them dots.
            wynik += " stroke-width=\"" + liczba(GRUBOSC_LINII) + "\" stroke-dasharray=\"0 " + liczba(ODSTEP_KROPEK)
                + "\"/>\n";
        else
            wynik += " stroke-width=\"" + liczba(GRUBOSC_LINII) + "\"/>\n";
    }
    for (const Kreska& d : r.wymiarowe) {
        std::vector<Kreska> linie = znaczniki_wymiaru(d);
        linie.insert(linie.begin(), d);
        for (const Kreska& k : linie)
            wynik += "<line " + linia(w(k.a), w(k.b)) + " stroke-width=\"" + liczba(GRUBOSC_CIENKIEJ) + "\"/>\n";
    }
    // Leaders are drawn here with the lines, because the group holding the texts sets no stroke
    // and they would not show in it.
    for (const Napis& n : r.napisy) {
        if (n.z_odnosnikiem)
            wynik += "<line " + linia(w(n.odnosnik.a), w(n.odnosnik.b)) + " stroke-width=\"" + liczba(GRUBOSC_CIENKIEJ)
                + "\"/>\n";
    }
    for (const KatProsty& k : r.katy_proste) {
        // The square's fourth corner is the sum of the arm points less the vertex: vertex (10, 20)
        // with arms (12, 20) and (10, 18) gives (12, 18). Only the two sides away from the vertex
        // are drawn, as the others lie along the arms.
        const Punkt naroznik{k.na_ramieniu_1.x + k.na_ramieniu_2.x - k.wierzcholek.x,
                             k.na_ramieniu_1.y + k.na_ramieniu_2.y - k.wierzcholek.y};
        wynik += "<polyline points=\"";
        for (const Punkt& p : {w(k.na_ramieniu_1), w(naroznik), w(k.na_ramieniu_2)})
            wynik += liczba(p.x) + "," + liczba(p.y) + " ";
        // The space after the last point is overwritten by the attribute's closing quote.
        wynik.back() = '"';
        wynik += " stroke-width=\"" + liczba(GRUBOSC_CIENKIEJ) + "\"/>\n";
    }
    return wynik;
}

// A subscript as pango draws it (rysunek/pomiar.cpp): a tspan smaller and
// lower, the text after it back on the baseline; the text's string value
// stays the plain "a1 = 5".
std::string tresc_napisu(const Napis& n)
{
    if (n.czesci.empty())
        return w_znacznikach(n.tekst, {});
    // dy moves the current text position for everything after it, so the first piece after a
    // subscript must go back up by the same amount. Using one rounded string both ways makes the
    // moves cancel exactly: at size 3.5 it is 0.7 down, then 0.7 up.
    const std::string nizej = liczba(OBNIZENIE_INDEKSU * n.rozmiar);
    std::string wynik;
    bool po_indeksie = false;
    for (const Czesc& c : n.czesci) {
        const std::string t = w_znacznikach(c.tekst, {});
        if (c.indeks)
            wynik +=
                "<tspan font-size=\"" + liczba(SKALA_INDEKSU * n.rozmiar) + "\" dy=\"" + nizej + "\">" + t + "</tspan>";
        else if (po_indeksie)
            wynik += "<tspan dy=\"-" + nizej + "\">" + t + "</tspan>";
        else
            wynik += t;
        po_indeksie = c.indeks;
    }
    return wynik;
}

std::string teksty_svg(Punkt gdzie, const Rysunek& r)
{
    std::string wynik;
    for (const Napis& n : r.napisy) {
        // SVG places text by its baseline, so linia_bazowa is added to the box's top.
        const Punkt p{n.lewy_gorny.x + gdzie.x, n.lewy_gorny.y + gdzie.y};
        // The spaces around "=" after a subscript are kept.
        wynik += "<text x=\"" + liczba(p.x) + "\" y=\"" + liczba(p.y + n.linia_bazowa) + "\" font-size=\""
            + liczba(n.rozmiar) + "\"" + (n.czesci.size() > 1 ? " xml:space=\"preserve\"" : "") + ">" + tresc_napisu(n)
            + "</text>\n";
    }
    return wynik;
}

}  // namespace

std::string tresc_svg(const std::vector<std::pair<Punkt, Rysunek>>& rysunki, double szerokosc_strony,
                      double wysokosc_strony, double px_na_mm)
{
    const std::string szer = liczba(szerokosc_strony);
    const std::string wys = liczba(wysokosc_strony);
    // Only the outer width and height change to pixels; the viewBox stays in millimetres, so no
    // coordinate inside needs converting. At 4 pixels a millimetre, a page 90 wide gets "360px"
    // and a viewBox still 90 wide.
    const bool px = px_na_mm > 0;
    const std::string szer_svg = px ? liczba(szerokosc_strony * px_na_mm) + "px" : szer + "mm";
    const std::string wys_svg = px ? liczba(wysokosc_strony * px_na_mm) + "px" : wys + "mm";
    std::string wynik = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        + szer_svg + "\" height=\"" + wys_svg + "\" viewBox=\"0 0 " + szer + " " + wys + "\">\n" + "<rect width=\""
        + szer + "\" height=\"" + wys + "\" fill=\"white\"/>\n"
        + "<g stroke=\"black\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const auto& [gdzie, r] : rysunki)
        wynik += linie_svg(gdzie, r);
    wynik += "</g>\n<g font-family=\"" + std::string(CZCIONKA_RYSUNKU) + "\" fill=\"black\">\n";
    // A second pass over the drawings, so that texts are painted after the lines of every figure.
    for (const auto& [gdzie, r] : rysunki)
        wynik += teksty_svg(gdzie, r);
    return wynik + "</g>\n</svg>\n";
}
