// The threads that make files (pictures, worksheets), a few at once, so that
// the connections' threads never wait. Two lines: the pages someone is
// looking at (a triangle's figure) and the downloads; each has its own
// places, so that no number of waiting worksheets turns a page away, and a
// page goes before every download waiting.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Kolejka {
public:
    // Called with koniec = true when the server ends before it was made.
    using Praca = std::function<void(bool koniec)>;

    // Waiting in each line at most; more are told to come back.
    static constexpr std::size_t NAJWIECEJ_CZEKAJACYCH = 512;

    explicit Kolejka(int watkow, std::size_t najwiecej = NAJWIECEJ_CZEKAJACYCH);
    Kolejka(const Kolejka&) = delete;
    Kolejka& operator=(const Kolejka&) = delete;
    ~Kolejka();

    // false: its line is full or the queue is closing; the work is not taken.
    bool dodaj(Praca praca, bool strona);

    // What is waiting is answered at once (koniec = true), what is being made
    // is finished; then the threads end.
    void zakoncz();

private:
    void obsluguj();

    std::mutex mutex_;
    std::condition_variable jest_praca_;
    std::deque<Praca> strony_;
    std::deque<Praca> pliki_;
    std::size_t najwiecej_;
    bool koniec_ = false;
    std::vector<std::thread> watki_;
};
