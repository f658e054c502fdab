// Text widths from pango with fontconfig: the same font and unhinted metrics
// the SVG readers and the PDF pages use, so a placed box holds its text.
#include "rysunek/pomiar.h"

#include "rysunek/rysunek.h"

#include "znaczniki/znaczniki.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <map>
#include <utility>

namespace {

// Measured large and scaled down: pango's units are 1/1024, coarse at 3 mm.
constexpr double POWIEKSZENIE = 64.0;
// Labels repeat; captions from users (a server's requests) must not grow it without end.
constexpr std::size_t NAJWIECEJ_ZNANYCH = 20000;

// One for each thread that measures: pango's default font map is the
// thread's own (the drawing on that thread uses it too, unlocked), and its
// objects are not for two threads at once.
struct Pomiar {
    PangoContext* kontekst = nullptr;
    PangoLayout* uklad = nullptr;
    std::map<std::pair<std::string, double>, Wymiary> znane;  // by markup

    Pomiar()
    {
        PangoFontMap* mapa = pango_cairo_font_map_get_default();
        kontekst = pango_font_map_create_context(mapa);
        cairo_font_options_t* opcje = opcje_czcionki();
        pango_cairo_context_set_font_options(kontekst, opcje);
        cairo_font_options_destroy(opcje);
        uklad = pango_layout_new(kontekst);
    }
    ~Pomiar()
    {
        g_object_unref(uklad);
        g_object_unref(kontekst);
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

Wymiary zmierz(const std::vector<Czesc>& czesci, double rozmiar_mm)
{
    thread_local Pomiar pomiar;
    const std::string tekst = znaczniki_rozmiaru(czesci, rozmiar_mm * POWIEKSZENIE);
    const auto klucz = std::make_pair(tekst, rozmiar_mm);
    const auto znany = pomiar.znane.find(klucz);
    if (znany != pomiar.znane.end())
        return znany->second;
    PangoFontDescription* opis = opis_czcionki(rozmiar_mm * POWIEKSZENIE);
    pango_layout_set_font_description(pomiar.uklad, opis);
    pango_font_description_free(opis);
    pango_layout_set_markup(pomiar.uklad, tekst.c_str(), static_cast<int>(tekst.size()));
    PangoRectangle logiczny;
    pango_layout_get_extents(pomiar.uklad, nullptr, &logiczny);
    const double skala = 1.0 / (PANGO_SCALE * POWIEKSZENIE);
    Wymiary w;
    w.szerokosc = logiczny.width * skala;
    w.wysokosc = logiczny.height * skala;
    w.linia_bazowa = pango_layout_get_baseline(pomiar.uklad) * skala;
    if (pomiar.znane.size() >= NAJWIECEJ_ZNANYCH)
        pomiar.znane.clear();
    pomiar.znane.emplace(klucz, w);
    return w;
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
