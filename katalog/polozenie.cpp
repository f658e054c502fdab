// Which folder the catalogue is read from, and what was missing where when
// none was found.
#include "katalog/katalog.h"

#include "jezyki/jezyki.h"
#include "pliki/pliki.h"

#include <cstdlib>

namespace {

// What of a catalogue `folder` lacks: "" when all three files stand there.
std::string czego_brak(const std::string& folder)
{
    if (!jest_folderem(folder))
        return nazwa_zajeta(folder) ? tr("to nie jest folder") : tr("nie ma takiego folderu");
    std::string brak;
    int ile = 0;
    for (const char* nazwa : PLIKI_KATALOGU) {
        if (!nazwa_zajeta(polacz_sciezki(folder, nazwa)))
            brak += std::string(ile++ == 0 ? "" : ", ") + nazwa;
    }
    return ile == 0 ? "" : wstaw(trn("brak pliku %s", "brak plikow %s", static_cast<unsigned long>(ile)), {brak});
}

// The installed catalogue, found from the folder of `trojkaty` itself, so
// that both programs name the same place. Only from the program's own place:
// a path fixed at build time could point outside the package or the moved
// prefix the program runs from.
std::string zainstalowany()
{
    const std::string program = folder_programu();
    if (program.empty())
        return "Dane";
    const std::string od_programu = TROJKATY_GLOWNY_OD_PROGRAMU;
    // The extensions' program stands in libexec when installed, beside
    // `trojkaty` in the build folder.
    const bool obok_glownego = od_programu.empty() || nazwa_zajeta(polacz_sciezki(program, "trojkaty"));
    return polacz_sciezki(obok_glownego ? program : polacz_sciezki(program, od_programu), TROJKATY_DANE_OD_PROGRAMU);
}

const char* ze_srodowiska()
{
    const char* const wartosc = std::getenv(ZMIENNA_KATALOGU);
    return wartosc != nullptr && *wartosc != '\0' ? wartosc : nullptr;
}

}  // namespace

std::string folder_katalogu(const std::string& podany)
{
    if (!podany.empty())
        return podany;
    if (ze_srodowiska() != nullptr)
        return ze_srodowiska();
    // A folder that merely happens to be called Dane is not taken for the catalogue.
    if (czego_brak("Dane").empty())
        return "Dane";
    return zainstalowany();
}

Katalog wczytaj_katalog(const std::string& podany)
{
    const std::string folder = folder_katalogu(podany);
    // A folder the user named is read as it is; only the search is reported as a whole.
    if (podany.empty() && ze_srodowiska() == nullptr) {
        const std::string tutaj = czego_brak("Dane");
        const std::string brak = tutaj.empty() ? "" : czego_brak(folder);
        if (!brak.empty())
            throw Blad{KOD_PLIKU,
                       wstaw(tr("Nie znaleziono katalogu trojkatow; szukano kolejno: --dane (nie podano), "
                                "%s (nie ustawiono), Dane w biezacym folderze (%s), %s (%s)"),
                             {ZMIENNA_KATALOGU, tutaj, folder, brak})};
    }
    return odczyt_zbiorow_a1_a2_ha(folder);
}
