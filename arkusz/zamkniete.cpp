// Closed tasks: one value asked, four answers A-D, the wrong ones each the
// result of a mistake pupils make on that very triangle; the lines they take
// on the task's page and in the key.
#include "arkusz/arkusz.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

namespace {

// An exact value: licznik / mianownik in lowest terms, mianownik > 0.
struct Liczba {
    std::int64_t licznik = 0;
    std::int64_t mianownik = 1;
};

// The denominator must be positive: std::gcd never returns a negative number, so dividing by it
// keeps the sign where it was. liczba(168, 26) gives 84/13, and a zero numerator gives 0/1.
Liczba liczba(std::int64_t licznik, std::int64_t mianownik = 1)
{
    const std::int64_t d = std::gcd(licznik, mianownik);
    return {licznik / d, mianownik / d};
}

// Comparing field by field is enough only because both sides are in lowest terms: 6/4 and 3/2 are
// both held as 3/2. A Liczba filled in without liczba() could break this and let a repeated answer
// through.
bool operator==(const Liczba& x, const Liczba& y)
{
    return x.licznik == y.licznik && x.mianownik == y.mianownik;
}

// Multiplies by l/m and reduces again through liczba, so the result stays comparable; m must be
// positive.
Liczba razy(const Liczba& x, std::int64_t l, std::int64_t m = 1)
{
    return liczba(x.licznik * l, x.mianownik * m);
}

// As the key and the screens write heights: "84", "3/5", "12 12/13".
std::string tekst(const Liczba& x)
{
    // 168/13 splits into 12 whole and 12 left over, hence "12 12/13"; 3/5 has no whole part and is
    // written as the fraction alone.
    const std::int64_t calosc = x.licznik / x.mianownik, reszta = x.licznik % x.mianownik;
    if (reszta == 0)
        return std::to_string(calosc);
    const std::string ulamek = std::to_string(reszta) + "/" + std::to_string(x.mianownik);
    return calosc == 0 ? ulamek : std::to_string(calosc) + " " + ulamek;
}

// A negative radicand gives -1, so a caller has to test the root before offering it as an answer.
std::int64_t pierwiastek(std::int64_t n)
{
    return n < 0 ? -1 : pierwiastek_calkowity(n);
}

// In zamknij an empty opis marks the right answer, so each mistake needs a description.
struct Pomylka {
    Liczba wartosc;
    std::string opis;
};

// What the closed task asks: the question in the exam's words, the value's
// name, the right value, how many of the open solution's steps lead to it,
// the numbers the task and its figure give (never a wrong answer), and the
// mistakes a pupil makes from them, the likeliest first.
struct Pytanie {
    std::string pytanie;
    std::string nazwa;
    Liczba dobra;
    std::size_t krokow = 0;  // 0: all of them
    std::vector<std::int64_t> dane;
    std::vector<Pomylka> pomylki;
};

// The whole root of n where there is one, else 0.
std::int64_t dokladny_pierwiastek(std::int64_t n)
{
    const std::int64_t p = pierwiastek(n);
    return p > 0 && p * p == n ? p : 0;
}

// b from a1 and ha, shown; c is not.
Pytanie pytanie_o_bok(const Miary& m, Jezyk j)
{
    const std::int64_t a1 = m.bok_a1, a2 = m.bok_a2, ha = m.wys_ha, kwadraty = a1 * a1 + ha * ha;
    Pytanie p{tr_w(j, "Długość boku b jest równa"), "b", liczba(m.bok_b), 1, {a1, a2, ha}, {}};
    p.pomylki = {{liczba(a1 + ha), tr_w(j, "b = a1 + ha zamiast pierwiastka z sumy kwadratów")},
                 {liczba(kwadraty), tr_w(j, "suma kwadratów bez pierwiastka")},
                 {liczba(m.bok_c), tr_w(j, "odcinek a2 zamiast a1 (wyszedł bok c)")},
                 {liczba(dokladny_pierwiastek(std::abs(ha * ha - a1 * a1))), tr_w(j, "różnica kwadratów zamiast sumy")},
                 {liczba(kwadraty, 2), tr_w(j, "połowa sumy kwadratów zamiast pierwiastka")},
                 {liczba(a2 + ha), tr_w(j, "odcinek a2 zamiast a1 i suma zamiast pierwiastka")}};
    return p;
}

Pytanie pytanie_o_obwod(const Miary& m, Jezyk j)
{
    const std::int64_t a = m.bok_a, b = m.bok_b, c = m.bok_c, a1 = m.bok_a1, a2 = m.bok_a2, ha = m.wys_ha;
    Pytanie p{tr_w(j, "Obwód trójkąta jest równy"), "L", liczba(a + b + c), 0, {a1, a2, ha}, {}};
    p.pomylki = {{liczba(a + b), tr_w(j, "obwód bez boku c")},
                 {liczba(a + c), tr_w(j, "obwód bez boku b")},
                 {liczba(a + a1 + a2 + 2 * ha), tr_w(j, "boki b i c jako a1 + ha i a2 + ha zamiast pierwiastka")},
                 {liczba(b + c), tr_w(j, "obwód bez podstawy a")},
                 {liczba(a + b + c + ha), tr_w(j, "do obwodu dodana wysokość ha")}};
    return p;
}

// The figure gives a, ha, b and c.
Pytanie pytanie_o_pole(const Miary& m, Jezyk j)
{
    const std::int64_t a = m.bok_a, b = m.bok_b, c = m.bok_c, ha = m.wys_ha;
    Pytanie p{tr_w(j, "Pole trójkąta jest równe"), "P", liczba(a * ha, 2), 0, {a, b, c, ha}, {}};
    p.pomylki = {{liczba(a * ha), tr_w(j, "pole bez dzielenia przez 2")},
                 {liczba(a * b, 2), tr_w(j, "bok b zamiast wysokości ha")},
                 {liczba(a * c, 2), tr_w(j, "bok c zamiast wysokości ha")},
                 {liczba(b * c, 2), tr_w(j, "boki b i c wzięte za podstawę i wysokość")},
                 {liczba(a + b + c), tr_w(j, "obwód zamiast pola")}};
    return p;
}

Pytanie pytanie_o_wysokosc(const Miary& m, Jezyk j)
{
    const std::int64_t a = m.bok_a, b = m.bok_b, c = m.bok_c, ha = m.wys_ha, dwa_p = a * ha;
    Pytanie p{tr_w(j, "Wysokość hb trójkąta jest równa"), "hb", liczba(dwa_p, b), 2, {a, b, c, ha}, {}};
    p.pomylki = {{liczba(dwa_p, 2 * b), tr_w(j, "hb = P / b zamiast 2P / b")},
                 {liczba(2 * dwa_p, b), tr_w(j, "pole bez dzielenia przez 2, potem 2P / b")},
                 {liczba(dwa_p, c), tr_w(j, "2P / c zamiast 2P / b")},
                 {liczba(ha * b, a), tr_w(j, "hb = ha · b / a: proporcja odwrócona")},
                 {liczba(dwa_p, 2 * c), tr_w(j, "P / c zamiast 2P / b")}};
    return p;
}

// The figure gives the bases g + a and g, the legs b and c, the height ha.
Pytanie pytanie_o_trapez(const Zadanie& z)
{
    const Miary& m = z.m;
    const Jezyk j = z.jezyk;
    const std::int64_t g = z.gorna, dolna = g + m.bok_a, ha = m.wys_ha, b = m.bok_b, c = m.bok_c;
    Pytanie p{tr_w(j, "Pole trapezu jest równe"), "P", liczba((dolna + g) * ha, 2), 1, {g, dolna, b, c, ha}, {}};
    p.pomylki = {{liczba((dolna + g) * ha), tr_w(j, "pole bez dzielenia przez 2")},
                 {liczba(dolna * ha, 2), tr_w(j, "pominięta górna podstawa")},
                 {liczba((dolna - g) * ha, 2), tr_w(j, "różnica podstaw zamiast sumy")},
                 {liczba((dolna + g) * std::max(b, c), 2), tr_w(j, "ramię zamiast wysokości")},
                 {liczba(dolna * ha), tr_w(j, "pole prostokąta o dolnej podstawie")}};
    return p;
}

// The figure gives the side on the base, the height and the slanted side.
Pytanie pytanie_o_rownoleglobok(const Zadanie& z)
{
    const Miary& m = z.m;
    const Jezyk j = z.jezyk;
    const std::int64_t bok = z.nad == 1 ? m.bok_a1 : m.bok_a2, ramie = z.nad == 1 ? m.bok_b : m.bok_c, ha = m.wys_ha;
    Pytanie p{tr_w(j, "Pole równoległoboku jest równe"), "P", liczba(bok * ha), 1, {bok, ramie, ha}, {}};
    p.pomylki = {{liczba(bok * ha, 2), tr_w(j, "pole podzielone przez 2 jak w trójkącie")},
                 {liczba(bok * ramie), tr_w(j, "bok ukośny zamiast wysokości")},
                 {liczba(2 * (bok + ramie)), tr_w(j, "obwód zamiast pola")},
                 {liczba(ramie * ha), tr_w(j, "bok ukośny zamiast podstawy")},
                 {liczba(bok * ramie, 2), tr_w(j, "bok ukośny zamiast wysokości i pole podzielone przez 2")}};
    return p;
}

// Two sides of the right triangle given, the third asked.
Pytanie pytanie_pitagorasa(const Zadanie& z)
{
    const Miary& m = z.m;
    const Jezyk j = z.jezyk;
    const std::int64_t x = z.nad == 1 ? m.bok_a1 : m.bok_a2, przeciw = z.nad == 1 ? m.bok_b : m.bok_c;
    const std::int64_t ha = m.wys_ha, boki[] = {x, ha, przeciw};
    const std::string& nazwa = z.odpowiedzi.front().nazwa;
    Pytanie p{
        wstaw(tr_w(j, "Trójkąt %s jest prostokątny. Długość boku %s jest równa"), {trojkat_prostokatny(z.nad), nazwa}),
        nazwa,
        liczba(boki[z.pytany]),
        0,
        {},
        {}};
    if (z.pytany == 2) {
        p.dane = {x, ha};
        p.pomylki = {
            {liczba(x + ha), tr_w(j, "suma przyprostokątnych zamiast pierwiastka z sumy kwadratów")},
            {liczba(x * x + ha * ha), tr_w(j, "suma kwadratów bez pierwiastka")},
            {liczba(dokladny_pierwiastek(std::abs(ha * ha - x * x))), tr_w(j, "różnica kwadratów zamiast sumy")},
            {liczba(x * x + ha * ha, 2), tr_w(j, "połowa sumy kwadratów zamiast pierwiastka")}};
        return p;
    }
    const std::int64_t druga = z.pytany == 0 ? ha : x;
    p.dane = {przeciw, druga};
    p.pomylki = {
        {liczba(przeciw - druga), tr_w(j, "różnica boków zamiast pierwiastka z różnicy kwadratów")},
        {liczba(przeciw * przeciw - druga * druga), tr_w(j, "różnica kwadratów bez pierwiastka")},
        {liczba(przeciw + druga), tr_w(j, "suma boków zamiast pierwiastka z różnicy kwadratów")},
        {liczba(dokladny_pierwiastek(przeciw * przeciw + druga * druga)), tr_w(j, "suma kwadratów zamiast różnicy")},
        {liczba(przeciw * przeciw - druga * druga, 2), tr_w(j, "połowa różnicy kwadratów zamiast pierwiastka")}};
    return p;
}

// The area and a side (or the height onto it) given in the question.
Pytanie pytanie_z_pola(const Zadanie& z)
{
    const Miary& m = z.m;
    const Jezyk j = z.jezyk;
    const std::string bok(1, z.bok), h = "h" + bok;
    const std::int64_t dlugosc = z.bok == 'a' ? m.bok_a : z.bok == 'b' ? m.bok_b : m.bok_c;
    const std::int64_t dwa_p = std::int64_t{m.bok_a} * m.wys_ha;
    // The height 2P / side exactly; the side is 2P / height.
    const bool wysokosc = z.rodzaj == RodzajZadania::wysokosc_z_pola;
    const Liczba dobra = wysokosc ? liczba(dwa_p, dlugosc) : liczba(dlugosc);
    const Liczba dana = wysokosc ? liczba(dlugosc) : liczba(dwa_p, dlugosc);
    const std::string wynik = wysokosc ? h : bok, dzielnik = wysokosc ? bok : h;
    Pytanie p{dane_z_pola(z) + " "
                  + (wysokosc ? wstaw(tr_w(j, "Wysokość %s jest równa"), {h})
                              : wstaw(tr_w(j, "Długość boku %s jest równa"), {bok})),
              wynik,
              dobra,
              0,
              {},
              {}};
    // The area is half of 2P, given whole only where it is.
    if (dwa_p % 2 == 0)
        p.dane.push_back(dwa_p / 2);
    if (dana.mianownik == 1)
        p.dane.push_back(dana.licznik);
    p.pomylki = {{razy(dobra, 1, 2), wstaw(tr_w(j, "%1$s = P / %2$s zamiast 2P / %2$s"), {wynik, dzielnik})},
                 {razy(dobra, 1, 4), tr_w(j, "pole podzielone przez 2 zamiast pomnożone")},
                 {razy(dobra, 2), tr_w(j, "pole pomnożone przez 2 dwa razy")},
                 {liczba(dana.licznik, dana.mianownik * dwa_p),
                  wstaw(tr_w(j, "%1$s = %2$s / 2P zamiast 2P / %2$s"), {wynik, dzielnik})}};
    return p;
}

Pytanie pytanie(const Zadanie& z)
{
    switch (z.rodzaj) {
    case RodzajZadania::boki:
        return pytanie_o_bok(z.m, z.jezyk);
    case RodzajZadania::obwod:
        return pytanie_o_obwod(z.m, z.jezyk);
    case RodzajZadania::pole:
        return pytanie_o_pole(z.m, z.jezyk);
    case RodzajZadania::wysokosci:
        return pytanie_o_wysokosc(z.m, z.jezyk);
    case RodzajZadania::trapez:
        return pytanie_o_trapez(z);
    case RodzajZadania::rownoleglobok:
        return pytanie_o_rownoleglobok(z);
    case RodzajZadania::pitagoras:
        return pytanie_pitagorasa(z);
    case RodzajZadania::wysokosc_z_pola:
    case RodzajZadania::podstawa_z_pola:
        break;
    case RodzajZadania::prawda_falsz:
    case RodzajZadania::dopasowanie:
        // Their statements and values come from the tasks of one value below.
        return pytanie_o_pole(z.m, z.jezyk);
    }
    return pytanie_z_pola(z);
}

// What a statement or a matching asks, as the one-triangle task asks it: the
// perimeter (obwod), the area (pole) or the height hb (wysokosci); with the
// solution's line that gives it.
struct Miara {
    Pytanie pytanie;
    std::string wzor;
};

Miara miara(const Miary& m, char jaka, Jezyk j)
{
    const RodzajZadania rodzaj = jaka == 'L' ? RodzajZadania::obwod
        : jaka == 'P'                        ? RodzajZadania::pole
                                             : RodzajZadania::wysokosci;
    const Zadanie z = zadanie(rodzaj, 0, m, Wariant{}, j);
    const std::int64_t a = m.bok_a, b = m.bok_b, c = m.bok_c;
    Miara wynik{pytanie(z), ""};
    if (jaka == 'L')
        wynik.wzor = "L = a + b + c = " + std::to_string(a) + " + " + std::to_string(b) + " + " + std::to_string(c)
            + " = " + tekst(wynik.pytanie.dobra);
    else if (jaka == 'P')
        wynik.wzor = "P = a · ha / 2 = " + std::to_string(a) + " · " + std::to_string(m.wys_ha)
            + " / 2 = " + tekst(wynik.pytanie.dobra);
    else
        wynik.wzor = "hb = 2P / b = " + std::to_string(a * m.wys_ha) + " / " + std::to_string(b) + " = "
            + tekst(wynik.pytanie.dobra);
    // The sheet shows a, b, c and ha: a mistake made of a1 or a2 has no place there.
    const auto z_czesci = [](const Pomylka& x) { return x.opis.find("a1") != std::string::npos; };
    auto& pomylki = wynik.pytanie.pomylki;
    pomylki.erase(std::remove_if(pomylki.begin(), pomylki.end(), z_czesci), pomylki.end());
    return wynik;
}

// The mistakes of a value a pupil could take for it: positive, not the right
// value, not a number the task gives.
std::vector<Pomylka> mozliwe_pomylki(const Miara& x, const std::vector<std::int64_t>& dane)
{
    std::vector<Pomylka> wynik;
    for (const Pomylka& p : x.pytanie.pomylki) {
        const bool dana = std::any_of(dane.begin(), dane.end(), [&](std::int64_t d) { return p.wartosc == liczba(d); });
        const bool juz =
            std::any_of(wynik.begin(), wynik.end(), [&](const Pomylka& w) { return w.wartosc == p.wartosc; });
        if (p.wartosc.licznik > 0 && !(p.wartosc == x.pytanie.dobra) && !dana && !juz)
            wynik.push_back(p);
    }
    return wynik;
}

// The kind by angles from the longest side: its statement, the one a mistake
// gives, the mistake and the line that decides it.
Stwierdzenie rodzaj_katow(const Miary& m, bool prawda, Jezyk j)
{
    std::array<std::int64_t, 3> s = {m.bok_a, m.bok_b, m.bok_c};
    std::sort(s.begin(), s.end());
    const std::int64_t duzy = s[2] * s[2], suma = s[0] * s[0] + s[1] * s[1];
    const std::string rodzaje[] = {tr_w(j, "ostrokątny"), tr_w(j, "prostokątny"), tr_w(j, "rozwartokątny")};
    const int rodzaj = duzy < suma ? 0 : duzy == suma ? 1 : 2;
    const std::string znak = rodzaj == 0 ? " < " : rodzaj == 1 ? " = " : " > ";
    const std::string linia = std::to_string(s[2]) + "² = " + std::to_string(duzy) + znak + std::to_string(s[0])
        + "² + " + std::to_string(s[1]) + "² = " + std::to_string(suma) + ": " + rodzaje[rodzaj];
    // Acute read as obtuse with the inequality turned round; right or obtuse
    // read as acute from the sides, not their squares (a < b + c always holds).
    const int zly = rodzaj == 0 ? 2 : 0;
    const char* const zdania[] = {N_("Trójkąt ABC jest ostrokątny."), N_("Trójkąt ABC jest prostokątny."),
                                  N_("Trójkąt ABC jest rozwartokątny.")};
    Stwierdzenie st{tr_w(j, zdania[prawda ? rodzaj : zly]), prawda, "", linia, "", ""};
    if (!prawda) {
        st.blad = rodzaj == 0 ? tr_w(j, "odwrócona nierówność kwadratów boków")
                              : tr_w(j, "porównane boki zamiast ich kwadratów");
        // Tlumaczom: a statement's reason, then the false value it gave ("7 + 8 + 9 = 24, nie 28").
        st.uzasadnienie = wstaw(tr_w(j, "%s, nie %s"), {st.uzasadnienie, rodzaje[zly]});
    }
    return st;
}

}  // namespace

std::string litera_prawdy(Jezyk jezyk, bool prawda)
{
    // Tlumaczom: the letters a pupil writes for true / false, as printed after each statement.
    const std::string litery = tr_w(jezyk, "P / F");
    const std::size_t kreska = litery.find(" / ");
    if (kreska == std::string::npos)
        return prawda ? "P" : "F";
    return prawda ? litery.substr(0, kreska) : litery.substr(kreska + 3);
}

std::string rzymska(int i)
{
    const char* const liczby[] = {"I", "II", "III", "IV", "V", "VI"};
    return liczby[i];
}

bool ma_figure(const Zadanie& zadanie)
{
    return zadanie.rodzaj != RodzajZadania::dopasowanie;
}

unsigned wylosuj_prawdziwe(Losowanie& los)
{
    return 1 + static_cast<unsigned>(los.ponizej(14));
}

Zadanie prawda_falsz(int numer, const Miary& m, unsigned prawdziwe, Losowanie& los, Jezyk j)
{
    Zadanie z;
    z.rodzaj = RodzajZadania::prawda_falsz;
    z.numer = numer;
    z.m = m;
    z.jezyk = j;
    z.pytanie = tr_w(j,
                     "Oceń prawdziwość podanych zdań. Wybierz P, jeśli zdanie jest prawdziwe, albo F – jeśli jest "
                     "fałszywe.");
    z.stwierdzenia.push_back(rodzaj_katow(m, (prawdziwe & 1u) != 0, j));
    const std::vector<std::int64_t> dane = {m.bok_a, m.bok_b, m.bok_c, m.wys_ha};
    const std::pair<char, const char*> wartosci[] = {{'L', N_("Obwód trójkąta ABC jest równy %s.")},
                                                     {'P', N_("Pole trójkąta ABC jest równe %s.")},
                                                     {'h', N_("Wysokość hb trójkąta ABC jest równa %s.")}};
    for (std::size_t i = 0; i < 3; ++i) {
        const Miara x = miara(m, wartosci[i].first, j);
        const std::vector<Pomylka> pomylki = mozliwe_pomylki(x, dane);
        const bool prawda = (prawdziwe & (1u << (i + 1))) != 0 || pomylki.empty();
        Stwierdzenie st{"", prawda, "", x.wzor, x.pytanie.nazwa, tekst(x.pytanie.dobra)};
        if (!prawda) {
            const Pomylka& p = pomylki[static_cast<std::size_t>(los.ponizej(static_cast<int>(pomylki.size())))];
            st.wartosc = tekst(p.wartosc);
            st.blad = p.opis;
            st.uzasadnienie = wstaw(tr_w(j, "%s, nie %s"), {st.uzasadnienie, st.wartosc});
        }
        const std::string wzor = tr_w(j, wartosci[i].second);
        st.tekst = wstaw(wzor, {st.wartosc});
        st.miejsce = std::min(wzor.find("%s"), st.tekst.size());
        z.stwierdzenia.push_back(st);
    }
    for (std::size_t i = 0; i < z.stwierdzenia.size(); ++i) {
        const Stwierdzenie& st = z.stwierdzenia[i];
        const std::string numer_zdania = std::to_string(i + 1);
        const std::string litera = litera_prawdy(j, st.prawda);
        z.odpowiedzi.push_back({numer_zdania, litera});
        std::string krok = numer_zdania + ". " + litera + ": " + st.uzasadnienie;
        if (!st.prawda)
            krok += " – " + st.blad;
        z.rozwiazanie.push_back(krok);
    }
    return z;
}

std::string wartosc_dopasowania(const Miary& m, char jaka)
{
    return tekst(miara(m, jaka, Jezyk::pl).pytanie.dobra);
}

Zadanie dopasowanie(const std::vector<TrojkatZadania>& trojkaty, char jaka, Losowanie& los, Jezyk j)
{
    Zadanie z;
    z.jezyk = j;
    z.rodzaj = RodzajZadania::dopasowanie;
    z.numer = trojkaty.front().numer;
    z.m = trojkaty.front().m;
    z.bok = jaka;
    z.trojkaty = trojkaty;
    const std::string co = jaka == 'L' ? tr_w(j, "jego obwód L")
        : jaka == 'P'                  ? tr_w(j, "jego pole P")
                                       : tr_w(j, "jego wysokość hb");
    // Tlumaczom: keep the colon after %s: the quiz, which lists the values, ends the question there.
    z.pytanie = wstaw(tr_w(j,
                           "Dopasuj do każdego trójkąta ABC %s: przy numerze trójkąta wpisz literę wartości. Dwie "
                           "wartości nie pasują do żadnego trójkąta."),
                      {co});
    std::vector<Miara> miary;
    std::vector<std::int64_t> dane;
    std::vector<Pomylka> lista;
    for (const TrojkatZadania& t : trojkaty) {
        miary.push_back(miara(t.m, jaka, j));
        dane.insert(dane.end(), {t.m.bok_a, t.m.bok_b, t.m.bok_c, t.m.wys_ha});
        const Liczba& dobra = miary.back().pytanie.dobra;
        if (std::any_of(lista.begin(), lista.end(), [&](const Pomylka& juz) { return juz.wartosc == dobra; }))
            throw Blad{KOD_PLIKU, tr("Trojkaty dopasowania maja rowne wartosci")};
        lista.push_back({miary.back().pytanie.dobra, ""});
    }
    // The wrong values: the likeliest mistake of each triangle in turn, then the next ones.
    const std::size_t dobrych = lista.size();
    for (std::size_t r = 0; lista.size() < dobrych + ZLYCH_DOPASOWANIA && r < 6; ++r) {
        for (std::size_t t = 0; t < miary.size() && lista.size() < dobrych + ZLYCH_DOPASOWANIA; ++t) {
            const std::vector<Pomylka> p = mozliwe_pomylki(miary[t], dane);
            const bool nowa = r < p.size() && std::none_of(lista.begin(), lista.end(), [&](const Pomylka& x) {
                                  return x.wartosc == p[r].wartosc;
                              });
            if (nowa)
                lista.push_back(
                    {p[r].wartosc, wstaw(tr_w(j, "%s (trójkąt %s)"), {p[r].opis, rzymska(static_cast<int>(t))})});
        }
    }
    // Fisher-Yates, each order equally likely; the pairs follow the values.
    std::vector<int> miejsce(lista.size());
    std::iota(miejsce.begin(), miejsce.end(), 0);
    for (std::size_t i = lista.size() - 1; i > 0; --i) {
        const auto k = static_cast<std::size_t>(los.ponizej(static_cast<int>(i + 1)));
        std::swap(lista[i], lista[k]);
        std::swap(miejsce[i], miejsce[k]);
    }
    z.pary.assign(dobrych, 0);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        z.wartosci.push_back({tekst(lista[i].wartosc), lista[i].opis});
        if (static_cast<std::size_t>(miejsce[i]) < dobrych)
            z.pary[static_cast<std::size_t>(miejsce[i])] = static_cast<int>(i);
    }
    for (std::size_t t = 0; t < trojkaty.size(); ++t) {
        const std::string litera(1, litera_wyboru(z.pary[t]));
        z.odpowiedzi.push_back({rzymska(static_cast<int>(t)), litera});
        z.rozwiazanie.push_back(rzymska(static_cast<int>(t)) + " "
                                + wstaw(tr_w(j, "(nr %s)"), {std::to_string(trojkaty[t].numer)}) + ": " + miary[t].wzor
                                + " – " + litera);
    }
    for (std::size_t i = 0; i < z.wartosci.size(); ++i)
        if (!z.wartosci[i].blad.empty())
            z.rozwiazanie.push_back(std::string(1, litera_wyboru(static_cast<int>(i))) + ". " + z.wartosci[i].wartosc
                                    + " – " + z.wartosci[i].blad);
    return z;
}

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
        // Never a number the task gives: a pupil would pick it for being there.
        bool nowa = pomylka.wartosc.licznik > 0
            && std::none_of(p.dane.begin(), p.dane.end(), [&](std::int64_t d) { return pomylka.wartosc == liczba(d); });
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

std::string tekst_stwierdzenia(const Stwierdzenie& st, const std::string& jednostka)
{
    if (st.wartosc.empty() || jednostka.empty())
        return st.tekst;
    std::string t = st.tekst;
    return t.replace(st.miejsce, st.wartosc.size(), z_jednostka(st.nazwa, st.wartosc, jednostka));
}

std::vector<std::string> wiersze_wyborow(const Zadanie& zadanie, const std::string& jednostka)
{
    const std::string twarda = "\u00a0";
    std::vector<std::string> wynik;
    // The exam's statements: "P / F" kept with the statement's end.
    const std::string prawda = litera_prawdy(zadanie.jezyk, true), falsz = litera_prawdy(zadanie.jezyk, false);
    for (std::size_t i = 0; i < zadanie.stwierdzenia.size(); ++i) {
        // The value with its verb and "P / F": "równy 7 5/37." never split.
        const Stwierdzenie& st = zadanie.stwierdzenia[i];
        std::string zdanie = tekst_stwierdzenia(st, jednostka);
        const std::size_t od =
            st.wartosc.empty() || st.miejsce == 0 ? zdanie.rfind(' ') : zdanie.rfind(' ', st.miejsce - 1);
        for (std::size_t p = od; p != std::string::npos; p = zdanie.find(' ', p))
            zdanie.replace(p, 1, twarda);
        wynik.push_back(std::to_string(i + 1) + ". " + zdanie + twarda + twarda + twarda + prawda + twarda + "/"
                        + twarda + falsz);
    }
    for (std::size_t t = 0; t < zadanie.trojkaty.size(); ++t) {
        const Miary& m = zadanie.trojkaty[t].m;
        // "b = 20 cm" kept whole: a wrapped line breaks after a comma.
        const auto dl = [&](const char* nazwa, int x) {
            return std::string(nazwa) + twarda + "=" + twarda + std::to_string(x)
                + (jednostka.empty() ? "" : twarda + jednostka);
        };
        wynik.push_back(rzymska(static_cast<int>(t)) + ". " + dl("a", m.bok_a) + ", " + dl("b", m.bok_b) + ", "
                        + dl("c", m.bok_c) + ", " + dl("ha", m.wys_ha));
    }
    const std::vector<Wybor>& wybory = zadanie.trojkaty.empty() ? zadanie.wybory : zadanie.wartosci;
    if (wybory.empty())
        return wynik;
    // No-break spaces within a choice: a wrapped line breaks only between
    // choices, never between a letter and its value ("D." above "15 3/5").
    std::string wiersz;
    for (std::size_t i = 0; i < wybory.size(); ++i) {
        std::string wartosc = wybory[i].wartosc;
        if (!zadanie.trojkaty.empty())
            wartosc = z_jednostka(zadanie.bok == 'P' ? "P" : "L", wartosc, jednostka);
        for (std::size_t p = wartosc.find(' '); p != std::string::npos; p = wartosc.find(' ', p))
            wartosc.replace(p, 1, twarda);
        wiersz +=
            (i == 0 ? "" : "      ") + std::string(1, litera_wyboru(static_cast<int>(i))) + "." + twarda + wartosc;
    }
    wynik.push_back(wiersz);
    return wynik;
}

// The same mistakes as the closed task's, for the value it asks; the open
// task's other values have none of their own yet.
std::vector<WartoscPytana> wartosci_pytane(const Zadanie& z)
{
    const Pytanie p = pytanie(z);
    std::vector<WartoscPytana> wynik;
    for (const Odpowiedz& o : z.odpowiedzi) {
        WartoscPytana w;
        w.nazwa = o.nazwa;
        w.tekst = o.wartosc;
        if (czytaj_dokladna(o.wartosc, w.wartosc) != WpisanaDokladna::dobra)
            throw Blad{KOD_PLIKU, wstaw(tr("Odpowiedz %s = %s nie jest liczba"), {o.nazwa, o.wartosc})};
        // "b = √(a1² + ha²) = √(5² + 12²) = ...": the formula, before its numbers.
        const std::string poczatek = o.nazwa + " = ";
        const auto krok = std::find_if(z.rozwiazanie.begin(), z.rozwiazanie.end(), [&](const std::string& k) {
            return k.compare(0, poczatek.size(), poczatek) == 0;
        });
        const std::string& linia = krok != z.rozwiazanie.end() ? *krok : z.rozwiazanie.front();
        const std::size_t drugi = linia.find(" = ", linia.find(" = ") + 3);
        w.wzor = linia.substr(0, drugi);
        for (std::size_t i = 0; o.nazwa == p.nazwa && i < p.pomylki.size(); ++i) {
            const Dokladna d{p.pomylki[i].wartosc.licznik, p.pomylki[i].wartosc.mianownik};
            const bool nowa = d.licznik > 0 && !(d == w.wartosc)
                && std::none_of(w.pomylki.begin(), w.pomylki.end(),
                                [&](const PomylkaWartosci& juz) { return juz.wartosc == d; });
            if (nowa)
                w.pomylki.push_back({d, p.pomylki[i].opis});
        }
        wynik.push_back(std::move(w));
    }
    return wynik;
}
