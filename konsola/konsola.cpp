// The picture of the window, the key rule of the menus and the line editor
// of the prompts: the same on every platform.
#include "konsola/konsola.h"

#include "konsola/platforma.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace {

constexpr int ENTER_CR = '\r';
constexpr int ENTER_LF = '\n';
constexpr int BACKSPACE = 8;  // Ctrl-H
constexpr int DEL = 127;
constexpr int CTRL_U = 21;
constexpr int CTRL_D = 4;
// A cursor move costs about this many bytes: shorter gaps are sent as they are.
constexpr int KOSZT_RUCHU = 8;

// What the screens drew, what the terminal shows, and where the cursor rests.
struct Ekran {
    Obraz chciany = pusty_obraz();
    Obraz pokazany = pusty_obraz();
    bool nieznany = true;  // nothing drawn yet, or the terminal lost it
    int kolumna = 1;
    int rzad = 1;
    int ostatni_rzad = 0;  // lowest row written since the picture was blanked
};

// Made at the first screen: the command line never clears the two pictures.
Ekran& ekran()
{
    static Ekran e;
    return e;
}

std::size_t koszt(const std::vector<Fragment>& fragmenty)
{
    return std::accumulate(fragmenty.begin(), fragmenty.end(), std::size_t{0},
                           [](std::size_t bajty, const Fragment& o) { return bajty + o.tekst.size() + KOSZT_RUCHU; });
}

// One flush: the cells that differ, or the whole picture on a cleared screen
// when that is shorter or the terminal's content is unknown.
void odswiez()
{
    Ekran& e = ekran();
    std::vector<Fragment> zmiany = roznice(e.pokazany, e.chciany);
    std::vector<Fragment> calosc = roznice(pusty_obraz(), e.chciany);
    const bool od_nowa = e.nieznany || koszt(calosc) + KOSZT_RUCHU < koszt(zmiany);
    pokaz(od_nowa ? calosc : zmiany, od_nowa, e.kolumna, e.rzad, e.ostatni_rzad);
    e.pokazany = e.chciany;
    e.nieznany = false;
}

// The next key after the screen is shown; a lost screen is drawn again whole.
int caly_klawisz()
{
    odswiez();
    for (;;) {
        const int kod = pobierz_klawisz();
        if (kod != KOD_ODSWIEZENIA)
            return kod;
        ekran().nieznany = true;
        odswiez();
    }
}

bool w_zbiorze(int kod, const char* zbior)
{
    return kod > 0 && kod < 128 && std::strchr(zbior, kod) != nullptr;
}

bool drukowalny(int kod)
{
    return kod >= 32 && kod < 127;
}

void pokaz_pole(int kolumna, int rzad, const std::string& tekst)
{
    napisz(kolumna, rzad, tekst + std::string(SZEROKOSC_POLA - tekst.size(), ' '));
    ekran().kolumna = kolumna + static_cast<int>(tekst.size());
}

}  // namespace

Obraz pusty_obraz() noexcept
{
    Obraz obraz;
    for (auto& wiersz : obraz)
        wiersz.fill(' ');
    return obraz;
}

std::vector<Fragment> roznice(const Obraz& pokazany, const Obraz& chciany)
{
    std::vector<Fragment> fragmenty;
    for (int r = 0; r < WIERSZE_EKRANU; ++r) {
        const auto& jest = pokazany[r];
        const auto& ma_byc = chciany[r];
        int k = 0;
        while (k < KOLUMNY_EKRANU) {
            if (jest[k] == ma_byc[k]) {
                ++k;
                continue;
            }
            int koniec = k + 1;  // one past the last differing cell of the run
            for (int j = koniec; j < KOLUMNY_EKRANU && j - koniec < KOSZT_RUCHU; ++j)
                if (jest[j] != ma_byc[j])
                    koniec = j + 1;
            fragmenty.push_back({k + 1, r + 1, std::string(ma_byc.begin() + k, ma_byc.begin() + koniec)});
            k = koniec;
        }
    }
    return fragmenty;
}

void czysc_ekran()
{
    Ekran& e = ekran();
    e.chciany = pusty_obraz();
    e.kolumna = 1;
    e.rzad = 1;
    e.ostatni_rzad = 1;
}

void napisz(int kolumna, int rzad, const std::string& tekst)
{
    if (rzad < 1 || rzad > WIERSZE_EKRANU || kolumna < 1)
        return;
    Ekran& e = ekran();
    auto& wiersz = e.chciany[rzad - 1];
    for (std::size_t i = 0; i < tekst.size() && kolumna + static_cast<int>(i) <= KOLUMNY_EKRANU; ++i)
        wiersz[kolumna - 1 + i] = tekst[i];
    e.kolumna = std::min(kolumna + static_cast<int>(tekst.size()), KOLUMNY_EKRANU);
    e.rzad = rzad;
    e.ostatni_rzad = std::max(e.ostatni_rzad, rzad);
}

char czytaj_klawisz(const char* zbior)
{
    for (;;) {
        const int kod = caly_klawisz();
        if (kod == KOD_KONCA)
            zakoncz_program();
        if (w_zbiorze(kod, zbior))
            return static_cast<char>(kod);
    }
}

void czekaj_na_klawisz()
{
    if (caly_klawisz() == KOD_KONCA)
        zakoncz_program();
}

Edycja edytuj_linie(std::string& linia, int kod)
{
    if (kod == ENTER_CR || kod == ENTER_LF)
        return Edycja::przyjeta;
    if (kod == CTRL_D && linia.empty())
        return Edycja::koniec_wejscia;
    if (kod == BACKSPACE || kod == DEL) {
        if (!linia.empty())
            linia.pop_back();
    } else if (kod == CTRL_U) {
        linia.clear();
    } else if (drukowalny(kod) && linia.size() < SZEROKOSC_POLA) {
        linia += static_cast<char>(kod);
    }
    return Edycja::dalej;
}

std::string czytaj_linie()
{
    const Ekran& e = ekran();
    const int kolumna = e.kolumna;
    const int rzad = e.rzad;
    std::string linia;
    for (;;) {
        pokaz_pole(kolumna, rzad, linia);
        const int kod = caly_klawisz();
        if (kod == KOD_KONCA && !linia.empty())
            return linia;  // a last line without its line end
        const Edycja edycja = kod == KOD_KONCA ? Edycja::koniec_wejscia : edytuj_linie(linia, kod);
        if (edycja == Edycja::koniec_wejscia)
            zakoncz_program();
        if (edycja == Edycja::przyjeta)
            return linia;
    }
}
