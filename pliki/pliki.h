// Files, the platform's way (pliki_posix.cpp, pliki_windows.cpp): bounded
// reads, whole-or-nothing saves, the program's own folder, the one path join,
// and the command line's standard output.
#pragma once

#include "bledy/blad.h"

#include <cstddef>
#include <string>
#include <vector>

// Every failure below is a Blad (status 1) with its one line, the reason in
// plain-ASCII Polish.

// Reads `sciezka` into `tresc` if it is a regular file of at most `limit`
// bytes, without ever blocking on a pipe or a device; else
// "Blad w pliku PATH: why", `tresc` untouched.
void czytaj_plik(const std::string& sciezka, std::size_t limit, std::string& tresc);

// Puts `tresc` under `sciezka` whole or not at all: a fresh temporary file
// created exclusively beside it, the old file's permission bits kept, data
// synced before the rename and the folder after it; else
// "Nie zapisano pliku PATH: why".
void zapisz_plik(const std::string& sciezka, const std::string& tresc);

// One file of a save of several: its path and its bytes (kept by the caller).
struct PlikDoZapisu {
    std::string sciezka;
    const std::string* tresc = nullptr;
};
// All the files or none, as zapisz_plik puts one: each written and synced to a
// temporary file beside its target first, then all renamed in one moment no
// signal comes between; a rename that fails puts back the files the earlier
// ones replaced. A failure is the line of the file it is about.
void zapisz_razem(const std::vector<PlikDoZapisu>& pliki);
// Each file on its own, as zapisz_plik puts it, every one of them tried; then
// one Blad with the line of each file not written, in order.
void zapisz_kazdy(const std::vector<PlikDoZapisu>& pliki);

// The folder the running program was started from, "" where the platform
// cannot tell.
std::string folder_programu();
// The message catalogues' folder: the build tree's jezyki/ beside the program,
// else where `od_programu` (the path from the program's folder) leads.
std::string folder_jezykow(const char* od_programu);
// The one path join: a path given relative to a folder, its ".." steps taken:
// "/usr/bin" and "../share/trojkaty/Dane" give "/usr/share/trojkaty/Dane";
// "" and a name give the name alone. Empty and "." steps and the folder's
// trailing '/' are dropped; a second part starting with '/' stands alone; a
// ".." with no name before it to take away is kept.
std::string polacz_sciezki(const std::string& folder, const std::string& wzgledna);
// Whether anything at all stands under the name: a file, a folder, a link
// (even a broken one).
bool nazwa_zajeta(const std::string& sciezka);
bool jest_folderem(const std::string& sciezka);

// Replaces this process with the program at `sciezka`, given `argv`; where it
// could not, "Nie mozna uruchomic PATH: why".
[[noreturn]] void uruchom_zamiast(const std::string& sciezka, char** argv);

// For the command line: a reader that goes away (trojkaty lista | head) or a
// file-size limit (ulimit -f) makes the write fail instead of ending the
// program without a word; a signal that ends it removes the temporary file of
// a save under way first.
void obsluz_sygnaly_polecenia();
// Writes the whole text to standard output; where it could not (a closed
// output, a full disk), "Nie mozna wypisac wyniku: why". A pipe whose reader
// has gone (trojkaty lista | head) took what it wanted: no failure.
// `nazwy_zapisanych`: the text only names files already written, so an output
// the caller closed (`>&-`) loses nothing they asked for and is no failure.
void wypisz_na_wyjscie(const std::string& tekst, bool nazwy_zapisanych = false);
