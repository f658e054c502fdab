// The command line: the catalogue as tables, construction files and pictures
// without the browser. Only main/ includes this header.
#pragma once

#include <string>

// Where the catalogue is read from: Dane/ in the working folder when it is
// there (as the browser always did), else the installed catalogue.
std::string folder_katalogu();

// Runs the command in argv[1..] and returns the exit status: 0 done, 1 the
// catalogue or a file could not be read or written, 2 bad arguments.
int wykonaj_polecenie(int argc, char** argv);
