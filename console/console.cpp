/*
 * Places text on the screen and reads keys and whole numbers. Both key readers switch key mode on,
 * take keys through caly_klawisz and switch the mode off again; numbers come in as a line that
 * parsuj_liczbe must accept in full.
 */
#include "console/console.h"

#include "console/platforma.h"
#include "core/core.h"

#include <cstdint>
#include <cstring>
#include <iostream>

namespace {

constexpr std::uint16_t KOD_X = 120;  // 'x', in no menu's set

bool w_zbiorze(int kod, const char* zbior)
{
    // Zero is excluded because strchr would find it at the end of the set.
    return kod > 0 && kod < 128 && std::strchr(zbior, kod) != nullptr;
}

bool bialy(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// One whole key: an extended key is swallowed with its second code and
// comes back as 'x'.
std::uint16_t caly_klawisz()
{
    const int kod = pobierz_kod();
    if (kod == 0 || kod == 224) {
        // The second code must be taken too: 224 followed by 80 would otherwise leave a plain 'P'
        // for the next read.
        pobierz_kod();
        return KOD_X;
    }
    return static_cast<std::uint16_t>(kod);
}

} // namespace

void napisz(int kolumna, int rzad, const std::string& tekst)
{
    gotoxy(kolumna, rzad);
    std::cout << tekst;
}

bool czytaj_klawisz(const char* zbior)
{
    tryb_klawiszy(true);
    // Starts from a code outside the sets, so an old key cannot end the loop before a new one is
    // read.
    znak = KOD_X;
    while (!w_zbiorze(znak, zbior) && znak != KOD_ODSWIEZENIA)
        znak = caly_klawisz();
    tryb_klawiszy(false);
    return znak != KOD_ODSWIEZENIA;
}

void czekaj_na_klawisz()
{
    tryb_klawiszy(true);
    while (caly_klawisz() == KOD_ODSWIEZENIA) {
    }
    tryb_klawiszy(false);
}

// `wynik` is written only on success. Blanks may surround the number, but "12 a" is refused.
bool parsuj_liczbe(const std::string& linia, int& wynik)
{
    std::size_t p = 0;
    const std::size_t n = linia.size();
    while (p < n && bialy(linia[p]))
        ++p;
    bool ujemna = false;
    if (p < n && (linia[p] == '+' || linia[p] == '-'))
        ujemna = linia[p++] == '-';
    const std::size_t cyfry = p;
    std::int64_t wartosc = 0;
    for (; p < n && linia[p] >= '0' && linia[p] <= '9'; ++p) {
        wartosc = wartosc * 10 + (linia[p] - '0');
        // Stops long before 64 bits overflow; 2^31 itself passes here because it is valid after a
        // minus sign.
        if (wartosc > (std::int64_t{1} << 31))
            return false;
    }
    if (p == cyfry)
        return false;
    while (p < n && bialy(linia[p]))
        ++p;
    if (p != n)
        return false;
    if (ujemna)
        wartosc = -wartosc;
    if (wartosc > INT32_MAX || wartosc < INT32_MIN)
        return false;
    wynik = static_cast<int>(wartosc);
    return true;
}

bool wczytaj_liczbe(int& wynik)
{
    std::string linia;
    if (!czytaj_linie(linia))
        zakoncz_program();
    return parsuj_liczbe(linia, wynik);
}
