// The command line: the words of argv checked against the table of options
// and made into a request, the help made from that table, the result printed.
#include "wiersz_polecen/wiersz_polecen.h"

#include "jezyki/jezyki.h"
#include "pliki/pliki.h"
#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string nazwa_polecenia(Rodzaj r)
{
    return r == Rodzaj::przegladarka ? std::string("trojkaty") : std::string("trojkaty ") + opis(r).nazwa;
}

// A fault of the words typed for command r: its own help is the place to look.
[[noreturn]] void zle_slowa(const std::string& komunikat)
{
    zle_argumenty(komunikat, Wskazowka::pomoc_polecenia);
}

// --- Help ----------------------------------------------------------------

std::string wciete(const char* id, const std::string& wciecie)
{
    const char* const tekst = tr(id);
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

std::string linia_opcji(const Opcja& o, const std::string& dopisek)
{
    std::string lewa = std::string("  ") + o.nazwa + (o.wartosc != nullptr ? std::string(" ") + o.wartosc : "");
    lewa.resize(std::max<std::size_t>(lewa.size() + 2, 26), ' ');
    return lewa + tr(o.pomoc) + dopisek + "\n";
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

const char* const ZASADY = N_("Numery trojkatow od 1 do 973. Liczby calkowite, takze z + przed nimi.\n"
                              "Opcje podaje sie po poleceniu; -- konczy opcje.\n"
                              "Katalog trojkatow: --dane KATALOG, zmienna TROJKATY_DANE, Dane/ w biezacym\n"
                              "katalogu, gdy ma wszystkie trzy pliki, a bez nich katalog zainstalowany.\n"
                              "Kod wyjscia: 0 wykonano, 1 nie mozna odczytac lub zapisac pliku, 2 bledne argumenty.\n");

std::string pomoc_ogolna()
{
    std::string wynik = tr("Uzycie:\n");
    for (const OpisPolecenia& o : POLECENIA)
        wynik += uzycie(o) + wciete(o.opis, "      ");
    wynik += tr("  trojkaty help [POLECENIE] | trojkaty POLECENIE --help\n      pomoc polecenia\n"
                "  trojkaty --help | -h\n      ta pomoc\n"
                "  trojkaty --version\n      wersja programu i licencja\n"
                "\nOpcje:\n");
    for (const Opcja& o : OPCJE) {
        if (o.pomoc != nullptr && (o.polecenia & WSZYSTKIE_POLECENIA) != WSZYSTKIE_POLECENIA)
            wynik += linia_opcji(o, " (" + polecenia_opcji(o) + ")");
    }
    return wynik + "\n" + tr(ZASADY)
        + tr("Pliki trafiaja do biezacego katalogu albo do katalogu K; program wypisuje ich nazwy.\n");
}

std::string pomoc_polecenia(Rodzaj r)
{
    const OpisPolecenia& o = opis(r);
    return tr("Uzycie:\n") + uzycie(o) + "\n" + wciete(o.opis, "  ") + tr("\nOpcje:\n") + linie_opcji(bit(r)) + "\n"
        + tr(ZASADY);
}

std::string wersja()
{
    return "trojkaty " TROJKATY_WERSJA "\nCopyright (c) 2026 trojkaty developers\n"
        + std::string(tr("Licencja MIT: wolno uzywac, zmieniac i rozpowszechniac; bez gwarancji.\n"));
}

// --- Parsing -------------------------------------------------------------

std::string podobne_polecenie(const std::string& wpisane)
{
    std::vector<std::string> znane = {"help"};
    for (const OpisPolecenia& o : POLECENIA) {
        if (*o.nazwa != '\0')
            znane.push_back(o.nazwa);
    }
    return czy_chodzilo_o(wpisane, znane);
}

// The command's own options first; then any, whose line says where it belongs.
std::string podobna_opcja(const std::string& wpisana, Rodzaj r)
{
    std::vector<std::string> polecenia;
    std::vector<std::string> wszystkie;
    for (const Opcja& o : OPCJE) {
        if ((o.polecenia & bit(r)) != 0)
            polecenia.push_back(o.nazwa);
        wszystkie.push_back(o.nazwa);
    }
    const std::string wlasna = czy_chodzilo_o(wpisana, polecenia);
    return wlasna.empty() ? czy_chodzilo_o(wpisana, wszystkie) : wlasna;
}

std::string nieznana_opcja(const std::string& nazwa, Rodzaj r)
{
    return wstaw(tr("Nieznana opcja %s"), {widoczny(nazwa)}) + podobna_opcja(nazwa, r);
}

std::string nieznane_polecenie(const std::string& nazwa)
{
    return wstaw(tr("Nieznane polecenie %s"), {widoczny(nazwa)}) + podobne_polecenie(nazwa);
}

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
            zle_slowa(nieznana_opcja(nazwa, r));
        if ((o->polecenia & bit(r)) == 0) {
            if (r == Rodzaj::przegladarka)
                zle_slowa(wstaw(tr("Opcja %s nalezy do polecen %s: podaje sie ja po nazwie polecenia"),
                                {nazwa, polecenia_opcji(*o)}));
            zle_slowa(wstaw(tr("Opcja %s nie dotyczy polecenia %s"), {nazwa, opis(r).nazwa}));
        }
        if (o->jednorazowa && std::find(podane.begin(), podane.end(), nazwa) != podane.end())
            zle_slowa(wstaw(tr("Opcja %s podana wiecej niz raz"), {nazwa}));
        podane.push_back(nazwa);
        if (o->wartosc == nullptr) {
            if (rowna != std::string::npos)
                zle_slowa(wstaw(tr("Opcja %s nie przyjmuje wartosci"), {nazwa}));
            wynik.push_back({nazwa, ""});
            continue;
        }
        std::string wartosc;
        if (rowna != std::string::npos)
            wartosc = tekst.substr(rowna + 1);
        else if (i + 1 < argc)
            wartosc = argv[++i];
        if (wartosc.empty())
            zle_slowa(wstaw(tr("Brak wartosci opcji %s"), {nazwa}));
        wynik.push_back({nazwa, wartosc});
    }
    return wynik;
}

// lista [OD [DO]]: from OD to the end when DO is not given.
void zakres_listy(ZapytanieListy& z, const std::vector<std::string>& pozycyjne)
{
    if (pozycyjne.size() > 2)
        zle_argumenty(wstaw(tr("Za duzo argumentow polecenia lista: %s"), {widoczny(pozycyjne[2])}));
    if (!pozycyjne.empty())
        z.od = numer_trojkata(pozycyjne[0]);
    if (pozycyjne.size() == 2)
        z.do_ = numer_trojkata(pozycyjne[1]);
    if (z.od > z.do_)
        zle_argumenty(wstaw(tr("OD (%s) wieksze niz DO (%s)"), {std::to_string(z.od), std::to_string(z.do_)}));
}

// N alone, N1 N2, or N3 with --podstawy (which made the figures' value already).
void numery_zapisu(Rodzaj r, Zestaw& co, const std::vector<std::string>& pozycyjne)
{
    auto* z_figurami = std::get_if<TrojkatZFigurami>(&co);
    // Said before a number is read: "zapisz 0 5 7" is three numbers first.
    sprawdz_liczbe_numerow(r, pozycyjne.size(), z_figurami != nullptr);
    std::vector<int> numery(pozycyjne.size());
    std::transform(pozycyjne.begin(), pozycyjne.end(), numery.begin(), numer_trojkata);
    if (z_figurami != nullptr)
        z_figurami->numer = numery[0];
    else if (numery.size() == 1)
        co = JedenTrojkat{numery[0]};
    else
        co = DwaTrojkaty{numery[0], numery[1]};
    sprawdz_rozne_numery(co);
}

void ustaw_pozycyjne(Polecenie& p, const std::vector<std::string>& pozycyjne)
{
    switch (p.rodzaj) {
    case Rodzaj::przegladarka:
        if (!pozycyjne.empty())
            zle_argumenty(nieznane_polecenie(pozycyjne[0]));
        break;
    case Rodzaj::lista:
        zakres_listy(std::get<ZapytanieListy>(p.zapytanie), pozycyjne);
        break;
    case Rodzaj::szukaj:
    case Rodzaj::arkusz:
    case Rodzaj::serwer:
        if (!pozycyjne.empty())
            zle_argumenty(
                wstaw(tr("Polecenie %s nie przyjmuje argumentu %s"), {opis(p.rodzaj).nazwa, widoczny(pozycyjne[0])}));
        break;
    case Rodzaj::zapisz:
        numery_zapisu(p.rodzaj, std::get<ZapytanieZapisu>(p.zapytanie).co, pozycyjne);
        break;
    case Rodzaj::rysuj:
        numery_zapisu(p.rodzaj, std::get<ZapytanieRysunku>(p.zapytanie).co, pozycyjne);
        break;
    }
}

// --uczniowie: the class list read here, where files are read; a list that
// cannot be read or used is a fault of what was asked (status 2).
void uczniowie_z_pliku(ZapytanieArkusza& z)
{
    // A quiz refuses the option (pliki_arkusza): its file is not read first.
    if (z.uczniowie.empty() || z.format != FormatArkusza::pdf)
        return;
    // A list not there is a wrong name typed (status 2); one there that
    // cannot be read, a fault of the file (pliki/'s status 1).
    std::error_code blad;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(z.uczniowie), blad))
        zle_argumenty(wstaw(tr("Nie wczytano listy uczniow %s: nie ma takiego pliku"), {widoczny(z.uczniowie)}),
                      Wskazowka::brak);
    std::string tresc;
    czytaj_plik(z.uczniowie, std::size_t{64} * 1024, tresc);  // 40 names of 60 characters, with room
    z.arkusz.uczniowie = czytaj_uczniow(tresc);
}

Polecenie polecenie(Rodzaj r, const std::vector<Argument>& argumenty)
{
    Polecenie p;
    p.rodzaj = r;
    p.zapytanie = nowe_zapytanie(r);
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
    // A sheet printed for the class must not hand out its answers.
    if (r == Rodzaj::arkusz) {
        klucz_obok(std::get<ZapytanieArkusza>(p.zapytanie));
        uczniowie_z_pliku(std::get<ZapytanieArkusza>(p.zapytanie));
    }
    return p;
}

// trojkaty help [POLECENIE], trojkaty --help, --version: no catalogue needed.
std::string pomoc_lub_wersja(int argc, char** argv)
{
    const std::string nazwa = argv[1];
    if (nazwa == "help") {
        if (argc > 3)
            zle_argumenty(tr("Po help podaje sie najwyzej nazwe polecenia"));
        if (argc == 2)
            return pomoc_ogolna();
        const OpisPolecenia* o = znane_polecenie(argv[2]);
        if (o == nullptr)
            zle_argumenty(nieznane_polecenie(argv[2]));
        return pomoc_polecenia(o->rodzaj);
    }
    if (argc > 2)
        zle_argumenty(wstaw(tr("Po %s nie podaje sie argumentow"), {nazwa}));
    return nazwa == "--version" ? wersja() : pomoc_ogolna();
}

bool pomoc_ogolna_lub_wersja(const std::string& nazwa)
{
    return nazwa == "help" || nazwa == "--help" || nazwa == "-h" || nazwa == "--version";
}

// The command's kind named by argv, before its words are read: a fault in
// them then points at that command's help.
Rodzaj rodzaj_z_argv(int argc, char** argv)
{
    const std::string nazwa = argv[1];
    if (!opcja(nazwa)) {
        const OpisPolecenia* o = znane_polecenie(nazwa);
        return o == nullptr ? Rodzaj::przegladarka : o->rodzaj;
    }
    static_cast<void>(argc);
    return Rodzaj::przegladarka;
}

// The command and its arguments, or the browser's options when none is named.
Polecenie rozpoznaj(int argc, char** argv)
{
    const std::string nazwa = argv[1];
    if (!opcja(nazwa)) {
        const OpisPolecenia* o = znane_polecenie(nazwa);
        if (o == nullptr)
            zle_argumenty(nieznane_polecenie(nazwa));
        return polecenie(o->rodzaj, rozbierz(argc, argv, 2, o->rodzaj));
    }
    if (const OpisPolecenia* o = polecenie_za_opcjami(argc, argv)) {
        const Opcja* znana = znana_opcja(nazwa_opcji(nazwa));
        if (znana == nullptr)
            zle_argumenty(nieznana_opcja(nazwa_opcji(nazwa), o->rodzaj));
        if ((znana->polecenia & bit(o->rodzaj)) == 0)
            zle_argumenty(wstaw(tr("Opcja %s nie dotyczy polecenia %s"), {nazwa_opcji(nazwa), o->nazwa}));
        const std::string przyklad = "trojkaty " + std::string(o->nazwa) + " " + nazwa_opcji(nazwa);
        zle_argumenty(wstaw(tr("Opcja %s stoi przed poleceniem %s; opcje podaje sie po nim: %s ..."),
                            {widoczny(nazwa_opcji(nazwa)), o->nazwa, bez_sterujacych(przyklad)}));
    }
    return polecenie(Rodzaj::przegladarka, rozbierz(argc, argv, 1, Rodzaj::przegladarka));
}

// --- Running -------------------------------------------------------------

// The console program hands the command over whole to the extensions'
// program the table names: it parses the same arguments with this same code.
// Returns only on failure.
void przekaz_rozszerzeniom(const Rozszerzenie& r, const char* od_programu, char** argv)
{
    const std::string program = folder_programu();
    if (program.empty())
        niezbudowane(r);
    // Installed under libexec; in the build tree beside the program.
    for (const std::string& sciezka :
         {polacz_sciezki(program, std::string(od_programu) + "/" + r.program), polacz_sciezki(program, r.program)}) {
        if (!nazwa_zajeta(sciezka))
            continue;
        przywroc_srodowisko_jezyka();  // the other program chooses its language as this one did
        uruchom_zamiast(sciezka, argv);
    }
    niezbudowane(r);
}

// Hands the command to the extensions' program when this one lacks the feature.
void w_rozszerzeniach(const Rozszerzenie* r, const Program& program, char** argv)
{
    if (r == nullptr || r->wbudowane(program.rozszerzenia))
        return;
    if (program.rozszerzenia_od_programu == nullptr)
        niezbudowane(*r);
    przekaz_rozszerzeniom(*r, program.rozszerzenia_od_programu, argv);
}

// File after file; the first that fails ends the command with the save
// screen's line for it, and the later ones are not written.
std::string zapisz(const std::vector<Plik>& pliki, const std::string& folder)
{
    std::string nazwy;
    for (const Plik& plik : pliki) {
        zapisz_pliki({plik}, folder);
        nazwy += plik.nazwa + "\n";
    }
    return nazwy;
}

// What the command writes on standard output; `uwaga` gets a line for standard error.
std::string tresc_wyniku(const Polecenie& p, const Rozszerzenia& r, std::string& uwaga)
{
    if (p.pomoc)
        return pomoc_polecenia(p.rodzaj);
    if (p.wersja)
        return wersja();
    const Katalog k = wczytaj_katalog(p.dane);
    switch (p.rodzaj) {
    case Rodzaj::zapisz:
        return zapisz(pliki_zapytania(k, r, p.zapytanie), std::get<ZapytanieZapisu>(p.zapytanie).folder);
    case Rodzaj::rysuj:
        return zapisz(pliki_zapytania(k, r, p.zapytanie), std::get<ZapytanieRysunku>(p.zapytanie).folder);
    case Rodzaj::arkusz: {
        // The sheet and its key together or not at all: a failure keeps both old files.
        const std::vector<Plik> pliki = pliki_arkusza(k, r, std::get<ZapytanieArkusza>(p.zapytanie), &uwaga);
        zapisz_pliki_razem(pliki, "");
        std::string nazwy;
        for (const Plik& plik : pliki)
            nazwy += plik.nazwa + "\n";
        return nazwy;
    }
    case Rodzaj::serwer: {
        if (r.serwer == nullptr)
            niezbudowane(*rozszerzenie("serwer"));
        r.serwer(k, r, std::get<ZapytanieSerwera>(p.zapytanie));
        return "";
    }
    case Rodzaj::lista:
    case Rodzaj::szukaj:
    case Rodzaj::przegladarka:
        break;
    }
    const std::vector<int> numery = wybrane(k, p.zapytanie);
    if (numery.empty())
        uwaga = tr("Zaden trojkat nie spelnia podanych filtrow");
    const Format f = p.rodzaj == Rodzaj::lista ? std::get<ZapytanieListy>(p.zapytanie).format
                                               : std::get<ZapytanieSzukania>(p.zapytanie).format;
    return tabela(f, k, numery);
}

}  // namespace

std::string linia_bledu(const Blad& b, Rodzaj r)
{
    switch (b.wskazowka) {
    case Wskazowka::pomoc_ogolna:
        return wstaw(tr("%s (zobacz: trojkaty --help)"), {b.komunikat});
    case Wskazowka::pomoc_polecenia:
        return wstaw(tr("%s (zobacz: %s --help)"), {b.komunikat, nazwa_polecenia(r)});
    case Wskazowka::brak:
        break;
    }
    return b.komunikat;
}

int wykonaj_polecenie(int argc, char** argv, const Program& program, std::string& dane)
{
    const Rodzaj r = rodzaj_z_argv(argc, argv);
    try {
        if (pomoc_ogolna_lub_wersja(argv[1])) {
            obsluz_sygnaly_polecenia();
            wypisz_na_wyjscie(pomoc_lub_wersja(argc, argv));
            return 0;
        }
        w_rozszerzeniach(rozszerzenie(argv[1]), program, argv);
        const Polecenie p = rozpoznaj(argc, argv);
        // Checked here, so that bad arguments get their own line from either program.
        w_rozszerzeniach(rozszerzenie_formatu(p.zapytanie), program, argv);
        if (p.rodzaj == Rodzaj::przegladarka) {
            dane = p.dane;
            return URUCHOM_PRZEGLADARKE;
        }
        obsluz_sygnaly_polecenia();
        std::string uwaga;
        const std::string tresc = tresc_wyniku(p, program.rozszerzenia, uwaga);
        if (!uwaga.empty())
            static_cast<void>(std::fputs((uwaga + "\n").c_str(), stderr));
        // The whole output in one go, after everything else has worked; a
        // closed or full standard output is a failure, never a silent success,
        // except a closed one after a save, which only loses the names of the
        // files written.
        wypisz_na_wyjscie(tresc, p.rodzaj == Rodzaj::zapisz || p.rodzaj == Rodzaj::rysuj || p.rodzaj == Rodzaj::arkusz);
        return 0;
    } catch (const Blad& b) {
        // Messages may repeat what was typed: nothing in them reaches the terminal as control.
        static_cast<void>(
            std::fputs((bez_sterujacych(linia_bledu(b, r)) + "\n").c_str(), stderr));  // nowhere else to tell
        return b.kod;
    }
}
