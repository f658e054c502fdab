/* The fair limit of `trojkaty lista --format json` (and csv): a C program that
   reads the catalogue's three files the least way (liczby_wzorcowo), works out
   each triangle's measures with the catalogue's own steps (truncated roots,
   the heights reduced by repeated subtraction) and writes the table's digits
   and names into one buffer, written in one write: no printf, whose
   parsing of its format would cost more than the program. wydajnosc/lista.py checks that
   its bytes are the program's.
   lista_minimalna json|csv, from a folder holding Dane/. */
#include "zapis_wzorcowy.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { ROZMIAR = 973 };

struct ulamek {
    int calosc, licznik, mianownik;
};

static struct ulamek wysokosc(double podwojone, int bok)
{
    struct ulamek u = {0, 0, 0};
    if (bok == 0)
        return u;
    u.calosc = (int)(podwojone / bok);
    u.licznik = (int)(podwojone - (double)(bok * u.calosc));
    u.mianownik = bok;
    if (u.licznik <= 0)
        return u;
    int x = u.licznik, y = u.mianownik;
    while (x != y) {
        if (x < y)
            y -= x;
        else
            x -= y;
    }
    u.licznik /= x;
    u.mianownik /= x;
    return u;
}

/* The output in one buffer, written at the end in one write. */
static char wyjscie[1 << 18];
static size_t dlugosc;

static void napis(const char* t)
{
    const size_t n = strlen(t);
    memcpy(wyjscie + dlugosc, t, n);
    dlugosc += n;
}

static void liczba(long long n)
{
    char cyfry[24];
    int i = sizeof cyfry;
    unsigned long long m = n < 0 ? 0 - (unsigned long long)n : (unsigned long long)n;
    do {
        cyfry[--i] = (char)('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (n < 0)
        cyfry[--i] = '-';
    memcpy(wyjscie + dlugosc, cyfry + i, sizeof cyfry - (size_t)i);
    dlugosc += sizeof cyfry - (size_t)i;
}

/* "n/d", "w" or "w n/d", as the screens write a height. */
static void tekst(const struct ulamek* u)
{
    if (u->calosc != 0)
        liczba(u->calosc);
    if (u->calosc != 0 && u->licznik == 0)
        return;
    if (u->calosc != 0)
        napis(" ");
    liczba(u->licznik);
    napis("/");
    liczba(u->mianownik);
}

static long long licznik(const struct ulamek* u)
{
    return u->licznik == 0 ? u->calosc : (long long)u->calosc * u->mianownik + u->licznik;
}

static int mianownik(const struct ulamek* u)
{
    return u->licznik == 0 ? 1 : u->mianownik;
}

static const char* const KOLUMNY[15] = {"numer", "a1",         "a2",           "ha",         "a",
                                        "b",     "c",          "hb",           "hc",         "obwod",
                                        "pole",  "hb_licznik", "hb_mianownik", "hc_licznik", "hc_mianownik"};

/* Before field k: the separator, and in JSON its name and a text's quote. */
static void przed(int json, int k)
{
    if (!json) {
        if (k > 0)
            napis(",");
        return;
    }
    napis(k > 0 ? ", \"" : "\"");
    napis(KOLUMNY[k]);
    napis(k == 7 || k == 8 ? "\": \"" : "\": ");
}

static void po(int json, int k)
{
    if (json && (k == 7 || k == 8))
        napis("\"");
}

int main(int argc, char** argv)
{
    const int json = argc == 2 && strcmp(argv[1], "json") == 0;
    if (argc != 2 || (!json && strcmp(argv[1], "csv") != 0))
        return 2;
    static int a1[ROZMIAR], a2[ROZMIAR], ha[ROZMIAR];
    if (liczby_wzorcowo("Dane/bok_a1.txt", a1, ROZMIAR) != ROZMIAR
        || liczby_wzorcowo("Dane/bok_a2.txt", a2, ROZMIAR) != ROZMIAR
        || liczby_wzorcowo("Dane/wys_ha.txt", ha, ROZMIAR) != ROZMIAR)
        return 1;
    if (json)
        napis("[\n");
    for (int k = 0; !json && k < 15; ++k)
        napis(k > 0 ? "," : ""), napis(KOLUMNY[k]);
    if (!json)
        napis("\n");
    for (int i = 0; i < ROZMIAR; ++i) {
        const int a = a1[i] + a2[i];
        const int b = (int)sqrt((double)(ha[i] * ha[i] + a1[i] * a1[i]));
        const int c = (int)sqrt((double)(ha[i] * ha[i] + a2[i] * a2[i]));
        const int polowa = (a * ha[i]) / 2;
        const double podwojone = (double)polowa + (double)polowa;
        const struct ulamek hb = wysokosc(podwojone, b), hc = wysokosc(podwojone, c);
        const long long iloczyn = (long long)a * ha[i];
        const long long liczby[15] = {
            i + 1,        a1[i],          a2[i],        ha[i],         a, b, c, 0, 0, a + b + c, iloczyn / 2,
            licznik(&hb), mianownik(&hb), licznik(&hc), mianownik(&hc)};
        if (json)
            napis("  {");
        for (int k = 0; k < 15; ++k) {
            przed(json, k);
            if (k == 7 || k == 8)
                tekst(k == 7 ? &hb : &hc);
            else
                liczba(liczby[k]);
            if (k == 10 && iloczyn % 2 != 0)
                napis(".5");
            po(json, k);
        }
        napis(json ? (i + 1 < ROZMIAR ? "},\n" : "}\n") : "\n");
    }
    if (json)
        napis("]\n");
    return write(STDOUT_FILENO, wyjscie, dlugosc) == (ssize_t)dlugosc ? 0 : 1;
}
