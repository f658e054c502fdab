// The number prompt: a typed line (up to the first line end) against an
// independent reading, then, for a source triangle given after the line end
// as "a1 a2 ha", the trapezoid bases the save screen accepts.
#include "eksport/eksport.h"
#include "katalog/katalog.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr std::int64_t GRANICA = std::int64_t{1} << 31;
const char* const BIALE = " \t\r";

void przerwij_gdy(bool blad)
{
    if (blad)
        __builtin_trap();
}

bool miesci_sie(std::int64_t v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// strtoll on the line without the blanks around it; it must take all of it.
bool wzorzec(const std::string& linia, std::int64_t& wynik)
{
    const std::size_t p = linia.find_first_not_of(BIALE);
    if (p == std::string::npos)
        return false;
    const std::string srodek = linia.substr(p, linia.find_last_not_of(BIALE) - p + 1);
    // strtoll would skip other white space and stop at a zero byte.
    if (std::isspace(static_cast<unsigned char>(srodek[0])) || srodek.find('\0') != std::string::npos)
        return false;
    errno = 0;
    char* koniec = nullptr;
    const long long v = std::strtoll(srodek.c_str(), &koniec, 10);
    if (koniec == srodek.c_str() || koniec != srodek.c_str() + srodek.size() || errno == ERANGE)
        return false;
    wynik = v;
    return miesci_sie(v);
}

struct Trojkat {
    int a1, a2, ha, b, c;
};

// "a1 a2 ha" within the catalogue's limits, the sides as the program takes them.
bool czytaj_trojkat(const std::string& tekst, Trojkat& t)
{
    std::int64_t w[3];
    const char* p = tekst.c_str();
    for (std::int64_t& v : w) {
        char* koniec = nullptr;
        errno = 0;
        v = std::strtoll(p, &koniec, 10);
        if (koniec == p || errno == ERANGE || v <= 0 || v >= GRANICA)
            return false;
        p = koniec;
    }
    const std::int64_t a1 = w[0], a2 = w[1], ha = w[2];
    const std::int64_t b2 = a1 * a1 + ha * ha, c2 = a2 * a2 + ha * ha;
    if (b2 >= GRANICA || c2 >= GRANICA || (a1 + a2) * ha >= GRANICA)
        return false;
    const auto bok = [](std::int64_t s) { return static_cast<int>(std::sqrt(static_cast<double>(s))); };
    t = {static_cast<int>(a1), static_cast<int>(a2), static_cast<int>(ha), bok(b2), bok(c2)};
    return true;
}

// Every value the program computes for trapezoid i, in 64 bits.
bool wszystko_miesci_sie(const Trojkat& t, int i, std::int64_t g)
{
    const std::int64_t d = g + (i == 0 ? std::int64_t{t.a1} + t.a2 : i == 1 ? t.a1 : t.a2);
    const std::int64_t noga_1 = i == 2 ? t.c : t.b;
    const std::int64_t noga_2 = i == 0 ? t.c : t.ha;
    for (const std::int64_t v : {d, d + g, (d + g) * t.ha, d + g + noga_1, d + g + noga_1 + noga_2})
        if (!miesci_sie(v))
            return false;
    return true;
}

// The measures of an accepted base, in int as the program computes them:
// UBSan reports any overflow the check let through.
void zmierz_trapez(const Trojkat& t, int i, int g)
{
    const int d = i == 0 ? g + t.a1 + t.a2 : g + (i == 1 ? t.a1 : t.a2);
    const int pole = (d + g) * t.ha / 2;
    const int obwod = i == 0 ? d + g + t.b + t.c : d + g + (i == 1 ? t.b : t.c) + t.ha;
    const std::int64_t d64 = g + (i == 0 ? std::int64_t{t.a1} + t.a2 : i == 1 ? t.a1 : t.a2);
    przerwij_gdy(d != d64);
    przerwij_gdy(pole != (d64 + g) * t.ha / 2);
    przerwij_gdy(obwod != d64 + g + (i == 0 ? std::int64_t{t.b} + t.c : std::int64_t{i == 1 ? t.b : t.c} + t.ha));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t n)
{
    const std::string wejscie(reinterpret_cast<const char*>(dane), n);
    const std::size_t koniec_linii = wejscie.find('\n');
    const std::string linia = wejscie.substr(0, koniec_linii);

    int podstawa = -1;
    std::int64_t oczekiwana = 0;
    const bool przyjeta = odczytaj_liczbe(linia, podstawa) == WpisanaLiczba::dobra;
    przerwij_gdy(przyjeta != wzorzec(linia, oczekiwana));
    przerwij_gdy(przyjeta && podstawa != oczekiwana);

    Trojkat t{};
    if (!przyjeta || koniec_linii == std::string::npos || !czytaj_trojkat(wejscie.substr(koniec_linii + 1), t))
        return 0;
    const Miary m = oblicz_boki_wys(t.a1, t.a2, t.ha);
    przerwij_gdy(m.bok_b != t.b || m.bok_c != t.c);
    for (int i = 0; i < 3; ++i) {
        const bool dozwolona = podstawa_dozwolona(m, i, podstawa);
        if (dozwolona)
            zmierz_trapez(t, i, podstawa);
        // Nor may it turn away a base whose measures all fit.
        przerwij_gdy(dozwolona != wszystko_miesci_sie(t, i, podstawa));
    }
    return 0;
}
