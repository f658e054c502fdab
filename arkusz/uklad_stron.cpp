// The worksheet's pages as values: headers, tasks with their figures and room
// to work, and the answer key, placed in millimetres on A4 portrait.
#include "arkusz/arkusz.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>

namespace {

constexpr double SZEROKOSC_TRESCI = STRONA_SZEROKOSC - 2 * MARGINES;
constexpr double DOL = STRONA_WYSOKOSC - MARGINES;
// Two columns of tasks; a figure too wide for one takes the whole width.
constexpr double ODSTEP_KOLUMN = 6;
constexpr double KOLUMNA = (SZEROKOSC_TRESCI - ODSTEP_KOLUMN) / 2;
constexpr double ODSTEP = 2;            // between a question, its figure and its room
constexpr double MIEDZY_ZADANIAMI = 3;  // between rows of tasks
// Room beside a figure narrower than this is too narrow to work in (a
// Pythagoras line with its squares): the room goes under the figure instead.
constexpr double NAJWEZSZE_MIEJSCE_OBOK = 40;
// What a row may grow to fill its page: more is left blank at the foot.
constexpr double NAJWIECEJ_WZROSTU = 40;
constexpr double PYTANIE_PT = 11;

constexpr double POD_NAGLOWKIEM = 41;        // a group's first page: title, name, class, date, points
constexpr double POD_MALYM_NAGLOWKIEM = 24;  // the pages after it
// What a group's rows may fill of its first page.
constexpr double POD_NAGLOWKIEM_DO_DOLU = DOL - POD_NAGLOWKIEM;
// The group's letter in a frame at the top right, large enough to read from the front of the room.
constexpr double LITERA_PT = 40;
constexpr double RAMKA_GRUPY_X = STRONA_SZEROKOSC - MARGINES - 28;

constexpr double WIERSZ_KLUCZA = 5.5;
// The key's command line: 8 pt lines of at most this many characters fit the width.
constexpr std::size_t ZNAKOW_POLECENIA = 100;
constexpr double WIERSZ_POLECENIA = 4;
constexpr double WIERSZ_ROZWIAZANIA = 4.5;
constexpr double PO_ODPOWIEDZI = 1.5;
constexpr double NAGLOWEK_GRUPY_W_KLUCZU = 8;
constexpr double WIERSZ_TABELI = 5.5;
// The key's table: task, triangle, answer, points.
constexpr std::array<double, 4> KOLUMNY_TABELI = {MARGINES, MARGINES + 20, MARGINES + 45, MARGINES + 160};

std::string grupa_tekst(Jezyk j, char litera)
{
    return wstaw(tr_w(j, "Grupa %s"), {std::string(1, litera)});
}

// "2.3": a scale as the user types it, rounded down to a tenth.
std::string dziesiate(double mm)
{
    char tekst[32];
    (void)std::snprintf(tekst, sizeof tekst, "%.1f", std::floor(mm * 10) / 10);
    return tekst;
}

// "2", "2,5": a scale as the sheet's language writes it, to a hundredth
// (a decimal point in English).
std::string tekst_skali(Jezyk j, double mm)
{
    char tekst[32];
    (void)std::snprintf(tekst, sizeof tekst, "%.2f", mm);
    std::string t = tekst;
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.')
        t.pop_back();
    if (j != Jezyk::en)
        std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::string punkty_tekst(Jezyk j, int punkty)
{
    // Polish's "pkt" is the same for every count.
    return wstaw(trn_w(j, "%s pkt", "%s pkt", static_cast<unsigned long>(punkty)), {std::to_string(punkty)});
}

// Without a measure of texts: DejaVu Sans averages about 0.55 em a character.
double wysokosc_akapitu(const MiaraFigur& miara, const WierszStrony& akapit)
{
    if (miara.wysokosc_akapitu)
        return miara.wysokosc_akapitu(akapit);
    const double em = akapit.rozmiar_pt * MM_NA_PUNKT;
    const double dlugosc = 0.55 * em * static_cast<double>(akapit.pogrubione.size() + akapit.tekst.size());
    return std::max(1.0, std::ceil(dlugosc / akapit.zawijanie)) * 1.2 * em;
}

class Skladanie {
public:
    explicit Skladanie(std::vector<StronaArkusza>& strony) : strony_(strony) { }

    double y() const { return y_; }
    void przesun(double o) { y_ += o; }
    bool miesci(double wysokosc) const { return y_ + wysokosc <= DOL; }
    StronaArkusza& strona() { return strony_.back(); }

    void nowa_strona(double y, bool klucz = false)
    {
        strony_.emplace_back();
        strony_.back().klucz = klucz;
        y_ = y;
    }
    WierszStrony& wiersz(std::string tekst, double x, double rozmiar_pt, bool gruby = false, double y_wiersza = -1)
    {
        // Nothing passes the right margin.
        strona().wiersze.push_back({std::move(tekst), x, y_wiersza < 0 ? y_ : y_wiersza, rozmiar_pt, gruby,
                                    STRONA_SZEROKOSC - MARGINES - x, false, "", 0});
        return strona().wiersze.back();
    }
    // A line naming measures: a1, ha ... with their subscripts.
    WierszStrony& z_indeksami(std::string tekst, double x, double rozmiar_pt, double y_wiersza = -1)
    {
        WierszStrony& w = wiersz(std::move(tekst), x, rozmiar_pt, false, y_wiersza);
        w.indeksy = true;
        return w;
    }

private:
    std::vector<StronaArkusza>& strony_;
    double y_ = 0;
};

// A textbook's way with a unit: said once, the figures' labels are numbers.
std::string wymiary_w(Jezyk j, const UkladStron& uklad)
{
    return wstaw(tr_w(j, "Wymiary podano w %s."), {uklad.jednostka});
}

void naglowek_grupy(Skladanie& s, const Arkusz& arkusz, const UkladStron& uklad, const Grupa& g,
                    const std::string& uczen)
{
    s.nowa_strona(MARGINES);
    s.wiersz(arkusz.tytul, MARGINES, 16, true).najwieksza_szerokosc = RAMKA_GRUPY_X - MARGINES - 5;
    // "Grupa" over a letter of 40 pt in a frame.
    s.strona().ramki.push_back({RAMKA_GRUPY_X, MARGINES, STRONA_SZEROKOSC - MARGINES - RAMKA_GRUPY_X, 24});
    const double prawy = STRONA_SZEROKOSC - MARGINES - 1;
    const Jezyk j = arkusz.jezyk;
    s.wiersz(tr_w(j, "Grupa"), RAMKA_GRUPY_X + 7.5, 10, false, MARGINES + 1).najwieksza_szerokosc =
        prawy - RAMKA_GRUPY_X - 7.5;
    s.wiersz(std::string(1, g.litera), RAMKA_GRUPY_X + 8.5, LITERA_PT, true, MARGINES + 6).najwieksza_szerokosc =
        prawy - RAMKA_GRUPY_X - 8.5;
    // Each label ends where its line starts.
    const auto pole = [&](const char* opis, double x, double y, double koniec, double linia_od) {
        s.wiersz(opis, x, 11, false, y).najwieksza_szerokosc = linia_od - x - 0.5;
        s.strona().linie_do_wpisania.push_back({linia_od, y + 5, koniec - linia_od, 0});
    };
    const double y = MARGINES + 11;
    pole(tr_w(j, "Imię i nazwisko:"), MARGINES, y, 112, MARGINES + 33);
    // The pupil's own copy: the name on its line, shrunk to fit it.
    if (!uczen.empty())
        s.wiersz(uczen, MARGINES + 34, 11, false, y).najwieksza_szerokosc = 112 - MARGINES - 34;
    pole(tr_w(j, "Klasa:"), 117, y, RAMKA_GRUPY_X - 5, 130);
    const double y2 = y + 8;
    pole(tr_w(j, "Data:"), MARGINES, y2, 70, MARGINES + 12);
    const int razem = uklad.punkty * static_cast<int>(g.zadania.size());
    pole(tr_w(j, "Punkty:"), 75, y2, 110, 91);
    s.wiersz("/ " + std::to_string(razem), 111, 11, false, y2).najwieksza_szerokosc = RAMKA_GRUPY_X - 5 - 111;
    // An asked scale is for measuring on the page, and the unit is the
    // figures' (their labels are numbers): both said under the title.
    std::string pod_tytulem;
    if (arkusz.skala_mm > 0)
        pod_tytulem = wstaw(tr_w(j, "Skala: 1 jednostka = %s mm"), {tekst_skali(j, arkusz.skala_mm)});
    if (!uklad.jednostka.empty())
        pod_tytulem += (pod_tytulem.empty() ? "" : " · ") + wymiary_w(j, uklad);
    if (!pod_tytulem.empty())
        s.wiersz(pod_tytulem, MARGINES, 9, false, MARGINES + 6.8).najwieksza_szerokosc = RAMKA_GRUPY_X - MARGINES - 5;
    s.przesun(POD_NAGLOWKIEM - MARGINES);
}

void dalsza_strona_grupy(Skladanie& s, const Arkusz& arkusz, const UkladStron& uklad, char litera)
{
    s.nowa_strona(MARGINES);
    s.wiersz(arkusz.tytul + " – " + wstaw(tr_w(arkusz.jezyk, "%s (ciąg dalszy)"), {grupa_tekst(arkusz.jezyk, litera)})
                 + (uklad.jednostka.empty() ? "" : " · " + wymiary_w(arkusz.jezyk, uklad)),
             MARGINES, 9);
    s.przesun(POD_MALYM_NAGLOWKIEM - MARGINES);
}

// The figure's width and height in the triangle's units, without labels.
std::pair<double, double> obrys_figury(const Ksztalt& k)
{
    double szerokosc = k.m.bok_a;
    const int bok = k.nad == 1 ? k.m.bok_a1 : k.m.bok_a2;
    if (k.rodzaj == Ksztalt::Rodzaj::trapez)
        szerokosc = k.g_podst + k.m.bok_a;
    else if (k.rodzaj == Ksztalt::Rodzaj::trapez_prostokatny)
        szerokosc = k.g_podst + bok;
    else if (k.rodzaj == Ksztalt::Rodzaj::rownoleglobok)
        szerokosc = 2.0 * bok;
    return {std::max(szerokosc, 1.0), std::max(static_cast<double>(k.m.wys_ha), 1.0)};
}

// The figure's longest extent in the triangle's units, without labels.
double najdluzszy_wymiar(const Ksztalt& k)
{
    const auto [szerokosc, wysokosc] = obrys_figury(k);
    return std::max(szerokosc, wysokosc);
}

// One task's place: its question over its figure, the room to work under the
// figure or beside it; in a column or across the page.
struct Komorka {
    const Zadanie* zadanie = nullptr;
    int numer = 0;
    WierszStrony pytanie;  // "Zadanie 3." bold, then its points and question, wrapped at the place's width
    double wysokosc_pytania = 0;
    Ksztalt ksztalt;
    double skala = 0;
    Rysunek rysunek;
    bool cala_szerokosc = false;
    bool obok = false;    // the room beside the figure, not under it
    double wysokosc = 0;  // the least the place needs

    double szerokosc() const { return cala_szerokosc ? SZEROKOSC_TRESCI : KOLUMNA; }
    double szerokosc_figury() const { return obok ? szerokosc() - ODSTEP - NAJWEZSZE_MIEJSCE_OBOK : szerokosc(); }
    // The box the figure may fill, for a place `wysokosc_miejsca` tall.
    std::pair<double, double> pole_figury(double wysokosc_miejsca, double miejsce) const
    {
        const double pod_pytaniem = wysokosc_miejsca - wysokosc_pytania - ODSTEP;
        return {szerokosc_figury(), obok ? pod_pytaniem : pod_pytaniem - ODSTEP - miejsce};
    }
};

// How tall a place must be for the figure drawn at its scale.
double potrzebna_wysokosc(const Komorka& k, double miejsce)
{
    const double figura = k.rysunek.wysokosc;
    return k.wysokosc_pytania + ODSTEP + (k.obok ? std::max(figura, miejsce) : figura + ODSTEP + miejsce);
}

double najmniejsza_skala(const Ksztalt& k)
{
    return NAJMNIEJSZA_FIGURA_MM / najdluzszy_wymiar(k);
}

void narysuj(Komorka& k, const MiaraFigur& miara, double skala)
{
    k.skala = skala;
    // A task with no figure keeps an empty drawing: its question and room take the place.
    k.rysunek = ma_figure(*k.zadanie) ? miara.rysunek(k.ksztalt, skala) : Rysunek{};
}

// The least scale on the page at which every label of the figure stands by
// what it names, from the least size up. A tall figure may grow up to the
// page's height, not only its width: a larger figure is better than a
// leader. Where the heights task's figure (ha given, hb and hc asked, three
// dashed lines) must grow more than a tenth beyond the same triangle with
// a, b, c and ha alone for its labels to read one way, or reads at no scale
// on the page, it shows those alone: the question names the heights it
// asks, and a larger figure would take its group onto a second page.
// Where no scale on the page gives that even so (none on the default
// sheets), the figure keeps its leaders.
double skala_czytelna(Komorka& k, const MiaraFigur& miara)
{
    constexpr double ZYSK_BEZ_PYTANYCH = 1.1;
    const double od = najmniejsza_skala(k.ksztalt);
    if (!miara.najmniejsza_czytelna)
        return od;
    const auto czytelna = [&] {
        const auto [szerokosc, wysokosc] = obrys_figury(k.ksztalt);
        const double najwiecej = std::min(SZEROKOSC_TRESCI / szerokosc, (DOL - POD_MALYM_NAGLOWKIEM) / wysokosc);
        return miara.najmniejsza_czytelna(k.ksztalt, od, std::max(od, najwiecej));
    };
    // A height is measured beside the figure only where its label reads
    // inside at no scale on the page: beside, it widens the figure by about
    // two labels, which leaves a column (and a group its page) more often
    // than growing the figure does (seeds 0 to 200, at every threshold tried).
    k.ksztalt.wysokosc_obok = false;
    double skala = czytelna();
    if (skala <= 0) {
        k.ksztalt.wysokosc_obok = true;
        skala = czytelna();
        k.ksztalt.wysokosc_obok = skala > 0;
    }
    const bool wysokosci = k.ksztalt.ha != Pokaz::brak && (k.ksztalt.hb != Pokaz::brak || k.ksztalt.hc != Pokaz::brak);
    if (wysokosci && skala != od) {
        Ksztalt bez_pytanych = k.ksztalt;
        bez_pytanych.hb = Pokaz::brak;
        bez_pytanych.hc = Pokaz::brak;
        std::swap(k.ksztalt, bez_pytanych);
        const double bez = czytelna();
        if (bez > 0 && (skala <= 0 || skala > ZYSK_BEZ_PYTANYCH * bez))
            skala = bez;
        else
            std::swap(k.ksztalt, bez_pytanych);
    }
    if (skala > 0)
        return skala;
    k.ksztalt.bez_odnosnikow = false;
    return od;
}

// The lowest arrangement of the task's place with its figure at `skala`, in
// a column when one will do; false when none fits a page.
bool najnizsza_komorka(Komorka& k, double skala, const UkladStron& uklad, const MiaraFigur& miara)
{
    const double najwyzsza = DOL - POD_MALYM_NAGLOWKIEM;
    bool jest = false;
    for (const bool cala : {false, true}) {
        // The question and the figure are the same with the room under or beside.
        Komorka w_szerokosci = k;
        w_szerokosci.cala_szerokosc = cala;
        w_szerokosci.pytanie.zawijanie = w_szerokosci.szerokosc();
        w_szerokosci.wysokosc_pytania = wysokosc_akapitu(miara, w_szerokosci.pytanie);
        narysuj(w_szerokosci, miara, skala);
        for (const bool obok : {false, true}) {
            Komorka proba = w_szerokosci;
            proba.obok = obok;
            proba.wysokosc = potrzebna_wysokosc(proba, uklad.miejsce_mm);
            if (proba.rysunek.szerokosc > proba.szerokosc_figury() || proba.wysokosc > najwyzsza
                || (proba.ksztalt.bez_odnosnikow && proba.rysunek.bez_miejsca > 0))
                continue;
            if (!jest || proba.wysokosc < k.wysokosc) {
                k = std::move(proba);
                jest = true;
            }
        }
        if (jest)
            return true;
    }
    return false;
}

// The task's place at its least: its figure at the least size where its
// labels read one way (or the asked scale), in the arrangement that needs the
// lowest place; false when no arrangement fits a page. At an asked scale a
// figure whose labels do not read one way does not fit: a misread figure
// helps no measuring exercise.
bool najmniejsza_komorka(Komorka& k, const Arkusz& arkusz, const UkladStron& uklad, const MiaraFigur& miara)
{
    // At an asked scale the figure cannot grow: a height may go beside it.
    k.ksztalt.wysokosc_obok = arkusz.skala_mm > 0;
    if (najnizsza_komorka(k, arkusz.skala_mm > 0 ? arkusz.skala_mm : skala_czytelna(k, miara), uklad, miara))
        return true;
    // Readable only too large for a page: its leaders kept at the least size.
    if (arkusz.skala_mm > 0 || !k.ksztalt.bez_odnosnikow)
        return false;
    k.ksztalt.bez_odnosnikow = false;
    return najnizsza_komorka(k, najmniejsza_skala(k.ksztalt), uklad, miara);
}

// Which figure does not fit a page, and at the scale asked the largest it would.
[[noreturn]] void nie_miesci_sie(const Komorka& k, char litera, const Arkusz& arkusz, const UkladStron& uklad,
                                 const MiaraFigur& miara)
{
    const double najwyzsza = DOL - POD_MALYM_NAGLOWKIEM;
    const std::string ktora =
        wstaw(tr("Figura zadania %s grupy %s (nr %s) nie miesci sie na stronie"),
              {std::to_string(k.numer), std::string(1, litera), std::to_string(k.zadanie->numer)});
    if (arkusz.skala_mm <= 0)
        zle_argumenty(ktora, Wskazowka::brak);
    const double wysokosc = najwyzsza - k.wysokosc_pytania - 2 * ODSTEP - uklad.miejsce_mm;
    const double najwieksza = miara.najwieksza_skala(k.ksztalt, SZEROKOSC_TRESCI, wysokosc, 0, nullptr);
    // Too small a scale for its labels to read one way: the least that reads
    // too, rounded up to a tenth.
    if (miara.najmniejsza_czytelna && arkusz.skala_mm < najwieksza) {
        const double od = miara.najmniejsza_czytelna(k.ksztalt, arkusz.skala_mm, najwieksza);
        if (od > 0)
            zle_argumenty(wstaw(tr("%s w skali %s mm (najwieksza skala dla niej: %s mm, najmniejsza, w ktorej "
                                   "napisy czyta sie jednoznacznie: %s mm)"),
                                {ktora, dziesiate(arkusz.skala_mm), dziesiate(najwieksza), dziesiate(od + 0.0999)}),
                          Wskazowka::brak);
    }
    zle_argumenty(wstaw(tr("%s w skali %s mm (najwieksza skala dla niej: %s mm)"),
                        {ktora, dziesiate(arkusz.skala_mm), dziesiate(najwieksza)}),
                  Wskazowka::brak);
}

// In its place of the row's height the figure grows as far as it may, in the
// arrangement (room under or beside) where it grows largest.
void najwieksza_figura(Komorka& k, double wysokosc, const UkladStron& uklad, const MiaraFigur& miara)
{
    const double najmniejsza = najmniejsza_skala(k.ksztalt);
    Komorka najlepsza = k;
    for (const bool obok : {false, true}) {
        Komorka proba = k;
        proba.obok = obok;
        const auto [w, h] = proba.pole_figury(wysokosc, uklad.miejsce_mm);
        Rysunek przy_niej;
        const double skala = miara.najwieksza_skala(proba.ksztalt, w, h, najlepsza.skala, &przy_niej);
        if (skala < najmniejsza || skala <= najlepsza.skala)
            continue;
        proba.skala = skala;
        proba.rysunek = std::move(przy_niej);
        if (potrzebna_wysokosc(proba, uklad.miejsce_mm) <= wysokosc + 1e-9)
            najlepsza = std::move(proba);
    }
    k = std::move(najlepsza);
}

// A row of tasks: two in columns, or one across the page.
struct Rzad {
    std::vector<Komorka> komorki;
    double wysokosc = 0;
};

std::vector<Rzad> rzedy(std::vector<Komorka> komorki)
{
    std::vector<Rzad> wynik;
    for (Komorka& k : komorki) {
        const bool dolacz = !wynik.empty() && wynik.back().komorki.size() == 1
            && !wynik.back().komorki[0].cala_szerokosc && !k.cala_szerokosc;
        if (!dolacz)
            wynik.emplace_back();
        wynik.back().wysokosc = std::max(wynik.back().wysokosc, k.wysokosc);
        wynik.back().komorki.push_back(std::move(k));
    }
    return wynik;
}

// The task in its place, `wysokosc` tall: the figure grown to fill it (unless
// the scale was asked), the room to work taking the rest.
void komorka_na_stronie(Skladanie& s, Komorka k, double x, double wysokosc, const Arkusz& arkusz,
                        const UkladStron& uklad, const MiaraFigur& miara)
{
    const double y = s.y();
    WierszStrony pytanie = k.pytanie;
    pytanie.x = x;
    pytanie.y = y;
    s.strona().wiersze.push_back(pytanie);
    if (arkusz.skala_mm <= 0 && ma_figure(*k.zadanie))
        najwieksza_figura(k, wysokosc, uklad, miara);
    const double gora = y + k.wysokosc_pytania + ODSTEP;
    const double dol = y + wysokosc;
    if (!ma_figure(*k.zadanie)) {
        if (uklad.miejsce_mm > 0)
            s.strona().miejsca_na_obliczenia.push_back({x, gora, k.szerokosc(), dol - gora});
    } else if (k.obok) {
        // The figure in the middle of its part of the line, the room to the right.
        const double fx = x;
        const double fy = gora + (dol - gora - k.rysunek.wysokosc) / 2;
        s.strona().figury.push_back({k.ksztalt, k.rysunek, {fx, fy, k.rysunek.szerokosc, k.rysunek.wysokosc}, k.skala});
        const double mx = fx + k.rysunek.szerokosc + ODSTEP;
        if (uklad.miejsce_mm > 0)
            s.strona().miejsca_na_obliczenia.push_back({mx, gora, x + k.szerokosc() - mx, dol - gora});
    } else {
        const double fx = x + (k.szerokosc() - k.rysunek.szerokosc) / 2;
        s.strona().figury.push_back(
            {k.ksztalt, k.rysunek, {fx, gora, k.rysunek.szerokosc, k.rysunek.wysokosc}, k.skala});
        const double my = gora + k.rysunek.wysokosc + ODSTEP;
        // --miejsce 0: no room asked, no frame (not even a line).
        if (uklad.miejsce_mm > 0)
            s.strona().miejsca_na_obliczenia.push_back({x, my, k.szerokosc(), dol - my});
    }
}

// Rows fill a page before the next; what is left is shared among them, up
// to a limit, so that figures and rooms grow rather than leave a gap.
void zadania_grupy(Skladanie& s, const Arkusz& arkusz, const UkladStron& uklad, const MiaraFigur& miara, const Grupa& g,
                   std::vector<Rzad> wszystkie, const std::string& uczen)
{
    naglowek_grupy(s, arkusz, uklad, g, uczen);
    std::size_t i = 0;
    bool pierwsza = true;
    while (i < wszystkie.size()) {
        // A row too tall for the rest of the first page starts on the next.
        if (!pierwsza || !s.miesci(wszystkie[i].wysokosc))
            dalsza_strona_grupy(s, arkusz, uklad, g.litera);
        pierwsza = false;
        double zajete = 0;
        std::size_t koniec = i;
        while (koniec < wszystkie.size()) {
            const double z = zajete + (koniec > i ? MIEDZY_ZADANIAMI : 0) + wszystkie[koniec].wysokosc;
            if (!s.miesci(z) && koniec > i)
                break;
            zajete = z;
            ++koniec;
        }
        const double wolne = std::max(0.0, DOL - s.y() - zajete);
        const double wzrost = std::min(NAJWIECEJ_WZROSTU, wolne / static_cast<double>(koniec - i));
        for (; i < koniec; ++i) {
            const Rzad& r = wszystkie[i];
            const double wysokosc = r.wysokosc + wzrost;
            for (std::size_t k = 0; k < r.komorki.size(); ++k)
                komorka_na_stronie(s, r.komorki[k], MARGINES + static_cast<double>(k) * (KOLUMNA + ODSTEP_KOLUMN),
                                   wysokosc, arkusz, uklad, miara);
            s.przesun(wysokosc + MIEDZY_ZADANIAMI);
        }
    }
}

// The key's steps end with the unit their left side is measured in.
std::string krok_z_jednostka(const Zadanie& z, const std::string& krok, const std::string& jednostka)
{
    // A statement's or a matching's line ends with its verdict, not a length.
    if (jednostka.empty() || !z.stwierdzenia.empty() || !z.trojkaty.empty())
        return krok;
    const std::string nazwa = krok.substr(0, krok.find(' '));
    return krok + " " + z_jednostka(nazwa, "", jednostka).substr(1);
}

std::string odpowiedzi_z_jednostka(const Zadanie& z, const std::string& jednostka)
{
    if (!z.stwierdzenia.empty() || !z.trojkaty.empty())
        return odpowiedzi_tekst(z);
    // A closed task's letter first, what marking needs.
    std::string wynik = z.wybory.empty() ? "" : std::string(1, litera_wyboru(z.dobra)) + ": ";
    for (const Odpowiedz& o : z.odpowiedzi)
        wynik += (wynik.empty() || wynik.back() == ' ' ? "" : ", ") + o.nazwa + " = "
            + z_jednostka(o.nazwa, o.wartosc, jednostka);
    return wynik;
}

// The room a key's line with a stacked fraction adds (0 without one); its
// text stands OBNIZENIE_ULAMKA of its size lower.
double dodatek_ulamka(const std::string& tekst, double rozmiar_pt)
{
    return ulamki_tekstu(tekst).empty() ? 0 : DODATEK_ULAMKA * rozmiar_pt * MM_NA_PUNKT;
}

double obnizenie_ulamka(const std::string& tekst, double rozmiar_pt)
{
    return ulamki_tekstu(tekst).empty() ? 0 : OBNIZENIE_ULAMKA * rozmiar_pt * MM_NA_PUNKT;
}

// The key's table: its rows, the answers with fractions taller.
double wysokosc_tabeli(const Grupa& g, const UkladStron& uklad)
{
    return std::accumulate(g.zadania.begin(), g.zadania.end(),
                           WIERSZ_TABELI * static_cast<double>(g.zadania.size() + 1),
                           [&](double suma, const Zadanie& z) {
                               return suma + dodatek_ulamka(odpowiedzi_z_jednostka(z, uklad.jednostka), 10);
                           });
}

// A task's solution in the key: its answer line and its steps.
double wysokosc_rozwiazania(const Zadanie& z, const UkladStron& uklad)
{
    return std::accumulate(z.rozwiazanie.begin(), z.rozwiazanie.end(),
                           WIERSZ_KLUCZA + WIERSZ_ROZWIAZANIA * static_cast<double>(z.rozwiazanie.size())
                               + PO_ODPOWIEDZI + dodatek_ulamka(odpowiedzi_z_jednostka(z, uklad.jednostka), 10),
                           [](double suma, const std::string& krok) { return suma + dodatek_ulamka(krok, 9); });
}

// "57", or a dopasowanie's "57, 63, 70".
std::string numery_zadania(const Zadanie& z)
{
    if (z.trojkaty.empty())
        return std::to_string(z.numer);
    std::string wynik;
    for (const TrojkatZadania& t : z.trojkaty)
        wynik += (wynik.empty() ? "" : ", ") + std::to_string(t.numer);
    return wynik;
}

void tabela_odpowiedzi(Skladanie& s, const Grupa& g, const UkladStron& uklad, Jezyk j)
{
    const auto kreska = [&](double y) { s.strona().linie_tabeli.push_back({MARGINES, y, SZEROKOSC_TRESCI, 0}); };
    const char* const naglowki[] = {N_("Zadanie"), N_("Nr"), N_("Odpowiedź"), N_("Punkty")};
    for (std::size_t k = 0; k < KOLUMNY_TABELI.size(); ++k)
        s.wiersz(tr_w(j, naglowki[k]), KOLUMNY_TABELI[k] + 1, 9, true);
    s.przesun(WIERSZ_TABELI);
    kreska(s.y() - 0.6);
    for (std::size_t i = 0; i < g.zadania.size(); ++i) {
        const Zadanie& z = g.zadania[i];
        // A row with a fraction is taller, its texts on one lowered baseline.
        const std::string odpowiedz = odpowiedzi_z_jednostka(z, uklad.jednostka);
        const double y = s.y() + obnizenie_ulamka(odpowiedz, 10);
        s.wiersz(std::to_string(i + 1), KOLUMNY_TABELI[0] + 1, 10, false, y);
        s.wiersz(numery_zadania(z), KOLUMNY_TABELI[1] + 1, 10, false, y).najwieksza_szerokosc =
            KOLUMNY_TABELI[2] - KOLUMNY_TABELI[1] - 2;
        WierszStrony& w = s.z_indeksami(odpowiedz, KOLUMNY_TABELI[2] + 1, 10, y);
        w.najwieksza_szerokosc = KOLUMNY_TABELI[3] - KOLUMNY_TABELI[2] - 2;
        s.wiersz(std::to_string(uklad.punkty), KOLUMNY_TABELI[3] + 1, 10, false, y);
        s.przesun(WIERSZ_TABELI + dodatek_ulamka(odpowiedz, 10));
        kreska(s.y() - 0.6);
    }
}

// A command line in lines a shell takes as one: broken only at spaces outside
// quotes, each line but the last ending in a backslash (pango would break "--bok-od" at its hyphen).
std::vector<std::string> wiersze_polecenia(const std::string& polecenie)
{
    std::vector<std::string> wynik(1);
    std::string slowo;
    bool w_cudzyslowie = false;
    const auto dodaj_slowo = [&] {
        if (!wynik.back().empty() && wynik.back().size() + 1 + slowo.size() > ZNAKOW_POLECENIA) {
            wynik.back() += " \\";
            wynik.emplace_back();
        }
        wynik.back() += (wynik.back().empty() ? "" : " ") + slowo;
        slowo.clear();
    };
    for (const char c : polecenie) {
        w_cudzyslowie = w_cudzyslowie != (c == '\'');
        if (c == ' ' && !w_cudzyslowie)
            dodaj_slowo();
        else
            slowo += c;
    }
    dodaj_slowo();
    return wynik;
}

// The key names who has which group: "Grupa A: Anna Nowak, Celina ...".
void kto_ma_ktora(Skladanie& s, const Arkusz& arkusz, const MiaraFigur& miara)
{
    for (std::size_t g = 0; g < arkusz.grupy.size() && !arkusz.uczniowie.empty(); ++g) {
        std::string lista;
        for (std::size_t k = g; k < arkusz.uczniowie.size(); k += arkusz.grupy.size())
            lista += (lista.empty() ? "" : ", ") + arkusz.uczniowie[k];
        WierszStrony& w = s.wiersz(lista.empty() ? "–" : lista, MARGINES, 9);
        w.pogrubione = grupa_tekst(arkusz.jezyk, arkusz.grupy[g].litera) + ": ";
        w.najwieksza_szerokosc = 0;
        w.zawijanie = SZEROKOSC_TRESCI;
        s.przesun(wysokosc_akapitu(miara, w) + 1);
    }
}

void klucz(Skladanie& s, const Arkusz& arkusz, const UkladStron& uklad, const MiaraFigur& miara)
{
    const Jezyk j = arkusz.jezyk;
    const auto naglowek = [&](bool dalszy) {
        s.nowa_strona(MARGINES, true);
        s.wiersz(dalszy ? tr_w(j, "Odpowiedzi (ciąg dalszy)") : tr_w(j, "Odpowiedzi"), MARGINES, 16, true);
        s.przesun(9);
        s.wiersz(arkusz.tytul + " – " + wstaw(tr_w(j, "ziarno %s"), {std::to_string(arkusz.ziarno)}), MARGINES, 10);
        s.przesun(9);
        // The line that makes this sheet again, on the first page only.
        if (!dalszy && !arkusz.polecenie.empty()) {
            for (const std::string& wiersz : wiersze_polecenia(arkusz.polecenie)) {
                s.wiersz(wiersz, MARGINES, 8).najwieksza_szerokosc = SZEROKOSC_TRESCI;
                s.przesun(WIERSZ_POLECENIA);
            }
            s.przesun(9 - WIERSZ_POLECENIA);
        }
        if (!dalszy)
            kto_ma_ktora(s, arkusz, miara);
    };
    naglowek(false);
    for (const Grupa& g : arkusz.grupy) {
        // The group's name with its table, never split: first what marking needs.
        const double tabela = NAGLOWEK_GRUPY_W_KLUCZU + wysokosc_tabeli(g, uklad) + 4;
        if (!s.miesci(tabela))
            naglowek(true);
        s.wiersz(grupa_tekst(j, g.litera), MARGINES, 12, true);
        s.przesun(NAGLOWEK_GRUPY_W_KLUCZU);
        tabela_odpowiedzi(s, g, uklad, j);
        s.przesun(4);
        bool pierwsze = true;
        for (std::size_t i = 0; i < g.zadania.size(); ++i) {
            const Zadanie& z = g.zadania[i];
            const double wysokosc = wysokosc_rozwiazania(z, uklad);
            if (!s.miesci(wysokosc + (pierwsze ? WIERSZ_KLUCZA : 0)))
                naglowek(true);
            if (pierwsze || s.y() < MARGINES + 19) {
                s.wiersz(wstaw(pierwsze ? tr_w(j, "%s – rozwiązania") : tr_w(j, "%s – rozwiązania (ciąg dalszy)"),
                               {grupa_tekst(j, g.litera)}),
                         MARGINES, 10, true);
                s.przesun(WIERSZ_KLUCZA);
                pierwsze = false;
            }
            const std::string odpowiedz = odpowiedzi_z_jednostka(z, uklad.jednostka);
            s.z_indeksami(std::to_string(i + 1) + ". "
                              + wstaw(tr_w(j, "%s (nr %s): %s"), {opis_w_kluczu(z), numery_zadania(z), odpowiedz}),
                          MARGINES, 10, s.y() + obnizenie_ulamka(odpowiedz, 10));
            s.przesun(WIERSZ_KLUCZA + dodatek_ulamka(odpowiedz, 10));
            for (const std::string& krok : z.rozwiazanie) {
                s.z_indeksami(krok_z_jednostka(z, krok, uklad.jednostka), MARGINES + 7, 9,
                              s.y() + obnizenie_ulamka(krok, 9));
                s.przesun(WIERSZ_ROZWIAZANIA + dodatek_ulamka(krok, 9));
            }
            s.przesun(PO_ODPOWIEDZI);
        }
        s.przesun(4);
    }
}

// The group's rows. A figure that does not fit a page is refused, unless the
// group is set tight (a try): then false.
bool rzedy_grupy(const Arkusz& arkusz, const UkladStron& uklad, const MiaraFigur& miara, const Grupa& g, bool ciasno,
                 std::vector<Rzad>& wynik)
{
    std::vector<Komorka> komorki;
    for (std::size_t i = 0; i < g.zadania.size(); ++i) {
        Komorka k;
        k.zadanie = &g.zadania[i];
        k.numer = static_cast<int>(i + 1);
        k.pytanie.pogrubione = wstaw(tr_w(arkusz.jezyk, "Zadanie %s."), {std::to_string(i + 1)});
        k.pytanie.tekst = " (" + punkty_tekst(arkusz.jezyk, uklad.punkty) + ") " + g.zadania[i].pytanie;
        k.pytanie.rozmiar_pt = PYTANIE_PT;
        k.pytanie.indeksy = true;
        for (const std::string& wybory : wiersze_wyborow(g.zadania[i], uklad.jednostka))
            k.pytanie.tekst += "\n" + wybory;
        k.ksztalt = ksztalt(g.zadania[i]);
        // The unit is said under the title (wymiary_w), not after each label.
        // A worksheet's figure has no leaders, whatever room it takes: a
        // group that overflows its page goes on to the next one.
        k.ksztalt.bez_odnosnikow = true;
        if (ciasno)
            k.ksztalt.rozmiar_napisow_pt = NAJMNIEJSZY_ROZMIAR_PT;
        if (!najmniejsza_komorka(k, arkusz, uklad, miara)) {
            if (ciasno)
                return false;
            nie_miesci_sie(k, g.litera, arkusz, uklad, miara);
        }
        komorki.push_back(std::move(k));
    }
    wynik = rzedy(std::move(komorki));
    return true;
}

double wysokosc_rzedow(const std::vector<Rzad>& rzedy)
{
    return std::accumulate(rzedy.begin(), rzedy.end(), 0.0,
                           [](double suma, const Rzad& r) { return suma + r.wysokosc + MIEDZY_ZADANIAMI; })
        - MIEDZY_ZADANIAMI;
}

// A tight setting keeps a group's rooms and their gaps: where those alone,
// two tasks a row, overflow the first page, the costly tight try is not made.
bool moze_zmiescic_sie_ciasno(std::size_t zadan, const UkladStron& uklad)
{
    const double miejsce = uklad.miejsce_mm < 0 ? MIEJSCE_NAJMNIEJSZE : uklad.miejsce_mm;
    const double rzedow = std::ceil(static_cast<double>(zadan) / 2);
    return rzedow * (ODSTEP + miejsce) + (rzedow - 1) * MIEDZY_ZADANIAMI <= POD_NAGLOWKIEM_DO_DOLU;
}

}  // namespace

std::string z_jednostka(const std::string& nazwa, const std::string& wartosc, const std::string& jednostka)
{
    if (jednostka.empty())
        return wartosc;
    return wartosc + " " + jednostka + (nazwa == "P" || nazwa == "2P" ? "²" : "");
}

namespace {

// A whole number of an option within its range: `co` names the value as the
// message writes it.
int w_zakresie(const std::string& tekst, const char* opcja, const std::string& co, int od, int do_)
{
    int wartosc = 0;
    if (odczytaj_liczbe(tekst, wartosc) != WpisanaLiczba::dobra)
        zle_argumenty(wstaw(tr("Nieprawidlowa wartosc opcji %s: %s"), {opcja, "\"" + tekst + "\""}));
    if (wartosc < od || wartosc > do_)
        zle_argumenty(wstaw(tr("%s poza zakresem %s..%s"), {co, std::to_string(od), std::to_string(do_)}));
    return wartosc;
}

}  // namespace

int czytaj_punkty(const std::string& tekst)
{
    return w_zakresie(tekst, "--punkty", wstaw(tr("Punkty za zadanie %s"), {tekst}), 1, NAJWIECEJ_PUNKTOW);
}

double czytaj_miejsce(const std::string& tekst)
{
    return w_zakresie(tekst, "--miejsce", wstaw(tr("Miejsce na obliczenia %s mm"), {tekst}), 0, NAJWIECEJ_MIEJSCA_MM);
}

std::string czytaj_jednostke(const std::string& tekst)
{
    // "CM" and "Cm" are cm: the case of a unit is no fault of the teacher's.
    std::string male = tekst;
    std::transform(male.begin(), male.end(), male.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const auto znane = {"cm", "mm", "dm", "m"};
    if (std::none_of(znane.begin(), znane.end(), [&](const char* znana) { return male == znana; }))
        zle_argumenty(wstaw(tr("Nieznana jednostka \"%s\" (cm, mm, dm, m)"), {tekst}));
    return male;
}

void sprawdz_plik_klucza(const std::string& klucz, const std::string& arkusz)
{
    namespace fs = std::filesystem;
    // One file under two names ("a.pdf", "./a.pdf", "tu/a.pdf" with tu a link
    // to ".", /proc/self/cwd/a.pdf) is still one file: the folder with its
    // links resolved, and the name (a link there is replaced, not followed).
    const auto pelna = [](const std::string& nazwa) {
        std::error_code blad;
        fs::path p = fs::absolute(fs::u8path(nazwa), blad);
        if (blad)
            p = fs::u8path(nazwa);
        const fs::path folder = fs::weakly_canonical(p.parent_path(), blad);
        return (blad ? p : folder / p.filename()).lexically_normal();
    };
    // Two names of one file that is there (a hard link, a folder mounted twice).
    const auto jeden_plik = [&] {
        std::error_code blad;
        const fs::path k = fs::u8path(klucz);
        const fs::path a = fs::u8path(arkusz);
        return !fs::is_symlink(fs::symlink_status(k, blad)) && !fs::is_symlink(fs::symlink_status(a, blad))
            && fs::equivalent(k, a, blad) && !blad;
    };
    if (pelna(klucz) == pelna(arkusz) || jeden_plik())
        zle_argumenty(wstaw(tr("Klucz i arkusz nie moga byc jednym plikiem: \"%s\""), {klucz}));
}

std::vector<StronaArkusza> uloz_strony(const Arkusz& arkusz, const UkladStron& uklad, const MiaraFigur& miara)
{
    std::vector<std::vector<Rzad>> grupy;
    std::vector<UkladStron> uklady;
    // The group's rows; true when they fit its first page. Unless asked, the
    // room shrinks a little where that keeps the group on one page.
    const auto sklad = [&](const Grupa& g, bool ciasno, UkladStron& u, std::vector<Rzad>& r) {
        u = uklad;
        u.miejsce_mm = uklad.miejsce_mm < 0 ? MIEJSCE_DOMYSLNE : uklad.miejsce_mm;
        for (;;) {
            if (!rzedy_grupy(arkusz, u, miara, g, ciasno, r))
                return false;
            // Each row gains at most what its room gives up: a group that would
            // not fit one page even so keeps its rooms.
            const double wysokosc = wysokosc_rzedow(r);
            const double zysk = static_cast<double>(r.size()) * (u.miejsce_mm - MIEJSCE_NAJMNIEJSZE);
            const bool dalej = uklad.miejsce_mm < 0 && u.miejsce_mm > MIEJSCE_NAJMNIEJSZE
                && wysokosc > POD_NAGLOWKIEM_DO_DOLU && wysokosc - zysk <= POD_NAGLOWKIEM_DO_DOLU;
            if (!dalej)
                return wysokosc <= POD_NAGLOWKIEM_DO_DOLU;
            u.miejsce_mm -= 2;
        }
    };
    for (const Grupa& g : arkusz.grupy) {
        UkladStron u;
        std::vector<Rzad> r;
        // Where even the least room leaves the group a second page, it is
        // set tighter, if that keeps it on one: its labels at the least size
        // (never leaders: a label on a leader reads two ways). A tight try
        // that fails leaves the loose sheet.
        if (!sklad(g, false, u, r) && moze_zmiescic_sie_ciasno(g.zadania.size(), uklad)) {
            UkladStron ciasny;
            std::vector<Rzad> rzedy_ciasne;
            if (sklad(g, true, ciasny, rzedy_ciasne)) {
                u = ciasny;
                r = std::move(rzedy_ciasne);
            }
        }
        grupy.push_back(std::move(r));
        uklady.push_back(u);
    }
    std::vector<StronaArkusza> wynik;
    Skladanie s(wynik);
    for (std::size_t g = 0; g < arkusz.grupy.size(); ++g)
        if (arkusz.uczniowie.empty())
            zadania_grupy(s, arkusz, uklady[g], miara, arkusz.grupy[g], grupy[g], "");
    // One copy a pupil, the groups in turn.
    for (std::size_t k = 0; k < arkusz.uczniowie.size(); ++k) {
        const std::size_t g = k % arkusz.grupy.size();
        zadania_grupy(s, arkusz, uklady[g], miara, arkusz.grupy[g], grupy[g], arkusz.uczniowie[k]);
    }
    klucz(s, arkusz, uklad, miara);
    return wynik;
}
