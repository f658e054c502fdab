// Console operations: a picture of the window that the screens draw into,
// keys, and our own line editor for the prompts. The terminal's platform code;
// the files' is in pliki/.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

constexpr int KOLUMNY_EKRANU = 117;
constexpr int WIERSZE_EKRANU = 27;
// The triangle sign in a text: drawn as the terminal can (a solid triangle or ^).
constexpr char TROJKAT = 30;

// ---- The picture of the window ----

// One character a cell, row by row; blanks where nothing is drawn.
using Obraz = std::array<std::array<char, KOLUMNY_EKRANU>, WIERSZE_EKRANU>;
Obraz pusty_obraz() noexcept;

// A run of cells to send: `tekst` from (kolumna, rzad), 1-based.
struct Fragment {
    int kolumna;
    int rzad;
    std::string tekst;
};
// The runs that turn `pokazany` into `chciany`; gaps of a few equal cells
// inside a run are sent along, as a cursor move would cost more.
std::vector<Fragment> roznice(const Obraz& pokazany, const Obraz& chciany);

// Blanks the picture (the screen follows at the next key wait).
void czysc_ekran();
// A text at its place in the picture; the cursor rests after it.
void napisz(int kolumna, int rzad, const std::string& tekst);

// ---- Keys ----

// The key-reading rule of every menu: shows the picture, then waits until a
// key of `zbior` comes, ignoring every other key and every extended key whole.
char czytaj_klawisz(const char* zbior);
// Waits for any one key (an extended key whole).
void czekaj_na_klawisz();

// The prompt's line editor, at the cursor (after the prompt's text): up to
// SZEROKOSC_POLA characters echoed in a field that never wraps, Backspace
// deletes, Ctrl-U clears, Enter accepts. Returns the typed line. End of input
// on an empty field ends the program as K does.
constexpr int SZEROKOSC_POLA = 11;  // any 32-bit number with its sign
std::string czytaj_linie();

// One key applied to the line being typed: text up to the field's width,
// Backspace (DEL or Ctrl-H), Ctrl-U, Enter (CR or LF); Ctrl-D on an empty line
// is end of input; every other key changes nothing.
enum class Edycja { dalej, przyjeta, koniec_wejscia };
Edycja edytuj_linie(std::string& linia, int kod);

// ---- The program's run ----

// Called first: a standard input, output or error closed at start is opened
// on /dev/null (output and errors read-only, so that writing there still
// fails as on a closed one), never to be taken by the program's own files
// and pipes.
void zajmij_standardowe_deskryptory();

// Takes the terminal for the whole run. On a terminal that cannot place the
// cursor it throws a Blad (status 1) and leaves the terminal as it was.
void przygotuj_konsole();
// Gives the terminal back as it was, the last screen left on it.
void zakoncz_konsole();
// The user ended the program where no menu asks (end of input, K in a window
// too small): thrown up to main, which gives the terminal back and ends with 0.
struct KoniecWejscia { };
[[noreturn]] void zakoncz_program();

// ---- Whole keys ----

// What a platform hands over for a key no menu or prompt takes (an arrow, a
// function key, Alt with a key, a terminal's string or mouse report, a
// non-ASCII character): in no menu's set and never text, swallowed whole.
constexpr int KLAWISZ_POLKNIETY = 0x1000;

// The bytes of POSIX terminals decoded one key at a time: a character code
// or KLAWISZ_POLKNIETY, and the bytes it took.
struct Klawisz {
    int kod;
    std::size_t dlugosc;
};
enum class Dekodowanie { klawisz, za_malo };
// `koniec` says no more bytes will come soon: a cut-off sequence is then
// taken whole, and a lone Esc is the key 27.
Dekodowanie dekoduj_klawisz(const unsigned char* bajty, std::size_t n, bool koniec, Klawisz& klawisz);
