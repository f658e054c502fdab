// The catalogue reader, the measures of one triangle and the refusal of a
// broken catalogue by the real program.
#include "catalogue/catalogue.h"
#include "core/core.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One row of the measures table, filled by position, so the field order is part of each row. The
// first three values are inputs and the rest are the expected results. For 5, 9, 12: a = 5 + 9 =
// 14, b = root of 25 + 144 = 13, c = root of 81 + 144 = 15, area 14 * 12 / 2 = 84. The height on b
// is 168/13 = 12 12/13, held as c1, l1, m1. The height on c is 168/15 = 11 3/15, held reduced as
// 11, 1, 5.
struct Pomiar {
    int a1, a2, ha;
    int a, b, c;
    double pole;
    int c1, l1, m1, c2, l2, m2;
};

// The inputs must be stored at index 2 before the call, because the same index is passed to
// oblicz_boki_wys. The results come back in globals such as bok_a and calosc_1, so each call
// replaces those of the call before.
void zmierz(int a1, int a2, int ha)
{
    numer_2 = 0;
    bok_a1[2] = a1;
    bok_a2[2] = a2;
    wys_ha[2] = ha;
    oblicz_boki_wys(2);
}

TEST(Miary, PrzykladyIPrzypadkiBrzegowe)
{
    const Pomiar przypadki[] = {
        // hc 3/15 reduced to 1/5
        {5, 9, 12, 14, 13, 15, 84, 12, 12, 13, 11, 1, 5},
        // both heights whole: the denominator stays the unreduced side
        {9, 16, 12, 25, 15, 20, 150, 20, 0, 15, 15, 0, 20},
        // 12/20 reduced by 4
        {5, 16, 12, 21, 13, 20, 126, 19, 5, 13, 12, 3, 5},
        // sum of squares not a perfect square: the whole part of the root
        {16, 12, 12, 28, 20, 16, 168, 16, 4, 5, 21, 0, 16},
        // a1 = 0 makes a right triangle
        {0, 5, 12, 5, 12, 13, 30, 5, 0, 12, 4, 8, 13},
        // ha = 0: no height, denominators are the sides
        {7, 9, 0, 16, 7, 9, 0, 0, 0, 7, 0, 0, 9},
        // a zero side has a defined height, no division by zero
        {0, 5, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, 5},
    };
    for (const Pomiar& p : przypadki) {
        SCOPED_TRACE(::testing::Message() << p.a1 << ", " << p.a2 << ", " << p.ha);
        // The second pass repeats the same input while the globals still hold the first pass's
        // results. A calculation that built on leftovers, such as a whole part added to the old
        // one, would pass once and fail here.
        for (int powtorzenie = 0; powtorzenie < 2; ++powtorzenie) {
            zmierz(p.a1, p.a2, p.ha);
            EXPECT_EQ(bok_a, p.a);
            EXPECT_EQ(bok_b, p.b);
            EXPECT_EQ(bok_c, p.c);
            // Comparing doubles exactly works here because every expected area in the table is a
            // whole number, which a double holds without rounding.
            EXPECT_EQ(pole, p.pole);
            EXPECT_EQ(calosc_1, p.c1);
            EXPECT_EQ(licznik_1, p.l1);
            EXPECT_EQ(mianownik_1, p.m1);
            EXPECT_EQ(calosc_2, p.c2);
            EXPECT_EQ(licznik_2, p.l2);
            EXPECT_EQ(mianownik_2, p.m2);
        }
    }
}

TEST(Miary, EuklidesSkracaWybranaPare)
{
    licznik_1 = 3;
    mianownik_1 = 15;
    licznik_2 = 12;
    mianownik_2 = 20;
    // The first two arguments repeat the stored pair and the third chooses which pair of globals
    // is divided. The common divisor of 3 and 15 is 3, so 3/15 becomes 1/5.
    algorytm_euklidesa(3, 15, 1);
    EXPECT_EQ(licznik_1, 1);
    EXPECT_EQ(mianownik_1, 5);
    EXPECT_EQ(licznik_2, 12);  // the other pair is untouched
    algorytm_euklidesa(12, 20, 2);
    EXPECT_EQ(licznik_2, 3);
    EXPECT_EQ(mianownik_2, 5);
    // The divisor is taken from the arguments, not from the globals: 8 and 13 have only 1 in
    // common, so the 1/5 left by the first call stays as it is.
    algorytm_euklidesa(8, 13, 1);  // already reduced
    EXPECT_EQ(licznik_1, 1);
    algorytm_euklidesa(0, 13, 1);  // must return, not loop
}

TEST(Miary, UlamekWTrzechPostaciach)
{
    // A zero numerator drops the fraction, so 20 0/15 prints as "20", and a zero whole part is
    // left out, so 0 7/25 prints as "7/25". When both are zero the fraction stays, as "0/12", so
    // the output is not empty.
    const struct { int c, l, m; const char* tekst; } przypadki[] = {
        {12, 12, 13, "12 12/13"}, {20, 0, 15, "20"}, {0, 7, 25, "7/25"}, {0, 0, 12, "0/12"},
    };
    for (const auto& p : przypadki) {
        std::ostringstream s;
        wypisz_ulamek(s, p.c, p.l, p.m);
        EXPECT_EQ(s.str(), p.tekst);
    }
}

std::string czytaj(const std::string& dane, int ile, std::vector<int>& tabela)
{
    // The table is two cells longer than the request and filled with -7, a value none of the test
    // data contains. A cell that still holds -7 was not written by the reader.
    tabela.assign(static_cast<std::size_t>(ile) + 2, -7);
    return czytaj_rekordy(dane.data(), dane.size(), tabela.data(), ile);
}

TEST(Rekordy, PostacieZapisuCzytaneTakSamo)
{
    const std::string postacie[] = {
        "5;\n9;\n12;\n",
        "5;\r\n9;\r\n12;\r\n",
        "5; 9; 12;",
        "  5 ;\t9\f;\v12 ;",
        "5;\n9;\n12",            // no separator after the last record
        "5;\n9;\n12;\n40;\n1",   // records after the last are ignored
        "+5,9|12x",              // any non-blank separator
    };
    for (const std::string& dane : postacie) {
        SCOPED_TRACE(dane);
        std::vector<int> t;
        EXPECT_EQ(czytaj(dane, 3, t), "");
        EXPECT_EQ(t[0], 5);
        EXPECT_EQ(t[1], 9);
        EXPECT_EQ(t[2], 12);
        // Index 3 is the first cell past the three requested records. It must keep its filler even
        // for the input that goes on with 40 and 1.
        EXPECT_EQ(t[3], -7);
    }
}

TEST(Rekordy, BledyWskazujaRekord)
{
    // Record numbers count from 1, and when the data runs out the number is that of the first
    // record not found: two records give "rekord 3". A minus sign is accepted as the start of a
    // number, so for "-;" the character reported is the one after it.
    const struct { const char* dane; const char* blad; } przypadki[] = {
        {"5;\n9;\n", "rekord 3: brak rekordu (plik ma tylko 2 rekordow)"},
        {"", "rekord 1: brak rekordu (plik ma tylko 0 rekordow)"},
        {"5;\nx;\n12;", "rekord 2: zamiast liczby znak \"x\""},
        {"5;\n-;\n12;", "rekord 2: zamiast liczby znak \";\""},
        {"5;\n9;\n2147483648;", "rekord 3: liczba poza zakresem 32 bitow"},
        {"5;\n99999999999999999999;\n1;", "rekord 2: liczba poza zakresem 32 bitow"},
        // without a separator the next number's first digit is taken as one
        {"5\n9;\n12;", "rekord 2: zamiast liczby znak \";\""},
    };
    for (const auto& p : przypadki) {
        std::vector<int> t;
        EXPECT_EQ(czytaj(p.dane, 3, t), p.blad) << p.dane;
    }
    std::vector<int> t;
    EXPECT_EQ(czytaj("-2147483648;1;1", 3, t), "");
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the lowest value
    // cannot be spelled as a plain int literal.
    EXPECT_EQ(t[0], -2147483647 - 1);
}

// The real program on a broken Dane/ in a temporary directory.
class ProgramZKatalogiem : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        katalog_ = fs::temp_directory_path() / ("trojkaty_kat_" + std::to_string(::getpid()) + "_"
                                                 + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier call left behind. This also lets a test call SetUp again to get a
        // fresh copy of the catalogue.
        fs::remove_all(katalog_);
        fs::create_directories(katalog_);
        fs::copy(fs::path(ZRODLA) / "Dane", katalog_ / "Dane");
    }
    void TearDown() override
    {
        // Deleting entries needs write and search permission on the directory that holds them, so
        // the owner's rights are added back before the removal.
        fs::permissions(katalog_ / "Dane", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(katalog_);
    }

    void zapisz(const char* plik, const std::string& tresc)
    {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before the program is started. An existing file is replaced and a missing one is
        // created.
        std::ofstream(katalog_ / "Dane" / plik, std::ios::binary) << tresc;
    }

    // Replaces record k (1-based) of a file.
    void zmien_rekord(const char* plik, int k, const std::string& nowy)
    {
        std::ifstream wejscie(katalog_ / "Dane" / plik);
        std::string linia, tresc;
        for (int i = 1; std::getline(wejscie, linia); ++i)
            tresc += (i == k ? nowy : linia) + "\n";
        // The input must be closed before zapisz opens the same file and truncates it. The whole
        // text is already in memory by then.
        wejscie.close();
        zapisz(plik, tresc);
    }

    // Runs the program from the temporary folder, so that it finds the Dane/ there, with an empty
    // standard input. Both output streams go to files that are then read into bledy_ and wyjscie_,
    // replacing the previous run's text. Returns the exit status, or -1 if the shell did not exit
    // normally.
    int uruchom()
    {
        const std::string polecenie = "cd '" + katalog_.string() + "' && '" PROGRAM "' </dev/null >wyjscie 2>bledy";
        const int stan = std::system(polecenie.c_str());
        std::ifstream b(katalog_ / "bledy");
        bledy_.assign(std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
        std::ifstream w(katalog_ / "wyjscie");
        wyjscie_.assign(std::istreambuf_iterator<char>(w), std::istreambuf_iterator<char>());
        return WIFEXITED(stan) ? WEXITSTATUS(stan) : -1;
    }

    fs::path katalog_;
    std::string bledy_;
    std::string wyjscie_;
};

TEST_F(ProgramZKatalogiem, DobryKatalogTylkoDoOdczytuStartuje)
{
    fs::permissions(katalog_ / "Dane" / "wys_ha.txt", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(bledy_, "");
    EXPECT_NE(wyjscie_.find("TROJKATY"), std::string::npos);
}

TEST_F(ProgramZKatalogiem, ZepsutyKatalogNieStartuje)
{
    // The computed cases start from a first record of 3, 3, 4. With a1 = 4 the sum 16 + 16 = 32 is
    // no square, so b is not whole. With a2 = 50000 and ha = 3 the sum is 2500000009, above the
    // 32-bit maximum of 2147483647.
    const struct { const char* plik; int rekord; const char* nowy; const char* komunikat; } przypadki[] = {
        {"bok_a2.txt", 17, "x;", "Blad w pliku Dane/bok_a2.txt, rekord 17: zamiast liczby znak \"x\"\n"},
        {"wys_ha.txt", 5, "0;", "Blad w pliku Dane/wys_ha.txt, rekord 5: wartosc 0 nie jest dodatnia\n"},
        {"bok_a1.txt", 1, "-3;", "Blad w pliku Dane/bok_a1.txt, rekord 1: wartosc -3 nie jest dodatnia\n"},
        {"bok_a1.txt", 1, "4;",
         "Blad w pliku Dane/bok_a1.txt, rekord 1: bok b nie jest liczba calkowita (a1 = 4, a2 = 3, ha = 4)\n"},
        {"bok_a2.txt", 2, "50000;",
         "Blad w pliku Dane/bok_a2.txt, rekord 2: bok c za duzy dla liczb 32-bitowych (a1 = 4, a2 = 50000, ha = 3)\n"},
        {"wys_ha.txt", 973, "9999999999;", "Blad w pliku Dane/wys_ha.txt, rekord 973: liczba poza zakresem 32 bitow\n"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        // Rebuilds the folder for each row, so the damage of earlier rows does not pile up and the
        // message can only come from this row's record.
        SetUp();
        zmien_rekord(p.plik, p.rekord, p.nowy);
        EXPECT_EQ(uruchom(), 1);
        EXPECT_EQ(bledy_, p.komunikat);
        EXPECT_EQ(wyjscie_, "");  // refused before the screen is touched
    }
}

TEST_F(ProgramZKatalogiem, BrakujacyLubKrotkiPlik)
{
    fs::remove(katalog_ / "Dane" / "wys_ha.txt");
    EXPECT_EQ(uruchom(), 1);
    EXPECT_EQ(bledy_, "Blad w pliku Dane/wys_ha.txt: nie mozna otworzyc pliku (brak pliku lub brak dostepu)\n");
    EXPECT_EQ(wyjscie_, "");

    zapisz("wys_ha.txt", "4;\n3;\n");
    EXPECT_EQ(uruchom(), 1);
    EXPECT_EQ(bledy_, "Blad w pliku Dane/wys_ha.txt, rekord 3: brak rekordu (plik ma tylko 2 rekordow)\n");

    fs::remove(katalog_ / "Dane" / "wys_ha.txt");
    // A directory under the file's name exists but cannot be read as a file. Only the start of the
    // message is compared: rfind with position 0 matches nowhere but at the beginning.
    fs::create_directory(katalog_ / "Dane" / "wys_ha.txt");
    EXPECT_EQ(uruchom(), 1);
    EXPECT_EQ(bledy_.rfind("Blad w pliku Dane/wys_ha.txt: nie mozna", 0), 0u) << bledy_;
}

} // namespace
