// The page's answers as values: the catalogue table with its filters and
// paging, a triangle's page with its construction files, the downloads.
#include "serwer/serwer.h"

#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Answers a request entirely in memory: odpowiedz picks a handler by path, and the handler checks
// the parameters with przyjete, builds a typed request from them, runs it through wykonaj and
// joins the result into HTML or hands back a file. Faults travel as Blad. tabela, trojkat and
// arkusz catch the ones they can show beside their own forms; the rest reach odpowiedz, which
// turns them into a plain 400 page. Nothing is kept between requests, and the table rows and
// measures come ready from KatalogStron, which must be built first.
const char* const HTML = "text/html; charset=utf-8";

// The filters' fields: the options of szukaj that the table gives a label.
// A field's name is the option's without "--".
bool pole_filtru(const Opcja& o)
{
    // An option that lista or zapisz also takes is no filter, even when szukaj takes it. One
    // shared only with arkusz still counts, which is how the worksheet form can offer the same
    // filters.
    return (o.polecenia & SZUKAJ) != 0 && o.etykieta != nullptr && (o.polecenia & (LISTA | ZAPISZ)) == 0;
}

const Opcja* filtr(const std::string& nazwa)
{
    // Puts back the "--" that field names leave out. An option that exists but is no filter gives
    // null just like an unknown name, so a caller can't tell the two apart.
    const Opcja* o = znana_opcja("--" + nazwa);
    return o != nullptr && pole_filtru(*o) ? o : nullptr;
}

// A fault of the request, answered with 400 and its line: the page's own,
// so in its own words.
[[noreturn]] void zly_parametr(const std::string& komunikat)
{
    throw Blad{KOD_ARGUMENTOW, komunikat, Wskazowka::brak, ""};
}

// What the page shows of a fault: its own words where there are some.
std::string slowami_strony(const Blad& b)
{
    return b.po_polsku.empty() ? b.komunikat : b.po_polsku;
}

// The same fault again, with the page's words for it.
[[noreturn]] void slowami(const Blad& b, std::string po_polsku)
{
    throw Blad{b.kod, b.komunikat, b.wskazowka, std::move(po_polsku)};
}

// A field refused: its label, what it takes and what was typed, in its own
// letters (html() makes bytes that are no text safe when it is shown).
[[noreturn]] void zle_pole(const Blad& b, const std::string& etykieta, const std::string& wpisane,
                           const std::string& przyjmuje)
{
    slowami(b, "Pole „" + etykieta + "” przyjmuje " + przyjmuje + ", a wpisano „" + wpisane + "”.");
}

// A triangle number typed into the field of that label.
int numer_w_polu(const std::string& tekst, const char* etykieta)
{
    try {
        return numer_trojkata(tekst);
    } catch (const Blad& b) {
        zle_pole(b, etykieta, tekst, "numer trójkąta od 1 do " + std::to_string(ROZMIAR_KATALOGU));
    }
}

// A triangle number of a link, which the reader may have edited.
int numer_z_adresu(const std::string& tekst)
{
    try {
        return numer_trojkata(tekst);
    } catch (const Blad& b) {
        slowami(b,
                "Nie ma trójkąta nr „" + tekst + "”: katalog ma trójkąty o numerach od 1 do "
                    + std::to_string(ROZMIAR_KATALOGU) + ".");
    }
}

// The parameters a page takes: any other is refused, each at most once
// (the filters, which the command line judges, excepted), empty ones ignored
// as a browser sends every field of a form.
Parametry przyjete(const Parametry& parametry, const std::vector<std::string>& nazwy, bool z_filtrami,
                   const char* powtarzalny = "")
{
    if (parametry.size() > NAJWIECEJ_PARAMETROW)
        zly_parametr("Za dużo parametrów w adresie: " + std::to_string(parametry.size()) + ", najwyżej "
                     + std::to_string(NAJWIECEJ_PARAMETROW) + ".");
    Parametry wynik;
    for (const auto& para : parametry) {
        const std::string& nazwa = para.first;
        const std::string& wartosc = para.second;
        const bool znany = std::find(nazwy.begin(), nazwy.end(), nazwa) != nazwy.end();
        if (!znany && !(z_filtrami && filtr(nazwa)) && nazwa != powtarzalny)
            zly_parametr("Ta strona nie zna parametru „" + nazwa + "” w adresie.");
        if (znany && std::any_of(wynik.begin(), wynik.end(), [&](const auto& p) { return p.first == nazwa; }))
            zly_parametr("Parametr „" + nazwa + "” podano w adresie więcej niż raz.");
        if (!wartosc.empty())
            wynik.emplace_back(nazwa, wartosc);
    }
    return wynik;
}

const std::string* parametr(const Parametry& parametry, const char* nazwa)
{
    // The first match wins. The pointer leads into the caller's vector, so it holds only while
    // that vector lives and isn't changed.
    const auto p = std::find_if(parametry.begin(), parametry.end(), [&](const auto& q) { return q.first == nazwa; });
    return p == parametry.end() ? nullptr : &p->second;
}

// The worksheet's key apart: a file name on the command line, a checkbox on
// the page, which names the file as the README's example does.
bool klucz_osobno(const Opcja& o)
{
    return std::string(o.nazwa) == "--klucz";
}
const char* const PLIK_KLUCZA = "klucz.pdf";

// What a field's value gives its option's setter: a checkbox's says only
// that it is checked.
std::string wartosc_pola(const Opcja& o, const std::string& wartosc)
{
    if (klucz_osobno(o))
        return PLIK_KLUCZA;
    return o.rodzaj_wartosci == Wartosc::brak ? "" : wartosc;
}

// A request of kind r made of the page's fields: each field is its option's
// row of the table, read by the same setter as on the command line.
Polecenie z_pol(Rodzaj r, const Parametry& p)
{
    Polecenie polecenie;
    polecenie.rodzaj = r;
    polecenie.zapytanie = nowe_zapytanie(r);
    for (const auto& [nazwa, wartosc] : p) {
        const Opcja* o = znana_opcja("--" + nazwa);
        if (o == nullptr || o->etykieta == nullptr || (o->polecenia & bit(r)) == 0)
            continue;
        try {
            o->ustaw(polecenie, o->nazwa, wartosc_pola(*o, wartosc));
        } catch (const Blad& b) {
            if (o->przyjmuje == nullptr)
                throw;
            zle_pole(b, o->etykieta, wartosc, o->przyjmuje);
        }
    }
    return polecenie;
}

// --- HTML ----------------------------------------------------------------

std::string strona_html(const std::string& tytul, const std::string& tresc)
{
    // Only the title is escaped here. tresc goes in as it stands, so callers must escape every
    // piece of request text before they put it there.
    return "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        + html(tytul)
        + "</title>\n<link rel=\"stylesheet\" href=\"/styl.css\">\n</head>\n<body>\n"
          "<header><a href=\"/\">Katalog trójkątów</a> <a href=\"/arkusz\">Arkusz zadań</a></header>\n<main>\n"
        + tresc + "</main>\n</body>\n</html>\n";
}

std::string komunikat_html(const std::string& komunikat)
{
    // An empty message gives no paragraph at all, so pages can insert the result without a test.
    return komunikat.empty() ? "" : "<p class=\"blad\" role=\"alert\">" + html(komunikat) + "</p>\n";
}

std::string zapytanie(const Parametry& parametry)
{
    // For numer=5 and g1=3 this gives "?numer=5&g1=3", and for no parameters an empty string. The
    // "&" is not escaped for HTML, so the result must go through html before it is put in an href.
    std::string wynik;
    for (const auto& [nazwa, wartosc] : parametry)
        wynik += (wynik.empty() ? "?" : "&") + kod_url(nazwa) + "=" + kod_url(wartosc);
    return wynik;
}

std::string ukryte(const Parametry& parametry)
{
    // A form sent with GET replaces the query of its action address with its own fields, so values
    // that must survive the sending have to travel as hidden inputs.
    std::string wynik;
    for (const auto& [nazwa, wartosc] : parametry)
        wynik += "<input type=\"hidden\" name=\"" + html(nazwa) + "\" value=\"" + html(wartosc) + "\">\n";
    return wynik;
}

OdpowiedzStrony strona(int status, const std::string& tytul, const std::string& tresc)
{
    return {status, HTML, strona_html(tytul, tresc), ""};
}

OdpowiedzStrony nie_ma(const std::string& sciezka)
{
    return strona(404, "Nie ma takiej strony",
                  "<h1>Nie ma takiej strony</h1>\n<p>Adres " + html(widoczny(sciezka))
                      + " nie prowadzi do żadnej strony.</p>\n<p><a href=\"/\">Katalog trójkątów</a></p>\n");
}

// A field to type into, with its label; a number's field is narrow and
// brings up the digits on a phone.
std::string pole_wpisu(const std::string& id, const std::string& nazwa, const char* etykieta,
                       const std::string& wartosc, bool liczba, bool odrzucone = false)
{
    return "<span class=\"pole\"><label for=\"" + id + "\">" + etykieta + "</label> <input id=\"" + id + "\" name=\""
        + nazwa + "\"" + (liczba ? " inputmode=\"numeric\" size=\"8\"" : " size=\"30\"")
        + (odrzucone ? " aria-invalid=\"true\"" : "") + " value=\"" + html(wartosc) + "\"></span>\n";
}

// Whether the option's setter refuses the value: every refused field of a
// form is marked, not only the one the message names.
bool odrzucona(const Opcja& o, const std::string& wartosc)
{
    Polecenie proba;
    proba.zapytanie = ZapytanieArkusza{};
    try {
        o.ustaw(proba, o.nazwa, wartosc_pola(o, wartosc));
    } catch (const Blad&) {
        return true;
    }
    return false;
}

std::string pole_wyboru(const std::string& nazwa, const std::string& wartosc, bool zaznaczone, const char* etykieta)
{
    // A browser sends nothing for an unchecked box, so the presence of the name is what counts.
    // None of the arguments is escaped here.
    return "<span class=\"pole\"><label><input type=\"checkbox\" name=\"" + nazwa + "\" value=\"" + wartosc + "\""
        + (zaznaczone ? " checked" : "") + "> " + etykieta + "</label></span>\n";
}

// An option's field on a form, with what the request gave: a checkbox for a
// flag, else a field to type into.
std::string pole_opcji(const Opcja& o, const Parametry& p, const std::string& przedrostek)
{
    const std::string nazwa = o.nazwa + 2;
    const std::string* wartosc = parametr(p, nazwa.c_str());
    if (o.rodzaj_wartosci == Wartosc::brak || klucz_osobno(o))
        return pole_wyboru(nazwa, "tak", wartosc != nullptr, o.etykieta);
    return pole_wpisu(przedrostek + nazwa, nazwa, o.etykieta, wartosc ? *wartosc : "",
                      o.rodzaj_wartosci == Wartosc::liczba, wartosc != nullptr && odrzucona(o, *wartosc));
}

// Every filter as a field, numbers first, with what the request gave;
// `przedrostek` keeps the ids of the page's two forms apart.
std::string pola_filtrow(const Parametry& p, const char* przedrostek)
{
    // Two strings filled in one pass put the typed fields before the checkboxes while each group
    // keeps the order of OPCJE.
    std::string liczby;
    std::string pola_wyboru;
    for (const Opcja& f : OPCJE) {
        if (pole_filtru(f))
            (f.rodzaj_wartosci == Wartosc::brak ? pola_wyboru : liczby) += pole_opcji(f, p, przedrostek);
    }
    return liczby + pola_wyboru;
}

// --- The table -------------------------------------------------------------

std::string formularz_filtrow(const Parametry& filtry)
{
    // The form carries neither strona nor numer, so a new search starts from the first page and
    // points at no row.
    const std::string pola = pola_filtrow(filtry, "f-");
    return "<form method=\"get\" action=\"/\" class=\"filtry\">\n<fieldset><legend>Filtry</legend>\n" + pola
        + "<button type=\"submit\">Szukaj</button> <a href=\"/\">Wszystkie trójkąty</a>\n</fieldset>\n</form>\n";
}

std::string komorki_wiersza(const Miary& m, int numer)
{
    // The opening <tr> is left out on purpose: these cells are made once for all requests, while
    // tabela decides for each request whether the row is highlighted.
    const auto k = [](const std::string& t) { return "<td>" + html(t) + "</td>"; };
    const auto n = [&](int v) { return k(std::to_string(v)); };
    return "<td><a href=\"/trojkat?numer=" + std::to_string(numer) + "\">" + std::to_string(numer) + "</a></td>"
        + n(m.bok_a1) + n(m.bok_a2) + n(m.wys_ha) + n(m.bok_a) + n(m.bok_b) + n(m.bok_c) + k(ulamek_tekst(m.hb))
        + k(ulamek_tekst(m.hc)) + n(m.obwod) + k(pole_dokladnie(m)) + "</tr>\n";
}

std::string stronicowanie(const Parametry& filtry, int strona, int stron)
{
    // Each link repeats the filters and adds only its page, so paging stays within the same
    // search. A numer given for a jump is not among the filters and is left behind; it would
    // otherwise override strona.
    const auto odnosnik = [&](int s, const char* tekst, const char* rel) {
        Parametry p = filtry;
        p.emplace_back("strona", std::to_string(s));
        return "<a href=\"/" + html(zapytanie(p)) + "\" rel=\"" + rel + "\">" + tekst + "</a>";
    };
    std::string wynik = "<nav class=\"strony\" aria-label=\"Strony\">\n";
    // On the first page the backward links are left out and on the last the forward ones, so a
    // single page shows just "Strona 1 z 1".
    if (strona > 1)
        wynik += odnosnik(1, "« pierwsza", "first") + " " + odnosnik(strona - 1, "‹ poprzednia", "prev") + "\n";
    wynik += "<span>Strona " + std::to_string(strona) + " z " + std::to_string(stron) + "</span>\n";
    if (strona < stron)
        wynik += odnosnik(strona + 1, "następna ›", "next") + " " + odnosnik(stron, "ostatnia »", "last") + "\n";
    return wynik + "</nav>\n";
}

const char* const ETYKIETA_SKOKU = "Przejdź do numeru";

std::string formularz_skoku(const Parametry& filtry, const std::string& numer)
{
    return "<form method=\"get\" action=\"/\" class=\"skok\">\n" + ukryte(filtry) + "<label for=\"numer\">"
        + ETYKIETA_SKOKU
        + "</label> <input id=\"numer\" name=\"numer\" inputmode=\"numeric\" "
          "size=\"5\" value=\""
        + html(numer) + "\">\n<button type=\"submit\">Pokaż</button>\n</form>\n";
}

// A page number by the rule of every typed number.
int numer_strony(const std::string& tekst, int stron)
{
    try {
        return numer_w_zakresie(tekst, "strony", stron);
    } catch (const Blad& b) {
        slowami(b, "Nie ma strony „" + tekst + "”: wyniki mają strony od 1 do " + std::to_string(stron) + ".");
    }
}

OdpowiedzStrony tabela(const KatalogStron& katalog, const Wykonaj& wykonaj, const Parametry& wejscie)
{
    const Parametry p = przyjete(wejscie, {"strona", "numer"}, true);
    Parametry filtry;
    std::copy_if(p.begin(), p.end(), std::back_inserter(filtry), [](const auto& para) { return filtr(para.first); });
    const std::string* numer = parametr(p, "numer");
    std::string komunikat;
    std::vector<int> numery;
    int pokazana = 1;
    int wskazany = 0;
    try {
        numery = wykonaj(z_pol(Rodzaj::szukaj, filtry).zapytanie).numery;
        const int stron =
            std::max<int>(1, (static_cast<int>(numery.size()) + WIERSZY_NA_STRONE - 1) / WIERSZY_NA_STRONE);
        if (numer) {
            wskazany = numer_w_polu(*numer, ETYKIETA_SKOKU);
            const auto gdzie = std::lower_bound(numery.begin(), numery.end(), wskazany);
            pokazana = std::min<int>(stron, static_cast<int>(gdzie - numery.begin()) / WIERSZY_NA_STRONE + 1);
        } else if (const std::string* s = parametr(p, "strona")) {
            pokazana = numer_strony(*s, stron);
        }
    } catch (const Blad& b) {
        komunikat = slowami_strony(b);
        numery.clear();
    }
    std::string tresc = "<h1>Katalog trójkątów</h1>\n"
                        "<p>Trójkąty o bokach całkowitych i całkowitej wysokości ha opuszczonej na bok a.</p>\n"
        + formularz_filtrow(filtry) + komunikat_html(komunikat);
    if (komunikat.empty() && numery.empty())
        tresc += "<p class=\"pusto\">Żaden trójkąt nie spełnia tych filtrów.</p>\n";
    if (!numery.empty()) {
        const int stron = (static_cast<int>(numery.size()) + WIERSZY_NA_STRONE - 1) / WIERSZY_NA_STRONE;
        tresc += "<p>Znalezione trójkąty: " + std::to_string(numery.size()) + ".</p>\n";
        tresc += formularz_skoku(filtry, numer ? *numer : "") + stronicowanie(filtry, pokazana, stron);
        tresc += "<table>\n<thead><tr><th scope=\"col\">Nr</th><th scope=\"col\">a1</th><th scope=\"col\">a2</th>"
                 "<th scope=\"col\">ha</th><th scope=\"col\">a</th><th scope=\"col\">b</th><th scope=\"col\">c</th>"
                 "<th scope=\"col\">hb</th><th scope=\"col\">hc</th><th scope=\"col\">L</th>"
                 "<th scope=\"col\">P</th></tr></thead>\n<tbody>\n";
        const std::size_t od = static_cast<std::size_t>(pokazana - 1) * WIERSZY_NA_STRONE;
        for (std::size_t i = od; i < std::min(numery.size(), od + WIERSZY_NA_STRONE); ++i) {
            tresc += numery[i] == wskazany ? "<tr class=\"wskazany\" id=\"wskazany\">" : "<tr>";
            tresc += katalog.wiersze.at(static_cast<std::size_t>(numery[i] - 1));
        }
        tresc += "</tbody>\n</table>\n" + stronicowanie(filtry, pokazana, stron);
    }
    return {komunikat.empty() ? 200 : 400, HTML, strona_html("Katalog trójkątów", tresc), ""};
}

// --- A triangle and its files ------------------------------------------------

// The kinds of file a construction is given in: the extension, the request
// that makes it.
struct RodzajPliku {
    const char* rozszerzenie;
    Zapytanie (*zapytanie)(const Zestaw& k);
    const char* typ;
    const char* opis;
};

Zapytanie zapytanie_zir(const Zestaw& k)
{
    return ZapytanieZapisu{k, {FormatPliku::zir}, ""};
}

Zapytanie zapytanie_ggb(const Zestaw& k)
{
    return ZapytanieZapisu{k, {FormatPliku::ggb}, ""};
}

Zapytanie zapytanie_svg(const Zestaw& k)
{
    return ZapytanieRysunku{k, 0, false, ""};
}

// One row is enough to offer a new kind: the links and the downloads both run over this table. The
// first row is also the one odnosniki_plikow runs to learn the files' names.
const RodzajPliku RODZAJE_PLIKOW[] = {
    {".zir", zapytanie_zir, "application/octet-stream", "konstrukcja C.a.R. (.zir)"},
    {".ggb", zapytanie_ggb, "application/vnd.geogebra.file", "konstrukcja GeoGebry (.ggb)"},
    {".svg", zapytanie_svg, "image/svg+xml", "rysunek (.svg)"},
};

const RodzajPliku* rodzaj_pliku(const std::string& nazwa)
{
    // The name must be longer than the extension, so ".svg" alone is no file, and the subtraction
    // can't wrap below zero. Case matters: "x.SVG" is not found.
    const auto* r = std::find_if(std::begin(RODZAJE_PLIKOW), std::end(RODZAJE_PLIKOW), [&](const RodzajPliku& r) {
        const std::string k = r.rozszerzenie;
        return nazwa.size() > k.size() && nazwa.compare(nazwa.size() - k.size(), k.size(), k) == 0;
    });
    return r == std::end(RODZAJE_PLIKOW) ? nullptr : r;
}

// The labels of the fields of a construction.
const char* const ETYKIETA_DRUGIEGO = "Drugi trójkąt, nr";
const char* const ETYKIETY_PODSTAW[3] = {"G1 (różnoramienny)", "G2 (prostokątny, ramię z lewej)",
                                         "G3 (prostokątny, ramię z prawej)"};

// The fields of a construction as the page's forms and links give them.
struct PolaKonstrukcji {
    // All of these point into the Parametry they were read from, which must outlive this struct.
    // Null means the field was missing or left empty.
    const std::string* numer = nullptr;
    const std::string* drugi = nullptr;
    std::array<const std::string*, 3> g{};
    // One filled base is enough to choose the construction with trapezoids; konstrukcje then reads
    // all three.
    bool z_podstawami() const { return g[0] || g[1] || g[2]; }
};

PolaKonstrukcji pola_konstrukcji(const Parametry& p)
{
    PolaKonstrukcji k;
    k.numer = parametr(p, "numer");
    k.drugi = parametr(p, "drugi");
    for (int i = 0; i < 3; ++i)
        k.g[i] = parametr(p, ("g" + std::to_string(i + 1)).c_str());
    return k;
}

// What the files are made from: the triangle with a second one, or with the
// three upper bases; each field a whole number, else 400.
Zestaw konstrukcje(const PolaKonstrukcji& pola)
{
    const int numer = numer_z_adresu(*pola.numer);
    if (pola.z_podstawami()) {
        std::array<int, 3> g{};
        for (int i = 0; i < 3; ++i) {
            if (!pola.g[i])
                zly_parametr(std::string("Podaj wszystkie trzy górne podstawy: pole „") + ETYKIETY_PODSTAW[i]
                             + "” jest puste.");
            if (odczytaj_liczbe(*pola.g[i], g[i]) != WpisanaLiczba::dobra)
                zly_parametr(std::string("Pole „") + ETYKIETY_PODSTAW[i]
                             + "” przyjmuje liczbę całkowitą (długość górnej podstawy), a wpisano „" + *pola.g[i]
                             + "”.");
        }
        return TrojkatZFigurami{numer, g};
    }
    if (pola.drugi)
        return DwaTrojkaty{numer, numer_w_polu(*pola.drugi, ETYKIETA_DRUGIEGO)};
    return JedenTrojkat{numer};
}

Parametry parametry_zapisu(const Zestaw& k)
{
    const std::vector<int> numery = numery_zestawu(k);
    Parametry p = {{"numer", std::to_string(numery.at(0))}};
    if (const auto* z = std::get_if<TrojkatZFigurami>(&k)) {
        for (int i = 0; i < 3; ++i)
            p.emplace_back("g" + std::to_string(i + 1), std::to_string(z->podstawy[i]));
    } else if (numery.size() == 2) {
        p.emplace_back("drugi", std::to_string(numery[1]));
    }
    return p;
}

std::string bez_rozszerzenia(const std::string& nazwa)
{
    return nazwa.substr(0, nazwa.rfind('.'));
}

// The links to the files of the construction named so, in every kind.
std::string odnosniki(const std::vector<std::string>& rdzenie, const Zestaw& k)
{
    const std::string q = html(zapytanie(parametry_zapisu(k)));
    std::string wynik = "<ul class=\"pliki\">\n";
    for (const std::string& rdzen : rdzenie) {
        wynik += "<li>" + html(rdzen) + ":";
        for (const RodzajPliku& r : RODZAJE_PLIKOW) {
            const std::string nazwa = rdzen + r.rozszerzenie;
            wynik += " <a href=\"/pobierz/" + html(kod_url(nazwa)) + q + "\" download=\"" + html(nazwa) + "\">" + r.opis
                + "</a>";
        }
        wynik += "</li>\n";
    }
    return wynik + "</ul>\n";
}

// The links to every file of the construction; the files are made first, so
// a bad second number or base gets its message.
std::string odnosniki_plikow(const Wykonaj& wykonaj, const Zestaw& k)
{
    const std::vector<Plik> pliki = wykonaj(RODZAJE_PLIKOW[0].zapytanie(k)).pliki;
    std::vector<std::string> rdzenie(pliki.size());
    std::transform(pliki.begin(), pliki.end(), rdzenie.begin(),
                   [](const Plik& plik) { return bez_rozszerzenia(plik.nazwa); });
    return odnosniki(rdzenie, k);
}

// The triangle's labelled figure drawn for the screen, inline, with the
// links to the triangle's own files (zapisz N, zapisz N --format ggb,
// rysuj N), named as the drawing is; nothing where the drawing was not built.
std::string figura_trojkata(const Wykonaj& wykonaj, int numer)
{
    Wynik w;
    try {
        w = wykonaj(ZapytanieRysunku{JedenTrojkat{numer}, 0, true, ""});
    } catch (const Blad&) {
        return "";
    }
    if (w.pliki.empty())
        return "";
    const Plik& plik = w.pliki.front();
    std::string svg = plik.tresc;
    if (svg.compare(0, 5, "<?xml") == 0)
        svg.erase(0, svg.find('\n') + 1);
    return "<figure class=\"rysunek\">\n" + svg + "<figcaption>Pliki tego trójkąta\n"
        + odnosniki({bez_rozszerzenia(plik.nazwa)}, JedenTrojkat{numer}) + "</figcaption>\n</figure>\n";
}

std::string miary_html(const Miary& m)
{
    const auto w = [](const char* nazwa, const std::string& wartosc) {
        return "<tr><th scope=\"row\">" + std::string(nazwa) + "</th><td>" + html(wartosc) + "</td></tr>\n";
    };
    const auto t = [](int v) { return std::to_string(v); };
    return "<table class=\"miary\">\n" + w("a = a1 + a2", t(m.bok_a1) + " + " + t(m.bok_a2) + " = " + t(m.bok_a))
        + w("b", t(m.bok_b)) + w("c", t(m.bok_c)) + w("ha", t(m.wys_ha)) + w("hb", ulamek_tekst(m.hb))
        + w("hc", ulamek_tekst(m.hc)) + w("L (obwód)", t(m.obwod)) + w("P (pole)", pole_dokladnie(m)) + "</table>\n";
}

OdpowiedzStrony trojkat(const KatalogStron& katalog, const Wykonaj& wykonaj, const Parametry& wejscie)
{
    const Parametry p = przyjete(wejscie, {"numer", "drugi", "g1", "g2", "g3"}, false);
    PolaKonstrukcji pola = pola_konstrukcji(p);
    if (!pola.numer)
        zly_parametr("Podaj numer trójkąta w adresie, np. /trojkat?numer=57.");
    const int n = numer_z_adresu(*pola.numer);
    const std::string nr = std::to_string(n);
    PolaKonstrukcji para = pola;
    para.g = {};
    PolaKonstrukcji trzy = pola;
    trzy.drugi = nullptr;

    int status = 200;
    const auto pliki = [&](const PolaKonstrukcji& k, bool podane) {
        if (!podane)
            return std::string();
        try {
            return odnosniki_plikow(wykonaj, konstrukcje(k));
        } catch (const Blad& b) {
            status = 400;
            return komunikat_html(slowami_strony(b));
        }
    };
    const auto tekst = [](const std::string* t) { return t ? *t : std::string(); };
    const std::string tytul = "Trójkąt nr " + nr;
    std::string tresc = "<h1>" + tytul + "</h1>\n";
    tresc += "<nav class=\"sasiedzi\">";
    if (n > 1)
        tresc += "<a href=\"/trojkat?numer=" + std::to_string(n - 1) + "\" rel=\"prev\">‹ nr " + std::to_string(n - 1)
            + "</a> ";
    tresc += "<a href=\"/?numer=" + nr + "#wskazany\">w katalogu</a>";
    if (n < ROZMIAR_KATALOGU)
        tresc += " <a href=\"/trojkat?numer=" + std::to_string(n + 1) + "\" rel=\"next\">nr " + std::to_string(n + 1)
            + " ›</a>";
    tresc += "</nav>\n" + katalog.miary.at(static_cast<std::size_t>(n - 1)) + figura_trojkata(wykonaj, n);

    tresc += "<section>\n<h2>Dwa trójkąty obok siebie</h2>\n<form method=\"get\" action=\"/trojkat\">\n"
             "<input type=\"hidden\" name=\"numer\" value=\""
        + nr + "\">\n" + pole_wpisu("drugi", "drugi", ETYKIETA_DRUGIEGO, tekst(para.drugi), true)
        + "<button type=\"submit\">Pliki</button>\n</form>\n" + pliki(para, para.drugi != nullptr) + "</section>\n";

    tresc += "<section>\n<h2>Trójkąt, trapezy i równoległoboki</h2>\n<form method=\"get\" action=\"/trojkat\">\n"
             "<input type=\"hidden\" name=\"numer\" value=\""
        + nr + "\">\n<fieldset><legend>Górne podstawy trapezów</legend>\n"
        + pole_wpisu("g1", "g1", ETYKIETY_PODSTAW[0], tekst(trzy.g[0]), true)
        + pole_wpisu("g2", "g2", ETYKIETY_PODSTAW[1], tekst(trzy.g[1]), true)
        + pole_wpisu("g3", "g3", ETYKIETY_PODSTAW[2], tekst(trzy.g[2]), true)
        + "<button type=\"submit\">Pliki</button>\n</fieldset>\n</form>\n" + pliki(trzy, trzy.z_podstawami())
        + "</section>\n";
    return {status, HTML, strona_html(tytul, tresc), ""};
}

// One file of a construction: made by its command, found by its own name
// among the files the command gives; nothing is read from the disk.
OdpowiedzStrony pobierz(const Wykonaj& wykonaj, const std::string& nazwa, const Parametry& wejscie)
{
    const Parametry p = przyjete(wejscie, {"numer", "drugi", "g1", "g2", "g3"}, false);
    const RodzajPliku* r = rodzaj_pliku(nazwa);
    const PolaKonstrukcji pola = pola_konstrukcji(p);
    // An unknown extension or a missing number means that the address leads nowhere, hence 404.
    // Unknown parameters and bad numbers are thrown and end as 400.
    if (!r || !pola.numer)
        return nie_ma("/pobierz/" + nazwa);
    std::vector<Plik> pliki = wykonaj(r->zapytanie(konstrukcje(pola))).pliki;
    // The name must be exactly that of a file just made, so a name that doesn't belong to the
    // numbers in the query is answered with 404.
    const auto plik = std::find_if(pliki.begin(), pliki.end(), [&](const Plik& p) { return p.nazwa == nazwa; });
    if (plik == pliki.end())
        return nie_ma("/pobierz/" + nazwa);
    // The content can be moved out because pliki is a local list that ends with this call.
    return {200, r->typ, std::move(plik->tresc), nazwa};
}

// --- Worksheets ------------------------------------------------------------

// The worksheet's own fields: its options that the table gives a label.
bool pole_arkusza(const Opcja& o)
{
    // Filters are excluded because the form draws them in a fieldset of their own; they would
    // otherwise appear twice.
    return (o.polecenia & ARKUSZ) != 0 && o.etykieta != nullptr && !pole_filtru(o);
}

Parametry parametry_arkusza(const Parametry& wejscie)
{
    std::vector<std::string> nazwy;
    for (const Opcja& o : OPCJE) {
        if (pole_arkusza(o))
            nazwy.emplace_back(o.nazwa + 2);
    }
    // zadanie is named as the repeatable parameter because each checked box sends its own
    // zadanie=value pair.
    return przyjete(wejscie, nazwy, true, "zadanie");
}

// The worksheet's request: the fields by the table, the checked task kinds as
// the list --zadania takes; the file's name is never the request's.
ZapytanieArkusza zapytanie_arkusza(const Parametry& p)
{
    Polecenie polecenie = z_pol(Rodzaj::arkusz, p);
    std::string zadania;
    for (const auto& [nazwa, wartosc] : p) {
        if (nazwa == "zadanie")
            zadania += (zadania.empty() ? "" : ",") + wartosc;
    }
    if (!zadania.empty()) {
        try {
            znana_opcja("--zadania")->ustaw(polecenie, "--zadania", zadania);
        } catch (const Blad& b) {
            slowami(b, "Rodzaje zadań to tylko pola do zaznaczenia na formularzu; adres podał „" + zadania + "”.");
        }
    }
    return std::get<ZapytanieArkusza>(polecenie.zapytanie);
}

OdpowiedzStrony formularz_arkusza(const Parametry& p, int status, const std::string& komunikat)
{
    const std::string filtry = pola_filtrow(p, "a-");
    std::string zadania;
    for (int i = 0; i < RODZAJOW_ZADAN; ++i) {
        const auto rodzaj = static_cast<RodzajZadania>(i);
        const std::string nazwa = nazwa_rodzaju(rodzaj);
        const bool zaznaczone =
            std::any_of(p.begin(), p.end(), [&](const auto& q) { return q.first == "zadanie" && q.second == nazwa; });
        zadania += pole_wyboru("zadanie", nazwa, zaznaczone, etykieta_rodzaju(rodzaj));
    }
    std::string pola;
    for (const Opcja& o : OPCJE) {
        if (pole_arkusza(o))
            pola += pole_opcji(o, p, "");
    }
    const std::string tresc =
        "<h1>Arkusz zadań</h1>\n<p>Plik PDF (A4) z zadaniami, rysunkami i odpowiedziami: ten sam, "
        "co z polecenia <code>trojkaty arkusz</code> z tymi samymi wyborami.</p>\n"
        + komunikat_html(komunikat)
        + "<form method=\"get\" action=\"/arkusz.pdf\">\n<fieldset><legend>Trójkąty</legend>\n" + filtry
        + "</fieldset>\n<fieldset><legend>Rodzaje zadań (bez wyboru: wszystkie po kolei)</legend>\n" + zadania
        + "</fieldset>\n<fieldset><legend>Arkusz</legend>\n" + pola
        + "</fieldset>\n<button type=\"submit\">Pobierz arkusz (PDF)</button>\n"
          "<button type=\"submit\" formaction=\"/klucz.pdf\">Pobierz klucz odpowiedzi (PDF)</button>\n"
          "<p>Bez zaznaczenia „"
        + std::string(znana_opcja("--klucz")->etykieta)
        + "” klucz jest na końcu arkusza. Drugi przycisk daje sam klucz (ten sam plik, co "
          "<code>trojkaty arkusz --klucz klucz.pdf</code>).</p>\n</form>\n";
    return {status, HTML, strona_html("Arkusz zadań", tresc), ""};
}

// The sheet, or (`klucz`) its key as a file of its own: the same request
// with the key apart, whatever its checkbox says.
OdpowiedzStrony arkusz(const Wykonaj& wykonaj, const Parametry& wejscie, bool klucz)
{
    const Parametry p = parametry_arkusza(wejscie);
    Wynik w;
    try {
        ZapytanieArkusza z = zapytanie_arkusza(p);
        if (klucz)
            z.klucz = PLIK_KLUCZA;
        w = wykonaj(z);
    } catch (const Blad& b) {
        return formularz_arkusza(p, 400, slowami_strony(b));
    }
    const std::size_t ktory = klucz ? 1 : 0;
    if (w.pliki.size() <= ktory)
        return nie_ma(klucz ? "/klucz.pdf" : "/arkusz.pdf");
    return {200, "application/pdf", w.pliki[ktory].tresc, w.pliki[ktory].nazwa};
}

const char* const STYL =
    R"(body { font-family: "DejaVu Sans", sans-serif; margin: 0 auto; max-width: 60em; padding: 0 1em; }
header { padding: 0.5em 0; border-bottom: 1px solid #888; }
header a { margin-right: 1.5em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #bbb; padding: 0.15em 0.5em; text-align: right; }
thead th { background: #eee; }
tr.wskazany td { background: #ffd; font-weight: bold; }
fieldset { margin: 0.5em 0; }
.pole { display: inline-block; margin: 0.2em 1.2em 0.2em 0; white-space: nowrap; }
button { margin: 0.2em 0.8em 0.2em 0; }
.blad { color: #a00; border: 1px solid #a00; padding: 0.3em 0.6em; }
input[aria-invalid="true"] { border: 2px solid #a00; background: #fff0f0; }
nav.strony a, nav.strony span, nav.sasiedzi a { margin-right: 0.8em; }
form.skok { margin: 0.5em 0; }
figure.rysunek { margin: 0.5em 0; }
figure.rysunek svg { display: block; max-width: 100%; height: auto; border: 1px solid #ddd; }
input, select, button { max-width: 100%; box-sizing: border-box; }
@media (max-width: 40em) {
  body { padding: 0 0.5em; }
  header a { display: inline-block; margin: 0.2em 1em 0.2em 0; }
  .pole { display: block; white-space: normal; margin-right: 0; }
  table:not(.miary) { display: block; overflow-x: auto; max-width: 100%; }
}
@media print {
  header, nav, form, figcaption, section:has(form) { display: none; }
  a { color: inherit; text-decoration: none; }
  body { max-width: none; padding: 0; }
  thead { display: table-header-group; }
  tr, figure.rysunek { break-inside: avoid; }
  figure.rysunek svg { border: none; }
}
)";

}  // namespace

// Bytes that are not UTF-8, and control characters, become U+FFFD: the page
// stays valid whatever a request carried.
std::string html(const std::string& tekst)
{
    return w_znacznikach(tekst, {Odstepy::zastapione, true});
}

std::string kod_url(const std::string& tekst)
{
    // A space becomes "%20" and "ó", two bytes in UTF-8, becomes "%C3%B3".
    static const char* const CYFRY = "0123456789ABCDEF";
    std::string wynik;
    for (const char c : tekst) {
        // char may be signed, and a byte above 127 would then shift to a negative index into
        // CYFRY.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '_'
            || b == '.' || b == '~')
            wynik += c;
        else
            wynik += {'%', CYFRY[b >> 4], CYFRY[b & 15]};
    }
    return wynik;
}

KatalogStron::KatalogStron(const Katalog& katalog)
{
    // Rows are added in the order of the numbers from 1, which is what makes [numer - 1] the right
    // index. Only finished strings are kept, so the pages don't need the Katalog afterwards.
    wiersze.reserve(ROZMIAR_KATALOGU);
    miary.reserve(ROZMIAR_KATALOGU);
    for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        wiersze.push_back(komorki_wiersza(m, numer));
        miary.push_back(miary_html(m));
    }
}

OdpowiedzStrony odpowiedz(const KatalogStron& katalog, const Wykonaj& wykonaj, const std::string& sciezka,
                          const Parametry& parametry)
{
    const std::string POBIERZ = "/pobierz/";
    try {
        if (sciezka == "/")
            return tabela(katalog, wykonaj, parametry);
        if (sciezka == "/trojkat")
            return trojkat(katalog, wykonaj, parametry);
        if (sciezka.compare(0, POBIERZ.size(), POBIERZ) == 0)
            return pobierz(wykonaj, sciezka.substr(POBIERZ.size()), parametry);
        if (sciezka == "/arkusz")
            return formularz_arkusza(parametry_arkusza(parametry), 200, "");
        if (sciezka == "/arkusz.pdf" || sciezka == "/klucz.pdf")
            return arkusz(wykonaj, parametry, sciezka == "/klucz.pdf");
        if (sciezka == "/styl.css")
            return {200, "text/css; charset=utf-8", STYL, ""};
        return nie_ma(sciezka);
    } catch (const Blad& b) {
        return strona(400, "Błędny parametr",
                      "<h1>Błędny parametr</h1>\n" + komunikat_html(slowami_strony(b))
                          + "<p><a href=\"/\">Katalog trójkątów</a></p>\n");
    }
}
