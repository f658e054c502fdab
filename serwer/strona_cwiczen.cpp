// Practice at home: the choice of a task kind and level, and one task as the
// sheet sets it, its answers typed into a form and each judged exactly.
// The task, its values and its typical mistakes are arkusz's (the same the
// key and the closed tasks use); this page only compares and words them.
#include "serwer/strona.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// The value names the address may carry as answers. plan_cwiczenia accepts them all at first, then
// refuses those its task does not ask for.
const char* const NAZWY_WARTOSCI[] = {"a", "a1", "a2", "b", "c", "ha", "hb", "hc", "L", "P"};

// "hb" as the sheet writes it: h with the subscript b.
std::string z_indeksem(const std::string& nazwa)
{
    // Two characters starting with a or h take a subscript, so "a1" and "hc" do, while "a", "L"
    // and "P" go out as plain escaped text.
    if (nazwa.size() == 2 && (nazwa[0] == 'a' || nazwa[0] == 'h'))
        return nazwa.substr(0, 1) + "<sub>" + nazwa.substr(1) + "</sub>";
    return html(nazwa);
}

// The sheet's subscripts in a text of its own (question, solution steps).
std::string tekst_z_indeksami(const std::string& tekst)
{
    std::string wynik;
    // The subscripts are put into the result of liczby_html, not into the raw text, so the tags
    // added here do not pass through it.
    const std::string t = liczby_html(tekst);
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The casts matter: isalpha and isalnum are undefined for negative values, which the bytes
        // of Polish letters may be where char is signed.
        const bool slowo_przed = i > 0 && std::isalpha(static_cast<unsigned char>(t[i - 1]));
        const bool indeks = i + 1 < t.size()
            && ((t[i] == 'a' && (t[i + 1] == '1' || t[i + 1] == '2'))
                || (t[i] == 'h' && (t[i + 1] == 'a' || t[i + 1] == 'b' || t[i + 1] == 'c')));
        const bool slowo_po = i + 2 < t.size() && std::isalnum(static_cast<unsigned char>(t[i + 2]));
        // A pair counts only when it stands alone: "ha" in "ha = 12" gets its subscript, but in
        // "hak" the k after it and in "cha" the c before it prevent that. A digit before does not,
        // so "2ha" still gets one, while a digit after does: "a12" stays as it is.
        if (indeks && !slowo_przed && !slowo_po) {
            wynik += t.substr(i, 1) + "<sub>" + t.substr(i + 1, 1) + "</sub>";
            // The subscript's own character is already written, so the loop steps over it.
            ++i;
        } else {
            wynik += t[i];
        }
    }
    return wynik;
}

// What identifies one task. rodzaj stays -1 until czytaj_adres recognises a name, so it may be
// cast to RodzajZadania only after the faults have been checked; numer 0 means that the address
// names no triangle.
struct Adres {
    int rodzaj = -1;
    int poziom = DOMYSLNY_POZIOM;
    int ziarno = 1;
    int numer = 0;
    Jezyk jezyk = Jezyk::pl;  // the page's, from its address
};

// The parameters that lead back to the same task, used both for links and for the form's hidden
// fields. The language, the typed answers and rozwiazanie are not among them, so a caller that
// wants one of these adds it.
Parametry parametry_adresu(const Adres& a)
{
    Parametry p = {{"rodzaj", nazwa_rodzaju(static_cast<RodzajZadania>(a.rodzaj))},
                   {"poziom", std::to_string(a.poziom)},
                   {"ziarno", std::to_string(a.ziarno)}};
    if (a.numer != 0)
        p.emplace_back("numer", std::to_string(a.numer));
    return p;
}

std::string adres(const Adres& a, const Parametry& dalej = {})
{
    Parametry p = parametry_adresu(a);
    p.insert(p.end(), dalej.begin(), dalej.end());
    return "/cwiczenie" + zapytanie_adresu(p);
}

std::string wybor_adres(int numer)
{
    return numer == 0 ? "/cwiczenia" : "/cwiczenia?numer=" + std::to_string(numer);
}

// Whether the name is a sheet's kind that practice does not offer (prawda-falsz, dopasowanie).
bool czytaj_rodzaj_arkusza(const std::string& nazwa)
{
    // The kinds offered in practice come first in the enumeration, below RODZAJOW_ZADAN; the ones
    // from there up to WSZYSTKICH_RODZAJOW belong to the sheet alone.
    for (int i = RODZAJOW_ZADAN; i < WSZYSTKICH_RODZAJOW; ++i) {
        if (nazwa == nazwa_rodzaju(static_cast<RodzajZadania>(i)))
            return true;
    }
    return false;
}

// The address's own fields, every fault its own sentence.
Adres czytaj_adres(const Parametry& p, std::vector<std::string>& bledy, Jezyk j)
{
    Adres a;
    a.jezyk = j;
    const std::string* rodzaj = parametr(p, "rodzaj");
    std::string znane;
    // The loop runs to its end even after a match, because it also gathers the list of names that
    // the fault sentences quote.
    for (int i = 0; i < RODZAJOW_ZADAN; ++i) {
        const char* nazwa = nazwa_rodzaju(static_cast<RodzajZadania>(i));
        znane += std::string(znane.empty() ? "" : ", ") + nazwa;
        if (rodzaj && *rodzaj == nazwa)
            a.rodzaj = i;
    }
    // One sentence at most for the kind: missing first, then known to the sheet only, then
    // unknown. The first test also guards the dereferences in the two after it.
    if (!rodzaj)
        bledy.push_back(tr_w(j, "Podaj rodzaj zadania w adresie, np. /cwiczenie?rodzaj=pole&poziom=1&ziarno=1."));
    else if (a.rodzaj < 0 && czytaj_rodzaj_arkusza(*rodzaj))
        bledy.push_back(wstaw(tr_w(j, "Zadania „%s” są tylko na arkuszu (/arkusz), nie w ćwiczeniach; tu są: %s."),
                              {*rodzaj, znane}));
    else if (a.rodzaj < 0)
        bledy.push_back(wstaw(tr_w(j, "Nie ma rodzaju zadania „%s”; są: %s."), {*rodzaj, znane}));
    // An absent level or seed keeps the default from Adres; a refused one adds its sentence and
    // reading goes on, so that the reader gets the faults together.
    if (const std::string* poziom = parametr(p, "poziom")) {
        if (odczytaj_liczbe(*poziom, a.poziom) != WpisanaLiczba::dobra || a.poziom < 1 || a.poziom > NAJWYZSZY_POZIOM)
            bledy.push_back(wstaw(tr_w(j, "Nie ma poziomu „%s”; poziomy to 1, 2 i 3."), {*poziom}));
    }
    if (const std::string* ziarno = parametr(p, "ziarno")) {
        if (odczytaj_liczbe(*ziarno, a.ziarno) != WpisanaLiczba::dobra || a.ziarno < 0)
            bledy.push_back(wstaw(tr_w(j, "Ziarno „%s” jest poza zakresem: od 0 do %s."),
                                  {*ziarno, std::to_string(NAJWIEKSZE_ZIARNO)}));
    }
    if (const std::string* numer = parametr(p, "numer"))
        a.numer = numer_w_rubryce(*numer, "numer", bledy, j);
    if (const std::string* r = parametr(p, "rozwiazanie"); r && *r != "1")
        bledy.push_back(wstaw(tr_w(j, "Parametr „rozwiazanie” przyjmuje tylko 1, a podano „%s”."), {*r}));
    return a;
}

// One typed value judged alone: its sentence, and whether it was a number.
struct Ocena {
    std::string wpisane;
    // True for an empty field too, as long as the address carried it. liczba says that the text
    // was read as a number, dobrze that this number was the right one.
    bool podane = false;
    bool liczba = false;
    bool dobrze = false;
    std::string zdanie;  // its paragraph
};

// The cases run from unreadable to readable: empty, too long, not a number, then right, a listed
// mistake, or simply wrong. The value is compared with no tolerance, so a rounded answer is not
// accepted as the exact one.
Ocena ocen(const WartoscPytana& w, const std::string* wpisane, const std::string& do_rozwiazania, Jezyk j)
{
    Ocena o;
    o.podane = wpisane != nullptr;
    // Not sent at all: the sentence stays empty, so a first visit shows no judgement.
    if (!o.podane)
        return o;
    o.wpisane = *wpisane;
    // The typed text is escaped here once for the sentences; o.wpisane keeps it raw, and formularz
    // escapes it when it fills the field again.
    const std::string nazwa = z_indeksem(w.nazwa), co = "„" + html(*wpisane) + "”";
    Dokladna d;
    const WpisanaDokladna jak = czytaj_dokladna(*wpisane, d);
    o.liczba = jak == WpisanaDokladna::dobra;
    if (jak == WpisanaDokladna::pusta) {
        o.zdanie = "<p class=\"blad\">"
            + wstaw(tr_w(j, "%s: pole jest puste. Wpisz liczbę, np. 12, 9 3/5, 48/5 albo 9,6."), {nazwa}) + "</p>\n";
    } else if (jak == WpisanaDokladna::za_dluga) {
        o.zdanie = "<p class=\"blad\">"
            + wstaw(tr_w(j,
                         "%s: wpisano %s, a to za długa liczba (najwyżej 9 cyfr w każdej części). Sprawdź "
                         "rachunek."),
                    {nazwa, co})
            + "</p>\n";
    } else if (!o.liczba) {
        o.zdanie = "<p class=\"blad\">"
            + wstaw(tr_w(j, "%s: wpisano %s, a to nie jest liczba. Wpisz liczbę, np. 12, 9 3/5, 48/5 albo 9,6."),
                    {nazwa, co})
            + "</p>\n";
    } else if (d == w.wartosc) {
        o.dobrze = true;
        o.zdanie = "<p class=\"dobrze\">"
            + wstaw(tr_w(j, "<strong>Dobrze</strong>: %s = %s."), {nazwa, liczby_html(w.tekst)}) + "</p>\n";
    } else {
        // The first mistake in the list with exactly this value gives the explanation. Without a
        // match the reader gets the formula as a hint and a link to the solution.
        const auto p =
            std::find_if(w.pomylki.begin(), w.pomylki.end(), [&](const PomylkaWartosci& m) { return m.wartosc == d; });
        if (p != w.pomylki.end())
            o.zdanie = "<p class=\"pomylka\">"
                + wstaw(tr_w(j, "<strong>Typowy błąd</strong>: %s = %s to %s. Jak poprawić: policz ze wzoru %s."),
                        {nazwa, co, tekst_z_indeksami(p->opis), tekst_z_indeksami(w.wzor)})
                + "</p>\n";
        else
            o.zdanie = "<p class=\"pomylka\">"
                + wstaw(tr_w(j, "<strong>Jeszcze nie</strong>: %s = %s. Wskazówka: %s."),
                        {nazwa, co, tekst_z_indeksami(w.wzor)})
                + " <a href=\"" + html(do_rozwiazania) + "\">" + tr_w(j, "Rozwiązanie") + "</a></p>\n";
    }
    return o;
}

std::string rozwiazanie_html(const Zadanie& z)
{
    std::string wynik = "<section>\n<h2>" + std::string(tr_w(z.jezyk, "Rozwiązanie")) + "</h2>\n<ol class=\"kroki\">\n";
    for (const std::string& krok : z.rozwiazanie)
        wynik += "<li>" + tekst_z_indeksami(krok) + "</li>\n";
    return wynik + "</ol>\n<p>" + wstaw(tr_w(z.jezyk, "Odpowiedź: %s"), {tekst_z_indeksami(odpowiedzi_tekst(z))})
        + "</p>\n</section>\n";
}

// All that the page needs once the figure is drawn. oceny has one entry for each of wartosci, in
// the same order, and formularz relies on that when it indexes both with i.
struct Cwiczenie {
    Adres a;
    bool rozwiazanie = false;
    Zadanie z;
    std::vector<WartoscPytana> wartosci;
    std::vector<Ocena> oceny;
};

std::string formularz(const Cwiczenie& c)
{
    // A browser sending a get form replaces the query of the action with the form's fields, so the
    // task's own parameters must travel as hidden fields or the answers would arrive without their
    // task.
    std::string f =
        "<form method=\"get\" action=\"/cwiczenie\" class=\"odpowiedzi\">\n" + ukryte(parametry_adresu(c.a));
    for (std::size_t i = 0; i < c.wartosci.size(); ++i) {
        const std::string& n = c.wartosci[i].nazwa;
        const Ocena& o = c.oceny[i];
        // Only a field that was sent and could not be read as a number is marked invalid; a wrong
        // number is kept in the field unmarked and explained below the form.
        f += "<span class=\"pole\"><label for=\"o-" + n + "\">" + z_indeksem(n) + " =</label> <input id=\"o-" + n
            + "\" name=\"" + n + "\" inputmode=\"decimal\" autocomplete=\"off\" size=\"10\""
            + (o.podane && !o.liczba ? " aria-invalid=\"true\"" : "") + " value=\"" + html(o.wpisane) + "\"></span>\n";
    }
    return f + "<button type=\"submit\">" + tr_w(c.a.jezyk, "Sprawdź") + "</button>\n</form>\n";
}

OdpowiedzStrony cwiczenie(const Cwiczenie& c, const Wykonane& figura)
{
    const Jezyk j = c.a.jezyk;
    const std::string tytul = wstaw(tr_w(j, "Ćwiczenie: %s"), {etykieta_rodzaju(c.z.rodzaj, j)});
    const bool wyslane = std::any_of(c.oceny.begin(), c.oceny.end(), [](const Ocena& o) { return o.podane; });
    // all_of is true of an empty list, so wyslane is needed to keep a task with no judged values
    // from counting as solved.
    const bool wszystkie =
        wyslane && std::all_of(c.oceny.begin(), c.oceny.end(), [](const Ocena& o) { return o.dobrze; });
    // An unreadable or empty answer makes the status 400; a readable but wrong one is an ordinary
    // result and stays 200.
    const bool zle = std::any_of(c.oceny.begin(), c.oceny.end(), [](const Ocena& o) { return o.podane && !o.liczba; });
    Adres nastepne = c.a;
    // The seed after the greatest is 0, which czytaj_adres accepts, so the link to the next task
    // never leads past the limit. The link carries neither the answers nor the request for the
    // solution.
    nastepne.ziarno = c.a.ziarno < NAJWIEKSZE_ZIARNO ? c.a.ziarno + 1 : 0;
    std::string t = "<h1>" + tekst_z_indeksami(tytul) + "</h1>\n<nav class=\"sasiedzi\"><a href=\""
        + html(wybor_adres(c.a.numer)) + "\">" + tr_w(j, "‹ wybór zadań") + "</a> <a href=\"" + html(adres(nastepne))
        + "\" rel=\"next\">" + tr_w(j, "następne zadanie ›") + "</a></nav>\n";
    t += "<p class=\"opis\">"
        + wstaw(tr_w(j, "Trójkąt nr %s, poziom %s, ziarno %s."),
                {std::to_string(c.z.numer), std::to_string(c.a.poziom), std::to_string(c.a.ziarno)})
        + "</p>\n<p class=\"pytanie\">" + tekst_z_indeksami(c.z.pytanie) + "</p>\n";
    // The figure is optional: if the drawing failed or gave no file, the question and the form are
    // still shown without it.
    if (!figura.blad && !figura.wynik.pliki.empty()) {
        std::string svg = figura.wynik.pliki.front().tresc;
        // An XML declaration has no place inside an HTML page, so the first line goes. Without any
        // line break, find gives npos, npos + 1 wraps to 0 and nothing is erased.
        if (svg.compare(0, 5, "<?xml") == 0)
            svg.erase(0, svg.find('\n') + 1);
        t += "<figure class=\"rysunek\">\n" + svg + "</figure>\n";
    }
    t += formularz(c);
    if (wyslane) {
        t += "<section class=\"oceny\">\n<h2>" + std::string(wszystkie ? tr_w(j, "Dobrze") : tr_w(j, "Sprawdzenie"))
            + "</h2>\n";
        for (const Ocena& o : c.oceny)
            t += o.zdanie;
        t += "</section>\n";
    }
    // The solution appears when asked for or once every answer is right; otherwise only a link to
    // it, which drops the answers typed so far.
    if (c.rozwiazanie || wszystkie)
        t += rozwiazanie_html(c.z);
    else
        t += "<p><a href=\"" + html(adres(c.a, {{"rozwiazanie", "1"}})) + "\">" + tr_w(j, "Pokaż rozwiązanie")
            + "</a></p>\n";
    return {zle ? 400 : 200, HTML, strona_html(tytul, t, j), ""};
}

}  // namespace

Plan plan_wyboru_cwiczen(const Parametry& wejscie, Jezyk j)
{
    const Parametry p = przyjete(wejscie, {"numer"}, false, "", j);
    std::vector<std::string> bledy;
    int numer = 0;
    if (const std::string* n = parametr(p, "numer"))
        numer = numer_w_rubryce(*n, "numer", bledy, j);
    if (!bledy.empty())
        return bez_zapytan(bledny_parametr(bledy, j));
    std::string t = "<h1>" + std::string(tr_w(j, "Ćwiczenia")) + "</h1>\n<p>"
        + (numer ? wstaw(tr_w(j, "Wybierz rodzaj zadania i poziom (na trójkącie nr %s)."), {std::to_string(numer)})
                 : std::string(tr_w(j, "Wybierz rodzaj zadania i poziom.")))
        + "</p>\n<ul class=\"cwiczenia\">\n";
    for (int i = 0; i < RODZAJOW_ZADAN; ++i) {
        const auto rodzaj = static_cast<RodzajZadania>(i);
        t += "<li>" + html(etykieta_rodzaju(rodzaj, j)) + ":";
        for (int poziom = 1; poziom <= NAJWYZSZY_POZIOM; ++poziom) {
            // The seed is left at its default, so each link opens the task of seed 1 for that kind
            // and level, on the chosen triangle if there is one.
            Adres a;
            a.rodzaj = i;
            a.poziom = poziom;
            a.numer = numer;
            t +=
                " <a href=\"" + html(adres(a)) + "\">" + wstaw(tr_w(j, "poziom %s"), {std::to_string(poziom)}) + "</a>";
        }
        t += "</li>\n";
    }
    t += "</ul>\n<p>"
        + std::string(
             tr_w(j, "Najdłuższy bok na poziomie 1: do 30 (odpowiedzi całkowite), 2: od 31 do 100, 3: ponad 100."))
        + "</p>\n";
    return bez_zapytan(strona(200, tr_w(j, "Ćwiczenia"), t, j));
}

// The task is chosen here, from the address alone; its figure is the one request.
Plan plan_cwiczenia(const KatalogStron& katalog, const Parametry& wejscie, Jezyk jezyk)
{
    std::vector<std::string> nazwy = {"rodzaj", "poziom", "ziarno", "numer", "rozwiazanie"};
    nazwy.insert(nazwy.end(), std::begin(NAZWY_WARTOSCI), std::end(NAZWY_WARTOSCI));
    const Parametry p = przyjete(wejscie, nazwy, false, "", jezyk);
    std::vector<std::string> bledy;
    // Shared because the page is built only after this function has returned: the plan's closure
    // keeps the exercise alive until the figure's result comes.
    auto c = std::make_shared<Cwiczenie>();
    c->a = czytaj_adres(p, bledy, jezyk);
    if (!bledy.empty())
        return bez_zapytan(bledny_parametr(bledy, jezyk));
    c->rozwiazanie = parametr(p, "rozwiazanie") != nullptr;
    // The cast relies on the return above: with no faults, rodzaj is an index that czytaj_adres
    // matched.
    const auto rodzaj = static_cast<RodzajZadania>(c->a.rodzaj);
    c->z = zadanie_cwiczenia(katalog.katalog, rodzaj, c->a.poziom, c->a.ziarno, c->a.numer, jezyk);
    c->wartosci = wartosci_pytane(c->z);
    // A value the task does not ask is no field of its form.
    for (const char* n : NAZWY_WARTOSCI) {
        // Which values are asked is known only now that the task exists, hence this second check
        // of the names. It looks in wejscie, where empty fields are still present, so an empty
        // field the task does not ask for is refused too.
        const bool pytana =
            std::any_of(c->wartosci.begin(), c->wartosci.end(), [&](const WartoscPytana& w) { return w.nazwa == n; });
        if (!pytana && std::any_of(wejscie.begin(), wejscie.end(), [&](const auto& q) { return q.first == n; }))
            bledy.push_back(wstaw(tr_w(jezyk, "To zadanie nie pyta o „%s”."), {n}));
    }
    if (!bledy.empty())
        return bez_zapytan(bledny_parametr(bledy, jezyk));
    const std::string do_rozwiazania = adres(c->a, {{"rozwiazanie", "1"}});
    for (const WartoscPytana& w : c->wartosci) {
        // An empty field is sent too: it is judged, not dropped.
        const auto q = std::find_if(wejscie.begin(), wejscie.end(), [&](const auto& q) { return q.first == w.nazwa; });
        // A null pointer tells ocen that the field was not sent, as distinct from sent empty. The
        // pointer is into wejscie and is used only during the call, as ocen copies the text.
        c->oceny.push_back(ocen(w, q == wejscie.end() ? nullptr : &q->second, do_rozwiazania, jezyk));
    }
    // The triangle is the one the task settled on, c->z.numer, not the number in the address,
    // which may be 0.
    ZapytanieRysunku figura{JedenTrojkat{c->z.numer}, 0, true, ""};
    figura.zadanie = c->a.rodzaj;
    figura.wariant = {c->z.gorna, c->z.nad, c->z.pytany, c->z.bok};
    return {{figura}, true, [c](const std::vector<Wykonane>& w) { return cwiczenie(*c, w.at(0)); }};
}
