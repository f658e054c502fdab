// A connection as the server watches it: the library bounds how long a
// connection may be silent, not how long it may take to send a request; a
// client trickling a header line (or a body byte) a second would be kept for
// ever. The watchman cuts a connection whose request has not come in time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

struct Polaczenie {
    int gniazdo = -1;
    std::atomic<long long> termin{0};  // ms (teraz_ms) by which the request must have come; 0: none
    bool nul = false;                  // a %00 in the request's address
};

long long teraz_ms();

class Straznik {
public:
    explicit Straznik(int sekundy);
    Straznik(const Straznik&) = delete;
    Straznik& operator=(const Straznik&) = delete;
    ~Straznik();

    void czekaj_na_zadanie(Polaczenie& p) const { p.termin = teraz_ms() + ms_; }
    static void zadanie_przyszlo(Polaczenie& p) { p.termin = 0; }

    Polaczenie* nowe(int gniazdo);
    // Called by the library before it closes the socket: never cut after the
    // number may have gone to another connection.
    void zamkniete(Polaczenie* p);

private:
    void pilnuj();

    long long ms_;
    std::mutex mutex_;
    std::condition_variable budzik_;
    std::unordered_set<Polaczenie*> polaczenia_;
    bool koniec_ = false;
    std::thread watek_;
};
