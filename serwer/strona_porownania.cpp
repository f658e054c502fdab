// Two triangles side by side: each one's measures and figure, so that a
// teacher can set them against each other.
#include "serwer/strona.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct Porownanie {
    int numery[2] = {0, 0};
};

std::string polowa(const KatalogStron& katalog, int numer, const Wykonane& rysunek)
{
    const std::string nr = std::to_string(numer);
    return "<section class=\"polowa\" aria-labelledby=\"nr" + nr + "\">\n<h2 id=\"nr" + nr
        + "\"><a href=\"/trojkat?numer=" + nr + "\">Trójkąt nr " + nr + "</a></h2>\n"
        + katalog.miary.at(static_cast<std::size_t>(numer - 1)) + figura_ekranu(rysunek, "Trójkąt nr " + nr)
        + "</section>\n";
}

OdpowiedzStrony porownanie(const KatalogStron& katalog, const Porownanie& p, const std::vector<Wykonane>& w)
{
    const std::string tytul =
        "Trójkąty nr " + std::to_string(p.numery[0]) + " i nr " + std::to_string(p.numery[1]) + " obok siebie";
    return {200, HTML,
            strona_html(tytul,
                        "<h1>" + tytul + "</h1>\n<div class=\"porownanie\">\n" + polowa(katalog, p.numery[0], w.at(0))
                            + polowa(katalog, p.numery[1], w.at(1)) + "</div>\n"),
            ""};
}

}  // namespace

// Both figures (heavy, a page someone is looking at); the measures are the
// catalogue's own.
Plan plan_porownania(const KatalogStron& katalog, const Parametry& wejscie)
{
    const Parametry p = przyjete(wejscie, {"numer", "numer2"}, false);
    const std::string* numer = parametr(p, "numer");
    const std::string* drugi = parametr(p, "numer2");
    if (!numer || !drugi)
        zly_parametr("Podaj w adresie numery obu trójkątów, np. /porownanie?numer=5&numer2=17.");
    auto t = std::make_shared<Porownanie>();
    t->numery[0] = numer_z_adresu(*numer);
    t->numery[1] = numer_z_adresu(*drugi);
    if (t->numery[0] == t->numery[1])
        zly_parametr("Porównuje się dwa różne trójkąty: oba numery w adresie to " + std::to_string(t->numery[0]) + ".");
    Plan plan;
    for (const int n : t->numery)
        plan.zapytania.emplace_back(ZapytanieRysunku{JedenTrojkat{n}, 0, true, ""});
    plan.odpowiedz = [&katalog, t](const std::vector<Wykonane>& w) { return porownanie(katalog, *t, w); };
    return plan;
}
