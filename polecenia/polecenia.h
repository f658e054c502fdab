// What the program does, as typed requests: list, search, save, draw, a
// worksheet, the web page. The three faces (the command line, the terminal
// browser, the web page) build these values and show what they give; the one
// table of options and filters says what every name a user types sets.
#pragma once

#include "arkusz/arkusz.h"
#include "arkusz/quiz.h"
#include "bledy/blad.h"
#include "eksport/eksport.h"
#include "katalog/katalog.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// --- Requests --------------------------------------------------------------

enum class Rodzaj { przegladarka, lista, szukaj, zapisz, rysuj, arkusz, serwer };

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
    roznoboczny,
    hb_calkowita
};

struct Filtr {
    Cecha cecha;
    int wartosc;
};

enum class FormatPliku { zir, ggb };

// lista [OD [DO]]
struct ZapytanieListy {
    int od = 1;
    int do_ = ROZMIAR_KATALOGU;
    Format format = Format::tekst;
};

// szukaj [FILTRY]
struct ZapytanieSzukania {
    std::vector<Filtr> filtry;
    Format format = Format::tekst;
};

// zapisz and rysuj: what the files show (eksport's Zestaw, made by the face)
// and the folder they go to.
struct ZapytanieZapisu {
    Zestaw co;
    std::vector<FormatPliku> formaty = {FormatPliku::zir};
    std::string folder;  // the folder the files go to, "" the working one
};

struct ZapytanieRysunku {
    Zestaw co;
    double skala = 0;       // mm a unit, 0 for the largest that fits
    bool na_ekran = false;  // one triangle sized for a screen (the web page), not rysuj's A4 page
    std::string folder;
    // On a screen: the figure of a task of this kind (RodzajZadania) and
    // variant on the triangle, as a worksheet shows it; -1 the triangle alone.
    int zadanie = -1;
    Wariant wariant = {};
};

// What arkusz writes: the PDF, or the sheet as a quiz to import into Moodle;
// png, the PDF's first page as a picture, only the web page asks for.
enum class FormatArkusza { pdf, moodle, gift, png };

struct ZapytanieArkusza {
    std::vector<Filtr> filtry;
    UstawieniaArkusza arkusz;  // its numery are filled from the filters when it is made
    double skala = 0;
    std::string plik = "arkusz.pdf";
    bool plik_podany = false;  // -o given: else a quiz's file is plik_quizu's
    std::string klucz;         // the key's own file, "" for the key at the end of the sheet
    // --klucz-w-arkuszu: the command line's key at the end of the sheet; without
    // it (and --klucz) the command line names the key beside the sheet (klucz_obok).
    bool klucz_w_arkuszu = false;
    std::vector<int> numery;  // --numery: the tasks' triangles, in order; empty for the seed's choice
    std::vector<int> bez;     // --bez: triangles left out (with every entry of the same sides)
    std::string uczniowie;    // --uczniowie: the class list's file, read into arkusz.uczniowie by the command line
    FormatArkusza format = FormatArkusza::pdf;
    // The options given that only the PDF has (--klucz, --klucz-w-arkuszu,
    // --uczniowie, --miejsce) or Moodle XML and the PDF (--punkty).
    std::vector<std::string> opcje_stron;
};

struct ZapytanieSerwera {
    std::string adres = "127.0.0.1";
    int port = 8080;
};

using Zapytanie = std::variant<ZapytanieListy, ZapytanieSzukania, ZapytanieZapisu, ZapytanieRysunku, ZapytanieArkusza,
                               ZapytanieSerwera>;

Rodzaj rodzaj_zapytania(const Zapytanie& z);
// A fresh request of a kind (not the browser's, which has none).
Zapytanie nowe_zapytanie(Rodzaj r);

// One request and what the command line may ask besides it.
struct Polecenie {
    Rodzaj rodzaj = Rodzaj::lista;
    Zapytanie zapytanie;
    bool pomoc = false;
    bool wersja = false;
    std::string dane;  // --dane: the catalogue's folder, "" to look for it
};

// --- The table of commands, options and filters -----------------------------

// A table's rows, for range-for and the algorithms.
template <class T> struct Wiersze {
    const T* poczatek;
    const T* koniec;
    const T* begin() const { return poczatek; }
    const T* end() const { return koniec; }
};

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
constexpr unsigned WSZYSTKIE_POLECENIA = LISTA | SZUKAJ | ZAPISZ | RYSUJ | ARKUSZ | SERWER;
constexpr unsigned Z_FILTRAMI = SZUKAJ | ARKUSZ;

struct OpisPolecenia {
    const char* nazwa;  // "" for the browser, started without a command
    Rodzaj rodzaj;
    const char* argumenty[3];  // what follows the name, in up to three forms
    const char* opis;          // its help, line by line
};
extern const Wiersze<OpisPolecenia> POLECENIA;

// What an option's value is, for the help and the web page's fields.
enum class Wartosc { brak, liczba, tekst };

// One row per option: the command line's parser, every help page, the manual's
// list and the web page's fields are made from it.
struct Opcja {
    const char* nazwa;
    const char* wartosc;  // its value's name in the help; nullptr for a flag
    Wartosc rodzaj_wartosci;
    unsigned polecenia;  // the commands it belongs to
    bool jednorazowa;    // may be given once only
    void (*ustaw)(Polecenie&, const std::string& nazwa, const std::string& wartosc);
    const char* pomoc;      // nullptr: not listed (-h beside --help)
    const char* etykieta;   // its field's label on the web page; nullptr: no field
    const char* przyjmuje;  // what its field takes, in the page's words ("liczbę całkowitą"); nullptr: a checkbox
};
extern const Wiersze<Opcja> OPCJE;

const Opcja* znana_opcja(const std::string& nazwa);
// The option's row for the command: --format of zapisz is not that of lista.
const Opcja* opcja_polecenia(const std::string& nazwa, Rodzaj r);
const OpisPolecenia* znane_polecenie(const std::string& nazwa);
const OpisPolecenia& opis(Rodzaj r);
// "lista, szukaj": the commands an option belongs to.
std::string polecenia_opcji(const Opcja& o);

// --- Values as typed ---------------------------------------------------------

// Bytes that a terminal could take for control become '?': a message may
// repeat what the user typed.
std::string bez_sterujacych(std::string tekst);
// The text quoted, as a message shows what was typed.
std::string widoczny(const std::string& tekst);
// A number 1..najwiekszy by the rule of every typed number; the message
// names what it numbers ("trojkata", "strony").
int numer_w_zakresie(const std::string& tekst, const char* czego, int najwiekszy);
// A triangle number, 1..973.
int numer_trojkata(const std::string& tekst);
// zapisz and rysuj take N alone, N1 N2 or N3 with --podstawy: the one line
// that says so, for `numerow` numbers given.
void sprawdz_liczbe_numerow(Rodzaj r, std::size_t numerow, bool z_podstawami);
// N1 and N2 two different triangles: the browser cannot remember one in both slots.
void sprawdz_rozne_numery(const Zestaw& zestaw);
// The three upper bases "G1,G2,G3" of --podstawy.
std::array<int, 3> czytaj_podstawy(const std::string& tekst);
// The filters' test.
bool spelnia(const Miary& m, const Filtr& filtr);

// --- Doing it ------------------------------------------------------------------

// The parts built only where their libraries are found: null where absent.
struct Rozszerzenia {
    std::vector<Plik> (*rysunki)(const Katalog&, const Zestaw&, double skala) = nullptr;
    Plik (*rysunek_ekranu)(const Katalog&, int numer) = nullptr;
    Plik (*figura_ekranu)(const Ksztalt&, const std::string& nazwa) = nullptr;
    // The sheet, and with uklad.osobny_klucz its key apart; `uwaga` gets Arkusz::uwaga.
    void (*arkusz_pdf)(const Katalog&, const UstawieniaArkusza&, std::string& pdf, std::string& klucz,
                       std::string* uwaga) = nullptr;
    // The sheet as a quiz (Moodle XML or GIFT), its figures drawn; `uwaga` as above.
    std::string (*arkusz_quiz)(const Katalog&, const UstawieniaArkusza&, FormatQuizu, std::string* uwaga) = nullptr;
    std::vector<Plik> (*pliki_ggb)(const std::vector<Konstrukcja>&) = nullptr;
    // Serves the page until SIGINT or SIGTERM; a Blad (status 1) when it could not.
    void (*serwer)(const Katalog&, const Rozszerzenia&, const ZapytanieSerwera&) = nullptr;
};

// A command whose libraries may be missing from a program: its name, the
// libraries and the extensions' program that has them, the Debian packages
// and the CMake option that build it (cmake/czesci.cmake); whether a program
// has it is whether its part is set.
struct Rozszerzenie {
    const char* polecenie;
    const char* biblioteki;
    const char* program;
    bool (*wbudowane)(const Rozszerzenia&);
    const char* pakiety;
    const char* opcja;
};
// The command named so, or nullptr.
const Rozszerzenie* rozszerzenie(const std::string& nazwa);
// What a request needs beyond its command's name: zapisz's .ggb files.
const Rozszerzenie* rozszerzenie_formatu(const Zapytanie& z);
// "Polecenie ... jest niedostepne: program zbudowano bez bibliotek ...", with
// the packages to install and the command that builds it again.
[[noreturn]] void niezbudowane(const Rozszerzenie& r);

// The triangles a list or a search names, or the worksheet's filters let through.
std::vector<int> wybrane(const Katalog& katalog, const Zapytanie& z);
// The table of lista and szukaj.
std::string tabela(Format f, const Katalog& katalog, const std::vector<int>& numery);
// The files of zapisz or rysuj, made but not written.
std::vector<Plik> pliki_zapytania(const Katalog& katalog, const Rozszerzenia& r, const Zapytanie& z);
// The key's file beside the sheet's: "arkusz.pdf" gives "arkusz-klucz.pdf".
std::string plik_klucza_obok(const std::string& plik);
// The command line's default: the key apart, under plik_klucza_obok, unless
// --klucz names it or --klucz-w-arkuszu keeps it in the sheet (both: refused).
void klucz_obok(ZapytanieArkusza& z);
// "trojkaty arkusz --poziom 2 ... --ziarno 77": the line that makes the
// request's sheet again, byte for byte (its files' names aside).
std::string polecenie_arkusza(const ZapytanieArkusza& z);
// The worksheet's PDF, made but not written, under its request's name, then
// with --klucz its key; `uwaga` gets the rules of parallel groups the pool was
// too small for.
std::vector<Plik> pliki_arkusza(const Katalog& katalog, const Rozszerzenia& r, const ZapytanieArkusza& z,
                                std::string* uwaga = nullptr);

// What a request gives without the disk or the terminal: the triangles of a
// list or search, or the files (zapisz, rysuj, arkusz).
struct Wynik {
    std::vector<int> numery;
    std::vector<Plik> pliki;
};
Wynik w_pamieci(const Katalog& katalog, const Rozszerzenia& r, const Zapytanie& z);
// Whether making it takes long (files, not lists).
bool ciezkie(const Zapytanie& z);

// Requests as values (the server's answers are kept by them): equal when
// every field is, so that two requests with different answers never are.
bool operator==(const Filtr& a, const Filtr& b);
bool operator==(const JedenTrojkat& a, const JedenTrojkat& b);
bool operator==(const DwaTrojkaty& a, const DwaTrojkaty& b);
bool operator==(const TrojkatZFigurami& a, const TrojkatZFigurami& b);
bool operator==(const ZapytanieListy& a, const ZapytanieListy& b);
bool operator==(const ZapytanieSzukania& a, const ZapytanieSzukania& b);
bool operator==(const ZapytanieZapisu& a, const ZapytanieZapisu& b);
bool operator==(const ZapytanieRysunku& a, const ZapytanieRysunku& b);
bool operator==(const ZapytanieArkusza& a, const ZapytanieArkusza& b);
bool operator==(const ZapytanieSerwera& a, const ZapytanieSerwera& b);
// A hash over the same fields, for the unordered containers.
struct SkrotZapytania {
    std::size_t operator()(const Zapytanie& z) const;
};
