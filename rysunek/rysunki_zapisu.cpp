// The pages `rysuj` writes: the figures of one construction side by side on
// A4 landscape, each under its caption, at one scale.
#include "rysunek/rysunek.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The page, mm: A4 landscape, the figures side by side in columns.
constexpr double SZEROKOSC_STRONY = A4_DLUZSZY_BOK;
constexpr double WYSOKOSC_STRONY = A4_KROTSZY_BOK;
constexpr double MARGINES_STRONY = 10.0;  // within what any printer reaches
constexpr double MIEDZY_FIGURAMI = 10.0;  // the outermost labels of two columns stay apart
// Each figure's caption, above it: larger than its labels (10 pt), so that it reads as a title.
constexpr double ROZMIAR_PODPISU_PT = 12.0;
constexpr double POD_PODPISEM = 3.0;
constexpr int PROB_SKALI = 20;

struct FiguraStrony {
    std::string podpis;
    Ksztalt ksztalt;
};

// Down to a thousandth (a scale shown as the largest must fit), more digits below that.
std::string tekst_skali(double mm)
{
    const double tysieczne = static_cast<double>(static_cast<long long>(mm * 1000)) / 1000;
    std::string t = std::to_string(tysieczne > 0 ? tysieczne : mm);
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.')
        t.pop_back();
    return t;
}

Plik strona(const std::string& nazwa, const std::vector<FiguraStrony>& figury, double mm_na_jednostke)
{
    const double podpis = napis("Ag", ROZMIAR_PODPISU_PT).wysokosc;
    const double n = static_cast<double>(figury.size());
    const double kolumna = (SZEROKOSC_STRONY - 2 * MARGINES_STRONY - (n - 1) * MIEDZY_FIGURAMI) / n;
    const double wysokosc = WYSOKOSC_STRONY - 2 * MARGINES_STRONY - podpis - POD_PODPISEM;
    double najwieksza = kolumna;  // mm a unit: no figure is smaller than one unit
    for (const FiguraStrony& f : figury)
        najwieksza = std::min(najwieksza, najwieksza_skala(f.ksztalt, kolumna, wysokosc));
    double skala = mm_na_jednostke > 0 ? mm_na_jednostke : najwieksza;
    if (!(skala > 0) || skala > najwieksza * (1 + 1e-12))
        zle_argumenty(wstaw(tr("Rysunek %s w skali %s mm na jednostke nie miesci sie na stronie A4 (najwieksza "
                               "skala: %s mm)"),
                            {nazwa, tekst_skali(mm_na_jednostke), tekst_skali(najwieksza)}),
                      Wskazowka::brak);
    std::vector<Rysunek> figury_strony;
    double najwyzsza = 0;
    // A figure that fits at its own largest scale may not at a smaller one
    // shared with the others (its labels stand elsewhere): then a little smaller.
    for (int proba = 0; figury_strony.size() < figury.size(); ++proba) {
        figury_strony.clear();
        najwyzsza = 0;
        for (const FiguraStrony& f : figury) {
            Rysunek r = rysunek(f.ksztalt, skala);
            if (r.szerokosc > kolumna || r.wysokosc > wysokosc) {
                if (mm_na_jednostke > 0 || proba >= PROB_SKALI)
                    zle_argumenty(wstaw(tr("Rysunek %s w skali %s mm na jednostke nie miesci sie na stronie A4"),
                                        {nazwa, tekst_skali(skala)}),
                                  Wskazowka::brak);
                skala *= 0.97;
                break;
            }
            najwyzsza = std::max(najwyzsza, r.wysokosc);
            figury_strony.push_back(std::move(r));
        }
    }
    // The row of figures in the middle of the page, standing on one line,
    // each under its caption.
    const double gora = MARGINES_STRONY + (wysokosc - najwyzsza) / 2;
    std::vector<std::pair<Punkt, Rysunek>> rysunki;
    for (std::size_t i = 0; i < figury.size(); ++i) {
        const double lewa = MARGINES_STRONY + static_cast<double>(i) * (kolumna + MIEDZY_FIGURAMI);
        const Rysunek& r = figury_strony[i];
        const Rysunek p = rysunek_napisu(figury[i].podpis, ROZMIAR_PODPISU_PT);
        rysunki.push_back({{lewa + (kolumna - p.szerokosc) / 2, gora}, p});
        rysunki.push_back(
            {{lewa + (kolumna - r.szerokosc) / 2, gora + podpis + POD_PODPISEM + najwyzsza - r.wysokosc}, r});
    }
    return {nazwa, tresc_svg(rysunki, SZEROKOSC_STRONY, WYSOKOSC_STRONY)};
}

std::string nazwa_svg(const Konstrukcja& k)
{
    return k.nazwa_pliku.substr(0, k.nazwa_pliku.rfind('.')) + ".svg";
}

std::string podpis_trojkata(int numer)
{
    return "Tr\u00f3jk\u0105t nr " + std::to_string(numer);
}

}  // namespace

namespace {

Plik na_ekran(const Ksztalt& k, const std::string& nazwa, const std::string& co)
{
    // Room for the lines' ends and the outermost labels' edges.
    constexpr double BRZEG = 1.5;
    Rysunek r;  // drawn by the search at the scale it answers
    const double skala = najwieksza_skala(k, EKRAN_SZEROKOSC_MM - 2 * BRZEG, EKRAN_WYSOKOSC_MM - 2 * BRZEG, 0, &r);
    // No fault of what was asked: every figure should fit.
    if (!(skala > 0))
        throw Blad{KOD_PLIKU, wstaw(tr("Nie mozna narysowac figur: %s nie miesci sie na rysunku"), {co})};
    return {nazwa, tresc_svg({{{BRZEG, BRZEG}, r}}, r.szerokosc + 2 * BRZEG, r.wysokosc + 2 * BRZEG, EKRAN_PX_NA_MM)};
}

}  // namespace

Plik figura_ekranu(const Ksztalt& k, const std::string& nazwa)
{
    return na_ekran(k, nazwa, "Figura " + nazwa);
}

Plik rysunek_ekranu(const Katalog& katalog, int numer)
{
    const Ksztalt k = ksztalt(Ksztalt::Rodzaj::trojkat, oblicz_boki_wys(katalog, numer));
    return na_ekran(k, "trojkat_" + std::to_string(numer) + ".svg", "Trojkat " + std::to_string(numer));
}

std::vector<Plik> rysunki_zapisu(const Katalog& katalog, const Zestaw& zestaw, double mm_na_jednostke)
{
    using R = Ksztalt::Rodzaj;
    if (const auto* jeden = std::get_if<JedenTrojkat>(&zestaw)) {
        const Miary m = oblicz_boki_wys(katalog, jeden->numer);
        return {strona("trojkat_" + std::to_string(jeden->numer) + ".svg",
                       {{podpis_trojkata(jeden->numer), ksztalt(R::trojkat, m)}}, mm_na_jednostke)};
    }
    const std::vector<Konstrukcja> konstrukcje_zapisu = konstrukcje(katalog, zestaw);
    std::vector<std::vector<FiguraStrony>> strony;
    if (const auto* dwa = std::get_if<DwaTrojkaty>(&zestaw)) {
        strony.push_back({{podpis_trojkata(dwa->lewy), ksztalt(R::trojkat, oblicz_boki_wys(katalog, dwa->lewy))},
                          {podpis_trojkata(dwa->prawy), ksztalt(R::trojkat, oblicz_boki_wys(katalog, dwa->prawy))}});
    } else {
        const auto& z = std::get<TrojkatZFigurami>(zestaw);
        const Miary m = oblicz_boki_wys(katalog, z.numer);
        const auto& g = z.podstawy;
        strony.push_back({{podpis_trojkata(z.numer), ksztalt(R::trojkat, m)},
                          {"Trapez r\u00f3\u017cnoramienny", ksztalt(R::trapez, m, g[0], 1)}});
        strony.push_back({{"Trapez prostok\u0105tny 1", ksztalt(R::trapez_prostokatny, m, g[1], 1)},
                          {"Trapez prostok\u0105tny 2", ksztalt(R::trapez_prostokatny, m, g[2], 2)}});
        strony.push_back({{"R\u00f3wnoleg\u0142obok 1", ksztalt(R::rownoleglobok, m, 0, 1)},
                          {"R\u00f3wnoleg\u0142obok 2", ksztalt(R::rownoleglobok, m, 0, 2)}});
    }
    std::vector<Plik> pliki;
    for (std::size_t i = 0; i < strony.size() && i < konstrukcje_zapisu.size(); ++i)
        pliki.push_back(strona(nazwa_svg(konstrukcje_zapisu[i]), strony[i], mm_na_jednostke));
    return pliki;
}
