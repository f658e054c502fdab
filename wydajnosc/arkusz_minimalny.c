/* The least that draws a worksheet's pages: reads the list arkusz_lista
 * wrote (standard input) and draws it through cairo and pango into a PDF,
 * with nothing to choose, measure or place. The reference of wydajnosc/arkusz.sh. */
#include "strona_wzorcowa.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Each record is parsed and drawn as soon as it is read, chosen by its first letter, so only the
   cairo context, one shared layout and the page count last from one to the next. The T branch sets
   the text, lets czcionka give it a size, measures it, and calls czcionka again when it is too
   wide. The L, R and K branches each set dash, width and colour anew, because the context keeps
   what the record before left there. */
static void czcionka(PangoLayout* uklad, double rozmiar_mm, int gruby)
{
    PangoFontDescription* opis = pango_font_description_new();
    pango_font_description_set_family(opis, "DejaVu Sans");
    pango_font_description_set_weight(opis, gruby ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    /* An absolute size is not scaled by the font resolution, so it stays in the list's
       millimetres. */
    pango_font_description_set_absolute_size(opis, rozmiar_mm * PANGO_SCALE);
    pango_layout_set_font_description(uklad, opis);
    pango_font_description_free(opis);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("uzycie: arkusz_minimalny PLIK.pdf < lista\n", stderr);
        return 2;
    }
    cairo_surface_t* s = NULL;
    cairo_t* cr = strona_a4(argv[1], &s);
    PangoLayout* uklad = pango_cairo_create_layout(cr);
    bez_hintingu(pango_layout_get_context(uklad), 0);
    pango_layout_context_changed(uklad);
    char linia[4096];
    int stron = 0;
    while (fgets(linia, sizeof linia, stdin)) {
        linia[strcspn(linia, "\n")] = 0;
        double a[8] = {0};
        if (linia[0] == 'S') {
            /* A page is shown only when the next one starts; the last is left to the call after
               the loop. */
            if (stron++ > 0)
                cairo_show_page(cr);
        } else if (linia[0] == 'T') {
            int gruby = 0, n = 0;
            /* %n stores how many characters the numbers took, which is where the text begins. */
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%d\t%lf\t%n", &a[0], &a[1], &a[2], &gruby, &a[3], &n);
            pango_layout_set_text(uklad, linia + 2 + n, -1);
            czcionka(uklad, a[2], gruby);
            PangoRectangle r;
            pango_layout_get_extents(uklad, NULL, &r);
            /* A limit of 0 means none. Size 4 with a width of 80 and a limit of 60 becomes 4 * 60
               / 80 = 3. */
            if (a[3] > 0 && (double)r.width / PANGO_SCALE > a[3])
                czcionka(uklad, a[2] * a[3] / ((double)r.width / PANGO_SCALE), gruby);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, a[0], a[1]);
            pango_cairo_show_layout(cr, uklad);
        } else if (linia[0] == 'L') {
            int przerywana = 0;
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%lf\t%lf\t%d\t%lf", &a[0], &a[1], &a[2], &a[3], &a[4], &przerywana,
                   &a[5]);
            const double wzor[] = {1.5, 1.0};
            cairo_set_dash(cr, wzor, przerywana ? 2 : 0, 0);
            cairo_set_line_width(cr, a[4]);
            cairo_set_source_rgb(cr, a[5], a[5], a[5]);
            cairo_move_to(cr, a[0], a[1]);
            cairo_line_to(cr, a[2], a[3]);
            cairo_stroke(cr);
        } else if (linia[0] == 'R') {
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%lf\t%lf\t%lf", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
            cairo_set_dash(cr, NULL, 0, 0);
            cairo_set_line_width(cr, a[4]);
            cairo_set_source_rgb(cr, a[5], a[5], a[5]);
            cairo_rectangle(cr, a[0], a[1], a[2], a[3]);
            cairo_stroke(cr);
        } else if (linia[0] == 'K') {
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%lf\t%lf\t%lf", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
            cairo_set_dash(cr, NULL, 0, 0);
            cairo_set_line_width(cr, 0.25);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, a[0], a[1]);
            cairo_line_to(cr, a[2], a[3]);
            cairo_line_to(cr, a[4], a[5]);
            cairo_stroke(cr);
        }
    }
    cairo_show_page(cr);
    g_object_unref(uklad);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    /* The status is read after the finish, which can still fail while writing, and before the
       surface is released. */
    const int blad = cairo_surface_status(s) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return blad;
}
