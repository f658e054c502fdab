// Saves one file the way the program does: zapis_pliku PATH TEXT. Prints the
// line of a failure and exits 1; the tests trace it with strace.
#include "pliki/pliki.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: zapis_pliku PATH TEXT\n";
        return 2;
    }
    try {
        zapisz_plik(argv[1], argv[2]);
    } catch (const Blad& b) {
        std::cerr << b.komunikat << '\n';
        return b.kod;
    }
    return 0;
}
