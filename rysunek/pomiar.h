// Inside the figures' folder only: measuring texts with pango, shared by the
// layout and the cairo drawing.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include "rysunek/rysunek_cairo.h"

#include <string>
#include <vector>

struct Wymiary {
    double szerokosc = 0;
    double wysokosc = 0;
    double linia_bazowa = 0;
};

// The logical box of a one-line text in the figures' font, rozmiar_mm high,
// subscripts included.
Wymiary zmierz(const std::vector<Czesc>& czesci, double rozmiar_mm);

// A label's text in its pieces (z_indeksami) and measured: a figure's layout
// asks for the same few texts at every scale it tries. What it gives holds
// until the next call on the same thread.
struct ZmierzonyTekst {
    std::vector<Czesc> czesci;
    Wymiary wymiary;
};
const ZmierzonyTekst& zmierz_tekst(const std::string& tekst, double rozmiar_mm);

// Unhinted metrics: widths that scale with the size, the same on every surface.
cairo_font_options_t* opcje_czcionki();
// A pango context of the figures' texts: those options, glyphs where the font puts them.
void ustaw_kontekst_napisow(PangoContext* kontekst);
// The figures' font at an absolute size in user units (caller frees).
PangoFontDescription* opis_czcionki(double rozmiar_mm);
