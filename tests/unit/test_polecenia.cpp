// The command line, through the real program: every command and format
// against the test-side model, every filter, the files of zapisz against those
// the browser's save screen writes for the same keys and against the README
// example's golden files, the bad-argument table, and output that cannot be written.
#include "catalogue/catalogue.h"
#include "export/export.h"
#include "przyklad.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wspolne::linie;
using wspolne::Przebieg;
using wspolne::Trojkat;
using wspolne::trojkat;
using wspolne::Wyjscie;

// The program run in `folder`.
Przebieg uruchom_program(std::vector<std::string> argumenty, const fs::path& folder, const std::string& wejscie = "",
                         Wyjscie wyjscie = Wyjscie::przechwycone)
{
    // wykonaj expects the whole command line with the program in front. The list was passed by
    // value, so the caller's arguments stay as they were.
    argumenty.insert(argumenty.begin(), PROGRAM);
    return wspolne::wykonaj(argumenty, folder, wejscie, wyjscie);
}

// The order is shared with pola_modelu: position k here names field k there. The CSV header, the
// JSON keys and the table heading are all built from it, so a new column must go into both at the
// same place.
const char* const KLUCZE[] = {"numer", "a1", "a2", "ha", "a", "b", "c", "hb", "hc", "obwod", "pole"};

// One row of the tables as the model works it out: the heights as the list
// page's mixed fractions, every other column a whole number.
std::vector<std::string> pola_modelu(int numer)
{
    // For triangle 57 this gives 57, 15, 48, 20, 63, 25, 52, "50 2/5", "24 3/13", 140, 630.
    const Trojkat& t = trojkat(numer);
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    return {n(numer), n(t.a1), n(t.a2), n(t.ha),      n(t.a()),   n(t.b()),
            n(t.c()), t.hb(),  t.hc(),  n(t.obwod()), n(t.pole())};
}

// The separator goes only between parts, so there is none at the end, and an empty list gives an
// empty string. Callers add the final newline themselves.
std::string polacz(const std::vector<std::string>& czesci, const std::string& miedzy)
{
    std::string wynik;
    for (std::size_t i = 0; i < czesci.size(); ++i)
        wynik += (i == 0 ? "" : miedzy) + czesci[i];
    return wynik;
}

// An empty list still gives the header row, which is what a search without results has to print.
std::string csv_modelu(const std::vector<int>& numery)
{
    std::string wynik = polacz({std::begin(KLUCZE), std::end(KLUCZE)}, ",") + "\n";
    for (const int numer : numery)
        wynik += polacz(pola_modelu(numer), ",") + "\n";
    return wynik;
}

std::string json_modelu(const std::vector<int>& numery)
{
    std::vector<std::string> obiekty;
    for (const int numer : numery) {
        const std::vector<std::string> pola = pola_modelu(numer);
        std::vector<std::string> pary;
        for (std::size_t k = 0; k < pola.size(); ++k) {
            // The heights are quoted because a mixed fraction such as 50 2/5 is not a JSON number.
            // The other fields are written bare.
            const bool napis = std::string(KLUCZE[k]) == "hb" || std::string(KLUCZE[k]) == "hc";
            pary.push_back("\"" + std::string(KLUCZE[k]) + "\": " + (napis ? "\"" + pola[k] + "\"" : pola[k]));
        }
        obiekty.push_back("  {" + polacz(pary, ", ") + "}");
    }
    // An empty result is the short form [], since the general form would leave a blank row between
    // the brackets.
    return obiekty.empty() ? "[]\n" : "[\n" + polacz(obiekty, ",\n") + "\n]\n";
}

// Undoes the alignment of a table row by splitting at blanks and joining with single ones. A
// height such as "50 2/5" splits into two words and is joined again the same way as in the
// expected row.
std::string bez_odstepow_wielokrotnych(const std::string& linia)
{
    std::istringstream slowa(linia);
    std::vector<std::string> wynik;
    for (std::string slowo; slowa >> slowo;)
        wynik.push_back(slowo);
    return polacz(wynik, " ");
}

// The table for people: the header and the model's rows, every line of one
// width (the columns right-aligned), nothing but blanks between the fields.
void sprawdz_tabele(const std::string& tabela, const std::vector<int>& numery)
{
    const std::vector<std::string> wiersze = linie(tabela);
    // The loop below indexes the rows by the expected numbers, so a wrong count has to end the
    // check here. The extra row is the header.
    ASSERT_EQ(wiersze.size(), numery.size() + 1) << tabela;
    EXPECT_EQ(bez_odstepow_wielokrotnych(wiersze[0]), polacz({std::begin(KLUCZE), std::end(KLUCZE)}, " "));
    for (std::size_t i = 0; i < numery.size(); ++i) {
        EXPECT_EQ(bez_odstepow_wielokrotnych(wiersze[i + 1]), polacz(pola_modelu(numery[i]), " "));
        EXPECT_EQ(wiersze[i + 1].size(), wiersze[0].size()) << wiersze[i + 1];
        EXPECT_NE(wiersze[i + 1].back(), ' ');
    }
}

// Both ends are included, as in the arguments of lista: 56 and 58 give 56, 57, 58.
std::vector<int> od_do(int od, int do_)
{
    std::vector<int> wynik;
    for (int n = od; n <= do_; ++n)
        wynik.push_back(n);
    return wynik;
}

// Goes through the catalogue by rising number, so the result also fixes the order in which szukaj
// must list its matches.
std::vector<int> wybrane(const std::function<bool(const Trojkat&)>& warunek)
{
    std::vector<int> wynik;
    for (int n = 1; n <= 973; ++n) {
        if (warunek(trojkat(n)))
            wynik.push_back(n);
    }
    return wynik;
}

// The first column of a CSV table.
std::vector<int> numery_z_csv(const std::string& csv)
{
    std::vector<int> wynik;
    const std::vector<std::string> wiersze = linie(csv);
    // Starts at 1 to pass over the header. The number is the text before the first comma.
    for (std::size_t i = 1; i < wiersze.size(); ++i)
        wynik.push_back(std::stoi(wiersze[i].substr(0, wiersze[i].find(','))));
    return wynik;
}

class Polecenia : public wspolne::FolderTymczasowy {
protected:
    void SetUp() override
    {
        fs::create_directory(praca());
        fs::copy(fs::path(ZRODLA) / "Dane", praca() / "Dane", fs::copy_options::recursive);
    }

    // The working folder of the program, with the catalogue copied into it.
    fs::path praca() const { return folder() / "praca"; }

    Przebieg uruchom(const std::vector<std::string>& argumenty, const std::string& wejscie = "",
                     Wyjscie wyjscie = Wyjscie::przechwycone) const
    {
        return uruchom_program(argumenty, praca(), wejscie, wyjscie);
    }

    // The names in a folder, with what each holds.
    static std::map<std::string, std::string> pliki(const fs::path& katalog)
    {
        std::map<std::string, std::string> wynik;
        for (const fs::directory_entry& wpis : fs::directory_iterator(katalog)) {
            // The catalogue copy is left out, so what remains is what a command wrote. A subfolder
            // is listed with empty content, which lets a test notice it by name.
            if (wpis.path().filename() != "Dane")
                wynik[wpis.path().filename().string()] = wpis.is_regular_file() ? wspolne::czytaj(wpis.path()) : "";
        }
        return wynik;
    }
};

struct PrzypadekZakresu {
    std::vector<std::string> argumenty;
    std::vector<int> numery;
};

TEST_F(Polecenia, ListaWKazdymFormacieZgadzaSieZModelem)
{
    // The rows cover the forms of the range: none, a start alone, both ends, and a single triangle
    // at either edge of the catalogue. A start alone runs to 973.
    const PrzypadekZakresu przypadki[] = {
        {{"lista"}, od_do(1, 973)}, {{"lista", "57"}, od_do(57, 973)}, {{"lista", "56", "58"}, od_do(56, 58)},
        {{"lista", "1", "1"}, {1}}, {{"lista", "973", "973"}, {973}},
    };
    for (const PrzypadekZakresu& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg domyslny = uruchom(p.argumenty);
        ASSERT_EQ(domyslny.kod, 0) << domyslny.bledy;
        EXPECT_EQ(domyslny.bledy, "");
        sprawdz_tabele(domyslny.wyjscie, p.numery);
        std::vector<std::string> argumenty = p.argumenty;
        // The table format is requested here as two arguments and the others below as --format=csv
        // and --format=json, so both spellings of an option are exercised. Naming the default
        // format must change nothing.
        argumenty.insert(argumenty.end(), {"--format", "tekst"});
        EXPECT_EQ(uruchom(argumenty).wyjscie, domyslny.wyjscie);
        argumenty = p.argumenty;
        argumenty.push_back("--format=csv");
        EXPECT_EQ(uruchom(argumenty).wyjscie, csv_modelu(p.numery));
        argumenty.back() = "--format=json";
        EXPECT_EQ(uruchom(argumenty).wyjscie, json_modelu(p.numery));
    }
}

TEST_F(Polecenia, WierszeJakNaStronieListy)
{
    // Written out by hand, so that a fault shared by the program and the
    // model still shows: the heights as mixed fractions, the area as a whole.
    const Przebieg w = uruchom({"lista", "57", "57", "--format", "csv"});
    ASSERT_EQ(w.kod, 0) << w.bledy;
    // Checked by hand: twice the area is 63 * 20 = 1260. Divided by b = 25 it is 50 10/25 = 50
    // 2/5, and by c = 52 it is 24 12/52 = 24 3/13.
    EXPECT_EQ(w.wyjscie, "numer,a1,a2,ha,a,b,c,hb,hc,obwod,pole\n57,15,48,20,63,25,52,50 2/5,24 3/13,140,630\n");
    EXPECT_EQ(uruchom({"lista", "1", "1", "--format", "json"}).wyjscie,
              "[\n  {\"numer\": 1, \"a1\": 3, \"a2\": 3, \"ha\": 4, \"a\": 6, \"b\": 5, \"c\": 5, "
              "\"hb\": \"4 4/5\", \"hc\": \"4 4/5\", \"obwod\": 16, \"pole\": 12}\n]\n");
}

// Pairs the arguments of a search with the same condition written over the test model. The
// program's answer is compared with the triangles for which the condition holds.
struct PrzypadekFiltru {
    std::vector<std::string> filtry;
    std::function<bool(const Trojkat&)> warunek;
};

// The sides are a = a1 + a2, b and c. The parts a1 and a2 do not count: triangle 57 has sides 63,
// 25 and 52, so 25 matches but 15 does not.
bool ma_bok(const Trojkat& t, std::int64_t n)
{
    return t.a1 + t.a2 == n || t.b() == n || t.c() == n;
}

// All three pairs have to be compared, because the equal sides may include the base. Triangle 1
// has sides 6, 5, 5 and matches through b and c.
bool rownoramienny(const Trojkat& t)
{
    const std::int64_t a = t.a1 + t.a2;
    return a == t.b() || a == t.c() || t.b() == t.c();
}

// Tries each side as the hypotenuse, since the right angle need not be at the foot of the height.
// Sides 25, 15, 20 match through the base: 625 = 225 + 400.
bool prostokatny(const Trojkat& t)
{
    const std::int64_t a = t.a1 + t.a2, b = t.b(), c = t.c();
    return a * a == b * b + c * c || b * b == a * a + c * c || c * c == a * a + b * b;
}

// A height is twice the area divided by its side, so it is whole exactly when that division leaves
// no remainder. For sides 25, 15, 20 the heights are 300/15 = 20 and 300/20 = 15. Triangle 57
// fails, as 1260 divided by 25 leaves 10. The height ha is stored as a whole number and needs no
// test.
bool calkowite_wysokosci(const Trojkat& t)
{
    return 2 * t.pole() % t.b() == 0 && 2 * t.pole() % t.c() == 0;
}

TEST_F(Polecenia, SzukajZKazdymFiltrem)
{
    // Several filters must all hold, including one given twice: --bok 5 --bok 8 finds triangles
    // that have both sides, such as 8, 5, 5, and not those with just one of them.
    const PrzypadekFiltru przypadki[] = {
        {{}, [](const Trojkat&) { return true; }},
        {{"--bok", "5"}, [](const Trojkat& t) { return ma_bok(t, 5); }},
        {{"--bok=25"}, [](const Trojkat& t) { return ma_bok(t, 25); }},
        {{"--ha", "12"}, [](const Trojkat& t) { return t.ha == 12; }},
        {{"--obwod", "36"}, [](const Trojkat& t) { return t.obwod() == 36; }},
        {{"--pole", "60"}, [](const Trojkat& t) { return t.pole() == 60; }},
        {{"--rownoramienny"}, rownoramienny},
        {{"--prostokatny"}, prostokatny},
        {{"--calkowite-wysokosci"}, calkowite_wysokosci},
        {{"--rownoramienny", "--obwod", "36"}, [](const Trojkat& t) { return rownoramienny(t) && t.obwod() == 36; }},
        {{"--bok", "5", "--bok", "8"}, [](const Trojkat& t) { return ma_bok(t, 5) && ma_bok(t, 8); }},
        {{"--prostokatny", "--calkowite-wysokosci", "--ha", "12"},
         [](const Trojkat& t) { return prostokatny(t) && calkowite_wysokosci(t) && t.ha == 12; }},
    };
    for (const PrzypadekFiltru& p : przypadki) {
        SCOPED_TRACE(polacz(p.filtry, " "));
        const std::vector<int> oczekiwane = wybrane(p.warunek);
        ASSERT_FALSE(oczekiwane.empty()) << "the case tells nothing on this catalogue";
        // A filter must leave out at least one triangle, otherwise a program that ignored it would
        // pass. Only the case without filters may match all 973.
        ASSERT_LT(oczekiwane.size(), p.filtry.empty() ? 974u : 973u);
        std::vector<std::string> argumenty = {"szukaj"};
        argumenty.insert(argumenty.end(), p.filtry.begin(), p.filtry.end());
        argumenty.insert(argumenty.end(), {"--format", "csv"});
        const Przebieg w = uruchom(argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        // The numbers are compared first because a difference in a short list is easier to read
        // than one in the full table checked next.
        EXPECT_EQ(numery_z_csv(w.wyjscie), oczekiwane);
        EXPECT_EQ(w.wyjscie, csv_modelu(oczekiwane));
    }
}

TEST_F(Polecenia, SzukajBezWynikuDajePustaTabele)
{
    const std::vector<std::string> filtry = {"szukaj", "--obwod", "1"};
    std::vector<std::string> argumenty = filtry;
    const Przebieg tekst = uruchom(argumenty);
    // Finding nothing is a success, not an error. Each format still prints its empty form: a
    // header for the table and for CSV, [] for JSON.
    EXPECT_EQ(tekst.kod, 0);
    sprawdz_tabele(tekst.wyjscie, {});
    argumenty.insert(argumenty.end(), {"--format", "csv"});
    EXPECT_EQ(uruchom(argumenty).wyjscie, csv_modelu({}));
    argumenty.back() = "json";
    EXPECT_EQ(uruchom(argumenty).wyjscie, "[]\n");
}

TEST_F(Polecenia, DzialaWPotoku)
{
    const std::string polecenie = "cd '" + praca().string() + "' && '" PROGRAM "' lista --format csv | tail -n 1";
    const auto [wyjscie, kod] = wspolne::uruchom(polecenie);
    EXPECT_EQ(kod, 0);
    // tail passes on just the final row, so seeing triangle 973 there shows that the listing
    // reached the pipe to its end. The shell reports the status of tail for the pipeline, which is
    // why the text has to be checked too.
    EXPECT_EQ(wyjscie, polacz(pola_modelu(973), ",") + "\n");
}

struct PrzypadekZapisu {
    std::vector<int> numery;  // N1 N2, or N3 with the bases
    std::vector<std::string> podstawy;
    bool do_katalogu;  // --katalog instead of the working folder
};

// The keys that make the browser's save screen write the same files.
std::string klawisze(const PrzypadekZapisu& p)
{
    // Jumps to a triangle by number. For 57 and 312 the whole sequence is R57, Enter, 1, R312,
    // Enter, 2ZP.
    const auto skok = [](int n) { return "R" + std::to_string(n) + "\n"; };
    if (p.podstawy.empty())
        return skok(p.numery[0]) + "1" + skok(p.numery[1]) + "2ZP";
    // Each base is confirmed with Enter. For 57 with 4, 4, 6 the keys are R57, Enter, 3Z, then 4,
    // 4 and 6 each followed by Enter, and P.
    return skok(p.numery[0]) + "3Z" + polacz(p.podstawy, "\n") + "\nP";
}

TEST_F(Polecenia, ZapiszPiszeToSamoCoEkranZapisu)
{
    // The rows include the larger number first, zero bases and a negative one, because the command
    // and the screen have to agree on those as well.
    const PrzypadekZapisu przypadki[] = {
        {{57, 312}, {}, false},        {{312, 57}, {}, true},         {{1, 973}, {}, false},
        {{57}, {"4", "4", "6"}, true}, {{1}, {"0", "0", "0"}, false}, {{973}, {"-5", "100", "7"}, true},
    };
    // The browser gets a folder and a catalogue copy of its own, so its files cannot be mistaken
    // for those written by the command.
    const fs::path przegladarka = folder() / "przegladarka";
    fs::create_directory(przegladarka);
    fs::copy(fs::path(ZRODLA) / "Dane", przegladarka / "Dane", fs::copy_options::recursive);
    for (const PrzypadekZapisu& p : przypadki) {
        std::vector<std::string> argumenty = {"zapisz"};
        for (const int n : p.numery)
            argumenty.push_back(std::to_string(n));
        if (!p.podstawy.empty())
            argumenty.insert(argumenty.end(), {"--podstawy", polacz(p.podstawy, ",")});
        SCOPED_TRACE(polacz(argumenty, " "));
        const fs::path cel = p.do_katalogu ? praca() / "arkusz" : praca();
        if (p.do_katalogu) {
            // zapisz does not create the target folder and reports a missing one as an error, so
            // it has to exist before the command runs.
            fs::create_directory(cel);
            argumenty.insert(argumenty.end(), {"--katalog", "arkusz"});
        }

        // Without arguments the program starts the browser, which takes the keys from standard
        // input.
        const Przebieg ekran = uruchom_program({}, przegladarka, klawisze(p));
        ASSERT_EQ(ekran.kod, 0) << ekran.bledy;
        const Przebieg polecenie = uruchom(argumenty);
        ASSERT_EQ(polecenie.kod, 0) << polecenie.bledy;
        EXPECT_EQ(polecenie.bledy, "");

        const std::map<std::string, std::string> z_ekranu = pliki(przegladarka);
        // Two triangles give one file and one triangle with bases gives three. Without this count,
        // two empty folders would compare equal.
        ASSERT_EQ(z_ekranu.size(), p.podstawy.empty() ? 1u : 3u);
        EXPECT_EQ(pliki(cel), z_ekranu);
        std::set<std::string> wypisane;
        for (const std::string& linia : linie(polecenie.wyjscie))
            wypisane.insert(linia);
        std::set<std::string> nazwy;
        for (const auto& [nazwa, tresc] : z_ekranu) {
            nazwy.insert(nazwa);
            EXPECT_EQ(wspolne::sprawdz_xml(cel / nazwa), "") << nazwa;
        }
        EXPECT_EQ(wypisane, nazwy);
        // The set comparison ignores repeats, so the count is what reveals a name printed twice.
        EXPECT_EQ(linie(polecenie.wyjscie).size(), nazwy.size());
        // Both folders are emptied for the next row, whose comparison covers everything found in
        // them.
        for (const std::string& nazwa : nazwy) {
            fs::remove(przegladarka / nazwa);
            fs::remove(cel / nazwa);
        }
        // Removes the target folder, which is empty by now. In rows that did not create it, the
        // call finds nothing and returns false.
        fs::remove(praca() / "arkusz");
    }
}

// The README's example from the shipped catalogue: the files byte for byte as
// in tests/wzorce/readme/, named in the order they are written.
TEST_F(Polecenia, ZapiszPiszePlikiPrzykladuZReadme)
{
    const struct {
        std::vector<std::string> argumenty;
        std::vector<std::string> pliki;
    } przypadki[] = {
        {{"zapisz", "57", "312"}, {"trojkat_57_312.zir"}},
        {{"zapisz", "57", "--podstawy", "4,4,6"},
         {"trojkat_57_trapez.zir", "trapezy_prostok_od_trojk_57.zir", "rownolegl_od_trojk_57.zir"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg w = uruchom(p.argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        EXPECT_EQ(w.wyjscie, polacz(p.pliki, "\n") + "\n");
        std::map<std::string, std::string> wzorce;
        for (const std::string& nazwa : p.pliki)
            wzorce[nazwa] = wspolne::wzorzec("readme/" + nazwa);
        // Comparing the whole folder with the golden files also catches a file that was written
        // but not expected.
        EXPECT_EQ(pliki(praca()), wzorce);
        for (const std::string& nazwa : p.pliki)
            fs::remove(praca() / nazwa);
    }
}

// The pictures come from the extensions' program, which trojkaty starts:
// the names of the save's files with .svg, each an SVG page whose labels are
// text; rysuj N draws one triangle. The drawing itself is tested with the figures.
TEST_F(Polecenia, RysujPiszeObrazekKazdejKonstrukcji)
{
    // The expected label comes from the test model. For 57 with bases 4, 4, 6 the first picture is
    // a trapezium whose lower base is the triangle's side plus the first upper one, 63 + 4 = 67,
    // so it must carry "a = 67".
    const struct {
        std::vector<std::string> argumenty;
        std::string folder;
        std::string nazwy;
        std::string napis;  // a label of the first picture, from the test model
    } przypadki[] = {
        {{"rysuj", "57", "312"}, "", "trojkat_57_312.svg\n", "a2 = " + std::to_string(wspolne::trojkat(312).a2)},
        {{"rysuj", "57", "--podstawy", "4,4,6", "--katalog", "arkusz"},
         "arkusz",
         "trojkat_57_trapez.svg\ntrapezy_prostok_od_trojk_57.svg\nrownolegl_od_trojk_57.svg\n",
         "a = " + std::to_string(wspolne::trojkat(57).a() + 4)},
        {{"rysuj", "973", "--skala", "0.25"},
         "",
         "trojkat_973.svg\n",
         "c = " + std::to_string(wspolne::trojkat(973).c())},
    };
    fs::create_directory(praca() / "arkusz");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg w = uruchom(p.argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        EXPECT_EQ(w.wyjscie, p.nazwy);
        for (const std::string& nazwa : linie(w.wyjscie)) {
            const fs::path plik = praca() / p.folder / nazwa;
            EXPECT_EQ(wspolne::bledy_xml(plik), "");
            EXPECT_EQ(wspolne::xpath(plik, "namespace-uri(/*)"), "http://www.w3.org/2000/svg");
            EXPECT_EQ(wspolne::xpath(plik, "local-name(/*)"), "svg");
            // A drawing command must leave only the picture and not the .zir file of the same
            // construction.
            EXPECT_FALSE(fs::exists(fs::path(plik).replace_extension(".zir")));
        }
        const fs::path pierwszy = praca() / p.folder / linie(w.wyjscie).front();
        // SVG elements belong to a namespace, and a plain element name in XPath would not match
        // them, so the test goes by local-name. The count must be exactly 1, so a label drawn
        // twice fails as well.
        EXPECT_EQ(wspolne::xpath(pierwszy, "count(//*[local-name()=\"text\" and .=\"" + p.napis + "\"])"), "1");
    }
}

// A picture can only put a text where the construction says it hangs: each
// text element carries the anchor its .zir line names.
TEST(KonstrukcjeDoRysunku, TekstyMajaKotwiceZPlikuZir)
{
    // The catalogue has to be loaded without an error before the constructions are built from it.
    ASSERT_EQ(katalog_programu().blad, "");
    const Katalog& katalog = katalog_programu().katalog;
    // The raw string uses the delimiter re because the pattern contains a closing bracket followed
    // by a quote, which would end an ordinary raw string early. The two groups capture the x and y
    // of the anchor.
    const std::regex kotwica(R"re(^<Text name="Text\d\d" +x="([-0-9.]+)" y="([-0-9.]+)">)re");
    for (const Zapis& z : {DWA_TROJKATY, TROJKAT_57}) {
        for (const Konstrukcja& k : konstrukcje(katalog, z)) {
            SCOPED_TRACE(k.nazwa_pliku);
            std::vector<std::pair<double, double>> z_pliku;
            for (const std::string& linia : linie(tresc_zir(k))) {
                std::smatch m;
                if (std::regex_search(linia, m, kotwica))
                    z_pliku.emplace_back(std::stod(m[1]), std::stod(m[2]));
            }
            std::vector<std::pair<double, double>> z_elementow;
            for (const Element& e : k.elementy) {
                if (e.rodzaj == Element::Rodzaj::tekst)
                    z_elementow.emplace_back(e.x, e.y);
            }
            // Two empty lists would be equal, for example if the pattern stopped matching and no
            // text elements were produced, so a minimum number is required first.
            EXPECT_GE(z_elementow.size(), 8u);
            // The lists are compared in order and without tolerance, so the coordinates read back
            // from the file's text must be the very values held by the elements.
            EXPECT_EQ(z_elementow, z_pliku);
        }
    }
}

// One refused command. kod is 2 for wrong arguments and 1 when a file cannot be written.
// w_komunikacie is only a part of the expected message, so the rest of the wording may change.
struct ZlePolecenie {
    std::vector<std::string> argumenty;
    int kod;
    std::string w_komunikacie;
};

// Every way of getting the arguments wrong, and the files that cannot be read
// or written: one line on standard error, nothing on standard output, no file.
TEST_F(Polecenia, BledneArgumentyIBledyPlikow)
{
    // The rows with --podstawy show how the list is split: "1,,3" has an empty second base, not
    // two bases, and four values are counted and refused. The escape byte in one unknown option
    // must come back as a question mark, so an argument cannot send control sequences to the
    // terminal through the message.
    const ZlePolecenie przypadki[] = {
        {{"nieznane"}, 2, "Nieznane polecenie \"nieznane\""},
        {{"--nieznana"}, 2, "Nieznana opcja"},
        {{"--version", "lista"}, 2, "--version"},
        {{"lista", "0"}, 2, "poza zakresem 1..973"},
        {{"lista", "974"}, 2, "poza zakresem 1..973"},
        {{"lista", "-5"}, 2, "poza zakresem 1..973"},
        {{"lista", "99999999999"}, 2, "poza zakresem 1..973"},
        {{"lista", "abc"}, 2, "Nieprawidlowy numer trojkata \"abc\""},
        {{"lista", "5x"}, 2, "Nieprawidlowy numer"},
        {{"lista", "5", "3"}, 2, "OD (5) wieksze niz DO (3)"},
        {{"lista", "1", "2", "3"}, 2, "Za duzo argumentow"},
        {{"lista", "--format"}, 2, "Brak wartosci opcji --format"},
        {{"lista", "--format="}, 2, "Brak wartosci opcji --format"},
        {{"lista", "--format", "xml"}, 2, "Nieznany format \"xml\""},
        {{"lista", "--format=csv", "--format=json"}, 2, "wiecej niz raz"},
        {{"lista", "--bok", "5"}, 2, "nie dotyczy polecenia lista"},
        {{"lista", "--\x1b[2J"}, 2, "Nieznana opcja \"--?[2J\""},
        {{"szukaj", "--bok"}, 2, "Brak wartosci opcji --bok"},
        {{"szukaj", "--bok", "x"}, 2, "Nieprawidlowa wartosc opcji --bok"},
        {{"szukaj", "--pole", "5.5"}, 2, "Nieprawidlowa wartosc opcji --pole"},
        {{"szukaj", "--obwod", "99999999999"}, 2, "Nieprawidlowa wartosc opcji --obwod"},
        {{"szukaj", "--rownoramienny=tak"}, 2, "nie przyjmuje wartosci"},
        {{"szukaj", "7"}, 2, "nie przyjmuje argumentu"},
        {{"szukaj", "--podstawy", "1,2,3"}, 2, "nie dotyczy polecenia szukaj"},
        {{"zapisz"}, 2, "dwoch numerow"},
        {{"zapisz", "1"}, 2, "dwoch numerow"},
        {{"zapisz", "1", "2", "3"}, 2, "dwoch numerow"},
        {{"zapisz", "5", "5"}, 2, "musza byc rozne"},
        {{"zapisz", "1", "974"}, 2, "poza zakresem"},
        {{"zapisz", "1", "2", "--podstawy", "1,2,3"}, 2, "jeden numer"},
        {{"zapisz", "1", "--podstawy", "1,2"}, 2, "trzech podstaw G1,G2,G3, podano 2"},
        {{"zapisz", "1", "--podstawy", "1,2,3,4"}, 2, "podano 4"},
        {{"zapisz", "1", "--podstawy", "1,,3"}, 2, "Nieprawidlowa podstawa \"\""},
        {{"zapisz", "1", "--podstawy", "1,b,3"}, 2, "Nieprawidlowa podstawa \"b\""},
        {{"zapisz", "1", "--podstawy", "2147483647,0,0"}, 2, "Gorna podstawa 2147483647"},
        {{"zapisz", "1", "--podstawy", "0,0,-2147483648"}, 2, "Gorna podstawa -2147483648"},
        {{"zapisz", "1", "2", "--katalog"}, 2, "Brak wartosci opcji --katalog"},
        {{"zapisz", "1", "2", "--format", "csv"}, 2, "nie dotyczy polecenia zapisz"},
        {{"rysuj", "0", "1"}, 2, "poza zakresem"},
        {{"rysuj", "1", "--podstawy", "1,2"}, 2, "podano 2"},
        {{"rysuj"}, 2, "numeru trojkata N, dwoch numerow N1 N2"},
        {{"rysuj", "1", "2", "3"}, 2, "numeru trojkata N, dwoch numerow N1 N2"},
        {{"rysuj", "57", "--podstawy", "4,-1,6"},
         2,
         "Gorna podstawa -1 trapezu prostokatnego z ramieniem z lewej strony jest ujemna"},
        {{"rysuj", "57", "--skala", "5"},
         2,
         "w skali 5 mm na jednostke nie miesci sie na stronie A4 (najwieksza skala: "},
        {{"rysuj", "57", "--skala", "0"}, 2, "Nieprawidlowa skala \"0\""},
        {{"rysuj", "57", "--skala", "-1"}, 2, "Nieprawidlowa skala \"-1\""},
        {{"rysuj", "57", "--skala", "nan"}, 2, "Nieprawidlowa skala \"nan\""},
        {{"rysuj", "57", "--skala", "1,5"}, 2, "Nieprawidlowa skala \"1,5\""},
        {{"rysuj", "57", "--skala", "1", "--skala", "2"}, 2, "wiecej niz raz"},
        {{"zapisz", "57", "312", "--skala", "1"}, 2, "nie dotyczy polecenia zapisz"},
        {{"zapisz", "1", "2", "--katalog", "brak"},
         1,
         "Nie zapisano pliku brak/trojkat_1_2.zir: nie ma takiego katalogu"},
        {{"zapisz", "1", "2", "--katalog", "zajete"},
         1,
         "Nie zapisano pliku zajete/trojkat_1_2.zir: istnieje katalog o tej nazwie"},
        {{"rysuj", "1", "2", "--katalog", "zajete"}, 1, "Nie zapisano pliku zajete/trojkat_1_2.svg"},
    };
    // Folders standing where the files should go.
    fs::create_directories(praca() / "zajete" / "trojkat_1_2.zir");
    // A file cannot be written over a folder of the same name, so this makes the write fail
    // whatever rights the user running the tests has.
    fs::create_directories(praca() / "zajete" / "trojkat_1_2.svg");
    for (const ZlePolecenie& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg w = uruchom(p.argumenty);
        EXPECT_EQ(w.kod, p.kod);
        EXPECT_EQ(w.wyjscie, "");
        EXPECT_NE(w.bledy.find(p.w_komunikacie), std::string::npos) << w.bledy;
        // Exactly one newline, together with the check that it is the last character, means that
        // the message is a single complete line.
        EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << w.bledy;
        EXPECT_EQ(w.bledy.back(), '\n');
        // Only printable ASCII and the newline may appear, even where the message quotes an
        // argument that contains other bytes.
        EXPECT_TRUE(std::all_of(w.bledy.begin(), w.bledy.end(), [](char c) {
            return c == '\n' || (c >= 32 && c < 127);
        })) << w.bledy;
        // Looks at the whole folder after every refused command, so a partly written or temporary
        // file left behind fails the test. The two prepared subfolders have to be still there,
        // seen as names with empty content.
        EXPECT_EQ(pliki(praca()), (std::map<std::string, std::string>{{"zajete", ""}}));
        EXPECT_EQ(pliki(praca() / "zajete"),
                  (std::map<std::string, std::string>{{"trojkat_1_2.svg", ""}, {"trojkat_1_2.zir", ""}}));
    }
}

TEST_F(Polecenia, KatalogZFolderuRoboczegoMaPierwszenstwo)
{
    // A broken Dane/ here is reported, even where an installed catalogue exists.
    fs::remove(praca() / "Dane" / "wys_ha.txt");
    // One command of each kind that reads the catalogue: list, search and save. Only the first
    // entry spells out its type, and the element type of the list is deduced from it.
    for (const std::vector<std::string>& argumenty :
         {std::vector<std::string>{"lista", "1", "1"}, {"szukaj", "--ha", "4"}, {"zapisz", "1", "2"}}) {
        const Przebieg w = uruchom(argumenty);
        EXPECT_EQ(w.kod, 1);
        EXPECT_EQ(w.wyjscie, "");
        EXPECT_NE(w.bledy.find("Dane/wys_ha.txt"), std::string::npos) << w.bledy;
        // zapisz must fail before it writes anything, so the folder has no entry besides Dane.
        EXPECT_EQ(pliki(praca()), (std::map<std::string, std::string>{}));
    }
}

TEST_F(Polecenia, WyjscieKtoregoNieDaSieZapisac)
{
    // Short outputs are tested beside the long list because text that fits in a buffer reaches the
    // system only when it is flushed. A failure at that point is missed unless the program checks
    // for it.
    const std::vector<std::string> polecenia[] = {
        {"lista"}, {"lista", "1", "1"}, {"--help"}, {"--version"}, {"szukaj", "--bok", "5", "--format", "json"}};
    for (const Wyjscie wyjscie : {Wyjscie::zamkniete, Wyjscie::potok_bez_czytelnika, Wyjscie::pelne}) {
        for (const std::vector<std::string>& argumenty : polecenia) {
            SCOPED_TRACE(polacz(argumenty, " ") + ", output " + std::to_string(static_cast<int>(wyjscie)));
            // The three outputs fail in different ways, but the program must treat them alike:
            // status 1 and one message that starts with the same words. For the pipe this also
            // means ending normally instead of being stopped by the signal for a missing reader.
            const Przebieg w = uruchom(argumenty, "", wyjscie);
            EXPECT_EQ(w.kod, 1);
            EXPECT_EQ(w.bledy.rfind("Nie mozna wypisac wyniku: ", 0), 0u) << w.bledy;
            EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << w.bledy;
        }
    }
}

TEST_F(Polecenia, PomocIWersja)
{
    // A request for help takes precedence over the checks of the command it follows: zapisz -h
    // succeeds, although zapisz without numbers is an error.
    for (const std::vector<std::string>& argumenty :
         {std::vector<std::string>{"--help"}, {"-h"}, {"lista", "--help"}, {"zapisz", "-h"}}) {
        const Przebieg w = uruchom(argumenty);
        EXPECT_EQ(w.kod, 0);
        EXPECT_EQ(w.bledy, "");
        for (const char* slowo :
             {"lista", "szukaj", "zapisz", "rysuj", "--format", "--bok", "--ha", "--obwod", "--pole", "--rownoramienny",
              "--prostokatny", "--calkowite-wysokosci", "--podstawy", "--katalog", "--skala", "--version"})
            EXPECT_NE(w.wyjscie.find(slowo), std::string::npos) << slowo;
    }
    const Przebieg wersja = uruchom({"--version"});
    EXPECT_EQ(wersja.kod, 0);
    EXPECT_EQ(linie(wersja.wyjscie).size(), 1u);
    // Only the start is fixed, so the test does not have to change with the version number.
    EXPECT_EQ(wersja.wyjscie.rfind("trojkaty ", 0), 0u);
}

// The program copied alone, without its extensions' program: the commands
// that need them say so in one line instead of failing some other way.
TEST_F(Polecenia, BezRozszerzenPolecenieMowiCzegoBrakuje)
{
    // A separate folder that holds just the program and the three catalogue files. The program
    // must look for its companion beside itself and find none.
    const fs::path sam = praca() / "sam";
    fs::create_directories(sam / "Dane");
    fs::copy_file(PROGRAM, sam / "trojkaty");
    for (const char* plik : {"bok_a1.txt", "bok_a2.txt", "wys_ha.txt"})
        fs::copy_file(praca() / "Dane" / plik, sam / "Dane" / plik);
    // Calls wykonaj directly because the helper used by the other tests would put the original
    // program in front of the arguments instead of this copy.
    const Przebieg w = wspolne::wykonaj({(sam / "trojkaty").string(), "rysuj", "1", "2"}, sam, "");
    EXPECT_EQ(w.kod, 2);
    EXPECT_EQ(w.wyjscie, "");
    EXPECT_EQ(w.bledy, "Polecenie rysuj jest niedostepne: program zbudowano bez bibliotek cairo i pango\n");
    EXPECT_FALSE(fs::exists(sam / "trojkat_1_2.svg"));
    // The browser's own commands still work there.
    EXPECT_EQ(wspolne::wykonaj({(sam / "trojkaty").string(), "lista", "1", "1"}, sam, "").kod, 0);
}

}  // namespace
