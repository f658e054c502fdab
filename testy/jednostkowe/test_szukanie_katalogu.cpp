// Where the catalogue is looked for when no folder is named: a search that
// finds no whole catalogue names every place in order and what it lacked,
// and all the programs look in the same places.
#include "wspolne.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path RYSUNKI = fs::path(PROGRAM).parent_path() / "trojkaty-rysunki";
const fs::path ROZSZERZENIA = fs::path(PROGRAM).parent_path() / "trojkaty-rozszerzenia";

class SzukanieKatalogu : public wspolne::FolderTymczasowy {
protected:
    // The program copied into a prefix of its own, its catalogue not installed.
    void SetUp() override
    {
        fs::create_directories(prefiks() / "bin");
        fs::create_directories(praca());
        fs::copy_file(PROGRAM, prefiks() / "bin" / "trojkaty");
    }

    fs::path prefiks() const { return folder() / "prefiks"; }
    fs::path praca() const { return folder() / "praca"; }
    fs::path zainstalowany() const { return prefiks() / "share" / "trojkaty" / "Dane"; }

    // Only some of the shipped files in `cel`.
    static void niektore(const fs::path& cel, const std::vector<const char*>& nazwy)
    {
        fs::create_directories(cel);
        for (const char* nazwa : nazwy)
            fs::copy_file(fs::path(ZRODLA) / "Dane" / nazwa, cel / nazwa);
    }

    // Runs `program argumenty` in praca() without TROJKATY_DANE.
    static wspolne::Przebieg uruchom(const fs::path& program, const std::vector<std::string>& argumenty,
                                     const fs::path& gdzie)
    {
        std::vector<std::string> argv = {"env", "-u", "TROJKATY_DANE", program.string()};
        argv.insert(argv.end(), argumenty.begin(), argumenty.end());
        return wspolne::wykonaj(argv, gdzie);
    }
};

std::string komunikat(const std::string& tutaj, const fs::path& zainstalowany, const std::string& tam)
{
    return "Nie znaleziono katalogu trojkatow; szukano kolejno: --dane (nie podano), TROJKATY_DANE (nie "
           "ustawiono), Dane w biezacym folderze ("
        + tutaj + "), " + zainstalowany.string() + " (" + tam + ")\n";
}

TEST_F(SzukanieKatalogu, BrakKataloguNazywaKazdeMiejsceICzegoBrakowalo)
{
    const struct {
        const char* opis;
        std::function<void()> przygotuj;
        std::string tutaj;
        std::string tam;
    } przypadki[] = {
        {"nothing anywhere", [] {}, "nie ma takiego folderu", "nie ma takiego folderu"},
        {"two files here, one installed",
         [&] {
             niektore(praca() / "Dane", {"bok_a1.txt", "bok_a2.txt"});
             niektore(zainstalowany(), {"bok_a2.txt"});
         },
         "brak pliku wys_ha.txt", "brak plikow bok_a1.txt, wys_ha.txt"},
        {"an empty Dane here, the installed one a file",
         [&] {
             fs::create_directories(praca() / "Dane");
             fs::create_directories(zainstalowany().parent_path());
             wspolne::zapisz(zainstalowany(), "");
         },
         "brak plikow bok_a1.txt, bok_a2.txt, wys_ha.txt", "to nie jest folder"},
        {"Dane here a file", [&] { wspolne::zapisz(praca() / "Dane", ""); }, "to nie jest folder",
         "nie ma takiego folderu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(praca() / "Dane");
        fs::remove_all(prefiks() / "share");
        p.przygotuj();
        for (const std::vector<std::string>& argumenty :
             {std::vector<std::string>{"lista", "1", "1"}, std::vector<std::string>{"szukaj", "--bok", "5"}}) {
            const wspolne::Przebieg w = uruchom(prefiks() / "bin" / "trojkaty", argumenty, praca());
            EXPECT_EQ(w.kod, 1);
            EXPECT_EQ(w.wyjscie, "");
            EXPECT_EQ(w.bledy, komunikat(p.tutaj, zainstalowany(), p.tam));
        }
    }
}

// The browser, the command line and the extensions' programs (handed over, or
// run themselves) look in the same places: in the build folder, where all
// stand side by side, and installed, where the extensions' programs are in
// libexec. Each command handed over reaches the program that has it: another
// would answer that it was built without the libraries.
TEST_F(SzukanieKatalogu, WszystkieProgramySzukajaWTychSamychMiejscach)
{
    if (!fs::exists(RYSUNKI) || !fs::exists(ROZSZERZENIA))
        GTEST_SKIP() << "built without the extensions' programs";
    const fs::path libexec = prefiks() / "libexec" / "trojkaty";
    fs::create_directories(libexec);
    fs::copy_file(RYSUNKI, libexec / "trojkaty-rysunki");
    const struct {
        const char* opis;
        fs::path glowny;
        fs::path rysunki;
        fs::path rozszerzenia;
    } uklady[] = {
        {"the build folder", PROGRAM, RYSUNKI, ROZSZERZENIA},
        {"installed", prefiks() / "bin" / "trojkaty", libexec / "trojkaty-rysunki", libexec / "trojkaty-rozszerzenia"},
    };
    for (const auto& u : uklady) {
        SCOPED_TRACE(u.opis);
        const std::string oczekiwany =
            komunikat("nie ma takiego folderu", u.glowny.parent_path().parent_path() / "share" / "trojkaty" / "Dane",
                      "nie ma takiego folderu");
        std::vector<wspolne::Przebieg> wyniki = {
            uruchom(u.glowny, {}, praca()),
            uruchom(u.glowny, {"lista", "1"}, praca()),
            uruchom(u.glowny, {"rysuj", "1"}, praca()),
            uruchom(u.glowny, {"arkusz"}, praca()),
            uruchom(u.rysunki, {"rysuj", "1"}, praca()),
            uruchom(u.rysunki, {"arkusz"}, praca()),
        };
        // Installed, the drawings have needed no more than their own program.
        if (!fs::exists(u.rozszerzenia))
            fs::copy_file(ROZSZERZENIA, u.rozszerzenia);
        wyniki.push_back(uruchom(u.glowny, {"zapisz", "1", "--format", "ggb"}, praca()));
        wyniki.push_back(uruchom(u.rozszerzenia, {"rysuj", "1"}, praca()));
        wyniki.push_back(uruchom(u.rozszerzenia, {"zapisz", "1", "--format", "ggb"}, praca()));
        for (const wspolne::Przebieg& w : wyniki) {
            EXPECT_EQ(w.kod, 1);
            EXPECT_EQ(w.bledy, oczekiwany);
        }
        EXPECT_TRUE(fs::is_empty(praca()));
    }
}

// A name given with --dane or TROJKATY_DANE is read as it is: the file missing
// there is named, no search is reported.
TEST_F(SzukanieKatalogu, PodanyFolderNazywaBrakujacyPlik)
{
    niektore(praca() / "moje", {"bok_a1.txt"});
    const wspolne::Przebieg z_opcji = uruchom(prefiks() / "bin" / "trojkaty", {"lista", "--dane", "moje"}, praca());
    EXPECT_EQ(z_opcji.kod, 1);
    EXPECT_EQ(z_opcji.bledy.rfind("Blad w pliku moje/bok_a2.txt: nie mozna otworzyc pliku", 0), 0u) << z_opcji.bledy;
    const wspolne::Przebieg ze_srodowiska =
        wspolne::wykonaj({"env", "TROJKATY_DANE=moje", (prefiks() / "bin" / "trojkaty").string(), "lista"}, praca());
    EXPECT_EQ(ze_srodowiska.bledy, z_opcji.bledy);
}

// A catalogue saved with a byte order mark is read as the same catalogue.
TEST_F(SzukanieKatalogu, KatalogZeZnacznikiemBomJestCzytany)
{
    fs::create_directories(praca() / "Dane");
    for (const char* nazwa : wspolne::NAZWY_PLIKOW)
        wspolne::zapisz(praca() / "Dane" / nazwa, "\xEF\xBB\xBF" + wspolne::czytaj(fs::path(ZRODLA) / "Dane" / nazwa));
    const wspolne::Przebieg z_bom = uruchom(PROGRAM, {"lista", "--format", "csv"}, praca());
    const wspolne::Przebieg wzor = uruchom(PROGRAM, {"lista", "--format", "csv", "--dane", ZRODLA "/Dane"}, praca());
    EXPECT_EQ(z_bom.kod, 0) << z_bom.bledy;
    EXPECT_EQ(z_bom.wyjscie, wzor.wyjscie);
}

}  // namespace
