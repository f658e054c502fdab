// POSIX only: the signals that end the program, the temporary file of a save
// under way, which their handlers remove, and the one write loop, safe in
// those handlers too. The files' own; the terminal (konsola/konsola_posix.cpp)
// shares them, since its handlers must remove that file as well.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <sys/stat.h>

// Every signal whose default action ends the program and that can be caught.
extern const int SYGNALY_KONCA[];
extern const std::size_t LICZBA_SYGNALOW_KONCA;

void obsluguj(int sygnal, void (*funkcja)(int));

// Holds every signal off while it lives, so that a file's creation or rename
// and what the handlers know of it change together.
class BezSygnalow {
public:
    BezSygnalow();
    ~BezSygnalow();
    BezSygnalow(const BezSygnalow&) = delete;
    BezSygnalow& operator=(const BezSygnalow&) = delete;

private:
    sigset_t poprzednie_;
};

// A temporary file this process has just created, by its name and identity;
// called under BezSygnalow, as is zapomnij_tymczasowy once it is renamed or
// removed. A save of several files reports each; false when NAJWIECEJ_TYMCZASOWYCH
// are already known (the file is then not to be made).
bool zglos_tymczasowy(const std::string& nazwa, const struct stat& opis);
constexpr std::size_t NAJWIECEJ_TYMCZASOWYCH = 8;
// Before a temporary file is created: the command line's handlers, when it
// asked for them (obsluz_sygnaly_polecenia) and they are not in yet.
void przed_tymczasowym();
void zapomnij_tymczasowy(const std::string& nazwa);
// Async-signal-safe: removes every reported file while its name still leads to it.
void usun_tymczasowy_po_sygnale();

// Async-signal-safe: all `n` bytes of `dane` to `fd`, again after EINTR and a
// short write. 0, or the errno of the write that failed (EIO for one that
// wrote nothing).
int zapisz_wszystko(int fd, const char* dane, std::size_t n);
