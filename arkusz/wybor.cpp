// The seed's choice of triangles: the smallest that give every task of the
// sheet its own triangle, and at each task the groups' triangles parallel
// (one kind, a size within 1.5 times, answers of one form) as far as the
// pool allows.
#include "arkusz/arkusz.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

namespace {

// The rules of parallel groups, given up in the order of KOLEJNE when the
// pool is too small for them.
enum Zasada : unsigned { KLASA = 1, OBWOD = 2, FORMA = 4, CALKOWITE = 8 };
constexpr unsigned WSZYSTKIE_ZASADY = KLASA | OBWOD | FORMA | CALKOWITE;
constexpr unsigned KOLEJNE[] = {WSZYSTKIE_ZASADY, WSZYSTKIE_ZASADY & ~KLASA, FORMA | CALKOWITE, FORMA, 0};

struct Trojkat {
    int numer = 0;
    Miary m;
    int klasa = 0;  // acute 0, right 1, obtuse 2; isosceles + 3
};

int klasa(const Miary& m)
{
    std::array<std::int64_t, 3> s = {m.bok_a, m.bok_b, m.bok_c};
    std::sort(s.begin(), s.end());
    const std::int64_t duzy = s[2] * s[2], suma = s[0] * s[0] + s[1] * s[1];
    const int kat = duzy < suma ? 0 : duzy == suma ? 1 : 2;
    return kat + (s[0] == s[1] || s[1] == s[2] ? 3 : 0);
}

// Both at least as large as 2/3 of the other.
bool podobne_obwody(int mniejszy, int wiekszy)
{
    return 2 * static_cast<std::int64_t>(wiekszy) <= 3 * static_cast<std::int64_t>(mniejszy);
}

// The side of a task on the area: the drawn one, or on level 1 one whose
// height is whole (side a always is).
char bok_zadania(RodzajZadania rodzaj, const Miary& m, char wylosowany, int poziom)
{
    if (poziom != 1 || (rodzaj != RodzajZadania::wysokosc_z_pola && rodzaj != RodzajZadania::podstawa_z_pola))
        return wylosowany;
    const auto boki = {wylosowany, wylosowany == 'c' ? 'b' : 'c', 'a'};
    const auto bok = std::find_if(boki.begin(), boki.end(),
                                  [&](char b) { return calkowite_odpowiedzi(RodzajZadania::wysokosc_z_pola, m, b); });
    return bok == boki.end() ? 'a' : *bok;
}

class Dobor {
public:
    Dobor(std::vector<Trojkat> pula, const UstawieniaArkusza& u)
        : pula_(std::move(pula)),
          u_(u),
          grupy_(static_cast<std::size_t>(u.grupy)),
          uzyty_(pula_.size(), false),
          // Reused across groups (never within one) only when the pool is short.
          wolno_powtarzac_(pula_.size() < static_cast<std::size_t>(u.liczba) * static_cast<std::size_t>(u.grupy))
    {
    }

    // The triangles of position i, one a group (indices into the pool); false when none fit even with no rule.
    bool pozycja(RodzajZadania rodzaj, char bok, const std::vector<std::size_t>& kotwice,
                 std::vector<std::size_t>& wynik)
    {
        rodzaj_ = rodzaj;
        bok_ = bok;
        for (const unsigned zasady : KOLEJNE) {
            // Anchors not yet on the sheet first; the others only where reuse is allowed.
            for (int runda = 0; runda < (wolno_powtarzac_ ? 2 : 1); ++runda) {
                for (const std::size_t kotwica : kotwice) {
                    if (uzyty_[kotwica] != (runda == 1))
                        continue;
                    if ((zasady & CALKOWITE) && u_.poziom == 1 && !forma(kotwica))
                        continue;
                    const int obwod = pula_[kotwica].m.obwod;
                    // Smaller triangles first: the band below the anchor, then the one above.
                    const std::pair<int, int> pasma[] = {{(2 * obwod + 2) / 3, obwod}, {obwod, obwod * 3 / 2}};
                    for (const auto& [od, do_] : pasma) {
                        if (dobierz(zasady, kotwica, (zasady & OBWOD) ? od : 0, (zasady & OBWOD) ? do_ : INT32_MAX,
                                    wynik)) {
                            zapamietaj(wynik);
                            return true;
                        }
                        if (!(zasady & OBWOD))
                            break;
                    }
                }
            }
        }
        return false;
    }

    bool forma(std::size_t i) const
    {
        const Miary& m = pula_[i].m;
        return calkowite_odpowiedzi(rodzaj_, m, bok_zadania(rodzaj_, m, bok_, u_.poziom));
    }

    const Trojkat& trojkat(std::size_t i) const { return pula_[i]; }

private:
    bool wolny(std::size_t c, std::size_t g) const
    {
        return grupy_[g].count(c) == 0 && (wolno_powtarzac_ || !uzyty_[c]);
    }

    // One triangle a group among those the rules allow with the anchor, by
    // augmenting paths (each group's own earlier triangles excluded).
    bool dobierz(unsigned zasady, std::size_t kotwica, int od, int do_, std::vector<std::size_t>& wynik)
    {
        const Trojkat& k = pula_[kotwica];
        const bool forma_kotwicy = forma(kotwica);
        std::vector<std::size_t> kandydaci = {kotwica};
        for (std::size_t c = 0; c < pula_.size() && kandydaci.size() < 64; ++c) {
            const Trojkat& t = pula_[c];
            if (t.m.obwod > do_)
                break;  // the pool goes by perimeter
            if (c == kotwica || t.m.obwod < od)
                continue;
            if ((zasady & KLASA) && t.klasa != k.klasa)
                continue;
            if (((zasady & FORMA) && forma(c) != forma_kotwicy)
                || ((zasady & CALKOWITE) && u_.poziom == 1 && !forma(c)))
                continue;
            if (!wolno_powtarzac_ && uzyty_[c])
                continue;
            kandydaci.push_back(c);
        }
        // Triangles not yet on the sheet first.
        std::stable_partition(kandydaci.begin() + 1, kandydaci.end(), [&](std::size_t c) { return !uzyty_[c]; });
        std::vector<int> wlasciciel(kandydaci.size(), -1);
        std::vector<std::size_t> przydzial(grupy_.size());
        std::vector<bool> odwiedzony;
        const std::function<bool(std::size_t)> probuj = [&](std::size_t g) {
            for (std::size_t j = 0; j < kandydaci.size(); ++j) {
                if (odwiedzony[j] || !wolny(kandydaci[j], g))
                    continue;
                odwiedzony[j] = true;
                if (wlasciciel[j] < 0 || probuj(static_cast<std::size_t>(wlasciciel[j]))) {
                    wlasciciel[j] = static_cast<int>(g);
                    przydzial[g] = j;
                    return true;
                }
            }
            return false;
        };
        for (std::size_t g = 0; g < grupy_.size(); ++g) {
            odwiedzony.assign(kandydaci.size(), false);
            if (!probuj(g))
                return false;
        }
        wynik.clear();
        for (std::size_t g = 0; g < grupy_.size(); ++g)
            wynik.push_back(kandydaci[przydzial[g]]);
        return true;
    }

    void zapamietaj(const std::vector<std::size_t>& wynik)
    {
        for (std::size_t g = 0; g < wynik.size(); ++g) {
            grupy_[g].insert(wynik[g]);
            uzyty_[wynik[g]] = true;
        }
    }

    std::vector<Trojkat> pula_;
    const UstawieniaArkusza& u_;
    std::vector<std::set<std::size_t>> grupy_;
    std::vector<bool> uzyty_;
    bool wolno_powtarzac_;
    RodzajZadania rodzaj_ = RodzajZadania::boki;
    char bok_ = 'b';
};

// "zadaniu 3", "zadaniach 2, 5"
std::string zadania_tekst(const std::vector<int>& pozycje)
{
    std::string wynik = pozycje.size() == 1 ? "zadaniu " : "zadaniach ";
    for (std::size_t i = 0; i < pozycje.size(); ++i)
        wynik += (i == 0 ? "" : ", ") + std::to_string(pozycje[i]);
    return wynik;
}

}  // namespace

std::vector<int> rozne_trojkaty(const Katalog& katalog, const std::vector<int>& numery)
{
    std::set<std::array<int, 3>> widziane;
    std::vector<int> wynik;
    for (const int numer : numery) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        std::array<int, 3> boki = {m.bok_a, m.bok_b, m.bok_c};
        std::sort(boki.begin(), boki.end());
        if (widziane.insert(boki).second)
            wynik.push_back(numer);
    }
    return wynik;
}

namespace {

// The pool: the distinct triangles within the level's longest side.
std::vector<Trojkat> pula_arkusza(const Katalog& katalog, const UstawieniaArkusza& ustawienia)
{
    const int najdluzszy = najdluzszy_bok_poziomu(ustawienia.poziom);
    std::vector<Trojkat> pula;
    for (const int numer : rozne_trojkaty(katalog, ustawienia.numery)) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        if (najdluzszy == 0 || std::max({m.bok_a, m.bok_b, m.bok_c}) <= najdluzszy)
            pula.push_back({numer, m, klasa(m)});
    }
    return pula;
}

// Within a group every triangle once, at one task every group its own: the
// refusal in the command line's letters and in the page's words.
void sprawdz_pule(const UstawieniaArkusza& u, std::size_t w_puli)
{
    const int potrzebne = std::max(u.liczba, u.grupy);
    const auto n = static_cast<std::int64_t>(w_puli);
    if (n >= potrzebne)
        return;
    const std::string po_polsku = "Za mało trójkątów na arkusz: poziom " + std::to_string(u.poziom)
        + " i wybrane filtry zostawiają " + z_liczebnikiem(n, "różny trójkąt", "różne trójkąty", "różnych trójkątów")
        + ", a arkusz potrzebuje " + z_liczebnikiem(potrzebne, "trójkąta", "trójkątów", "trójkątów") + " ("
        + z_liczebnikiem(u.liczba, "zadanie", "zadania", "zadań") + " w grupie, "
        + z_liczebnikiem(u.grupy, "grupa", "grupy", "grup") + ")."
        + (u.poziom < 3 ? " Poluzuj filtry, wybierz wyższy poziom" : " Poluzuj filtry") + " albo mniej zadań lub grup.";
    zle_argumenty("Za malo trojkatow na arkusz (poziom " + std::to_string(u.poziom)
                      + " i filtry) - zostalo: " + z_liczebnikiem(n, "trojkat", "trojkaty", "trojkatow")
                      + ", potrzeba: " + z_liczebnikiem(potrzebne, "trojkat", "trojkaty", "trojkatow") + " ("
                      + z_liczebnikiem(u.liczba, "zadanie", "zadania", "zadan") + " w grupie, "
                      + z_liczebnikiem(u.grupy, "grupa", "grupy", "grup") + ")",
                  po_polsku, Wskazowka::brak);
}

}  // namespace

void sprawdz_liczbe_trojkatow(const Katalog& katalog, const UstawieniaArkusza& ustawienia)
{
    sprawdz_pule(ustawienia, pula_arkusza(katalog, ustawienia).size());
}

Arkusz uloz_arkusz(const Katalog& katalog, const UstawieniaArkusza& ustawienia)
{
    std::vector<Trojkat> pula = pula_arkusza(katalog, ustawienia);
    sprawdz_pule(ustawienia, pula.size());
    std::stable_sort(pula.begin(), pula.end(),
                     [](const Trojkat& x, const Trojkat& y) { return x.m.obwod < y.m.obwod; });
    std::vector<RodzajZadania> rodzaje = ustawienia.rodzaje;
    if (rodzaje.empty()) {
        for (int r = 0; r < RODZAJOW_ZADAN; ++r)
            rodzaje.push_back(static_cast<RodzajZadania>(r));
    }
    Losowanie los(static_cast<std::uint64_t>(ustawienia.ziarno));
    // The anchors of the tasks: the smallest triangles, twice as many as the
    // sheet's tasks, in the seed's order.
    const std::size_t wszystkich =
        static_cast<std::size_t>(ustawienia.liczba) * static_cast<std::size_t>(ustawienia.grupy);
    std::vector<std::size_t> kotwice(std::min(pula.size(), 2 * wszystkich));
    for (std::size_t i = 0; i < kotwice.size(); ++i)
        kotwice[i] = i;
    for (std::size_t i = kotwice.size(); i > 1; --i)
        std::swap(kotwice[i - 1], kotwice[static_cast<std::size_t>(los.ponizej(static_cast<int>(i)))]);

    const std::size_t liczba = static_cast<std::size_t>(ustawienia.liczba);
    Dobor wybor(pula, ustawienia);
    std::vector<std::vector<std::size_t>> pozycje(liczba);  // [task][group]
    // What a task asks is the same in every group: drawn once a task.
    std::vector<Wariant> warianty(liczba);
    for (std::size_t i = 0; i < liczba; ++i) {
        const RodzajZadania rodzaj = rodzaje[i % rodzaje.size()];
        Wariant& w = warianty[i];
        if (rodzaj == RodzajZadania::wysokosc_z_pola)
            w.bok = static_cast<char>('b' + los.ponizej(2));
        else if (rodzaj == RodzajZadania::podstawa_z_pola)
            w.bok = static_cast<char>('a' + los.ponizej(3));
        else if (rodzaj == RodzajZadania::rownoleglobok || rodzaj == RodzajZadania::pitagoras)
            w.nad = 1 + los.ponizej(2);
        if (rodzaj == RodzajZadania::pitagoras)
            w.pytany = los.ponizej(3);
    }
    // On level 1 the tasks with the fewest triangles of whole answers choose
    // first, before the others take those triangles.
    std::vector<std::size_t> kolejnosc(liczba);
    std::vector<std::size_t> calkowitych(liczba, pula.size());
    for (std::size_t i = 0; i < liczba; ++i) {
        kolejnosc[i] = i;
        const RodzajZadania rodzaj = rodzaje[i % rodzaje.size()];
        if (ustawienia.poziom == 1)
            calkowitych[i] = static_cast<std::size_t>(std::count_if(pula.begin(), pula.end(), [&](const Trojkat& t) {
                return calkowite_odpowiedzi(rodzaj, t.m, bok_zadania(rodzaj, t.m, warianty[i].bok, 1));
            }));
    }
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [&](std::size_t x, std::size_t y) { return calkowitych[x] < calkowitych[y]; });
    bool dobrano = true;
    for (std::size_t k = 0; k < liczba && dobrano; ++k) {
        const std::size_t i = kolejnosc[k];
        dobrano = wybor.pozycja(rodzaje[i % rodzaje.size()], warianty[i].bok, kotwice, pozycje[i]);
    }
    if (!dobrano) {
        // Choices made earlier can leave a later task no triangle: then every
        // group the pool's triangles in turn, shifted by one a group.
        for (std::size_t i = 0; i < liczba; ++i) {
            pozycje[i].clear();
            for (std::size_t g = 0; g < static_cast<std::size_t>(ustawienia.grupy); ++g)
                pozycje[i].push_back(kotwice[(i + g) % kotwice.size()] % pula.size());
        }
    }

    Arkusz wynik;
    wynik.tytul = ustawienia.tytul;
    wynik.ziarno = ustawienia.ziarno;
    wynik.skala_mm = ustawienia.skala_mm;
    wynik.zamkniete = ustawienia.zamkniete;
    for (int g = 0; g < ustawienia.grupy; ++g) {
        Grupa grupa;
        grupa.litera = static_cast<char>('A' + g);
        wynik.grupy.push_back(grupa);
    }
    // Which rule each task broke, for the line on standard error.
    const char* const OPISY[] = {"rozne rodzaje trojkatow", "obwody rozne ponad 1,5 raza",
                                 "odpowiedzi calkowite obok ulamkow", "ulamki mimo poziomu 1"};
    std::vector<int> zlamane[4];
    for (std::size_t i = 0; i < liczba; ++i) {
        const RodzajZadania rodzaj = rodzaje[i % rodzaje.size()];
        std::set<int> klasy, formy;
        int najmniejszy = INT32_MAX, najwiekszy = 0;
        bool ulamki = false;
        for (std::size_t g = 0; g < pozycje[i].size(); ++g) {
            const Trojkat& t = wybor.trojkat(pozycje[i][g]);
            Wariant w = warianty[i];
            w.bok = bok_zadania(rodzaj, t.m, w.bok, ustawienia.poziom);
            if (rodzaj == RodzajZadania::trapez)
                w.gorna = 1 + los.ponizej(t.m.bok_a);
            Zadanie z = zadanie(rodzaj, t.numer, t.m, w);
            if (ustawienia.zamkniete)
                zamknij(z, los);
            wynik.grupy[g].zadania.push_back(std::move(z));
            const bool calkowite = calkowite_odpowiedzi(rodzaj, t.m, w.bok);
            klasy.insert(t.klasa);
            formy.insert(calkowite ? 1 : 0);
            ulamki = ulamki || !calkowite;
            najmniejszy = std::min(najmniejszy, t.m.obwod);
            najwiekszy = std::max(najwiekszy, t.m.obwod);
        }
        const bool zlamana[4] = {klasy.size() > 1, !podobne_obwody(najmniejszy, najwiekszy), formy.size() > 1,
                                 ustawienia.poziom == 1 && ulamki};
        for (int r = 0; r < 4; ++r) {
            if (zlamana[r])
                zlamane[r].push_back(static_cast<int>(i) + 1);
        }
    }
    for (int r = 0; r < 4; ++r) {
        if (!zlamane[r].empty())
            wynik.uwaga += std::string(wynik.uwaga.empty() ? "" : "; ") + OPISY[r] + " w " + zadania_tekst(zlamane[r]);
    }
    if (!wynik.uwaga.empty())
        wynik.uwaga = "Za malo trojkatow na rownolegle grupy: " + wynik.uwaga;
    return wynik;
}
