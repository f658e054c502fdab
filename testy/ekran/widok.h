// What the program's screens show, worked out from the test-side catalogue model,
// and the program started in a folder of its own: shared by the screen tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ekran.h"
#include "wspolne.h"

// The program's own texts that the screen tests wait for.
inline const std::string ZACHETA_NUMERU = "PODAJ NUMER (od 1 do 973): ";
inline const std::string ZACHETA_PODSTAWY = "Podaj gorna podstawe b= ";
inline const std::string MENU_KONIEC = "K - koniec programu";
// Where typing starts at the number prompt and at a base prompt.
inline const int POLE_NUMERU = 70 + static_cast<int>(ZACHETA_NUMERU.size());
inline const int POLE_PODSTAWY = 2 + static_cast<int>(ZACHETA_PODSTAWY.size());

std::string liczba(std::int64_t n);

// The list page of `numer`: its first and last triangle, and the first row of
// the block of `numer` on it.
int pierwszy_na_stronie(int numer);
int ostatni_na_stronie(int numer);
int rzad_bloku(int numer);

// A text at its column and row, both counted from 1.
struct Napis {
    int kolumna;
    int rzad;
    std::string tekst;
};

// The block of triangle `numer` whose first row is `w`, without its number column:
// the list page and the save screen draw it alike.
std::vector<Napis> blok(int numer, int w);

// The program's working folder: `folder`.
TerminalOptions w_folderze(const wspolne::Folder& folder);

// A fresh working folder with a copy of the shipped catalogue.
struct FolderZKatalogiem : wspolne::Folder {
    FolderZKatalogiem() { skopiuj_katalog(); }
    TerminalOptions opcje() const { return w_folderze(*this); }
};

// What the program shows in place of its screens in a window smaller than 117x27.
std::string za_male_okno(int kolumny, int wiersze);

// The list page is up and waits: its title and the menu's last line are drawn.
bool lista_czeka(const Terminal& t);

// Starts the program in `folder` and waits for its first list page.
testing::AssertionResult uruchom_na_liscie(Terminal& t, const FolderZKatalogiem& folder);

// Types `klawisze` and waits until `gotowe` holds.
testing::AssertionResult przejdz(Terminal& t, const std::string& klawisze, const std::function<bool()>& gotowe);

// Every row and the cursor: what must come back unchanged.
struct Zdjecie {
    std::vector<std::string> wiersze;
    Terminal::Position kursor;

    static Zdjecie z(const Terminal& t);
    bool na(const Terminal& t) const;
};

// A signal that ends the program.
struct Sygnal {
    const char* nazwa;
    int numer;
    std::string klawisz;  // typed at the terminal, or empty: sent to the process
};

// Delivers `s` and checks that the program ends by it with the terminal as at the start.
void zakoncz_sygnalem(Terminal& t, const Sygnal& s);
