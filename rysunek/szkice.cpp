// The figures' sketches: which points, lines and labels each kind of figure
// has, in the triangle's units; and which names are written with subscripts.
#include "bledy/blad.h"
#include "jezyki/jezyki.h"
#include "rysunek/szkic.h"

#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::string opis(const std::string& nazwa, const std::string& wartosc, Pokaz pokaz)
{
    return nazwa + " = " + (pokaz == Pokaz::pytanie ? std::string("?") : wartosc);
}

void etykieta(Szkic& s, int od, int do_, const std::string& nazwa, const std::string& wartosc, Pokaz pokaz,
              bool wewnatrz = false)
{
    if (pokaz != Pokaz::brak)
        s.etykiety.push_back({od, do_, opis(nazwa, wartosc, pokaz), wewnatrz, false});
}

void etykieta(Szkic& s, int od, int do_, const std::string& nazwa, long long wartosc, Pokaz pokaz = Pokaz::wartosc,
              bool wewnatrz = false)
{
    etykieta(s, od, do_, nazwa, std::to_string(wartosc), pokaz, wewnatrz);
}

// The points' names as the files name them (one table, in eksport/), in the
// sketch's own order: `ktore` picks them by their place in that table.
std::vector<std::string> litery(SzkicFigury szkic, std::initializer_list<std::size_t> ktore)
{
    // The result runs parallel to the sketch's points: with {2, 3, 1, 0} point 0 gets the table's
    // third name. A place outside the table throws from at().
    const std::vector<std::string> nazwy = nazwy_punktow(szkic);
    std::vector<std::string> wynik(ktore.size());
    std::transform(ktore.begin(), ktore.end(), wynik.begin(), [&](std::size_t i) { return nazwy.at(i); });
    return wynik;
}

// The height from the vertex `z` (B or C) onto the line through `przez` (C
// or B) and A, dashed, with the square at its unnamed foot; past A (an obtuse
// angle there) the side runs on dotted to the foot. With a right angle at A
// the height is the side itself.
void wysokosc_na_bok(Szkic& s, int z, int przez, const std::string& nazwa, const Ulamek& h, Pokaz pokaz)
{
    if (pokaz == Pokaz::brak)
        return;
    constexpr int A = 3;
    const Punkt w = s.punkty[static_cast<std::size_t>(z)];
    const Punkt p = s.punkty[static_cast<std::size_t>(przez)];
    const Punkt a = s.punkty[A];
    // Whole coordinates: the right angle is told exactly.
    const auto iloczyn = static_cast<long long>((w.x - p.x) * (a.x - p.x) + (w.y - p.y) * (a.y - p.y));
    const auto kwadrat = static_cast<long long>((a.x - p.x) * (a.x - p.x) + (a.y - p.y) * (a.y - p.y));
    const std::string wartosc = ulamek_tekst(h);
    if (iloczyn == kwadrat) {
        s.katy.push_back({A, z, przez});
        etykieta(s, z, A, nazwa, wartosc, pokaz);
        return;
    }
    const double t = static_cast<double>(iloczyn) / static_cast<double>(kwadrat);
    const int stopa = static_cast<int>(s.punkty.size());
    s.punkty.push_back({p.x + t * (a.x - p.x), p.y + t * (a.y - p.y)});
    s.litery.emplace_back();
    s.przerywane.emplace_back(z, stopa);
    if (iloczyn > kwadrat)
        s.kropkowane.emplace_back(A, stopa);
    s.katy.push_back({stopa, z, przez});
    etykieta(s, z, stopa, nazwa, wartosc, pokaz, iloczyn < kwadrat);
}

Szkic szkic_trojkata(const Ksztalt& k)
{
    const Miary& m = k.m;
    Szkic s;
    // C, D, B on the base line, A above D.
    s.punkty = {{0, 0}, {double(m.bok_a1), 0}, {double(m.bok_a), 0}, {double(m.bok_a1), -double(m.wys_ha)}};
    s.litery = litery(TROJKAT_LEWY, {2, 3, 1, 0});
    s.obrys = {0, 2, 3};
    // ha is drawn unless the figure shows only another height.
    if (k.ha != Pokaz::brak || (k.hb == Pokaz::brak && k.hc == Pokaz::brak)) {
        s.przerywane = {{3, 1}};
        s.katy = {{1, 3, m.bok_a2 >= m.bok_a1 ? 2 : 0}};
    } else
        s.litery[1].clear();
    // The other heights' labels before the sides': outside an obtuse angle
    // their segments are short and the sides' labels would close the way.
    wysokosc_na_bok(s, 2, 0, "hb", m.hb, k.hb);
    wysokosc_na_bok(s, 0, 2, "hc", m.hc, k.hc);
    // The base's parts and the whole base each on a dimension line under
    // it, the parts nearer: no two of them share one line.
    const std::size_t przed = s.etykiety.size();
    etykieta(s, 0, 1, "a1", m.bok_a1, k.a1);
    etykieta(s, 1, 2, "a2", m.bok_a2, k.a2);
    const bool czesci = s.etykiety.size() > przed;
    etykieta(s, 0, 2, "a", m.bok_a, k.a);
    for (std::size_t i = przed; i < s.etykiety.size(); ++i) {
        Etykieta& e = s.etykiety[i];
        e.posrodku = true;
        e.wymiar = czesci && e.od == 0 && e.do_ == 2 ? 2 : 1;
    }
    etykieta(s, 0, 3, "b", m.bok_b, k.b);
    etykieta(s, 2, 3, "c", m.bok_c, k.c);
    etykieta(s, 3, 1, "ha", m.wys_ha, k.ha, true);
    return s;
}

Szkic szkic_trapezu(const Ksztalt& k)
{
    const Miary& m = k.m;
    const double g = k.g_podst;
    const long long dolna = static_cast<long long>(k.g_podst) + m.bok_a;
    Szkic s;
    s.punkty = {{0, 0},
                {double(dolna), 0},
                {m.bok_a1 + g, -double(m.wys_ha)},
                {double(m.bok_a1), -double(m.wys_ha)},
                {double(m.bok_a1), 0}};
    s.litery = litery(TRAPEZ_ROZNORAMIENNY, {0, 1, 2, 3});
    s.litery.emplace_back();  // the foot of the height goes unnamed
    s.obrys = {0, 1, 2, 3};
    s.przerywane = {{3, 4}};
    // The square on the narrower side of the height: the wider keeps its label room down to the base.
    s.katy = {{4, 3, 2LL * m.bok_a1 < dolna ? 0 : 1}};
    etykieta(s, 0, 1, "a", dolna);
    etykieta(s, 3, 2, "b", k.g_podst);
    etykieta(s, 0, 3, "c", m.bok_b);
    etykieta(s, 1, 2, "d", m.bok_c);
    etykieta(s, 3, 4, "h", m.wys_ha, Pokaz::wartosc, true);
    return s;
}

// One part of the triangle beside a rectangle g_podst wide: the left part (a1, b) when `nad` is 1,
// the right part (a2, c) for any other value. The points go round from the lower left corner in
// both cases.
Szkic szkic_trapezu_prostokatnego(const Ksztalt& k)
{
    const Miary& m = k.m;
    const double g = k.g_podst;
    const double h = m.wys_ha;
    Szkic s;
    s.litery = litery(k.nad == 1 ? TRAPEZ_LEWY : TRAPEZ_PRAWY, {0, 1, 2, 3});
    s.obrys = {0, 1, 2, 3};
    if (k.nad == 1) {
        const long long dolna = static_cast<long long>(k.g_podst) + m.bok_a1;
        // With a1 = 5, g_podst = 4 and ha = 12: (0,0), (9,0), (9,-12), (5,-12). The slanted side
        // joins points 0 and 3.
        s.punkty = {{0, 0}, {double(dolna), 0}, {double(dolna), -h}, {double(m.bok_a1), -h}};
        s.katy = {{1, 0, 2}};
        etykieta(s, 0, 1, "a", dolna);
        etykieta(s, 0, 3, "c", m.bok_b);
        etykieta(s, 1, 2, "h", m.wys_ha);
    } else {
        const long long dolna = static_cast<long long>(k.g_podst) + m.bok_a2;
        // With a2 = 9, g_podst = 4 and ha = 12: (0,0), (13,0), (4,-12), (0,-12). Now the slanted
        // side joins points 1 and 2, and the height is the left side.
        s.punkty = {{0, 0}, {double(dolna), 0}, {g, -h}, {0, -h}};
        s.katy = {{0, 1, 3}};
        etykieta(s, 0, 1, "a", dolna);
        etykieta(s, 1, 2, "c", m.bok_c);
        etykieta(s, 0, 3, "h", m.wys_ha);
    }
    // The upper base joins points 3 and 2 in both cases, so its label is shared.
    etykieta(s, 3, 2, "b", k.g_podst);
    return s;
}

// Two copies of one right-angled part of the triangle, joined along the height, which becomes the
// shorter diagonal.
Szkic szkic_rownolegloboku(const Ksztalt& k)
{
    const Miary& m = k.m;
    const double h = m.wys_ha;
    Szkic s;
    s.litery = litery(k.nad == 1 ? ROWNOLEGLOBOK_LEWY : ROWNOLEGLOBOK_PRAWY, {0, 1, 2, 3});
    s.obrys = {0, 1, 2, 3};
    if (k.nad == 1) {
        const double a1 = m.bok_a1;
        // With a1 = 5 and ha = 12: (0,0), (5,0), (10,-12), (5,-12). The height stands between
        // points 1 and 3.
        s.punkty = {{0, 0}, {a1, 0}, {2 * a1, -h}, {a1, -h}};
        s.przerywane = {{1, 3}};
        s.katy = {{1, 3, 0}};
        etykieta(s, 0, 1, "a", m.bok_a1);
        etykieta(s, 1, 2, "b", m.bok_b);
        etykieta(s, 3, 1, "h", m.wys_ha, Pokaz::wartosc, true);
    } else {
        const double a2 = m.bok_a2;
        // The figure leans left here, so the base starts at a2 to keep x from going below zero: a2
        // = 9 gives (9,0), (18,0), (9,-12), (0,-12).
        s.punkty = {{a2, 0}, {2 * a2, 0}, {a2, -h}, {0, -h}};
        s.przerywane = {{0, 2}};
        s.katy = {{0, 2, 1}};
        etykieta(s, 0, 1, "a", m.bok_a2);
        etykieta(s, 1, 2, "b", m.bok_c);
        etykieta(s, 2, 0, "h", m.wys_ha, Pokaz::wartosc, true);
    }
    return s;
}

Szkic szkic_rodzaju(const Ksztalt& k)
{
    switch (k.rodzaj) {
    case Ksztalt::Rodzaj::trapez:
        return szkic_trapezu(k);
    case Ksztalt::Rodzaj::trapez_prostokatny:
        return szkic_trapezu_prostokatnego(k);
    case Ksztalt::Rodzaj::rownoleglobok:
        return szkic_rownolegloboku(k);
    case Ksztalt::Rodzaj::trojkat:
        break;
    }
    return szkic_trojkata(k);
}

}  // namespace

Szkic szkic(const Ksztalt& k)
{
    Szkic s = szkic_rodzaju(k);
    // The unit after each value given; an asked "?" stays alone.
    for (Etykieta& e : s.etykiety) {
        // opis ends each text with a digit or "?", so back() has a character to read.
        if (!k.jednostka.empty() && e.tekst.back() != '?')
            e.tekst += " " + k.jednostka;
    }
    return s;
}

std::vector<Czesc> z_indeksami(const std::string& tekst)
{
    // Names must be two ASCII characters, a letter and its subscript: the code below compares,
    // splits and skips by exactly that length.
    static const char* const NAZWY[] = {"a1", "a2", "ha", "hb", "hc"};
    // UTF-8's bytes of Polish letters count as letters.
    const auto litera = [](char z) {
        return std::isalnum(static_cast<unsigned char>(z)) != 0 || z == '_' || static_cast<unsigned char>(z) >= 0x80;
    };
    std::vector<Czesc> wynik;
    // Neighbours of the same kind are joined. Plain text arrives byte by byte, so this also keeps
    // the bytes of one UTF-8 letter in one piece.
    const auto dopisz = [&wynik](const std::string& t, bool indeks) {
        if (t.empty())
            return;
        if (!wynik.empty() && wynik.back().indeks == indeks)
            wynik.back().tekst += t;
        else
            wynik.push_back({t, indeks});
    };
    std::size_t i = 0;
    while (i < tekst.size()) {
        bool nazwa = false;
        // A name counts only as a whole word: in "ha1" neither "ha" (a digit follows) nor "a1" (a
        // letter precedes) is split. "²" needs its own test because its UTF-8 bytes pass for
        // letters in `litera`.
        if (i == 0 || !litera(tekst[i - 1])) {
            for (const char* n : NAZWY) {
                // A square after the name ("a1²" in the key's solutions) is no letter of it.
                if (tekst.compare(i, 2, n) == 0
                    && (i + 2 == tekst.size() || !litera(tekst[i + 2]) || tekst.compare(i + 2, 2, "²") == 0)) {
                    // "a1 = 5" ends as three pieces: "a", the subscript "1", and " = 5".
                    dopisz(tekst.substr(i, 1), false);
                    dopisz(tekst.substr(i + 1, 1), true);
                    i += 2;
                    nazwa = true;
                    break;
                }
            }
        }
        if (!nazwa)
            dopisz(tekst.substr(i++, 1), false);
    }
    return wynik;
}

// The tag is put round the text after w_znacznikach has handled it, so the tag itself does not
// pass through.
std::string znaczniki_pango(const std::vector<Czesc>& czesci)
{
    std::string wynik;
    for (const Czesc& c : czesci) {
        const std::string t = w_znacznikach(c.tekst, {});
        wynik += c.indeks ? "<sub>" + t + "</sub>" : t;
    }
    return wynik;
}

Punkt rozmiar_obrysu(const Ksztalt& ksztalt)
{
    if (ksztalt.g_podst < 0)
        zle_argumenty(tr("gorna podstawa trapezu mniejsza od zera"), Wskazowka::brak);
    const Szkic s = szkic(ksztalt);
    Punkt r;
    for (const Punkt& p : s.punkty) {
        for (const Punkt& q : s.punkty) {
            r.x = std::max(r.x, std::abs(p.x - q.x));
            r.y = std::max(r.y, std::abs(p.y - q.y));
        }
    }
    return r;
}

// Millimetres per unit at which the longer dimension is exactly NAJMNIEJSZY_DLUZSZY_BOK_MM. The
// 1.0 keeps the divisor from being zero.
double skala_najmniejszej(const Ksztalt& ksztalt)
{
    const Punkt r = rozmiar_obrysu(ksztalt);
    return NAJMNIEJSZY_DLUZSZY_BOK_MM / std::max({r.x, r.y, 1.0});
}
