// A save on disk: each file through the platform's safe write.
#include "eksport/eksport.h"

#include "pliki/pliki.h"

#include <algorithm>

std::vector<std::string> zapisz_pliki(const std::vector<Plik>& pliki, const std::string& folder)
{
    std::vector<std::string> bledy;
    for (const Plik& plik : pliki) {
        const std::string sciezka = polacz_sciezki(folder, plik.nazwa);
        const std::string powod = zapisz_plik(sciezka, plik.tresc);
        if (!powod.empty())
            bledy.push_back("Nie zapisano pliku " + sciezka + ": " + powod);
    }
    return bledy;
}

std::string zapisz_pliki_razem(const std::vector<Plik>& pliki, const std::string& folder)
{
    std::vector<PlikDoZapisu> do_zapisu(pliki.size());
    std::transform(pliki.begin(), pliki.end(), do_zapisu.begin(), [&](const Plik& plik) {
        return PlikDoZapisu{polacz_sciezki(folder, plik.nazwa), &plik.tresc};
    });
    std::size_t ktory = 0;
    const std::string powod = zapisz_razem(do_zapisu, ktory);
    return powod.empty() ? "" : "Nie zapisano pliku " + do_zapisu[ktory].sciezka + ": " + powod;
}
