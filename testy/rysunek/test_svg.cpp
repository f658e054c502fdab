// The pictures as SVG, read back through xmllint: well-formed, in the SVG
// namespace, texts kept as text (escaped), y turned down, everything on the
// page, one scale for the figures of a page; the pages `rysuj` writes.
#include "eksport/eksport.h"
#include "katalog/katalog.h"
#include "rysunek/rysunek.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using wspolne::katalog;

const char* const SVG_NS = "http://www.w3.org/2000/svg";

std::string element_svg(const std::string& nazwa)
{
    return "//*[local-name()=\"" + nazwa + "\" and namespace-uri()=\"" + SVG_NS + "\"]";
}

// One SVG picture on disk, asked through xmllint's XPath.
class Obraz {
public:
    explicit Obraz(const std::string& tresc) : sciezka_(folder_.sciezka() / "rysunek.svg")
    {
        wspolne::zapisz(sciezka_, tresc);
    }
    std::string bledy() const { return wspolne::bledy_xml(sciezka_); }
    std::string xpath(const std::string& wyrazenie) const { return wspolne::xpath(sciezka_, wyrazenie); }
    int ile(const std::string& wyrazenie) const { return std::stoi(xpath("count(" + wyrazenie + ")")); }
    // The i-th (from 1) match's string value.
    std::string tekst(const std::string& wyrazenie, int i) const
    {
        return xpath("string((" + wyrazenie + ")[" + std::to_string(i) + "])");
    }
    double liczba(const std::string& wyrazenie, int i, const std::string& atrybut) const
    {
        return std::stod(xpath("string((" + wyrazenie + ")[" + std::to_string(i) + "]/@" + atrybut + ")"));
    }

private:
    const wspolne::Folder folder_;
    const wspolne::fs::path sciezka_;
};

class Svg : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wspolne::jest_xmllint()) << wspolne::BRAK_XMLLINT; }
};

Ksztalt trojkat_57()
{
    Ksztalt k;
    k.m = oblicz_boki_wys(5, 9, 12);
    return k;
}

TEST_F(Svg, StronaWPrzestrzeniNazwSvgZTekstamiJakoTekst)
{
    const Rysunek r = rysunek(trojkat_57(), 3.0);
    const Obraz obraz(tresc_svg({{{10, 20}, r}}, 297, 210));
    EXPECT_EQ(obraz.bledy(), "");
    EXPECT_EQ(obraz.xpath("local-name(/*)"), "svg");
    EXPECT_EQ(obraz.xpath("namespace-uri(/*)"), SVG_NS);
    EXPECT_EQ(obraz.xpath("string(/*/@viewBox)"), "0 0 297 210");
    EXPECT_EQ(obraz.xpath("string(/*/@width)"), "297mm");
    const std::string teksty = element_svg("text");
    ASSERT_EQ(obraz.ile(teksty), static_cast<int>(r.napisy.size()));
    for (std::size_t i = 0; i < r.napisy.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const Napis& napis = r.napisy[i];
        EXPECT_EQ(obraz.tekst(teksty, n), napis.tekst);
        // Placed where the layout measured it: left edge, and the baseline inside the box.
        EXPECT_NEAR(obraz.liczba(teksty, n, "x"), 10 + napis.lewy_gorny.x, 0.001);
        EXPECT_NEAR(obraz.liczba(teksty, n, "y"), 20 + napis.lewy_gorny.y + napis.linia_bazowa, 0.001);
        EXPECT_GT(napis.linia_bazowa, 0.5 * napis.wysokosc);
        EXPECT_LT(napis.linia_bazowa, napis.wysokosc);
    }
    // The font the widths were measured in.
    EXPECT_EQ(obraz.xpath("string(" + element_svg("g") + "[.//*[local-name()=\"text\"]]/@font-family)"), "DejaVu Sans");
    // No letter drawn as a shape.
    EXPECT_EQ(obraz.ile(element_svg("path")), 0);
}

TEST_F(Svg, ZnakiZnacznikowSaUciekniete)
{
    const std::string tekst = "<a> & \"b\" ' \xc5\xbc\x01";
    const Obraz obraz(tresc_svg({{{5, 5}, rysunek_napisu(tekst, 10)}}, 100, 50));
    EXPECT_EQ(obraz.bledy(), "");
    EXPECT_EQ(obraz.tekst(element_svg("text"), 1), "<a> & \"b\" ' \xc5\xbc\xef\xbf\xbd");
}

// The apex above the base (y down), the base from left to right, every line
// and text anchor on the page.
TEST_F(Svg, OsYwDolIWszystkoNaStronie)
{
    const Obraz obraz(tresc_svg({{{0, 0}, rysunek(trojkat_57(), 3.0)}}, 297, 210));
    const std::string teksty = element_svg("text");
    const auto polozenie = [&](const std::string& litera) {
        for (int i = 1; i <= obraz.ile(teksty); ++i) {
            if (obraz.tekst(teksty, i) == litera)
                return std::make_pair(obraz.liczba(teksty, i, "x"), obraz.liczba(teksty, i, "y"));
        }
        throw std::out_of_range(litera);
    };
    EXPECT_LT(polozenie("A").second, polozenie("C").second - 20);
    EXPECT_LT(polozenie("C").first, polozenie("D").first);
    EXPECT_LT(polozenie("D").first, polozenie("B").first);
    const std::string linie = element_svg("line");
    ASSERT_GT(obraz.ile(linie), 0);
    for (int i = 1; i <= obraz.ile(linie); ++i) {
        for (const char* x : {"x1", "x2"})
            EXPECT_TRUE(obraz.liczba(linie, i, x) >= 0 && obraz.liczba(linie, i, x) <= 297);
        for (const char* y : {"y1", "y2"})
            EXPECT_TRUE(obraz.liczba(linie, i, y) >= 0 && obraz.liczba(linie, i, y) <= 210);
    }
}

// --- The pages of rysuj ---------------------------------------------------

std::vector<std::string> nazwy(const std::vector<Plik>& pliki)
{
    std::vector<std::string> wynik;
    for (const Plik& p : pliki)
        wynik.push_back(p.nazwa);
    return wynik;
}

// The dashed lines' lengths: each figure's height, in page millimetres.
std::vector<double> wysokosci(const Obraz& obraz)
{
    // Dashed; a dotted extension's dashes are of no length ("0 0.7").
    const std::string przerywane =
        element_svg("line") + "[@stroke-dasharray and not(starts-with(@stroke-dasharray, \"0 \"))]";
    std::vector<double> wynik;
    for (int i = 1; i <= obraz.ile(przerywane); ++i)
        wynik.push_back(std::hypot(obraz.liczba(przerywane, i, "x2") - obraz.liczba(przerywane, i, "x1"),
                                   obraz.liczba(przerywane, i, "y2") - obraz.liczba(przerywane, i, "y1")));
    return wynik;
}

TEST_F(Svg, RysujNazywaStronyJakPlikiZapisu)
{
    EXPECT_EQ(nazwy(rysunki_zapisu(katalog(), JedenTrojkat{57}, 0)), std::vector<std::string>{"trojkat_57.svg"});
    EXPECT_EQ(nazwy(rysunki_zapisu(katalog(), DwaTrojkaty{57, 312}, 0)),
              std::vector<std::string>{"trojkat_57_312.svg"});
    EXPECT_EQ(nazwy(rysunki_zapisu(katalog(), TrojkatZFigurami{57, {4, 4, 6}}, 0)),
              (std::vector<std::string>{"trojkat_57_trapez.svg", "trapezy_prostok_od_trojk_57.svg",
                                        "rownolegl_od_trojk_57.svg"}));
}

// Triangles 973 (ha 84) and 1 (ha 4) on one page: one scale, so the heights
// are drawn 21 to 1; the captions name them.
TEST_F(Svg, DwaTrojkatyWJednejSkali)
{
    const std::vector<Plik> pliki = rysunki_zapisu(katalog(), DwaTrojkaty{973, 1}, 0);
    ASSERT_EQ(pliki.size(), 1u);
    const Obraz obraz(pliki.front().tresc);
    EXPECT_EQ(obraz.bledy(), "");
    const std::vector<double> h = wysokosci(obraz);
    ASSERT_EQ(h.size(), 2u);
    // Written to a thousandth of a millimetre, and triangle 1's height is about one.
    const double iloraz = static_cast<double>(wspolne::trojkat(973).ha) / static_cast<double>(wspolne::trojkat(1).ha);
    EXPECT_NEAR(std::max(h[0], h[1]) / iloraz, std::min(h[0], h[1]), 0.002);
    const std::string teksty = element_svg("text");
    std::vector<std::string> wszystkie;
    for (int i = 1; i <= obraz.ile(teksty); ++i)
        wszystkie.push_back(obraz.tekst(teksty, i));
    for (const char* podpis : {"Tr\u00f3jk\u0105t nr 973", "Tr\u00f3jk\u0105t nr 1"})
        EXPECT_NE(std::find(wszystkie.begin(), wszystkie.end(), podpis), wszystkie.end()) << podpis;
}

// --skala: one unit is that many millimetres; a scale the page cannot hold is
// refused with one line naming the largest that fits.
TEST_F(Svg, SkalaPodanaAlboOdrzucona)
{
    const wspolne::Trojkat& t = wspolne::trojkat(57);
    const Obraz obraz(rysunki_zapisu(katalog(), JedenTrojkat{57}, 2.0).front().tresc);
    const std::vector<double> h = wysokosci(obraz);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_NEAR(h.front(), 2.0 * static_cast<double>(t.ha), 0.002);
    const Blad b = wspolne::rzucony([] { rysunki_zapisu(katalog(), JedenTrojkat{57}, 50.0); });
    EXPECT_EQ(b.kod, KOD_ARGUMENTOW) << "a 50 mm unit fitted";
    EXPECT_NE(b.komunikat.find("nie miesci sie na stronie"), std::string::npos) << b.komunikat;
    EXPECT_EQ(b.komunikat.find('\n'), std::string::npos);
    // Every page of the three-figure save at the largest scale, well-formed.
    for (const Plik& p : rysunki_zapisu(katalog(), TrojkatZFigurami{973, {0, 1, 2000}}, 0))
        EXPECT_EQ(Obraz(p.tresc).bledy(), "") << p.nazwa;
}

TEST_F(Svg, UjemnaPodstawaTrapezuOdrzucona)
{
    EXPECT_EQ(wspolne::rzucony([] {
                  rysunki_zapisu(katalog(), TrojkatZFigurami{57, {-1, 4, 6}}, 0);
              }).kod,
              KOD_ARGUMENTOW);
}

// Every triangle has its page, and every tenth its three-figure save with
// upper bases from 1 to a: the largest scale always fits, none is refused.
TEST(Strony, KazdyTrojkatMaSwojeStrony)
{
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const std::vector<Plik> jeden = rysunki_zapisu(katalog(), JedenTrojkat{numer}, 0);
        ASSERT_EQ(jeden.size(), 1u) << numer;
        EXPECT_NE(jeden.front().tresc.find("</svg>"), std::string::npos) << numer;
        if (numer % 10 != 0)
            continue;
        const int a = static_cast<int>(wspolne::trojkat(numer).a());
        EXPECT_EQ(rysunki_zapisu(katalog(), TrojkatZFigurami{numer, {1, a / 2, a}}, 0).size(), 3u) << numer;
    }
}

}  // namespace
