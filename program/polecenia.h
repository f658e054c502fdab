// The command line: the catalogue as tables, construction files and pictures
// without the browser. Only program/ includes this header.
#pragma once

#include <string>

// What wykonaj_polecenie returns when the arguments are the browser's own.
constexpr int URUCHOM_PRZEGLADARKE = -1;

// Runs the command in argv[1..] (argc > 1) and returns the exit status: 0
// done, 1 the catalogue or a file could not be read or written, 2 bad
// arguments. When no command is named and the options are the browser's
// (trojkaty --dane KATALOG), returns URUCHOM_PRZEGLADARKE and sets `dane` to
// the folder given ("" when none was).
int wykonaj_polecenie(int argc, char** argv, std::string& dane);
