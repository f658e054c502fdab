// Requests done: the triangles chosen, the tables, the files made in memory.
#include "polecenia/polecenia.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// The columns of the text table, then those added for scripts: the heights
// as improper fractions, numerator and denominator.
constexpr std::size_t KOLUMN_TEKSTU = 11;
// The first KOLUMN_TEKSTU columns go into all three tables. Those from index 11 on appear only in
// CSV and JSON, so a column meant for scripts alone belongs after that point.
constexpr std::size_t KOLUMN = 15;
// Position is what ties a name to its value: this list, the braces in wiersz_trojkata and the
// indexes in kolumna_tekstowa must change together. A missing name would leave a null pointer
// here, from which no std::string may be built.
const std::array<const char*, KOLUMN> KOLUMNY = {"numer", "a1",         "a2",           "ha",         "a",
                                                 "b",     "c",          "hb",           "hc",         "obwod",
                                                 "pole",  "hb_licznik", "hb_mianownik", "hc_licznik", "hc_mianownik"};
using Wiersz = std::array<std::string, KOLUMN>;

// The heights are texts (mixed fractions); every other column is a number.
bool kolumna_tekstowa(std::size_t k)
{
    return k == 7 || k == 8;
}

// The height as the mixed fraction shows it, as numerator and denominator.
std::array<std::string, 2> ulamek_niewlasciwy(const Ulamek& u)
{
    // A whole height gets the denominator "1" whatever u.mianownik holds, so scripts can divide
    // without a special case.
    if (u.licznik == 0)
        return {std::to_string(u.calosc), "1"};
    // Widened to 64 bits before the multiplication, so the product cannot overflow an int. A
    // height of 4 1/2 gives 4 * 2 + 1 = 9, hence "9" and "2".
    return {std::to_string(std::int64_t{u.calosc} * u.mianownik + u.licznik), std::to_string(u.mianownik)};
}

Wiersz wiersz_trojkata(const Katalog& katalog, int numer)
{
    const Miary m = oblicz_boki_wys(katalog, numer);
    const auto t = [](int n) { return std::to_string(n); };
    // Each height fills three columns: the mixed fraction as text, then this numerator and
    // denominator.
    const auto hb = ulamek_niewlasciwy(m.hb), hc = ulamek_niewlasciwy(m.hc);
    return {t(numer),
            t(m.bok_a1),
            t(m.bok_a2),
            t(m.wys_ha),
            t(m.bok_a),
            t(m.bok_b),
            t(m.bok_c),
            ulamek_tekst(m.hb),
            ulamek_tekst(m.hc),
            t(m.obwod),
            pole_dokladnie(m),
            hb[0],
            hb[1],
            hc[0],
            hc[1]};
}

// The column names' line, then a line a row, each by the table's own `linia`.
template <class Linia> std::string naglowek_i_wiersze(const std::vector<Wiersz>& wiersze, const Linia& linia)
{
    // The header is an array of const char* and the rows are arrays of std::string, so `linia`
    // must accept both; the callers pass generic lambdas. With no rows the result is the header
    // line alone.
    std::string wynik = linia(KOLUMNY);
    for (const Wiersz& w : wiersze)
        wynik += linia(w);
    return wynik;
}

std::string tabela_tekst(const std::vector<Wiersz>& wiersze)
{
    // Widths must be known before the first line is written, so this pass goes over every row
    // first. Each starts at the length of the column's name and grows to its longest value.
    std::array<std::size_t, KOLUMN_TEKSTU> szerokosc{};
    for (std::size_t k = 0; k < KOLUMN_TEKSTU; ++k) {
        szerokosc[k] = std::string(KOLUMNY[k]).size();
        for (const Wiersz& w : wiersze)
            szerokosc[k] = std::max(szerokosc[k], w[k].size());
    }
    const auto linia = [&](const auto& pola) {
        std::string wynik;
        for (std::size_t k = 0; k < KOLUMN_TEKSTU; ++k) {
            const std::string pole(pola[k]);
            // Right-aligned, with two spaces between columns. In a column 5 wide, "12" gets 2 + 3
            // spaces before it. The subtraction is unsigned and cannot wrap, because the width
            // already covers the header and every row.
            wynik += std::string(k == 0 ? 0 : 2, ' ') + std::string(szerokosc[k] - pole.size(), ' ') + pole;
        }
        return wynik + "\n";
    };
    return naglowek_i_wiersze(wiersze, linia);
}

// The scripts' tables are written row by row into a buffer, each number by
// to_chars: a string a field cost four times the instructions of a C program
// writing the same bytes (wydajnosc/RESULTS.md).
// `przed[k]` goes before field k (its separator, in JSON its name and a text's
// quote), `po[k]` after it.
struct Ramy {
    std::array<std::string, KOLUMN> przed;
    std::array<std::string, KOLUMN> po;
    std::string poczatek, koniec;  // of each row
    // The longest row: every field at its widest (a 64-bit number's 20
    // characters, a height's three 32-bit numbers with a space and a slash).
    std::size_t najdluzszy() const
    {
        std::size_t n = poczatek.size() + koniec.size() + 2;
        for (std::size_t k = 0; k < KOLUMN; ++k)
            n += przed[k].size() + po[k].size() + 36;
        return n;
    }
};

char* dopisz(char* p, const std::string& t)
{
    return std::copy(t.begin(), t.end(), p);
}

char* dopisz_liczbe(char* p, std::int64_t n)
{
    return std::to_chars(p, p + 20, n).ptr;
}

// As ulamek_tekst writes it.
char* dopisz_ulamek(char* p, const Ulamek& u)
{
    if (u.calosc != 0) {
        p = dopisz_liczbe(p, u.calosc);
        if (u.licznik == 0)
            return p;
        *p++ = ' ';
    }
    p = dopisz_liczbe(p, u.licznik);
    *p++ = '/';
    return dopisz_liczbe(p, u.mianownik);
}

// The same fifteen fields as wiersz_trojkata, in its order.
char* dopisz_wiersz(char* p, const Katalog& katalog, int numer, const Ramy& r)
{
    const Miary m = oblicz_boki_wys(katalog, numer);
    std::size_t k = 0;
    const auto pole = [&](std::int64_t n) {
        p = dopisz_liczbe(dopisz(p, r.przed[k]), n);
        p = dopisz(p, r.po[k++]);
    };
    const auto ulamek = [&](const Ulamek& u) {
        p = dopisz_ulamek(dopisz(p, r.przed[k]), u);
        p = dopisz(p, r.po[k++]);
    };
    // ulamek_niewlasciwy's numerator and denominator.
    const auto niewlasciwy = [&](const Ulamek& u) {
        pole(u.licznik == 0 ? u.calosc : std::int64_t{u.calosc} * u.mianownik + u.licznik);
        pole(u.licznik == 0 ? 1 : u.mianownik);
    };
    p = dopisz(p, r.poczatek);
    for (const int n : {numer, m.bok_a1, m.bok_a2, m.wys_ha, m.bok_a, m.bok_b, m.bok_c})
        pole(n);
    ulamek(m.hb);
    ulamek(m.hc);
    pole(m.obwod);
    // pole_dokladnie: half the product, whole or with ".5".
    const std::int64_t iloczyn = std::int64_t{m.bok_a} * m.wys_ha;
    p = dopisz_liczbe(dopisz(p, r.przed[k]), iloczyn / 2);
    if (iloczyn % 2 != 0)
        p = std::copy_n(".5", 2, p);
    p = dopisz(p, r.po[k++]);
    niewlasciwy(m.hb);
    niewlasciwy(m.hc);
    return dopisz(p, r.koniec);
}

// `wynik` and then the rows; the last row ends with `ostatni` instead. The
// rows go through a buffer on the stack into the string reserved for the
// longest rows: only the pages written are touched.
std::string wiersze_tabeli(std::string wynik, const Katalog& katalog, const std::vector<int>& numery, Ramy& r,
                           const std::string& ostatni)
{
    const std::size_t najdluzszy = r.najdluzszy() + ostatni.size();
    wynik.reserve(wynik.size() + numery.size() * najdluzszy);
    std::array<char, 8192> bufor;
    char* p = bufor.data();
    for (std::size_t i = 0; i < numery.size(); ++i) {
        if (static_cast<std::size_t>(bufor.data() + bufor.size() - p) < najdluzszy) {
            wynik.append(bufor.data(), p);
            p = bufor.data();
        }
        if (i + 1 == numery.size())
            r.koniec = ostatni;
        p = dopisz_wiersz(p, katalog, numery[i], r);
    }
    wynik.append(bufor.data(), p);
    return wynik;
}

std::string tabela_csv(const Katalog& katalog, const std::vector<int>& numery)
{
    Ramy r;
    std::string naglowek;
    for (std::size_t k = 0; k < KOLUMN; ++k) {
        r.przed[k] = k == 0 ? "" : ",";
        naglowek += r.przed[k] + KOLUMNY[k];
    }
    r.koniec = "\n";
    return wiersze_tabeli(naglowek + "\n", katalog, numery, r, "\n");
}

std::string tabela_json(const Katalog& katalog, const std::vector<int>& numery)
{
    if (numery.empty())
        return "[]\n";
    Ramy r;
    for (std::size_t k = 0; k < KOLUMN; ++k) {
        r.przed[k] = std::string(k == 0 ? "" : ", ") + "\"" + KOLUMNY[k] + "\": " + (kolumna_tekstowa(k) ? "\"" : "");
        r.po[k] = kolumna_tekstowa(k) ? "\"" : "";
    }
    r.poczatek = "  {";
    r.koniec = "},\n";
    return wiersze_tabeli("[\n", katalog, numery, r, "}\n]\n");
}

std::vector<int> wybrane(const Katalog& katalog, int od, int do_, const std::vector<Filtr>& filtry)
{
    std::vector<int> numery;
    // A list has nothing to test: its measures would be worked out for nothing.
    if (filtry.empty()) {
        for (int numer = od; numer <= do_; ++numer)
            numery.push_back(numer);
        return numery;
    }
    for (int numer = od; numer <= do_; ++numer) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        if (std::all_of(filtry.begin(), filtry.end(), [&](const Filtr& f) { return spelnia(m, f); }))
            numery.push_back(numer);
    }
    return numery;
}

// What a face made, checked by the save screen's rules: catalogue numbers,
// two different triangles, bases that keep every measure within 32 bits.
void sprawdz_zestaw(const Katalog& katalog, Rodzaj r, const Zestaw& zestaw)
{
    for (const int numer : numery_zestawu(zestaw))
        static_cast<void>(numer_trojkata(std::to_string(numer)));
    sprawdz_rozne_numery(zestaw);
    const auto* z = std::get_if<TrojkatZFigurami>(&zestaw);
    if (z == nullptr)
        return;
    const Miary m = oblicz_boki_wys(katalog, z->numer);
    for (int i = 0; i < 3; ++i) {
        const std::string g = std::to_string(z->podstawy[i]);
        const std::string pole = "G" + std::to_string(i + 1);
        // A negative base makes a file, but no trapezoid to draw.
        if (r == Rodzaj::rysuj && z->podstawy[i] < 0)
            zle_argumenty(wstaw(tr("Gorna podstawa %s trapezu %s jest ujemna: nie ma takiego trapezu do narysowania"),
                                {g, tr(TRAPEZY[i].w_dopelniaczu)}),
                          "Górna podstawa " + pole + " = " + g
                              + " jest ujemna: takiego trapezu nie da się narysować (plik .zir i .ggb powstaje).",
                          Wskazowka::pomoc_ogolna);
        if (!podstawa_dozwolona(m, i, z->podstawy[i]))
            zle_argumenty(
                wstaw(tr("Gorna podstawa %s trapezu %s nie miesci sie w liczbach 32-bitowych dla trojkata %s"),
                      {g, tr(TRAPEZY[i].w_dopelniaczu), std::to_string(z->numer)}),
                "Górna podstawa " + pole + " = " + g + " jest za duża: miary trapezu trójkąta nr "
                    + std::to_string(z->numer) + " nie zmieściłyby się w liczbach 32-bitowych.");
    }
}

// These small tests are plain functions so that the table below can hold pointers to them. What is
// available is thus read from the Rozszerzenia passed in, not fixed when the table is built.
bool ma_rysunki(const Rozszerzenia& r)
{
    return r.rysunki != nullptr;
}
bool ma_arkusz(const Rozszerzenia& r)
{
    return r.arkusz_pdf != nullptr;
}
bool ma_serwer(const Rozszerzenia& r)
{
    return r.serwer != nullptr;
}
bool ma_ggb(const Rozszerzenia& r)
{
    return r.pliki_ggb != nullptr;
}

// The last entry is no command name: zapisz needs it only for .ggb files.
// Drawings and worksheets go to a program without the server's and libzip's
// libraries, which would add a third to their start-up (wydajnosc/RESULTS.md);
// the server has everything, as its page serves every kind of file.
// The packages and options are those of cmake/czesci.cmake.
const Rozszerzenie ROZSZERZENIA[] = {
    {"rysuj", N_("cairo i pango"), "trojkaty-rysunki", ma_rysunki, "libcairo2-dev libpango1.0-dev", "TROJKATY_RYSUNKI"},
    {"arkusz", N_("cairo i pango"), "trojkaty-rysunki", ma_arkusz, "libcairo2-dev libpango1.0-dev", "TROJKATY_RYSUNKI"},
    {"serwer", "libmicrohttpd", "trojkaty-rozszerzenia", ma_serwer, "libmicrohttpd-dev", "TROJKATY_SERWER"},
    {"zapisz --format ggb", "libzip", "trojkaty-rozszerzenia", ma_ggb, "libzip-dev", "TROJKATY_GEOGEBRA"},
};

}  // namespace

std::string tabela(Format f, const Katalog& katalog, const std::vector<int>& numery)
{
    switch (f) {
    case Format::csv:
        return tabela_csv(katalog, numery);
    case Format::json:
        return tabela_json(katalog, numery);
    case Format::tekst:
        break;
    }
    std::vector<Wiersz> wiersze(numery.size());
    std::transform(numery.begin(), numery.end(), wiersze.begin(),
                   [&](int numer) { return wiersz_trojkata(katalog, numer); });
    return tabela_tekst(wiersze);
}

// A list has a range and no filters; a search and a worksheet have filters and go through the
// whole catalogue. Other requests choose no triangles here and get an empty vector.
std::vector<int> wybrane(const Katalog& katalog, const Zapytanie& z)
{
    if (const auto* l = std::get_if<ZapytanieListy>(&z))
        return wybrane(katalog, l->od, l->do_, {});
    if (const auto* s = std::get_if<ZapytanieSzukania>(&z))
        return wybrane(katalog, 1, ROZMIAR_KATALOGU, s->filtry);
    if (const auto* a = std::get_if<ZapytanieArkusza>(&z))
        return wybrane(katalog, 1, ROZMIAR_KATALOGU, a->filtry);
    return {};
}

// The result points into the constant table, so nobody frees it, and is null for an unknown name.
// Callers in this file that dereference it at once pass literals, which must match the table's
// entries letter for letter.
const Rozszerzenie* rozszerzenie(const std::string& nazwa)
{
    const auto* r = std::find_if(std::begin(ROZSZERZENIA), std::end(ROZSZERZENIA),
                                 [&](const Rozszerzenie& e) { return nazwa == e.polecenie; });
    return r == std::end(ROZSZERZENIA) ? nullptr : r;
}

// Null means that the request needs nothing for its file formats; only zapisz with ggb among its
// formats gives an entry.
const Rozszerzenie* rozszerzenie_formatu(const Zapytanie& z)
{
    const auto* zapis = std::get_if<ZapytanieZapisu>(&z);
    const bool ggb = zapis != nullptr
        && std::find(zapis->formaty.begin(), zapis->formaty.end(), FormatPliku::ggb) != zapis->formaty.end();
    return ggb ? rozszerzenie("zapisz --format ggb") : nullptr;
}

void niezbudowane(const Rozszerzenie& r)
{
    // ON: where the packages are still missing, configuring says so at once.
    zle_argumenty(wstaw(tr("Polecenie %s jest niedostepne: program zbudowano bez bibliotek %s; zainstaluj je (sudo "
                           "apt-get install pkg-config %s) i zbuduj program ponownie w folderze zrodel: cmake -S . -B "
                           "build -D%s=ON && cmake --build build"),
                        {r.polecenie, tr(r.biblioteki), r.pakiety, r.opcja}),
                  std::string("Tego pliku ten program nie zrobi: zbudowano go bez bibliotek ") + r.biblioteki + ".",
                  Wskazowka::brak);
}

namespace {

// A practice task's figure, made from the task as the sheet makes it.
Plik figura_zadania(const Katalog& katalog, const Rozszerzenia& r, const ZapytanieRysunku& rys, int numer)
{
    if (r.figura_ekranu == nullptr)
        niezbudowane(*rozszerzenie("rysuj"));
    if (rys.zadanie >= RODZAJOW_ZADAN)
        zle_argumenty(tr("Nieznany rodzaj zadania"), Wskazowka::brak);
    const Zadanie z =
        zadanie(static_cast<RodzajZadania>(rys.zadanie), numer, oblicz_boki_wys(katalog, numer), rys.wariant);
    return r.figura_ekranu(ksztalt(z), "zadanie_" + std::to_string(numer) + ".svg");
}

}  // namespace

std::vector<Plik> pliki_zapytania(const Katalog& katalog, const Rozszerzenia& r, const Zapytanie& zapytanie)
{
    if (const auto* rys = std::get_if<ZapytanieRysunku>(&zapytanie)) {
        sprawdz_zestaw(katalog, Rodzaj::rysuj, rys->co);
        if (r.rysunki == nullptr || (rys->na_ekran && r.rysunek_ekranu == nullptr))
            niezbudowane(*rozszerzenie("rysuj"));
        if (rys->na_ekran) {
            const auto* jeden = std::get_if<JedenTrojkat>(&rys->co);
            if (jeden == nullptr)
                zle_argumenty(tr("Na ekran rysuje sie jeden trojkat"), Wskazowka::brak);
            if (rys->zadanie >= 0)
                return {figura_zadania(katalog, r, *rys, jeden->numer)};
            return {r.rysunek_ekranu(katalog, jeden->numer)};
        }
        return r.rysunki(katalog, rys->co, rys->skala);
    }
    const auto& zap = std::get<ZapytanieZapisu>(zapytanie);
    const Zestaw& z = zap.co;
    sprawdz_zestaw(katalog, Rodzaj::zapisz, z);
    std::vector<Plik> wynik;
    for (const FormatPliku f : zap.formaty) {
        if (f == FormatPliku::ggb && r.pliki_ggb == nullptr)
            niezbudowane(*rozszerzenie("zapisz --format ggb"));
        const std::vector<Plik> te =
            f == FormatPliku::ggb ? r.pliki_ggb(konstrukcje(katalog, z)) : pliki_zapisu(katalog, z);
        wynik.insert(wynik.end(), te.begin(), te.end());
    }
    return wynik;
}

namespace {

// An option only the PDF has (its pages, its key, a copy for each pupil), or
// the points in GIFT, which has no grades: refused, so that nothing asked is
// left out unsaid.
void sprawdz_opcje_formatu(const ZapytanieArkusza& z)
{
    if (z.format == FormatArkusza::pdf || z.format == FormatArkusza::png)
        return;
    const char* format = z.format == FormatArkusza::moodle ? "moodle" : "gift";
    for (const std::string& opcja : z.opcje_stron)
        if (opcja != "--punkty" || z.format == FormatArkusza::gift)
            zle_argumenty(wstaw(tr("Opcja %s nie ma znaczenia w formacie %s"), {opcja, format}));
}

// The numbers but those left out, and but any with the same three sides as one left out.
std::vector<int> bez_wykluczonych(const Katalog& katalog, const std::vector<int>& numery, const std::vector<int>& bez)
{
    const auto boki = [&](int numer) {
        const Miary m = oblicz_boki_wys(katalog, numer);
        std::array<int, 3> b = {m.bok_a, m.bok_b, m.bok_c};
        std::sort(b.begin(), b.end());
        return b;
    };
    std::vector<std::array<int, 3>> wykluczone(bez.size());
    std::transform(bez.begin(), bez.end(), wykluczone.begin(), boki);
    std::vector<int> wynik;
    std::copy_if(numery.begin(), numery.end(), std::back_inserter(wynik), [&](int numer) {
        return std::find(wykluczone.begin(), wykluczone.end(), boki(numer)) == wykluczone.end();
    });
    return wynik;
}

}  // namespace

std::vector<Plik> pliki_arkusza(const Katalog& katalog, const Rozszerzenia& r, const ZapytanieArkusza& z,
                                std::string* uwaga)
{
    sprawdz_opcje_formatu(z);
    const bool strony = z.format == FormatArkusza::pdf || z.format == FormatArkusza::png;
    if (strony ? r.arkusz_pdf == nullptr : r.arkusz_quiz == nullptr)
        niezbudowane(*rozszerzenie("arkusz"));
    UstawieniaArkusza u = z.arkusz;
    u.numery = bez_wykluczonych(katalog, wybrane(katalog, 1, ROZMIAR_KATALOGU, z.filtry), z.bez);
    u.skala_mm = z.skala;
    u.polecenie = polecenie_arkusza(z);
    if (!z.numery.empty()) {
        // The teacher's triangles: one a task a group, filters and level's band aside.
        if (z.numery.size() % static_cast<std::size_t>(u.grupy) != 0)
            zle_argumenty(wstaw(tr("Opcja --numery podaje %s, a kazda z %s grup dostaje tyle samo zadan: podaj "
                                   "wielokrotnosc %s numerow"),
                                {liczebnik(z.numery.size(), "%s trojkat", "%s trojkaty", "%s trojkatow"),
                                 std::to_string(u.grupy), std::to_string(u.grupy)}));
        u.wybrane = bez_wykluczonych(katalog, z.numery, z.bez);
        if (u.wybrane.size() != z.numery.size())
            zle_argumenty(tr("Opcje --numery i --bez wymieniaja ten sam trojkat"));
        u.liczba = static_cast<int>(z.numery.size()) / u.grupy;
    }
    // Whether the key goes apart follows from its name; the check needs both
    // names, so it is made here, for every face, before anything is drawn. A
    // quiz has no key of its own: the name klucz_obok gave it is not used.
    u.uklad.osobny_klucz = strony && !z.klucz.empty();
    u.uklad.podglad = z.format == FormatArkusza::png;
    if (u.uklad.osobny_klucz)
        sprawdz_plik_klucza(z.klucz, z.plik);
    // Before anything is drawn, and in the page's words too.
    if (u.wybrane.empty())
        sprawdz_liczbe_trojkatow(katalog, u);
    if (!strony) {
        const FormatQuizu f = z.format == FormatArkusza::moodle ? FormatQuizu::moodle : FormatQuizu::gift;
        return {{z.plik_podany ? z.plik : plik_quizu(f), r.arkusz_quiz(katalog, u, f, uwaga)}};
    }
    std::vector<Plik> pliki = {{u.uklad.podglad ? "podglad.png" : z.plik, ""}, {z.klucz, ""}};
    r.arkusz_pdf(katalog, u, pliki[0].tresc, pliki[1].tresc, uwaga);
    if (!u.uklad.osobny_klucz || u.uklad.podglad)
        pliki.pop_back();
    return pliki;
}

Wynik w_pamieci(const Katalog& katalog, const Rozszerzenia& r, const Zapytanie& z)
{
    Wynik w;
    // A request fills either the numbers or the files. Nothing is caught here, so a Blad thrown on
    // the way reaches the caller.
    switch (rodzaj_zapytania(z)) {
    case Rodzaj::lista:
    case Rodzaj::szukaj:
        w.numery = wybrane(katalog, z);
        break;
    case Rodzaj::arkusz:
        w.pliki = pliki_arkusza(katalog, r, std::get<ZapytanieArkusza>(z));
        break;
    case Rodzaj::zapisz:
    case Rodzaj::rysuj:
        w.pliki = pliki_zapytania(katalog, r, z);
        break;
    // These two run as programs of their own and have no result to hold in memory, so `w` stays as
    // constructed.
    case Rodzaj::przegladarka:
    case Rodzaj::serwer:
        break;
    }
    return w;
}

bool ciezkie(const Zapytanie& z)
{
    const Rodzaj r = rodzaj_zapytania(z);
    // Written as an exclusion: a new Rodzaj counts as heavy until it is named here.
    return r != Rodzaj::lista && r != Rodzaj::szukaj;
}
