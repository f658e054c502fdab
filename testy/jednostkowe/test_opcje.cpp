// The one table of options against what is written about them elsewhere: the
// manual's list of options names each option of the table with its value,
// and nothing the table lacks.
#include "polecenia/polecenia.h"

#include "wspolne.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A roff line's words: quoted ones whole, "\-" as "-".
std::vector<std::string> slowa_roff(const std::string& linia)
{
    std::vector<std::string> slowa;
    for (std::size_t i = 0; i < linia.size();) {
        if (linia[i] == ' ') {
            ++i;
            continue;
        }
        const bool cytat = linia[i] == '"';
        const std::size_t koniec = cytat ? linia.find('"', i + 1) : linia.find(' ', i);
        std::string slowo = linia.substr(i + (cytat ? 1 : 0),
                                         (koniec == std::string::npos ? linia.size() : koniec) - i - (cytat ? 1 : 0));
        for (std::size_t p = 0; (p = slowo.find("\\-", p)) != std::string::npos;)
            slowo.erase(p, 1);
        slowa.push_back(slowo);
        i = koniec == std::string::npos ? linia.size() : koniec + 1;
    }
    return slowa;
}

// The options of a manual's OPCJE (OPTIONS) section: the line after each .TP,
// as ".BI \-\-bok \" N\"", ".B \-\-rownoramienny" or two of them on one line; an
// option's value is the word after it that is no option.
std::set<std::pair<std::string, std::string>> opcje_podrecznika(const char* plik, const std::string& sekcja)
{
    std::istringstream strona(wspolne::czytaj(wspolne::fs::path(ZRODLA) / "dokumentacja" / plik));
    std::set<std::pair<std::string, std::string>> wynik;
    std::string linia;
    bool w_opcjach = false;
    bool po_tp = false;
    while (std::getline(strona, linia)) {
        if (linia.rfind(".SH ", 0) == 0)
            w_opcjach = linia == sekcja;
        if (w_opcjach && po_tp && linia.rfind(".B", 0) == 0) {
            const std::vector<std::string> slowa = slowa_roff(linia);
            for (std::size_t i = 1; i < slowa.size(); ++i) {
                if (slowa[i].size() < 2 || slowa[i][0] != '-')
                    continue;
                std::string wartosc;
                if (i + 1 < slowa.size() && slowa[i + 1][0] == ' ')
                    wartosc = slowa[i + 1].substr(1);
                wynik.emplace(slowa[i], wartosc);
            }
        }
        po_tp = linia == ".TP";
    }
    return wynik;
}

TEST(TabelaOpcji, PodrecznikOpisujeKazdaOpcjeZTabeliIZadnejInnej)
{
    std::set<std::pair<std::string, std::string>> z_tabeli = {{"--", ""}};  // the end of the options
    for (const Opcja& o : OPCJE)
        z_tabeli.emplace(o.nazwa, o.wartosc != nullptr ? o.wartosc : "");
    EXPECT_EQ(opcje_podrecznika("trojkaty.1", ".SH OPCJE"), z_tabeli);
    EXPECT_EQ(opcje_podrecznika("trojkaty.en.1", ".SH OPTIONS"), z_tabeli) << "the English manual";
}

}  // namespace

namespace {

// The server keeps answers by the requests themselves: two are equal (and
// hash alike) only when every field is, so that no two requests with
// different answers share one. Worksheets that differed only in the level
// or in closed tasks once shared their key.
TEST(RownoscZapytan, RozneZapytaniaNigdyNieSaRowne)
{
    const auto rysunek = [](double skala) { return Zapytanie{ZapytanieRysunku{JedenTrojkat{57}, skala, false, ""}}; };
    const auto szukanie = [](std::vector<Filtr> f) {
        return Zapytanie{ZapytanieSzukania{std::move(f), Format::tekst}};
    };
    const auto arkusz = [](auto zmien) {
        ZapytanieArkusza a;
        zmien(a);
        return Zapytanie{a};
    };
    const Zapytanie DOMYSLNY = arkusz([](ZapytanieArkusza&) {});
    const auto zapis = [](Zestaw co, FormatPliku f) { return Zapytanie{ZapytanieZapisu{co, {f}, ""}}; };
    const std::vector<std::pair<Zapytanie, Zapytanie>> ROZNE = {
        {rysunek(0.0000001), rysunek(0.0000002)},
        {rysunek(1), rysunek(0)},
        {szukanie({{Cecha::bok, 25}}), szukanie({{Cecha::bok, 2}, {Cecha::ha, 5}})},
        {szukanie({{Cecha::bok, 25}}), szukanie({{Cecha::ha, 25}})},
        {zapis(DwaTrojkaty{57, 312}, FormatPliku::zir), zapis(DwaTrojkaty{57, 312}, FormatPliku::ggb)},
        {zapis(TrojkatZFigurami{57, {4, 4, 6}}, FormatPliku::zir),
         zapis(TrojkatZFigurami{57, {4, 46, 0}}, FormatPliku::zir)},
        // The triangle alone is not the triangle with bases of 0.
        {zapis(JedenTrojkat{57}, FormatPliku::zir), zapis(TrojkatZFigurami{57, {0, 0, 0}}, FormatPliku::zir)},
        {Zapytanie{ZapytanieRysunku{JedenTrojkat{57}, 0, true, ""}}, rysunek(0)},
        // A practice task's figure is not the triangle's, nor another variant's.
        {Zapytanie{ZapytanieRysunku{JedenTrojkat{57}, 0, true, "", 2}},
         Zapytanie{ZapytanieRysunku{JedenTrojkat{57}, 0, true, ""}}},
        {Zapytanie{ZapytanieRysunku{JedenTrojkat{57}, 0, true, "", 4, {3, 1, 2, 'b'}}},
         Zapytanie{ZapytanieRysunku{JedenTrojkat{57}, 0, true, "", 4, {4, 1, 2, 'b'}}}},
        {Zapytanie{ZapytanieRysunku{JedenTrojkat{57}, 0, true, "", 7, {0, 1, 2, 'b'}}},
         Zapytanie{ZapytanieRysunku{JedenTrojkat{57}, 0, true, "", 7, {0, 1, 2, 'c'}}}},
        {Zapytanie{ZapytanieZapisu{JedenTrojkat{57}, {FormatPliku::zir}, "a"}},
         zapis(JedenTrojkat{57}, FormatPliku::zir)},
        {zapis(JedenTrojkat{57}, FormatPliku::zir), zapis(DwaTrojkaty{57, 0}, FormatPliku::zir)},
        {Zapytanie{ZapytanieListy{1, 20, Format::tekst}}, Zapytanie{ZapytanieListy{1, 20, Format::csv}}},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.arkusz.poziom = 1; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.arkusz.zamkniete = true; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.arkusz.uklad.miejsce_mm = 30; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.arkusz.uklad.jednostka = "cm"; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.arkusz.rodzaje = {RodzajZadania::pole}; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.klucz = "klucz.pdf"; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.arkusz.tytul = "Klasa 7"; })},
        // A quiz is not the PDF, and -o arkusz.pdf given names the quiz's file.
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.format = FormatArkusza::gift; })},
        {arkusz([](ZapytanieArkusza& a) { a.format = FormatArkusza::moodle; }),
         arkusz([](ZapytanieArkusza& a) { a.format = FormatArkusza::gift; })},
        {arkusz([](ZapytanieArkusza& a) { a.format = FormatArkusza::gift; }), arkusz([](ZapytanieArkusza& a) {
             a.format = FormatArkusza::gift;
             a.plik_podany = true;
         })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) {
             a.filtry = {{Cecha::prostokatny, 0}};
         })},
        // The sheet's own triangles, those left out, the class, the key inside.
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) {
             a.numery = {5, 17};
         })},
        {arkusz([](ZapytanieArkusza& a) {
             a.numery = {5, 17};
         }),
         arkusz([](ZapytanieArkusza& a) {
             a.numery = {17, 5};
         })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.bez = {5}; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.klucz_w_arkuszu = true; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.uczniowie = "7b.txt"; })},
        {DOMYSLNY, arkusz([](ZapytanieArkusza& a) { a.arkusz.uczniowie = {"Ala Kot"}; })},
        // A quiz with --miejsce is refused, one without it is not.
        {arkusz([](ZapytanieArkusza& a) { a.format = FormatArkusza::gift; }), arkusz([](ZapytanieArkusza& a) {
             a.format = FormatArkusza::gift;
             a.opcje_stron = {"--miejsce"};
         })},
    };
    for (const auto& [a, b] : ROZNE) {
        SCOPED_TRACE(std::to_string(a.index()) + " " + std::to_string(SkrotZapytania{}(a)));
        EXPECT_FALSE(a == b);
        EXPECT_NE(SkrotZapytania{}(a), SkrotZapytania{}(b));
    }
    EXPECT_TRUE(rysunek(2.5) == rysunek(2.5));
    EXPECT_TRUE(rysunek(0) == rysunek(-0.0));
    EXPECT_EQ(SkrotZapytania{}(rysunek(0)), SkrotZapytania{}(rysunek(-0.0)));
}

// A save's value however a face made it (a fresh request, a page's edited
// link) is checked before the catalogue is read at its numbers or a file is
// made; the bases a .zir file takes but a drawing does not.
TEST(ZestawZapytania, ZleWartosciOdrzuconePrzedPlikami)
{
    const struct {
        Zapytanie zapytanie;
        const char* komunikat;  // "" where the files are made
        const char* po_polsku;
    } przypadki[] = {
        {ZapytanieZapisu{}, "Numer trojkata \"0\" poza zakresem 1..973", ""},
        {ZapytanieZapisu{DwaTrojkaty{5, 974}, {FormatPliku::zir}, ""}, "Numer trojkata \"974\" poza zakresem 1..973",
         ""},
        {ZapytanieZapisu{TrojkatZFigurami{-3, {}}, {FormatPliku::zir}, ""},
         "Numer trojkata \"-3\" poza zakresem 1..973", ""},
        {ZapytanieZapisu{DwaTrojkaty{5, 5}, {FormatPliku::zir}, ""}, "Numery N1 i N2 musza byc rozne",
         "Dwa trójkąty obok siebie muszą mieć różne numery."},
        {ZapytanieRysunku{TrojkatZFigurami{57, {4, -1, 6}}, 0, false, ""},
         "Gorna podstawa -1 trapezu prostokatnego z ramieniem z lewej strony jest ujemna: nie ma takiego trapezu do "
         "narysowania",
         "Górna podstawa G2 = -1 jest ujemna: takiego trapezu nie da się narysować (plik .zir i .ggb powstaje)."},
        {ZapytanieZapisu{TrojkatZFigurami{57, {4, -1, 6}}, {FormatPliku::zir}, ""}, "", ""},
        {ZapytanieZapisu{JedenTrojkat{973}, {FormatPliku::zir}, ""}, "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.komunikat) + " " + std::to_string(SkrotZapytania{}(p.zapytanie)));
        std::vector<Plik> pliki;
        const Blad b = wspolne::rzucony([&] { pliki = pliki_zapytania(wspolne::katalog(), {}, p.zapytanie); });
        EXPECT_EQ(b.komunikat, p.komunikat);
        EXPECT_EQ(b.po_polsku, p.po_polsku);
        EXPECT_EQ(b.kod, *p.komunikat == '\0' ? 0 : KOD_ARGUMENTOW);
        EXPECT_EQ(pliki.empty(), *p.komunikat != '\0');
    }
}

}  // namespace
