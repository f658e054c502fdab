// The worksheet's pages as values: headers, tasks with their figures and room
// to work, and the answer key, placed in millimetres on A4 portrait.
#include "arkusz/arkusz.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double SZEROKOSC_TRESCI = STRONA_SZEROKOSC - 2 * MARGINES;
constexpr double DOL = STRONA_WYSOKOSC - MARGINES;
// A figure beside its room to work: at most this box (about half the text's
// width, a third of the page's height at most), the rest of the line to work in.
constexpr double KOLUMNA_FIGURY = 100;
constexpr double NAJWYZSZA_FIGURA = 65;
constexpr double ODSTEP = 5;  // between a figure and the room beside or under it
// The least room to work in: a few lines of handwritten sums.
constexpr double NAJNIZSZE_MIEJSCE = 40;
constexpr double WIERSZ_PYTANIA = 8;  // one line of the question at 11 pt, with its leading
constexpr double PO_ZADANIU = 6;
constexpr double POD_NAGLOWKIEM = 42;        // a group's first page
constexpr double POD_MALYM_NAGLOWKIEM = 24;  // the pages after it
constexpr double NAD_ZADANIEM = 30;          // "Zadanie 12." before its question

constexpr double WIERSZ_KLUCZA = 5.5;
constexpr double WIERSZ_ROZWIAZANIA = 4.5;
constexpr double PO_ODPOWIEDZI = 1.5;
constexpr double NAGLOWEK_GRUPY_W_KLUCZU = 8;

std::string grupa_tekst(char litera)
{
    return std::string("Grupa ") + litera;
}

// "2.3": a scale as the user types it, rounded down to a tenth.
std::string dziesiate(double mm)
{
    char tekst[32];
    (void)std::snprintf(tekst, sizeof tekst, "%.1f", std::floor(mm * 10) / 10);
    return tekst;
}

class Skladanie {
public:
    explicit Skladanie(std::vector<StronaArkusza>& strony) : strony_(strony) { }

    double y() const { return y_; }
    void przesun(double o) { y_ += o; }
    bool miesci(double wysokosc) const { return y_ + wysokosc <= DOL; }
    StronaArkusza& strona() { return strony_.back(); }

    void nowa_strona(double y)
    {
        strony_.emplace_back();
        y_ = y;
    }
    void wiersz(std::string tekst, double x, double rozmiar_pt, bool gruby = false, double y_wiersza = -1)
    {
        // Nothing passes the right margin.
        strona().wiersze.push_back(
            {std::move(tekst), x, y_wiersza < 0 ? y_ : y_wiersza, rozmiar_pt, gruby, STRONA_SZEROKOSC - MARGINES - x});
    }

private:
    std::vector<StronaArkusza>& strony_;
    double y_ = 0;
};

void naglowek_grupy(Skladanie& s, const Arkusz& arkusz, char litera)
{
    s.nowa_strona(MARGINES);
    s.wiersz(arkusz.tytul, MARGINES, 16, true);
    s.strona().wiersze.back().najwieksza_szerokosc = 150;  // clear of the group letter
    s.wiersz(grupa_tekst(litera), 170, 14, true, MARGINES + 0.8);
    const double y = MARGINES + 14;
    s.wiersz("Imię i nazwisko:", MARGINES, 11, false, y);
    s.strona().linie_do_wpisania.push_back({52, y + 5, 80, 0});
    s.wiersz("Data:", 140, 11, false, y);
    s.strona().linie_do_wpisania.push_back({152, y + 5, STRONA_SZEROKOSC - MARGINES - 152, 0});
    s.przesun(POD_NAGLOWKIEM - MARGINES);
}

void dalsza_strona_grupy(Skladanie& s, const Arkusz& arkusz, char litera)
{
    s.nowa_strona(MARGINES);
    s.wiersz(arkusz.tytul + " – " + grupa_tekst(litera) + " (ciąg dalszy)", MARGINES, 9);
    s.przesun(POD_MALYM_NAGLOWKIEM - MARGINES);
}

struct FiguraZadania {
    Ksztalt ksztalt;
    double skala = 0;
    Rysunek rysunek;
    double szerokosc = 0;
    double wysokosc = 0;

    void narysuj(const MiaraFigur& miara, double s)
    {
        skala = s;
        rysunek = miara.rysunek(ksztalt, s);
        szerokosc = rysunek.szerokosc;
        wysokosc = rysunek.wysokosc;
    }
};

// The figure's longest extent in the triangle's units, without labels.
double najdluzszy_wymiar(const Ksztalt& k)
{
    double szerokosc = k.m.bok_a;
    const int bok = k.nad == 1 ? k.m.bok_a1 : k.m.bok_a2;
    if (k.rodzaj == Ksztalt::Rodzaj::trapez)
        szerokosc = k.g_podst + k.m.bok_a;
    else if (k.rodzaj == Ksztalt::Rodzaj::trapez_prostokatny)
        szerokosc = k.g_podst + bok;
    else if (k.rodzaj == Ksztalt::Rodzaj::rownoleglobok)
        szerokosc = 2.0 * bok;
    return std::max({szerokosc, static_cast<double>(k.m.wys_ha), 1.0});
}

// The block of one task: its question, its figure and its room to work.
double wysokosc_zadania(const Zadanie& z, const FiguraZadania& f)
{
    const bool obok = f.szerokosc <= KOLUMNA_FIGURY;
    const double wiersz_figury = std::max(f.wysokosc, NAJNIZSZE_MIEJSCE);
    return WIERSZ_PYTANIA * static_cast<double>(1 + wiersze_wyborow(z).size())
        + (obok ? wiersz_figury : f.wysokosc + ODSTEP + NAJNIZSZE_MIEJSCE);
}

void zadanie_na_stronie(Skladanie& s, int numer, const Zadanie& z, const FiguraZadania& f)
{
    s.wiersz("Zadanie " + std::to_string(numer) + ".", MARGINES, 11, true);
    s.wiersz(z.pytanie, MARGINES + NAD_ZADANIEM, 11);
    s.przesun(WIERSZ_PYTANIA);
    for (const std::string& wybory : wiersze_wyborow(z)) {
        s.wiersz(wybory, MARGINES + NAD_ZADANIEM, 11, true);
        s.przesun(WIERSZ_PYTANIA);
    }
    const bool obok = f.szerokosc <= KOLUMNA_FIGURY;
    const double kolumna = obok ? KOLUMNA_FIGURY : SZEROKOSC_TRESCI;
    const double wiersz_figury = obok ? std::max(f.wysokosc, NAJNIZSZE_MIEJSCE) : f.wysokosc;
    // The drawing in the middle of its column and its line.
    const Ramka ramka{MARGINES + (kolumna - f.szerokosc) / 2, s.y() + (wiersz_figury - f.wysokosc) / 2, f.szerokosc,
                      f.wysokosc};
    s.strona().figury.push_back({f.ksztalt, f.rysunek, ramka, f.skala});
    if (obok) {
        const double x = MARGINES + KOLUMNA_FIGURY + ODSTEP;
        s.strona().miejsca_na_obliczenia.push_back({x, s.y(), STRONA_SZEROKOSC - MARGINES - x, wiersz_figury});
        s.przesun(wiersz_figury);
    } else {
        s.przesun(wiersz_figury + ODSTEP);
        s.strona().miejsca_na_obliczenia.push_back({MARGINES, s.y(), SZEROKOSC_TRESCI, NAJNIZSZE_MIEJSCE});
        s.przesun(NAJNIZSZE_MIEJSCE);
    }
    s.przesun(PO_ZADANIU);
}

// Every figure at one scale: the asked one, or the largest at which each fits
// its column (a very small one gets a scale of its own).
std::string skale_figur(const Arkusz& arkusz, const MiaraFigur& miara, std::vector<std::vector<FiguraZadania>>& figury)
{
    double wspolna = arkusz.skala_mm;
    if (wspolna <= 0) {
        wspolna = HUGE_VAL;
        for (const Grupa& g : arkusz.grupy) {
            for (const Zadanie& z : g.zadania)
                wspolna = std::min(wspolna, miara.najwieksza_skala(ksztalt(z), KOLUMNA_FIGURY, NAJWYZSZA_FIGURA));
        }
    }
    const double najwyzsza = DOL - POD_MALYM_NAGLOWKIEM - WIERSZ_PYTANIA - ODSTEP - NAJNIZSZE_MIEJSCE;
    for (const Grupa& g : arkusz.grupy) {
        figury.emplace_back();
        for (std::size_t i = 0; i < g.zadania.size(); ++i) {
            FiguraZadania f;
            f.ksztalt = ksztalt(g.zadania[i]);
            if (!(wspolna > 0) || !std::isfinite(wspolna))
                return "Figura zadania " + std::to_string(i + 1) + " grupy " + g.litera + " (nr "
                    + std::to_string(g.zadania[i].numer) + ") nie miesci sie na stronie";
            f.narysuj(miara, wspolna);
            if (arkusz.skala_mm > 0 && (f.szerokosc > SZEROKOSC_TRESCI || f.wysokosc > najwyzsza)) {
                return "Figura zadania " + std::to_string(i + 1) + " grupy " + g.litera + " (nr "
                    + std::to_string(g.zadania[i].numer) + ") nie miesci sie na stronie w skali "
                    + dziesiate(arkusz.skala_mm) + " mm (najwieksza skala dla niej: "
                    + dziesiate(miara.najwieksza_skala(f.ksztalt, SZEROKOSC_TRESCI, najwyzsza)) + " mm)";
            }
            // The outline itself, not its labels, must be large enough to read.
            const double najdluzszy = najdluzszy_wymiar(f.ksztalt);
            if (arkusz.skala_mm <= 0 && najdluzszy * f.skala < NAJMNIEJSZA_FIGURA_MM) {
                const double wlasna = std::min(miara.najwieksza_skala(f.ksztalt, KOLUMNA_FIGURY, NAJWYZSZA_FIGURA),
                                               NAJMNIEJSZA_FIGURA_MM / najdluzszy);
                if (wlasna > f.skala)
                    f.narysuj(miara, wlasna);
            }
            figury.back().push_back(f);
        }
    }
    return "";
}

void klucz(Skladanie& s, const Arkusz& arkusz)
{
    const auto naglowek = [&](bool dalszy) {
        s.nowa_strona(MARGINES);
        s.wiersz(dalszy ? "Odpowiedzi (ciąg dalszy)" : "Odpowiedzi", MARGINES, 16, true);
        s.przesun(9);
        s.wiersz(arkusz.tytul + " – ziarno " + std::to_string(arkusz.ziarno), MARGINES, 10);
        s.przesun(9);
    };
    naglowek(false);
    // Closed tasks: every group's letters first, for marking at a glance.
    for (const Grupa& g : arkusz.grupy) {
        const std::vector<std::string> siatka = siatka_odpowiedzi(g);
        for (std::size_t w = 0; w < siatka.size(); ++w) {
            if (w == 0)
                s.wiersz(grupa_tekst(g.litera) + ":", MARGINES, 11, true);
            s.wiersz(siatka[w], MARGINES + 22, 11, true);
            s.przesun(WIERSZ_KLUCZA + 1);
        }
        s.przesun(siatka.empty() ? 0 : 2);
    }
    for (const Grupa& g : arkusz.grupy) {
        bool pierwsze = true;
        for (std::size_t i = 0; i < g.zadania.size(); ++i) {
            const Zadanie& z = g.zadania[i];
            const double wysokosc =
                WIERSZ_KLUCZA + WIERSZ_ROZWIAZANIA * static_cast<double>(z.rozwiazanie.size()) + PO_ODPOWIEDZI;
            if (!s.miesci(wysokosc + (pierwsze ? NAGLOWEK_GRUPY_W_KLUCZU : 0)))
                naglowek(true);
            if (pierwsze || s.y() < MARGINES + 19) {
                s.wiersz(grupa_tekst(g.litera) + (pierwsze ? "" : " (ciąg dalszy)"), MARGINES, 12, true);
                s.przesun(NAGLOWEK_GRUPY_W_KLUCZU);
                pierwsze = false;
            }
            s.wiersz(std::to_string(i + 1) + ". " + opis_w_kluczu(z) + " (nr " + std::to_string(z.numer)
                         + "): " + odpowiedzi_tekst(z),
                     MARGINES, 10);
            s.przesun(WIERSZ_KLUCZA);
            for (const std::string& krok : z.rozwiazanie) {
                s.wiersz(krok, MARGINES + 7, 9);
                s.przesun(WIERSZ_ROZWIAZANIA);
            }
            s.przesun(PO_ODPOWIEDZI);
        }
        s.przesun(3);
    }
}

}  // namespace

std::string uloz_strony(const Arkusz& arkusz, const MiaraFigur& miara, std::vector<StronaArkusza>& strony)
{
    std::vector<std::vector<FiguraZadania>> figury;
    const std::string blad = skale_figur(arkusz, miara, figury);
    if (!blad.empty())
        return blad;
    std::vector<StronaArkusza> wynik;
    Skladanie s(wynik);
    for (std::size_t g = 0; g < arkusz.grupy.size(); ++g) {
        const Grupa& grupa = arkusz.grupy[g];
        naglowek_grupy(s, arkusz, grupa.litera);
        for (std::size_t i = 0; i < grupa.zadania.size(); ++i) {
            if (!s.miesci(wysokosc_zadania(grupa.zadania[i], figury[g][i])))
                dalsza_strona_grupy(s, arkusz, grupa.litera);
            zadanie_na_stronie(s, static_cast<int>(i + 1), grupa.zadania[i], figury[g][i]);
        }
    }
    klucz(s, arkusz);
    strony = std::move(wynik);
    return "";
}
