// The README's command-line examples ("$ command" lines and the output under
// each) run in a fresh folder with the shipped catalogue and compared with
// what the programs really print, so the README cannot drift from them.
#include "wspolne.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Przyklad {
    std::string polecenie;
    std::string wyjscie;  // standard output and errors, as a terminal shows them
};

// Every block indented by four spaces whose lines start with "$ ".
std::vector<Przyklad> przyklady(const std::string& readme)
{
    std::vector<Przyklad> wynik;
    bool w_przykladzie = false;
    for (const std::string& linia : wspolne::linie(readme)) {
        const bool wciety = linia.rfind("    ", 0) == 0;
        if (wciety && linia.rfind("    $ ", 0) == 0) {
            wynik.push_back({linia.substr(6), ""});
            w_przykladzie = true;
        } else if (wciety && w_przykladzie) {
            wynik.back().wyjscie += linia.substr(4) + "\n";
        } else {
            w_przykladzie = false;
        }
    }
    return wynik;
}

std::string w_apostrofach(const std::string& tekst)
{
    std::string wynik = "'";
    for (const char c : tekst)
        wynik += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return wynik + "'";
}

TEST(PrzykladyWReadme, WypisujaTyleCoProgram)
{
    const std::vector<Przyklad> wszystkie = przyklady(wspolne::czytaj(fs::path(ZRODLA) / "README.md"));
    ASSERT_GE(wszystkie.size(), 10u);
    const fs::path budowa = fs::path(PROGRAM).parent_path();
    if (!fs::exists(budowa / "trojkaty-rysunki") || !fs::exists(budowa / "trojkaty-rozszerzenia"))
        GTEST_SKIP() << "the examples draw and write .ggb files: built without the extensions";
    if (wspolne::uruchom("command -v pdftoppm >/dev/null").second != 0)
        GTEST_SKIP() << "pdftoppm missing (narzedzia/testuj.sh installs poppler-utils)";
    const wspolne::Folder folder;
    folder.skopiuj_katalog();
    // One shell runs them in turn, as typed: `echo $?` sees the status before it.
    std::string skrypt = "cd " + w_apostrofach(folder.sciezka().string())
        + " && export PATH=" + w_apostrofach(budowa.string()) + ":\"$PATH\"; unset TROJKATY_DANE; s=0\n";
    for (const Przyklad& p : wszystkie)
        skrypt += "printf '@@\\n'; (exit $s); " + p.polecenie + " 2>&1; s=$?\n";
    const auto [wyjscie, kod] = wspolne::uruchom("bash -c " + w_apostrofach(skrypt));
    std::vector<std::string> czesci;
    for (const std::string& linia : wspolne::linie(wyjscie)) {
        if (linia == "@@")
            czesci.emplace_back();
        else if (!czesci.empty())
            czesci.back() += linia + "\n";
    }
    ASSERT_EQ(czesci.size(), wszystkie.size()) << wyjscie;
    for (std::size_t i = 0; i < wszystkie.size(); ++i)
        EXPECT_EQ(czesci[i], wszystkie[i].wyjscie) << "$ " << wszystkie[i].polecenie;
}

}  // namespace
