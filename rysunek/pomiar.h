// Measuring texts with pango, shared by the layout and the cairo drawing.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>

struct Wymiary {
    double szerokosc = 0;
    double wysokosc = 0;
    double linia_bazowa = 0;
};

// The logical box of a one-line text in the figures' font, rozmiar_mm high.
Wymiary zmierz(const std::string& tekst, double rozmiar_mm);

// Unhinted metrics: widths that scale with the size, the same on every surface.
cairo_font_options_t* opcje_czcionki();
// The figures' font at an absolute size in user units (caller frees).
PangoFontDescription* opis_czcionki(double rozmiar_mm);
