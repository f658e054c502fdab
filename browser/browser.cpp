#include "browser/browser.h"

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "core/core.h"

#include <iostream>

namespace {

const char* const GWIAZDKI = "*****************************************************************";
const char* const PUSTE_21 = "                     ";
const char* const PUSTE_48 = "                                                ";

void pisz_numer(const char* znacznik, int rzad)
{
    gotoxy(2, rzad);
    std::cout << numer_4 << znacznik;
}

// Later writes cover the three marker characters of earlier ones.
void znaczniki(int rzad)
{
    pisz_numer(numer_4 == numer ? ")* " : ")  ", rzad);
    if (numer_4 == pamiec_1 && pamiec_3 == -1)
        pisz_numer(")m1", rzad);
    if (numer_4 == pamiec_2 && pamiec_3 == -1)
        pisz_numer(")m2", rzad);
    if (numer_4 == pamiec_3)
        pisz_numer(")m3", rzad);
}

void przerysuj_strone(const Katalog& katalog)
{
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
        znaczniki(wiersz);
        lista_trojkatow(katalog, i);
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
    gotoxy(70, rzad);
    if (wartosc == -1)
        std::cout << PUSTE_21;
    else
        std::cout << "Zapamietany nr " << slot << ": " << wartosc;
}

void przelacz_slot(int& slot, bool mozna_zapamietac)
{
    slot = (slot == -1 && mozna_zapamietac) ? numer : -1;
}

} // namespace

void wyswietl_liste(const Katalog& katalog)
{
    iloraz = numer / 5;
    if (5 * iloraz == numer)
        --iloraz;
    numer_2 = 5 * iloraz;
    if (numer_2 == numer_3 && indeks == 2)
        odswiez_znaczniki();
    else
        przerysuj_strone(katalog);
    indeks = 2;
}

void lista_trojkatow(const Katalog& katalog, int n)
{
    const Miary m = oblicz_boki_wys(katalog, numer_2 + n + 1);
    gotoxy(10, wiersz);
    std::cout << "b = " << m.bok_b;
    gotoxy(30, wiersz);
    std::cout << "c = " << m.bok_c;
    ++wiersz;
    napisz(10, wiersz, "hb = " + ulamek_tekst(m.hb));
    napisz(30, wiersz, "hc = " + ulamek_tekst(m.hc));
    ++wiersz;
    gotoxy(20, wiersz);
    std::cout << "ha = " << m.wys_ha;
    ++wiersz;
    gotoxy(20, wiersz);
    std::cout << "a = " << m.bok_a1 << " + " << m.bok_a2 << " = " << m.bok_a;
    gotoxy(45, wiersz - 1);
    std::cout << "L" << trojkat << " = " << m.obwod;
    gotoxy(45, wiersz);
    std::cout << "P" << trojkat << " = " << m.pole;
    ++wiersz;
    gotoxy(1, wiersz);
    std::cout << GWIAZDKI;
}

void MENU_1()
{
    napisz(70, 12, "N - nastepne  P - poprzednie dane  R - numer ");
    napisz(70, 14, "3/1/2 - zapamietanie kasowanie numeru 3/1/2");
    napisz(70, 17, "Z - zapisywanie numerow 1 i 2 lub numeru 3");
    napisz(70, 10, "K - koniec programu");
    linia_pamieci(19, 1, pamiec_1);
    linia_pamieci(20, 2, pamiec_2);
    if (pamiec_3 != -1) {
        linia_pamieci(21, 3, pamiec_3);
        linia_pamieci(19, 1, -1);
        linia_pamieci(20, 2, -1);
    } else {
        linia_pamieci(21, 3, -1);
    }

    if (!czytaj_klawisz("NnPpRr312ZzKk")) {
        indeks = 1;  // resized or back from Ctrl-Z: draw the page again in full
        return;
    }
    switch (znak) {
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
    numer = 0;
    while (numer < 1 || numer > ROZMIAR_KATALOGU) {
        for (const int rzad : {12, 14, 16}) {
            napisz(70, rzad, PUSTE_48);
        }
        napisz(70, 14, "PODAJ NUMER (od 1 do 973): ");
        wczytaj_liczbe(numer);
    }
}
