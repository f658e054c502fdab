// A triangle's page: its measures, its figure drawn for the screen with the
// links to its own files, the two forms of the constructions with their
// files; and one such file, made by its command and found by its name.
#include "serwer/strona.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

std::string figura_ekranu(const Wykonane& rysunek, const std::string& podpis)
{
    if (rysunek.blad || rysunek.wynik.pliki.empty())
        return "";
    std::string svg = rysunek.wynik.pliki.front().tresc;
    if (svg.compare(0, 5, "<?xml") == 0)
        svg.erase(0, svg.find('\n') + 1);
    return "<figure class=\"rysunek\">\n" + svg + (podpis.empty() ? "" : "<figcaption>" + podpis + "</figcaption>\n")
        + "</figure>\n";
}

namespace {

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

const RodzajPliku RODZAJE_PLIKOW[] = {
    {".zir", zapytanie_zir, "application/octet-stream", N_("konstrukcja C.a.R. (.zir)")},
    {".ggb", zapytanie_ggb, "application/vnd.geogebra.file", N_("konstrukcja GeoGebry (.ggb)")},
    {".svg", zapytanie_svg, "image/svg+xml", N_("rysunek (.svg)")},
};

const RodzajPliku* rodzaj_pliku(const std::string& nazwa)
{
    const auto* r = std::find_if(std::begin(RODZAJE_PLIKOW), std::end(RODZAJE_PLIKOW), [&](const RodzajPliku& r) {
        const std::string k = r.rozszerzenie;
        return nazwa.size() > k.size() && nazwa.compare(nazwa.size() - k.size(), k.size(), k) == 0;
    });
    return r == std::end(RODZAJE_PLIKOW) ? nullptr : r;
}

// The labels of the fields of a construction.
const char* const ETYKIETA_DRUGIEGO = N_("Drugi trójkąt, nr");
const char* const ETYKIETY_PODSTAW[3] = {N_("G1 (różnoramienny)"), N_("G2 (prostokątny, ramię z lewej)"),
                                         N_("G3 (prostokątny, ramię z prawej)")};

// The fields of a construction as the page's forms and links give them.
struct RubrykiKonstrukcji {
    const std::string* numer = nullptr;
    const std::string* drugi = nullptr;
    std::array<const std::string*, 3> g{};
    bool z_podstawami() const { return g[0] || g[1] || g[2]; }
};

RubrykiKonstrukcji rubryki_konstrukcji(const Parametry& p)
{
    RubrykiKonstrukcji k;
    k.numer = parametr(p, "numer");
    k.drugi = parametr(p, "drugi");
    for (int i = 0; i < 3; ++i)
        k.g[i] = parametr(p, ("g" + std::to_string(i + 1)).c_str());
    return k;
}

// What the files are made from: the triangle `numer` with a second one, or
// with the three upper bases; each field a whole number, else its sentence in `bledy`.
Zestaw konstrukcje(int numer, const RubrykiKonstrukcji& r, std::vector<std::string>& bledy, Jezyk j)
{
    if (r.z_podstawami()) {
        std::array<int, 3> g{};
        for (int i = 0; i < 3; ++i) {
            if (!r.g[i])
                bledy.push_back(wstaw(tr_w(j, "Podaj wszystkie trzy górne podstawy: pole „%s” jest puste."),
                                      {tr_w(j, ETYKIETY_PODSTAW[i])}));
            else if (odczytaj_liczbe(*r.g[i], g[i]) != WpisanaLiczba::dobra)
                bledy.push_back(zla_rubryka(tr_w(j, ETYKIETY_PODSTAW[i]), *r.g[i],
                                            tr_w(j, "liczbę całkowitą (długość górnej podstawy)"), j));
        }
        return TrojkatZFigurami{numer, g};
    }
    if (r.drugi)
        return DwaTrojkaty{numer, numer_w_rubryce(*r.drugi, tr_w(j, ETYKIETA_DRUGIEGO), bledy, j)};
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
std::string odnosniki(const std::vector<std::string>& rdzenie, const Zestaw& k, Jezyk j)
{
    const std::string q = html(zapytanie_adresu(parametry_zapisu(k)));
    std::string wynik = "<ul class=\"pliki\">\n";
    for (const std::string& rdzen : rdzenie) {
        wynik += "<li>" + html(rdzen) + ":";
        for (const RodzajPliku& r : RODZAJE_PLIKOW) {
            const std::string nazwa = rdzen + r.rozszerzenie;
            wynik += " <a href=\"/pobierz/" + html(kod_url(nazwa)) + q + "\" download=\"" + html(nazwa) + "\">"
                + tr_w(j, r.opis) + "</a>";
        }
        wynik += "</li>\n";
    }
    return wynik + "</ul>\n";
}

// The triangle's labelled figure drawn for the screen, inline, with the
// links to the triangle's own files (zapisz N, zapisz N --format ggb,
// rysuj N), named as the drawing is; nothing where the drawing was not built.
std::string figura_trojkata(const Wykonane& rysunek, int numer, Jezyk j)
{
    if (rysunek.blad || rysunek.wynik.pliki.empty())
        return "";
    const Plik& plik = rysunek.wynik.pliki.front();
    return figura_ekranu(rysunek,
                         std::string(tr_w(j, "Pliki tego trójkąta")) + "\n"
                             + odnosniki({bez_rozszerzenia(plik.nazwa)}, JedenTrojkat{numer}, j));
}

// One form of constructions: what was typed, and either the sentences of its
// refused fields or the construction whose files the page links.
struct Sekcja {
    bool podana = false;
    std::vector<std::string> bledy;
    Zestaw k;
};

// The links to every file of the construction (the files were made, so a
// bad second number or base has its message), or its fault; `status` 400 then.
std::string pliki_sekcji(const Sekcja& s, const Wykonane* pliki, int& status, Jezyk j)
{
    if (!s.podana)
        return "";
    std::vector<std::string> bledy = s.bledy;
    if (pliki != nullptr && pliki->blad)
        bledy.push_back(slowami_strony(*pliki->blad));
    if (!bledy.empty()) {
        status = 400;
        return komunikaty_html(bledy);
    }
    std::vector<std::string> rdzenie(pliki->wynik.pliki.size());
    std::transform(pliki->wynik.pliki.begin(), pliki->wynik.pliki.end(), rdzenie.begin(),
                   [](const Plik& plik) { return bez_rozszerzenia(plik.nazwa); });
    return odnosniki(rdzenie, s.k, j);
}

struct Trojkat {
    int n = 0;
    RubrykiKonstrukcji rubryki;  // pointing into `parametry`
    Parametry parametry;
    Sekcja para;
    Sekcja trzy;
    Jezyk jezyk = Jezyk::pl;
};

std::string tekst(const std::string* t)
{
    return t ? *t : std::string();
}

std::string sasiedzi(int n, Jezyk j)
{
    const std::string nr = std::to_string(n);
    std::string wynik = "<nav class=\"sasiedzi\">";
    if (n > 1)
        wynik += "<a href=\"/trojkat?numer=" + std::to_string(n - 1) + "\" rel=\"prev\">‹ "
            + wstaw(tr_w(j, "nr %s"), {std::to_string(n - 1)}) + "</a> ";
    wynik += "<a href=\"/?numer=" + nr + "#wskazany\">" + tr_w(j, "w katalogu")
        + "</a> <a href=\"/cwiczenia?numer=" + nr + "\">" + tr_w(j, "ćwiczenia na nim") + "</a>";
    if (n < ROZMIAR_KATALOGU)
        wynik += " <a href=\"/trojkat?numer=" + std::to_string(n + 1) + "\" rel=\"next\">"
            + wstaw(tr_w(j, "nr %s"), {std::to_string(n + 1)}) + " ›</a>";
    return wynik + "</nav>\n";
}

// Set beside another triangle (/porownanie).
std::string porownaj(int n, Jezyk j)
{
    return "<form class=\"skok\" method=\"get\" action=\"/porownanie\">\n<input type=\"hidden\" name=\"numer\" value=\""
        + std::to_string(n) + "\">\n"
        + rubryka_wpisu("porownaj", "numer2", tr_w(j, "Porównaj z trójkątem nr"), "", true) + "<button type=\"submit\">"
        + tr_w(j, "Obok siebie") + "</button>\n</form>\n";
}

// The page from its results: the figure first, then the files of each form given.
OdpowiedzStrony trojkat(const KatalogStron& katalog, const Trojkat& t, const std::vector<Wykonane>& w)
{
    std::size_t nastepny = 1;
    const Wykonane* para = t.para.podana && t.para.bledy.empty() ? &w.at(nastepny++) : nullptr;
    const Wykonane* trzy = t.trzy.podana && t.trzy.bledy.empty() ? &w.at(nastepny++) : nullptr;
    const std::string nr = std::to_string(t.n);
    const Jezyk j = t.jezyk;
    const std::string tytul = wstaw(tr_w(j, "Trójkąt nr %s"), {nr});
    const std::string pliki = "<button type=\"submit\">" + std::string(tr_w(j, "Pliki")) + "</button>\n";
    int status = 200;
    std::string tresc = "<h1>" + tytul + "</h1>\n" + sasiedzi(t.n, j) + porownaj(t.n, j) + miary_strony(katalog, t.n, j)
        + figura_trojkata(w.at(0), t.n, j);
    tresc += "<section>\n<h2>" + std::string(tr_w(j, "Dwa trójkąty obok siebie"))
        + "</h2>\n<form method=\"get\" action=\"/trojkat\">\n<input type=\"hidden\" name=\"numer\" value=\"" + nr
        + "\">\n" + rubryka_wpisu("drugi", "drugi", tr_w(j, ETYKIETA_DRUGIEGO), tekst(t.rubryki.drugi), true) + pliki
        + "</form>\n" + pliki_sekcji(t.para, para, status, j) + "</section>\n";
    const RubrykiKonstrukcji& r = t.rubryki;
    tresc += "<section>\n<h2>" + std::string(tr_w(j, "Trójkąt, trapezy i równoległoboki"))
        + "</h2>\n<form method=\"get\" action=\"/trojkat\">\n<input type=\"hidden\" name=\"numer\" value=\"" + nr
        + "\">\n<fieldset><legend>" + tr_w(j, "Górne podstawy trapezów") + "</legend>\n"
        + rubryka_wpisu("g1", "g1", tr_w(j, ETYKIETY_PODSTAW[0]), tekst(r.g[0]), true)
        + rubryka_wpisu("g2", "g2", tr_w(j, ETYKIETY_PODSTAW[1]), tekst(r.g[1]), true)
        + rubryka_wpisu("g3", "g3", tr_w(j, ETYKIETY_PODSTAW[2]), tekst(r.g[2]), true) + pliki
        + "</fieldset>\n</form>\n" + pliki_sekcji(t.trzy, trzy, status, j) + "</section>\n";
    return {status, HTML, strona_html(tytul, tresc, j), ""};
}

}  // namespace

// The figure (heavy, a page someone is looking at), then each form's files.
Plan plan_trojkata(const KatalogStron& katalog, const Parametry& wejscie, Jezyk jezyk)
{
    auto t = std::make_shared<Trojkat>();
    t->jezyk = jezyk;
    t->parametry = przyjete(wejscie, {"numer", "drugi", "g1", "g2", "g3"}, false, "", jezyk);
    t->rubryki = rubryki_konstrukcji(t->parametry);
    if (!t->rubryki.numer)
        zly_parametr(tr_w(jezyk, "Podaj numer trójkąta w adresie, np. /trojkat?numer=57."));
    t->n = numer_z_adresu(*t->rubryki.numer, jezyk);
    Plan plan;
    plan.zapytania.emplace_back(ZapytanieRysunku{JedenTrojkat{t->n}, 0, true, ""});
    RubrykiKonstrukcji para = t->rubryki;
    para.g = {};
    RubrykiKonstrukcji trzy = t->rubryki;
    trzy.drugi = nullptr;
    for (auto [sekcja, rubryki] : {std::pair{&t->para, para}, std::pair{&t->trzy, trzy}}) {
        sekcja->podana = rubryki.drugi != nullptr || rubryki.z_podstawami();
        if (!sekcja->podana)
            continue;
        sekcja->k = konstrukcje(t->n, rubryki, sekcja->bledy, jezyk);
        if (sekcja->bledy.empty())
            plan.zapytania.push_back(RODZAJE_PLIKOW[0].zapytanie(sekcja->k));
    }
    plan.odpowiedz = [&katalog, t](const std::vector<Wykonane>& w) { return trojkat(katalog, *t, w); };
    return plan;
}

// One file of a construction: made by its command, found by its own name
// among the files the command gives; nothing is read from the disk.
Plan plan_pobrania(const std::string& nazwa, const Parametry& wejscie, Jezyk jezyk)
{
    const Parametry p = przyjete(wejscie, {"numer", "drugi", "g1", "g2", "g3"}, false, "", jezyk);
    const RodzajPliku* r = rodzaj_pliku(nazwa);
    const RubrykiKonstrukcji rubryki = rubryki_konstrukcji(p);
    if (!r || !rubryki.numer)
        return bez_zapytan(nie_ma("/pobierz/" + nazwa, jezyk));
    std::vector<std::string> bledy;
    const Zestaw k = konstrukcje(numer_z_adresu(*rubryki.numer, jezyk), rubryki, bledy, jezyk);
    if (!bledy.empty())
        return bez_zapytan(bledny_parametr(bledy, jezyk));
    return {{r->zapytanie(k)}, false, [r, nazwa, jezyk](const std::vector<Wykonane>& w) {
                const Wykonane& pliki = w.at(0);
                if (pliki.blad)
                    return bledny_parametr({slowami_strony(*pliki.blad)}, jezyk);
                const auto plik = std::find_if(pliki.wynik.pliki.begin(), pliki.wynik.pliki.end(),
                                               [&](const Plik& p) { return p.nazwa == nazwa; });
                if (plik == pliki.wynik.pliki.end())
                    return nie_ma("/pobierz/" + nazwa, jezyk);
                return OdpowiedzStrony{200, r->typ, plik->tresc, nazwa};
            }};
}
