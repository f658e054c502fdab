// The save screen: the remembered triangles, the trapezoid bases, MENU_2.
#include "export/export.h"

#include "browser/browser.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "core/core.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

// Runs the save screen: it lists the remembered triangles, asks for three upper bases when slot 3
// is in use, and offers the menu that writes the files. Data moves from working globals such as
// bok_a into the arrays below, from there into drawing coordinates, and on P into the files. Entry
// 0 holds the left or only triangle, entry 1 the second one. Each step reads globals left by the
// step before, so the order of calls in zapis_dwoch_numerow_lub_3 matters.
int bok_a3[2];
int bok_b3[2];
int bok_c3[2];
int ha_3[2];
int pole_3[2];
int obw_3[2];
// Entries 0 and 1 belong to the triangles; 2 and 3 take the parallelograms' heights onto their
// slanted sides.
int c_hb3[4];
int l_hb3[4];
int m_hb3[4];
int c_hc3[2];
int l_hc3[2];
int m_hc3[2];
int bok_a13[2];
int bok_a23[2];
int g_podst[3];
int d_podst[3];

namespace {

// From column 2 to the right edge: clears a prompt line and what was typed on it.
constexpr std::size_t SZEROKOSC_LINII = 115;

void krok_trojkata(int t, int k)
{
    // Set before the copy, which reads wys_ha, bok_a1 and bok_a2 at this index: triangle 57 is
    // index 56.
    numer_2 = t - 1;
    napisz(2, wiersz, std::to_string(t) + ")");
    lista_trojkatow(0);
    podstaw_wartosci(k);
    wyliczenie_wsp(k);
}

void naglowek(const char* tytul, const char* podkreslenie)
{
    napisz(45, 1, tytul);
    napisz(45, 2, podkreslenie);
}

// The upper base widened by the parts of a under the slanted legs.
std::int64_t dolna_podstawa(int i, std::int64_t podstawa)
{
    // With a1 = 5 and a2 = 9, an upper base of 4 gives 18 here, and below 9 for i = 1 and 13 for i
    // = 2.
    if (i == 0)
        return podstawa + bok_a13[0] + bok_a23[0];
    return podstawa + (i == 1 ? bok_a13[0] : bok_a23[0]);
}

void podaj_podstawe(int i, const char* tytul, int rzad)
{
    napisz(2, rzad, tytul);
    // Asks again until a number is read and passes podstawa_dozwolona, which also guarantees that
    // the cast to int below loses nothing.
    for (;;) {
        napisz(2, rzad + 1, std::string(SZEROKOSC_LINII, ' '));
        napisz(2, rzad + 1, "Podaj gorna podstawe b= ");
        int podstawa = 0;
        if (wczytaj_liczbe(podstawa) && podstawa_dozwolona(i, podstawa)) {
            g_podst[i] = podstawa;
            d_podst[i] = static_cast<int>(dolna_podstawa(i, podstawa));
            return;
        }
    }
}

void zapisz_pliki()
{
    // The list outlives a save, so earlier failures would be shown again without this.
    bledy_zapisu().clear();
    if (pamiec_3 == -1) {
        zapisz_zbior_2_trojk();
    } else {
        zapisz_zbiory_trojk_trap();
        zapisz_zbiory_trap();
        zapisz_zbiory_rownol();
    }
}

// A failed save is never silent: say which file and why, then wait.
void pokaz_bledy_zapisu()
{
    if (bledy_zapisu().empty())
        return;
    // The base prompts take rows 10 to 15; the messages start below them.
    int rzad = 17;
    for (const std::string& blad : bledy_zapisu()) {
        napisz(2, rzad++, blad);
    }
    napisz(2, rzad + 1, "Nacisnij dowolny klawisz, aby wrocic do listy.");
    czekaj_na_klawisz();
}

} // namespace

bool podstawa_dozwolona(int i, int podstawa)
{
    const std::int64_t g = podstawa;
    const std::int64_t h = ha_3[0];
    const std::int64_t d = dolna_podstawa(i, g);
    // The legs beside the two bases: b and c, b and the height, c and the height.
    const std::int64_t nogi[3] = {std::int64_t{bok_b3[0]} + bok_c3[0], bok_b3[0] + h, bok_c3[0] + h};
    // The product is tested unhalved because the writers form it in int before dividing by 2. With
    // b = 13, c = 15, a1 = 5, a2 = 9, height 12, i = 0 and base 4 the values are 18, 22, 264 and
    // 50.
    const std::int64_t miary[] = {d, d + g, (d + g) * h, d + g + nogi[i]};
    return std::all_of(std::begin(miary), std::end(miary), [](std::int64_t v) {
        return v <= std::numeric_limits<int>::max() && v >= std::numeric_limits<int>::min();
    });
}

void podstaw_wartosci_zrodlo(int k)
{
    bok_a3[k] = bok_a;
    bok_b3[k] = bok_b;
    bok_c3[k] = bok_c;
    ha_3[k] = wys_ha[numer_2];
    pole_3[k] = static_cast<int>(pole);
    obw_3[k] = bok_a + bok_b + bok_c;
    c_hb3[k] = calosc_1;
    l_hb3[k] = licznik_1;
    m_hb3[k] = mianownik_1;
    c_hc3[k] = calosc_2;
    l_hc3[k] = licznik_2;
    m_hc3[k] = mianownik_2;
    bok_a13[k] = bok_a1[numer_2];
    bok_a23[k] = bok_a2[numer_2];
}

void podstaw_wartosci(int k)
{
    // Triangles have only entries 0 and 1, so k = 2 refills entry 0.
    podstaw_wartosci_zrodlo(k > 1 ? 0 : k);
}

void zapis_dwoch_numerow_lub_3()
{
    czysc_ekran();
    if (pamiec_3 == -1) {
        naglowek("ZAPAMIETANIE DWOCH TROJKATOW", "============================");
        wiersz = 5;
        krok_trojkata(pamiec_1, 0);
        ++wiersz;
        krok_trojkata(pamiec_2, 1);
    } else {
        naglowek("ZAPAMIETANIE TROJKATA, TRAPEZOW I ROWNOLEGLOBOKOW",
                 "=================================================");
        wiersz = 5;
        // Comes before the prompts, because they check each typed base against entry 0.
        krok_trojkata(pamiec_3, 0);
        ++wiersz;
        podaj_podstawe(0, "TRAPEZ ROZNORAMIENNY", 10);
        podaj_podstawe(1, "TRAPEZ PROSTOKATNY (z ramieniem z lewej strony)", 12);
        podaj_podstawe(2, "TRAPEZ PROSTOKATNY (z ramieniem z prawej strony)", 14);
        // Has to run before wyliczenie_wsp_rownolegl, which overwrites pole, licznik_1 and
        // mianownik_1, all copied here.
        podstaw_wartosci(2);
        wyliczenie_wsp_trojkat_trapez();
        wyliczenie_wsp_trapezy_prostok();
        wyliczenie_wsp_rownolegl();
    }
    MENU_2();
}

void MENU_2()
{
    napisz(70, 5, "K - koniec programu");
    napisz(70, 7, "P - zapisz plik i pokaz liste ");
    napisz(70, 9, "N - nie zapisuj i pokaz liste ");
    switch (czytaj_klawisz("KkPpNn")) {
    case 'K': case 'k':
        prawdaa = false;
        break;
    case 'P': case 'p':
        zapisz_pliki();
        pokaz_bledy_zapisu();
        indeks = 2;
        break;
    default:  // N or n
        indeks = 2;
        break;
    }
    if (indeks == 2)
        dane_wejsciowe();
}
