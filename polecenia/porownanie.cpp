// Requests as values a cache can be keyed by: equal exactly when every field
// is, and a hash over the same fields.
#include "polecenia/polecenia.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <variant>

namespace {

// Every field of each request, in one place for the comparison and the hash:
// a field left out here would let two different requests share an answer.
auto pola(const Filtr& f)
{
    // The tuple holds references, not copies, so it is valid only as long as the request it was
    // made from.
    return std::tie(f.cecha, f.wartosc);
}

auto pola(const ZapytanieListy& z)
{
    return std::tie(z.od, z.do_, z.format);
}

auto pola(const ZapytanieSzukania& z)
{
    // Filters compare in order: the same two given the other way round make another key, which
    // costs a repeated answer but never a wrong one.
    return std::tie(z.filtry, z.format);
}

auto pola(const JedenTrojkat& z)
{
    return std::tie(z.numer);
}

auto pola(const DwaTrojkaty& z)
{
    // Order counts: triangles 3 and 7 are not equal to 7 and 3.
    return std::tie(z.lewy, z.prawy);
}

auto pola(const TrojkatZFigurami& z)
{
    return std::tie(z.numer, z.podstawy);
}

auto pola(const ZapytanieZapisu& z)
{
    return std::tie(z.co, z.formaty, z.folder);
}

auto pola(const ZapytanieRysunku& z)
{
    return std::tie(z.co, z.skala, z.na_ekran, z.folder, z.zadanie, z.wariant.gorna, z.wariant.nad, z.wariant.pytany,
                    z.wariant.bok);
}

auto pola(const ZapytanieArkusza& z)
{
    // Must stay a reference: the tuple below would outlive a local copy and dangle.
    const UstawieniaArkusza& u = z.arkusz;
    // u.numery and z.numery are separate lists: pliki_arkusza refills the first from the filters
    // and takes the second as the triangles asked for.
    return std::tie(z.filtry, u.numery, u.liczba, u.rodzaje, u.grupy, u.ziarno, u.tytul, u.skala_mm, u.uklad.punkty,
                    u.uklad.miejsce_mm, u.uklad.jednostka, u.uklad.osobny_klucz, u.uklad.podglad, u.poziom, u.zamkniete,
                    z.skala, z.plik, z.klucz, z.klucz_w_arkuszu, z.numery, z.bez, z.uczniowie, u.uczniowie, z.format,
                    z.plik_podany, z.opcje_stron, u.jezyk);
}

auto pola(const ZapytanieSerwera& z)
{
    return std::tie(z.adres, z.port);
}

// 64-bit FNV-1a over each value's bytes.
class Mieszanie {
public:
    std::size_t wynik() const { return static_cast<std::size_t>(h_); }

    void bajty(const void* dane, std::size_t dlugosc)
    {
        const auto* b = static_cast<const unsigned char*>(dane);
        // Relies on unsigned arithmetic wrapping modulo 2^64.
        for (std::size_t i = 0; i < dlugosc; ++i)
            h_ = (h_ ^ b[i]) * 0x100000001b3ULL;
    }

    template <class T> void dodaj(const T& wartosc)
    {
        // Goes before the integral branch, which would take char too: where char is signed, byte
        // 0xC3 would widen to -61 instead of 195.
        if constexpr (std::is_same_v<T, char>) {
            dodaj(static_cast<unsigned char>(wartosc));
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            // Widened to 64 bits, so a value feeds the same eight bytes whatever its type's width.
            const auto liczba = static_cast<std::int64_t>(wartosc);
            bajty(&liczba, sizeof liczba);
        } else if constexpr (std::is_floating_point_v<T>) {
            // 0 and -0 are one number, and one hash.
            const double d = wartosc == 0 ? 0.0 : static_cast<double>(wartosc);
            bajty(&d, sizeof d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            // The length goes first to keep neighbours apart: "ab", "c" and "a", "bc" would
            // otherwise both feed just "abc".
            dodaj(wartosc.size());
            bajty(wartosc.data(), wartosc.size());
        } else {
            dodaj_zlozone(wartosc);
        }
    }

private:
    template <class T> void dodaj_zlozone(const std::vector<T>& lista)
    {
        dodaj(lista.size());
        for (const T& x : lista)
            dodaj(x);
    }
    template <class T> void dodaj_zlozone(const std::optional<T>& moze)
    {
        // Without the flag an empty optional would add nothing to the hash; with it, empty feeds 0
        // and a held 0 feeds 1, then 0.
        dodaj(moze.has_value());
        if (moze)
            dodaj(*moze);
    }
    template <class... T> void dodaj_zlozone(const std::variant<T...>& jeden)
    {
        // Tells apart alternatives whose fields hold the same values.
        dodaj(jeden.index());
        std::visit([this](const auto& w) { this->dodaj(w); }, jeden);
    }
    template <class T, std::size_t N> void dodaj_zlozone(const std::array<T, N>& tablica)
    {
        // No length is needed: N is part of the type.
        for (const T& x : tablica)
            dodaj(x);
    }
    template <class T> void dodaj_zlozone(const T& wartosc)
    {
        // Overload resolution comes here only for types that fit no container above. A new request
        // type needs its pola declared before this class, or the call does not compile.
        std::apply([this](const auto&... pole) { (this->dodaj(pole), ...); }, pola(wartosc));
    }

    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace

// Each request's == is its fields' as `pola` lists them, written once.
#define ROWNE_GDY_POLA(T)                                                                                              \
    bool operator==(const T& a, const T& b)                                                                            \
    {                                                                                                                  \
        return pola(a) == pola(b);                                                                                     \
    }
// Filtr and the triangle choices need their own == because the vectors and variants inside larger
// requests compare element by element.
ROWNE_GDY_POLA(Filtr)
ROWNE_GDY_POLA(JedenTrojkat)
ROWNE_GDY_POLA(DwaTrojkaty)
ROWNE_GDY_POLA(TrojkatZFigurami)
ROWNE_GDY_POLA(ZapytanieListy)
ROWNE_GDY_POLA(ZapytanieSzukania)
ROWNE_GDY_POLA(ZapytanieZapisu)
ROWNE_GDY_POLA(ZapytanieRysunku)
ROWNE_GDY_POLA(ZapytanieArkusza)
ROWNE_GDY_POLA(ZapytanieSerwera)
#undef ROWNE_GDY_POLA

std::size_t SkrotZapytania::operator()(const Zapytanie& z) const
{
    Mieszanie m;
    m.dodaj(z.index());
    // Equal requests feed equal bytes, as a hashed container requires; unequal ones may still
    // collide, and == then decides.
    std::visit([&m](const auto& zapytanie) { m.dodaj(zapytanie); }, z);
    return m.wynik();
}
