#include "pliki/platforma.h"

#include "pliki/pliki.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

const char* const BRAK_PLIKU = "nie mozna otworzyc pliku (brak pliku lub brak dostepu)";
const char* const PLIK_JEST_KATALOGIEM = "nie mozna odczytac pliku (to jest katalog)";
const char* const NIE_ZWYKLY_PLIK = "nie mozna odczytac pliku (to nie jest zwykly plik)";
const char* const BLAD_ODCZYTU = "nie mozna odczytac pliku";
const char* const ODBIORCA_ODSZEDL = "odbiorca zamknal potok";

std::string za_duzy_plik(std::size_t limit)
{
    return "plik jest za duzy (wiecej niz " + std::to_string(limit) + " bajtow)";
}

std::string powod_zapisu(Powod powod)
{
    // In the order of Powod.
    static const char* const TEKSTY[] = {
        "brak uprawnien do zapisu w katalogu",
        "brak miejsca na dysku",
        "istnieje katalog o tej nazwie",
        "system plikow tylko do odczytu",
        "przekroczony dozwolony rozmiar pliku",
        "nie ma takiego katalogu",
        "za dluga nazwa pliku lub sciezki",
        "za duzo dowiazan symbolicznych w sciezce",
        "nazwa niedozwolona w tym systemie plikow",
        "blad urzadzenia (wejscia/wyjscia)",
        "za duzo otwartych plikow",
        "brak pamieci",
        "plik lub katalog jest zajety",
        "wszystkie wylosowane nazwy tymczasowe sa zajete",
        "system plikow nie obsluguje tej operacji",
        "blad sieciowego systemu plikow",
        ODBIORCA_ODSZEDL,
        "standardowe wyjscie jest zamkniete",
        "zasob chwilowo niedostepny",
        "to jest urzadzenie",
        "to jest potok",
        "to jest gniazdo",
        "to nie jest zwykly plik",
        "brak uprawnien do zapisu tego pliku",
    };
    static_assert(sizeof TEKSTY / sizeof TEKSTY[0] == static_cast<std::size_t>(Powod::plik_tylko_do_odczytu) + 1,
                  "one text a reason");
    return TEKSTY[static_cast<int>(powod)];
}

std::string powod_zapisu(unsigned long kod, const ZnanyKod* znane, std::size_t ile)
{
    for (std::size_t i = 0; i < ile; ++i) {
        if (znane[i].kod == kod)
            return powod_zapisu(znane[i].powod);
    }
    return "blad systemu (kod " + std::to_string(kod) + ")";
}

namespace {

// The system's random source; where it fails, the clock (the exclusive create
// keeps a save safe either way, the randomness only keeps its name unguessed).
std::uint64_t ziarno()
{
    try {
        std::random_device los;
        return (std::uint64_t{los()} << 32) ^ los();
    } catch (const std::exception&) {
        return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

}  // namespace

void czytaj_plik(const std::string& sciezka, std::size_t limit, std::string& tresc)
{
    const std::string powod = odczyt(sciezka, limit, tresc);
    if (!powod.empty())
        throw Blad{KOD_PLIKU, "Blad w pliku " + sciezka + ": " + powod, Wskazowka::brak};
}

namespace {

std::string nie_zapisano(const std::string& sciezka, const std::string& powod)
{
    return "Nie zapisano pliku " + sciezka + ": " + powod;
}

}  // namespace

void zapisz_razem(const std::vector<PlikDoZapisu>& pliki)
{
    std::size_t ktory = 0;
    const std::string powod = zapis_razem(pliki, ktory);
    if (!powod.empty())
        throw Blad{KOD_PLIKU, nie_zapisano(pliki[ktory].sciezka, powod), Wskazowka::brak};
}

void zapisz_plik(const std::string& sciezka, const std::string& tresc)
{
    zapisz_razem({{sciezka, &tresc}});
}

void zapisz_kazdy(const std::vector<PlikDoZapisu>& pliki)
{
    // One file that cannot be written keeps none of the others back.
    std::string bledy;
    for (const PlikDoZapisu& plik : pliki) {
        std::size_t ktory = 0;
        const std::string powod = zapis_razem({plik}, ktory);
        if (!powod.empty())
            bledy += (bledy.empty() ? "" : "\n") + nie_zapisano(plik.sciezka, powod);
    }
    if (!bledy.empty())
        throw Blad{KOD_PLIKU, bledy, Wskazowka::brak};
}

void uruchom_zamiast(const std::string& sciezka, char** argv)
{
    const std::string powod = uruchomienie(sciezka, argv);
    throw Blad{KOD_PLIKU, "Nie mozna uruchomic " + sciezka + ": " + powod, Wskazowka::brak};
}

void wypisz_na_wyjscie(const std::string& tekst, bool nazwy_zapisanych)
{
    const std::string powod = wypisanie(tekst, nazwy_zapisanych);
    if (!powod.empty() && powod != ODBIORCA_ODSZEDL)
        throw Blad{KOD_PLIKU, "Nie mozna wypisac wyniku: " + powod, Wskazowka::brak};
}

std::string nazwa_tymczasowa(const std::string& sciezka, const char* separatory, std::size_t najdluzsza_nazwa,
                             std::size_t najdluzsza_sciezka)
{
    static const char znaki[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t separator = sciezka.find_last_of(separatory);
    const std::size_t poczatek_nazwy = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t nazwa = sciezka.size() - poczatek_nazwy;
    const auto nadmiar = [](std::size_t dlugosc, std::size_t granica) {
        return dlugosc + DLUGOSC_PRZYROSTKA > granica ? dlugosc + DLUGOSC_PRZYROSTKA - granica : 0;
    };
    const std::size_t ciecie =
        std::min(nazwa, std::max(nadmiar(nazwa, najdluzsza_nazwa), nadmiar(sciezka.size(), najdluzsza_sciezka)));
    std::size_t koniec = sciezka.size() - ciecie;
    while (koniec > poczatek_nazwy && (static_cast<unsigned char>(sciezka[koniec]) & 0xC0) == 0x80)
        --koniec;  // not inside a character
    std::mt19937_64 los(ziarno());
    std::uniform_int_distribution<std::size_t> wybor(0, sizeof znaki - 2);
    std::string wynik = sciezka.substr(0, koniec) + ".";
    for (int i = 0; i < 12; ++i)
        wynik += znaki[wybor(los)];
    return wynik + ".tmp";
}

std::string polacz_sciezki(const std::string& folder, const std::string& wzgledna)
{
    // `-o /tmp/a.pdf` means that file, not one below the working folder.
    std::string wynik = !wzgledna.empty() && wzgledna.front() == '/' ? "/" : folder;
    while (wynik.size() > 1 && wynik.back() == '/')
        wynik.pop_back();
    std::size_t p = 0;
    while (p <= wzgledna.size()) {
        const std::size_t ukosnik = std::min(wzgledna.find('/', p), wzgledna.size());
        const std::string czlon = wzgledna.substr(p, ukosnik - p);
        p = ukosnik + 1;
        if (czlon.empty() || czlon == ".")
            continue;
        if (czlon != "..") {
            wynik += (wynik.empty() || wynik.back() == '/' ? "" : "/") + czlon;
            continue;
        }
        const std::size_t ostatni = wynik.rfind('/');
        const std::string nazwa = ostatni == std::string::npos ? wynik : wynik.substr(ostatni + 1);
        if (wynik == "/")
            continue;  // the root is its own parent
        if (ostatni != std::string::npos && nazwa != ".." && nazwa != ".")
            wynik.erase(ostatni == 0 ? 1 : ostatni);
        else  // nothing known to step out of: the step stays
            wynik += wynik.empty() ? ".." : "/..";
    }
    return wynik;
}
