// Drawing a figure onto cairo (the worksheet's PDF pages).
#pragma once

#include "rysunek/rysunek.h"

#include <cairo.h>

// Draws `rysunek` with its top-left corner at `gdzie`. The context's user
// space must be in millimetres (on a PDF surface: cairo_scale by 72 / 25.4).
// Texts go through pango in the figures' font, so they fill the boxes measured.
void narysuj(cairo_t* cr, const Rysunek& rysunek, Punkt gdzie);
