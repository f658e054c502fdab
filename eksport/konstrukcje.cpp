// The four constructions as values: each file's texts, figures, angles and
// dividing line from the measures and the layout.
#include "eksport/eksport.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The text lines of each side; a line's number is part of its name in the file.
enum Linia { TYTUL, MIARY, PODZIAL, WYSOKOSCI, POLE, OBWOD };

// A point of a figure: its name, its x position (Figura::x) and its line (0 base, 1 top).
struct Wierzcholek {
    const char* nazwa;
    int x;
    int y;
};

// Each figure's points, in file order (a row ends at its first empty entry).
constexpr Wierzcholek PUNKTY[][6] = {
    {{"P20", 2, 0}, {"P10", 1, 0}, {"P00", 0, 0}, {"P30", 1, 1}},
    {{"P01", 0, 0}, {"P11", 1, 0}, {"P21", 2, 0}, {"P31", 1, 1}},
    {{"P01", 0, 0}, {"P11", 1, 0}, {"P21", 2, 0}, {"P31", 3, 0}, {"P41", 2, 1}, {"P51", 1, 1}},
    {{"P20", 2, 0}, {"P10", 1, 0}, {"P00", 0, 0}, {"P30", 1, 1}, {"P40", 2, 1}},
    {{"P01", 0, 0}, {"P11", 1, 0}, {"P21", 2, 0}, {"P31", 1, 1}, {"P41", 0, 1}},
    {{"P20", 1, 0}, {"P10", 0, 0}, {"P00", 1, 1}, {"P30", 2, 1}},
    {{"P01", 0, 1}, {"P11", 1, 1}, {"P21", 1, 0}, {"P31", 2, 0}},
};

struct Odcinek {
    const char* od;
    const char* do_;
};

// Each figure's segments, in file order: S01, S02 ... on the left, S11, S12 ...
// on the right (a row ends at its first empty entry).
constexpr Odcinek ODCINKI[][7] = {
    {{"P20", "P10"}, {"P10", "P00"}, {"P10", "P30"}, {"P00", "P30"}, {"P30", "P20"}},
    {{"P01", "P11"}, {"P11", "P21"}, {"P11", "P31"}, {"P01", "P31"}, {"P31", "P21"}},
    {{"P01", "P11"}, {"P11", "P21"}, {"P21", "P31"}, {"P31", "P41"}, {"P41", "P51"}, {"P51", "P01"}, {"P11", "P51"}},
    {{"P20", "P10"}, {"P10", "P00"}, {"P00", "P30"}, {"P30", "P40"}, {"P40", "P20"}},
    {{"P01", "P11"}, {"P11", "P21"}, {"P21", "P31"}, {"P31", "P41"}, {"P41", "P01"}},
    {{"P20", "P10"}, {"P10", "P00"}, {"P00", "P30"}, {"P30", "P20"}, {"P20", "P00"}},
    {{"P21", "P31"}, {"P31", "P11"}, {"P11", "P01"}, {"P01", "P21"}, {"P21", "P11"}},
};

// Each figure at true size: its points with the corners first, in the
// polygon's order, then the foot of the height when it is no corner; the names
// of its sides; its height's name ("" when a side is the height), top and foot.
struct WzorWielokata {
    Wierzcholek punkty[5];
    std::size_t rogi;
    const char* boki[4];
    const char* wysokosc;
    std::size_t od;
    std::size_t do_;
};

const WzorWielokata WIELOKATY[] = {
    {{{"A", 1, 1}, {"B", 2, 0}, {"C", 0, 0}, {"D", 1, 0}}, 3, {"c", "a", "b"}, "h", 0, 3},
    {{{"A", 1, 1}, {"B", 0, 0}, {"C", 2, 0}, {"D", 1, 0}}, 3, {"c", "a", "b"}, "h", 0, 3},
    {{{"A", 0, 0}, {"B", 3, 0}, {"C", 2, 1}, {"D", 1, 1}, {"E", 1, 0}}, 4, {"a", "d", "b", "c"}, "h", 3, 4},
    {{{"A", 0, 0}, {"B", 2, 0}, {"C", 2, 1}, {"D", 1, 1}}, 4, {"a", "h", "b", "c"}, "", 2, 1},
    {{{"A", 0, 0}, {"B", 2, 0}, {"C", 1, 1}, {"D", 0, 1}}, 4, {"a", "c", "b", "h"}, "", 3, 0},
    {{{"A", 0, 0}, {"B", 1, 0}, {"C", 2, 1}, {"D", 1, 1}}, 4, {"a", "b", "a", "b"}, "h", 3, 1},
    {{{"A", 1, 0}, {"B", 2, 0}, {"C", 1, 1}, {"D", 0, 1}}, 4, {"a", "b", "a", "b"}, "h", 2, 0},
};

}  // namespace

std::vector<std::string> nazwy_punktow(SzkicFigury szkic)
{
    std::vector<std::string> nazwy;
    for (const Wierzcholek& p : WIELOKATY[szkic].punkty) {
        if (p.nazwa == nullptr)
            break;
        nazwy.emplace_back(p.nazwa);
    }
    return nazwy;
}

namespace {

Wielokat wielokat(SzkicFigury szkic, const Figura& figura)
{
    const WzorWielokata& wzor = WIELOKATY[szkic];
    Wielokat w;
    for (const Wierzcholek& p : wzor.punkty) {
        if (p.nazwa == nullptr)
            break;
        w.punkty.push_back(
            {p.nazwa, figura.x_prawdziwe[static_cast<std::size_t>(p.x)], p.y == 0 ? 0 : figura.wysokosc});
    }
    w.rogi = wzor.rogi;
    w.boki.assign(std::begin(wzor.boki), std::begin(wzor.boki) + static_cast<std::ptrdiff_t>(wzor.rogi));
    w.wysokosc = wzor.wysokosc;
    w.wysokosc_od_do = {wzor.od, wzor.do_};
    return w;
}

// One side of a file: the figure's title and measure texts, its sketch and place.
struct Strona {
    std::string tytul;
    std::vector<std::pair<Linia, std::string>> teksty;
    SzkicFigury szkic;
    Figura figura;
};

std::string liczba(std::int64_t n)
{
    // A figure's measures are int32 values; podstawa_dozwolona keeps typed bases
    // within it, and beyond that the value wraps instead of overflowing.
    return std::to_string(static_cast<std::int32_t>(n));
}

// Where each text line hangs, [side][line]: the one statement of the anchors,
// which the .zir text and the pictures both take from the element.
const double KOTWICE_X[2][6] = {{-7.5, -6.0, -4.0, -7.5, -2.0, -2.0}, {0.5, 2.0, 4.0, 0.5, 6.0, 6.0}};
const double KOTWICE_Y[6] = {3.0, 3.0, 3.0, 2.5, 3.0, 2.5};

Element tekst(int strona, Linia linia, std::string tresc)
{
    Element e;
    e.rodzaj = Element::Rodzaj::tekst;
    e.strona = strona;
    e.linia = linia;
    e.x = KOTWICE_X[strona][linia];
    e.y = KOTWICE_Y[linia];
    e.tresc = std::move(tresc);
    return e;
}

Element punkt(const char* nazwa, double x, double y)
{
    Element e;
    e.rodzaj = Element::Rodzaj::punkt;
    e.nazwa = nazwa;
    e.x = x;
    e.y = y;
    return e;
}

Element laczenie(Element::Rodzaj rodzaj, std::string nazwa, std::array<std::string, 3> punkty)
{
    Element e;
    e.rodzaj = rodzaj;
    e.nazwa = std::move(nazwa);
    e.punkty = std::move(punkty);
    return e;
}

Element kat(const char* nazwa, const char* pierwszy, const char* wierzcholek, const char* drugi)
{
    return laczenie(Element::Rodzaj::kat, nazwa, {pierwszy, wierzcholek, drugi});
}

// The vertical line between the two figures, from y = 4 down to y = -4.
std::vector<Element> linia_podzialu(const char* gora, const char* dol)
{
    return {punkt(gora, 0, 4), punkt(dol, 0, -4), laczenie(Element::Rodzaj::odcinek, "S00", {gora, dol, ""})};
}

void dodaj_figure(std::vector<Element>& elementy, int strona, SzkicFigury szkic, const Figura& figura)
{
    for (const Wierzcholek& w : PUNKTY[szkic]) {
        if (w.nazwa == nullptr)
            break;
        elementy.push_back(punkt(w.nazwa, figura.x[static_cast<std::size_t>(w.x)], w.y == 0 ? -3.0 : figura.y_gory));
    }
    int numer = 0;
    for (const Odcinek& o : ODCINKI[szkic]) {
        if (o.od == nullptr)
            break;
        const std::string nazwa = "S" + std::to_string(strona) + std::to_string(++numer);
        elementy.push_back(laczenie(Element::Rodzaj::odcinek, nazwa, {o.od, o.do_, ""}));
    }
}

// Every file: both titles, the left texts, the right texts, the left figure,
// the right figure, then its angles and dividing line in the file's own order.
Konstrukcja zloz(std::string nazwa_pliku, const Strona& lewa, const Strona& prawa, const std::vector<Element>& koniec)
{
    Konstrukcja k;
    k.nazwa_pliku = std::move(nazwa_pliku);
    k.elementy.push_back(tekst(0, TYTUL, lewa.tytul));
    k.elementy.push_back(tekst(1, TYTUL, prawa.tytul));
    for (int s = 0; s < 2; ++s) {
        for (const auto& [linia, tresc] : (s == 0 ? lewa : prawa).teksty)
            k.elementy.push_back(tekst(s, linia, tresc));
    }
    dodaj_figure(k.elementy, 0, lewa.szkic, lewa.figura);
    dodaj_figure(k.elementy, 1, prawa.szkic, prawa.figura);
    k.figury = {wielokat(lewa.szkic, lewa.figura), wielokat(prawa.szkic, prawa.figura)};
    k.elementy.insert(k.elementy.end(), koniec.begin(), koniec.end());
    return k;
}

// The two angles and the dividing line P101-P102, the line first where the file has it so.
std::vector<Element> katy_i_podzial(Element a1, Element a2, bool podzial_przed_katami)
{
    std::vector<Element> koniec = linia_podzialu("P101", "P102");
    koniec.insert(podzial_przed_katami ? koniec.end() : koniec.begin(), {std::move(a1), std::move(a2)});
    return koniec;
}

// The area and perimeter texts: "P =84 " (with its blank) and "L =42".
std::vector<std::pair<Linia, std::string>> pole_i_obwod(std::int64_t pole, std::int64_t obwod)
{
    return {{POLE, "P =" + liczba(pole) + " "}, {OBWOD, "L =" + liczba(obwod)}};
}

std::vector<std::pair<Linia, std::string>> teksty_trojkata(const Miary& m)
{
    std::vector<std::pair<Linia, std::string>> teksty = {
        {MIARY, "a=" + liczba(m.bok_a) + ", b =" + liczba(m.bok_b) + ", c =" + liczba(m.bok_c)},
        {PODZIAL, "(" + liczba(m.bok_a1) + " + " + liczba(m.bok_a2) + "= " + liczba(m.bok_a) + ") "},
        {WYSOKOSCI, "ha =" + liczba(m.wys_ha) + ", hb =" + ulamek_tekst(m.hb) + ", hc =" + ulamek_tekst(m.hc)},
    };
    const auto pole_obwod = pole_i_obwod(static_cast<int>(m.pole), m.obwod);
    teksty.insert(teksty.end(), pole_obwod.begin(), pole_obwod.end());
    return teksty;
}

// A side with its measures line first, then its area and perimeter.
std::vector<std::pair<Linia, std::string>> miary_pole_obwod(std::string miary, std::int64_t pole, std::int64_t obwod)
{
    std::vector<std::pair<Linia, std::string>> teksty = pole_i_obwod(pole, obwod);
    teksty.insert(teksty.begin(), {MIARY, std::move(miary)});
    return teksty;
}

Strona strona_trojkata(const Miary& m, int numer, SzkicFigury szkic, const Figura& figura)
{
    return {"Trojkat_" + std::to_string(numer), teksty_trojkata(m), szkic, figura};
}

Konstrukcja trojkat_i_trapez(const Miary& m, int numer, int gorna)
{
    const std::int64_t dolna = static_cast<int>(dolna_podstawa(m, 0, gorna));
    const Uklad uklad = uklad_trojkata_i_trapezu(m, gorna);
    Strona trapez{"Trapez roznor.",
                  miary_pole_obwod("a=" + liczba(dolna) + ", b =" + liczba(gorna) + ", h =" + liczba(m.wys_ha),
                                   (dolna + gorna) * m.wys_ha / 2, dolna + gorna + m.bok_b + m.bok_c),
                  TRAPEZ_ROZNORAMIENNY, uklad.prawa};
    trapez.teksty.insert(trapez.teksty.begin() + 1, {WYSOKOSCI, "c =" + liczba(m.bok_b) + ", d =" + liczba(m.bok_c)});
    return zloz("trojkat_" + std::to_string(numer) + "_trapez.zir", strona_trojkata(m, numer, TROJKAT_LEWY, uklad.lewa),
                trapez, katy_i_podzial(kat("a1", "P51", "P11", "P01"), kat("a2", "P30", "P10", "P00"), false));
}

Konstrukcja trapezy_prostokatne(const Miary& m, int numer, int gorna_1, int gorna_2)
{
    const Uklad uklad = uklad_trapezow_prostokatnych(m, gorna_1, gorna_2);
    // Trapezoid 1 stands on a1 with the leg b, trapezoid 2 on a2 with the leg c.
    const auto strona = [&m](int i, int gorna, int ramie, SzkicFigury szkic, const Figura& figura) {
        const std::int64_t dolna = static_cast<int>(dolna_podstawa(m, i, gorna));
        return Strona{"Trapez_" + std::to_string(i),
                      miary_pole_obwod("a=" + liczba(dolna) + ", b =" + liczba(gorna) + ", h =" + liczba(m.wys_ha)
                                           + ", c =" + liczba(ramie),
                                       (dolna + gorna) * m.wys_ha / 2, dolna + gorna + ramie + m.wys_ha),
                      szkic, figura};
    };
    return zloz("trapezy_prostok_od_trojk_" + std::to_string(numer) + ".zir",
                strona(1, gorna_1, m.bok_b, TRAPEZ_LEWY, uklad.lewa),
                strona(2, gorna_2, m.bok_c, TRAPEZ_PRAWY, uklad.prawa),
                katy_i_podzial(kat("a1", "P40", "P20", "P00"), kat("a2", "P41", "P01", "P21"), true));
}

Konstrukcja rownolegloboki(const Miary& m, int numer)
{
    const Uklad uklad = uklad_rownoleglobokow(m);
    // Parallelogram 1 has the sides a1 and b, parallelogram 2 the sides a2 and c;
    // the height onto the slanted side from the area a1 * ha (or a2 * ha).
    const auto strona = [&m](int i, int czesc_a, int bok, SzkicFigury szkic, const Figura& figura) {
        const int pole = czesc_a * m.wys_ha;
        const Ulamek hb = wysokosc_ulamkiem(static_cast<double>(pole), bok);
        return Strona{"Rownol_" + std::to_string(i),
                      miary_pole_obwod("a=" + liczba(czesc_a) + ", b =" + liczba(bok) + ", ha =" + liczba(m.wys_ha)
                                           + ", hb =" + ulamek_tekst(hb),
                                       pole, (std::int64_t{czesc_a} + bok) * 2),
                      szkic, figura};
    };
    return zloz("rownolegl_od_trojk_" + std::to_string(numer) + ".zir",
                strona(1, m.bok_a1, m.bok_b, ROWNOLEGLOBOK_LEWY, uklad.lewa),
                strona(2, m.bok_a2, m.bok_c, ROWNOLEGLOBOK_PRAWY, uklad.prawa),
                katy_i_podzial(kat("a1", "P00", "P20", "P10"), kat("a2", "P11", "P21", "P31"), false));
}

}  // namespace

Konstrukcja konstrukcja_dwoch_trojkatow(const Miary& lewy, int numer_lewego, const Miary& prawy, int numer_prawego)
{
    const Uklad uklad = uklad_dwoch_trojkatow(lewy, prawy);
    std::vector<Element> koniec = linia_podzialu("P41", "P42");
    koniec.insert(koniec.begin(), {kat("a1", "P30", "P10", "P00"), kat("a2", "P31", "P11", "P21")});
    return zloz("trojkat_" + std::to_string(numer_lewego) + "_" + std::to_string(numer_prawego) + ".zir",
                strona_trojkata(lewy, numer_lewego, TROJKAT_LEWY, uklad.lewa),
                strona_trojkata(prawy, numer_prawego, TROJKAT_PRAWY, uklad.prawa), koniec);
}

Konstrukcja konstrukcja_trojkata(const Miary& m, int numer)
{
    const Strona s = strona_trojkata(m, numer, TROJKAT_LEWY, uklad_dwoch_trojkatow(m, m).lewa);
    Konstrukcja k;
    k.nazwa_pliku = "trojkat_" + std::to_string(numer) + ".zir";
    k.elementy.push_back(tekst(0, TYTUL, s.tytul));
    for (const auto& [linia, tresc] : s.teksty)
        k.elementy.push_back(tekst(0, linia, tresc));
    dodaj_figure(k.elementy, 0, s.szkic, s.figura);
    k.elementy.push_back(kat("a1", "P30", "P10", "P00"));
    k.figury = {wielokat(s.szkic, s.figura)};
    return k;
}

std::vector<Konstrukcja> konstrukcje_trzech_figur(const Miary& m, int numer, const std::array<int, 3>& podstawy)
{
    return {trojkat_i_trapez(m, numer, podstawy[0]), trapezy_prostokatne(m, numer, podstawy[1], podstawy[2]),
            rownolegloboki(m, numer)};
}

std::vector<int> numery_zestawu(const Zestaw& zestaw)
{
    if (const auto* dwa = std::get_if<DwaTrojkaty>(&zestaw))
        return {dwa->lewy, dwa->prawy};
    if (const auto* z = std::get_if<TrojkatZFigurami>(&zestaw))
        return {z->numer};
    return {std::get<JedenTrojkat>(zestaw).numer};
}

std::vector<Konstrukcja> konstrukcje(const Katalog& katalog, const Zestaw& zestaw)
{
    if (const auto* jeden = std::get_if<JedenTrojkat>(&zestaw))
        return {konstrukcja_trojkata(oblicz_boki_wys(katalog, jeden->numer), jeden->numer)};
    if (const auto* dwa = std::get_if<DwaTrojkaty>(&zestaw))
        return {konstrukcja_dwoch_trojkatow(oblicz_boki_wys(katalog, dwa->lewy), dwa->lewy,
                                            oblicz_boki_wys(katalog, dwa->prawy), dwa->prawy)};
    const auto& z = std::get<TrojkatZFigurami>(zestaw);
    return konstrukcje_trzech_figur(oblicz_boki_wys(katalog, z.numer), z.numer, z.podstawy);
}

std::vector<Plik> pliki_zapisu(const Katalog& katalog, const Zestaw& zestaw)
{
    const std::vector<Konstrukcja> zapisywane = konstrukcje(katalog, zestaw);
    std::vector<Plik> pliki;
    std::transform(zapisywane.begin(), zapisywane.end(), std::back_inserter(pliki), [](const Konstrukcja& k) {
        return Plik{k.nazwa_pliku, tresc_zir(k)};
    });
    return pliki;
}
