// The worksheet's form and its files: the sheet, and its key apart, made by
// the same request as `trojkaty arkusz` with the same choices.
#include "serwer/strona.h"
#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The class list's text box: the names as `--uczniowie` reads them from its
// file, under the name that file has in the key's line.
const char* const UCZNIOWIE = "uczniowie";
const char* const PLIK_UCZNIOW = "uczniowie.txt";
const char* const PNG = "image/png";

// The fields with a few values are choices, shown in order, with the
// command line's default chosen.
struct Pozycja {
    const char* wartosc;  // sent
    const char* slowa;    // shown
};
struct Wybor {
    const char* nazwa;
    const char* domyslna;
    const Pozycja* pozycje;
    std::size_t ile;
};
constexpr Pozycja POZIOMY[] = {{"1", N_("1: boki do 30, wyniki całkowite")},
                               {"2", N_("2: najdłuższy bok od 31 do 100")},
                               {"3", N_("3: najdłuższy bok ponad 100")}};
constexpr Pozycja GRUPY[] = {{"1", "1"}, {"2", "2 (A, B)"}, {"3", "3 (A–C)"}, {"4", "4 (A–D)"}};
constexpr Pozycja JEDNOSTKI[] = {{"", N_("bez jednostki")}, {"mm", "mm"}, {"cm", "cm"}, {"dm", "dm"}, {"m", "m"}};
constexpr Wybor WYBORY[] = {
    {"poziom", "2", POZIOMY, std::size(POZIOMY)},
    {"grupy", "1", GRUPY, std::size(GRUPY)},
    {"jednostka", "", JEDNOSTKI, std::size(JEDNOSTKI)},
};

const Wybor* wybor(const Opcja& o)
{
    for (const Wybor& w : WYBORY) {
        if (o.nazwa + 2 == std::string(w.nazwa))
            return &w;
    }
    return nullptr;
}

// A choice's list with the typed value chosen
// (else the default); a refused one stays marked.
std::string lista_wyboru(const Opcja& o, const Wybor& w, const Parametry& p, const std::vector<std::string>& odrzucone,
                         Jezyk jezyk)
{
    // A unit in any case is that unit ("CM" is cm).
    std::string wpisane = parametr(p, w.nazwa) == nullptr ? "" : *parametr(p, w.nazwa);
    std::transform(wpisane.begin(), wpisane.end(), wpisane.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const Pozycja* const koniec = w.pozycje + w.ile;
    const bool znane = std::any_of(w.pozycje, koniec, [&](const Pozycja& v) { return wpisane == v.wartosc; });
    const std::string zaznaczone = znane ? wpisane : w.domyslna;
    const bool zle = std::find(odrzucone.begin(), odrzucone.end(), w.nazwa) != odrzucone.end();
    std::string wynik = "<span class=\"pole\"><label for=\"" + std::string(w.nazwa) + "\">" + tr_w(jezyk, o.etykieta)
        + "</label> <select id=\"" + w.nazwa + "\" name=\"" + w.nazwa + "\"" + (zle ? " aria-invalid=\"true\"" : "")
        + ">";
    for (const Pozycja* v = w.pozycje; v != koniec; ++v)
        wynik += std::string("<option value=\"") + v->wartosc + "\"" + (zaznaczone == v->wartosc ? " selected" : "")
            + ">" + tr_w(jezyk, v->slowa) + "</option>";
    return wynik + "</select></span>\n";
}

// Where the key goes: apart by default, at the end of the sheet only when chosen.
std::string wybor_klucza(const Opcja& w_arkuszu, const Parametry& p, Jezyk jezyk)
{
    const bool na_koncu = parametr(p, w_arkuszu.nazwa + 2) != nullptr;
    const auto radio = [&](const char* wartosc, bool zaznaczone, const std::string& slowa) {
        return std::string("<span class=\"pole\"><label><input type=\"radio\" name=\"") + (w_arkuszu.nazwa + 2)
            + "\" value=\"" + wartosc + "\"" + (zaznaczone ? " checked" : "") + "> " + slowa + "</label></span>\n";
    };
    return "<fieldset><legend>" + std::string(tr_w(jezyk, "Klucz odpowiedzi")) + "</legend>\n"
        + radio("", !na_koncu, tr_w(jezyk, "w osobnym pliku (przycisk „Pobierz klucz odpowiedzi”)"))
        + radio("tak", na_koncu, tr_w(jezyk, w_arkuszu.etykieta)) + "</fieldset>\n";
}

// The class list typed: one copy for each name, as `arkusz --uczniowie`.
void czytaj_liste_klasy(const Parametry& p, Rubryki& r)
{
    const std::string* lista = parametr(p, UCZNIOWIE);
    if (lista == nullptr)
        return;
    ZapytanieArkusza& z = std::get<ZapytanieArkusza>(r.polecenie.zapytanie);
    const std::optional<std::string> blad = odmowa(
        [&] {
            z.arkusz.uczniowie = czytaj_uczniow(*lista, z.arkusz.jezyk);
            z.uczniowie = PLIK_UCZNIOW;
            z.opcje_stron.emplace_back("--uczniowie");
        },
        [](const Blad& b) { return slowami_strony(b); });
    if (blad) {
        r.bledy.push_back(*blad);
        r.odrzucone.emplace_back(UCZNIOWIE);
    }
}

std::string pole_listy_klasy(const Parametry& p, const std::vector<std::string>& odrzucone, Jezyk jezyk)
{
    const std::string* lista = parametr(p, UCZNIOWIE);
    const bool zle = std::find(odrzucone.begin(), odrzucone.end(), UCZNIOWIE) != odrzucone.end();
    return "<fieldset><legend>" + std::string(tr_w(jezyk, "Lista klasy (puste: jeden arkusz na grupę)"))
        + "</legend>\n<label for=\"uczniowie\">"
        + tr_w(jezyk,
               "Imię i nazwisko w każdym wierszu (najwyżej 40 uczniów, każdy do 60 znaków): arkusz dla "
               "każdego, grupy na zmianę")
        + "</label>\n"
          "<textarea id=\"uczniowie\" name=\"uczniowie\" rows=\"6\" cols=\"40\""
        + std::string(zle ? " aria-invalid=\"true\"" : "") + ">"
        + (lista ? w_znacznikach(*lista, {Odstepy::zostaja, true}) : "") + "</textarea>\n</fieldset>\n";
}

// The worksheet's own fields: its options that the table gives a label.
bool rubryka_arkusza(const Opcja& o)
{
    return (o.polecenia & ARKUSZ) != 0 && o.etykieta != nullptr && !rubryka_filtru(o);
}

Parametry parametry_arkusza(const Parametry& wejscie, Jezyk jezyk)
{
    std::vector<std::string> nazwy;
    for (const Opcja& o : OPCJE) {
        if (rubryka_arkusza(o))
            nazwy.emplace_back(o.nazwa + 2);
    }
    nazwy.emplace_back(UCZNIOWIE);
    return przyjete(wejscie, nazwy, true, "zadanie", jezyk);
}

// The form read: its fields by the table, the checked task kinds straight
// into the request's list; the file's name is never the request's.
Rubryki rubryki_arkusza(const Parametry& p, Jezyk jezyk)
{
    Rubryki r = z_rubryk(Rodzaj::arkusz, p, jezyk);
    // The address's language from the first: the class list's faults speak it.
    std::get<ZapytanieArkusza>(r.polecenie.zapytanie).arkusz.jezyk = jezyk;
    std::vector<RodzajZadania>& rodzaje = std::get<ZapytanieArkusza>(r.polecenie.zapytanie).arkusz.rodzaje;
    std::string zaznaczone;
    bool nieznany = false;
    for (const auto& [nazwa, wartosc] : p) {
        if (nazwa != "zadanie")
            continue;
        zaznaczone += (zaznaczone.empty() ? "" : ",") + wartosc;
        int i = 0;
        while (i < WSZYSTKICH_RODZAJOW && wartosc != nazwa_rodzaju(static_cast<RodzajZadania>(i)))
            ++i;
        if (i < WSZYSTKICH_RODZAJOW)
            rodzaje.push_back(static_cast<RodzajZadania>(i));
        else
            nieznany = true;
    }
    czytaj_liste_klasy(p, r);
    if (nieznany)
        r.bledy.push_back(wstaw(
            tr_w(jezyk, "Rodzaje zadań to tylko pola do zaznaczenia na formularzu; adres podał „%s”."), {zaznaczone}));
    return r;
}

// The first page of the sheet these choices make, drawn by the same request
// as /arkusz.pdf; a form with faults has no sheet to show.
std::string podglad(const Parametry& p, int status, Jezyk jezyk)
{
    if (status != 200)
        return "";
    return "<p class=\"podglad\"><img src=\"" + html("/podglad.png" + zapytanie_adresu(p)) + "\" alt=\""
        + tr_w(jezyk, "Podgląd pierwszej strony arkusza z tymi wyborami") + "\" width=\"595\" height=\"842\"></p>\n";
}

OdpowiedzStrony formularz_arkusza(const Parametry& p, int status, const Rubryki& r,
                                  const std::vector<std::string>& komunikaty, Jezyk jezyk)
{
    const std::string filtry = rubryki_filtrow(p, "a-", r.odrzucone, jezyk);
    std::string zadania;
    for (int i = 0; i < WSZYSTKICH_RODZAJOW; ++i) {
        const auto rodzaj = static_cast<RodzajZadania>(i);
        const std::string nazwa = nazwa_rodzaju(rodzaj);
        const bool zaznaczone =
            std::any_of(p.begin(), p.end(), [&](const auto& q) { return q.first == "zadanie" && q.second == nazwa; });
        zadania += kratka("zadanie", nazwa, zaznaczone, etykieta_rodzaju(rodzaj, jezyk));
    }
    std::string rubryki;
    std::string klucz;
    for (const Opcja& o : OPCJE) {
        if (!rubryka_arkusza(o) || klucz_osobno(o))
            continue;
        if (std::string(o.nazwa) == "--klucz-w-arkuszu")
            klucz = wybor_klucza(o, p, jezyk);
        else if (const Wybor* w = wybor(o))
            rubryki += lista_wyboru(o, *w, p, r.odrzucone, jezyk);
        else
            rubryki += rubryka_opcji(o, p, "", r.odrzucone, jezyk);
    }
    const auto przycisk = [&](const char* gdzie, const std::string& slowa) {
        return std::string("<button type=\"submit\"") + (*gdzie ? " formaction=\"" + std::string(gdzie) + "\"" : "")
            + ">" + slowa + "</button>\n";
    };
    const std::string tresc = "<h1>" + std::string(tr_w(jezyk, "Arkusz zadań")) + "</h1>\n<p>"
        + std::string(tr_w(
            jezyk,
            "Plik PDF (A4) z zadaniami, rysunkami i odpowiedziami: ten sam, co z polecenia <code>trojkaty "
            "arkusz</code> z tymi samymi wyborami."))
        + "</p>\n" + komunikaty_html(komunikaty) + podglad(p, status, jezyk)
        + "<form method=\"get\" action=\"/arkusz.pdf\">\n<fieldset><legend>" + std::string(tr_w(jezyk, "Trójkąty"))
        + "</legend>\n" + filtry + "</fieldset>\n<fieldset><legend>"
        + std::string(tr_w(jezyk, "Rodzaje zadań (bez wyboru: wszystkie po kolei)")) + "</legend>\n" + zadania
        + "</fieldset>\n<fieldset><legend>" + std::string(tr_w(jezyk, "Arkusz")) + "</legend>\n" + rubryki
        + "</fieldset>\n" + klucz + pole_listy_klasy(p, r.odrzucone, jezyk)
        + przycisk("", std::string(tr_w(jezyk, "Pobierz arkusz (PDF)")))
        + przycisk("/klucz.pdf", std::string(tr_w(jezyk, "Pobierz klucz odpowiedzi (PDF)")))
        + przycisk("/arkusz.xml", std::string(tr_w(jezyk, "Pobierz quiz do Moodle (Moodle XML)")))
        + przycisk("/arkusz.gift", std::string(tr_w(jezyk, "Pobierz quiz do Moodle (GIFT)")))
        // The picture above follows the address: this sends the choices back to it.
        + przycisk("/arkusz", std::string(tr_w(jezyk, "Pokaż podgląd tych wyborów"))) + "<p>"
        + std::string(tr_w(
            jezyk,
            "Arkusz jest bez klucza, jak z <code>trojkaty arkusz</code>; przycisk klucza daje sam klucz (ten sam "
            "plik, co <code>trojkaty arkusz --klucz klucz.pdf</code>). Quiz ma te same zadania, odpowiedzi klucza i "
            "typowe pomyłki z komentarzem (<code>trojkaty arkusz --format moodle</code> albo <code>gift</code>); "
            "miejsca na obliczenia i klucza w nim nie ma, a w GIFT także punktów."))
        + "</p>\n</form>\n";
    return {status, HTML, strona_html(std::string(tr_w(jezyk, "Arkusz zadań")), tresc, jezyk), ""};
}

// One file made from the form's request, changed by `zmien`: the file
// `ktory` of the result, of type `typ`. A refused field, or a fault of the
// request, gives the form back with every sentence.
Plan plan_pliku_arkusza(const Parametry& wejscie, const std::function<void(ZapytanieArkusza&)>& zmien,
                        std::size_t ktory, const char* typ, const char* sciezka, Jezyk jezyk)
{
    Parametry p = parametry_arkusza(wejscie, jezyk);
    Rubryki r = rubryki_arkusza(p, jezyk);
    if (!r.bledy.empty())
        return bez_zapytan(formularz_arkusza(p, 400, r, r.bledy, jezyk));
    ZapytanieArkusza z = std::get<ZapytanieArkusza>(r.polecenie.zapytanie);
    // The address's language, never the server's environment's.
    z.arkusz.jezyk = jezyk;
    zmien(z);
    return {{std::move(z)},
            false,
            [p = std::move(p), r = std::move(r), ktory, typ, sciezka, jezyk](const std::vector<Wykonane>& w) {
                const Wykonane& arkusz = w.at(0);
                if (arkusz.blad)
                    return formularz_arkusza(p, 400, r, {slowami_strony(*arkusz.blad)}, jezyk);
                if (arkusz.wynik.pliki.size() <= ktory)
                    return nie_ma(sciezka, jezyk);
                const Plik& plik = arkusz.wynik.pliki[ktory];
                // A picture is shown where it is asked for, not downloaded.
                return OdpowiedzStrony{200, typ, plik.tresc, std::string(typ) == PNG ? "" : plik.nazwa};
            }};
}

}  // namespace

// The form alone: what was typed kept, the refused fields marked.
Plan plan_formularza(const Parametry& wejscie, Jezyk jezyk)
{
    const Parametry p = parametry_arkusza(wejscie, jezyk);
    return bez_zapytan(formularz_arkusza(p, 200, rubryki_arkusza(p, jezyk), {}, jezyk));
}

// The quiz of the form's sheet. What only the PDF has (the room to work, the
// key apart, and in GIFT the points) is left out, as the command line without
// those options: the buttons choose the format, the fields stay for the PDF.
Plan plan_quizu(const Parametry& wejscie, FormatArkusza format, Jezyk jezyk)
{
    const bool moodle = format == FormatArkusza::moodle;
    return plan_pliku_arkusza(
        wejscie,
        [format](ZapytanieArkusza& z) {
            const ZapytanieArkusza domyslne;
            z.format = format;
            z.klucz.clear();
            z.klucz_w_arkuszu = false;
            z.uczniowie.clear();
            z.arkusz.uczniowie.clear();
            z.arkusz.uklad.miejsce_mm = domyslne.arkusz.uklad.miejsce_mm;
            if (format == FormatArkusza::gift)
                z.arkusz.uklad.punkty = domyslne.arkusz.uklad.punkty;
            z.opcje_stron.clear();
        },
        0, moodle ? "application/xml; charset=utf-8" : "text/plain; charset=utf-8",
        moodle ? "/arkusz.xml" : "/arkusz.gift", jezyk);
}

// The first page of the sheet /arkusz.pdf gives for the same choices, as a
// picture: the same request, its format png.
Plan plan_podgladu(const Parametry& wejscie, Jezyk jezyk)
{
    return plan_pliku_arkusza(
        wejscie,
        [](ZapytanieArkusza& z) {
            z.klucz = z.klucz_w_arkuszu ? "" : "klucz.pdf";
            z.format = FormatArkusza::png;
        },
        0, PNG, "/podglad.png", jezyk);
}

// The sheet, or (`klucz`) its key as a file of its own: the same request
// with the key apart, whatever its checkbox says.
Plan plan_arkusza(const Parametry& wejscie, bool klucz, Jezyk jezyk)
{
    return plan_pliku_arkusza(
        wejscie,
        [klucz](ZapytanieArkusza& z) {
            // The key apart unless the sheet is to hold it; the key's own file always apart.
            if (klucz)
                z.klucz_w_arkuszu = false;
            z.klucz = z.klucz_w_arkuszu ? "" : "klucz.pdf";
        },
        klucz ? 1 : 0, "application/pdf", klucz ? "/klucz.pdf" : "/arkusz.pdf", jezyk);
}
