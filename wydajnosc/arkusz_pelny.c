/* The least that draws everything a worksheet's PDF holds: reads the full list
 * (arkusz_lista ... pelna, standard input) and draws it as tresc_pdf does, with
 * the same markup, wrapping, fonts, lines and order, so its PDF is the
 * program's own byte for byte; nothing is chosen, measured or placed. The
 * second reference of wydajnosc/arkusz.sh: arkusz_minimalny draws plain texts
 * and leaves out the subscripts, bold starts, wrapping and a few lines. */
#include "strona_wzorcowa.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Records are drawn as they are read, but some leave state for later ones. U records only fill
   ulamki; the next M turns them into boxes in its layout, which Pango draws through rysuj_ulamek,
   and then empties the count. Q saves the context and moves the origin, so the records up to Z use
   the figure's own coordinates, colour and line ends. P must come before K, which needs the title
   and creator kept from it when the key goes to a second PDF with layouts of its own. */
static void czcionka_strony(PangoLayout* uklad, double rozmiar_pt, int gruby)
{
    PangoFontDescription* opis = pango_font_description_new();
    pango_font_description_set_family(opis, "DejaVu Sans");
    pango_font_description_set_weight(opis, gruby ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    /* Here the size is in points, cut to whole Pango units: 10.5 pt gives 10752. Labels use
       absolute sizes instead. */
    pango_font_description_set_size(opis, (int)(rozmiar_pt * PANGO_SCALE));
    pango_layout_set_font_description(uklad, opis);
    pango_font_description_free(opis);
}

/* Stacked fractions as tresc_pdf sets them: a shape a placeholder (U+FFFC),
 * drawn by the shape renderer, the same parts of the line's size. */
typedef struct {
    /* An empty calosc means there is no whole number. czytany is the text the fraction's glyphs
       stand for; at 31 characters a part it needs 65 bytes with its space, slash and terminator. */
    char calosc[32], licznik[32], mianownik[32], czytany[80];
    cairo_glyph_t glify_calosci[32], glify_ulamka[80];
    int n_calosci, n_ulamka;
    cairo_scaled_font_t *czcionka_calosci, *czcionka_ulamka;
    /* Millimetres from the box's left edge on the baseline, y growing downwards: the bar's
       rectangle (kx, ky, kw, kh), then the box's width and its reach above and below the baseline. */
    double kx, ky, kw, kh, szerokosc, nad, pod;
} Ulamek;

/* Shape attributes point straight into this array, so an entry must stay as it is until the M that
   uses it has been drawn. */
static Ulamek ulamki[64];
static int ulamkow = 0;

/* Shapes one part in a throwaway layout and appends its glyphs at *n, with the pen starting at x
   on baseline y. Returns the advance width, and leaves *czcionka at the font of the last run. */
static double glify_czesci(PangoContext* kontekst, const char* tekst, double rozmiar, int gruby, double x, double y,
                           cairo_glyph_t* glify, int* n, cairo_scaled_font_t** czcionka)
{
    PangoLayout* uklad = pango_layout_new(kontekst);
    PangoFontDescription* opis = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_weight(opis, gruby ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(opis, rozmiar * PANGO_SCALE);
    pango_layout_set_font_description(uklad, opis);
    pango_font_description_free(opis);
    pango_layout_set_text(uklad, tekst, -1);
    double pioro = x;
    for (GSList* r = pango_layout_get_line_readonly(uklad, 0)->runs; r; r = r->next) {
        PangoGlyphItem* run = r->data;
        *czcionka = pango_cairo_font_get_scaled_font((PangoCairoFont*)run->item->analysis.font);
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            PangoGlyphInfo* g = &run->glyphs->glyphs[i];
            glify[*n].index = g->glyph;
            /* Offsets shift only this glyph; the pen moves by the advance width alone. */
            glify[*n].x = pioro + (double)g->geometry.x_offset / PANGO_SCALE;
            glify[*n].y = y + (double)g->geometry.y_offset / PANGO_SCALE;
            ++*n;
            pioro += (double)g->geometry.width / PANGO_SCALE;
        }
    }
    g_object_unref(uklad);
    return pioro - x;
}

/* Works out every position from s, the text's size in millimetres. For s = 4 the numerator's
   baseline is at -1.712, the bar runs from -1.352 to -1.152 and the denominator's baseline is at
   1.2884. That leaves 0.36 (0.09 s) above the bar, and as much below it before the 0.743 f kept
   for the denominator's height. Only the whole number follows gruby. */
static void uloz_ulamek(PangoContext* kontekst, Ulamek* z, double s, int gruby)
{
    const double f = 0.7 * s;
    cairo_glyph_t licznik[32], mianownik[32], spacja[2];
    int nl = 0, nm = 0, ns = 0;
    cairo_scaled_font_t* c = NULL;
    /* The space comes only after a whole number, so 3, 1 and 2 read as "3" and then " 1/2". */
    snprintf(z->czytany, sizeof z->czytany, "%s%s/%s", z->calosc[0] ? " " : "", z->licznik, z->mianownik);
    z->n_calosci = z->n_ulamka = 0;
    const double x = z->calosc[0]
        ? glify_czesci(kontekst, z->calosc, s, gruby, 0, 0, z->glify_calosci, &z->n_calosci, &z->czcionka_calosci)
        : 0;
    const double y_licznika = -(0.313 + 0.05 / 2 + 0.09) * s;
    const double y_mianownika = (0.743 * 0.7 + 0.09 + 0.05 / 2 - 0.313) * s;
    const double wl = glify_czesci(kontekst, z->licznik, f, 0, 0, y_licznika, licznik, &nl, &z->czcionka_ulamka);
    const double wm = glify_czesci(kontekst, z->mianownik, f, 0, 0, y_mianownika, mianownik, &nm, &z->czcionka_ulamka);
    z->kx = x + (z->calosc[0] ? 0.12 * s : 0);
    /* The bar passes the wider part by 0.08 f on each side. */
    z->kw = (wl > wm ? wl : wm) + 2 * 0.08 * f;
    z->ky = -0.313 * s - 0.05 * s / 2;
    z->kh = 0.05 * s;
    z->szerokosc = z->kx + z->kw + 0.06 * s;
    z->nad = -y_licznika + 0.743 * f + 0.08 * s;
    z->pod = y_mianownika + 0.08 * s;
    /* A space's glyphs go in twice, right after the whole number and flush with the box's right
       edge, so the fraction's run spans all that is left of the box. */
    const double ws = glify_czesci(kontekst, " ", f, 0, x, 0, spacja, &ns, &c);
    for (int i = 0; i < ns; ++i)
        z->glify_ulamka[z->n_ulamka++] = spacja[i];
    for (int i = 0; i < nl; ++i) {
        /* Centres the narrower part over the bar: with kw = 3 and wl = 1 it moves 1 in from the
           bar's left end. */
        licznik[i].x += z->kx + (z->kw - wl) / 2;
        z->glify_ulamka[z->n_ulamka++] = licznik[i];
    }
    for (int i = 0; i < nm; ++i) {
        mianownik[i].x += z->kx + (z->kw - wm) / 2;
        z->glify_ulamka[z->n_ulamka++] = mianownik[i];
    }
    for (int i = 0; i < ns; ++i) {
        spacja[i].x = z->szerokosc - ws;
        z->glify_ulamka[z->n_ulamka++] = spacja[i];
    }
}

static void rysuj_ulamek(cairo_t* cr, PangoAttrShape* ksztalt, gboolean sciezka, gpointer dane)
{
    (void)dane;
    /* Pango sets this when it wants the text as a path; the fraction then adds nothing. */
    if (sciezka)
        return;
    const Ulamek* z = ksztalt->data;
    double x, y;
    /* Pango leaves the current point at the box's left edge on the baseline, the origin
       uloz_ulamek measured from. */
    cairo_get_current_point(cr, &x, &y);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (z->n_calosci) {
        /* Clusters must cover the text and the glyphs exactly, so the whole number has to shape to
           one glyph a byte, as plain digits do. */
        cairo_text_cluster_t po_jednej[32];
        for (int i = 0; i < z->n_calosci; ++i)
            po_jednej[i].num_bytes = po_jednej[i].num_glyphs = 1;
        cairo_set_scaled_font(cr, z->czcionka_calosci);
        cairo_show_text_glyphs(cr, z->calosc, (int)strlen(z->calosc), z->glify_calosci, z->n_calosci, po_jednej,
                               z->n_calosci, 0);
    }
    /* The spaces and the bar break any match of glyph to character, so one cluster ties all the
       glyphs to the whole of czytany. */
    cairo_text_cluster_t cala = {(int)strlen(z->czytany), z->n_ulamka};
    cairo_set_scaled_font(cr, z->czcionka_ulamka);
    cairo_show_text_glyphs(cr, z->czytany, (int)strlen(z->czytany), z->glify_ulamka, z->n_ulamka, &cala, 1, 0);
    cairo_rectangle(cr, z->kx, z->ky, z->kw, z->kh);
    cairo_fill(cr);
    cairo_restore(cr);
}

static gboolean czy_ksztalt(PangoAttribute* a, gpointer dane)
{
    (void)dane;
    return a->klass->type == PANGO_ATTR_SHAPE;
}

/* The placeholders of the layout's text as the boxes of the fractions read before it. */
static void ulamki_w_ukladzie(PangoLayout* uklad, double rozmiar_pt, int gruby)
{
    if (!ulamkow)
        return;
    PangoContext* kontekst = pango_layout_get_context(uklad);
    pango_cairo_context_set_shape_renderer(kontekst, rysuj_ulamek, NULL, NULL);
    /* The layout's list is worked on as a copy, which keeps the markup's own attributes, such as
       bold or subscripts, beside the boxes. */
    PangoAttrList* atrybuty = pango_attr_list_copy(pango_layout_get_attributes(uklad));
    if (!atrybuty)
        atrybuty = pango_attr_list_new();
    /* The filter takes out what czy_ksztalt accepts. Without this, a second call after shrinking
       would leave the boxes of the old size in the list. */
    PangoAttrList* stare = pango_attr_list_filter(atrybuty, czy_ksztalt, NULL);
    if (stare)
        pango_attr_list_unref(stare);
    const char* tekst = pango_layout_get_text(uklad);
    const char* p = tekst;
    /* The n-th placeholder takes the n-th fraction; with fewer placeholders than fractions the
       rest go unused. */
    for (int i = 0; i < ulamkow; ++i) {
        p = strstr(p, "\xEF\xBF\xBC");
        if (!p)
            break;
        Ulamek* z = &ulamki[i];
        /* The text's size is in points but the boxes are in millimetres: 10 pt is about 3.53 mm. */
        uloz_ulamek(kontekst, z, rozmiar_pt * 25.4 / 72.0, gruby);
        /* The top lies above the baseline, hence the minus. Both reaches are rounded apart, so the
           bottom falls exactly on the rounded pod. */
        PangoRectangle pole = {0, -(int)lround(z->nad * PANGO_SCALE), (int)lround(z->szerokosc * PANGO_SCALE),
                               (int)lround(z->nad * PANGO_SCALE) + (int)lround(z->pod * PANGO_SCALE)};
        PangoAttribute* a = pango_attr_shape_new_with_data(&pole, &pole, z, NULL, NULL);
        /* Attribute ranges are byte offsets, and the placeholder takes three bytes in UTF-8. */
        a->start_index = (guint)(p - tekst);
        p += 3;
        a->end_index = (guint)(p - tekst);
        pango_attr_list_insert(atrybuty, a);
    }
    /* The layout holds its own reference to the list, and the list owns the inserted attributes,
       so only this function's reference is dropped. */
    pango_layout_set_attributes(uklad, atrybuty);
    pango_attr_list_unref(atrybuty);
}

/* The last field of a record, its "\n" back to newlines. */
static char* ostatnie(char* linia, int pol)
{
    /* Skips pol tabs. The result points into linia itself, so it lasts only until the next line is
       read; a record with too few fields gives an empty text. */
    for (int i = 0; i < pol && linia; ++i) {
        linia = strchr(linia, '\t');
        if (linia)
            ++linia;
    }
    if (!linia)
        return (char*)"";
    /* Decoding in place works because two characters become one, so w never overtakes r. */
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
    /* The layout must be told that its context changed, or it may keep results worked out with the
       old options. */
    pango_layout_context_changed(*tekst);
    *etykieta = pango_cairo_create_layout(cr);
    bez_hintingu(pango_layout_get_context(*etykieta), 0);
    pango_layout_context_changed(*etykieta);
}

static void metadane(cairo_surface_t* s, const char* tytul, const char* tworca)
{
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, tytul);
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, tworca);
    /* Fixed dates keep the time of the run out of the file, so the same list can give the same
       bytes. */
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
    /* Kept outside linia, which is overwritten long before K needs the title. */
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
            /* Cuts the title off at the tab, leaving the creator as a string of its own. */
            if (po_tytule)
                *po_tytule++ = 0;
            snprintf(tworca, sizeof tworca, "%s", po_tytule ? po_tytule : "");
            snprintf(tytul_klucza, sizeof tytul_klucza, "%s – odpowiedzi", tytul);
            metadane(s, tytul, tworca);
            break;
        }
        case 'K':
            /* Without a second path the key's pages simply follow in the same PDF. */
            if (argc == 3) {
                blad |= zamknij(cr, s, tekst, etykieta);
                cr = strona_a4(argv[2], &s);
                uklady(cr, &tekst, &etykieta);
                metadane(s, tytul_klucza, tworca);
                /* Otherwise the key's first S would show an empty page. */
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
                /* Setting plain text keeps old attributes, so the markup of the M before would
                   show on this line. */
                pango_layout_set_attributes(tekst, NULL);
                pango_layout_set_text(tekst, t, -1);
            }
            czcionka_strony(tekst, a[2], b[0]);
            ulamki_w_ukladzie(tekst, a[2], b[0]);
            /* Pango takes -1 as no width, so the text then stays on one line unless it holds
               newlines. */
            pango_layout_set_width(tekst, a[4] > 0 ? (int)(a[4] * PANGO_SCALE) : -1);
            pango_layout_set_wrap(tekst, a[4] > 0 ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
            PangoRectangle r;
            pango_layout_get_extents(tekst, NULL, &r);
            const double szerokosc = (double)r.width / PANGO_SCALE;
            /* Only unwrapped text is shrunk: 10 pt at a width of 80 with a limit of 60 becomes 7.5
               pt. The boxes have to be laid out again, since shapes do not follow the font's size. */
            if (a[4] <= 0 && a[3] > 0 && szerokosc > a[3]) {
                czcionka_strony(tekst, a[2] * a[3] / szerokosc, b[0]);
                ulamki_w_ukladzie(tekst, a[2] * a[3] / szerokosc, b[0]);
            }
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, a[0], a[1]);
            pango_cairo_show_layout(cr, tekst);
            ulamkow = 0;
            break;
        }
        case 'U': {
            /* Entries 0 to 62 are counted; further fractions all land in entry 63, which the loop
               over ulamkow never reaches. */
            Ulamek* z = &ulamki[ulamkow < 63 ? ulamkow++ : 63];
            char* pola[3] = {z->calosc, z->licznik, z->mianownik};
            char* p = linia + 2;
            for (int i = 0; i < 3; ++i) {
                /* Fields may be empty, as calosc is for a bare fraction, so they are cut at each
                   tab by hand; the last one ends at the terminator, which is not stepped over. */
                const size_t n = strcspn(p, "\t");
                snprintf(pola[i], 32, "%.*s", (int)n, p);
                p += n + (p[n] ? 1 : 0);
            }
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
            /* The dashes set inside a figure end with the restore at Z. The W, G, F and O branches
               set none and rely on that for solid lines. */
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
            /* Dashed wins over dotted, and a count of 0 means solid. Dashes of zero length show as
               dots only through the round caps set at Q. */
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
                /* The second pair is an offset from the first point, not a position. With the
                   vertex at 0,0 and arms at 3,0 and 0,3 the record holds 3 0 0 3 0 3: the line
                   goes to 3,3 and then to 0,3. */
                cairo_rel_line_to(cr, a[2], a[3]);
                cairo_line_to(cr, a[4], a[5]);
            }
            cairo_stroke(cr);
            break;
        case 'N': {
            sscanf(linia + 2, "%lf\t%lf\t%lf", &a[0], &a[1], &a[2]);
            PangoFontDescription* opis = pango_font_description_from_string("DejaVu Sans");
            /* Absolute, because label sizes come in millimetres, unlike the points of M. */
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
    /* A plain | and not ||, so the last PDF is closed even when the first one already failed. */
    return blad | zamknij(cr, s, tekst, etykieta);
}
