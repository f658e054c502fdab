/* What both worksheet references set up as tresc_pdf does: an A4 PDF in
   millimetres, and pango unhinted, every glyph where the font puts it. */
#ifndef STRONA_WZORCOWA_H
#define STRONA_WZORCOWA_H

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

/* A4 portrait in `plik`, drawn in millimetres; `*s` gets the surface. */
static inline cairo_t* strona_a4(const char* plik, cairo_surface_t** s)
{
    *s = cairo_pdf_surface_create(plik, 210 * 72 / 25.4, 297 * 72 / 25.4);
    cairo_t* cr = cairo_create(*s);
    cairo_scale(cr, 72 / 25.4, 72 / 25.4);
    return cr;
}

/* With `w_punktach`, sizes in points, as the page's texts have them. */
static inline void bez_hintingu(PangoContext* kontekst, int w_punktach)
{
    cairo_font_options_t* opcje = cairo_font_options_create();
    cairo_font_options_set_hint_style(opcje, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opcje, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(kontekst, opcje);
    cairo_font_options_destroy(opcje);
    pango_context_set_round_glyph_positions(kontekst, FALSE);
    if (w_punktach)
        pango_cairo_context_set_resolution(kontekst, 25.4);
}

#endif
