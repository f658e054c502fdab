/*
 * Turns the outcomes of the platform functions (odczyt, zapis_razem, uruchomienie, wypisanie) into
 * one convention: an empty reason means success, and a failure is thrown as a Blad with KOD_PLIKU
 * and a translated message. The platform side in turn gets its reason texts from powod_zapisu and
 * its temporary names from nazwa_tymczasowa. Paths are joined as text alone by polacz_sciezki,
 * which folder_jezykow also uses to find the translations beside the program. No state is kept
 * between calls.
 */
#include "pliki/platforma.h"

#include "pliki/pliki.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

const char* const BRAK_PLIKU = N_("nie mozna otworzyc pliku (brak pliku lub brak dostepu)");
const char* const PLIK_JEST_FOLDEREM = N_("nie mozna odczytac pliku (to jest katalog)");
const char* const NIE_ZWYKLY_PLIK = N_("nie mozna odczytac pliku (to nie jest zwykly plik)");
const char* const BLAD_ODCZYTU = "nie mozna odczytac pliku";
const char* const ODBIORCA_ODSZEDL = N_("odbiorca zamknal potok");

std::string za_duzy_plik(std::size_t limit)
{
    return wstaw(tr("plik jest za duzy (wiecej niz %s bajtow)"), {std::to_string(limit)});
}

std::string powod_zapisu(Powod powod)
{
    // In the order of Powod.
    static const char* const TEKSTY[] = {
        N_("brak uprawnien do zapisu w katalogu"),
        N_("brak miejsca na dysku"),
        N_("istnieje katalog o tej nazwie"),
        N_("system plikow tylko do odczytu"),
        N_("przekroczony dozwolony rozmiar pliku"),
        N_("nie ma takiego katalogu"),
        N_("za dluga nazwa pliku lub sciezki"),
        N_("za duzo dowiazan symbolicznych w sciezce"),
        N_("nazwa niedozwolona w tym systemie plikow"),
        N_("blad urzadzenia (wejscia/wyjscia)"),
        N_("za duzo otwartych plikow"),
        N_("brak pamieci"),
        N_("plik lub katalog jest zajety"),
        N_("wszystkie wylosowane nazwy tymczasowe sa zajete"),
        N_("system plikow nie obsluguje tej operacji"),
        N_("blad sieciowego systemu plikow"),
        ODBIORCA_ODSZEDL,
        N_("standardowe wyjscie jest zamkniete"),
        N_("zasob chwilowo niedostepny"),
        N_("to jest urzadzenie"),
        N_("to jest potok"),
        N_("to jest gniazdo"),
        N_("to nie jest zwykly plik"),
        N_("brak uprawnien do zapisu tego pliku"),
    };
    // Powod's values index TEKSTY directly, so a new reason needs its text at the same position.
    // This check catches a wrong count, but not two texts swapped.
    static_assert(sizeof TEKSTY / sizeof TEKSTY[0] == static_cast<std::size_t>(Powod::plik_tylko_do_odczytu) + 1,
                  "one text a reason");
    // ODBIORCA_ODSZEDL itself, untranslated: the output's writer knows it by its bytes.
    return powod == Powod::odbiorca_zamknal ? ODBIORCA_ODSZEDL : tr(TEKSTY[static_cast<int>(powod)]);
}

std::string powod_zapisu(unsigned long kod, const ZnanyKod* znane, std::size_t ile)
{
    // The first match wins should a code stand in the table twice; with `ile` 0 the table is not
    // touched.
    for (std::size_t i = 0; i < ile; ++i) {
        if (znane[i].kod == kod)
            return powod_zapisu(znane[i].powod);
    }
    return wstaw(tr("blad systemu (kod %s)"), {std::to_string(kod)});
}

namespace {

// The system's random source; where it fails, the clock (the exclusive create
// keeps a save safe either way, the randomness only keeps its name unguessed).
std::uint64_t ziarno()
{
    try {
        std::random_device los;
        // Two 32-bit draws fill the upper and lower half of the 64-bit seed.
        return (std::uint64_t{los()} << 32) ^ los();
    } catch (const std::exception&) {
        return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

}  // namespace

// A "jezyki" folder beside the program wins. Otherwise `od_programu` is resolved from the
// program's folder without checking that it exists: "/usr/bin" with "../share/x" gives
// "/usr/share/x". Empty when the program's own folder is unknown.
std::string folder_jezykow(const char* od_programu)
{
    const std::string program = folder_programu();
    if (program.empty())
        return "";
    const std::string w_drzewie = polacz_sciezki(program, "jezyki");
    return jest_folderem(w_drzewie) ? w_drzewie : polacz_sciezki(program, od_programu);
}

void czytaj_plik(const std::string& sciezka, std::size_t limit, std::string& tresc)
{
    const std::string powod = odczyt(sciezka, limit, tresc);
    if (!powod.empty())
        throw Blad{KOD_PLIKU, wstaw(tr("Blad w pliku %s: %s"), {sciezka, powod}), Wskazowka::brak};
}

namespace {

std::string nie_zapisano(const std::string& sciezka, const std::string& powod)
{
    return wstaw(tr("Nie zapisano pliku %s: %s"), {sciezka, powod});
}

}  // namespace

void zapisz_razem(const std::vector<PlikDoZapisu>& pliki)
{
    // Set by zapis_razem to the index of the file that failed, which picks the path named in the
    // message; it must lie within `pliki`.
    std::size_t ktory = 0;
    const std::string powod = zapis_razem(pliki, ktory);
    if (!powod.empty())
        throw Blad{KOD_PLIKU, nie_zapisano(pliki[ktory].sciezka, powod), Wskazowka::brak};
}

void zapisz_plik(const std::string& sciezka, const std::string& tresc)
{
    // The list holds the address of `tresc`, not its text, so the text must outlive the call, as
    // it does here.
    zapisz_razem({{sciezka, &tresc}});
}

void zapisz_kazdy(const std::vector<PlikDoZapisu>& pliki)
{
    // One file that cannot be written keeps none of the others back.
    std::string bledy;
    // Each file goes in a call of its own, so a Blad from here can mean that some were written: if
    // the second of three fails, the first and third are still attempted and the message has one
    // line, for the second.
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
    // Reached only when the start failed, so the throw needs no condition.
    throw Blad{KOD_PLIKU, wstaw(tr("Nie mozna uruchomic %s: %s"), {sciezka, powod}), Wskazowka::brak};
}

void wypisz_na_wyjscie(const std::string& tekst, bool nazwy_zapisanych)
{
    const std::string powod = wypisanie(tekst, nazwy_zapisanych);
    // A reader that closed the pipe early, as `head` does, counts as success. The comparison is by
    // text, so the reason must arrive here untranslated.
    if (!powod.empty() && powod != ODBIORCA_ODSZEDL)
        throw Blad{KOD_PLIKU, wstaw(tr("Nie mozna wypisac wyniku: %s"), {powod}), Wskazowka::brak};
}

std::string nazwa_tymczasowa(const std::string& sciezka, const char* separatory, std::size_t najdluzsza_nazwa,
                             std::size_t najdluzsza_sciezka)
{
    static const char znaki[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t separator = sciezka.find_last_of(separatory);
    const std::size_t poczatek_nazwy = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t nazwa = sciezka.size() - poczatek_nazwy;
    // Bytes by which a length plus the suffix passes its limit. The comparison comes first because
    // an unsigned subtraction would wrap below zero.
    const auto nadmiar = [](std::size_t dlugosc, std::size_t granica) {
        return dlugosc + DLUGOSC_PRZYROSTKA > granica ? dlugosc + DLUGOSC_PRZYROSTKA - granica : 0;
    };
    // The larger excess meets both limits: a 250-byte name with a limit of 255 loses 12 bytes, and
    // 238 + 17 is 255 again. The cut stops at the whole name and never reaches into the folder,
    // even if the path then stays too long.
    const std::size_t ciecie =
        std::min(nazwa, std::max(nadmiar(nazwa, najdluzsza_nazwa), nadmiar(sciezka.size(), najdluzsza_sciezka)));
    std::size_t koniec = sciezka.size() - ciecie;
    // Bytes 10xxxxxx continue a UTF-8 character, so the end moves back to that character's first
    // byte and drops it whole. With no cut, `koniec` is the size, where the string reads as a zero
    // byte and the loop stops at once.
    while (koniec > poczatek_nazwy && (static_cast<unsigned char>(sciezka[koniec]) & 0xC0) == 0x80)
        --koniec;  // not inside a character
    std::mt19937_64 los(ziarno());
    // Both bounds are inclusive: sizeof counts the closing zero byte, so the last usable index is
    // sizeof - 2.
    std::uniform_int_distribution<std::size_t> wybor(0, sizeof znaki - 2);
    std::string wynik = sciezka.substr(0, koniec) + ".";
    for (int i = 0; i < 12; ++i)
        wynik += znaki[wybor(los)];
    return wynik + ".tmp";
}

// Resolves "." and ".." in the text without asking the file system, so symbolic links are not
// followed: "/a/b" with "../c/./d" gives "/a/c/d".
std::string polacz_sciezki(const std::string& folder, const std::string& wzgledna)
{
    // `-o /tmp/a.pdf` means that file, not one below the working folder.
    std::string wynik = !wzgledna.empty() && wzgledna.front() == '/' ? "/" : folder;
    // Trailing slashes would give an empty last name for ".." to remove; a lone "/" stays, being
    // the root.
    while (wynik.size() > 1 && wynik.back() == '/')
        wynik.pop_back();
    std::size_t p = 0;
    // `p` ends one past the size, so substr never starts out of range; a trailing slash only
    // yields an empty part, which is skipped.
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
        // The slash goes with the name, except the root's own: "/a/b" becomes "/a", but "/a"
        // becomes "/". A single relative name has no slash to cut at, so "a" becomes "a/..".
        if (ostatni != std::string::npos && nazwa != ".." && nazwa != ".")
            wynik.erase(ostatni == 0 ? 1 : ostatni);
        else  // nothing known to step out of: the step stays
            wynik += wynik.empty() ? ".." : "/..";
    }
    return wynik;
}
