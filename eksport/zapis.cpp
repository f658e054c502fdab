// A save on disk: each file through the platform's safe write.
#include "eksport/eksport.h"

#include "bledy/blad.h"
#include "pliki/pliki.h"

#include <algorithm>

namespace {

// Each entry points at the text inside `pliki` instead of copying it, so that vector must outlive
// the result and stay unchanged.
std::vector<PlikDoZapisu> w_folderze(const std::vector<Plik>& pliki, const std::string& folder)
{
    // Sized up front because transform assigns to existing elements and adds none.
    std::vector<PlikDoZapisu> do_zapisu(pliki.size());
    std::transform(pliki.begin(), pliki.end(), do_zapisu.begin(), [&](const Plik& plik) {
        return PlikDoZapisu{polacz_sciezki(folder, plik.nazwa), &plik.tresc};
    });
    return do_zapisu;
}

}  // namespace

void zapisz_pliki(const std::vector<Plik>& pliki, const std::string& folder)
{
    zapisz_kazdy(w_folderze(pliki, folder));
}

void zapisz_pliki_razem(const std::vector<Plik>& pliki, const std::string& folder)
{
    // The list lives only until this statement ends; the texts stay the caller's.
    zapisz_razem(w_folderze(pliki, folder));
}
