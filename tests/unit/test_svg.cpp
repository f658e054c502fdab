// SVG pictures of the constructions, read back through xmllint: well-formed,
// in the SVG namespace, every text and segment there, the points on the page
// with the y axis turned down and one scale for both axes.
#include "catalogue/catalogue.h"
#include "export/export.h"
#include "przyklad.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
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

// Elements written out field by field, in the order of Element.
Element tekst(int strona, int linia, double x, double y, const std::string& tresc)
{
    return {Element::Rodzaj::tekst, "", x, y, {}, strona, linia, tresc};
}

Element punkt(const std::string& nazwa, double x, double y)
{
    return {Element::Rodzaj::punkt, nazwa, x, y, {}, 0, 0, ""};
}

Element odcinek(const std::string& nazwa, const std::string& od, const std::string& do_)
{
    return {Element::Rodzaj::odcinek, nazwa, 0, 0, {od, do_, ""}, 0, 0, ""};
}

Element kat(const std::string& nazwa, const std::string& pierwszy, const std::string& wierzcholek,
            const std::string& drugi)
{
    return {Element::Rodzaj::kat, nazwa, 0, 0, {pierwszy, wierzcholek, drugi}, 0, 0, ""};
}

// A figure far from the origin, taller than wide, its segments listed before
// its points and its right angle at the top.
Konstrukcja wysoka_figura()
{
    return {"wysoka.zir",
            {odcinek("S1", "A", "B"), odcinek("S2", "B", "C"), odcinek("S3", "C", "A"), kat("k", "A", "C", "B"),
             punkt("A", 100, 40), punkt("B", 103, 10), punkt("C", 100, 10), tekst(0, 0, 99, 41, "Wysoka")}};
}

// One SVG picture on disk, asked through xmllint's XPath.
class Rysunek {
public:
    explicit Rysunek(const std::string& tresc) : sciezka_(folder_.sciezka() / "rysunek.svg")
    {
        wspolne::zapisz(sciezka_, tresc);
    }

    // xmllint's complaints; empty when the file is well-formed.
    std::string bledy() const { return wspolne::bledy_xml(sciezka_); }

    // The value of an XPath expression that gives a string or a number.
    std::string xpath(const std::string& wyrazenie) const { return wspolne::xpath(sciezka_, wyrazenie); }

    // The numbers of many XPath expressions in one run of xmllint; a missing
    // or unreadable one fails the test and reads as NaN.
    std::vector<double> liczby(const std::vector<std::string>& wyrazenia) const
    {
        std::string razem = "concat(\"\"";
        for (const std::string& wyrazenie : wyrazenia)
            razem += ", \" \", " + wyrazenie;
        std::istringstream tekst(xpath(razem + ")"));
        std::vector<double> wynik;
        for (std::string slowo; tekst >> slowo;) {
            char* koniec = nullptr;
            const double wartosc = std::strtod(slowo.c_str(), &koniec);
            wynik.push_back(*koniec == '\0' ? wartosc : std::nan(""));
        }
        if (wynik.size() != wyrazenia.size()
            || std::any_of(wynik.begin(), wynik.end(), [](double x) { return std::isnan(x); }))
            ADD_FAILURE() << "expected " << wyrazenia.size() << " numbers from " << razem << ")";
        wynik.resize(wyrazenia.size(), std::nan(""));
        return wynik;
    }

private:
    const wspolne::Folder folder_;
    const fs::path sciezka_;
};

std::string element_svg(const std::string& nazwa)
{
    return "//*[local-name()=\"" + nazwa + "\" and namespace-uri()=\"" + SVG_NS + "\"]";
}

struct NaStronie {
    double x;
    double y;
};

// The dot of each point of the construction, which must be drawn once.
std::map<std::string, NaStronie> kropki(const Rysunek& rysunek, const Konstrukcja& konstrukcja)
{
    std::vector<std::string> nazwy;
    std::vector<std::string> wyrazenia;
    for (const Element& e : konstrukcja.elementy) {
        if (e.rodzaj != Element::Rodzaj::punkt)
            continue;
        const std::string kolo = element_svg("circle") + "[@id=\"punkt_" + e.nazwa + "\"]";
        nazwy.push_back(e.nazwa);
        wyrazenia.insert(wyrazenia.end(), {"count(" + kolo + ")", kolo + "/@cx", kolo + "/@cy"});
    }
    const std::vector<double> wartosci = rysunek.liczby(wyrazenia);
    std::map<std::string, NaStronie> wynik;
    for (std::size_t i = 0; i < nazwy.size(); ++i) {
        EXPECT_EQ(wartosci[3 * i], 1.0) << "dots of " << nazwy[i];
        wynik[nazwy[i]] = {wartosci[3 * i + 1], wartosci[3 * i + 2]};
    }
    return wynik;
}

// Construction `ktora` of a save, as the program makes it.
Konstrukcja z_zapisu(const Zapis& zapis, std::size_t ktora)
{
    EXPECT_EQ(katalog_programu().blad, "");
    const std::vector<Konstrukcja> wszystkie = konstrukcje(katalog_programu().katalog, zapis);
    if (ktora >= wszystkie.size())
        throw std::out_of_range("no construction " + std::to_string(ktora));
    return wszystkie[ktora];
}

struct Przypadek {
    std::string nazwa;
    std::function<Konstrukcja()> konstrukcja;
};

void PrintTo(const Przypadek& przypadek, std::ostream* os)
{
    *os << przypadek.nazwa;
}

class SvgKonstrukcji : public ::testing::TestWithParam<Przypadek> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wspolne::jest_xmllint()) << wspolne::BRAK_XMLLINT;
        konstrukcja_ = GetParam().konstrukcja();
    }
    const Konstrukcja& konstrukcja() const { return konstrukcja_; }

private:
    Konstrukcja konstrukcja_;
};

TEST_P(SvgKonstrukcji, JestPoprawnymXmlemWPrzestrzeniNazwSvg)
{
    const Rysunek rysunek(tresc_svg(konstrukcja()));
    EXPECT_EQ(rysunek.bledy(), "");
    EXPECT_EQ(rysunek.xpath("local-name(/*)"), "svg");
    EXPECT_EQ(rysunek.xpath("namespace-uri(/*)"), SVG_NS);
    EXPECT_EQ(rysunek.xpath("string(" + element_svg("title") + ")"), konstrukcja().nazwa_pliku);
}

// The page position of construction point p is (a + s x, b - s y); a, s and b
// are read off the dots of the leftmost and the rightmost point.
struct Przeksztalcenie {
    double a;
    double b;
    double s;
};

Przeksztalcenie przeksztalcenie(const Konstrukcja& konstrukcja, const std::map<std::string, NaStronie>& kropki_)
{
    const Element* lewy = nullptr;
    const Element* prawy = nullptr;
    for (const Element& e : konstrukcja.elementy) {
        if (e.rodzaj != Element::Rodzaj::punkt)
            continue;
        if (lewy == nullptr || e.x < lewy->x)
            lewy = &e;
        if (prawy == nullptr || e.x > prawy->x)
            prawy = &e;
    }
    if (lewy == nullptr || prawy->x - lewy->x < 1e-6)
        throw std::invalid_argument("no two points apart in x");
    const NaStronie l = kropki_.at(lewy->nazwa);
    const NaStronie p = kropki_.at(prawy->nazwa);
    const double s = (p.x - l.x) / (prawy->x - lewy->x);
    return {l.x - s * lewy->x, l.y + s * lewy->y, s};
}

// Every text in order, hanging from its anchor: starting at the anchor's x, its
// baseline less than a line below the anchor.
TEST_P(SvgKonstrukcji, MaKazdyTekstPodJegoKotwica)
{
    const Rysunek rysunek(tresc_svg(konstrukcja()));
    const Przeksztalcenie p = przeksztalcenie(konstrukcja(), kropki(rysunek, konstrukcja()));
    const std::string teksty = element_svg("text") + "[@class=\"tekst\"]";
    std::vector<const Element*> oczekiwane;
    std::vector<std::string> wyrazenia;
    for (const Element& e : konstrukcja().elementy) {
        if (e.rodzaj != Element::Rodzaj::tekst)
            continue;
        oczekiwane.push_back(&e);
        const std::string i = "(" + teksty + ")[" + std::to_string(oczekiwane.size()) + "]";
        wyrazenia.insert(wyrazenia.end(), {i + "/@x", i + "/@y"});
    }
    ASSERT_EQ(rysunek.xpath("count(" + teksty + ")"), std::to_string(oczekiwane.size()));
    const std::vector<double> polozenia = rysunek.liczby(wyrazenia);
    for (std::size_t i = 0; i < oczekiwane.size(); ++i) {
        const Element& e = *oczekiwane[i];
        SCOPED_TRACE(e.tresc);
        EXPECT_EQ(rysunek.xpath("string((" + teksty + ")[" + std::to_string(i + 1) + "])"), e.tresc);
        EXPECT_NEAR(polozenia[2 * i], p.a + p.s * e.x, 0.02);
        const double kotwica_y = p.b - p.s * e.y;
        EXPECT_GT(polozenia[2 * i + 1], kotwica_y);
        EXPECT_LT(polozenia[2 * i + 1], kotwica_y + 0.3 * p.s);
    }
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
    const std::map<std::string, NaStronie> kropki_ = kropki(rysunek, konstrukcja());
    std::vector<const Element*> odcinki;
    std::vector<std::string> wyrazenia;
    for (const Element& e : konstrukcja().elementy) {
        if (e.rodzaj != Element::Rodzaj::odcinek)
            continue;
        const std::string linia = element_svg("line") + "[@id=\"odcinek_" + e.nazwa + "\"]";
        odcinki.push_back(&e);
        wyrazenia.insert(wyrazenia.end(),
                         {"count(" + linia + ")", linia + "/@x1", linia + "/@y1", linia + "/@x2", linia + "/@y2"});
    }
    const std::vector<double> wartosci = rysunek.liczby(wyrazenia);
    std::vector<double> skale;
    for (std::size_t i = 0; i < odcinki.size(); ++i) {
        const Element& e = *odcinki[i];
        SCOPED_TRACE(e.nazwa);
        const double* w = &wartosci[5 * i];
        EXPECT_EQ(w[0], 1.0) << "lines";
        const NaStronie od = kropki_.at(e.punkty[0]);
        const NaStronie do_ = kropki_.at(e.punkty[1]);
        EXPECT_NEAR(w[1], od.x, 0.011);
        EXPECT_NEAR(w[2], od.y, 0.011);
        EXPECT_NEAR(w[3], do_.x, 0.011);
        EXPECT_NEAR(w[4], do_.y, 0.011);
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
    const std::map<std::string, NaStronie> kropki_ = kropki(rysunek, konstrukcja());
    std::vector<std::pair<Element, NaStronie>> punkty;
    for (const Element& e : konstrukcja().elementy) {
        if (e.rodzaj != Element::Rodzaj::punkt)
            continue;
        const NaStronie p = kropki_.at(e.nazwa);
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
    const std::map<std::string, NaStronie> kropki_ = kropki(rysunek, konstrukcja());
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
        const NaStronie korzen = kropki_.at(e.punkty[1]);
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

INSTANTIATE_TEST_SUITE_P(Przyklad, SvgKonstrukcji,
                         ::testing::Values(Przypadek{"DwaTrojkaty", [] { return z_zapisu(DWA_TROJKATY, 0); }},
                                           Przypadek{"TrojkatITrapez", [] { return z_zapisu(TROJKAT_57, 0); }},
                                           Przypadek{"TrapezyProstokatne", [] { return z_zapisu(TROJKAT_57, 1); }},
                                           Przypadek{"Rownoleglobki", [] { return z_zapisu(TROJKAT_57, 2); }},
                                           Przypadek{"WysokaFigura", wysoka_figura}),
                         [](const ::testing::TestParamInfo<Przypadek>& info) { return info.param.nazwa; });

// The picture puts a text where the construction file does: each text's
// anchor is the x and y of its line in the .zir text.
TEST(SvgPrzykladu, KotwiceTekstowJakWPlikuZir)
{
    const std::regex linia_tekstu("<Text name=\"[^\"]*\" +x=\"([^\"]*)\" y=\"([^\"]*)\">(.*)</Text>");
    EXPECT_EQ(katalog_programu().blad, "");
    for (const Zapis& zapis : {DWA_TROJKATY, TROJKAT_57}) {
        for (const Konstrukcja& konstrukcja : konstrukcje(katalog_programu().katalog, zapis)) {
            SCOPED_TRACE(konstrukcja.nazwa_pliku);
            const std::string zir = tresc_zir(konstrukcja);
            auto linia = std::sregex_iterator(zir.begin(), zir.end(), linia_tekstu);
            for (const Element& e : konstrukcja.elementy) {
                if (e.rodzaj != Element::Rodzaj::tekst)
                    continue;
                ASSERT_NE(linia, std::sregex_iterator()) << "no Text line for " << e.tresc;
                EXPECT_EQ((*linia)[3].str(), e.tresc);
                EXPECT_EQ(e.x, std::stod((*linia)[1].str())) << e.tresc;
                EXPECT_EQ(e.y, std::stod((*linia)[2].str())) << e.tresc;
                ++linia;
            }
            EXPECT_EQ(linia, std::sregex_iterator()) << "a Text line with no text element";
        }
    }
}

TEST(Svg, TekstZeZnakamiZnacznikowJestEscapowany)
{
    ASSERT_TRUE(wspolne::jest_xmllint()) << wspolne::BRAK_XMLLINT;
    const std::string tresc = "a < b && c > \"d\" 'e' </text>";
    Konstrukcja konstrukcja{"<&>.zir", {punkt("P", 0, 0), tekst(0, 0, 1, 1, tresc)}};
    const Rysunek rysunek(tresc_svg(konstrukcja));
    ASSERT_EQ(rysunek.bledy(), "");
    EXPECT_EQ(rysunek.xpath("string(" + element_svg("text") + ")"), tresc);
    EXPECT_EQ(rysunek.xpath("string(" + element_svg("title") + ")"), "<&>.zir");
}

TEST(Svg, PustaKonstrukcjaToPustaStrona)
{
    ASSERT_TRUE(wspolne::jest_xmllint()) << wspolne::BRAK_XMLLINT;
    const Rysunek rysunek(tresc_svg(Konstrukcja{"pusta.zir", {}}));
    EXPECT_EQ(rysunek.bledy(), "");
    EXPECT_EQ(rysunek.xpath("count(//*[local-name()=\"line\" or local-name()=\"text\"])"), "0");
}

// The value of an angle mark is the angle between its arms in whole degrees,
// rounded to the nearest, whatever the angle (the files only have right ones).
TEST(Svg, KatPodpisanyStopniamiZaokraglonymi)
{
    const struct {
        double x, y;  // the second arm, from the root at the origin; the first is along x
        const char* stopnie;
    } katy[] = {{1, 0, "0"},         {1, 1, "45"},      {1, 1.7320508, "60"}, {0, 2, "90"},      {-1, 1, "135"},
                {-1, 0.0001, "180"}, {1, 0.2605, "15"}, {1, 0.2568, "14"},    {-3, 0.05, "179"}, {0.0174, 1, "89"}};
    for (const auto& k : katy) {
        const Konstrukcja konstrukcja{
            "kat.zir", {punkt("O", 0, 0), punkt("A", 5, 0), punkt("B", k.x, k.y), kat("k", "A", "O", "B")}};
        const Rysunek rysunek(tresc_svg(konstrukcja));
        EXPECT_EQ(rysunek.xpath("string(" + element_svg("g") + "/*[local-name()=\"text\"])"),
                  std::string(k.stopnie) + "\u00b0")
            << k.x << ", " << k.y;
    }
}

TEST(Svg, BrakujacyPunktLubNieskonczonyRysunekToBlad)
{
    const Konstrukcja bledne[] = {
        {"odcinek.zir", {punkt("A", 0, 0), odcinek("S", "A", "B")}},
        {"kat.zir", {punkt("A", 0, 0), punkt("B", 1, 0), kat("k", "A", "B", "C")}},
        {"punkt.zir", {punkt("A", std::nan(""), 0)}},
        {"tekst.zir", {tekst(0, 0, 0, std::numeric_limits<double>::infinity(), "x")}},
        {"ogromna.zir", {punkt("A", -1e308, 0), punkt("B", 1e308, 0)}},
    };
    for (const Konstrukcja& konstrukcja : bledne)
        EXPECT_THROW(tresc_svg(konstrukcja), std::invalid_argument) << konstrukcja.nazwa_pliku;
}

}  // namespace
