// The save screen: the remembered triangles, the trapezoid bases, its menu.
#include "przegladarka/przegladarka.h"

#include "eksport/eksport.h"
#include "jezyki/jezyki.h"
#include "konsola/konsola.h"
#include "polecenia/polecenia.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// From column 2 to the right edge: clears a prompt line and what was typed on it.
constexpr std::size_t SZEROKOSC_LINII = 115;

// Triangle `t` with its number, without a marker, from row `wiersz`.
Miary pokaz_trojkat(const Katalog& katalog, int t, int wiersz)
{
    const Miary m = oblicz_boki_wys(katalog, t);
    napisz(2, wiersz, std::to_string(t) + ")");
    blok_trojkata(m, wiersz);
    return m;
}

void naglowek(const char* tytul, const char* podkreslenie)
{
    napisz(45, 1, tr(tytul));
    napisz(45, 2, tr(podkreslenie));
}

int podaj_podstawe(const Miary& m, int i, int rzad)
{
    napisz(2, rzad, tr(TRAPEZY[i].tytul));
    for (;;) {
        napisz(2, rzad + 1, std::string(SZEROKOSC_LINII, ' '));
        napisz(2, rzad + 1, tr("Podaj gorna podstawe b= "));
        int podstawa = 0;
        if (wczytaj_liczbe(podstawa) && podstawa_dozwolona(m, i, podstawa))
            return podstawa;
    }
}

// A failed save is never silent: say which file and why (a line each), then wait.
void pokaz_bledy_zapisu(const Blad& b)
{
    int rzad = 17;
    for (std::size_t p = 0; p <= b.komunikat.size();) {
        const std::size_t koniec = std::min(b.komunikat.find('\n', p), b.komunikat.size());
        napisz(2, rzad++, b.komunikat.substr(p, koniec - p));
        p = koniec + 1;
    }
    napisz(2, rzad + 1, tr("Nacisnij dowolny klawisz, aby wrocic do listy."));
    czekaj_na_klawisz();
}

void menu_zapisu(const Katalog& katalog, const ZapytanieZapisu& zapis, Przegladanie& stan)
{
    napisz(70, 5, tr("K - koniec programu"));
    napisz(70, 7, tr("P - zapisz plik i pokaz liste "));
    napisz(70, 9, tr("N - nie zapisuj i pokaz liste "));
    switch (czytaj_klawisz("KkPpNn")) {
    case 'K':
    case 'k':
        stan.dziala = false;
        return;
    case 'P':
    case 'p':
        try {
            zapisz_pliki(pliki_zapytania(katalog, Rozszerzenia{}, zapis), zapis.folder);
        } catch (const Blad& b) {
            pokaz_bledy_zapisu(b);
        }
        break;
    default:  // N or n
        break;
    }
    stan = Przegladanie{};
}

}  // namespace

void ekran_zapisu(const Katalog& katalog, Przegladanie& stan)
{
    // The same request as zapisz's, its value made here from the slots: the
    // two remembered triangles, or the third with its bases.
    ZapytanieZapisu zapis;
    czysc_ekran();
    if (stan.pamiec_3 == -1) {
        // Tlumaczom: each title's underline as long as the title.
        naglowek(N_("ZAPAMIETANIE DWOCH TROJKATOW"), N_("============================"));
        pokaz_trojkat(katalog, stan.pamiec_1, 5);
        pokaz_trojkat(katalog, stan.pamiec_2, 10);
        zapis.co = DwaTrojkaty{stan.pamiec_1, stan.pamiec_2};
    } else {
        naglowek(N_("ZAPAMIETANIE TROJKATA, TRAPEZOW I ROWNOLEGLOBOKOW"),
                 N_("================================================="));
        const Miary m = pokaz_trojkat(katalog, stan.pamiec_3, 5);
        std::array<int, 3> podstawy{};
        for (int i = 0; i < 3; ++i)
            podstawy[i] = podaj_podstawe(m, i, 10 + 2 * i);
        zapis.co = TrojkatZFigurami{stan.pamiec_3, podstawy};
    }
    menu_zapisu(katalog, zapis, stan);
}
