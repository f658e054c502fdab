// The .zir text of a construction: the one place that knows the line forms.
#include "eksport/eksport.h"

namespace {

const char* const NAGLOWEK = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<CaR version=\"12.0\">\n"
                             "<Construction>\n"
                             "<Window x=\"0.0\" y=\"0.0\" w=\"8.0\"/>\n"
                             "<Objects>\n";
const char* const ZAKONCZENIE = "</Objects>\n</Construction>\n</CaR>\n";

// A text's anchor as it has always been written: x and y with one decimal, and
// two blanks before x on the measure lines (1 to 3).
std::string kotwica(const Element& e)
{
    const bool dwie_spacje = e.linia >= 1 && e.linia <= 3;
    return "<Text name=\"Text" + std::to_string(e.strona + 1) + std::to_string(e.linia) + "\""
        + (dwie_spacje ? "  " : " ") + "x=\"" + liczba_jedno_miejsce(e.x) + "\" y=\"" + liczba_jedno_miejsce(e.y)
        + "\">";
}

std::string linia(const Element& e)
{
    switch (e.rodzaj) {
    case Element::Rodzaj::tekst:
        return kotwica(e) + e.tresc + "</Text>\n";
    case Element::Rodzaj::punkt:
        return "<Point name=\"" + e.nazwa + "\" x=\"" + liczba_tekst(e.x) + "\" y=\"" + liczba_tekst(e.y)
            + "\" shape=\"dot\"></Point>\n";
    case Element::Rodzaj::odcinek:
        return "<Segment name=\"" + e.nazwa + "\" type=\"thick\" from=\"" + e.punkty[0] + "\" to=\"" + e.punkty[1]
            + "\"></Segment>\n";
    case Element::Rodzaj::kat:
        // The degree sign as its two UTF-8 bytes, whatever this source's encoding.
        return "<Angle name=\"" + e.nazwa + "\"  showvalue=\"true\" unit=\"\xC2\xB0\" first=\"" + e.punkty[0]
            + "\" root=\"" + e.punkty[1] + "\" second=\"" + e.punkty[2] + "\" acute=\"true\"></Angle>\n";
    }
    return "";
}

}  // namespace

std::string tresc_zir(const Konstrukcja& konstrukcja)
{
    std::string tresc = NAGLOWEK;
    for (const Element& e : konstrukcja.elementy)
        tresc += linia(e);
    return tresc + ZAKONCZENIE;
}
