// Writes the triangle catalogue: DIR/bok_a1.txt, DIR/bok_a2.txt, DIR/wys_ha.txt.
//
// A catalogue triangle is two right triangles with whole sides sharing the leg
// ha: the base a = a1 + a2, the sides b = sqrt(a1^2 + ha^2), c = sqrt(a2^2 + ha^2).
// The mirror image is the same triangle, so a1 <= a2. The catalogue keeps the
// LICZBA_TROJKATOW triangles of smallest perimeter, ties by smaller ha, then
// smaller a1.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "katalog/katalog.h"

namespace {

constexpr std::size_t LICZBA_TROJKATOW = 973;

struct Trojkat {
    std::int64_t a1;
    std::int64_t a2;
    std::int64_t ha;
    std::int64_t b;
    std::int64_t c;

    std::int64_t obwod() const { return a1 + a2 + b + c; }
};

// Perimeter, then ha, then a1. Given these three, a2 is fixed (the perimeter
// grows with a2), so the order is total.
bool przed(const Trojkat& x, const Trojkat& y)
{
    if (x.obwod() != y.obwod())
        return x.obwod() < y.obwod();
    if (x.ha != y.ha)
        return x.ha < y.ha;
    return x.a1 < y.a1;
}

struct Przyprostokatna {
    std::int64_t x;
    std::int64_t przeciwprostokatna;
};

// For every leg ha, the other legs x of right triangles with whole sides and
// hypotenuse up to `granica`, in increasing x.
std::map<std::int64_t, std::vector<Przyprostokatna>> przyprostokatne(std::int64_t granica)
{
    std::map<std::int64_t, std::vector<Przyprostokatna>> wynik;
    const std::int64_t granica2 = granica * granica;
    for (std::int64_t ha = 1; ha < granica; ++ha) {
        for (std::int64_t x = 1; x * x + ha * ha <= granica2; ++x) {
            const std::int64_t z2 = x * x + ha * ha;
            const std::int64_t z = pierwiastek_calkowity(z2);
            if (z * z == z2)
                wynik[ha].push_back({x, z});
        }
    }
    return wynik;
}

// All triangles whose both hypotenuses are at most `granica`, sorted.
std::vector<Trojkat> trojkaty_do(std::int64_t granica)
{
    std::vector<Trojkat> wynik;
    for (const auto& [ha, nogi] : przyprostokatne(granica)) {
        for (std::size_t i = 0; i < nogi.size(); ++i) {
            for (std::size_t j = i; j < nogi.size(); ++j) {
                wynik.push_back({nogi[i].x, nogi[j].x, ha, nogi[i].przeciwprostokatna, nogi[j].przeciwprostokatna});
            }
        }
    }
    std::sort(wynik.begin(), wynik.end(), przed);
    return wynik;
}

// Why a hypotenuse bound suffices: b < a1 + ha and ha < c, so
// b < a1 + c < a1 + a2 + c = P - b, that is b < P/2; likewise c < P/2.
// Hence every triangle with perimeter P <= 2 * granica has both hypotenuses
// below granica and is found. Once the last kept triangle's perimeter is
// within 2 * granica, no missing triangle can come before it.
std::vector<Trojkat> katalog()
{
    for (std::int64_t granica = 64;; granica *= 2) {
        std::vector<Trojkat> wszystkie = trojkaty_do(granica);
        if (wszystkie.size() >= LICZBA_TROJKATOW && wszystkie[LICZBA_TROJKATOW - 1].obwod() <= 2 * granica) {
            wszystkie.resize(LICZBA_TROJKATOW);
            return wszystkie;
        }
    }
}

// Binary mode keeps the records "N;\n" on every system.
bool zapisz(const std::string& sciezka, const std::vector<Trojkat>& trojkaty, std::int64_t Trojkat::*pole)
{
    std::ofstream plik(sciezka, std::ios::binary | std::ios::trunc);
    for (const Trojkat& t : trojkaty)
        plik << t.*pole << ";\n";
    plik.close();
    if (!plik) {
        std::cerr << "generuj_katalog: nie mozna zapisac pliku " << sciezka << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "uzycie: generuj_katalog KATALOG\n";
        return 1;
    }
    const std::string folder_docelowy = argv[1];
    const std::vector<Trojkat> trojkaty = katalog();
    const bool dobrze = zapisz(folder_docelowy + "/bok_a1.txt", trojkaty, &Trojkat::a1)
        && zapisz(folder_docelowy + "/bok_a2.txt", trojkaty, &Trojkat::a2)
        && zapisz(folder_docelowy + "/wys_ha.txt", trojkaty, &Trojkat::ha);
    return dobrze ? 0 : 1;
}
