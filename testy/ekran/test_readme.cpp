// The README shows two screens as text. They are captured here from the real program, so
// the README cannot drift from what the program draws.
//
// The blocks in README.md are written by this test: run it once with AKTUALIZUJ_README=1
// (e.g. `AKTUALIZUJ_README=1 build/testuj/zwykla/testy/testy_ekranu --gtest_filter='EkranyWReadme.*'`)
// and it replaces what lies between the marker comments instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "widok.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReadme = fs::path(ZRODLA) / "README.md";

class EkranyWReadme : public ::testing::Test {
protected:
    void SetUp() override
    {
        t_.start(PROGRAM, {}, katalog_.opcje());
        // The menu comes last; the quiet wait lets the memory lines below it follow.
        ASSERT_TRUE(t_.wait_for(70, 10, MENU_KONIEC)) << t_.dump();
        ASSERT_TRUE(t_.wait_quiet()) << t_.dump();
    }

    // Typed at a prompt: the digits echo after it, Enter ends the line.
    void wpisz_po(int kolumna, int rzad, std::string_view zacheta, const std::string& liczba)
    {
        ASSERT_TRUE(t_.wait_for(kolumna, rzad, zacheta)) << t_.dump();
        ASSERT_TRUE(t_.send(liczba + "\r"));
    }

    // Rows as a reader sees them: trailing blanks and trailing empty rows left out.
    std::string ekran() const
    {
        int ostatni = t_.rows();
        while (ostatni > 0 && t_.row(ostatni).empty())
            --ostatni;
        std::string wynik;
        for (int r = 1; r <= ostatni; ++r)
            wynik += (r > 1 ? "\n" : "") + t_.row(r);
        return wynik;
    }

    void koniec()
    {
        ASSERT_TRUE(t_.send("K"));
        ASSERT_TRUE(t_.wait_exit()) << t_.dump();
        EXPECT_EQ(t_.exit_code(), 0);
    }

    FolderZKatalogiem katalog_;  // declared first: outlives the program
    Terminal t_;
};

std::string blok(const std::string& ekran)
{
    return "\n```text\n" + ekran + "\n```\n";
}

// Compares the README block between the markers with `ekran`, or rewrites it on request.
void porownaj_z_readme(const std::string& nazwa, const std::string& ekran)
{
    std::string readme = wspolne::czytaj(kReadme);
    const std::string poczatek = "<!-- ekran: " + nazwa + " -->";
    const std::string koniec = "<!-- /ekran: " + nazwa + " -->";
    const std::size_t od = readme.find(poczatek);
    const std::size_t po = readme.find(koniec);
    ASSERT_TRUE(od != std::string::npos && po != std::string::npos && od < po)
        << kReadme << " has no pair of markers " << poczatek << " ... " << koniec;
    const std::size_t wnetrze = od + poczatek.size();
    const std::string w_readme = readme.substr(wnetrze, po - wnetrze);
    const char* aktualizuj = std::getenv("AKTUALIZUJ_README");
    if (aktualizuj != nullptr && std::string_view(aktualizuj) == "1") {
        readme.replace(wnetrze, po - wnetrze, blok(ekran));
        std::ofstream wy(kReadme, std::ios::binary);
        wy << readme;
        ASSERT_TRUE(wy.flush()) << "cannot write " << kReadme;
        return;
    }
    // gtest prints both blocks as text and their diff.
    EXPECT_EQ(w_readme, blok(ekran)) << "README block '" << nazwa
                                     << "' (first) differs from the screen (second); if the change"
                                     << " is meant, run again with AKTUALIZUJ_README=1 to rewrite the block.";
}

TEST_F(EkranyWReadme, PierwszaStronaListy)
{
    porownaj_z_readme("lista", ekran());
    koniec();
}

TEST_F(EkranyWReadme, EkranZapisuTrzechFigur)
{
    ASSERT_TRUE(t_.send("R"));
    ASSERT_NO_FATAL_FAILURE(wpisz_po(70, 14, ZACHETA_NUMERU, "57"));
    // Triangle 57 is second on its page.
    ASSERT_TRUE(t_.wait_for(2, 8, "57)*")) << t_.dump();
    ASSERT_TRUE(t_.wait_for(70, 14, "3/1/2")) << t_.dump();
    ASSERT_TRUE(t_.send("3"));
    ASSERT_TRUE(t_.wait_for(70, 21, "Zapamietany nr 3: 57")) << t_.dump();
    ASSERT_TRUE(t_.send("Z"));
    ASSERT_NO_FATAL_FAILURE(wpisz_po(2, 11, ZACHETA_PODSTAWY, "4"));
    ASSERT_NO_FATAL_FAILURE(wpisz_po(2, 13, ZACHETA_PODSTAWY, "4"));
    ASSERT_NO_FATAL_FAILURE(wpisz_po(2, 15, ZACHETA_PODSTAWY, "6"));
    ASSERT_TRUE(t_.wait_for(70, 9, "N - nie zapisuj i pokaz liste")) << t_.dump();
    ASSERT_TRUE(t_.wait_quiet()) << t_.dump();
    porownaj_z_readme("zapis", ekran());
    koniec();
}

}  // namespace
