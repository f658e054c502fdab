/*
 * Checks that each label of a drawn figure can be read as naming only its own segment or point,
 * and reports the first that fails as a message, or "" when none does. The overload of
 * pierwszy_obcy taking a Rysunek first compares its labels with the model's lengths from dlugosci,
 * then passes plain boxes and segments to the other overload, which does the geometry. Labels read
 * from elsewhere can enter at that second overload directly. RODZAJE holds recipes that turn one
 * Miary into the different figures to be checked.
 */
#include "przypisanie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace przypisanie {

namespace {

double dlugosc(Punkt a, Punkt b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Projects p onto the line a-b and clamps the parameter t to [0, 1], so past an end the distance
// is to that end. For a = (0, 0), b = (4, 0), p = (5, 3), t = 20/16 is cut to 1 and the result is
// hypot(1, 3). A segment of no length takes t = 0, which avoids dividing by zero.
double od_punktu(Punkt p, Punkt a, Punkt b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double d2 = dx * dx + dy * dy;
    const double t = d2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / d2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool w_srodku(const Pudelko& p, Punkt a)
{
    return a.x > p.x0 && a.x < p.x1 && a.y > p.y0 && a.y < p.y1;
}

// Segments crossing the box's sides (or one end inside it).
bool przecina(const Pudelko& p, Punkt a, Punkt b)
{
    if (w_srodku(p, a) || w_srodku(p, b))
        return true;
    const auto strona = [](Punkt p1, Punkt p2, Punkt q) {
        return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
    };
    // Each pair of points must lie strictly on opposite sides of the other segment. A mere touch
    // gives a product of 0 and is not a crossing here; odleglosc still returns 0 for it through
    // its corner and end distances.
    const auto tnie = [&](Punkt c, Punkt d) {
        return strona(a, b, c) * strona(a, b, d) < 0 && strona(c, d, a) * strona(c, d, b) < 0;
    };
    const Punkt r[4] = {{p.x0, p.y0}, {p.x1, p.y0}, {p.x1, p.y1}, {p.x0, p.y1}};
    for (int i = 0; i < 4; ++i) {
        if (tnie(r[i], r[(i + 1) % 4]))
            return true;
    }
    return false;
}

// On one line and sharing a stretch: the base and its part a1.
bool jeden_na_drugim(const Kreska& k, const Kreska& l)
{
    // k gives the direction and the origin; l must lie within 1e-6 of k's line and overlap it by
    // more than 1e-6. With k from 0 to 10 and l from 6 to 14 the overlap is 10 - 6 = 4; with l
    // from 10 to 14 it is 0, so segments that only meet end to end do not count. A k of no length
    // matches only another such segment at the same place.
    const double d = dlugosc(k.a, k.b);
    if (d <= 1e-12)
        return dlugosc(l.a, l.b) <= 1e-12 && dlugosc(k.a, l.a) < 1e-6;
    const double dx = (k.b.x - k.a.x) / d;
    const double dy = (k.b.y - k.a.y) / d;
    const auto poza = [&](Punkt p) { return std::abs(dx * (p.y - k.a.y) - dy * (p.x - k.a.x)); };
    if (poza(l.a) > 1e-6 || poza(l.b) > 1e-6)
        return false;
    const auto rzut = [&](Punkt p) { return (p.x - k.a.x) * dx + (p.y - k.a.y) * dy; };
    return std::min(d, std::max(rzut(l.a), rzut(l.b))) - std::max(0.0, std::min(rzut(l.a), rzut(l.b))) > 1e-6;
}

// Two segments crossing inside both (not at an end of either).
bool tna_sie(const Kreska& k, const Kreska& l)
{
    const auto strona = [](Punkt p1, Punkt p2, Punkt q) {
        return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
    };
    // The margin applies to a product of two cross products, not to a distance. A leader ending
    // exactly on its segment gives a product of 0, so it does not count as crossing it.
    const double e = 1e-9;
    return strona(k.a, k.b, l.a) * strona(k.a, k.b, l.b) < -e && strona(l.a, l.b, k.a) * strona(l.a, l.b, k.b) < -e;
}

std::string mm(double x)
{
    char t[32];
    (void)std::snprintf(t, sizeof t, "%.2f", x);
    return t;
}

}  // namespace

Pudelko pudelko(const Napis& n)
{
    // y grows downwards, so y0 is the top edge. odleglosc passes these edges to std::clamp, which
    // needs x0 <= x1 and y0 <= y1: the width and height must not be negative.
    return {n.lewy_gorny.x, n.lewy_gorny.y, n.lewy_gorny.x + n.szerokosc, n.lewy_gorny.y + n.wysokosc};
}

double odleglosc(const Pudelko& p, Punkt a, Punkt b)
{
    if (przecina(p, a, b))
        return 0;
    const auto do_pudelka = [&](Punkt q) {
        return std::hypot(q.x - std::clamp(q.x, p.x0, p.x1), q.y - std::clamp(q.y, p.y0, p.y1));
    };
    // When box and segment do not meet, the shortest gap starts at an end of the segment or at a
    // corner of the box, so both are tried. For the box (0, 0)-(1, 1) and the segment (0, 3)-(3,
    // 0) the ends are 2 away, but the corner (1, 1) is only about 0.71 away. With a == b this is
    // the distance to a point.
    double d = std::min(do_pudelka(a), do_pudelka(b));
    for (const Punkt& rog : {Punkt{p.x0, p.y0}, Punkt{p.x1, p.y0}, Punkt{p.x0, p.y1}, Punkt{p.x1, p.y1}})
        d = std::min(d, od_punktu(rog, a, b));
    return d;
}

Ksztalt trojkat(const Miary& m, Pokaz a1_a2, Pokaz a, Pokaz b_c)
{
    // ha, hb and hc are not set here and keep Ksztalt's defaults; a caller that needs them
    // otherwise sets them afterwards.
    Ksztalt k;
    k.m = m;
    k.a1 = k.a2 = a1_a2;
    k.a = a;
    k.b = k.c = b_c;
    return k;
}

namespace {

using R = Ksztalt::Rodzaj;

// A triangle showing only the side b or c and the height onto it.
Ksztalt z_wysokoscia(const Miary& m, char bok, Pokaz pokaz_boku, Pokaz pokaz_wysokosci)
{
    // Starts with the sides hidden, then hides ha too, since trojkat does not touch it. Any bok
    // other than 'b' is taken as c.
    Ksztalt k = trojkat(m, Pokaz::brak, Pokaz::brak, Pokaz::brak);
    k.ha = Pokaz::brak;
    (bok == 'b' ? k.b : k.c) = pokaz_boku;
    (bok == 'b' ? k.hb : k.hc) = pokaz_wysokosci;
    return k;
}

double wartosc(const Ulamek& u)
{
    // A whole part plus a fraction: 98 23/29 gives about 98.79. A zero numerator is handled before
    // the division, so the denominator is not used then.
    return u.calosc + (u.licznik == 0 ? 0.0 : static_cast<double>(u.licznik) / u.mianownik);
}

}  // namespace

// The names also become test name suffixes in test_przypisania.cpp, so they must be unique and
// hold only letters, digits and underscores.
const std::vector<Rodzaj> RODZAJE = {
    {"rysuj", [](const Miary& m) { return trojkat(m, Pokaz::wartosc, Pokaz::brak, Pokaz::wartosc); }, true},
    {"boki", [](const Miary& m) { return trojkat(m, Pokaz::wartosc, Pokaz::brak, Pokaz::pytanie); }},
    {"obwod", [](const Miary& m) { return trojkat(m, Pokaz::wartosc, Pokaz::brak, Pokaz::brak); }},
    {"pole", [](const Miary& m) { return trojkat(m, Pokaz::brak, Pokaz::wartosc, Pokaz::wartosc); }},
    {"wszystko", [](const Miary& m) { return trojkat(m, Pokaz::wartosc, Pokaz::wartosc, Pokaz::pytanie); }},
    {"trapez_g0", [](const Miary& m) { return ksztalt(R::trapez, m, 0, 1); }, true},
    {"trapez_g1", [](const Miary& m) { return ksztalt(R::trapez, m, 1, 1); }, true},
    {"trapez_pol_a", [](const Miary& m) { return ksztalt(R::trapez, m, m.bok_a / 2, 1); }, true},
    {"trapez_a", [](const Miary& m) { return ksztalt(R::trapez, m, m.bok_a, 1); }, true},
    {"prostokatny_a1_g1", [](const Miary& m) { return ksztalt(R::trapez_prostokatny, m, 1, 1); }, true},
    {"prostokatny_a2_a", [](const Miary& m) { return ksztalt(R::trapez_prostokatny, m, m.bok_a, 2); }, true},
    {"rownoleglobok_a1", [](const Miary& m) { return ksztalt(R::rownoleglobok, m, 0, 1); }, true},
    {"rownoleglobok_a2", [](const Miary& m) { return ksztalt(R::rownoleglobok, m, 0, 2); }, true},
    // The area's tasks on b or c: the side and the height onto it, one given, one asked.
    {"hb_z_pola", [](const Miary& m) { return z_wysokoscia(m, 'b', Pokaz::wartosc, Pokaz::pytanie); }},
    {"hc_z_pola", [](const Miary& m) { return z_wysokoscia(m, 'c', Pokaz::wartosc, Pokaz::pytanie); }},
    {"b_z_pola", [](const Miary& m) { return z_wysokoscia(m, 'b', Pokaz::pytanie, Pokaz::wartosc); }},
    {"c_z_pola", [](const Miary& m) { return z_wysokoscia(m, 'c', Pokaz::pytanie, Pokaz::wartosc); }},
    // The heights' task: the three sides and ha given, hb and hc asked.
    {"wysokosci",
     [](const Miary& m) {
         Ksztalt k = trojkat(m, Pokaz::brak, Pokaz::wartosc, Pokaz::wartosc);
         k.hb = k.hc = Pokaz::pytanie;
         return k;
     }},
};

void PrintTo(const Rodzaj& r, std::ostream* os)
{
    *os << r.nazwa;
}

std::map<std::string, double> dlugosci(const Ksztalt& k)
{
    // The keys must equal the text before " = " in a label, as they are looked up by exact match.
    // For the shapes with a second base, g_podst is that base and also lengthens the first: in a
    // trapez_prostokatny with nad == 1, bok_a1 = 5 and g_podst = 1 give a = 6 and b = 1.
    const Miary& m = k.m;
    const double g = k.g_podst;
    switch (k.rodzaj) {
    case R::trojkat:
        return {{"a1", m.bok_a1}, {"a2", m.bok_a2}, {"a", m.bok_a},        {"b", m.bok_b},
                {"c", m.bok_c},   {"ha", m.wys_ha}, {"hb", wartosc(m.hb)}, {"hc", wartosc(m.hc)}};
    case R::trapez:
        return {{"a", g + m.bok_a}, {"b", g}, {"c", m.bok_b}, {"d", m.bok_c}, {"h", m.wys_ha}};
    case R::trapez_prostokatny:
        return {{"a", g + (k.nad == 1 ? m.bok_a1 : m.bok_a2)},
                {"b", g},
                {"c", k.nad == 1 ? m.bok_b : m.bok_c},
                {"h", m.wys_ha}};
    case R::rownoleglobok:
        return {{"a", k.nad == 1 ? m.bok_a1 : m.bok_a2}, {"b", k.nad == 1 ? m.bok_b : m.bok_c}, {"h", m.wys_ha}};
    }
    return {};
}

std::string pierwszy_obcy(const std::vector<Odczytany>& napisy, const std::vector<Kreska>& odcinki, int* przecinajace,
                          const std::vector<Kreska>& wymiarowe)
{
    std::vector<Punkt> punkty;
    // Matched by position, so an end of any other line at the same spot is left out as well.
    const auto wymiaru = [&](Punkt p) {
        return std::any_of(wymiarowe.begin(), wymiarowe.end(),
                           [&](const Kreska& w) { return dlugosc(p, w.a) < 1e-6 || dlugosc(p, w.b) < 1e-6; });
    };
    for (const Kreska& k : odcinki) {
        for (const Punkt& p : {k.a, k.b}) {
            if (!wymiaru(p))
                punkty.push_back(p);
        }
    }
    // Collected before the checks start, because a letter's verdict depends on points named by
    // labels later in the list.
    std::vector<Punkt> nazwane;
    for (const Odczytany& n : napisy) {
        if (n.litera)
            nazwane.push_back(n.swoj.a);
    }
    const auto nazwany = [&](Punkt q) {
        return std::any_of(nazwane.begin(), nazwane.end(), [&](Punkt r) { return dlugosc(q, r) < 1e-6; });
    };
    for (const Odczytany& n : napisy) {
        const Pudelko& p = n.pudelko;
        const std::string kto = "\"" + n.tekst + "\"";
        if (n.litera) {
            // Only swoj.a is used for a letter. Another point at the same distance already fails
            // it, as the comparison below allows 1e-6 beyond d.
            const double d = odleglosc(p, n.swoj.a, n.swoj.a);
            for (const Punkt& q : punkty) {
                // An unnamed foot within a text height of the point is no other place the letter could name.
                if (!nazwany(q) && dlugosc(q, n.swoj.a) < n.wysokosc)
                    continue;
                if (dlugosc(q, n.swoj.a) > 1e-6 && odleglosc(p, q, q) <= d + 1e-6)
                    return kto + " nearer to the point (" + mm(q.x) + ", " + mm(q.y) + ") than to its own";
            }
            continue;
        }
        if (n.z_odnosnikiem) {
            const Punkt srodek{(n.swoj.a.x + n.swoj.b.x) / 2, (n.swoj.a.y + n.swoj.b.y) / 2};
            // The leader has a direction: a is at the box, within 0.5 mm, and b is at the
            // segment's middle. A label that passes here skips the distance rules below, since the
            // line itself shows what it names.
            if (dlugosc(n.odnosnik.b, srodek) > 1e-3 || odleglosc(p, n.odnosnik.a, n.odnosnik.a) > 0.5)
                return kto + "'s leader does not join its box to its segment's middle";
            const auto tnie =
                std::find_if(odcinki.begin(), odcinki.end(), [&](const Kreska& o) { return tna_sie(n.odnosnik, o); });
            if (tnie != odcinki.end() && przecinajace == nullptr)
                return kto + "'s leader crosses the line (" + mm(tnie->a.x) + ", " + mm(tnie->a.y) + ")-("
                    + mm(tnie->b.x) + ", " + mm(tnie->b.y) + ")";
            // Adds at most one for each label, however many lines its leader crosses. The counter
            // is not reset here, so the caller sets its starting value.
            if (tnie != odcinki.end())
                ++*przecinajace;
            continue;
        }
        const double d = odleglosc(p, n.swoj.a, n.swoj.b);
        if (d > 1.5 * n.wysokosc + 1e-9)
            return kto + " " + mm(d) + " mm from its segment, over 1.5 text heights";
        // Facing its segment: as near to it without its last half millimetre at each end.
        const double l = dlugosc(n.swoj.a, n.swoj.b);
        if (l > 0) {
            // k is the share cut from each end: 0.05 for 10 mm, which is half a millimetre, but
            // 0.25 for 1 mm, so at least half the segment is left. If the shortened segment is
            // farther from the box, the nearest point lay in a cut end.
            const double k = std::min(0.5, l / 4) / l;
            const Punkt a{n.swoj.a.x + k * (n.swoj.b.x - n.swoj.a.x), n.swoj.a.y + k * (n.swoj.b.y - n.swoj.a.y)};
            const Punkt b{n.swoj.b.x + k * (n.swoj.a.x - n.swoj.b.x), n.swoj.b.y + k * (n.swoj.a.y - n.swoj.b.y)};
            if (odleglosc(p, a, b) > d + 1e-6)
                return kto + " stands off an end of its segment, not beside it";
        }
        const double l_swojego = dlugosc(n.swoj.a, n.swoj.b);
        for (const Kreska& o : odcinki) {
            if (jeden_na_drugim(n.swoj, o) || jeden_na_drugim(o, n.swoj))
                continue;
            // One as long reads the same number.
            if (std::abs(dlugosc(o.a, o.b) - l_swojego) <= 1e-6 * (1 + l_swojego))
                continue;
            // One meeting it at a corner (or ending on it) counts from half a millimetre past that point.
            const double l = dlugosc(o.a, o.b);
            const double obciete = l > 0 ? std::min(0.5, l / 4) / l : 0;
            // A foot read back from a file lies on its side to the file's rounding.
            const auto wspolny = [&](Punkt q) { return od_punktu(q, n.swoj.a, n.swoj.b) < 1e-3; };
            // Only an end that touches the label's own segment is moved. Otherwise a neighbour
            // sharing a corner could be as near to the box as the label's own segment and fail it.
            Kreska z_dala = o;
            if (wspolny(o.a))
                z_dala.a = {o.a.x + obciete * (o.b.x - o.a.x), o.a.y + obciete * (o.b.y - o.a.y)};
            if (wspolny(o.b))
                z_dala.b = {o.b.x + obciete * (o.a.x - o.b.x), o.b.y + obciete * (o.a.y - o.b.y)};
            const double inny = odleglosc(p, z_dala.a, z_dala.b);
            // With d = 2 and a text height of 3, another segment must be at least 3 + 0.9 = 3.9 mm
            // away. The second term keeps a gap even when the label touches its own segment.
            if (inny < 1.5 * d + 0.3 * n.wysokosc - 1e-6)
                return kto + " " + mm(inny) + " mm from the segment (" + mm(o.a.x) + ", " + mm(o.a.y) + ")-("
                    + mm(o.b.x) + ", " + mm(o.b.y) + "), " + mm(d) + " mm from its own: not 1.5 times as far"
                    + " and 0.3 text heights more";
        }
    }
    return "";
}

std::string pierwszy_obcy(const Rysunek& r, const Ksztalt& k, double skala, int* przecinajace)
{
    const std::map<std::string, double> wzor = dlugosci(k);
    std::vector<Kreska> odcinki = r.kreski;
    odcinki.insert(odcinki.end(), r.wymiarowe.begin(), r.wymiarowe.end());
    std::vector<Odczytany> napisy;
    for (const Napis& n : r.napisy) {
        const std::size_t rowna = n.tekst.find(" = ");
        const bool dlugosc_napisu = rowna != std::string::npos;
        if (n.przy != (dlugosc_napisu ? Przy::odcinek : Przy::wierzcholek))
            return "\"" + n.tekst + "\" not tied to what it names";
        if (dlugosc_napisu) {
            const auto w = wzor.find(n.tekst.substr(0, rowna));
            if (w == wzor.end())
                return "\"" + n.tekst + "\" names no length of this figure";
            const double oczekiwana = w->second * skala;
            if (std::abs(dlugosc(n.odcinek.a, n.odcinek.b) - oczekiwana) > 1e-6 * (1 + oczekiwana))
                return "\"" + n.tekst + "\" stands on a segment of " + mm(dlugosc(n.odcinek.a, n.odcinek.b))
                    + " mm, not " + mm(oczekiwana);
            // A segment of no length overlaps nothing, so it only has to lie on some line. For the
            // rest an overlap is not enough: both ends must be on the same line, or a segment
            // sticking out past it would pass.
            const bool na_kresce = std::any_of(odcinki.begin(), odcinki.end(), [&](const Kreska& l) {
                return dlugosc(n.odcinek.a, n.odcinek.b) <= 1e-9 ? od_punktu(n.odcinek.a, l.a, l.b) < 1e-6
                                                                 : jeden_na_drugim(l, n.odcinek)
                        && od_punktu(n.odcinek.a, l.a, l.b) < 1e-6 && od_punktu(n.odcinek.b, l.a, l.b) < 1e-6;
            });
            if (!na_kresce)
                return "\"" + n.tekst + "\" names a segment that is not drawn";
            // Labelled parts such as a1 join the list so that the other labels are measured
            // against them too. The geometry therefore runs only after this loop has seen all
            // labels.
            odcinki.push_back(n.odcinek);
        }
        napisy.push_back({n.tekst, pudelko(n), n.wysokosc, !dlugosc_napisu, n.odcinek, n.z_odnosnikiem, n.odnosnik});
    }
    return pierwszy_obcy(napisy, odcinki, przecinajace, r.wymiarowe);
}

}  // namespace przypisanie
