// Drawing onto cairo: the ink of each text stays within the box the layout
// measured for it (the same font and metrics on both sides), and the whole
// drawing within its own box.
#include "rysunek/rysunek.h"
#include "rysunek/rysunek_cairo.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

struct Atrament {
    double x0, y0, x1, y1;
};

// Recorded at 20 device units a millimetre: the extents come in whole units.
constexpr double POWIEKSZENIE = 20;

Atrament atrament(const Rysunek& r, Punkt gdzie)
{
    cairo_surface_t* powierzchnia = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(powierzchnia);
    cairo_scale(cr, POWIEKSZENIE, POWIEKSZENIE);
    narysuj(cr, r, gdzie);
    cairo_destroy(cr);
    double x = 0, y = 0, w = 0, h = 0;
    cairo_recording_surface_ink_extents(powierzchnia, &x, &y, &w, &h);
    cairo_surface_destroy(powierzchnia);
    return {x / POWIEKSZENIE, y / POWIEKSZENIE, (x + w) / POWIEKSZENIE, (y + h) / POWIEKSZENIE};
}

TEST(Cairo, KazdyNapisWSwoimPudelku)
{
    Ksztalt k;
    k.m = oblicz_boki_wys(180, 180, 19);
    k.b = Pokaz::pytanie;
    const Rysunek r = rysunek(k, 0.45);
    ASSERT_FALSE(r.napisy.empty());
    constexpr double LUZ = 0.15;  // mm: antialiasing and side bearings
    for (const Napis& n : r.napisy) {
        Rysunek sam;
        sam.napisy.push_back(n);
        sam.napisy.back().z_odnosnikiem = false;  // the text's ink alone
        const Atrament a = atrament(sam, {20, 30});
        SCOPED_TRACE(n.tekst);
        EXPECT_GE(a.x0, 20 + n.lewy_gorny.x - LUZ);
        EXPECT_GE(a.y0, 30 + n.lewy_gorny.y - LUZ);
        EXPECT_LE(a.x1, 20 + n.lewy_gorny.x + n.szerokosc + LUZ);
        EXPECT_LE(a.y1, 30 + n.lewy_gorny.y + n.wysokosc + LUZ);
        // Something was drawn, about as wide as measured.
        EXPECT_GT(a.x1 - a.x0, 0.6 * n.szerokosc);
    }
    const Atrament calosc = atrament(r, {0, 0});
    EXPECT_GE(calosc.x0, -LUZ);
    EXPECT_GE(calosc.y0, -LUZ);
    EXPECT_LE(calosc.x1, r.szerokosc + LUZ);
    EXPECT_LE(calosc.y1, r.wysokosc + LUZ);
}

// Polish letters have glyphs in the figures' font: ink as wide as measured.
TEST(Cairo, PolskieLitery)
{
    const Napis n = napis("\u017c\u00f3\u0142w \u0104\u0118\u015a", 10);
    Rysunek sam;
    sam.napisy.push_back(n);
    const Atrament a = atrament(sam, {0, 0});
    EXPECT_GT(a.x1 - a.x0, 0.8 * n.szerokosc);
    EXPECT_LE(a.x1, n.szerokosc + 0.15);
}

// Every letter where the font puts it: drawn in millimetres with rounded
// glyph positions, each letter started on a whole millimetre and a long
// label ended a few millimetres short of (or past) its measured box.
TEST(Cairo, NapisTakSzerokiJakZmierzony)
{
    for (const double pt : {7.0, 9.0, 10.0}) {
        for (const char* tekst : {"c = 1234 567/891", "h_a = 98 23/29", "P = 111 111 111"}) {
            SCOPED_TRACE(std::string(tekst) + " at " + std::to_string(pt) + " pt");
            const Napis n = napis(z_indeksami(tekst), pt);
            Rysunek sam;
            sam.napisy.push_back(n);
            const Atrament a = atrament(sam, {0, 0});
            constexpr double POBOCZE = 0.4;  // mm: a letter's side bearing and the antialiasing
            EXPECT_LE(a.x0, POBOCZE);
            EXPECT_GE(a.x1, n.szerokosc - POBOCZE);
            EXPECT_LE(a.x1, n.szerokosc + 0.15);
        }
    }
}

// A server draws a worksheet in one thread while another places a figure's
// labels: the measuring must not keep using a thread's font map, which pango
// gives that thread alone (and its drawing uses, unlocked). Changed from two
// threads at once, its caches spun the server for ever.
TEST(Cairo, MierzenieNieTrzymaMapyCzcionekInnegoWatku)
{
    std::atomic<bool> zwolniona{false};
    std::thread rysujacy([&] {
        g_object_weak_ref(
            G_OBJECT(pango_cairo_font_map_get_default()),
            [](gpointer z, GObject*) { static_cast<std::atomic<bool>*>(z)->store(true); }, &zwolniona);
        (void)napis("Ag", 10);
        (void)atrament(rysunek_napisu("Ag", 10), {0, 0});
    });
    rysujacy.join();
    // Its map went with the thread: nothing measures with it any more. Pango
    // may drop its last hold from a thread of its own a moment later.
    for (int i = 0; i < 200 && !zwolniona.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(zwolniona.load());
    // and measuring goes on in the threads left.
    EXPECT_GT(napis("Ag", 10).szerokosc, 0);
}

}  // namespace
