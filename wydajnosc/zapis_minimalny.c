/* The fair limit of P on the save screen: a C program in raw mode that waits
   for the key, saves the same three files the given way (safe or as before)
   into its working folder and answers with the same bytes the program draws
   after a save, in one write.
   zapis_minimalny SPOSOB EKRAN ODPOWIEDZ ZRODLO1 ZRODLO2 ZRODLO3: EKRAN is
   drawn first, ODPOWIEDZ after P; each ZRODLO is saved under its own name. */
#include "surowy.h"
#include "zapis_wzorcowy.h"

#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

enum { PLIKOW = 3 };

static const char* nazwa_pliku(const char* sciezka)
{
    const char* ukosnik = strrchr(sciezka, '/');
    return ukosnik != NULL ? ukosnik + 1 : sciezka;
}

static int czekaj_na_klawisz(void)
{
    char klawisz;
    return read(STDIN_FILENO, &klawisz, 1) == 1 ? klawisz : -1;
}

int main(int argc, char** argv)
{
    if (argc != 4 + PLIKOW)
        return 2;
    const int sposob = sposob_z_nazwy(argv[1]);
    size_t n_ekranu = 0, n_odpowiedzi = 0, n[PLIKOW];
    char* ekran = wczytaj_caly(argv[2], &n_ekranu);
    char* odpowiedz = wczytaj_caly(argv[3], &n_odpowiedzi);
    char* tresci[PLIKOW];
    int wynik = sposob >= 0 && ekran != NULL && odpowiedz != NULL ? 0 : 1;
    for (int i = 0; i < PLIKOW; ++i) {
        tresci[i] = wczytaj_caly(argv[4 + i], &n[i]);
        if (tresci[i] == NULL)
            wynik = 1;
    }
    if (wynik != 0)
        return wynik;

    struct termios oryginalny;
    const int terminal = wejdz_w_surowy(&oryginalny);
    if (write(STDOUT_FILENO, ekran, n_ekranu) != (ssize_t)n_ekranu || czekaj_na_klawisz() != 'p')
        wynik = 1;
    for (int i = 0; i < PLIKOW && wynik == 0; ++i) {
        if (zapisz_wzorcowo(".", nazwa_pliku(argv[4 + i]), tresci[i], n[i], (enum sposob_zapisu)sposob) != 0)
            wynik = 1;
    }
    if (wynik == 0 && write(STDOUT_FILENO, odpowiedz, n_odpowiedzi) != (ssize_t)n_odpowiedzi)
        wynik = 1;
    if (czekaj_na_klawisz() < 0)
        wynik = 1;
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &oryginalny);
    return wynik;
}
