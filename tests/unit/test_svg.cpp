// SVG pictures of the constructions, read back through xmllint: well-formed,
// in the SVG namespace, every text and segment there, the points on the page
// with the y axis turned down and one scale for both axes.
#include "export/export.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <limits>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const SVG_NS = "http://www.w3.org/2000/svg";
constexpr double SZEROKOSC_STRONY = 297.0;
constexpr double WYSOKOSC_STRONY = 210.0;

Element tekst(int strona, int linia, double x, double y, const std::string& tresc)
{
    Element e;
    e.rodzaj = Element::Rodzaj::tekst;
    e.strona = strona;
    e.linia = linia;
    e.x = x;
    e.y = y;
    e.tresc = tresc;
    return e;
}

Element punkt(const std::string& nazwa, double x, double y)
{
    Element e;
    e.rodzaj = Element::Rodzaj::punkt;
    e.nazwa = nazwa;
    e.x = x;
    e.y = y;
    return e;
}

Element odcinek(const std::string& nazwa, const std::string& od, const std::string& do_)
{
    Element e;
    e.rodzaj = Element::Rodzaj::odcinek;
    e.nazwa = nazwa;
    e.punkty = {od, do_, ""};
    return e;
}

Element kat(const std::string& nazwa, const std::string& pierwszy, const std::string& wierzcholek,
            const std::string& drugi)
{
    Element e;
    e.rodzaj = Element::Rodzaj::kat;
    e.nazwa = nazwa;
    e.punkty = {pierwszy, wierzcholek, drugi};
    return e;
}

// Two triangles beside the dividing line, as a two-triangle file lists them
// (triangles with a1 = 5, a2 = 9, ha = 12 and a1 = 9, a2 = 16, ha = 12).
Konstrukcja dwa_trojkaty()
{
    return {"trojkat_57_312.zir",
            {tekst(0, 0, -7.5, 3.0, "Trojkat_57"), tekst(1, 0, 0.5, 3.0, "Trojkat_312"),
             tekst(0, 1, -6.0, 3.0, "a=14, b =13, c =15"), tekst(0, 2, -4.0, 3.0, "(5 + 9= 14) "),
             tekst(0, 3, -7.5, 2.5, "ha =12, hb =12 12/13, hc =11 1/5"), tekst(0, 4, -2.0, 3.0, "P =84 "),
             tekst(0, 5, -2.0, 2.5, "L =42"), tekst(1, 1, 2.0, 3.0, "a=25, b =15, c =20"),
             tekst(1, 2, 4.0, 3.0, "(9 + 16= 25) "), tekst(1, 3, 0.5, 2.5, "ha =12, hb =20, hc =15"),
             tekst(1, 4, 6.0, 3.0, "P =150 "), tekst(1, 5, 6.0, 2.5, "L =60"),
             punkt("P20", -1.33333, -3), punkt("P10", -4.33333, -3), punkt("P00", -6, -3),
             punkt("P30", -4.33333, 1), odcinek("S01", "P20", "P10"), odcinek("S02", "P10", "P00"),
             odcinek("S03", "P10", "P30"), odcinek("S04", "P00", "P30"), odcinek("S05", "P30", "P20"),
             punkt("P01", 0.9375, -3), punkt("P11", 4.9375, -3), punkt("P21", 7.1875, -3), punkt("P31", 4.9375, 0),
             odcinek("S11", "P01", "P11"), odcinek("S12", "P11", "P21"), odcinek("S13", "P11", "P31"),
             odcinek("S14", "P01", "P31"), odcinek("S15", "P31", "P21"), kat("a1", "P30", "P10", "P00"),
             kat("a2", "P31", "P11", "P21"), punkt("P41", 0, 4), punkt("P42", 0, -4),
             odcinek("S00", "P41", "P42")}};
}

// A figure far from the origin, taller than wide, its segments listed before
// its points and its right angle at the top.
Konstrukcja wysoka_figura()
{
    return {"wysoka.zir",
            {odcinek("S1", "A", "B"), odcinek("S2", "B", "C"), odcinek("S3", "C", "A"), kat("k", "A", "C", "B"),
             punkt("A", 100, 40), punkt("B", 103, 10), punkt("C", 100, 10), tekst(0, 0, 99, 41, "Wysoka")}};
}

// Standard output and exit status of a shell command.
std::pair<std::string, int> uruchom(const std::string& polecenie)
{
    FILE* potok = popen(polecenie.c_str(), "r");
    if (potok == nullptr)
        return {"", -1};
    std::string wyjscie;
    char bufor[256];
    for (std::size_t n; (n = std::fread(bufor, 1, sizeof bufor, potok)) > 0;)
        wyjscie.append(bufor, n);
    const int status = pclose(potok);
    return {wyjscie, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// One SVG picture on disk, asked through xmllint's XPath.
class Rysunek {
public:
    explicit Rysunek(const std::string& tresc)
    {
        std::string wzor = (fs::temp_directory_path() / "svg-XXXXXX").string();
        const int plik = mkstemp(wzor.data());
        if (plik < 0)
            throw std::runtime_error("mkstemp: " + wzor);
        close(plik);
        sciezka_ = wzor;
        std::ofstream(sciezka_, std::ios::binary) << tresc;
    }
    ~Rysunek() { fs::remove(sciezka_); }
    Rysunek(const Rysunek&) = delete;
    Rysunek& operator=(const Rysunek&) = delete;

    // xmllint's complaints; empty when the file is well-formed.
    std::string bledy() const
    {
        const auto [wyjscie, status] = uruchom("xmllint --noout '" + sciezka_ + "' 2>&1");
        return status == 0 ? "" : wyjscie + "(status " + std::to_string(status) + ")";
    }

    // The value of an XPath expression that gives a string or a number.
    std::string xpath(const std::string& wyrazenie) const
    {
        std::string wynik = uruchom("xmllint --xpath '" + wyrazenie + "' '" + sciezka_ + "' 2>/dev/null").first;
        while (!wynik.empty() && wynik.back() == '\n')
            wynik.pop_back();
        return wynik;
    }

    double liczba(const std::string& wyrazenie) const
    {
        const std::string tekst = xpath(wyrazenie);
        char* koniec = nullptr;
        const double wartosc = std::strtod(tekst.c_str(), &koniec);
        if (tekst.empty() || *koniec != '\0')
            ADD_FAILURE() << wyrazenie << " gives \"" << tekst << "\"";
        return wartosc;
    }

private:
    std::string sciezka_;
};

std::string element_svg(const std::string& nazwa)
{
    return "//*[local-name()=\"" + nazwa + "\" and namespace-uri()=\"" + SVG_NS + "\"]";
}

struct NaStronie {
    double x;
    double y;
};

NaStronie srodek_punktu(const Rysunek& rysunek, const std::string& nazwa)
{
    const std::string kolo = element_svg("circle") + "[@id=\"punkt_" + nazwa + "\"]";
    return {rysunek.liczba("number(" + kolo + "/@cx)"), rysunek.liczba("number(" + kolo + "/@cy)")};
}

bool jest_xmllint()
{
    return uruchom("xmllint --version >/dev/null 2>&1").second == 0;
}

struct Przypadek {
    std::string nazwa;
    Konstrukcja konstrukcja;
};

void PrintTo(const Przypadek& przypadek, std::ostream* os)
{
    *os << przypadek.konstrukcja.nazwa_pliku;
}

class SvgKonstrukcji : public ::testing::TestWithParam<Przypadek> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(jest_xmllint()) << "xmllint not found (Debian package libxml2-utils)";
    }
    const Konstrukcja& konstrukcja() const { return GetParam().konstrukcja; }
};

TEST_P(SvgKonstrukcji, JestPoprawnymXmlemWPrzestrzeniNazwSvg)
{
    const Rysunek rysunek(tresc_svg(konstrukcja()));
    EXPECT_EQ(rysunek.bledy(), "");
    EXPECT_EQ(rysunek.xpath("local-name(/*)"), "svg");
    EXPECT_EQ(rysunek.xpath("namespace-uri(/*)"), SVG_NS);
    EXPECT_EQ(rysunek.xpath("string(" + element_svg("title") + ")"), konstrukcja().nazwa_pliku);
}

TEST_P(SvgKonstrukcji, MaKazdyTekstWKolejnosci)
{
    const Rysunek rysunek(tresc_svg(konstrukcja()));
    const std::string teksty = element_svg("text") + "[@class=\"tekst\"]";
    std::vector<std::string> oczekiwane;
    for (const Element& e : konstrukcja().elementy) {
        if (e.rodzaj == Element::Rodzaj::tekst)
            oczekiwane.push_back(e.tresc);
    }
    ASSERT_EQ(rysunek.xpath("count(" + teksty + ")"), std::to_string(oczekiwane.size()));
    for (std::size_t i = 0; i < oczekiwane.size(); ++i)
        EXPECT_EQ(rysunek.xpath("string((" + teksty + ")[" + std::to_string(i + 1) + "])"), oczekiwane[i]);
}

// Each segment is there under its name and joins the dots of its two points;
// page lengths over construction lengths are one scale for every segment.
TEST_P(SvgKonstrukcji, MaKazdyOdcinekMiedzyJegoPunktamiWJednejSkali)
{
    const Rysunek rysunek(tresc_svg(konstrukcja()));
    std::map<std::string, Element> punkty;
    for (const Element& e : konstrukcja().elementy) {
        if (e.rodzaj == Element::Rodzaj::punkt)
            punkty[e.nazwa] = e;
    }
    std::vector<double> skale;
    for (const Element& e : konstrukcja().elementy) {
        if (e.rodzaj != Element::Rodzaj::odcinek)
            continue;
        SCOPED_TRACE(e.nazwa);
        const std::string linia = element_svg("line") + "[@id=\"odcinek_" + e.nazwa + "\"]";
        ASSERT_EQ(rysunek.xpath("count(" + linia + ")"), "1");
        const NaStronie od = srodek_punktu(rysunek, e.punkty[0]);
        const NaStronie do_ = srodek_punktu(rysunek, e.punkty[1]);
        EXPECT_NEAR(rysunek.liczba("number(" + linia + "/@x1)"), od.x, 0.011);
        EXPECT_NEAR(rysunek.liczba("number(" + linia + "/@y1)"), od.y, 0.011);
        EXPECT_NEAR(rysunek.liczba("number(" + linia + "/@x2)"), do_.x, 0.011);
        EXPECT_NEAR(rysunek.liczba("number(" + linia + "/@y2)"), do_.y, 0.011);
        const Element& a = punkty.at(e.punkty[0]);
        const Element& b = punkty.at(e.punkty[1]);
        skale.push_back(std::hypot(od.x - do_.x, od.y - do_.y) / std::hypot(a.x - b.x, a.y - b.y));
    }
    ASSERT_FALSE(skale.empty());
    for (const double skala : skale)
        EXPECT_NEAR(skala, skale.front(), 0.01 * skale.front());
}

// Every point on the page; x keeps its direction, y is turned down.
TEST_P(SvgKonstrukcji, PunktyNaStronieZOsiaYwDol)
{
    const Rysunek rysunek(tresc_svg(konstrukcja()));
    std::vector<std::pair<Element, NaStronie>> punkty;
    for (const Element& e : konstrukcja().elementy) {
        if (e.rodzaj != Element::Rodzaj::punkt)
            continue;
        const NaStronie p = srodek_punktu(rysunek, e.nazwa);
        EXPECT_TRUE(p.x > 0 && p.x < SZEROKOSC_STRONY && p.y > 0 && p.y < WYSOKOSC_STRONY)
            << e.nazwa << " at " << p.x << "," << p.y;
        punkty.emplace_back(e, p);
    }
    EXPECT_EQ(rysunek.xpath("string(/*/@viewBox)"), "0 0 297.00 210.00");
    for (const auto& [a, pa] : punkty) {
        for (const auto& [b, pb] : punkty) {
            if (a.y > b.y + 1e-9) {
                EXPECT_LT(pa.y, pb.y) << a.nazwa << " is above " << b.nazwa;
            }
            if (a.x > b.x + 1e-9) {
                EXPECT_GT(pa.x, pb.x) << a.nazwa << " is right of " << b.nazwa;
            }
        }
    }
}

// Each angle has its mark: a corner at the root's dot and its value, 90 degrees
// for the right angles these files mark.
TEST_P(SvgKonstrukcji, KazdyKatMaZnakKataProstego)
{
    const Rysunek rysunek(tresc_svg(konstrukcja()));
    for (const Element& e : konstrukcja().elementy) {
        if (e.rodzaj != Element::Rodzaj::kat)
            continue;
        SCOPED_TRACE(e.nazwa);
        const std::string grupa = element_svg("g") + "[@id=\"kat_" + e.nazwa + "\"]";
        ASSERT_EQ(rysunek.xpath("count(" + grupa + ")"), "1");
        EXPECT_EQ(rysunek.xpath("string(" + grupa + "/*[local-name()=\"text\"])"), "90\u00b0");
        // The mark's ends lie one mark side from the root, on its two arms.
        std::istringstream wierzcholki(rysunek.xpath("string(" + grupa + "/*[local-name()=\"polyline\"]/@points)"));
        std::vector<NaStronie> rogi;
        for (std::string para; wierzcholki >> para;)
            rogi.push_back({std::stod(para.substr(0, para.find(','))), std::stod(para.substr(para.find(',') + 1))});
        ASSERT_EQ(rogi.size(), 3u);
        const NaStronie korzen = srodek_punktu(rysunek, e.punkty[1]);
        const double bok_1 = std::hypot(rogi[0].x - korzen.x, rogi[0].y - korzen.y);
        const double bok_2 = std::hypot(rogi[2].x - korzen.x, rogi[2].y - korzen.y);
        EXPECT_GT(bok_1, 0.5);
        EXPECT_NEAR(bok_1, bok_2, 0.02);
        EXPECT_NEAR(std::hypot(rogi[1].x - korzen.x, rogi[1].y - korzen.y), bok_1 * std::sqrt(2.0), 0.03);
    }
}

// Numbers in one fixed form: no exponent, no "nan", no comma.
TEST_P(SvgKonstrukcji, LiczbyWStalejPostaci)
{
    const std::string svg = tresc_svg(konstrukcja());
    const std::regex atrybut("\\s(?:x|y|x1|y1|x2|y2|cx|cy|r|points|font-size|stroke-width)=\"([^\"]*)\"");
    const std::regex liczby("-?[0-9]+\\.[0-9]{2}([ ,]-?[0-9]+\\.[0-9]{2})*");
    int ile = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), atrybut); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(std::regex_match((*it)[1].str(), liczby)) << (*it)[0];
        ++ile;
    }
    EXPECT_GT(ile, 0);
}

INSTANTIATE_TEST_SUITE_P(Recznie, SvgKonstrukcji,
                         ::testing::Values(Przypadek{"DwaTrojkaty", dwa_trojkaty()},
                                           Przypadek{"WysokaFigura", wysoka_figura()}),
                         [](const ::testing::TestParamInfo<Przypadek>& info) { return info.param.nazwa; });

TEST(Svg, TekstZeZnakamiZnacznikowJestEscapowany)
{
    ASSERT_TRUE(jest_xmllint()) << "xmllint not found (Debian package libxml2-utils)";
    const std::string tresc = "a < b && c > \"d\" 'e' </text>";
    Konstrukcja konstrukcja{"<&>.zir", {punkt("P", 0, 0), tekst(0, 0, 1, 1, tresc)}};
    const Rysunek rysunek(tresc_svg(konstrukcja));
    ASSERT_EQ(rysunek.bledy(), "");
    EXPECT_EQ(rysunek.xpath("string(" + element_svg("text") + ")"), tresc);
    EXPECT_EQ(rysunek.xpath("string(" + element_svg("title") + ")"), "<&>.zir");
}

TEST(Svg, PustaKonstrukcjaToPustaStrona)
{
    ASSERT_TRUE(jest_xmllint()) << "xmllint not found (Debian package libxml2-utils)";
    const Rysunek rysunek(tresc_svg(Konstrukcja{"pusta.zir", {}}));
    EXPECT_EQ(rysunek.bledy(), "");
    EXPECT_EQ(rysunek.xpath("count(//*[local-name()=\"line\" or local-name()=\"text\"])"), "0");
}

TEST(Svg, BrakujacyPunktLubNieskonczonaWspolrzednaToBlad)
{
    const Konstrukcja bledne[] = {
        {"odcinek.zir", {punkt("A", 0, 0), odcinek("S", "A", "B")}},
        {"kat.zir", {punkt("A", 0, 0), punkt("B", 1, 0), kat("k", "A", "B", "C")}},
        {"punkt.zir", {punkt("A", std::nan(""), 0)}},
        {"tekst.zir", {tekst(0, 0, 0, std::numeric_limits<double>::infinity(), "x")}},
    };
    for (const Konstrukcja& konstrukcja : bledne)
        EXPECT_THROW(tresc_svg(konstrukcja), std::invalid_argument) << konstrukcja.nazwa_pliku;
}

}  // namespace
