// The worksheet's pages as values, with a drawing of known size in place of
// the real one: six tasks a group on one page, long sheets filling pages,
// the room asked kept, --skala kept or refused, the key's tables, everything
// within the margins and nothing on top of anything.
#include "arkusz/arkusz.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using wspolne::katalog;

// What the stand-in drawing adds around a figure for its labels, mm.
constexpr double ETYKIETY = 8;

// The figure's own extent in units.
std::pair<double, double> jednostki(const Ksztalt& k)
{
    const double ha = k.m.wys_ha;
    switch (k.rodzaj) {
    case Ksztalt::Rodzaj::trapez:
        return {k.g_podst + k.m.bok_a, ha};
    case Ksztalt::Rodzaj::rownoleglobok:
        return {2.0 * (k.nad == 1 ? k.m.bok_a1 : k.m.bok_a2), ha};
    default:
        return {k.m.bok_a, ha};
    }
}

MiaraFigur miara()
{
    MiaraFigur m;
    m.rysunek = [](const Ksztalt& k, double s) {
        const auto [x, y] = jednostki(k);
        Rysunek r;
        r.szerokosc = x * s + ETYKIETY;
        r.wysokosc = y * s + ETYKIETY;
        return r;
    };
    m.najwieksza_skala = [rysunek = m.rysunek](const Ksztalt& k, double w, double h, double, Rysunek* przy_niej) {
        const auto [x, y] = jednostki(k);
        const double skala = std::max(0.0, std::min((w - ETYKIETY) / x, (h - ETYKIETY) / y));
        if (przy_niej != nullptr && skala > 0)
            *przy_niej = rysunek(k, skala);
        return skala;
    };
    return m;
}

Arkusz arkusz(std::vector<int> numery, int liczba, int grupy, double skala_mm = 0, std::int64_t ziarno = 1)
{
    UstawieniaArkusza u;
    u.numery = std::move(numery);
    u.poziom = 0;  // the triangles as given, no level's band
    u.liczba = liczba;
    u.grupy = grupy;
    u.skala_mm = skala_mm;
    u.ziarno = ziarno;
    Arkusz a;
    EXPECT_NO_THROW(a = uloz_arkusz(katalog(), u));
    return a;
}

std::vector<int> od_do(int od, int do_)
{
    std::vector<int> n;
    for (int i = od; i <= do_; ++i)
        n.push_back(i);
    return n;
}

std::vector<StronaArkusza> strony(const Arkusz& a, const UkladStron& u = {})
{
    std::vector<StronaArkusza> s;
    EXPECT_NO_THROW(s = uloz_strony(a, u, miara()));
    return s;
}

// A text line's box: its width is not known here, so as wide as it may be
// drawn; a paragraph as the stand-in measure guesses it.
Ramka ramka_wiersza(const WierszStrony& w)
{
    if (w.zawijanie > 0) {
        const double em = w.rozmiar_pt * 25.4 / 72;
        const double wierszy = std::max(
            1.0, std::ceil(0.55 * em * static_cast<double>(w.pogrubione.size() + w.tekst.size()) / w.zawijanie));
        return {w.x, w.y, w.zawijanie, wierszy * 1.2 * em};
    }
    return {w.x, w.y, w.najwieksza_szerokosc, w.rozmiar_pt * 25.4 / 72 * 1.2};
}

bool nachodza(const Ramka& a, const Ramka& b)
{
    constexpr double WLOS = 0.01;
    return std::min(a.x + a.szerokosc, b.x + b.szerokosc) - std::max(a.x, b.x) > WLOS
        && std::min(a.y + a.wysokosc, b.y + b.wysokosc) - std::max(a.y, b.y) > WLOS;
}

std::string opis(const Ramka& r)
{
    return std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.szerokosc) + " x "
        + std::to_string(r.wysokosc);
}

// Everything inside the margins and nothing over anything else.
void sprawdz_strone(const StronaArkusza& s)
{
    std::vector<Ramka> ramki;
    for (const WierszStrony& w : s.wiersze)
        ramki.push_back(ramka_wiersza(w));
    for (const MiejsceFigury& f : s.figury)
        ramki.push_back(f.ramka);
    ramki.insert(ramki.end(), s.miejsca_na_obliczenia.begin(), s.miejsca_na_obliczenia.end());
    // Room to work in: a frame beside a figure is never a narrow strip.
    for (const Ramka& r : s.miejsca_na_obliczenia)
        EXPECT_GE(r.szerokosc, 40 - 1e-9) << opis(r);
    for (std::size_t i = 0; i < ramki.size(); ++i) {
        const Ramka& r = ramki[i];
        EXPECT_GE(r.x, MARGINES - 1e-9) << opis(r);
        EXPECT_GE(r.y, MARGINES - 1e-9) << opis(r);
        EXPECT_LE(r.x + r.szerokosc, STRONA_SZEROKOSC - MARGINES + 1e-9) << opis(r);
        EXPECT_LE(r.y + r.wysokosc, STRONA_WYSOKOSC - MARGINES + 1e-9) << opis(r);
        for (std::size_t j = i + 1; j < ramki.size(); ++j) {
            // Texts on one line (the task's number and its question, title and group) share a row.
            const bool jeden_wiersz =
                i < s.wiersze.size() && j < s.wiersze.size() && std::fabs(s.wiersze[i].y - s.wiersze[j].y) < 1e-9;
            if (!jeden_wiersz) {
                EXPECT_FALSE(nachodza(r, ramki[j])) << opis(r) << " and " << opis(ramki[j]);
            }
        }
    }
}

// The first page of each group, then of the key.
std::vector<std::size_t> pierwsze_strony(const Arkusz& a, const std::vector<StronaArkusza>& s)
{
    std::vector<std::size_t> pierwsze;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!s[i].wiersze.empty() && (s[i].wiersze[0].tekst == a.tytul || s[i].wiersze[0].tekst == "Odpowiedzi"))
            pierwsze.push_back(i);
    }
    return pierwsze;
}

// Six tasks a group, four groups, any seed: each group on one page, nothing
// over anything, every figure at least 40 mm on its longest side and within
// its column, the room to work never below the least, the page used.
TEST(StronyArkusza, SzescZadanNaJednejStronieGrupy)
{
    for (const std::int64_t ziarno : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(ziarno);
        const Arkusz a = arkusz(od_do(1, ROZMIAR_KATALOGU), 6, 4, 0, ziarno);
        const std::vector<StronaArkusza> s = strony(a);
        ASSERT_EQ(pierwsze_strony(a, s), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
        for (std::size_t g = 0; g < 4; ++g) {
            const StronaArkusza& strona = s[g];
            sprawdz_strone(strona);
            ASSERT_EQ(strona.figury.size(), 6u);
            for (const MiejsceFigury& f : strona.figury) {
                const auto [x, y] = jednostki(f.ksztalt);
                EXPECT_GE(std::max(x, y) * f.skala, NAJMNIEJSZA_FIGURA_MM - 1e-9);
                EXPECT_LE(f.ramka.szerokosc, 87 + 1e-9);
            }
            ASSERT_EQ(strona.miejsca_na_obliczenia.size(), 6u);
            double najnizej = 0;
            for (const Ramka& r : strona.miejsca_na_obliczenia) {
                EXPECT_GE(r.wysokosc, MIEJSCE_NAJMNIEJSZE - 1e-9);
                EXPECT_GE(r.szerokosc, 25 - 1e-9);
                najnizej = std::max(najnizej, r.y + r.wysokosc);
            }
            EXPECT_GT(najnizej, STRONA_WYSOKOSC - MARGINES - 10);
            // Name, class, date and points to fill in; the total of points.
            EXPECT_EQ(strona.linie_do_wpisania.size(), 4u);
            EXPECT_TRUE(std::any_of(strona.wiersze.begin(), strona.wiersze.end(),
                                    [](const WierszStrony& w) { return w.tekst == "/ 6"; }));
        }
    }
}

// A room asked is kept; a long sheet fills each page before the next, its
// tasks whole and in order; the key's pages are marked.
TEST(StronyArkusza, MiejscePodaneIDlugiArkuszWypelniaStrony)
{
    for (const double miejsce : {0.0, 45.0, 120.0}) {
        SCOPED_TRACE(miejsce);
        UkladStron u;
        u.miejsce_mm = miejsce;
        u.punkty = 3;
        const Arkusz a = arkusz(od_do(1, ROZMIAR_KATALOGU), 40, 2, 0, 9);
        const std::vector<StronaArkusza> s = strony(a, u);
        const std::vector<std::size_t> pierwsze = pierwsze_strony(a, s);
        ASSERT_EQ(pierwsze.size(), 3u);
        EXPECT_TRUE(std::any_of(s[0].wiersze.begin(), s[0].wiersze.end(),
                                [](const WierszStrony& w) { return w.tekst == "/ 120"; }));
        for (std::size_t g = 0; g < 2; ++g) {
            int zadan = 0;
            for (std::size_t i = pierwsze[g]; i < pierwsze[g + 1]; ++i) {
                sprawdz_strone(s[i]);
                EXPECT_FALSE(s[i].klucz);
                // Each task's question, figure and room on the same page; no room asked, no frame.
                EXPECT_EQ(miejsce > 0 ? s[i].figury.size() : 0u, s[i].miejsca_na_obliczenia.size());
                EXPECT_EQ(std::count_if(s[i].wiersze.begin(), s[i].wiersze.end(),
                                        [](const WierszStrony& w) { return w.zawijanie > 0; }),
                          static_cast<std::ptrdiff_t>(s[i].figury.size()));
                double najnizej = 0;
                for (const Ramka& r : s[i].miejsca_na_obliczenia) {
                    EXPECT_GE(r.wysokosc, miejsce - 1e-9);
                    najnizej = std::max(najnizej, r.y + r.wysokosc);
                }
                for (const MiejsceFigury& f : s[i].figury)
                    najnizej = std::max(najnizej, f.ramka.y + f.ramka.wysokosc);
                zadan += static_cast<int>(s[i].figury.size());
                // A page ends only where the next row would not fit.
                if (i + 1 < pierwsze[g + 1]) {
                    EXPECT_GT(najnizej, STRONA_WYSOKOSC - MARGINES - (miejsce + 70)) << "page " << i + 1;
                }
            }
            EXPECT_EQ(zadan, 40);
        }
        for (std::size_t i = pierwsze[2]; i < s.size(); ++i)
            EXPECT_TRUE(s[i].klucz);
    }
}

// The key: each group's table (task, triangle, answer, points), then its
// solutions, one line a task naming its triangle.
TEST(StronyArkusza, KluczTabelaPotemRozwiazania)
{
    UkladStron u;
    u.punkty = 2;
    u.jednostka = "cm";
    const Arkusz a = arkusz(od_do(1, ROZMIAR_KATALOGU), 40, 4);
    const std::vector<StronaArkusza> s = strony(a, u);
    const std::vector<std::size_t> pierwsze = pierwsze_strony(a, s);
    ASSERT_EQ(pierwsze.size(), 5u);
    std::vector<std::string> teksty;
    for (std::size_t i = pierwsze[4]; i < s.size(); ++i) {
        sprawdz_strone(s[i]);
        EXPECT_TRUE(s[i].figury.empty());
        for (const WierszStrony& w : s[i].wiersze)
            teksty.push_back(w.tekst);
    }
    for (const Grupa& g : a.grupy) {
        const auto grupa = std::find(teksty.begin(), teksty.end(), std::string("Grupa ") + g.litera);
        ASSERT_NE(grupa, teksty.end());
        EXPECT_EQ(*(grupa + 1), "Zadanie");
        // Row i: its number, the triangle, the answers with units, the points.
        auto w = grupa + 5;
        for (std::size_t i = 0; i < g.zadania.size(); ++i, w += 4) {
            EXPECT_EQ(*w, std::to_string(i + 1));
            EXPECT_EQ(*(w + 1), std::to_string(g.zadania[i].numer));
            EXPECT_NE((w + 2)->find(" cm"), std::string::npos) << *(w + 2);
            EXPECT_EQ(*(w + 3), "2");
        }
        if (*w == "Odpowiedzi (ciąg dalszy)")
            w += 2;  // the solutions from the next page, under its header
        EXPECT_EQ(w->rfind(std::string("Grupa ") + g.litera + " – rozwiązania", 0), 0u) << *w;
    }
    EXPECT_EQ(std::count_if(teksty.begin(), teksty.end(),
                            [](const std::string& t) { return t.find(" (nr ") != std::string::npos; }),
              160);
}

TEST(StronyArkusza, SkalaPodanaLubOdmowa)
{
    // Triangles with every side up to 20, at 3 mm a unit: all at that scale.
    std::vector<int> male;
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const Miary m = oblicz_boki_wys(katalog(), numer);
        if (std::max({m.bok_a, m.bok_b, m.bok_c}) <= 20)
            male.push_back(numer);
    }
    const Arkusz a = arkusz(male, 6, 1, 3);
    for (const StronaArkusza& strona : strony(a)) {
        sprawdz_strone(strona);
        for (const MiejsceFigury& f : strona.figury)
            EXPECT_EQ(f.skala, 3);
    }
    // A figure wider than a column goes across the page, its room beside or below.
    const Arkusz szeroki = arkusz({6}, 1, 1, 10);  // a = 14: 148 mm with its labels
    const std::vector<StronaArkusza> s = strony(szeroki);
    sprawdz_strone(s[0]);
    ASSERT_EQ(s[0].figury.size(), 1u);
    EXPECT_GT(s[0].figury[0].ramka.szerokosc, 100);
    const Ramka& f = s[0].figury[0].ramka;
    const Ramka& m = s[0].miejsca_na_obliczenia.at(0);
    EXPECT_TRUE(m.y >= f.y + f.wysokosc || m.x >= f.x + f.szerokosc);
    // Triangle 973 (a = 368) at 1 mm a unit is wider than the page: refused, with the scale that would fit.
    const double najwieksza = (180 - ETYKIETY) / 368;
    const Blad b = wspolne::rzucony([] { uloz_strony(arkusz({973}, 1, 1, 1), {}, miara()); });
    EXPECT_EQ(b.komunikat,
              "Figura zadania 1 grupy A (nr 973) nie miesci sie na stronie w skali 1.0 mm (najwieksza skala dla niej: "
                  + std::to_string(std::floor(najwieksza * 10) / 10).substr(0, 3) + " mm)");
    EXPECT_EQ(b.kod, KOD_ARGUMENTOW);
}

// A unit is said once on each of a group's pages, as a textbook says it
// ("Wymiary podano w cm."), beside the scale where one is asked; the
// figures' labels are numbers (the key keeps the units: KluczTabelaPotemRozwiazania).
TEST(StronyArkusza, JednostkaRazNaStronieGrupyNieNaFigurach)
{
    std::vector<int> male;  // every side up to 20: each figure reads at 3 mm
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const Miary m = oblicz_boki_wys(katalog(), numer);
        if (std::max({m.bok_a, m.bok_b, m.bok_c}) <= 20)
            male.push_back(numer);
    }
    // Forty tasks: the group goes on to further pages.
    const struct {
        std::vector<int> numery;
        int liczba;
        double skala;
        const char* pod_tytulem;
    } przypadki[] = {{od_do(1, ROZMIAR_KATALOGU), 40, 0, "Wymiary podano w cm."},
                     {male, 6, 3, "Skala: 1 jednostka = 3 mm · Wymiary podano w cm."}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pod_tytulem);
        UkladStron u;
        u.jednostka = "cm";
        int stron = 0;
        for (const StronaArkusza& s : strony(arkusz(p.numery, p.liczba, 1, p.skala), u)) {
            if (s.klucz)
                continue;
            ++stron;
            const bool pierwsza = std::any_of(s.wiersze.begin(), s.wiersze.end(),
                                              [](const WierszStrony& w) { return w.tekst == "Imię i nazwisko:"; });
            const bool powiedziana = std::any_of(s.wiersze.begin(), s.wiersze.end(), [&](const WierszStrony& w) {
                return pierwsza ? w.tekst == p.pod_tytulem
                                : w.tekst.find(" (ciąg dalszy) · Wymiary podano w cm.") != std::string::npos;
            });
            EXPECT_TRUE(powiedziana) << "page " << stron;
            for (const MiejsceFigury& f : s.figury) {
                for (const Napis& n : f.rysunek.napisy)
                    EXPECT_EQ(n.tekst.find("cm"), std::string::npos) << n.tekst;
            }
        }
        EXPECT_GE(stron, p.liczba > 6 ? 2 : 1);
    }
}

// Areas in the key exactly as lista writes them, whatever the catalogue:
// never rounded to six digits ("1.6006e+07"), a half kept; 2P whole.
TEST(StronyArkusza, KluczPiszePolaDokladnie)
{
    const Miary m = oblicz_boki_wys(4000, 4001, 4001);  // a · ha = 8001 · 4001, odd
    Arkusz a;
    a.tytul = "T";
    a.grupy.push_back({'A', {zadanie(RodzajZadania::pole, 1, m, 0, 1), zadanie(RodzajZadania::wysokosci, 1, m, 0, 1)}});
    std::string klucz;
    for (const StronaArkusza& s : strony(a)) {
        for (const WierszStrony& w : s.wiersze)
            klucz += w.tekst + "\n";
    }
    EXPECT_NE(klucz.find("P = 16006000.5\n"), std::string::npos) << klucz;
    EXPECT_NE(klucz.find("P = a · ha / 2 = 8001 · 4001 / 2 = 16006000.5\n"), std::string::npos) << klucz;
    EXPECT_NE(klucz.find("2P = a · ha = 8001 · 4001 = 32012001\n"), std::string::npos) << klucz;
    EXPECT_EQ(klucz.find("e+"), std::string::npos) << klucz;
}
}  // namespace

namespace {

// Which numbers of a line the pages stack: a mixed number with its whole
// part (after a space or the choices' no-break one), a fraction alone, and
// nothing that only looks like one.
TEST(UlamkiTekstu, StosowaneTylkoPrawdziweUlamki)
{
    const struct {
        const char* tekst;
        std::vector<std::string> ulamki;  // tekst_ulamka of each, in order
    } PRZYPADKI[] = {
        {"hb = 9 3/13", {"9 3/13"}},
        {"hb = 12 12/13, hc = 11 1/5", {"12 12/13", "11 1/5"}},
        {"D.\u00a049\u00a07/17      A.\u00a084", {"49 7/17"}},
        {"b = 2 · 84 / (168/13) = 13", {"168/13"}},
        {"hb = 3/13 cm", {"3/13"}},
        {"hb = 2P / b = 4200 / 85 = 49 7/17", {"49 7/17"}},  // "4200 / 85" is a division
        {"P = a · ha / 2 = 10 · 12 / 2 = 60", {}},
        {"a1 = 5, a2/3", {}},   // a measure's subscript starts no number
        {"2,5/3 i 1.5/2", {}},  // a decimal starts none
        {"1/2/3", {}},
        {"12 /13 i 12/ 13 i 7/", {}},
        {"7/17.", {"7/17"}},  // a full stop after it ends the sentence
    };
    for (const auto& p : PRZYPADKI) {
        std::vector<std::string> jest;
        for (const UlamekTekstu& u : ulamki_tekstu(p.tekst)) {
            jest.push_back(tekst_ulamka(u));
            // Its bytes are its own: the text it takes reads as the fraction (a no-break space aside).
            std::string wziety = std::string(p.tekst).substr(u.od, u.dlugosc);
            const std::size_t twarda = wziety.find("\u00a0");
            if (twarda != std::string::npos)
                wziety.replace(twarda, 2, " ");
            EXPECT_EQ(wziety, tekst_ulamka(u)) << p.tekst;
        }
        EXPECT_EQ(jest, p.ulamki) << p.tekst;
    }
}
}  // namespace
