// The seed's choice of triangles: the smallest of the level's band that give
// every task of the sheet its own triangle and no task twice, at each task
// the groups' triangles parallel (one kind, a size within 1.1 or 1.5 times,
// answers of one form) as far as the pool allows, and the groups equal in
// work over the sheet.
#include "arkusz/arkusz.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <set>

namespace {

// The rules of parallel groups at a task, given up in the order of KOLEJNE
// when the pool is too small for them; the perimeters' band first tight.
enum Zasada : unsigned { KLASA = 1, OBWOD = 2, FORMA = 4 };
constexpr unsigned WSZYSTKIE_ZASADY = KLASA | OBWOD | FORMA;
struct Etap {
    unsigned zasady;
    int licznik, mianownik;  // partners' perimeters within licznik / mianownik times
};
constexpr Etap KOLEJNE[] = {{WSZYSTKIE_ZASADY, 11, 10},
                            {WSZYSTKIE_ZASADY, 3, 2},
                            {WSZYSTKIE_ZASADY & ~KLASA, 11, 10},
                            {WSZYSTKIE_ZASADY & ~KLASA, 3, 2},
                            {FORMA, 1, 1},
                            {0, 1, 1}};
// Fresh draws of the anchors' order before a sheet is refused.
constexpr int PROB = 12;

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

// What a task asks, the same in every group: its kind and the seed's numbers;
// a dopasowanie task has a plan for each of its triangles, each with the task's index.
struct Plan {
    RodzajZadania rodzaj = RodzajZadania::boki;
    Wariant wariant;
    std::size_t zadanie = 0;
};

// The task a triangle gives for a plan (the trapezoid's upper base aside,
// which the task's identity leaves out).
Zadanie zadanie_planu(const Trojkat& t, const Plan& p, int poziom)
{
    Wariant w = p.wariant;
    w.bok = bok_zadania(p.rodzaj, t.m, w.bok, poziom);
    w.gorna = t.m.bok_a;
    return zadanie(p.rodzaj, t.numer, t.m, w);
}

// Whether a triangle may serve the plan at all: a real scalene trapezoid
// needs b != c, level 1 whole answers.
bool nadaje_sie(const Trojkat& t, const Plan& p, int poziom)
{
    if (p.rodzaj == RodzajZadania::trapez && t.m.bok_b == t.m.bok_c)
        return false;
    return poziom != 1 || calkowite_odpowiedzi(p.rodzaj, t.m, bok_zadania(p.rodzaj, t.m, p.wariant.bok, poziom));
}

// The groups' running totals: perimeters, and how often each had a task's larger triangle.
struct Rownowaga {
    std::vector<std::int64_t> obwody;
    std::vector<int> wieksze;
    int limit = 0;  // the most tasks a group may have the larger triangle at
};

// The group whose triangle is larger than every other group's at a task
// (ties have none), or the number of groups.
std::size_t jedyny_najwiekszy(const std::vector<int>& obwody)
{
    const auto najwiekszy = std::max_element(obwody.begin(), obwody.end());
    const bool jedyny = std::count(obwody.begin(), obwody.end(), *najwiekszy) == 1;
    return jedyny ? static_cast<std::size_t>(najwiekszy - obwody.begin()) : obwody.size();
}

// How far an assignment of a task's perimeters to the groups leaves them
// from equal: first the tasks over the limit, then the totals' spread.
std::pair<int, std::int64_t> koszt(const Rownowaga& r, const std::vector<int>& obwody)
{
    const std::size_t jedyny = jedyny_najwiekszy(obwody);
    int ponad = 0;
    std::int64_t od = INT64_MAX, do_ = 0;
    for (std::size_t g = 0; g < obwody.size(); ++g) {
        const int wieksze = r.wieksze[g] + (g == jedyny ? 1 : 0);
        ponad += std::max(0, wieksze - r.limit);
        od = std::min(od, r.obwody[g] + obwody[g]);
        do_ = std::max(do_, r.obwody[g] + obwody[g]);
    }
    return {ponad, do_ - od};
}

void dodaj(Rownowaga& r, const std::vector<int>& obwody)
{
    const std::size_t jedyny = jedyny_najwiekszy(obwody);
    for (std::size_t g = 0; g < obwody.size(); ++g) {
        r.obwody[g] += obwody[g];
        r.wieksze[g] += g == jedyny ? 1 : 0;
    }
}

class Dobor {
public:
    Dobor(const std::vector<Trojkat>& pula, const UstawieniaArkusza& u, int zadan, bool powtarzaj)
        : pula_(pula),
          u_(u),
          grupy_(static_cast<std::size_t>(u.grupy)),
          uzyty_(pula_.size(), false),
          // Reused across groups (never within one) only when the pool is short.
          wolno_powtarzac_(powtarzaj
                           || pula_.size() < static_cast<std::size_t>(zadan) * static_cast<std::size_t>(u.grupy))
    {
        rownowaga_.obwody.assign(grupy_.size(), 0);
        rownowaga_.wieksze.assign(grupy_.size(), 0);
        // A fair share and a fifth of the tasks more: 70 % with two groups, 45 % with four.
        const int g = u.grupy;
        rownowaga_.limit = std::max((zadan + g - 1) / g, zadan * (5 + g) / (5 * g));
    }

    // The triangles of a task, one a group (indices into the pool); false when none fit even with no rule.
    bool pozycja(const Plan& plan, const std::vector<std::size_t>& kotwice, std::vector<std::size_t>& wynik)
    {
        plan_ = plan;
        dane_.assign(pula_.size(), std::string());
        znane_dane_.assign(pula_.size(), false);
        for (const Etap& etap : KOLEJNE) {
            // Anchors not yet on the sheet first; the others only where reuse is allowed.
            for (int runda = 0; runda < (wolno_powtarzac_ ? 2 : 1); ++runda) {
                for (const std::size_t kotwica : kotwice) {
                    if (uzyty_[kotwica] != (runda == 1) || !mozliwy(kotwica))
                        continue;
                    if (z_kotwica(etap, kotwica, wynik)) {
                        zapamietaj(wynik);
                        return true;
                    }
                }
            }
        }
        return false;
    }

    bool forma(std::size_t i) const
    {
        const Miary& m = pula_[i].m;
        return calkowite_odpowiedzi(plan_.rodzaj, m, bok_zadania(plan_.rodzaj, m, plan_.wariant.bok, u_.poziom));
    }

    const Trojkat& trojkat(std::size_t i) const { return pula_[i]; }
    const Rownowaga& rownowaga() const { return rownowaga_; }

private:
    bool mozliwy(std::size_t c) const
    {
        return nadaje_sie(pula_[c], plan_, u_.poziom) && (wolno_powtarzac_ || !uzyty_[c])
            && zadania_.count(dane(c)) == 0;
    }
    // The same triangle's task is asked of again and again under one plan:
    // made once a plan.
    const std::string& dane(std::size_t c) const
    {
        if (!znane_dane_[c]) {
            dane_[c] = dane_zadania(zadanie_planu(pula_[c], plan_, u_.poziom));
            znane_dane_[c] = true;
        }
        return dane_[c];
    }

    // Smaller triangles first: the band below the anchor, then the one above.
    bool z_kotwica(const Etap& etap, std::size_t kotwica, std::vector<std::size_t>& wynik)
    {
        const std::int64_t obwod = pula_[kotwica].m.obwod;
        if (!(etap.zasady & OBWOD))
            return dobierz(etap.zasady, kotwica, 0, INT32_MAX, wynik);
        const std::int64_t ponizej = (obwod * etap.mianownik + etap.licznik - 1) / etap.licznik;
        const std::int64_t powyzej = obwod * etap.licznik / etap.mianownik;
        return dobierz(etap.zasady, kotwica, static_cast<int>(ponizej), static_cast<int>(obwod), wynik)
            || dobierz(etap.zasady, kotwica, static_cast<int>(obwod), static_cast<int>(powyzej), wynik);
    }

    // The candidates for a task beside its anchor: within the band, allowed
    // by the rules, each giving a task of its own.
    std::vector<std::size_t> kandydaci(unsigned zasady, std::size_t kotwica, int od, int do_) const
    {
        const Trojkat& k = pula_[kotwica];
        const bool forma_kotwicy = forma(kotwica);
        std::vector<std::size_t> wynik = {kotwica};
        std::set<std::string> dane_kandydatow = {dane(kotwica)};
        for (std::size_t c = 0; c < pula_.size() && wynik.size() < 64; ++c) {
            const Trojkat& t = pula_[c];
            if (t.m.obwod > do_)
                break;  // the pool goes by perimeter
            if (c == kotwica || t.m.obwod < od || !mozliwy(c))
                continue;
            if (((zasady & KLASA) && t.klasa != k.klasa) || ((zasady & FORMA) && forma(c) != forma_kotwicy))
                continue;
            if (dane_kandydatow.insert(dane(c)).second)
                wynik.push_back(c);
        }
        // Triangles not yet on the sheet first.
        std::stable_partition(wynik.begin() + 1, wynik.end(), [&](std::size_t c) { return !uzyty_[c]; });
        return wynik;
    }

    // One triangle a group among those the rules allow with the anchor, by
    // augmenting paths (each group's own earlier triangles excluded).
    bool dobierz(unsigned zasady, std::size_t kotwica, int od, int do_, std::vector<std::size_t>& wynik)
    {
        const std::vector<std::size_t> k = kandydaci(zasady, kotwica, od, do_);
        if (k.size() < grupy_.size())
            return false;
        std::vector<int> wlasciciel(k.size(), -1);
        std::vector<std::size_t> przydzial(grupy_.size());
        std::vector<bool> odwiedzony;
        const std::function<bool(std::size_t)> probuj = [&](std::size_t g) {
            for (std::size_t j = 0; j < k.size(); ++j) {
                if (odwiedzony[j] || grupy_[g].count(k[j]) > 0 || !wolna_wartosc(g, k[j]))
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
            odwiedzony.assign(k.size(), false);
            if (!probuj(g))
                return false;
        }
        wynik.clear();
        for (std::size_t g = 0; g < grupy_.size(); ++g)
            wynik.push_back(k[przydzial[g]]);
        rozdziel(wynik);
        return true;
    }

    // The task's triangles among the groups so that they stay equal in work:
    // of the orders each group may take, the one that leaves them nearest.
    void rozdziel(std::vector<std::size_t>& wynik) const
    {
        std::vector<std::size_t> kolejnosc = wynik;
        std::sort(kolejnosc.begin(), kolejnosc.end());
        std::pair<int, std::int64_t> najlepszy = {INT_MAX, INT64_MAX};
        do {
            bool wolno = true;
            std::vector<int> obwody;
            for (std::size_t g = 0; g < kolejnosc.size(); ++g) {
                wolno = wolno && grupy_[g].count(kolejnosc[g]) == 0 && wolna_wartosc(g, kolejnosc[g]);
                obwody.push_back(pula_[kolejnosc[g]].m.obwod);
            }
            if (!wolno)
                continue;
            const auto k = koszt(rownowaga_, obwody);
            if (k < najlepszy) {
                najlepszy = k;
                wynik = kolejnosc;
            }
        } while (std::next_permutation(kolejnosc.begin(), kolejnosc.end()));
    }

    // A dopasowanie's triangles in one group have values of their own: else two would match one value.
    bool wolna_wartosc(std::size_t g, std::size_t c) const
    {
        if (plan_.rodzaj != RodzajZadania::dopasowanie)
            return true;
        const auto w = wartosci_.find({plan_.zadanie, g});
        return w == wartosci_.end() || w->second.count(wartosc_dopasowania(pula_[c].m, plan_.wariant.bok)) == 0;
    }

    void zapamietaj(const std::vector<std::size_t>& wynik)
    {
        std::vector<int> obwody;
        for (std::size_t g = 0; g < wynik.size(); ++g) {
            if (plan_.rodzaj == RodzajZadania::dopasowanie)
                wartosci_[{plan_.zadanie, g}].insert(wartosc_dopasowania(pula_[wynik[g]].m, plan_.wariant.bok));
            grupy_[g].insert(wynik[g]);
            uzyty_[wynik[g]] = true;
            zadania_.insert(dane(wynik[g]));
            obwody.push_back(pula_[wynik[g]].m.obwod);
        }
        dodaj(rownowaga_, obwody);
    }

    const std::vector<Trojkat>& pula_;
    const UstawieniaArkusza& u_;
    std::vector<std::set<std::size_t>> grupy_;
    std::vector<bool> uzyty_;
    bool wolno_powtarzac_;
    std::set<std::string> zadania_;          // the tasks on the sheet, by what a pupil is given
    mutable std::vector<std::string> dane_;  // dane(c) under plan_, where znane_dane_[c]
    mutable std::vector<bool> znane_dane_;
    std::map<std::pair<std::size_t, std::size_t>, std::set<std::string>>
        wartosci_;  // (task, group): dopasowanie's values
    Rownowaga rownowaga_;
    Plan plan_;
};

// "zadaniu 3", "zadaniach 2, 5"
std::string zadania_tekst(const std::vector<int>& pozycje)
{
    std::string numery;
    for (std::size_t i = 0; i < pozycje.size(); ++i)
        numery += (i == 0 ? "" : ", ") + std::to_string(pozycje[i]);
    return wstaw(trn("zadaniu %s", "zadaniach %s", pozycje.size()), {numery});
}

}  // namespace

Wariant wylosuj_wariant(RodzajZadania rodzaj, Losowanie& los)
{
    Wariant w;
    if (rodzaj == RodzajZadania::wysokosc_z_pola)
        w.bok = static_cast<char>('b' + los.ponizej(2));
    else if (rodzaj == RodzajZadania::podstawa_z_pola)
        w.bok = static_cast<char>('a' + los.ponizej(3));
    else if (rodzaj == RodzajZadania::rownoleglobok || rodzaj == RodzajZadania::pitagoras)
        w.nad = 1 + los.ponizej(2);
    else if (rodzaj == RodzajZadania::dopasowanie)
        w.bok = "LPh"[los.ponizej(3)];
    if (rodzaj == RodzajZadania::pitagoras)
        w.pytany = los.ponizej(3);
    return w;
}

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

// The pool: the distinct triangles whose longest side is in the level's band.
std::vector<Trojkat> pula_arkusza(const Katalog& katalog, const UstawieniaArkusza& ustawienia)
{
    const auto [od, do_] = boki_poziomu(ustawienia.poziom);
    std::vector<Trojkat> pula;
    for (const int numer : rozne_trojkaty(katalog, ustawienia.numery)) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        const int najdluzszy = std::max({m.bok_a, m.bok_b, m.bok_c});
        if (najdluzszy >= od && najdluzszy <= do_)
            pula.push_back({numer, m, klasa(m)});
    }
    return pula;
}

// "poziom 2 i filtry", or the filters alone with no level's band.
std::string zrodlo(const UstawieniaArkusza& u, bool po_polsku)
{
    if (po_polsku)
        return u.poziom == 0 ? "wybrane filtry zostawiają"
                             : "poziom " + std::to_string(u.poziom) + " i wybrane filtry zostawiają";
    return u.poziom == 0 ? std::string(tr("filtry")) : wstaw(tr("poziom %s i filtry"), {std::to_string(u.poziom)});
}

// The kinds of the sheet's tasks in turn: the asked ones, else every kind of one triangle.
std::vector<RodzajZadania> rodzaje_po_kolei(const UstawieniaArkusza& u)
{
    std::vector<RodzajZadania> rodzaje = u.rodzaje;
    if (rodzaje.empty()) {
        for (int r = 0; r < RODZAJOW_ZADAN; ++r)
            rodzaje.push_back(static_cast<RodzajZadania>(r));
    }
    return rodzaje;
}

// The triangles a group's tasks take: one a task, a dopasowanie's three.
int trojkatow_w_grupie(const UstawieniaArkusza& u)
{
    const std::vector<RodzajZadania> rodzaje = rodzaje_po_kolei(u);
    int wynik = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(u.liczba); ++i)
        wynik += rodzaje[i % rodzaje.size()] == RodzajZadania::dopasowanie ? TROJKATOW_DOPASOWANIA : 1;
    return wynik;
}

// The page's words for too few triangles in another language than Polish
// (whose words below need no catalogue).
std::string za_malo_w_jezyku(const UstawieniaArkusza& u, std::size_t w_puli, int potrzebne)
{
    const Jezyk j = u.jezyk;
    const auto ile = [](std::int64_t n) { return static_cast<unsigned long long>(n); };
    const std::string zostawiaja = u.poziom == 0
        ? std::string(tr_w(j, "wybrane filtry zostawiają"))
        : wstaw(tr_w(j, "poziom %s i wybrane filtry zostawiają"), {std::to_string(u.poziom)});
    return wstaw(tr_w(j,
                      "Za mało trójkątów na arkusz: %s %s, a arkusz potrzebuje %s (%s w grupie, %s). %s albo mniej "
                      "zadań lub grup."),
                 {zostawiaja, liczebnik_w(j, w_puli, "%s różny trójkąt", "%s różne trójkąty", "%s różnych trójkątów"),
                  liczebnik_w(j, ile(potrzebne), "%s trójkąta", "%s trójkątów", "%s trójkątów"),
                  liczebnik_w(j, ile(u.liczba), "%s zadanie", "%s zadania", "%s zadań"),
                  liczebnik_w(j, ile(u.grupy), "%s grupa", "%s grupy", "%s grup"),
                  u.poziom != 0 ? tr_w(j, "Poluzuj filtry, wybierz inny poziom") : tr_w(j, "Poluzuj filtry")});
}

// Within a group every triangle once, at one task every group its own: the
// refusal in the command line's letters and in the page's words.
void sprawdz_pule(const UstawieniaArkusza& u, std::size_t w_puli)
{
    const int potrzebne = std::max(trojkatow_w_grupie(u), u.grupy);
    const auto n = static_cast<std::int64_t>(w_puli);
    if (n >= potrzebne)
        return;
    const std::string po_polsku = u.jezyk != Jezyk::pl ? za_malo_w_jezyku(u, w_puli, potrzebne)
                                                       : "Za mało trójkątów na arkusz: " + zrodlo(u, true) + " "
            + z_liczebnikiem(n, "różny trójkąt", "różne trójkąty", "różnych trójkątów") + ", a arkusz potrzebuje "
            + z_liczebnikiem(potrzebne, "trójkąta", "trójkątów", "trójkątów") + " ("
            + z_liczebnikiem(u.liczba, "zadanie", "zadania", "zadań") + " w grupie, "
            + z_liczebnikiem(u.grupy, "grupa", "grupy", "grup") + ")."
            + (u.poziom != 0 ? " Poluzuj filtry, wybierz inny poziom" : " Poluzuj filtry")
            + " albo mniej zadań lub grup.";
    zle_argumenty(
        wstaw(tr("Za malo trojkatow na arkusz (%s) - zostalo: %s, potrzeba: %s (%s w grupie, %s)"),
              {zrodlo(u, false), liczebnik(w_puli, "%s trojkat", "%s trojkaty", "%s trojkatow"),
               liczebnik(static_cast<unsigned long long>(potrzebne), "%s trojkat", "%s trojkaty", "%s trojkatow"),
               liczebnik(static_cast<unsigned long long>(u.liczba), "%s zadanie", "%s zadania", "%s zadan"),
               liczebnik(static_cast<unsigned long long>(u.grupy), "%s grupa", "%s grupy", "%s grup")}),
        po_polsku, Wskazowka::brak);
}

// The kinds of the sheet's tasks in turn, and what each asks, drawn once a task.
std::vector<Plan> plany(const UstawieniaArkusza& u, Losowanie& los)
{
    const std::vector<RodzajZadania> rodzaje = rodzaje_po_kolei(u);
    std::vector<Plan> wynik(static_cast<std::size_t>(u.liczba));
    for (std::size_t i = 0; i < wynik.size(); ++i) {
        const RodzajZadania rodzaj = rodzaje[i % rodzaje.size()];
        wynik[i].rodzaj = rodzaj;
        wynik[i].wariant = wylosuj_wariant(rodzaj, los);
        wynik[i].zadanie = i;
        // Level 1's few whole heights hb would leave no matching of three: its areas instead.
        if (rodzaj == RodzajZadania::dopasowanie && u.poziom == 1 && wynik[i].wariant.bok == 'h')
            wynik[i].wariant.bok = 'P';
    }
    return wynik;
}

// A plan for each triangle the tasks take: a dopasowanie's once for each of its triangles.
std::vector<Plan> sloty(const std::vector<Plan>& p)
{
    std::vector<Plan> wynik;
    for (const Plan& x : p)
        wynik.insert(wynik.end(), x.rodzaj == RodzajZadania::dopasowanie ? TROJKATOW_DOPASOWANIA : 1, x);
    return wynik;
}

// The anchors of the tasks: the smallest triangles, twice as many as the
// sheet's tasks, in the seed's order; then, for a task none of them can
// serve, the rest of the pool from the smallest.
std::vector<std::size_t> kotwice(std::size_t w_puli, const UstawieniaArkusza& u, Losowanie& los)
{
    const std::size_t wszystkich = static_cast<std::size_t>(u.liczba) * static_cast<std::size_t>(u.grupy);
    const std::size_t losowanych = std::min(w_puli, 2 * wszystkich);
    std::vector<std::size_t> wynik(w_puli);
    std::iota(wynik.begin(), wynik.end(), std::size_t{0});
    for (std::size_t i = losowanych; i > 1; --i)
        std::swap(wynik[i - 1], wynik[static_cast<std::size_t>(los.ponizej(static_cast<int>(i)))]);
    return wynik;
}

// Why no sheet: the kind of task the pool could not serve, how many
// different tasks of it the pool gives, and what to change.
std::string nie_ma_zadan(const std::vector<Trojkat>& pula, const UstawieniaArkusza& u, const std::vector<Plan>& p,
                         const Plan& brak)
{
    std::set<std::string> rozne;
    for (const Trojkat& t : pula) {
        if (nadaje_sie(t, brak, u.poziom))
            rozne.insert(dane_zadania(zadanie_planu(t, brak, u.poziom)));
    }
    const auto slotow = std::count_if(p.begin(), p.end(), [&](const Plan& x) { return x.rodzaj == brak.rodzaj; });
    const bool trzy = brak.rodzaj == RodzajZadania::dopasowanie;
    const auto zadan = trzy ? slotow / TROJKATOW_DOPASOWANIA : slotow;
    const bool wysokosc = brak.rodzaj == RodzajZadania::wysokosci || brak.rodzaj == RodzajZadania::wysokosc_z_pola;
    const char* const warunek = u.poziom == 1 && wysokosc ? tr(" z calkowitymi odpowiedziami")
        : brak.rodzaj == RodzajZadania::trapez            ? tr(" (trapez z trojkata o b rozne od c)")
                                                          : "";
    return wstaw(tr("Za malo trojkatow do zadan %s%s (%s) - roznych zadan: %s, potrzeba: %s (%s%s x %s); zmien "
                    "%sfiltry, rodzaje zadan albo liczbe zadan lub grup"),
                 {nazwa_rodzaju(brak.rodzaj), warunek, zrodlo(u, false), std::to_string(rozne.size()),
                  std::to_string(slotow * u.grupy),
                  liczebnik(static_cast<unsigned long long>(zadan), "%s zadanie", "%s zadania", "%s zadan"),
                  trzy ? tr(" po 3 trojkaty") : "",
                  liczebnik(static_cast<unsigned long long>(u.grupy), "%s grupa", "%s grupy", "%s grup"),
                  u.poziom == 1 ? tr("poziom na 2, ") : ""});
}

// The tasks with the fewest triangles to serve them choose first, before the
// others take those triangles; then each task its groups' triangles.
// Returns the plan no triangles could be found for, or nullptr.
const Plan* dobierz_wszystkie(Dobor& wybor, const std::vector<Trojkat>& pula, const UstawieniaArkusza& u,
                              const std::vector<Plan>& p, const std::vector<std::size_t>& k,
                              std::vector<std::vector<std::size_t>>& pozycje)
{
    std::vector<std::size_t> kolejnosc(p.size());
    std::vector<std::size_t> mozliwych(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        kolejnosc[i] = i;
        mozliwych[i] = static_cast<std::size_t>(
            std::count_if(pula.begin(), pula.end(), [&](const Trojkat& t) { return nadaje_sie(t, p[i], u.poziom); }));
    }
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [&](std::size_t x, std::size_t y) { return mozliwych[x] < mozliwych[y]; });
    for (const std::size_t i : kolejnosc) {
        if (!wybor.pozycja(p[i], k, pozycje[i]))
            return &p[i];
    }
    return nullptr;
}

// Which rule each task broke, and the sheet's equal work, for the line on standard error.
std::string uwaga(const Dobor& wybor, const std::vector<Plan>& p, const std::vector<std::vector<std::size_t>>& pozycje,
                  int poziom)
{
    const char* const OPISY[] = {N_("rozne rodzaje trojkatow w %s"), N_("obwody rozne ponad 1,5 raza w %s"),
                                 N_("odpowiedzi calkowite obok ulamkow w %s")};
    std::vector<int> zlamane[3];
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::set<int> klasy, formy;
        int najmniejszy = INT32_MAX, najwiekszy = 0;
        for (const std::size_t c : pozycje[i]) {
            const Trojkat& t = wybor.trojkat(c);
            klasy.insert(t.klasa);
            formy.insert(
                calkowite_odpowiedzi(p[i].rodzaj, t.m, bok_zadania(p[i].rodzaj, t.m, p[i].wariant.bok, poziom)));
            najmniejszy = std::min(najmniejszy, t.m.obwod);
            najwiekszy = std::max(najwiekszy, t.m.obwod);
        }
        const bool zlamana[3] = {klasy.size() > 1, !podobne_obwody(najmniejszy, najwiekszy), formy.size() > 1};
        const int numer = static_cast<int>(p[i].zadanie) + 1;
        for (int r = 0; r < 3; ++r) {
            if (zlamana[r] && (zlamane[r].empty() || zlamane[r].back() != numer))
                zlamane[r].push_back(numer);
        }
    }
    std::string wynik;
    for (int r = 0; r < 3; ++r) {
        if (!zlamane[r].empty())
            wynik += std::string(wynik.empty() ? "" : "; ") + wstaw(tr(OPISY[r]), {zadania_tekst(zlamane[r])});
    }
    const Rownowaga& r = wybor.rownowaga();
    const auto [od, do_] = std::minmax_element(r.obwody.begin(), r.obwody.end());
    if (10 * *do_ > 11 * *od)
        wynik += std::string(wynik.empty() ? "" : "; ") + tr("sumy obwodow grup rozne ponad 10 %");
    if (*std::max_element(r.wieksze.begin(), r.wieksze.end()) > r.limit)
        wynik += std::string(wynik.empty() ? "" : "; ") + tr("wiekszy trojkat zadania za czesto w jednej grupie");
    return wynik.empty() ? "" : wstaw(tr("Za malo trojkatow na rownolegle grupy: %s"), {wynik});
}

// The task of group g at plan i from its triangles (the slots of s that are task i's).
Zadanie zadanie_grupy(const UstawieniaArkusza& u, const Dobor& wybor, const Plan& plan, const std::vector<Plan>& s,
                      const std::vector<std::vector<std::size_t>>& pozycje, std::size_t g, Losowanie& los)
{
    std::vector<TrojkatZadania> trojkaty;
    for (std::size_t j = 0; j < s.size(); ++j) {
        if (s[j].zadanie == plan.zadanie)
            trojkaty.push_back({wybor.trojkat(pozycje[j][g]).numer, wybor.trojkat(pozycje[j][g]).m});
    }
    const TrojkatZadania& t = trojkaty.front();
    if (plan.rodzaj == RodzajZadania::dopasowanie)
        return dopasowanie(trojkaty, plan.wariant.bok, los, u.jezyk);
    if (plan.rodzaj == RodzajZadania::prawda_falsz) {
        const unsigned prawdziwe = wylosuj_prawdziwe(los);
        return prawda_falsz(t.numer, t.m, prawdziwe, los, u.jezyk);
    }
    Wariant w = plan.wariant;
    w.bok = bok_zadania(plan.rodzaj, t.m, w.bok, u.poziom);
    // A real trapezoid: the upper base from a quarter to a half of the lower one.
    if (plan.rodzaj == RodzajZadania::trapez) {
        const int od = (t.m.bok_a + 2) / 3;
        w.gorna = od + los.ponizej(t.m.bok_a - od + 1);
    }
    Zadanie z = zadanie(plan.rodzaj, t.numer, t.m, w, u.jezyk);
    if (u.zamkniete)
        zamknij(z, los);
    return z;
}

// The sheet of the plans p, whose triangles the slots s chose.
Arkusz zlozony(const UstawieniaArkusza& u, const Dobor& wybor, const std::vector<Plan>& p, const std::vector<Plan>& s,
               const std::vector<std::vector<std::size_t>>& pozycje, Losowanie& los)
{
    Arkusz wynik;
    // The default title in the sheet's language; one typed stays as typed.
    wynik.tytul = u.tytul == UstawieniaArkusza{}.tytul ? tr_w(u.jezyk, "Trójkąty") : u.tytul;
    wynik.jezyk = u.jezyk;
    wynik.ziarno = u.ziarno;
    wynik.skala_mm = u.skala_mm;
    wynik.zamkniete = u.zamkniete;
    wynik.polecenie = u.polecenie;
    wynik.uczniowie = u.uczniowie;
    for (int g = 0; g < u.grupy; ++g) {
        Grupa grupa;
        grupa.litera = static_cast<char>('A' + g);
        wynik.grupy.push_back(grupa);
    }
    for (const Plan& plan : p) {
        for (std::size_t g = 0; g < wynik.grupy.size(); ++g)
            wynik.grupy[g].zadania.push_back(zadanie_grupy(u, wybor, plan, s, pozycje, g, los));
    }
    // Nothing is parallel on a sheet of one group.
    if (u.grupy > 1)
        wynik.uwaga = uwaga(wybor, s, pozycje, u.poziom);
    return wynik;
}

// The refusal of a sheet for what was asked: status 2, no help to look at.
[[noreturn]] void odmowa(const std::string& linia)
{
    throw Blad{KOD_ARGUMENTOW, linia};
}

// The teacher's own triangles, in order: each must serve its task, and no
// task may come twice; else a Blad that says which cannot and why.
Arkusz z_wybranych(const Katalog& katalog, const UstawieniaArkusza& u)
{
    const std::size_t grup = static_cast<std::size_t>(u.grupy);
    const int w_grupie = trojkatow_w_grupie(u);
    if (u.wybrane.size() != static_cast<std::size_t>(w_grupie) * grup)
        odmowa(wstaw(w_grupie != u.liczba ? tr("Opcja --numery podaje %s, a arkusz potrzebuje %s (%s x %s): po jednym "
                                               "na zadanie kazdej grupy, trzy na dopasowanie")
                                          : tr("Opcja --numery podaje %s, a arkusz potrzebuje %s (%s x %s): po jednym "
                                               "na zadanie kazdej grupy"),
                     {liczebnik(u.wybrane.size(), "%s trojkat", "%s trojkaty", "%s trojkatow"),
                      std::to_string(w_grupie * u.grupy), std::to_string(w_grupie),
                      liczebnik(static_cast<unsigned long long>(u.grupy), "%s grupa", "%s grupy", "%s grup")}));
    std::vector<Trojkat> pula;
    for (const int numer : u.wybrane) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        // One triangle under two numbers would be one triangle twice on the sheet.
        for (const Trojkat& t : pula) {
            if (rozne_trojkaty(katalog, {t.numer, numer}).size() == 1)
                odmowa(wstaw(tr("Trojkaty nr %s i %s maja te same boki: to jeden trojkat; podaj inny numer"),
                             {std::to_string(t.numer), std::to_string(numer)}));
        }
        pula.push_back({numer, m, klasa(m)});
    }
    Losowanie los(static_cast<std::uint64_t>(u.ziarno));
    const std::vector<Plan> p = plany(u, los);
    const std::vector<Plan> s = sloty(p);
    std::set<std::string> zadania;
    std::map<std::pair<std::size_t, std::size_t>, std::set<std::string>> wartosci;
    std::vector<std::vector<std::size_t>> pozycje(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (std::size_t g = 0; g < grup; ++g) {
            const std::size_t k = i * grup + g;
            const Trojkat& t = pula[k];
            const std::vector<std::string> gdzie = {std::to_string(t.numer), std::to_string(s[i].zadanie + 1),
                                                    std::string(1, static_cast<char>('A' + g)),
                                                    nazwa_rodzaju(s[i].rodzaj)};
            if (!nadaje_sie(t, s[i], u.poziom))
                odmowa(wstaw(s[i].rodzaj == RodzajZadania::trapez && t.m.bok_b == t.m.bok_c
                                 ? tr("Trojkat nr %s (zadanie %s grupy %s, %s) nie da trapezu roznoramiennego: b = c; "
                                      "podaj inny numer")
                                 : tr("Trojkat nr %s (zadanie %s grupy %s, %s) nie da calkowitych odpowiedzi poziomu "
                                      "1; podaj inny numer albo inny poziom"),
                             {gdzie[0], gdzie[1], gdzie[2], gdzie[3]}));
            if (!zadania.insert(dane_zadania(zadanie_planu(t, s[i], u.poziom))).second)
                odmowa(wstaw(tr("Trojkat nr %s (zadanie %s grupy %s, %s) daje zadanie, ktore juz jest na arkuszu; "
                                "podaj inny numer"),
                             {gdzie[0], gdzie[1], gdzie[2], gdzie[3]}));
            if (s[i].rodzaj == RodzajZadania::dopasowanie
                && !wartosci[{s[i].zadanie, g}].insert(wartosc_dopasowania(t.m, s[i].wariant.bok)).second)
                odmowa(wstaw(tr("Trojkat nr %s (zadanie %s grupy %s, %s) ma te sama wartosc co inny trojkat tego "
                                "dopasowania; podaj inny numer"),
                             {gdzie[0], gdzie[1], gdzie[2], gdzie[3]}));
            pozycje[i].push_back(k);
        }
    }
    Dobor wybor(pula, u, w_grupie, true);
    Arkusz arkusz = zlozony(u, wybor, p, s, pozycje, los);
    arkusz.uwaga.clear();  // the teacher chose the groups' triangles: no rule to name
    return arkusz;
}

}  // namespace

void sprawdz_liczbe_trojkatow(const Katalog& katalog, const UstawieniaArkusza& ustawienia)
{
    sprawdz_pule(ustawienia, pula_arkusza(katalog, ustawienia).size());
}

Arkusz uloz_arkusz(const Katalog& katalog, const UstawieniaArkusza& ustawienia)
{
    if (!ustawienia.wybrane.empty())
        return z_wybranych(katalog, ustawienia);
    std::vector<Trojkat> pula = pula_arkusza(katalog, ustawienia);
    sprawdz_pule(ustawienia, pula.size());
    std::stable_sort(pula.begin(), pula.end(),
                     [](const Trojkat& x, const Trojkat& y) { return x.m.obwod < y.m.obwod; });
    Losowanie los(static_cast<std::uint64_t>(ustawienia.ziarno));
    std::vector<std::size_t> k = kotwice(pula.size(), ustawienia, los);
    const std::vector<Plan> p = plany(ustawienia, los);
    const std::vector<Plan> s = sloty(p);
    // Choices made earlier can leave a later task no triangle: then the
    // anchors are drawn again, and only after that the sheet refused.
    for (int proba = 0;; ++proba) {
        // The later tries let triangles serve other groups at other tasks.
        Dobor wybor(pula, ustawienia, static_cast<int>(s.size()), proba >= PROB / 2);
        std::vector<std::vector<std::size_t>> pozycje(s.size());
        const Plan* bez = dobierz_wszystkie(wybor, pula, ustawienia, s, k, pozycje);
        if (bez == nullptr)
            return zlozony(ustawienia, wybor, p, s, pozycje, los);
        if (proba + 1 == PROB)
            odmowa(nie_ma_zadan(pula, ustawienia, s, *bez));
        k = kotwice(pula.size(), ustawienia, los);
    }
}
