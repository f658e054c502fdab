// The page's parameters and form fields: which a page takes, each field read
// by its option's row of the table (every field's fault collected in one
// pass, each in its own sentence), and the fields drawn with what was typed.
#include "serwer/strona.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads the parameters of an address and the fields of a form, and draws those fields again.
// przyjete and bez_jezyka sift the address and refuse through zly_parametr at the first fault.
// z_rubryk instead goes through the whole form: rubryka finds a name's row in OPCJE, the row's
// setter fills the command, and odmowa turns a fault into a sentence. rubryki_filtrow and
// rubryka_opcji draw from the same rows, with refused text fields marked, so reading and drawing
// agree on the names.
const char* const PLIK_KLUCZA = "klucz.pdf";

// What a field's value gives its option's setter: a checkbox's says only
// that it is checked; the key apart is named by the page, whatever was sent.
std::string wartosc_rubryki(const Opcja& o, const std::string& wartosc)
{
    if (klucz_osobno(o))
        return PLIK_KLUCZA;
    return o.rodzaj_wartosci == Wartosc::brak ? "" : wartosc;
}

bool na_liscie(const std::vector<std::string>& lista, const std::string& nazwa)
{
    return std::find(lista.begin(), lista.end(), nazwa) != lista.end();
}

}  // namespace

Parametry przyjete(const Parametry& parametry, const std::vector<std::string>& nazwy, bool z_filtrami,
                   const char* powtarzalny, Jezyk jezyk)
{
    if (parametry.size() > NAJWIECEJ_PARAMETROW)
        zly_parametr(wstaw(tr_w(jezyk, "Za dużo parametrów w adresie: %s, najwyżej %s."),
                           {std::to_string(parametry.size()), std::to_string(NAJWIECEJ_PARAMETROW)}));
    Parametry wynik;
    for (const auto& para : parametry) {
        const std::string& nazwa = para.first;
        const std::string& wartosc = para.second;
        const bool znany = na_liscie(nazwy, nazwa);
        const Opcja* f = z_filtrami ? rubryka(nazwa, SZUKAJ) : nullptr;
        if (!znany && !(f != nullptr && rubryka_filtru(*f)) && nazwa != powtarzalny)
            zly_parametr(wstaw(tr_w(jezyk, "Ta strona nie zna parametru „%s” w adresie."), {nazwa}));
        // Only names in nazwy are held to one value, and only against values already kept: since
        // empty ones are dropped below, "a=&a=5" gives a=5, while "a=5&a=" is refused.
        if (znany && std::any_of(wynik.begin(), wynik.end(), [&](const auto& p) { return p.first == nazwa; }))
            zly_parametr(wstaw(tr_w(jezyk, "Parametr „%s” podano w adresie więcej niż raz."), {nazwa}));
        if (!wartosc.empty())
            wynik.emplace_back(nazwa, wartosc);
    }
    return wynik;
}

Parametry bez_jezyka(const Parametry& parametry, Jezyk& jezyk)
{
    Parametry reszta;
    bool podany = false;
    // Set before the loop, so jezyk has a value even when no parameter names one or a fault ends
    // the reading.
    jezyk = Jezyk::pl;
    for (const auto& para : parametry) {
        if (para.first != "jezyk") {
            reszta.push_back(para);
            continue;
        }
        if (podany)
            zly_parametr("Parametr „jezyk” podano w adresie więcej niż raz.");
        podany = true;
        if (!para.second.empty() && !jezyk_z_nazwy(para.second, jezyk))
            zly_parametr(wstaw("Nieznany język „%s” w adresie (jezyk=): strona mówi po polsku (pl) i po angielsku "
                               "(en). / Unknown language in the address: the page speaks %s.",
                               {para.second, NAZWY_JEZYKOW}));
    }
    return reszta;
}

Jezyk jezyk_z_naglowka(const char* accept_language)
{
    // "en-GB,en;q=0.9,pl;q=0.8": each range's language and weight (1 when none).
    double en = -1;
    // Below zero means not mentioned yet; a weight read is from 0 to 1, so 0 still counts as a
    // mention.
    double pl = -1;
    bool en_pierwszy = false;
    std::string_view lista = accept_language == nullptr ? "" : accept_language;
    while (!lista.empty()) {
        const std::size_t przecinek = std::min(lista.find(','), lista.size());
        std::string_view wpis = lista.substr(0, przecinek);
        // With no comma left przecinek is the length, and substr(length + 1) would throw, so the
        // rest becomes empty and the loop ends.
        lista = przecinek == lista.size() ? std::string_view() : lista.substr(przecinek + 1);
        const std::size_t srednik = std::min(wpis.find(';'), wpis.size());
        std::string_view nazwa = wpis.substr(0, srednik);
        const std::size_t od = nazwa.find_first_not_of(' '), do_ = nazwa.find_last_not_of(' ');
        nazwa = od == std::string_view::npos ? std::string_view() : nazwa.substr(od, do_ - od + 1);
        std::string jezyk(nazwa.substr(0, nazwa.find('-')));
        std::transform(jezyk.begin(), jezyk.end(), jezyk.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        double waga = 1;
        // The search starts at the semicolon; in an entry without one it starts at the end, finds
        // nothing and leaves the weight at 1.
        const std::size_t q = wpis.find("q=", srednik);
        if (q != std::string_view::npos) {
            const std::string liczba(wpis.substr(q + 2));
            char* koniec = nullptr;
            waga = std::strtod(liczba.c_str(), &koniec);
            // Written with a negation so that NaN is caught too. A weight that can't be read or
            // lies outside 0 to 1 counts as 0, which never wins English.
            if (koniec == liczba.c_str() || !(waga >= 0 && waga <= 1))
                waga = 0;
        }
        // The first mention of each counts; a later one is not preferred to it.
        double& miejsce = jezyk == "en" ? en : pl;
        if ((jezyk == "en" || jezyk == "pl") && miejsce < 0) {
            miejsce = waga;
            en_pierwszy = en_pierwszy || (jezyk == "en" && pl < 0);
        }
    }
    // "en-GB,en;q=0.9,pl;q=0.8" keeps en 1 and pl 0.8 and gives English; "pl,en" ties at 1 with
    // en_pierwszy false and gives Polish; "en;q=0" fails en > 0 and gives Polish.
    return en > 0 && (en > pl || (en == pl && en_pierwszy)) ? Jezyk::en : Jezyk::pl;
}

std::string przekierowanie_korzenia(const std::string& sciezka, const Parametry& parametry, const char* accept_language)
{
    // The target itself carries a parameter, so following it can't redirect again; jezyk=pl in the
    // address likewise keeps an English browser on the Polish page.
    if (sciezka != "/" || !parametry.empty() || jezyk_z_naglowka(accept_language) != Jezyk::en)
        return "";
    return "/?jezyk=en";
}

const std::string* parametr(const Parametry& parametry, const char* nazwa)
{
    const auto p = std::find_if(parametry.begin(), parametry.end(), [&](const auto& q) { return q.first == nazwa; });
    // Points into parametry, so it holds only while that list lives unchanged; of repeated names
    // the first is given.
    return p == parametry.end() ? nullptr : &p->second;
}

std::string zla_rubryka(const std::string& etykieta, const std::string& wpisane, const std::string& przyjmuje,
                        Jezyk jezyk)
{
    return wstaw(tr_w(jezyk, "Pole „%s” przyjmuje %s, a wpisano „%s”."), {etykieta, przyjmuje, wpisane});
}

// A field's fault becomes the field's sentence, so that every refused field
// of a form is told.
std::optional<std::string> odmowa(const std::function<void()>& czytaj,
                                  const std::function<std::string(const Blad&)>& slowa)
{
    if (const std::optional<Blad> b = przechwycony(czytaj))
        return slowa(*b);
    return std::nullopt;
}

int numer_w_rubryce(const std::string& tekst, const char* etykieta, std::vector<std::string>& bledy, Jezyk jezyk)
{
    int numer = 0;
    // A throw from numer_trojkata skips the assignment, so a refused field returns 0 and adds one
    // sentence to bledy, by which the caller can tell the fault.
    const std::optional<std::string> blad =
        odmowa([&] { numer = numer_trojkata(tekst); },
               [&](const Blad&) {
                   return zla_rubryka(
                       etykieta, tekst,
                       wstaw(tr_w(jezyk, "numer trójkąta od 1 do %s"), {std::to_string(ROZMIAR_KATALOGU)}), jezyk);
               });
    if (blad)
        bledy.push_back(*blad);
    return numer;
}

// Reads the number as numer_w_rubryce does, but takes no list of faults: a bad number is refused
// through zly_parametr rather than collected.
int numer_z_adresu(const std::string& tekst, Jezyk jezyk)
{
    int numer = 0;
    const std::optional<std::string> blad =
        odmowa([&] { numer = numer_trojkata(tekst); },
               [&](const Blad&) {
                   return wstaw(tr_w(jezyk, "Nie ma trójkąta nr „%s”: katalog ma trójkąty o numerach od 1 do %s."),
                                {tekst, std::to_string(ROZMIAR_KATALOGU)});
               });
    if (blad)
        zly_parametr(*blad);
    return numer;
}

bool rubryka_filtru(const Opcja& o)
{
    return (o.polecenia & SZUKAJ) != 0 && o.etykieta != nullptr && (o.polecenia & (LISTA | ZAPISZ)) == 0;
}

const Opcja* rubryka(const std::string& nazwa, unsigned polecenia)
{
    // The tests run left to right: a row without a label drops out first, and nazwa + 2 is read
    // only once the "--" is known to be there. "klucz" is matched with "--klucz".
    const auto* o = std::find_if(OPCJE.begin(), OPCJE.end(), [&](const Opcja& o) {
        return o.etykieta != nullptr && (o.polecenia & polecenia) != 0 && std::string(o.nazwa).compare(0, 2, "--") == 0
            && nazwa == o.nazwa + 2;
    });
    return o == OPCJE.end() ? nullptr : o;
}

bool klucz_osobno(const Opcja& o)
{
    return std::string(o.nazwa) == "--klucz";
}

Rubryki z_rubryk(Rodzaj r, const Parametry& p, Jezyk jezyk)
{
    Rubryki wynik;
    wynik.polecenie.rodzaj = r;
    wynik.polecenie.zapytanie = nowe_zapytanie(r);
    for (const auto& para : p) {
        const std::string& nazwa = para.first;
        const std::string& wartosc = para.second;
        const Opcja* o = rubryka(nazwa, bit(r));
        // A name with no row for this kind of command is passed over without a fault; refusing
        // unknown names is the part of przyjete.
        if (o == nullptr)
            continue;
        // The sentence quotes what was typed, not the value given to the setter. bledy and
        // odrzucone grow together, so their entries match by index.
        const std::optional<std::string> blad =
            odmowa([&] { o->ustaw(wynik.polecenie, o->nazwa, wartosc_rubryki(*o, wartosc)); },
                   [&](const Blad& b) {
                       return o->przyjmuje == nullptr
                           ? slowami_strony(b)
                           : zla_rubryka(tr_w(jezyk, o->etykieta), wartosc, tr_w(jezyk, o->przyjmuje), jezyk);
                   });
        if (blad) {
            wynik.bledy.push_back(*blad);
            wynik.odrzucone.push_back(nazwa);
        }
    }
    return wynik;
}

// A number's field is narrow and brings up the digits on a phone.
std::string rubryka_wpisu(const std::string& id, const std::string& nazwa, const char* etykieta,
                          const std::string& wartosc, bool liczba, bool odrzucone)
{
    // Only the typed value is escaped; id, nazwa and etykieta go in as they are, so they have to
    // be the program's own text.
    return "<span class=\"pole\"><label for=\"" + id + "\">" + etykieta + "</label> <input id=\"" + id + "\" name=\""
        + nazwa + "\"" + (liczba ? " inputmode=\"numeric\" size=\"8\"" : " size=\"30\"")
        + (odrzucone ? " aria-invalid=\"true\"" : "") + " value=\"" + html(wartosc) + "\"></span>\n";
}

std::string kratka(const std::string& nazwa, const std::string& wartosc, bool zaznaczone, const char* etykieta)
{
    return "<span class=\"pole\"><label><input type=\"checkbox\" name=\"" + nazwa + "\" value=\"" + wartosc + "\""
        + (zaznaczone ? " checked" : "") + "> " + etykieta + "</label></span>\n";
}

std::string rubryka_opcji(const Opcja& o, const Parametry& p, const std::string& przedrostek,
                          const std::vector<std::string>& odrzucone, Jezyk jezyk)
{
    const std::string nazwa = o.nazwa + 2;
    const std::string* wartosc = parametr(p, nazwa.c_str());
    // A checkbox is ticked by its name being present, whatever the value, which agrees with how
    // wartosc_rubryki reads it.
    if (o.rodzaj_wartosci == Wartosc::brak || klucz_osobno(o))
        return kratka(nazwa, "tak", wartosc != nullptr, tr_w(jezyk, o.etykieta));
    // The prefix goes into the id alone, so one option can be drawn twice on a page with labels
    // that still match, while the name sent stays the one rubryka looks for.
    return rubryka_wpisu(przedrostek + nazwa, nazwa, tr_w(jezyk, o.etykieta), wartosc ? *wartosc : "",
                         o.rodzaj_wartosci == Wartosc::liczba, na_liscie(odrzucone, nazwa));
}

std::string rubryki_filtrow(const Parametry& p, const char* przedrostek, const std::vector<std::string>& odrzucone,
                            Jezyk jezyk)
{
    std::string liczby;
    std::string kratki;
    for (const Opcja& f : OPCJE) {
        if (rubryka_filtru(f))
            (f.rodzaj_wartosci == Wartosc::brak ? kratki : liczby) +=
                rubryka_opcji(f, p, przedrostek, odrzucone, jezyk);
    }
    return liczby + kratki;
}
