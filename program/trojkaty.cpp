// The entry point and the main loop, which owns the browsing state.
#include "katalog/katalog.h"
#include "konsola/konsola.h"
#include "program/polecenia.h"
#include "przegladarka/przegladarka.h"

#include <cstdio>
#include <string>

namespace {

void petla_glowna(const Katalog& katalog, Przegladanie& stan)
{
    while (stan.dziala) {
        switch (stan.widok) {
        case Widok::lista:
            wyswietl_liste(katalog, stan);
            menu_listy(stan);
            break;
        case Widok::zapis:
            ekran_zapisu(katalog, stan);
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    zajmij_standardowe_deskryptory();
    std::string dane;
    if (argc > 1) {
        const int kod = wykonaj_polecenie(argc, argv, dane);
        if (kod != URUCHOM_PRZEGLADARKE)
            return kod;
    }
    Katalog katalog;
    const std::string blad = wczytaj_katalog(dane, katalog);
    if (!blad.empty()) {
        // Before the screen is touched. No iostreams in the program: they would
        // cost start-up time and memory for this one line.
        (void)std::fprintf(stderr, "%s\n", blad.c_str());
        return 1;
    }
    przygotuj_konsole();
    Przegladanie stan;
    petla_glowna(katalog, stan);
    zakoncz_konsole();
    return 0;
}
