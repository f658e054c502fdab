// Text widths from pango with fontconfig: the same font and unhinted metrics
// the SVG readers and the PDF pages use, so a placed box holds its text.
#include "rysunek/pomiar.h"

#include "jezyki/jezyki.h"
#include "rysunek/rysunek.h"

#include "znaczniki/znaczniki.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

// Labels repeat; captions from users (a server's requests) must not grow it without end.
constexpr std::size_t NAJWIECEJ_ZNANYCH = 20000;

// One for each thread that measures: pango's default font map is the
// thread's own (the drawing on that thread uses it too, unlocked), and its
// objects are not for two threads at once. Measured at a PDF page's scale,
// the fonts are the very ones a worksheet draws with: loaded once, and the
// widths are those drawn.
struct Pomiar {
    cairo_surface_t* powierzchnia = nullptr;
    cairo_t* cr = nullptr;
    PangoLayout* uklad = nullptr;
    std::map<std::pair<std::string, double>, Wymiary> znane;  // by markup

    Pomiar()
    {
        powierzchnia = powierzchnia_pomiaru();
        cr = cairo_create(powierzchnia);
        cairo_scale(cr, PUNKTY_NA_MM, PUNKTY_NA_MM);
        uklad = pango_cairo_create_layout(cr);
        ustaw_kontekst_napisow(pango_layout_get_context(uklad));
        pango_layout_context_changed(uklad);
    }
    ~Pomiar()
    {
        g_object_unref(uklad);
        cairo_destroy(cr);
        cairo_surface_destroy(powierzchnia);
    }
    Pomiar(const Pomiar&) = delete;
    Pomiar& operator=(const Pomiar&) = delete;
};

}  // namespace

cairo_font_options_t* opcje_czcionki()
{
    cairo_font_options_t* opcje = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opcje, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opcje, CAIRO_HINT_STYLE_NONE);
    return opcje;
}

cairo_surface_t* powierzchnia_pomiaru()
{
    // Its bytes go nowhere; pango keys its fonts by the surface's own font options too.
    const auto nigdzie = [](void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; };
    cairo_surface_t* powierzchnia = cairo_pdf_surface_create_for_stream(nigdzie, nullptr, 1, 1);
    // Without it every text would measure nothing, and labels would overlap unseen.
    const cairo_status_t stan = cairo_surface_status(powierzchnia);
    if (stan != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(powierzchnia);
        throw Blad{KOD_PLIKU, wstaw(tr("Nie mozna zmierzyc napisow: cairo: %s"), {cairo_status_to_string(stan)}),
                   Wskazowka::brak};
    }
    return powierzchnia;
}

void ustaw_kontekst_napisow(PangoContext* kontekst)
{
    cairo_font_options_t* opcje = opcje_czcionki();
    pango_cairo_context_set_font_options(kontekst, opcje);
    cairo_font_options_destroy(opcje);
    // Rounded, every letter would start on a whole millimetre.
    pango_context_set_round_glyph_positions(kontekst, FALSE);
}

PangoFontDescription* opis_czcionki(double rozmiar_mm)
{
    PangoFontDescription* opis = pango_font_description_from_string(CZCIONKA_RYSUNKU);
    pango_font_description_set_absolute_size(opis, rozmiar_mm * PANGO_SCALE);
    return opis;
}

// Fontconfig keeps its font lists until the process ends, which the leak
// checker of the sanitizer builds would report after every drawing.
#if defined(__SANITIZE_ADDRESS__)
#define TROJKATY_Z_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TROJKATY_Z_ASAN 1
#endif
#endif
#ifdef TROJKATY_Z_ASAN
extern "C" const char* __lsan_default_suppressions()  // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libfontconfig.so\n";
}
// Without the list of suppressions used, after the command's own one line.
extern "C" const char* __lsan_default_options()  // NOLINT(bugprone-reserved-identifier)
{
    return "print_suppressions=0";
}
#endif

std::string znaczniki_rozmiaru(const std::vector<Czesc>& czesci, double rozmiar)
{
    std::string wynik;
    for (const Czesc& c : czesci) {
        const std::string t = w_znacznikach(c.tekst, {});
        if (!c.indeks) {
            wynik += t;
            continue;
        }
        // rise counts up, in pango units of the layout's own.
        const long obnizenie = std::lround(OBNIZENIE_INDEKSU * rozmiar * PANGO_SCALE);
        wynik += "<span size=\"smaller\" rise=\"-" + std::to_string(obnizenie) + "\">" + t + "</span>";
    }
    return wynik;
}

std::string znaczniki_napisu(const Napis& n)
{
    return znaczniki_rozmiaru(n.czesci.empty() ? std::vector<Czesc>{{n.tekst, false}} : n.czesci, n.rozmiar);
}

Wymiary zmierz(const std::vector<Czesc>& czesci, double rozmiar_mm)
{
    thread_local Pomiar pomiar;
    const std::string tekst = znaczniki_rozmiaru(czesci, rozmiar_mm);
    const auto klucz = std::make_pair(tekst, rozmiar_mm);
    const auto znany = pomiar.znane.find(klucz);
    if (znany != pomiar.znane.end())
        return znany->second;
    PangoFontDescription* opis = opis_czcionki(rozmiar_mm);
    pango_layout_set_font_description(pomiar.uklad, opis);
    pango_font_description_free(opis);
    pango_layout_set_markup(pomiar.uklad, tekst.c_str(), static_cast<int>(tekst.size()));
    PangoRectangle logiczny;
    pango_layout_get_extents(pomiar.uklad, nullptr, &logiczny);
    const double skala = 1.0 / PANGO_SCALE;
    Wymiary w;
    w.szerokosc = logiczny.width * skala;
    w.wysokosc = logiczny.height * skala;
    w.linia_bazowa = pango_layout_get_baseline(pomiar.uklad) * skala;
    if (pomiar.znane.size() >= NAJWIECEJ_ZNANYCH)
        pomiar.znane.clear();
    pomiar.znane.emplace(klucz, w);
    return w;
}

const ZmierzonyTekst& zmierz_tekst(const std::string& tekst, double rozmiar_mm)
{
    thread_local std::unordered_map<std::string, ZmierzonyTekst> znane;
    std::string klucz = tekst;
    klucz += '\0';
    klucz.append(reinterpret_cast<const char*>(&rozmiar_mm), sizeof rozmiar_mm);
    const auto znany = znane.find(klucz);
    if (znany != znane.end())
        return znany->second;
    ZmierzonyTekst z;
    z.czesci = z_indeksami(tekst);
    z.wymiary = zmierz(z.czesci, rozmiar_mm);
    if (znane.size() >= NAJWIECEJ_ZNANYCH)
        znane.clear();
    return znane.emplace(std::move(klucz), std::move(z)).first->second;
}

Napis napis(const std::vector<Czesc>& czesci, double rozmiar_pt)
{
    const double rozmiar = rozmiar_pt * MM_NA_PUNKT;
    const Wymiary w = zmierz(czesci, rozmiar);
    Napis n;
    for (const Czesc& c : czesci)
        n.tekst += c.tekst;
    n.czesci = czesci;
    n.szerokosc = w.szerokosc;
    n.wysokosc = w.wysokosc;
    n.linia_bazowa = w.linia_bazowa;
    n.rozmiar = rozmiar;
    return n;
}

Napis napis(const std::string& tekst, double rozmiar_pt)
{
    return napis(std::vector<Czesc>{{tekst, false}}, rozmiar_pt);
}

Rysunek rysunek_napisu(const std::string& tekst, double rozmiar_pt)
{
    Rysunek r;
    r.napisy.push_back(napis(tekst, rozmiar_pt));
    r.szerokosc = r.napisy.front().szerokosc;
    r.wysokosc = r.napisy.front().wysokosc;
    return r;
}
