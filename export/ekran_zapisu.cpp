// The save screen: the remembered triangles, the trapezoid bases, MENU_2.
#include "export/export.h"

#include "browser/browser.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "core/core.h"

#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace {

// From column 2 to the right edge: clears a prompt line and what was typed on it.
constexpr std::size_t SZEROKOSC_LINII = 115;

void krok_trojkata(const Katalog& katalog, int t)
{
    numer_2 = t - 1;
    gotoxy(2, wiersz);
    std::cout << t << ")";
    lista_trojkatow(katalog, 0);
}

void naglowek(const char* tytul, const char* podkreslenie)
{
    napisz(45, 1, tytul);
    napisz(45, 2, podkreslenie);
}

// The typed upper base of trapezoid i, asked again until it keeps every measure within 32 bits.
int podaj_podstawe(const Miary& m, int i, const char* tytul, int rzad)
{
    napisz(2, rzad, tytul);
    for (;;) {
        napisz(2, rzad + 1, std::string(SZEROKOSC_LINII, ' '));
        napisz(2, rzad + 1, "Podaj gorna podstawe b= ");
        int podstawa = 0;
        if (wczytaj_liczbe(podstawa) && podstawa_dozwolona(m, i, podstawa))
            return podstawa;
    }
}

// A failed save is never silent: say which file and why, then wait.
void pokaz_bledy_zapisu(const std::vector<std::string>& bledy)
{
    if (bledy.empty())
        return;
    int rzad = 17;
    for (const std::string& blad : bledy) {
        napisz(2, rzad++, blad);
    }
    napisz(2, rzad + 1, "Nacisnij dowolny klawisz, aby wrocic do listy.");
    czekaj_na_klawisz();
}

void MENU_2(const Katalog& katalog, const Zapis& zapis)
{
    napisz(70, 5, "K - koniec programu");
    napisz(70, 7, "P - zapisz plik i pokaz liste ");
    napisz(70, 9, "N - nie zapisuj i pokaz liste ");
    // A resize leaves this screen as it is.
    while (!czytaj_klawisz("KkPpNn")) {
    }
    switch (znak) {
    case 'K': case 'k':
        prawdaa = false;
        break;
    case 'P': case 'p':
        pokaz_bledy_zapisu(zapisz_pliki(pliki_zapisu(katalog, zapis), ""));
        indeks = 2;
        break;
    default:  // N or n
        indeks = 2;
        break;
    }
    if (indeks == 2)
        dane_wejsciowe();
}

} // namespace

void zapis_dwoch_numerow_lub_3(const Katalog& katalog)
{
    czysc_ekran();
    const Zapis zapis{pamiec_1, pamiec_2, pamiec_3, {}};
    if (pamiec_3 == -1) {
        naglowek("ZAPAMIETANIE DWOCH TROJKATOW", "============================");
        wiersz = 5;
        krok_trojkata(katalog, pamiec_1);
        ++wiersz;
        krok_trojkata(katalog, pamiec_2);
        MENU_2(katalog, zapis);
        return;
    }
    naglowek("ZAPAMIETANIE TROJKATA, TRAPEZOW I ROWNOLEGLOBOKOW",
             "=================================================");
    wiersz = 5;
    krok_trojkata(katalog, pamiec_3);
    ++wiersz;
    const Miary m = oblicz_boki_wys(katalog, pamiec_3);
    const std::array<int, 3> g_podst = {
        podaj_podstawe(m, 0, "TRAPEZ ROZNORAMIENNY", 10),
        podaj_podstawe(m, 1, "TRAPEZ PROSTOKATNY (z ramieniem z lewej strony)", 12),
        podaj_podstawe(m, 2, "TRAPEZ PROSTOKATNY (z ramieniem z prawej strony)", 14),
    };
    MENU_2(katalog, {pamiec_1, pamiec_2, pamiec_3, g_podst});
}
