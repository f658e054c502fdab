// A save on disk: each file through the platform's safe write.
#include "eksport/eksport.h"

#include "pliki/pliki.h"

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
