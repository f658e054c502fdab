/*
 * Holds the Polish texts for failed reads and saves, and turns a platform's error code into one by
 * searching the table the caller passes in.
 */
#include "console/pliki.h"

const char* const BRAK_PLIKU = "nie mozna otworzyc pliku (brak pliku lub brak dostepu)";
const char* const PLIK_JEST_KATALOGIEM = "nie mozna odczytac pliku (to jest katalog)";
const char* const NIE_ZWYKLY_PLIK = "nie mozna odczytac pliku (to nie jest zwykly plik)";
const char* const BLAD_ODCZYTU = "nie mozna odczytac pliku";

std::string za_duzy_plik(std::size_t limit)
{
    return "plik jest za duzy (wiecej niz " + std::to_string(limit) + " bajtow)";
}

std::string powod_zapisu(Powod powod)
{
    // In the order of Powod.
    static const char* const TEKSTY[] = {
        "brak uprawnien do zapisu w katalogu", "brak miejsca na dysku", "istnieje katalog o tej nazwie",
        "system plikow tylko do odczytu", "przekroczony dozwolony rozmiar pliku", "nie ma takiego katalogu"};
    // The enum value is the index, so Powod and TEKSTY must change together: brak_katalogu is 5
    // and picks the sixth text.
    return TEKSTY[static_cast<int>(powod)];
}

std::string powod_zapisu(unsigned long kod, const ZnanyKod* znane, std::size_t ile)
{
    // The first matching row wins; an empty table leads straight to the numeric text.
    for (std::size_t i = 0; i < ile; ++i) {
        if (znane[i].kod == kod)
            return powod_zapisu(znane[i].powod);
    }
    return "blad zapisu (kod " + std::to_string(kod) + ")";
}
