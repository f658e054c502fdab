// The .zir text of a construction: the one place that knows the line forms.
#include "export/export.h"

namespace {

// Construction and Objects stay open here for the element lines; ZAKONCZENIE closes them in
// reverse order, so a tag added to one string needs its partner in the other.
const char* const NAGLOWEK = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<CaR version=\"12.0\">\n"
                             "<Construction>\n"
                             "<Window x=\"0.0\" y=\"0.0\" w=\"8.0\"/>\n"
                             "<Objects>\n";
const char* const ZAKONCZENIE = "</Objects>\n</Construction>\n</CaR>\n";

// Text anchors: [side][line] with side 0 left, 1 right; the blanks belong to them.
const char* const KOTWICE[2][6] = {
    {"<Text name=\"Text10\" x=\"-7.5\" y=\"3.0\">", "<Text name=\"Text11\"  x=\"-6.0\" y=\"3.0\">",
     "<Text name=\"Text12\"  x=\"-4.0\" y=\"3.0\">", "<Text name=\"Text13\"  x=\"-7.5\" y=\"2.5\">",
     "<Text name=\"Text14\" x=\"-2.0\" y=\"3.0\">", "<Text name=\"Text15\" x=\"-2.0\" y=\"2.5\">"},
    {"<Text name=\"Text20\" x=\"0.5\" y=\"3.0\">", "<Text name=\"Text21\"  x=\"2.0\" y=\"3.0\">",
     "<Text name=\"Text22\"  x=\"4.0\" y=\"3.0\">", "<Text name=\"Text23\"  x=\"0.5\" y=\"2.5\">",
     "<Text name=\"Text24\" x=\"6.0\" y=\"3.0\">", "<Text name=\"Text25\" x=\"6.0\" y=\"2.5\">"},
};

std::string linia(const Element& e)
{
    switch (e.rodzaj) {
    case Element::Rodzaj::tekst:
        return KOTWICE[e.strona == 1 ? 1 : 0][e.linia >= 0 && e.linia < 6 ? e.linia : 0] + e.tresc + "</Text>\n";
    case Element::Rodzaj::punkt:
        return "<Point name=\"" + e.nazwa + "\" x=\"" + liczba_tekst(e.x) + "\" y=\"" + liczba_tekst(e.y)
            + "\" shape=\"dot\"></Point>\n";
    case Element::Rodzaj::odcinek:
        return "<Segment name=\"" + e.nazwa + "\" type=\"thick\" from=\"" + e.punkty[0] + "\" to=\"" + e.punkty[1]
            + "\"></Segment>\n";
    // The middle name, punkty[1], is the vertex. The quote after \xB0 ends that escape; a hex
    // digit there would be read as part of it.
    case Element::Rodzaj::kat:
        // The degree sign as its two UTF-8 bytes, whatever this source's encoding.
        return "<Angle name=\"" + e.nazwa + "\"  showvalue=\"true\" unit=\"\xC2\xB0\" first=\"" + e.punkty[0]
            + "\" root=\"" + e.punkty[1] + "\" second=\"" + e.punkty[2] + "\" acute=\"true\"></Angle>\n";
    }
    // Reached only when rodzaj matches no case; the element then adds nothing.
    return "";
}

}  // namespace

std::string tresc_zir(const Konstrukcja& konstrukcja)
{
    std::string tresc = NAGLOWEK;
    // The lines keep the order of elementy.
    for (const Element& e : konstrukcja.elementy)
        tresc += linia(e);
    return tresc + ZAKONCZENIE;
}
