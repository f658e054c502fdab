// The save screen as the user sees it: the remembered triangles, the trapezoid
// bases, the save menu, the files that P leaves in the working directory, and
// what the screen says when a file cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <termios.h>
#include <unistd.h>

#include "widok.h"

namespace {

namespace fs = std::filesystem;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;
using wspolne::Trojkat;
using wspolne::trojkat;

// The tests compare the "=" underline in row 2 with the heading's length: 28 characters for this
// one, 49 for the next. Changing a heading means changing the matching count in the tests.
const std::string NAGLOWEK_DWOCH = "ZAPAMIETANIE DWOCH TROJKATOW";
const std::string NAGLOWEK_TRZECH = "ZAPAMIETANIE TROJKATA, TRAPEZOW I ROWNOLEGLOBOKOW";
// Stands two rows below the last error line. The errors start in row 17, so one failed file puts
// it in row 19 and three failed files in row 21.
const std::string PROSBA_O_KLAWISZ = "Nacisnij dowolny klawisz, aby wrocic do listy.";
// Listed in the order the program asks for the bases, so index i also picks the typed base and the
// title's row, 10 + 2 * i.
const std::array<std::string, 3> TYTULY_TRAPEZOW{
    "TRAPEZ ROZNORAMIENNY",
    "TRAPEZ PROSTOKATNY (z ramieniem z lewej strony)",
    "TRAPEZ PROSTOKATNY (z ramieniem z prawej strony)",
};
const std::string LEWA_STRZALKA = "\x1b[D";  // its second code is that of K

// ---- What the screen must show ----

// The save screen's number column: no current or memory marker.
Napis numer_zapisu(int numer, int w)
{
    // The blank after the bracket is the cell where the list puts "*" for the current triangle.
    // sprawdz_napisy also wants the next cell blank, so a leftover marker in either cell fails.
    return {1, w, " " + liczba(numer) + ") "};
}

// P and N end in a blank, which is compared too. The waits for the N line leave that blank out.
std::vector<Napis> menu_zapisu()
{
    return {
        {70, 5, "K - koniec programu"},
        {70, 7, "P - zapisz plik i pokaz liste "},
        {70, 9, "N - nie zapisuj i pokaz liste "},
    };
}

std::string blad_zapisu(const std::string& plik, const std::string& powod)
{
    // For example "Nie zapisano pliku trojkat_7_312.zir: brak uprawnien do zapisu w katalogu".
    return "Nie zapisano pliku " + plik + ": " + powod;
}

// ---- Files ----

void sprawdz_linie(const fs::path& plik, const std::vector<std::string>& oczekiwane)
{
    // Whole lines must be equal, but their order, repeats and any further lines in the file are
    // not checked. EXPECT lets one run report all the missing lines.
    const std::vector<std::string> jest = wspolne::linie(wspolne::czytaj(plik));
    for (const std::string& linia : oczekiwane)
        EXPECT_NE(std::find(jest.begin(), jest.end(), linia), jest.end())
            << "no line\n  " << linia << "\nin " << plik << ":\n"
            << wspolne::czytaj(plik);
}

// The opening of each Text element, as the construction files write it.
std::string tekst(const std::string& nazwa)
{
    // Some entries have one blank before x and some two. Lines are compared exactly, so this
    // spacing is part of the expected format and must not be evened out.
    static const std::vector<std::pair<std::string, std::string>> kotwice{
        {"Text10", " x=\"-7.5\" y=\"3.0\">"},  {"Text11", "  x=\"-6.0\" y=\"3.0\">"},
        {"Text13", "  x=\"-7.5\" y=\"2.5\">"}, {"Text14", " x=\"-2.0\" y=\"3.0\">"},
        {"Text15", " x=\"-2.0\" y=\"2.5\">"},  {"Text20", " x=\"0.5\" y=\"3.0\">"},
        {"Text21", "  x=\"2.0\" y=\"3.0\">"},  {"Text23", "  x=\"0.5\" y=\"2.5\">"},
        {"Text24", " x=\"6.0\" y=\"3.0\">"},   {"Text25", " x=\"6.0\" y=\"2.5\">"},
    };
    for (const auto& [imie, reszta] : kotwice)
        if (imie == nazwa)
            return "<Text name=\"" + imie + "\"" + reszta;
    // A mistyped name in a test fails here under its own name, besides the missing line that
    // sprawdz_linie then reports.
    ADD_FAILURE() << "no anchor " << nazwa;
    return "";
}

std::string plik_dwoch(int n1, int n2)
{
    // The order of the numbers matters: 312 and 7 give trojkat_312_7.zir, a different file from
    // trojkat_7_312.zir.
    return "trojkat_" + liczba(n1) + "_" + liczba(n2) + ".zir";
}

// The order is relied on: sprawdz_pliki_trzech picks the contents by index, Przeszkoda::ktory
// picks the blocked file, and the size limit test expects the error lines in this order.
std::array<std::string, 3> pliki_trzech(int n)
{
    return {"trojkat_" + liczba(n) + "_trapez.zir", "trapezy_prostok_od_trojk_" + liczba(n) + ".zir",
            "rownolegl_od_trojk_" + liczba(n) + ".zir"};
}

// `miary` and `wysokosci` name the Text elements for the sides and the heights, so the same lines
// can be expected in the left or the right half of a drawing. "a=" has no blank before the sign
// while the other labels do, as in the files.
std::vector<std::string> linie_trojkata(const Trojkat& t, const std::string& miary, const std::string& wysokosci)
{
    return {
        tekst(miary) + "a=" + liczba(t.a()) + ", b =" + liczba(t.b()) + ", c =" + liczba(t.c()) + "</Text>",
        tekst(wysokosci) + "ha =" + liczba(t.ha) + ", hb =" + t.hb() + ", hc =" + t.hc() + "</Text>",
    };
}

// The first number belongs to the elements with negative x (Text10, Text11, Text13), the second to
// Text20, Text21 and Text23. Swapped triangles therefore fail even when both are present.
void sprawdz_plik_dwoch(const fs::path& katalog, int n1, int n2)
{
    const fs::path plik = katalog / plik_dwoch(n1, n2);
    // An empty string means the XML check had nothing to report. The text lines are checked
    // separately, because a well-formed file can still hold wrong numbers.
    EXPECT_EQ(wspolne::sprawdz_xml(plik), "") << plik;
    std::vector<std::string> oczekiwane{
        tekst("Text10") + "Trojkat_" + liczba(n1) + "</Text>",
        tekst("Text20") + "Trojkat_" + liczba(n2) + "</Text>",
    };
    for (const std::string& l : linie_trojkata(trojkat(n1), "Text11", "Text13"))
        oczekiwane.push_back(l);
    for (const std::string& l : linie_trojkata(trojkat(n2), "Text21", "Text23"))
        oczekiwane.push_back(l);
    sprawdz_linie(plik, oczekiwane);
}

// Upper bases as typed: scalene, right with b, right with c.
void sprawdz_pliki_trzech(const fs::path& katalog, int n, const std::array<int, 3>& g)
{
    // The expected values are worked out here from the catalogue triangle, not read back from the
    // program. Take a triangle with a=14, b=13, c=15, ha=12, a1=5, a2=9 and typed bases 4, 4, 6 as
    // an example for the steps below.
    const Trojkat& m = trojkat(n);
    const std::array<std::string, 3> nazwy = pliki_trzech(n);
    for (const std::string& nazwa : nazwy) {
        EXPECT_EQ(wspolne::sprawdz_xml(katalog / nazwa), "") << nazwa;
    }

    // The lower base is the typed upper base plus side a: 4 + 14 = 18. The area is then (18 + 4) *
    // 12 / 2 = 132 and the perimeter 18 + 4 + 13 + 15 = 50.
    const std::int64_t d0 = g[0] + m.a();
    std::vector<std::string> trapez{
        tekst("Text10") + "Trojkat_" + liczba(n) + "</Text>",
        tekst("Text20") + "Trapez roznor.</Text>",
        tekst("Text21") + "a=" + liczba(d0) + ", b =" + liczba(g[0]) + ", h =" + liczba(m.ha) + "</Text>",
        tekst("Text24") + "P =" + liczba((d0 + g[0]) * m.ha / 2) + " </Text>",
        tekst("Text25") + "L =" + liczba(d0 + g[0] + m.b() + m.c()) + "</Text>",
    };
    for (const std::string& l : linie_trojkata(m, "Text11", "Text13"))
        trapez.push_back(l);
    sprawdz_linie(katalog / nazwy[0], trapez);

    // Each right trapezoid is widened by one part of side a and keeps the triangle side above that
    // part as its slanted side. In the example the first has bases 9 and 4 with c = 13, the second
    // 15 and 6 with c = 15.
    sprawdz_linie(katalog / nazwy[1],
                  {
                      tekst("Text10") + "Trapez_1</Text>",
                      tekst("Text20") + "Trapez_2</Text>",
                      tekst("Text11") + "a=" + liczba(g[1] + m.a1) + ", b =" + liczba(g[1]) + ", h =" + liczba(m.ha)
                          + ", c =" + liczba(m.b()) + "</Text>",
                      tekst("Text21") + "a=" + liczba(g[2] + m.a2) + ", b =" + liczba(g[2]) + ", h =" + liczba(m.ha)
                          + ", c =" + liczba(m.c()) + "</Text>",
                  });

    // The parallelograms do not depend on the typed bases. In the example the first has area 5 *
    // 12 = 60 and perimeter (5 + 13) * 2 = 36, the second 9 * 12 = 108 and (9 + 15) * 2 = 48.
    sprawdz_linie(katalog / nazwy[2],
                  {
                      tekst("Text10") + "Rownol_1</Text>",
                      tekst("Text20") + "Rownol_2</Text>",
                      tekst("Text14") + "P =" + liczba(m.a1 * m.ha) + " </Text>",
                      tekst("Text15") + "L =" + liczba((m.a1 + m.b()) * 2) + "</Text>",
                      tekst("Text24") + "P =" + liczba(m.a2 * m.ha) + " </Text>",
                      tekst("Text25") + "L =" + liczba((m.a2 + m.c()) * 2) + "</Text>",
                  });
}

// ---- The program in a fresh working directory ----

using Pamiec = std::vector<std::pair<int, char>>;  // triangle number, slot key

// Drives the program through the save in fixed steps: uruchom, zapamietaj, zapis_dwoch or
// zapis_trzech, then powrot_do_listy. The steps return an AssertionResult, so the test's own
// ASSERT_TRUE stops it and shows the screen. A test may call uruchom again for each case and gets
// a new folder and a new program.
class EkranZapisu : public testing::Test {
protected:
    void TearDown() override
    {
        // The terminal goes first, so the program does not outlive its working directory.
        t_.reset();
        folder_.reset();
    }

    // Valid only after uruchom; before that the pointer is null.
    Terminal& t() { return *t_; }

    // A new working directory with a copy of the catalogue, the program in it,
    // the first page waiting for a key. With `limit_rozmiaru` the program may
    // not make any file longer than 0 bytes; `srodowisko` is added to its environment.
    AssertionResult uruchom(bool limit_rozmiaru = false, const std::vector<std::string>& srodowisko = {})
    {
        // Must come before the folder is replaced: assigning a new one destroys the old directory,
        // and the program of the previous case would still be working in it.
        t_.reset();
        folder_ = std::make_unique<wspolne::Folder>();
        folder_->skopiuj_katalog();
        katalog_ = folder_->sciezka();
        t_ = std::make_unique<Terminal>();
        TerminalOptions opcje = w_folderze(*folder_);
        opcje.env.insert(opcje.env.end(), srodowisko.begin(), srodowisko.end());
        // The limit is set in a shell because a process passes it on through exec. PROGRAM arrives
        // as $0, and exec puts the program in the shell's own process, so its exit status and
        // signals are seen directly. The test process itself stays unlimited.
        if (limit_rozmiaru)
            t().start("/bin/sh", {"-c", "ulimit -f 0 && exec \"$0\"", PROGRAM}, opcje);
        else
            t().start(PROGRAM, {}, opcje);
        // Waiting for the title alone is not enough, since it can appear before the program begins
        // to read keys.
        const AssertionResult w = czekaj(45, 1, "TROJKATY");
        return w ? czekaj_na_klawisz() : w;
    }

    AssertionResult czekaj(int kolumna, int rzad, const std::string& tekst)
    {
        if (t().wait_for(kolumna, rzad, tekst))
            return AssertionSuccess();
        return AssertionFailure() << "no \"" << tekst << "\" at (" << kolumna << "," << rzad << ")\n" << t().dump();
    }

    // The program reads single keys (not lines) only inside a key read.
    AssertionResult czekaj_na_klawisz()
    {
        // This tells that some key read is on, not which one. Just after a key is sent the old
        // read may still be in force, so callers first wait for text that only the new state
        // shows.
        if (t().wait_for([this] { return (t().settings().c_lflag & ICANON) == 0; }))
            return AssertionSuccess();
        return AssertionFailure() << "the program does not wait for a key\n" << t().dump();
    }

    // Goes to the triangle by number with R, then presses the slot key. The slot must be '1', '2'
    // or '3', and each step waits for its effect on the screen before the next key goes out.
    AssertionResult zapamietaj(int numer, char slot)
    {
        t().send("R");
        AssertionResult w = czekaj(70, 14, ZACHETA_NUMERU);
        if (!w)
            return w;
        t().send(liczba(numer) + "\r");
        // The "*" marks the current triangle. Waiting for the number alone could succeed on a
        // triangle already on the page before the jump, and the slot key would then remember
        // another one.
        if (!(w = czekaj(2, rzad_bloku(numer), liczba(numer) + ")* ")) || !(w = czekaj_na_klawisz()))
            return w;
        t().send(std::string(1, slot));
        const std::string linia = std::string("Zapamietany nr ") + slot + ": " + liczba(numer);
        // The memory lines stand in rows 19 to 21: slot '1' gives 18 + 1 = 19, slot '3' gives 21.
        if (!(w = czekaj(70, 18 + (slot - '0'), linia)))
            return w;
        return czekaj_na_klawisz();
    }

    // Keeps the given order, which the tests use to fill slot 2 before slot 1, and stops at the
    // first triangle that fails.
    AssertionResult zapamietaj(const Pamiec& pamiec)
    {
        for (const auto& [numer, slot] : pamiec)
            if (AssertionResult w = zapamietaj(numer, slot); !w)
                return w;
        return AssertionSuccess();
    }

    // Needs slots 1 and 2 filled and slot 3 empty, since a triangle in slot 3 leads to the other
    // save screen.
    AssertionResult zapis_dwoch()
    {
        t().send("Z");
        AssertionResult w = czekaj(45, 1, NAGLOWEK_DWOCH);
        if (!w || !(w = czekaj(70, 9, "N - nie zapisuj i pokaz liste")))
            return w;
        return czekaj_na_klawisz();
    }

    // Each base is typed only once its prompt is on the screen.
    AssertionResult zapis_trzech(const std::array<std::string, 3>& podstawy)
    {
        // Needs a triangle in slot 3. Titles stand in rows 10, 12 and 14, each with its prompt one
        // row below. The bases are passed as text because they are sent as keystrokes.
        t().send("Z");
        AssertionResult w = czekaj(45, 1, NAGLOWEK_TRZECH);
        if (!w)
            return w;
        for (int i = 0; i < 3; ++i) {
            if (!(w = czekaj(2, 10 + 2 * i, TYTULY_TRAPEZOW[i])) || !(w = czekaj(2, 11 + 2 * i, ZACHETA_PODSTAWY)))
                return w;
            t().send(podstawy[i] + "\r");
        }
        if (!(w = czekaj(70, 9, "N - nie zapisuj i pokaz liste")))
            return w;
        return czekaj_na_klawisz();
    }

    // After P or N (or the key after a failed save): the first page, fresh.
    AssertionResult powrot_do_listy(const std::string& klawisz)
    {
        // The key is a string because an arrow sends several bytes. The save headings begin with
        // ZAPAMIETANIE in the same column, so the wait cannot succeed on the old screen.
        t().send(klawisz);
        const AssertionResult w = czekaj(45, 1, "TROJKATY");
        return w ? czekaj_na_klawisz() : w;
    }

    void sprawdz_napisy(const std::vector<Napis>& napisy)
    {
        for (const Napis& n : napisy) {
            // Counted in characters, not bytes, because the result is used as a number of screen
            // columns.
            const int dlugosc = Terminal::characters(n.tekst);
            EXPECT_EQ(t().text(n.kolumna, n.rzad, dlugosc), n.tekst) << "at (" << n.kolumna << "," << n.rzad << ")\n"
                                                                     << t().dump();
            // The cell after the text must be blank, or "7" would also pass where "75" stands. A
            // text that reaches the right edge has no such cell.
            if (n.kolumna + dlugosc <= t().cols()) {
                EXPECT_EQ(t().text(n.kolumna + dlugosc, n.rzad, 1), " ")
                    << "after \"" << n.tekst << "\" at (" << n.kolumna << "," << n.rzad << ")\n"
                    << t().dump();
            }
        }
    }

    void sprawdz_puste_rzedy(int od, int do_)
    {
        // Both ends are included, and the whole width of each row must be empty, the menu column
        // too.
        for (int r = od; r <= do_; ++r)
            EXPECT_EQ(t().row(r), "") << "row " << r << "\n" << t().dump();
    }

    // Triangle 1 current, no memory marker or memory line, nothing of the save
    // screen left.
    void sprawdz_pierwsza_strone()
    {
        EXPECT_EQ(t().text(45, 1, 9), "TROJKATY ") << t().dump();
        EXPECT_EQ(t().text(1, 3, 5), " 1)* ");
        // Two blanks after the bracket mean neither a current nor a memory marker, so a slot that
        // was not cleared would show here.
        for (int n = 2; n <= 5; ++n)
            EXPECT_EQ(t().text(1, rzad_bloku(n), 5), " " + liczba(n) + ")  ") << t().dump();
        sprawdz_napisy(blok(1, 3));
        sprawdz_napisy(blok(3, 13));
        for (int r = 19; r <= 21; ++r)
            EXPECT_EQ(t().text(70, r, 30), std::string(30, ' ')) << "memory line " << r << "\n" << t().dump();
        // Row 5 holds the K line in the save menu, while the list has it in row 10. Text here
        // would be a remnant of the save screen.
        EXPECT_EQ(t().text(70, 5, 30), std::string(30, ' ')) << t().dump();
        EXPECT_EQ(t().text(70, 10, 19), "K - koniec programu");
        EXPECT_FALSE(t().exited());
    }

    // What the program wrote: the folder's names but the catalogue.
    std::set<std::string> pliki() const
    {
        // Directories and temporary files count as well, so comparing the whole set also catches
        // anything left behind by a save.
        std::set<std::string> nazwy = folder_->wpisy();
        nazwy.erase("Dane");
        return nazwy;
    }

    fs::path katalog_;

private:
    // Declared before the terminal, so that the terminal is destroyed first here too.
    std::unique_ptr<wspolne::Folder> folder_;
    std::unique_ptr<Terminal> t_;
};

struct Para {
    const char* opis;
    // The triangle in slot 1. It comes first on the screen and in the file name, whatever its
    // number.
    int pierwszy;
    int drugi;
    // Pairs in the order they are remembered, which may differ from the order of the slots.
    Pamiec pamiec;
    std::string klawisz;
};

TEST_F(EkranZapisu, DwaTrojkatyWKolejnosciSlotowIJedenPlik)
{
    // In the second case slot 1 gets the larger number and is filled last, so sorting by number or
    // by time of remembering would give 7 first and fail. It also presses a lower-case p.
    const Para przypadki[] = {
        {"slot 1 holds the smaller number", 7, 312, {{7, '1'}, {312, '2'}}, "P"},
        {"slot 1 holds the larger number, remembered last", 312, 7, {{7, '2'}, {312, '1'}}, "p"},
    };
    for (const Para& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(uruchom());
        ASSERT_TRUE(zapamietaj(p.pamiec));
        ASSERT_TRUE(zapis_dwoch());

        sprawdz_napisy({{45, 1, NAGLOWEK_DWOCH}, {45, 2, std::string(28, '=')}});
        sprawdz_puste_rzedy(3, 4);
        sprawdz_napisy({numer_zapisu(p.pierwszy, 5), numer_zapisu(p.drugi, 10)});
        sprawdz_napisy(blok(p.pierwszy, 5));
        sprawdz_napisy(blok(p.drugi, 10));
        // The triangles take rows 5 to 9 and 10 to 14, so everything from row 15 down must be
        // empty.
        sprawdz_puste_rzedy(15, 27);
        sprawdz_napisy(menu_zapisu());
        // Showing the save screen must not write anything; the file may appear only after P.
        EXPECT_TRUE(pliki().empty());

        ASSERT_TRUE(powrot_do_listy(p.klawisz));
        EXPECT_EQ(pliki(), std::set<std::string>{plik_dwoch(p.pierwszy, p.drugi)});
        sprawdz_plik_dwoch(katalog_, p.pierwszy, p.drugi);
        sprawdz_pierwsza_strone();
    }
}

struct Trzy {
    const char* opis;
    Pamiec pamiec;
    // The triangle in slot 3, the one all three files are built from.
    int trojkat;
};

TEST_F(EkranZapisu, TrojkatZeSlotu3TrapezyIRownoleglobokiWTrzechPlikach)
{
    // The last two bases differ, so exchanging the two right trapezoids would show in the file.
    const std::array<int, 3> podstawy{4, 4, 6};
    // The second case fills all the slots: slot 3 then decides the screen, and the triangles in
    // slots 1 and 2 get no file.
    const Trzy przypadki[] = {
        {"slot 3 alone", {{100, '3'}}, 100},
        {"slots 1 and 2 set as well", {{7, '1'}, {312, '2'}, {973, '3'}}, 973},
    };
    for (const Trzy& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(uruchom());
        ASSERT_TRUE(zapamietaj(p.pamiec));
        // The steps of zapis_trzech are written out here, because the screen is checked between
        // one base and the next.
        t().send("Z");
        ASSERT_TRUE(czekaj(45, 1, NAGLOWEK_TRZECH));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(TYTULY_TRAPEZOW[i]);
            const int rzad = 10 + 2 * i;
            ASSERT_TRUE(czekaj(2, rzad + 1, ZACHETA_PODSTAWY));
            // Nothing further is asked or offered before this base is typed.
            EXPECT_EQ(t().row(rzad), " " + TYTULY_TRAPEZOW[i]);
            // The next title would appear two rows below the current one, so this also proves that
            // it is not drawn ahead of its turn.
            sprawdz_puste_rzedy(rzad + 2, 27);
            EXPECT_EQ(t().text(70, 5, 19), std::string(19, ' ')) << t().dump();
            // The prompt starts in column 2, and column 26 is the first cell after it, where the
            // typed digits go.
            EXPECT_EQ(t().cursor(), (Terminal::Position{26, rzad + 1}));
            t().send(liczba(podstawy[i]) + "\r");
        }
        ASSERT_TRUE(czekaj(70, 9, "N - nie zapisuj i pokaz liste"));
        ASSERT_TRUE(czekaj_na_klawisz());

        sprawdz_napisy({{45, 1, NAGLOWEK_TRZECH}, {45, 2, std::string(49, '=')}});
        sprawdz_puste_rzedy(3, 4);
        sprawdz_napisy({numer_zapisu(p.trojkat, 5)});
        sprawdz_napisy(blok(p.trojkat, 5));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t().row(10 + 2 * i), " " + TYTULY_TRAPEZOW[i]);
            EXPECT_EQ(t().row(11 + 2 * i), " " + ZACHETA_PODSTAWY + liczba(podstawy[i]));
        }
        sprawdz_puste_rzedy(16, 27);
        sprawdz_napisy(menu_zapisu());
        EXPECT_TRUE(pliki().empty());

        ASSERT_TRUE(powrot_do_listy("P"));
        const std::array<std::string, 3> nazwy = pliki_trzech(p.trojkat);
        EXPECT_EQ(pliki(), std::set<std::string>(nazwy.begin(), nazwy.end()));
        sprawdz_pliki_trzech(katalog_, p.trojkat, podstawy);
        sprawdz_pierwsza_strone();
    }
}

struct ZlaLinia {
    const char* opis;
    std::string linia;
};

TEST_F(EkranZapisu, ZlaPodstawaJestOdrzucanaIPytanieWracaNaSwoimMiejscu)
{
    // Eleven digits still fit the field, so that line is refused for its value and not its length.
    // 2147483647 is itself a 32-bit number, but adding any part of the triangle's side to it for
    // the lower base goes past the limit.
    const ZlaLinia zle[] = {
        {"text", "abc"},
        {"text after the number", "4x"},
        {"beyond 32 bits", "99999999999"},
        {"lower base beyond 32 bits", "2147483647"},
    };
    // Zero and negative bases are taken as typed.
    const std::array<int, 3> dobre{0, -3, 5};
    ASSERT_TRUE(uruchom());
    ASSERT_TRUE(zapamietaj(7, '3'));
    t().send("Z");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(TYTULY_TRAPEZOW[i]);
        const int rzad = 11 + 2 * i;
        ASSERT_TRUE(czekaj(2, rzad, ZACHETA_PODSTAWY));
        for (const ZlaLinia& zla : zle) {
            SCOPED_TRACE(zla.opis);
            // Set before the line is sent, so that an echo found later can only come from this
            // line.
            t().mark();
            t().send(zla.linia + "\r");
            // The echo of the line, then the prompt alone again.
            ASSERT_TRUE(t().wait_for([&] {
                // Both conditions are needed. The bare prompt is on the screen before the line
                // arrives as well, so without the echo the wait would end at once. The prompt's
                // last blank is cut off because row() leaves out trailing blanks.
                return t().since_mark().find(zla.linia) != std::string::npos
                    && t().row(rzad) == " " + ZACHETA_PODSTAWY.substr(0, ZACHETA_PODSTAWY.size() - 1);
            })) << t().dump();
            ASSERT_TRUE(t().wait_quiet());
            // Checked again once output has stopped, in case the program moved on after showing
            // the prompt.
            EXPECT_EQ(t().row(rzad), " " + ZACHETA_PODSTAWY.substr(0, ZACHETA_PODSTAWY.size() - 1)) << t().dump();
            EXPECT_EQ(t().cursor(), (Terminal::Position{26, rzad}));
            // After the first two bases the next title would come directly below the prompt. After
            // the third there is no further title, and going on would show the menu instead.
            if (i < 2) {
                EXPECT_EQ(t().row(rzad + 1), "") << t().dump();
            } else {
                EXPECT_EQ(t().text(70, 5, 19), std::string(19, ' ')) << t().dump();
            }
        }
        t().send(liczba(dobre[i]) + "\r");
    }
    ASSERT_TRUE(czekaj(70, 9, "N - nie zapisuj i pokaz liste"));
    ASSERT_TRUE(czekaj_na_klawisz());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t().row(11 + 2 * i), " " + ZACHETA_PODSTAWY + liczba(dobre[i]));

    ASSERT_TRUE(powrot_do_listy("P"));
    const std::array<std::string, 3> nazwy = pliki_trzech(7);
    EXPECT_EQ(pliki(), std::set<std::string>(nazwy.begin(), nazwy.end()));
    // Holds for the odd bases too: with 0 the scalene trapezoid's lower base is simply a, and with
    // -3 the first right trapezoid's is a1 - 3.
    sprawdz_pliki_trzech(katalog_, 7, dobre);
}

struct Wyjscie {
    const char* opis;
    bool trzy_figury;
    std::string klawisz;
};

TEST_F(EkranZapisu, NNieZapisujeNiczegoIWracaDoPierwszejStrony)
{
    // The second case fills all three slots before leaving, so the closing check covers slots 1
    // and 2 as well as slot 3.
    const Wyjscie przypadki[] = {{"two triangles", false, "N"}, {"three figures", true, "n"}};
    for (const Wyjscie& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(uruchom());
        ASSERT_TRUE(zapamietaj({{7, '1'}, {312, '2'}}));
        if (p.trzy_figury) {
            ASSERT_TRUE(zapamietaj(973, '3'));
            ASSERT_TRUE(zapis_trzech({"4", "4", "6"}));
        } else {
            ASSERT_TRUE(zapis_dwoch());
        }
        // Keys outside the menu, an arrow whose second code is K's among them,
        // change nothing.
        ASSERT_TRUE(t().wait_quiet());
        // Marked only after the output has gone quiet, so late drawing of the menu is not taken
        // for an answer to the keys.
        t().mark();
        // The digits and Z have a meaning on the list, so these keys also show that the save menu
        // does not pass them on.
        t().send("x1Z" + LEWA_STRZALKA + "3");
        EXPECT_TRUE(t().wait_quiet());
        EXPECT_EQ(t().since_mark(), "");
        EXPECT_FALSE(t().exited());

        ASSERT_TRUE(powrot_do_listy(p.klawisz));
        EXPECT_TRUE(pliki().empty());
        sprawdz_pierwsza_strone();

        // The slots are empty indeed: Z has nothing to save.
        t().send("Z");
        // No change is expected, so there is no text to wait for; the test waits for quiet and
        // then sees that the list is still there.
        EXPECT_TRUE(t().wait_quiet());
        ASSERT_TRUE(czekaj_na_klawisz());
        EXPECT_EQ(t().text(45, 1, 9), "TROJKATY ") << t().dump();
    }
}

TEST_F(EkranZapisu, KKonczyProgramBezZapisuZEkranemZapisuNaWidoku)
{
    const Wyjscie przypadki[] = {{"two triangles", false, "K"}, {"three figures", true, "k"}};
    for (const Wyjscie& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(uruchom());
        if (p.trzy_figury) {
            ASSERT_TRUE(zapamietaj(7, '3'));
            ASSERT_TRUE(zapis_trzech({"4", "4", "6"}));
        } else {
            ASSERT_TRUE(zapamietaj({{7, '1'}, {312, '2'}}));
            ASSERT_TRUE(zapis_dwoch());
        }
        t().send(p.klawisz);
        ASSERT_TRUE(t().wait_exit()) << t().dump();
        EXPECT_EQ(t().exit_code(), 0);
        // Both headings begin with these 12 characters, so one check serves both cases.
        EXPECT_EQ(t().text(45, 1, 12), "ZAPAMIETANIE") << t().dump();
        sprawdz_napisy(menu_zapisu());
        EXPECT_TRUE(pliki().empty());
        // The program switches line mode off to read keys, so it has to put the settings back
        // before it ends.
        EXPECT_TRUE(Terminal::same_settings(t().settings_at_start(), t().settings()))
            << Terminal::describe(t().settings_at_start()) << "\n"
            << Terminal::describe(t().settings());
    }
}

struct Przeszkoda {
    const char* opis;
    bool trzy_figury;
    int ktory;  // which of the branch's files has a directory in its place
    // Any key should lead back to the list, so each case tries a different one.
    std::string klawisz;
};

TEST_F(EkranZapisu, FolderONazwiePlikuZatrzymujeTylkoTenPlik)
{
    const Przeszkoda przypadki[] = {
        {"three figures, first file", true, 0, " "},
        {"three figures, second file", true, 1, "x"},
        {"three figures, last file", true, 2, LEWA_STRZALKA},
        {"two triangles", false, 0, "\r"},
    };
    for (const Przeszkoda& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(uruchom());
        std::vector<std::string> nazwy{plik_dwoch(7, 312)};
        if (p.trzy_figury) {
            const std::array<std::string, 3> trzy = pliki_trzech(7);
            nazwy.assign(trzy.begin(), trzy.end());
            ASSERT_TRUE(zapamietaj(7, '3'));
        } else {
            ASSERT_TRUE(zapamietaj({{7, '1'}, {312, '2'}}));
        }
        const std::string zajety = nazwy[static_cast<std::size_t>(p.ktory)];
        // Made after the program has started and before P, so the save is the first to meet it.
        fs::create_directory(katalog_ / zajety);
        ASSERT_TRUE(p.trzy_figury ? zapis_trzech({"4", "4", "6"}) : zapis_dwoch());

        t().send("P");
        ASSERT_TRUE(czekaj(2, 19, PROSBA_O_KLAWISZ));
        ASSERT_TRUE(czekaj_na_klawisz());
        ASSERT_TRUE(t().wait_quiet());
        sprawdz_napisy({{2, 17, blad_zapisu(zajety, "istnieje katalog o tej nazwie")}, {2, 19, PROSBA_O_KLAWISZ}});
        EXPECT_EQ(t().row(18), "") << t().dump();
        EXPECT_EQ(t().text(45, 1, 12), "ZAPAMIETANIE");
        // The blocked name is in the set too, since its directory is still there. The set has no
        // room for a temporary file.
        EXPECT_EQ(pliki(), std::set<std::string>(nazwy.begin(), nazwy.end()));
        EXPECT_TRUE(fs::is_directory(katalog_ / zajety));
        EXPECT_TRUE(fs::is_empty(katalog_ / zajety));
        // The files after the blocked one must be complete as well: one failure does not end the
        // save.
        for (const std::string& nazwa : nazwy) {
            if (nazwa != zajety) {
                EXPECT_EQ(wspolne::sprawdz_xml(katalog_ / nazwa), "") << nazwa;
            }
        }

        ASSERT_TRUE(powrot_do_listy(p.klawisz));
        // The arrow sends three bytes. Waiting for quiet before checking the page shows that none
        // of them was left over and taken as a key on the list.
        ASSERT_TRUE(t().wait_quiet());
        sprawdz_pierwsza_strone();
    }
}

TEST_F(EkranZapisu, LimitRozmiaruPlikuNieZostawiaNiczegoIOszczedzaStaryPlik)
{
    ASSERT_TRUE(uruchom(true));
    ASSERT_TRUE(zapamietaj(7, '3'));
    const std::array<std::string, 3> nazwy = pliki_trzech(7);
    const std::string stara_tresc = "<CaR version=\"12.0\">\nstary zapis\n</CaR>\n";
    // Written by the test process, which the size limit does not bind, in the place of the third
    // file. The first two names stay free, so both situations are covered at once.
    wspolne::zapisz(katalog_ / nazwy[2], stara_tresc);
    ASSERT_TRUE(zapis_trzech({"4", "4", "6"}));

    t().send("P");
    // Three errors take rows 17 to 19, row 20 stays empty and the request comes in row 21.
    ASSERT_TRUE(czekaj(2, 21, PROSBA_O_KLAWISZ));
    ASSERT_TRUE(czekaj_na_klawisz());
    for (int i = 0; i < 3; ++i)
        sprawdz_napisy(
            {{2, 17 + i, blad_zapisu(nazwy[static_cast<std::size_t>(i)], "przekroczony dozwolony rozmiar pliku")}});
    EXPECT_EQ(t().row(20), "") << t().dump();
    // The first two files must not exist even with zero length, and the third must keep its old
    // text, so a failed save may not truncate the target first.
    EXPECT_EQ(pliki(), std::set<std::string>{nazwy[2]});
    EXPECT_EQ(wspolne::czytaj(katalog_ / nazwy[2]), stara_tresc);

    ASSERT_TRUE(powrot_do_listy(" "));
    sprawdz_pierwsza_strone();
    // The program goes on as usual.
    t().send("N");
    // On the list N moves to the next triangle, here number 2 in row 8, unlike N in the save menu.
    EXPECT_TRUE(czekaj(2, 8, "2)* "));
    ASSERT_TRUE(czekaj_na_klawisz());
    t().send("K");
    ASSERT_TRUE(t().wait_exit()) << t().dump();
    EXPECT_EQ(t().exit_code(), 0);
}

TEST_F(EkranZapisu, FolderBezPrawaZapisu)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a 0555 directory, so there is no fault to show";
    ASSERT_TRUE(uruchom());
    ASSERT_TRUE(zapamietaj({{7, '1'}, {312, '2'}}));
    ASSERT_TRUE(zapis_dwoch());
    // Taken away only now, because the folder had to be writable while the catalogue was copied.
    // Read and search rights stay, so the program keeps its working directory and pliki() can
    // still list it.
    fs::permissions(katalog_,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
                        | fs::perms::others_read | fs::perms::others_exec);

    t().send("P");
    ASSERT_TRUE(czekaj(2, 19, PROSBA_O_KLAWISZ));
    ASSERT_TRUE(czekaj_na_klawisz());
    sprawdz_napisy({{2, 17, blad_zapisu(plik_dwoch(7, 312), "brak uprawnien do zapisu w katalogu")}});
    EXPECT_TRUE(pliki().empty());

    ASSERT_TRUE(powrot_do_listy("x"));
    sprawdz_pierwsza_strone();
}

// A signal while P writes, the save held at its fsync by a preloaded library:
// the program ends by that signal with the terminal given back, and leaves
// no temporary file.
TEST_F(EkranZapisu, SygnalWTrakcieZapisuNieZostawiaPlikuTymczasowego)
{
    // The caller's own options are kept and one more is added after them, because setting the
    // variable for the program would otherwise replace them.
    const char* asan = std::getenv("ASAN_OPTIONS");
    for (const int sygnal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE("signal " + std::to_string(sygnal));
        // A separate folder, so that the marker file does not turn up among the names in pliki().
        const wspolne::Folder znaki;
        const fs::path znak = znaki.sciezka() / "wstrzymany";
        ASSERT_TRUE(
            uruchom(false,
                    {"LD_PRELOAD=" WOLNY_ZAPIS, "WOLNY_KROK=fsync", "WOLNY_ZGLOS=" + znak.string(),
                     // Sanitizer builds: their runtime need not come first.
                     std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}));
        ASSERT_TRUE(zapamietaj(57, '1'));
        ASSERT_TRUE(zapamietaj(312, '2'));
        ASSERT_TRUE(zapis_dwoch());
        t().send("P");
        // The marker appears once the save is held, so the signal lands in the middle of writing
        // and not before or after it.
        ASSERT_TRUE(t().wait_for([&] { return fs::exists(znak); })) << t().dump();
        t().send_signal(sygnal);
        ASSERT_TRUE(t().wait_exit()) << t().dump();
        // The program must be ended by the signal itself; a normal exit with some code would not
        // pass.
        EXPECT_EQ(t().exit_signal(), sygnal);
        EXPECT_TRUE(Terminal::same_settings(t().settings(), t().settings_at_start()))
            << Terminal::describe(t().settings());
        // The set must be empty, so the finished file may not be there either, not just the
        // temporary one.
        EXPECT_EQ(pliki(), std::set<std::string>{});
    }
}

}  // namespace
