// The catalogue reader, the measures of one triangle and the refusal of a
// broken catalogue by the real program.
#include "katalog/katalog.h"

#include "wspolne.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using wspolne::FolderTymczasowy;

struct Pomiar {
    int a1, a2, ha;
    int a, b, c;
    double pole;
    int c1, l1, m1, c2, l2, m2;
};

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
        for (int powtorzenie = 0; powtorzenie < 2; ++powtorzenie) {
            const Miary m = oblicz_boki_wys(p.a1, p.a2, p.ha);
            EXPECT_EQ(m.bok_a, p.a);
            EXPECT_EQ(m.bok_b, p.b);
            EXPECT_EQ(m.bok_c, p.c);
            EXPECT_EQ(m.pole, p.pole);
            EXPECT_EQ(m.hb.calosc, p.c1);
            EXPECT_EQ(m.hb.licznik, p.l1);
            EXPECT_EQ(m.hb.mianownik, p.m1);
            EXPECT_EQ(m.hc.calosc, p.c2);
            EXPECT_EQ(m.hc.licznik, p.l2);
            EXPECT_EQ(m.hc.mianownik, p.m2);
            EXPECT_EQ(m.obwod, p.a + p.b + p.c);
        }
    }
}

TEST(Miary, EuklidesSkracaWybranaPare)
{
    const Ulamek hb = algorytm_euklidesa({12, 3, 15});
    const Ulamek hc{11, 12, 20};
    EXPECT_EQ(hb.licznik, 1);
    EXPECT_EQ(hb.mianownik, 5);
    EXPECT_EQ(hb.calosc, 12);
    EXPECT_EQ(hc.licznik, 12);  // the other pair is untouched
    const Ulamek hc_skrocony = algorytm_euklidesa(hc);
    EXPECT_EQ(hc_skrocony.licznik, 3);
    EXPECT_EQ(hc_skrocony.mianownik, 5);
    EXPECT_EQ(algorytm_euklidesa({0, 8, 13}).licznik, 8);     // already reduced
    EXPECT_EQ(algorytm_euklidesa({0, 0, 13}).mianownik, 13);  // must return, not loop
}

TEST(Miary, UlamekWTrzechPostaciach)
{
    const struct {
        int c, l, m;
        const char* tekst;
    } przypadki[] = {
        {12, 12, 13, "12 12/13"},
        {20, 0, 15, "20"},
        {0, 7, 25, "7/25"},
        {0, 0, 12, "0/12"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ulamek_tekst({p.c, p.l, p.m}), p.tekst);
}

std::string czytaj(const std::string& dane, int ile, std::vector<int>& tabela)
{
    tabela.assign(static_cast<std::size_t>(ile) + 2, -7);
    return wspolne::rzucony([&] { czytaj_rekordy(dane.data(), dane.size(), tabela.data(), ile); }).komunikat;
}

// The double's root alone is one off where the square is beyond 2^53 (k^2 - 1 rounds
// up to k^2) and the sides may reach the int32 limit.
TEST(Miary, PierwiastekCalkowityDokladnyDoGranicyInt32)
{
    constexpr std::int64_t K = 94906267;  // K^2 > 2^53
    constexpr std::int64_t NAJWIEKSZY_BOK = 2147483647;
    const struct {
        std::int64_t n;
        std::int64_t pierwiastek;
    } przypadki[] = {
        {0, 0},
        {1, 1},
        {3, 1},
        {4, 2},
        {624, 24},
        {625, 25},
        {K * K - 1, K - 1},
        {K * K, K},
        {K * K + 1, K},
        {NAJWIEKSZY_BOK * NAJWIEKSZY_BOK, NAJWIEKSZY_BOK},
        {NAJWIEKSZY_BOK * NAJWIEKSZY_BOK - 1, NAJWIEKSZY_BOK - 1},
        {2 * NAJWIEKSZY_BOK * NAJWIEKSZY_BOK, 3037000498},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(pierwiastek_calkowity(p.n), p.pierwiastek) << p.n;
}

TEST(Rekordy, PostacieZapisuCzytaneTakSamo)
{
    const std::string postacie[] = {
        "5;\n9;\n12;\n",
        "5;\r\n9;\r\n12;\r\n",
        "5; 9; 12;",
        "  5 ;\t9\f;\v12 ;",
        "5;\n9;\n12",           // no separator after the last record
        "5;\n9;\n12;\n40;\n1",  // records after the last are ignored
        "+5,9|12x",             // any non-blank separator
        "5;\n9;\n12 40",        // the last record's separator may be missing: 40 is never read
        "\xEF\xBB\xBF"
        "5;\n9;\n12;\n",  // a byte order mark from an editor is no data
        "\xEF\xBB\xBF"
        "5;\r\n9;\r\n12;\r\n",
    };
    for (const std::string& dane : postacie) {
        SCOPED_TRACE(dane);
        std::vector<int> t;
        EXPECT_EQ(czytaj(dane, 3, t), "");
        EXPECT_EQ(t[0], 5);
        EXPECT_EQ(t[1], 9);
        EXPECT_EQ(t[2], 12);
        EXPECT_EQ(t[3], -7);
    }
}

// The one reader of typed whole numbers (prompts, options, arguments): what it
// takes, and whether a refused text is no number or one out of range, which
// the command line reports differently. The line end, form feed and vertical
// tab a catalogue file takes between records are no blanks in a typed text.
TEST(Liczby, TylkoCalaLiczbaWZakresie32Bitow)
{
    constexpr WpisanaLiczba dobra = WpisanaLiczba::dobra, zla = WpisanaLiczba::zla, za_duza = WpisanaLiczba::za_duza;
    const struct {
        const char* linia;
        WpisanaLiczba wynik;
        int wartosc;
    } przypadki[] = {
        {"973", dobra, 973},
        {"  12  ", dobra, 12},
        {"7\r", dobra, 7},
        {"\t+5\t", dobra, 5},
        {"+5", dobra, 5},
        {"-4", dobra, -4},
        {"0", dobra, 0},
        {"2147483647", dobra, 2147483647},
        {"-2147483648", dobra, -2147483647 - 1},
        {"2147483648", za_duza, 0},
        {"-2147483649", za_duza, 0},
        {"99999999999999999999999", za_duza, 0},
        {" 99999999999 ", za_duza, 0},
        {"99999999999x", zla, 0},
        {"", zla, 0},
        {"   ", zla, 0},
        {"abc", zla, 0},
        {"12abc", zla, 0},
        {"12 13", zla, 0},
        {"-", zla, 0},
        {"+", zla, 0},
        {"++5", zla, 0},
        {"+-5", zla, 0},
        {"\n5", zla, 0},
        {"5\n", zla, 0},
        {"\f5", zla, 0},
        {"5\v", zla, 0},
        {"1.5", zla, 0},
        {"0x10", zla, 0},
    };
    for (const auto& p : przypadki) {
        int wynik = -99;
        EXPECT_EQ(odczytaj_liczbe(p.linia, wynik), p.wynik) << '"' << p.linia << '"';
        EXPECT_EQ(wynik, p.wynik == dobra ? p.wartosc : -99) << '"' << p.linia << '"';
    }
}

// The program writes doubles itself, not through printf; every byte must still be printf's.
TEST(Liczby, DoubleZapisaneJakPrintf)
{
    const auto printf_tekst = [](const char* format, double v) {
        char tekst[512];
        (void)std::snprintf(tekst, sizeof tekst, format, v);
        return std::string(tekst);
    };
    const auto sprawdz = [&](double v) {
        ASSERT_EQ(liczba_tekst(v), printf_tekst("%g", v)) << std::hexfloat << v;
        ASSERT_EQ(liczba_jedno_miejsce(v), printf_tekst("%.1f", v)) << std::hexfloat << v;
    };
    // Halves to even on the binary value, carries into a new digit or into the
    // exponent form, the ends of the fraction form, what only printf writes.
    const double brzegowe[] = {0.0,
                               -0.0,
                               0.05,
                               0.15,
                               0.25,
                               0.35,
                               2.5,
                               3.5,
                               -2.5,
                               0.45,
                               1.25,
                               9.95,
                               99.95,
                               999999,
                               999999.4,
                               999999.5,
                               1e6,
                               -1e6,
                               123456.5,
                               9.999995,
                               9.9999949,
                               99999.95,
                               0.0001,
                               0.00009999995,
                               0.000099999949,
                               0.0001234565,
                               1e-5,
                               -1e-5,
                               1e-300,
                               5e-324,
                               1e300,
                               9007199254740992.0,
                               9007199254740993.0 * 4,
                               1.0 / 3,
                               2.0 / 3,
                               -7.0 / 3,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min()};
    for (const double v : brzegowe)
        sprawdz(v);
    // Every size a coordinate or an area takes, and ties written in decimal.
    std::mt19937_64 los(973);
    for (int i = 0; i < 200000; ++i) {
        const double mantysa = std::uniform_real_distribution<double>(1, 2)(los);
        sprawdz(std::ldexp(i % 2 == 0 ? mantysa : -mantysa, static_cast<int>(los() % 90) - 45));
        sprawdz(static_cast<double>(static_cast<std::int64_t>(los() % 20000001) - 10000000) / 20);
    }
}

TEST(Rekordy, BledyWskazujaRekordIBajt)
{
    const std::string cyfra_jako_separator = "oczekiwano separatora \";\" po liczbie ";
    const struct {
        const char* dane;
        std::string blad;
    } przypadki[] = {
        {"5;\n9;\n", "rekord 3, bajt 7: oczekiwano liczby, jest koniec pliku (plik ma tylko 2 rekordy)"},
        {"", "rekord 1, bajt 1: oczekiwano liczby, jest koniec pliku (plik ma tylko 0 rekordow)"},
        {"5;\nx;\n12;", "rekord 2, bajt 4: oczekiwano liczby, jest znak \"x\""},
        {"5;\n-;\n12;", "rekord 2, bajt 5: oczekiwano cyfry po znaku \"-\", jest znak \";\""},
        {"5;\n9;\n-", "rekord 3, bajt 8: oczekiwano cyfry po znaku \"-\", jest koniec pliku"},
        {"5;\n9;\n2147483648;",
         "rekord 3, bajt 7: liczba poza zakresem 32 bitow (oczekiwano od -2147483648 do 2147483647)"},
        {"5;\n99999999999999999999;\n1;",
         "rekord 2, bajt 4: liczba poza zakresem 32 bitow (oczekiwano od -2147483648 do 2147483647)"},
        // without a separator the next number's first digit is taken as one: that is named, not
        // the record where the reading then fails (the ";" of record 1 taken as record 2)
        {"5\n9;\n12;", "rekord 1, bajt 3: " + cyfra_jako_separator + "5, jest cyfra \"9\" (poczatek nastepnej liczby)"},
        // ... nor the end of the file it reaches too soon, nor nothing at all
        {"5\n9\n12\n", "rekord 1, bajt 3: " + cyfra_jako_separator + "5, jest cyfra \"9\" (poczatek nastepnej liczby)"},
        {"5;\n9\n12;\n40;",
         "rekord 2, bajt 6: " + cyfra_jako_separator + "9, jest cyfra \"1\" (poczatek nastepnej liczby)"},
        // a letter or a sign as a separator is named where a later record fails
        {"0x3;\n;", "rekord 1, bajt 2: " + cyfra_jako_separator + "0, jest znak \"x\""},
        {"3e0;\nx", "rekord 1, bajt 2: " + cyfra_jako_separator + "3, jest znak \"e\""},
        {"7;\n3-;\n", "rekord 2, bajt 5: " + cyfra_jako_separator + "3, jest znak \"-\""},
        // a decimal point is not a separator: the record with the fraction is named
        {"3.0;\n9;\n12;", "rekord 1, bajt 2: oczekiwano separatora \";\", jest \".\" (liczba 3.0 nie jest calkowita)"},
        {"5;\n9;\n12.25;",
         "rekord 3, bajt 9: oczekiwano separatora \";\", jest \".\" (liczba 12.25 nie jest calkowita)"},
        // bytes an editor does not show are named as such, wherever in the character the fault is found
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "5;9;12;",
         "rekord 1, bajt 4: oczekiwano liczby, jest niewidoczny znak: znacznik BOM (U+FEFF)"},
        {"5;\xEF\xBB\xBF"
         "9;12;",
         "rekord 2, bajt 3: oczekiwano liczby, jest niewidoczny znak: znacznik BOM (U+FEFF)"},
        {"5\xC2\xA0;9;12;", "rekord 2, bajt 3: oczekiwano liczby, jest niewidoczny znak: twarda spacja (U+00A0)"},
        {"5;\xE2\x80\x8B"
         "9;12;",
         "rekord 2, bajt 3: oczekiwano liczby, jest niewidoczny znak: spacja zerowej szerokosci (U+200B)"},
        {"5;\x01"
         "9;12;",
         "rekord 2, bajt 3: oczekiwano liczby, jest niewidoczny znak sterujacy o kodzie 1"},
        {"5;\x7F"
         "9;12;",
         "rekord 2, bajt 3: oczekiwano liczby, jest niewidoczny znak sterujacy o kodzie 127"},
        {"5;\xC3\xB3;12;", "rekord 2, bajt 3: oczekiwano liczby, jest znak o kodzie 195"},
    };
    // The same faults where 8 bytes and more follow (numbers are then read 8
    // bytes at once): after records of 1 to 8 digits, with blanks after the
    // end, the record and byte move by the records and bytes put before.
    const std::string przed = "1;\n22;\n333;\n4444;\n55555;\n666666;\n7777777;\n88888888;\n";
    const std::regex miejsce("^rekord ([0-9]+), bajt ([0-9]+): ");
    for (const auto& p : przypadki) {
        std::vector<int> t;
        EXPECT_EQ(czytaj(p.dane, 3, t), p.blad) << p.dane;
        std::smatch m;
        // Not where the fault is the end, nor a byte order mark that only the file's start may carry.
        const bool na_poczatku = std::string(p.dane).rfind("\xEF\xBB\xBF", 0) == 0;
        if (p.blad.find("koniec pliku") != std::string::npos || na_poczatku || !std::regex_search(p.blad, m, miejsce))
            continue;
        const std::string przesuniety = "rekord " + std::to_string(std::stoi(m[1]) + 8) + ", bajt "
            + std::to_string(std::stoul(m[2]) + przed.size()) + ": " + m.suffix().str();
        EXPECT_EQ(czytaj(przed + p.dane + "        ", 11, t), przesuniety) << p.dane;
    }
    std::vector<int> t;
    EXPECT_EQ(czytaj(przed + "2147483647;+7;-7;0007;12345678901234567890", 12, t), "");
    EXPECT_EQ(t, (std::vector<int>{1, 22, 333, 4444, 55555, 666666, 7777777, 88888888, 2147483647, 7, -7, 7, -7, -7}));
    EXPECT_EQ(czytaj(przed + "2147483648;1;1;1;1;1;1;1", 11, t),
              "rekord 9, bajt " + std::to_string(przed.size() + 1)
                  + ": liczba poza zakresem 32 bitow (oczekiwano od -2147483648 do 2147483647)");
    EXPECT_EQ(czytaj("-2147483648;1;1", 3, t), "");
    EXPECT_EQ(t[0], -2147483647 - 1);
}

// The real program on a broken Dane/ in a temporary directory.
class ProgramZKatalogiem : public FolderTymczasowy {
protected:
    // A fresh copy of the shipped catalogue.
    void SetUp() override
    {
        katalog_ = folder();
        fs::remove_all(katalog_ / "Dane");
        skopiuj_katalog();
    }

    void zapisz(const char* plik, const std::string& tresc) { wspolne::zapisz(katalog_ / "Dane" / plik, tresc); }

    // Replaces record k (1-based) of a file.
    void zmien_rekord(const char* plik, int k, const std::string& nowy)
    {
        std::string tresc;
        int i = 1;
        for (const std::string& linia : wspolne::linie(wspolne::czytaj(katalog_ / "Dane" / plik)))
            tresc += (i++ == k ? nowy : linia) + "\n";
        zapisz(plik, tresc);
    }

    // A program that waits on a pipe would hang the test: it gets 10 seconds.
    int uruchom()
    {
        const wspolne::Przebieg przebieg = wspolne::wykonaj({"timeout", "10", PROGRAM}, katalog_);
        bledy_ = przebieg.bledy;
        wyjscie_ = przebieg.wyjscie;
        return przebieg.kod;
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

// The byte of the file where record k's line begins, counted from 1.
std::size_t poczatek_rekordu(const std::string& tresc, int k)
{
    std::size_t p = 0;
    for (int i = 1; i < k; ++i)
        p = tresc.find('\n', p) + 1;
    return p + 1;
}

// The message names the record and the byte where the reading went wrong:
// with one ";" deleted, or a number written "0x3" or "3e0", the record whose
// separator was taken from a number, not a later one that fails because of it.
TEST_F(ProgramZKatalogiem, ZepsutyKatalogNieStartuje)
{
    const std::string po_liczbie = "oczekiwano separatora \";\" po liczbie ";
    const struct {
        const char* plik;
        int rekord;
        const char* nowy;
        int rekord_bledu;
        std::size_t w_rekordzie;  // the byte named, from the start of that record's line
        std::string co;
    } przypadki[] = {
        {"bok_a2.txt", 17, "x;", 17, 0, "oczekiwano liczby, jest znak \"x\""},
        {"wys_ha.txt", 5, "0;", 5, 0, "oczekiwano liczby dodatniej, jest 0"},
        {"bok_a1.txt", 1, "-3;", 1, 0, "oczekiwano liczby dodatniej, jest -3"},
        {"bok_a1.txt", 1, "4;", 1, 0, "bok b nie jest liczba calkowita (a1 = 4, a2 = 3, ha = 4)"},
        {"bok_a2.txt", 2, "50000;", 2, 0, "bok c za duzy dla liczb 32-bitowych (a1 = 4, a2 = 50000, ha = 3)"},
        {"wys_ha.txt", 973, "9999999999;", 973, 0,
         "liczba poza zakresem 32 bitow (oczekiwano od -2147483648 do 2147483647)"},
        {"bok_a1.txt", 1, "3", 1, 2, po_liczbie + "3, jest cyfra \"4\" (poczatek nastepnej liczby)"},
        {"bok_a1.txt", 1, "0x3;", 1, 1, po_liczbie + "0, jest znak \"x\""},
        {"bok_a1.txt", 1, "3e0;", 1, 1, po_liczbie + "3, jest znak \"e\""},
        {"wys_ha.txt", 40, "12x5;", 40, 2, po_liczbie + "12, jest znak \"x\""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.plik) + " " + p.nowy);
        SetUp();
        zmien_rekord(p.plik, p.rekord, p.nowy);
        const std::string tresc = wspolne::czytaj(katalog_ / "Dane" / p.plik);
        EXPECT_EQ(uruchom(), 1);
        EXPECT_EQ(bledy_,
                  "Blad w pliku Dane/" + std::string(p.plik) + ", rekord " + std::to_string(p.rekord_bledu) + ", bajt "
                      + std::to_string(poczatek_rekordu(tresc, p.rekord_bledu) + p.w_rekordzie) + ": " + p.co + "\n");
        EXPECT_EQ(wyjscie_, "");  // refused before the screen is touched
    }
}

TEST_F(ProgramZKatalogiem, BrakujacyLubKrotkiPlik)
{
    // A Dane/ without all three files is no catalogue: the installed one is
    // looked for instead, and the build tree has none beside the program.
    fs::remove(katalog_ / "Dane" / "wys_ha.txt");
    EXPECT_EQ(uruchom(), 1);
    const std::string zainstalowany = "Dane w biezacym folderze (brak pliku wys_ha.txt), ";
    EXPECT_NE(bledy_.find(zainstalowany), std::string::npos) << bledy_;
    EXPECT_NE(bledy_.find("/share/trojkaty/Dane (nie ma takiego folderu)\n"), std::string::npos) << bledy_;
    EXPECT_EQ(wyjscie_, "");

    zapisz("wys_ha.txt", "4;\n3;\n");
    EXPECT_EQ(uruchom(), 1);
    EXPECT_EQ(bledy_,
              "Blad w pliku Dane/wys_ha.txt, rekord 3, bajt 7: oczekiwano liczby, jest koniec pliku (plik ma "
              "tylko 2 rekordy)\n");

    fs::remove(katalog_ / "Dane" / "wys_ha.txt");
    fs::create_directory(katalog_ / "Dane" / "wys_ha.txt");
    EXPECT_EQ(uruchom(), 1);
    EXPECT_EQ(bledy_.rfind("Blad w pliku Dane/wys_ha.txt: nie mozna", 0), 0u) << bledy_;
}

// The whole shipped catalogue through the loader, against the test side's own reading and measures.
TEST(Katalog, WczytanyKatalogIMiaryZgadzajaSieZModelem)
{
    Katalog katalog;
    ASSERT_NO_THROW(katalog = odczyt_zbiorow_a1_a2_ha(std::string(ZRODLA) + "/Dane"));
    const std::vector<wspolne::Trojkat>& model = wspolne::dostarczony_katalog().trojkaty;
    ASSERT_EQ(model.size(), static_cast<std::size_t>(ROZMIAR_KATALOGU));
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const wspolne::Trojkat& t = model[static_cast<std::size_t>(numer - 1)];
        const Miary m = oblicz_boki_wys(katalog, numer);
        SCOPED_TRACE(::testing::Message() << "triangle " << numer << " " << t);
        ASSERT_EQ(m.bok_a1, t.a1);
        ASSERT_EQ(m.bok_a2, t.a2);
        ASSERT_EQ(m.wys_ha, t.ha);
        EXPECT_EQ(m.bok_b, t.b());
        EXPECT_EQ(m.bok_c, t.c());
        EXPECT_EQ(m.pole, static_cast<double>(t.pole()));
        EXPECT_EQ(m.obwod, t.obwod());
        EXPECT_EQ(ulamek_tekst(m.hb), t.hb());
        EXPECT_EQ(ulamek_tekst(m.hc), t.hc());
    }
}

TEST_F(ProgramZKatalogiem, PlikBezSrednikowLubZUlamkiem)
{
    std::string bez_srednikow;
    for (const wspolne::Trojkat& t : wspolne::dostarczony_katalog().trojkaty)
        bez_srednikow += std::to_string(t.a1) + "\n";
    zapisz("bok_a1.txt", bez_srednikow);
    EXPECT_EQ(uruchom(), 1);
    EXPECT_EQ(bledy_,
              "Blad w pliku Dane/bok_a1.txt, rekord 1, bajt 3: oczekiwano separatora \";\" po liczbie 3, jest "
              "cyfra \"4\" (poczatek nastepnej liczby)\n");
    EXPECT_EQ(wyjscie_, "");

    SetUp();
    zmien_rekord("bok_a1.txt", 1, "3.0;");
    EXPECT_EQ(uruchom(), 1);
    EXPECT_EQ(bledy_,
              "Blad w pliku Dane/bok_a1.txt, rekord 1, bajt 2: oczekiwano separatora \";\", jest \".\" "
              "(liczba 3.0 nie jest calkowita)\n");
    EXPECT_EQ(wyjscie_, "");
}

// Only a regular file of at most 1 MiB is a catalogue file: anything else is
// refused at once (no wait on a pipe, no endless read of a device).
TEST_F(ProgramZKatalogiem, PlikKtoryNieJestZwyklymPlikiemLubJestZaDuzy)
{
    const std::string zly = "Blad w pliku Dane/wys_ha.txt: nie mozna odczytac pliku (to nie jest zwykly plik)\n";
    const struct {
        const char* opis;
        void (*przygotuj)(const fs::path& plik);
        const char* komunikat;
    } przypadki[] = {
        {"named pipe",
         [](const fs::path& plik) {
             fs::remove(plik);
             mkfifo(plik.c_str(), 0644);
         },
         zly.c_str()},
        {"link to /dev/zero",
         [](const fs::path& plik) {
             fs::remove(plik);
             fs::create_symlink("/dev/zero", plik);
         },
         zly.c_str()},
        {"link to /dev/null",
         [](const fs::path& plik) {
             fs::remove(plik);
             fs::create_symlink("/dev/null", plik);
         },
         zly.c_str()},
        {"1 MiB and one byte",
         [](const fs::path& plik) { wspolne::zapisz(plik, wspolne::czytaj(plik) + std::string(1048577, ' ')); },
         "Blad w pliku Dane/wys_ha.txt: plik jest za duzy (wiecej niz 1048576 bajtow)\n"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        SetUp();
        p.przygotuj(katalog_ / "Dane" / "wys_ha.txt");
        EXPECT_EQ(uruchom(), 1);
        EXPECT_EQ(bledy_, p.komunikat);
        EXPECT_EQ(wyjscie_, "");
    }
}

// A catalogue file of exactly 1 MiB is still read.
TEST_F(ProgramZKatalogiem, PlikDokladnie1MiBJestCzytany)
{
    const fs::path plik = katalog_ / "Dane" / "wys_ha.txt";
    const std::string tresc = wspolne::czytaj(plik);
    wspolne::zapisz(plik, tresc + std::string(1048576 - tresc.size(), '\n'));
    ASSERT_EQ(fs::file_size(plik), 1048576u);
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(bledy_, "");
    EXPECT_NE(wyjscie_.find("TROJKATY"), std::string::npos);
}

}  // namespace
