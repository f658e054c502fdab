// A save on disk: each file through the platform's safe write.
#include "eksport/eksport.h"

#include "bledy/blad.h"
#include "pliki/pliki.h"

namespace {

std::vector<PlikDoZapisu> w_folderze(const std::vector<Plik>& pliki, const std::string& folder)
{
    std::vector<PlikDoZapisu> do_zapisu;
    for (const Plik& plik : pliki)
        do_zapisu.push_back({polacz_sciezki(folder, plik.nazwa), &plik.tresc});
    return do_zapisu;
}

}  // namespace

void zapisz_pliki(const std::vector<Plik>& pliki, const std::string& folder)
{
    zapisz_kazdy(w_folderze(pliki, folder));
}

void zapisz_pliki_razem(const std::vector<Plik>& pliki, const std::string& folder)
{
    zapisz_razem(w_folderze(pliki, folder));
}
