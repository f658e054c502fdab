// Which page an address is, decided before anything is made; a request's
// fault taken as its result; the two put together for the tests and the
// fuzz target; and the page's one catch.
#include "serwer/strona.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

// Turns an address into a Plan and, where asked, carries it out. zaplanuj takes the language out
// of the parameters, lets plan_strony choose the page by its path and wraps the answer in
// w_jezyku. odpowiedz then runs the plan's requests in order and hands the results to the plan's
// own function. Planning and running both lean on przechwycony, which returns a thrown Blad as a
// value and lets other exceptions through.
std::optional<Blad> przechwycony(const std::function<void()>& zrob)
{
    try {
        zrob();
    } catch (const Blad& b) {
        return b;
    }
    return std::nullopt;
}

namespace {

Plan plan_strony(const KatalogStron& katalog, const std::string& sciezka, const Parametry& parametry, Jezyk jezyk)
{
    const std::string POBIERZ = "/pobierz/";
    if (sciezka == "/")
        return plan_tabeli(katalog, parametry, jezyk);
    if (sciezka == "/trojkat")
        return plan_trojkata(katalog, parametry, jezyk);
    if (sciezka == "/porownanie")
        return plan_porownania(katalog, parametry, jezyk);
    // A path shorter than the prefix compares unequal, so substr stays in range; "/pobierz/" alone
    // passes an empty name on.
    if (sciezka.compare(0, POBIERZ.size(), POBIERZ) == 0)
        return plan_pobrania(sciezka.substr(POBIERZ.size()), parametry, jezyk);
    if (sciezka == "/arkusz")
        return plan_formularza(parametry, jezyk);
    if (sciezka == "/arkusz.pdf" || sciezka == "/klucz.pdf")
        return plan_arkusza(parametry, sciezka == "/klucz.pdf", jezyk);
    if (sciezka == "/cwiczenia")
        return plan_wyboru_cwiczen(parametry, jezyk);
    if (sciezka == "/cwiczenie")
        return plan_cwiczenia(katalog, parametry, jezyk);
    if (sciezka == "/podglad.png")
        return plan_podgladu(parametry, jezyk);
    if (sciezka == "/arkusz.xml" || sciezka == "/arkusz.gift")
        return plan_quizu(parametry, sciezka == "/arkusz.xml" ? FormatArkusza::moodle : FormatArkusza::gift, jezyk);
    if (sciezka == "/styl.css")
        return bez_zapytan(styl());
    return bez_zapytan(nie_ma(sciezka, jezyk));
}

// Every page in its language, with the switch to the other.
Plan w_jezyku(Plan plan, Jezyk jezyk, const std::string& sciezka, const Parametry& parametry)
{
    // The old function moves into the new one before plan.odpowiedz is assigned. The path and
    // parameters are copied, since the answer is made after this call has returned.
    plan.odpowiedz = [stara = std::move(plan.odpowiedz), jezyk, sciezka, parametry](const std::vector<Wykonane>& w) {
        OdpowiedzStrony o = stara(w);
        if (o.typ == HTML)
            o.tresc = w_jezyku_strony(o.tresc, jezyk, sciezka, parametry);
        return o;
    };
    return plan;
}

}  // namespace

// A fault of the address itself is the page's one answer to it.
Plan zaplanuj(const KatalogStron& katalog, const std::string& sciezka, const Parametry& parametry)
{
    Plan plan;
    Jezyk jezyk = Jezyk::pl;
    const auto zrob = [&] {
        // bez_jezyka writes jezyk as it reads, so the page for a later fault still gets the
        // language already found: with "jezyk=en&jezyk=pl" the second is refused on an English
        // page.
        const Parametry reszta = bez_jezyka(parametry, jezyk);
        plan = plan_strony(katalog, sciezka, reszta, jezyk);
    };
    if (const std::optional<Blad> b = przechwycony(zrob))
        plan = bez_zapytan(bledny_parametr({slowami_strony(*b)}, jezyk));
    return w_jezyku(std::move(plan), jezyk, sciezka, parametry);
}

Wykonane wykonane(const Wykonaj& wykonaj, const Zapytanie& zapytanie)
{
    Wykonane w;
    // On a fault the assignment never happens, so wynik stays as default-made and blad has to be
    // looked at first.
    w.blad = przechwycony([&] { w.wynik = wykonaj(zapytanie); });
    return w;
}

OdpowiedzStrony odpowiedz(const KatalogStron& katalog, const Wykonaj& wykonaj, const std::string& sciezka,
                          const Parametry& parametry)
{
    const Plan plan = zaplanuj(katalog, sciezka, parametry);
    std::vector<Wykonane> wyniki(plan.zapytania.size());
    std::transform(plan.zapytania.begin(), plan.zapytania.end(), wyniki.begin(),
                   [&](const Zapytanie& z) { return wykonane(wykonaj, z); });
    return plan.odpowiedz(wyniki);
}
