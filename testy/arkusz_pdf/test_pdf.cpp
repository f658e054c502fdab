// Worksheet PDFs read back with poppler and qpdf: A4 pages, fonts embedded,
// the questions and the key in Polish, every answer against the test model,
// the same bytes for the same settings, and word boxes that never overlap
// nor leave the page, over several seeds and every distinct triangle.
#include "arkusz/arkusz.h"
#include "przypisanie.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wspolne::katalog;
using wspolne::Trojkat;
using wspolne::trojkat;
using wspolne::wszystkie_numery;

// 210 by 297 mm at 72 points to 25.4 mm: 210 * 72 / 25.4 = 595.276 and 297 * 72 / 25.4 = 841.89.
constexpr double A4_SZEROKOSC_PT = 595.276;
constexpr double A4_WYSOKOSC_PT = 841.89;

// A word's box in points, measured from the page's top left corner, so y0 is its upper edge and y1
// its lower one.
struct Slowo {
    double x0, y0, x1, y1;
    std::string tekst;
};

// Turns the HTML escapes of pdftotext's output back into plain characters, so the words can be
// compared with UTF-8 literals.
std::string bez_encji(std::string t)
{
    // &amp; must stay last: were it first, an escaped "&amp;lt;" would become "&lt;" and then
    // wrongly "<".
    const std::pair<const char*, const char*> encje[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [encja, znak] : encje) {
        // The search goes on behind the character just put in, so a new "&" is not read again:
        // "&amp;amp;" ends as "&amp;".
        for (std::size_t p = t.find(encja); p != std::string::npos; p = t.find(encja, p + 1))
            t.replace(p, std::string(encja).size(), znak);
    }
    return t;
}

// The words of each page, from pdftotext -bbox, in the order they were drawn.
std::vector<std::vector<Slowo>> slowa(const fs::path& pdf)
{
    // Error output is merged into the text, so a failed run shows poppler's own message in the
    // expectation.
    const auto [html, kod] = wspolne::uruchom("pdftotext -raw -bbox '" + pdf.string() + "' - 2>&1");
    EXPECT_EQ(kod, 0) << html;
    std::vector<std::vector<Slowo>> strony;
    // A page tag opens a new entry even when no word follows, so the size of the result is the
    // page count, blank pages included.
    const std::regex strona("<page "),
        slowo(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*)</word>)re");
    for (const std::string& linia : wspolne::linie(html)) {
        std::smatch m;
        if (std::regex_search(linia, strona))
            strony.emplace_back();
        else if (std::regex_search(linia, m, slowo) && !strony.empty()) {
            // Entities are decoded after the match, so an escaped "<" in a word cannot be taken
            // for a tag.
            const Slowo s{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), bez_encji(m[5])};
            // poppler reads a subscript (and the ² after it) as a word of its
            // own: glued back to the word it touches, "h" "a" is "ha" again.
            std::vector<Slowo>& w = strony.back();
            // Its box may start a little inside the word's (the figures' own kerning).
            const bool dotyka = !w.empty() && s.x0 - w.back().x1 < 0.3 && s.x0 - w.back().x1 > -1;
            // With the last word ending at x = 100, a piece starting at 99.5 or 100.2 is glued on,
            // while one at 100.5 starts a new word. The boxes must also share some height, which a
            // lowered subscript still does but a word on another line does not.
            if (dotyka && s.y0 < w.back().y1 && w.back().y0 < s.y1) {
                w.back().tekst += s.tekst;
                w.back().x1 = s.x1;
                // The box grows to cover both pieces, so the overlap and margin checks see the
                // subscript too, and the next piece is compared with the whole word.
                w.back().y0 = std::min(w.back().y0, s.y0);
                w.back().y1 = std::max(w.back().y1, s.y1);
            } else {
                w.push_back(s);
            }
        }
    }
    return strony;
}

// The page's words joined with blanks: "a1 = 72" whatever the gaps.
std::string tekst_strony(const std::vector<Slowo>& strona)
{
    // The blank after the last word matters as well: callers search for a value with a blank
    // behind it, so "a = 7 " is not found in "a = 72 ".
    std::string t;
    for (const Slowo& s : strona)
        t += s.tekst + " ";
    return t;
}

// Two words overlapping by more than a hair (poppler's boxes touch on a line).
std::string nakladajace(const std::vector<Slowo>& strona)
{
    // In points, and applied to both axes: boxes that share an edge, or overlap by a rounding
    // error, pass.
    constexpr double WLOS = 0.3;
    for (std::size_t i = 0; i < strona.size(); ++i) {
        for (std::size_t j = i + 1; j < strona.size(); ++j) {
            const Slowo& a = strona[i];
            const Slowo& b = strona[j];
            // Length of the shared stretch, negative when there is a gap: 10..20 and 19..30 give
            // min(20, 30) - max(10, 19) = 1.
            const double x = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const double y = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            // Stops at the first pair found. The empty string means none, so a failed comparison
            // with "" prints the two words and where they are.
            if (x > WLOS && y > WLOS)
                return "\"" + a.tekst + "\" and \"" + b.tekst + "\" at " + std::to_string(a.x0) + ", "
                    + std::to_string(a.y0);
        }
    }
    return "";
}

// One worksheet in each form the tests need: its settings, the model laid out from them, the PDF
// bytes, the file they were written to and the words read back. Model and PDF come from separate
// calls with equal settings, so the comparisons rely on both calls choosing the same tasks.
struct Wydruk {
    UstawieniaArkusza ustawienia;
    Arkusz arkusz;
    fs::path plik;
    std::string pdf;
    std::vector<std::vector<Slowo>> strony;
};

// Worksheets made once for the whole file and read once each.
class ArkuszPdf : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new wspolne::Folder;
        const auto dodaj = [](const std::string& nazwa, UstawieniaArkusza u) {
            Wydruk w;
            w.ustawienia = u;
            EXPECT_NO_THROW(w.arkusz = uloz_arkusz(katalog(), u)) << nazwa;
            EXPECT_NO_THROW(w.pdf = arkusz_pdf(katalog(), u)) << nazwa;
            w.plik = folder_->sciezka() / (nazwa + ".pdf");
            wspolne::zapisz(w.plik, w.pdf);
            w.strony = slowa(w.plik);
            wydruki_[nazwa] = std::move(w);
        };
        UstawieniaArkusza u;
        u.numery = wszystkie_numery();
        dodaj("domyslny", u);
        u.liczba = 20;
        u.grupy = 2;
        u.ziarno = 7;
        u.tytul = "Sprawdzian: żółć, gęś i łódź";
        dodaj("dwie_grupy", u);
        u.liczba = 40;
        u.grupy = 4;
        for (const int ziarno : {2, 3})
            u.ziarno = ziarno, dodaj("najwiekszy_" + std::to_string(ziarno), u);
        // Small triangles drawn 2 mm a unit, for measuring.
        u = UstawieniaArkusza{};
        for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
            const Trojkat& t = trojkat(numer);
            if (std::max({t.a(), t.b(), t.c()}) <= 40)
                u.numery.push_back(numer);
        }
        u.skala_mm = 2;
        u.liczba = 8;
        dodaj("skala", u);
    }
    static void TearDownTestSuite()
    {
        wydruki_.clear();
        delete folder_;
        folder_ = nullptr;
    }

    // Static because googletest builds a new fixture object for each test, while the worksheets
    // must outlive them all.
    static wspolne::Folder* folder_;
    static std::map<std::string, Wydruk> wydruki_;
};

wspolne::Folder* ArkuszPdf::folder_ = nullptr;
std::map<std::string, Wydruk> ArkuszPdf::wydruki_;

TEST_F(ArkuszPdf, StronyA4ZOsadzonymiCzcionkamiIPoprawnaBudowa)
{
    for (const auto& [nazwa, w] : wydruki_) {
        SCOPED_TRACE(nazwa);
        const std::string plik = "'" + w.plik.string() + "'";
        // Given a page range, pdfinfo prints a numbered size line for each page instead of a
        // single "Page size". The high end of the range stands for the last page.
        const auto [info, kod] = wspolne::uruchom("pdfinfo -f 1 -l 9999 " + plik);
        ASSERT_EQ(kod, 0);
        const std::regex rozmiar(R"(Page +[0-9]+ size: +([0-9.]+) x ([0-9.]+) pts)");
        int stron = 0;
        for (const std::string& linia : wspolne::linie(info)) {
            std::smatch m;
            if (!std::regex_search(linia, m, rozmiar))
                continue;
            ++stron;
            EXPECT_NEAR(std::stod(m[1]), A4_SZEROKOSC_PT, 0.01);
            EXPECT_NEAR(std::stod(m[2]), A4_WYSOKOSC_PT, 0.01);
        }
        // Two tools must agree on the number of pages: pdfinfo's size lines and pdftotext's page
        // tags.
        EXPECT_EQ(stron, static_cast<int>(w.strony.size()));
        // The newline closes the match, so a title with something added behind it fails.
        EXPECT_NE(info.find("Title:           " + w.ustawienia.tytul + "\n"), std::string::npos) << info;
        const auto [czcionki, kod_czcionek] = wspolne::uruchom("pdffonts " + plik);
        ASSERT_EQ(kod_czcionek, 0);
        const std::vector<std::string> linie = wspolne::linie(czcionki);
        // The first two lines are the column heads and the rule under them; a third means at least
        // one font is listed.
        ASSERT_GT(linie.size(), 2u) << czcionki;
        for (std::size_t i = 2; i < linie.size(); ++i) {
            // Searched for within the line, since the name of a subset font has a tag and a plus
            // sign in front. The pattern below wants yes for embedded, subset and Unicode map,
            // followed by the object number and generation 0.
            EXPECT_NE(linie[i].find("DejaVuSans"), std::string::npos) << linie[i];
            // The "emb" column: every font is in the file.
            EXPECT_TRUE(std::regex_search(linie[i], std::regex(R"( yes +yes +yes +[0-9]+ +0$)"))) << linie[i];
        }
        // qpdf exits with 0 only if it has neither errors nor warnings, so a mere warning fails
        // the test too.
        EXPECT_EQ(wspolne::uruchom("qpdf --check " + plik + " > /dev/null 2>&1").second, 0);
    }
}

TEST_F(ArkuszPdf, TeSameUstawieniaDajaTeSameBajty)
{
    for (const auto& [nazwa, w] : wydruki_) {
        SCOPED_TRACE(nazwa);
        std::string jeszcze_raz;
        ASSERT_NO_THROW(jeszcze_raz = arkusz_pdf(katalog(), w.ustawienia));
        EXPECT_TRUE(jeszcze_raz == w.pdf);
        if (nazwa != "domyslny")
            continue;
        UstawieniaArkusza inne = w.ustawienia;
        inne.ziarno = 2;
        ASSERT_NO_THROW(jeszcze_raz = arkusz_pdf(katalog(), inne));
        EXPECT_FALSE(jeszcze_raz == w.pdf);
    }
}

TEST_F(ArkuszPdf, SlowaNieNakladajaSieINieWychodzaZeStrony)
{
    // 10 mm is 28.35 pt, so words must lie within x 28.35 to 566.93 and y 28.35 to 813.54.
    constexpr double MARGINES_PT = 10 * 72 / 25.4;
    for (const auto& [nazwa, w] : wydruki_) {
        for (std::size_t s = 0; s < w.strony.size(); ++s) {
            SCOPED_TRACE(nazwa + ", page " + std::to_string(s + 1));
            EXPECT_EQ(nakladajace(w.strony[s]), "");
            for (const Slowo& slowo : w.strony[s]) {
                EXPECT_GE(slowo.x0, MARGINES_PT) << slowo.tekst;
                EXPECT_GE(slowo.y0, MARGINES_PT) << slowo.tekst;
                EXPECT_LE(slowo.x1, A4_SZEROKOSC_PT - MARGINES_PT) << slowo.tekst;
                EXPECT_LE(slowo.y1, A4_WYSOKOSC_PT - MARGINES_PT) << slowo.tekst;
            }
        }
    }
}

// Indexed by the value of RodzajZadania, so the order must follow its first six kinds; the later
// kinds take their text from the task itself.
const char* const PYTANIA[] = {
    "Oblicz długości boków b i c trójkąta ABC.",
    "Oblicz obwód L trójkąta ABC.",
    "Oblicz pole P trójkąta ABC.",
    "Oblicz wysokości hb i hc trójkąta ABC.",
    "Oblicz pole P i obwód L trapezu ABCD.",
    "Oblicz pole P i obwód L równoległoboku ABCD.",
};

// Each group from a new page with its title, letter and lines for name and
// date; its tasks numbered in order, their questions in turn; then the key.
TEST_F(ArkuszPdf, NaglowkiPytaniaIKluczNaNowejStronie)
{
    for (const auto& [nazwa, w] : wydruki_) {
        SCOPED_TRACE(nazwa);
        // Runs on through all the groups: each one starts on the page where the one before it
        // stopped, and after the last it must point at the key.
        std::size_t s = 0;
        for (const Grupa& g : w.arkusz.grupy) {
            ASSERT_LT(s, w.strony.size());
            const std::string pierwsza = tekst_strony(w.strony[s]);
            // rfind with position 0 tests only the start of the text, so the heading has to be the
            // first thing on the page.
            EXPECT_EQ(pierwsza.rfind(w.ustawienia.tytul + " Grupa " + g.litera + " Imię i nazwisko: ", 0), 0u)
                << pierwsza;
            EXPECT_NE(pierwsza.find("Data: "), std::string::npos);
            std::string tresc;
            for (; s < w.strony.size(); ++s) {
                const std::string t = tekst_strony(w.strony[s]);
                // The group's own first page starts with the same title, so the test counts only
                // once some text has been collected; after that such a page belongs to the next
                // group.
                if (!tresc.empty() && t.rfind(w.ustawienia.tytul + " Grupa", 0) == 0)
                    break;
                if (t.rfind("Odpowiedzi ", 0) == 0)
                    break;
                tresc += t;
            }
            std::size_t od = 0;
            for (std::size_t i = 0; i < g.zadania.size(); ++i) {
                const std::string zadanie = "Zadanie " + std::to_string(i + 1) + ". ";
                const std::size_t gdzie = tresc.find(zadanie, od);
                ASSERT_NE(gdzie, std::string::npos) << zadanie;
                // Moving past each heading makes the tasks appear in order. The full stop in the
                // heading keeps "Zadanie 1. " from matching "Zadanie 10. ".
                od = gdzie + zadanie.size();
                // The last kinds put the triangle's numbers in their question,
                // whose subscripts poppler may leave apart from any word.
                const Zadanie& z = g.zadania[i];
                const std::size_t rodzaj = static_cast<std::size_t>(z.rodzaj);
                if (rodzaj < 6) {
                    EXPECT_NE(tresc.find(PYTANIA[rodzaj], od), std::string::npos) << zadanie;
                } else {
                    // Blanks are dropped on both sides of the comparison, so "h a = 12" and "ha =
                    // 12" both become "ha=12".
                    const auto bez_odstepow = [](std::string t) {
                        t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
                        return t;
                    };
                    EXPECT_NE(bez_odstepow(tresc.substr(od)).find(bez_odstepow(z.pytanie)), std::string::npos)
                        << zadanie;
                }
            }
        }
        // Fails when the pages ran out before a key was met, and guards the index below.
        ASSERT_LT(s, w.strony.size());
        EXPECT_EQ(tekst_strony(w.strony[s])
                      .rfind("Odpowiedzi " + w.ustawienia.tytul + " – ziarno " + std::to_string(w.ustawienia.ziarno)
                                 + " Grupa A ",
                             0),
                  0u)
            << tekst_strony(w.strony[s]);
    }
}

std::string n(std::int64_t v)
{
    return std::to_string(v);
}

// Every answer of the key against the model: the triangle by its number, the
// trapezoid's upper base and the parallelogram's side as its solution gives them.
TEST_F(ArkuszPdf, OdpowiedziWKluczuZgadzajaSieZModelem)
{
    int sprawdzone = 0;
    for (const auto& [nazwa, w] : wydruki_) {
        SCOPED_TRACE(nazwa);
        std::string klucz;
        bool w_kluczu = false;
        for (const auto& strona : w.strony) {
            const std::string t = tekst_strony(strona);
            w_kluczu = w_kluczu || t.rfind("Odpowiedzi ", 0) == 0;
            if (w_kluczu)
                klucz += t;
        }
        for (const Grupa& g : w.arkusz.grupy) {
            const std::size_t grupa = klucz.find("Grupa " + std::string(1, g.litera) + " ");
            ASSERT_NE(grupa, std::string::npos);
            std::size_t od = grupa;
            for (std::size_t i = 0; i < g.zadania.size(); ++i) {
                const RodzajZadania rodzaj = g.zadania[i].rodzaj;
                const std::string poczatek = n(static_cast<std::int64_t>(i) + 1) + ". ";
                od = klucz.find(poczatek, od);
                ASSERT_NE(od, std::string::npos) << poczatek;
                const std::size_t nr = klucz.find("(nr ", od);
                const int numer = std::stoi(klucz.substr(nr + 4));
                const Trojkat& t = trojkat(numer);
                const std::size_t dwukropek = klucz.find("): ", nr);
                const std::string reszta = klucz.substr(dwukropek + 3, 400);
                std::string oczekiwane;
                switch (rodzaj) {
                case RodzajZadania::boki:
                    oczekiwane = "b = " + n(t.b()) + ", c = " + n(t.c()) + " b = √(a1² + ha²) = √(" + n(t.a1) + "² + "
                        + n(t.ha) + "²) = √" + n(t.a1 * t.a1 + t.ha * t.ha) + " = " + n(t.b());
                    break;
                case RodzajZadania::obwod:
                    oczekiwane = "L = " + n(t.obwod()) + " b = ";
                    break;
                case RodzajZadania::pole:
                    oczekiwane = "P = " + n(t.pole()) + " P = a · ha / 2 = " + n(t.a()) + " · " + n(t.ha)
                        + " / 2 = " + n(t.pole());
                    break;
                case RodzajZadania::wysokosci:
                    oczekiwane = "hb = " + t.hb() + ", hc = " + t.hc() + " 2P = a · ha = ";
                    break;
                case RodzajZadania::trapez: {
                    // "P = (a + b) · h / 2 = (lower + upper) · ..." with lower = upper + a.
                    const std::size_t nawias = reszta.find("= (", reszta.find("= (") + 1);
                    const std::int64_t dolna = std::stoll(reszta.substr(nawias + 3));
                    const std::int64_t gorna = dolna - t.a();
                    EXPECT_GE(gorna, 1);
                    EXPECT_LE(gorna, t.a());
                    oczekiwane = "P = " + n((dolna + gorna) * t.ha / 2) + ", L = " + n(dolna + gorna + t.b() + t.c());
                    break;
                }
                case RodzajZadania::pitagoras: {
                    const Zadanie& z = g.zadania[i];
                    const std::string nazwy[] = {z.nad == 1 ? "a1" : "a2", "ha", z.nad == 1 ? "b" : "c"};
                    const std::int64_t boki[] = {z.nad == 1 ? t.a1 : t.a2, t.ha, z.nad == 1 ? t.b() : t.c()};
                    oczekiwane = nazwy[z.pytany] + " = " + n(boki[z.pytany]);
                    break;
                }
                case RodzajZadania::wysokosc_z_pola:
                case RodzajZadania::podstawa_z_pola: {
                    const char bok = g.zadania[i].bok;
                    const std::int64_t dlugosc = bok == 'a' ? t.a() : bok == 'b' ? t.b() : t.c();
                    oczekiwane = rodzaj == RodzajZadania::podstawa_z_pola
                        ? std::string(1, bok) + " = " + n(dlugosc)
                        : "h" + std::string(1, bok) + " = " + wspolne::wysokosc(t.a() * t.ha, dlugosc);
                    break;
                }
                case RodzajZadania::rownoleglobok: {
                    // "P = a · h = side · ha": the side is a1 or a2, the slanted side then b or c.
                    const std::size_t rowna = reszta.find("P = a · h = ");
                    const std::int64_t bok = std::stoll(reszta.substr(rowna + std::string("P = a · h = ").size()));
                    ASSERT_TRUE(bok == t.a1 || bok == t.a2) << reszta;
                    const std::int64_t ramie = bok == t.a1 ? t.b() : t.c();
                    oczekiwane = "P = " + n(bok * t.ha) + ", L = " + n(2 * (bok + ramie));
                    break;
                }
                case RodzajZadania::prawda_falsz:
                case RodzajZadania::dopasowanie:
                    break;  // not on these sheets: ZadaniaZamkniete.*
                }
                EXPECT_EQ(reszta.substr(0, oczekiwane.size()), oczekiwane) << "nr " << numer;
                ++sprawdzone;
            }
        }
    }
    EXPECT_EQ(sprawdzone, 6 + 40 + 2 * 160 + 8);
}

// An asked scale is said on each group's first page, so that a pupil can
// measure; a sheet drawn at the largest scales says none.
TEST_F(ArkuszPdf, SkalaPodanaNaPierwszejStronieGrupy)
{
    for (const auto& [nazwa, w] : wydruki_) {
        SCOPED_TRACE(nazwa);
        for (const auto& strona : w.strony) {
            const std::string t = tekst_strony(strona);
            const bool pierwsza = t.find("Imię i nazwisko:") != std::string::npos;
            const bool skala = t.find("Skala: 1 jednostka = 2 mm ") != std::string::npos;
            EXPECT_EQ(skala, pierwsza && w.ustawienia.skala_mm == 2) << t.substr(0, 80);
        }
    }
}

// The figures' labels on the worksheet pages: the given values as the model has them.
TEST_F(ArkuszPdf, FiguryPokazujaDaneZModelu)
{
    const Wydruk& w = wydruki_.at("dwie_grupy");
    std::string arkusz;
    for (const auto& strona : w.strony)
        arkusz += tekst_strony(strona);
    for (const Grupa& g : w.arkusz.grupy) {
        for (const Zadanie& z : g.zadania) {
            const Trojkat& t = trojkat(z.numer);
            std::vector<std::string> napisy;
            switch (z.rodzaj) {
            case RodzajZadania::boki:
                napisy = {"a1 = " + n(t.a1), "a2 = " + n(t.a2), "ha = " + n(t.ha), "b = ?", "c = ?"};
                break;
            case RodzajZadania::obwod:
                napisy = {"a1 = " + n(t.a1), "a2 = " + n(t.a2), "ha = " + n(t.ha)};
                break;
            case RodzajZadania::pole:
            case RodzajZadania::wysokosci:
            case RodzajZadania::prawda_falsz:
            case RodzajZadania::dopasowanie:
                napisy = {"a = " + n(t.a()), "b = " + n(t.b()), "c = " + n(t.c()), "ha = " + n(t.ha)};
                break;
            case RodzajZadania::trapez:
                napisy = {"a = " + n(z.gorna + t.a()), "b = " + n(z.gorna), "c = " + n(t.b()), "d = " + n(t.c()),
                          "h = " + n(t.ha)};
                break;
            case RodzajZadania::rownoleglobok:
                napisy = {"a = " + n(z.nad == 1 ? t.a1 : t.a2), "b = " + n(z.nad == 1 ? t.b() : t.c()),
                          "h = " + n(t.ha)};
                break;
            case RodzajZadania::pitagoras:
                // The two given sides of the right triangle.
                for (int bok = 0; bok < 3; ++bok) {
                    const std::string nazwy[] = {z.nad == 1 ? "a1" : "a2", "ha", z.nad == 1 ? "b" : "c"};
                    const std::int64_t boki[] = {z.nad == 1 ? t.a1 : t.a2, t.ha, z.nad == 1 ? t.b() : t.c()};
                    if (bok != z.pytany)
                        napisy.push_back(nazwy[bok] + " = " + n(boki[bok]));
                }
                break;
            case RodzajZadania::wysokosc_z_pola:
                napisy = {std::string(1, z.bok) + " = " + n(z.bok == 'a' ? t.a() : z.bok == 'b' ? t.b() : t.c())};
                break;
            case RodzajZadania::podstawa_z_pola:
                // The height given onto the side asked ("hb = 12 12/13").
                napisy = {"h" + std::string(1, z.bok) + " = "
                          + (z.bok == 'a'       ? n(t.ha)
                                 : z.bok == 'b' ? t.hb()
                                                : t.hc())};
                break;
            }
            for (const std::string& napis : napisy)
                EXPECT_NE(arkusz.find(napis + " "), std::string::npos) << napis << ", nr " << z.numer;
        }
    }
}

// A height the task gives or asks is drawn: its label names a dashed line (or,
// with a right angle at A, the side itself) as long as the model's height,
// square to the side it falls on; and no dashed height goes without its label.
TEST(FiguryArkusza, PokazujaWysokoscZadania)
{
    struct Przypadek {
        RodzajZadania rodzaj;
        char bok;
        bool zamkniete;
        std::vector<std::string> wysokosci;  // the heights the figure names
    };
    const Przypadek przypadki[] = {
        {RodzajZadania::wysokosc_z_pola, 'b', false, {"hb"}},
        {RodzajZadania::wysokosc_z_pola, 'c', false, {"hc"}},
        {RodzajZadania::podstawa_z_pola, 'b', false, {"hb"}},
        {RodzajZadania::podstawa_z_pola, 'c', false, {"hc"}},
        {RodzajZadania::wysokosc_z_pola, 'a', false, {"ha"}},
        {RodzajZadania::wysokosci, 'b', false, {"ha", "hb", "hc"}},
        {RodzajZadania::wysokosci, 'b', true, {"ha", "hb"}},
    };
    // Acute (6: 13, 14, 15), obtuse at A (7: 10, 17, 21), a right angle at A (13: 15, 20, 25).
    for (const int numer : {6, 7, 13}) {
        const Trojkat& t = trojkat(numer);
        const Miary m = oblicz_boki_wys(katalog(), numer);
        const Punkt C{0, 0}, B{static_cast<double>(t.a()), 0}, A{static_cast<double>(t.a1), -static_cast<double>(t.ha)};
        const std::map<std::string, std::pair<double, std::pair<Punkt, Punkt>>> model = {
            {"ha", {static_cast<double>(t.ha), {C, B}}},
            {"hb", {static_cast<double>(t.a() * t.ha) / static_cast<double>(t.b()), {C, A}}},
            {"hc", {static_cast<double>(t.a() * t.ha) / static_cast<double>(t.c()), {B, A}}}};
        for (const Przypadek& p : przypadki) {
            Wariant w;
            w.bok = p.bok;
            Zadanie z = zadanie(p.rodzaj, numer, m, w);
            if (p.zamkniete) {
                Losowanie los(1);
                zamknij(z, los);
            }
            const Ksztalt k = ksztalt(z);
            const double skala = najwieksza_skala(k, 87, 60);
            const Rysunek r = rysunek(k, skala);
            SCOPED_TRACE("nr " + std::to_string(numer) + ", " + nazwa_rodzaju(p.rodzaj) + " " + p.bok
                         + (p.zamkniete ? " closed" : ""));
            std::vector<std::string> nazwane;
            std::vector<const Kreska*> podpisane;
            for (const Napis& n : r.napisy) {
                const std::string nazwa = n.tekst.substr(0, n.tekst.find(" = "));
                const auto wzor = model.find(nazwa);
                if (wzor == model.end())
                    continue;
                nazwane.push_back(nazwa);
                const Punkt a = n.odcinek.a, b = n.odcinek.b;
                EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), wzor->second.first * skala, 1e-6) << n.tekst;
                const auto [p1, p2] = wzor->second.second;
                EXPECT_NEAR((b.x - a.x) * (p2.x - p1.x) + (b.y - a.y) * (p2.y - p1.y), 0, 1e-6) << n.tekst;
                const auto tu = [](Punkt x, Punkt y) { return std::hypot(x.x - y.x, x.y - y.y) < 1e-6; };
                auto drawn = std::find_if(r.kreski.begin(), r.kreski.end(), [&](const Kreska& l) {
                    return (tu(l.a, a) && tu(l.b, b)) || (tu(l.a, b) && tu(l.b, a));
                });
                // Where leaders are allowed, a height with no room inside is
                // measured beside the figure: its label names that dimension
                // line, and the height itself is the dashed line as long and
                // parallel to it.
                const bool obok = std::any_of(r.wymiarowe.begin(), r.wymiarowe.end(), [&](const Kreska& l) {
                    return (tu(l.a, a) && tu(l.b, b)) || (tu(l.a, b) && tu(l.b, a));
                });
                if (drawn == r.kreski.end() && obok)
                    drawn = std::find_if(r.kreski.begin(), r.kreski.end(), [&](const Kreska& l) {
                        const Punkt d{l.b.x - l.a.x - (b.x - a.x), l.b.y - l.a.y - (b.y - a.y)};
                        const Punkt e{l.b.x - l.a.x + (b.x - a.x), l.b.y - l.a.y + (b.y - a.y)};
                        return l.przerywana && (tu(d, {0, 0}) || tu(e, {0, 0}));
                    });
                ASSERT_NE(drawn, r.kreski.end()) << n.tekst << " names no line drawn";
                EXPECT_EQ(drawn->przerywana, !(numer == 13 && nazwa != "ha")) << n.tekst;
                podpisane.push_back(&*drawn);
            }
            std::sort(nazwane.begin(), nazwane.end());
            EXPECT_EQ(nazwane, p.wysokosci);
            // Every dashed line is a named height; a side run on to one's
            // foot (past the obtuse angle of 7) is dotted, never dashed, as
            // is an extension to a height's dimension line beside the figure.
            const auto do_wymiaru = [&](const Kreska& l) {
                return l.kropkowana && std::any_of(r.wymiarowe.begin(), r.wymiarowe.end(), [&](const Kreska& w) {
                           return std::hypot(l.b.x - w.a.x, l.b.y - w.a.y) < 1e-6
                               || std::hypot(l.b.x - w.b.x, l.b.y - w.b.y) < 1e-6;
                       });
            };
            for (const Kreska& l : r.kreski) {
                if (std::find(podpisane.begin(), podpisane.end(), &l) != podpisane.end() || do_wymiaru(l))
                    continue;
                EXPECT_FALSE(l.przerywana) << "a dashed line with no height's label";
                const bool przedluzenie = std::any_of(podpisane.begin(), podpisane.end(), [&](const Kreska* h) {
                    return std::hypot(l.b.x - h->b.x, l.b.y - h->b.y) < 1e-6;
                });
                if (l.kropkowana) {
                    EXPECT_TRUE(przedluzenie && numer == 7) << "a dotted line that runs on to no height's foot";
                }
            }
            const bool kropkowana = std::any_of(r.kreski.begin(), r.kreski.end(),
                                                [&](const Kreska& l) { return l.kropkowana && !do_wymiaru(l); });
            const bool wysokosc_na_bok =
                std::any_of(nazwane.begin(), nazwane.end(), [](const std::string& h) { return h != "ha"; });
            EXPECT_EQ(kropkowana, numer == 7 && wysokosc_na_bok);
        }
    }
}

}  // namespace

namespace {

// Every distinct triangle of the catalogue on some worksheet (160 to a sheet,
// each sheet using its whole pool), the kinds in turn: no two words of any
// page overlap and none leaves the page.
TEST(ArkuszPdfKatalogu, KazdyTrojkatBezNakladajacychSieSlow)
{
    const std::vector<int> rozne = rozne_trojkaty(katalog(), wszystkie_numery());
    constexpr std::size_t NA_ARKUSZ = 160;
    ASSERT_GT(rozne.size(), NA_ARKUSZ);
    wspolne::Folder folder;
    std::set<int> pokazane;
    for (std::size_t od = 0; od < rozne.size(); od += NA_ARKUSZ) {
        const std::size_t poczatek = std::min(od, rozne.size() - NA_ARKUSZ);
        UstawieniaArkusza u;
        u.numery.assign(rozne.begin() + static_cast<std::ptrdiff_t>(poczatek),
                        rozne.begin() + static_cast<std::ptrdiff_t>(poczatek + NA_ARKUSZ));
        u.poziom = 0;  // the triangles as given, no level's band
        u.liczba = 40;
        u.grupy = 4;
        u.ziarno = static_cast<std::int64_t>(od);
        std::string pdf;
        ASSERT_NO_THROW(pdf = arkusz_pdf(katalog(), u));
        const fs::path plik = folder.sciezka() / ("od_" + std::to_string(od) + ".pdf");
        wspolne::zapisz(plik, pdf);
        const auto strony = slowa(plik);
        for (std::size_t s = 0; s < strony.size(); ++s) {
            SCOPED_TRACE("from " + std::to_string(od) + ", page " + std::to_string(s + 1));
            EXPECT_EQ(nakladajace(strony[s]), "");
            for (const Slowo& slowo : strony[s]) {
                EXPECT_TRUE(slowo.x0 >= 0 && slowo.y0 >= 0 && slowo.x1 <= A4_SZEROKOSC_PT && slowo.y1 <= A4_WYSOKOSC_PT)
                    << slowo.tekst;
            }
        }
        pokazane.insert(u.numery.begin(), u.numery.end());
    }
    EXPECT_EQ(pokazane.size(), rozne.size());
}

// The default sheet (six tasks, four groups) with the real figures, any unit
// and any seed: one or two pages a group, every figure at least 40 mm on its
// longer side with labels of 9 pt or more, a room to work under each task or
// beside it at least 40 mm wide.
class JednaStronaGrupy : public testing::TestWithParam<const char*> { };

TEST_P(JednaStronaGrupy, DlaKazdegoZiarna)
{
    const MiaraFigur miara = miara_rysunku();
    for (std::int64_t ziarno = 0; ziarno <= 200; ++ziarno) {
        SCOPED_TRACE("seed " + std::to_string(ziarno));
        UstawieniaArkusza u;
        u.numery = wszystkie_numery();
        u.grupy = 4;
        u.ziarno = ziarno;
        u.uklad.jednostka = GetParam();
        Arkusz a;
        ASSERT_NO_THROW(a = uloz_arkusz(katalog(), u));
        std::vector<StronaArkusza> strony;
        ASSERT_NO_THROW(strony = uloz_strony(a, u.uklad, miara));
        const auto arkusza =
            std::count_if(strony.begin(), strony.end(), [](const StronaArkusza& s) { return !s.klucz; });
        // A room beside a figure at least 40 mm wide takes more of a page
        // than the 22 mm strips did: a group may go on to a second page.
        EXPECT_LE(arkusza, 8);
        std::size_t figur = 0;
        for (std::size_t s = 0; s < static_cast<std::size_t>(arkusza); ++s) {
            figur += strony[s].figury.size();
            for (const MiejsceFigury& f : strony[s].figury) {
                const Punkt obrys = rozmiar_obrysu(f.ksztalt);
                EXPECT_GE(std::max(obrys.x, obrys.y) * f.skala, NAJMNIEJSZY_DLUZSZY_BOK_MM - 1e-6);
                for (const Napis& n : f.rysunek.napisy)
                    EXPECT_GE(n.rozmiar, NAJMNIEJSZY_ROZMIAR_PT * MM_NA_PUNKT - 1e-9) << n.tekst;
            }
            ASSERT_EQ(strony[s].miejsca_na_obliczenia.size(), strony[s].figury.size());
            for (const Ramka& r : strony[s].miejsca_na_obliczenia)
                EXPECT_TRUE(r.wysokosc >= MIEJSCE_NAJMNIEJSZE - 1e-9 && r.szerokosc >= 40 - 1e-9)
                    << r.szerokosc << " x " << r.wysokosc;
        }
        EXPECT_EQ(figur, 24u);
    }
}

INSTANTIATE_TEST_SUITE_P(Jednostki, JednaStronaGrupy, testing::Values("", "cm", "mm", "dm", "m"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "bez"); });

// The default four groups with the key apart: four pages, one a group, each
// with its header's fields and a group letter of 40 pt; the key in its own
// file, a table of answers first; nothing overlapping in either.
TEST(ArkuszPdfKlucz, CzteryGrupyIKluczWOsobnymPliku)
{
    wspolne::Folder folder;
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
    u.grupy = 4;
    u.uklad.osobny_klucz = true;
    u.uklad.punkty = 2;
    std::string pdf, klucz;
    ASSERT_NO_THROW(arkusz_pdf(katalog(), u, pdf, klucz));
    const fs::path plik = folder.sciezka() / "arkusz.pdf", plik_klucza = folder.sciezka() / "klucz.pdf";
    wspolne::zapisz(plik, pdf);
    wspolne::zapisz(plik_klucza, klucz);
    // Each group starts a page of its own, its header there, and takes at
    // most two pages (figures grown for their labels may push it over).
    const auto strony = slowa(plik);
    std::vector<std::size_t> poczatki;
    for (std::size_t s = 0; s < strony.size(); ++s) {
        SCOPED_TRACE("page " + std::to_string(s + 1));
        EXPECT_EQ(nakladajace(strony[s]), "");
        const std::string t = tekst_strony(strony[s]);
        EXPECT_EQ(t.find("Odpowiedzi"), std::string::npos);
        if (t.find("Imię i nazwisko:") != std::string::npos)
            poczatki.push_back(s);
    }
    ASSERT_EQ(poczatki.size(), 4u);
    EXPECT_EQ(poczatki[0], 0u);
    poczatki.push_back(strony.size());
    for (std::size_t g = 0; g < 4; ++g) {
        SCOPED_TRACE("group " + std::to_string(g + 1));
        EXPECT_LE(poczatki[g + 1] - poczatki[g], 2u);
        std::string grupa;
        for (std::size_t s = poczatki[g]; s < poczatki[g + 1]; ++s)
            grupa += tekst_strony(strony[s]);
        for (const char* pole : {"Klasa:", "Data:", "Punkty:", "/ 12", "Zadanie 6. (2 pkt)"})
            EXPECT_NE(grupa.find(pole), std::string::npos) << pole;
        const std::string litera(1, static_cast<char>('A' + g));
        const auto& pierwsza = strony[poczatki[g]];
        const auto duza = std::find_if(pierwsza.begin(), pierwsza.end(), [&](const Slowo& w) {
            return w.tekst == litera && w.y1 - w.y0 >= 35;  // 40 pt
        });
        EXPECT_NE(duza, pierwsza.end());
    }
    const auto strony_klucza = slowa(plik_klucza);
    ASSERT_FALSE(strony_klucza.empty());
    std::string caly;
    for (const auto& strona : strony_klucza) {
        EXPECT_EQ(nakladajace(strona), "");
        caly += tekst_strony(strona);
    }
    EXPECT_EQ(caly.rfind("Odpowiedzi ", 0), 0u);
    for (const char g : {'A', 'B', 'C', 'D'}) {
        const std::size_t tabela = caly.find(std::string("Grupa ") + g + " Zadanie Nr Odpowiedź Punkty 1 ");
        const std::size_t rozwiazania = caly.find(std::string("Grupa ") + g + " – rozwiązania 1. ");
        ASSERT_NE(tabela, std::string::npos) << g;
        EXPECT_LT(tabela, rozwiazania) << g;
    }
    EXPECT_EQ(wspolne::uruchom("qpdf --check '" + plik_klucza.string() + "' > /dev/null 2>&1").second, 0);
}

// The sheet draws its paragraphs from the layouts its measuring kept: the
// same bytes as pages laid out and drawn with every paragraph set afresh (a
// layout drawn for the wrong paragraph, or one set otherwise, shows here).
TEST_F(ArkuszPdf, AkapityZPomiaruJakNowe)
{
    for (const auto& [nazwa, w] : wydruki_) {
        SCOPED_TRACE(nazwa);
        UstawieniaArkusza u = w.ustawienia;
        u.uklad.osobny_klucz = false;
        Arkusz a;
        ASSERT_NO_THROW(a = uloz_arkusz(katalog(), u));
        std::vector<StronaArkusza> strony;
        ASSERT_NO_THROW(strony = uloz_strony(a, u.uklad, miara_rysunku()));
        EXPECT_TRUE(tresc_pdf(a.tytul, strony) == w.pdf);
    }
}

}  // namespace

namespace {

// One sheet's paragraphs, measured one after another: what one sets
// (wrapping, bold, subscripts) must not reach the next one's height.
TEST(MiaraAkapitow, KazdyAkapitMaWysokoscJakBySamBylMierzony)
{
    const std::string dlugi = "Oblicz pole i obwod trojkata o bokach a1 = 12 cm, a2 = 15 cm oraz wysokosci ha = 9 cm.";
    std::vector<WierszStrony> akapity(6);
    akapity[0].tekst = dlugi;
    akapity[0].pogrubione = "Zadanie 3. ";
    akapity[0].indeksy = true;
    akapity[0].zawijanie = 40;
    akapity[1].tekst = dlugi;  // the same words unwrapped and plain
    akapity[2].tekst = dlugi;
    akapity[2].rozmiar_pt = 16;
    akapity[2].gruby = true;
    akapity[2].zawijanie = 60;
    akapity[3].tekst = "ha";
    akapity[3].indeksy = true;
    akapity[4].tekst = "krotki";
    akapity[5].tekst = "hb = 9 3/13";  // a stacked fraction's box must not reach the next line
    akapity[5].indeksy = true;
    std::vector<double> osobno;
    for (const WierszStrony& a : akapity)
        osobno.push_back(miara_rysunku().wysokosc_akapitu(a));
    EXPECT_GT(osobno[0], 2 * osobno[1]);    // wrapped: the case is a real one
    EXPECT_GT(osobno[5], osobno[4] * 1.2);  // and the fraction stacked, taller than a line
    const MiaraFigur miara = miara_rysunku();
    for (int runda = 0; runda < 2; ++runda) {
        for (std::size_t i = 0; i < akapity.size(); ++i) {
            const std::size_t j = runda == 0 ? i : akapity.size() - 1 - i;
            EXPECT_EQ(miara.wysokosc_akapitu(akapity[j]), osobno[j]) << "round " << runda << ", paragraph " << j;
        }
    }
}

}  // namespace

namespace {

// The PNG's signature and its IHDR's width and height, big-endian.
std::pair<int, int> wymiary_png(const std::string& png)
{
    const auto liczba = [&](std::size_t od) {
        int n = 0;
        for (std::size_t i = od; i < od + 4; ++i)
            n = n * 256 + static_cast<unsigned char>(png.at(i));
        return n;
    };
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    return {liczba(16), liczba(20)};
}

}  // namespace

// The web form's picture: the sheet's first page as an A4 PNG at 72 dpi, the
// same bytes for the same settings, other bytes for another sheet.
TEST(ArkuszPdfPodglad, PierwszaStronaJakoPngA4)
{
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
    u.uklad.podglad = true;
    std::string png, klucz = "x";
    ASSERT_NO_THROW(arkusz_pdf(katalog(), u, png, klucz));
    EXPECT_EQ(wymiary_png(png), std::make_pair(595, 842));
    EXPECT_EQ(klucz, "");
    std::string jeszcze_raz;
    ASSERT_NO_THROW(arkusz_pdf(katalog(), u, jeszcze_raz, klucz));
    EXPECT_TRUE(jeszcze_raz == png);
    for (const auto& zmien :
         {+[](UstawieniaArkusza& v) { v.ziarno = 2; }, +[](UstawieniaArkusza& v) { v.tytul = "Klasa 7b"; }}) {
        UstawieniaArkusza inne = u;
        zmien(inne);
        ASSERT_NO_THROW(arkusz_pdf(katalog(), inne, jeszcze_raz, klucz));
        EXPECT_FALSE(jeszcze_raz == png);
    }
    // The key's own pages asked apart change nothing of the first page.
    u.uklad.osobny_klucz = true;
    ASSERT_NO_THROW(arkusz_pdf(katalog(), u, jeszcze_raz, klucz));
    EXPECT_TRUE(jeszcze_raz == png);
    EXPECT_EQ(klucz, "");
}

namespace {

// --- The figures read back from the PDF ----------------------------------

// A stroked line as the page draws it, in millimetres, y down.
struct LiniaPdf {
    Kreska kreska;
    double grubosc = 0;  // mm
    bool kat = false;    // a piece of a right-angle square (a path of three points)
};

// The lines each page strokes: cairo writes "x y m x y l S" under the page's
// flip, with the width ("w") and the dash ("d", "[0 x]" for dots) set before.
std::vector<std::vector<LiniaPdf>> linie_pdf(const fs::path& pdf)
{
    const fs::path qdf = pdf.string() + ".qdf";
    EXPECT_EQ(
        wspolne::uruchom("qpdf --qdf --object-streams=disable '" + pdf.string() + "' '" + qdf.string() + "'").second,
        0);
    std::vector<std::vector<LiniaPdf>> strony;
    double grubosc = 0;
    std::vector<double> kreska_wzoru;
    std::vector<Punkt> sciezka;
    std::vector<std::string> liczby;
    bool w_tresci = false;
    bool w_tekscie = false;
    const std::regex wzor_kreski(R"(\[ *([-0-9. ]*)\] [-0-9.]+ d)"), liczba(R"(-?[0-9]*\.?[0-9]+)");
    const auto mm = [](const std::string& t) { return std::stod(t) / PUNKTY_NA_MM; };
    for (const std::string& linia : wspolne::linie(wspolne::czytaj(qdf))) {
        if (linia.rfind("%% Contents for page", 0) == 0) {
            strony.emplace_back();
            w_tresci = true;
            continue;
        }
        if (!w_tresci)
            continue;
        if (linia == "endstream") {
            w_tresci = false;
            continue;
        }
        // Texts are read from the words.
        if (linia == "BT")
            w_tekscie = true;
        if (w_tekscie) {
            w_tekscie = linia != "ET";
            continue;
        }
        std::smatch m;
        if (std::regex_match(linia, m, wzor_kreski)) {
            kreska_wzoru.clear();
            std::istringstream liczby_wzoru(m[1].str());
            for (double x = 0; liczby_wzoru >> x;)
                kreska_wzoru.push_back(x);
            continue;
        }
        std::istringstream wejscie(linia);
        std::string slowo;
        while (wejscie >> slowo) {
            if (slowo == "w" && !liczby.empty())
                grubosc = mm(liczby.back());
            else if (slowo == "m" && liczby.size() >= 2)
                sciezka = {{mm(liczby[liczby.size() - 2]), mm(liczby.back())}};
            else if (slowo == "l" && liczby.size() >= 2)
                sciezka.push_back({mm(liczby[liczby.size() - 2]), mm(liczby.back())});
            else if (slowo == "S") {
                const bool przerywana = !kreska_wzoru.empty() && kreska_wzoru.front() > 0;
                const bool kropkowana = !kreska_wzoru.empty() && kreska_wzoru.front() == 0;
                for (std::size_t i = 1; i < sciezka.size(); ++i)
                    strony.back().push_back(
                        {{sciezka[i - 1], sciezka[i], przerywana, kropkowana}, grubosc, sciezka.size() == 3});
                sciezka.clear();
            }
            if (std::regex_match(slowo, liczba))
                liczby.push_back(slowo);
            else
                liczby.clear();
        }
    }
    return strony;
}

double dlugosc_mm(const Kreska& k)
{
    return std::hypot(k.b.x - k.a.x, k.b.y - k.a.y);
}

bool w_ramce(const Ramka& r, Punkt p)
{
    return p.x >= r.x - 0.5 && p.x <= r.x + r.szerokosc + 0.5 && p.y >= r.y - 0.5 && p.y <= r.y + r.wysokosc + 0.5;
}

// A length label read from a page's words: "a1" "=" "15", "hb" "=" "9" "3/13", "b" "=" "?".
struct NapisPdf {
    std::string tekst;
    std::string nazwa;
    double wartosc = -1;  // -1: asked
    przypisanie::Pudelko pudelko;
};

std::vector<NapisPdf> napisy_pdf(const std::vector<Slowo>& slowa, const Ramka& ramka)
{
    static const std::set<std::string> NAZWY = {"a1", "a2", "a", "b", "c", "d", "h", "ha", "hb", "hc"};
    const auto mm = [](double pt) { return pt / PUNKTY_NA_MM; };
    std::vector<NapisPdf> wynik;
    for (std::size_t i = 0; i + 2 < slowa.size(); ++i) {
        const Slowo& s = slowa[i];
        if (!NAZWY.count(s.tekst) || slowa[i + 1].tekst != "=" || !w_ramce(ramka, {mm(s.x0), mm(s.y0)}))
            continue;
        NapisPdf n{s.tekst, s.tekst, -1, {mm(s.x0), mm(s.y0), mm(s.x1), mm(s.y1)}};
        double wartosc = 0;
        bool liczba = false;
        for (std::size_t j = i + 1; j < slowa.size() && std::abs(slowa[j].y0 - s.y0) < 1; ++j) {
            const std::string& t = slowa[j].tekst;
            if (j > i + 2 && NAZWY.count(t))
                break;
            if (j > i + 1) {
                const std::size_t kreska = t.find('/');
                if (kreska != std::string::npos)
                    wartosc += std::stod(t.substr(0, kreska)) / std::stod(t.substr(kreska + 1));
                else if (std::isdigit(static_cast<unsigned char>(t.front())) != 0)
                    wartosc += std::stod(t);
                else if (t != "?" && t != "cm" && t != "mm" && t != "dm" && t != "m")
                    break;
                liczba = liczba || std::isdigit(static_cast<unsigned char>(t.front())) != 0;
            }
            n.tekst += " " + t;
            n.pudelko.x1 = std::max(n.pudelko.x1, mm(slowa[j].x1));
            n.pudelko.y0 = std::min(n.pudelko.y0, mm(slowa[j].y0));
            n.pudelko.y1 = std::max(n.pudelko.y1, mm(slowa[j].y1));
        }
        if (liczba)
            n.wartosc = wartosc;
        wynik.push_back(n);
    }
    return wynik;
}

// Each length label of each figure on the pages, as a reader of the file sees
// the words and the lines: its own segment (the drawn one of its length
// nearest to it: a side, a height, a dimension line) at most 1.5 text heights
// away, every segment of another length at least 1.5 times as far and 0.3
// text heights more; no leader on a figure that is to have none.
// `napisow` counts the length labels read.
std::string obcy_w_pdf(const fs::path& plik, const std::vector<StronaArkusza>& strony, int* napisow = nullptr)
{
    const auto slowa_stron = slowa(plik);
    const auto linie_stron = linie_pdf(plik);
    if (slowa_stron.size() != strony.size() || linie_stron.size() != strony.size())
        return "pages: " + std::to_string(slowa_stron.size()) + " of words, " + std::to_string(linie_stron.size())
            + " of lines, " + std::to_string(strony.size()) + " laid out";
    for (std::size_t s = 0; s < strony.size(); ++s) {
        for (const MiejsceFigury& f : strony[s].figury) {
            const Ramka& r = f.ramka;
            std::vector<LiniaPdf> linie;
            for (const LiniaPdf& l : linie_stron[s]) {
                if (w_ramce(r, l.kreska.a) && w_ramce(r, l.kreska.b))
                    linie.push_back(l);
            }
            const auto cienka_ciagla = [](const LiniaPdf& l) {
                return l.grubosc < GRUBOSC_LINII - 0.01 && !l.kreska.przerywana && !l.kreska.kropkowana && !l.kat;
            };
            // A tick: thin, short, its middle at an end of another thin line.
            const auto znacznik = [&](const LiniaPdf& l) {
                const Punkt srodek{(l.kreska.a.x + l.kreska.b.x) / 2, (l.kreska.a.y + l.kreska.b.y) / 2};
                return cienka_ciagla(l) && dlugosc_mm(l.kreska) < ZNACZNIK_WYMIARU + 0.01
                    && std::any_of(linie.begin(), linie.end(), [&](const LiniaPdf& m) {
                           return &m != &l && cienka_ciagla(m)
                               && (std::hypot(m.kreska.a.x - srodek.x, m.kreska.a.y - srodek.y) < 0.01
                                   || std::hypot(m.kreska.b.x - srodek.x, m.kreska.b.y - srodek.y) < 0.01);
                       });
            };
            std::vector<Kreska> odcinki;
            std::vector<Kreska> wymiarowe;
            std::vector<Kreska> odnosniki;
            for (const LiniaPdf& l : linie) {
                if (l.kat || znacznik(l))
                    continue;
                const auto ma_znacznik = [&](Punkt p) {
                    return std::any_of(linie.begin(), linie.end(), [&](const LiniaPdf& m) {
                        const Punkt srodek{(m.kreska.a.x + m.kreska.b.x) / 2, (m.kreska.a.y + m.kreska.b.y) / 2};
                        return znacznik(m) && std::hypot(srodek.x - p.x, srodek.y - p.y) < 0.01;
                    });
                };
                if (cienka_ciagla(l) && !(ma_znacznik(l.kreska.a) && ma_znacznik(l.kreska.b))) {
                    odnosniki.push_back(l.kreska);
                    continue;
                }
                if (cienka_ciagla(l))
                    wymiarowe.push_back(l.kreska);
                odcinki.push_back(l.kreska);
            }
            const std::string gdzie = "page " + std::to_string(s + 1) + ", figure at (" + std::to_string(r.x) + ", "
                + std::to_string(r.y) + ")";
            if (f.ksztalt.bez_odnosnikow && !odnosniki.empty())
                return gdzie + ": a leader line on a figure that is to have none";
            std::vector<przypisanie::Odczytany> napisy;
            for (const NapisPdf& n : napisy_pdf(slowa_stron[s], r)) {
                if (n.wartosc < 0)
                    continue;  // asked: its segment is not told by its length
                const double oczekiwana = n.wartosc * f.skala;
                const Kreska* swoj = nullptr;
                double najblizej = 0;
                for (const Kreska& k : odcinki) {
                    const double d = przypisanie::odleglosc(n.pudelko, k.a, k.b);
                    if (std::abs(dlugosc_mm(k) - oczekiwana) < 0.01 + 1e-3 * oczekiwana
                        && (swoj == nullptr || d < najblizej)) {
                        swoj = &k;
                        najblizej = d;
                    }
                }
                if (swoj == nullptr)
                    return gdzie + ": \"" + n.tekst + "\" names no segment drawn " + std::to_string(oczekiwana)
                        + " mm long";
                przypisanie::Odczytany o{n.tekst, n.pudelko, n.pudelko.y1 - n.pudelko.y0, false, *swoj, false, {}};
                if (napisow != nullptr)
                    ++*napisow;
                const Punkt srodek{(swoj->a.x + swoj->b.x) / 2, (swoj->a.y + swoj->b.y) / 2};
                for (const Kreska& k : odnosniki) {
                    for (const Kreska& z : {k, Kreska{k.b, k.a, false}}) {
                        if (std::hypot(z.b.x - srodek.x, z.b.y - srodek.y) < 0.01
                            && przypisanie::odleglosc(o.pudelko, z.a, z.a) < 1) {
                            o.z_odnosnikiem = true;
                            o.odnosnik = {z.a, srodek, false};
                        }
                    }
                }
                napisy.push_back(o);
            }
            int przecinajace = 0;
            const std::string obcy = przypisanie::pierwszy_obcy(
                napisy, odcinki, f.ksztalt.bez_odnosnikow ? nullptr : &przecinajace, wymiarowe);
            if (!obcy.empty())
                return gdzie + ": " + obcy;
        }
    }
    return "";
}

// Sheets of many seeds and options read back from the PDF: every figure's
// length labels read one way, and none with a leader where it is to have none.
TEST(FiguryArkuszaZPdf, KazdyNapisPrzySwoim)
{
    struct Przypadek {
        const char* nazwa;
        std::vector<RodzajZadania> rodzaje;
        int liczba, grupy, poziom;
        std::int64_t ziarno;
        const char* jednostka;
        double skala = 0;
        bool zamkniete = false;
    };
    using R = RodzajZadania;
    // The sheets a teacher tried: the issue's own commands (the one at
    // --skala 2 --poziom 1 is refused now: its smallest triangles read one
    // way at no such scale), the default sheet with every unit, closed
    // tasks, each level, a scale every figure reads at.
    const Przypadek przypadki[] = {
        {"default 0", {}, 6, 4, 3, 0, ""},
        {"default 5", {}, 6, 4, 3, 5, "cm"},
        {"default 1", {}, 6, 4, 2, 1, ""},
        {"default 7, mm", {}, 6, 4, 2, 7, "mm"},
        {"default 42, dm", {}, 6, 4, 2, 42, "dm"},
        {"default 100, m", {}, 6, 4, 2, 100, "m"},
        {"sides and Pythagoras 11", {R::boki, R::pitagoras}, 20, 1, 3, 11, ""},
        {"sides and Pythagoras 11, level 2", {R::boki, R::pitagoras}, 20, 1, 2, 11, ""},
        {"heights 9", {R::wysokosci, R::wysokosc_z_pola, R::podstawa_z_pola}, 40, 1, 2, 9, ""},
        {"trapezoids and parallelograms 4", {R::trapez, R::rownoleglobok}, 12, 1, 3, 4, ""},
        {"level 1, 2", {}, 12, 2, 1, 2, ""},
        {"level 1, 5", {}, 6, 2, 1, 5, ""},
        {"level 3, 12 tasks", {}, 12, 2, 3, 8, "cm"},
        {"closed tasks 3", {}, 9, 2, 2, 3, "", 0, true},
        {"area at 2.5 mm", {R::pole}, 6, 1, 2, 1, "cm", 2.5},
    };
    wspolne::Folder folder;
    int napisow = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        UstawieniaArkusza u;
        u.numery = wszystkie_numery();
        u.rodzaje = p.rodzaje;
        u.liczba = p.liczba;
        u.grupy = p.grupy;
        u.poziom = p.poziom;
        u.ziarno = p.ziarno;
        u.uklad.jednostka = p.jednostka;
        u.skala_mm = p.skala;
        u.zamkniete = p.zamkniete;
        std::string pdf;
        Arkusz a;
        std::vector<StronaArkusza> strony;
        ASSERT_NO_THROW(pdf = arkusz_pdf(katalog(), u));
        ASSERT_NO_THROW(a = uloz_arkusz(katalog(), u));
        ASSERT_NO_THROW(strony = uloz_strony(a, u.uklad, miara_rysunku()));
        // No figure of a sheet keeps a leader, whatever its labels need.
        for (const StronaArkusza& s : strony) {
            for (const MiejsceFigury& f : s.figury)
                EXPECT_TRUE(f.ksztalt.bez_odnosnikow)
                    << "a figure with leaders at (" << f.ramka.x << ", " << f.ramka.y << ")";
        }
        const fs::path plik = folder.sciezka() / "arkusz.pdf";
        wspolne::zapisz(plik, pdf);
        EXPECT_EQ(obcy_w_pdf(plik, strony, &napisow), "");
    }
    // The length labels read back: the sheets are not empty of them.
    EXPECT_GT(napisow, 500);
    RecordProperty("napisow", napisow);
}

}  // namespace

namespace {

// A key's line with a stacked fraction gets more room than its plain pitch
// (a 9 pt step with a fraction is taller than the 4.5 mm a step takes), and
// the table's rules pass clear of the answers' fractions: read on the pages
// with the real measure of texts.
TEST(UkladKlucza, WierszeZUlamkamiNieNachodzaNaSiebieAniNaLinieTabeli)
{
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
    u.rodzaje = {RodzajZadania::wysokosci, RodzajZadania::wysokosc_z_pola, RodzajZadania::podstawa_z_pola};
    u.poziom = 3;
    u.liczba = 12;
    u.grupy = 2;
    u.ziarno = 5;
    const MiaraFigur miara = miara_rysunku();
    const Arkusz a = uloz_arkusz(katalog(), u);
    const std::vector<StronaArkusza> strony = uloz_strony(a, u.uklad, miara);
    int z_ulamkiem = 0;
    for (const StronaArkusza& s : strony) {
        if (!s.klucz)
            continue;
        // The key's lines top down; a table row's cells share one top.
        std::vector<std::pair<double, double>> wiersze;  // top, bottom
        for (const WierszStrony& w : s.wiersze) {
            const double dol = w.y + miara.wysokosc_akapitu(w);
            z_ulamkiem += w.indeksy && !ulamki_tekstu(w.tekst).empty() ? 1 : 0;
            if (!wiersze.empty() && std::abs(wiersze.back().first - w.y) < 1e-9)
                wiersze.back().second = std::max(wiersze.back().second, dol);
            else
                wiersze.emplace_back(w.y, dol);
            for (const Ramka& linia : s.linie_tabeli)
                EXPECT_FALSE(linia.y > w.y + 1e-9 && linia.y < dol - 1e-9)
                    << "a rule at " << linia.y << " crosses \"" << w.tekst << "\" (" << w.y << " to " << dol << ")";
        }
        std::sort(wiersze.begin(), wiersze.end());
        for (std::size_t i = 1; i < wiersze.size(); ++i)
            EXPECT_LE(wiersze[i - 1].second, wiersze[i].first + 1e-9)
                << "a line ending at " << wiersze[i - 1].second << " under the next at " << wiersze[i].first;
    }
    EXPECT_GT(z_ulamkiem, 10);  // the case is a real one
}

// The key's fractions drawn stacked and read back as they are written:
// each one a cluster whose text (its ActualText) is the fraction, so that
// pdftotext, raw or not, gives every answer of the key as the key holds it.
TEST(UlamkiPdf, KluczCzytaSieJakNapisanyAUlamkiStojaPietrowo)
{
    wspolne::Folder folder;
    UstawieniaArkusza u;
    u.numery = wszystkie_numery();
    u.rodzaje = {RodzajZadania::wysokosci, RodzajZadania::podstawa_z_pola};
    u.poziom = 3;
    u.grupy = 2;
    u.ziarno = 5;
    u.uklad.osobny_klucz = true;
    std::string pdf, klucz;
    ASSERT_NO_THROW(arkusz_pdf(katalog(), u, pdf, klucz));
    const fs::path plik = folder.sciezka() / "klucz.pdf", qdf = folder.sciezka() / "klucz.qdf";
    wspolne::zapisz(plik, klucz);
    const Arkusz a = uloz_arkusz(katalog(), u);
    std::multiset<std::string> oczekiwane;  // what each stacked part reads as
    for (const StronaArkusza& s : uloz_strony(a, u.uklad, miara_rysunku()))
        for (const WierszStrony& w : s.wiersze)
            for (const UlamekTekstu& f : s.klucz&& w.indeksy ? ulamki_tekstu(w.tekst) : std::vector<UlamekTekstu>{})
                oczekiwane.insert((f.calosc.empty() ? "" : " ") + f.licznik + "/" + f.mianownik);
    ASSERT_GT(oczekiwane.size(), 10u);
    ASSERT_EQ(
        wspolne::uruchom("qpdf --qdf --object-streams=disable '" + plik.string() + "' '" + qdf.string() + "'").second,
        0);
    std::multiset<std::string> przeczytane;
    const std::string tresc = wspolne::czytaj(qdf);
    const std::regex zastepczy("/ActualText <feff((?:[0-9a-f]{4})*)>");
    for (auto m = std::sregex_iterator(tresc.begin(), tresc.end(), zastepczy); m != std::sregex_iterator(); ++m) {
        std::string t;
        const std::string hex = (*m)[1];
        for (std::size_t i = 0; i < hex.size(); i += 4)
            t += static_cast<char>(std::stoi(hex.substr(i, 4), nullptr, 16));  // digits, space and slash
        przeczytane.insert(t);
    }
    EXPECT_EQ(przeczytane, oczekiwane);
    for (const char* tryb : {"-raw ", ""}) {
        const auto [tekst, kod] = wspolne::uruchom(std::string("pdftotext ") + tryb + "'" + plik.string() + "' -");
        ASSERT_EQ(kod, 0);
        for (const Grupa& g : a.grupy)
            for (const Zadanie& z : g.zadania)
                EXPECT_NE(tekst.find(odpowiedzi_tekst(z)), std::string::npos) << tryb << odpowiedzi_tekst(z);
    }
}

}  // namespace
