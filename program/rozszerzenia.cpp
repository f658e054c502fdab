// trojkaty-rozszerzenia: the commands that need libraries the console program
// does not load. trojkaty starts it with its own arguments.
#include "program/polecenia.h"

#include <string>

int main(int argc, char** argv)
{
    std::string dane;
    const int kod = argc > 1 ? wykonaj_polecenie(argc, argv, dane) : 2;
    return kod == URUCHOM_PRZEGLADARKE ? 2 : kod;  // the browser is not here
}
