// The figures and where their labels go. A figure is first sketched in the
// triangle's units (points, outline, dashed heights, right angles, labels on
// segments), then scaled, and each label takes the first free place of a
// list of candidates: beside its vertex or side, outside the figure, moving
// away step by step; the last resort below everything is always free.
#include "rysunek/rysunek.h"
#include "bledy/blad.h"

#include "eksport/eksport.h"
#include "jezyki/jezyki.h"

#include "rysunek/pomiar.h"
#include "rysunek/szkic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;

// Millimetres.
constexpr double ODSTEP_OD_KRESKI = 0.7;  // a label's box from any line
constexpr double ODSTEP_NAPISOW = 0.9;    // between two labels' boxes
constexpr double KROK = 0.8;              // each step away from the place wanted
constexpr int KROKOW_BLISKO = 10;         // steps that still read as "beside"
constexpr int KROKOW = 40;
constexpr double RAMIE_KATA = 2.5;  // the right-angle square
constexpr double MARGINES = 1.0;    // around the drawing, for the line widths
// A length's label: at most BLISKO_WYSOKOSCI text heights from its own
// segment, each segment of another length at least DALEJ_RAZY as far and
// DALEJ_WYSOKOSCI text heights more (and PRZEWAGA mm, against rounding).
constexpr double BLISKO_WYSOKOSCI = 1.5;
constexpr double DALEJ_RAZY = 1.5;
constexpr double DALEJ_WYSOKOSCI = 0.3;
constexpr double PRZEWAGA = 0.05;
// Segments meeting the own one at a corner: measured from this far past the corner.
constexpr double PRZYCIECIE_W_ROGU = 0.5;
constexpr double ODSTEP_ODNOSNIKA = 0.3;
// A leader's place: mm of length worth a degree turned from the way out, a
// line crossed (so much that any clear leader comes first).
constexpr double KOSZT_OBROTU = 0.05;
constexpr double KOSZT_PRZECIECIA = 1000;

Punkt operator+(Punkt a, Punkt b)
{
    return {a.x + b.x, a.y + b.y};
}
Punkt operator-(Punkt a, Punkt b)
{
    return {a.x - b.x, a.y - b.y};
}
Punkt operator*(double k, Punkt a)
{
    return {k * a.x, k * a.y};
}
double dlugosc(Punkt a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}
Punkt obrot(Punkt a, double stopnie)
{
    const double r = stopnie * PI / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}

// The same few turns of `u` at every step of a place search: computed once.
template <std::size_t N> std::array<Punkt, N> obroty(Punkt u, const double (&katy)[N])
{
    std::array<Punkt, N> wynik{};
    std::transform(std::begin(katy), std::end(katy), wynik.begin(), [u](double kat) { return obrot(u, kat); });
    return wynik;
}

// --- Free places --------------------------------------------------------

struct Prostokat {
    double x0, y0, x1, y1;
};

Prostokat poszerzony(const Prostokat& p, double o)
{
    return {p.x0 - o, p.y0 - o, p.x1 + o, p.y1 + o};
}

bool nachodza(const Prostokat& a, const Prostokat& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Does any part of the segment lie inside the box?
bool przecina(const Prostokat& p, Punkt a, Punkt b)
{
    return odcinek_w_prostokacie(p.x0, p.y0, p.x1, p.y1, a.x, a.y, b.x, b.y);
}

struct Plansza {
    std::vector<Kreska> kreski;  // every line drawn, right-angle squares too
    std::vector<Prostokat> zajete;
    // What the last place tried met: the next one, a step away, most often
    // meets it too, and is told so first.
    mutable std::size_t ostatni_napis = 0;
    mutable std::size_t ostatnia_kreska = 0;
    // The one met before it: places on either side of a line take turns.
    mutable std::size_t poprzednia_kreska = std::numeric_limits<std::size_t>::max();
    // The box round all labels and the one round all lines (both only grow):
    // a place wholly to one side of it meets none of them, as each test
    // would tell.
    mutable Prostokat obrys_napisow = pusty();
    mutable Prostokat obrys_kresek = pusty();
    mutable std::size_t napisow_w_obrysie = 0;
    mutable std::size_t kresek_w_obrysie = 0;

    static Prostokat pusty()
    {
        constexpr double N = std::numeric_limits<double>::infinity();
        return {N, N, -N, -N};
    }

    bool wolne(const Prostokat& p) const
    {
        const Prostokat od_kresek = poszerzony(p, ODSTEP_OD_KRESKI);
        const Prostokat od_napisow = poszerzony(p, ODSTEP_NAPISOW);
        const auto przy_napisie = [&](std::size_t i) { return nachodza(od_napisow, zajete[i]); };
        const auto przy_kresce = [&](std::size_t i) { return przecina(od_kresek, kreski[i].a, kreski[i].b); };
        if ((ostatni_napis < zajete.size() && przy_napisie(ostatni_napis))
            || (ostatnia_kreska < kreski.size() && przy_kresce(ostatnia_kreska))
            || (poprzednia_kreska < kreski.size() && przy_kresce(poprzednia_kreska)))
            return false;
        for (; napisow_w_obrysie < zajete.size(); ++napisow_w_obrysie) {
            const Prostokat& z = zajete[napisow_w_obrysie];
            obrys_napisow = {std::min(obrys_napisow.x0, z.x0), std::min(obrys_napisow.y0, z.y0),
                             std::max(obrys_napisow.x1, z.x1), std::max(obrys_napisow.y1, z.y1)};
        }
        for (; kresek_w_obrysie < kreski.size(); ++kresek_w_obrysie) {
            const Kreska& k = kreski[kresek_w_obrysie];
            obrys_kresek = {std::min({obrys_kresek.x0, k.a.x, k.b.x}), std::min({obrys_kresek.y0, k.a.y, k.b.y}),
                            std::max({obrys_kresek.x1, k.a.x, k.b.x}), std::max({obrys_kresek.y1, k.a.y, k.b.y})};
        }
        // The labels first: a box that meets one is found without a division.
        if (nachodza(od_napisow, obrys_napisow)) {
            for (std::size_t i = 0; i < zajete.size(); ++i) {
                if (przy_napisie(i)) {
                    ostatni_napis = i;
                    return false;
                }
            }
        }
        const Prostokat& o = obrys_kresek;
        if (o.x1 < od_kresek.x0 || o.x0 > od_kresek.x1 || o.y1 < od_kresek.y0 || o.y0 > od_kresek.y1)
            return true;
        for (std::size_t i = 0; i < kreski.size(); ++i) {
            if (przy_kresce(i)) {
                poprzednia_kreska = ostatnia_kreska;
                ostatnia_kreska = i;
                return false;
            }
        }
        return true;
    }

    // Below everything drawn so far, under `x`.
    Prostokat na_dole(double x, const Wymiary& w) const
    {
        double dol = -std::numeric_limits<double>::infinity();
        for (const Kreska& k : kreski)
            dol = std::max({dol, k.a.y, k.b.y});
        for (const Prostokat& z : zajete)
            dol = std::max(dol, z.y1);
        const double y = dol + ODSTEP_OD_KRESKI + ODSTEP_NAPISOW;
        return {x - w.szerokosc / 2, y, x + w.szerokosc / 2, y + w.wysokosc};
    }
};

Prostokat wokol(Punkt srodek, const Wymiary& w)
{
    return {srodek.x - w.szerokosc / 2, srodek.y - w.wysokosc / 2, srodek.x + w.szerokosc / 2,
            srodek.y + w.wysokosc / 2};
}

// How far the box's centre must stand from a line so that the box clears it
// in direction `n` (a unit vector).
double podparcie(Punkt n, const Wymiary& w)
{
    return std::abs(n.x) * w.szerokosc / 2 + std::abs(n.y) * w.wysokosc / 2;
}

Punkt jednostkowy(Punkt a)
{
    const double d = dlugosc(a);
    return d > 0 ? (1.0 / d) * a : Punkt{0, 1};
}

bool w_wielokacie(const std::vector<Punkt>& obrys, Punkt p)
{
    bool lewo = false;
    bool prawo = false;
    for (std::size_t i = 0; i < obrys.size(); ++i) {
        const Punkt a = obrys[i];
        const Punkt b = obrys[(i + 1) % obrys.size()];
        const double iloczyn = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        lewo = lewo || iloczyn < 0;
        prawo = prawo || iloczyn > 0;
    }
    return !(lewo && prawo);
}

// Squared: the least of several distances is the root of the least square, to the last bit.
double kwadrat_odleglosci(Punkt p, Punkt a, Punkt b)
{
    const Punkt ab = b - a;
    const double d2 = ab.x * ab.x + ab.y * ab.y;
    const double t = d2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / d2, 0.0, 1.0) : 0.0;
    const Punkt r = p - (a + t * ab);
    return r.x * r.x + r.y * r.y;
}

double odleglosc(Punkt p, Punkt a, Punkt b)
{
    return std::sqrt(kwadrat_odleglosci(p, a, b));
}

double kwadrat(Punkt a)
{
    return a.x * a.x + a.y * a.y;
}

Punkt najblizszy(const Prostokat& r, Punkt p)
{
    return {std::clamp(p.x, r.x0, r.x1), std::clamp(p.y, r.y0, r.y1)};
}

// The gap between a box and a segment, 0 when they meet.
double odleglosc(const Prostokat& r, Punkt a, Punkt b)
{
    if (przecina(r, a, b))
        return 0;
    double d2 = std::min(kwadrat(a - najblizszy(r, a)), kwadrat(b - najblizszy(r, b)));
    for (const Punkt& rog : {Punkt{r.x0, r.y0}, Punkt{r.x1, r.y0}, Punkt{r.x0, r.y1}, Punkt{r.x1, r.y1}})
        d2 = std::min(d2, kwadrat_odleglosci(rog, a, b));
    return std::sqrt(d2);
}

// Two segments on one line sharing a stretch (the base and its part a1).
bool jeden_na_drugim(const Kreska& k, const Kreska& l)
{
    const Punkt ab = k.b - k.a;
    const double d = dlugosc(ab);
    if (d <= 0)
        return dlugosc(l.b - l.a) <= 0 && dlugosc(l.a - k.a) < 1e-9;
    const auto poza = [&](Punkt p) { return std::abs(ab.x * (p.y - k.a.y) - ab.y * (p.x - k.a.x)) / d; };
    if (poza(l.a) > 1e-9 * (1 + d) || poza(l.b) > 1e-9 * (1 + d))
        return false;
    const auto rzut = [&](Punkt p) { return ((p.x - k.a.x) * ab.x + (p.y - k.a.y) * ab.y) / (d * d); };
    const double t0 = std::min(rzut(l.a), rzut(l.b));
    const double t1 = std::max(rzut(l.a), rzut(l.b));
    return std::min(1.0, t1) - std::max(0.0, t0) > 1e-9;
}

// A segment meeting `swoj` at a corner (or ending on it, as the height on the
// base), seen from a little past that point:
// a label at the corner is as near to both and reads as the one it stands along.
Kreska od_wspolnego_konca(const Kreska& o, const Kreska& swoj)
{
    const double l = dlugosc(o.b - o.a);
    if (l <= 0)
        return o;
    const double obciete = std::min(PRZYCIECIE_W_ROGU, l / 4) / l;
    const auto wspolny = [&](Punkt q) { return odleglosc(q, swoj.a, swoj.b) < 1e-9; };
    Kreska k = o;
    if (wspolny(o.a))
        k.a = o.a + obciete * (o.b - o.a);
    if (wspolny(o.b))
        k.b = o.b + obciete * (o.a - o.b);
    return k;
}

struct Wynik {
    Rysunek rysunek;
    int daleko = 0;  // labels that found no place beside what they belong to
    // Labels inside (a height) that found no place there: where leaders are
    // allowed, each goes onto a dimension line beside the figure instead.
    std::vector<bool> obok;
    int przeciecia = 0;  // leaders crossing a line (none was clear)
};

class Rozklad {
public:
    // A layout with `za_daleko` labels away from what they name loses to one
    // found before: it stops there.
    Rozklad(const Szkic& s, double skala, double rozmiar, int za_daleko, bool bez_odnosnikow, bool osobne_rzedy,
            std::vector<bool> obok = {}, double strona_obok = 0, bool bez_gornego = false)
        : szkic_(s),
          rozmiar_(rozmiar),
          za_daleko_(za_daleko),
          bez_odnosnikow_(bez_odnosnikow),
          osobne_rzedy_(osobne_rzedy),
          obok_(std::move(obok)),
          strona_obok_(strona_obok),
          bez_gornego_(bez_gornego)
    {
        obok_.resize(s.etykiety.size());
        bez_miejsca_wewnatrz_.resize(s.etykiety.size());
        std::transform(s.punkty.begin(), s.punkty.end(), std::back_inserter(punkty_),
                       [skala](Punkt p) { return skala * p; });
        std::transform(s.obrys.begin(), s.obrys.end(), std::back_inserter(obrys_),
                       [this](int i) { return punkty_[static_cast<std::size_t>(i)]; });
        const Punkt suma =
            std::accumulate(obrys_.begin(), obrys_.end(), Punkt{}, [](Punkt a, Punkt b) { return a + b; });
        srodek_ = (1.0 / static_cast<double>(obrys_.size())) * suma;
        std::transform(s.etykiety.begin(), s.etykiety.end(), std::back_inserter(wymiary_etykiet_),
                       [this](const Etykieta& e) { return wymiary(e.tekst); });
    }

    // Without a drawing when it stopped as the loser.
    Wynik wykonaj()
    {
        rysuj_kreski();
        const auto przegrany = [this] { return daleko_ >= za_daleko_; };
        for (std::size_t i = 0; i < punkty_.size() && !przegrany(); ++i) {
            if (!szkic_.litery[i].empty())
                postaw_litere(i);
        }
        // A height inside first, and its leader if it needs one before the
        // sides' labels close the way to it; those have room along their sides.
        for (auto e = szkic_.etykiety.begin(); e != szkic_.etykiety.end() && !przegrany(); ++e) {
            if (e->wewnatrz && !obok_dla(*e))
                postaw_wewnatrz(*e);
        }
        for (auto e = szkic_.etykiety.begin(); e != szkic_.etykiety.end() && !przegrany(); ++e) {
            if (!e->wewnatrz || obok_dla(*e))
                postaw_na_zewnatrz(*e);
        }
        if (przegrany())
            return {{}, daleko_, bez_miejsca_wewnatrz_, przeciecia_};
        Rysunek r = w_ramce();
        r.bez_miejsca = daleko_;
        return {std::move(r), daleko_, bez_miejsca_wewnatrz_, przeciecia_};
    }

private:
    const Punkt& punkt(int i) const { return punkty_[static_cast<std::size_t>(i)]; }

    void rysuj_kreski()
    {
        for (std::size_t i = 0; i < obrys_.size(); ++i) {
            const Punkt a = obrys_[i];
            const Punkt b = obrys_[(i + 1) % obrys_.size()];
            if (dlugosc(b - a) > 0)
                plansza_.kreski.push_back({a, b, false});
        }
        for (const auto& [od, do_] : szkic_.przerywane)
            plansza_.kreski.push_back({punkt(od), punkt(do_), true});
        for (const auto& [od, do_] : szkic_.kropkowane)
            plansza_.kreski.push_back({punkt(od), punkt(do_), false, true});
        odcinki_ = plansza_.kreski;
        const std::vector<int> rzedy = rzedy_wymiarow();
        for (std::size_t i = 0; i < szkic_.etykiety.size(); ++i) {
            const Etykieta& e = szkic_.etykiety[i];
            Kreska k{punkt(e.od), punkt(e.do_), false};
            if (rzedy[i] > 0 || obok_[i]) {
                if (obok_[i])
                    k = wymiar_obok(k);
                else {
                    const Punkt o = odsuniecie_wymiaru(rzedy[i]) * normalna(k.a, k.b);
                    k = {k.a + o, k.b + o, false};
                }
                wymiarowe_.push_back(k);
                const std::vector<Kreska> znaczniki = znaczniki_wymiaru(k);
                znaczniki_wymiaru_.insert(znaczniki_wymiaru_.end(), znaczniki.begin(), znaczniki.end());
            }
            swoje_.push_back(k);
            odcinki_.push_back(k);
        }
        plansza_.kreski.insert(plansza_.kreski.end(), wymiarowe_.begin(), wymiarowe_.end());
        plansza_.kreski.insert(plansza_.kreski.end(), znaczniki_wymiaru_.begin(), znaczniki_wymiaru_.end());
        for (const KatSzkicu& k : szkic_.katy) {
            const Punkt w = punkt(k.wierzcholek);
            const Punkt r1 = punkt(k.ramie_1) - w;
            const Punkt r2 = punkt(k.ramie_2) - w;
            const double bok = std::min({RAMIE_KATA, 0.4 * dlugosc(r1), 0.4 * dlugosc(r2)});
            if (bok <= 0)
                continue;
            const KatProsty kat{w, w + bok * jednostkowy(r1), w + bok * jednostkowy(r2)};
            katy_.push_back(kat);
            const Punkt naroznik = kat.na_ramieniu_1 + (kat.na_ramieniu_2 - w);
            znaki_kata_.push_back({kat.na_ramieniu_1, naroznik, false});
            znaki_kata_.push_back({naroznik, kat.na_ramieniu_2, false});
        }
        plansza_.kreski.insert(plansza_.kreski.end(), znaki_kata_.begin(), znaki_kata_.end());
    }

    // Each label's row of dimension lines (0: none). Two parts side by side
    // on one row, each label under the middle of its own: a label too wide
    // for its part would stand under the other part's line too, so the
    // second part takes a row of its own, and the rows after it move out.
    std::vector<int> rzedy_wymiarow() const
    {
        std::vector<int> rzedy;
        std::vector<std::size_t> pierwszy_rzad;
        for (std::size_t i = 0; i < szkic_.etykiety.size(); ++i) {
            rzedy.push_back(szkic_.etykiety[i].wymiar);
            if (rzedy.back() == 1)
                pierwszy_rzad.push_back(i);
        }
        if (pierwszy_rzad.size() < 2 || !osobne_rzedy_)
            return rzedy;
        const auto za_waski = [this](std::size_t i) {
            const Etykieta& e = szkic_.etykiety[i];
            const Wymiary& w = wymiary(e);
            const double obok = DALEJ_RAZY * KROK + DALEJ_WYSOKOSCI * w.wysokosc + PRZEWAGA + ODSTEP_OD_KRESKI;
            return dlugosc(punkt(e.do_) - punkt(e.od)) < w.szerokosc + 2 * obok;
        };
        if (std::none_of(pierwszy_rzad.begin(), pierwszy_rzad.end(), za_waski))
            return rzedy;
        for (std::size_t i = 0; i < rzedy.size(); ++i) {
            if (rzedy[i] > 1 || (rzedy[i] == 1 && i != pierwszy_rzad.front()))
                ++rzedy[i];
        }
        return rzedy;
    }

    // How far out from its segment the `wymiar`-th dimension line stands:
    // the first just clear of it (a letter of a point on it, D on the base,
    // stands inside), each next clear of the labels under the one before.
    double odsuniecie_wymiaru(int wymiar) const
    {
        double wysokosc_napisu = 0;
        for (const Etykieta& e : szkic_.etykiety)
            wysokosc_napisu = std::max(wysokosc_napisu, wymiary(e).wysokosc);
        // A label wider than its line stands past the ticks' ends, and the
        // segment itself (of another length) far enough from it then.
        // (The label's steps are whole KROKs: the first clear of the ticks, one more past a letter.)
        constexpr double KROKOW_ZNACZNIKA = (ZNACZNIK_WYMIARU / 2 + ODSTEP_OD_KRESKI) / KROK;
        constexpr int PIERWSZY_KROK =
            static_cast<int>(KROKOW_ZNACZNIKA) + (KROKOW_ZNACZNIKA > static_cast<int>(KROKOW_ZNACZNIKA) ? 1 : 0);
        const double pod = (PIERWSZY_KROK + 1) * KROK;
        const double pierwszy = std::max(GRUBOSC_LINII + ODSTEP_OD_KRESKI + ZNACZNIK_WYMIARU / 2,
                                         (DALEJ_RAZY - 1) * pod + DALEJ_WYSOKOSCI * wysokosc_napisu + PRZEWAGA);
        const double nastepny = pod + wysokosc_napisu + DALEJ_RAZY * pod + DALEJ_WYSOKOSCI * wysokosc_napisu
            + ZNACZNIK_WYMIARU / 2 + PRZEWAGA;
        return pierwszy + (wymiar - 1) * nastepny;
    }

    bool obok_dla(const Etykieta& e) const { return obok_[static_cast<std::size_t>(&e - szkic_.etykiety.data())]; }

    // A height with no room inside (a thin or a flat figure) measured
    // beside the figure instead: a dimension line parallel to it past the
    // nearer edge of the outline, far enough out for the sides' labels
    // between, and dotted extension lines from its ends' points to it.
    Kreska wymiar_obok(const Kreska& wysokosc)
    {
        const Punkt u = jednostkowy(wysokosc.b - wysokosc.a);
        const Punkt n{-u.y, u.x};
        const auto wystaje = [&](double strona) {
            double wynik = 0;
            for (const Punkt& p : obrys_)
                wynik = std::max(wynik, strona * ((p.x - wysokosc.a.x) * n.x + (p.y - wysokosc.a.y) * n.y));
            return wynik;
        };
        const double strona = strona_obok_ != 0 ? strona_obok_ : wystaje(1) <= wystaje(-1) ? 1 : -1;
        double napisy = 0;
        for (const Etykieta& e : szkic_.etykiety) {
            if (!e.wewnatrz && e.wymiar == 0)
                napisy = std::max(napisy, wymiary(e.tekst).szerokosc);
        }
        const double odsuniecie = wystaje(strona) + napisy + 2 * ODSTEP_NAPISOW + ZNACZNIK_WYMIARU;
        const Punkt o = (strona * odsuniecie) * n;
        const Kreska k{wysokosc.a + o, wysokosc.b + o, false};
        // Each extension starts where the outline last meets its line (the
        // base runs on from D past B).
        const auto wzdluz_n = [&](Punkt d) { return strona * (d.x * n.x + d.y * n.y); };
        for (const auto& [od, do_] : {std::pair{wysokosc.a, k.a}, std::pair{wysokosc.b, k.b}}) {
            Punkt poczatek = od;
            for (const Punkt& p : obrys_) {
                const Punkt d = p - od;
                if (std::abs(d.x * u.x + d.y * u.y) < 1e-9 && wzdluz_n(d) > wzdluz_n(poczatek - od))
                    poczatek = p;
            }
            if (dlugosc(do_ - poczatek) > 1e-9 && !(bez_gornego_ && od.x == wysokosc.a.x && od.y == wysokosc.a.y)) {
                const Kreska przedluzenie{poczatek, do_, false, true};
                plansza_.kreski.push_back(przedluzenie);
                odcinki_.push_back(przedluzenie);
            }
        }
        return k;
    }

    // What a label on `swoj` is read against: `swoj` without its ends, and
    // each segment of another length not on it, seen from past a shared
    // corner. The same for every place tried.
    struct Wlasny {
        Punkt normalna;  // a unit normal of its line ({0, 0} for a point: no bound)
        Kreska srodek;
        std::vector<Kreska> inne;
        std::vector<Prostokat> obrysy;  // each one's bounding box
    };
    Wlasny wlasny(const Kreska& swoj) const
    {
        Wlasny wynik;
        const double dlugosc_swojego = dlugosc(swoj.b - swoj.a);
        // Facing its segment, not off one of its ends (over a corner, where it
        // would be as much the neighbour's).
        wynik.srodek = od_wspolnego_konca(swoj, swoj);
        if (dlugosc_swojego > 0)
            wynik.normalna = (1.0 / dlugosc_swojego) * Punkt{swoj.a.y - swoj.b.y, swoj.b.x - swoj.a.x};
        for (const Kreska& o : odcinki_) {
            if (jeden_na_drugim(swoj, o) || jeden_na_drugim(o, swoj))
                continue;
            // One as long reads the same number.
            if (std::abs(dlugosc(o.b - o.a) - dlugosc_swojego) <= 1e-9 * (1 + dlugosc_swojego))
                continue;
            const Kreska z_dala = od_wspolnego_konca(o, swoj);
            wynik.inne.push_back(z_dala);
            wynik.obrysy.push_back({std::min(z_dala.a.x, z_dala.b.x), std::min(z_dala.a.y, z_dala.b.y),
                                    std::max(z_dala.a.x, z_dala.b.x), std::max(z_dala.a.y, z_dala.b.y)});
        }
        return wynik;
    }

    // A box a pupil reads only as the length of `swoj`, `d` away from it and
    // so near it (1.5 text heights at most): every segment of another length
    // at least 1.5 times as far, and 0.3 text heights more.
    static bool nalezy(const Prostokat& p, const Wlasny& swoj, double d, const Wymiary& w)
    {
        if (odleglosc(p, swoj.srodek.a, swoj.srodek.b) > d + 1e-9)
            return false;
        const double dalej = DALEJ_RAZY * d + DALEJ_WYSOKOSCI * w.wysokosc + PRZEWAGA;
        // A segment whose box is farther is far enough (with room for the
        // rounding of the distance itself): no division for it.
        const double poza = (dalej + 1e-6) * (dalej + 1e-6);
        for (std::size_t i = 0; i < swoj.inne.size(); ++i) {
            const Prostokat& o = swoj.obrysy[i];
            const double dx = std::max({0.0, o.x0 - p.x1, p.x0 - o.x1});
            const double dy = std::max({0.0, o.y0 - p.y1, p.y0 - o.y1});
            if (dx * dx + dy * dy > poza)
                continue;
            if (odleglosc(p, swoj.inne[i].a, swoj.inne[i].b) < dalej)
                return false;
        }
        return true;
    }

    // A letter's box nearer to its own point than to any other. An unnamed
    // foot within a text height of it (a height's, just past an obtuse angle)
    // is no other place a letter could name.
    bool przy_punkcie(const Prostokat& p, std::size_t i, const Wymiary& w) const
    {
        const double d = dlugosc(punkty_[i] - najblizszy(p, punkty_[i]));
        for (std::size_t j = 0; j < punkty_.size(); ++j) {
            const Punkt& q = punkty_[j];
            const double od_swojego = dlugosc(q - punkty_[i]);
            if (od_swojego <= 1e-9 || (szkic_.litery[j].empty() && od_swojego < w.wysokosc))
                continue;
            if (dlugosc(q - najblizszy(p, q)) < d + PRZEWAGA)
                return false;
        }
        return true;
    }

    // Away from the figure at a vertex: against both outline sides meeting
    // there, or straight away from the middle for a point on a side.
    Punkt na_zewnatrz_od(std::size_t i) const
    {
        const Punkt p = punkty_[i];
        const auto it = std::find(szkic_.obrys.begin(), szkic_.obrys.end(), static_cast<int>(i));
        if (it != szkic_.obrys.end()) {
            const std::size_t j = static_cast<std::size_t>(it - szkic_.obrys.begin());
            const Punkt poprzedni = obrys_[(j + obrys_.size() - 1) % obrys_.size()];
            const Punkt nastepny = obrys_[(j + 1) % obrys_.size()];
            const Punkt u = jednostkowy(poprzedni - p) + jednostkowy(nastepny - p);
            if (dlugosc(u) > 1e-9)
                return jednostkowy(-1.0 * u);
        }
        // A point on a side (D on the base): the side's outward normal, or
        // inward where dimension lines stand outside the side.
        const bool wymiary_pod =
            std::any_of(szkic_.etykiety.begin(), szkic_.etykiety.end(), [](const Etykieta& e) { return e.wymiar > 0; });
        for (std::size_t j = 0; j < obrys_.size(); ++j) {
            const Punkt a = obrys_[j];
            const Punkt b = obrys_[(j + 1) % obrys_.size()];
            const double d = dlugosc(b - a);
            if (d > 0 && std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) < 1e-9 * d * d)
                return (wymiary_pod ? -1.0 : 1.0) * normalna(a, b);
        }
        return jednostkowy(p - srodek_);
    }

    Punkt normalna(Punkt a, Punkt b) const
    {
        if (dlugosc(b - a) <= 0)
            return jednostkowy(a - srodek_);
        Punkt n = jednostkowy({a.y - b.y, b.x - a.x});
        const Punkt polowa = 0.5 * (a + b);
        if ((srodek_.x - polowa.x) * n.x + (srodek_.y - polowa.y) * n.y > 0)
            n = -1.0 * n;
        return n;
    }

    Napis& postaw(const std::string& tekst, const Wymiary& w, const Prostokat& p, bool blisko)
    {
        plansza_.zajete.push_back(p);
        Napis n;
        n.tekst = tekst;
        n.czesci = zmierz_tekst(tekst, rozmiar_).czesci;
        n.lewy_gorny = {p.x0, p.y0};
        n.szerokosc = w.szerokosc;
        n.wysokosc = w.wysokosc;
        n.linia_bazowa = w.linia_bazowa;
        n.rozmiar = rozmiar_;
        napisy_.push_back(n);
        if (!blisko)
            ++daleko_;
        return napisy_.back();
    }

    Wymiary wymiary(const std::string& tekst) const { return zmierz_tekst(tekst, rozmiar_).wymiary; }
    const Wymiary& wymiary(const Etykieta& e) const
    {
        return wymiary_etykiet_[static_cast<std::size_t>(&e - szkic_.etykiety.data())];
    }

    void postaw_litere(std::size_t i)
    {
        const std::string& tekst = szkic_.litery[i];
        const Wymiary w = wymiary(tekst);
        const Punkt u = na_zewnatrz_od(i);
        static const double KATY[] = {0, 25, -25, 50, -50, 75, -75, 100, -100, 135, -135, 180, 155, -155, 165, -165};
        const auto kierunki = obroty(u, KATY);
        // Nearest its own point, farther out where the feet of heights crowd
        // it; only then anywhere free.
        for (const bool swoj : {true, false}) {
            for (int krok = swoj ? 0 : KROKOW_BLISKO; krok < KROKOW; ++krok) {
                // Any place from here on is away from its point: where that
                // makes the layout the loser, where it would go is of no use.
                if (krok == KROKOW_BLISKO && przegra_z_kolejnym()) {
                    ++daleko_;
                    return;
                }
                for (const Punkt& kierunek : kierunki) {
                    const double d = 0.5 * ODSTEP_OD_KRESKI + krok * KROK + podparcie(kierunek, w);
                    const Prostokat p = wokol(punkty_[i] + d * kierunek, w);
                    if (plansza_.wolne(p) && (!swoj || przy_punkcie(p, i, w))) {
                        Napis& n = postaw(tekst, w, p, krok < KROKOW_BLISKO);
                        n.przy = Przy::wierzcholek;
                        n.odcinek = {punkty_[i], punkty_[i], false};
                        return;
                    }
                }
            }
        }
        Napis& n = postaw(tekst, w, plansza_.na_dole(punkty_[i].x, w), false);
        n.przy = Przy::wierzcholek;
        n.odcinek = {punkty_[i], punkty_[i], false};
    }

    // One more label away from what it names stops the layout as the loser.
    bool przegra_z_kolejnym() const { return daleko_ + 1 >= za_daleko_; }

    // The segment a label names: its own, or its dimension line.
    const Kreska& swoj_dla(const Etykieta& e) const
    {
        return swoje_[static_cast<std::size_t>(&e - szkic_.etykiety.data())];
    }

    // The cheapest tests first: most places are not free, or too far from
    // the segment's very line (a bound with room for rounding; the distance
    // to the segment is never less).
    bool postaw_przy(const Etykieta& e, const Wlasny& wl, const Wymiary& w, const Prostokat& p, bool wewnatrz)
    {
        const Kreska& swoj = swoj_dla(e);
        const double blisko = BLISKO_WYSOKOSCI * w.wysokosc;
        const Punkt srodek_pola{(p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2};
        const Punkt od_linii = srodek_pola - swoj.a;
        const double do_linii = std::abs(od_linii.x * wl.normalna.x + od_linii.y * wl.normalna.y)
            - std::abs(wl.normalna.x) * (p.x1 - p.x0) / 2 - std::abs(wl.normalna.y) * (p.y1 - p.y0) / 2;
        if (do_linii > blisko + 1e-6 || (wewnatrz && !w_wielokacie(obrys_, srodek_pola)) || !plansza_.wolne(p))
            return false;
        const double d = odleglosc(p, swoj.a, swoj.b);
        if (d > blisko || !nalezy(p, wl, d, w))
            return false;
        Napis& n = postaw(e.tekst, w, p, true);
        n.przy = Przy::odcinek;
        n.odcinek = swoj;
        return true;
    }

    // Where along a segment (mm from its middle) a box may stand: spread over
    // it, then flush with either end and sliding past it, so that a short
    // segment's label stays over it and not over its neighbour.
    static std::vector<double> przesuniecia(Punkt a, Punkt b, const Wymiary& w)
    {
        const double l = dlugosc(b - a);
        const Punkt u = jednostkowy(b - a);
        const double wzdluz = podparcie(u, w);  // half the box along the segment
        const auto czesci = {0.0, -0.1, 0.1, -0.2, 0.2, -0.3, 0.3, -0.4, 0.4};
        std::vector<double> wynik;
        std::transform(czesci.begin(), czesci.end(), std::back_inserter(wynik), [l](double t) { return t * l; });
        double s = std::max(0.0, l / 2 - wzdluz);
        while (s < l / 2 + wzdluz) {
            wynik.push_back(-s);
            wynik.push_back(s);
            s += KROK;
        }
        return wynik;
    }

    void postaw_na_zewnatrz(const Etykieta& e)
    {
        const Wymiary w = wymiary(e);
        const Kreska& swoj = swoj_dla(e);
        const Punkt a = swoj.a;
        const Punkt b = swoj.b;
        // A height beside the figure faces away from it, as its dimension line does.
        const Punkt n = obok_dla(e) ? normalna(a, b) : normalna(punkt(e.od), punkt(e.do_));
        const std::vector<double> wzdluz = e.posrodku ? std::vector<double>{0.0} : przesuniecia(a, b, w);
        const Punkt u = jednostkowy(b - a);
        const Wlasny wl = wlasny(swoj);
        for (int krok = 0; krok < KROKOW_BLISKO; ++krok) {
            for (double s : wzdluz) {
                const double d = krok * KROK + podparcie(n, w);
                if (postaw_przy(e, wl, w, wokol(0.5 * (a + b) + s * u + d * n, w), false))
                    return;
            }
        }
        // A side with a height run close outside it (past an obtuse angle)
        // has its label inside, facing it, rather than on a leader.
        if (e.wymiar == 0 && bez_odnosnikow_) {
            for (int krok = 1; krok < KROKOW_BLISKO; ++krok) {
                for (double s : wzdluz) {
                    const double d = krok * KROK + podparcie(n, w);
                    if (postaw_przy(e, wl, w, wokol(0.5 * (a + b) + s * u - d * n, w), true))
                        return;
                }
            }
        }
        z_odnosnikiem(e, w, n);
    }

    // From the middle out in fine steps: in a narrow figure the one place
    // clear enough of the sides and of the base may be a short stretch.
    static std::vector<double> miejsca_wzdluz()
    {
        std::vector<double> t{0.5};
        for (int i = 1; i <= 19; ++i) {
            t.push_back(0.5 - 0.025 * i);
            t.push_back(0.5 + 0.025 * i);
        }
        return t;
    }

    // Inside the figure beside its segment, on either side of it; else
    // outside beside it; else with a line to it.
    void postaw_wewnatrz(const Etykieta& e)
    {
        const Wymiary w = wymiary(e);
        const Punkt a = punkt(e.od);
        const Punkt b = punkt(e.do_);
        const Punkt n = jednostkowy({a.y - b.y, b.x - a.x});
        // Near its ends too: a parallelogram's diagonal has room only beside its wide end.
        static const std::vector<double> T = miejsca_wzdluz();
        const Wlasny wl = wlasny(swoj_dla(e));
        for (int krok = 0; krok < KROKOW_BLISKO; ++krok) {
            for (double t : T) {
                for (double strona : {1.0, -1.0}) {
                    const Punkt na_boku = a + t * (b - a);
                    const double d = krok * KROK + podparcie(n, w);
                    if (postaw_przy(e, wl, w, wokol(na_boku + (strona * d) * n, w), true))
                        return;
                }
            }
        }
        bez_miejsca_wewnatrz_[static_cast<std::size_t>(&e - szkic_.etykiety.data())] = true;
        z_odnosnikiem(e, w, normalna(a, b));
    }

    // A leader's cost with the lines it crosses, counted only while it may
    // still be below `najmniej` (infinity when it is not).
    double z_przecieciami(const Kreska& k, double koszt, double najmniej) const
    {
        const Punkt ab = k.b - k.a;
        double n = 0;
        for (const Kreska& o : plansza_.kreski) {
            const Punkt cd = o.b - o.a;
            const double mian = ab.x * cd.y - ab.y * cd.x;
            const Punkt ac = o.a - k.a;
            const double t = (ac.x * cd.y - ac.y * cd.x) / mian;
            const double u = (ac.x * ab.y - ac.y * ab.x) / mian;
            if (std::abs(mian) >= 1e-12 && t > 1e-9 && t < 1 - 1e-9 && u > 1e-9 && u < 1 - 1e-9) {
                n += 1;
                if (koszt + KOSZT_PRZECIECIA * n >= najmniej)
                    return std::numeric_limits<double>::infinity();
            }
        }
        return koszt + KOSZT_PRZECIECIA * n;
    }

    // The label away from the crowd, a thin line from its box to the middle
    // of its segment; the line passes no other text.
    void z_odnosnikiem(const Etykieta& e, const Wymiary& w, Punkt kierunek)
    {
        const Kreska swoj = swoj_dla(e);
        const Punkt srodek = 0.5 * (swoj.a + swoj.b);
        // A label on a leader is one away: where that makes the layout the
        // loser, no leader is looked for.
        if (przegra_z_kolejnym()) {
            ++daleko_;
            return;
        }
        if (bez_odnosnikow_) {
            // Such a figure is not taken at this scale: no leader is looked for.
            postaw_na_segmencie(e.tekst, w, plansza_.na_dole(srodek.x, w), swoj);
            return;
        }
        static const double KATY[] = {0,   20,   -20, 40,   -40, 60,   -60, 80,   -80,
                                      100, -100, 120, -120, 140, -140, 160, -160, 180};
        const auto odnosnik = [&](const Prostokat& p) {
            const Punkt q = najblizszy(p, srodek);
            return Kreska{q + ODSTEP_ODNOSNIKA * jednostkowy(srodek - q), srodek, false};
        };
        const auto czysty = [&](const Kreska& k) {
            return std::none_of(plansza_.zajete.begin(), plansza_.zajete.end(), [&](const Prostokat& z) {
                return przecina(poszerzony(z, ODSTEP_ODNOSNIKA), k.a, k.b);
            });
        };
        // The nearest place, the least turned from `kierunek`, whose line
        // crosses no line drawn; one crossing lines only where none is clear.
        Prostokat p{};
        Prostokat pierwszy_wolny{};
        bool jest = false;
        bool wolny = false;
        double najmniej = std::numeric_limits<double>::infinity();
        const auto kierunki = obroty(kierunek, KATY);
        for (int krok = 2; krok < 2 * KROKOW && krok * KROK < najmniej; ++krok) {
            for (std::size_t j = 0; j < kierunki.size(); ++j) {
                const double kat = KATY[j];
                // The turns grow along KATY: no later place this far out costs less.
                const double koszt = krok * KROK + std::abs(kat) * KOSZT_OBROTU;
                if (koszt >= najmniej)
                    break;
                const Punkt u = kierunki[j];
                const Prostokat proba = wokol(srodek + (krok * KROK + podparcie(u, w)) * u, w);
                if (!plansza_.wolne(proba))
                    continue;
                if (!wolny)
                    pierwszy_wolny = proba;
                wolny = true;
                // The crossings first: they stop counting as soon as the place loses.
                const Kreska k = odnosnik(proba);
                const double z_nimi = z_przecieciami(k, koszt, najmniej);
                if (z_nimi < najmniej && czysty(k)) {
                    najmniej = z_nimi;
                    p = proba;
                    jest = true;
                }
            }
        }
        if (jest) {
            const Kreska k = odnosnik(p);
            przeciecia_ += najmniej >= KOSZT_PRZECIECIA ? 1 : 0;
            Napis* n = &postaw(e.tekst, w, p, false);
            n->z_odnosnikiem = true;
            n->odnosnik = k;
            plansza_.kreski.push_back(k);
            odnosniki_.push_back(k);
            n->przy = Przy::odcinek;
            n->odcinek = swoj;
        } else {
            // A figure far smaller than its labels is ringed by them: no line
            // reaches it without crossing one, so the label only stands near.
            postaw_na_segmencie(e.tekst, w, wolny ? pierwszy_wolny : plansza_.na_dole(srodek.x, w), swoj);
        }
    }

    void postaw_na_segmencie(const std::string& tekst, const Wymiary& w, const Prostokat& p, const Kreska& swoj)
    {
        Napis& n = postaw(tekst, w, p, false);
        n.przy = Przy::odcinek;
        n.odcinek = swoj;
    }

    // Everything moved into a box of its own, starting at (0, 0).
    Rysunek w_ramce() const
    {
        Prostokat r{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        const auto dodaj = [&r](Punkt p) {
            r.x0 = std::min(r.x0, p.x);
            r.y0 = std::min(r.y0, p.y);
            r.x1 = std::max(r.x1, p.x);
            r.y1 = std::max(r.y1, p.y);
        };
        for (const Kreska& k : plansza_.kreski) {
            dodaj(k.a);
            dodaj(k.b);
        }
        for (const Punkt& p : punkty_)
            dodaj(p);
        for (const Napis& n : napisy_) {
            dodaj(n.lewy_gorny);
            dodaj(n.lewy_gorny + Punkt{n.szerokosc, n.wysokosc});
        }
        const Punkt przesuniecie{MARGINES - r.x0, MARGINES - r.y0};
        const auto przesun = [&](Kreska k) {
            return Kreska{k.a + przesuniecie, k.b + przesuniecie, k.przerywana, k.kropkowana};
        };
        const auto jedna_z = [](const std::vector<Kreska>& lista, const Kreska& k) {
            return std::any_of(lista.begin(), lista.end(), [&](const Kreska& z) {
                return z.a.x == k.a.x && z.a.y == k.a.y && z.b.x == k.b.x && z.b.y == k.b.y;
            });
        };
        Rysunek wynik;
        wynik.szerokosc = r.x1 - r.x0 + 2 * MARGINES;
        wynik.wysokosc = r.y1 - r.y0 + 2 * MARGINES;
        for (const Kreska& k : plansza_.kreski) {
            // The right-angle squares and the dimension lines are listed
            // apart, the leaders with their labels.
            if (!jedna_z(znaki_kata_, k) && !jedna_z(odnosniki_, k) && !jedna_z(wymiarowe_, k)
                && !jedna_z(znaczniki_wymiaru_, k))
                wynik.kreski.push_back(przesun(k));
        }
        for (const Kreska& k : wymiarowe_)
            wynik.wymiarowe.push_back(przesun(k));
        for (const KatProsty& k : katy_)
            wynik.katy_proste.push_back(
                {k.wierzcholek + przesuniecie, k.na_ramieniu_1 + przesuniecie, k.na_ramieniu_2 + przesuniecie});
        for (Napis n : napisy_) {
            n.lewy_gorny = n.lewy_gorny + przesuniecie;
            n.odcinek = przesun(n.odcinek);
            n.odnosnik = przesun(n.odnosnik);
            wynik.napisy.push_back(n);
        }
        return wynik;
    }

    const Szkic& szkic_;
    double rozmiar_;
    int za_daleko_;
    bool bez_odnosnikow_;
    bool osobne_rzedy_;
    std::vector<bool> obok_;
    std::vector<bool> bez_miejsca_wewnatrz_;
    double strona_obok_;
    bool bez_gornego_;  // no extension from the height's top (a flat figure's would close its sides' labels in)
    int przeciecia_ = 0;
    std::vector<Punkt> punkty_;
    std::vector<Punkt> obrys_;
    Punkt srodek_;
    Plansza plansza_;
    std::vector<Kreska> odcinki_;  // the segments a length may be read against
    std::vector<Kreska> swoje_;    // each label's own, in the sketch's order
    std::vector<Kreska> wymiarowe_;
    std::vector<Kreska> znaczniki_wymiaru_;
    std::vector<Kreska> znaki_kata_;
    std::vector<Kreska> odnosniki_;
    std::vector<KatProsty> katy_;
    std::vector<Napis> napisy_;
    std::vector<Wymiary> wymiary_etykiet_;  // each label's, in the sketch's order
    int daleko_ = 0;
};

}  // namespace

std::vector<Kreska> znaczniki_wymiaru(const Kreska& wymiarowa)
{
    const Punkt u = jednostkowy(wymiarowa.b - wymiarowa.a);
    const Punkt w = (ZNACZNIK_WYMIARU / 2) * Punkt{-u.y, u.x};
    return {{wymiarowa.a - w, wymiarowa.a + w, false}, {wymiarowa.b - w, wymiarowa.b + w, false}};
}

Ksztalt ksztalt(Ksztalt::Rodzaj rodzaj, const Miary& m, int g_podst, int nad)
{
    Ksztalt k;
    k.rodzaj = rodzaj;
    k.m = m;
    k.g_podst = g_podst;
    k.nad = nad;
    return k;
}

struct PamiecRysunkow::Wpisy {
    // What one layout gave: how many labels stood away from what they name
    // (at least `daleko` where it stopped there), and its drawing where kept.
    struct Zapis {
        int daleko = 0;
        bool caly = false;
        std::unique_ptr<Rysunek> rysunek;  // most have none: no room for one kept
        // What the height beside the figure is chosen by (a whole layout's).
        std::vector<bool> obok;
        int przeciecia = 0;
    };
    // A layout by its sketch (numbered once, by all it holds), scale, size
    // and rules, the heights beside the figure among them.
    struct Klucz {
        std::size_t szkic;
        double skala;
        double rozmiar;
        bool bez_odnosnikow;
        bool osobne_rzedy;
        std::vector<bool> obok;
        double strona_obok;
        bool bez_gornego;
        bool operator==(const Klucz& k) const
        {
            return szkic == k.szkic && skala == k.skala && rozmiar == k.rozmiar && bez_odnosnikow == k.bez_odnosnikow
                && osobne_rzedy == k.osobne_rzedy && obok == k.obok && strona_obok == k.strona_obok
                && bez_gornego == k.bez_gornego;
        }
    };
    struct Skrot {
        std::size_t operator()(const Klucz& k) const
        {
            const auto czesci = {std::hash<double>()(k.skala),
                                 std::hash<double>()(k.rozmiar),
                                 static_cast<std::size_t>(k.bez_odnosnikow * 2 + k.osobne_rzedy),
                                 std::hash<std::vector<bool>>()(k.obok),
                                 std::hash<double>()(k.strona_obok),
                                 static_cast<std::size_t>(k.bez_gornego)};
            return std::accumulate(czesci.begin(), czesci.end(), std::hash<std::size_t>()(k.szkic),
                                   [](std::size_t h, std::size_t c) { return h * 1000003 ^ c; });
        }
    };
    std::unordered_map<std::string, std::size_t> szkice;
    std::size_t nastepny_szkic = 0;  // never given twice, the memory cleared or not
    std::unordered_map<Klucz, Zapis, Skrot> rozklady;
};

PamiecRysunkow::PamiecRysunkow() : wpisy(std::make_unique<Wpisy>()) { }
PamiecRysunkow::~PamiecRysunkow() = default;

namespace {

using Zapis = PamiecRysunkow::Wpisy::Zapis;

// A sheet of 160 figures makes about 2,600 layouts; a server's sheets one after another no more than that.
constexpr std::size_t NAJWIECEJ_ROZKLADOW = 8192;

template <typename T> void dopisz_bajty(std::string& klucz, const T& wartosc)
{
    klucz.append(reinterpret_cast<const char*>(&wartosc), sizeof wartosc);
}

void dopisz_tekst(std::string& klucz, const std::string& tekst)
{
    dopisz_bajty(klucz, tekst.size());
    klucz += tekst;
}

// Everything of the sketch a layout reads.
std::string klucz_szkicu(const Szkic& s)
{
    std::string k;
    dopisz_bajty(k, s.punkty.size());
    for (const Punkt& p : s.punkty) {
        dopisz_bajty(k, p.x);
        dopisz_bajty(k, p.y);
    }
    for (const std::string& l : s.litery)
        dopisz_tekst(k, l);
    dopisz_bajty(k, s.obrys.size());
    for (const int i : s.obrys)
        dopisz_bajty(k, i);
    for (const auto* pary : {&s.przerywane, &s.kropkowane}) {
        dopisz_bajty(k, pary->size());
        for (const auto& [od, do_] : *pary) {
            dopisz_bajty(k, od);
            dopisz_bajty(k, do_);
        }
    }
    dopisz_bajty(k, s.etykiety.size());
    for (const Etykieta& e : s.etykiety) {
        dopisz_bajty(k, e.od);
        dopisz_bajty(k, e.do_);
        dopisz_tekst(k, e.tekst);
        k += static_cast<char>(e.wewnatrz);
        k += static_cast<char>(e.posrodku);
        dopisz_bajty(k, e.wymiar);
    }
    dopisz_bajty(k, s.katy.size());
    for (const KatSzkicu& kat : s.katy) {
        dopisz_bajty(k, kat.wierzcholek);
        dopisz_bajty(k, kat.ramie_1);
        dopisz_bajty(k, kat.ramie_2);
    }
    return k;
}

// The heights measured beside the figure (by label), the side of it (0:
// the nearer) and whether without the extension from the top.
struct Obok {
    std::vector<bool> etykiety;
    double strona = 0;
    bool bez_gornego = false;
};

// What the figures' layouts share: the sketch and its key, where a memory
// of layouts is kept.
struct Zadany {
    const Szkic& szkic;
    std::size_t numer;  // in the memory's sketches
    PamiecRysunkow* pamiec;
};

std::size_t numer_szkicu(const Szkic& s, PamiecRysunkow* pamiec)
{
    if (pamiec == nullptr)
        return 0;
    PamiecRysunkow::Wpisy& w = *pamiec->wpisy;
    if (w.szkice.size() >= NAJWIECEJ_ROZKLADOW)
        w.szkice.clear();
    const auto [gdzie, nowy] = w.szkice.emplace(klucz_szkicu(s), w.nastepny_szkic);
    if (nowy)
        ++w.nastepny_szkic;
    return gdzie->second;
}

// One layout, or what the memory holds of it. A layout that stopped at
// `za_daleko` labels away is told as that many, without a drawing, as
// Rozklad tells it; `zachowaj` keeps its drawing.
Wynik rozlozony(const Zadany& z, double skala, double rozmiar, int za_daleko, bool bez_odnosnikow, bool osobne_rzedy,
                const Obok& obok, bool zachowaj)
{
    const auto wykonany = [&] {
        return Rozklad(z.szkic, skala, rozmiar, za_daleko, bez_odnosnikow, osobne_rzedy, obok.etykiety, obok.strona,
                       obok.bez_gornego)
            .wykonaj();
    };
    if (z.pamiec == nullptr)
        return wykonany();
    std::vector<bool> etykiety = obok.etykiety;
    etykiety.resize(z.szkic.etykiety.size());  // as Rozklad reads it
    const PamiecRysunkow::Wpisy::Klucz klucz{z.numer,      skala,    rozmiar,     bez_odnosnikow,
                                             osobne_rzedy, etykiety, obok.strona, obok.bez_gornego};
    auto& rozklady = z.pamiec->wpisy->rozklady;
    const auto znany = rozklady.find(klucz);
    if (znany != rozklady.end()) {
        const Zapis& zapis = znany->second;
        // One that stopped knows only that so many labels are away.
        if (zapis.daleko >= za_daleko)
            return {{}, za_daleko, {}, 0};
        if (zapis.caly && zapis.rysunek)
            return {*zapis.rysunek, zapis.daleko, zapis.obok, zapis.przeciecia};
    }
    Wynik w = wykonany();
    if (rozklady.size() >= NAJWIECEJ_ROZKLADOW)
        rozklady.clear();
    Zapis& zapis = rozklady[klucz];
    zapis.daleko = w.daleko;
    zapis.caly = w.daleko < za_daleko;
    zapis.obok = w.obok;
    zapis.przeciecia = w.przeciecia;
    zapis.rysunek.reset();
    if (zapis.caly && zachowaj)
        zapis.rysunek = std::make_unique<Rysunek>(w.rysunek);
    return w;
}

// The figure at the largest size whose labels all stand beside what they
// name, else the one with the fewest away. `tylko_czytelny`: only whether
// some size has every label beside what it names; each size stops at its
// first label away, and a figure with one is given without its drawing.
Wynik rozklad(const Zadany& z, const Ksztalt& ksztalt, double mm_na_jednostke, const Obok& obok, bool tylko_czytelny,
              bool zachowaj)
{
    Wynik najlepszy;
    bool jest = false;
    const double najwiekszy = std::clamp(ksztalt.rozmiar_napisow_pt, NAJMNIEJSZY_ROZMIAR_PT, ROZMIAR_NAPISOW_PT);
    for (int mniej = 0; najwiekszy - mniej >= NAJMNIEJSZY_ROZMIAR_PT; ++mniej) {
        int za_daleko = jest ? najlepszy.daleko : std::numeric_limits<int>::max();
        if (tylko_czytelny)
            za_daleko = 1;
        // A worksheet set tight (its labels at the least size, leaders kept)
        // keeps the base's parts on one row.
        const bool osobne_rzedy = ksztalt.bez_odnosnikow || ksztalt.rozmiar_napisow_pt > NAJMNIEJSZY_ROZMIAR_PT;
        Wynik w = rozlozony(z, mm_na_jednostke, (najwiekszy - mniej) * MM_NA_PUNKT, za_daleko, ksztalt.bez_odnosnikow,
                            osobne_rzedy, obok, zachowaj);
        if (!jest || w.daleko < najlepszy.daleko) {
            najlepszy = std::move(w);
            jest = true;
        }
        if (najlepszy.daleko == 0)
            break;
    }
    return najlepszy;
}

// The figure as rozklad lays it out, and where a leader into a height
// would cross the outline and leaders are allowed, such a height measured
// beside the figure instead: the nearer side first; the other where a
// leader found no clear way; then without the extension from the top,
// which over a flat figure leaves its sides' labels no room.
// `tylko_czytelny` as rozklad's: only whether the figure's labels all
// stand beside what they name.
Wynik rozlozony(const Ksztalt& ksztalt, double mm_na_jednostke, PamiecRysunkow* pamiec, bool tylko_czytelny,
                bool zachowaj)
{
    if (!(mm_na_jednostke > 0) || !std::isfinite(mm_na_jednostke))
        zle_argumenty(tr("skala rysunku musi byc dodatnia"), Wskazowka::brak);
    if (ksztalt.g_podst < 0)
        zle_argumenty(tr("gorna podstawa trapezu mniejsza od zera"), Wskazowka::brak);
    const Szkic s = szkic(ksztalt);
    const Zadany z{s, numer_szkicu(s, pamiec), pamiec};
    // A worksheet's figure (no leaders) measures such a height beside it
    // only where the sheet asks, as a textbook does a thin figure: the
    // first of the tries whose labels all read one way.
    const bool moze_obok = (!ksztalt.bez_odnosnikow || ksztalt.wysokosc_obok)
        && std::any_of(s.etykiety.begin(), s.etykiety.end(), [](const Etykieta& e) { return e.wewnatrz; });
    Wynik w = rozklad(z, ksztalt, mm_na_jednostke, {}, tylko_czytelny, zachowaj);
    // One stopped at its first label away tells nothing of the heights
    // without room inside, which beside the figure may all be read.
    if (tylko_czytelny && w.daleko > 0 && moze_obok)
        w = rozklad(z, ksztalt, mm_na_jednostke, {}, false, zachowaj);
    if (!moze_obok || std::find(w.obok.begin(), w.obok.end(), true) == w.obok.end())
        return w;
    const std::vector<bool> obok = w.obok;
    if (ksztalt.bez_odnosnikow) {
        const std::pair<double, bool> PROBY_ARKUSZA[] = {{0.0, false}, {1.0, false}, {-1.0, false},
                                                         {0.0, true},  {1.0, true},  {-1.0, true}};
        for (const auto& [strona, bez_gornego] : PROBY_ARKUSZA) {
            Wynik inna = rozklad(z, ksztalt, mm_na_jednostke, {obok, strona, bez_gornego}, false, zachowaj);
            if (inna.daleko == 0)
                return inna;
        }
        return w;
    }
    w = rozklad(z, ksztalt, mm_na_jednostke, {obok}, false, zachowaj);
    const std::pair<double, bool> PROBY[] = {{1.0, false}, {-1.0, false}, {0.0, true}, {1.0, true}, {-1.0, true}};
    for (const auto& [strona, bez_gornego] : PROBY) {
        if (w.przeciecia == 0)
            break;
        Wynik inna = rozklad(z, ksztalt, mm_na_jednostke, {obok, strona, bez_gornego}, false, zachowaj);
        if (inna.przeciecia < w.przeciecia)
            w = std::move(inna);
    }
    return w;
}

}  // namespace

Rysunek rysunek(const Ksztalt& ksztalt, double mm_na_jednostke, PamiecRysunkow* pamiec)
{
    return rozlozony(ksztalt, mm_na_jednostke, pamiec, false, false).rysunek;
}

double najwieksza_skala(const Ksztalt& ksztalt, double szerokosc_mm, double wysokosc_mm, double ponad,
                        Rysunek* przy_niej, PamiecRysunkow* pamiec)
{
    const Punkt obrys = rozmiar_obrysu(ksztalt);
    const double szer = obrys.x;
    const double wys = obrys.y;
    // The outline alone bounds the scale from above; the labels add about the
    // same millimetres at any scale, so that guess is tried first, then halving.
    double gora = std::min(szer > 0 ? szerokosc_mm / szer : 1e9, wys > 0 ? wysokosc_mm / wys : 1e9);
    if (!(gora > 0) || !std::isfinite(gora))
        return 0;
    double dol = 0;
    double skala = gora;
    for (int i = 0; i < 60 && gora - dol > 1e-3 * gora; ++i) {
        // Every scale left is at most `ponad`: the rest of the search, the
        // costliest part (tiny figures ringed by their labels), is of no use.
        if (gora <= ponad)
            return 0;
        Rysunek r = rozlozony(ksztalt, skala, pamiec, false, false).rysunek;
        const Punkt zajmuje{r.szerokosc, r.wysokosc};
        const bool czytelny = !ksztalt.bez_odnosnikow || r.bez_miejsca == 0;
        if (zajmuje.x <= szerokosc_mm && zajmuje.y <= wysokosc_mm && czytelny) {
            dol = skala;
            if (przy_niej != nullptr)
                *przy_niej = std::move(r);
            if (zajmuje.x >= 0.995 * szerokosc_mm || zajmuje.y >= 0.995 * wysokosc_mm)
                break;  // as good as full
        } else
            gora = skala;
        if (dol == gora)
            break;
        const double zgadniete = std::min(szer > 0 ? (szerokosc_mm - (zajmuje.x - skala * szer)) / szer : 1e9,
                                          wys > 0 ? (wysokosc_mm - (zajmuje.y - skala * wys)) / wys : 1e9);
        skala = 0.999 * zgadniete > dol && zgadniete < gora && i < 8 ? 0.999 * zgadniete : 0.5 * (dol + gora);
    }
    return dol;
}

double najmniejsza_czytelna(const Ksztalt& ksztalt, double od, double najwiecej, Rysunek* przy_niej,
                            PamiecRysunkow* pamiec)
{
    constexpr double WZROST = 1.05;
    // Each scale tried is the last times WZROST, a step at a time.
    double skala = od;
    while (skala > 0 && skala <= najwiecej) {
        Wynik w = rozlozony(ksztalt, skala, pamiec, true, true);
        if (w.daleko == 0) {
            if (przy_niej != nullptr)
                *przy_niej = std::move(w.rysunek);
            return skala;
        }
        skala *= WZROST;
    }
    return 0;
}
