// The pages of a worksheet as a plain list of what is drawn on them, for
// arkusz_minimalny (wydajnosc/arkusz.sh): "S" starts a page, then one line a text
// (T), a segment (L), a frame (R) or a right-angle mark (K), tab-separated, mm.
// With "pelna" after the seed, the list of everything tresc_pdf draws, in its
// order and with its markup: the title (P), where the key's pages start (K),
// texts (M, each stacked fraction of it a U before it: whole, numerator,
// denominator), lines to write on (W),
// frames (F), the key's table lines (G), rooms to work (O), and each figure
// from Q to Z with its segments (D), dimension lines and their ticks (Y),
// leaders (E), right angles (A) and labels (N).
#include "arkusz/arkusz.h"
#include "rysunek/rysunek_cairo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One line a record: a newline inside a text goes as "\n".
std::string w_linii(const std::string& tekst)
{
    std::string wynik;
    for (const char z : tekst)
        wynik += z == '\n' ? std::string("\\n") : std::string(1, z);
    return wynik;
}

void pelna(const std::string& tytul, const std::vector<StronaArkusza>& strony)
{
    std::printf("P\t%s\ttrojkaty %s\n", tytul.c_str(), TROJKATY_WERSJA);
    const auto pozioma = [](char rodzaj, const Ramka& r) {
        std::printf("%c\t%.17g\t%.17g\t%.17g\n", rodzaj, r.x, r.y, r.szerokosc);
    };
    const auto prostokat = [](char rodzaj, const Ramka& r) {
        std::printf("%c\t%.17g\t%.17g\t%.17g\t%.17g\n", rodzaj, r.x, r.y, r.szerokosc, r.wysokosc);
    };
    bool klucz = false;
    for (const StronaArkusza& s : strony) {
        if (s.klucz && !klucz)
            std::puts("K");
        klucz = klucz || s.klucz;
        std::puts("S");
        for (const WierszStrony& w : s.wiersze) {
            bool znaczniki = false;
            const std::string tekst = tekst_wiersza(w, znaczniki);
            // The line's stacked fractions, in order, before it.
            if (w.indeksy)
                for (const UlamekTekstu& u : ulamki_tekstu(w.tekst))
                    std::printf("U\t%s\t%s\t%s\n", u.calosc.c_str(), u.licznik.c_str(), u.mianownik.c_str());
            std::printf("M\t%.17g\t%.17g\t%.17g\t%d\t%.17g\t%.17g\t%d\t%s\n", w.x, w.y, w.rozmiar_pt, w.gruby ? 1 : 0,
                        w.najwieksza_szerokosc, w.zawijanie, znaczniki ? 1 : 0, w_linii(tekst).c_str());
        }
        for (const Ramka& r : s.linie_do_wpisania)
            pozioma('W', r);
        for (const Ramka& r : s.ramki)
            prostokat('F', r);
        for (const Ramka& r : s.linie_tabeli)
            pozioma('G', r);
        for (const Ramka& r : s.miejsca_na_obliczenia)
            prostokat('O', r);
        for (const MiejsceFigury& f : s.figury) {
            const Rysunek& r = f.rysunek;
            std::printf("Q\t%.17g\t%.17g\n", f.ramka.x, f.ramka.y);
            for (const Kreska& k : r.kreski)
                std::printf("D\t%.17g\t%.17g\t%.17g\t%.17g\t%d\t%d\n", k.a.x, k.a.y, k.b.x, k.b.y, k.przerywana ? 1 : 0,
                            k.kropkowana ? 1 : 0);
            for (const Kreska& d : r.wymiarowe) {
                std::vector<Kreska> linie = znaczniki_wymiaru(d);
                linie.push_back(d);
                for (const Kreska& k : linie)
                    std::printf("Y\t%.17g\t%.17g\t%.17g\t%.17g\n", k.a.x, k.a.y, k.b.x, k.b.y);
            }
            for (const Napis& n : r.napisy) {
                if (n.z_odnosnikiem)
                    std::printf("E\t%.17g\t%.17g\t%.17g\t%.17g\n", n.odnosnik.a.x, n.odnosnik.a.y, n.odnosnik.b.x,
                                n.odnosnik.b.y);
            }
            for (const KatProsty& k : r.katy_proste)
                std::printf("A\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\n", k.na_ramieniu_1.x, k.na_ramieniu_1.y,
                            k.na_ramieniu_2.x - k.wierzcholek.x, k.na_ramieniu_2.y - k.wierzcholek.y, k.na_ramieniu_2.x,
                            k.na_ramieniu_2.y);
            for (const Napis& n : r.napisy) {
                std::printf("N\t%.17g\t%.17g\t%.17g\t%s\n", n.lewy_gorny.x, n.lewy_gorny.y, n.rozmiar,
                            znaczniki_napisu(n).c_str());
            }
            std::puts("Z");
        }
    }
}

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
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "pelna") == 0)) {
        std::fputs("uzycie: arkusz_lista LICZBA GRUPY ZIARNO [pelna]\n", stderr);
        return 2;
    }
    Katalog katalog;
    try {
        katalog = odczyt_zbiorow_a1_a2_ha(ZRODLA "/Dane");
    } catch (const Blad&) {
        return 1;
    }
    UstawieniaArkusza u;
    for (int i = 1; i <= ROZMIAR_KATALOGU; ++i)
        u.numery.push_back(i);
    u.liczba = std::atoi(argv[1]);
    u.grupy = std::atoi(argv[2]);
    u.ziarno = std::atoi(argv[3]);
    // The key's line that makes the sheet again, as `trojkaty arkusz --liczba
    // N --grupy G` writes it (arkusz.py's byte check tells when it changes).
    u.polecenie = "trojkaty arkusz --poziom " + std::to_string(u.poziom) + " --liczba " + std::to_string(u.liczba)
        + " --grupy " + std::to_string(u.grupy) + " --punkty " + std::to_string(u.uklad.punkty) + " --ziarno "
        + std::to_string(u.ziarno);
    Arkusz arkusz;
    std::vector<StronaArkusza> strony;
    try {
        arkusz = uloz_arkusz(katalog, u);
        strony = uloz_strony(arkusz, u.uklad, miara_rysunku());
    } catch (const Blad&) {
        return 2;
    }
    if (argc == 5) {
        pelna(arkusz.tytul, strony);
        return 0;
    }
    for (const StronaArkusza& s : strony) {
        std::puts("S");
        for (const WierszStrony& w : s.wiersze)
            std::printf("T\t%.4f\t%.4f\t%.4f\t%d\t%.4f\t%s\n", w.x, w.y, w.rozmiar_pt * MM_NA_PUNKT, w.gruby ? 1 : 0,
                        w.najwieksza_szerokosc, w.tekst.c_str());
        for (const Ramka& l : s.linie_do_wpisania)
            std::printf("L\t%.4f\t%.4f\t%.4f\t%.4f\t0.3\t0\t0\n", l.x, l.y, l.x + l.szerokosc, l.y);
        for (const Ramka& r : s.miejsca_na_obliczenia)
            std::printf("R\t%.4f\t%.4f\t%.4f\t%.4f\t0.25\t0.6\n", r.x, r.y, r.szerokosc, r.wysokosc);
        for (const MiejsceFigury& f : s.figury) {
            for (const Kreska& k : f.rysunek.kreski)
                kreska(k.a, k.b, f.ramka, k.przerywana ? GRUBOSC_CIENKIEJ : GRUBOSC_LINII, k.przerywana);
            for (const KatProsty& k : f.rysunek.katy_proste) {
                const Punkt rog = {k.na_ramieniu_1.x + k.na_ramieniu_2.x - k.wierzcholek.x,
                                   k.na_ramieniu_1.y + k.na_ramieniu_2.y - k.wierzcholek.y};
                std::printf("K\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\n", f.ramka.x + k.na_ramieniu_1.x,
                            f.ramka.y + k.na_ramieniu_1.y, f.ramka.x + rog.x, f.ramka.y + rog.y,
                            f.ramka.x + k.na_ramieniu_2.x, f.ramka.y + k.na_ramieniu_2.y);
            }
            for (const Napis& n : f.rysunek.napisy)
                std::printf("T\t%.4f\t%.4f\t%.4f\t0\t0\t%s\n", f.ramka.x + n.lewy_gorny.x, f.ramka.y + n.lewy_gorny.y,
                            n.rozmiar, n.tekst.c_str());
        }
    }
    return 0;
}
