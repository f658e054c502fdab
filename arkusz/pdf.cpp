// The worksheet's PDF: the pages drawn on a cairo PDF surface, texts through
// pango in DejaVu Sans (embedded by cairo), figures by the labelled drawing.
#include "arkusz/arkusz.h"

#include "jezyki/jezyki.h"
#include "rysunek/rysunek_cairo.h"
#include "znaczniki/znaczniki.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Fixed, so that the same arguments give the same bytes.
const char* const DATA_DOKUMENTU = "2000-01-01T00:00:00Z";

// Cairo's write callback: `cel` is the string that tresc_pdf passed in. Cairo delivers the
// document in pieces, so each call appends, and by length, because PDF bytes may include zeros.
cairo_status_t dopisz(void* cel, const unsigned char* dane, unsigned int dlugosc)
{
    static_cast<std::string*>(cel)->append(reinterpret_cast<const char*>(dane), dlugosc);
    return CAIRO_STATUS_SUCCESS;
}

// The freeing function is a template argument, so the deleter holds no state. unique_ptr skips the
// deleter for a null pointer, so Zwolnij is not called with one.
template <typename T, void (*Zwolnij)(T*)> struct Zwalniacz {
    void operator()(T* p) const { Zwolnij(p); }
};
using Powierzchnia = std::unique_ptr<cairo_surface_t, Zwalniacz<cairo_surface_t, cairo_surface_destroy>>;
using Kontekst = std::unique_ptr<cairo_t, Zwalniacz<cairo_t, cairo_destroy>>;
// g_object_unref takes a void*, hence the deleter for void: a pointer to any GObject type converts
// to it.
template <typename T> using Obiekt = std::unique_ptr<T, Zwalniacz<void, g_object_unref>>;
using Uklad = Obiekt<PangoLayout>;
using Opis = std::unique_ptr<PangoFontDescription, Zwalniacz<PangoFontDescription, pango_font_description_free>>;

// Unhinted, as the figures measure: widths that do not depend on the surface,
// and letters where the font puts them.
void bez_hintingu(PangoLayout* uklad)
{
    cairo_font_options_t* opcje = cairo_font_options_create();
    cairo_font_options_set_hint_style(opcje, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opcje, CAIRO_HINT_METRICS_OFF);
    PangoContext* kontekst = pango_layout_get_context(uklad);
    // Pango copies the options, which is why they can be destroyed at the end of this function.
    pango_cairo_context_set_font_options(kontekst, opcje);
    // In millimetres a whole unit is far too coarse for glyph positions.
    pango_context_set_round_glyph_positions(kontekst, FALSE);
    // A point a 72nd of an inch of millimetres: sizes in points, the markup's
    // subscripts scaled from them.
    pango_cairo_context_set_resolution(kontekst, 25.4);
    // A layout does not notice changes made to its context by itself; without this call it could
    // keep line breaks and extents computed under the old settings.
    pango_layout_context_changed(uklad);
    cairo_font_options_destroy(opcje);
}

void ustaw_czcionke(PangoLayout* uklad, double rozmiar_pt, bool gruby)
{
    const Opis opis(pango_font_description_new());
    pango_font_description_set_family(opis.get(), CZCIONKA_RYSUNKU);
    pango_font_description_set_weight(opis.get(), gruby ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Pango counts sizes in 1/PANGO_SCALE of a point, so 11 pt becomes 11264. At the resolution
    // set in bez_hintingu that is 11 * 25.4 / 72, about 3.88 mm on the page.
    pango_font_description_set_size(opis.get(), static_cast<int>(rozmiar_pt * PANGO_SCALE));
    pango_layout_set_font_description(uklad, opis.get());
}

// --- Stacked fractions -----------------------------------------------------
// Each fraction of a line is one placeholder (U+FFFC) that pango sets as a
// box of its own (a shape), so the line grows to hold it and never breaks it
// from its whole part; drawn where pango puts that box. Sizes are parts of
// the line's size: the parts smaller, the bar on the font's math axis (the
// middle of its minus sign), the digits a bar's gap off it.
const char* const ZASTEPCZY_ULAMKA = "\xEF\xBF\xBC";
constexpr double CZESCI_ULAMKA = 0.7;     // the numerator and the denominator, of the line's size
constexpr double OS_ULAMKA = 0.313;       // the bar's middle above the baseline
constexpr double GRUBOSC_KRESKI = 0.05;   // the bar
constexpr double OD_KRESKI = 0.09;        // between the bar and the digits
constexpr double WYSOKOSC_CYFRY = 0.743;  // DejaVu Sans's digits, of their size
constexpr double ZAPAS_ULAMKA = 0.08;     // the box beyond the digits, above and below
constexpr double PO_CALOSCI = 0.12;       // between the whole part and the fraction
constexpr double ZA_ULAMKIEM = 0.06;      // after the fraction
constexpr double WYSTEP_KRESKI = 0.08;    // the bar beyond the wider part, each side, of the parts' size

// A part's glyphs as pango shapes them, from x at the baseline y; its advance.
double glify_czesci(PangoContext* kontekst, const std::string& tekst, double rozmiar_mm, bool gruby, double x, double y,
                    std::vector<cairo_glyph_t>& glify, cairo_scaled_font_t*& czcionka)
{
    const Uklad uklad(pango_layout_new(kontekst));
    const Opis opis(pango_font_description_from_string(CZCIONKA_RYSUNKU));
    pango_font_description_set_weight(opis.get(), gruby ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(opis.get(), rozmiar_mm * PANGO_SCALE);
    pango_layout_set_font_description(uklad.get(), opis.get());
    pango_layout_set_text(uklad.get(), tekst.c_str(), -1);
    double pioro = x;
    for (GSList* r = pango_layout_get_line_readonly(uklad.get(), 0)->runs; r != nullptr; r = r->next) {
        const auto* run = static_cast<PangoGlyphItem*>(r->data);
        czcionka = pango_cairo_font_get_scaled_font(reinterpret_cast<PangoCairoFont*>(run->item->analysis.font));
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = run->glyphs->glyphs[i];
            glify.push_back({g.glyph, pioro + static_cast<double>(g.geometry.x_offset) / PANGO_SCALE,
                             y + static_cast<double>(g.geometry.y_offset) / PANGO_SCALE});
            pioro += static_cast<double>(g.geometry.width) / PANGO_SCALE;
        }
    }
    return pioro - x;
}

// A fraction placed from its box's origin (left, on the baseline), mm.
struct UlozonyUlamek {
    std::string calosc;
    std::string czytany;  // what a reader copies of the stacked part: " 3/13", "168/13"
    std::vector<cairo_glyph_t> glify_calosci;
    std::vector<cairo_glyph_t> glify_ulamka;  // a space on the baseline at each end, for the readers' line
    cairo_scaled_font_t* czcionka_calosci = nullptr;
    cairo_scaled_font_t* czcionka_ulamka = nullptr;
    Ramka kreska;
    double szerokosc = 0;
    double nad = 0;  // the box above the baseline
    double pod = 0;
};

UlozonyUlamek uloz_ulamek(PangoContext* kontekst, const UlamekTekstu& u, double rozmiar_mm, bool gruby)
{
    UlozonyUlamek z;
    z.calosc = u.calosc;
    z.czytany = (u.calosc.empty() ? "" : " ") + u.licznik + "/" + u.mianownik;
    const double s = rozmiar_mm;
    const double f = CZESCI_ULAMKA * s;
    const double x =
        u.calosc.empty() ? 0 : glify_czesci(kontekst, u.calosc, s, gruby, 0, 0, z.glify_calosci, z.czcionka_calosci);
    std::vector<cairo_glyph_t> licznik;
    std::vector<cairo_glyph_t> mianownik;
    const double y_licznika = -(OS_ULAMKA + GRUBOSC_KRESKI / 2 + OD_KRESKI) * s;
    const double y_mianownika = (WYSOKOSC_CYFRY * CZESCI_ULAMKA + OD_KRESKI + GRUBOSC_KRESKI / 2 - OS_ULAMKA) * s;
    const double wl = glify_czesci(kontekst, u.licznik, f, false, 0, y_licznika, licznik, z.czcionka_ulamka);
    const double wm = glify_czesci(kontekst, u.mianownik, f, false, 0, y_mianownika, mianownik, z.czcionka_ulamka);
    const double kx = x + (u.calosc.empty() ? 0 : PO_CALOSCI * s);
    const double kw = std::max(wl, wm) + 2 * WYSTEP_KRESKI * f;
    z.kreska = {kx, -OS_ULAMKA * s - GRUBOSC_KRESKI * s / 2, kw, GRUBOSC_KRESKI * s};
    z.szerokosc = kx + kw + ZA_ULAMKIEM * s;
    z.nad = -y_licznika + WYSOKOSC_CYFRY * f + ZAPAS_ULAMKA * s;
    z.pod = y_mianownika + ZAPAS_ULAMKA * s;
    std::vector<cairo_glyph_t> spacja;
    cairo_scaled_font_t* czcionka = nullptr;
    const double ws = glify_czesci(kontekst, " ", f, false, x, 0, spacja, czcionka);
    z.glify_ulamka = spacja;
    for (cairo_glyph_t g : licznik) {
        g.x += kx + (kw - wl) / 2;
        z.glify_ulamka.push_back(g);
    }
    for (cairo_glyph_t g : mianownik) {
        g.x += kx + (kw - wm) / 2;
        z.glify_ulamka.push_back(g);
    }
    for (cairo_glyph_t g : spacja) {
        g.x = z.szerokosc - ws;
        z.glify_ulamka.push_back(g);
    }
    cairo_scaled_font_reference(z.czcionka_calosci);
    cairo_scaled_font_reference(z.czcionka_ulamka);
    return z;
}

gpointer kopia_ulamka(gconstpointer dane)
{
    auto* z = new UlozonyUlamek(*static_cast<const UlozonyUlamek*>(dane));
    cairo_scaled_font_reference(z->czcionka_calosci);
    cairo_scaled_font_reference(z->czcionka_ulamka);
    return z;
}

void zwolnij_ulamek(gpointer dane)
{
    auto* z = static_cast<UlozonyUlamek*>(dane);
    cairo_scaled_font_destroy(z->czcionka_calosci);
    cairo_scaled_font_destroy(z->czcionka_ulamka);
    delete z;
}

// The whole part digit by digit, the stacked part as one cluster that reads
// as its text: the glyphs stand at other heights, a reader copies "9 3/13".
void rysuj_ulamek(cairo_t* cr, PangoAttrShape* ksztalt, gboolean sciezka, gpointer)
{
    if (sciezka != FALSE)
        return;
    const auto& z = *static_cast<const UlozonyUlamek*>(ksztalt->data);
    double x = 0;
    double y = 0;
    cairo_get_current_point(cr, &x, &y);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (!z.glify_calosci.empty()) {
        const std::vector<cairo_text_cluster_t> po_jednej(z.glify_calosci.size(), {1, 1});
        cairo_set_scaled_font(cr, z.czcionka_calosci);
        cairo_show_text_glyphs(cr, z.calosc.c_str(), static_cast<int>(z.calosc.size()), z.glify_calosci.data(),
                               static_cast<int>(z.glify_calosci.size()), po_jednej.data(),
                               static_cast<int>(po_jednej.size()), cairo_text_cluster_flags_t{});
    }
    const cairo_text_cluster_t cala = {static_cast<int>(z.czytany.size()), static_cast<int>(z.glify_ulamka.size())};
    cairo_set_scaled_font(cr, z.czcionka_ulamka);
    cairo_show_text_glyphs(cr, z.czytany.c_str(), static_cast<int>(z.czytany.size()), z.glify_ulamka.data(),
                           static_cast<int>(z.glify_ulamka.size()), &cala, 1, cairo_text_cluster_flags_t{});
    cairo_rectangle(cr, z.kreska.x, z.kreska.y, z.kreska.szerokosc, z.kreska.wysokosc);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The line's placeholders as its fractions' boxes, at the line's size now.
void ulamki_w_ukladzie(PangoLayout* uklad, const WierszStrony& w, double rozmiar_pt)
{
    if (!w.indeksy)
        return;
    const std::vector<UlamekTekstu> ulamki = ulamki_tekstu(w.tekst);
    if (ulamki.empty())
        return;
    PangoContext* kontekst = pango_layout_get_context(uklad);
    pango_cairo_context_set_shape_renderer(kontekst, rysuj_ulamek, nullptr, nullptr);
    PangoAttrList* atrybuty = pango_attr_list_copy(pango_layout_get_attributes(uklad));
    if (atrybuty == nullptr)
        atrybuty = pango_attr_list_new();
    // The boxes of a size before are dropped (pango keeps the later one, but not its memory).
    PangoAttrList* stare = pango_attr_list_filter(
        atrybuty, [](PangoAttribute* a, gpointer) { return a->klass->type == PANGO_ATTR_SHAPE ? TRUE : FALSE; },
        nullptr);
    if (stare != nullptr)
        pango_attr_list_unref(stare);
    const std::string tekst = pango_layout_get_text(uklad);
    const bool gruby = w.gruby;
    std::size_t p = 0;
    for (const UlamekTekstu& u : ulamki) {
        p = tekst.find(ZASTEPCZY_ULAMKA, p);
        if (p == std::string::npos)
            break;
        auto* z = new UlozonyUlamek(uloz_ulamek(kontekst, u, rozmiar_pt * MM_NA_PUNKT, gruby));
        const auto j = [](double mm) { return static_cast<int>(std::lround(mm * PANGO_SCALE)); };
        PangoRectangle pole = {0, -j(z->nad), j(z->szerokosc), j(z->nad) + j(z->pod)};
        PangoAttribute* a = pango_attr_shape_new_with_data(&pole, &pole, z, kopia_ulamka, zwolnij_ulamek);
        a->start_index = static_cast<guint>(p);
        p += std::strlen(ZASTEPCZY_ULAMKA);
        a->end_index = static_cast<guint>(p);
        pango_attr_list_insert(atrybuty, a);
    }
    pango_layout_set_attributes(uklad, atrybuty);
    pango_attr_list_unref(atrybuty);
}

// The text with each fraction as its placeholder.
std::string z_zastepczymi(const std::string& tekst)
{
    std::string wynik;
    std::size_t od = 0;
    for (const UlamekTekstu& u : ulamki_tekstu(tekst)) {
        wynik.append(tekst, od, u.od - od);
        wynik += ZASTEPCZY_ULAMKA;
        od = u.od + u.dlugosc;
    }
    return wynik + tekst.substr(od);
}

void ustaw_tekst(PangoLayout* uklad, const WierszStrony& w)
{
    bez_hintingu(uklad);
    bool znaczniki = false;
    const std::string tekst = tekst_wiersza(w, znaczniki);
    if (znaczniki) {
        pango_layout_set_markup(uklad, tekst.c_str(), -1);
    } else {
        // Plain text keeps the attributes a paragraph set before on this layout.
        pango_layout_set_attributes(uklad, nullptr);
        pango_layout_set_text(uklad, tekst.c_str(), -1);
    }
    ustaw_czcionke(uklad, w.rozmiar_pt, w.gruby);
    ulamki_w_ukladzie(uklad, w, w.rozmiar_pt);
    if (w.zawijanie > 0) {
        pango_layout_set_width(uklad, static_cast<int>(w.zawijanie * PANGO_SCALE));
        pango_layout_set_wrap(uklad, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(uklad, -1);
    }
}

// Paragraphs measured on a surface of their own, as the pages set them: a PDF
// surface under the page's scale, so that the fonts and the line breaks are
// the page's. Each layout is kept for the page that draws that paragraph of
// the sheet, which takes it instead of setting it again; what no page takes
// goes with the sheet.
class MiaraAkapitow {
public:
    MiaraAkapitow() : powierzchnia_(powierzchnia_pomiaru()), cr_(cairo_create(powierzchnia_.get()))
    {
        cairo_scale(cr_.get(), PUNKTY_NA_MM, PUNKTY_NA_MM);
    }

    double wysokosc(const WierszStrony& w)
    {
        // Asked again (a group set again with less room): the layout made then.
        const auto znany = zmierzone_.find(klucz(w));
        if (znany != zmierzone_.end()) {
            PangoRectangle logiczny;
            pango_layout_get_extents(znany->second.get(), nullptr, &logiczny);
            return static_cast<double>(logiczny.height) / PANGO_SCALE;
        }
        Uklad uklad(pango_cairo_create_layout(cr_.get()));
        ustaw_tekst(uklad.get(), w);
        PangoRectangle logiczny;
        pango_layout_get_extents(uklad.get(), nullptr, &logiczny);
        zmierzone_[klucz(w)] = std::move(uklad);
        return static_cast<double>(logiczny.height) / PANGO_SCALE;
    }

    // The layout set for `w` when it was measured, or none.
    Uklad wez(const WierszStrony& w)
    {
        const auto z = zmierzone_.find(klucz(w));
        if (z == zmierzone_.end())
            return nullptr;
        Uklad uklad = std::move(z->second);
        zmierzone_.erase(z);
        return uklad;
    }

private:
    // Everything ustaw_tekst reads.
    static std::string klucz(const WierszStrony& w)
    {
        std::string k = w.tekst;
        k += '\0';
        k += w.pogrubione;
        k += '\0';
        k += w.gruby ? 'g' : 'n';
        k += w.indeksy ? 'i' : 'n';
        for (const double d : {w.rozmiar_pt, w.zawijanie})
            k.append(reinterpret_cast<const char*>(&d), sizeof d);
        return k;
    }

    Powierzchnia powierzchnia_;
    Kontekst cr_;
    std::map<std::string, Uklad> zmierzone_;
};

void napisz(cairo_t* cr, const WierszStrony& w, MiaraAkapitow* akapity)
{
    Uklad uklad = akapity != nullptr ? akapity->wez(w) : nullptr;
    if (!uklad) {
        uklad.reset(pango_cairo_create_layout(cr));
        ustaw_tekst(uklad.get(), w);
    }
    PangoRectangle logiczny;
    pango_layout_get_extents(uklad.get(), nullptr, &logiczny);
    const double szerokosc = static_cast<double>(logiczny.width) / PANGO_SCALE;
    if (w.zawijanie <= 0 && w.najwieksza_szerokosc > 0 && szerokosc > w.najwieksza_szerokosc) {
        ustaw_czcionke(uklad.get(), w.rozmiar_pt * w.najwieksza_szerokosc / szerokosc, w.gruby);
        ulamki_w_ukladzie(uklad.get(), w, w.rozmiar_pt * w.najwieksza_szerokosc / szerokosc);
    }
    cairo_move_to(cr, w.x, w.y);
    pango_cairo_show_layout(cr, uklad.get());
}

void prostokat(cairo_t* cr, const Ramka& r)
{
    cairo_rectangle(cr, r.x, r.y, r.szerokosc, r.wysokosc);
    cairo_stroke(cr);
}

// Horizontal only: the frame's height is ignored, and the layout passes 0 for it.
void linia(cairo_t* cr, const Ramka& r)
{
    cairo_move_to(cr, r.x, r.y);
    cairo_line_to(cr, r.x + r.szerokosc, r.y);
    cairo_stroke(cr);
}

void narysuj_strone(cairo_t* cr, const StronaArkusza& strona, MiaraAkapitow* akapity)
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const WierszStrony& w : strona.wiersze)
        napisz(cr, w, akapity);
    cairo_set_line_width(cr, 0.3);
    for (const Ramka& r : strona.linie_do_wpisania)
        linia(cr, r);
    cairo_set_line_width(cr, 0.5);
    for (const Ramka& r : strona.ramki)
        prostokat(cr, r);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_set_line_width(cr, 0.2);
    for (const Ramka& r : strona.linie_tabeli)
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

std::string pdf_stron(const std::string& tytul, const std::vector<StronaArkusza>& strony, MiaraAkapitow* akapity)
{
    std::string pdf;
    {
        const Powierzchnia powierzchnia(cairo_pdf_surface_create_for_stream(
            dopisz, &pdf, STRONA_SZEROKOSC * PUNKTY_NA_MM, STRONA_WYSOKOSC * PUNKTY_NA_MM));
        cairo_surface_t* s = powierzchnia.get();
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, tytul.c_str());
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "trojkaty " TROJKATY_WERSJA);
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, DATA_DOKUMENTU);
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_MOD_DATE, DATA_DOKUMENTU);
        const Kontekst cr(cairo_create(s));
        cairo_scale(cr.get(), PUNKTY_NA_MM, PUNKTY_NA_MM);
        for (const StronaArkusza& strona : strony) {
            narysuj_strone(cr.get(), strona, akapity);
            cairo_show_page(cr.get());
        }
        cairo_surface_finish(s);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
            throw Blad{
                KOD_PLIKU,
                wstaw(tr("Nie mozna utworzyc arkusza: cairo: %s"), {cairo_status_to_string(cairo_surface_status(s))})};
    }
    return pdf;
}

// The first page on an image at 72 dpi (a point a pixel), white under it:
// the same drawing as the PDF's, for a picture beside the form.
std::string png_pierwszej(const StronaArkusza& strona, MiaraAkapitow* akapity)
{
    std::string png;
    const Powierzchnia powierzchnia(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(STRONA_SZEROKOSC * PUNKTY_NA_MM)),
                                   static_cast<int>(std::lround(STRONA_WYSOKOSC * PUNKTY_NA_MM))));
    cairo_surface_t* s = powierzchnia.get();
    {
        const Kontekst cr(cairo_create(s));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_scale(cr.get(), PUNKTY_NA_MM, PUNKTY_NA_MM);
        narysuj_strone(cr.get(), strona, akapity);
    }
    cairo_surface_flush(s);
    cairo_status_t stan = cairo_surface_status(s);
    if (stan == CAIRO_STATUS_SUCCESS)
        stan = cairo_surface_write_to_png_stream(s, dopisz, &png);
    if (stan != CAIRO_STATUS_SUCCESS)
        throw Blad{KOD_PLIKU,
                   wstaw(tr("Nie mozna narysowac podgladu arkusza: cairo: %s"), {cairo_status_to_string(stan)})};
    return png;
}

// Shared by the copies a std::function makes; pango objects are not for
// two threads at once, and one sheet's layout is one thread's. The sheet's
// figures are laid out once each, whatever the layout asks again.
MiaraFigur miara(const std::shared_ptr<MiaraAkapitow>& akapity)
{
    const auto pamiec = std::make_shared<PamiecRysunkow>();
    return {[pamiec](const Ksztalt& k, double szerokosc, double wysokosc, double ponad, Rysunek* przy_niej) {
                return najwieksza_skala(k, szerokosc, wysokosc, ponad, przy_niej, pamiec.get());
            },
            [pamiec](const Ksztalt& k, double skala) { return rysunek(k, skala, pamiec.get()); },
            [akapity](const WierszStrony& w) { return akapity->wysokosc(w); },
            [pamiec](const Ksztalt& k, double od, double najwiecej) {
                return najmniejsza_czytelna(k, od, najwiecej, nullptr, pamiec.get());
            }};
}

}  // namespace

std::string tekst_wiersza(const WierszStrony& w, bool& znaczniki)
{
    znaczniki = w.indeksy || !w.pogrubione.empty();
    if (!znaczniki)
        return w.tekst;
    // The subscripts as the figures draw theirs, lowered in millimetres.
    return (w.pogrubione.empty() ? "" : "<b>" + w_znacznikach(w.pogrubione, {}) + "</b>")
        + (w.indeksy ? znaczniki_rozmiaru(z_indeksami(z_zastepczymi(w.tekst)), w.rozmiar_pt * MM_NA_PUNKT)
                     : w_znacznikach(w.tekst, {}));
}

std::string tresc_pdf(const std::string& tytul, const std::vector<StronaArkusza>& strony)
{
    return pdf_stron(tytul, strony, nullptr);
}

MiaraFigur miara_rysunku()
{
    return miara(std::make_shared<MiaraAkapitow>());
}

void sprawdz_czcionke_arkusza()
{
    // The font map the pages are laid out with; fontconfig's match falls back
    // to any font at all, so the family it gave is looked at.
    PangoFontMap* mapa = pango_cairo_font_map_get_default();
    const Obiekt<PangoContext> kontekst(pango_font_map_create_context(mapa));
    const Opis opis(pango_font_description_from_string(CZCIONKA_RYSUNKU));
    const Obiekt<PangoFont> czcionka(pango_font_map_load_font(mapa, kontekst.get(), opis.get()));
    std::string rodzina;
    if (czcionka) {
        const Opis jest(pango_font_describe(czcionka.get()));
        const char* nazwa = pango_font_description_get_family(jest.get());
        rodzina = nazwa != nullptr ? nazwa : "";
    }
    if (g_ascii_strcasecmp(rodzina.c_str(), CZCIONKA_RYSUNKU) != 0)
        throw Blad{
            KOD_PLIKU,
            wstaw(tr("Brak czcionki %s, ktora arkusz osadza w PDF (pakiet fonts-dejavu-core); fontconfig "
                     "podalby zamiast niej %s"),
                  {CZCIONKA_RYSUNKU, rodzina.empty() ? std::string(tr("zadna czcionke")) : "\"" + rodzina + "\""})};
}

void arkusz_pdf(const Katalog& katalog, const UstawieniaArkusza& ustawienia, std::string& pdf, std::string& klucz,
                std::string* uwaga)
{
    const Arkusz arkusz = uloz_arkusz(katalog, ustawienia);
    if (uwaga != nullptr)
        *uwaga = arkusz.uwaga;
    // The pages draw the paragraphs as the layout measured them.
    const auto akapity = std::make_shared<MiaraAkapitow>();
    std::vector<StronaArkusza> strony = uloz_strony(arkusz, ustawienia.uklad, miara(akapity));
    klucz.clear();
    if (ustawienia.uklad.podglad) {
        pdf = png_pierwszej(strony.at(0), akapity.get());
        return;
    }
    if (!ustawienia.uklad.osobny_klucz) {
        pdf = pdf_stron(arkusz.tytul, strony, akapity.get());
        return;
    }
    const auto pierwsza_klucza =
        std::find_if(strony.begin(), strony.end(), [](const StronaArkusza& s) { return s.klucz; });
    const std::vector<StronaArkusza> strony_klucza(pierwsza_klucza, strony.end());
    strony.erase(pierwsza_klucza, strony.end());
    pdf = pdf_stron(arkusz.tytul, strony, akapity.get());
    klucz = pdf_stron(wstaw(tr_w(arkusz.jezyk, "%s – odpowiedzi"), {arkusz.tytul}), strony_klucza, akapity.get());
}

std::string arkusz_pdf(const Katalog& katalog, const UstawieniaArkusza& ustawienia)
{
    std::string pdf;
    std::string klucz;
    UstawieniaArkusza wszystko = ustawienia;
    wszystko.uklad.osobny_klucz = false;
    arkusz_pdf(katalog, wszystko, pdf, klucz);
    return pdf;
}
