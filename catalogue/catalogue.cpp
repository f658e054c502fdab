/*
 * Loads three parallel tables, checks them and computes the measures of one triangle at a time.
 * Index k means the same triangle in all three: the height wys_ha splits side a into bok_a1 and
 * bok_a2, so each part forms a right triangle with it. odczyt_zbiorow_a1_a2_ha reads each file
 * through czytaj_plik and czytaj_rekordy, then has sprawdz_katalog test the entries together.
 * oblicz_boki_wys relies on those tests for exact roots and products that fit an int, and on
 * numer_2 being set; it leaves its results in the shared variables.
 */
#include "catalogue/catalogue.h"

#include "core/core.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

int bok_a1[POJEMNOSC_KATALOGU];
int bok_a2[POJEMNOSC_KATALOGU];
int wys_ha[POJEMNOSC_KATALOGU];
// The separator czytaj_rekordy took last; its value is not checked.
char srednik;

int bok_a;
int bok_b;
int bok_c;
double pole;
int calosc_1;
int licznik_1;
int mianownik_1;
int calosc_2;
int licznik_2;
int mianownik_2;

namespace {

const char* const PLIK_A1 = "Dane/bok_a1.txt";
const char* const PLIK_A2 = "Dane/bok_a2.txt";
const char* const PLIK_HA = "Dane/wys_ha.txt";

bool bialy(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string rekord(int numer_rekordu, const std::string& co)
{
    return "rekord " + std::to_string(numer_rekordu) + ": " + co;
}

std::string opis_znaku(char c)
{
    // Without the cast, bytes above 127 could turn negative and print a wrong code.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 33 && u < 127)
        return std::string("\"") + c + "\"";
    return "o kodzie " + std::to_string(u);
}

// The whole number of a record; `p` moves past it. Empty string when it fits.
std::string czytaj_liczbe(const char* dane, std::size_t dlugosc, std::size_t& p, std::int64_t& wartosc)
{
    const std::size_t poczatek = p;
    bool ujemna = false;
    if (p < dlugosc && (dane[p] == '+' || dane[p] == '-'))
        ujemna = dane[p++] == '-';
    if (p == dlugosc || dane[p] < '0' || dane[p] > '9')
        return "zamiast liczby znak " + opis_znaku(dane[p == dlugosc ? poczatek : p]);
    constexpr std::int64_t granica = std::int64_t{1} << 31;
    wartosc = 0;
    bool za_duza = false;
    for (; p < dlugosc && dane[p] >= '0' && dane[p] <= '9'; ++p) {
        // Adding stops once the value passes 2^31, so a long run of digits cannot overflow 64
        // bits, yet `p` still moves past them all.
        if (!za_duza)
            wartosc = wartosc * 10 + (dane[p] - '0');
        za_duza = za_duza || wartosc > granica;
    }
    if (ujemna)
        wartosc = -wartosc;
    // The range is lopsided: -2147483648 is accepted and 2147483648 is not.
    if (za_duza || wartosc >= granica || wartosc < -granica)
        return "liczba poza zakresem 32 bitow";
    return "";
}

std::string czytaj_plik(const char* nazwa, int* tabela)
{
    std::error_code pomin;
    // Tested apart because opening a directory can succeed on Linux and fail only on reading. The
    // error code keeps the test from throwing.
    if (std::filesystem::is_directory(nazwa, pomin))
        return std::string("Blad w pliku ") + nazwa + ": nie mozna odczytac pliku (to jest katalog)";
    std::ifstream plik(nazwa, std::ios::binary);
    if (!plik)
        return std::string("Blad w pliku ") + nazwa + ": nie mozna otworzyc pliku (brak pliku lub brak dostepu)";
    const std::string tresc((std::istreambuf_iterator<char>(plik)), std::istreambuf_iterator<char>());
    if (plik.bad())
        return std::string("Blad w pliku ") + nazwa + ": nie mozna odczytac pliku";
    const std::string blad = czytaj_rekordy(tresc.data(), tresc.size(), tabela, ROZMIAR_KATALOGU);
    if (!blad.empty())
        return std::string("Blad w pliku ") + nazwa + ", " + blad;
    return "";
}

std::string blad_wpisu(const char* nazwa, int k, const std::string& co)
{
    return std::string("Blad w pliku ") + nazwa + ", " + rekord(k + 1, co);
}

// Needs s >= 0. The floating-point root is only a first guess, and the loops move it to the
// largest r with r * r <= s: 225 gives 15 and true, 226 gives 15 and false.
bool kwadrat(std::int64_t s)
{
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(s)));
    while (r * r > s)
        --r;
    while ((r + 1) * (r + 1) <= s)
        ++r;
    return r * r == s;
}

std::string sprawdz_wpis(int k)
{
    constexpr std::int64_t granica = std::int64_t{1} << 31;
    // Widened to 64 bits before multiplying: even two squares of the largest int add up without
    // overflow.
    const std::int64_t a1 = bok_a1[k], a2 = bok_a2[k], ha = wys_ha[k];
    const struct { const char* plik; std::int64_t wartosc; } wartosci[] = {
        {PLIK_A1, a1}, {PLIK_A2, a2}, {PLIK_HA, ha}};
    // Comes first so that the later tests work on positive numbers. With several bad values, the
    // first in file order is reported.
    const auto* zla = std::find_if(std::begin(wartosci), std::end(wartosci), [](const auto& w) { return w.wartosc <= 0; });
    if (zla != std::end(wartosci))
        return blad_wpisu(zla->plik, k, "wartosc " + std::to_string(zla->wartosc) + " nie jest dodatnia");
    const std::string para = " (a1 = " + std::to_string(a1) + ", a2 = " + std::to_string(a2)
        + ", ha = " + std::to_string(ha) + ")";
    const struct { const char* plik; std::int64_t suma; const char* bok; } boki[] = {
        {PLIK_A1, a1 * a1 + ha * ha, "b"}, {PLIK_A2, a2 * a2 + ha * ha, "c"}};
    for (const auto& b : boki) {
        if (b.suma >= granica)
            return blad_wpisu(b.plik, k, std::string("bok ") + b.bok + " za duzy dla liczb 32-bitowych" + para);
        if (!kwadrat(b.suma))
            return blad_wpisu(b.plik, k, std::string("bok ") + b.bok + " nie jest liczba calkowita" + para);
    }
    // This is twice the area, the product oblicz_boki_wys forms as an int before halving.
    if ((a1 + a2) * ha >= granica)
        return blad_wpisu(PLIK_HA, k, "pole za duze dla liczb 32-bitowych" + para);
    return "";
}

} // namespace

void wysokosc_ulamkiem(double d, int bok, int& calosc, int& licznik, int& mianownik, int ktory)
{
    if (bok == 0) {
        // Only zero catalogue entries give a zero side; show the height as 0/0.
        calosc = 0;
        licznik = 0;
        mianownik = 0;
        return;
    }
    // For d = 168 and a side of 15 the whole part is 11 and the remainder 3, giving 3/15, which is
    // reduced to 1/5.
    calosc = static_cast<int>(d / bok);
    licznik = static_cast<int>(d - static_cast<double>(bok * calosc));
    mianownik = bok;
    // The reduction works on the shared variables chosen by `ktory`, not on these references, so
    // the caller must pass the matching pair.
    if (licznik != 0)
        algorytm_euklidesa(licznik, mianownik, ktory);
}

// Records before a bad one have already been stored in `tabela`. Anything after the last wanted
// record is ignored.
std::string czytaj_rekordy(const char* dane, std::size_t dlugosc, int* tabela, int ile)
{
    std::size_t p = 0;
    for (int i = 0; i < ile; ++i) {
        while (p < dlugosc && bialy(dane[p]))
            ++p;
        if (p == dlugosc)
            return rekord(i + 1, "brak rekordu (plik ma tylko " + std::to_string(i) + " rekordow)");
        std::int64_t wartosc = 0;
        const std::string blad = czytaj_liczbe(dane, dlugosc, p, wartosc);
        if (!blad.empty())
            return rekord(i + 1, blad);
        tabela[i] = static_cast<int>(wartosc);
        while (p < dlugosc && bialy(dane[p]))
            ++p;
        // Any single non-blank character serves as separator, and one is required between records:
        // in "12 34" the 3 would be taken for it. The last record may go without.
        if (p < dlugosc)
            srednik = dane[p++];
    }
    return "";
}

std::string sprawdz_katalog()
{
    for (int k = 0; k < ROZMIAR_KATALOGU; ++k) {
        std::string blad = sprawdz_wpis(k);
        if (!blad.empty())
            return blad;
    }
    return "";
}

void odczyt_zbiorow_a1_a2_ha()
{
    indeks = ROZMIAR_KATALOGU;
    const struct { const char* nazwa; int* tabela; } pliki[] = {
        {PLIK_A1, bok_a1}, {PLIK_A2, bok_a2}, {PLIK_HA, wys_ha}};
    std::string blad;
    for (const auto& plik : pliki) {
        blad = czytaj_plik(plik.nazwa, plik.tabela);
        if (!blad.empty())
            break;
    }
    // Runs only when all three files were read, since each test combines values from several
    // tables.
    if (blad.empty())
        blad = sprawdz_katalog();
    if (!blad.empty()) {
        std::cerr << blad << '\n';
        std::exit(1);
    }
}

void algorytm_euklidesa(int x, int y, int ktory)
{
    if (x <= 0 || y <= 0)
        return;  // the subtraction would never end
    // Repeated subtraction ends at the greatest common divisor: 3 and 15 go through 12, 9 and 6 to
    // 3. `x` and `y` are copies, so the shared fraction is still whole for the division below.
    while (x != y) {
        if (x < y)
            y -= x;
        else
            x -= y;
    }
    if (x == 1)
        return;
    int& licznik = ktory == 1 ? licznik_1 : licznik_2;
    int& mianownik = ktory == 1 ? mianownik_1 : mianownik_2;
    licznik /= x;
    mianownik /= x;
}

void oblicz_boki_wys(int i)
{
    const int k = numer_2 + i;
    const int a1 = bok_a1[k];
    const int a2 = bok_a2[k];
    const int ha = wys_ha[k];
    bok_a = a1 + a2;
    // Cutting off decimals loses nothing here, because checked entries give perfect squares: 12
    // and 9 give 225, so 15.
    bok_b = static_cast<int>(std::sqrt(static_cast<double>(ha * ha + a1 * a1)));
    bok_c = static_cast<int>(std::sqrt(static_cast<double>(ha * ha + a2 * a2)));
    // Halving is exact: a right triangle with whole sides has at least one even leg, so a1 * ha
    // and a2 * ha are both even. Parts 9 and 5 with height 12 give 168 / 2 = 84.
    const int polowa_iloczynu = (bok_a * ha) / 2;
    pole = polowa_iloczynu;
    const double podwojone = pole + pole;
    wysokosc_ulamkiem(podwojone, bok_b, calosc_1, licznik_1, mianownik_1, 1);
    wysokosc_ulamkiem(podwojone, bok_c, calosc_2, licznik_2, mianownik_2, 2);
}

void wypisz_ulamek(std::ostream& wyjscie, int calosc, int licznik, int mianownik)
{
    // Tested before the numerator so that a zero side prints as 0/0 instead of 0.
    if (calosc == 0)
        wyjscie << licznik << '/' << mianownik;
    else if (licznik == 0)
        wyjscie << calosc;
    else
        wyjscie << calosc << ' ' << licznik << '/' << mianownik;
}
