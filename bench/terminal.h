// A program run in a pseudo-terminal of 117x27 and driven like a user at the
// keyboard, with the arrival time of every byte it draws.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

using Zegar = std::chrono::steady_clock;
using Chwila = Zegar::time_point;

// What the program asked of the terminal (needs the counter preloaded).
struct Wywolania {
    std::vector<long> zapisy;  // bytes of each write() to standard output
    long tryb = 0;             // calls that read or change the terminal's mode
};

struct Uruchomienie {
    std::vector<std::string> argumenty;  // the program first
    std::string katalog;                 // its working directory
    std::string licznik;                 // the write counter to preload, or empty
};

// Every wait gives up after a few seconds with std::runtime_error; a child
// still running when the object goes is killed and reaped.
class Terminal {
public:
    explicit Terminal(const Uruchomienie& jak);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Just before the fork.
    Chwila start() const { return start_; }

    // Sends keys; what comes after them is their answer.
    Chwila wyslij(const std::string& klawisze);
    // Waits for the answer to begin and then for a short silence, the sign
    // that the program waits for input again (or has ended); when its last
    // byte came.
    Chwila czekaj_na_cisze();
    // Waits until the answer contains `tekst`; when it was complete.
    Chwila czekaj_na_tekst(const std::string& tekst);
    const std::string& odpowiedz();

    // The program's writes and mode calls since the last call.
    Wywolania wywolania();

    // Waits for the program to end with status 0; its peak resident memory in KiB.
    long czekaj_na_koniec();

private:
    bool doczytaj(Zegar::duration ile);

    Chwila start_;
    pid_t pid_ = -1;
    int terminal_ = -1;
    int rura_ = -1;  // read end of the counter's reports
    bool zamkniety_ = false;
    std::string wyjscie_;
    std::size_t poczatek_odpowiedzi_ = 0;
    std::string odpowiedz_;
    Chwila ostatni_bajt_;
    std::string raporty_;
};
