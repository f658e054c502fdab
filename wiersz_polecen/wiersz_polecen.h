// The command line: argv made into a request, its result printed, every
// error shown in one place.
#pragma once

#include "polecenia/polecenia.h"

#include <string>

// What wykonaj_polecenie returns when the arguments are the browser's own.
constexpr int URUCHOM_PRZEGLADARKE = -1;

// What the running program has: its optional parts, and where the program
// that has them is (nullptr in that program itself).
struct Program {
    Rozszerzenia rozszerzenia;
    const char* rozszerzenia_od_programu = nullptr;  // from this program's folder
};

// Runs the command in argv[1..] (argc > 1) and returns the exit status: 0
// done, 1 the catalogue or a file could not be read or written, 2 bad
// arguments. When no command is named and the options are the browser's
// (trojkaty --dane KATALOG), returns URUCHOM_PRZEGLADARKE and sets `dane` to
// the folder given ("" when none was).
int wykonaj_polecenie(int argc, char** argv, const Program& program, std::string& dane);

// The line a face shows for an error: the message, and for the command
// line's faults where to look ("(zobacz: trojkaty --help)").
std::string linia_bledu(const Blad& b, Rodzaj r = Rodzaj::przegladarka);
