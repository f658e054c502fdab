// Construction files: the whole text of each file for the worked example
// (triangles 57 and 312, upper bases 4, 4 and 6), the edge cases that change
// the form of the numbers, file names, XML well-formedness, failed saves and
// the check of typed trapezoid bases.
#include "eksport/eksport.h"
#include "katalog/katalog.h"

#include "wspolne.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The height ha splits the base into a1 and a2, so three lengths fix the whole triangle: side b
// stands over a1 and side c over a2. For 5, 9, 12 the base is 5 + 9 = 14, b = sqrt(25 + 144) = 13
// and c = sqrt(81 + 144) = 15.
struct Trojkat {
    // Counted from 1. It picks the catalogue entry and also appears in the file names.
    int numer;
    int a1;
    int a2;
    int ha;
};

// Upper bases as typed on the save screen: scalene, right with b, right with c.
struct Podstawy {
    // The lower base of the scalene trapezoid is this plus a1 + a2: for triangle 57 an upper base
    // of 4 gives 4 + 14 = 18. The right trapezoids add one part each, a1 for lewy and a2 for
    // prawy, so 4 gives 4 + 5 = 9 and 6 gives 6 + 9 = 15.
    int roznoramienny;
    int lewy;
    int prawy;
};

// Small made-up triangles under the README example's numbers: the 13-14-15
// triangle and the right 15-20-25 one, whose measures are easy to check by hand.
const Trojkat T_13_14_15{57, 5, 9, 12};
// The sides over 9 and 16 are 15 and 20, and the base is 9 + 16 = 25; the right angle lies
// opposite the base, as 225 + 400 = 625.
const Trojkat T_15_20_25{312, 9, 16, 12};
const Podstawy PODSTAWY_PRZYKLADU{4, 4, 6};

using wspolne::czytaj;
using wspolne::linie;
using wspolne::zapisz;

// The line must match from end to end, double spaces included; a line that merely contains the
// text does not count.
bool ma_linie(const std::string& tresc, const std::string& linia)
{
    const std::vector<std::string> wszystkie = linie(tresc);
    return std::find(wszystkie.begin(), wszystkie.end(), linia) != wszystkie.end();
}

// The search resumes one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
std::size_t ile_razy(const std::string& tekst, const std::string& wzor)
{
    std::size_t ile = 0;
    for (std::size_t p = tekst.find(wzor); p != std::string::npos; p = tekst.find(wzor, p + 1))
        ++ile;
    return ile;
}

// Every x and y of a Point line must read back whole as a finite number.
void sprawdz_wspolrzedne(const std::string& tresc)
{
    for (const std::string& linia : linie(tresc)) {
        if (linia.rfind("<Point ", 0) != 0)
            continue;
        for (const std::string atrybut : {" x=\"", " y=\""}) {
            const std::size_t poczatek = linia.find(atrybut);
            ASSERT_NE(poczatek, std::string::npos) << linia;
            // The value runs from just after the opening quote up to the next quote.
            const std::size_t od = poczatek + atrybut.size();
            const std::string wartosc = linia.substr(od, linia.find('"', od) - od);
            char* koniec = nullptr;
            const double liczba = std::strtod(wartosc.c_str(), &koniec);
            // strtod stops at the first character it cannot use, so an end pointer short of the
            // terminator means trailing rubbish. It also accepts "inf" and "nan", which isfinite
            // turns down, and the exponent form 2.5e+06, which is allowed here.
            EXPECT_TRUE(!wartosc.empty() && *koniec == '\0' && std::isfinite(liczba)) << linia;
        }
    }
}

// Caps the size of any file this process writes, so the next write fails
// with EFBIG even for root; SIGXFSZ is ignored meanwhile.
class LimitRozmiaruPliku {
public:
    // The limit holds for the whole process, so the object should live just around the save under
    // test. A test log redirected to a file would be cut off by it as well.
    explicit LimitRozmiaruPliku(rlim_t bajty)
    {
        getrlimit(RLIMIT_FSIZE, &stary_);
        // Ignored before the limit drops: the default action of SIGXFSZ ends the process, while an
        // ignored one lets the write return an error.
        stara_obsluga_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit nowy = stary_;
        // Just the soft limit is lowered. The hard one keeps its value, since an ordinary user
        // could not raise it again in the destructor.
        nowy.rlim_cur = bajty;
        setrlimit(RLIMIT_FSIZE, &nowy);
    }
    // A copy would put the old limit back when it dies, while the original is still meant to hold
    // it down.
    LimitRozmiaruPliku(const LimitRozmiaruPliku&) = delete;
    LimitRozmiaruPliku& operator=(const LimitRozmiaruPliku&) = delete;
    ~LimitRozmiaruPliku()
    {
        // The reverse of the constructor's order: the limit is lifted first, so there is no moment
        // when a small limit meets the restored signal handling.
        setrlimit(RLIMIT_FSIZE, &stary_);
        std::signal(SIGXFSZ, stara_obsluga_);
    }

private:
    rlimit stary_{};
    void (*stara_obsluga_)(int) = SIG_DFL;
};

// The catalogue entries a test sets, and the files of a save written into a
// working folder of the test's own.
class Eksport : public wspolne::FolderTymczasowy {
protected:
    // The tests use bare file names and expect wpisy() to list the same files, so the folder has
    // to be entered before a test body starts; the constructor runs early enough.
    Eksport() { wejdz(); }

    // The triangle's catalogue entry, as the save reads it.
    void wpisz_trojkat(const Trojkat& t)
    {
        // Numbers start at 1 and the arrays at 0: triangle 57 is stored at index 56. A number of 0
        // would wrap round to a huge index.
        const auto i = static_cast<std::size_t>(t.numer - 1);
        katalog_.bok_a1[i] = t.a1;
        katalog_.bok_a2[i] = t.a2;
        katalog_.wys_ha[i] = t.ha;
    }

    // The file of memory slots 1 and 2.
    Plik dwa_trojkaty(const Trojkat& lewy, const Trojkat& prawy)
    {
        // Both entries must be in the catalogue before the save reads them. If the two triangles
        // share a number, the right one overwrites the left, so they must then be equal, as they
        // are in the FormaLiczb cases.
        wpisz_trojkat(lewy);
        wpisz_trojkat(prawy);
        return pliki_zapisu(katalog_, DwaTrojkaty{lewy.numer, prawy.numer}).at(0);
    }

    // The three files of memory slot 3, in the order they are written.
    std::vector<Plik> trzy_figury(const Trojkat& t, const Podstawy& p)
    {
        wpisz_trojkat(t);
        // The catalogue supplies the triangle's measures and the request carries just its number
        // and the bases. Their order here must stay scalene, right with b, right with c.
        return pliki_zapisu(katalog_, TrojkatZFigurami{t.numer, {p.roznoramienny, p.lewy, p.prawy}});
    }

    // Writes the files as the save screen does; the failures add up in bledy_.
    void zapisz_pliki(const std::vector<Plik>& pliki)
    {
        // The leading :: is needed: inside the class the plain name means this method, which takes
        // no folder.
        const Blad b = wspolne::rzucony([&] { ::zapisz_pliki(pliki, ""); });
        // Code 0 stands for a save that threw nothing.
        if (b.kod == 0)
            return;
        EXPECT_EQ(b.kod, KOD_PLIKU);
        // One Blad may report several lost files, one per line. Splitting it lets a test count the
        // failures and compare them one at a time.
        for (const std::string& linia : wspolne::linie(b.komunikat))
            bledy_.push_back(linia);
    }

    Katalog katalog_;
    // It is not cleared between saves, so a single check at the end of a test covers every
    // zapisz_pliki() call made through the fixture.
    std::vector<std::string> bledy_;
};

// ---------------------------------------------------------------------------
// Whole files of the small triangles (testy/wzorce/13_14_15/); the real files
// of the README's example are pinned by the command-line tests.

const std::string PLIK_2_TROJK = wspolne::wzorzec("13_14_15/trojkat_57_312.zir");

// This and the next two texts stand in the order in which trzy_figury() returns the files:
// positions 0, 1 and 2.
const std::string PLIK_TROJK_TRAP = wspolne::wzorzec("13_14_15/trojkat_57_trapez.zir");

const std::string PLIK_TRAP = wspolne::wzorzec("13_14_15/trapezy_prostok_od_trojk_57.zir");

const std::string PLIK_ROWNOL = wspolne::wzorzec("13_14_15/rownolegl_od_trojk_57.zir");

// The degree sign must be the two UTF-8 bytes whatever this source's encoding.
void sprawdz_stopnie(const std::string& tresc)
{
    // Equal counts of units and of Angle elements mean that no angle is left without its degree
    // sign. The hex escape \xB0 ends safely at the backslash of the escaped quote; a hex digit
    // straight after it would be read as part of the same escape.
    EXPECT_EQ(ile_razy(tresc, "unit=\"\xC2\xB0\""), 2u);
    EXPECT_EQ(ile_razy(tresc, "<Angle "), 2u);
}

TEST_F(Eksport, PlikDwochMalychTrojkatowCalyBajtWBajt)
{
    // Goes through the disk and back, so it covers the bytes as saved and not just the text built
    // in memory.
    zapisz_pliki({dwa_trojkaty(T_13_14_15, T_15_20_25)});

    EXPECT_TRUE(bledy_.empty());
    const std::string tresc = czytaj("trojkat_57_312.zir");
    EXPECT_EQ(tresc, PLIK_2_TROJK);
    sprawdz_stopnie(tresc);
}

TEST_F(Eksport, PlikiTrzechFigurMalegoTrojkataCaleBajtWBajt)
{
    zapisz_pliki(trzy_figury(T_13_14_15, PODSTAWY_PRZYKLADU));

    EXPECT_TRUE(bledy_.empty());
    const struct {
        const char* nazwa;
        // A reference to the loaded text, which lives as long as the program, so the table holds
        // no copies.
        const std::string& oczekiwana;
    } pliki[] = {
        {"trojkat_57_trapez.zir", PLIK_TROJK_TRAP},
        {"trapezy_prostok_od_trojk_57.zir", PLIK_TRAP},
        {"rownolegl_od_trojk_57.zir", PLIK_ROWNOL},
    };
    for (const auto& plik : pliki) {
        SCOPED_TRACE(plik.nazwa);
        const std::string tresc = czytaj(plik.nazwa);
        EXPECT_EQ(tresc, plik.oczekiwana);
        sprawdz_stopnie(tresc);
    }
}

// The content does not depend on an earlier save: a second save of the same
// triangle, after another one, gives the same files.
TEST_F(Eksport, PonownyUkladDajeTeSameTresci)
{
    // The result is dropped on purpose. The call is there to leave other numbers behind, with a
    // wider triangle and a negative base, in case the layout kept anything between calls.
    trzy_figury(Trojkat{1, 8, 8, 6}, Podstawy{40, 20, -3});
    const std::vector<Plik> pliki = trzy_figury(T_13_14_15, PODSTAWY_PRZYKLADU);
    EXPECT_EQ(pliki.at(0).tresc, PLIK_TROJK_TRAP);
    EXPECT_EQ(pliki.at(1).tresc, PLIK_TRAP);
    EXPECT_EQ(pliki.at(2).tresc, PLIK_ROWNOL);

    // The two-triangle layout is tried after the three-figure one, so a leftover passing from one
    // kind of file to another would show too.
    EXPECT_EQ(dwa_trojkaty(T_13_14_15, T_15_20_25).tresc, PLIK_2_TROJK);
}

// ---------------------------------------------------------------------------
// Edge cases that change the form of the numbers.

enum class RodzajPliku { DwaTrojkaty, TrojkatTrapez, Trapezy, Rownolegloboki };

// linie holds just the lines that the case is about; the rest of the file is not compared here.
// podstawy has no effect on the two-triangle file, nor on the lines expected of the
// parallelograms, so those rows give zeros.
struct PrzypadekFormy {
    const char* opis;
    RodzajPliku plik;
    Trojkat trojkat;  // both slots of the two-triangle file
    Podstawy podstawy;
    std::vector<std::string> linie;
};

// GoogleTest finds this function by its name and argument type and uses it to show the parameter;
// without it a failure would print the struct as raw bytes.
void PrintTo(const PrzypadekFormy& p, std::ostream* os)
{
    *os << p.opis;
}

// The texts can be checked by hand. A parallelogram's hb is a * ha / b: 15 * 20 / 25 = 12 and 21 *
// 20 / 29 = 14 14/29. A trapezoid with upper base -20 over 4 + 4 has lower base -12, area (-12 -
// 20) * 3 / 2 = -48 and perimeter -12 - 20 + 5 + 5 = -22. Points are scaled down: height 12 spans
// y from -3 to 1, a divisor of 3, so base 14 runs from 1.33333 to 6. Coordinates keep six
// significant digits, hence 2.5e+06.
const PrzypadekFormy PRZYPADKI_FORMY[] = {
    {"whole height onto b: numerator 0, the whole number alone",
     RodzajPliku::Rownolegloboki,
     {1, 15, 21, 20},
     {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=15, b =25, ha =20, hb =12</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =300 </Text>)", R"(<Text name="Text15" x="-2.0" y="2.5">L =80</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=21, b =29, ha =20, hb =14 14/29</Text>)",
      R"(<Point name="P20" x="-4" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-7" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-1" y="1" shape="dot"></Point>)",
      R"(<Point name="P01" x="1" y="-0.142857" shape="dot"></Point>)",
      R"(<Point name="P31" x="7" y="-3" shape="dot"></Point>)"}},
    {"a1 = 0: height below 1 as the bare fraction 0/12",
     RodzajPliku::Rownolegloboki,
     {2, 0, 5, 12},
     {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=0, b =12, ha =12, hb =0/12</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =0 </Text>)", R"(<Text name="Text15" x="-2.0" y="2.5">L =24</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=5, b =13, ha =12, hb =4 8/13</Text>)",
      R"(<Point name="P20" x="-2.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-2.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P00" x="-2.5" y="1" shape="dot"></Point>)",
      R"(<Point name="P30" x="-2.5" y="1" shape="dot"></Point>)"}},
    {"upper base 0: the scalene trapezoid's inner points coincide",
     RodzajPliku::TrojkatTrapez,
     T_13_14_15,
     {0, 4, 6},
     {R"(<Text name="Text21"  x="2.0" y="3.0">a=14, b =0, h =12</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =84 </Text>)", R"(<Text name="Text25" x="6.0" y="2.5">L =42</Text>)",
      R"(<Point name="P01" x="1.33333" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="3" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="3" y="-3" shape="dot"></Point>)",
      R"(<Point name="P31" x="6" y="-3" shape="dot"></Point>)", R"(<Point name="P41" x="3" y="1" shape="dot"></Point>)",
      R"(<Point name="P51" x="3" y="1" shape="dot"></Point>)"}},
    {"upper bases 0: each right trapezoid collapses into its right triangle",
     RodzajPliku::Trapezy,
     T_13_14_15,
     {4, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=5, b =0, h =12, c =13</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =30 </Text>)", R"(<Text name="Text15" x="-2.0" y="2.5">L =30</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=9, b =0, h =12, c =15</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =54 </Text>)", R"(<Text name="Text25" x="6.0" y="2.5">L =36</Text>)",
      R"(<Point name="P20" x="-2.08333" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-2.08333" y="-3" shape="dot"></Point>)",
      R"(<Point name="P00" x="-3.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-2.08333" y="1" shape="dot"></Point>)",
      R"(<Point name="P40" x="-2.08333" y="1" shape="dot"></Point>)",
      R"(<Point name="P01" x="1.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="1.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="4.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P41" x="1.75" y="1" shape="dot"></Point>)"}},
    {"a1 = a2 = 8, ha = 6: triangles wider than their box",
     RodzajPliku::DwaTrojkaty,
     {8, 8, 8, 6},
     {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=16, b =10, c =10</Text>)",
      R"(<Text name="Text13"  x="-7.5" y="2.5">ha =6, hb =9 3/5, hc =9 3/5</Text>)",
      R"(<Point name="P20" x="-0.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-4.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P00" x="-8.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-4.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P01" x="0.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="4.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="8.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P31" x="4.5" y="0" shape="dot"></Point>)"}},
    {"a1 = a2 = 8, ha = 6: parallelograms wider than their box",
     RodzajPliku::Rownolegloboki,
     {8, 8, 8, 6},
     {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=8, b =10, ha =6, hb =4 4/5</Text>)",
      R"(<Point name="P20" x="-4.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-8.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-0.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P01" x="0.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P31" x="8.5" y="-3" shape="dot"></Point>)"}},
    {"far negative upper bases: coordinates in exponent form",
     RodzajPliku::Trapezy,
     T_13_14_15,
     {4, -10000000, -10000000},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=-9999995, b =-10000000, h =12, c =13</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =-119999970 </Text>)",
      R"(<Text name="Text15" x="-2.0" y="2.5">L =-19999970</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=-9999991, b =-10000000, h =12, c =15</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =-119999946 </Text>)",
      R"(<Text name="Text25" x="6.0" y="2.5">L =-19999964</Text>)",
      R"(<Point name="P20" x="-833335" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="2.5e+06" y="-3" shape="dot"></Point>)",
      R"(<Point name="P01" x="833335" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="-2.5e+06" y="-3" shape="dot"></Point>)"}},
    {"a1 = a2 = 4, ha = 3, upper bases 0 and 1: both quotients 0, divisor 1",
     RodzajPliku::Trapezy,
     {3, 4, 4, 3},
     {0, 0, 1},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=4, b =0, h =3, c =5</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =6 </Text>)", R"(<Text name="Text15" x="-2.0" y="2.5">L =12</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=5, b =1, h =3, c =5</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =9 </Text>)", R"(<Text name="Text25" x="6.0" y="2.5">L =14</Text>)",
      R"(<Point name="P20" x="-1.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-1.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P00" x="-5.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-1.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P40" x="-1.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P01" x="1.25" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="2.25" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="6.25" y="-3" shape="dot"></Point>)",
      R"(<Point name="P31" x="2.25" y="0" shape="dot"></Point>)",
      R"(<Point name="P41" x="1.25" y="0" shape="dot"></Point>)"}},
    {"negative upper base -20 under a1 = a2 = 4, ha = 3: divisor 1",
     RodzajPliku::TrojkatTrapez,
     {3, 4, 4, 3},
     {-20, 0, 0},
     {R"(<Text name="Text21"  x="2.0" y="3.0">a=-12, b =-20, h =3</Text>)",
      R"(<Text name="Text23"  x="0.5" y="2.5">c =5, d =5</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =-48 </Text>)", R"(<Text name="Text25" x="6.0" y="2.5">L =-22</Text>)",
      R"(<Point name="P01" x="5.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="9.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="-10.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P31" x="-6.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P41" x="-10.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P51" x="9.5" y="0" shape="dot"></Point>)"}},
    {"negative upper base -5 under a1 = a2 = 4, ha = 3: lower base 3, divisor 1",
     RodzajPliku::TrojkatTrapez,
     {3, 4, 4, 3},
     {-5, 0, 0},
     {R"(<Text name="Text21"  x="2.0" y="3.0">a=3, b =-5, h =3</Text>)",
      R"(<Point name="P01" x="1.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="5.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="0.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P31" x="4.75" y="-3" shape="dot"></Point>)"}},
    {"a1 = 0, ha = 3: both parallelogram quotients 0, divisor 1",
     RodzajPliku::Rownolegloboki,
     {4, 0, 4, 3},
     {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=0, b =3, ha =3, hb =0/3</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=4, b =5, ha =3, hb =2 2/5</Text>)",
      R"(<Point name="P20" x="-2.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-2.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P01" x="0.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P31" x="8.5" y="-3" shape="dot"></Point>)"}},
};

class FormaLiczb : public Eksport, public testing::WithParamInterface<PrzypadekFormy> {
protected:
    // Relies on the order of RodzajPliku. DwaTrojkaty is 0 and is handled first; the others are 1
    // to 3, so subtracting 1 gives the position in trzy_figury(): Rownolegloboki is 3 and takes
    // file 2. A new kind put in the middle would shift the mapping.
    std::string tresc_pliku(const PrzypadekFormy& p)
    {
        if (p.plik == RodzajPliku::DwaTrojkaty)
            return dwa_trojkaty(p.trojkat, p.trojkat).tresc;
        // The three files in their order: trapezoid, right trapezoids, parallelograms.
        return trzy_figury(p.trojkat, p.podstawy).at(static_cast<std::size_t>(p.plik) - 1).tresc;
    }
};

TEST_P(FormaLiczb, LinieWPliku)
{
    const std::string tresc = tresc_pliku(GetParam());
    for (const std::string& linia : GetParam().linie)
        EXPECT_TRUE(ma_linie(tresc, linia)) << "missing line:\n" << linia << "\nin:\n" << tresc;
    // Covers each Point line of the file, not just those the case lists, so a division by zero
    // elsewhere in the drawing would show up as inf or nan.
    sprawdz_wspolrzedne(tresc);
}

INSTANTIATE_TEST_SUITE_P(Przypadki, FormaLiczb, testing::ValuesIn(PRZYPADKI_FORMY));

// Whole part, numerator, denominator of a height as the heights line shows it.
TEST_F(Eksport, UlamekWysokosciWLiniiTrojkata)
{
    // Four forms: a whole part of 0 is left out, even when the numerator is 0 as well (0/7); a
    // numerator of 0 after a non-zero whole part leaves the whole number alone; otherwise both are
    // shown. The last row is the true height, 14 * 12 / 13 = 168/13 = 12 12/13.
    const struct {
        int calosc, licznik, mianownik;
        const char* tekst;
    } przypadki[] = {
        {0, 4, 5, "4/5"},
        {0, 0, 7, "0/7"},
        {12, 0, 13, "12"},
        {12, 12, 13, "12 12/13"},
    };
    // Not const, because each pass below puts another hb into it. The other measures stay as
    // computed, so hc keeps its real value 14 * 12 / 15 = 11 1/5 in the expected line.
    Miary lewy = oblicz_boki_wys(T_13_14_15.a1, T_13_14_15.a2, T_13_14_15.ha);
    const Miary prawy = oblicz_boki_wys(T_15_20_25.a1, T_15_20_25.a2, T_15_20_25.ha);
    for (const auto& p : przypadki) {
        lewy.hb = {p.calosc, p.licznik, p.mianownik};
        const std::string linia =
            std::string(R"(<Text name="Text13"  x="-7.5" y="2.5">ha =12, hb =)") + p.tekst + ", hc =11 1/5</Text>";
        // The text is built straight from the measures, without the catalogue or a saved file,
        // since the catalogue's lengths could not produce a made-up height such as 0/7.
        EXPECT_TRUE(
            ma_linie(tresc_zir(konstrukcja_dwoch_trojkatow(lewy, T_13_14_15.numer, prawy, T_15_20_25.numer)), linia))
            << linia;
    }
}

// ---------------------------------------------------------------------------
// File names.

TEST_F(Eksport, NumerTrojkataDajeDokladnieSwojeCyfry)
{
    // The values sit where the number of digits changes: 9 to 10 and 99 to 100. A fixed width,
    // padding or a dropped digit would give another name.
    for (const int n : {1, 9, 10, 99, 100, 973}) {
        const std::string cyfry = std::to_string(n);
        // Just the parallelogram file is saved, so the folder should hold a single entry.
        zapisz_pliki({trzy_figury(Trojkat{n, 5, 9, 12}, PODSTAWY_PRZYKLADU).at(2)});
        const std::string nazwa = "rownolegl_od_trojk_" + cyfry + ".zir";
        // The whole listing is compared, so a leftover temporary file fails the test as well as a
        // wrong name.
        EXPECT_EQ(wpisy(), std::set<std::string>{nazwa});
        // Without this the next number would find two entries and the comparison above would fail.
        fs::remove(nazwa);
    }
    EXPECT_TRUE(bledy_.empty());
}

TEST_F(Eksport, NazwyCzterechPlikow)
{
    // A one-digit and a three-digit number together show that each is written at its own length.
    zapisz_pliki({dwa_trojkaty(Trojkat{7, 5, 9, 12}, T_15_20_25)});
    EXPECT_EQ(wpisy(), std::set<std::string>{"trojkat_7_312.zir"});
    fs::remove("trojkat_7_312.zir");

    zapisz_pliki(trzy_figury(T_13_14_15, PODSTAWY_PRZYKLADU));
    const std::set<std::string> oczekiwane{"trojkat_57_trapez.zir", "trapezy_prostok_od_trojk_57.zir",
                                           "rownolegl_od_trojk_57.zir"};
    EXPECT_EQ(wpisy(), oczekiwane);
    EXPECT_TRUE(bledy_.empty());
}

// ---------------------------------------------------------------------------
// XML: every file the writers leave is well-formed with the root CaR.

TEST_F(Eksport, ZapisanePlikiToPoprawnyXmlZKorzeniemCaR)
{
    zapisz_pliki({dwa_trojkaty(T_13_14_15, T_15_20_25)});
    zapisz_pliki({dwa_trojkaty(Trojkat{8, 8, 8, 6}, Trojkat{3, 4, 4, 3})});
    // The rows bring in the unusual numbers: a zero part, a negative base and coordinates in
    // exponent form. Their triangle numbers differ, so no save replaces the files of another.
    const std::pair<Trojkat, Podstawy> figury[] = {
        {T_13_14_15, PODSTAWY_PRZYKLADU},
        {Trojkat{2, 0, 5, 12}, Podstawy{0, 0, 0}},
        {Trojkat{3, 4, 4, 3}, Podstawy{-20, 0, 1}},
        {Trojkat{973, 15, 21, 20}, Podstawy{-10000000, -10000000, 40}},
    };
    for (const auto& [trojkat, podstawy] : figury)
        zapisz_pliki(trzy_figury(trojkat, podstawy));
    // Fatal, because after a lost file the count and the parsing below would just report the same
    // failure again.
    ASSERT_TRUE(bledy_.empty());

    const std::set<std::string> pliki = wpisy();
    // Two two-triangle files and three for each of the four rows make 2 + 3 * 4 = 14. A smaller
    // number would mean that two saves shared a name.
    EXPECT_EQ(pliki.size(), 2u + 3u * std::size(figury));
    for (const std::string& plik : pliki)
        EXPECT_EQ(wspolne::sprawdz_xml(plik), "") << plik;
}

// ---------------------------------------------------------------------------
// Failed saves: one message naming the file, nothing partial left behind, an
// older file untouched.

const char* const STARY_PLIK = "older content\nof some earlier save\n";

// An empty reason gives the bare beginning of the message, which JedenUtraconyPlikZTrzech compares
// as a prefix.
std::string komunikat(const std::string& nazwa, const std::string& powod)
{
    return "Nie zapisano pliku " + nazwa + ": " + powod;
}

TEST_F(Eksport, KatalogTylkoDoOdczytu)
{
    const Plik plik = dwa_trojkaty(T_13_14_15, T_15_20_25);
    zapisz("trojkat_57_312.zir", STARY_PLIK);
    fs::permissions(folder(), fs::perms(0555));
    // Permission bits do not bind root, and then the save would succeed. Asking access() tests the
    // effect itself, so other privileged set-ups are skipped too.
    if (access(".", W_OK) == 0)
        GTEST_SKIP() << "this process may write into a 0555 directory (root); "
                        "the directory and file-size faults below still run";

    zapisz_pliki({plik});

    EXPECT_EQ(bledy_, std::vector<std::string>{komunikat("trojkat_57_312.zir", "brak uprawnien do zapisu w katalogu")});
    // The older file is still the sole entry, so the refused save left no temporary file beside
    // it.
    EXPECT_EQ(wpisy(), std::set<std::string>{"trojkat_57_312.zir"});
    EXPECT_EQ(czytaj("trojkat_57_312.zir"), STARY_PLIK);
}

TEST_F(Eksport, KatalogZamiastPliku)
{
    fs::create_directory("trojkat_57_312.zir");

    zapisz_pliki({dwa_trojkaty(T_13_14_15, T_15_20_25)});

    EXPECT_EQ(bledy_, std::vector<std::string>{komunikat("trojkat_57_312.zir", "istnieje katalog o tej nazwie")});
    EXPECT_EQ(wpisy(), std::set<std::string>{"trojkat_57_312.zir"});
    EXPECT_TRUE(fs::is_directory("trojkat_57_312.zir"));
    // An empty directory shows that the save did not put its file inside the folder that bears its
    // name.
    EXPECT_TRUE(fs::is_empty("trojkat_57_312.zir"));
}

// A write that fails part way (here the file-size limit, which binds root too)
// must leave the older file as it was and no partial file.
TEST_F(Eksport, NieudanyZapisZostawiaStaryPlik)
{
    // Built before the limit is set, so that the saving alone runs under it.
    const Plik rownolegloboki = trzy_figury(T_13_14_15, PODSTAWY_PRZYKLADU).at(2);
    zapisz("rownolegl_od_trojk_57.zir", STARY_PLIK);
    {
        // 64 bytes is less than the file needs, so the save breaks off for lack of room. The block
        // ends the limit before the checks, whose own output might go to a file.
        const LimitRozmiaruPliku limit(64);
        zapisz_pliki({rownolegloboki});
    }
    EXPECT_EQ(bledy_,
              std::vector<std::string>{komunikat("rownolegl_od_trojk_57.zir", "przekroczony dozwolony rozmiar pliku")});
    EXPECT_EQ(wpisy(), std::set<std::string>{"rownolegl_od_trojk_57.zir"});
    EXPECT_EQ(czytaj("rownolegl_od_trojk_57.zir"), STARY_PLIK);
}

// One lost file of the three does not stop the other two.
TEST_F(Eksport, JedenUtraconyPlikZTrzech)
{
    // The blocked file is the middle one of the three, so the last can be there just if the save
    // went on after the failure.
    fs::create_directory("trapezy_prostok_od_trojk_57.zir");

    zapisz_pliki(trzy_figury(T_13_14_15, PODSTAWY_PRZYKLADU));

    // Fatal, as the next line reads bledy_[0], which does not exist in an empty vector.
    ASSERT_EQ(bledy_.size(), 1u);
    EXPECT_EQ(bledy_[0].rfind(komunikat("trapezy_prostok_od_trojk_57.zir", ""), 0), 0u) << bledy_[0];
    const std::set<std::string> oczekiwane{"trojkat_57_trapez.zir", "trapezy_prostok_od_trojk_57.zir",
                                           "rownolegl_od_trojk_57.zir"};
    EXPECT_EQ(wpisy(), oczekiwane);
    EXPECT_EQ(czytaj("trojkat_57_trapez.zir"), PLIK_TROJK_TRAP);
    EXPECT_EQ(czytaj("rownolegl_od_trojk_57.zir"), PLIK_ROWNOL);
}

// A folder given to the save: the files go there, a failure names the path.
TEST_F(Eksport, PlikiWPodanymFolderze)
{
    fs::create_directory("wyniki");
    // Calls the program's function directly, since the fixture's wrapper passes an empty folder.
    // Code 0 means that nothing was thrown.
    EXPECT_EQ(wspolne::rzucony([&] { ::zapisz_pliki(trzy_figury(T_13_14_15, PODSTAWY_PRZYKLADU), "wyniki"); }).kod, 0);
    EXPECT_EQ(czytaj("wyniki/trojkat_57_trapez.zir"), PLIK_TROJK_TRAP);
    EXPECT_EQ(czytaj("wyniki/rownolegl_od_trojk_57.zir"), PLIK_ROWNOL);
    // The missing folder is not created for the user; the listing at the end of the test holds
    // just "wyniki".
    const Blad b = wspolne::rzucony([&] { ::zapisz_pliki({dwa_trojkaty(T_13_14_15, T_15_20_25)}, "nie_ma"); });
    EXPECT_EQ(b.kod, KOD_PLIKU);
    EXPECT_EQ(b.komunikat, komunikat("nie_ma/trojkat_57_312.zir", "nie ma takiego katalogu"));
    // Every file is tried, and the one Blad has a line for each not written, in order.
    const Blad trzy = wspolne::rzucony([&] { ::zapisz_pliki(trzy_figury(T_13_14_15, PODSTAWY_PRZYKLADU), "nie_ma"); });
    EXPECT_EQ(wspolne::linie(trzy.komunikat),
              (std::vector<std::string>{komunikat("nie_ma/trojkat_57_trapez.zir", "nie ma takiego katalogu"),
                                        komunikat("nie_ma/trapezy_prostok_od_trojk_57.zir", "nie ma takiego katalogu"),
                                        komunikat("nie_ma/rownolegl_od_trojk_57.zir", "nie ma takiego katalogu")}));
    EXPECT_EQ(wpisy(), std::set<std::string>{"wyniki"});
}

// A longer older file is replaced whole, and a second save gives the same bytes.
TEST_F(Eksport, ZapisZastepujeStaryPlikIPowtorzonyDajeToSamo)
{
    const Plik plik = dwa_trojkaty(T_13_14_15, T_15_20_25);
    // Longer than the new content on purpose: writing over it without cutting it off would leave a
    // tail of x's, which the byte comparison would catch.
    zapisz("trojkat_57_312.zir", std::string(10000, 'x'));

    zapisz_pliki({plik});
    // Read before the second save, so that the two results can be compared with each other and not
    // just with the pattern.
    const std::string pierwszy = czytaj("trojkat_57_312.zir");
    zapisz_pliki({plik});

    EXPECT_EQ(pierwszy, PLIK_2_TROJK);
    EXPECT_EQ(czytaj("trojkat_57_312.zir"), pierwszy);
    EXPECT_EQ(wpisy(), std::set<std::string>{"trojkat_57_312.zir"});
    EXPECT_TRUE(bledy_.empty());
}

// ---------------------------------------------------------------------------
// Typed upper bases: refused only where a trapezoid measure leaves 32 bits.

TEST(PodstawaGorna, PodstawaDozwolonaDlaTrojkata57)
{
    const Miary m = oblicz_boki_wys(T_13_14_15.a1, T_13_14_15.a2, T_13_14_15.ha);
    // Trapezoid 0 adds a1 + a2 = 14 to the typed base, 1 adds a1 = 5 and 2 adds a2 = 9. For
    // trapezoid 0 and base 89478478 the sum of both bases is 14 + 178956956 = 178956970, and times
    // 12 it is 2147483640, just under the limit of 2147483647. One more gives 178956972 * 12 =
    // 2147483664, which no longer fits. The product counts before it is halved into the area.
    const struct {
        int trapez;
        int podstawa;
        bool dozwolona;
    } przypadki[] = {
        {0, 4, true},
        {0, 0, true},
        {0, -5, true},
        {1, -10000000, true},
        {2, -10000000, true},
        // area (lower + upper) * 12 at the edge of 32 bits
        {0, 89478478, true},
        {0, 89478479, false},
        {0, -89478492, true},
        {0, -89478493, false},
        {1, 89478482, true},
        {1, 89478483, false},
        {2, 89478480, true},
        {2, 89478481, false},
        // the lower base itself
        {0, INT_MAX, false},
        {1, INT_MAX, false},
        {2, INT_MIN, false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(podstawa_dozwolona(m, p.trapez, p.podstawa), p.dozwolona)
            << "trapezoid " << p.trapez << ", base " << p.podstawa;
}

// With height 1 the area stays small and only the perimeter can overflow.
TEST(PodstawaGorna, PodstawaDozwolonaGranicaObwodu)
{
    // Filled in by hand, because oblicz_boki_wys() would not give sides of 1000 for parts of 0 and
    // a height of 1. The function under test must therefore use the stored sides.
    Miary m;
    m.bok_a1 = 0;
    m.bok_a2 = 0;
    m.wys_ha = 1;
    m.bok_b = 1000;
    m.bok_c = 1000;
    // Both parts are 0, so the lower base equals the upper one. The scalene perimeter is 2 *
    // 1073740823 + 1000 + 1000 = 2147483646 and fits; one more makes it 2147483648. A right
    // trapezoid has the height and one side, 1 + 1000, so its edge lies further out: 2 *
    // 1073741323 + 1001 = 2147483647 fits exactly.
    const struct {
        int trapez;
        int podstawa;
        bool dozwolona;
    } przypadki[] = {
        {0, 1073740823, true},  {0, 1073740824, false}, {1, 1073741323, true},
        {1, 1073741324, false}, {2, 1073741323, true},  {2, 1073741324, false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(podstawa_dozwolona(m, p.trapez, p.podstawa), p.dozwolona)
            << "trapezoid " << p.trapez << ", base " << p.podstawa;
}

}  // namespace
