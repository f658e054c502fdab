/* The least that draws everything a worksheet's PDF holds: reads the full list
 * (arkusz_lista ... pelna, standard input) and draws it as tresc_pdf does, with
 * the same markup, wrapping, fonts, lines and order, so its PDF is the
 * program's own byte for byte; nothing is chosen, measured or placed. The
 * second reference of wydajnosc/arkusz.sh: arkusz_minimalny draws plain texts
 * and leaves out the subscripts, bold starts, wrapping and a few lines. */
#include "strona_wzorcowa.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void czcionka_strony(PangoLayout* uklad, double rozmiar_pt, int gruby)
{
    PangoFontDescription* opis = pango_font_description_new();
    pango_font_description_set_family(opis, "DejaVu Sans");
    pango_font_description_set_weight(opis, gruby ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_size(opis, (int)(rozmiar_pt * PANGO_SCALE));
    pango_layout_set_font_description(uklad, opis);
    pango_font_description_free(opis);
}

/* The last field of a record, its "\n" back to newlines. */
static char* ostatnie(char* linia, int pol)
{
    for (int i = 0; i < pol && linia; ++i) {
        linia = strchr(linia, '\t');
        if (linia)
            ++linia;
    }
    if (!linia)
        return (char*)"";
    char* w = linia;
    for (const char* r = linia; *r; ++r) {
        if (r[0] == '\\' && r[1] == 'n') {
            *w++ = '\n';
            ++r;
        } else {
            *w++ = *r;
        }
    }
    *w = 0;
    return linia;
}

/* A layout for the page's texts (sizes in points) and one for labels (mm). */
static void uklady(cairo_t* cr, PangoLayout** tekst, PangoLayout** etykieta)
{
    *tekst = pango_cairo_create_layout(cr);
    bez_hintingu(pango_layout_get_context(*tekst), 1);
    pango_layout_context_changed(*tekst);
    *etykieta = pango_cairo_create_layout(cr);
    bez_hintingu(pango_layout_get_context(*etykieta), 0);
    pango_layout_context_changed(*etykieta);
}

static void metadane(cairo_surface_t* s, const char* tytul, const char* tworca)
{
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, tytul);
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, tworca);
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00Z");
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_MOD_DATE, "2000-01-01T00:00:00Z");
}

/* The last page shown and the file finished; nonzero when cairo failed. */
static int zamknij(cairo_t* cr, cairo_surface_t* s, PangoLayout* tekst, PangoLayout* etykieta)
{
    cairo_show_page(cr);
    g_object_unref(tekst);
    g_object_unref(etykieta);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    const int blad = cairo_surface_status(s) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return blad;
}

/* With KLUCZ.pdf the key's pages (the list's K on) go there, titled as the
 * sheet and " – odpowiedzi", as `trojkaty arkusz` writes its key apart. */
int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        fputs("uzycie: arkusz_pelny PLIK.pdf [KLUCZ.pdf] < lista\n", stderr);
        return 2;
    }
    cairo_surface_t* s = NULL;
    cairo_t* cr = strona_a4(argv[1], &s);
    PangoLayout* tekst = NULL;
    PangoLayout* etykieta = NULL;
    uklady(cr, &tekst, &etykieta);
    static char tytul_klucza[1 << 12];
    static char tworca[256];
    int blad = 0;
    static char linia[1 << 16];
    int stron = 0;
    while (fgets(linia, sizeof linia, stdin)) {
        linia[strcspn(linia, "\n")] = 0;
        double a[8] = {0};
        int b[2] = {0};
        switch (linia[0]) {
        case 'P': {
            char* tytul = ostatnie(linia, 1);
            char* po_tytule = strchr(tytul, '\t');
            if (po_tytule)
                *po_tytule++ = 0;
            snprintf(tworca, sizeof tworca, "%s", po_tytule ? po_tytule : "");
            snprintf(tytul_klucza, sizeof tytul_klucza, "%s – odpowiedzi", tytul);
            metadane(s, tytul, tworca);
            break;
        }
        case 'K':
            if (argc == 3) {
                blad |= zamknij(cr, s, tekst, etykieta);
                cr = strona_a4(argv[2], &s);
                uklady(cr, &tekst, &etykieta);
                metadane(s, tytul_klucza, tworca);
                stron = 0;
            }
            break;
        case 'S':
            if (stron++ > 0)
                cairo_show_page(cr);
            break;
        case 'M': {
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%d\t%lf\t%lf\t%d", &a[0], &a[1], &a[2], &b[0], &a[3], &a[4], &b[1]);
            const char* t = ostatnie(linia, 8);
            if (b[1]) {
                pango_layout_set_markup(tekst, t, -1);
            } else {
                pango_layout_set_attributes(tekst, NULL);
                pango_layout_set_text(tekst, t, -1);
            }
            czcionka_strony(tekst, a[2], b[0]);
            pango_layout_set_width(tekst, a[4] > 0 ? (int)(a[4] * PANGO_SCALE) : -1);
            pango_layout_set_wrap(tekst, a[4] > 0 ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
            PangoRectangle r;
            pango_layout_get_extents(tekst, NULL, &r);
            const double szerokosc = (double)r.width / PANGO_SCALE;
            if (a[4] <= 0 && a[3] > 0 && szerokosc > a[3])
                czcionka_strony(tekst, a[2] * a[3] / szerokosc, b[0]);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, a[0], a[1]);
            pango_cairo_show_layout(cr, tekst);
            break;
        }
        case 'W':
        case 'G':
            sscanf(linia + 2, "%lf\t%lf\t%lf", &a[0], &a[1], &a[2]);
            cairo_set_source_rgb(cr, linia[0] == 'W' ? 0 : 0.5, linia[0] == 'W' ? 0 : 0.5, linia[0] == 'W' ? 0 : 0.5);
            cairo_set_line_width(cr, linia[0] == 'W' ? 0.3 : 0.2);
            cairo_move_to(cr, a[0], a[1]);
            cairo_line_to(cr, a[0] + a[2], a[1]);
            cairo_stroke(cr);
            break;
        case 'F':
        case 'O':
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%lf", &a[0], &a[1], &a[2], &a[3]);
            cairo_set_source_rgb(cr, linia[0] == 'F' ? 0 : 0.6, linia[0] == 'F' ? 0 : 0.6, linia[0] == 'F' ? 0 : 0.6);
            cairo_set_line_width(cr, linia[0] == 'F' ? 0.5 : 0.25);
            cairo_rectangle(cr, a[0], a[1], a[2], a[3]);
            cairo_stroke(cr);
            break;
        case 'Q':
            sscanf(linia + 2, "%lf\t%lf", &a[0], &a[1]);
            cairo_save(cr);
            cairo_translate(cr, a[0], a[1]);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            break;
        case 'D': {
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%lf\t%d\t%d", &a[0], &a[1], &a[2], &a[3], &b[0], &b[1]);
            const double wzor[] = {1.5, 1.0};
            const double kropki[] = {0, 0.7};
            cairo_set_dash(cr, b[0] ? wzor : kropki, b[0] || b[1] ? 2 : 0, 0);
            cairo_set_line_width(cr, b[0] ? 0.25 : 0.35);
            cairo_move_to(cr, a[0], a[1]);
            cairo_line_to(cr, a[2], a[3]);
            cairo_stroke(cr);
            break;
        }
        case 'Y':
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%lf", &a[0], &a[1], &a[2], &a[3]);
            cairo_set_dash(cr, NULL, 0, 0);
            cairo_set_line_width(cr, 0.25);
            cairo_move_to(cr, a[0], a[1]);
            cairo_line_to(cr, a[2], a[3]);
            cairo_stroke(cr);
            break;
        case 'E':
        case 'A':
            sscanf(linia + 2, "%lf\t%lf\t%lf\t%lf\t%lf\t%lf", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
            cairo_set_dash(cr, NULL, 0, 0);
            cairo_set_line_width(cr, 0.25);
            cairo_move_to(cr, a[0], a[1]);
            if (linia[0] == 'E') {
                cairo_line_to(cr, a[2], a[3]);
            } else {
                cairo_rel_line_to(cr, a[2], a[3]);
                cairo_line_to(cr, a[4], a[5]);
            }
            cairo_stroke(cr);
            break;
        case 'N': {
            sscanf(linia + 2, "%lf\t%lf\t%lf", &a[0], &a[1], &a[2]);
            PangoFontDescription* opis = pango_font_description_from_string("DejaVu Sans");
            pango_font_description_set_absolute_size(opis, a[2] * PANGO_SCALE);
            pango_layout_set_font_description(etykieta, opis);
            pango_font_description_free(opis);
            pango_layout_set_markup(etykieta, ostatnie(linia, 4), -1);
            cairo_move_to(cr, a[0], a[1]);
            pango_cairo_show_layout(cr, etykieta);
            break;
        }
        case 'Z':
            cairo_restore(cr);
            break;
        default:
            break;
        }
    }
    return blad | zamknij(cr, s, tekst, etykieta);
}
