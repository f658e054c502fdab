// Closed tasks: one value asked, four answers A-D, the wrong ones each the
// result of a mistake pupils make on that very triangle; the lines they take
// on the task's page and in the key.
#include "arkusz/arkusz.h"

#include <algorithm>
#include <numeric>

namespace {

// An exact value: licznik / mianownik in lowest terms, mianownik > 0.
struct Liczba {
    std::int64_t licznik = 0;
    std::int64_t mianownik = 1;
};

Liczba liczba(std::int64_t licznik, std::int64_t mianownik = 1)
{
    const std::int64_t d = std::gcd(licznik, mianownik);
    return {licznik / d, mianownik / d};
}

bool operator==(const Liczba& x, const Liczba& y)
{
    return x.licznik == y.licznik && x.mianownik == y.mianownik;
}

Liczba razy(const Liczba& x, std::int64_t l, std::int64_t m = 1)
{
    return liczba(x.licznik * l, x.mianownik * m);
}

// As the key and the screens write heights: "84", "3/5", "12 12/13".
std::string tekst(const Liczba& x)
{
    const std::int64_t calosc = x.licznik / x.mianownik, reszta = x.licznik % x.mianownik;
    if (reszta == 0)
        return std::to_string(calosc);
    const std::string ulamek = std::to_string(reszta) + "/" + std::to_string(x.mianownik);
    return calosc == 0 ? ulamek : std::to_string(calosc) + " " + ulamek;
}

std::int64_t pierwiastek(std::int64_t n)
{
    return n < 0 ? -1 : pierwiastek_calkowity(n);
}

struct Pomylka {
    Liczba wartosc;
    std::string opis;
};

// What the closed task asks: the question, the value's name, the right value,
// how many of the open solution's steps lead to it, and the mistakes that
// may give the wrong answers, the likeliest first.
struct Pytanie {
    std::string pytanie;
    std::string nazwa;
    Liczba dobra;
    std::size_t krokow = 0;  // 0: all of them
    std::vector<Pomylka> pomylki;
};

Pytanie pytanie(const Zadanie& z)
{
    const Miary& m = z.m;
    const std::int64_t a = m.bok_a, b = m.bok_b, c = m.bok_c, a1 = m.bok_a1, a2 = m.bok_a2, ha = m.wys_ha;
    const std::int64_t dwa_p = a * ha;
    Pytanie p;
    p.pytanie = z.pytanie;
    switch (z.rodzaj) {
    case RodzajZadania::boki:
        p = {"Oblicz długość boku b trójkąta ABC.", "b", liczba(b), 1, {}};
        p.pomylki = {{liczba(a1 + ha), "b = a1 + ha zamiast pierwiastka z sumy kwadratów"},
                     {liczba(a1 * a1 + ha * ha), "suma kwadratów bez pierwiastka"},
                     {liczba(c), "odcinek a2 zamiast a1 (wyszedł bok c)"}};
        break;
    case RodzajZadania::obwod:
        p = {z.pytanie, "L", liczba(a + b + c), 0, {}};
        p.pomylki = {{liczba(a + b), "obwód bez boku c"},
                     {liczba(a + c), "obwód bez boku b"},
                     {liczba(a + a1 + a2 + 2 * ha), "boki b i c jako a1 + ha i a2 + ha zamiast pierwiastka"},
                     {liczba(b + c), "obwód bez podstawy a"}};
        break;
    case RodzajZadania::pole:
        p = {z.pytanie, "P", liczba(dwa_p, 2), 0, {}};
        p.pomylki = {{liczba(dwa_p), "pole bez dzielenia przez 2"},
                     {liczba(a1 * ha, 2), "odcinek a1 wzięty za całą podstawę a"},
                     {liczba(a2 * ha, 2), "odcinek a2 wzięty za całą podstawę a"},
                     {liczba(a * b, 2), "bok b zamiast wysokości ha"}};
        break;
    case RodzajZadania::wysokosci:
        p = {"Oblicz wysokość hb trójkąta ABC.", "hb", liczba(dwa_p, b), 2, {}};
        p.pomylki = {{liczba(dwa_p, 2 * b), "hb = P / b zamiast 2P / b"},
                     {liczba(2 * dwa_p, b), "pole bez dzielenia przez 2, potem 2P / b"},
                     {liczba(dwa_p, c), "2P / c zamiast 2P / b"},
                     {liczba(dwa_p, a), "2P / a zamiast 2P / b"}};
        break;
    case RodzajZadania::trapez: {
        const std::int64_t g = z.gorna, dolna = g + a;
        p = {"Oblicz pole P trapezu ABCD.", "P", liczba((dolna + g) * ha, 2), 1, {}};
        p.pomylki = {{liczba((dolna + g) * ha), "pole bez dzielenia przez 2"},
                     {liczba((a + g) * ha, 2), "podstawa a trójkąta wzięta za całą dolną podstawę"},
                     {liczba(dolna * ha, 2), "pominięta górna podstawa"}};
        break;
    }
    case RodzajZadania::rownoleglobok: {
        const std::int64_t bok = z.nad == 1 ? a1 : a2, ramie = z.nad == 1 ? b : c;
        p = {"Oblicz pole P równoległoboku ABCD.", "P", liczba(bok * ha), 1, {}};
        p.pomylki = {{liczba(bok * ha, 2), "pole podzielone przez 2 jak w trójkącie"},
                     {liczba(bok * ramie), "bok ukośny zamiast wysokości"},
                     {liczba(a * ha), "cała podstawa a trójkąta zamiast boku równoległoboku"},
                     {liczba(2 * (bok + ramie)), "obwód zamiast pola"}};
        break;
    }
    case RodzajZadania::pitagoras: {
        const std::int64_t x = z.nad == 1 ? a1 : a2, przeciw = z.nad == 1 ? b : c;
        const std::int64_t boki[] = {x, ha, przeciw};
        const std::int64_t dobra = boki[z.pytany];
        p = {z.pytanie, z.odpowiedzi.front().nazwa, liczba(dobra), 0, {}};
        if (z.pytany == 2) {
            p.pomylki = {{liczba(x + ha), "suma przyprostokątnych zamiast pierwiastka z sumy kwadratów"},
                         {liczba(x * x + ha * ha), "suma kwadratów bez pierwiastka"}};
            const std::int64_t roznica = pierwiastek(ha * ha - x * x);
            if (roznica > 0 && roznica * roznica == ha * ha - x * x)
                p.pomylki.push_back({liczba(roznica), "różnica kwadratów zamiast sumy"});
        } else {
            const std::int64_t druga = z.pytany == 0 ? ha : x;
            p.pomylki = {{liczba(przeciw - druga), "różnica boków zamiast pierwiastka z różnicy kwadratów"},
                         {liczba(przeciw * przeciw - druga * druga), "różnica kwadratów bez pierwiastka"},
                         {liczba(przeciw + druga), "suma boków zamiast pierwiastka z różnicy kwadratów"}};
            const std::int64_t suma = pierwiastek(przeciw * przeciw + druga * druga);
            if (suma * suma == przeciw * przeciw + druga * druga)
                p.pomylki.push_back({liczba(suma), "suma kwadratów zamiast różnicy"});
        }
        break;
    }
    case RodzajZadania::wysokosc_z_pola:
    case RodzajZadania::podstawa_z_pola: {
        const std::string bok(1, z.bok), h = "h" + bok;
        const std::int64_t dlugosc = z.bok == 'a' ? a : z.bok == 'b' ? b : c;
        // The height 2P / side exactly; the side is 2P / height.
        const bool wysokosc = z.rodzaj == RodzajZadania::wysokosc_z_pola;
        const Liczba dobra = wysokosc ? liczba(dwa_p, dlugosc) : liczba(dlugosc);
        const std::string wynik = wysokosc ? h : bok, dzielnik = wysokosc ? bok : h;
        p = {z.pytanie, wynik, dobra, 0, {}};
        p.pomylki = {{razy(dobra, 1, 2), wynik + " = P / " + dzielnik + " zamiast 2P / " + dzielnik},
                     {razy(dobra, 1, 4), "pole podzielone przez 2 zamiast pomnożone"},
                     {razy(dobra, 2), "pole pomnożone przez 2 dwa razy"}};
        break;
    }
    }
    // Enough wrong answers for any triangle, should its own mistakes coincide.
    p.pomylki.push_back({razy(p.dobra, 2), "wynik pomnożony przez 2"});
    p.pomylki.push_back({razy(p.dobra, 1, 2), "wynik podzielony przez 2"});
    p.pomylki.push_back({razy(p.dobra, 4), "wynik pomnożony przez 4"});
    return p;
}

}  // namespace

TypowePomylki typowe_pomylki(const Zadanie& z)
{
    const Pytanie p = pytanie(z);
    TypowePomylki wynik{p.nazwa, tekst(p.dobra), {}};
    std::vector<Liczba> juz = {p.dobra};
    for (const Pomylka& pomylka : p.pomylki) {
        const bool nowa = pomylka.wartosc.licznik > 0
            && std::none_of(juz.begin(), juz.end(), [&](const Liczba& x) { return x == pomylka.wartosc; });
        if (nowa) {
            juz.push_back(pomylka.wartosc);
            wynik.bledne.push_back({tekst(pomylka.wartosc), pomylka.opis});
        }
    }
    return wynik;
}

char litera_wyboru(int i)
{
    return static_cast<char>('A' + i);
}

void zamknij(Zadanie& z, Losowanie& los)
{
    const Pytanie p = pytanie(z);
    std::vector<Pomylka> cztery = {{p.dobra, ""}};
    for (const Pomylka& pomylka : p.pomylki) {
        bool nowa = pomylka.wartosc.licznik > 0;
        for (const Pomylka& juz : cztery)
            nowa = nowa && !(juz.wartosc == pomylka.wartosc);
        if (nowa && cztery.size() < 4)
            cztery.push_back(pomylka);
    }
    // Fisher-Yates: each order equally likely.
    for (int i = 3; i > 0; --i)
        std::swap(cztery[static_cast<std::size_t>(i)], cztery[static_cast<std::size_t>(los.ponizej(i + 1))]);
    z.pytanie = p.pytanie;
    z.odpowiedzi = {{p.nazwa, tekst(p.dobra)}};
    if (p.krokow > 0 && p.krokow < z.rozwiazanie.size())
        z.rozwiazanie.resize(p.krokow);
    z.wybory.clear();
    for (std::size_t i = 0; i < cztery.size(); ++i) {
        z.wybory.push_back({tekst(cztery[i].wartosc), cztery[i].opis});
        if (cztery[i].opis.empty())
            z.dobra = static_cast<int>(i);
        else
            z.rozwiazanie.push_back(std::string(1, litera_wyboru(static_cast<int>(i))) + ". " + z.wybory.back().wartosc
                                    + " – " + cztery[i].opis);
    }
}

std::vector<std::string> wiersze_wyborow(const Zadanie& zadanie)
{
    if (zadanie.wybory.empty())
        return {};
    // No-break spaces within a choice: a wrapped line breaks only between
    // choices, never between a letter and its value ("D." above "15 3/5").
    const std::string twarda = "\u00a0";
    std::string wiersz;
    for (std::size_t i = 0; i < zadanie.wybory.size(); ++i) {
        std::string wartosc = zadanie.wybory[i].wartosc;
        for (std::size_t p = wartosc.find(' '); p != std::string::npos; p = wartosc.find(' ', p))
            wartosc.replace(p, 1, twarda);
        wiersz +=
            (i == 0 ? "" : "      ") + std::string(1, litera_wyboru(static_cast<int>(i))) + "." + twarda + wartosc;
    }
    return {wiersz};
}
