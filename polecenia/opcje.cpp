// The commands, the one table of their options and filters, and the readers
// of every value a user types into them.
#include "polecenia/polecenia.h"

#include "jezyki/jezyki.h"
#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace {

// No figure is smaller than one unit, and none fits an A4 page at a metre a unit.
constexpr double NAJWIEKSZA_SKALA = 1000.0;

// Reaches the request of one command inside the variant. std::get throws std::bad_variant_access
// when p holds another request, so a setter may run only once nowe_zapytanie has put in the
// request of its own command, and only for the commands in its row's mask.
template <class T> T& zapytanie(Polecenie& p)
{
    return std::get<T>(p.zapytanie);
}

// The filters of the two requests that take them.
std::vector<Filtr>& filtry(Polecenie& p)
{
    // get_if gives null instead of throwing, so a search is tried first and whatever is left has
    // to be a worksheet. For any other request the last line throws.
    if (auto* s = std::get_if<ZapytanieSzukania>(&p.zapytanie))
        return s->filtry;
    return zapytanie<ZapytanieArkusza>(p).filtry;
}

// What zapisz and rysuj show, and where their files go.
Zestaw& zestaw(Polecenie& p)
{
    if (auto* z = std::get_if<ZapytanieZapisu>(&p.zapytanie))
        return z->co;
    return zapytanie<ZapytanieRysunku>(p).co;
}

// Both file-writing requests have a folder field of their own, so the variant decides which one a
// setter writes to. As in zestaw, a request that is neither zapisz nor rysuj ends in the exception
// of std::get.
std::string& folder(Polecenie& p)
{
    if (auto* z = std::get_if<ZapytanieZapisu>(&p.zapytanie))
        return z->folder;
    return zapytanie<ZapytanieRysunku>(p).folder;
}

void ustaw_format(Polecenie& p, const std::string&, const std::string& nazwa)
{
    // The start value also serves the name "tekst", which has no branch that sets it: it only has
    // to escape the refusal in the last branch. Names are compared exactly, so "CSV" is refused.
    Format f = Format::tekst;
    if (nazwa == "csv")
        f = Format::csv;
    else if (nazwa == "json")
        f = Format::json;
    else if (nazwa != "tekst")
        zle_argumenty(wstaw(tr("Nieznany format %s (tekst, csv lub json)"), {widoczny(nazwa)}));
    // The lambda is compiled for each alternative of the variant, so the assignment has to vanish
    // for requests without such a field. The test is on the type and not on a member called
    // format, because ZapytanieArkusza has one too, of type FormatArkusza. A request of another
    // type is left as it was.
    std::visit(
        [&](auto& z) {
            if constexpr (std::is_same_v<
                              std::decay_t<decltype(z)>,
                              ZapytanieListy> || std::is_same_v<std::decay_t<decltype(z)>, ZapytanieSzukania>)
                z.format = f;
        },
        p.zapytanie);
}

// Gives one part more than there are separators, and so at least one: "" yields a single empty
// part, "zir," yields "zir" and "". Empty parts are kept on purpose for the callers, which count
// the parts or refuse an empty one.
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
void ustaw_formaty_plikow(Polecenie& p, const std::string&, const std::string& wartosc)
{
    std::vector<FormatPliku>& formaty = zapytanie<ZapytanieZapisu>(p).formaty;
    // The value replaces the list instead of adding to it, so what stood there before, a default
    // or an earlier --format, does not mix with the new choice.
    formaty.clear();
    for (const std::string& nazwa : podziel(wartosc, ',')) {
        // An empty part fails here as well, so "zir," or an empty value is refused. The choice
        // below takes everything but "zir" for ggb and is right only because other names have been
        // stopped here.
        if (nazwa != "zir" && nazwa != "ggb")
            zle_argumenty(wstaw(tr("Nieznany format plikow %s (zir, ggb albo zir,ggb)"), {widoczny(nazwa)}));
        const FormatPliku f = nazwa == "zir" ? FormatPliku::zir : FormatPliku::ggb;
        // A repeated name is dropped without complaint and the first place counts: "ggb,zir,ggb"
        // leaves ggb, then zir. Without this the same format would stand in the list twice.
        if (std::find(formaty.begin(), formaty.end(), f) == formaty.end())
            formaty.push_back(f);
    }
}

// Shared by all filter options. Filters pile up: giving an option again adds a second entry and
// does not replace the first. A flag is stored with the number 0, which spelnia does not read for
// the flag features.
void dodaj_filtr(Polecenie& p, Cecha cecha, const std::string& nazwa, const std::string& wartosc)
{
    int liczba = 0;
    // Only the flags come without a value.
    if (!wartosc.empty() && odczytaj_liczbe(wartosc, liczba) != WpisanaLiczba::dobra)
        zle_argumenty(wstaw(tr("Nieprawidlowa wartosc opcji %s: %s"), {nazwa, widoczny(wartosc)}));
    filtry(p).push_back({cecha, liczba});
}

// The option's row names its filter; the reading of the value is shared.
template <Cecha C> void ustaw_filtr(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    // The feature is a template argument, not a parameter, so each instance has the same signature
    // as the other setters and can stand in TABELA_OPCJI as a plain function pointer.
    dodaj_filtr(p, C, nazwa, wartosc);
}

// Millimetres a unit: a positive decimal number ("0.5", "0,5", "2"), point
// or the Polish comma as separator. Read digit by digit: the library's readers of doubles set the
// rounding mode, which would bring the maths library into the program.
double skala(const std::string& tekst)
{
    // The number is gathered as two integers and a power of ten, and divided once at the end. For
    // "2,25" calosc is 2, ulamek 25 and mianownik 100, so the result is 2 + 25/100 = 2.25.
    long long calosc = 0;
    long long ulamek = 0;
    long long mianownik = 1;
    bool kropka = false;
    int cyfr = 0;
    bool dobra = !tekst.empty();
    for (const char c : tekst) {
        // Only the first separator is taken here. A second one, as in "1.2.3", matches neither
        // this branch nor the digits and spoils the number.
        if ((c == '.' || c == ',') && !kropka) {
            kropka = true;
        } else if (c >= '0' && c <= '9' && ++cyfr <= 12) {
            (kropka ? ulamek : calosc) = (kropka ? ulamek : calosc) * 10 + (c - '0');
            mianownik *= kropka ? 10 : 1;
        } else {
            dobra = false;
        }
    }
    const double wynik = static_cast<double>(calosc) + static_cast<double>(ulamek) / static_cast<double>(mianownik);
    // "0" and "0,0" fail for not being positive, a lone "." for having no digit. "1000" still
    // passes, while "1000.1" is over the limit. Digits are not required on both sides, so ".5" and
    // "5." are read as 0.5 and 5.
    if (!dobra || cyfr == 0 || !(wynik > 0) || wynik > NAJWIEKSZA_SKALA)
        zle_argumenty(wstaw(tr("Nieprawidlowa skala %s (milimetry na jednostke, liczba dodatnia)"), {widoczny(tekst)}));
    return wynik;
}

void ustaw_skale(Polecenie& p, const std::string&, const std::string& wartosc)
{
    // The value is read before the request is looked at, so rysuj and arkusz accept the same
    // spellings and the same limit. They differ only in the field that receives the result.
    const double s = skala(wartosc);
    if (auto* r = std::get_if<ZapytanieRysunku>(&p.zapytanie))
        r->skala = s;
    else
        zapytanie<ZapytanieArkusza>(p).skala = s;
}

// A whole-number option within its range.
int w_zakresie(const std::string& nazwa, const std::string& tekst, const char* co, std::int64_t od, std::int64_t do_)
{
    // Both ends of the range are allowed. Text that is not a number and a number too large for an
    // int get the same "invalid value" message; only a value that was read can be reported as out
    // of range. The label co comes untranslated, marked with N_, and is translated here.
    int wartosc = 0;
    if (odczytaj_liczbe(tekst, wartosc) != WpisanaLiczba::dobra)
        zle_argumenty(wstaw(tr("Nieprawidlowa wartosc opcji %s: %s"), {nazwa, widoczny(tekst)}));
    if (wartosc < od || wartosc > do_)
        zle_argumenty(wstaw(tr("%s %s poza zakresem %s..%s"),
                            {tr(co), bez_sterujacych(tekst), std::to_string(od), std::to_string(do_)}));
    return wartosc;
}

// A title is printed: UTF-8 text without control characters, short enough for its line.
std::string tytul(const std::string& tekst)
{
    // The limit counts characters, not bytes: "Zażółć" takes 10 bytes in UTF-8 but counts as 6.
    // The loop header adds one for each character, while i moves by that character's length.
    constexpr int NAJDLUZSZY = 60;
    int znakow = 0;
    for (std::size_t i = 0; i < tekst.size(); ++znakow) {
        std::uint32_t kod = 0;
        const std::size_t dlugosc = znak_utf8(tekst, i, kod);
        // A length of 0 means no valid character starts here. It has to be refused before i is
        // advanced, since adding 0 would keep the loop on the same byte for good. The codes turned
        // away are those below 0x20 and 0x7F to 0x9F; 0xA0 and above are accepted.
        if (dlugosc == 0 || kod < 0x20 || (kod >= 0x7F && kod < 0xA0))
            zle_argumenty(wstaw(tr("Tytul musi byc tekstem UTF-8 bez znakow sterujacych: %s"), {widoczny(tekst)}));
        i += dlugosc;
    }
    if (znakow > NAJDLUZSZY)
        zle_argumenty(wstaw(tr("Tytul dluzszy niz %s znakow"), {std::to_string(NAJDLUZSZY)}));
    return tekst;
}

// -o and --klucz name a file: a name whose last step is empty, "." or ".."
// names a folder, which the save would take for a file of the folder's name.
std::string nazwa_pliku(const std::string& opcja, const std::string& tekst)
{
    // Only the text after the last slash is judged: "out/" leaves "", "out/.." leaves "..", and a
    // name without a slash is judged whole. The disk is not consulted, so an existing folder typed
    // without a final slash passes this test.
    const std::size_t ukosnik = tekst.rfind('/');
    const std::string ostatni = ukosnik == std::string::npos ? tekst : tekst.substr(ukosnik + 1);
    if (!ostatni.empty() && ostatni != "." && ostatni != "..")
        return tekst;
    // An example can be built only when the name just needs a last step added: "-o out/" suggests
    // "out/arkusz.pdf". After "." or ".." there is none, and the shorter message is used. The
    // typed part goes through bez_sterujacych because it is printed outside widoczny.
    const std::string przyklad =
        ostatni.empty() ? bez_sterujacych(tekst) + (opcja == "-o" ? "arkusz.pdf" : "klucz.pdf") : "";
    if (przyklad.empty())
        zle_argumenty(wstaw(tr("Opcja %s oczekuje nazwy pliku, a %s to nazwa katalogu"), {opcja, widoczny(tekst)}));
    zle_argumenty(wstaw(tr("Opcja %s oczekuje nazwy pliku, a %s to nazwa katalogu (np. %s)"),
                        {opcja, widoczny(tekst), przyklad}));
}

// The start value only gives jezyk_z_nazwy something to write to. It does not stand in for an
// unknown name, which is refused with the list of accepted ones.
Jezyk czytaj_jezyk(const std::string& nazwa)
{
    Jezyk jezyk = Jezyk::pl;
    if (!jezyk_z_nazwy(nazwa, jezyk))
        zle_argumenty(wstaw(tr("Nieznany jezyk %s (%s)"), {widoczny(nazwa), NAZWY_JEZYKOW}));
    return jezyk;
}

FormatArkusza czytaj_format_arkusza(const std::string& nazwa)
{
    if (nazwa == "moodle")
        return FormatArkusza::moodle;
    if (nazwa == "gift")
        return FormatArkusza::gift;
    // The default format is tested last and by refusal, so what gets past this line can only be
    // "pdf". A new format needs its own return above, and its name in both the message and the
    // list of suggestions.
    if (nazwa != "pdf")
        zle_argumenty(wstaw(tr("Nieznany format arkusza %s (pdf, moodle lub gift)"), {widoczny(nazwa)})
                      + czy_chodzilo_o(nazwa, {"pdf", "moodle", "gift"}));
    return FormatArkusza::pdf;
}

UstawieniaArkusza& arkusz(Polecenie& p)
{
    return zapytanie<ZapytanieArkusza>(p).arkusz;
}

// Each worksheet option sets its one field, within its bounds.
void ustaw_liczbe_zadan(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    // The upper bound is a constant, but the texts of this option's row in TABELA_OPCJI spell it
    // out as a figure. Changing the constant means changing those texts too; the same goes for the
    // groups and the seed.
    arkusz(p).liczba = w_zakresie(nazwa, wartosc, N_("Liczba zadan"), 1, NAJWIECEJ_ZADAN);
}

void ustaw_grupy(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    arkusz(p).grupy = w_zakresie(nazwa, wartosc, N_("Liczba grup"), 1, NAJWIECEJ_GRUP);
}

void ustaw_ziarno(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    arkusz(p).ziarno = w_zakresie(nazwa, wartosc, N_("Ziarno"), 0, NAJWIEKSZE_ZIARNO);
}

void ustaw_rodzaje(Polecenie& p, const std::string&, const std::string& wartosc)
{
    arkusz(p).rodzaje = czytaj_rodzaje(wartosc);
}

void ustaw_tytul(Polecenie& p, const std::string&, const std::string& wartosc)
{
    arkusz(p).tytul = tytul(wartosc);
}

// The options only some formats have are noted, for pliki_arkusza to refuse
// where the format has not got them.
void ustaw_plik_klucza(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    zapytanie<ZapytanieArkusza>(p).klucz = nazwa_pliku(nazwa, wartosc);
    zapytanie<ZapytanieArkusza>(p).opcje_stron.push_back(nazwa);
}

// "5,17,57": triangle numbers, each once.
std::vector<int> lista_numerow(const std::string& nazwa, const std::string& tekst)
{
    std::vector<int> wynik;
    std::size_t od = 0;
    // The comparison is <= so that the piece after a final comma is looked at as well. "5,17,57"
    // has 7 characters and od goes 0, 2, 5, 8, which ends the loop. For "5," od reaches 2, equal
    // to the size, and the empty piece there is refused, as is an empty text.
    while (od <= tekst.size()) {
        // find gives npos when no comma is left; min turns that into the end of the text, so the
        // last number is cut out the same way as the others.
        const std::size_t przecinek = std::min(tekst.find(',', od), tekst.size());
        const std::string numer = tekst.substr(od, przecinek - od);
        if (numer.empty())
            zle_argumenty(wstaw(tr("Opcja %s oczekuje numerow trojkatow po przecinku (np. 5,17,57), a podano %s"),
                                {nazwa, widoczny(tekst)}));
        // numer_trojkata also refuses numbers outside the catalogue, so the list holds only valid
        // ones. The search for duplicates compares the numbers read, not their spelling, and the
        // order given is kept.
        const int n = numer_trojkata(numer);
        if (std::find(wynik.begin(), wynik.end(), n) != wynik.end())
            zle_argumenty(wstaw(tr("Trojkat nr %s podany dwa razy w opcji %s"), {std::to_string(n), nazwa}));
        wynik.push_back(n);
        od = przecinek + 1;
    }
    return wynik;
}

void ustaw_numery_arkusza(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    zapytanie<ZapytanieArkusza>(p).numery = lista_numerow(nazwa, wartosc);
}

void ustaw_bez(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    zapytanie<ZapytanieArkusza>(p).bez = lista_numerow(nazwa, wartosc);
}

void ustaw_uczniow(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    zapytanie<ZapytanieArkusza>(p).uczniowie = nazwa_pliku(nazwa, wartosc);
    zapytanie<ZapytanieArkusza>(p).opcje_stron.push_back(nazwa);
}

void ustaw_klucz_w_arkuszu(Polecenie& p, const std::string& nazwa, const std::string&)
{
    zapytanie<ZapytanieArkusza>(p).klucz_w_arkuszu = true;
    zapytanie<ZapytanieArkusza>(p).opcje_stron.push_back(nazwa);
}

void ustaw_zamkniete(Polecenie& p, const std::string&, const std::string&)
{
    arkusz(p).zamkniete = true;
}

void ustaw_plik_arkusza(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    zapytanie<ZapytanieArkusza>(p).plik = nazwa_pliku(nazwa, wartosc);
    // Recorded separately because the name alone does not show whether the user chose it or it is
    // the default, and the default differs with the format.
    zapytanie<ZapytanieArkusza>(p).plik_podany = true;
}

void ustaw_format_arkusza(Polecenie& p, const std::string&, const std::string& wartosc)
{
    zapytanie<ZapytanieArkusza>(p).format = czytaj_format_arkusza(wartosc);
}

void ustaw_poziom(Polecenie& p, const std::string&, const std::string& wartosc)
{
    arkusz(p).poziom = czytaj_poziom(wartosc);
}

void ustaw_punkty(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    arkusz(p).uklad.punkty = czytaj_punkty(wartosc);
    zapytanie<ZapytanieArkusza>(p).opcje_stron.push_back(nazwa);
}

void ustaw_miejsce(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    arkusz(p).uklad.miejsce_mm = czytaj_miejsce(wartosc);
    zapytanie<ZapytanieArkusza>(p).opcje_stron.push_back(nazwa);
}

void ustaw_jednostke(Polecenie& p, const std::string&, const std::string& wartosc)
{
    arkusz(p).uklad.jednostka = czytaj_jednostke(wartosc);
}

void ustaw_jezyk_arkusza(Polecenie& p, const std::string&, const std::string& wartosc)
{
    // Replaces the language nowe_zapytanie took from jezyk_domyslny. The request must therefore be
    // made before the options are read, or the default would overwrite the user's choice.
    arkusz(p).jezyk = czytaj_jezyk(wartosc);
}

void ustaw_podstawy(Polecenie& p, const std::string&, const std::string& wartosc)
{
    // Its triangle's number comes with the numbers after the options.
    zestaw(p) = TrojkatZFigurami{0, czytaj_podstawy(wartosc)};
}

void ustaw_katalog(Polecenie& p, const std::string&, const std::string& wartosc)
{
    folder(p) = wartosc;
}

void ustaw_adres(Polecenie& p, const std::string&, const std::string& wartosc)
{
    zapytanie<ZapytanieSerwera>(p).adres = wartosc;
}

void ustaw_port(Polecenie& p, const std::string& nazwa, const std::string& wartosc)
{
    // 0 is a legal value, not a missing one: nowe_gniazdo binds it as any free port, and
    // adres_gniazda then reads back the port actually given.
    zapytanie<ZapytanieSerwera>(p).port = w_zakresie(nazwa, wartosc, N_("Port"), 0, 65535);
}

void ustaw_dane(Polecenie& p, const std::string&, const std::string& wartosc)
{
    // The catalogue folder, like the help and version flags below, belongs to the command itself
    // and not to the variant. These setters therefore work whichever request p holds.
    p.dane = wartosc;
}

void ustaw_pomoc(Polecenie& p, const std::string&, const std::string&)
{
    p.pomoc = true;
}

void ustaw_wersje(Polecenie& p, const std::string&, const std::string&)
{
    p.wersja = true;
}

// The square of the longest side against the sum of the other two squares:
// below 0 acute, 0 right, above 0 obtuse.
std::int64_t roznica_kwadratow(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Twice the largest square less all three squares equals that square less the other two, so
    // there is no need to know which side is the longest. Sides 3, 4, 5 give 50 - 50 = 0, sides 4,
    // 5, 6 give 72 - 77 = -5, and sides 2, 3, 4 give 32 - 29 = 3.
    const std::int64_t najdluzszy = std::max({a, b, c});
    return 2 * najdluzszy * najdluzszy - (a * a + b * b + c * c);
}

// Tests x as the hypotenuse only, so a caller that does not know the longest side has to try each
// in turn. The 64-bit parameters widen the sides before they are squared.
bool kwadrat_sumy(std::int64_t x, std::int64_t y, std::int64_t z)
{
    return x * x == y * y + z * z;
}

// Short names for the rows of TABELA_OPCJI: the option takes a number, a text or no value. In that
// table a row with B has nullptr for the name of its value, and the others have a name there.
constexpr Wartosc L = Wartosc::liczba;
constexpr Wartosc T = Wartosc::tekst;
constexpr Wartosc B = Wartosc::brak;

// Each Rodzaj needs a row here, because opis uses the row it finds without checking that there is
// one. The empty name stands for a start without a command; searches by name and lists of commands
// pass over it. Unused usage lines are nullptr.
const OpisPolecenia TABELA_POLECEN[] = {
    {"", Rodzaj::przegladarka, {"[--dane KATALOG]", nullptr, nullptr}, N_("przegladarka katalogu w terminalu\n")},
    {"lista",
     Rodzaj::lista,
     {"[OD [DO]] [OPCJE]", nullptr, nullptr},
     N_("trojkaty o numerach od OD do DO (bez DO do konca katalogu, bez OD wszystkie)\n")},
    {"szukaj",
     Rodzaj::szukaj,
     {"[FILTRY] [OPCJE]", nullptr, nullptr},
     N_("trojkaty, ktore spelniaja wszystkie podane filtry\n")},
    {"zapisz",
     Rodzaj::zapisz,
     {"N [OPCJE]", "N1 N2 [OPCJE]", "N3 --podstawy G1,G2,G3 [OPCJE]"},
     N_("plik trojkat_N.zir z samym trojkatem N, trojkat_N1_N2.zir z trojkatami N1 i N2\n"
        "albo trzy pliki trojkata N3:\n"
        "trapez roznoramienny o gornej podstawie G1, trapezy prostokatne\n"
        "o podstawach G2 i G3 (ramie z lewej i z prawej strony) i rownoleglobok;\n"
        "z --format ggb te same konstrukcje dla GeoGebry (.ggb)\n")},
    {"rysuj",
     Rodzaj::rysuj,
     {"N [OPCJE]", "N1 N2 [OPCJE]", "N3 --podstawy G1,G2,G3 [OPCJE]"},
     N_("obrazek trojkat_N.svg trojkata N z literami wierzcholkow i dlugosciami;\n"
        "z N1 N2 albo N3 obrazki .svg figur tych samych konstrukcji co zapisz\n"
        "(strona A4, jedna skala na strone)\n")},
    {"arkusz",
     Rodzaj::arkusz,
     {"[FILTRY] [OPCJE]", nullptr, nullptr},
     N_("arkusz zadan z rysunkami i odpowiedziami (PDF, A4) z trojkatow,\n"
        "ktore spelniaja wszystkie podane filtry, albo te same zadania\n"
        "jako quiz do Moodle (--format moodle lub gift)\n")},
    {"serwer",
     Rodzaj::serwer,
     {"[--adres ADRES] [--port PORT] [OPCJE]", nullptr, nullptr},
     N_("katalog w przegladarce internetowej, domyslnie pod http://127.0.0.1:8080/\n"
        "(port 0: dowolny wolny); Ctrl-C konczy\n")},
};

// A name may have several rows as long as their command masks do not overlap: --format has three,
// with different setters. Each mask must match the request its setter reaches for, or the setter
// throws. The texts are only marked for translation here, and some are nullptr, even the
// description of -h, so whoever prints them has to check.
const Opcja TABELA_OPCJI[] = {
    {"--format", "F", T, LISTA | SZUKAJ, true, ustaw_format, N_("format wyniku: tekst (tabela, domyslny), csv, json"),
     nullptr, nullptr},
    {"--format", "P", T, ZAPISZ, true, ustaw_formaty_plikow,
     N_("pliki: zir (C.a.R. i CaRMetal, domyslny), ggb (GeoGebra) albo zir,ggb"), nullptr, nullptr},
    {"--bok", "N", L, Z_FILTRAMI, false, ustaw_filtr<Cecha::bok>, N_("jeden z bokow a, b, c rowny N"),
     N_("Jeden z boków a, b, c równy"), N_("liczbę całkowitą")},
    {"--ha", "N", L, Z_FILTRAMI, false, ustaw_filtr<Cecha::ha>, N_("wysokosc ha rowna N"), N_("Wysokość ha równa"),
     N_("liczbę całkowitą")},
    {"--obwod", "N", L, Z_FILTRAMI, false, ustaw_filtr<Cecha::obwod>, N_("obwod rowny N"), N_("Obwód równy"),
     N_("liczbę całkowitą")},
    {"--pole", "N", L, Z_FILTRAMI, false, ustaw_filtr<Cecha::pole>, N_("pole rowne N"), N_("Pole równe"),
     N_("liczbę całkowitą")},
    {"--rownoramienny", nullptr, B, Z_FILTRAMI, false, ustaw_filtr<Cecha::rownoramienny>, N_("dwa boki rowne"),
     N_("równoramienny (dwa boki równe)"), nullptr},
    {"--prostokatny", nullptr, B, Z_FILTRAMI, false, ustaw_filtr<Cecha::prostokatny>,
     N_("kat prosty (kwadrat boku rowny sumie kwadratow dwoch pozostalych)"), N_("prostokątny"), nullptr},
    {"--calkowite-wysokosci", nullptr, B, Z_FILTRAMI, false, ustaw_filtr<Cecha::calkowite_wysokosci>,
     N_("wysokosci hb i hc calkowite"), N_("wysokości hb i hc całkowite"), nullptr},
    {"--obwod-od", "N", L, Z_FILTRAMI, false, ustaw_filtr<Cecha::obwod_od>, N_("obwod co najmniej N"),
     N_("Obwód co najmniej"), N_("liczbę całkowitą")},
    {"--obwod-do", "N", L, Z_FILTRAMI, false, ustaw_filtr<Cecha::obwod_do>, N_("obwod co najwyzej N"),
     N_("Obwód co najwyżej"), N_("liczbę całkowitą")},
    {"--bok-od", "N", L, Z_FILTRAMI, false, ustaw_filtr<Cecha::bok_od>, N_("kazdy bok co najmniej N"),
     N_("Każdy bok co najmniej"), N_("liczbę całkowitą")},
    {"--bok-do", "N", L, Z_FILTRAMI, false, ustaw_filtr<Cecha::bok_do>, N_("kazdy bok co najwyzej N"),
     N_("Każdy bok co najwyżej"), N_("liczbę całkowitą")},
    {"--ostrokatny", nullptr, B, Z_FILTRAMI, false, ustaw_filtr<Cecha::ostrokatny>, N_("wszystkie katy ostre"),
     N_("ostrokątny (wszystkie kąty ostre)"), nullptr},
    {"--rozwartokatny", nullptr, B, Z_FILTRAMI, false, ustaw_filtr<Cecha::rozwartokatny>, N_("jeden kat rozwarty"),
     N_("rozwartokątny (jeden kąt rozwarty)"), nullptr},
    {"--roznoboczny", nullptr, B, Z_FILTRAMI, false, ustaw_filtr<Cecha::roznoboczny>, N_("trzy rozne boki"),
     N_("różnoboczny (trzy różne boki)"), nullptr},
    {"--hb-calkowita", nullptr, B, Z_FILTRAMI, false, ustaw_filtr<Cecha::hb_calkowita>, N_("wysokosc hb calkowita"),
     N_("wysokość hb całkowita"), nullptr},
    {"--liczba", "N", L, ARKUSZ, true, ustaw_liczbe_zadan, N_("zadan w grupie, od 1 do 40 (domyslnie 6)"),
     N_("Zadań w grupie (1 do 40)"), N_("liczbę całkowitą od 1 do 40")},
    {"--zadania", "RODZAJE", T, ARKUSZ, true, ustaw_rodzaje,
     N_("po przecinku: boki, obwod, pole, wysokosci, trapez, rownoleglobok, pitagoras, wysokosc-z-pola, "
        "podstawa-z-pola (domyslnie te po kolei); zamkniete jak na egzaminie: prawda-falsz, dopasowanie"),
     nullptr, nullptr},
    {"--poziom", "1|2|3", L, ARKUSZ, true, ustaw_poziom,
     N_("najdluzszy bok 1: do 30 i odpowiedzi calkowite (albo odmowa); 2: od 31 do 100 (domyslny); "
        "3: ponad 100; filtry zawezaja poziom"),
     N_("Poziom"), N_("1, 2 albo 3")},
    {"--zamkniete", nullptr, B, ARKUSZ, true, ustaw_zamkniete,
     N_("zadania zamkniete: cztery odpowiedzi A-D, zle z typowych pomylek (klucz je nazywa)"),
     N_("zadania zamknięte (odpowiedzi A–D)"), nullptr},
    {"--grupy", "G", L, ARKUSZ, true, ustaw_grupy, N_("grupy A, B, C, D: od 1 do 4 (domyslnie 1)"), N_("Grupy"),
     N_("liczbę całkowitą od 1 do 4")},
    {"--ziarno", "S", L, ARKUSZ, true, ustaw_ziarno,
     N_("od 0 do 2147483647 (domyslnie 1): to samo ziarno, ten sam arkusz"),
     N_("Ziarno (ten sam numer, ten sam arkusz)"), N_("liczbę całkowitą od 0 do 2147483647")},
    {"--tytul", "T", T, ARKUSZ, true, ustaw_tytul, N_("tytul arkusza (domyslnie Trojkaty z polskimi literami)"),
     N_("Tytuł"), N_("tekst do 60 znaków bez znaków sterujących")},
    {"--format", "pdf|moodle|gift", T, ARKUSZ, true, ustaw_format_arkusza,
     N_("pdf (arkusz, domyslny), moodle (quiz Moodle XML), gift (quiz GIFT): te same zadania; quiz bez "
        "--klucz, --klucz-w-arkuszu, --uczniowie i --miejsce"),
     nullptr, nullptr},
    {"-o", "PLIK", T, ARKUSZ, true, ustaw_plik_arkusza,
     N_("plik arkusza (domyslnie arkusz.pdf, arkusz.xml albo arkusz.gift)"), nullptr, nullptr},
    {"--klucz", "PLIK.pdf", T, ARKUSZ, true, ustaw_plik_klucza,
     N_("plik odpowiedzi (domyslnie obok arkusza: arkusz.pdf, arkusz-klucz.pdf)"),
     N_("klucz odpowiedzi w osobnym pliku PDF"), nullptr},
    {"--numery", "N1,N2,...", T, ARKUSZ, true, ustaw_numery_arkusza,
     N_("zadania z tych trojkatow po kolei (zadanie 1 grup A, B..., potem zadanie 2...); liczba zadan "
        "wynika z nich, filtry i poziom ich nie dotycza"),
     nullptr, nullptr},
    {"--bez", "N1,N2,...", T, ARKUSZ, true, ustaw_bez, N_("bez tych trojkatow (np. z poprzedniego arkusza)"), nullptr,
     nullptr},
    {"--uczniowie", "PLIK", T, ARKUSZ, true, ustaw_uczniow,
     N_("lista klasy (UTF-8, jedno imie i nazwisko w wierszu, do 40): arkusz dla kazdego ucznia po kolei, z "
        "nazwiskiem, "
        "grupy na zmiane A, B, A, B...; klucz mowi, kto ma ktora grupe"),
     nullptr, nullptr},
    {"--klucz-w-arkuszu", nullptr, B, ARKUSZ, true, ustaw_klucz_w_arkuszu,
     N_("odpowiedzi na koncu arkusza, jeden plik (uwaga przy drukowaniu dla klasy)"),
     N_("na końcu arkusza (jeden plik: nie drukuj go dla klasy)"), nullptr},
    {"--punkty", "N", L, ARKUSZ, true, ustaw_punkty, N_("punkty za zadanie, od 1 do 20 (domyslnie 1)"),
     N_("Punkty za zadanie (1 do 20)"), N_("liczbę całkowitą od 1 do 20")},
    {"--miejsce", "MM", L, ARKUSZ, true, ustaw_miejsce,
     N_("miejsce na obliczenia przy zadaniu, od 0 do 150 mm (domyslnie 30, do 20, gdy grupa zmiesci sie na stronie)"),
     N_("Miejsce na obliczenia, mm (0 do 150)"), N_("liczbę całkowitą milimetrów od 0 do 150")},
    {"--jednostka", "J", T, ARKUSZ, true, ustaw_jednostke,
     N_("jednostka dlugosci na rysunkach i w odpowiedziach: cm, mm, dm, m (domyslnie bez)"), N_("Jednostka"),
     N_("cm, mm, dm albo m (puste: bez jednostki)")},
    {"--jezyk", "pl|en", T, ARKUSZ, true, ustaw_jezyk_arkusza,
     N_("jezyk arkusza, klucza i quizu: pl albo en (domyslnie jezyk srodowiska, LANG)"), nullptr, nullptr},
    {"--podstawy", "G1,G2,G3", T, ZAPISZ | RYSUJ, true, ustaw_podstawy, N_("gorne podstawy trapezow trojkata N3"),
     nullptr, nullptr},
    {"--katalog", "K", T, ZAPISZ | RYSUJ, true, ustaw_katalog, N_("pliki do katalogu K zamiast do biezacego"), nullptr,
     nullptr},
    {"--skala", "MM", T, RYSUJ | ARKUSZ, true, ustaw_skale,
     N_("jednostka to MM milimetrow (bez niej najwieksza, w jakiej figury sie mieszcza)"),
     N_("Skala: milimetrów na jednostkę (puste: największa, w jakiej figury się mieszczą)"),
     N_("liczbę dodatnią do 1000, z kropką albo przecinkiem (np. 0.5 albo 0,5)")},
    {"--adres", "ADRES", T, SERWER, true, ustaw_adres,
     N_("adres, pod ktorym strona jest dostepna (domyslnie 127.0.0.1: tylko ten komputer)"), nullptr, nullptr},
    {"--port", "PORT", L, SERWER, true, ustaw_port, N_("port strony, od 0 do 65535 (domyslnie 8080; 0: dowolny wolny)"),
     nullptr, nullptr},
    {"--dane", "KATALOG", T, PRZEGLADARKA | WSZYSTKIE_POLECENIA, true, ustaw_dane,
     N_("katalog trojkatow (pliki bok_a1.txt, bok_a2.txt, wys_ha.txt)"), nullptr, nullptr},
    {"--help", nullptr, B, WSZYSTKIE_POLECENIA, false, ustaw_pomoc, N_("pomoc polecenia (takze -h)"), nullptr, nullptr},
    {"-h", nullptr, B, WSZYSTKIE_POLECENIA, false, ustaw_pomoc, nullptr, nullptr, nullptr},
    {"--version", nullptr, B, WSZYSTKIE_POLECENIA, false, ustaw_wersje, N_("wersja programu"), nullptr, nullptr},
};

}  // namespace

// Views of the static tables, not copies. Pointers to rows handed out by the functions below
// therefore stay valid for the whole run, and nobody has to free them.
const Wiersze<OpisPolecenia> POLECENIA{std::begin(TABELA_POLECEN), std::end(TABELA_POLECEN)};
const Wiersze<Opcja> OPCJE{std::begin(TABELA_OPCJI), std::end(TABELA_OPCJI)};

// Looks a name up regardless of the command and gives the first row that has it, or nullptr when
// no command knows it. For --format that is the row of lista and szukaj.
const Opcja* znana_opcja(const std::string& nazwa)
{
    const auto* znana = std::find_if(OPCJE.begin(), OPCJE.end(), [&](const Opcja& o) { return nazwa == o.nazwa; });
    return znana == OPCJE.end() ? nullptr : znana;
}

const Opcja* opcja_polecenia(const std::string& nazwa, Rodzaj r)
{
    // Looks for a row with both the name and the command's bit: "--format" for arkusz passes over
    // the first two rows and finds the third.
    const auto* dla = std::find_if(OPCJE.begin(), OPCJE.end(),
                                   [&](const Opcja& o) { return nazwa == o.nazwa && (o.polecenia & bit(r)) != 0; });
    // Falls back to a row of another command, so that "belongs elsewhere" can be told from
    // "unknown": --port asked for with lista gives the row of serwer, and a made-up name gives
    // nullptr. A caller must therefore check the mask of the row before calling its setter.
    return dla == OPCJE.end() ? znana_opcja(nazwa) : dla;
}

const OpisPolecenia* znane_polecenie(const std::string& nazwa)
{
    // The row with the empty name is left out, so an empty argument gives nullptr and is not taken
    // for the browser.
    const auto* znane = std::find_if(POLECENIA.begin(), POLECENIA.end(),
                                     [&](const OpisPolecenia& o) { return *o.nazwa != '\0' && nazwa == o.nazwa; });
    return znane == POLECENIA.end() ? nullptr : znane;
}

const OpisPolecenia& opis(Rodzaj r)
{
    // The result of the search is dereferenced without a test, which holds only while
    // TABELA_POLECEN has a row for each Rodzaj passed in.
    return *std::find_if(POLECENIA.begin(), POLECENIA.end(), [&](const OpisPolecenia& o) { return o.rodzaj == r; });
}

// Names the commands that take an option, in the order of TABELA_POLECEN: --katalog gives "zapisz,
// rysuj". The browser's bit, which --dane has, adds nothing because that row has no name to print.
std::string polecenia_opcji(const Opcja& o)
{
    std::string ktore;
    for (const OpisPolecenia& p : POLECENIA) {
        if ((o.polecenia & bit(p.rodzaj)) != 0 && *p.nazwa != '\0')
            ktore += (ktore.empty() ? "" : ", ") + std::string(p.nazwa);
    }
    return ktore;
}

Rodzaj rodzaj_zapytania(const Zapytanie& z)
{
    // Indexed by the variant's position, so the order must be that of the alternatives of
    // Zapytanie, and a new alternative needs its entry here. The browser cannot be told apart:
    // nowe_zapytanie gives it a ZapytanieListy, which comes back as lista.
    constexpr Rodzaj RODZAJE[] = {Rodzaj::lista, Rodzaj::szukaj, Rodzaj::zapisz,
                                  Rodzaj::rysuj, Rodzaj::arkusz, Rodzaj::serwer};
    return RODZAJE[z.index()];
}

Zapytanie nowe_zapytanie(Rodzaj r)
{
    // Made in place: a temporary moved into the variant set off GCC 12's
    // false -Wmaybe-uninitialized on its strings in optimised builds.
    switch (r) {
    case Rodzaj::szukaj:
        return Zapytanie{std::in_place_type<ZapytanieSzukania>};
    case Rodzaj::zapisz:
        return Zapytanie{std::in_place_type<ZapytanieZapisu>};
    case Rodzaj::rysuj:
        return Zapytanie{std::in_place_type<ZapytanieRysunku>};
    case Rodzaj::arkusz: {
        // A sheet with no --jezyk speaks the language of the one who asks.
        Zapytanie z{std::in_place_type<ZapytanieArkusza>};
        std::get<ZapytanieArkusza>(z).arkusz.jezyk = jezyk_domyslny();
        return z;
    }
    case Rodzaj::serwer:
        return Zapytanie{std::in_place_type<ZapytanieSerwera>};
    // The browser has no request type of its own and shares the list's. Both cases leave the
    // switch for the return below it, so the function has a result on each path without a default
    // label.
    case Rodzaj::przegladarka:
    case Rodzaj::lista:
        break;
    }
    return Zapytanie{std::in_place_type<ZapytanieListy>};
}

namespace {

// Characters a terminal would act on rather than show: C1 controls, the
// marks that reorder or hide what follows, the line separators.
bool dziala_jak_sterujacy(std::uint32_t kod)
{
    // Everything below 0xA0 counts, plain letters included, so ASCII has to be dealt with before
    // asking. bez_sterujacych does so: it asks only about characters longer than one byte.
    return kod < 0xA0 || kod == 0xAD || (kod >= 0x200B && kod <= 0x200F) || (kod >= 0x2028 && kod <= 0x202E)
        || (kod >= 0x2060 && kod <= 0x206F) || kod == 0xFEFF;
}

}  // namespace

std::string bez_sterujacych(std::string tekst)
{
    // Under a UTF-8 terminal what was typed keeps its letters; a byte that is
    // no character, and a control, is one '?'.
    const bool litery = pisze_utf8();
    std::string wynik;
    for (std::size_t i = 0; i < tekst.size();) {
        const auto bajt = static_cast<unsigned char>(tekst[i]);
        std::uint32_t kod = 0;
        const std::size_t dlugosc = litery && bajt >= 0x80 ? znak_utf8(tekst, i, kod) : 0;
        if (bajt >= 32 && bajt <= 126) {
            wynik += tekst[i++];
        } else if (dlugosc > 1 && !dziala_jak_sterujacy(kod)) {
            wynik.append(tekst, i, dlugosc);
            i += dlugosc;
        } else {
            wynik += '?';
            // A character that was decoded but may not be shown is skipped whole and leaves one
            // '?'. An undecodable byte advances by one, so the loop moves on even over broken
            // text.
            i += dlugosc > 1 ? dlugosc : 1;
        }
    }
    return wynik;
}

std::string widoczny(const std::string& tekst)
{
    // The quotes show where the value begins and ends, so an empty one or one with spaces at its
    // edge can still be seen in a message.
    return "\"" + bez_sterujacych(tekst) + "\"";
}

int numer_w_zakresie(const std::string& tekst, const char* czego, int najwiekszy)
{
    int numer = 0;
    const WpisanaLiczba liczba = odczytaj_liczbe(tekst, numer);
    // Unlike w_zakresie, this keeps bad text apart from a number too large for an int: "abc" is an
    // invalid number, while a string of twenty nines is reported as out of range.
    if (liczba == WpisanaLiczba::zla)
        zle_argumenty(wstaw(tr("Nieprawidlowy numer %s %s"), {tr(czego), widoczny(tekst)}));
    // za_duza is tested first, so numer is compared only when a value was really read. Numbering
    // starts at 1, and najwiekszy itself is allowed.
    if (liczba == WpisanaLiczba::za_duza || numer < 1 || numer > najwiekszy)
        zle_argumenty(
            wstaw(tr("Numer %s %s poza zakresem 1..%s"), {tr(czego), widoczny(tekst), std::to_string(najwiekszy)}));
    return numer;
}

int numer_trojkata(const std::string& tekst)
{
    return numer_w_zakresie(tekst, N_("trojkata"), ROZMIAR_KATALOGU);
}

void sprawdz_liczbe_numerow(Rodzaj r, std::size_t numerow, bool z_podstawami)
{
    // With --podstawy there must be exactly one number, since the bases belong to one triangle.
    // Without it one or two will do, and none at all is refused by the second test.
    if (z_podstawami && numerow != 1)
        zle_argumenty(tr("Z opcja --podstawy podaj jeden numer trojkata"));
    if (!z_podstawami && numerow != 1 && numerow != 2)
        zle_argumenty(
            wstaw(tr("Polecenie %s potrzebuje numeru trojkata N, dwoch numerow N1 N2 albo jednego numeru z --podstawy"),
                  {opis(r).nazwa}));
}

void sprawdz_rozne_numery(const Zestaw& zestaw)
{
    // get_if gives null for the other kinds of Zestaw, which have no pair to compare and pass
    // unchanged.
    const auto* dwa = std::get_if<DwaTrojkaty>(&zestaw);
    if (dwa != nullptr && dwa->lewy == dwa->prawy)
        zle_argumenty(tr("Numery N1 i N2 musza byc rozne"), "Dwa trójkąty obok siebie muszą mieć różne numery.");
}

std::array<int, 3> czytaj_podstawy(const std::string& tekst)
{
    const std::vector<std::string> teksty = podziel(tekst, ',');
    // The count is checked before anything is read, so the loop can index three parts without a
    // further test. "4,5" is refused with the count 2. Only the form is checked here: whether the
    // bases suit the triangle cannot be judged yet, as ustaw_podstawy stores them with the number
    // 0.
    if (teksty.size() != 3)
        zle_argumenty(wstaw(tr("Opcja --podstawy potrzebuje trzech podstaw G1,G2,G3, podano %s"),
                            {std::to_string(teksty.size())}));
    std::array<int, 3> wynik{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (odczytaj_liczbe(teksty[i], wynik[i]) != WpisanaLiczba::dobra)
            zle_argumenty(wstaw(tr("Nieprawidlowa podstawa %s w opcji --podstawy"), {widoczny(teksty[i])}));
    }
    return wynik;
}

// Judges one triangle by one filter; joining several filters is up to the caller. All the bounds
// are inclusive, so a perimeter of 20 passes both "at least 20" and "at most 20".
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
        // The sides come in no assumed order, so each is tried as the hypotenuse. For sides 3, 4,
        // 5 the first two tests fail and the third holds: 25 = 9 + 16.
        return kwadrat_sumy(a, b, c) || kwadrat_sumy(b, a, c) || kwadrat_sumy(c, a, b);
    case Cecha::calkowite_wysokosci:
        // A height counts as whole when the licznik kept with it is 0. ha is not tested, because
        // it is stored as a plain whole number.
        return m.hb.licznik == 0 && m.hc.licznik == 0;
    case Cecha::obwod_od:
        return m.obwod >= filtr.wartosc;
    case Cecha::obwod_do:
        return m.obwod <= filtr.wartosc;
    case Cecha::bok_od:
        // The smallest side decides for all three: if it reaches the bound, so do the others. The
        // upper bound below uses the largest side in the same way.
        return std::min({a, b, c}) >= filtr.wartosc;
    case Cecha::bok_do:
        return std::max({a, b, c}) <= filtr.wartosc;
    case Cecha::ostrokatny:
        // Together with the obtuse case and prostokatny this covers every triangle exactly once:
        // the difference is below, above or equal to 0.
        return roznica_kwadratow(a, b, c) < 0;
    case Cecha::rozwartokatny:
        return roznica_kwadratow(a, b, c) > 0;
    case Cecha::roznoboczny:
        // The exact opposite of rownoramienny, where an equilateral triangle counts as isosceles.
        // Asking for both can match nothing.
        return a != b && b != c && a != c;
    case Cecha::hb_calkowita:
        return m.hb.licznik == 0;
    }
    // Reached only by a feature without a case above. Such a filter matches no triangle, so a new
    // Cecha needs its case here before its option can find anything.
    return false;
}
