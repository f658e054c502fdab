// The worksheet's PDF: the pages drawn on a cairo PDF surface, texts through
// pango in DejaVu Sans (embedded by cairo), figures by the labelled drawing.
#include "arkusz/arkusz.h"

#include "rysunek/rysunek_cairo.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr double PUNKTY_NA_MM = 72.0 / 25.4;
constexpr double MM_NA_PT = 25.4 / 72.0;
// Fixed, so that the same arguments give the same bytes.
const char* const DATA_DOKUMENTU = "2000-01-01T00:00:00Z";

cairo_status_t dopisz(void* cel, const unsigned char* dane, unsigned int dlugosc)
{
    static_cast<std::string*>(cel)->append(reinterpret_cast<const char*>(dane), dlugosc);
    return CAIRO_STATUS_SUCCESS;
}

template <typename T, void (*Zwolnij)(T*)> struct Zwalniacz {
    void operator()(T* p) const { Zwolnij(p); }
};
using Powierzchnia = std::unique_ptr<cairo_surface_t, Zwalniacz<cairo_surface_t, cairo_surface_destroy>>;
using Kontekst = std::unique_ptr<cairo_t, Zwalniacz<cairo_t, cairo_destroy>>;
using Uklad = std::unique_ptr<PangoLayout, Zwalniacz<void, g_object_unref>>;
using Opis = std::unique_ptr<PangoFontDescription, Zwalniacz<PangoFontDescription, pango_font_description_free>>;

// Unhinted, as the figures measure: widths that do not depend on the surface,
// and letters where the font puts them.
void bez_hintingu(PangoLayout* uklad)
{
    cairo_font_options_t* opcje = cairo_font_options_create();
    cairo_font_options_set_hint_style(opcje, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opcje, CAIRO_HINT_METRICS_OFF);
    PangoContext* kontekst = pango_layout_get_context(uklad);
    pango_cairo_context_set_font_options(kontekst, opcje);
    // In millimetres a whole unit is far too coarse for glyph positions.
    pango_context_set_round_glyph_positions(kontekst, FALSE);
    pango_layout_context_changed(uklad);
    cairo_font_options_destroy(opcje);
}

void ustaw_czcionke(PangoLayout* uklad, double rozmiar_pt, bool gruby)
{
    const Opis opis(pango_font_description_new());
    pango_font_description_set_family(opis.get(), CZCIONKA_RYSUNKU);
    pango_font_description_set_weight(opis.get(), gruby ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(opis.get(), rozmiar_pt * MM_NA_PT * PANGO_SCALE);
    pango_layout_set_font_description(uklad, opis.get());
}

void napisz(cairo_t* cr, const WierszStrony& w)
{
    const Uklad uklad(pango_cairo_create_layout(cr));
    bez_hintingu(uklad.get());
    pango_layout_set_text(uklad.get(), w.tekst.c_str(), -1);
    ustaw_czcionke(uklad.get(), w.rozmiar_pt, w.gruby);
    PangoRectangle logiczny;
    pango_layout_get_extents(uklad.get(), nullptr, &logiczny);
    const double szerokosc = static_cast<double>(logiczny.width) / PANGO_SCALE;
    if (w.najwieksza_szerokosc > 0 && szerokosc > w.najwieksza_szerokosc)
        ustaw_czcionke(uklad.get(), w.rozmiar_pt * w.najwieksza_szerokosc / szerokosc, w.gruby);
    cairo_move_to(cr, w.x, w.y);
    pango_cairo_show_layout(cr, uklad.get());
}

void prostokat(cairo_t* cr, const Ramka& r)
{
    cairo_rectangle(cr, r.x, r.y, r.szerokosc, r.wysokosc);
    cairo_stroke(cr);
}

void linia(cairo_t* cr, const Ramka& r)
{
    cairo_move_to(cr, r.x, r.y);
    cairo_line_to(cr, r.x + r.szerokosc, r.y);
    cairo_stroke(cr);
}

void narysuj_strone(cairo_t* cr, const StronaArkusza& strona)
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const WierszStrony& w : strona.wiersze)
        napisz(cr, w);
    cairo_set_line_width(cr, 0.3);
    for (const Ramka& r : strona.linie_do_wpisania)
        linia(cr, r);
    // Room to work: a light frame that prints but does not compete with the figure.
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 0.25);
    for (const Ramka& r : strona.miejsca_na_obliczenia)
        prostokat(cr, r);
    cairo_restore(cr);
    for (const MiejsceFigury& f : strona.figury)
        narysuj(cr, f.rysunek, {f.ramka.x, f.ramka.y});
}

}  // namespace

std::string tresc_pdf(const Arkusz& arkusz, const std::vector<StronaArkusza>& strony)
{
    std::string pdf;
    {
        const Powierzchnia powierzchnia(cairo_pdf_surface_create_for_stream(
            dopisz, &pdf, STRONA_SZEROKOSC * PUNKTY_NA_MM, STRONA_WYSOKOSC * PUNKTY_NA_MM));
        cairo_surface_t* s = powierzchnia.get();
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, arkusz.tytul.c_str());
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "trojkaty " TROJKATY_WERSJA);
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, DATA_DOKUMENTU);
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_MOD_DATE, DATA_DOKUMENTU);
        const Kontekst cr(cairo_create(s));
        cairo_scale(cr.get(), PUNKTY_NA_MM, PUNKTY_NA_MM);
        for (const StronaArkusza& strona : strony) {
            narysuj_strone(cr.get(), strona);
            cairo_show_page(cr.get());
        }
        cairo_surface_finish(s);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_surface_status(s)));
    }
    return pdf;
}

MiaraFigur miara_rysunku()
{
    return {najwieksza_skala, [](const Ksztalt& k, double skala) { return rysunek(k, skala); }};
}

std::string arkusz_pdf(const Katalog& katalog, const UstawieniaArkusza& ustawienia, std::string& pdf,
                       std::string* uwaga)
{
    Arkusz arkusz;
    std::string blad = uloz_arkusz(katalog, ustawienia, arkusz);
    if (!blad.empty())
        return blad;
    if (uwaga != nullptr)
        *uwaga = arkusz.uwaga;
    std::vector<StronaArkusza> strony;
    blad = uloz_strony(arkusz, miara_rysunku(), strony);
    if (!blad.empty())
        return blad;
    pdf = tresc_pdf(arkusz, strony);
    return "";
}
