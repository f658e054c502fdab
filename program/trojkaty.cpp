// The entry point and the main loop, which owns the browsing state.
#include "jezyki/jezyki.h"
#include "katalog/katalog.h"
#include "konsola/konsola.h"
#include "pliki/pliki.h"
#include "przegladarka/przegladarka.h"
#include "wiersz_polecen/wiersz_polecen.h"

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
    przygotuj_jezyki([] { return folder_jezykow(TROJKATY_JEZYKI_OD_PROGRAMU); });
    std::string dane;
    if (argc > 1) {
        Program program;  // the drawings, worksheets, .ggb files and the server are the other program's
        program.rozszerzenia_od_programu = TROJKATY_ROZSZERZENIA_OD_PROGRAMU;
        const int kod = wykonaj_polecenie(argc, argv, program, dane);
        if (kod != URUCHOM_PRZEGLADARKE)
            return kod;
    }
    try {
        const Katalog katalog = wczytaj_katalog(dane);  // before the screen is touched
        przygotuj_konsole();
        // The screens are their own Polish under every locale but an English
        // one, where they have the same keys, columns and rows in English words.
        ustaw_jezyk_procesu(jezyk_procesu() == Jezyk::en ? Jezyk::en : Jezyk::zrodlowy);
        Przegladanie stan;
        petla_glowna(katalog, stan);
    } catch (const KoniecWejscia&) {
        // the user ended it where no menu asks: the same end as K
    } catch (const Blad& b) {
        // Only before the terminal is taken (the save screen shows its own).
        // No iostreams in the program: they would cost start-up time and
        // memory for this one line.
        (void)std::fprintf(stderr, "%s\n", b.komunikat.c_str());
        return b.kod;
    }
    zakoncz_konsole();
    return 0;
}
