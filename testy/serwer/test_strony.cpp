// The page's answers as values, with a stand-in for the program that records
// the requests it was given and answers as told: paging, the jump to a
// number, the filters made into the request, the bad and unknown parameters,
// text from a request kept inert in the HTML, and downloads found by their
// own names only.
#include "jezyki/jezyki.h"
#include "serwer/serwer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// Row i gets the base parts 3 + i and 4 + i and the height 12, so neighbouring triangles differ
// and a row shown for the wrong number can be noticed. Index i belongs to triangle number i + 1:
// number 1 has the parts 3 and 4. The height is the same in every row.
Katalog katalog_testowy()
{
    // The arrays are not initialised here; the loop below fills the three of them for every index
    // from 0 to ROZMIAR_KATALOGU - 1 before the copy is returned.
    Katalog k;
    for (int i = 0; i < ROZMIAR_KATALOGU; ++i) {
        k.bok_a1[i] = 3 + i;
        k.bok_a2[i] = 4 + i;
        k.wys_ha[i] = 12;
    }
    return k;
}

// Must stay above STRONY: objects of one source file are initialised in the order they are
// written, and STRONY is built from this one. Swapped, STRONY would be built from a catalogue not
// yet filled.
const Katalog KATALOG = katalog_testowy();
const KatalogStron STRONY(KATALOG);

// The program as the page sees it: a search with the given result, the saves
// with the given files; every request kept.
struct Zastepstwo {
    std::vector<int> znalezione;
    // Empty means that the search succeeds; any other text is thrown as the line of a Blad with
    // KOD_ARGUMENTOW.
    std::string blad_szukania;
    // Handed over whole for every request that is not a search, whatever format or triangle it
    // asks for. Picking the right file by its name is therefore left to the page under test.
    std::vector<Plik> pliki;
    // Grows by one with each request and is not cleared between pages, so after several calls on
    // one object the newest request is back() and the first is at index 0. A reference into it may
    // dangle after the next request, when the vector reallocates.
    std::vector<Zapytanie> zapytania;

    // The returned function holds a pointer to this object, so the object must outlive it and stay
    // where it is. Results are read from the fields when a request comes, not when this method is
    // called.
    Wykonaj wykonaj()
    {
        return [this](const Zapytanie& z) {
            // Recorded before anything can be thrown, so a refused search is still in the list.
            zapytania.push_back(z);
            Wynik w;
            // A search fills only the numbers and any other request only the files; the other half
            // of the Wynik stays empty.
            if (std::holds_alternative<ZapytanieSzukania>(z)) {
                if (!blad_szukania.empty())
                    throw Blad{KOD_ARGUMENTOW, blad_szukania};
                w.numery = znalezione;
            } else {
                w.pliki = pliki;
            }
            return w;
        };
    }
};

// Both ends are included: od_do(21, 21) is one number, and a start above the end gives an empty
// vector. The underscore is there because do is a C++ keyword.
std::vector<int> od_do(int od, int do_)
{
    std::vector<int> wynik;
    for (int i = od; i <= do_; ++i)
        wynik.push_back(i);
    return wynik;
}

// The triangle numbers of the table's rows, in order.
std::vector<int> wiersze(const std::string& strona)
{
    // The raw string needs its own delimiter, because the pattern contains a bracket followed by a
    // quote, which would end a plain one. The part [^>]* lets a row with attributes, such as the
    // marked one, match too. The quote right after the digits means that a link with a further
    // parameter, such as a language, is not counted.
    static const std::regex WIERSZ(R"re(<tr[^>]*><td><a href="/trojkat\?numer=(\d+)">)re");
    std::vector<int> wynik;
    // A default-made sregex_iterator is the end mark. The iterator points into strona, which the
    // caller keeps alive for the whole loop. Group 1 is the number alone, so stoi meets only
    // digits.
    for (auto it = std::sregex_iterator(strona.begin(), strona.end(), WIERSZ); it != std::sregex_iterator(); ++it)
        wynik.push_back(std::stoi((*it)[1]));
    return wynik;
}

// A page holds twenty rows, so 973 results make 49 pages: 48 full ones and a last one that starts
// at 48 * 20 + 1 = 961 and has 13 rows. The cases with 20 and 21 results stand on either side of a
// page boundary: exactly twenty must not produce an empty second page, and one more must produce a
// page with a single row.
TEST(StronyTabela, PagesOfTwentyRowsWithLinksOnlyWhereThereIsAPage)
{
    struct Przypadek {
        int znalezionych;
        // A null pointer means that the address has no such parameter, which must give the first
        // page.
        const char* strona;
        int pierwszy, ostatni;
        const char* napis;
        bool poprzednia, nastepna;
    };
    const Przypadek PRZYPADKI[] = {
        {973, nullptr, 1, 20, "Strona 1 z 49", false, true},
        {973, "2", 21, 40, "Strona 2 z 49", true, true},
        {973, "49", 961, 973, "Strona 49 z 49", true, false},
        {20, nullptr, 1, 20, "Strona 1 z 1", false, false},
        {21, "2", 21, 21, "Strona 2 z 2", true, false},
        {1, nullptr, 1, 1, "Strona 1 z 1", false, false},
        // Written as any number may be typed: blanks around it, a plus sign.
        {973, " +2\t", 21, 40, "Strona 2 z 49", true, true},
        {973, "049", 961, 973, "Strona 49 z 49", true, false},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(std::to_string(p.znalezionych) + " strona " + (p.strona ? p.strona : "-"));
        // The results are 1 to n in order, so a triangle's number equals its place among the
        // results and the expected rows can be written as a range.
        Zastepstwo z{od_do(1, p.znalezionych), "", {}, {}};
        Parametry parametry;
        if (p.strona)
            parametry.emplace_back("strona", p.strona);
        const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/", parametry);
        EXPECT_EQ(o.status, 200);
        // Compares the whole list, so a missing, extra or misplaced row fails, not only a wrong
        // first or last one.
        EXPECT_EQ(wiersze(o.tresc), od_do(p.pierwszy, p.ostatni));
        EXPECT_NE(o.tresc.find(p.napis), std::string::npos);
        // Both sides are booleans: the link must be there exactly when the case says so, and its
        // absence on the first or last page is checked as strictly as its presence.
        EXPECT_EQ(o.tresc.find("rel=\"prev\"") != std::string::npos, p.poprzednia);
        EXPECT_EQ(o.tresc.find("rel=\"next\"") != std::string::npos, p.nastepna);
    }
}

TEST(StronyTabela, RowsShowTheListPageMeasures)
{
    Zastepstwo z{{1}, "", {}, {}};
    const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/", {});
    const Miary m = oblicz_boki_wys(KATALOG, 1);
    // The expected cells are joined into one string and searched for as a whole, so their order
    // and the lack of anything between them are checked along with the values. The values come
    // from oblicz_boki_wys for number 1, not from literals, so this test is about what the row
    // shows and not about the arithmetic.
    const std::string wiersz = "<td>" + std::to_string(m.bok_a1) + "</td><td>" + std::to_string(m.bok_a2) + "</td><td>"
        + std::to_string(m.wys_ha) + "</td><td>" + std::to_string(m.bok_a) + "</td><td>" + std::to_string(m.bok_b)
        + "</td><td>" + std::to_string(m.bok_c) + "</td><td>" + ulamek_tekst(m.hb) + "</td><td>" + ulamek_tekst(m.hc)
        + "</td><td>" + std::to_string(m.obwod) + "</td><td>" + pole_dokladnie(m) + "</td>";
    EXPECT_NE(o.tresc.find(wiersz), std::string::npos) << o.tresc;
}

// The jump works on the place among the results, not on the number itself. With all 973 found, 57
// is at index 56, and 56 / 20 = 2 leads to the third page, which begins with 41. With even numbers
// only, 28 of them lie below 57, so its place would be index 28, on the second page, which begins
// with 42.
TEST(StronyTabela, JumpShowsThePageHoldingTheNumberAndMarksItsRow)
{
    struct Przypadek {
        std::vector<int> znalezione;
        const char* numer;
        int pierwszy_wiersz;
        bool oznaczony;
    };
    // 486 numbers, 2 to 972. The number 973 is above all of them, so its place would be index 486,
    // just past the end; the page shown is the last one, which begins at index 480 with the number
    // 962.
    std::vector<int> parzyste;
    for (int i = 2; i <= ROZMIAR_KATALOGU; i += 2)
        parzyste.push_back(i);
    const Przypadek PRZYPADKI[] = {
        {od_do(1, 973), "57", 41, true},
        {od_do(1, 973), "973", 961, true},
        {parzyste, "57", 42, false},  // not found: the page where it would stand
        {parzyste, "973", 962, false},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.numer);
        Zastepstwo z{p.znalezione, "", {}, {}};
        const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/", {{"numer", p.numer}});
        ASSERT_EQ(o.status, 200);
        // Has to stop the test when it fails: front() on an empty vector is undefined.
        ASSERT_FALSE(wiersze(o.tresc).empty());
        EXPECT_EQ(wiersze(o.tresc).front(), p.pierwszy_wiersz);
        // The id marks the row of the number asked for. When the number is not among the results
        // no row may carry it, even though a page is shown.
        EXPECT_EQ(o.tresc.find("id=\"wskazany\"") != std::string::npos, p.oznaczony);
    }
}

// One address goes through both of its uses: the filters of the search request and the text of the
// links. An empty field (ha) is in neither. The value " 7" becomes the number 7 in the request but
// stays as typed, %207, in the link. With 50 results there are three pages, so page 2 has a link
// to page 3, which is the one looked for.
TEST(StronyTabela, FiltersBecomeTheSearchsFiltersAndStayInThePagingLinks)
{
    Zastepstwo z{od_do(1, 50), "", {}, {}};
    const OdpowiedzStrony o = odpowiedz(
        STRONY, z.wykonaj(), "/",
        {{"bok", "25"}, {"ha", ""}, {"prostokatny", "tak"}, {"obwod", " 7"}, {"hb-calkowita", "tak"}, {"strona", "2"}});
    ASSERT_EQ(o.status, 200);
    // Stops here if no request was made, because the next line takes the first element.
    ASSERT_FALSE(z.zapytania.empty());
    // std::get throws when the request is of another kind, which fails the test, so the kind needs
    // no check of its own.
    const auto& szukanie = std::get<ZapytanieSzukania>(z.zapytania[0]);
    // A box that is ticked has no number, so its filter carries 0. The extra brackets around the
    // vector are needed because the commas inside braces would otherwise split the macro's
    // arguments.
    EXPECT_EQ(
        szukanie.filtry,
        (std::vector<Filtr>{{Cecha::bok, 25}, {Cecha::prostokatny, 0}, {Cecha::obwod, 7}, {Cecha::hb_calkowita, 0}}));
    EXPECT_NE(o.tresc.find("href=\"/?bok=25&amp;prostokatny=tak&amp;obwod=%207&amp;hb-calkowita=tak&amp;strona=3\""),
              std::string::npos);
    for (const char* pole : {"prostokatny", "hb-calkowita"})
        EXPECT_NE(o.tresc.find("name=\"" + std::string(pole) + "\" value=\"tak\" checked"), std::string::npos) << pole;
}

TEST(StronyTabela, NoTriangleFoundSaysSo)
{
    Zastepstwo z;
    const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/", {{"bok", "1"}});
    EXPECT_EQ(o.status, 200);
    EXPECT_NE(o.tresc.find("Żaden trójkąt nie spełnia tych filtrów."), std::string::npos);
    EXPECT_TRUE(wiersze(o.tresc).empty());
}

// Each fault in the page's words: the field's label on the form, what it
// takes, what was typed in its own letters; a link's parameter by what it names.
// Every page in the address's language: under jezyk=en each link and picture
// of the page's own keeps it and each form carries it, with a link to the
// same page in Polish; a Polish page's links are as they were, with a link to
// it in English. The translated pages say so in their lang.
TEST(StronyJezyk, EveryLinkKeepsTheLanguageAndEachPageLinksTheOther)
{
    // Comes before the first page is asked for. The other test that reads English text makes the
    // same call itself, so either can be run alone.
    przygotuj_jezyki([] { return std::string(JEZYKI); });
    struct Przypadek {
        const char* sciezka;
        Parametry parametry;
        // When false, the page is expected to keep lang="pl" even under jezyk=en, and the search
        // for Polish letters at the end of the loop is skipped.
        bool przetlumaczona;  // the page's words in English
    };
    const Przypadek PRZYPADKI[] = {
        {"/", {{"strona", "2"}, {"bok-do", "60"}}, true},
        {"/trojkat", {{"numer", "57"}, {"drugi", "312"}}, true},
        {"/porownanie", {{"numer", "5"}, {"numer2", "17"}}, true},
        {"/arkusz", {{"liczba", "4"}, {"zadanie", "pole"}}, true},
        {"/cwiczenia", {}, true},
        {"/cwiczenie", {{"rodzaj", "pole"}, {"poziom", "2"}, {"ziarno", "3"}, {"P", "1"}}, true},
        {"/nie-ma", {}, true},
        {"/", {{"katalog", "/tmp"}}, true},
    };
    // Takes the page's own addresses only, those that begin with a slash. The leading space and
    // the =" after the name keep attributes such as hreflang out. Group 2 is the address. A form's
    // action is not matched; forms are checked separately by their hidden field.
    const std::regex adres(R"re( (href|src)="(/[^"]*)")re");
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.sciezka);
        Zastepstwo z{od_do(1, 973), "", {}, {}};
        Parametry en = p.parametry;
        // Added last, as the expected addresses below have the language after the other
        // parameters.
        en.emplace_back("jezyk", "en");
        const std::string polska = odpowiedz(STRONY, z.wykonaj(), p.sciezka, p.parametry).tresc;
        const std::string angielska = odpowiedz(STRONY, z.wykonaj(), p.sciezka, en).tresc;
        EXPECT_NE(polska.find("<html lang=\"pl\">"), std::string::npos);
        EXPECT_NE(angielska.find(p.przetlumaczona ? "<html lang=\"en\">" : "<html lang=\"pl\">"), std::string::npos);
        // What joins the language to the address: a question mark if it is the first parameter,
        // otherwise an ampersand, written &amp; because it stands in HTML.
        const std::string pytajnik = p.parametry.empty() ? "?" : "&amp;";
        // The address as the page writes it in a link (its values plain here).
        std::string tutaj_html = p.sciezka;
        // For "/" with strona=2 and bok-do=60 this builds /?strona=2&amp;bok-do=60. The text
        // equals the bare path only before the first parameter is added, and that decides between
        // the question mark and the ampersand. A slash is the one character in these values that
        // needs encoding: /tmp becomes %2Ftmp. A new case with other special characters would need
        // more than this.
        for (const auto& [nazwa, wartosc] : p.parametry)
            tutaj_html += (tutaj_html == p.sciezka ? "?" : "&amp;") + nazwa + "="
                + std::regex_replace(wartosc, std::regex("/"), "%2F");
        EXPECT_NE(
            polska.find("<a href=\"" + tutaj_html + pytajnik + "jezyk=en\" hreflang=\"en\" lang=\"en\">English</a>"),
            std::string::npos)
            << polska;
        EXPECT_NE(
            angielska.find("<a href=\"" + tutaj_html + pytajnik + "jezyk=pl\" hreflang=\"pl\" lang=\"pl\">Polski</a>"),
            std::string::npos)
            << angielska;
        // Counts the links checked, so that the loop cannot pass by finding nothing to check.
        int linkow = 0;
        for (auto i = std::sregex_iterator(angielska.begin(), angielska.end(), adres); i != std::sregex_iterator();
             ++i) {
            const std::string a = (*i)[2];
            // The link to the Polish version is the one link on the English page that must name
            // pl, so it is left out of the rule.
            const bool przelacznik = a == tutaj_html + pytajnik + "jezyk=pl";
            if (a != "/styl.css" && !przelacznik) {
                EXPECT_NE(a.find("jezyk=en"), std::string::npos) << a;
                ++linkow;
            }
        }
        EXPECT_GT(linkow, 1);
        // With no language in the address, the single link that may name one is the switch to
        // English.
        for (auto i = std::sregex_iterator(polska.begin(), polska.end(), adres); i != std::sregex_iterator(); ++i) {
            const std::string a = (*i)[2];
            if (a != tutaj_html + pytajnik + "jezyk=en") {
                EXPECT_EQ(a.find("jezyk="), std::string::npos) << a;
            }
        }
        // Polish named: kept too (an English browser's "/" would lead to English).
        Parametry pl = p.parametry;
        pl.emplace_back("jezyk", "pl");
        const std::string nazwana = odpowiedz(STRONY, z.wykonaj(), p.sciezka, pl).tresc;
        for (auto i = std::sregex_iterator(nazwana.begin(), nazwana.end(), adres); i != std::sregex_iterator(); ++i) {
            const std::string a = (*i)[2];
            // Two addresses are passed over: the style sheet, which has no language, and whatever
            // leads to the English version.
            if (a != "/styl.css" && a.find("jezyk=en") == std::string::npos) {
                EXPECT_NE(a.find("jezyk=pl"), std::string::npos) << a;
            }
        }
        // Compares two absences: the hidden field with the language must be on the page exactly
        // when there is a form. A page without forms may not have the field either.
        EXPECT_EQ(nazwana.find("<form") == std::string::npos,
                  nazwana.find("<input type=\"hidden\" name=\"jezyk\" value=\"pl\">") == std::string::npos);
        // Each form's fields replace its address's query: the language goes as one of them.
        const std::string ukryte = "\n<input type=\"hidden\" name=\"jezyk\" value=\"en\">";
        std::size_t formularz = 0;
        // The search goes on one character past the last match, otherwise it would find the same
        // form again and never end. In each form the hidden field must follow directly after the
        // opening tag, with only a line break between.
        while ((formularz = angielska.find("<form", formularz + 1)) != std::string::npos) {
            EXPECT_EQ(angielska.substr(angielska.find('>', formularz) + 1, ukryte.size()), ukryte);
        }
        if (p.przetlumaczona) {
            // Written as alternatives and not as a bracketed set, because std::regex works on
            // single bytes here and each of these letters is two bytes in UTF-8. A set would match
            // one byte of some other character, such as a typographic quote.
            EXPECT_FALSE(std::regex_search(angielska, std::regex("ą|ć|ę|ł|ń|ó|ś|ź|ż|Ł|Ś|Ż"))) << angielska;
        }
    }
}

// A first visit to "/" follows the browser's languages to an address that
// names one; any other address, or a Polish browser, is served as it is.
// The address's faults on a translated page, in its language.
TEST(StronyJezyk, TheAddresssFaultsInThePagesLanguage)
{
    przygotuj_jezyki([] { return std::string(JEZYKI); });
    Zastepstwo z{od_do(1, 973), "", {}, {}};
    const OdpowiedzStrony nieznany = odpowiedz(STRONY, z.wykonaj(), "/", {{"katalog", "/tmp"}, {"jezyk", "en"}});
    EXPECT_EQ(nieznany.status, 400);
    EXPECT_NE(nieznany.tresc.find("<h1>Bad parameter</h1>"), std::string::npos);
    EXPECT_NE(nieznany.tresc.find("This page knows no parameter “katalog” in the address."), std::string::npos);
    const OdpowiedzStrony strona = odpowiedz(STRONY, z.wykonaj(), "/", {{"strona", "99"}, {"jezyk", "en"}});
    EXPECT_NE(strona.tresc.find("There is no page “99”: the results have pages 1 to 49."), std::string::npos);
    // The address is that of a PDF, but a refused field gives back a page, so the sentence can be
    // read in tresc.
    const OdpowiedzStrony pole = odpowiedz(STRONY, z.wykonaj(), "/arkusz.pdf", {{"liczba", "41"}, {"jezyk", "en"}});
    EXPECT_NE(pole.tresc.find("The field “Tasks a group (1 to 40)” takes a whole number from 1 to 40, and “41” was "
                              "typed."),
              std::string::npos)
        << pole.tresc;
    const OdpowiedzStrony brak = odpowiedz(STRONY, z.wykonaj(), "/nie-ma", {{"jezyk", "en"}});
    EXPECT_EQ(brak.status, 404);
    // The path is shown between plain quotes, which come out as &quot; in HTML; the typographic
    // quotes of the other sentences are not changed by escaping.
    EXPECT_NE(brak.tresc.find("The address &quot;/nie-ma&quot; leads to no page."), std::string::npos) << brak.tresc;
}

// The language with the highest weight wins among those the page speaks, and a language with no
// weight counts as 1. In "pl-PL,pl;q=0.9,en-US;q=0.8" Polish has 1 and wins; in
// "de-DE,de;q=0.9,en;q=0.5" German is passed over and English wins with 0.5. A region after the
// hyphen and the case of letters make no difference.
TEST(StronyJezyk, AnEnglishBrowsersFirstVisitGoesToTheEnglishPage)
{
    struct Przypadek {
        const char* naglowek;
        Jezyk jezyk;
    };
    // Whatever does not clearly ask for English ends in Polish: a missing or empty header, only
    // foreign languages, a star, a weight of 0, a weight that is not a number and plain rubbish.
    const Przypadek PRZYPADKI[] = {
        {nullptr, Jezyk::pl},
        {"", Jezyk::pl},
        {"pl-PL,pl;q=0.9,en-US;q=0.8,en;q=0.7", Jezyk::pl},
        {"en-GB,en;q=0.9", Jezyk::en},
        {"EN", Jezyk::en},
        {"de-DE,de;q=0.9,en;q=0.5", Jezyk::en},
        {"de-DE,fr;q=0.9", Jezyk::pl},
        {"en;q=0.5, pl;q=0.6", Jezyk::pl},
        {"pl;q=0.5, en;q=0.6", Jezyk::en},
        {"en, pl", Jezyk::en},  // equal weights: the first
        {"pl, en", Jezyk::pl},
        {"en;q=0", Jezyk::pl},
        {"en;q=x", Jezyk::pl},
        {"*", Jezyk::pl},
        {";;,,q=", Jezyk::pl},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.naglowek == nullptr ? "(none)" : p.naglowek);
        EXPECT_EQ(jezyk_z_naglowka(p.naglowek), p.jezyk);
        // An empty string means no redirect, so the page is served where it was asked for.
        EXPECT_EQ(przekierowanie_korzenia("/", {}, p.naglowek), p.jezyk == Jezyk::en ? "/?jezyk=en" : "");
    }
    // Even for an English browser there is no redirect when the address already names a language,
    // when it has any other parameter, as in a link someone was given, or when it is not the root.
    EXPECT_EQ(przekierowanie_korzenia("/", {{"jezyk", "pl"}}, "en"), "");
    EXPECT_EQ(przekierowanie_korzenia("/", {{"strona", "2"}}, "en"), "");
    EXPECT_EQ(przekierowanie_korzenia("/arkusz", {}, "en"), "");
}

// Covers the faults of single values, of repeated, unknown and too many parameters, and of fields
// that need each other. Each case names a piece of the finished HTML, so an ampersand is written
// &amp; and a byte that is no text appears as the three bytes of U+FFFD.
TEST(StronyBledy, BadParametersAre400InTheTeachersWords)
{
    struct Przypadek {
        const char* sciezka;
        Parametry parametry;
        const char* komunikat;
    };
    // The same name a thousand times would also count as a repeated parameter. The message
    // expected is the one about the number of parameters, so that limit must be checked first.
    Parametry tysiac;
    for (int i = 0; i < 1000; ++i)
        tysiac.emplace_back("bok", "5");
    // Numbers are decimal digits with an optional sign: 0x10 is refused, and a value too long for
    // an int gets the usual sentence. Two numbers are compared as values, so 7 and +7 are the same
    // triangle. The string with a zero byte is given its length, 7, or it would end after "25". A
    // literal is split after \xBD where a 7 follows, because a hex escape would take that digit
    // in.
    const Przypadek PRZYPADKI[] = {
        {"/", {{"strona", "abc"}}, "Nie ma strony „abc”: wyniki mają strony od 1 do 49."},
        {"/", {{"strona", "2 x"}}, "Nie ma strony „2 x”"},
        {"/", {{"strona", "0x10"}}, "Nie ma strony „0x10”"},
        {"/", {{"strona", "50"}}, "Nie ma strony „50”: wyniki mają strony od 1 do 49."},
        {"/", {{"strona", "99999999999999999999"}}, "Nie ma strony „99999999999999999999”"},
        {"/", {{"strona", "-1"}}, "Nie ma strony „-1”"},
        {"/", {{"numer", "x"}}, "Pole „Przejdź do numeru” przyjmuje numer trójkąta od 1 do 973, a wpisano „x”."},
        {"/", {{"numer", "1"}, {"numer", "2"}}, "Parametr „numer” podano w adresie więcej niż raz."},
        {"/", {{"katalog", "/tmp"}}, "Ta strona nie zna parametru „katalog” w adresie."},
        {"/", {{"format", "json"}}, "nie zna parametru „format”"},
        {"/", {{"a\x01\xff", "1"}}, "nie zna parametru „a\xEF\xBF\xBD\xEF\xBF\xBD”"},
        {"/", tysiac, "Za dużo parametrów w adresie: 1000, najwyżej 64."},
        {"/trojkat", {}, "Podaj numer trójkąta w adresie"},
        {"/trojkat", {{"numer", "974"}}, "Nie ma trójkąta nr „974”: katalog ma trójkąty o numerach od 1 do 973."},
        // A number field holds a number: never an option's words.
        {"/pobierz/trojkat_57.zir",
         {{"numer", "57"}, {"drugi", "--format=ggb"}},
         "Pole „Drugi trójkąt, nr” przyjmuje numer trójkąta od 1 do 973, a wpisano „--format=ggb”."},
        {"/pobierz/trojkat_57.zir", {{"numer", "--help"}}, "Nie ma trójkąta nr „--help”"},
        {"/pobierz/x.zir",
         {{"numer", "5"}, {"g1", "1"}, {"g2", "2"}, {"g3", "3,4"}},
         "Pole „G3 (prostokątny, ramię z prawej)” przyjmuje liczbę całkowitą (długość górnej podstawy), a wpisano "
         "„3,4”."},
        {"/pobierz/x.zir",
         {{"numer", "5"}, {"g1", "1"}, {"g3", "3"}},
         "Podaj wszystkie trzy górne podstawy: pole „G2 (prostokątny, ramię z lewej)” jest puste."},
        {"/",
         {{"bok", "25 --ha 20"}},
         "Pole „Jeden z boków a, b, c równy” przyjmuje liczbę całkowitą, a wpisano „25 --ha 20”."},
        // Bytes that are no text, and control bytes, as U+FFFD; Polish letters as typed.
        {"/",
         {{"bok-do", "żółć\x01\xff"}},
         "Pole „Każdy bok co najwyżej” przyjmuje liczbę całkowitą, a wpisano „żółć\xEF\xBF\xBD\xEF\xBF\xBD”."},
        {"/", {{"bok", std::string("25\0--ha", 7)}}, "wpisano „25\xEF\xBF\xBD--ha”"},
        {"/trojkat", {{"numer", "5"}, {"bok", "5"}}, "Ta strona nie zna parametru „bok” w adresie."},
        {"/porownanie",
         {{"numer", "5"}},
         "Podaj w adresie numery obu trójkątów, np. /porownanie?numer=5&amp;numer2=17."},
        {"/porownanie", {{"numer", "5"}, {"numer2", "0"}}, "Nie ma trójkąta nr „0”"},
        {"/porownanie", {{"numer", "x"}, {"numer2", "5"}}, "Nie ma trójkąta nr „x”"},
        {"/porownanie",
         {{"numer", "7"}, {"numer2", "+7"}},
         "Porównuje się dwa różne trójkąty: oba numery w adresie to 7."},
        {"/porownanie", {{"numer", "5"}, {"numer2", "6"}, {"g1", "1"}}, "Ta strona nie zna parametru „g1” w adresie."},
        {"/arkusz.pdf",
         {{"liczba", "41"}},
         "Pole „Zadań w grupie (1 do 40)” przyjmuje liczbę całkowitą od 1 do 40, a wpisano „41”."},
        {"/arkusz.pdf",
         {{"tytul", "Klasa\t7"}},
         "Pole „Tytuł” przyjmuje tekst do 60 znaków bez znaków sterujących, a wpisano „Klasa\xEF\xBF\xBD"
         "7”."},
        {"/arkusz.pdf",
         {{"skala", "0,5,1"}},
         "Pole „Skala: milimetrów na jednostkę (puste: największa, w jakiej figury się mieszczą)” przyjmuje liczbę "
         "dodatnią do 1000, z kropką albo przecinkiem (np. 0.5 albo 0,5), a wpisano „0,5,1”."},
        {"/arkusz.pdf", {{"jednostka", "km"}}, "przyjmuje cm, mm, dm albo m (puste: bez jednostki), a wpisano „km”."},
        {"/arkusz.pdf", {{"zadanie", "boki"}, {"zadanie", "kąty"}}, "adres podał „boki,kąty”"},
        // The language of the address: one of those there are, once.
        {"/arkusz.pdf",
         {{"jezyk", "de"}},
         "Nieznany język „de” w adresie (jezyk=): strona mówi po polsku (pl) i po angielsku (en). / Unknown "
         "language in the address: the page speaks pl, en."},
        {"/", {{"jezyk", "EN"}}, "Nieznany język „EN” w adresie"},
        {"/arkusz.xml", {{"jezyk", "pl"}, {"jezyk", "en"}}, "Parametr „jezyk” podano w adresie więcej niż raz."},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.komunikat);
        Zastepstwo z{od_do(1, 973), "", {}, {}};
        const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), p.sciezka, p.parametry);
        EXPECT_EQ(o.status, 400);
        // Some of these addresses end in .pdf, .xml or .zir; a refused request is still answered
        // with an HTML page.
        EXPECT_EQ(o.typ, "text/html; charset=utf-8");
        EXPECT_NE(o.tresc.find(p.komunikat), std::string::npos) << o.tresc;
        // Never the command line's words.
        EXPECT_EQ(o.tresc.find("--bok"), std::string::npos);
        EXPECT_EQ(o.tresc.find("Nieprawidlow"), std::string::npos);
    }
}

// The program's faults that the page can meet come in the page's words too;
// a fault without them, in its line.
TEST(StronyBledy, TheProgramsFaultsInThePagesWordsElseTheirLine)
{
    // The return type has to be written out: the body only throws, so it would be deduced as void
    // and would not fit a function that returns a Wynik.
    const Wykonaj zle = [](const Zapytanie&) -> Wynik {
        throw Blad{KOD_ARGUMENTOW, "Za malo trojkatow", Wskazowka::brak, "Za mało trójkątów na arkusz"};
    };
    const OdpowiedzStrony arkusz = odpowiedz(STRONY, zle, "/arkusz.pdf", {{"bok", "5"}});
    EXPECT_EQ(arkusz.status, 400);
    // The tag's end before the text and the closing tag after it make the paragraph hold exactly
    // these words, with nothing added.
    EXPECT_NE(arkusz.tresc.find(">Za mało trójkątów na arkusz</p>"), std::string::npos);
    EXPECT_EQ(arkusz.tresc.find("Za malo"), std::string::npos);
    const Wykonaj bez_slow = [](const Zapytanie&) -> Wynik { throw Blad{KOD_PLIKU, "Nie mozna utworzyc arkusza: x"}; };
    EXPECT_NE(odpowiedz(STRONY, bez_slow, "/arkusz.pdf", {}).tresc.find(">Nie mozna utworzyc arkusza: x</p>"),
              std::string::npos);
}

TEST(StronyBledy, TheMessageIsShownAsTextNeverAsMarkup)
{
    Zastepstwo z{{}, "", {}, {}};
    // The value is refused as a number, and so it is repeated twice on the page: in the message
    // and in the field it was typed into. The two places are escaped separately and are checked
    // separately.
    const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/", {{"bok", "<script>alert(1)</script>"}});
    EXPECT_EQ(o.status, 400);
    // Looks for the tag anywhere in the page, so this page may have no script element of its own
    // either.
    EXPECT_EQ(o.tresc.find("<script"), std::string::npos);
    EXPECT_NE(o.tresc.find("„&lt;script&gt;alert(1)&lt;/script&gt;”"), std::string::npos);
    // The form keeps what was typed, as a value.
    EXPECT_NE(o.tresc.find("value=\"&lt;script&gt;alert(1)&lt;/script&gt;\""), std::string::npos);
}

TEST(StronyBledy, UnknownPathsAre404)
{
    // Beside plain unknown names: real addresses with something added behind them, a download
    // without a name, and paths with dots that would lead out of a folder if they were taken as
    // file names.
    const char* const SCIEZKI[] = {
        "/nie", "/../../etc/passwd", "/trojkat/57", "/pobierz/", "/pobierz/../Dane/bok_a1.txt", "/styl.css/x", "//"};
    Zastepstwo z;
    for (const char* s : SCIEZKI) {
        SCOPED_TRACE(s);
        // The parameters are ones that a download accepts, so the 404 is due to the path and not
        // to something missing from the address.
        const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), s, {{"numer", "1"}, {"drugi", "2"}});
        EXPECT_EQ(o.status, 404);
        EXPECT_TRUE(o.nazwa_pliku.empty());
    }
}

// Every refused field of a form is marked for the eye and for a screen
// reader, whichever one the message names; the fields accepted are not.
TEST(StronyBledy, EveryRefusedFieldIsMarked)
{
    Zastepstwo z{od_do(1, 973), "", {}, {}};
    // Two fields are wrong, 41 where at most 40 is allowed and an unknown unit, and two are right.
    // The list below must name just the wrong ones.
    const OdpowiedzStrony arkusz = odpowiedz(STRONY, z.wykonaj(), "/arkusz.pdf",
                                             {{"bok", "5"}, {"liczba", "41"}, {"tytul", "Klasa"}, {"jednostka", "km"}});
    EXPECT_EQ(arkusz.status, 400);
    std::vector<std::string> oznaczone;
    // Since [^>]* cannot pass the end of a tag, the name and the mark belong to the same field.
    // The name must come before the mark in the tag.
    static const std::regex ODRZUCONE(R"re(name="([a-z-]+)"[^>]* aria-invalid="true")re");
    for (auto it = std::sregex_iterator(arkusz.tresc.begin(), arkusz.tresc.end(), ODRZUCONE);
         it != std::sregex_iterator(); ++it)
        oznaczone.push_back((*it)[1]);
    EXPECT_EQ(oznaczone, (std::vector<std::string>{"liczba", "jednostka"}));

    const OdpowiedzStrony tabela = odpowiedz(STRONY, z.wykonaj(), "/", {{"bok-od", "x"}, {"bok-do", "9"}});
    // The attributes are spelled out in full so that the check for bok-do, which must lack the
    // mark, looks at the same text up to the place where the mark would be.
    EXPECT_NE(tabela.tresc.find("name=\"bok-od\" inputmode=\"numeric\" size=\"8\" aria-invalid=\"true\""),
              std::string::npos);
    EXPECT_EQ(tabela.tresc.find("name=\"bok-do\" inputmode=\"numeric\" size=\"8\" aria-invalid"), std::string::npos);
}

// The triangle's page asks for its figure drawn for the screen and links the
// triangle's own files, named as that drawing is, made by zapisz N, zapisz N
// --format ggb and rysuj N.
TEST(StronyPliki, TheTrianglesOwnFilesBesideItsFigure)
{
    // The file begins with an XML declaration, which is not allowed inside an HTML page, so the
    // page must leave out that line and keep the svg element.
    Zastepstwo z{{}, "", {{"trojkat_5.svg", "<?xml version=\"1.0\"?>\n<svg><text>A</text></svg>\n"}}, {}};
    const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/trojkat", {{"numer", "5"}});
    EXPECT_EQ(o.status, 200);
    // A reference into the list of requests: it is used only up to the next request, which may
    // move the list's elements.
    const auto& rysunek = std::get<ZapytanieRysunku>(z.zapytania.at(0));
    EXPECT_TRUE(rysunek.na_ekran);
    EXPECT_EQ(std::get<JedenTrojkat>(rysunek.co).numer, 5);
    EXPECT_EQ(o.tresc.find("<?xml"), std::string::npos);
    EXPECT_NE(o.tresc.find("<svg><text>A</text></svg>"), std::string::npos);
    for (const char* odnosnik : {"href=\"/pobierz/trojkat_5.zir?numer=5\" download=\"trojkat_5.zir\"",
                                 "href=\"/pobierz/trojkat_5.ggb?numer=5\" download=\"trojkat_5.ggb\"",
                                 "href=\"/pobierz/trojkat_5.svg?numer=5\" download=\"trojkat_5.svg\""})
        EXPECT_NE(o.tresc.find(odnosnik), std::string::npos) << odnosnik;

    const auto pobrany = [&](const char* nazwa) {
        const OdpowiedzStrony p = odpowiedz(STRONY, z.wykonaj(), nazwa, {{"numer", "5"}});
        EXPECT_EQ(p.status, 200) << nazwa;
        return z.zapytania.back();
    };
    const Zapytanie zir = pobrany("/pobierz/trojkat_5.svg");
    EXPECT_FALSE(std::get<ZapytanieRysunku>(zir).na_ekran);  // rysuj's own page
    EXPECT_EQ(std::get<JedenTrojkat>(std::get<ZapytanieRysunku>(zir).co).numer, 5);
}

TEST(StronyPliki, DownloadsAreTheCommandsFilesFoundByTheirOwnName)
{
    // Both files are returned for each save, so each answer shows that the page chose by the name
    // in the address and not by the file's place in the list.
    Zastepstwo z{{}, "", {{"trojkat_5_7.zir", "zir"}, {"inny.zir", "inny"}}, {}};
    const OdpowiedzStrony o =
        odpowiedz(STRONY, z.wykonaj(), "/pobierz/trojkat_5_7.zir", {{"numer", "5"}, {"drugi", "7"}});
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.tresc, "zir");
    EXPECT_EQ(o.nazwa_pliku, "trojkat_5_7.zir");
    // Looks up the newest request at each call, so the same name gives a different save after each
    // download. It throws if the newest request is not a save.
    const auto zapis = [&] { return std::get<ZapytanieZapisu>(z.zapytania.back()); };
    EXPECT_TRUE(std::holds_alternative<DwaTrojkaty>(zapis().co));
    EXPECT_EQ(numery_zestawu(zapis().co), (std::vector<int>{5, 7}));
    // The ending in the address decides the format, and only that one format is asked for.
    EXPECT_EQ(zapis().formaty, std::vector<FormatPliku>{FormatPliku::zir});

    // The values are read as in the other number fields, with blanks and a sign allowed: " +2" is
    // 2. A negative base, -3, is passed on as it is and not refused by the page.
    const OdpowiedzStrony trzy =
        odpowiedz(STRONY, z.wykonaj(), "/pobierz/inny.zir", {{"numer", "5"}, {"g1", "1"}, {"g2", " +2"}, {"g3", "-3"}});
    EXPECT_EQ(trzy.tresc, "inny");
    EXPECT_EQ(std::get<TrojkatZFigurami>(zapis().co).numer, 5);
    EXPECT_EQ(std::get<TrojkatZFigurami>(zapis().co).podstawy, (std::array<int, 3>{1, 2, -3}));

    odpowiedz(STRONY, z.wykonaj(), "/pobierz/trojkat_5_7.ggb", {{"numer", "5"}, {"drugi", "7"}});
    EXPECT_EQ(numery_zestawu(zapis().co), (std::vector<int>{5, 7}));
    EXPECT_EQ(zapis().formaty, std::vector<FormatPliku>{FormatPliku::ggb});

    // The ending .svg asks for a drawing instead of a save, though the parameters are the same as
    // for the files above.
    const OdpowiedzStrony svg = odpowiedz(STRONY, z.wykonaj(), "/pobierz/x.svg", {{"numer", "5"}, {"drugi", "7"}});
    EXPECT_TRUE(std::holds_alternative<ZapytanieRysunku>(z.zapytania.back()));
    EXPECT_EQ(svg.status, 404);  // rysuj gave no file of that name

    // In turn: a name not among the files made, an ending that is no known format, and a right
    // name with a slash behind it.
    for (const char* nazwa : {"/pobierz/brak.zir", "/pobierz/trojkat_5_7.exe", "/pobierz/trojkat_5_7.zir/"}) {
        SCOPED_TRACE(nazwa);
        EXPECT_EQ(odpowiedz(STRONY, z.wykonaj(), nazwa, {{"numer", "5"}, {"drugi", "7"}}).status, 404);
    }
}

TEST(StronyPliki, TrianglePageLinksEveryFileOrShowsTheCommandsMessage)
{
    // The contents are empty because the page uses only the names. Only .zir files are given, so
    // the .svg and .ggb links must be built from the same names with another ending.
    Zastepstwo z{{}, "", {{"trojkat_5_trapez.zir", ""}, {"rownolegl_od_trojk_5.zir", ""}}, {}};
    const OdpowiedzStrony o =
        odpowiedz(STRONY, z.wykonaj(), "/trojkat", {{"numer", "5"}, {"g1", "1"}, {"g2", "2"}, {"g3", "3"}});
    EXPECT_EQ(o.status, 200);
    for (const char* odnosnik :
         {"href=\"/pobierz/trojkat_5_trapez.zir?numer=5&amp;g1=1&amp;g2=2&amp;g3=3\" download=\"trojkat_5_trapez.zir\"",
          "href=\"/pobierz/rownolegl_od_trojk_5.svg?numer=5&amp;g1=1&amp;g2=2&amp;g3=3\"",
          "href=\"/pobierz/rownolegl_od_trojk_5.ggb?numer=5&amp;g1=1&amp;g2=2&amp;g3=3\""})
        EXPECT_NE(o.tresc.find(odnosnik), std::string::npos) << odnosnik;

    const Wykonaj zle = [](const Zapytanie&) -> Wynik {
        throw Blad{KOD_ARGUMENTOW, "Numery N1 i N2 musza byc rozne", Wskazowka::brak, "Różne numery"};
    };
    // Here the figure of the triangle fails as well, since this function refuses every request.
    // The status is 400, but the heading must still be there and the page's words must be shown.
    const OdpowiedzStrony blad = odpowiedz(STRONY, zle, "/trojkat", {{"numer", "5"}, {"drugi", "5"}});
    EXPECT_EQ(blad.status, 400);
    EXPECT_NE(blad.tresc.find(">Różne numery</p>"), std::string::npos);
    EXPECT_NE(blad.tresc.find("<h1>Trójkąt nr 5</h1>"), std::string::npos);  // the page is still there
}

// Each half is its own triangle: its measures, its figure's own request, a
// link to its page; the triangle's page links here.
TEST(StronyPorownanie, TwoTrianglesSideBySideEachWithItsOwnMeasuresAndFigure)
{
    // The same drawing is given for both triangles, so its text serves as the mark of a figure in
    // either half. What tells the halves apart are the requests, the links and the measures.
    Zastepstwo z{{}, "", {{"trojkat_17.svg", "<?xml version=\"1.0\"?>\n<svg>17</svg>\n"}}, {}};
    const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/porownanie", {{"numer", "17"}, {"numer2", "5"}});
    ASSERT_EQ(o.status, 200) << o.tresc;
    EXPECT_NE(o.tresc.find("<title>Trójkąty nr 17 i nr 5 obok siebie"), std::string::npos);
    // Exactly one drawing for each triangle and no other request; it stops here otherwise, because
    // the loop takes both elements.
    ASSERT_EQ(z.zapytania.size(), 2u);
    const int numery[] = {17, 5};
    // Where the next half is searched from. It is moved past the figure just found, so the second
    // triangle's link, measures and figure must all come after the first half.
    std::size_t od = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& r = std::get<ZapytanieRysunku>(z.zapytania[i]);
        EXPECT_TRUE(r.na_ekran);
        ASSERT_TRUE(std::holds_alternative<JedenTrojkat>(r.co));
        EXPECT_EQ(numery_zestawu(r.co), std::vector<int>{numery[i]});
        // In order: the link, the measures, the figure without its XML line.
        const std::string nr = std::to_string(numery[i]);
        const std::size_t link = o.tresc.find("<a href=\"/trojkat?numer=" + nr + "\">Trójkąt nr " + nr + "</a>", od);
        // The measures are kept by index, so those of number n are at n - 1.
        const std::size_t miary = o.tresc.find(STRONY.miary.at(static_cast<std::size_t>(numery[i] - 1)), od);
        const std::size_t figura = o.tresc.find("<svg>17</svg>", od);
        ASSERT_NE(link, std::string::npos) << nr;
        EXPECT_LT(link, miary);
        EXPECT_LT(miary, figura);
        od = figura + 1;
    }
    EXPECT_EQ(o.tresc.find("<?xml"), std::string::npos);
    const OdpowiedzStrony trojkat = odpowiedz(STRONY, z.wykonaj(), "/trojkat", {{"numer", "17"}});
    // The triangle's page has a form that leads to the comparison, with its own number already in
    // a hidden field.
    EXPECT_NE(trojkat.tresc.find("action=\"/porownanie\">\n<input type=\"hidden\" name=\"numer\" value=\"17\">"),
              std::string::npos);
}

TEST(StronyHtml, EscapesMarkupAndReplacesWhatIsNotUtf8)
{
    struct Przypadek {
        std::string wejscie, wyjscie;
    };
    // Each byte that is not part of a valid character is replaced on its own: the overlong pair
    // gives two U+FFFD, the surrogate three and the value past the last code point four. A valid
    // four-byte character stays whole. Of the control bytes, zero and escape are shown; the string
    // has its length given because of the zero, and the expected text is split before "b", which
    // would otherwise be read as a hex digit.
    const Przypadek PRZYPADKI[] = {
        {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"},
        {"zażółć", "zażółć"},
        {"\xff", "\xEF\xBF\xBD"},
        {"\xc3", "\xEF\xBF\xBD"},                                                  // cut short
        {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong '/'
        {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a surrogate
        {"\xf4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xf0\x9f\x94\xba", "\xf0\x9f\x94\xba"},
        {std::string("a\0b\x1b", 4),
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
    };
    for (const Przypadek& p : PRZYPADKI)
        EXPECT_EQ(html(p.wejscie), p.wyjscie);
    // The letter is encoded by its UTF-8 bytes, C5 and 82. A blank becomes %20 and not a plus
    // sign, and the slash is encoded too, so a value cannot change the shape of the address it is
    // put into.
    EXPECT_EQ(kod_url("a b&c=ł/"), "a%20b%26c%3D%C5%82%2F");
}

// Each mixed number stacked, its text kept for a copy; nothing else that
// looks like one (a sum, a plain fraction, a decimal, a word's digit) touched.
TEST(StronyHtml, MixedNumbersAreStackedWithTheirTextKept)
{
    // The same number twice: the stacked form, hidden from screen readers by aria-hidden, and the
    // plain text in a span of its own.
    const std::string ULAMEK = "<span class=\"liczba\"><math aria-hidden=\"true\"><mn>9</mn><mfrac><mn>3</mn>"
                               "<mn>13</mn></mfrac></math><span class=\"do-kopii\">9 3/13</span></span>";
    struct Przypadek {
        std::string wejscie, wyjscie;
    };
    // The whole part must stand alone, and the fraction must end where its digits end. So 1.5 3/4,
    // a1 3/4 and 9 3/13/2 stay as they are, while the full stop after 9 3/13 in the sentence does
    // no harm. The last case shows that the text around the number is escaped and the new markup
    // is not.
    const Przypadek PRZYPADKI[] = {
        {"9 3/13", ULAMEK},
        {"hb = 2P / b = 1260/25 = 9 3/13.", "hb = 2P / b = 1260/25 = " + ULAMEK + "."},
        {"15 + 48 = 63", "15 + 48 = 63"},
        {"48/5, 9,6 i 9.6", "48/5, 9,6 i 9.6"},
        {"1.5 3/4 a1 3/4 9 3/ 9 /3 9 3/13/2", "1.5 3/4 a1 3/4 9 3/ 9 /3 9 3/13/2"},
        {"<9 3/13>", "&lt;" + ULAMEK + "&gt;"},
    };
    for (const Przypadek& p : PRZYPADKI)
        EXPECT_EQ(liczby_html(p.wejscie), p.wyjscie) << p.wejscie;
}

// A height that is a mixed number: stacked in the row and in the measures,
// which the triangle's page and the comparison show, its text there too.
TEST(StronyTabela, MixedHeightsAreMathMlWithTheirTextForCopying)
{
    // A copy with the first triangle changed, so the shared catalogue is left alone for the other
    // tests. The double area is 14 * 12 = 168. Divided by 13 it is 12 with 12 left over, so hb is
    // 12 12/13; divided by 15 it is 11 with 3 left over, and 3/15 is reduced to 1/5.
    Katalog k = katalog_testowy();
    k.bok_a1[0] = 5;
    k.bok_a2[0] = 9;
    k.wys_ha[0] = 12;  // b = 13, c = 15, a = 14: hb = 168/13, hc = 56/5
    const KatalogStron strony(k);
    // The piece runs from the whole part to the text for copying, so it ties the stacked number to
    // the text beside it.
    const std::string hb = "<mn>12</mn><mfrac><mn>12</mn><mn>13</mn></mfrac></math><span class=\"do-kopii\">12 12/13";
    const std::string hc = "<mn>11</mn><mfrac><mn>1</mn><mn>5</mn></mfrac></math><span class=\"do-kopii\">11 1/5";
    for (const std::string& html : {strony.wiersze.at(0), strony.miary.at(0)}) {
        EXPECT_NE(html.find(hb), std::string::npos) << html;
        EXPECT_NE(html.find(hc), std::string::npos) << html;
    }
    Zastepstwo z{{}, "", {}, {}};
    // Passes the local catalogue of pages instead of STRONY, so that number 1 is the changed
    // triangle.
    const OdpowiedzStrony o = odpowiedz(strony, z.wykonaj(), "/trojkat", {{"numer", "1"}});
    EXPECT_NE(o.tresc.find(hb), std::string::npos);
}

}  // namespace

namespace {

// The address mixes filters with the sheet's own fields, and each must reach its own place in the
// request. The field zadanie may come more than once, unlike the number fields, and both kinds are
// kept. An empty grupy gives the default, one group, and is not refused.
TEST(StronyArkusz, TheFormsChoicesBecomeTheWorksheetsRequest)
{
    Zastepstwo z{{}, "", {{"arkusz.pdf", "%PDF-1.5 ..."}}, {}};
    const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/arkusz.pdf",
                                        {{"bok", "25"},
                                         {"zadanie", "boki"},
                                         {"prostokatny", "tak"},
                                         {"hb-calkowita", "tak"},
                                         {"zadanie", "pole"},
                                         {"liczba", "8"},
                                         {"grupy", ""},
                                         {"ziarno", "7"},
                                         {"tytul", "Klasa 7b: trójkąty"}});
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.typ, "application/pdf");
    EXPECT_EQ(o.nazwa_pliku, "arkusz.pdf");
    EXPECT_EQ(o.tresc, "%PDF-1.5 ...");
    const auto& a = std::get<ZapytanieArkusza>(z.zapytania.back());
    EXPECT_EQ(a.filtry, (std::vector<Filtr>{{Cecha::bok, 25}, {Cecha::prostokatny, 0}, {Cecha::hb_calkowita, 0}}));
    EXPECT_EQ(a.arkusz.liczba, 8);
    EXPECT_EQ(a.arkusz.grupy, 1);
    EXPECT_EQ(a.arkusz.ziarno, 7);
    EXPECT_EQ(a.arkusz.tytul, "Klasa 7b: trójkąty");
    EXPECT_EQ(a.arkusz.rodzaje, (std::vector<RodzajZadania>{RodzajZadania::boki, RodzajZadania::pole}));
    EXPECT_EQ(a.plik, "arkusz.pdf");
}

// The key is apart by default, named by the page whatever an old address's
// `klucz` sends; at the end of the sheet only when chosen; /klucz.pdf gives
// the key of the same choices, whichever is chosen.
TEST(StronyArkusz, TheKeyApartAsAFileOfItsOwn)
{
    // Both files come back from each request, so the address asked for decides which of them is
    // sent.
    Zastepstwo z{{}, "", {{"arkusz.pdf", "arkusz"}, {"klucz.pdf", "klucz"}}, {}};
    // A copy of the newest request, looked up again at each call; use it right after the page
    // whose request is meant.
    const auto ostatni = [&] { return std::get<ZapytanieArkusza>(z.zapytania.back()); };
    const OdpowiedzStrony bez = odpowiedz(STRONY, z.wykonaj(), "/arkusz.pdf", {{"liczba", "4"}});
    EXPECT_EQ(bez.tresc, "arkusz");
    EXPECT_EQ(ostatni().klucz, "klucz.pdf");
    for (const Parametry& p :
         {Parametry{{"klucz-w-arkuszu", "tak"}}, Parametry{{"klucz-w-arkuszu", "tak"}, {"klucz", "tak"}}}) {
        EXPECT_EQ(odpowiedz(STRONY, z.wykonaj(), "/arkusz.pdf", p).tresc, "arkusz");
        // An empty name means that no separate key is made. Asking for /klucz.pdf with the same
        // choices must bring the name back and turn off the key in the sheet, as the next lines
        // check.
        EXPECT_EQ(ostatni().klucz, "");
        EXPECT_EQ(odpowiedz(STRONY, z.wykonaj(), "/klucz.pdf", p).tresc, "klucz");
        EXPECT_EQ(ostatni().klucz, "klucz.pdf");
        EXPECT_FALSE(ostatni().klucz_w_arkuszu);
    }

    const OdpowiedzStrony arkusz =
        odpowiedz(STRONY, z.wykonaj(), "/arkusz.pdf", {{"liczba", "4"}, {"klucz", "../../etc/passwd"}});
    EXPECT_EQ(arkusz.tresc, "arkusz");
    EXPECT_EQ(ostatni().klucz, "klucz.pdf");

    for (const Parametry& p : {Parametry{{"liczba", "4"}}, Parametry{{"liczba", "4"}, {"klucz", "tak"}}}) {
        const OdpowiedzStrony klucz = odpowiedz(STRONY, z.wykonaj(), "/klucz.pdf", p);
        EXPECT_EQ(klucz.status, 200);
        EXPECT_EQ(klucz.typ, "application/pdf");
        EXPECT_EQ(klucz.nazwa_pliku, "klucz.pdf");
        EXPECT_EQ(klucz.tresc, "klucz");
        EXPECT_EQ(ostatni().klucz, "klucz.pdf");
        EXPECT_EQ(ostatni().arkusz.liczba, 4);
    }

    // The form: the key apart chosen, "at the end" kept when chosen, and the second button.
    const OdpowiedzStrony formularz = odpowiedz(STRONY, z.wykonaj(), "/arkusz", {{"klucz", "tak"}});
    EXPECT_NE(formularz.tresc.find("name=\"klucz-w-arkuszu\" value=\"\" checked"), std::string::npos);
    EXPECT_EQ(formularz.tresc.find("name=\"klucz\""), std::string::npos);
    EXPECT_NE(odpowiedz(STRONY, z.wykonaj(), "/arkusz", {{"klucz-w-arkuszu", "tak"}})
                  .tresc.find("name=\"klucz-w-arkuszu\" value=\"tak\" checked"),
              std::string::npos);
    EXPECT_NE(formularz.tresc.find("formaction=\"/klucz.pdf\""), std::string::npos);
    // Level, groups and unit are choices with today's defaults selected; a
    // value no choice has is refused and marked.
    const auto lista = [](const std::string& strona, const std::string& nazwa) {
        const std::size_t od = strona.find("<select id=\"" + nazwa + "\"");
        return od == std::string::npos ? std::string() : strona.substr(od, strona.find("</select>", od) - od);
    };
    // The defaults expected when the address says nothing about these fields; for the unit it is
    // the empty value, no unit.
    const struct {
        const char* nazwa;
        const char* wybrane;
    } WYBRANE[] = {{"poziom", "2"}, {"grupy", "1"}, {"jednostka", ""}};
    for (const auto& w : WYBRANE)
        EXPECT_NE(lista(formularz.tresc, w.nazwa).find("value=\"" + std::string(w.wybrane) + "\" selected"),
                  std::string::npos)
            << w.nazwa;
    // Only the level is wrong. The unit in capitals is understood, and its choice cm is the one
    // selected when the form comes back.
    const OdpowiedzStrony zly = odpowiedz(STRONY, z.wykonaj(), "/arkusz.pdf", {{"poziom", "7"}, {"jednostka", "CM"}});
    EXPECT_EQ(zly.status, 400);
    EXPECT_NE(lista(zly.tresc, "poziom").find("aria-invalid"), std::string::npos);
    EXPECT_NE(lista(zly.tresc, "jednostka").find("value=\"cm\" selected"), std::string::npos);
    // The class list kept as typed.
    EXPECT_NE(odpowiedz(STRONY, z.wykonaj(), "/arkusz", {{"uczniowie", "Ala <b>\r\nOla"}})
                  .tresc.find(">Ala &lt;b&gt;\r\nOla</textarea>"),
              std::string::npos);
    // The quizzes' buttons, one a format.
    EXPECT_NE(formularz.tresc.find("formaction=\"/arkusz.xml\""), std::string::npos);
    EXPECT_NE(formularz.tresc.find("formaction=\"/arkusz.gift\""), std::string::npos);
    EXPECT_NE(formularz.tresc.find("name=\"skala\""), std::string::npos);
}

// The picture beside the form: the request /arkusz.pdf makes, in format png,
// shown rather than downloaded; the form's img asks for the choices it holds.
TEST(StronyArkusz, ThePictureIsTheSheetsFirstPageOfTheFormsChoices)
{
    Zastepstwo z{{}, "", {{"podglad.png", "PNG"}}, {}};
    const Parametry wybory = {{"bok", "25"}, {"zadanie", "pole"}, {"poziom", "3"}, {"tytul", "7b & 7c"}};
    const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), "/podglad.png", wybory);
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.typ, "image/png");
    EXPECT_EQ(o.nazwa_pliku, "");
    EXPECT_EQ(o.tresc, "PNG");
    // A copy and not a reference, because its format is changed below and another request is added
    // before it is used again.
    ZapytanieArkusza podglad = std::get<ZapytanieArkusza>(z.zapytania.back());
    EXPECT_EQ(podglad.format, FormatArkusza::png);
    odpowiedz(STRONY, z.wykonaj(), "/arkusz.pdf", wybory);
    // With the format made equal, the two requests must be equal as a whole: the picture and the
    // sheet differ in nothing else, so the picture cannot show other choices than those printed.
    podglad.format = FormatArkusza::pdf;
    EXPECT_TRUE(podglad == std::get<ZapytanieArkusza>(z.zapytania.back()));
    // Guards the comparison above: if the equality of requests ignored the format, the line above
    // would prove nothing about it.
    EXPECT_FALSE(zaplanuj(STRONY, "/podglad.png", wybory).zapytania.at(0)
                 == zaplanuj(STRONY, "/arkusz.pdf", wybory).zapytania.at(0));

    struct Przypadek {
        Parametry parametry;
        const char* src;
    };
    // Without choices the address has no question mark. With them the title "7b & 7c" shows both
    // steps: the blank and the ampersand of the value are encoded as %20 and %26, while the
    // ampersands between parameters are written &amp;.
    const Przypadek FORMULARZE[] = {
        {{}, "\"/podglad.png\""},
        {wybory, "\"/podglad.png?bok=25&amp;zadanie=pole&amp;poziom=3&amp;tytul=7b%20%26%207c\""},
    };
    for (const Przypadek& p : FORMULARZE) {
        const std::string strona = odpowiedz(STRONY, z.wykonaj(), "/arkusz", p.parametry).tresc;
        EXPECT_NE(strona.find(std::string("<img src=") + p.src + " alt=\"Podgląd pierwszej strony arkusza"),
                  std::string::npos)
            << strona;
        // Without a script the picture follows the form's choices only when they are sent back to it.
        EXPECT_NE(strona.find("<button type=\"submit\" formaction=\"/arkusz\">"), std::string::npos);
    }
    // A refused field: the form in the page's words, and no picture of a sheet there is not.
    const OdpowiedzStrony zly = odpowiedz(STRONY, z.wykonaj(), "/podglad.png", {{"poziom", "7"}});
    EXPECT_EQ(zly.status, 400);
    EXPECT_EQ(zly.typ, "text/html; charset=utf-8");
    EXPECT_NE(zly.tresc.find("aria-invalid"), std::string::npos);
    EXPECT_EQ(zly.tresc.find("<img"), std::string::npos);
}

TEST(StronyArkusz, AFaultGivesTheFormBackWithTheLineAndTheChoices)
{
    // This Blad has no words for the page, so its line is what the form must show. It refuses each
    // request, so the fault comes after the fields have been accepted.
    const Wykonaj odmowa = [](const Zapytanie&) -> Wynik {
        throw Blad{KOD_ARGUMENTOW, "Filtry spelnia tylko 3 rozne trojkaty, arkusz potrzebuje 6"};
    };
    const OdpowiedzStrony o =
        odpowiedz(STRONY, odmowa, "/arkusz.pdf", {{"bok", "5"}, {"zadanie", "trapez"}, {"tytul", "<b>"}});
    EXPECT_EQ(o.status, 400);
    EXPECT_NE(o.tresc.find("Filtry spelnia tylko 3 rozne trojkaty"), std::string::npos);
    // After a fault nothing typed may be lost: the kind of task is still ticked, and the title is
    // back in its field, escaped.
    EXPECT_NE(o.tresc.find("name=\"zadanie\" value=\"trapez\" checked"), std::string::npos);
    EXPECT_NE(o.tresc.find("value=\"&lt;b&gt;\""), std::string::npos);

    // The output file and the catalogue are never the request's to name.
    for (const char* nazwa : {"o", "-o", "plik", "dane", "katalog"}) {
        SCOPED_TRACE(nazwa);
        EXPECT_EQ(odpowiedz(STRONY, odmowa, "/arkusz.pdf", {{nazwa, "/tmp/x.pdf"}}).status, 400);
    }
}

}  // namespace

namespace {

// A form is read in one pass: each refused field is told in its own
// sentence and marked, whichever form it is on; once only the first was said.
TEST(StronyBledy, EveryRefusedFieldIsToldInItsOwnWords)
{
    struct Przypadek {
        const char* sciezka;
        Parametry parametry;
        std::vector<std::string> zdania;
        std::vector<std::string> oznaczone;
    };
    const Przypadek PRZYPADKI[] = {
        {"/arkusz.pdf",
         {{"liczba", "41"}, {"bok", "x"}, {"punkty", "0"}, {"jednostka", "km"}, {"grupy", "2"}},
         {"Pole „Zadań w grupie (1 do 40)” przyjmuje liczbę całkowitą od 1 do 40, a wpisano „41”.",
          "Pole „Jeden z boków a, b, c równy” przyjmuje liczbę całkowitą, a wpisano „x”.",
          "Pole „Punkty za zadanie (1 do 20)” przyjmuje liczbę całkowitą od 1 do 20, a wpisano „0”.",
          "Pole „Jednostka” przyjmuje cm, mm, dm albo m (puste: bez jednostki), a "
          "wpisano „km”."},
         {"bok", "liczba", "punkty", "jednostka"}},
        {"/arkusz.pdf",
         {{"ziarno", "-1"}, {"zadanie", "kąty"}},
         {"Pole „Ziarno (ten sam numer, ten sam arkusz)” przyjmuje liczbę całkowitą od 0 do 2147483647, a wpisano "
          "„-1”.",
          "Rodzaje zadań to tylko pola do zaznaczenia na formularzu; adres podał „kąty”."},
         {"ziarno"}},
        {"/",
         {{"bok-od", "x"}, {"obwod", "1.5"}, {"numer", "0"}},
         {"Pole „Każdy bok co najmniej” przyjmuje liczbę całkowitą, a wpisano „x”.",
          "Pole „Obwód równy” przyjmuje liczbę całkowitą, a wpisano „1.5”.",
          "Pole „Przejdź do numeru” przyjmuje numer trójkąta od 1 do 973, a wpisano „0”."},
         {"obwod", "bok-od"}},
        {"/trojkat",
         {{"numer", "5"}, {"g1", "a"}, {"g3", "b"}},
         {"Pole „G1 (różnoramienny)” przyjmuje liczbę całkowitą (długość górnej podstawy), a wpisano „a”.",
          "Podaj wszystkie trzy górne podstawy: pole „G2 (prostokątny, ramię z lewej)” jest puste.",
          "Pole „G3 (prostokątny, ramię z prawej)” przyjmuje liczbę całkowitą (długość górnej podstawy), a wpisano "
          "„b”."},
         {}},
    };
    // Matches a paragraph only with exactly these attributes and takes its text up to the next
    // tag, so each fault is expected in a paragraph of its own.
    static const std::regex ZDANIE(R"re(<p class="blad" role="alert">([^<]*)</p>)re");
    static const std::regex ODRZUCONE(R"re(name="([a-z-]+)"[^>]* aria-invalid="true")re");
    for (const Przypadek& p : PRZYPADKI) {
        // Uses the first parameter's name to tell the cases apart, so each case here needs at
        // least one parameter.
        SCOPED_TRACE(p.sciezka + std::string(" ") + p.parametry.front().first);
        Zastepstwo z{od_do(1, 973), "", {}, {}};
        const OdpowiedzStrony o = odpowiedz(STRONY, z.wykonaj(), p.sciezka, p.parametry);
        EXPECT_EQ(o.status, 400);
        std::vector<std::string> zdania;
        for (auto it = std::sregex_iterator(o.tresc.begin(), o.tresc.end(), ZDANIE); it != std::sregex_iterator(); ++it)
            zdania.push_back((*it)[1]);
        // Compares whole lists: a field told twice, left out or told in another order fails.
        EXPECT_EQ(zdania, p.zdania);
        std::vector<std::string> oznaczone;
        for (auto it = std::sregex_iterator(o.tresc.begin(), o.tresc.end(), ODRZUCONE); it != std::sregex_iterator();
             ++it)
            oznaczone.push_back((*it)[1]);
        EXPECT_EQ(oznaczone, p.oznaczone);
        // Nothing is made of a form with a refused field.
        EXPECT_TRUE(z.zapytania.empty() || std::holds_alternative<ZapytanieRysunku>(z.zapytania.front()));
    }
}

// The page is decided before anything is made: which requests it needs, in
// order, whether making them is heavy, and whether it is a page someone is
// looking at (which goes before the downloads) or a download.
TEST(StronyPlan, EachPageNamesItsRequestsBeforeAnythingIsMade)
{
    struct Przypadek {
        const char* sciezka;
        Parametry parametry;
        std::vector<Rodzaj> zapytania;
        // True also for a refused download or an unknown ending: what is sent then is a page with
        // a message. It is false only for the cases where a file or a picture is really made.
        bool strona;
    };
    // On the triangle's page the figure is drawn in any case once the number is good, and the two
    // small forms are judged separately: with drugi=x and three good bases only the save for the
    // second triangle is left out, so one drawing and one save remain. A bad number of the
    // triangle itself leaves nothing to ask for.
    const Przypadek PRZYPADKI[] = {
        {"/", {}, {Rodzaj::szukaj}, true},
        {"/", {{"bok", "x"}}, {}, true},  // refused before the search
        {"/trojkat", {{"numer", "5"}}, {Rodzaj::rysuj}, true},
        {"/trojkat", {{"numer", "5"}, {"drugi", "7"}}, {Rodzaj::rysuj, Rodzaj::zapisz}, true},
        {"/trojkat",
         {{"numer", "5"}, {"drugi", "7"}, {"g1", "1"}, {"g2", "2"}, {"g3", "3"}},
         {Rodzaj::rysuj, Rodzaj::zapisz, Rodzaj::zapisz},
         true},
        {"/trojkat",
         {{"numer", "5"}, {"drugi", "x"}, {"g1", "1"}, {"g2", "2"}, {"g3", "3"}},
         {Rodzaj::rysuj, Rodzaj::zapisz},
         true},
        {"/trojkat", {{"numer", "974"}}, {}, true},
        {"/pobierz/trojkat_5.svg", {{"numer", "5"}}, {Rodzaj::rysuj}, false},
        {"/pobierz/trojkat_5.exe", {{"numer", "5"}}, {}, true},
        {"/porownanie", {{"numer", "5"}, {"numer2", "17"}}, {Rodzaj::rysuj, Rodzaj::rysuj}, true},
        {"/porownanie", {{"numer", "5"}, {"numer2", "5"}}, {}, true},
        {"/arkusz", {{"liczba", "41"}}, {}, true},
        {"/arkusz.pdf", {{"liczba", "12"}}, {Rodzaj::arkusz}, false},
        {"/klucz.pdf", {}, {Rodzaj::arkusz}, false},
        {"/podglad.png", {{"liczba", "12"}}, {Rodzaj::arkusz}, false},
        {"/podglad.png", {{"liczba", "41"}}, {}, true},
        {"/arkusz.pdf", {{"liczba", "41"}}, {}, true},
        {"/styl.css", {}, {}, true},
        {"/nie", {}, {}, true},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.sciezka + (p.parametry.empty() ? "" : " " + p.parametry.back().first));
        const Plan plan = zaplanuj(STRONY, p.sciezka, p.parametry);
        std::vector<Rodzaj> rodzaje;
        for (const Zapytanie& z : plan.zapytania)
            rodzaje.push_back(rodzaj_zapytania(z));
        EXPECT_EQ(rodzaje, p.zapytania);
        EXPECT_EQ(plan.strona, p.strona);
        // In these cases everything but a search counts as heavy: drawings, saves and worksheets.
        for (const Zapytanie& z : plan.zapytania)
            EXPECT_EQ(ciezkie(z), rodzaj_zapytania(z) != Rodzaj::szukaj);
        // The page made from the plan is the one odpowiedz gives.
        Zastepstwo z{od_do(1, 973), "", {{"trojkat_5.svg", "<svg/>"}, {"arkusz.pdf", "A"}, {"klucz.pdf", "K"}}, {}};
        std::vector<Wykonane> wyniki;
        // The plan does not run anything itself. The requests are run here in the plan's order,
        // and the results are handed over in that same order, one for each request.
        for (const Zapytanie& q : plan.zapytania)
            wyniki.push_back(wykonane(z.wykonaj(), q));
        const OdpowiedzStrony o = plan.odpowiedz(wyniki);
        const OdpowiedzStrony takze = odpowiedz(STRONY, z.wykonaj(), p.sciezka, p.parametry);
        EXPECT_EQ(o.status, takze.status);
        // Written with EXPECT_TRUE, so a difference does not print two whole pages.
        EXPECT_TRUE(o.tresc == takze.tresc);
    }
}

}  // namespace
