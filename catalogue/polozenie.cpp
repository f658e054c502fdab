// Which folder the catalogue is read from.
#include "catalogue/catalogue.h"

#include "console/console.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A path to a folder given relative to another one, its ".." steps taken:
// "/usr/bin" and "../share/trojkaty/Dane" give "/usr/share/trojkaty/Dane".
std::string polacz(const std::string& folder, const std::string& wzgledna)
{
    std::string wynik = folder;
    std::size_t p = 0;
    while (p <= wzgledna.size()) {
        const std::size_t ukosnik = std::min(wzgledna.find('/', p), wzgledna.size());
        const std::string czlon = wzgledna.substr(p, ukosnik - p);
        const std::size_t ostatni = wynik.rfind('/');
        if (czlon == ".." && ostatni != std::string::npos && ostatni > 0)
            wynik.erase(ostatni);
        else if (czlon == "..")
            wynik = ostatni == 0 ? "/" : wynik + "/..";
        else if (!czlon.empty() && czlon != ".")
            wynik += (wynik.empty() || wynik.back() == '/' ? "" : "/") + czlon;
        p = ukosnik + 1;
    }
    return wynik;
}

bool ma_pliki_katalogu(const std::string& folder)
{
    return std::all_of(std::begin(PLIKI_KATALOGU), std::end(PLIKI_KATALOGU),
                       [&](const char* nazwa) { return nazwa_zajeta(folder + "/" + nazwa); });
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
    return program.empty() ? "Dane" : polacz(program, TROJKATY_DANE_OD_PROGRAMU);
}
