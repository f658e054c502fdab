// The worksheet's form and its files: the sheet, and its key apart, made by
// the same request as `trojkaty arkusz` with the same choices.
#include "serwer/strona.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The worksheet's own fields: its options that the table gives a label.
bool rubryka_arkusza(const Opcja& o)
{
    return (o.polecenia & ARKUSZ) != 0 && o.etykieta != nullptr && !rubryka_filtru(o);
}

Parametry parametry_arkusza(const Parametry& wejscie)
{
    std::vector<std::string> nazwy;
    for (const Opcja& o : OPCJE) {
        if (rubryka_arkusza(o))
            nazwy.emplace_back(o.nazwa + 2);
    }
    return przyjete(wejscie, nazwy, true, "zadanie");
}

// The form read: its fields by the table, the checked task kinds straight
// into the request's list; the file's name is never the request's.
Rubryki rubryki_arkusza(const Parametry& p)
{
    Rubryki r = z_rubryk(Rodzaj::arkusz, p);
    std::vector<RodzajZadania>& rodzaje = std::get<ZapytanieArkusza>(r.polecenie.zapytanie).arkusz.rodzaje;
    std::string zaznaczone;
    bool nieznany = false;
    for (const auto& [nazwa, wartosc] : p) {
        if (nazwa != "zadanie")
            continue;
        zaznaczone += (zaznaczone.empty() ? "" : ",") + wartosc;
        int i = 0;
        while (i < RODZAJOW_ZADAN && wartosc != nazwa_rodzaju(static_cast<RodzajZadania>(i)))
            ++i;
        if (i < RODZAJOW_ZADAN)
            rodzaje.push_back(static_cast<RodzajZadania>(i));
        else
            nieznany = true;
    }
    if (nieznany)
        r.bledy.push_back("Rodzaje zadań to tylko pola do zaznaczenia na formularzu; adres podał „" + zaznaczone
                          + "”.");
    return r;
}

OdpowiedzStrony formularz_arkusza(const Parametry& p, int status, const Rubryki& r,
                                  const std::vector<std::string>& komunikaty)
{
    const std::string filtry = rubryki_filtrow(p, "a-", r.odrzucone);
    std::string zadania;
    for (int i = 0; i < RODZAJOW_ZADAN; ++i) {
        const auto rodzaj = static_cast<RodzajZadania>(i);
        const std::string nazwa = nazwa_rodzaju(rodzaj);
        const bool zaznaczone =
            std::any_of(p.begin(), p.end(), [&](const auto& q) { return q.first == "zadanie" && q.second == nazwa; });
        zadania += kratka("zadanie", nazwa, zaznaczone, etykieta_rodzaju(rodzaj));
    }
    std::string rubryki;
    const char* etykieta_klucza = "";
    for (const Opcja& o : OPCJE) {
        if (rubryka_arkusza(o))
            rubryki += rubryka_opcji(o, p, "", r.odrzucone);
        if (rubryka_arkusza(o) && klucz_osobno(o))
            etykieta_klucza = o.etykieta;
    }
    const std::string tresc =
        "<h1>Arkusz zadań</h1>\n<p>Plik PDF (A4) z zadaniami, rysunkami i odpowiedziami: ten sam, "
        "co z polecenia <code>trojkaty arkusz</code> z tymi samymi wyborami.</p>\n"
        + komunikaty_html(komunikaty)
        + "<form method=\"get\" action=\"/arkusz.pdf\">\n<fieldset><legend>Trójkąty</legend>\n" + filtry
        + "</fieldset>\n<fieldset><legend>Rodzaje zadań (bez wyboru: wszystkie po kolei)</legend>\n" + zadania
        + "</fieldset>\n<fieldset><legend>Arkusz</legend>\n" + rubryki
        + "</fieldset>\n<button type=\"submit\">Pobierz arkusz (PDF)</button>\n"
          "<button type=\"submit\" formaction=\"/klucz.pdf\">Pobierz klucz odpowiedzi (PDF)</button>\n"
          "<p>Bez zaznaczenia „"
        + etykieta_klucza
        + "” klucz jest na końcu arkusza. Drugi przycisk daje sam klucz (ten sam plik, co "
          "<code>trojkaty arkusz --klucz klucz.pdf</code>).</p>\n</form>\n";
    return {status, HTML, strona_html("Arkusz zadań", tresc), ""};
}

}  // namespace

// The form alone: what was typed kept, the refused fields marked.
Plan plan_formularza(const Parametry& wejscie)
{
    const Parametry p = parametry_arkusza(wejscie);
    return bez_zapytan(formularz_arkusza(p, 200, rubryki_arkusza(p), {}));
}

// The sheet, or (`klucz`) its key as a file of its own: the same request
// with the key apart, whatever its checkbox says. A refused field, or a
// fault of the request, gives the form back with every sentence.
Plan plan_arkusza(const Parametry& wejscie, bool klucz)
{
    Parametry p = parametry_arkusza(wejscie);
    Rubryki r = rubryki_arkusza(p);
    if (!r.bledy.empty())
        return bez_zapytan(formularz_arkusza(p, 400, r, r.bledy));
    ZapytanieArkusza z = std::get<ZapytanieArkusza>(r.polecenie.zapytanie);
    if (klucz)
        z.klucz = "klucz.pdf";
    return {{std::move(z)}, false, [p = std::move(p), r = std::move(r), klucz](const std::vector<Wykonane>& w) {
                const Wykonane& arkusz = w.at(0);
                if (arkusz.blad)
                    return formularz_arkusza(p, 400, r, {slowami_strony(*arkusz.blad)});
                const std::size_t ktory = klucz ? 1 : 0;
                if (arkusz.wynik.pliki.size() <= ktory)
                    return nie_ma(klucz ? "/klucz.pdf" : "/arkusz.pdf");
                const Plik& plik = arkusz.wynik.pliki[ktory];
                return OdpowiedzStrony{200, "application/pdf", plik.tresc, plik.nazwa};
            }};
}
