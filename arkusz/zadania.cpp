// The tasks of a worksheet: kinds, the seed's choice of triangles, the answers
// and the short solutions, all from the catalogue's own measures.
#include "arkusz/arkusz.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <set>
#include <tuple>

namespace {

struct OpisRodzaju {
    RodzajZadania rodzaj;
    const char* nazwa;     // as typed in --zadania
    const char* pytanie;   // the task's question
    const char* w_kluczu;  // how the key names the task
    const char* etykieta;  // its checkbox on the web page's form
};

const std::array<OpisRodzaju, RODZAJOW_ZADAN> RODZAJE = {{
    {RodzajZadania::boki, "boki", "Oblicz długości boków b i c trójkąta ABC.", "Boki trójkąta",
     "boki b i c (twierdzenie Pitagorasa)"},
    {RodzajZadania::obwod, "obwod", "Oblicz obwód L trójkąta ABC.", "Obwód trójkąta", "obwód"},
    {RodzajZadania::pole, "pole", "Oblicz pole P trójkąta ABC.", "Pole trójkąta", "pole"},
    {RodzajZadania::wysokosci, "wysokosci", "Oblicz wysokości hb i hc trójkąta ABC.", "Wysokości trójkąta",
     "wysokości hb i hc"},
    {RodzajZadania::trapez, "trapez", "Oblicz pole P i obwód L trapezu ABCD.", "Trapez", "trapez: pole i obwód"},
    {RodzajZadania::rownoleglobok, "rownoleglobok", "Oblicz pole P i obwód L równoległoboku ABCD.", "Równoległobok",
     "równoległobok: pole i obwód"},
}};

const OpisRodzaju& opis(RodzajZadania rodzaj)
{
    return RODZAJE[static_cast<std::size_t>(rodzaj)];
}

std::string t(std::int64_t n)
{
    return std::to_string(n);
}

std::string kwadrat(std::int64_t n)
{
    return t(n) + "²";
}

// "b = √(a1² + ha²) = √(5² + 12²) = √169 = 13"
std::string pitagoras(const char* bok, const char* przyprostokatna, int x, int ha, int wynik)
{
    return std::string(bok) + " = √(" + przyprostokatna + "² + ha²) = √(" + kwadrat(x) + " + " + kwadrat(ha) + ") = √"
        + t(std::int64_t{x} * x + std::int64_t{ha} * ha) + " = " + t(wynik);
}

Odpowiedz odpowiedz(const char* nazwa, std::int64_t wartosc)
{
    return {nazwa, t(wartosc)};
}

}  // namespace

const char* nazwa_rodzaju(RodzajZadania rodzaj)
{
    return opis(rodzaj).nazwa;
}

const char* etykieta_rodzaju(RodzajZadania rodzaj)
{
    return opis(rodzaj).etykieta;
}

std::string czytaj_rodzaje(const std::string& lista, std::vector<RodzajZadania>& rodzaje)
{
    std::vector<RodzajZadania> wynik;
    std::size_t p = 0;
    while (p <= lista.size()) {
        const std::size_t przecinek = std::min(lista.find(',', p), lista.size());
        const std::string nazwa = lista.substr(p, przecinek - p);
        const auto* znany =
            std::find_if(RODZAJE.begin(), RODZAJE.end(), [&](const OpisRodzaju& o) { return nazwa == o.nazwa; });
        if (znany == RODZAJE.end()) {
            std::string znane;
            for (const OpisRodzaju& o : RODZAJE)
                znane += std::string(znane.empty() ? "" : ", ") + o.nazwa;
            return "Nieznany rodzaj zadania \"" + nazwa + "\" (" + znane + ")";
        }
        wynik.push_back(znany->rodzaj);
        p = przecinek + 1;
    }
    rodzaje = wynik;
    return "";
}

std::uint64_t Losowanie::nastepna()
{
    stan_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = stan_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

int Losowanie::ponizej(int n)
{
    // Draws past the last whole multiple of n are thrown back: no value favoured.
    const auto zakres = static_cast<std::uint64_t>(n);
    const std::uint64_t granica =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % zakres;
    std::uint64_t x = nastepna();
    while (x >= granica)
        x = nastepna();
    return static_cast<int>(x % zakres);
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

Zadanie zadanie(RodzajZadania rodzaj, int numer, const Miary& m, int gorna, int nad)
{
    Zadanie z;
    z.rodzaj = rodzaj;
    z.numer = numer;
    z.m = m;
    z.gorna = gorna;
    z.nad = nad;
    z.pytanie = opis(rodzaj).pytanie;
    const std::int64_t a = m.bok_a, b = m.bok_b, c = m.bok_c, ha = m.wys_ha;
    switch (rodzaj) {
    case RodzajZadania::boki:
        z.odpowiedzi = {odpowiedz("b", b), odpowiedz("c", c)};
        z.rozwiazanie = {pitagoras("b", "a1", m.bok_a1, m.wys_ha, m.bok_b),
                         pitagoras("c", "a2", m.bok_a2, m.wys_ha, m.bok_c)};
        break;
    case RodzajZadania::obwod:
        z.odpowiedzi = {odpowiedz("L", m.obwod)};
        z.rozwiazanie = {pitagoras("b", "a1", m.bok_a1, m.wys_ha, m.bok_b),
                         pitagoras("c", "a2", m.bok_a2, m.wys_ha, m.bok_c),
                         "L = a1 + a2 + b + c = " + t(m.bok_a1) + " + " + t(m.bok_a2) + " + " + t(b) + " + " + t(c)
                             + " = " + t(m.obwod)};
        break;
    case RodzajZadania::pole:
        z.odpowiedzi = {{"P", pole_dokladnie(m)}};
        z.rozwiazanie = {"P = a · ha / 2 = " + t(a) + " · " + t(ha) + " / 2 = " + pole_dokladnie(m)};
        break;
    case RodzajZadania::wysokosci: {
        // Twice the area from the whole product: the truncated half would give a wrong sum.
        const std::string dwa_p = t(a * ha);
        z.odpowiedzi = {{"hb", ulamek_tekst(m.hb)}, {"hc", ulamek_tekst(m.hc)}};
        z.rozwiazanie = {"2P = a · ha = " + t(a) + " · " + t(ha) + " = " + dwa_p,
                         "hb = 2P / b = " + dwa_p + " / " + t(b) + " = " + ulamek_tekst(m.hb),
                         "hc = 2P / c = " + dwa_p + " / " + t(c) + " = " + ulamek_tekst(m.hc)};
        break;
    }
    case RodzajZadania::trapez: {
        // The scalene trapezoid of the save: lower base g + a, legs b and c.
        const std::int64_t g = gorna, dolna = g + a;
        const std::int64_t pole = (dolna + g) * ha / 2, obwod = dolna + g + b + c;
        z.odpowiedzi = {odpowiedz("P", pole), odpowiedz("L", obwod)};
        z.rozwiazanie = {"P = (a + b) · h / 2 = (" + t(dolna) + " + " + t(g) + ") · " + t(ha) + " / 2 = " + t(pole),
                         "L = a + b + c + d = " + t(dolna) + " + " + t(g) + " + " + t(b) + " + " + t(c) + " = "
                             + t(obwod)};
        break;
    }
    case RodzajZadania::rownoleglobok: {
        // Two copies of the right triangle over a1 (or a2) joined along ha.
        const std::int64_t bok = nad == 1 ? m.bok_a1 : m.bok_a2, ramie = nad == 1 ? b : c;
        const std::int64_t pole = bok * ha, obwod = 2 * (bok + ramie);
        z.odpowiedzi = {odpowiedz("P", pole), odpowiedz("L", obwod)};
        z.rozwiazanie = {"P = a · h = " + t(bok) + " · " + t(ha) + " = " + t(pole),
                         "L = 2 · (a + b) = 2 · (" + t(bok) + " + " + t(ramie) + ") = " + t(obwod)};
        break;
    }
    }
    return z;
}

std::string odpowiedzi_tekst(const Zadanie& zadanie)
{
    std::string wynik;
    for (const Odpowiedz& o : zadanie.odpowiedzi)
        wynik += (wynik.empty() ? "" : ", ") + o.nazwa + " = " + o.wartosc;
    return wynik;
}

std::string opis_w_kluczu(const Zadanie& zadanie)
{
    return opis(zadanie.rodzaj).w_kluczu;
}

std::string uloz_arkusz(const Katalog& katalog, const UstawieniaArkusza& ustawienia, Arkusz& arkusz)
{
    std::vector<int> pula = rozne_trojkaty(katalog, ustawienia.numery);
    const int potrzebne = ustawienia.liczba * ustawienia.grupy;
    if (static_cast<int>(pula.size()) < potrzebne)
        return "Filtry pasuja do " + std::to_string(pula.size()) + " roznych trojkatow, a arkusz potrzebuje "
            + std::to_string(potrzebne) + " (" + std::to_string(ustawienia.liczba) + " zadan razy "
            + std::to_string(ustawienia.grupy) + (ustawienia.grupy == 1 ? " grupa)" : " grupy)");
    std::vector<RodzajZadania> rodzaje = ustawienia.rodzaje;
    if (rodzaje.empty())
        std::transform(RODZAJE.begin(), RODZAJE.end(), std::back_inserter(rodzaje),
                       [](const OpisRodzaju& o) { return o.rodzaj; });
    Losowanie los(static_cast<std::uint64_t>(ustawienia.ziarno));
    // The first `potrzebne` places of a Fisher-Yates shuffle: each triangle at most once.
    for (int i = 0; i < potrzebne; ++i) {
        const int j = i + los.ponizej(static_cast<int>(pula.size()) - i);
        std::swap(pula[static_cast<std::size_t>(i)], pula[static_cast<std::size_t>(j)]);
    }
    Arkusz wynik;
    wynik.tytul = ustawienia.tytul;
    wynik.ziarno = ustawienia.ziarno;
    wynik.skala_mm = ustawienia.skala_mm;
    for (int g = 0; g < ustawienia.grupy; ++g) {
        Grupa grupa;
        grupa.litera = static_cast<char>('A' + g);
        for (int i = 0; i < ustawienia.liczba; ++i) {
            const int numer = pula[static_cast<std::size_t>(g) * static_cast<std::size_t>(ustawienia.liczba)
                                   + static_cast<std::size_t>(i)];
            const Miary m = oblicz_boki_wys(katalog, numer);
            const RodzajZadania rodzaj = rodzaje[static_cast<std::size_t>(i) % rodzaje.size()];
            int gorna = 0;
            int nad = 1;
            if (rodzaj == RodzajZadania::trapez)
                gorna = 1 + los.ponizej(m.bok_a);
            if (rodzaj == RodzajZadania::rownoleglobok)
                nad = 1 + los.ponizej(2);
            grupa.zadania.push_back(zadanie(rodzaj, numer, m, gorna, nad));
        }
        wynik.grupy.push_back(std::move(grupa));
    }
    arkusz = std::move(wynik);
    return "";
}

Ksztalt ksztalt(const Zadanie& zadanie)
{
    Ksztalt k;
    k.m = zadanie.m;
    switch (zadanie.rodzaj) {
    case RodzajZadania::boki:
        k.b = Pokaz::pytanie;
        k.c = Pokaz::pytanie;
        break;
    case RodzajZadania::obwod:
        k.b = Pokaz::brak;
        k.c = Pokaz::brak;
        break;
    case RodzajZadania::pole:
    case RodzajZadania::wysokosci:
        // The whole base is given; its parts are not needed.
        k.a1 = Pokaz::brak;
        k.a2 = Pokaz::brak;
        k.a = Pokaz::wartosc;
        break;
    case RodzajZadania::trapez:
        k.rodzaj = Ksztalt::Rodzaj::trapez;
        k.g_podst = zadanie.gorna;
        break;
    case RodzajZadania::rownoleglobok:
        k.rodzaj = Ksztalt::Rodzaj::rownoleglobok;
        k.nad = zadanie.nad;
        break;
    }
    return k;
}
