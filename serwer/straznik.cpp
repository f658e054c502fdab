// The watchman's thread: four times a second, every connection past its
// deadline is cut.
#include "serwer/straznik.h"

#include "pliki/serwer_posix.h"

#include <chrono>

long long teraz_ms()
{
    using Zegar = std::chrono::steady_clock;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Zegar::now().time_since_epoch()).count();
}

// The header declares watek_ last, so ms_, the mutex and the set already exist when pilnuj starts
// on the new thread.
Straznik::Straznik(int sekundy) : ms_(sekundy * 1000LL), watek_([this] { pilnuj(); }) { }

Straznik::~Straznik()
{
    {
        // The flag is set under the mutex, and the lock ends before join: pilnuj must take the
        // mutex again to leave its wait and see koniec_.
        const std::lock_guard<std::mutex> blokada(mutex_);
        koniec_ = true;
    }
    budzik_.notify_all();
    watek_.join();
}

Polaczenie* Straznik::nowe(int gniazdo)
{
    auto* p = new Polaczenie;
    p->gniazdo = gniazdo;
    czekaj_na_zadanie(*p);
    const std::lock_guard<std::mutex> blokada(mutex_);
    polaczenia_.insert(p);
    return p;
}

void Straznik::zamkniete(Polaczenie* p)
{
    {
        const std::lock_guard<std::mutex> blokada(mutex_);
        // pilnuj holds this mutex for its whole pass, so after the erase no pass can reach p and
        // it can be deleted.
        polaczenia_.erase(p);
    }
    delete p;
}

void Straznik::pilnuj()
{
    std::unique_lock<std::mutex> blokada(mutex_);
    while (!koniec_) {
        budzik_.wait_for(blokada, std::chrono::milliseconds(250));
        const long long t = teraz_ms();
        for (Polaczenie* p : polaczenia_) {
            const long long termin = p->termin;
            if (termin != 0 && termin < t) {
                // Zeroed so that later passes do not cut the same connection again; it stays in
                // the set until zamkniete.
                p->termin = 0;
                zerwij_polaczenie(p->gniazdo);
            }
        }
    }
}
