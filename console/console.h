// Console operations: cursor placement, screen clearing, key and line input.
// The only code that touches the platform.
#pragma once

#include <cstddef>
#include <string>

void gotoxy(int kolumna, int rzad);
void czysc_ekran();
// A fixed text at its place on the screen.
void napisz(int kolumna, int rzad, const std::string& tekst);

// One key code, like the Windows console gives it: an extended key (arrow,
// function key, Alt+letter) yields 0 or 224 first and its second code on the
// next call.
int pobierz_kod();

// Given by pobierz_kod instead of a key when the screen must be drawn again
// (the window was resized, or the program is back from Ctrl-Z).
constexpr int KOD_ODSWIEZENIA = 0xFFFE;

// The key-reading rule of every menu: waits until a key of `zbior` comes,
// ignoring every other key and every extended key whole; leaves it in znak.
// False instead when the screen must be drawn again.
bool czytaj_klawisz(const char* zbior);

// Waits for any one key (an extended key whole).
void czekaj_na_klawisz();

// Reads one line and parses it as a whole number. False when the line is not
// one (the caller asks again). End of input ends the program as K does.
bool wczytaj_liczbe(int& wynik);

// A whole number alone on the line (blanks around it allowed), within 32 bits.
bool parsuj_liczbe(const std::string& linia, int& wynik);

void przygotuj_konsole();
void zakoncz_konsole();
[[noreturn]] void zakoncz_program();

// Escape-sequence decoding of POSIX terminals, one key at a time.
struct Klawisz {
    int kod;             // 0 or 224 for an extended key, else the character code
    int drugi_kod;       // second code of an extended key
    std::size_t dlugosc; // bytes the key took
};
enum class Dekodowanie { klawisz, za_malo };
// `koniec` says no more bytes will come soon: a cut-off sequence is then
// taken whole, and a lone Esc is the key 27.
Dekodowanie dekoduj_klawisz(const unsigned char* bajty, std::size_t n, bool koniec, Klawisz& klawisz);

// ---------------------------------------------------------------------------
// Files, the platform's way (console/pliki_posix.cpp, console/pliki_windows.cpp).

// Reads `sciezka` into `tresc` if it is a regular file of at most `limit`
// bytes, without ever blocking on a pipe or a device. Returns "" or the
// reason in plain-ASCII Polish.
std::string czytaj_plik(const std::string& sciezka, std::size_t limit, std::string& tresc);

// Puts `tresc` under `sciezka` whole or not at all: a fresh temporary file
// created exclusively beside it, the old file's permission bits kept, data
// synced before the rename and the folder after it. Returns "" or the
// reason in plain-ASCII Polish.
std::string zapisz_plik(const std::string& sciezka, const std::string& tresc);
