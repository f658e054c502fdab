/*
 * Draws a finished figure on a Cairo context, shifted to a given point. The figure's lines go
 * first, each in its own style, then dimension lines, label leaders and right-angle marks in one
 * thin solid stroke. Labels come last, through one reused Pango layout, so text lies over the
 * lines.
 */
#include "rysunek/pomiar.h"
#include "rysunek/rysunek_cairo.h"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

void narysuj(cairo_t* cr, const Rysunek& rysunek, Punkt gdzie)
{
    cairo_save(cr);
    cairo_translate(cr, gdzie.x, gdzie.y);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Kreska& k : rysunek.kreski) {
        if (k.przerywana) {
            const double wzor[] = {KRESKA_PRZERYWANEJ, PRZERWA_PRZERYWANEJ};
            cairo_set_dash(cr, wzor, 2, 0);
            cairo_set_line_width(cr, GRUBOSC_CIENKIEJ);
        } else if (k.kropkowana) {
            // Dashes of no length: the round caps make them dots.
            const double wzor[] = {0, ODSTEP_KROPEK};
            cairo_set_dash(cr, wzor, 2, 0);
            cairo_set_line_width(cr, GRUBOSC_LINII);
        } else {
            // The dash pattern outlasts a stroke, so a solid line after a dashed one has to clear
            // it.
            cairo_set_dash(cr, nullptr, 0, 0);
            cairo_set_line_width(cr, GRUBOSC_LINII);
        }
        cairo_move_to(cr, k.a.x, k.a.y);
        cairo_line_to(cr, k.b.x, k.b.y);
        cairo_stroke(cr);
    }
    // The last line may have left its dashes and width set; these values hold for the strokes
    // below.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, GRUBOSC_CIENKIEJ);
    for (const Kreska& d : rysunek.wymiarowe) {
        std::vector<Kreska> linie = znaczniki_wymiaru(d);
        linie.push_back(d);
        for (const Kreska& k : linie) {
            cairo_move_to(cr, k.a.x, k.a.y);
            cairo_line_to(cr, k.b.x, k.b.y);
            cairo_stroke(cr);
        }
    }
    for (const Napis& n : rysunek.napisy) {
        if (n.z_odnosnikiem) {
            cairo_move_to(cr, n.odnosnik.a.x, n.odnosnik.a.y);
            cairo_line_to(cr, n.odnosnik.b.x, n.odnosnik.b.y);
            cairo_stroke(cr);
        }
    }
    for (const KatProsty& k : rysunek.katy_proste) {
        cairo_move_to(cr, k.na_ramieniu_1.x, k.na_ramieniu_1.y);
        // The step from vertex to second arm, taken from the first arm's point, gives the fourth
        // corner: vertex (0,0) with arm points (3,0) and (0,3) draws (3,0), (3,3), (0,3).
        cairo_rel_line_to(cr, k.na_ramieniu_2.x - k.wierzcholek.x, k.na_ramieniu_2.y - k.wierzcholek.y);
        cairo_line_to(cr, k.na_ramieniu_2.x, k.na_ramieniu_2.y);
        cairo_stroke(cr);
    }
    PangoLayout* uklad = pango_cairo_create_layout(cr);
    ustaw_kontekst_napisow(pango_layout_get_context(uklad));
    // The layout caches its measurements, so it must be told that its context was changed
    // directly.
    pango_layout_context_changed(uklad);
    for (const Napis& n : rysunek.napisy) {
        PangoFontDescription* opis = opis_czcionki(n.rozmiar);
        pango_layout_set_font_description(uklad, opis);
        // The layout keeps its own copy, so this one can go at once.
        pango_font_description_free(opis);
        const std::string znaczniki = znaczniki_napisu(n);
        pango_layout_set_markup(uklad, znaczniki.c_str(), static_cast<int>(znaczniki.size()));
        cairo_move_to(cr, n.lewy_gorny.x, n.lewy_gorny.y);
        pango_cairo_show_layout(cr, uklad);
    }
    g_object_unref(uklad);
    cairo_restore(cr);
}
