// The command line that makes a worksheet again, for its key's first page:
// every option that shapes the sheet's bytes, written so that a shell reads
// it back as typed. The names come from the table, the scale's digits are
// checked by the table's own reader.
#include "polecenia/polecenia.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Each filter's option name, found by what its row's setter adds.
const std::map<Cecha, const Opcja*>& opcje_filtrow()
{
    static const std::map<Cecha, const Opcja*> wynik = [] {
        std::map<Cecha, const Opcja*> m;
        for (const Opcja& o : OPCJE) {
            if ((o.polecenia & ARKUSZ) == 0 || (o.polecenia & SZUKAJ) == 0)
                continue;
            Polecenie p;
            p.rodzaj = Rodzaj::arkusz;
            p.zapytanie = nowe_zapytanie(Rodzaj::arkusz);
            o.ustaw(p, o.nazwa, o.wartosc == nullptr ? "" : "1");
            const auto& filtry = std::get<ZapytanieArkusza>(p.zapytanie).filtry;
            if (filtry.size() == 1)
                m.emplace(filtry[0].cecha, &o);
        }
        return m;
    }();
    return wynik;
}

// A word as a POSIX shell reads it back: bare when it can be, else in single quotes.
std::string slowo(const std::string& tekst)
{
    const bool bez_cudzyslowu = !tekst.empty()
        && tekst.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                   ",._+-/=:")
            == std::string::npos;
    if (bez_cudzyslowu)
        return tekst;
    std::string wynik = "'";
    for (const char c : tekst)
        wynik += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return wynik + "'";
}

// The fewest decimals that --skala reads back as this very scale.
std::string tekst_skali(double skala)
{
    const Opcja* o = znana_opcja("--skala");
    for (int cyfr = 0; cyfr <= 12; ++cyfr) {
        char tekst[64];
        (void)std::snprintf(tekst, sizeof tekst, "%.*f", cyfr, skala);
        // "0.0" for a scale under half a unit of the digits: more are needed.
        if (std::string(tekst).find_first_of("123456789") == std::string::npos)
            continue;
        Polecenie p;
        p.rodzaj = Rodzaj::arkusz;
        p.zapytanie = nowe_zapytanie(Rodzaj::arkusz);
        o->ustaw(p, "--skala", tekst);
        if (std::get<ZapytanieArkusza>(p.zapytanie).skala == skala)
            return tekst;
    }
    char tekst[64];
    (void)std::snprintf(tekst, sizeof tekst, "%.12f", skala);
    return tekst;
}

}  // namespace

std::string polecenie_arkusza(const ZapytanieArkusza& z)
{
    const UstawieniaArkusza& u = z.arkusz;
    std::string wynik = "trojkaty arkusz";
    const auto dodaj = [&](const char* nazwa, const std::string& wartosc) {
        wynik += std::string(" ") + nazwa + (wartosc.empty() ? "" : " " + slowo(wartosc));
    };
    // In the table's order, not as typed: the filters all hold at once, and
    // the page's form sends them in its own order, for the same bytes.
    std::vector<Filtr> filtry = z.filtry;
    std::stable_sort(filtry.begin(), filtry.end(), [](const Filtr& x, const Filtr& y) {
        return opcje_filtrow().at(x.cecha) < opcje_filtrow().at(y.cecha);
    });
    for (const Filtr& f : filtry) {
        const Opcja* o = opcje_filtrow().at(f.cecha);
        dodaj(o->nazwa, o->wartosc == nullptr ? "" : std::to_string(f.wartosc));
    }
    const auto lista = [](const std::vector<int>& numery) {
        std::string wynik;
        for (const int n : numery)
            wynik += (wynik.empty() ? "" : ",") + std::to_string(n);
        return wynik;
    };
    if (!z.numery.empty())
        dodaj("--numery", lista(z.numery));
    if (!z.bez.empty())
        dodaj("--bez", lista(z.bez));
    dodaj("--poziom", std::to_string(u.poziom));
    if (z.numery.empty())
        dodaj("--liczba", std::to_string(u.liczba));
    dodaj("--grupy", std::to_string(u.grupy));
    if (!u.rodzaje.empty()) {
        std::string rodzaje;
        for (const RodzajZadania r : u.rodzaje)
            rodzaje += (rodzaje.empty() ? "" : ",") + std::string(nazwa_rodzaju(r));
        dodaj("--zadania", rodzaje);
    }
    if (u.zamkniete)
        dodaj("--zamkniete", "");
    if (u.tytul != UstawieniaArkusza{}.tytul)
        dodaj("--tytul", u.tytul);
    dodaj("--punkty", std::to_string(u.uklad.punkty));
    if (u.uklad.miejsce_mm >= 0)
        dodaj("--miejsce", std::to_string(static_cast<int>(u.uklad.miejsce_mm)));
    if (!u.uklad.jednostka.empty())
        dodaj("--jednostka", u.uklad.jednostka);
    // A Polish sheet's line as it always was.
    if (u.jezyk == Jezyk::en)
        dodaj("--jezyk", nazwa_jezyka(u.jezyk));
    if (z.skala > 0)
        dodaj("--skala", tekst_skali(z.skala));
    if (!z.uczniowie.empty())
        dodaj("--uczniowie", z.uczniowie);
    // The key at the end of the sheet changes the sheet's bytes; its own file's name does not.
    if (z.klucz.empty())
        dodaj("--klucz-w-arkuszu", "");
    dodaj("--ziarno", std::to_string(u.ziarno));
    return wynik;
}

std::string plik_klucza_obok(const std::string& plik)
{
    const std::string pdf = ".pdf";
    const bool z_pdf = plik.size() > pdf.size() && plik.compare(plik.size() - pdf.size(), pdf.size(), pdf) == 0;
    return (z_pdf ? plik.substr(0, plik.size() - pdf.size()) : plik) + "-klucz.pdf";
}

void klucz_obok(ZapytanieArkusza& z)
{
    if (z.klucz_w_arkuszu && !z.klucz.empty())
        zle_argumenty(tr("Opcje --klucz i --klucz-w-arkuszu wykluczaja sie: klucz jest albo w osobnym pliku, albo "
                         "na koncu arkusza"));
    if (!z.klucz_w_arkuszu && z.klucz.empty())
        z.klucz = plik_klucza_obok(z.plik);
}
