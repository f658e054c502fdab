// The command line: lista, szukaj, zapisz, rysuj, --help and --version.
#include "main/polecenia.h"

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "export/export.h"

// The features of trojkaty-rozszerzenia (none in trojkaty itself).
#ifndef TROJKATY_Z_RYSUNKAMI
#define TROJKATY_Z_RYSUNKAMI 0
#endif
#if TROJKATY_Z_RYSUNKAMI
#include "rysunek/rysunek.h"
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Exit statuses carried by Niepowodzenie. Status 1 also covers a result that cannot be printed and
// an extension program that cannot be started; status 2 also covers a command that this build does
// not offer. Success is the plain 0 in wykonaj_polecenie.
constexpr int KOD_PLIKU = 1;
constexpr int KOD_ARGUMENTOW = 2;
// No figure is smaller than one unit, and none fits an A4 page at a metre a unit.
constexpr double NAJWIEKSZA_SKALA = 1000.0;

// A command that cannot be done: its exit status and its one line.
struct Niepowodzenie {
    int kod;
    std::string komunikat;
};

// Leaves by exception, so callers go on without an else: after a check that calls this, the value
// checked can be relied on. It is also why format and rodzaj may end with no return statement.
[[noreturn]] void zle_argumenty(const std::string& komunikat)
{
    throw Niepowodzenie{KOD_ARGUMENTOW, komunikat + " (zobacz: trojkaty --help)"};
}

const char* const POMOC =
    "Uzycie:\n"
    "  trojkaty\n"
    "      przegladarka katalogu w terminalu\n"
    "  trojkaty lista [OD [DO]] [--format F]\n"
    "      trojkaty o numerach od OD do DO (bez DO do konca katalogu, bez OD wszystkie)\n"
    "  trojkaty szukaj [FILTRY] [--format F]\n"
    "      trojkaty, ktore spelniaja wszystkie podane filtry:\n"
    "        --bok N                 jeden z bokow a, b, c rowny N\n"
    "        --ha N                  wysokosc ha rowna N\n"
    "        --obwod N               obwod rowny N\n"
    "        --pole N                pole rowne N\n"
    "        --rownoramienny         dwa boki rowne\n"
    "        --prostokatny           kat prosty (kwadrat boku rowny sumie kwadratow dwoch pozostalych)\n"
    "        --calkowite-wysokosci   wysokosci hb i hc calkowite\n"
    "  trojkaty zapisz N1 N2 [--katalog K]\n"
    "      plik trojkat_N1_N2.zir z trojkatami N1 i N2\n"
    "  trojkaty zapisz N3 --podstawy G1,G2,G3 [--katalog K]\n"
    "      trzy pliki trojkata N3; G1 to gorna podstawa trapezu roznoramiennego,\n"
    "      G2 i G3 trapezow prostokatnych z ramieniem z lewej i z prawej strony\n"
    "  trojkaty rysuj N [--skala MM] [--katalog K]\n"
    "      obrazek trojkat_N.svg trojkata N z literami wierzcholkow i dlugosciami\n"
    "  trojkaty rysuj (te same argumenty co zapisz) [--skala MM]\n"
    "      obrazki .svg figur tych samych konstrukcji (strona A4, jedna skala na strone);\n"
    "      --skala MM: jednostka to MM milimetrow (bez niej najwieksza, w jakiej figury sie mieszcza)\n"
    "  trojkaty --help | -h\n"
    "      ta pomoc\n"
    "  trojkaty --version\n"
    "      wersja programu\n"
    "\n"
    "Formaty F: tekst (tabela, domyslny), csv, json. Numery trojkatow od 1 do 973.\n"
    "Pliki trafiaja do biezacego katalogu albo do katalogu K; program wypisuje ich nazwy.\n"
    "Katalog trojkatow: Dane/ w biezacym katalogu, a bez niego katalog zainstalowany.\n"
    "Kod wyjscia: 0 wykonano, 1 nie mozna odczytac lub zapisac pliku, 2 bledne argumenty.\n";

// Bytes of the user's text that could not be shown as they are become '?'.
std::string widoczny(const std::string& tekst)
{
    std::string wynik = tekst;
    std::replace_if(
        wynik.begin(), wynik.end(), [](char c) { return c < 32 || c > 126; }, '?');
    return "\"" + wynik + "\"";
}

struct Opcja {
    const char* nazwa;
    bool z_wartoscia;
};

// The options rozbierz accepts; any other name ends the command. A new option also needs its place
// in pasuje, and either a branch in ustaw_opcje or a row in FILTRY.
const Opcja OPCJE[] = {
    {"--format", true},
    {"--bok", true},
    {"--ha", true},
    {"--obwod", true},
    {"--pole", true},
    {"--rownoramienny", false},
    {"--prostokatny", false},
    {"--calkowite-wysokosci", false},
    {"--podstawy", true},
    {"--katalog", true},
    {"--skala", true},
    {"--help", false},
    {"-h", false},
};

// One argument after the command: an option with its value, or a
// positional one (empty nazwa).
struct Argument {
    std::string nazwa;
    // Empty only for a flag or an empty positional argument: rozbierz refuses an option that needs
    // a value and has none. ustaw_opcje relies on this to tell flags from valued filters.
    std::string wartosc;
};

// "-5" is a number (and out of range), not an option.
bool opcja(const std::string& tekst)
{
    // A lone "-" is too short to be an option and counts as positional, so it is later refused as
    // a number or as an unexpected argument.
    return tekst.size() > 1 && tekst[0] == '-' && (tekst[1] < '0' || tekst[1] > '9');
}

// Options as "--name value" or "--name=value".
std::vector<Argument> rozbierz(int argc, char** argv)
{
    std::vector<Argument> wynik;
    // argv[0] is the program and argv[1] the command, which tresc_wyniku has already taken.
    for (int i = 2; i < argc; ++i) {
        const std::string tekst = argv[i];
        if (!opcja(tekst)) {
            wynik.push_back({"", tekst});
            continue;
        }
        // Without '=' the result is npos, and substr(0, npos) is the whole text. For "--bok=5" the
        // position is 5, which gives the name "--bok" and later the value "5".
        const std::size_t rowna = tekst.find('=');
        const std::string nazwa = tekst.substr(0, rowna);
        const auto* znana =
            std::find_if(std::begin(OPCJE), std::end(OPCJE), [&](const Opcja& o) { return nazwa == o.nazwa; });
        if (znana == std::end(OPCJE))
            zle_argumenty("Nieznana opcja " + widoczny(nazwa));
        if (!znana->z_wartoscia) {
            if (rowna != std::string::npos)
                zle_argumenty("Opcja " + nazwa + " nie przyjmuje wartosci");
            wynik.push_back({nazwa, ""});
            continue;
        }
        std::string wartosc;
        // The next argument is taken whatever it looks like, so "--bok -5" gives the value "-5"
        // and "--format --help" gives the value "--help". The ++i keeps the loop from reading it
        // again.
        if (rowna != std::string::npos)
            wartosc = tekst.substr(rowna + 1);
        else if (i + 1 < argc)
            wartosc = argv[++i];
        // Catches three cases at once: "--bok=", "--bok" as the last argument, and an empty
        // argument after it.
        if (wartosc.empty())
            zle_argumenty("Brak wartosci opcji " + nazwa);
        wynik.push_back({nazwa, wartosc});
    }
    return wynik;
}

// za_duza is kept apart from zla so that a well-formed but huge triangle number is reported as out
// of range and not as malformed.
enum class Liczba { dobra, zla, za_duza };

// A whole number written plainly, within 32 bits.
Liczba liczba_calkowita(const std::string& tekst, int& wynik)
{
    const char* koniec = tekst.data() + tekst.size();
    // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused. "12x" stops
    // before the end and is zla; an empty text stops at the end but with invalid_argument, so it
    // is zla too. "99999999999" is read to its end with result_out_of_range and becomes za_duza,
    // leaving wynik unchanged.
    const auto [za_liczba, blad] = std::from_chars(tekst.data(), koniec, wynik);
    if (za_liczba != koniec || (blad != std::errc() && blad != std::errc::result_out_of_range))
        return Liczba::zla;
    return blad == std::errc() ? Liczba::dobra : Liczba::za_duza;
}

int numer_trojkata(const std::string& tekst)
{
    int numer = 0;
    const Liczba liczba = liczba_calkowita(tekst, numer);
    if (liczba == Liczba::zla)
        zle_argumenty("Nieprawidlowy numer trojkata " + widoczny(tekst));
    // The text can be shown here without widoczny: having passed the first check, it holds only
    // digits and perhaps a leading minus.
    if (liczba == Liczba::za_duza || numer < 1 || numer > ROZMIAR_KATALOGU)
        zle_argumenty("Numer trojkata " + tekst + " poza zakresem 1.." + std::to_string(ROZMIAR_KATALOGU));
    return numer;
}

int wartosc_opcji(const Argument& argument)
{
    int wartosc = 0;
    // Unlike numer_trojkata, this does not tell a malformed value from one too large: both get the
    // same message.
    if (liczba_calkowita(argument.wartosc, wartosc) != Liczba::dobra)
        zle_argumenty("Nieprawidlowa wartosc opcji " + argument.nazwa + ": " + widoczny(argument.wartosc));
    return wartosc;
}

enum class Format { tekst, csv, json };

Format format(const std::string& nazwa)
{
    if (nazwa == "tekst")
        return Format::tekst;
    if (nazwa == "csv")
        return Format::csv;
    if (nazwa == "json")
        return Format::json;
    zle_argumenty("Nieznany format " + widoczny(nazwa) + " (tekst, csv lub json)");
}

enum class Cecha { bok, ha, obwod, pole, rownoramienny, prostokatny, calkowite_wysokosci };

struct Filtr {
    Cecha cecha;
    // Stays 0 for the flag filters, where spelnia does not look at it.
    int wartosc;
};

struct NazwaFiltru {
    const char* nazwa;
    Cecha cecha;
};

const NazwaFiltru FILTRY[] = {
    {"--bok", Cecha::bok},
    {"--ha", Cecha::ha},
    {"--obwod", Cecha::obwod},
    {"--pole", Cecha::pole},
    {"--rownoramienny", Cecha::rownoramienny},
    {"--prostokatny", Cecha::prostokatny},
    {"--calkowite-wysokosci", Cecha::calkowite_wysokosci},
};

// The 64-bit parameters widen the sides before they are multiplied: a side of 50000 squared is
// 2500000000, already more than a 32-bit int holds. For x = 5, y = 3, z = 4 the test is 25 == 9 +
// 16.
bool kwadrat_sumy(std::int64_t x, std::int64_t y, std::int64_t z)
{
    return x * x == y * y + z * z;
}

bool spelnia(const Miary& m, const Filtr& filtr)
{
    const int a = m.bok_a, b = m.bok_b, c = m.bok_c;
    switch (filtr.cecha) {
    case Cecha::bok:
        return a == filtr.wartosc || b == filtr.wartosc || c == filtr.wartosc;
    case Cecha::ha:
        return m.wys_ha == filtr.wartosc;
    case Cecha::obwod:
        return m.obwod == filtr.wartosc;
    case Cecha::pole:
        return m.pole == filtr.wartosc;
    case Cecha::rownoramienny:
        return a == b || b == c || a == c;
    case Cecha::prostokatny:
        // Each side is tried in turn as the hypotenuse, so no order of a, b and c is assumed.
        return kwadrat_sumy(a, b, c) || kwadrat_sumy(b, a, c) || kwadrat_sumy(c, a, b);
    case Cecha::calkowite_wysokosci:
        // The heights are mixed fractions, so a zero numerator means that nothing is left beside
        // the whole part.
        return m.hb.licznik == 0 && m.hc.licznik == 0;
    }
    return false;
}

enum class Rodzaj { lista, szukaj, zapisz, rysuj };

// The defaults matter: od and do_ span the whole catalogue, and only lista narrows them, so szukaj
// goes through every triangle. An empty filtry lets every triangle pass, which is how lista shares
// wybrane with szukaj.
struct Polecenie {
    Rodzaj rodzaj = Rodzaj::lista;
    bool pomoc = false;
    Format format = Format::tekst;
    int od = 1;
    int do_ = ROZMIAR_KATALOGU;
    std::vector<Filtr> filtry;
    std::vector<int> numery;
    // Still texts here; zapis turns them into numbers through podstawy, after the catalogue has
    // been read. Empty means that --podstawy was not given, and numery_zapisu and zapis choose
    // their case by that.
    std::vector<std::string> podstawy;
    std::string katalog;
    double skala = 0;  // rysuj: mm a unit, 0 for the largest that fits
};

Rodzaj rodzaj(const std::string& nazwa)
{
    const struct {
        const char* nazwa;
        Rodzaj rodzaj;
    } RODZAJE[] = {
        {"lista", Rodzaj::lista}, {"szukaj", Rodzaj::szukaj}, {"zapisz", Rodzaj::zapisz}, {"rysuj", Rodzaj::rysuj}};
    const auto* znany =
        std::find_if(std::begin(RODZAJE), std::end(RODZAJE), [&](const auto& r) { return nazwa == r.nazwa; });
    if (znany != std::end(RODZAJE))
        return znany->rodzaj;
    // This only chooses the wording: "--cos" in the command's place is called an unknown option,
    // "cos" an unknown command.
    if (opcja(nazwa))
        zle_argumenty("Nieznana opcja " + widoczny(nazwa));
    zle_argumenty("Nieznane polecenie " + widoczny(nazwa));
}

bool pasuje(Rodzaj r, const std::string& opcja_)
{
    if (opcja_ == "--format")
        return r == Rodzaj::lista || r == Rodzaj::szukaj;
    if (opcja_ == "--podstawy" || opcja_ == "--katalog")
        return r == Rodzaj::zapisz || r == Rodzaj::rysuj;
    if (opcja_ == "--skala")
        return r == Rodzaj::rysuj;
    // Reached by elimination: rozbierz lets through only names from OPCJE, and polecenie deals
    // with --help and -h before it asks here. A new option without its own test above would be
    // taken for a filter of szukaj.
    return r == Rodzaj::szukaj;  // the filters
}

std::vector<std::string> podziel(const std::string& tekst, char znak)
{
    // Starts with one empty piece, so n separators give n + 1 pieces and the result is never
    // empty. "3,,5" becomes "3", "" and "5"; the empty piece is refused later, in podstawy.
    std::vector<std::string> czesci(1);
    for (const char c : tekst) {
        if (c == znak)
            czesci.emplace_back();
        else
            czesci.back() += c;
    }
    return czesci;
}

// lista [OD [DO]]: from OD to the end when DO is not given.
void zakres_listy(Polecenie& p, const std::vector<std::string>& pozycyjne)
{
    if (pozycyjne.size() > 2)
        zle_argumenty("Za duzo argumentow polecenia lista: " + widoczny(pozycyjne[2]));
    if (!pozycyjne.empty())
        p.od = numer_trojkata(pozycyjne[0]);
    if (pozycyjne.size() == 2)
        p.do_ = numer_trojkata(pozycyjne[1]);
    // Equal ends are allowed and give one row. "lista 5 3" stops here, while "lista 5" keeps the
    // default do_ and passes.
    if (p.od > p.do_)
        zle_argumenty("OD (" + std::to_string(p.od) + ") wieksze niz DO (" + std::to_string(p.do_) + ")");
}

// zapisz N1 N2, or zapisz N3 with --podstawy; rysuj also N alone.
void numery_zapisu(Polecenie& p, const std::string& nazwa, const std::vector<std::string>& pozycyjne)
{
    // The exact count for zapisz, and for rysuj with --podstawy. Plain rysuj takes one number or
    // two, so it has its own check below and is left out of the exact one.
    const std::size_t potrzebne = p.podstawy.empty() ? 2 : 1;
    if (p.rodzaj == Rodzaj::rysuj && p.podstawy.empty() && pozycyjne.size() != 1 && pozycyjne.size() != 2)
        zle_argumenty("Polecenie rysuj potrzebuje numeru trojkata N, dwoch numerow N1 N2"
                      " albo jednego numeru z --podstawy");
    if (pozycyjne.size() != potrzebne && !(p.rodzaj == Rodzaj::rysuj && p.podstawy.empty()))
        zle_argumenty(p.podstawy.empty() ? "Polecenie " + nazwa
                              + " potrzebuje dwoch numerow trojkatow N1 N2"
                                " albo jednego numeru z --podstawy"
                                         : "Z opcja --podstawy podaj jeden numer trojkata");
    // From here on numery holds either one or two numbers, each within the catalogue; zapis counts
    // on this when it picks its case.
    for (const std::string& tekst : pozycyjne)
        p.numery.push_back(numer_trojkata(tekst));
    // The browser cannot remember one triangle in both slots.
    if (p.numery.size() == 2 && p.numery[0] == p.numery[1])
        zle_argumenty("Numery N1 i N2 musza byc rozne");
}

void ustaw_pozycyjne(Polecenie& p, const std::string& nazwa, const std::vector<std::string>& pozycyjne)
{
    switch (p.rodzaj) {
    case Rodzaj::lista:
        zakres_listy(p, pozycyjne);
        break;
    case Rodzaj::szukaj:
        if (!pozycyjne.empty())
            zle_argumenty("Polecenie szukaj nie przyjmuje argumentu " + widoczny(pozycyjne[0]));
        break;
    case Rodzaj::zapisz:
    case Rodzaj::rysuj:
        numery_zapisu(p, nazwa, pozycyjne);
        break;
    }
}

// Millimetres a unit: a positive decimal number ("0.5", "2"), point as separator.
double skala(const std::string& tekst)
{
    double wynik = 0;
    const char* koniec = tekst.data() + tekst.size();
    // The fixed format leaves exponents out: "1e3" is read as 1, stops at the 'e' and is refused
    // for not reaching the end. "0,5" stops at the comma in the same way.
    const auto [ptr, blad] = std::from_chars(tekst.data(), koniec, wynik, std::chars_format::fixed);
    // Written as !(wynik > 0) so that "nan", which from_chars can read, fails as well; "inf" fails
    // the upper bound. The bound itself, 1000, is allowed.
    if (blad != std::errc() || ptr != koniec || !(wynik > 0) || wynik > NAJWIEKSZA_SKALA)
        zle_argumenty("Nieprawidlowa skala " + widoczny(tekst) + " (milimetry na jednostke, liczba dodatnia)");
    return wynik;
}

// An option already known to fit the command.
void ustaw_opcje(Polecenie& p, const Argument& a)
{
    if (a.nazwa == "--format") {
        p.format = format(a.wartosc);
    } else if (a.nazwa == "--katalog") {
        p.katalog = a.wartosc;
    } else if (a.nazwa == "--podstawy") {
        p.podstawy = podziel(a.wartosc, ',');
    } else if (a.nazwa == "--skala") {
        p.skala = skala(a.wartosc);
    } else {
        // The result is used without comparing it with the end of the table, so each name that
        // gets this far must have a row in FILTRY. pasuje and the branches above see to that for
        // the names now in OPCJE.
        const auto* filtr = std::find_if(std::begin(FILTRY), std::end(FILTRY),
                                         [&](const NazwaFiltru& f) { return a.nazwa == f.nazwa; });
        // Only the flags come without a value.
        p.filtry.push_back({filtr->cecha, a.wartosc.empty() ? 0 : wartosc_opcji(a)});
    }
}

// Joins the parsed arguments into one Polecenie: options are applied as they come, positional
// texts are only collected. Whatever depends on both waits until the loop is over.
Polecenie polecenie(const std::string& nazwa, const std::vector<Argument>& argumenty)
{
    Polecenie p;
    p.rodzaj = rodzaj(nazwa);
    std::vector<std::string> pozycyjne;
    std::vector<std::string> podane;
    for (const Argument& a : argumenty) {
        if (a.nazwa.empty()) {
            pozycyjne.push_back(a.wartosc);
            continue;
        }
        // Help wins over positional arguments, which are not checked yet: "lista abc --help" shows
        // the help. Options before it have already been applied, so "lista --format xml --help"
        // still fails, and so does an unknown option anywhere, since rozbierz has read the whole
        // line first.
        if (a.nazwa == "--help" || a.nazwa == "-h") {
            p.pomoc = true;
            return p;
        }
        if (!pasuje(p.rodzaj, a.nazwa))
            zle_argumenty("Opcja " + a.nazwa + " nie dotyczy polecenia " + nazwa);
        // Filters may repeat because they add up: "--bok 3 --bok 4" finds triangles that have both
        // a side 3 and a side 4. The four options here set a single field, where a second value
        // would silently replace the first.
        const bool jednorazowa =
            a.nazwa == "--format" || a.nazwa == "--podstawy" || a.nazwa == "--katalog" || a.nazwa == "--skala";
        if (jednorazowa && std::find(podane.begin(), podane.end(), a.nazwa) != podane.end())
            zle_argumenty("Opcja " + a.nazwa + " podana wiecej niz raz");
        podane.push_back(a.nazwa);
        ustaw_opcje(p, a);
    }
    // Must follow the loop: numery_zapisu decides how many numbers it needs by whether podstawy is
    // set, and --podstawy may stand after the numbers.
    ustaw_pozycyjne(p, nazwa, pozycyjne);
    return p;
}

// The three typed upper bases, checked as they are written.
std::array<int, 3> podstawy(const std::vector<std::string>& teksty)
{
    if (teksty.size() != 3)
        zle_argumenty("Opcja --podstawy potrzebuje trzech podstaw G1,G2,G3, podano " + std::to_string(teksty.size()));
    std::array<int, 3> wynik{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (liczba_calkowita(teksty[i], wynik[i]) != Liczba::dobra)
            zle_argumenty("Nieprawidlowa podstawa " + widoczny(teksty[i]) + " w opcji --podstawy");
    }
    return wynik;
}

// --- Tables --------------------------------------------------------------

constexpr std::size_t KOLUMN = 11;
// The order is shared: wiersz_trojkata fills its cells in it, and kolumna_tekstowa names hb and hc
// by their positions 7 and 8. Moving a column means changing all three.
const std::array<const char*, KOLUMN> KOLUMNY = {"numer", "a1", "a2", "ha", "a", "b", "c", "hb", "hc", "obwod", "pole"};
using Wiersz = std::array<std::string, KOLUMN>;

// The heights are texts (mixed fractions); every other column is a number.
bool kolumna_tekstowa(std::size_t k)
{
    return k == 7 || k == 8;
}

Wiersz wiersz_trojkata(const Katalog& katalog, int numer)
{
    const Miary m = oblicz_boki_wys(katalog, numer);
    const auto t = [](int n) { return std::to_string(n); };
    return {t(numer),   t(m.bok_a1),        t(m.bok_a2),        t(m.wys_ha), t(m.bok_a),          t(m.bok_b),
            t(m.bok_c), ulamek_tekst(m.hb), ulamek_tekst(m.hc), t(m.obwod),  liczba_tekst(m.pole)};
}

std::string tabela_tekst(const std::vector<Wiersz>& wiersze)
{
    // Widths come first, as the longest of the heading and all cells in the column, so the
    // subtraction in linia cannot go below zero. With no rows the headings alone set them.
    std::array<std::size_t, KOLUMN> szerokosc{};
    for (std::size_t k = 0; k < KOLUMN; ++k) {
        szerokosc[k] = std::string(KOLUMNY[k]).size();
        for (const Wiersz& w : wiersze)
            szerokosc[k] = std::max(szerokosc[k], w[k].size());
    }
    // The auto parameter lets one lambda take both the headings, which are C strings, and the
    // rows, which are std::string.
    const auto linia = [&](const auto& pola) {
        std::string wynik;
        for (std::size_t k = 0; k < KOLUMN; ++k) {
            const std::string pole(pola[k]);
            // Cells are aligned to the right, with two spaces between columns: in a column 5 wide,
            // "12" gets three spaces before it, plus the two of the gap.
            wynik += std::string(k == 0 ? 0 : 2, ' ') + std::string(szerokosc[k] - pole.size(), ' ') + pole;
        }
        return wynik + "\n";
    };
    std::string wynik = linia(KOLUMNY);
    for (const Wiersz& w : wiersze)
        wynik += linia(w);
    return wynik;
}

std::string tabela_csv(const std::vector<Wiersz>& wiersze)
{
    const auto linia = [](const auto& pola) {
        std::string wynik;
        for (std::size_t k = 0; k < KOLUMN; ++k)
            wynik += (k == 0 ? "" : ",") + std::string(pola[k]);
        return wynik + "\n";
    };
    // The heading line is written even when no triangle matches, so an empty search still gives
    // one line.
    std::string wynik = linia(KOLUMNY);
    for (const Wiersz& w : wiersze)
        wynik += linia(w);
    return wynik;
}

std::string tabela_json(const std::vector<Wiersz>& wiersze)
{
    if (wiersze.empty())
        return "[]\n";
    std::string wynik = "[\n";
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        wynik += "  {";
        for (std::size_t k = 0; k < KOLUMN; ++k) {
            const std::string& pole = wiersze[i][k];
            // Heights are quoted, as a mixed fraction is not a JSON number; the other columns go
            // in bare.
            wynik += std::string(k == 0 ? "" : ", ") + "\"" + KOLUMNY[k]
                + "\": " + (kolumna_tekstowa(k) ? "\"" + pole + "\"" : pole);
        }
        // JSON allows no comma after the last element, so only the rows before it get one.
        wynik += i + 1 < wiersze.size() ? "},\n" : "}\n";
    }
    return wynik + "]\n";
}

std::string tabela(Format f, const Katalog& katalog, const std::vector<int>& numery)
{
    // Sized in advance because transform assigns to existing elements and does not add any.
    std::vector<Wiersz> wiersze(numery.size());
    std::transform(numery.begin(), numery.end(), wiersze.begin(),
                   [&](int numer) { return wiersz_trojkata(katalog, numer); });
    switch (f) {
    case Format::csv:
        return tabela_csv(wiersze);
    case Format::json:
        return tabela_json(wiersze);
    case Format::tekst:
        break;
    }
    return tabela_tekst(wiersze);
}

std::vector<int> wybrane(const Katalog& katalog, const Polecenie& p)
{
    std::vector<int> numery;
    for (int numer = p.od; numer <= p.do_; ++numer) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        // all_of is true for an empty list, so lista keeps its whole range; with several filters a
        // triangle must meet each of them. The numbers come out in increasing order.
        if (std::all_of(p.filtry.begin(), p.filtry.end(), [&](const Filtr& f) { return spelnia(m, f); }))
            numery.push_back(numer);
    }
    return numery;
}

// --- Files ---------------------------------------------------------------

// The save's inputs, as the save screen would have them, with its base rules.
Zapis zapis(const Katalog& katalog, const Polecenie& p)
{
    Zapis z;
    if (p.numery.size() == 1 && p.podstawy.empty()) {
        z.pamiec_1 = p.numery[0];  // rysuj N
        return z;
    }
    if (p.numery.size() == 2) {
        z.pamiec_1 = p.numery[0];
        z.pamiec_2 = p.numery[1];
        return z;
    }
    z.pamiec_3 = p.numery[0];
    z.g_podst = podstawy(p.podstawy);
    // The measures of the triangle are needed because whether a base is allowed depends on the
    // triangle and on which of the three trapezoids it belongs to.
    const Miary m = oblicz_boki_wys(katalog, z.pamiec_3);
    for (int i = 0; i < 3; ++i) {
        // A negative base makes a file, but no trapezoid to draw.
        if (p.rodzaj == Rodzaj::rysuj && z.g_podst[i] < 0)
            zle_argumenty("Gorna podstawa " + std::to_string(z.g_podst[i]) + " trapezu " + TRAPEZY[i].w_dopelniaczu
                          + " jest ujemna: nie ma takiego trapezu do narysowania");
        if (!podstawa_dozwolona(m, i, z.g_podst[i]))
            zle_argumenty("Gorna podstawa " + std::to_string(z.g_podst[i]) + " trapezu " + TRAPEZY[i].w_dopelniaczu
                          + " nie miesci sie w liczbach 32-bitowych dla trojkata " + std::to_string(z.pamiec_3));
    }
    return z;
}

std::vector<Plik> rysunki(const Katalog& katalog, const Polecenie& p, const Zapis& z)
{
#if TROJKATY_Z_RYSUNKAMI
    // wykonaj_polecenie catches nothing but Niepowodzenie, so a logic_error, or a type derived
    // from it such as invalid_argument, has to be turned into one here to end as a message with
    // status 2.
    try {
        return rysunki_zapisu(katalog, z, p.skala);
    } catch (const std::logic_error& blad) {
        throw Niepowodzenie{KOD_ARGUMENTOW, blad.what()};
    }
#else
    // trojkaty hands rysuj over to the extensions' program before it gets here.
    static_cast<void>(katalog);
    static_cast<void>(p);
    static_cast<void>(z);
    throw Niepowodzenie{KOD_ARGUMENTOW, "Polecenie rysuj jest niedostepne"};
#endif
}

// File after file; the first that fails ends the command with the save
// screen's line for it, and the later ones are not written.
std::string zapisz(const Katalog& katalog, const Polecenie& p)
{
    // All inputs are checked and the contents of all files prepared before the first is written,
    // so a bad argument leaves no file behind.
    const Zapis z = zapis(katalog, p);
    const std::vector<Plik> pliki = p.rodzaj == Rodzaj::rysuj ? rysunki(katalog, p, z) : pliki_zapisu(katalog, z);
    std::string nazwy;
    for (const Plik& plik : pliki) {
        // Files are passed one at a time so that the loop can stop at the first error. Those
        // already written stay on the disk, but their names are not printed, since nazwy is lost
        // with the exception.
        const std::vector<std::string> bledy = zapisz_pliki({plik}, p.katalog);
        if (!bledy.empty())
            throw Niepowodzenie{KOD_PLIKU, bledy.front()};
        nazwy += plik.nazwa + "\n";
    }
    return nazwy;
}

// --- Running -------------------------------------------------------------

// Commands whose libraries the console program does not load (they would
// slow its start-up): they run in trojkaty-rozszerzenia, built only where
// the libraries were found, with the features found compiled in.
struct Rozszerzenie {
    const char* polecenie;
    const char* biblioteki;
    bool wbudowane;  // in this executable
};

// Whether a command is built in is settled at compile time, so the same table gives different
// answers in the two programs built from this code.
const Rozszerzenie ROZSZERZENIA[] = {
    {"rysuj", "cairo i pango", TROJKATY_Z_RYSUNKAMI != 0},
};

// Gives nullptr for a command that needs no extension, which then goes on to the ordinary parsing.
const Rozszerzenie* rozszerzenie(const std::string& nazwa)
{
    const auto* r = std::find_if(std::begin(ROZSZERZENIA), std::end(ROZSZERZENIA),
                                 [&](const Rozszerzenie& e) { return nazwa == e.polecenie; });
    return r == std::end(ROZSZERZENIA) ? nullptr : r;
}

[[noreturn]] void niezbudowane(const Rozszerzenie& r)
{
    throw Niepowodzenie{KOD_ARGUMENTOW,
                        std::string("Polecenie ") + r.polecenie + " jest niedostepne: program zbudowano bez bibliotek "
                            + r.biblioteki};
}

#ifndef TROJKATY_ROZSZERZENIA
std::string polacz(const std::string& folder, const std::string& wzgledna);

// The console program hands the command over whole: the extension parses
// the same arguments with this same code. Returns only on failure.
void przekaz_rozszerzeniom(const Rozszerzenie& r, char** argv)
{
    const std::string program = folder_programu();
    if (program.empty())
        niezbudowane(r);
    // Installed under libexec; in the build tree beside the program.
    for (const std::string& sciezka : {polacz(program, TROJKATY_ROZSZERZENIA_OD_PROGRAMU "/trojkaty-rozszerzenia"),
                                       polacz(program, "trojkaty-rozszerzenia")}) {
        // Only a name that exists is tried, and the first such name decides: if it cannot be
        // started, the command fails with that path in the message and the second place is not
        // tried.
        if (!nazwa_zajeta(sciezka))
            continue;
        const std::string powod = uruchom_zamiast(sciezka, argv);
        // uruchom_zamiast comes back only when the start failed, so no check of its result is
        // needed.
        throw Niepowodzenie{KOD_PLIKU, "Nie mozna uruchomic " + sciezka + ": " + powod};
    }
    niezbudowane(r);
}
#endif

// Builds the whole text of the result without printing it. The order is deliberate: hand over to
// the extension, answer help and version, check the arguments, and only then read the catalogue.
// Help and argument errors found in parsing thus work even without a catalogue.
std::string tresc_wyniku(int argc, char** argv)
{
    const std::string nazwa = argv[1];
    // Comes before any parsing, so "rysuj --help" and mistakes in the arguments of rysuj are also
    // left to the extension program.
    if (const Rozszerzenie* r = rozszerzenie(nazwa)) {
        if (!r->wbudowane) {
#ifdef TROJKATY_ROZSZERZENIA
            // The extension program is the end of the line: handing the command over again from
            // here would only start the same program once more.
            niezbudowane(*r);
#else
            przekaz_rozszerzeniom(*r, argv);
#endif
        }
    }
    if (nazwa == "--help" || nazwa == "-h" || nazwa == "--version") {
        if (argc > 2)
            zle_argumenty("Po " + nazwa + " nie podaje sie argumentow");
        // The explicit std::string gives both branches a common type, to which POMOC is converted.
        return nazwa == "--version" ? std::string("trojkaty " TROJKATY_WERSJA "\n") : POMOC;
    }
    const Polecenie p = polecenie(nazwa, rozbierz(argc, argv));
    if (p.pomoc)
        return POMOC;
    Katalog katalog;
    const std::string blad = odczyt_zbiorow_a1_a2_ha(folder_katalogu(), katalog);
    if (!blad.empty())
        throw Niepowodzenie{KOD_PLIKU, blad};
    if (p.rodzaj == Rodzaj::lista || p.rodzaj == Rodzaj::szukaj)
        return tabela(p.format, katalog, wybrane(katalog, p));
    return zapisz(katalog, p);
}

// The whole output in one go, after everything else has worked; a closed or
// broken standard output is a failure, never a silent success.
void wypisz(const std::string& tekst)
{
    const std::string powod = wypisz_na_wyjscie(tekst);
    if (!powod.empty())
        throw Niepowodzenie{KOD_PLIKU, "Nie mozna wypisac wyniku: " + powod};
}

// A path to a folder given relative to another one, its ".." steps taken:
// "/usr/bin" and "../share/trojkaty/Dane" give "/usr/share/trojkaty/Dane".
std::string polacz(const std::string& folder, const std::string& wzgledna)
{
    std::string wynik = folder;
    std::size_t p = 0;
    // The bound is <= so that an empty relative path still makes one pass, in which its empty
    // piece is ignored. After the last piece ukosnik equals the size, so p goes one past it and
    // the loop ends.
    while (p <= wzgledna.size()) {
        const std::size_t ukosnik = std::min(wzgledna.find('/', p), wzgledna.size());
        const std::string czlon = wzgledna.substr(p, ukosnik - p);
        const std::size_t ostatni = wynik.rfind('/');
        // Dropping the last part needs a slash beyond position 0: "/usr/bin" becomes "/usr". For
        // "/usr" or "/" the only slash is the root's, and the result is "/". A relative "bin" has
        // no slash at all, so the step is kept as "bin/..".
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

}  // namespace

std::string folder_katalogu()
{
    // The name is enough here, even if it is not a readable folder, whereas the places below must
    // really be folders.
    if (nazwa_zajeta("Dane"))
        return "Dane";  // even a broken one: its fault is reported, as it always was
    const std::string program = folder_programu();
    if (!program.empty()) {
        // Resolved from the program's own folder, so the result does not depend on where the
        // command was started.
        const std::string obok = polacz(program, TROJKATY_DANE_OD_PROGRAMU);
        if (jest_folderem(obok))
            return obok;
    }
    if (jest_folderem(TROJKATY_DANE_INSTALACJI))
        return TROJKATY_DANE_INSTALACJI;
    // Reached when no place fits; the caller still gets a name to try, and the failure comes from
    // the reading itself.
    return "Dane";
}

// Needs argc of at least 2, because tresc_wyniku reads argv[1] at once.
int wykonaj_polecenie(int argc, char** argv)
{
    obsluz_sygnaly_polecenia();
    try {
        // The text is complete before wypisz gets it, so a command that fails while working prints
        // nothing to standard output, only its one line to stderr.
        wypisz(tresc_wyniku(argc, argv));
        return 0;
    } catch (const Niepowodzenie& n) {
        static_cast<void>(std::fputs((n.komunikat + "\n").c_str(), stderr));  // nowhere else to tell
        return n.kod;
    }
}
