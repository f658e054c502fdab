// The list page and the browser menu beside it.
#include "przegladarka/przegladarka.h"

#include "jezyki/jezyki.h"
#include "konsola/konsola.h"

#include <string>

namespace {

// Printed from column 1, it ends before column 70, where the menu begins.
const char* const GWIAZDKI = "*****************************************************************";
// As wide as the longest memory line: "Zapamietany nr 1: 973" is 21 characters.
const char* const PUSTE_21 = "                     ";
// Covers the 45 characters of the longest menu line it wipes, or the 27 of the number prompt plus
// 21 typed ones.
const char* const PUSTE_48 = "                                                ";

// The marker is three characters wide in each case, so a new one fully covers the old one.
void pisz_numer(const Przegladanie& stan, int numer, int rzad)
{
    napisz(2, rzad, std::to_string(numer) + znacznik(stan, numer));
}

// The whole page, every time: the console sends only the cells that changed,
// so a key within a page still sends just its markers.
void przerysuj_strone(const Katalog& katalog, const Przegladanie& stan, int poczatek)
{
    czysc_ekran();
    // Tlumaczom: the screens' texts keep their columns: no longer than the Polish.
    napisz(45, 1, tr("TROJKATY"));
    // Tlumaczom: as long as the title above it.
    napisz(45, 2, tr("========"));
    int wiersz = 2;
    for (int i = 0; i < 5; ++i) {
        const int numer = poczatek + i + 1;
        if (numer > ROZMIAR_KATALOGU)
            continue;
        ++wiersz;
        pisz_numer(stan, numer, wiersz);
        blok_trojkata(oblicz_boki_wys(katalog, numer), wiersz);
        wiersz += 4;
    }
}

void linia_pamieci(int rzad, int slot, int wartosc)
{
    if (wartosc == -1)
        napisz(70, rzad, PUSTE_21);
    else
        napisz(70, rzad, wstaw(tr("Zapamietany nr %s: %s"), {std::to_string(slot), std::to_string(wartosc)}));
}

// A filled slot is emptied whatever the current triangle is, so replacing 12 by 40 takes two
// presses: 12 to -1, then -1 to 40. `mozna_zapamietac` matters just for filling.
void przelacz_slot(int& slot, int numer, bool mozna_zapamietac)
{
    slot = (slot == -1 && mozna_zapamietac) ? numer : -1;
}

}  // namespace

// A multiple of five is the last number of its page, not the first of the next.
int poczatek_strony(int numer)
{
    // 7 gives 1 and so 5; 10 gives 2, lowered to 1, and so 5 too: both are on the page 6 to 10.
    int iloraz = numer / 5;
    if (5 * iloraz == numer)
        --iloraz;
    return 5 * iloraz;
}

// The last of the marker writes is what stays: a memory marker wins over the
// current one, and while slot 3 is set only ")m3" shows.
const char* znacznik(const Przegladanie& stan, int numer)
{
    // Triangle numbers start at 1, so an empty slot's -1 matches none of them.
    if (numer == stan.pamiec_3)
        return ")m3";
    if (numer == stan.pamiec_2 && stan.pamiec_3 == -1)
        return ")m2";
    if (numer == stan.pamiec_1 && stan.pamiec_3 == -1)
        return ")m1";
    return numer == stan.numer ? ")* " : ")  ";
}

void wyswietl_liste(const Katalog& katalog, const Przegladanie& stan)
{
    przerysuj_strone(katalog, stan, poczatek_strony(stan.numer));
}

void blok_trojkata(const Miary& m, int wiersz)
{
    // A string, because adding a bare character to a literal would shift the pointer instead of
    // joining text.
    const std::string trojkat(1, TROJKAT);
    napisz(10, wiersz, "b = " + std::to_string(m.bok_b));
    napisz(30, wiersz, "c = " + std::to_string(m.bok_c));
    napisz(10, wiersz + 1, "hb = " + ulamek_tekst(m.hb));
    napisz(30, wiersz + 1, "hc = " + ulamek_tekst(m.hc));
    napisz(20, wiersz + 2, "ha = " + std::to_string(m.wys_ha));
    napisz(20, wiersz + 3,
           "a = " + std::to_string(m.bok_a1) + " + " + std::to_string(m.bok_a2) + " = "
               + std::to_string(m.bok_a1 + m.bok_a2));
    napisz(45, wiersz + 2, "L" + trojkat + " = " + std::to_string(m.obwod));
    napisz(45, wiersz + 3, "P" + trojkat + " = " + liczba_tekst(m.pole));
    napisz(1, wiersz + 4, GWIAZDKI);
}

void menu_listy(Przegladanie& stan)
{
    napisz(70, 12, tr("N - nastepne  P - poprzednie dane  R - numer "));
    napisz(70, 14, tr("3/1/2 - zapamietanie kasowanie numeru 3/1/2"));
    napisz(70, 17, tr("Z - zapisywanie numerow 1 i 2 lub numeru 3"));
    napisz(70, 10, tr("K - koniec programu"));
    linia_pamieci(19, 1, stan.pamiec_1);
    linia_pamieci(20, 2, stan.pamiec_2);
    if (stan.pamiec_3 != -1) {
        linia_pamieci(21, 3, stan.pamiec_3);
        linia_pamieci(19, 1, -1);
        linia_pamieci(20, 2, -1);
    } else {
        linia_pamieci(21, 3, -1);
    }

    const int numer = stan.numer;
    switch (czytaj_klawisz("NnPpRr312ZzKk")) {
    case 'N':
    case 'n':
        stan.numer = numer + 1 > ROZMIAR_KATALOGU ? ROZMIAR_KATALOGU : numer + 1;
        break;
    case 'P':
    case 'p':
        stan.numer = numer - 1 < 1 ? 1 : numer - 1;
        break;
    case 'R':
    case 'r':
        podaj_numer(stan);
        break;
    case '3':
        przelacz_slot(stan.pamiec_3, numer, numer != stan.pamiec_1 && numer != stan.pamiec_2);
        break;
    case '1':
        przelacz_slot(stan.pamiec_1, numer, numer != stan.pamiec_2);
        break;
    case '2':
        przelacz_slot(stan.pamiec_2, numer, numer != stan.pamiec_1);
        break;
    case 'Z':
    case 'z':
        if ((stan.pamiec_1 != -1 && stan.pamiec_2 != -1) || stan.pamiec_3 != -1)
            stan.widok = Widok::zapis;
        break;
    default:  // K or k
        stan.dziala = false;
        break;
    }
}

bool wczytaj_liczbe(int& wynik)
{
    return odczytaj_liczbe(czytaj_linie(), wynik) == WpisanaLiczba::dobra;
}

void podaj_numer(Przegladanie& stan)
{
    int numer = 0;
    while (numer < 1 || numer > ROZMIAR_KATALOGU) {
        for (const int rzad : {12, 14, 16})
            napisz(70, rzad, PUSTE_48);
        napisz(70, 14, tr("PODAJ NUMER (od 1 do 973): "));
        if (!wczytaj_liczbe(numer))
            numer = 0;
    }
    stan.numer = numer;
}
