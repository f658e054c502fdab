// The pages of a worksheet as a plain list of what is drawn on them, for
// arkusz_minimalny (wydajnosc/arkusz.sh): "S" starts a page, then one line a text
// (T), a segment (L), a frame (R) or a right-angle mark (K), tab-separated, mm.
#include "arkusz/arkusz.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Lays out one worksheet over the whole catalogue and prints its pages in order. main loads the
// catalogue, fills the settings from its three arguments, has uloz_arkusz and uloz_strony place
// everything, then writes one line per item, page by page. Items of the page itself are printed
// where they stand, while the parts of a figure are measured from its frame, so kreska and the
// figure loops add the frame's corner.
void kreska(const Punkt& a, const Punkt& b, const Ramka& r, double grubosc, bool przerywana)
{
    std::printf("L\t%.4f\t%.4f\t%.4f\t%.4f\t%.3f\t%d\t0\n", r.x + a.x, r.y + a.y, r.x + b.x, r.y + b.y, grubosc,
                przerywana ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("uzycie: arkusz_lista LICZBA GRUPY ZIARNO\n", stderr);
        return 2;
    }
    Katalog katalog;
    if (!odczyt_zbiorow_a1_a2_ha(ZRODLA "/Dane", katalog).empty())
        return 1;
    UstawieniaArkusza u;
    for (int i = 1; i <= ROZMIAR_KATALOGU; ++i)
        u.numery.push_back(i);
    u.liczba = std::atoi(argv[1]);
    u.grupy = std::atoi(argv[2]);
    u.ziarno = std::atoi(argv[3]);
    Arkusz arkusz;
    std::vector<StronaArkusza> strony;
    // An empty result means success, and || keeps the order: the pages are laid out only after
    // uloz_arkusz succeeds.
    if (!uloz_arkusz(katalog, u, arkusz).empty() || !uloz_strony(arkusz, u.uklad, miara_rysunku(), strony).empty())
        return 2;
    // About 0.3528 mm to a point, so a 12 pt line goes out as 4.2333.
    const double mm_na_pt = 25.4 / 72;
    for (const StronaArkusza& s : strony) {
        std::puts("S");
        for (const WierszStrony& w : s.wiersze)
            std::printf("T\t%.4f\t%.4f\t%.4f\t%d\t%.4f\t%s\n", w.x, w.y, w.rozmiar_pt * mm_na_pt, w.gruby ? 1 : 0,
                        w.najwieksza_szerokosc, w.tekst.c_str());
        for (const Ramka& l : s.linie_do_wpisania)
            std::printf("L\t%.4f\t%.4f\t%.4f\t%.4f\t0.3\t0\t0\n", l.x, l.y, l.x + l.szerokosc, l.y);
        for (const Ramka& r : s.miejsca_na_obliczenia)
            std::printf("R\t%.4f\t%.4f\t%.4f\t%.4f\t0.25\t0.6\n", r.x, r.y, r.szerokosc, r.wysokosc);
        for (const MiejsceFigury& f : s.figury) {
            for (const Kreska& k : f.rysunek.kreski)
                kreska(k.a, k.b, f.ramka, k.przerywana ? GRUBOSC_CIENKIEJ : GRUBOSC_LINII, k.przerywana);
            for (const KatProsty& k : f.rysunek.katy_proste) {
                // The outer corner completes the parallelogram on the vertex and the two arm
                // points: vertex (10, 10) with arms (13, 10) and (10, 13) gives (13, 13).
                const Punkt rog = {k.na_ramieniu_1.x + k.na_ramieniu_2.x - k.wierzcholek.x,
                                   k.na_ramieniu_1.y + k.na_ramieniu_2.y - k.wierzcholek.y};
                std::printf("K\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\n", f.ramka.x + k.na_ramieniu_1.x,
                            f.ramka.y + k.na_ramieniu_1.y, f.ramka.x + rog.x, f.ramka.y + rog.y,
                            f.ramka.x + k.na_ramieniu_2.x, f.ramka.y + k.na_ramieniu_2.y);
            }
            // The two zeros mean normal weight and no width limit; rozmiar goes out without the
            // point factor.
            for (const Napis& n : f.rysunek.napisy)
                std::printf("T\t%.4f\t%.4f\t%.4f\t0\t0\t%s\n", f.ramka.x + n.lewy_gorny.x, f.ramka.y + n.lewy_gorny.y,
                            n.rozmiar, n.tekst.c_str());
        }
    }
    return 0;
}
