// Which folder the catalogue is read from.
#include "katalog/katalog.h"

#include "pliki/pliki.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool ma_pliki_katalogu(const std::string& folder)
{
    return std::all_of(std::begin(PLIKI_KATALOGU), std::end(PLIKI_KATALOGU),
                       [&](const char* nazwa) { return nazwa_zajeta(polacz_sciezki(folder, nazwa)); });
}

}  // namespace

std::string folder_katalogu(const std::string& podany)
{
    if (!podany.empty())
        return podany;
    const char* const ze_srodowiska = std::getenv(ZMIENNA_KATALOGU);
    if (ze_srodowiska != nullptr && *ze_srodowiska != '\0')
        return ze_srodowiska;
    // A folder that merely happens to be called Dane is not taken for the catalogue.
    if (ma_pliki_katalogu("Dane"))
        return "Dane";
    // Only from the program's own place: a path fixed at build time could point
    // outside the package or the moved prefix the program runs from.
    const std::string program = folder_programu();
    return program.empty() ? "Dane" : polacz_sciezki(program, TROJKATY_DANE_OD_PROGRAMU);
}
