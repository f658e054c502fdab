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

const char* const HTML = "text/html; charset=utf-8";

// The filters of `szukaj` as the form offers them; the command line checks
// the values and words the faults.
struct PoleFiltru {
    const char* nazwa;  // the option without "--"
    const char* etykieta;
    bool liczba;  // else a flag (a checkbox)
};

const PoleFiltru FILTRY[] = {
    {"bok", "Jeden z boków a, b, c równy", true},
    {"ha", "Wysokość ha równa", true},
    {"obwod", "Obwód równy", true},
    {"pole", "Pole równe", true},
    {"obwod-od", "Obwód co najmniej", true},
    {"obwod-do", "Obwód co najwyżej", true},
    {"bok-od", "Każdy bok co najmniej", true},
    {"bok-do", "Każdy bok co najwyżej", true},
    {"rownoramienny", "równoramienny (dwa boki równe)", false},
    {"roznoboczny", "różnoboczny (trzy różne boki)", false},
    {"prostokatny", "prostokątny", false},
    {"ostrokatny", "ostrokątny (wszystkie kąty ostre)", false},
    {"rozwartokatny", "rozwartokątny (jeden kąt rozwarty)", false},
    {"calkowite-wysokosci", "wysokości hb i hc całkowite", false},
};

const PoleFiltru* filtr(const std::string& nazwa)
{
    const auto* f =
        std::find_if(std::begin(FILTRY), std::end(FILTRY), [&](const PoleFiltru& p) { return nazwa == p.nazwa; });
    return f == std::end(FILTRY) ? nullptr : f;
}

// A fault of the request, answered with 400 and its line.
struct ZlyParametr {
    std::string komunikat;
};

// Bytes that cannot be shown as they are become '?', as the command line shows them.
std::string widoczny(const std::string& tekst)
{
    std::string wynik = tekst;
    std::replace_if(
        wynik.begin(), wynik.end(), [](char c) { return c < 32 || c > 126; }, '?');
    return "\"" + wynik + "\"";
}

// The parameters a page takes: any other is refused, each at most once
// (the filters, which the command line judges, excepted), empty ones ignored
// as a browser sends every field of a form.
Parametry przyjete(const Parametry& parametry, std::initializer_list<const char*> nazwy, bool z_filtrami,
                   const char* powtarzalny = "")
{
    if (parametry.size() > NAJWIECEJ_PARAMETROW)
        throw ZlyParametr{"Za duzo parametrow: " + std::to_string(parametry.size()) + ", najwyzej "
                          + std::to_string(NAJWIECEJ_PARAMETROW)};
    Parametry wynik;
    for (const auto& para : parametry) {
        const std::string& nazwa = para.first;
        const std::string& wartosc = para.second;
        const bool znany = std::any_of(nazwy.begin(), nazwy.end(), [&](const char* n) { return nazwa == n; });
        if (!znany && !(z_filtrami && filtr(nazwa)) && nazwa != powtarzalny)
            throw ZlyParametr{"Nieznany parametr " + widoczny(nazwa)};
        if (znany && std::any_of(wynik.begin(), wynik.end(), [&](const auto& p) { return p.first == nazwa; }))
            throw ZlyParametr{"Parametr " + nazwa + " podany wiecej niz raz"};
        if (!wartosc.empty())
            wynik.emplace_back(nazwa, wartosc);
    }
    return wynik;
}

const std::string* parametr(const Parametry& parametry, const char* nazwa)
{
    const auto p = std::find_if(parametry.begin(), parametry.end(), [&](const auto& q) { return q.first == nazwa; });
    return p == parametry.end() ? nullptr : &p->second;
}

Wynik wykonane(const Wykonaj& wykonaj, const std::vector<std::string>& slowa)
{
    Wynik w = wykonaj(slowa);
    if (w.kod != 0)
        throw ZlyParametr{w.komunikat};
    return w;
}

// A triangle number by the command line's rule and message.
int numer_trojkata(const Wykonaj& wykonaj, const std::string& tekst)
{
    const Wynik w = wykonane(wykonaj, {"lista", tekst, tekst});
    return w.numery.at(0);
}

// --- HTML ----------------------------------------------------------------

std::string strona_html(const std::string& tytul, const std::string& tresc)
{
    return "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        + html(tytul)
        + "</title>\n<link rel=\"stylesheet\" href=\"/styl.css\">\n</head>\n<body>\n"
          "<header><a href=\"/\">Katalog trójkątów</a> <a href=\"/arkusz\">Arkusz zadań</a></header>\n<main>\n"
        + tresc + "</main>\n</body>\n</html>\n";
}

std::string komunikat_html(const std::string& komunikat)
{
    return komunikat.empty() ? "" : "<p class=\"blad\" role=\"alert\">" + html(komunikat) + "</p>\n";
}

std::string zapytanie(const Parametry& parametry)
{
    std::string wynik;
    for (const auto& [nazwa, wartosc] : parametry)
        wynik += (wynik.empty() ? "?" : "&") + kod_url(nazwa) + "=" + kod_url(wartosc);
    return wynik;
}

std::string ukryte(const Parametry& parametry)
{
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

// Every filter as a field, with what the request gave; `przedrostek` keeps
// the ids apart.
std::string pola_filtrow(const Parametry& p, const char* przedrostek)
{
    std::string pola;
    for (const PoleFiltru& f : FILTRY) {
        const std::string* wartosc = parametr(p, f.nazwa);
        const std::string id = przedrostek + std::string(f.nazwa);
        if (f.liczba)
            pola += "<span class=\"pole\"><label for=\"" + id + "\">" + f.etykieta + "</label> <input id=\"" + id
                + "\" name=\"" + f.nazwa + "\" inputmode=\"numeric\" size=\"8\" value=\""
                + (wartosc ? html(*wartosc) : "") + "\"></span>\n";
        else
            pola += "<span class=\"pole\"><label><input type=\"checkbox\" name=\"" + std::string(f.nazwa)
                + "\" value=\"tak\"" + (wartosc ? " checked" : "") + "> " + f.etykieta + "</label></span>\n";
    }
    return pola;
}

// --- The table -------------------------------------------------------------

std::string formularz_filtrow(const Parametry& filtry)
{
    const std::string pola = pola_filtrow(filtry, "f-");
    return "<form method=\"get\" action=\"/\" class=\"filtry\">\n<fieldset><legend>Filtry</legend>\n" + pola
        + "<button type=\"submit\">Szukaj</button> <a href=\"/\">Wszystkie trójkąty</a>\n</fieldset>\n</form>\n";
}

std::string komorki_wiersza(const Miary& m, int numer)
{
    const auto k = [](const std::string& t) { return "<td>" + html(t) + "</td>"; };
    const auto n = [&](int v) { return k(std::to_string(v)); };
    return "<td><a href=\"/trojkat?numer=" + std::to_string(numer) + "\">" + std::to_string(numer) + "</a></td>"
        + n(m.bok_a1) + n(m.bok_a2) + n(m.wys_ha) + n(m.bok_a) + n(m.bok_b) + n(m.bok_c) + k(ulamek_tekst(m.hb))
        + k(ulamek_tekst(m.hc)) + n(m.obwod) + k(pole_tekst(m)) + "</tr>\n";
}

std::string stronicowanie(const Parametry& filtry, int strona, int stron)
{
    const auto odnosnik = [&](int s, const char* tekst, const char* rel) {
        Parametry p = filtry;
        p.emplace_back("strona", std::to_string(s));
        return "<a href=\"/" + html(zapytanie(p)) + "\" rel=\"" + rel + "\">" + tekst + "</a>";
    };
    std::string wynik = "<nav class=\"strony\" aria-label=\"Strony\">\n";
    if (strona > 1)
        wynik += odnosnik(1, "« pierwsza", "first") + " " + odnosnik(strona - 1, "‹ poprzednia", "prev") + "\n";
    wynik += "<span>Strona " + std::to_string(strona) + " z " + std::to_string(stron) + "</span>\n";
    if (strona < stron)
        wynik += odnosnik(strona + 1, "następna ›", "next") + " " + odnosnik(stron, "ostatnia »", "last") + "\n";
    return wynik + "</nav>\n";
}

std::string formularz_skoku(const Parametry& filtry, const std::string& numer)
{
    return "<form method=\"get\" action=\"/\" class=\"skok\">\n" + ukryte(filtry)
        + "<label for=\"numer\">Przejdź do numeru</label> <input id=\"numer\" name=\"numer\" inputmode=\"numeric\" "
          "size=\"5\" value=\""
        + html(numer) + "\">\n<button type=\"submit\">Pokaż</button>\n</form>\n";
}

// A page number by the rule of every number typed (blanks, a sign, 32 bits)
// and with the words of the command line's triangle number.
int numer_strony(const std::string& tekst, int stron)
{
    int wynik = 0;
    const WpisanaLiczba liczba = odczytaj_liczbe(tekst, wynik);
    if (liczba == WpisanaLiczba::zla)
        throw ZlyParametr{"Nieprawidlowy numer strony " + widoczny(tekst)};
    if (liczba == WpisanaLiczba::za_duza || wynik < 1 || wynik > stron)
        throw ZlyParametr{"Numer strony " + widoczny(tekst) + " poza zakresem 1.." + std::to_string(stron)};
    return wynik;
}

OdpowiedzStrony tabela(const KatalogStron& katalog, const Wykonaj& wykonaj, const Parametry& wejscie)
{
    const Parametry p = przyjete(wejscie, {"strona", "numer"}, true);
    Parametry filtry;
    std::vector<std::string> slowa = {"szukaj"};
    for (const auto& [nazwa, wartosc] : p) {
        const PoleFiltru* f = filtr(nazwa);
        if (!f)
            continue;
        filtry.emplace_back(nazwa, wartosc);
        slowa.push_back(std::string("--") + nazwa);
        if (f->liczba)
            slowa.push_back(wartosc);
    }
    const std::string* numer = parametr(p, "numer");
    std::string komunikat;
    std::vector<int> numery;
    int pokazana = 1;
    int wskazany = 0;
    try {
        numery = wykonane(wykonaj, slowa).numery;
        const int stron =
            std::max<int>(1, (static_cast<int>(numery.size()) + WIERSZY_NA_STRONE - 1) / WIERSZY_NA_STRONE);
        if (numer) {
            wskazany = numer_trojkata(wykonaj, *numer);
            const auto gdzie = std::lower_bound(numery.begin(), numery.end(), wskazany);
            pokazana = std::min<int>(stron, static_cast<int>(gdzie - numery.begin()) / WIERSZY_NA_STRONE + 1);
        } else if (const std::string* s = parametr(p, "strona")) {
            pokazana = numer_strony(*s, stron);
        }
    } catch (const ZlyParametr& z) {
        komunikat = z.komunikat;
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

// The kinds of file a construction is given in: the extension, the command
// that makes it and the words it adds.
struct RodzajPliku {
    const char* rozszerzenie;
    const char* polecenie;
    const char* opcja;  // the words added, or nullptr
    const char* wartosc;
    const char* typ;
    const char* opis;
};

const RodzajPliku RODZAJE_PLIKOW[] = {
    {".zir", "zapisz", nullptr, nullptr, "application/octet-stream", "konstrukcja C.a.R. (.zir)"},
    {".ggb", "zapisz", "--format", "ggb", "application/vnd.geogebra.file", "konstrukcja GeoGebry (.ggb)"},
    {".svg", "rysuj", nullptr, nullptr, "image/svg+xml", "rysunek (.svg)"},
};

const RodzajPliku* rodzaj_pliku(const std::string& nazwa)
{
    const auto* r = std::find_if(std::begin(RODZAJE_PLIKOW), std::end(RODZAJE_PLIKOW), [&](const RodzajPliku& r) {
        const std::string k = r.rozszerzenie;
        return nazwa.size() > k.size() && nazwa.compare(nazwa.size() - k.size(), k.size(), k) == 0;
    });
    return r == std::end(RODZAJE_PLIKOW) ? nullptr : r;
}

// What the files of a construction are made from: the triangle with a second
// one, or with the three upper bases.
struct ZrodloPlikow {
    std::string numer;
    std::string drugi;
    std::array<std::string, 3> g;
    bool z_podstawami() const { return !g[0].empty() || !g[1].empty() || !g[2].empty(); }
};

std::vector<std::string> slowa_zapisu(const ZrodloPlikow& k, const RodzajPliku& r)
{
    std::vector<std::string> slowa = {r.polecenie, k.numer};
    if (k.z_podstawami())
        slowa.insert(slowa.end(), {"--podstawy", k.g[0] + "," + k.g[1] + "," + k.g[2]});
    else if (!k.drugi.empty())
        slowa.push_back(k.drugi);
    if (r.opcja != nullptr)
        slowa.insert(slowa.end(), {r.opcja, r.wartosc});
    return slowa;
}

Parametry parametry_zapisu(const ZrodloPlikow& k)
{
    Parametry p = {{"numer", k.numer}};
    if (k.z_podstawami()) {
        for (int i = 0; i < 3; ++i)
            p.emplace_back("g" + std::to_string(i + 1), k.g[i]);
    } else if (!k.drugi.empty()) {
        p.emplace_back("drugi", k.drugi);
    }
    return p;
}

// The links to every file of the construction in every kind; the command
// line is asked first, so a bad second number or base gets its message.
std::string odnosniki_plikow(const Wykonaj& wykonaj, const ZrodloPlikow& k)
{
    const std::vector<Plik> pliki = wykonane(wykonaj, slowa_zapisu(k, RODZAJE_PLIKOW[0])).pliki;
    const std::string q = html(zapytanie(parametry_zapisu(k)));
    std::string wynik = "<ul class=\"pliki\">\n";
    for (const Plik& plik : pliki) {
        const std::string rdzen = plik.nazwa.substr(0, plik.nazwa.rfind('.'));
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

// The triangle's labelled figure (rysuj N) inline, with its own link; nothing
// where the drawing was not built.
std::string rysunek_trojkata(const Wykonaj& wykonaj, const std::string& nr)
{
    const Wynik w = wykonaj({"rysuj", nr});
    if (w.kod != 0 || w.pliki.empty())
        return "";
    const Plik& plik = w.pliki.front();
    std::string svg = plik.tresc;
    if (svg.compare(0, 5, "<?xml") == 0)
        svg.erase(0, svg.find('\n') + 1);
    return "<figure class=\"rysunek\">\n" + svg + "<figcaption><a href=\"/pobierz/" + html(kod_url(plik.nazwa))
        + "?numer=" + nr + "\" download=\"" + html(plik.nazwa) + "\">" + html(plik.nazwa)
        + "</a></figcaption>\n</figure>\n";
}

std::string miary_html(const Miary& m)
{
    const auto w = [](const char* nazwa, const std::string& wartosc) {
        return "<tr><th scope=\"row\">" + std::string(nazwa) + "</th><td>" + html(wartosc) + "</td></tr>\n";
    };
    const auto t = [](int v) { return std::to_string(v); };
    return "<table class=\"miary\">\n" + w("a = a1 + a2", t(m.bok_a1) + " + " + t(m.bok_a2) + " = " + t(m.bok_a))
        + w("b", t(m.bok_b)) + w("c", t(m.bok_c)) + w("ha", t(m.wys_ha)) + w("hb", ulamek_tekst(m.hb))
        + w("hc", ulamek_tekst(m.hc)) + w("L (obwód)", t(m.obwod)) + w("P (pole)", pole_tekst(m)) + "</table>\n";
}

std::string pole_liczby(const char* nazwa, const char* etykieta, const std::string& wartosc)
{
    return "<span class=\"pole\"><label for=\"" + std::string(nazwa) + "\">" + etykieta + "</label> <input id=\""
        + nazwa + "\" name=\"" + nazwa + "\" inputmode=\"numeric\" size=\"8\" value=\"" + html(wartosc)
        + "\"></span>\n";
}

OdpowiedzStrony trojkat(const KatalogStron& katalog, const Wykonaj& wykonaj, const Parametry& wejscie)
{
    const Parametry p = przyjete(wejscie, {"numer", "drugi", "g1", "g2", "g3"}, false);
    const std::string* numer = parametr(p, "numer");
    if (!numer)
        throw ZlyParametr{"Podaj numer trojkata"};
    const int n = numer_trojkata(wykonaj, *numer);
    const std::string nr = std::to_string(n);
    ZrodloPlikow para{nr, parametr(p, "drugi") ? *parametr(p, "drugi") : "", {}};
    ZrodloPlikow trzy{nr, "", {}};
    for (int i = 0; i < 3; ++i) {
        const std::string nazwa = "g" + std::to_string(i + 1);
        if (const std::string* g = parametr(p, nazwa.c_str()))
            trzy.g[i] = *g;
    }

    int status = 200;
    const auto pliki = [&](const ZrodloPlikow& k, bool podane) {
        if (!podane)
            return std::string();
        try {
            return odnosniki_plikow(wykonaj, k);
        } catch (const ZlyParametr& z) {
            status = 400;
            return komunikat_html(z.komunikat);
        }
    };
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
    tresc += "</nav>\n" + katalog.miary.at(static_cast<std::size_t>(n - 1)) + rysunek_trojkata(wykonaj, nr);

    tresc += "<section>\n<h2>Dwa trójkąty obok siebie</h2>\n<form method=\"get\" action=\"/trojkat\">\n"
             "<input type=\"hidden\" name=\"numer\" value=\""
        + nr + "\">\n" + pole_liczby("drugi", "Drugi trójkąt, nr", para.drugi)
        + "<button type=\"submit\">Pliki</button>\n</form>\n" + pliki(para, !para.drugi.empty()) + "</section>\n";

    tresc += "<section>\n<h2>Trójkąt, trapezy i równoległoboki</h2>\n<form method=\"get\" action=\"/trojkat\">\n"
             "<input type=\"hidden\" name=\"numer\" value=\""
        + nr + "\">\n<fieldset><legend>Górne podstawy trapezów</legend>\n"
        + pole_liczby("g1", "G1 (różnoramienny)", trzy.g[0])
        + pole_liczby("g2", "G2 (prostokątny, ramię z lewej)", trzy.g[1])
        + pole_liczby("g3", "G3 (prostokątny, ramię z prawej)", trzy.g[2])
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
    const std::string* numer = parametr(p, "numer");
    if (!r || !numer)
        return nie_ma("/pobierz/" + nazwa);
    ZrodloPlikow k{*numer, parametr(p, "drugi") ? *parametr(p, "drugi") : "", {}};
    for (int i = 0; i < 3; ++i) {
        const std::string g = "g" + std::to_string(i + 1);
        if (const std::string* wartosc = parametr(p, g.c_str()))
            k.g[i] = *wartosc;
    }
    std::vector<Plik> pliki = wykonane(wykonaj, slowa_zapisu(k, *r)).pliki;
    const auto plik = std::find_if(pliki.begin(), pliki.end(), [&](const Plik& p) { return p.nazwa == nazwa; });
    if (plik == pliki.end())
        return nie_ma("/pobierz/" + nazwa);
    return {200, r->typ, std::move(plik->tresc), nazwa};
}

// --- Worksheets ------------------------------------------------------------

struct RodzajZadania {
    const char* nazwa;
    const char* etykieta;
};

const RodzajZadania ZADANIA[] = {
    {"boki", "boki b i c (twierdzenie Pitagorasa)"},
    {"obwod", "obwód"},
    {"pole", "pole"},
    {"wysokosci", "wysokości hb i hc"},
    {"trapez", "trapez: pole i obwód"},
    {"rownoleglobok", "równoległobok: pole i obwód"},
};

// The fields of the worksheet form besides the filters, with their options.
const struct {
    const char* nazwa;
    const char* opcja;
    const char* etykieta;
} POLA_ARKUSZA[] = {
    {"liczba", "--liczba", "Zadań w grupie (1 do 40)"},
    {"grupy", "--grupy", "Grupy (1 do 4)"},
    {"ziarno", "--ziarno", "Ziarno (ten sam numer, ten sam arkusz)"},
    {"tytul", "--tytul", "Tytuł"},
};

// The words of `arkusz` for the form's parameters; the file's name is never
// the request's.
std::vector<std::string> slowa_arkusza(const Parametry& p)
{
    std::vector<std::string> slowa = {"arkusz"};
    std::string zadania;
    for (const auto& para : p) {
        if (const PoleFiltru* f = filtr(para.first)) {
            slowa.push_back(std::string("--") + f->nazwa);
            if (f->liczba)
                slowa.push_back(para.second);
        } else if (para.first == "zadanie") {
            zadania += (zadania.empty() ? "" : ",") + para.second;
        }
    }
    for (const auto& pole : POLA_ARKUSZA) {
        if (const std::string* w = parametr(p, pole.nazwa))
            slowa.insert(slowa.end(), {pole.opcja, *w});
    }
    if (!zadania.empty())
        slowa.insert(slowa.end(), {"--zadania", zadania});
    return slowa;
}

Parametry parametry_arkusza(const Parametry& wejscie)
{
    return przyjete(wejscie, {"liczba", "grupy", "ziarno", "tytul"}, true, "zadanie");
}

OdpowiedzStrony formularz_arkusza(const Parametry& p, int status, const std::string& komunikat)
{
    const std::string filtry = pola_filtrow(p, "a-");
    std::string zadania;
    for (const RodzajZadania& z : ZADANIA) {
        const bool zaznaczone =
            std::any_of(p.begin(), p.end(), [&](const auto& q) { return q.first == "zadanie" && q.second == z.nazwa; });
        zadania += "<span class=\"pole\"><label><input type=\"checkbox\" name=\"zadanie\" value=\""
            + std::string(z.nazwa) + "\"" + (zaznaczone ? " checked" : "") + "> " + z.etykieta + "</label></span>\n";
    }
    std::string pola;
    for (const auto& pole : POLA_ARKUSZA) {
        const std::string* wartosc = parametr(p, pole.nazwa);
        pola += "<span class=\"pole\"><label for=\"" + std::string(pole.nazwa) + "\">" + pole.etykieta
            + "</label> <input id=\"" + pole.nazwa + "\" name=\"" + pole.nazwa + "\""
            + (std::string(pole.nazwa) == "tytul" ? " size=\"30\"" : " inputmode=\"numeric\" size=\"8\"") + " value=\""
            + (wartosc ? html(*wartosc) : "") + "\"></span>\n";
    }
    const std::string tresc =
        "<h1>Arkusz zadań</h1>\n<p>Plik PDF (A4) z zadaniami, rysunkami i odpowiedziami: ten sam, "
        "co z polecenia <code>trojkaty arkusz</code> z tymi samymi wyborami.</p>\n"
        + komunikat_html(komunikat)
        + "<form method=\"get\" action=\"/arkusz.pdf\">\n<fieldset><legend>Trójkąty</legend>\n" + filtry
        + "</fieldset>\n<fieldset><legend>Rodzaje zadań (bez wyboru: wszystkie po kolei)</legend>\n" + zadania
        + "</fieldset>\n<fieldset><legend>Arkusz</legend>\n" + pola
        + "</fieldset>\n<button type=\"submit\">Pobierz arkusz (PDF)</button>\n</form>\n";
    return {status, HTML, strona_html("Arkusz zadań", tresc), ""};
}

OdpowiedzStrony arkusz(const Wykonaj& wykonaj, const Parametry& wejscie)
{
    const Parametry p = parametry_arkusza(wejscie);
    const Wynik w = wykonaj(slowa_arkusza(p));
    if (w.kod != 0)
        return formularz_arkusza(p, 400, w.komunikat);
    if (w.pliki.empty())
        return nie_ma("/arkusz.pdf");
    return {200, "application/pdf", w.pliki.front().tresc, w.pliki.front().nazwa};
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
nav.strony a, nav.strony span, nav.sasiedzi a { margin-right: 0.8em; }
form.skok { margin: 0.5em 0; }
figure.rysunek { margin: 0.5em 0; }
figure.rysunek svg { width: 100%; max-width: 50em; height: auto; border: 1px solid #ddd; }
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

KatalogStron::KatalogStron(const Katalog& katalog)
{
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
        if (sciezka == "/arkusz.pdf")
            return arkusz(wykonaj, parametry);
        if (sciezka == "/styl.css")
            return {200, "text/css; charset=utf-8", STYL, ""};
        return nie_ma(sciezka);
    } catch (const ZlyParametr& z) {
        return strona(400, "Błędny parametr",
                      "<h1>Błędny parametr</h1>\n" + komunikat_html(z.komunikat)
                          + "<p><a href=\"/\">Katalog trójkątów</a></p>\n");
    }
}
