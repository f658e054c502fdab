/*
 * Works out what a list page should show for a triangle, and drives the program's terminal to
 * check it. The layout helpers turn a triangle's number into page bounds, a starting row and the
 * placed texts of its block. The terminal helpers need a running program, so uruchom_na_liscie
 * comes first and przejdz moves on from there. A Zdjecie taken on the way can later tell whether
 * the screen came back, and zakoncz_sygnalem comes last because it waits for the process to end.
 */
#include "widok.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// The area in the stream's default form, like %g.
std::string jak_double(double x)
{
    char s[32];
    // %g keeps six significant digits, so 1234567 becomes 1.23457e+06.
    std::snprintf(s, sizeof s, "%g", x);
    return s;
}

}  // namespace

std::string liczba(std::int64_t n)
{
    return std::to_string(n);
}

int pierwszy_na_stronie(int numer)
{
    // Integer division drops the place within the page: 973 gives 972 / 5 * 5 + 1 = 971.
    return (numer - 1) / 5 * 5 + 1;
}

int ostatni_na_stronie(int numer)
{
    // The catalogue's size cuts the last page short: with 973 triangles the page from 971 ends at
    // 973, not 975.
    return std::min(pierwszy_na_stronie(numer) + 4, static_cast<int>(wspolne::dostarczony_katalog().trojkaty.size()));
}

int rzad_bloku(int numer)
{
    // Blocks take five rows each from row 3: number 7 is second on its page, so 3 + 5 * 1 = 8.
    return 3 + 5 * ((numer - 1) % 5);
}

std::vector<Napis> blok(int numer, int w)
{
    const wspolne::Trojkat& t = wspolne::trojkat(numer);
    const std::string trojkat = "\u25B2";
    return {
        {10, w, "b = " + liczba(t.b())},
        {30, w, "c = " + liczba(t.c())},
        {10, w + 1, "hb = " + t.hb()},
        {30, w + 1, "hc = " + t.hc()},
        {20, w + 2, "ha = " + liczba(t.ha)},
        {20, w + 3, "a = " + liczba(t.a1) + " + " + liczba(t.a2) + " = " + liczba(t.a())},
        {45, w + 2, "L" + trojkat + " = " + liczba(t.obwod())},
        {45, w + 3, "P" + trojkat + " = " + jak_double(static_cast<double>(t.pole()))},
        {1, w + 4, std::string(65, '*')},
    };
}

TerminalOptions w_folderze(const wspolne::Folder& folder)
{
    TerminalOptions opcje;
    opcje.dir = folder.sciezka().string();
    return opcje;
}

bool lista_czeka(const Terminal& t)
{
    return t.text(45, 1, 8) == "TROJKATY" && t.text(70, 10, 19) == MENU_KONIEC;
}

std::string za_male_okno(int kolumny, int wiersze)
{
    return "Za male okno: potrzeba 117x27, jest " + std::to_string(kolumny) + "x" + std::to_string(wiersze)
        + ". Powieksz okno lub nacisnij K.";
}

testing::AssertionResult uruchom_na_liscie(Terminal& t, const FolderZKatalogiem& folder)
{
    t.start(PROGRAM, {}, folder.opcje());
    if (t.wait_for([&] { return lista_czeka(t); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no list page\n" << t.dump();
}

testing::AssertionResult przejdz(Terminal& t, const std::string& klawisze, const std::function<bool()>& gotowe)
{
    if (!t.send(klawisze))
        return testing::AssertionFailure() << "cannot type the keys\n" << t.dump();
    if (t.wait_for(gotowe))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not there after the keys\n" << t.dump();
}

Zdjecie Zdjecie::z(const Terminal& t)
{
    Zdjecie z{{}, t.cursor()};
    // Rows below 27 in a taller window are not compared.
    for (int r = 1; r <= 27; ++r)
        z.wiersze.push_back(t.row(r));
    return z;
}

bool Zdjecie::na(const Terminal& t) const
{
    return z(t).wiersze == wiersze && t.cursor() == kursor;
}

void zakoncz_sygnalem(Terminal& t, const Sygnal& s)
{
    if (s.klawisz.empty()) {
        t.send_signal(s.numer);
    } else {
        ASSERT_TRUE(t.send(s.klawisz));
    }
    // The exit signal and the final settings mean something only once the process has ended.
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_signal(), s.numer) << "exit code " << t.exit_code();
    EXPECT_TRUE(Terminal::same_settings(t.settings_at_start(), t.settings()))
        << Terminal::describe(t.settings_at_start()) << "\n"
        << Terminal::describe(t.settings());
}
