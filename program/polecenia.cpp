// The command line: lista, szukaj, zapisz, rysuj, arkusz, serwer, help, --help and --version.
#include "program/polecenia.h"

#include "arkusz/arkusz.h"
#include "eksport/eksport.h"
#include "katalog/katalog.h"
#include "konsola/konsola.h"
#include "pliki/pliki.h"
#include "serwer/serwer.h"
#include "znaczniki/znaczniki.h"

// The features of trojkaty-rozszerzenia (none in trojkaty itself).
#ifndef TROJKATY_Z_RYSUNKAMI
#define TROJKATY_Z_RYSUNKAMI 0
#endif
#ifndef TROJKATY_Z_SERWEREM
#define TROJKATY_Z_SERWEREM 0
#endif
#if TROJKATY_Z_RYSUNKAMI
#include "rysunek/rysunek.h"
#endif
#ifndef TROJKATY_Z_GEOGEBRA
#define TROJKATY_Z_GEOGEBRA 0
#endif
#if TROJKATY_Z_GEOGEBRA
#include "geogebra/geogebra.h"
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

constexpr int KOD_PLIKU = 1;
constexpr int KOD_ARGUMENTOW = 2;
// No figure is smaller than one unit, and none fits an A4 page at a metre a unit.
constexpr double NAJWIEKSZA_SKALA = 1000.0;

// A command that cannot be done: its exit status and its one line.
struct Niepowodzenie {
    int kod;
    std::string komunikat;
};

[[noreturn]] void zle_argumenty(const std::string& komunikat, const std::string& pomoc = "trojkaty --help")
{
    throw Niepowodzenie{KOD_ARGUMENTOW, komunikat + " (zobacz: " + pomoc + ")"};
}

// Bytes that a terminal could take for control become '?': the text may
// repeat what the user typed.
std::string bez_sterujacych(std::string tekst)
{
    std::replace_if(
        tekst.begin(), tekst.end(), [](char c) { return c < 32 || c > 126; }, '?');
    return tekst;
}

std::string widoczny(const std::string& tekst)
{
    return "\"" + bez_sterujacych(tekst) + "\"";
}

enum class Format { tekst, csv, json };

enum class Cecha {
    bok,
    ha,
    obwod,
    pole,
    rownoramienny,
    prostokatny,
    calkowite_wysokosci,
    obwod_od,
    obwod_do,
    bok_od,
    bok_do,
    ostrokatny,
    rozwartokatny,
    roznoboczny
};

struct Filtr {
    Cecha cecha;
    int wartosc;
};

enum class Rodzaj { przegladarka, lista, szukaj, zapisz, rysuj, arkusz, serwer };

struct Polecenie {
    Rodzaj rodzaj = Rodzaj::lista;
    bool pomoc = false;
    bool wersja = false;
    Format format = Format::tekst;
    int od = 1;
    int do_ = ROZMIAR_KATALOGU;
    std::vector<Filtr> filtry;
    std::vector<int> numery;
    std::vector<std::string> podstawy;
    std::string katalog;
    std::string dane;
    double skala = 0;  // rysuj and arkusz: mm a unit, 0 for the largest that fits
    UstawieniaArkusza arkusz;
    std::string plik = "arkusz.pdf";
    std::string klucz;  // arkusz: the key's own file, "" for the key at the end of the sheet
    std::string adres = "127.0.0.1";
    int port = 8080;
    std::vector<std::string> formaty_plikow = {"zir"};  // zapisz
};

// --- The commands and their options --------------------------------------

constexpr unsigned bit(Rodzaj r)
{
    return 1u << static_cast<unsigned>(r);
}
constexpr unsigned PRZEGLADARKA = bit(Rodzaj::przegladarka);
constexpr unsigned LISTA = bit(Rodzaj::lista);
constexpr unsigned SZUKAJ = bit(Rodzaj::szukaj);
constexpr unsigned ZAPISZ = bit(Rodzaj::zapisz);
constexpr unsigned RYSUJ = bit(Rodzaj::rysuj);
constexpr unsigned ARKUSZ = bit(Rodzaj::arkusz);
constexpr unsigned SERWER = bit(Rodzaj::serwer);
constexpr unsigned POLECENIA_ = LISTA | SZUKAJ | ZAPISZ | RYSUJ | ARKUSZ | SERWER;
constexpr unsigned FILTRY = SZUKAJ | ARKUSZ;

struct OpisPolecenia {
    const char* nazwa;  // "" for the browser, started without a command
    Rodzaj rodzaj;
    const char* argumenty[3];  // what follows the name, in up to three forms
    const char* opis;          // its help, line by line
};

const OpisPolecenia POLECENIA[] = {
    {"", Rodzaj::przegladarka, {"[--dane KATALOG]", nullptr, nullptr}, "przegladarka katalogu w terminalu\n"},
    {"lista",
     Rodzaj::lista,
     {"[OD [DO]] [OPCJE]", nullptr, nullptr},
     "trojkaty o numerach od OD do DO (bez DO do konca katalogu, bez OD wszystkie)\n"},
    {"szukaj",
     Rodzaj::szukaj,
     {"[FILTRY] [OPCJE]", nullptr, nullptr},
     "trojkaty, ktore spelniaja wszystkie podane filtry\n"},
    {"zapisz",
     Rodzaj::zapisz,
     {"N1 N2 [OPCJE]", "N3 --podstawy G1,G2,G3 [OPCJE]", "N --format ggb [OPCJE]"},
     "plik trojkat_N1_N2.zir z trojkatami N1 i N2 albo trzy pliki trojkata N3:\n"
     "trapez roznoramienny o gornej podstawie G1, trapezy prostokatne\n"
     "o podstawach G2 i G3 (ramie z lewej i z prawej strony) i rownoleglobok;\n"
     "z --format ggb te same konstrukcje dla GeoGebry (.ggb), takze jeden trojkat N\n"},
    {"rysuj",
     Rodzaj::rysuj,
     {"N [OPCJE]", "N1 N2 [OPCJE]", "N3 --podstawy G1,G2,G3 [OPCJE]"},
     "obrazek trojkat_N.svg trojkata N z literami wierzcholkow i dlugosciami;\n"
     "z N1 N2 albo N3 obrazki .svg figur tych samych konstrukcji co zapisz\n"
     "(strona A4, jedna skala na strone)\n"},
    {"arkusz",
     Rodzaj::arkusz,
     {"[FILTRY] [OPCJE]", nullptr, nullptr},
     "arkusz zadan z rysunkami i odpowiedziami (PDF, A4) z trojkatow,\n"
     "ktore spelniaja wszystkie podane filtry\n"},
    {"serwer",
     Rodzaj::serwer,
     {"[--adres ADRES] [--port PORT] [OPCJE]", nullptr, nullptr},
     "katalog w przegladarce internetowej, domyslnie pod http://127.0.0.1:8080/\n"
     "(port 0: dowolny wolny); Ctrl-C konczy\n"},
};

void ustaw_format(Polecenie& p, const std::string& wartosc);
void ustaw_formaty_plikow(Polecenie& p, const std::string& wartosc);
void ustaw_podstawy(Polecenie& p, const std::string& wartosc);
void ustaw_skale(Polecenie& p, const std::string& wartosc);
void dodaj_filtr(Polecenie& p, Cecha cecha, const std::string& nazwa, const std::string& wartosc);
// The option's row names its filter; the reading of the value is shared.
template <Cecha C> void ustaw_filtr(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    dodaj_filtr(p, C, nazwa, wartosc);
}
void ustaw_opcje_arkusza(Polecenie& p, const std::string& nazwa, const std::string& wartosc);
void ustaw_port(Polecenie& p, const std::string& nazwa, const std::string& wartosc);

// One row per option: parsing, the checks and every help page are driven by it.
struct Opcja {
    const char* nazwa;
    const char* wartosc;  // its value's name in the help; nullptr for a flag
    unsigned polecenia;   // the commands it belongs to
    bool jednorazowa;     // may be given once only
    void (*ustaw)(Polecenie&, const std::string& nazwa, const std::string& wartosc);
    const char* pomoc;
};

constexpr Opcja OPCJE[] = {
    {"--format", "F", LISTA | SZUKAJ, true,
     [](Polecenie& p, const std::string&, const std::string& w) { ustaw_format(p, w); },
     "format wyniku: tekst (tabela, domyslny), csv, json"},
    {"--format", "P", ZAPISZ, true,
     [](Polecenie& p, const std::string&, const std::string& w) { ustaw_formaty_plikow(p, w); },
     "pliki: zir (C.a.R. i CaRMetal, domyslny), ggb (GeoGebra) albo zir,ggb"},
    {"--bok", "N", FILTRY, false, ustaw_filtr<Cecha::bok>, "jeden z bokow a, b, c rowny N"},
    {"--ha", "N", FILTRY, false, ustaw_filtr<Cecha::ha>, "wysokosc ha rowna N"},
    {"--obwod", "N", FILTRY, false, ustaw_filtr<Cecha::obwod>, "obwod rowny N"},
    {"--pole", "N", FILTRY, false, ustaw_filtr<Cecha::pole>, "pole rowne N"},
    {"--rownoramienny", nullptr, FILTRY, false, ustaw_filtr<Cecha::rownoramienny>, "dwa boki rowne"},
    {"--prostokatny", nullptr, FILTRY, false, ustaw_filtr<Cecha::prostokatny>,
     "kat prosty (kwadrat boku rowny sumie kwadratow dwoch pozostalych)"},
    {"--calkowite-wysokosci", nullptr, FILTRY, false, ustaw_filtr<Cecha::calkowite_wysokosci>,
     "wysokosci hb i hc calkowite"},
    {"--obwod-od", "N", FILTRY, false, ustaw_filtr<Cecha::obwod_od>, "obwod co najmniej N"},
    {"--obwod-do", "N", FILTRY, false, ustaw_filtr<Cecha::obwod_do>, "obwod co najwyzej N"},
    {"--bok-od", "N", FILTRY, false, ustaw_filtr<Cecha::bok_od>, "kazdy bok co najmniej N"},
    {"--bok-do", "N", FILTRY, false, ustaw_filtr<Cecha::bok_do>, "kazdy bok co najwyzej N"},
    {"--ostrokatny", nullptr, FILTRY, false, ustaw_filtr<Cecha::ostrokatny>, "wszystkie katy ostre"},
    {"--rozwartokatny", nullptr, FILTRY, false, ustaw_filtr<Cecha::rozwartokatny>, "jeden kat rozwarty"},
    {"--roznoboczny", nullptr, FILTRY, false, ustaw_filtr<Cecha::roznoboczny>, "trzy rozne boki"},
    {"--liczba", "N", ARKUSZ, true, ustaw_opcje_arkusza, "zadan w grupie, od 1 do 40 (domyslnie 6)"},
    {"--zadania", "RODZAJE", ARKUSZ, true, ustaw_opcje_arkusza,
     "po przecinku: boki, obwod, pole, wysokosci, trapez, rownoleglobok, pitagoras, wysokosc-z-pola, "
     "podstawa-z-pola (domyslnie wszystkie po kolei)"},
    {"--poziom", "1|2|3", ARKUSZ, true, ustaw_opcje_arkusza,
     "1: kazdy bok do 30 i odpowiedzi calkowite, gdzie rodzaj zadania pozwala; 2: boki do 100; "
     "3: caly katalog (domyslny); filtry zawezaja poziom"},
    {"--zamkniete", nullptr, ARKUSZ, true, ustaw_opcje_arkusza,
     "zadania zamkniete: cztery odpowiedzi A-D, zle z typowych pomylek (klucz je nazywa)"},
    {"--grupy", "G", ARKUSZ, true, ustaw_opcje_arkusza, "grupy A, B, C, D: od 1 do 4 (domyslnie 1)"},
    {"--ziarno", "S", ARKUSZ, true, ustaw_opcje_arkusza,
     "od 0 do 2147483647 (domyslnie 1): to samo ziarno, ten sam arkusz"},
    {"--tytul", "T", ARKUSZ, true, ustaw_opcje_arkusza, "tytul arkusza (domyslnie Trojkaty z polskimi literami)"},
    {"-o", "PLIK.pdf", ARKUSZ, true, ustaw_opcje_arkusza, "plik arkusza (domyslnie arkusz.pdf)"},
    {"--klucz", "PLIK.pdf", ARKUSZ, true, ustaw_opcje_arkusza,
     "odpowiedzi w osobnym pliku (bez niej na koncu arkusza)"},
    {"--punkty", "N", ARKUSZ, true, ustaw_opcje_arkusza, "punkty za zadanie, od 1 do 20 (domyslnie 1)"},
    {"--miejsce", "MM", ARKUSZ, true, ustaw_opcje_arkusza,
     "miejsce na obliczenia przy zadaniu, od 0 do 150 mm (domyslnie 30)"},
    {"--jednostka", "J", ARKUSZ, true, ustaw_opcje_arkusza,
     "jednostka dlugosci na rysunkach i w odpowiedziach: cm, mm, dm, m (domyslnie bez)"},
    {"--podstawy", "G1,G2,G3", ZAPISZ | RYSUJ, true,
     [](Polecenie& p, const std::string&, const std::string& w) { ustaw_podstawy(p, w); },
     "gorne podstawy trapezow trojkata N3"},
    {"--katalog", "K", ZAPISZ | RYSUJ, true,
     [](Polecenie& p, const std::string&, const std::string& w) { p.katalog = w; },
     "pliki do katalogu K zamiast do biezacego"},
    {"--skala", "MM", RYSUJ | ARKUSZ, true,
     [](Polecenie& p, const std::string&, const std::string& w) { ustaw_skale(p, w); },
     "jednostka to MM milimetrow (bez niej najwieksza, w jakiej figury sie mieszcza)"},
    {"--adres", "ADRES", SERWER, true, [](Polecenie& p, const std::string&, const std::string& w) { p.adres = w; },
     "adres, pod ktorym strona jest dostepna (domyslnie 127.0.0.1: tylko ten komputer)"},
    {"--port", "PORT", SERWER, true, ustaw_port, "port strony, od 0 do 65535 (domyslnie 8080; 0: dowolny wolny)"},
    {"--dane", "KATALOG", PRZEGLADARKA | POLECENIA_, true,
     [](Polecenie& p, const std::string&, const std::string& w) { p.dane = w; },
     "katalog trojkatow (pliki bok_a1.txt, bok_a2.txt, wys_ha.txt)"},
    {"--help", nullptr, POLECENIA_, false, [](Polecenie& p, const std::string&, const std::string&) { p.pomoc = true; },
     "pomoc polecenia (takze -h)"},
    {"-h", nullptr, POLECENIA_, false, [](Polecenie& p, const std::string&, const std::string&) { p.pomoc = true; },
     nullptr},
    {"--version", nullptr, POLECENIA_, false,
     [](Polecenie& p, const std::string&, const std::string&) { p.wersja = true; }, "wersja programu"},
};

const Opcja* znana_opcja(const std::string& nazwa)
{
    const auto* znana =
        std::find_if(std::begin(OPCJE), std::end(OPCJE), [&](const Opcja& o) { return nazwa == o.nazwa; });
    return znana == std::end(OPCJE) ? nullptr : znana;
}

// The option's row for the command: --format of zapisz is not that of lista.
const Opcja* opcja_polecenia(const std::string& nazwa, Rodzaj r)
{
    const auto* dla = std::find_if(std::begin(OPCJE), std::end(OPCJE),
                                   [&](const Opcja& o) { return nazwa == o.nazwa && (o.polecenia & bit(r)) != 0; });
    return dla == std::end(OPCJE) ? znana_opcja(nazwa) : dla;
}

const OpisPolecenia* znane_polecenie(const std::string& nazwa)
{
    const auto* znane = std::find_if(std::begin(POLECENIA), std::end(POLECENIA),
                                     [&](const OpisPolecenia& o) { return *o.nazwa != '\0' && nazwa == o.nazwa; });
    return znane == std::end(POLECENIA) ? nullptr : znane;
}

const OpisPolecenia& opis(Rodzaj r)
{
    return *std::find_if(std::begin(POLECENIA), std::end(POLECENIA),
                         [&](const OpisPolecenia& o) { return o.rodzaj == r; });
}

std::string nazwa_polecenia(Rodzaj r)
{
    return r == Rodzaj::przegladarka ? std::string("trojkaty") : std::string("trojkaty ") + opis(r).nazwa;
}

// --- Help ----------------------------------------------------------------

std::string wciete(const char* tekst, const std::string& wciecie)
{
    std::string wynik;
    for (const char* c = tekst; *c != '\0'; ++c) {
        if (c == tekst || c[-1] == '\n')
            wynik += wciecie;
        wynik += *c;
    }
    return wynik;
}

std::string uzycie(const OpisPolecenia& o)
{
    std::string wynik;
    for (const char* argumenty : o.argumenty) {
        if (argumenty != nullptr)
            wynik += "  trojkaty" + std::string(*o.nazwa != '\0' ? " " : "") + o.nazwa + " " + argumenty + "\n";
    }
    return wynik;
}

// The commands an option belongs to: "lista, szukaj".
std::string polecenia_opcji(const Opcja& o)
{
    std::string ktore;
    for (const OpisPolecenia& p : POLECENIA) {
        if ((o.polecenia & bit(p.rodzaj)) != 0 && *p.nazwa != '\0')
            ktore += (ktore.empty() ? "" : ", ") + std::string(p.nazwa);
    }
    return ktore;
}

std::string linia_opcji(const Opcja& o, const std::string& dopisek)
{
    std::string lewa = std::string("  ") + o.nazwa + (o.wartosc != nullptr ? std::string(" ") + o.wartosc : "");
    lewa.resize(std::max<std::size_t>(lewa.size() + 2, 26), ' ');
    return lewa + o.pomoc + dopisek + "\n";
}

std::string linie_opcji(unsigned polecenia)
{
    std::string wynik;
    for (const Opcja& o : OPCJE) {
        if ((o.polecenia & polecenia) != 0 && o.pomoc != nullptr)
            wynik += linia_opcji(o, "");
    }
    return wynik;
}

const char* const ZASADY = "Numery trojkatow od 1 do 973. Liczby calkowite, takze z + przed nimi.\n"
                           "Opcje podaje sie po poleceniu; -- konczy opcje.\n"
                           "Katalog trojkatow: --dane KATALOG, zmienna TROJKATY_DANE, Dane/ w biezacym\n"
                           "katalogu, gdy ma wszystkie trzy pliki, a bez nich katalog zainstalowany.\n"
                           "Kod wyjscia: 0 wykonano, 1 nie mozna odczytac lub zapisac pliku, 2 bledne argumenty.\n";

std::string pomoc_ogolna()
{
    std::string wynik = "Uzycie:\n";
    for (const OpisPolecenia& o : POLECENIA)
        wynik += uzycie(o) + wciete(o.opis, "      ");
    wynik += "  trojkaty help [POLECENIE] | trojkaty POLECENIE --help\n      pomoc polecenia\n"
             "  trojkaty --help | -h\n      ta pomoc\n"
             "  trojkaty --version\n      wersja programu i licencja\n"
             "\nOpcje:\n";
    for (const Opcja& o : OPCJE) {
        if (o.pomoc != nullptr && (o.polecenia & POLECENIA_) != POLECENIA_)
            wynik += linia_opcji(o, " (" + polecenia_opcji(o) + ")");
    }
    return wynik + "\n" + ZASADY
        + "Pliki trafiaja do biezacego katalogu albo do katalogu K; program wypisuje ich nazwy.\n";
}

std::string pomoc_polecenia(Rodzaj r)
{
    const OpisPolecenia& o = opis(r);
    return "Uzycie:\n" + uzycie(o) + "\n" + wciete(o.opis, "  ") + "\nOpcje:\n" + linie_opcji(bit(r)) + "\n" + ZASADY;
}

const char* const WERSJA = "trojkaty " TROJKATY_WERSJA "\n"
                           "Copyright (c) 2026 trojkaty developers\n"
                           "Licencja MIT: wolno uzywac, zmieniac i rozpowszechniac; bez gwarancji.\n";

// --- Parsing -------------------------------------------------------------

// One argument after the command: an option with its value, or a
// positional one (empty nazwa).
struct Argument {
    std::string nazwa;
    std::string wartosc;
};

// "-5" is a number (and out of range), not an option; "--" ends the options.
bool opcja(const std::string& tekst)
{
    return tekst.size() > 1 && tekst[0] == '-' && (tekst[1] < '0' || tekst[1] > '9');
}

std::string nazwa_opcji(const std::string& tekst)
{
    return tekst.substr(0, tekst.find('='));
}

// The command named after options typed before it, if any: the options'
// values are stepped over.
const OpisPolecenia* polecenie_za_opcjami(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string tekst = argv[i];
        if (tekst == "--")
            return nullptr;
        if (!opcja(tekst))
            return znane_polecenie(tekst);
        const Opcja* o = znana_opcja(nazwa_opcji(tekst));
        if (o != nullptr && o->wartosc != nullptr && tekst.find('=') == std::string::npos)
            ++i;
    }
    return nullptr;
}

// Options as "--name value" or "--name=value", each checked against the table.
std::vector<Argument> rozbierz(int argc, char** argv, int od, Rodzaj r)
{
    std::vector<Argument> wynik;
    const std::string pomoc = r == Rodzaj::przegladarka ? "trojkaty --help" : nazwa_polecenia(r) + " --help";
    std::vector<std::string> podane;
    bool koniec_opcji = false;
    for (int i = od; i < argc; ++i) {
        const std::string tekst = argv[i];
        if (koniec_opcji || !opcja(tekst)) {
            wynik.push_back({"", tekst});
            continue;
        }
        if (tekst == "--") {
            koniec_opcji = true;
            continue;
        }
        const std::size_t rowna = tekst.find('=');
        const std::string nazwa = nazwa_opcji(tekst);
        const Opcja* o = opcja_polecenia(nazwa, r);
        if (o == nullptr)
            zle_argumenty("Nieznana opcja " + widoczny(nazwa), pomoc);
        if ((o->polecenia & bit(r)) == 0) {
            if (r == Rodzaj::przegladarka)
                zle_argumenty("Opcja " + nazwa + " nalezy do polecen " + polecenia_opcji(*o)
                                  + ": podaje sie ja po nazwie polecenia",
                              pomoc);
            zle_argumenty("Opcja " + nazwa + " nie dotyczy polecenia " + opis(r).nazwa, pomoc);
        }
        if (o->jednorazowa && std::find(podane.begin(), podane.end(), nazwa) != podane.end())
            zle_argumenty("Opcja " + nazwa + " podana wiecej niz raz", pomoc);
        podane.push_back(nazwa);
        if (o->wartosc == nullptr) {
            if (rowna != std::string::npos)
                zle_argumenty("Opcja " + nazwa + " nie przyjmuje wartosci", pomoc);
            wynik.push_back({nazwa, ""});
            continue;
        }
        std::string wartosc;
        if (rowna != std::string::npos)
            wartosc = tekst.substr(rowna + 1);
        else if (i + 1 < argc)
            wartosc = argv[++i];
        if (wartosc.empty())
            zle_argumenty("Brak wartosci opcji " + nazwa, pomoc);
        wynik.push_back({nazwa, wartosc});
    }
    return wynik;
}

int numer_trojkata(const std::string& tekst)
{
    int numer = 0;
    const WpisanaLiczba liczba = odczytaj_liczbe(tekst, numer);
    if (liczba == WpisanaLiczba::zla)
        zle_argumenty("Nieprawidlowy numer trojkata " + widoczny(tekst));
    if (liczba == WpisanaLiczba::za_duza || numer < 1 || numer > ROZMIAR_KATALOGU)
        zle_argumenty("Numer trojkata " + widoczny(tekst) + " poza zakresem 1.." + std::to_string(ROZMIAR_KATALOGU));
    return numer;
}

void ustaw_format(Polecenie& p, const std::string& nazwa)
{
    if (nazwa == "tekst")
        p.format = Format::tekst;
    else if (nazwa == "csv")
        p.format = Format::csv;
    else if (nazwa == "json")
        p.format = Format::json;
    else
        zle_argumenty("Nieznany format " + widoczny(nazwa) + " (tekst, csv lub json)");
}

void dodaj_filtr(Polecenie& p, Cecha cecha, const std::string& nazwa, const std::string& wartosc)
{
    int liczba = 0;
    // Only the flags come without a value.
    if (!wartosc.empty() && odczytaj_liczbe(wartosc, liczba) != WpisanaLiczba::dobra)
        zle_argumenty("Nieprawidlowa wartosc opcji " + nazwa + ": " + widoczny(wartosc));
    p.filtry.push_back({cecha, liczba});
}

// The square of the longest side against the sum of the other two squares:
// below 0 acute, 0 right, above 0 obtuse.
std::int64_t roznica_kwadratow(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t najdluzszy = std::max({a, b, c});
    return 2 * najdluzszy * najdluzszy - (a * a + b * b + c * c);
}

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
        return kwadrat_sumy(a, b, c) || kwadrat_sumy(b, a, c) || kwadrat_sumy(c, a, b);
    case Cecha::calkowite_wysokosci:
        return m.hb.licznik == 0 && m.hc.licznik == 0;
    case Cecha::obwod_od:
        return m.obwod >= filtr.wartosc;
    case Cecha::obwod_do:
        return m.obwod <= filtr.wartosc;
    case Cecha::bok_od:
        return std::min({a, b, c}) >= filtr.wartosc;
    case Cecha::bok_do:
        return std::max({a, b, c}) <= filtr.wartosc;
    case Cecha::ostrokatny:
        return roznica_kwadratow(a, b, c) < 0;
    case Cecha::rozwartokatny:
        return roznica_kwadratow(a, b, c) > 0;
    case Cecha::roznoboczny:
        return a != b && b != c && a != c;
    }
    return false;
}

std::vector<std::string> podziel(const std::string& tekst, char znak)
{
    std::vector<std::string> czesci(1);
    for (const char c : tekst) {
        if (c == znak)
            czesci.emplace_back();
        else
            czesci.back() += c;
    }
    return czesci;
}

// zapisz's files: "zir", "ggb" or both, in the order given.
void ustaw_formaty_plikow(Polecenie& p, const std::string& wartosc)
{
    p.formaty_plikow.clear();
    for (const std::string& nazwa : podziel(wartosc, ',')) {
        if (nazwa != "zir" && nazwa != "ggb")
            zle_argumenty("Nieznany format plikow " + widoczny(nazwa) + " (zir, ggb albo zir,ggb)");
        if (std::find(p.formaty_plikow.begin(), p.formaty_plikow.end(), nazwa) == p.formaty_plikow.end())
            p.formaty_plikow.push_back(nazwa);
    }
}

void ustaw_podstawy(Polecenie& p, const std::string& wartosc)
{
    p.podstawy = podziel(wartosc, ',');
}

// Millimetres a unit: a positive decimal number ("0.5", "2"), point as
// separator. Read digit by digit: the library's readers of doubles set the
// rounding mode, which would bring the maths library into the program.
void ustaw_skale(Polecenie& p, const std::string& tekst)
{
    long long calosc = 0;
    long long ulamek = 0;
    long long mianownik = 1;
    bool kropka = false;
    int cyfr = 0;
    bool dobra = !tekst.empty();
    for (const char c : tekst) {
        if (c == '.' && !kropka) {
            kropka = true;
        } else if (c >= '0' && c <= '9' && ++cyfr <= 12) {
            (kropka ? ulamek : calosc) = (kropka ? ulamek : calosc) * 10 + (c - '0');
            mianownik *= kropka ? 10 : 1;
        } else {
            dobra = false;
        }
    }
    const double wynik = static_cast<double>(calosc) + static_cast<double>(ulamek) / static_cast<double>(mianownik);
    if (!dobra || cyfr == 0 || !(wynik > 0) || wynik > NAJWIEKSZA_SKALA)
        zle_argumenty("Nieprawidlowa skala " + widoczny(tekst) + " (milimetry na jednostke, liczba dodatnia)");
    p.skala = wynik;
}

// A whole-number option within its range.
int w_zakresie(const std::string& nazwa, const std::string& tekst, const char* co, std::int64_t od, std::int64_t do_)
{
    int wartosc = 0;
    if (odczytaj_liczbe(tekst, wartosc) != WpisanaLiczba::dobra)
        zle_argumenty("Nieprawidlowa wartosc opcji " + nazwa + ": " + widoczny(tekst));
    if (wartosc < od || wartosc > do_)
        zle_argumenty(std::string(co) + " " + bez_sterujacych(tekst) + " poza zakresem " + std::to_string(od) + ".."
                      + std::to_string(do_));
    return wartosc;
}

// A title is printed: UTF-8 text without control characters, short enough for its line.
std::string tytul(const std::string& tekst)
{
    constexpr int NAJDLUZSZY = 60;
    int znakow = 0;
    for (std::size_t i = 0; i < tekst.size(); ++znakow) {
        std::uint32_t kod = 0;
        const std::size_t dlugosc = znak_utf8(tekst, i, kod);
        if (dlugosc == 0 || kod < 0x20 || (kod >= 0x7F && kod < 0xA0))
            zle_argumenty("Tytul musi byc tekstem UTF-8 bez znakow sterujacych: " + widoczny(tekst));
        i += dlugosc;
    }
    if (znakow > NAJDLUZSZY)
        zle_argumenty("Tytul dluzszy niz " + std::to_string(NAJDLUZSZY) + " znakow");
    return tekst;
}

void ustaw_opcje_arkusza(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    UstawieniaArkusza& u = p.arkusz;
    std::string blad;
    if (nazwa == "--liczba")
        u.liczba = w_zakresie(nazwa, wartosc, "Liczba zadan", 1, NAJWIECEJ_ZADAN);
    else if (nazwa == "--grupy")
        u.grupy = w_zakresie(nazwa, wartosc, "Liczba grup", 1, NAJWIECEJ_GRUP);
    else if (nazwa == "--ziarno")
        u.ziarno = w_zakresie(nazwa, wartosc, "Ziarno", 0, NAJWIEKSZE_ZIARNO);
    else if (nazwa == "--zadania")
        blad = czytaj_rodzaje(wartosc, u.rodzaje);
    else if (nazwa == "--poziom")
        blad = czytaj_poziom(wartosc, u.poziom);
    else if (nazwa == "--zamkniete")
        u.zamkniete = true;
    else if (nazwa == "--tytul")
        u.tytul = tytul(wartosc);
    else if (nazwa == "--punkty")
        blad = czytaj_punkty(wartosc, u.uklad.punkty);
    else if (nazwa == "--miejsce")
        blad = czytaj_miejsce(wartosc, u.uklad.miejsce_mm);
    else if (nazwa == "--jednostka")
        blad = czytaj_jednostke(wartosc, u.uklad.jednostka);
    else if (nazwa == "--klucz")
        p.klucz = wartosc;
    else
        p.plik = wartosc;
    // The texts may repeat what was typed.
    if (!blad.empty())
        zle_argumenty(bez_sterujacych(blad));
}

void ustaw_port(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    p.port = w_zakresie(nazwa, wartosc, "Port", 0, 65535);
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
    if (p.od > p.do_)
        zle_argumenty("OD (" + std::to_string(p.od) + ") wieksze niz DO (" + std::to_string(p.do_) + ")");
}

// zapisz N1 N2, or zapisz N3 with --podstawy; rysuj also N alone, and zapisz
// N alone only as .ggb, for which no .zir reader has a file.
void numery_zapisu(Polecenie& p, const std::vector<std::string>& pozycyjne)
{
    if (p.rodzaj == Rodzaj::rysuj && p.podstawy.empty() && pozycyjne.size() != 1 && pozycyjne.size() != 2)
        zle_argumenty("Polecenie rysuj potrzebuje numeru trojkata N, dwoch numerow N1 N2"
                      " albo jednego numeru z --podstawy");
    const bool jeden = p.podstawy.empty() && pozycyjne.size() == 1
        && (p.rodzaj == Rodzaj::rysuj || p.formaty_plikow == std::vector<std::string>{"ggb"});
    const std::size_t potrzebne = p.podstawy.empty() && !jeden ? 2 : 1;
    if (pozycyjne.size() != potrzebne)
        zle_argumenty(p.podstawy.empty() ? "Polecenie " + std::string(opis(p.rodzaj).nazwa)
                              + " potrzebuje dwoch numerow trojkatow N1 N2"
                                " albo jednego numeru z --podstawy"
                                         : "Z opcja --podstawy podaj jeden numer trojkata");
    for (const std::string& tekst : pozycyjne)
        p.numery.push_back(numer_trojkata(tekst));
    // The browser cannot remember one triangle in both slots.
    if (p.numery.size() == 2 && p.numery[0] == p.numery[1])
        zle_argumenty("Numery N1 i N2 musza byc rozne");
}

void ustaw_pozycyjne(Polecenie& p, const std::vector<std::string>& pozycyjne)
{
    switch (p.rodzaj) {
    case Rodzaj::przegladarka:
        if (!pozycyjne.empty())
            zle_argumenty("Nieznane polecenie " + widoczny(pozycyjne[0]));
        break;
    case Rodzaj::lista:
        zakres_listy(p, pozycyjne);
        break;
    case Rodzaj::szukaj:
    case Rodzaj::arkusz:
    case Rodzaj::serwer:
        if (!pozycyjne.empty())
            zle_argumenty("Polecenie " + std::string(opis(p.rodzaj).nazwa) + " nie przyjmuje argumentu "
                          + widoczny(pozycyjne[0]));
        // Both names known only now: -o may come after --klucz.
        if (p.rodzaj == Rodzaj::arkusz && !p.klucz.empty()) {
            const std::string blad = sprawdz_plik_klucza(p.klucz, p.plik);
            if (!blad.empty())
                zle_argumenty(bez_sterujacych(blad));
            p.arkusz.uklad.osobny_klucz = true;
        }
        break;
    case Rodzaj::zapisz:
    case Rodzaj::rysuj:
        numery_zapisu(p, pozycyjne);
        break;
    }
}

Polecenie polecenie(Rodzaj r, const std::vector<Argument>& argumenty)
{
    Polecenie p;
    p.rodzaj = r;
    std::vector<std::string> pozycyjne;
    for (const Argument& a : argumenty) {
        if (a.nazwa.empty()) {
            pozycyjne.push_back(a.wartosc);
            continue;
        }
        opcja_polecenia(a.nazwa, r)->ustaw(p, a.nazwa, a.wartosc);
        if (p.pomoc || p.wersja)
            return p;
    }
    ustaw_pozycyjne(p, pozycyjne);
    return p;
}

// The three typed upper bases, checked as they are written.
std::array<int, 3> podstawy(const std::vector<std::string>& teksty)
{
    if (teksty.size() != 3)
        zle_argumenty("Opcja --podstawy potrzebuje trzech podstaw G1,G2,G3, podano " + std::to_string(teksty.size()));
    std::array<int, 3> wynik{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (odczytaj_liczbe(teksty[i], wynik[i]) != WpisanaLiczba::dobra)
            zle_argumenty("Nieprawidlowa podstawa " + widoczny(teksty[i]) + " w opcji --podstawy");
    }
    return wynik;
}

// --- Tables --------------------------------------------------------------

// The columns of the text table, then those added for scripts: the heights
// as improper fractions, numerator and denominator.
constexpr std::size_t KOLUMN_TEKSTU = 11;
constexpr std::size_t KOLUMN = 15;
const std::array<const char*, KOLUMN> KOLUMNY = {"numer", "a1",         "a2",           "ha",         "a",
                                                 "b",     "c",          "hb",           "hc",         "obwod",
                                                 "pole",  "hb_licznik", "hb_mianownik", "hc_licznik", "hc_mianownik"};
using Wiersz = std::array<std::string, KOLUMN>;

// The heights are texts (mixed fractions); every other column is a number.
bool kolumna_tekstowa(std::size_t k)
{
    return k == 7 || k == 8;
}

// The area exactly: half the product, a whole number or one and a half.
std::string pole_dokladnie(const Miary& m)
{
    const std::int64_t iloczyn = std::int64_t{m.bok_a} * m.wys_ha;
    return std::to_string(iloczyn / 2) + (iloczyn % 2 != 0 ? ".5" : "");
}

// The height as the mixed fraction shows it, as numerator and denominator.
std::array<std::string, 2> ulamek_niewlasciwy(const Ulamek& u)
{
    if (u.licznik == 0)
        return {std::to_string(u.calosc), "1"};
    return {std::to_string(std::int64_t{u.calosc} * u.mianownik + u.licznik), std::to_string(u.mianownik)};
}

Wiersz wiersz_trojkata(const Katalog& katalog, int numer)
{
    const Miary m = oblicz_boki_wys(katalog, numer);
    const auto t = [](int n) { return std::to_string(n); };
    const auto hb = ulamek_niewlasciwy(m.hb), hc = ulamek_niewlasciwy(m.hc);
    return {t(numer),
            t(m.bok_a1),
            t(m.bok_a2),
            t(m.wys_ha),
            t(m.bok_a),
            t(m.bok_b),
            t(m.bok_c),
            ulamek_tekst(m.hb),
            ulamek_tekst(m.hc),
            t(m.obwod),
            pole_dokladnie(m),
            hb[0],
            hb[1],
            hc[0],
            hc[1]};
}

// The column names' line, then a line a row, each by the table's own `linia`.
template <class Linia> std::string naglowek_i_wiersze(const std::vector<Wiersz>& wiersze, const Linia& linia)
{
    std::string wynik = linia(KOLUMNY);
    for (const Wiersz& w : wiersze)
        wynik += linia(w);
    return wynik;
}

std::string tabela_tekst(const std::vector<Wiersz>& wiersze)
{
    std::array<std::size_t, KOLUMN_TEKSTU> szerokosc{};
    for (std::size_t k = 0; k < KOLUMN_TEKSTU; ++k) {
        szerokosc[k] = std::string(KOLUMNY[k]).size();
        for (const Wiersz& w : wiersze)
            szerokosc[k] = std::max(szerokosc[k], w[k].size());
    }
    const auto linia = [&](const auto& pola) {
        std::string wynik;
        for (std::size_t k = 0; k < KOLUMN_TEKSTU; ++k) {
            const std::string pole(pola[k]);
            wynik += std::string(k == 0 ? 0 : 2, ' ') + std::string(szerokosc[k] - pole.size(), ' ') + pole;
        }
        return wynik + "\n";
    };
    return naglowek_i_wiersze(wiersze, linia);
}

std::string tabela_csv(const std::vector<Wiersz>& wiersze)
{
    const auto linia = [](const auto& pola) {
        std::string wynik;
        for (std::size_t k = 0; k < KOLUMN; ++k)
            wynik += (k == 0 ? "" : ",") + std::string(pola[k]);
        return wynik + "\n";
    };
    return naglowek_i_wiersze(wiersze, linia);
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
            wynik += std::string(k == 0 ? "" : ", ") + "\"" + KOLUMNY[k]
                + "\": " + (kolumna_tekstowa(k) ? "\"" + pole + "\"" : pole);
        }
        wynik += i + 1 < wiersze.size() ? "},\n" : "}\n";
    }
    return wynik + "]\n";
}

std::string tabela(Format f, const Katalog& katalog, const std::vector<int>& numery)
{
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

#if TROJKATY_Z_GEOGEBRA
std::vector<Plik> pliki_geogebry(const Katalog& katalog, const Zapis& z)
{
    try {
        return pliki_ggb(konstrukcje(katalog, z));
    } catch (const std::exception& blad) {
        throw Niepowodzenie{KOD_PLIKU, std::string("Nie zapisano plikow .ggb: ") + blad.what()};
    }
}
#else
// Never called: without libzip the command was handed over or refused (the
// page's too, in w_pamieci).
std::vector<Plik> pliki_geogebry(const Katalog&, const Zapis&)
{
    return {};
}
#endif

// The files of zapisz or rysuj, made but not written.
std::vector<Plik> pliki_polecenia(const Katalog& katalog, const Polecenie& p)
{
    const Zapis z = zapis(katalog, p);
    std::vector<Plik> pliki;
    if (p.rodzaj == Rodzaj::rysuj)
        pliki = rysunki(katalog, p, z);
    for (const std::string& rodzaj_plikow :
         p.rodzaj == Rodzaj::zapisz ? p.formaty_plikow : std::vector<std::string>{}) {
        const std::vector<Plik> te = rodzaj_plikow == "ggb" ? pliki_geogebry(katalog, z) : pliki_zapisu(katalog, z);
        pliki.insert(pliki.end(), te.begin(), te.end());
    }
    return pliki;
}

// File after file; the first that fails ends the command with the save
// screen's line for it, and the later ones are not written.
std::string zapisz(const Katalog& katalog, const Polecenie& p)
{
    const std::vector<Plik> pliki = pliki_polecenia(katalog, p);
    std::string nazwy;
    for (const Plik& plik : pliki) {
        const std::vector<std::string> bledy = zapisz_pliki({plik}, p.katalog);
        if (!bledy.empty())
            throw Niepowodzenie{KOD_PLIKU, bledy.front()};
        nazwy += plik.nazwa + "\n";
    }
    return nazwy;
}

// --- Worksheets ----------------------------------------------------------

#if TROJKATY_Z_RYSUNKAMI
// The worksheet of the triangles the filters let through, made but not
// written: the sheet, then with --klucz its key; `uwaga` gets the rules of
// parallel groups the pool was too small for.
std::vector<Plik> pliki_arkusza(const Katalog& katalog, const Polecenie& p, std::string* uwaga = nullptr)
{
    UstawieniaArkusza u = p.arkusz;
    u.numery = wybrane(katalog, p);
    u.skala_mm = p.skala;
    std::vector<Plik> pliki = {{p.plik, ""}, {p.klucz, ""}};
    const std::string blad = arkusz_pdf(katalog, u, pliki[0].tresc, pliki[1].tresc, uwaga);
    if (!blad.empty())
        throw Niepowodzenie{KOD_ARGUMENTOW, blad};
    if (!u.uklad.osobny_klucz)
        pliki.pop_back();
    return pliki;
}

// Each file whole or not at all, and the key never without its sheet: a
// sheet whose key could not be written is taken away again.
std::string arkusz(const Katalog& katalog, const Polecenie& p, std::string& uwaga)
{
    const std::vector<Plik> pliki = pliki_arkusza(katalog, p, &uwaga);
    std::vector<std::string> bledy = zapisz_pliki({pliki[0]}, "");
    if (!bledy.empty())
        throw Niepowodzenie{KOD_PLIKU, bledy.front()};
    if (pliki.size() == 1)
        return p.plik + "\n";
    bledy = zapisz_pliki({pliki[1]}, "");
    if (!bledy.empty()) {
        const bool usuniety = std::remove(p.plik.c_str()) == 0;
        throw Niepowodzenie{KOD_PLIKU, bledy.front() + (usuniety ? "; arkusz " + p.plik + " usuniety" : "")};
    }
    return p.plik + "\n" + p.klucz + "\n";
}
#endif

// --- Running -------------------------------------------------------------

// Commands whose libraries the console program does not load (they would
// slow its start-up): they run in trojkaty-rozszerzenia, built only where
// the libraries were found, with the features found compiled in.
struct Rozszerzenie {
    const char* polecenie;
    const char* biblioteki;
    bool wbudowane;  // in this executable
};

// The second entry is no command name: zapisz needs it only for .ggb files.
const Rozszerzenie ROZSZERZENIA[] = {
    {"rysuj", "cairo i pango", TROJKATY_Z_RYSUNKAMI != 0},
    {"arkusz", "cairo i pango", TROJKATY_Z_RYSUNKAMI != 0},
    {"serwer", "cpp-httplib", TROJKATY_Z_SERWEREM != 0},
    {"zapisz --format ggb", "libzip", TROJKATY_Z_GEOGEBRA != 0},
};

const Rozszerzenie* rozszerzenie(const std::string& nazwa)
{
    const auto* r = std::find_if(std::begin(ROZSZERZENIA), std::end(ROZSZERZENIA),
                                 [&](const Rozszerzenie& e) { return nazwa == e.polecenie; });
    return r == std::end(ROZSZERZENIA) ? nullptr : r;
}

// What a parsed command needs beyond what its name needs: zapisz's .ggb files.
const Rozszerzenie* rozszerzenie_formatu(const Polecenie& p)
{
    const auto& f = p.formaty_plikow;
    const bool ggb = p.rodzaj == Rodzaj::zapisz && std::find(f.begin(), f.end(), "ggb") != f.end();
    return ggb ? rozszerzenie("zapisz --format ggb") : nullptr;
}

[[noreturn]] void niezbudowane(const Rozszerzenie& r)
{
    throw Niepowodzenie{KOD_ARGUMENTOW,
                        std::string("Polecenie ") + r.polecenie + " jest niedostepne: program zbudowano bez bibliotek "
                            + r.biblioteki};
}

#ifndef TROJKATY_ROZSZERZENIA
// The console program hands the command over whole: the extension parses
// the same arguments with this same code. Returns only on failure.
void przekaz_rozszerzeniom(const Rozszerzenie& r, char** argv)
{
    const std::string program = folder_programu();
    if (program.empty())
        niezbudowane(r);
    // Installed under libexec; in the build tree beside the program.
    for (const std::string& sciezka :
         {polacz_sciezki(program, TROJKATY_ROZSZERZENIA_OD_PROGRAMU "/trojkaty-rozszerzenia"),
          polacz_sciezki(program, "trojkaty-rozszerzenia")}) {
        if (!nazwa_zajeta(sciezka))
            continue;
        const std::string powod = uruchom_zamiast(sciezka, argv);
        throw Niepowodzenie{KOD_PLIKU, "Nie mozna uruchomic " + sciezka + ": " + powod};
    }
    niezbudowane(r);
}
#endif

// Hands the command to the extensions' program when this one lacks the feature.
void w_rozszerzeniach(const Rozszerzenie* r, char** argv)
{
    if (r == nullptr || r->wbudowane)
        return;
#ifdef TROJKATY_ROZSZERZENIA
    static_cast<void>(argv);
    niezbudowane(*r);
#else
    przekaz_rozszerzeniom(*r, argv);
#endif
}

// The catalogue the command asked for, or the one line that says why it cannot be read.
Katalog katalog(const Polecenie& p)
{
    Katalog wczytany;
    const std::string blad = odczyt_zbiorow_a1_a2_ha(folder_katalogu(p.dane), wczytany);
    if (!blad.empty())
        throw Niepowodzenie{KOD_PLIKU, blad};
    return wczytany;
}

// --- The web page ----------------------------------------------------------

#if TROJKATY_Z_SERWEREM
// A command the page asks for, run with the same parsing, checks and
// messages; only what prints a table or makes files.
Wynik w_pamieci(const Katalog& katalog, const std::vector<std::string>& slowa)
{
    Wynik w;
    try {
        std::vector<std::string> kopie = {"trojkaty"};
        kopie.insert(kopie.end(), slowa.begin(), slowa.end());
        std::vector<char*> argv;
        for (std::string& s : kopie)
            argv.push_back(s.data());
        const OpisPolecenia* o = znane_polecenie(kopie.at(1));
        if (o == nullptr || o->rodzaj == Rodzaj::serwer)
            zle_argumenty("Polecenie " + widoczny(kopie[1]) + " nie jest dostepne na stronie");
        const Polecenie p = polecenie(o->rodzaj, rozbierz(static_cast<int>(argv.size()), argv.data(), 2, o->rodzaj));
        if (p.pomoc || p.wersja)
            zle_argumenty("Polecenie " + widoczny(kopie[1]) + " nie jest dostepne na stronie");
        // The same refusal the command line gives where a library is missing.
        for (const Rozszerzenie* r : {rozszerzenie(kopie[1]), rozszerzenie_formatu(p)}) {
            if (r != nullptr && !r->wbudowane)
                niezbudowane(*r);
        }
        if (p.rodzaj == Rodzaj::lista || p.rodzaj == Rodzaj::szukaj) {
            w.numery = wybrane(katalog, p);
#if TROJKATY_Z_RYSUNKAMI
        } else if (p.rodzaj == Rodzaj::arkusz) {
            w.pliki = pliki_arkusza(katalog, p);
            // Never a name from the words (-o, --klucz).
            w.pliki.front().nazwa = Polecenie().plik;
            if (w.pliki.size() == 2)
                w.pliki.back().nazwa = "klucz.pdf";
#endif
        } else {
            w.pliki = pliki_polecenia(katalog, p);
        }
    } catch (const Niepowodzenie& n) {
        w.kod = n.kod;
        w.komunikat = n.komunikat;
    }
    return w;
}
#endif

std::string serwer(const Katalog& katalog, const Polecenie& p)
{
#if TROJKATY_Z_SERWEREM
    UstawieniaSerwera u;
    u.adres = p.adres;
    u.port = p.port;
    const std::string blad = uruchom_serwer(
        katalog, [&](const std::vector<std::string>& slowa) { return w_pamieci(katalog, slowa); }, u);
    if (!blad.empty())
        throw Niepowodzenie{KOD_PLIKU, blad};
    return "";
#else
    static_cast<void>(katalog);
    static_cast<void>(p);
    niezbudowane(*rozszerzenie("serwer"));
#endif
}

// What the command writes on standard output; `uwaga` gets a line for standard error.
std::string tresc_wyniku(const Polecenie& p, std::string& uwaga)
{
    if (p.pomoc)
        return pomoc_polecenia(p.rodzaj);
    if (p.wersja)
        return WERSJA;
    const Katalog k = katalog(p);
    if (p.rodzaj == Rodzaj::zapisz || p.rodzaj == Rodzaj::rysuj)
        return zapisz(k, p);
#if TROJKATY_Z_RYSUNKAMI
    if (p.rodzaj == Rodzaj::arkusz)
        return arkusz(k, p, uwaga);
#endif
    if (p.rodzaj == Rodzaj::serwer)
        return serwer(k, p);
    const std::vector<int> numery = wybrane(k, p);
    if (numery.empty())
        uwaga = "Zaden trojkat nie spelnia podanych filtrow";
    return tabela(p.format, k, numery);
}

// The whole output in one go, after everything else has worked; a closed or
// full standard output is a failure, never a silent success. A reader that
// has gone (trojkaty lista | head) took what it wanted: that is no failure.
void wypisz(const std::string& tekst)
{
    const std::string powod = wypisz_na_wyjscie(tekst);
    if (!powod.empty() && powod != ODBIORCA_ODSZEDL)
        throw Niepowodzenie{KOD_PLIKU, "Nie mozna wypisac wyniku: " + powod};
}

// trojkaty help [POLECENIE], trojkaty --help, --version: no catalogue needed.
std::string pomoc_lub_wersja(int argc, char** argv)
{
    const std::string nazwa = argv[1];
    if (nazwa == "help") {
        if (argc > 3)
            zle_argumenty("Po help podaje sie najwyzej nazwe polecenia");
        if (argc == 2)
            return pomoc_ogolna();
        const OpisPolecenia* o = znane_polecenie(argv[2]);
        if (o == nullptr)
            zle_argumenty("Nieznane polecenie " + widoczny(argv[2]));
        return pomoc_polecenia(o->rodzaj);
    }
    if (argc > 2)
        zle_argumenty("Po " + nazwa + " nie podaje sie argumentow");
    return nazwa == "--version" ? WERSJA : pomoc_ogolna();
}

bool pomoc_ogolna_lub_wersja(const std::string& nazwa)
{
    return nazwa == "help" || nazwa == "--help" || nazwa == "-h" || nazwa == "--version";
}

// The command and its arguments, or the browser's options when none is named.
Polecenie rozpoznaj(int argc, char** argv)
{
    const std::string nazwa = argv[1];
    if (!opcja(nazwa)) {
        const OpisPolecenia* o = znane_polecenie(nazwa);
        if (o == nullptr)
            zle_argumenty("Nieznane polecenie " + widoczny(nazwa));
        return polecenie(o->rodzaj, rozbierz(argc, argv, 2, o->rodzaj));
    }
    if (const OpisPolecenia* o = polecenie_za_opcjami(argc, argv)) {
        const Opcja* znana = znana_opcja(nazwa_opcji(nazwa));
        if (znana == nullptr)
            zle_argumenty("Nieznana opcja " + widoczny(nazwa_opcji(nazwa)));
        if ((znana->polecenia & bit(o->rodzaj)) == 0)
            zle_argumenty("Opcja " + nazwa_opcji(nazwa) + " nie dotyczy polecenia " + o->nazwa);
        const std::string przyklad = "trojkaty " + std::string(o->nazwa) + " " + nazwa_opcji(nazwa);
        zle_argumenty("Opcja " + widoczny(nazwa_opcji(nazwa)) + " stoi przed poleceniem " + o->nazwa
                      + "; opcje podaje sie po nim: " + bez_sterujacych(przyklad) + " ...");
    }
    return polecenie(Rodzaj::przegladarka, rozbierz(argc, argv, 1, Rodzaj::przegladarka));
}

}  // namespace

int wykonaj_polecenie(int argc, char** argv, std::string& dane)
{
    try {
        if (pomoc_ogolna_lub_wersja(argv[1])) {
            obsluz_sygnaly_polecenia();
            wypisz(pomoc_lub_wersja(argc, argv));
            return 0;
        }
        w_rozszerzeniach(rozszerzenie(argv[1]), argv);
        const Polecenie p = rozpoznaj(argc, argv);
        // Checked here, so that bad arguments get their own line from either program.
        w_rozszerzeniach(rozszerzenie_formatu(p), argv);
        if (p.rodzaj == Rodzaj::przegladarka) {
            dane = p.dane;
            return URUCHOM_PRZEGLADARKE;
        }
        obsluz_sygnaly_polecenia();
        std::string uwaga;
        const std::string tresc = tresc_wyniku(p, uwaga);
        if (!uwaga.empty())
            static_cast<void>(std::fputs((uwaga + "\n").c_str(), stderr));
        wypisz(tresc);
        return 0;
    } catch (const Niepowodzenie& n) {
        // Messages may repeat what was typed: nothing in them reaches the terminal as control.
        static_cast<void>(std::fputs((bez_sterujacych(n.komunikat) + "\n").c_str(), stderr));  // nowhere else to tell
        return n.kod;
    }
}
