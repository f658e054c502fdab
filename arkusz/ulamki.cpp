// Fractions in the pages' texts: where a number the pages stack stands.
#include "arkusz/arkusz.h"

namespace {

bool cyfra(char z)
{
    return z >= '0' && z <= '9';
}

// The end of the digits from `i` (i itself when there are none).
std::size_t po_cyfrach(const std::string& t, std::size_t i)
{
    while (i < t.size() && cyfra(t[i]))
        ++i;
    return i;
}

}  // namespace

std::vector<UlamekTekstu> ulamki_tekstu(const std::string& tekst)
{
    static const std::string TWARDA = "\u00a0";
    std::vector<UlamekTekstu> wynik;
    std::size_t i = 0;
    while (i < tekst.size()) {
        // A number starts after no letter, digit, point, comma or slash: "a1" and "2,5" are no fractions.
        const char przed = i == 0 ? ' ' : tekst[i - 1];
        const bool poczatek = cyfra(tekst[i]) && !cyfra(przed) && przed != '/' && przed != '.' && przed != ','
            && przed != '_' && !(przed >= 'a' && przed <= 'z') && !(przed >= 'A' && przed <= 'Z');
        if (!poczatek) {
            ++i;
            continue;
        }
        const std::size_t koniec = po_cyfrach(tekst, i);
        UlamekTekstu u;
        u.od = i;
        std::size_t licznik = i;
        // "9 3/13": the whole, a space (or a no-break one), the fraction.
        const std::size_t odstep = tekst.compare(koniec, TWARDA.size(), TWARDA) == 0 ? TWARDA.size() : 1;
        if (koniec < tekst.size() && (tekst[koniec] == ' ' || odstep > 1)) {
            const std::size_t l = koniec + odstep;
            const std::size_t kl = po_cyfrach(tekst, l);
            if (kl > l && kl < tekst.size() && tekst[kl] == '/') {
                u.calosc = tekst.substr(i, koniec - i);
                licznik = l;
            }
        }
        const std::size_t kreska = po_cyfrach(tekst, licznik);
        const std::size_t mianownik = kreska + 1;
        const std::size_t km = po_cyfrach(tekst, mianownik);
        // "336 / 26" with its spaces is a division, and "1/2/3" no fraction.
        if (kreska == licznik || kreska >= tekst.size() || tekst[kreska] != '/' || km == mianownik
            || (km < tekst.size()
                && (tekst[km] == '/' || (tekst[km] == '.' && km + 1 < tekst.size() && cyfra(tekst[km + 1]))))) {
            i = koniec;
            continue;
        }
        u.licznik = tekst.substr(licznik, kreska - licznik);
        u.mianownik = tekst.substr(mianownik, km - mianownik);
        u.dlugosc = km - i;
        wynik.push_back(u);
        i = km;
    }
    return wynik;
}

std::string tekst_ulamka(const UlamekTekstu& u)
{
    return (u.calosc.empty() ? "" : u.calosc + " ") + u.licznik + "/" + u.mianownik;
}
