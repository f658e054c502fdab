// The file threads: pages first, then downloads, each line bounded apart.
#include "serwer/kolejka.h"

#include "pliki/serwer_posix.h"

#include <utility>

// Worker threads take functions from two bounded lines under one mutex and run each with the mutex
// released. dodaj puts work in and wakes one thread; obsluguj sleeps until there is work or
// closing begins. zakoncz sets koniec_, wakes the threads and joins them once both lines are
// empty.
Kolejka::Kolejka(int watkow, std::size_t najwiecej) : najwiecej_(najwiecej)
{
    for (int i = 0; i < watkow; ++i)
        watki_.emplace_back([this] { obsluguj(); });
}

Kolejka::~Kolejka()
{
    zakoncz();
}

bool Kolejka::dodaj(Praca praca, bool strona)
{
    {
        const std::lock_guard<std::mutex> blokada(mutex_);
        std::deque<Praca>& linia = strona ? strony_ : pliki_;
        if (koniec_ || linia.size() >= najwiecej_)
            return false;
        linia.push_back(std::move(praca));
    }
    jest_praca_.notify_one();
    return true;
}

void Kolejka::zakoncz()
{
    {
        const std::lock_guard<std::mutex> blokada(mutex_);
        koniec_ = true;
    }
    jest_praca_.notify_all();
    for (std::thread& w : watki_)
        if (w.joinable())
            w.join();
}

void Kolejka::obsluguj()
{
    for (;;) {
        Praca praca;
        bool koniec = false;
        {
            std::unique_lock<std::mutex> blokada(mutex_);
            jest_praca_.wait(blokada, [&] { return koniec_ || !strony_.empty() || !pliki_.empty(); });
            std::deque<Praca>& linia = strony_.empty() ? pliki_ : strony_;
            // The wait ends with both lines empty only when koniec_ is set, so a thread leaves
            // only when no work is left waiting.
            if (linia.empty())
                return;
            praca = std::move(linia.front());
            linia.pop_front();
            koniec = koniec_;
        }
        praca(koniec);
        oddaj_wolna_pamiec();
    }
}
