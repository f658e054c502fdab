// Two triangles side by side: each one's measures and figure, so that a
// teacher can set them against each other.
#include "serwer/strona.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Carried from plan_porownania to the page: both numbers and the language, with numery[0] for the
// left half and numery[1] for the right.
struct Porownanie {
    int numery[2] = {0, 0};
    Jezyk jezyk = Jezyk::pl;
};

// The number goes into the section's id and aria-labelledby, so two halves with one number would
// repeat an id; plan_porownania refuses equal numbers first.
std::string polowa(const KatalogStron& katalog, int numer, const Wykonane& rysunek, Jezyk j)
{
    const std::string nr = std::to_string(numer);
    const std::string nazwa = wstaw(tr_w(j, "Trójkąt nr %s"), {nr});
    return "<section class=\"polowa\" aria-labelledby=\"nr" + nr + "\">\n<h2 id=\"nr" + nr
        + "\"><a href=\"/trojkat?numer=" + nr + "\">" + nazwa + "</a></h2>\n" + miary_strony(katalog, numer, j)
        + figura_ekranu(rysunek, nazwa) + "</section>\n";
}

OdpowiedzStrony porownanie(const KatalogStron& katalog, const Porownanie& p, const std::vector<Wykonane>& w)
{
    const Jezyk j = p.jezyk;
    const std::string tytul = wstaw(tr_w(j, "Trójkąty nr %s i nr %s obok siebie"),
                                    {std::to_string(p.numery[0]), std::to_string(p.numery[1])});
    // Results are taken by position: w.at(0) has to be the drawing of numery[0] and w.at(1) that
    // of numery[1], the order in which plan_porownania queues them.
    return {200, HTML,
            strona_html(tytul,
                        "<h1>" + tytul + "</h1>\n<div class=\"porownanie\">\n"
                            + polowa(katalog, p.numery[0], w.at(0), j) + polowa(katalog, p.numery[1], w.at(1), j)
                            + "</div>\n",
                        j),
            ""};
}

}  // namespace

// Both figures (heavy, a page someone is looking at); the measures are the
// catalogue's own.
Plan plan_porownania(const KatalogStron& katalog, const Parametry& wejscie, Jezyk jezyk)
{
    const Parametry p = przyjete(wejscie, {"numer", "numer2"}, false, "", jezyk);
    const std::string* numer = parametr(p, "numer");
    const std::string* drugi = parametr(p, "numer2");
    // Both pointers are dereferenced just below, so this relies on zly_parametr not returning.
    if (!numer || !drugi)
        zly_parametr(tr_w(jezyk, "Podaj w adresie numery obu trójkątów, np. /porownanie?numer=5&numer2=17."));
    auto t = std::make_shared<Porownanie>();
    t->jezyk = jezyk;
    t->numery[0] = numer_z_adresu(*numer, jezyk);
    t->numery[1] = numer_z_adresu(*drugi, jezyk);
    // Compared as numbers after reading, not as the typed text.
    if (t->numery[0] == t->numery[1])
        zly_parametr(wstaw(tr_w(jezyk, "Porównuje się dwa różne trójkąty: oba numery w adresie to %s."),
                           {std::to_string(t->numery[0])}));
    Plan plan;
    for (const int n : t->numery)
        plan.zapytania.emplace_back(ZapytanieRysunku{JedenTrojkat{n}, 0, true, ""});
    // The answer is built after this function has returned, so the lambda shares ownership of t;
    // katalog is held by reference and must outlive the plan.
    plan.odpowiedz = [&katalog, t](const std::vector<Wykonane>& w) { return porownanie(katalog, *t, w); };
    return plan;
}
