// Construction files: the whole text of each file for the worked example
// (triangles 57 and 312, upper bases 4, 4 and 6), the edge cases that change
// the form of the numbers, file names, XML well-formedness, failed saves and
// the check of typed trapezoid bases.
#include "catalogue/catalogue.h"
#include "core/core.h"
#include "export/export.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tests the construction files by laying out figures in the program's global tables and comparing
// what the writers produce, either on disk or in a string stream. The fixture enters a triangle
// into the catalogue, computes its measures and then the coordinates, in that order, because the
// writers take no figure as argument and read shared state. It also moves the process into a
// temporary directory, since the writers use bare file names, and empties the shared list of save
// errors around each test. Helper classes undo the changes of directory and file-size limit when
// they go out of scope.
struct Trojkat {
    int numer;
    int a1;
    int a2;
    int ha;
};

// Upper bases as typed on the save screen: scalene, right with b, right with c.
struct Podstawy {
    int roznoramienny;
    int lewy;
    int prawy;
};

// The sides follow from the two parts of the base and the height: b = sqrt(25 + 144) = 13 and c =
// sqrt(81 + 144) = 15, with the base 5 + 9 = 14.
const Trojkat T57{57, 5, 9, 12};
// Here b = sqrt(81 + 144) = 15 and c = sqrt(256 + 144) = 20, so the three heights are whole
// numbers, unlike those of triangle 57.
const Trojkat T312{312, 9, 16, 12};
const Podstawy PODSTAWY_PRZYKLADU{4, 4, 6};

std::string czytaj(const fs::path& sciezka)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string, so a missing file shows up as a content mismatch and not as an error of its
    // own.
    std::ifstream plik(sciezka, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(plik), std::istreambuf_iterator<char>());
}

void zapisz(const fs::path& sciezka, const std::string& tresc)
{
    // Opening truncates an existing file, and the stream closes on return, so the content is on
    // disk before the caller runs a writer over it.
    std::ofstream plik(sciezka, std::ios::binary);
    plik << tresc;
}

std::vector<std::string> linie(const std::string& tresc)
{
    std::vector<std::string> wynik;
    std::istringstream wejscie(tresc);
    // getline drops the line feed, and a line feed at the very end adds no empty last line:
    // "a\n\nb\n" gives "a", "" and "b".
    for (std::string linia; std::getline(wejscie, linia);)
        wynik.push_back(linia);
    return wynik;
}

bool ma_linie(const std::string& tresc, const std::string& linia)
{
    const std::vector<std::string> wszystkie = linie(tresc);
    // Whole lines are compared, so a line that only contains the wanted text does not count as a
    // match.
    return std::find(wszystkie.begin(), wszystkie.end(), linia) != wszystkie.end();
}

// Runs one of the content functions into memory. Tests that care about the text alone use it and
// touch no file, which also keeps them apart from naming and save errors.
std::string tresc_z(void (*tresc)(std::ostream&))
{
    std::ostringstream bufor;
    tresc(bufor);
    return bufor.str();
}

std::size_t ile_razy(const std::string& tekst, const std::string& wzor)
{
    std::size_t ile = 0;
    // The search resumes one character after the last hit, so overlapping matches would be counted
    // too: "aa" occurs twice in "aaa".
    for (std::size_t p = tekst.find(wzor); p != std::string::npos; p = tekst.find(wzor, p + 1))
        ++ile;
    return ile;
}

// Every x and y of a Point line must read back whole as a finite number.
void sprawdz_wspolrzedne(const std::string& tresc)
{
    for (const std::string& linia : linie(tresc)) {
        // rfind with position 0 can match only at the start, which makes this a prefix test that
        // does not scan the line.
        if (linia.rfind("<Point ", 0) != 0)
            continue;
        // The blank before the attribute name is part of the pattern, so a longer attribute name
        // ending in x or y cannot match.
        for (const std::string atrybut : {" x=\"", " y=\""}) {
            const std::size_t poczatek = linia.find(atrybut);
            // A fatal assertion in a helper leaves only this helper; the calling test carries on.
            ASSERT_NE(poczatek, std::string::npos) << linia;
            const std::size_t od = poczatek + atrybut.size();
            // Takes the text up to the closing quote: x="-1.75" gives -1.75.
            const std::string wartosc = linia.substr(od, linia.find('"', od) - od);
            char* koniec = nullptr;
            const double liczba = std::strtod(wartosc.c_str(), &koniec);
            // strtod stops at the first character it cannot use, so koniec must stand at the
            // terminator. An empty value would pass that check as well, hence the separate test,
            // and isfinite is needed because strtod also accepts "inf" and "nan". The exponent
            // form 2.5e+06 passes.
            EXPECT_TRUE(!wartosc.empty() && *koniec == '\0' && std::isfinite(liczba)) << linia;
        }
    }
}

// Standard output and exit status of a shell command.
std::pair<std::string, int> uruchom(const std::string& polecenie)
{
    // Only standard output goes through the pipe. A caller that wants the error text as well must
    // add 2>&1 to the command.
    FILE* potok = popen(polecenie.c_str(), "r");
    if (potok == nullptr)
        return {"", -1};
    std::string wyjscie;
    char bufor[256];
    // A zero count ends the loop at end of output; chunks are appended by length, so the buffer
    // needs no terminator.
    for (std::size_t n; (n = std::fread(bufor, 1, sizeof bufor, potok)) > 0;)
        wyjscie.append(bufor, n);
    const int status = pclose(potok);
    // A command ended by a signal has no exit status and is reported as -1, the same value as a
    // pipe that could not be opened.
    return {wyjscie, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A fresh temporary working directory for the writers, left on destruction.
class KatalogRoboczy {
public:
    // The previous directory is recorded in the initializer, before the body changes it, so the
    // destructor knows where to return.
    KatalogRoboczy() : poprzedni_(fs::current_path())
    {
        // mkdtemp replaces the six X characters in place and creates the directory, so it needs a
        // writable string, and wzor holds the real path afterwards.
        std::string wzor = (fs::temp_directory_path() / "eksport-XXXXXX").string();
        if (mkdtemp(wzor.data()) == nullptr)
            throw std::runtime_error("mkdtemp: " + wzor);
        sciezka_ = wzor;
        fs::current_path(sciezka_);
    }
    // A copy would remove the same directory a second time and change the working directory again,
    // so copying is ruled out.
    KatalogRoboczy(const KatalogRoboczy&) = delete;
    KatalogRoboczy& operator=(const KatalogRoboczy&) = delete;
    ~KatalogRoboczy()
    {
        // The error_code overloads keep a failed clean-up from throwing out of the destructor.
        std::error_code pomin;
        // The process steps out of the directory before it is removed, so it is not left with a
        // working directory that no longer exists.
        fs::current_path(poprzedni_, pomin);
        // One test takes the write permission away from this directory. Without giving it back, an
        // ordinary user could not delete the entries inside.
        fs::permissions(sciezka_, fs::perms::owner_all, fs::perm_options::add, pomin);
        fs::remove_all(sciezka_, pomin);
    }

    const fs::path& sciezka() const { return sciezka_; }

    // Returns bare names of everything in the directory, subdirectories and leftover temporary
    // files included. Comparing the whole set therefore proves that a writer left nothing extra
    // behind. A set also removes the dependence on the unspecified order of directory iteration.
    std::set<std::string> wpisy() const
    {
        std::set<std::string> nazwy;
        for (const fs::directory_entry& wpis : fs::directory_iterator(sciezka_))
            nazwy.insert(wpis.path().filename().string());
        return nazwy;
    }

private:
    fs::path poprzedni_;
    fs::path sciezka_;
};

// Caps the size of any file this process writes, so the next write fails
// with EFBIG even for root; SIGXFSZ is ignored meanwhile.
class LimitRozmiaruPliku {
public:
    explicit LimitRozmiaruPliku(rlim_t bajty)
    {
        getrlimit(RLIMIT_FSIZE, &stary_);
        // The default action of SIGXFSZ ends the process, so it is ignored before the limit drops;
        // the write then returns an error that the writer can report.
        stara_obsluga_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit nowy = stary_;
        // Only the soft limit is lowered. The hard limit keeps its old value, which lets an
        // unprivileged process raise the soft one again in the destructor.
        nowy.rlim_cur = bajty;
        setrlimit(RLIMIT_FSIZE, &nowy);
    }
    LimitRozmiaruPliku(const LimitRozmiaruPliku&) = delete;
    LimitRozmiaruPliku& operator=(const LimitRozmiaruPliku&) = delete;
    ~LimitRozmiaruPliku()
    {
        // Undone in reverse order: the limit goes back up first, so no write can meet the low
        // limit once the signal has its old handling again.
        setrlimit(RLIMIT_FSIZE, &stary_);
        std::signal(SIGXFSZ, stara_obsluga_);
    }

private:
    rlimit stary_{};
    void (*stara_obsluga_)(int) = SIG_DFL;
};

// The catalogue entry and the browsing state that the export reads are
// restored after each test; the writers run in a directory of their own.
class Eksport : public testing::Test {
protected:
    // The three catalogue tables are copied whole, because a test may write to any entry. The
    // measures and bases computed from them are not saved, so each test has to lay out its own
    // figures before it reads any content.
    Eksport()
        : a1_(bok_a1, bok_a1 + POJEMNOSC_KATALOGU),
          a2_(bok_a2, bok_a2 + POJEMNOSC_KATALOGU),
          ha_(wys_ha, wys_ha + POJEMNOSC_KATALOGU),
          numer_2_(numer_2), pamiec_1_(pamiec_1), pamiec_2_(pamiec_2), pamiec_3_(pamiec_3)
    {
        // The error list is shared by the whole process; an entry left from earlier would fail the
        // tests that expect it empty.
        bledy_zapisu().clear();
    }
    ~Eksport() override
    {
        // This body runs before katalog_ is destroyed, so the tables are restored while the
        // temporary directory still exists.
        std::copy(a1_.begin(), a1_.end(), bok_a1);
        std::copy(a2_.begin(), a2_.end(), bok_a2);
        std::copy(ha_.begin(), ha_.end(), wys_ha);
        numer_2 = numer_2_;
        pamiec_1 = pamiec_1_;
        pamiec_2 = pamiec_2_;
        pamiec_3 = pamiec_3_;
        bledy_zapisu().clear();
    }

    // As the save screen does: catalogue entry, measures, source slot.
    static void wpisz_trojkat(const Trojkat& t, int zrodlo)
    {
        // Triangle numbers count from 1 and the tables from 0, so triangle 57 is stored at index
        // 56. The number must lie between 1 and POJEMNOSC_KATALOGU.
        const int i = t.numer - 1;
        bok_a1[i] = t.a1;
        bok_a2[i] = t.a2;
        wys_ha[i] = t.ha;
        // numer_2 holds the index, not the number. The two calls below are given no triangle, so
        // the entry and this index have to be in place first.
        numer_2 = i;
        oblicz_boki_wys(0);
        podstaw_wartosci_zrodlo(zrodlo);
    }

    static void dwa_trojkaty(const Trojkat& lewy, const Trojkat& prawy)
    {
        // pamiec_1 and pamiec_2 hold triangle numbers counted from 1, unlike numer_2: triangles 57
        // and 312 are expected to give the name trojkat_57_312.zir.
        pamiec_1 = lewy.numer;
        pamiec_2 = prawy.numer;
        // The three-figure layout stores a triangle number here, so -1 keeps a value from such a
        // layout out of this one.
        pamiec_3 = -1;
        // The left triangle is taken through to its coordinates in slot 0 before the right one is
        // entered, because entering a triangle moves numer_2. Afterwards numer_2 belongs to the
        // right triangle.
        wpisz_trojkat(lewy, 0);
        wyliczenie_wsp(0);
        wpisz_trojkat(prawy, 1);
        wyliczenie_wsp(1);
    }

    // Lays out the figures derived from one triangle: the triangle with a scalene trapezoid, two
    // right trapezoids and two parallelograms. One call prepares the content of all three files,
    // so a test may write any of them afterwards.
    static void trzy_figury(const Trojkat& t, const Podstawy& p)
    {
        pamiec_3 = t.numer;
        wpisz_trojkat(t, 0);
        wyliczenie_wsp(0);
        g_podst[0] = p.roznoramienny;
        // A lower base is the upper one widened by the parts of the triangle's base under the
        // slanted sides. For triangle 57 with bases 4, 4 and 6 this gives 4 + 5 + 9 = 18, 4 + 5 =
        // 9 and 6 + 9 = 15. Negative upper bases go through the same sums, so -20 over parts 4 and
        // 4 gives -12.
        d_podst[0] = p.roznoramienny + t.a1 + t.a2;
        g_podst[1] = p.lewy;
        d_podst[1] = p.lewy + t.a1;
        g_podst[2] = p.prawy;
        d_podst[2] = p.prawy + t.a2;
        // The bases are complete before the layouts start, since the trapezoid coordinates depend
        // on them.
        podstaw_wartosci(2);
        wyliczenie_wsp_trojkat_trapez();
        wyliczenie_wsp_trapezy_prostok();
        wyliczenie_wsp_rownolegl();
    }

    // Constructed before the saved copies below and destroyed after them, so the whole test body
    // runs inside the temporary directory.
    KatalogRoboczy katalog_;

private:
    std::vector<int> a1_, a2_, ha_;
    int numer_2_, pamiec_1_, pamiec_2_, pamiec_3_;
};

// ---------------------------------------------------------------------------
// Whole files of the worked example.

const char* const PLIK_2_TROJK = R"(<?xml version="1.0" encoding="utf-8"?>
<CaR version="12.0">
<Construction>
<Window x="0.0" y="0.0" w="8.0"/>
<Objects>
<Text name="Text10" x="-7.5" y="3.0">Trojkat_57</Text>
<Text name="Text20" x="0.5" y="3.0">Trojkat_312</Text>
<Text name="Text11"  x="-6.0" y="3.0">a=14, b =13, c =15</Text>
<Text name="Text12"  x="-4.0" y="3.0">(5 + 9= 14) </Text>
<Text name="Text13"  x="-7.5" y="2.5">ha =12, hb =12 12/13, hc =11 1/5</Text>
<Text name="Text14" x="-2.0" y="3.0">P =84 </Text>
<Text name="Text15" x="-2.0" y="2.5">L =42</Text>
<Text name="Text21"  x="2.0" y="3.0">a=25, b =15, c =20</Text>
<Text name="Text22"  x="4.0" y="3.0">(9 + 16= 25) </Text>
<Text name="Text23"  x="0.5" y="2.5">ha =12, hb =20, hc =15</Text>
<Text name="Text24" x="6.0" y="3.0">P =150 </Text>
<Text name="Text25" x="6.0" y="2.5">L =60</Text>
<Point name="P20" x="-1.33333" y="-3" shape="dot"></Point>
<Point name="P10" x="-4.33333" y="-3" shape="dot"></Point>
<Point name="P00" x="-6" y="-3" shape="dot"></Point>
<Point name="P30" x="-4.33333" y="1" shape="dot"></Point>
<Segment name="S01" type="thick" from="P20" to="P10"></Segment>
<Segment name="S02" type="thick" from="P10" to="P00"></Segment>
<Segment name="S03" type="thick" from="P10" to="P30"></Segment>
<Segment name="S04" type="thick" from="P00" to="P30"></Segment>
<Segment name="S05" type="thick" from="P30" to="P20"></Segment>
<Point name="P01" x="0.9375" y="-3" shape="dot"></Point>
<Point name="P11" x="4.9375" y="-3" shape="dot"></Point>
<Point name="P21" x="7.1875" y="-3" shape="dot"></Point>
<Point name="P31" x="4.9375" y="0" shape="dot"></Point>
<Segment name="S11" type="thick" from="P01" to="P11"></Segment>
<Segment name="S12" type="thick" from="P11" to="P21"></Segment>
<Segment name="S13" type="thick" from="P11" to="P31"></Segment>
<Segment name="S14" type="thick" from="P01" to="P31"></Segment>
<Segment name="S15" type="thick" from="P31" to="P21"></Segment>
<Angle name="a1"  showvalue="true" unit="°" first="P30" root="P10" second="P00" acute="true"></Angle>
<Angle name="a2"  showvalue="true" unit="°" first="P31" root="P11" second="P21" acute="true"></Angle>
<Point name="P41" x="0" y="4" shape="dot"></Point>
<Point name="P42" x="0" y="-4" shape="dot"></Point>
<Segment name="S00" type="thick" from="P41" to="P42"></Segment>
</Objects>
</Construction>
</CaR>
)";

// The trapezoid has bases 4 + 14 = 18 and 4, so its area is (18 + 4) * 12 / 2 = 132 and its
// perimeter 18 + 4 + 13 + 15 = 50. Both figures are drawn at one third of their size: height 12
// spans y from -3 to 1, and the lower base 18 spans x from 1 to 7. The dividing line uses points
// P101 and P102 because P41 already belongs to the trapezoid.
const char* const PLIK_TROJK_TRAP = R"(<?xml version="1.0" encoding="utf-8"?>
<CaR version="12.0">
<Construction>
<Window x="0.0" y="0.0" w="8.0"/>
<Objects>
<Text name="Text10" x="-7.5" y="3.0">Trojkat_57</Text>
<Text name="Text20" x="0.5" y="3.0">Trapez roznor.</Text>
<Text name="Text11"  x="-6.0" y="3.0">a=14, b =13, c =15</Text>
<Text name="Text12"  x="-4.0" y="3.0">(5 + 9= 14) </Text>
<Text name="Text13"  x="-7.5" y="2.5">ha =12, hb =12 12/13, hc =11 1/5</Text>
<Text name="Text14" x="-2.0" y="3.0">P =84 </Text>
<Text name="Text15" x="-2.0" y="2.5">L =42</Text>
<Text name="Text21"  x="2.0" y="3.0">a=18, b =4, h =12</Text>
<Text name="Text23"  x="0.5" y="2.5">c =13, d =15</Text>
<Text name="Text24" x="6.0" y="3.0">P =132 </Text>
<Text name="Text25" x="6.0" y="2.5">L =50</Text>
<Point name="P20" x="-1.33333" y="-3" shape="dot"></Point>
<Point name="P10" x="-4.33333" y="-3" shape="dot"></Point>
<Point name="P00" x="-6" y="-3" shape="dot"></Point>
<Point name="P30" x="-4.33333" y="1" shape="dot"></Point>
<Segment name="S01" type="thick" from="P20" to="P10"></Segment>
<Segment name="S02" type="thick" from="P10" to="P00"></Segment>
<Segment name="S03" type="thick" from="P10" to="P30"></Segment>
<Segment name="S04" type="thick" from="P00" to="P30"></Segment>
<Segment name="S05" type="thick" from="P30" to="P20"></Segment>
<Point name="P01" x="1" y="-3" shape="dot"></Point>
<Point name="P11" x="2.66667" y="-3" shape="dot"></Point>
<Point name="P21" x="4" y="-3" shape="dot"></Point>
<Point name="P31" x="7" y="-3" shape="dot"></Point>
<Point name="P41" x="4" y="1" shape="dot"></Point>
<Point name="P51" x="2.66667" y="1" shape="dot"></Point>
<Segment name="S11" type="thick" from="P01" to="P11"></Segment>
<Segment name="S12" type="thick" from="P11" to="P21"></Segment>
<Segment name="S13" type="thick" from="P21" to="P31"></Segment>
<Segment name="S14" type="thick" from="P31" to="P41"></Segment>
<Segment name="S15" type="thick" from="P41" to="P51"></Segment>
<Segment name="S16" type="thick" from="P51" to="P01"></Segment>
<Segment name="S17" type="thick" from="P11" to="P51"></Segment>
<Angle name="a1"  showvalue="true" unit="°" first="P51" root="P11" second="P01" acute="true"></Angle>
<Angle name="a2"  showvalue="true" unit="°" first="P30" root="P10" second="P00" acute="true"></Angle>
<Point name="P101" x="0" y="4" shape="dot"></Point>
<Point name="P102" x="0" y="-4" shape="dot"></Point>
<Segment name="S00" type="thick" from="P101" to="P102"></Segment>
</Objects>
</Construction>
</CaR>
)";

// The first trapezoid has bases 9 and 4, area (9 + 4) * 12 / 2 = 78 and perimeter 9 + 4 + 12 + 13
// = 38; the second has 15 and 6, area 126 and perimeter 48. Their upright sides face the dividing
// line, the first at x = -1.75 and the second at x = 1.25. In this file the Angle lines come after
// the dividing line, while the other three put them before it, and the comparison is sensitive to
// that order.
const char* const PLIK_TRAP = R"(<?xml version="1.0" encoding="utf-8"?>
<CaR version="12.0">
<Construction>
<Window x="0.0" y="0.0" w="8.0"/>
<Objects>
<Text name="Text10" x="-7.5" y="3.0">Trapez_1</Text>
<Text name="Text20" x="0.5" y="3.0">Trapez_2</Text>
<Text name="Text11"  x="-6.0" y="3.0">a=9, b =4, h =12, c =13</Text>
<Text name="Text14" x="-2.0" y="3.0">P =78 </Text>
<Text name="Text15" x="-2.0" y="2.5">L =38</Text>
<Text name="Text21"  x="2.0" y="3.0">a=15, b =6, h =12, c =15</Text>
<Text name="Text24" x="6.0" y="3.0">P =126 </Text>
<Text name="Text25" x="6.0" y="2.5">L =48</Text>
<Point name="P20" x="-1.75" y="-3" shape="dot"></Point>
<Point name="P10" x="-3.08333" y="-3" shape="dot"></Point>
<Point name="P00" x="-4.75" y="-3" shape="dot"></Point>
<Point name="P30" x="-3.08333" y="1" shape="dot"></Point>
<Point name="P40" x="-1.75" y="1" shape="dot"></Point>
<Segment name="S01" type="thick" from="P20" to="P10"></Segment>
<Segment name="S02" type="thick" from="P10" to="P00"></Segment>
<Segment name="S03" type="thick" from="P00" to="P30"></Segment>
<Segment name="S04" type="thick" from="P30" to="P40"></Segment>
<Segment name="S05" type="thick" from="P40" to="P20"></Segment>
<Point name="P01" x="1.25" y="-3" shape="dot"></Point>
<Point name="P11" x="3.25" y="-3" shape="dot"></Point>
<Point name="P21" x="6.25" y="-3" shape="dot"></Point>
<Point name="P31" x="3.25" y="1" shape="dot"></Point>
<Point name="P41" x="1.25" y="1" shape="dot"></Point>
<Segment name="S11" type="thick" from="P01" to="P11"></Segment>
<Segment name="S12" type="thick" from="P11" to="P21"></Segment>
<Segment name="S13" type="thick" from="P21" to="P31"></Segment>
<Segment name="S14" type="thick" from="P31" to="P41"></Segment>
<Segment name="S15" type="thick" from="P41" to="P01"></Segment>
<Point name="P101" x="0" y="4" shape="dot"></Point>
<Point name="P102" x="0" y="-4" shape="dot"></Point>
<Segment name="S00" type="thick" from="P101" to="P102"></Segment>
<Angle name="a1"  showvalue="true" unit="°" first="P40" root="P20" second="P00" acute="true"></Angle>
<Angle name="a2"  showvalue="true" unit="°" first="P41" root="P01" second="P21" acute="true"></Angle>
</Objects>
</Construction>
</CaR>
)";

// Each parallelogram takes one part of the base as a and the adjoining side as b, so hb = a * ha /
// b: 5 * 12 / 13 = 4 8/13, and 9 * 12 / 15 = 7 3/15, shown reduced as 7 1/5. The perimeters are 2
// * (5 + 13) = 36 and 2 * (9 + 15) = 48. Segments S05 and S15 are the vertical heights.
const char* const PLIK_ROWNOL = R"(<?xml version="1.0" encoding="utf-8"?>
<CaR version="12.0">
<Construction>
<Window x="0.0" y="0.0" w="8.0"/>
<Objects>
<Text name="Text10" x="-7.5" y="3.0">Rownol_1</Text>
<Text name="Text20" x="0.5" y="3.0">Rownol_2</Text>
<Text name="Text11"  x="-6.0" y="3.0">a=5, b =13, ha =12, hb =4 8/13</Text>
<Text name="Text14" x="-2.0" y="3.0">P =60 </Text>
<Text name="Text15" x="-2.0" y="2.5">L =36</Text>
<Text name="Text21"  x="2.0" y="3.0">a=9, b =15, ha =12, hb =7 1/5</Text>
<Text name="Text24" x="6.0" y="3.0">P =108 </Text>
<Text name="Text25" x="6.0" y="2.5">L =48</Text>
<Point name="P20" x="-3.33333" y="-3" shape="dot"></Point>
<Point name="P10" x="-5" y="-3" shape="dot"></Point>
<Point name="P00" x="-3.33333" y="1" shape="dot"></Point>
<Point name="P30" x="-1.66667" y="1" shape="dot"></Point>
<Segment name="S01" type="thick" from="P20" to="P10"></Segment>
<Segment name="S02" type="thick" from="P10" to="P00"></Segment>
<Segment name="S03" type="thick" from="P00" to="P30"></Segment>
<Segment name="S04" type="thick" from="P30" to="P20"></Segment>
<Segment name="S05" type="thick" from="P20" to="P00"></Segment>
<Point name="P01" x="1" y="1" shape="dot"></Point>
<Point name="P11" x="4" y="1" shape="dot"></Point>
<Point name="P21" x="4" y="-3" shape="dot"></Point>
<Point name="P31" x="7" y="-3" shape="dot"></Point>
<Segment name="S11" type="thick" from="P21" to="P31"></Segment>
<Segment name="S12" type="thick" from="P31" to="P11"></Segment>
<Segment name="S13" type="thick" from="P11" to="P01"></Segment>
<Segment name="S14" type="thick" from="P01" to="P21"></Segment>
<Segment name="S15" type="thick" from="P21" to="P11"></Segment>
<Angle name="a1"  showvalue="true" unit="°" first="P00" root="P20" second="P10" acute="true"></Angle>
<Angle name="a2"  showvalue="true" unit="°" first="P11" root="P21" second="P31" acute="true"></Angle>
<Point name="P101" x="0" y="4" shape="dot"></Point>
<Point name="P102" x="0" y="-4" shape="dot"></Point>
<Segment name="S00" type="thick" from="P101" to="P102"></Segment>
</Objects>
</Construction>
</CaR>
)";

// The degree sign must be the two UTF-8 bytes whatever this source's encoding.
void sprawdz_stopnie(const std::string& tresc)
{
    // Written as bytes, the search does not depend on how the compiler reads a degree sign in this
    // source. The second count shows that there are exactly two angles to carry it.
    EXPECT_EQ(ile_razy(tresc, "unit=\"\xC2\xB0\""), 2u);
    EXPECT_EQ(ile_razy(tresc, "<Angle "), 2u);
}

TEST_F(Eksport, PlikDwochTrojkatowPrzykladuCalyBajtWBajt)
{
    dwa_trojkaty(T57, T312);
    // Goes through the real save, so the file name, the error list and the bytes on disk are
    // checked together.
    zapisz_zbior_2_trojk();

    EXPECT_TRUE(bledy_zapisu().empty());
    const std::string tresc = czytaj("trojkat_57_312.zir");
    EXPECT_EQ(tresc, PLIK_2_TROJK);
    sprawdz_stopnie(tresc);
}

TEST_F(Eksport, PlikiTrzechFigurPrzykladuCaleBajtWBajt)
{
    trzy_figury(T57, PODSTAWY_PRZYKLADU);
    zapisz_zbiory_trojk_trap();
    zapisz_zbiory_trap();
    zapisz_zbiory_rownol();

    EXPECT_TRUE(bledy_zapisu().empty());
    const struct {
        const char* nazwa;
        const char* oczekiwana;
    } pliki[] = {
        {"trojkat_57_trapez.zir", PLIK_TROJK_TRAP},
        {"trapezy_prostok_od_trojk_57.zir", PLIK_TRAP},
        {"rownolegl_od_trojk_57.zir", PLIK_ROWNOL},
    };
    // SCOPED_TRACE adds the file name to a failure, which would otherwise show only two long
    // texts.
    for (const auto& plik : pliki) {
        SCOPED_TRACE(plik.nazwa);
        const std::string tresc = czytaj(plik.nazwa);
        EXPECT_EQ(tresc, plik.oczekiwana);
        sprawdz_stopnie(tresc);
    }
}

// The content does not depend on what the previous layouts left behind: the
// parallelogram heights overwrite the working measures, and a second layout
// of the same triangle gives the same file.
TEST_F(Eksport, PonownyUkladDajeTeSameTresci)
{
    // A different triangle with bases 40, 20 and -3 fills the shared tables first, so a value that
    // the second layout failed to overwrite would show in the expected texts.
    trzy_figury(Trojkat{1, 8, 8, 6}, Podstawy{40, 20, -3});
    trzy_figury(T57, PODSTAWY_PRZYKLADU);
    EXPECT_EQ(tresc_z(tresc_trojk_trap), PLIK_TROJK_TRAP);
    EXPECT_EQ(tresc_z(tresc_trap), PLIK_TRAP);
    EXPECT_EQ(tresc_z(tresc_rownol), PLIK_ROWNOL);

    // Switching back to two triangles after the three-figure layout checks the same in the other
    // direction.
    dwa_trojkaty(T57, T312);
    EXPECT_EQ(tresc_z(tresc_2_trojk), PLIK_2_TROJK);
}

// ---------------------------------------------------------------------------
// Edge cases that change the form of the numbers.

enum class Plik { DwaTrojkaty, TrojkatTrapez, Trapezy, Rownolegloboki };

// One row describes the input of a layout and the lines that must then appear. Rows list only the
// lines their edge case affects, and the order of those lines in the file is not checked.
struct PrzypadekFormy {
    const char* opis;
    Plik plik;
    Trojkat trojkat;  // both slots of the two-triangle file
    // Unused when plik is DwaTrojkaty, since that layout has no trapezoids.
    Podstawy podstawy;
    std::vector<std::string> linie;
};

// googletest finds this overload by argument lookup and prints the description for a failing case;
// without it the report would fall back to a raw dump of the object.
void PrintTo(const PrzypadekFormy& p, std::ostream* os) { *os << p.opis; }

// Two rows worked through. With parts 15 and 21 and height 20, b is 25 and hb = 15 * 20 / 25 = 12
// exactly, so no fraction is printed. With upper base -10000000 over part 5, the lower base is
// -9999995, the area (-9999995 - 10000000) * 12 / 2 = -119999970 and the perimeter -19999995 + 12
// + 13 = -19999970; x then prints as -833335 but as 2.5e+06 one digit higher, because six
// significant digits no longer hold the number.
const PrzypadekFormy PRZYPADKI_FORMY[] = {
    {"whole height onto b: numerator 0, the whole number alone", Plik::Rownolegloboki, {1, 15, 21, 20}, {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=15, b =25, ha =20, hb =12</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =300 </Text>)",
      R"(<Text name="Text15" x="-2.0" y="2.5">L =80</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=21, b =29, ha =20, hb =14 14/29</Text>)",
      R"(<Point name="P20" x="-4" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-7" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-1" y="1" shape="dot"></Point>)",
      R"(<Point name="P01" x="1" y="-0.142857" shape="dot"></Point>)",
      R"(<Point name="P31" x="7" y="-3" shape="dot"></Point>)"}},
    {"a1 = 0: height below 1 as the bare fraction 0/12", Plik::Rownolegloboki, {2, 0, 5, 12}, {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=0, b =12, ha =12, hb =0/12</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =0 </Text>)",
      R"(<Text name="Text15" x="-2.0" y="2.5">L =24</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=5, b =13, ha =12, hb =4 8/13</Text>)",
      R"(<Point name="P20" x="-2.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-2.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P00" x="-2.5" y="1" shape="dot"></Point>)",
      R"(<Point name="P30" x="-2.5" y="1" shape="dot"></Point>)"}},
    {"upper base 0: the scalene trapezoid's inner points coincide", Plik::TrojkatTrapez, T57, {0, 4, 6},
     {R"(<Text name="Text21"  x="2.0" y="3.0">a=14, b =0, h =12</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =84 </Text>)",
      R"(<Text name="Text25" x="6.0" y="2.5">L =42</Text>)",
      R"(<Point name="P01" x="1.33333" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="3" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="3" y="-3" shape="dot"></Point>)",
      R"(<Point name="P31" x="6" y="-3" shape="dot"></Point>)",
      R"(<Point name="P41" x="3" y="1" shape="dot"></Point>)",
      R"(<Point name="P51" x="3" y="1" shape="dot"></Point>)"}},
    {"upper bases 0: each right trapezoid collapses into its right triangle", Plik::Trapezy, T57, {4, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=5, b =0, h =12, c =13</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =30 </Text>)",
      R"(<Text name="Text15" x="-2.0" y="2.5">L =30</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=9, b =0, h =12, c =15</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =54 </Text>)",
      R"(<Text name="Text25" x="6.0" y="2.5">L =36</Text>)",
      R"(<Point name="P20" x="-2.08333" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-2.08333" y="-3" shape="dot"></Point>)",
      R"(<Point name="P00" x="-3.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-2.08333" y="1" shape="dot"></Point>)",
      R"(<Point name="P40" x="-2.08333" y="1" shape="dot"></Point>)",
      R"(<Point name="P01" x="1.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="1.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="4.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P41" x="1.75" y="1" shape="dot"></Point>)"}},
    {"a1 = a2 = 8, ha = 6: triangles wider than their box", Plik::DwaTrojkaty, {8, 8, 8, 6}, {0, 0, 0},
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
    {"a1 = a2 = 8, ha = 6: parallelograms wider than their box", Plik::Rownolegloboki, {8, 8, 8, 6}, {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=8, b =10, ha =6, hb =4 4/5</Text>)",
      R"(<Point name="P20" x="-4.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P10" x="-8.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-0.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P01" x="0.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P31" x="8.5" y="-3" shape="dot"></Point>)"}},
    {"far negative upper bases: coordinates in exponent form", Plik::Trapezy, T57, {4, -10000000, -10000000},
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
    {"a1 = a2 = 4, ha = 3, upper bases 0 and 1: both quotients 0, divisor 1", Plik::Trapezy, {3, 4, 4, 3}, {0, 0, 1},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=4, b =0, h =3, c =5</Text>)",
      R"(<Text name="Text14" x="-2.0" y="3.0">P =6 </Text>)",
      R"(<Text name="Text15" x="-2.0" y="2.5">L =12</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=5, b =1, h =3, c =5</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =9 </Text>)",
      R"(<Text name="Text25" x="6.0" y="2.5">L =14</Text>)",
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
    {"negative upper base -20 under a1 = a2 = 4, ha = 3: divisor 1", Plik::TrojkatTrapez, {3, 4, 4, 3}, {-20, 0, 0},
     {R"(<Text name="Text21"  x="2.0" y="3.0">a=-12, b =-20, h =3</Text>)",
      R"(<Text name="Text23"  x="0.5" y="2.5">c =5, d =5</Text>)",
      R"(<Text name="Text24" x="6.0" y="3.0">P =-48 </Text>)",
      R"(<Text name="Text25" x="6.0" y="2.5">L =-22</Text>)",
      R"(<Point name="P01" x="5.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="9.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="-10.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P31" x="-6.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P41" x="-10.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P51" x="9.5" y="0" shape="dot"></Point>)"}},
    {"negative upper base -5 under a1 = a2 = 4, ha = 3: lower base 3, divisor 1", Plik::TrojkatTrapez,
     {3, 4, 4, 3}, {-5, 0, 0},
     {R"(<Text name="Text21"  x="2.0" y="3.0">a=3, b =-5, h =3</Text>)",
      R"(<Point name="P01" x="1.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P11" x="5.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P21" x="0.75" y="-3" shape="dot"></Point>)",
      R"(<Point name="P31" x="4.75" y="-3" shape="dot"></Point>)"}},
    {"a1 = 0, ha = 3: both parallelogram quotients 0, divisor 1", Plik::Rownolegloboki, {4, 0, 4, 3}, {0, 0, 0},
     {R"(<Text name="Text11"  x="-6.0" y="3.0">a=0, b =3, ha =3, hb =0/3</Text>)",
      R"(<Text name="Text21"  x="2.0" y="3.0">a=4, b =5, ha =3, hb =2 2/5</Text>)",
      R"(<Point name="P20" x="-2.5" y="-3" shape="dot"></Point>)",
      R"(<Point name="P30" x="-2.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P01" x="0.5" y="0" shape="dot"></Point>)",
      R"(<Point name="P31" x="8.5" y="-3" shape="dot"></Point>)"}},
};

class FormaLiczb : public Eksport, public testing::WithParamInterface<PrzypadekFormy> {
protected:
    static std::string tresc_pliku(const PrzypadekFormy& p)
    {
        // The same triangle fills both halves, so one row shows it on either side of the dividing
        // line.
        if (p.plik == Plik::DwaTrojkaty) {
            dwa_trojkaty(p.trojkat, p.trojkat);
            return tresc_z(tresc_2_trojk);
        }
        // The other three kinds share one layout and differ only in which content function is
        // called; Rownolegloboki is served by the default branch.
        trzy_figury(p.trojkat, p.podstawy);
        switch (p.plik) {
        case Plik::TrojkatTrapez:
            return tresc_z(tresc_trojk_trap);
        case Plik::Trapezy:
            return tresc_z(tresc_trap);
        default:
            return tresc_z(tresc_rownol);
        }
    }
};

TEST_P(FormaLiczb, LinieWPliku)
{
    const std::string tresc = tresc_pliku(GetParam());
    for (const std::string& linia : GetParam().linie)
        EXPECT_TRUE(ma_linie(tresc, linia)) << "missing line:\n" << linia << "\nin:\n" << tresc;
    // Runs over every point of the file, including those the row does not list.
    sprawdz_wspolrzedne(tresc);
}

// Makes one test per row, so a failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Przypadki, FormaLiczb, testing::ValuesIn(PRZYPADKI_FORMY));

// Whole part, numerator, denominator of a height as the heights line shows it.
TEST_F(Eksport, UlamekWysokosciWLiniiTrojkata)
{
    // The rows cover both ways a zero numerator can print: with a whole part only the whole number
    // stays, as in "12", while without one the fraction is kept, as in "0/7", so that the field is
    // not blank.
    const struct {
        int calosc, licznik, mianownik;
        const char* tekst;
    } przypadki[] = {
        {0, 4, 5, "4/5"},
        {0, 0, 7, "0/7"},
        {12, 0, 13, "12"},
        {12, 12, 13, "12 12/13"},
    };
    // Lays out a complete file first; the loop then changes only the three parts of one height.
    dwa_trojkaty(T57, T312);
    for (const auto& p : przypadki) {
        // The parts are set directly in slot 0, the left triangle, because no single triangle
        // yields all these combinations. Nothing may recompute the measures between here and the
        // call that writes the content.
        c_hb3[0] = p.calosc;
        l_hb3[0] = p.licznik;
        m_hb3[0] = p.mianownik;
        const std::string linia = std::string(R"(<Text name="Text13"  x="-7.5" y="2.5">ha =12, hb =)") + p.tekst
            + ", hc =11 1/5</Text>";
        EXPECT_TRUE(ma_linie(tresc_z(tresc_2_trojk), linia)) << linia;
    }
}

// ---------------------------------------------------------------------------
// File names.

TEST_F(Eksport, NumerTrojkataDajeDokladnieSwojeCyfry)
{
    // The values lie where the number of digits changes, 9 to 10 and 99 to 100, so a lost, added
    // or padded digit would show.
    for (const int n : {1, 9, 10, 99, 100, 973}) {
        const std::string cyfry = std::to_string(n);
        // The conversion appends to the shared nazwa_zbioru, so a known prefix is set first and
        // must survive in front of the digits.
        nazwa_zbioru = "x_";
        zamiana_liczby_na_tekst(n);
        EXPECT_EQ(nazwa_zbioru, "x_" + cyfry);

        // The measures stay the same for each number, so only the number can change the file name.
        trzy_figury(Trojkat{n, 5, 9, 12}, PODSTAWY_PRZYKLADU);
        zapisz_zbiory_rownol();
        const std::string nazwa = "rownolegl_od_trojk_" + cyfry + ".zir";
        EXPECT_EQ(katalog_.wpisy(), std::set<std::string>{nazwa});
        // Removed so that the next round again finds exactly one entry.
        fs::remove(nazwa);
    }
    EXPECT_TRUE(bledy_zapisu().empty());
}

TEST_F(Eksport, NazwyCzterechPlikow)
{
    // A one-digit number beside a three-digit one shows that neither is padded.
    dwa_trojkaty(Trojkat{7, 5, 9, 12}, T312);
    zapisz_zbior_2_trojk();
    EXPECT_EQ(katalog_.wpisy(), std::set<std::string>{"trojkat_7_312.zir"});
    // The first file goes away so that the set compared below holds only the three later ones.
    fs::remove("trojkat_7_312.zir");

    trzy_figury(T57, PODSTAWY_PRZYKLADU);
    zapisz_zbiory_trojk_trap();
    zapisz_zbiory_trap();
    zapisz_zbiory_rownol();
    const std::set<std::string> oczekiwane{
        "trojkat_57_trapez.zir", "trapezy_prostok_od_trojk_57.zir", "rownolegl_od_trojk_57.zir"};
    EXPECT_EQ(katalog_.wpisy(), oczekiwane);
    EXPECT_TRUE(bledy_zapisu().empty());
}

// ---------------------------------------------------------------------------
// XML: every file the writers leave is well-formed with the root CaR.

TEST_F(Eksport, ZapisanePlikiToPoprawnyXmlZKorzeniemCaR)
{
    // Checked first and fatally: without the tool each file would fail below with a misleading
    // message.
    ASSERT_EQ(uruchom("xmllint --version >/dev/null 2>&1").second, 0)
        << "xmllint not found (Debian package libxml2-utils)";
    dwa_trojkaty(T57, T312);
    zapisz_zbior_2_trojk();
    dwa_trojkaty(Trojkat{8, 8, 8, 6}, Trojkat{3, 4, 4, 3});
    zapisz_zbior_2_trojk();
    // The rows add the unusual forms to the ordinary ones: a part of length 0, negative bases and
    // bases large enough for exponent notation. The triangle numbers must differ, because files of
    // the same number would replace each other and lower the count below.
    const std::pair<Trojkat, Podstawy> figury[] = {
        {T57, PODSTAWY_PRZYKLADU},
        {Trojkat{2, 0, 5, 12}, Podstawy{0, 0, 0}},
        {Trojkat{3, 4, 4, 3}, Podstawy{-20, 0, 1}},
        {Trojkat{973, 15, 21, 20}, Podstawy{-10000000, -10000000, 40}},
    };
    for (const auto& [trojkat, podstawy] : figury) {
        trzy_figury(trojkat, podstawy);
        zapisz_zbiory_trojk_trap();
        zapisz_zbiory_trap();
        zapisz_zbiory_rownol();
    }
    ASSERT_TRUE(bledy_zapisu().empty());

    const std::set<std::string> pliki = katalog_.wpisy();
    // Two files from the two-triangle layout and three from each of the four rows, 14 in all.
    // Without this check a file that was never written would go unnoticed, since the loop visits
    // only what exists.
    EXPECT_EQ(pliki.size(), 2u + 3u * std::size(figury));
    for (const std::string& plik : pliki) {
        SCOPED_TRACE(plik);
        // Error output is merged in, so a failure shows the parser's own message.
        const auto [bledy, status] = uruchom("xmllint --noout '" + plik + "' 2>&1");
        EXPECT_EQ(status, 0) << bledy;
        const auto [korzen, status_korzenia] = uruchom("xmllint --xpath 'name(/*)' '" + plik + "'");
        EXPECT_EQ(status_korzenia, 0);
        // Cuts the line feed that ends the tool's output. If nothing else was printed,
        // find_last_not_of returns npos, npos + 1 wraps to 0, and an empty string is compared.
        EXPECT_EQ(korzen.substr(0, korzen.find_last_not_of('\n') + 1), "CaR");
    }
}

// ---------------------------------------------------------------------------
// Failed saves: one message naming the file, nothing partial left behind, an
// older file untouched.

const char* const STARY_PLIK = "older content\nof some earlier save\n";

// Builds the expected message. With an empty reason it gives just the part up to and including ":
// ", which can serve as a prefix.
std::string komunikat(const std::string& nazwa, const std::string& powod)
{
    return "Nie zapisano pliku " + nazwa + ": " + powod;
}

TEST_F(Eksport, KatalogTylkoDoOdczytu)
{
    dwa_trojkaty(T57, T312);
    // The older file has to exist before the permissions change, because creating it needs a
    // writable directory.
    zapisz("trojkat_57_312.zir", STARY_PLIK);
    fs::permissions(katalog_.sciezka(), fs::perms(0555));
    // Root passes permission checks, so the fault cannot be produced and the test is skipped. The
    // fixture still restores the permissions and cleans up.
    if (access(".", W_OK) == 0)
        GTEST_SKIP() << "this process may write into a 0555 directory (root); "
                        "the directory and file-size faults below still run";

    zapisz_zbior_2_trojk();

    // The older file itself remains writable; the expected reason names the directory.
    EXPECT_EQ(bledy_zapisu(),
              std::vector<std::string>{komunikat("trojkat_57_312.zir", "brak uprawnien do zapisu w katalogu")});
    // The unchanged set of names shows that no temporary file was left either.
    EXPECT_EQ(katalog_.wpisy(), std::set<std::string>{"trojkat_57_312.zir"});
    EXPECT_EQ(czytaj("trojkat_57_312.zir"), STARY_PLIK);
}

TEST_F(Eksport, KatalogZamiastPliku)
{
    dwa_trojkaty(T57, T312);
    // A directory of the target's name blocks the save even though the surrounding directory is
    // writable.
    fs::create_directory("trojkat_57_312.zir");

    zapisz_zbior_2_trojk();

    EXPECT_EQ(bledy_zapisu(),
              std::vector<std::string>{komunikat("trojkat_57_312.zir", "istnieje katalog o tej nazwie")});
    EXPECT_EQ(katalog_.wpisy(), std::set<std::string>{"trojkat_57_312.zir"});
    EXPECT_TRUE(fs::is_directory("trojkat_57_312.zir"));
    // The directory must come through untouched, with nothing written into it.
    EXPECT_TRUE(fs::is_empty("trojkat_57_312.zir"));
}

// A write that fails part way (here the file-size limit, which binds root too)
// must leave the older file as it was and no partial file.
TEST_F(Eksport, NieudanyZapisZostawiaStaryPlik)
{
    trzy_figury(T57, PODSTAWY_PRZYKLADU);
    // Written before the limit applies, so the preparation itself cannot fail.
    zapisz("rownolegl_od_trojk_57.zir", STARY_PLIK);
    {
        // The first two lines take 39 + 21 = 60 bytes with their line feeds, so a limit of 64
        // falls inside the third line and the save fails after a partial write. The limit holds
        // for any file this process writes, so the block ends it before the checks run.
        const LimitRozmiaruPliku limit(64);
        zapisz_zbiory_rownol();
    }
    EXPECT_EQ(bledy_zapisu(),
              std::vector<std::string>{komunikat("rownolegl_od_trojk_57.zir", "przekroczony dozwolony rozmiar pliku")});
    EXPECT_EQ(katalog_.wpisy(), std::set<std::string>{"rownolegl_od_trojk_57.zir"});
    EXPECT_EQ(czytaj("rownolegl_od_trojk_57.zir"), STARY_PLIK);
}

// One lost file of the three does not stop the other two.
TEST_F(Eksport, JedenUtraconyPlikZTrzech)
{
    trzy_figury(T57, PODSTAWY_PRZYKLADU);
    // The directory stands in the place of the middle file, so the one saved after it shows that
    // the failure did not carry over.
    fs::create_directory("trapezy_prostok_od_trojk_57.zir");

    zapisz_zbiory_trojk_trap();
    zapisz_zbiory_trap();
    zapisz_zbiory_rownol();

    // Fatal, because the next line reads element 0.
    ASSERT_EQ(bledy_zapisu().size(), 1u);
    // Compares only the start of the message, up to the file name and colon; the reason is covered
    // by the test with the directory in place of the file.
    EXPECT_EQ(bledy_zapisu()[0].rfind(komunikat("trapezy_prostok_od_trojk_57.zir", ""), 0), 0u)
        << bledy_zapisu()[0];
    const std::set<std::string> oczekiwane{
        "trojkat_57_trapez.zir", "trapezy_prostok_od_trojk_57.zir", "rownolegl_od_trojk_57.zir"};
    EXPECT_EQ(katalog_.wpisy(), oczekiwane);
    EXPECT_EQ(czytaj("trojkat_57_trapez.zir"), PLIK_TROJK_TRAP);
    EXPECT_EQ(czytaj("rownolegl_od_trojk_57.zir"), PLIK_ROWNOL);
}

// A longer older file is replaced whole, and a second save gives the same bytes.
TEST_F(Eksport, ZapisZastepujeStaryPlikIPowtorzonyDajeToSamo)
{
    dwa_trojkaty(T57, T312);
    // The old content is longer than the new, so a save that wrote over it without cutting the
    // rest would leave a tail of x characters.
    zapisz("trojkat_57_312.zir", std::string(10000, 'x'));

    zapisz_zbior_2_trojk();
    // Read between the two saves, because the second one replaces the file.
    const std::string pierwszy = czytaj("trojkat_57_312.zir");
    zapisz_zbior_2_trojk();

    EXPECT_EQ(pierwszy, PLIK_2_TROJK);
    EXPECT_EQ(czytaj("trojkat_57_312.zir"), pierwszy);
    EXPECT_EQ(katalog_.wpisy(), std::set<std::string>{"trojkat_57_312.zir"});
    EXPECT_TRUE(bledy_zapisu().empty());
}

// ---------------------------------------------------------------------------
// Typed upper bases: refused only where a trapezoid measure leaves 32 bits.

TEST_F(Eksport, PodstawaDozwolonaDlaTrojkata57)
{
    // The limits depend on the measures of the triangle laid out here, so it has to come before
    // the calls. The trapezoid numbers are the indices used in trzy_figury: 0 scalene, 1 and 2 the
    // right ones.
    trzy_figury(T57, PODSTAWY_PRZYKLADU);
    // The area bound applies to the doubled area, before halving. For trapezoid 0 it is (2 * base
    // + 14) * 12: base 89478478 gives 178956970 * 12 = 2147483640, which fits in 32 bits, and one
    // more gives 2147483664, which does not. Trapezoids 1 and 2 add 5 and 9 in place of 14, which
    // moves their limits to 89478482 and 89478480.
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
        EXPECT_EQ(podstawa_dozwolona(p.trapez, p.podstawa), p.dozwolona)
            << "trapezoid " << p.trapez << ", base " << p.podstawa;
}

// With height 1 the area stays small and only the perimeter can overflow.
TEST_F(Eksport, PodstawaDozwolonaGranicaObwodu)
{
    // The measures are set directly, since no catalogue triangle has sides of 1000 above a height
    // of 1. With both parts 0 the lower base equals the upper one, so the doubled area is only 2 *
    // base.
    bok_a13[0] = 0;
    bok_a23[0] = 0;
    ha_3[0] = 1;
    bok_b3[0] = 1000;
    bok_c3[0] = 1000;
    // Trapezoid 0 has perimeter 2 * base + 2000: base 1073740823 gives 2147483646, which fits, and
    // one more gives 2147483648, one past the largest int. A right trapezoid has the height 1 in
    // place of one slanted side, so its perimeter is 2 * base + 1001 and the limit rises to
    // 1073741323, where it reaches 2147483647 exactly.
    const struct {
        int trapez;
        int podstawa;
        bool dozwolona;
    } przypadki[] = {
        {0, 1073740823, true},
        {0, 1073740824, false},
        {1, 1073741323, true},
        {1, 1073741324, false},
        {2, 1073741323, true},
        {2, 1073741324, false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(podstawa_dozwolona(p.trapez, p.podstawa), p.dozwolona)
            << "trapezoid " << p.trapez << ", base " << p.podstawa;
}

} // namespace
