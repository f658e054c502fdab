// trojkaty-rozszerzenia: the commands that need libraries the console program
// does not load. trojkaty starts it with its own arguments.
#include "main/polecenia.h"

int main(int argc, char** argv)
{
    return argc > 1 ? wykonaj_polecenie(argc, argv) : 2;
}
