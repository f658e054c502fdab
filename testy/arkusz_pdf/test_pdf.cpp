// Worksheet PDFs read back with poppler and qpdf: A4 pages, fonts embedded,
// the questions and the key in Polish, every answer against the test model,
// the same bytes for the same settings, and word boxes that never overlap
// nor leave the page, over several seeds and every distinct triangle.
#include "arkusz/arkusz.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wspolne::katalog;
using wspolne::Trojkat;
using wspolne::trojkat;
using wspolne::wszystkie_numery;

constexpr double A4_SZEROKOSC_PT = 595.276;
constexpr double A4_WYSOKOSC_PT = 841.89;

struct Slowo {
    double x0, y0, x1, y1;
    std::string tekst;
};

std::string bez_encji(std::string t)
{
    const std::pair<const char*, const char*> encje[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [encja, znak] : encje) {
        for (std::size_t p = t.find(encja); p != std::string::npos; p = t.find(encja, p + 1))
            t.replace(p, std::string(encja).size(), znak);
    }
    return t;
}

// The words of each page, from pdftotext -bbox, in the order they were drawn.
std::vector<std::vector<Slowo>> slowa(const fs::path& pdf)
{
    const auto [html, kod] = wspolne::uruchom("pdftotext -raw -bbox '" + pdf.string() + "' - 2>&1");
    EXPECT_EQ(kod, 0) << html;
    std::vector<std::vector<Slowo>> strony;
    const std::regex strona("<page "),
        slowo(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*)</word>)re");
    for (const std::string& linia : wspolne::linie(html)) {
        std::smatch m;
        if (std::regex_search(linia, strona))
            strony.emplace_back();
        else if (std::regex_search(linia, m, slowo) && !strony.empty()) {
            const Slowo s{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), bez_encji(m[5])};
            // poppler reads a subscript (and the ² after it) as a word of its
            // own: glued back to the word it touches, "h" "a" is "ha" again.
            std::vector<Slowo>& w = strony.back();
            // Its box may start a little inside the word's (the figures' own kerning).
            const bool dotyka = !w.empty() && s.x0 - w.back().x1 < 0.3 && s.x0 - w.back().x1 > -1;
            if (dotyka && s.y0 < w.back().y1 && w.back().y0 < s.y1) {
                w.back().tekst += s.tekst;
                w.back().x1 = s.x1;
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
    std::string t;
    for (const Slowo& s : strona)
        t += s.tekst + " ";
    return t;
}

// Two words overlapping by more than a hair (poppler's boxes touch on a line).
std::string nakladajace(const std::vector<Slowo>& strona)
{
    constexpr double WLOS = 0.3;
    for (std::size_t i = 0; i < strona.size(); ++i) {
        for (std::size_t j = i + 1; j < strona.size(); ++j) {
            const Slowo& a = strona[i];
            const Slowo& b = strona[j];
            const double x = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const double y = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            if (x > WLOS && y > WLOS)
                return "\"" + a.tekst + "\" and \"" + b.tekst + "\" at " + std::to_string(a.x0) + ", "
                    + std::to_string(a.y0);
        }
    }
    return "";
}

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
        EXPECT_EQ(stron, static_cast<int>(w.strony.size()));
        EXPECT_NE(info.find("Title:           " + w.ustawienia.tytul + "\n"), std::string::npos) << info;
        const auto [czcionki, kod_czcionek] = wspolne::uruchom("pdffonts " + plik);
        ASSERT_EQ(kod_czcionek, 0);
        const std::vector<std::string> linie = wspolne::linie(czcionki);
        ASSERT_GT(linie.size(), 2u) << czcionki;
        for (std::size_t i = 2; i < linie.size(); ++i) {
            EXPECT_NE(linie[i].find("DejaVuSans"), std::string::npos) << linie[i];
            // The "emb" column: every font is in the file.
            EXPECT_TRUE(std::regex_search(linie[i], std::regex(R"( yes +yes +yes +[0-9]+ +0$)"))) << linie[i];
        }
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
        std::size_t s = 0;
        for (const Grupa& g : w.arkusz.grupy) {
            ASSERT_LT(s, w.strony.size());
            const std::string pierwsza = tekst_strony(w.strony[s]);
            EXPECT_EQ(pierwsza.rfind(w.ustawienia.tytul + " Grupa " + g.litera + " Imię i nazwisko: ", 0), 0u)
                << pierwsza;
            EXPECT_NE(pierwsza.find("Data: "), std::string::npos);
            std::string tresc;
            for (; s < w.strony.size(); ++s) {
                const std::string t = tekst_strony(w.strony[s]);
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
                od = gdzie + zadanie.size();
                // The last kinds put the triangle's numbers in their question,
                // whose subscripts poppler may leave apart from any word.
                const Zadanie& z = g.zadania[i];
                const std::size_t rodzaj = static_cast<std::size_t>(z.rodzaj);
                if (rodzaj < 6) {
                    EXPECT_NE(tresc.find(PYTANIA[rodzaj], od), std::string::npos) << zadanie;
                } else {
                    const auto bez_odstepow = [](std::string t) {
                        t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
                        return t;
                    };
                    EXPECT_NE(bez_odstepow(tresc.substr(od)).find(bez_odstepow(z.pytanie)), std::string::npos)
                        << zadanie;
                }
            }
        }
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
                const auto drawn = std::find_if(r.kreski.begin(), r.kreski.end(), [&](const Kreska& l) {
                    const auto tu = [](Punkt x, Punkt y) { return std::hypot(x.x - y.x, x.y - y.y) < 1e-6; };
                    return (tu(l.a, a) && tu(l.b, b)) || (tu(l.a, b) && tu(l.b, a));
                });
                ASSERT_NE(drawn, r.kreski.end()) << n.tekst << " names no line drawn";
                EXPECT_EQ(drawn->przerywana, !(numer == 13 && nazwa != "ha")) << n.tekst;
                podpisane.push_back(&*drawn);
            }
            std::sort(nazwane.begin(), nazwane.end());
            EXPECT_EQ(nazwane, p.wysokosci);
            // Every dashed line is a named height or a side run on to one's foot.
            for (const Kreska& l : r.kreski) {
                if (!l.przerywana || std::find(podpisane.begin(), podpisane.end(), &l) != podpisane.end())
                    continue;
                const bool przedluzenie = std::any_of(podpisane.begin(), podpisane.end(), [&](const Kreska* h) {
                    return std::hypot(l.b.x - h->b.x, l.b.y - h->b.y) < 1e-6;
                });
                EXPECT_TRUE(przedluzenie && numer == 7) << "a dashed line with no height's label";
            }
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
TEST(ArkuszPdfKlucz, CzteryStronyIKluczWOsobnymPliku)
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
    const auto strony = slowa(plik);
    ASSERT_EQ(strony.size(), 4u);
    for (std::size_t s = 0; s < 4; ++s) {
        SCOPED_TRACE("page " + std::to_string(s + 1));
        EXPECT_EQ(nakladajace(strony[s]), "");
        const std::string t = tekst_strony(strony[s]);
        for (const char* pole : {"Imię i nazwisko:", "Klasa:", "Data:", "Punkty:", "/ 12", "Zadanie 6. (2 pkt)"})
            EXPECT_NE(t.find(pole), std::string::npos) << pole;
        EXPECT_EQ(t.find("Odpowiedzi"), std::string::npos);
        const std::string litera(1, static_cast<char>('A' + s));
        const auto duza = std::find_if(strony[s].begin(), strony[s].end(), [&](const Slowo& w) {
            return w.tekst == litera && w.y1 - w.y0 >= 35;  // 40 pt
        });
        EXPECT_NE(duza, strony[s].end());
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
    std::vector<WierszStrony> akapity(5);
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
    std::vector<double> osobno;
    for (const WierszStrony& a : akapity)
        osobno.push_back(miara_rysunku().wysokosc_akapitu(a));
    EXPECT_GT(osobno[0], 2 * osobno[1]);  // wrapped: the case is a real one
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
