/*
 * Draws a page of up to five triangles with a menu beside it, and keeps the current number and
 * three memory slots. wyswietl_liste works out the page offset numer_2 from numer, then redraws
 * the page or rewrites just its number column. Both paths set numer_4 to the triangle at hand
 * before znaczniki reads it, and przerysuj_strone shares the running row with lista_trojkatow
 * through wiersz. The branches of MENU_1 change numer, the slots or indeks, which a later
 * wyswietl_liste takes into account.
 */
#include "browser/browser.h"

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "core/core.h"

#include <sstream>
#include <string>

namespace {

const char* const GWIAZDKI = "*****************************************************************";
// Exactly covers the longest slot line, such as "Zapamietany nr 1: 973".
const char* const PUSTE_21 = "                     ";
const char* const PUSTE_48 = "                                                ";

void pisz_numer(const char* znacznik, int rzad)
{
    napisz(2, rzad, std::to_string(numer_4) + znacznik);
}

std::string ulamek(int calosc, int licznik, int mianownik)
{
    std::ostringstream tekst;
    wypisz_ulamek(tekst, calosc, licznik, mianownik);
    return tekst.str();
}

// Default stream format keeps six significant digits, so 1000000 comes out as 1e+06.
std::string liczba(double wartosc)
{
    std::ostringstream tekst;
    tekst << wartosc;
    return tekst.str();
}

// Later writes cover the three marker characters of earlier ones.
void znaczniki(int rzad)
{
    // A current triangle that is also remembered ends up with its memory mark, not the star. While
    // slot 3 is filled, the marks of slots 1 and 2 stay hidden.
    pisz_numer(numer_4 == numer ? ")* " : ")  ", rzad);
    if (numer_4 == pamiec_1 && pamiec_3 == -1)
        pisz_numer(")m1", rzad);
    if (numer_4 == pamiec_2 && pamiec_3 == -1)
        pisz_numer(")m2", rzad);
    if (numer_4 == pamiec_3)
        pisz_numer(")m3", rzad);
}

void przerysuj_strone()
{
    // Records which page is on the screen, for the comparison in wyswietl_liste.
    numer_3 = numer_2;
    czysc_ekran();
    napisz(45, 1, "TROJKATY");
    napisz(45, 2, "========");
    wiersz = 2;
    for (int i = 0; i < 5; ++i) {
        numer_4 = numer_2 + i + 1;
        if (numer_4 > ROZMIAR_KATALOGU)
            continue;
        ++wiersz;
        // Must come before lista_trojkatow, which moves wiersz four rows down. The blocks
        // therefore start at rows 3, 8, 13, 18 and 23, the same rows odswiez_znaczniki counts out.
        znaczniki(wiersz);
        lista_trojkatow(i);
    }
}

// The page is already on the screen: only its number column changes.
void odswiez_znaczniki()
{
    int rzad = -2;
    for (int i = 0; i < 5; ++i) {
        numer_4 = numer_2 + i + 1;
        if (numer_4 > ROZMIAR_KATALOGU)
            continue;
        rzad += 5;
        znaczniki(rzad);
    }
}

void linia_pamieci(int rzad, int slot, int wartosc)
{
    if (wartosc == -1)
        napisz(70, rzad, PUSTE_21);
    else
        napisz(70, rzad, "Zapamietany nr " + std::to_string(slot) + ": " + std::to_string(wartosc));
}

// A filled slot is emptied whatever number it holds; an empty one takes the current number only
// when allowed.
void przelacz_slot(int& slot, bool mozna_zapamietac)
{
    slot = (slot == -1 && mozna_zapamietac) ? numer : -1;
}

} // namespace

void wyswietl_liste()
{
    iloraz = numer / 5;
    // Keeps multiples of five on the page they close: 5 gives offset 0, while 6 gives offset 5.
    if (5 * iloraz == numer)
        --iloraz;
    numer_2 = 5 * iloraz;
    if (numer_2 == numer_3 && indeks == 2)
        odswiez_znaczniki();
    else
        przerysuj_strone();
    indeks = 2;
}

// `n` is the place on the page, from 0. oblicz_boki_wys must run first, as it fills the shared
// sides, heights and area printed here.
void lista_trojkatow(int n)
{
    oblicz_boki_wys(n);
    const int k = numer_2 + n;
    const std::string trojkat(1, TROJKAT);
    napisz(10, wiersz, "b = " + std::to_string(bok_b));
    napisz(30, wiersz, "c = " + std::to_string(bok_c));
    ++wiersz;
    napisz(10, wiersz, "hb = " + ulamek(calosc_1, licznik_1, mianownik_1));
    napisz(30, wiersz, "hc = " + ulamek(calosc_2, licznik_2, mianownik_2));
    ++wiersz;
    napisz(20, wiersz, "ha = " + std::to_string(wys_ha[k]));
    ++wiersz;
    napisz(20, wiersz, "a = " + std::to_string(bok_a1[k]) + " + " + std::to_string(bok_a2[k]) + " = " +
                           std::to_string(bok_a1[k] + bok_a2[k]));
    napisz(45, wiersz - 1, "L" + trojkat + " = " + std::to_string(bok_a + bok_b + bok_c));
    napisz(45, wiersz, "P" + trojkat + " = " + liczba(pole));
    ++wiersz;
    napisz(1, wiersz, GWIAZDKI);
}

void MENU_1()
{
    napisz(70, 12, "N - nastepne  P - poprzednie dane  R - numer ");
    napisz(70, 14, "3/1/2 - zapamietanie kasowanie numeru 3/1/2");
    napisz(70, 17, "Z - zapisywanie numerow 1 i 2 lub numeru 3");
    napisz(70, 10, "K - koniec programu");
    linia_pamieci(19, 1, pamiec_1);
    linia_pamieci(20, 2, pamiec_2);
    // Slots 1 and 2 keep their numbers while slot 3 is filled; only their lines are blanked.
    if (pamiec_3 != -1) {
        linia_pamieci(21, 3, pamiec_3);
        linia_pamieci(19, 1, -1);
        linia_pamieci(20, 2, -1);
    } else {
        linia_pamieci(21, 3, -1);
    }

    switch (czytaj_klawisz("NnPpRr312ZzKk")) {
    case 'N': case 'n':
        numer = numer + 1 > ROZMIAR_KATALOGU ? ROZMIAR_KATALOGU : numer + 1;
        break;
    case 'P': case 'p':
        numer = numer - 1 < 1 ? 1 : numer - 1;
        break;
    case 'R': case 'r':
        podaj_numer();
        break;
    case '3':
        przelacz_slot(pamiec_3, numer != pamiec_1 && numer != pamiec_2);
        break;
    case '1':
        przelacz_slot(pamiec_1, numer != pamiec_2);
        break;
    case '2':
        przelacz_slot(pamiec_2, numer != pamiec_1);
        break;
    case 'Z': case 'z':
        // Without both of the first two slots, or the third, indeks is left alone and nothing is
        // saved.
        if ((pamiec_1 != -1 && pamiec_2 != -1) || pamiec_3 != -1)
            indeks = 3;
        break;
    default:  // K or k
        prawdaa = false;
        break;
    }
}

void podaj_numer()
{
    // Zero is out of range, so the prompt appears at least once. wczytaj_liczbe leaves numer
    // unchanged on unreadable input, which keeps the loop asking.
    numer = 0;
    while (numer < 1 || numer > ROZMIAR_KATALOGU) {
        for (const int rzad : {12, 14, 16}) {
            napisz(70, rzad, PUSTE_48);
        }
        napisz(70, 14, "PODAJ NUMER (od 1 do 973): ");
        wczytaj_liczbe(numer);
    }
}
