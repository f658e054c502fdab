// The trapezoid bases and the four layouts: where each figure stands in the drawing.
#include "eksport/eksport.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace {

constexpr int LEWA = 0;
constexpr int PRAWA = 1;

// The larger of the width quotient and ha / 4, each truncated as int32; below
// 1 (both quotients 0, or a negative base) it is 1, so every coordinate stays
// finite. The truncations are kept: the files users have depend on them.
double dzielnik_skali(int iloraz_szerokosci, int ha)
{
    const int iloraz_wysokosci = ha / 4;
    double dzielnik = iloraz_szerokosci;
    if (iloraz_wysokosci > dzielnik)
        dzielnik = iloraz_wysokosci;
    return dzielnik < 1.0 ? 1.0 : dzielnik;
}

// A figure built from its inner edge outwards, half the margin away from the
// dividing line's side (not centred: the files have always placed it so);
// `dlugosci` are the lengths from the inner edge out, in catalogue units, each
// drawn divided by `dzielnik`.
Figura w_rzedzie(int strona, double margines, double dzielnik, std::initializer_list<std::int64_t> dlugosci, int ha)
{
    Figura f;
    std::size_t r = strona == LEWA ? dlugosci.size() : 0;
    double x = strona == LEWA ? -1.0 - margines / 2.0 : margines / 2.0 + 1.0;
    std::int64_t x_prawdziwe = 0;
    f.x[r] = x;
    for (const std::int64_t dlugosc : dlugosci) {
        x = strona == LEWA ? x - static_cast<double>(dlugosc) / dzielnik : x + static_cast<double>(dlugosc) / dzielnik;
        x_prawdziwe = strona == LEWA ? x_prawdziwe - dlugosc : x_prawdziwe + dlugosc;
        r = strona == LEWA ? r - 1 : r + 1;
        f.x[r] = x;
        f.x_prawdziwe[r] = x_prawdziwe;
    }
    // True size from the leftmost position.
    const std::int64_t lewy = f.x_prawdziwe[0];
    for (std::size_t i = 0; i <= dlugosci.size(); ++i)
        f.x_prawdziwe[i] -= lewy;
    f.y_gory = ha / dzielnik - 3.0;
    f.wysokosc = ha;
    return f;
}

// x: the left corner, the foot of the height, the right corner.
Figura trojkat(const Miary& m, int strona)
{
    const double dzielnik = dzielnik_skali(m.bok_a / 6, m.wys_ha);
    const double a1 = m.bok_a1 / dzielnik;
    const double a2 = m.bok_a2 / dzielnik;
    return w_rzedzie(strona, (6.0 - a1 - a2) / 2.0, dzielnik, {m.bok_a2, m.bok_a1}, m.wys_ha);
}

}  // namespace

std::int64_t dolna_podstawa(const Miary& m, int i, int g_podst)
{
    const std::int64_t gorna = g_podst;
    if (i == 0)
        return gorna + m.bok_a1 + m.bok_a2;
    return gorna + (i == 1 ? m.bok_a1 : m.bok_a2);
}

const RodzajTrapezu TRAPEZY[3] = {
    {N_("TRAPEZ ROZNORAMIENNY"), N_("roznoramiennego")},
    {N_("TRAPEZ PROSTOKATNY (z ramieniem z lewej strony)"), N_("prostokatnego z ramieniem z lewej strony")},
    {N_("TRAPEZ PROSTOKATNY (z ramieniem z prawej strony)"), N_("prostokatnego z ramieniem z prawej strony")},
};

bool podstawa_dozwolona(const Miary& m, int i, int g_podst)
{
    const std::int64_t g = g_podst;
    const std::int64_t h = m.wys_ha;
    const std::int64_t d = dolna_podstawa(m, i, g_podst);
    // The legs beside the two bases: b and c, b and the height, c and the height.
    const std::int64_t nogi[3] = {std::int64_t{m.bok_b} + m.bok_c, m.bok_b + h, m.bok_c + h};
    const std::int64_t miary[] = {d, d + g, (d + g) * h, d + g + nogi[i]};
    return std::all_of(std::begin(miary), std::end(miary), [](std::int64_t v) {
        return v <= std::numeric_limits<int>::max() && v >= std::numeric_limits<int>::min();
    });
}

Uklad uklad_dwoch_trojkatow(const Miary& lewy, const Miary& prawy)
{
    return {trojkat(lewy, LEWA), trojkat(prawy, PRAWA)};
}

// Trapezoid x: the lower left corner, the two feet of the upper base, the lower right corner.
Uklad uklad_trojkata_i_trapezu(const Miary& m, int g_podst)
{
    const int dolna = static_cast<int>(dolna_podstawa(m, 0, g_podst));
    const double dzielnik = dzielnik_skali(dolna / 6, m.wys_ha);
    const double a1 = m.bok_a1 / dzielnik;
    const double a2 = m.bok_a2 / dzielnik;
    const double gorna = g_podst / dzielnik;
    const double szerokosc = a1 + a2 + gorna;
    return {trojkat(m, LEWA),
            w_rzedzie(PRAWA, (6.0 - szerokosc) / 2.0, dzielnik, {m.bok_a1, g_podst, m.bok_a2}, m.wys_ha)};
}

// x: the outer end of the lower base, the foot of the upper base's far end, the right-angle corner.
Uklad uklad_trapezow_prostokatnych(const Miary& m, int g_podst_1, int g_podst_2)
{
    const auto trapez = [&m](int i, int strona, int gorna, int czesc_a) {
        const int dolna = static_cast<int>(dolna_podstawa(m, i, gorna));
        const double dzielnik = dzielnik_skali(dolna / 6, m.wys_ha);
        // The width from the unscaled lower base, not the sum of the scaled parts.
        const double margines = (6.0 - dolna / dzielnik) / 2.0;
        return w_rzedzie(strona, margines, dzielnik, {gorna, czesc_a}, m.wys_ha);
    };
    return {trapez(1, LEWA, g_podst_1, m.bok_a1), trapez(2, PRAWA, g_podst_2, m.bok_a2)};
}

// x: the two ends of the lower side and the far end of the upper side, each
// parallelogram two right triangles over the same base part.
Uklad uklad_rownoleglobokow(const Miary& m)
{
    const auto rownoleglobok = [&m](int strona, int czesc_a) {
        const double dzielnik = dzielnik_skali(czesc_a / 3, m.wys_ha);
        const double dlugosc = czesc_a / dzielnik;
        return w_rzedzie(strona, (6.0 - (dlugosc + dlugosc)) / 2.0, dzielnik, {czesc_a, czesc_a}, m.wys_ha);
    };
    return {rownoleglobok(LEWA, m.bok_a1), rownoleglobok(PRAWA, m.bok_a2)};
}
