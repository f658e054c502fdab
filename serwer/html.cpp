// The page's frame, its messages, links and the stylesheet: the markup every
// page shares, with text from a request always escaped.
#include "serwer/strona.h"

#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

// Turns plain text and ready fragments of markup into whole answers. A page's content goes to
// strona, which has strona_html put the title and header round it and adds the status and type;
// nie_ma and bledny_parametr take the same path with 404 and 400. w_jezyku_strony works on
// finished page text: it finds links, forms and the header's end by their exact spelling, so the
// markup written here and those searches must change together. Plain text is escaped once, on its
// way into the markup, because strona_html inserts the content as it stands. Nothing is kept
// between calls.
const char* const HTML = "text/html; charset=utf-8";

namespace {

// Served from its own address because the CSP allows styles from 'self' alone. The .do-kopii rules
// clip the text to one pixel instead of using display: none, which would hide it from screen
// readers and from copying too; user-select: none on the math keeps a copied number from coming
// out twice.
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
.dobrze { color: #050; border: 1px solid #050; padding: 0.3em 0.6em; }
.pomylka { border: 1px solid #850; padding: 0.3em 0.6em; }
.pytanie { font-size: 1.1em; }
form.odpowiedzi input { font-size: 1.1em; }
input[aria-invalid="true"], select[aria-invalid="true"], textarea[aria-invalid="true"] { border: 2px solid #a00; background: #fff0f0; }
nav.strony a, nav.strony span, nav.sasiedzi a { margin-right: 0.8em; }
form.skok { margin: 0.5em 0; }
figure.rysunek { margin: 0.5em 0; }
.porownanie { display: flex; flex-wrap: wrap; gap: 0 2em; }
.porownanie section { flex: 1 1 20em; min-width: 0; }
figure.rysunek svg { display: block; max-width: 100%; height: auto; border: 1px solid #ddd; }
.podglad img { display: block; width: 100%; max-width: 595px; height: auto; border: 1px solid #ddd; }
@media (min-width: 60em) { .podglad { float: right; width: 40%; margin: 0 0 1em 1em; } }
input, select, textarea, button { max-width: 100%; box-sizing: border-box; }
textarea { display: block; margin: 0.2em 0; }
select, textarea { font: inherit; }
.liczba { white-space: nowrap; position: relative; }
.liczba math { user-select: none; font-family: inherit; math-style: normal; }
.do-kopii { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; border: 0; overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; }
@media (max-width: 40em) {
  body { padding: 0 0.5em; }
  header a { display: inline-block; margin: 0.2em 1em 0.2em 0; }
  .pole { display: block; white-space: normal; margin-right: 0; }
  table:not(.miary) { display: block; overflow-x: auto; max-width: 100%; }
}
@media print {
  header, nav, form, figcaption, section:has(form), .podglad { display: none; }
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

namespace {

// Compared by hand because std::isdigit is undefined for a negative char, which a byte of UTF-8
// can be.
bool cyfra(char c)
{
    return c >= '0' && c <= '9';
}

// The index just past the digits that start at i; i itself when there are none, which is how
// liczby_html sees that a part is missing.
std::size_t cyfry_od(const std::string& t, std::size_t i)
{
    while (i < t.size() && cyfra(t[i]))
        ++i;
    return i;
}

std::string mn(const std::string& t, std::size_t od, std::size_t do_)
{
    return "<mn>" + t.substr(od, do_ - od) + "</mn>";
}

}  // namespace

// A mixed number "9 3/13" stacked as a textbook writes it; the text itself,
// visually hidden, is what a screen reader reads and a copy takes.
std::string liczby_html(const std::string& tekst)
{
    // Escaped first, so the tags added below stay markup and the rest can be copied byte by byte.
    const std::string t = html(tekst);
    std::string wynik;
    std::size_t i = 0;
    while (i < t.size()) {
        // A number starts here only if it does not continue a word, a decimal or a fraction: in
        // "1.9 3/13" the 9 is no whole part.
        const bool poczatek = cyfra(t[i])
            && (i == 0
                || !(std::isalnum(static_cast<unsigned char>(t[i - 1])) || t[i - 1] == '/' || t[i - 1] == '.'
                     || t[i - 1] == ','));
        if (!poczatek) {
            wynik += t[i++];
            continue;
        }
        // The ends of the whole part, numerator and denominator. In "9 3/13" they are 1, 3 and 6.
        // A part that is missing leaves its end equal to the one before or just past the
        // separator, and the tests that follow then fail.
        const std::size_t k1 = cyfry_od(t, i);
        const std::size_t k2 = k1 + 1 < t.size() && t[k1] == ' ' ? cyfry_od(t, k1 + 1) : k1;
        const std::size_t k3 = k2 > k1 + 1 && k2 + 1 < t.size() && t[k2] == '/' ? cyfry_od(t, k2 + 1) : k2;
        // At least one digit must follow the slash, and no second slash may come after: "9 3/13/2"
        // stays plain text.
        const bool mieszana = k3 > k2 + 1 && (k3 == t.size() || !(cyfra(t[k3]) || t[k3] == '/'));
        if (!mieszana) {
            // Only the first run of digits is passed over, so the next one may still start a mixed
            // number: in "5 9 3/13" the 5 is copied and "9 3/13" is stacked.
            wynik += t.substr(i, k1 - i);
            i = k1;
            continue;
        }
        wynik += "<span class=\"liczba\"><math aria-hidden=\"true\">" + mn(t, i, k1) + "<mfrac>" + mn(t, k1 + 1, k2)
            + mn(t, k2 + 1, k3) + "</mfrac></math><span class=\"do-kopii\">" + t.substr(i, k3 - i) + "</span></span>";
        i = k3;
    }
    return wynik;
}

// Works byte by byte, so a UTF-8 letter becomes several escapes: "ó" (C3 B3) gives "%C3%B3". A
// space gives "%20", not "+".
std::string kod_url(const std::string& tekst)
{
    static const char* const CYFRY = "0123456789ABCDEF";
    std::string wynik;
    for (const char c : tekst) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '_'
            || b == '.' || b == '~')
            wynik += c;
        else
            wynik += {'%', CYFRY[b >> 4], CYFRY[b & 15]};
    }
    return wynik;
}

// tytul is plain text and is escaped here; tresc goes in untouched, so its caller must have
// escaped whatever came from a request.
std::string strona_html(const std::string& tytul, const std::string& tresc, Jezyk jezyk)
{
    return std::string("<!DOCTYPE html>\n<html lang=\"") + nazwa_jezyka(jezyk)
        + "\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        + html(tytul)
        + "</title>\n<link rel=\"stylesheet\" href=\"/styl.css\">\n</head>\n<body>\n<header><a href=\"/\">"
        + tr_w(jezyk, "Katalog trójkątów") + "</a> <a href=\"/arkusz\">" + tr_w(jezyk, "Arkusz zadań")
        + "</a></header>\n<main>\n" + tresc + "</main>\n</body>\n</html>\n";
}

namespace {

// An address of the page's own with the language added: before its fragment.
std::string z_jezykiem(const std::string& adres, const char* jezyk)
{
    // Without a '#' this is the whole length, so the language goes at the end. A '?' counts only
    // before the fragment: "/a?b=1#c" becomes "/a?b=1&amp;jezyk=en#c". The address must already be
    // escaped for HTML, hence "&amp;".
    const std::size_t krzyzyk = std::min(adres.find('#'), adres.size());
    const std::string dodatek = std::string(adres.find('?') < krzyzyk ? "&amp;" : "?") + "jezyk=" + jezyk;
    return adres.substr(0, krzyzyk) + dodatek + adres.substr(krzyzyk);
}

}  // namespace

// p marks how much of strona has been copied: each turn appends the text up to a link's address or
// past a form's opening tag, adds the language, and moves p on.
std::string w_jezyku_strony(const std::string& strona, Jezyk jezyk, const std::string& sciezka,
                            const Parametry& parametry)
{
    const bool angielski = jezyk == Jezyk::en;
    // An address that names its language (jezyk=pl too: an English browser's
    // "/" would go to English) passes it on; one that names none, as before.
    const bool nazwany = std::any_of(parametry.begin(), parametry.end(),
                                     [](const auto& para) { return para.first == "jezyk" && !para.second.empty(); });
    const std::string nazwa = nazwa_jezyka(jezyk);
    std::string wynik;
    std::size_t p = 0;
    // Every link and picture of the page's own keeps the language; a form, whose
    // query the browser replaces by its fields, carries it as a field of its own.
    while (nazwany && p < strona.size()) {
        // Only addresses starting with "/" match, so a link to a bare fragment or a data: picture
        // stays as it is.
        const std::size_t odnosnik = std::min(strona.find(" href=\"/", p), strona.find(" src=\"/", p));
        const std::size_t formularz = strona.find("<form", p);
        const std::size_t nastepny = std::min(odnosnik, formularz);
        if (nastepny == std::string::npos)
            break;
        if (nastepny == formularz) {
            const std::size_t koniec = strona.find('>', formularz) + 1;
            wynik += strona.substr(p, koniec - p) + "\n<input type=\"hidden\" name=\"jezyk\" value=\"" + nazwa + "\">";
            p = koniec;
            continue;
        }
        const std::size_t od = strona.find('"', odnosnik) + 1, do_ = strona.find('"', od);
        const std::string adres = strona.substr(od, do_ - od);
        // The stylesheet is the same in both languages, so it keeps one address and one cached
        // copy.
        wynik += strona.substr(p, od - p) + (adres == "/styl.css" ? adres : z_jezykiem(adres, nazwa.c_str()));
        p = do_;
    }
    // When the address names no language the loop never ran, p is 0 and this copies the whole
    // page.
    wynik += strona.substr(p);
    // The switch: the same address in the other language, named (an English
    // browser's "/" would go back to English).
    Parametry bez;
    // The old jezyk is dropped, or the switch's address would carry two. From "/arkusz" with n=3
    // and jezyk=en the link becomes "/arkusz?n=3&amp;jezyk=pl".
    std::copy_if(parametry.begin(), parametry.end(), std::back_inserter(bez),
                 [](const auto& para) { return para.first != "jezyk"; });
    const std::string adres = html(sciezka) + html(zapytanie_adresu(bez));
    const std::string przelacznik = angielski
        ? " <a href=\"" + z_jezykiem(adres, "pl") + "\" hreflang=\"pl\" lang=\"pl\">Polski</a>"
        : " <a href=\"" + z_jezykiem(adres, "en") + "\" hreflang=\"en\" lang=\"en\">English</a>";
    // The switch goes in after the loop, so its link is not given a second language. A page
    // without a header is returned without the switch.
    const std::size_t naglowek = wynik.find("</header>");
    if (naglowek != std::string::npos)
        wynik.insert(naglowek, przelacznik);
    return wynik;
}

// An empty list gives an empty string, so a caller can insert the result without a test.
std::string komunikaty_html(const std::vector<std::string>& komunikaty)
{
    std::string wynik;
    for (const std::string& k : komunikaty)
        wynik += "<p class=\"blad\" role=\"alert\">" + html(k) + "</p>\n";
    return wynik;
}

// Keeps the order and any repeated names; no parameters give an empty string, not a lone "?". The
// result is encoded for an address but not for HTML, so inside an attribute it still needs html(),
// as in w_jezyku_strony.
std::string zapytanie_adresu(const Parametry& parametry)
{
    std::string wynik;
    for (const auto& [nazwa, wartosc] : parametry)
        wynik += (wynik.empty() ? "?" : "&") + kod_url(nazwa) + "=" + kod_url(wartosc);
    return wynik;
}

// Carries the parameters through a form, since a GET form's fields replace the query of its
// address.
std::string ukryte(const Parametry& parametry)
{
    std::string wynik;
    for (const auto& [nazwa, wartosc] : parametry)
        wynik += "<input type=\"hidden\" name=\"" + html(nazwa) + "\" value=\"" + html(wartosc) + "\">\n";
    return wynik;
}

OdpowiedzStrony strona(int status, const std::string& tytul, const std::string& tresc, Jezyk jezyk)
{
    return {status, HTML, strona_html(tytul, tresc, jezyk), ""};
}

OdpowiedzStrony nie_ma(const std::string& sciezka, Jezyk jezyk)
{
    // A translated text of the program's own, so it goes into the heading as it is; the path comes
    // from the request and is escaped before wstaw puts it into the sentence.
    const std::string tytul = tr_w(jezyk, "Nie ma takiej strony");
    return strona(404, tytul,
                  "<h1>" + tytul + "</h1>\n<p>"
                      + wstaw(tr_w(jezyk, "Adres %s nie prowadzi do żadnej strony."), {html(widoczny(sciezka))})
                      + "</p>\n<p><a href=\"/\">" + tr_w(jezyk, "Katalog trójkątów") + "</a></p>\n",
                  jezyk);
}

// Takes plain messages, which komunikaty_html escapes. As with 404, the status makes odpowiedz_mhd
// send no-store and close the connection.
OdpowiedzStrony bledny_parametr(const std::vector<std::string>& komunikaty, Jezyk jezyk)
{
    const std::string tytul = tr_w(jezyk, "Błędny parametr");
    return strona(400, tytul,
                  "<h1>" + tytul + "</h1>\n" + komunikaty_html(komunikaty) + "<p><a href=\"/\">"
                      + tr_w(jezyk, "Katalog trójkątów") + "</a></p>\n",
                  jezyk);
}

OdpowiedzStrony styl()
{
    // The type must be text/css: with nosniff a browser refuses a stylesheet sent as anything
    // else. The ETag comes from the version, the catalogue and the address, not from these bytes,
    // so while those stay the same a browser holding older rules is answered 304.
    return {200, "text/css; charset=utf-8", STYL, ""};
}

// Falls back to komunikat when there is no Polish text. The result is plain text, still to be
// escaped.
std::string slowami_strony(const Blad& b)
{
    return b.po_polsku.empty() ? b.komunikat : b.po_polsku;
}

// Does not return. The Blad has to be caught before it reaches bez_awarii in the HTTP layer, which
// would turn it into a plain 500.
void zly_parametr(const std::string& komunikat)
{
    throw Blad{KOD_ARGUMENTOW, komunikat, Wskazowka::brak, ""};
}

// With no requests in the plan, zbierz finds nothing missing and the answer is sent at once, never
// through the queue. The lambda returns a copy of the answer it holds, so it can be called again.
Plan bez_zapytan(OdpowiedzStrony odpowiedz)
{
    return {{}, true, [o = std::move(odpowiedz)](const std::vector<Wykonane>&) { return o; }};
}
