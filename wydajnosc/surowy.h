/* Raw mode for the bench's minimal C programs, as the program takes it. */
#ifndef SUROWY_H
#define SUROWY_H

#include <termios.h>
#include <unistd.h>

/* Standard input in raw mode when it is a terminal: 1 with the mode it had
   in `oryginalny` (given back with tcsetattr), else 0. */
static inline int wejdz_w_surowy(struct termios* oryginalny)
{
    if (tcgetattr(STDIN_FILENO, oryginalny) != 0)
        return 0;
    struct termios surowy = *oryginalny;
    cfmakeraw(&surowy);
    tcsetattr(STDIN_FILENO, TCSANOW, &surowy);
    return 1;
}

#endif
