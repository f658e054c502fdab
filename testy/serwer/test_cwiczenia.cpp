// The practice pages as values, on the real catalogue with a stand-in for
// the drawing: for every kind the right answer is "Dobrze", each typical
// mistake is named in the key's words, any other value gets the formula and
// the solution's link; the spellings of one number; what is no number (400,
// in the pupil's words, shown safely); the refused parameters, each told.
#include "arkusz/arkusz.h"
#include "serwer/serwer.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Built from the shared catalogue on the first call and handed out by const reference after that,
// so every test here reads the same pages and none can change them for the next.
const KatalogStron& strony()
{
    static const KatalogStron s(wspolne::katalog());
    return s;
}

// Stands in for the drawing: it notes each request and answers with one fixed SVG, so a test can
// check both what was asked for and that the figure reached the page (by its id, figura).
struct Rysowanie {
    std::vector<Zapytanie> zapytania;
    // The function returned holds `this`, so the Rysowanie must outlive it and stay where it is;
    // each call adds to the same zapytania.
    Wykonaj wykonaj()
    {
        return [this](const Zapytanie& z) {
            zapytania.push_back(z);
            Wynik w;
            w.pliki.push_back({"zadanie.svg", "<svg id=\"figura\"></svg>\n"});
            return w;
        };
    }
};

// Asks /cwiczenie for a page. Pass r to look at the drawing requests afterwards; without it they
// go to a recorder that lives just long enough for the call.
OdpowiedzStrony cwiczenie(const Parametry& p, Rysowanie* r = nullptr)
{
    Rysowanie wlasne;
    return odpowiedz(strony(), (r ? r : &wlasne)->wykonaj(), "/cwiczenie", p);
}

// Takes the index tags out, so that h<sub>a</sub> on the page can be compared with the plain ha
// that the expected sentences are built from.
std::string bez_indeksow(std::string t)
{
    // Each search starts again from the beginning of the shortened text, and ends once no such tag
    // is left.
    for (const std::string znacznik : {"<sub>", "</sub>"})
        for (std::size_t p = t.find(znacznik); p != std::string::npos; p = t.find(znacznik))
            t.erase(p, znacznik.size());
    return t;
}

// Counts the places where co begins. The search moves on by one character, so overlapping ones
// count too: "aa" is in "aaa" twice.
std::size_t ile(const std::string& t, const std::string& co)
{
    std::size_t n = 0;
    for (std::size_t p = t.find(co); p != std::string::npos; p = t.find(co, p + 1))
        ++n;
    return n;
}

// The parameters as one line for a failure's trace. Each value is cut at 40 bytes, as some cases
// type thousands of characters.
std::string slad(const Parametry& p)
{
    std::string t;
    for (const auto& [n, w] : p)
        t += "&" + n + "=" + w.substr(0, 40);
    return t;
}

// A number as a pupil could type it: 12 for 12/1, 48/5 for 48/5. Nothing is reduced, so the
// numerator and denominator show as they are held.
std::string liczba(const Dokladna& d)
{
    return d.mianownik == 1 ? std::to_string(d.licznik) : std::to_string(d.licznik) + "/" + std::to_string(d.mianownik);
}

// A task beside the address that should lead the page to the same one. The tests compare the two,
// so all three fields must come from one kind, level and seed.
struct Cwiczenie {
    Parametry adres;
    Zadanie z;
    std::vector<WartoscPytana> wartosci;
};

Cwiczenie cwiczenie_nr(int rodzaj, int poziom, int ziarno)
{
    const auto r = static_cast<RodzajZadania>(rodzaj);
    Cwiczenie c;
    c.adres = {{"rodzaj", nazwa_rodzaju(r)}, {"poziom", std::to_string(poziom)}, {"ziarno", std::to_string(ziarno)}};
    // Made by calling the task generator directly, with the same three values as in adres: the
    // page has to arrive at this task by itself from the address alone.
    c.z = zadanie_cwiczenia(wspolne::katalog(), r, poziom, ziarno);
    c.wartosci = wartosci_pytane(c.z);
    return c;
}

// Every value right, but `ktora` typed as `wpisane`.
Parametry z_odpowiedziami(const Cwiczenie& c, std::size_t ktora = SIZE_MAX, const std::string& wpisane = "")
{
    Parametry p = c.adres;
    // An index picks the field to get wrong. The default SIZE_MAX matches none, so every field
    // then gets its own right text.
    for (std::size_t i = 0; i < c.wartosci.size(); ++i)
        p.emplace_back(c.wartosci[i].nazwa, i == ktora ? wpisane : c.wartosci[i].tekst);
    return p;
}

TEST(StronyCwiczenia, EveryKindJudgesRightMistakenAndOtherValues)
{
    for (int rodzaj = 0; rodzaj < RODZAJOW_ZADAN; ++rodzaj) {
        for (int ziarno = 0; ziarno < 6; ++ziarno) {
            // Six seeds go through the levels twice: ziarno 0 to 5 gives levels 1, 2, 3, 1, 2, 3
            // with seeds 1, 8, 15, 22, 29, 36.
            const Cwiczenie c = cwiczenie_nr(rodzaj, 1 + ziarno % 3, ziarno * 7 + 1);
            SCOPED_TRACE(slad(c.adres));
            Rysowanie r;
            const OdpowiedzStrony dobre = cwiczenie(z_odpowiedziami(c), &r);
            ASSERT_EQ(dobre.status, 200) << dobre.tresc;
            // One mark for each field. The heading checked next has the same word inside h2, not
            // strong, so it is not counted here.
            EXPECT_EQ(ile(dobre.tresc, "<strong>Dobrze</strong>"), c.wartosci.size());
            EXPECT_NE(dobre.tresc.find("<h2>Dobrze</h2>"), std::string::npos);
            // With every value right the solution comes without being asked for; the address has
            // no rozwiazanie.
            EXPECT_NE(dobre.tresc.find("<h2>Rozwiązanie</h2>"), std::string::npos);
            EXPECT_NE(dobre.tresc.find("<svg id=\"figura\">"), std::string::npos);
            // The figure is the task's, drawn for the screen: the one request.
            ASSERT_EQ(r.zapytania.size(), 1U);
            const auto& rys = std::get<ZapytanieRysunku>(r.zapytania[0]);
            EXPECT_TRUE(rys.na_ekran);
            EXPECT_EQ(rys.zadanie, rodzaj);
            EXPECT_EQ(std::get<JedenTrojkat>(rys.co).numer, c.z.numer);
            EXPECT_EQ(rys.wariant.gorna, c.z.gorna);
            EXPECT_EQ(rys.wariant.bok, c.z.bok);
            // Counted over all the fields of one task: a single field may have no typical mistake,
            // but the task as a whole must have some.
            std::size_t nazwanych = 0;
            for (std::size_t i = 0; i < c.wartosci.size(); ++i) {
                const WartoscPytana& w = c.wartosci[i];
                for (const PomylkaWartosci& p : w.pomylki) {
                    // The mistake goes into field i alone and the others stay right, so whatever
                    // the page says about a mistake is about this field.
                    const OdpowiedzStrony o = cwiczenie(z_odpowiedziami(c, i, liczba(p.wartosc)));
                    const std::string t = bez_indeksow(o.tresc);
                    EXPECT_EQ(o.status, 200);
                    EXPECT_NE(t.find("Typowy błąd</strong>: " + w.nazwa + " = „" + liczba(p.wartosc) + "” to " + p.opis
                                     + ". Jak poprawić: policz ze wzoru " + w.wzor),
                              std::string::npos)
                        << p.opis << "\n"
                        << t;
                    EXPECT_EQ(ile(o.tresc, "<strong>Dobrze</strong>"), c.wartosci.size() - 1) << "each field alone";
                    ++nazwanych;
                }
                // Off by a seventh: no mistake gives it.
                const Dokladna inna{w.wartosc.licznik * 7 + w.wartosc.mianownik, w.wartosc.mianownik * 7};
                // inna is the right value plus 1/7: 48/5 becomes (48*7+5)/(5*7) = 341/35. The page
                // must show it as typed, not reduced.
                const OdpowiedzStrony o = cwiczenie(z_odpowiedziami(c, i, liczba(inna)));
                const std::string t = bez_indeksow(o.tresc);
                EXPECT_EQ(o.status, 200);
                EXPECT_NE(
                    t.find("Jeszcze nie</strong>: " + w.nazwa + " = „" + liczba(inna) + "”. Wskazówka: " + w.wzor),
                    std::string::npos)
                    << t;
                EXPECT_NE(o.tresc.find("&amp;rozwiazanie=1\">Rozwiązanie</a>"), std::string::npos);
                // After a wrong value the solution is only linked, so the pupil can try again
                // before seeing it.
                EXPECT_EQ(o.tresc.find("<h2>Rozwiązanie</h2>"), std::string::npos);
                EXPECT_EQ(o.tresc.find("Typowy błąd"), std::string::npos);
            }
            EXPECT_GT(nazwanych, 0U) << "every kind has its mistakes";
        }
    }
}

// 9 3/5, 48/5, 9.6 and 9,6 are one number, and so is each value's every spelling.
TEST(StronyCwiczenia, EverySpellingOfTheRightNumberIsRight)
{
    int ziarno = 0;
    Cwiczenie c;
    // A height of a finite decimal's fraction: all four spellings apply.
    for (;; ++ziarno) {
        // Bounds the search: if no seed gives a fitting height the test fails instead of looping
        // for ever.
        ASSERT_LT(ziarno, 2000);
        c = cwiczenie_nr(static_cast<int>(RodzajZadania::wysokosc_z_pola), 3, ziarno);
        std::int64_t m = c.wartosci[0].wartosc.mianownik;
        // Divides out the 2s and 5s. A fraction in lowest terms is a finite decimal when nothing
        // else is left: 20 goes 10, 5, 1, while 6 stops at 3.
        while (m % 2 == 0 || m % 5 == 0)
            m /= m % 2 == 0 ? 2 : 5;
        // A whole height is passed over as well, since it has no fraction to spell.
        if (c.wartosci[0].wartosc.mianownik > 1 && m == 1)
            break;
    }
    const Dokladna d = c.wartosci[0].wartosc;
    std::int64_t potega = 1, miejsc = 0;
    // Finds the least power of ten the denominator divides, and its number of places: for 4, 10
    // fails and 100 fits, so two places. It ends only because the search above left a denominator
    // made of 2s and 5s.
    while (potega % d.mianownik != 0) {
        potega *= 10;
        ++miejsc;
    }
    // The parts of the mixed number: 48/5 is 9 whole and 3 left over. The remainder over the
    // denominator then becomes decimal digits: 3 * (10/5) = 6, so 9.6.
    const std::int64_t cale = d.licznik / d.mianownik, reszta = d.licznik % d.mianownik;
    std::string ulamek = std::to_string(reszta * (potega / d.mianownik));
    // Puts back leading zeros: 1/20 gives 1 * (100/20) = 5 with two places, so "05"; without them
    // it would read as .5. The remainder is below the denominator, so the digits never outnumber
    // the places and the subtraction cannot wrap.
    ulamek.insert(0, static_cast<std::size_t>(miejsc) - ulamek.size(), '0');
    // Besides the four spellings: the page's own text, a fraction not in lowest terms (144/15 for
    // 48/5), a trailing zero, and spaces or a tab around the number.
    const std::string wyniki[] = {
        c.wartosci[0].tekst,
        std::to_string(cale) + " " + std::to_string(reszta) + "/" + std::to_string(d.mianownik),
        liczba(d),
        std::to_string(d.licznik * 3) + "/" + std::to_string(d.mianownik * 3),
        std::to_string(cale) + "." + ulamek,
        std::to_string(cale) + "," + ulamek,
        "  " + std::to_string(cale) + "," + ulamek + "0  ",
        "\t" + liczba(d) + " ",
    };
    for (const std::string& w : wyniki) {
        SCOPED_TRACE("„" + w + "”");
        const OdpowiedzStrony o = cwiczenie(z_odpowiedziami(c, 0, w));
        EXPECT_EQ(o.status, 200);
        // Exactly one mark, so this kind of task must ask for a single value.
        EXPECT_EQ(ile(o.tresc, "<strong>Dobrze</strong>"), 1U) << o.tresc;
    }
}

// A field that holds no number: 400, said in the pupil's words with what was
// typed (escaped), the field marked; the other fields still judged.
TEST(StronyCwiczenia, WhatIsNoNumberIsToldInThePupilsWords)
{
    const Cwiczenie c = cwiczenie_nr(static_cast<int>(RodzajZadania::boki), 1, 4);
    // The cases below rely on this: b is field 0 and gets the bad text, c is the other and stays
    // right.
    ASSERT_EQ(c.wartosci.size(), 2U);
    // The cases cover markup and both quotes, which must come out escaped; blanks alone, which
    // count as empty; 20 digits, more than a signed 64-bit number holds; and two bytes that are
    // not UTF-8, each shown as the replacement character U+FFFD.
    const struct {
        std::string wpisane;
        std::string zdanie;
    } PRZYPADKI[] = {
        {"trzynaście", "b: wpisano „trzynaście”, a to nie jest liczba."},
        {"<b>13</b>", "b: wpisano „&lt;b&gt;13&lt;/b&gt;”, a to nie jest liczba."},
        {"13'\"", "b: wpisano „13&#39;&quot;”, a to nie jest liczba."},
        {"", "b: pole jest puste."},
        {"   ", "b: pole jest puste."},
        {"12345678901234567890", "b: wpisano „12345678901234567890”, a to za długa liczba"},
        {std::string(3000, '9'), "a to za długa liczba"},
        {"\xff\xfe", "b: wpisano „\xef\xbf\xbd\xef\xbf\xbd”"},
    };
    for (const auto& p : PRZYPADKI) {
        SCOPED_TRACE(p.wpisane.substr(0, 40));
        const OdpowiedzStrony o = cwiczenie(z_odpowiedziami(c, 0, p.wpisane));
        EXPECT_EQ(o.status, 400);
        EXPECT_NE(o.tresc.find(p.zdanie), std::string::npos) << o.tresc;
        // The attributes are matched in this very order, so a change to the field's markup has to
        // be made here too.
        EXPECT_NE(
            o.tresc.find("name=\"b\" inputmode=\"decimal\" autocomplete=\"off\" size=\"10\" aria-invalid=\"true\""),
            std::string::npos);
        // Typed markup must never reach the page raw. This also means the page itself cannot use
        // the b tag.
        EXPECT_EQ(o.tresc.find("<b>"), std::string::npos);
        EXPECT_EQ(ile(o.tresc, "<strong>Dobrze</strong>"), 1U) << "c still judged";
    }
}

// Every refused parameter told, nothing made; a value the task does not ask is refused too.
TEST(StronyCwiczenia, BadParametersAre400EachOneSaid)
{
    // The first case has four faults at once and expects all four sentences: the page must not
    // stop at the first.
    const struct {
        Parametry p;
        std::vector<std::string> zdania;
    } PRZYPADKI[] = {
        {{{"rodzaj", "pol"}, {"poziom", "7"}, {"ziarno", "-1"}, {"numer", "974"}},
         {"Nie ma rodzaju zadania „pol”; są: boki, obwod, pole,", "Nie ma poziomu „7”; poziomy to 1, 2 i 3.",
          "Ziarno „-1” jest poza zakresem: od 0 do 2147483647.", "Pole „numer” przyjmuje numer trójkąta od 1 do 973"}},
        {{}, {"Podaj rodzaj zadania w adresie"}},
        {{{"rodzaj", "pole"}, {"ziarno", "2147483648"}}, {"Ziarno „2147483648” jest poza zakresem"}},
        {{{"rodzaj", "pole"}, {"ziarno", "1x"}}, {"Ziarno „1x”"}},
        {{{"rodzaj", "pole"}, {"poziom", "1.0"}}, {"Nie ma poziomu „1.0”"}},
        {{{"rodzaj", "pole"}, {"rozwiazanie", "tak"}}, {"Parametr „rozwiazanie” przyjmuje tylko 1"}},
        {{{"rodzaj", "pole"}, {"b", "3"}, {"L", ""}}, {"To zadanie nie pyta o „b”.", "To zadanie nie pyta o „L”."}},
        {{{"rodzaj", "pole"}, {"rodzaj", "pole"}}, {"Parametr „rodzaj” podano w adresie więcej niż raz."}},
        {{{"rodzaj", "pole"}, {"P", "1"}, {"P", "2"}}, {"Parametr „P” podano w adresie więcej niż raz."}},
        {{{"rodzaj", "pole"}, {"skrypt", "1"}}, {"Ta strona nie zna parametru „skrypt” w adresie."}},
        {{{"rodzaj", "<i>"}}, {"Nie ma rodzaju zadania „&lt;i&gt;”"}},
        // The exam's closed kinds are the sheet's: said so, not "no such kind".
        {{{"rodzaj", "dopasowanie"}}, {"Zadania „dopasowanie” są tylko na arkuszu (/arkusz), nie w ćwiczeniach;"}},
    };
    for (const auto& p : PRZYPADKI) {
        SCOPED_TRACE(slad(p.p));
        Rysowanie r;
        const OdpowiedzStrony o = cwiczenie(p.p, &r);
        EXPECT_EQ(o.status, 400);
        for (const std::string& z : p.zdania)
            EXPECT_NE(o.tresc.find(z), std::string::npos) << z << "\n" << o.tresc;
        // The refusal has to come before any drawing is asked for.
        EXPECT_TRUE(r.zapytania.empty());
    }
    // With the kind that makes 71 parameters in one address.
    Parametry duzo = {{"rodzaj", "pole"}};
    for (int i = 0; i < 70; ++i)
        duzo.emplace_back("P", "1");
    EXPECT_EQ(cwiczenie(duzo).status, 400);
}

// The solution on asking, the next seed and the way back; the same address
// the same page; a chosen triangle kept in every link.
TEST(StronyCwiczenia, SolutionNextTaskAndTheChoice)
{
    Cwiczenie c = cwiczenie_nr(static_cast<int>(RodzajZadania::obwod), 2, 41);
    Parametry p = c.adres;
    // Asked for with no answer typed at all: the parameter alone must bring the solution.
    p.emplace_back("rozwiazanie", "1");
    const OdpowiedzStrony o = cwiczenie(p);
    EXPECT_EQ(o.status, 200);
    for (const std::string& krok : c.z.rozwiazanie)
        EXPECT_NE(bez_indeksow(o.tresc).find("<li>" + krok + "</li>"), std::string::npos) << krok;
    EXPECT_NE(o.tresc.find("<p>Odpowiedź: " + odpowiedzi_tekst(c.z) + "</p>"), std::string::npos);
    // The next task is the same kind and level with seed 41 + 1. The ampersands are written as
    // entities, as the address stands in an attribute.
    EXPECT_NE(o.tresc.find("href=\"/cwiczenie?rodzaj=obwod&amp;poziom=2&amp;ziarno=42\" rel=\"next\""),
              std::string::npos);
    EXPECT_NE(o.tresc.find("href=\"/cwiczenia\""), std::string::npos);
    // The second request must give the same text, so nothing in the page may depend on the time or
    // on earlier requests.
    EXPECT_EQ(cwiczenie(p).tresc, o.tresc);
    EXPECT_EQ(o.tresc.find("<script"), std::string::npos);

    // The largest 32-bit seed: one more would overflow, so the next link starts again from 0. No
    // level is given either, and the page must still answer.
    const OdpowiedzStrony na57 = cwiczenie({{"rodzaj", "trapez"}, {"ziarno", "2147483647"}, {"numer", "57"}});
    EXPECT_EQ(na57.status, 200);
    EXPECT_NE(na57.tresc.find("Trójkąt nr 57,"), std::string::npos);
    // The form needs the triangle as a hidden field: sending a form by GET replaces the address's
    // query with the form's own fields, so the choice would be lost.
    EXPECT_NE(na57.tresc.find("<input type=\"hidden\" name=\"numer\" value=\"57\">"), std::string::npos);
    EXPECT_NE(na57.tresc.find("ziarno=0&amp;numer=57\" rel=\"next\""), std::string::npos) << "past the last seed, 0";
    EXPECT_NE(na57.tresc.find("href=\"/cwiczenia?numer=57\""), std::string::npos);
}

TEST(StronyCwiczenia, TheChoiceLinksEveryKindAtEveryLevel)
{
    Rysowanie r;
    const OdpowiedzStrony o = odpowiedz(strony(), r.wykonaj(), "/cwiczenia", {});
    EXPECT_EQ(o.status, 200);
    for (int rodzaj = 0; rodzaj < RODZAJOW_ZADAN; ++rodzaj) {
        const auto k = static_cast<RodzajZadania>(rodzaj);
        // The label is looked for in its escaped form, as the page writes it.
        EXPECT_NE(o.tresc.find(html(etykieta_rodzaju(k))), std::string::npos);
        for (int poziom = 1; poziom <= NAJWYZSZY_POZIOM; ++poziom)
            EXPECT_NE(o.tresc.find(std::string("href=\"/cwiczenie?rodzaj=") + nazwa_rodzaju(k)
                                   + "&amp;poziom=" + std::to_string(poziom) + "&amp;ziarno=1\""),
                      std::string::npos);
    }
    const OdpowiedzStrony na = odpowiedz(strony(), r.wykonaj(), "/cwiczenia", {{"numer", "57"}});
    // One link for each kind at each level, no more. The closing quote in the searched text
    // requires numer to be the last parameter.
    EXPECT_EQ(ile(na.tresc, "&amp;numer=57\""), static_cast<std::size_t>(RODZAJOW_ZADAN * NAJWYZSZY_POZIOM));
    const OdpowiedzStrony zle = odpowiedz(strony(), r.wykonaj(), "/cwiczenia", {{"numer", "x"}, {"inny", "1"}});
    EXPECT_EQ(zle.status, 400);
    // Covers the three requests above, which share one recorder; it has to stay before the
    // /trojkat request, which uses the same one.
    EXPECT_TRUE(r.zapytania.empty());
    const OdpowiedzStrony trojkat = odpowiedz(strony(), r.wykonaj(), "/trojkat", {{"numer", "57"}});
    // The way in from a triangle's own page carries its number along.
    EXPECT_NE(trojkat.tresc.find("<a href=\"/cwiczenia?numer=57\">"), std::string::npos);
}

}  // namespace
