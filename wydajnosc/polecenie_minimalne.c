/* The fair limit of a command of the command line: a C program that reads the
   catalogue's three files as the program does, saves the given files the
   given way into its working folder, and writes the command's output in one
   write. Built dynamically and statically linked.
   polecenie_minimalne WYJSCIE [SPOSOB ZRODLO...]: the output is read from
   WYJSCIE; each ZRODLO is saved under its own name. */
#include "zapis_wzorcowy.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char* const KATALOG[] = {"Dane/bok_a1.txt", "Dane/bok_a2.txt", "Dane/wys_ha.txt"};

static const char* nazwa_pliku(const char* sciezka)
{
    const char* ukosnik = strrchr(sciezka, '/');
    return ukosnik != NULL ? ukosnik + 1 : sciezka;
}

/* Reads and drops: the program parses these, this only pays for reading them. */
static int czytaj_katalog(void)
{
    for (size_t i = 0; i < sizeof KATALOG / sizeof KATALOG[0]; ++i) {
        size_t n = 0;
        char* tresc = wczytaj_caly(KATALOG[i], &n);
        if (tresc == NULL || n == 0)
            return -1;
        free(tresc);
    }
    return 0;
}

static int zapisz(const char* sposob_nazwa, char** zrodla, int ile)
{
    const int sposob = sposob_z_nazwy(sposob_nazwa);
    if (sposob < 0)
        return -1;
    for (int i = 0; i < ile; ++i) {
        size_t n = 0;
        char* tresc = wczytaj_caly(zrodla[i], &n);
        const int wynik =
            tresc != NULL ? zapisz_wzorcowo(".", nazwa_pliku(zrodla[i]), tresc, n, (enum sposob_zapisu)sposob) : -1;
        free(tresc);
        if (wynik != 0)
            return -1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc == 3)
        return 2;
    size_t n = 0;
    char* wyjscie = wczytaj_caly(argv[1], &n);
    if (wyjscie == NULL || czytaj_katalog() != 0)
        return 1;
    if (argc > 3 && zapisz(argv[2], argv + 3, argc - 3) != 0)
        return 1;
    const int wynik = write(STDOUT_FILENO, wyjscie, n) == (ssize_t)n ? 0 : 1;
    free(wyjscie);
    return wynik;
}
