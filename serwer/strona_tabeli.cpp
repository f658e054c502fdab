// The catalogue's table: its rows made once, the filter form, the jump to a
// number and the paging, all from one search.
#include "serwer/strona.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string formularz_filtrow(const Parametry& filtry, const std::vector<std::string>& odrzucone, Jezyk j)
{
    // The names in odrzucone are passed on so that the refused fields can be told apart; the form
    // sends neither a page nor a number to jump to, so a new search opens on its first page.
    const std::string rubryki = rubryki_filtrow(filtry, "f-", odrzucone, j);
    return "<form method=\"get\" action=\"/\" class=\"filtry\">\n<fieldset><legend>" + std::string(tr_w(j, "Filtry"))
        + "</legend>\n" + rubryki + "<button type=\"submit\">" + tr_w(j, "Szukaj") + "</button> <a href=\"/\">"
        + tr_w(j, "Wszystkie trójkąty") + "</a>\n</fieldset>\n</form>\n";
}

// Gives the cells and the closing tr but no opening one: wiersze_tabeli adds that, as only it
// knows which row is pointed at. The order of cells must match the header written there. No words
// occur here, so one row serves every language.
std::string komorki_wiersza(const Miary& m, int numer)
{
    const auto k = [](const std::string& t) { return "<td>" + liczby_html(t) + "</td>"; };
    const auto n = [&](int v) { return k(std::to_string(v)); };
    return "<td><a href=\"/trojkat?numer=" + std::to_string(numer) + "\">" + std::to_string(numer) + "</a></td>"
        + n(m.bok_a1) + n(m.bok_a2) + n(m.wys_ha) + n(m.bok_a) + n(m.bok_b) + n(m.bok_c) + k(ulamek_tekst(m.hb))
        + k(ulamek_tekst(m.hc)) + n(m.obwod) + k(pole_dokladnie(m)) + "</tr>\n";
}

std::string miary_html(const Miary& m, Jezyk j = Jezyk::pl)
{
    // The label goes in as it stands, while the value passes through liczby_html; labels must
    // therefore be ready for HTML.
    const auto w = [](const char* nazwa, const std::string& wartosc) {
        return "<tr><th scope=\"row\">" + std::string(nazwa) + "</th><td>" + liczby_html(wartosc) + "</td></tr>\n";
    };
    const auto t = [](int v) { return std::to_string(v); };
    return "<table class=\"miary\">\n" + w("a = a1 + a2", t(m.bok_a1) + " + " + t(m.bok_a2) + " = " + t(m.bok_a))
        + w("b", t(m.bok_b)) + w("c", t(m.bok_c)) + w("ha", t(m.wys_ha)) + w("hb", ulamek_tekst(m.hb))
        + w("hc", ulamek_tekst(m.hc)) + w(tr_w(j, "L (obwód)"), t(m.obwod)) + w(tr_w(j, "P (pole)"), pole_dokladnie(m))
        + "</table>\n";
}

std::string stronicowanie(const Parametry& filtry, int strona, int stron, Jezyk j)
{
    // Each link works on its own copy of the filters and appends its page, so following it repeats
    // the same search. Page 2 of 3 links to 1, 1, 3 and 3; page 1 of 1 shows only the text
    // between.
    const auto odnosnik = [&](int s, const char* tekst, const char* rel) {
        Parametry p = filtry;
        p.emplace_back("strona", std::to_string(s));
        return "<a href=\"/" + html(zapytanie_adresu(p)) + "\" rel=\"" + rel + "\">" + tekst + "</a>";
    };
    std::string wynik = "<nav class=\"strony\" aria-label=\"" + std::string(tr_w(j, "Strony")) + "\">\n";
    if (strona > 1)
        wynik += odnosnik(1, tr_w(j, "« pierwsza"), "first") + " "
            + odnosnik(strona - 1, tr_w(j, "‹ poprzednia"), "prev") + "\n";
    wynik += "<span>" + wstaw(tr_w(j, "Strona %s z %s"), {std::to_string(strona), std::to_string(stron)}) + "</span>\n";
    if (strona < stron)
        wynik += odnosnik(strona + 1, tr_w(j, "następna ›"), "next") + " "
            + odnosnik(stron, tr_w(j, "ostatnia »"), "last") + "\n";
    return wynik + "</nav>\n";
}

// Only marked for translation here; tr_w turns it into the request's language at each use, both as
// the form's label and in the sentence about a badly typed number.
const char* const ETYKIETA_SKOKU = N_("Przejdź do numeru");

std::string formularz_skoku(const Parametry& filtry, const std::string& numer, Jezyk j)
{
    // The filters travel as hidden fields, so the jump stays within the current search; the typed
    // text is escaped before it is put back.
    return "<form method=\"get\" action=\"/\" class=\"skok\">\n" + ukryte(filtry) + "<label for=\"numer\">"
        + tr_w(j, ETYKIETA_SKOKU)
        + "</label> <input id=\"numer\" name=\"numer\" inputmode=\"numeric\" "
          "size=\"5\" value=\""
        + html(numer) + "\">\n<button type=\"submit\">" + tr_w(j, "Pokaż") + "</button>\n</form>\n";
}

// What the table page was asked, read before the search.
struct Tabela {
    Parametry filtry;
    std::string numer;   // the jump's field as typed, "" for none
    // 0 points at no row, since catalogue numbers begin at 1.
    int wskazany = 0;    // the number it names
    std::string strona;  // the page's number as typed, "" for the first
    std::vector<std::string> bledy;
    std::vector<std::string> odrzucone;
    Jezyk jezyk = Jezyk::pl;
};

// The page shown: the one holding the number jumped to, else the one asked
// for by the rule of every typed number; 0 and its sentence when there is no such page.
int pokazana_strona(const Tabela& t, const std::vector<int>& numery, int stron, std::vector<std::string>& bledy)
{
    if (!t.numer.empty()) {
        // The binary search needs numery in ascending order. A number the filters left out lands
        // on the next larger one found, so the jump still opens the nearest place, with no row
        // marked.
        const auto gdzie = std::lower_bound(numery.begin(), numery.end(), t.wskazany);
        // With 50 rows a page, index 49 gives page 1 and index 50 gives page 2. A number beyond
        // the last of 100 results gives index 100 and so page 3, which the minimum brings back to
        // 2.
        return std::min<int>(stron, static_cast<int>(gdzie - numery.begin()) / WIERSZY_NA_STRONE + 1);
    }
    if (t.strona.empty())
        return 1;
    int numer = 0;
    // The range is tested only after a good reading; text that is no number and a page outside 1
    // to stron end in the same sentence.
    if (odczytaj_liczbe(t.strona, numer) == WpisanaLiczba::dobra && numer >= 1 && numer <= stron)
        return numer;
    bledy.push_back(
        wstaw(tr_w(t.jezyk, "Nie ma strony „%s”: wyniki mają strony od 1 do %s."), {t.strona, std::to_string(stron)}));
    return 0;
}

std::string wiersze_tabeli(const KatalogStron& katalog, const Tabela& t, const std::vector<int>& numery, int pokazana)
{
    // Division rounded up: 101 results at 50 a page give (101 + 49) / 50 = 3. The caller never
    // passes an empty list, so there is at least one page.
    const int stron = (static_cast<int>(numery.size()) + WIERSZY_NA_STRONE - 1) / WIERSZY_NA_STRONE;
    const Jezyk j = t.jezyk;
    std::string tresc = "<p>" + wstaw(tr_w(j, "Znalezione trójkąty: %s."), {std::to_string(numery.size())}) + "</p>\n";
    tresc += formularz_skoku(t.filtry, t.numer, j) + stronicowanie(t.filtry, pokazana, stron, j);
    tresc += "<table>\n<thead><tr><th scope=\"col\">" + std::string(tr_w(j, "Nr"))
        + "</th><th scope=\"col\">a1</th><th scope=\"col\">a2</th>"
          "<th scope=\"col\">ha</th><th scope=\"col\">a</th><th scope=\"col\">b</th><th scope=\"col\">c</th>"
          "<th scope=\"col\">hb</th><th scope=\"col\">hc</th><th scope=\"col\">L</th>"
          "<th scope=\"col\">P</th></tr></thead>\n<tbody>\n";
    // pokazana must be at least 1, or the subtraction would wrap round to a huge index. The caller
    // ensures it: page 0 comes with an error, and then no rows are drawn.
    const std::size_t od = static_cast<std::size_t>(pokazana - 1) * WIERSZY_NA_STRONE;
    // The minimum cuts the last page short: with 101 results and 50 a page, page 3 runs over index
    // 100 alone.
    for (std::size_t i = od; i < std::min(numery.size(), od + WIERSZY_NA_STRONE); ++i) {
        // The id is the target of the #wskazany link on a triangle's page, which makes the browser
        // scroll to the row.
        tresc += numery[i] == t.wskazany ? "<tr class=\"wskazany\" id=\"wskazany\">" : "<tr>";
        tresc += katalog.wiersze.at(static_cast<std::size_t>(numery[i] - 1));
    }
    return tresc + "</tbody>\n</table>\n" + stronicowanie(t.filtry, pokazana, stron, j);
}

// The page from the search's result (none when a field was refused).
OdpowiedzStrony tabela(const KatalogStron& katalog, const Tabela& t, const Wykonane* szukanie)
{
    // A copy, because t is const here and the search or the page number may still add sentences.
    std::vector<std::string> bledy = t.bledy;
    std::vector<int> numery;
    int pokazana = 0;
    // Three cases: no search was run and the errors are already in t, the search failed, or it
    // gave numbers. Only the last sets a page.
    if (szukanie != nullptr && szukanie->blad) {
        bledy.push_back(slowami_strony(*szukanie->blad));
    } else if (szukanie != nullptr) {
        numery = szukanie->wynik.numery;
        // At least one page even with no results, so that page 1 stays valid and an empty search
        // gets its own message instead of a page error.
        const int stron =
            std::max<int>(1, (static_cast<int>(numery.size()) + WIERSZY_NA_STRONE - 1) / WIERSZY_NA_STRONE);
        pokazana = pokazana_strona(t, numery, stron, bledy);
    }
    const Jezyk j = t.jezyk;
    std::string tresc = "<h1>" + std::string(tr_w(j, "Katalog trójkątów")) + "</h1>\n<p>"
        + tr_w(j, "Trójkąty o bokach całkowitych i całkowitej wysokości ha opuszczonej na bok a.") + "</p>\n"
        + formularz_filtrow(t.filtry, t.odrzucone, j) + komunikaty_html(bledy);
    // Said only when nothing went wrong; after a refused field or a failed search the list is
    // empty too, but that says nothing about the filters.
    if (bledy.empty() && numery.empty())
        tresc += "<p class=\"pusto\">" + std::string(tr_w(j, "Żaden trójkąt nie spełnia tych filtrów.")) + "</p>\n";
    if (bledy.empty() && !numery.empty())
        tresc += wiersze_tabeli(katalog, t, numery, pokazana);
    return {bledy.empty() ? 200 : 400, HTML, strona_html(tr_w(j, "Katalog trójkątów"), tresc, j), ""};
}

}  // namespace

KatalogStron::KatalogStron(const Katalog& katalog) : katalog(katalog)
{
    wiersze.reserve(ROZMIAR_KATALOGU);
    miary.reserve(ROZMIAR_KATALOGU);
    // Numbers go in ascending order from 1, so triangle n sits at index n - 1 in both vectors;
    // wiersze_tabeli and miary_strony count on this.
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        wiersze.push_back(komorki_wiersza(m, numer));
        // The ids themselves (Polish as the page has always been): no lookup before the catalogues are named.
        miary.push_back(miary_html(m, Jezyk::zrodlowy));
    }
}

std::string miary_strony(const KatalogStron& katalog, int numer, Jezyk jezyk)
{
    // The Polish table made once; another language's when asked.
    if (jezyk == Jezyk::pl)
        return katalog.miary.at(static_cast<std::size_t>(numer - 1));
    // Computed afresh on each call, as only one language's tables are kept.
    return miary_html(oblicz_boki_wys(katalog.katalog, numer), jezyk);
}

// One search (light), unless a field was refused: then the form with every
// refused field's sentence.
Plan plan_tabeli(const KatalogStron& katalog, const Parametry& wejscie, Jezyk jezyk)
{
    const Parametry p = przyjete(wejscie, {"strona", "numer"}, true, "", jezyk);
    Tabela t;
    t.jezyk = jezyk;
    // What is kept here feeds the search, the form, the paging links and the jump's hidden fields,
    // so all of them speak of the same filters.
    std::copy_if(p.begin(), p.end(), std::back_inserter(t.filtry), [](const auto& para) {
        const Opcja* o = rubryka(para.first, SZUKAJ);
        return o != nullptr && rubryka_filtru(*o);
    });
    Rubryki r = z_rubryk(Rodzaj::szukaj, t.filtry, jezyk);
    // This assignment replaces the whole list, so it must come before the jump's number is read,
    // which may add a sentence of its own.
    t.bledy = std::move(r.bledy);
    t.odrzucone = std::move(r.odrzucone);
    // The jump wins over the page: with numer=57 and strona=3 together, strona is ignored.
    if (const std::string* numer = parametr(p, "numer")) {
        t.numer = *numer;
        t.wskazany = numer_w_rubryce(t.numer, tr_w(jezyk, ETYKIETA_SKOKU), t.bledy, jezyk);
    } else if (const std::string* s = parametr(p, "strona")) {
        t.strona = *s;
    }
    if (!t.bledy.empty())
        return bez_zapytan(tabela(katalog, t, nullptr));
    // The lambda takes its own copy of t, which is local, but only a reference to katalog, which
    // must outlive the plan. One query is queued, hence w.at(0).
    return {{std::move(r.polecenie.zapytanie)}, true, [&katalog, t](const std::vector<Wykonane>& w) {
                return tabela(katalog, t, &w.at(0));
            }};
}
