// The figures and where their labels go. A figure is first sketched in the
// triangle's units (points, outline, dashed heights, right angles, labels on
// segments), then scaled, and each label takes the first free place of a
// list of candidates: beside its vertex or side, outside the figure, moving
// away step by step; the last resort below everything is always free.
#include "rysunek/rysunek.h"

#include "rysunek/pomiar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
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

// A label on the segment between two points of the sketch; one inside the
// figure (a height) may stand on either side of it.
struct Etykieta {
    int od = 0;
    int do_ = 0;
    std::string tekst;
    bool wewnatrz = false;
};

struct KatSzkicu {
    int wierzcholek;
    int ramie_1;
    int ramie_2;
};

struct Szkic {
    std::vector<Punkt> punkty;  // units, y down
    std::vector<std::string> litery;
    std::vector<int> obrys;  // the convex outline, in order
    std::vector<std::pair<int, int>> przerywane;
    std::vector<Etykieta> etykiety;
    std::vector<KatSzkicu> katy;
};

std::string opis(const std::string& nazwa, long long wartosc, Pokaz pokaz)
{
    return nazwa + " = " + (pokaz == Pokaz::pytanie ? std::string("?") : std::to_string(wartosc));
}

void etykieta(Szkic& s, int od, int do_, const std::string& nazwa, long long wartosc, Pokaz pokaz = Pokaz::wartosc,
              bool wewnatrz = false)
{
    if (pokaz != Pokaz::brak)
        s.etykiety.push_back({od, do_, opis(nazwa, wartosc, pokaz), wewnatrz});
}

// The points' names as the files name them (one table, in eksport/), in the
// sketch's own order: `ktore` picks them by their place in that table.
std::vector<std::string> litery(SzkicFigury szkic, std::initializer_list<std::size_t> ktore)
{
    const std::vector<std::string> nazwy = nazwy_punktow(szkic);
    std::vector<std::string> wynik(ktore.size());
    std::transform(ktore.begin(), ktore.end(), wynik.begin(), [&](std::size_t i) { return nazwy.at(i); });
    return wynik;
}

Szkic szkic_trojkata(const Ksztalt& k)
{
    const Miary& m = k.m;
    Szkic s;
    // C, D, B on the base line, A above D.
    s.punkty = {{0, 0}, {double(m.bok_a1), 0}, {double(m.bok_a), 0}, {double(m.bok_a1), -double(m.wys_ha)}};
    s.litery = litery(TROJKAT_LEWY, {2, 3, 1, 0});
    s.obrys = {0, 2, 3};
    s.przerywane = {{3, 1}};
    s.katy = {{1, 3, m.bok_a2 >= m.bok_a1 ? 2 : 0}};
    etykieta(s, 0, 1, "a1", m.bok_a1, k.a1);
    etykieta(s, 1, 2, "a2", m.bok_a2, k.a2);
    etykieta(s, 0, 2, "a", m.bok_a, k.a);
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
    s.katy = {{4, 3, 1}};
    etykieta(s, 0, 1, "a", dolna);
    etykieta(s, 3, 2, "b", k.g_podst);
    etykieta(s, 0, 3, "c", m.bok_b);
    etykieta(s, 1, 2, "d", m.bok_c);
    etykieta(s, 3, 4, "h", m.wys_ha, Pokaz::wartosc, true);
    return s;
}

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
        s.punkty = {{0, 0}, {double(dolna), 0}, {double(dolna), -h}, {double(m.bok_a1), -h}};
        s.katy = {{1, 0, 2}};
        etykieta(s, 0, 1, "a", dolna);
        etykieta(s, 0, 3, "c", m.bok_b);
        etykieta(s, 1, 2, "h", m.wys_ha);
    } else {
        const long long dolna = static_cast<long long>(k.g_podst) + m.bok_a2;
        s.punkty = {{0, 0}, {double(dolna), 0}, {g, -h}, {0, -h}};
        s.katy = {{0, 1, 3}};
        etykieta(s, 0, 1, "a", dolna);
        etykieta(s, 1, 2, "c", m.bok_c);
        etykieta(s, 0, 3, "h", m.wys_ha);
    }
    etykieta(s, 3, 2, "b", k.g_podst);
    return s;
}

Szkic szkic_rownolegloboku(const Ksztalt& k)
{
    const Miary& m = k.m;
    const double h = m.wys_ha;
    Szkic s;
    s.litery = litery(k.nad == 1 ? ROWNOLEGLOBOK_LEWY : ROWNOLEGLOBOK_PRAWY, {0, 1, 2, 3});
    s.obrys = {0, 1, 2, 3};
    if (k.nad == 1) {
        const double a1 = m.bok_a1;
        s.punkty = {{0, 0}, {a1, 0}, {2 * a1, -h}, {a1, -h}};
        s.przerywane = {{1, 3}};
        s.katy = {{1, 3, 0}};
        etykieta(s, 0, 1, "a", m.bok_a1);
        etykieta(s, 1, 2, "b", m.bok_b);
        etykieta(s, 3, 1, "h", m.wys_ha, Pokaz::wartosc, true);
    } else {
        const double a2 = m.bok_a2;
        s.punkty = {{a2, 0}, {2 * a2, 0}, {a2, -h}, {0, -h}};
        s.przerywane = {{0, 2}};
        s.katy = {{0, 2, 1}};
        etykieta(s, 0, 1, "a", m.bok_a2);
        etykieta(s, 1, 2, "b", m.bok_c);
        etykieta(s, 2, 0, "h", m.wys_ha, Pokaz::wartosc, true);
    }
    return s;
}

Szkic szkic(const Ksztalt& k)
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

// Liang-Barsky: does any part of the segment lie inside the box?
bool przecina(const Prostokat& p, Punkt a, Punkt b)
{
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double q[4][2] = {{-dx, a.x - p.x0}, {dx, p.x1 - a.x}, {-dy, a.y - p.y0}, {dy, p.y1 - a.y}};
    for (const auto& [pi, qi] : q) {
        if (pi == 0) {
            if (qi < 0)
                return false;
            continue;
        }
        const double r = qi / pi;
        if (pi < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

struct Plansza {
    std::vector<Kreska> kreski;  // every line drawn, right-angle squares too
    std::vector<Prostokat> zajete;

    bool wolne(const Prostokat& p) const
    {
        const Prostokat od_kresek = poszerzony(p, ODSTEP_OD_KRESKI);
        const Prostokat od_napisow = poszerzony(p, ODSTEP_NAPISOW);
        return std::none_of(kreski.begin(), kreski.end(),
                            [&](const Kreska& k) { return przecina(od_kresek, k.a, k.b); })
            && std::none_of(zajete.begin(), zajete.end(), [&](const Prostokat& z) { return nachodza(od_napisow, z); });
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

// Where the outline crosses the horizontal line y: its left and right ends.
std::pair<double, double> przekroj(const std::vector<Punkt>& obrys, double y)
{
    double lewy = std::numeric_limits<double>::infinity();
    double prawy = -lewy;
    for (std::size_t i = 0; i < obrys.size(); ++i) {
        const Punkt a = obrys[i];
        const Punkt b = obrys[(i + 1) % obrys.size()];
        if ((a.y - y) * (b.y - y) > 0)
            continue;
        const double x = a.y == b.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        lewy = std::min({lewy, x, a.y == b.y ? b.x : x});
        prawy = std::max({prawy, x, a.y == b.y ? b.x : x});
    }
    return {lewy, prawy};
}

struct Wynik {
    Rysunek rysunek;
    int daleko = 0;  // labels that found no place beside what they belong to
};

class Rozklad {
public:
    Rozklad(const Szkic& s, double skala, double rozmiar) : szkic_(s), rozmiar_(rozmiar)
    {
        std::transform(s.punkty.begin(), s.punkty.end(), std::back_inserter(punkty_),
                       [skala](Punkt p) { return skala * p; });
        std::transform(s.obrys.begin(), s.obrys.end(), std::back_inserter(obrys_),
                       [this](int i) { return punkty_[static_cast<std::size_t>(i)]; });
        const Punkt suma =
            std::accumulate(obrys_.begin(), obrys_.end(), Punkt{}, [](Punkt a, Punkt b) { return a + b; });
        srodek_ = (1.0 / static_cast<double>(obrys_.size())) * suma;
    }

    Wynik wykonaj()
    {
        rysuj_kreski();
        for (std::size_t i = 0; i < punkty_.size(); ++i) {
            if (!szkic_.litery[i].empty())
                postaw_litere(i);
        }
        for (const Etykieta& e : szkic_.etykiety) {
            if (!e.wewnatrz)
                postaw_na_zewnatrz(e);
        }
        for (const Etykieta& e : szkic_.etykiety) {
            if (e.wewnatrz)
                postaw_wewnatrz(e);
        }
        return {w_ramce(), daleko_};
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
        // A point on a side (D on the base): the side's outward normal.
        for (std::size_t j = 0; j < obrys_.size(); ++j) {
            const Punkt a = obrys_[j];
            const Punkt b = obrys_[(j + 1) % obrys_.size()];
            const double d = dlugosc(b - a);
            if (d > 0 && std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) < 1e-9 * d * d)
                return normalna(a, b);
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

    void postaw(const std::string& tekst, const Wymiary& w, const Prostokat& p, bool blisko)
    {
        plansza_.zajete.push_back(p);
        napisy_.push_back({tekst, {p.x0, p.y0}, w.szerokosc, w.wysokosc, w.linia_bazowa, rozmiar_});
        if (!blisko)
            ++daleko_;
    }

    void ostatecznie(const std::string& tekst, const Wymiary& w, double x)
    {
        postaw(tekst, w, plansza_.na_dole(x, w), false);
    }

    void postaw_litere(std::size_t i)
    {
        const std::string& tekst = szkic_.litery[i];
        const Wymiary w = zmierz(tekst, rozmiar_);
        const Punkt u = na_zewnatrz_od(i);
        static const double KATY[] = {0, 25, -25, 50, -50, 75, -75, 100, -100, 135, -135, 180};
        for (int krok = 0; krok < KROKOW; ++krok) {
            for (double kat : KATY) {
                const Punkt kierunek = obrot(u, kat);
                const double d = 0.5 * ODSTEP_OD_KRESKI + krok * KROK + podparcie(kierunek, w);
                const Prostokat p = wokol(punkty_[i] + d * kierunek, w);
                if (plansza_.wolne(p)) {
                    postaw(tekst, w, p, krok < KROKOW_BLISKO);
                    return;
                }
            }
        }
        ostatecznie(tekst, w, punkty_[i].x);
    }

    void postaw_na_zewnatrz(const Etykieta& e)
    {
        const Wymiary w = zmierz(e.tekst, rozmiar_);
        const Punkt a = punkt(e.od);
        const Punkt b = punkt(e.do_);
        const Punkt n = normalna(a, b);
        static const double T[] = {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9};
        for (int krok = 0; krok < KROKOW; ++krok) {
            for (double t : T) {
                const Punkt na_boku = a + t * (b - a);
                const double d = krok * KROK + podparcie(n, w);
                const Prostokat p = wokol(na_boku + d * n, w);
                if (plansza_.wolne(p)) {
                    postaw(e.tekst, w, p, krok < KROKOW_BLISKO);
                    return;
                }
            }
        }
        ostatecznie(e.tekst, w, 0.5 * (a.x + b.x));
    }

    // Inside the figure beside its segment; else level with it, just outside
    // the figure on the right or the left, which does not count as beside it.
    void postaw_wewnatrz(const Etykieta& e)
    {
        const Wymiary w = zmierz(e.tekst, rozmiar_);
        const Punkt a = punkt(e.od);
        const Punkt b = punkt(e.do_);
        const Punkt n = jednostkowy({a.y - b.y, b.x - a.x});
        // Near its ends too: a parallelogram's diagonal has room only beside its wide end.
        static const double T[] = {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.15, 0.85, 0.1, 0.9};
        for (int krok = 0; krok < KROKOW_BLISKO; ++krok) {
            for (double t : T) {
                for (double strona : {1.0, -1.0}) {
                    const Punkt na_boku = a + t * (b - a);
                    const double d = krok * KROK + podparcie(n, w);
                    const Punkt srodek = na_boku + (strona * d) * n;
                    const Prostokat p = wokol(srodek, w);
                    if (w_wielokacie(obrys_, srodek) && plansza_.wolne(p)) {
                        postaw(e.tekst, w, p, true);
                        return;
                    }
                }
            }
        }
        for (int krok = 0; krok < KROKOW; ++krok) {
            for (double t : T) {
                const Punkt na_boku = a + t * (b - a);
                const auto [lewy, prawy] = przekroj(obrys_, na_boku.y);
                for (double strona : {1.0, -1.0}) {
                    const double x =
                        strona > 0 ? prawy + krok * KROK + w.szerokosc / 2 : lewy - krok * KROK - w.szerokosc / 2;
                    const Prostokat p = wokol({x, na_boku.y}, w);
                    if (plansza_.wolne(p)) {
                        postaw(e.tekst, w, p, false);  // a smaller size may fit it inside
                        return;
                    }
                }
            }
        }
        ostatecznie(e.tekst, w, 0.5 * (a.x + b.x));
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
        Rysunek wynik;
        wynik.szerokosc = r.x1 - r.x0 + 2 * MARGINES;
        wynik.wysokosc = r.y1 - r.y0 + 2 * MARGINES;
        for (const Kreska& k : plansza_.kreski) {
            // The right-angle squares are listed apart.
            if (std::none_of(znaki_kata_.begin(), znaki_kata_.end(), [&](const Kreska& z) {
                    return z.a.x == k.a.x && z.a.y == k.a.y && z.b.x == k.b.x && z.b.y == k.b.y;
                }))
                wynik.kreski.push_back({k.a + przesuniecie, k.b + przesuniecie, k.przerywana});
        }
        for (const KatProsty& k : katy_)
            wynik.katy_proste.push_back(
                {k.wierzcholek + przesuniecie, k.na_ramieniu_1 + przesuniecie, k.na_ramieniu_2 + przesuniecie});
        for (Napis n : napisy_) {
            n.lewy_gorny = n.lewy_gorny + przesuniecie;
            wynik.napisy.push_back(n);
        }
        return wynik;
    }

    const Szkic& szkic_;
    double rozmiar_;
    std::vector<Punkt> punkty_;
    std::vector<Punkt> obrys_;
    Punkt srodek_;
    Plansza plansza_;
    std::vector<Kreska> znaki_kata_;
    std::vector<KatProsty> katy_;
    std::vector<Napis> napisy_;
    int daleko_ = 0;
};

}  // namespace

Ksztalt ksztalt(Ksztalt::Rodzaj rodzaj, const Miary& m, int g_podst, int nad)
{
    Ksztalt k;
    k.rodzaj = rodzaj;
    k.m = m;
    k.g_podst = g_podst;
    k.nad = nad;
    return k;
}

Rysunek rysunek(const Ksztalt& ksztalt, double mm_na_jednostke)
{
    if (!(mm_na_jednostke > 0) || !std::isfinite(mm_na_jednostke))
        throw std::invalid_argument("skala rysunku musi byc dodatnia");
    if (ksztalt.g_podst < 0)
        throw std::invalid_argument("gorna podstawa trapezu mniejsza od zera");
    const Szkic s = szkic(ksztalt);
    // The largest size whose labels all stand beside what they name.
    Wynik najlepszy;
    bool jest = false;
    for (int mniej = 0; ROZMIAR_NAPISOW_PT - mniej >= NAJMNIEJSZY_ROZMIAR_PT; ++mniej) {
        Wynik w = Rozklad(s, mm_na_jednostke, (ROZMIAR_NAPISOW_PT - mniej) * MM_NA_PUNKT).wykonaj();
        if (!jest || w.daleko < najlepszy.daleko) {
            najlepszy = std::move(w);
            jest = true;
        }
        if (najlepszy.daleko == 0)
            break;
    }
    return najlepszy.rysunek;
}

double najwieksza_skala(const Ksztalt& ksztalt, double szerokosc_mm, double wysokosc_mm)
{
    if (ksztalt.g_podst < 0)
        throw std::invalid_argument("gorna podstawa trapezu mniejsza od zera");
    const Szkic s = szkic(ksztalt);
    double szer = 0;
    double wys = 0;
    for (const Punkt& p : s.punkty) {
        for (const Punkt& q : s.punkty) {
            szer = std::max(szer, std::abs(p.x - q.x));
            wys = std::max(wys, std::abs(p.y - q.y));
        }
    }
    // The outline alone bounds the scale from above; the labels add about the
    // same millimetres at any scale, so that guess is tried first, then halving.
    double gora = std::min(szer > 0 ? szerokosc_mm / szer : 1e9, wys > 0 ? wysokosc_mm / wys : 1e9);
    if (!(gora > 0) || !std::isfinite(gora))
        return 0;
    double dol = 0;
    double skala = gora;
    for (int i = 0; i < 60 && gora - dol > 1e-3 * gora; ++i) {
        const Rysunek r = rysunek(ksztalt, skala);
        if (r.szerokosc <= szerokosc_mm && r.wysokosc <= wysokosc_mm) {
            dol = skala;
            if (r.szerokosc >= 0.995 * szerokosc_mm || r.wysokosc >= 0.995 * wysokosc_mm)
                break;  // as good as full
        } else
            gora = skala;
        if (dol == gora)
            break;
        const double zgadniete = std::min(szer > 0 ? (szerokosc_mm - (r.szerokosc - skala * szer)) / szer : 1e9,
                                          wys > 0 ? (wysokosc_mm - (r.wysokosc - skala * wys)) / wys : 1e9);
        skala = 0.999 * zgadniete > dol && zgadniete < gora && i < 8 ? 0.999 * zgadniete : 0.5 * (dol + gora);
    }
    return dol;
}

Napis napis(const std::string& tekst, double rozmiar_pt)
{
    const double rozmiar = rozmiar_pt * MM_NA_PUNKT;
    const Wymiary w = zmierz(tekst, rozmiar);
    return {tekst, {0, 0}, w.szerokosc, w.wysokosc, w.linia_bazowa, rozmiar};
}

Rysunek rysunek_napisu(const std::string& tekst, double rozmiar_pt)
{
    Rysunek r;
    r.napisy.push_back(napis(tekst, rozmiar_pt));
    r.szerokosc = r.napisy.front().szerokosc;
    r.wysokosc = r.napisy.front().wysokosc;
    return r;
}
