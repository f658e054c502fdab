// A save on disk: each file through the platform's safe write.
#include "eksport/eksport.h"

#include "bledy/blad.h"
#include "pliki/pliki.h"

void zapisz_pliki(const std::vector<Plik>& pliki, const std::string& folder)
{
    // Every file is tried: one that cannot be written keeps none of the others back.
    std::string bledy;
    for (const Plik& plik : pliki) {
        const std::string sciezka = polacz_sciezki(folder, plik.nazwa);
        const std::string powod = zapisz_plik(sciezka, plik.tresc);
        if (!powod.empty())
            bledy += (bledy.empty() ? "" : "\n") + ("Nie zapisano pliku " + sciezka + ": " + powod);
    }
    if (!bledy.empty())
        throw Blad{KOD_PLIKU, bledy, Wskazowka::brak};
}

void zapisz_pliki_razem(const std::vector<Plik>& pliki, const std::string& folder)
{
    std::vector<PlikDoZapisu> do_zapisu;
    for (const Plik& plik : pliki)
        do_zapisu.push_back({polacz_sciezki(folder, plik.nazwa), &plik.tresc});
    std::size_t ktory = 0;
    const std::string powod = zapisz_razem(do_zapisu, ktory);
    if (!powod.empty())
        throw Blad{KOD_PLIKU, "Nie zapisano pliku " + do_zapisu[ktory].sciezka + ": " + powod, Wskazowka::brak};
}
