// The catalogue files: up to three record files in one input, read into the
// three tables, then checked and measured as the program does at start.
#include "katalog/katalog.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The line of the Blad `f` throws, "" when it throws none.
template <class F> std::string opis_bledu(F&& f)
{
    try {
        f();
    } catch (const Blad& b) {
        return b.komunikat;
    }
    return "";
}

// Entries an input leaves alone hold a whole triangle (sides 14, 13, 15), so
// the checker reaches the entries the input did set.
constexpr int DOMYSLNE[] = {5, 9, 12};
// Beyond the 973 entries read: the reader must never write there.
constexpr int STRAZNIK = 0x5A5A5A5A;
constexpr int ZAPAS = 27;

void przerwij_gdy(bool blad)
{
    if (blad)
        __builtin_trap();
}

bool zaczyna_sie(const std::string& tekst, const char* poczatek)
{
    return tekst.compare(0, std::strlen(poczatek), poczatek) == 0;
}

// A file in a buffer of its exact size, so that ASan sees any read past its end.
struct Plik {
    std::unique_ptr<char[]> bajty;
    std::size_t dlugosc;
};

// The files are split at the first two zero bytes; later ones stay in the third.
std::vector<Plik> podziel(const std::uint8_t* dane, std::size_t n)
{
    std::vector<Plik> pliki;
    std::size_t poczatek = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n && (dane[i] != 0 || pliki.size() == 2))
            continue;
        const std::size_t dlugosc = i - poczatek;
        Plik plik{std::unique_ptr<char[]>(new char[dlugosc]), dlugosc};
        std::memcpy(plik.bajty.get(), dane + poczatek, dlugosc);
        pliki.push_back(std::move(plik));
        poczatek = i + 1;
    }
    while (pliki.size() < 3)
        pliki.push_back(Plik{std::unique_ptr<char[]>(new char[0]), 0});
    return pliki;
}

// A failure names record N and a byte within the file (or just past it); the
// records before N were read whole and with no suspicious separator (else
// that one would be named), so reading only those gives the same values and
// no fault.
void sprawdz_blad_odczytu(const Plik& plik, const int* tabela, const std::string& blad)
{
    przerwij_gdy(!zaczyna_sie(blad, "rekord "));
    char* za_numerem = nullptr;
    const long zly = std::strtol(blad.c_str() + std::strlen("rekord "), &za_numerem, 10);
    przerwij_gdy(zly < 1 || zly > ROZMIAR_KATALOGU || std::strncmp(za_numerem, ", bajt ", 7) != 0);
    char* za_bajtem = nullptr;
    const long bajt = std::strtol(za_numerem + 7, &za_bajtem, 10);
    przerwij_gdy(bajt < 1 || static_cast<std::size_t>(bajt) > plik.dlugosc + 1
                 || std::strncmp(za_bajtem, ": ", 2) != 0);
    const int dobre = static_cast<int>(zly) - 1;
    std::vector<int> ponownie(static_cast<std::size_t>(dobre) + 1);
    przerwij_gdy(opis_bledu([&] { czytaj_rekordy(plik.bajty.get(), plik.dlugosc, ponownie.data(), dobre); }) != "");
    przerwij_gdy(!std::equal(ponownie.begin(), ponownie.begin() + dobre, tabela));
}

void czytaj(const Plik& plik, std::array<int, ROZMIAR_KATALOGU>& tabela, int domyslna)
{
    std::vector<int> bufor(ROZMIAR_KATALOGU + ZAPAS, STRAZNIK);
    std::fill(bufor.begin(), bufor.begin() + ROZMIAR_KATALOGU, domyslna);
    const std::string blad =
        opis_bledu([&] { czytaj_rekordy(plik.bajty.get(), plik.dlugosc, bufor.data(), ROZMIAR_KATALOGU); });
    przerwij_gdy(std::any_of(bufor.begin() + ROZMIAR_KATALOGU, bufor.end(), [](int w) { return w != STRAZNIK; }));
    if (!blad.empty())
        sprawdz_blad_odczytu(plik, bufor.data(), blad);
    std::copy(bufor.begin(), bufor.begin() + ROZMIAR_KATALOGU, tabela.begin());
}

// After a clean check the sides are whole and the 32-bit measures exact.
void zmierz(const Katalog& katalog, int numer)
{
    const Miary m = oblicz_boki_wys(katalog, numer);
    const std::int64_t a1 = m.bok_a1, a2 = m.bok_a2, ha = m.wys_ha;
    przerwij_gdy(m.bok_a != a1 + a2);
    przerwij_gdy(std::int64_t{m.bok_b} * m.bok_b != a1 * a1 + ha * ha);
    przerwij_gdy(std::int64_t{m.bok_c} * m.bok_c != a2 * a2 + ha * ha);
    przerwij_gdy(m.pole != static_cast<double>((a1 + a2) * ha / 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t n)
{
    const std::vector<Plik> pliki = podziel(dane, n);
    Katalog katalog;
    std::array<int, ROZMIAR_KATALOGU>* const tabele[] = {&katalog.bok_a1, &katalog.bok_a2, &katalog.wys_ha};
    for (int t = 0; t < 3; ++t)
        czytaj(pliki[t], *tabele[t], DOMYSLNE[t]);

    const std::string blad = opis_bledu([&] { sprawdz_katalog(katalog, "Dane"); });
    if (!blad.empty()) {
        przerwij_gdy(!zaczyna_sie(blad, "Blad w pliku Dane/"));
        return 0;
    }
    for (const int numer : {1, 2, 3, 4, 5, 6, 7, 8, ROZMIAR_KATALOGU})
        zmierz(katalog, numer);
    return 0;
}
