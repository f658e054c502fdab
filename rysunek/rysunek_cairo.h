// Drawing a figure onto cairo (the worksheet's PDF pages), and what a page
// around the figures needs to set its own texts as the figures set theirs.
#pragma once

#include "rysunek/rysunek.h"

#include <cairo.h>

#include <string>
#include <vector>

// Draws `rysunek` with its top-left corner at `gdzie`. The context's user
// space must be in millimetres (on a PDF surface: cairo_scale by 72 / 25.4).
// Texts go through pango in the figures' font, so they fill the boxes measured.
void narysuj(cairo_t* cr, const Rysunek& rysunek, Punkt gdzie);

// A surface to measure on whose fonts are a PDF page's (caller destroys); a Blad
// (status 1) with cairo's reason when it cannot be made.
cairo_surface_t* powierzchnia_pomiaru();
// Pango markup of a text at a font size in the layout's units: each subscript
// smaller and lowered by a fixed part of the size, so an SVG can repeat it.
std::string znaczniki_rozmiaru(const std::vector<Czesc>& czesci, double rozmiar);
// The markup a placed label is drawn with, at its own size.
std::string znaczniki_napisu(const Napis& n);
