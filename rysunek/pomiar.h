// Measuring texts with pango, shared by the layout and the cairo drawing.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include "rysunek/rysunek.h"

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
// Pango markup of a text at a font size in the layout's units: each subscript
// smaller and lowered by a fixed part of the size, so an SVG can repeat it.
std::string znaczniki_rozmiaru(const std::vector<Czesc>& czesci, double rozmiar);
// The markup a placed label is drawn with, at its own size.
std::string znaczniki_napisu(const Napis& n);

// Unhinted metrics: widths that scale with the size, the same on every surface.
cairo_font_options_t* opcje_czcionki();
// A surface to measure on whose fonts are a PDF page's (caller destroys); a Blad
// (status 1) with cairo's reason when it cannot be made.
cairo_surface_t* powierzchnia_pomiaru();
// A pango context of the figures' texts: those options, glyphs where the font puts them.
void ustaw_kontekst_napisow(PangoContext* kontekst);
// The figures' font at an absolute size in user units (caller frees).
PangoFontDescription* opis_czcionki(double rozmiar_mm);
