/* The fair limit of start-up and memory: the least a C program does to be
   this program's first screen. It takes the terminal in raw mode, writes the
   page's bytes (read from the file given) in one write, reads one key and
   gives the terminal back. Built dynamically and statically linked. */
#include "surowy.h"

#include <stdio.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    static char ekran[1 << 16];
    if (argc != 2)
        return 2;
    FILE* plik = fopen(argv[1], "rb");
    if (plik == NULL)
        return 1;
    const size_t n = fread(ekran, 1, sizeof ekran, plik);
    fclose(plik);
    struct termios oryginalny;
    const int terminal = wejdz_w_surowy(&oryginalny);
    const ssize_t zapisane = write(STDOUT_FILENO, ekran, n);
    char klawisz;
    const ssize_t przeczytane = read(STDIN_FILENO, &klawisz, 1);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &oryginalny);
    return n > 0 && zapisane == (ssize_t)n && przeczytane == 1 ? 0 : 1;
}
