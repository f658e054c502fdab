/*
 * Holds the browsing state and the loop that picks a screen by indeks until prawdaa turns false.
 */
#include "core/core.h"

#include "browser/browser.h"
#include "console/console.h"
#include "export/export.h"

int numer = 1;
int numer_2 = 0;
int numer_3 = 0;
int numer_4 = 0;
int iloraz = 0;
int pamiec_1 = -1;
int pamiec_2 = -1;
int pamiec_3 = -1;
int indeks = 1;
bool prawdaa = true;
int wiersz = 0;

void dane_wejsciowe()
{
    numer = 1;
    indeks = 1;
    numer_3 = 0;
    pamiec_1 = -1;
    pamiec_2 = -1;
    pamiec_3 = -1;
    czysc_ekran();
}

void petla_glowna()
{
    while (prawdaa) {
        if (indeks == 1 || indeks == 2) {
            wyswietl_liste();
            MENU_1();
        }
        // Tested after the menu, so a 3 set there is handled in the same pass.
        if (indeks == 3)
            zapis_dwoch_numerow_lub_3();
    }
}
