// Practice, one task at a time: the answer as typed read as an exact number,
// and the task a seed gives, drawn as a sheet draws it.
#include "arkusz/arkusz.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

bool cyfra(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits from `p`: its value, or false where there is none or too
// many (past 9 the products below could overflow).
enum class Cyfry { brak, dobre, za_dlugie };
Cyfry cyfry(const std::string& t, std::size_t& p, std::int64_t& wartosc, int* ile = nullptr)
{
    const std::size_t od = p;
    wartosc = 0;
    while (p < t.size() && cyfra(t[p])) {
        if (p - od < 9)
            wartosc = wartosc * 10 + (t[p] - '0');
        ++p;
    }
    if (ile != nullptr)
        *ile = static_cast<int>(p - od);
    return p == od ? Cyfry::brak : p - od > 9 ? Cyfry::za_dlugie : Cyfry::dobre;
}

bool odstep(char c)
{
    return c == ' ' || c == '\t';
}

// As a sheet's level 1 takes it: the drawn side of a task on the area, or
// one whose height is whole (side a always is).
char bok_na_poziomie_1(RodzajZadania rodzaj, const Miary& m, char wylosowany)
{
    if (rodzaj != RodzajZadania::wysokosc_z_pola && rodzaj != RodzajZadania::podstawa_z_pola)
        return wylosowany;
    const auto boki = {wylosowany, wylosowany == 'c' ? 'b' : 'c'};
    const auto* bok = std::find_if(boki.begin(), boki.end(),
                                   [&](char b) { return calkowite_odpowiedzi(RodzajZadania::wysokosc_z_pola, m, b); });
    return bok == boki.end() ? 'a' : *bok;
}

}  // namespace

bool operator==(const Dokladna& x, const Dokladna& y)
{
    return x.licznik == y.licznik && x.mianownik == y.mianownik;
}

WpisanaDokladna czytaj_dokladna(const std::string& tekst, Dokladna& wynik)
{
    std::size_t od = 0, do_ = tekst.size();
    while (od < do_ && odstep(tekst[od]))
        ++od;
    while (do_ > od && odstep(tekst[do_ - 1]))
        --do_;
    if (od == do_)
        return WpisanaDokladna::pusta;
    const std::string t = tekst.substr(od, do_ - od);
    std::size_t p = 0;
    const bool minus = t[0] == '-';
    p += minus ? 1 : 0;
    std::int64_t calosc = 0, licznik = 0, mianownik = 1;
    bool za_dlugie = false;
    const auto czesc = [&](std::int64_t& w, int* ile = nullptr) {
        const Cyfry c = cyfry(t, p, w, ile);
        za_dlugie = za_dlugie || c == Cyfry::za_dlugie;
        return c != Cyfry::brak;
    };
    if (!czesc(calosc))
        return WpisanaDokladna::nie_liczba;
    if (p < t.size() && (t[p] == '.' || t[p] == ',')) {
        // 9.6: 96/10; the decimals' count is the power of ten.
        ++p;
        int miejsc = 0;
        if (!czesc(licznik, &miejsc))
            return WpisanaDokladna::nie_liczba;
        for (int i = 0; i < miejsc && i < 9; ++i)
            mianownik *= 10;
    } else if (p < t.size() && t[p] == '/') {
        // 48/5: the whole part was the numerator.
        ++p;
        licznik = calosc;
        calosc = 0;
        if (!czesc(mianownik))
            return WpisanaDokladna::nie_liczba;
    } else if (p < t.size() && odstep(t[p])) {
        // 9 3/5
        while (p < t.size() && odstep(t[p]))
            ++p;
        if (!czesc(licznik) || p >= t.size() || t[p] != '/')
            return WpisanaDokladna::nie_liczba;
        ++p;
        if (!czesc(mianownik))
            return WpisanaDokladna::nie_liczba;
    }
    if (p != t.size())
        return WpisanaDokladna::nie_liczba;
    if (za_dlugie)
        return WpisanaDokladna::za_dluga;
    if (mianownik == 0)
        return WpisanaDokladna::nie_liczba;
    // Each part below 10^9: the product stays below 10^18.
    std::int64_t l = calosc * mianownik + licznik;
    const std::int64_t d = std::gcd(l, mianownik);
    wynik = {(minus ? -l : l) / d, mianownik / d};
    return WpisanaDokladna::dobra;
}

Zadanie zadanie_cwiczenia(const Katalog& katalog, RodzajZadania rodzaj, int poziom, std::int64_t ziarno, int numer,
                          Jezyk jezyk)
{
    Losowanie los(static_cast<std::uint64_t>(ziarno));
    Wariant w = wylosuj_wariant(rodzaj, los);
    if (numer == 0) {
        std::vector<int> wszystkie(ROZMIAR_KATALOGU);
        std::iota(wszystkie.begin(), wszystkie.end(), 1);
        const auto [od, do_] = boki_poziomu(poziom);
        std::vector<int> pula;
        for (const int n : rozne_trojkaty(katalog, wszystkie)) {
            const Miary m = oblicz_boki_wys(katalog, n);
            const int najdluzszy = std::max({m.bok_a, m.bok_b, m.bok_c});
            const bool w_poziomie = najdluzszy >= od && najdluzszy <= do_;
            if (w_poziomie && (poziom != 1 || calkowite_odpowiedzi(rodzaj, m, bok_na_poziomie_1(rodzaj, m, w.bok))))
                pula.push_back(n);
        }
        if (pula.empty())
            zle_argumenty(wstaw(tr("Brak trojkatow na poziomie %s"), {std::to_string(poziom)}), Wskazowka::brak);
        numer = pula[static_cast<std::size_t>(los.ponizej(static_cast<int>(pula.size())))];
    }
    const Miary m = oblicz_boki_wys(katalog, numer);
    if (poziom == 1)
        w.bok = bok_na_poziomie_1(rodzaj, m, w.bok);
    if (rodzaj == RodzajZadania::trapez)
        w.gorna = 1 + los.ponizej(m.bok_a);
    return zadanie(rodzaj, numer, m, w, jezyk);
}
