// Signals on POSIX systems: the list of those that end the program, and the
// one temporary file a signal must not leave behind.
#include "pliki/sygnaly_posix.h"

#include "pliki/pliki.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

const int SYGNALY_KONCA[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGABRT, SIGFPE,    SIGBUS, SIGILL,
                             SIGTRAP, SIGSYS,  SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};
const std::size_t LICZBA_SYGNALOW_KONCA = sizeof SYGNALY_KONCA / sizeof SYGNALY_KONCA[0];

namespace {

// Written only with signals held off; read by the handlers.
struct Tymczasowy {
    char nazwa[4096 + 64];
    dev_t urzadzenie;
    ino_t wezel;
    volatile std::sig_atomic_t jest;
};
Tymczasowy tymczasowe[NAJWIECEJ_TYMCZASOWYCH];
// Set by the command line: its handlers go in before the first temporary file.
bool sygnaly_przy_zapisie = false;

// The command line's handler: the temporary file goes, then the signal ends
// the program as it would have.
void po_sygnale_polecenia(int sygnal)
{
    usun_tymczasowy_po_sygnale();
    obsluguj(sygnal, SIG_DFL);
    (void)std::raise(sygnal);
}

}  // namespace

void obsluguj(int sygnal, void (*funkcja)(int))
{
    struct sigaction akcja { };
    akcja.sa_handler = funkcja;
    sigemptyset(&akcja.sa_mask);
    sigaction(sygnal, &akcja, nullptr);
}

BezSygnalow::BezSygnalow()
{
    sigset_t wszystkie;
    sigfillset(&wszystkie);
    sigprocmask(SIG_BLOCK, &wszystkie, &poprzednie_);
}

BezSygnalow::~BezSygnalow()
{
    sigprocmask(SIG_SETMASK, &poprzednie_, nullptr);
}

bool zglos_tymczasowy(const std::string& nazwa, const struct stat& opis)
{
    for (Tymczasowy& t : tymczasowe) {
        if (t.jest)
            continue;
        if (nazwa.size() >= sizeof t.nazwa)
            return true;  // no system takes a path this long
        std::memcpy(t.nazwa, nazwa.c_str(), nazwa.size() + 1);
        t.urzadzenie = opis.st_dev;
        t.wezel = opis.st_ino;
        t.jest = 1;
        return true;
    }
    return false;
}

void zapomnij_tymczasowy(const std::string& nazwa)
{
    for (Tymczasowy& t : tymczasowe) {
        if (t.jest && nazwa == t.nazwa)
            t.jest = 0;
    }
}

void usun_tymczasowy_po_sygnale()
{
    const int zachowany = errno;
    for (Tymczasowy& t : tymczasowe) {
        if (!t.jest)
            continue;
        t.jest = 0;
        struct stat teraz { };
        if (::lstat(t.nazwa, &teraz) == 0 && teraz.st_dev == t.urzadzenie && teraz.st_ino == t.wezel)
            (void)::unlink(t.nazwa);
    }
    errno = zachowany;
}

void obsluz_sygnaly_polecenia()
{
    // A closed reader or a file-size limit fails the write, which is reported.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
    // The handlers only remove a save's temporary file and end the program as
    // the signal would: until there is one they are the default (34 system
    // calls a start saved for commands that save nothing).
    sygnaly_przy_zapisie = true;
}

void przed_tymczasowym()
{
    if (!sygnaly_przy_zapisie)
        return;
    sygnaly_przy_zapisie = false;
    for (std::size_t i = 0; i < LICZBA_SYGNALOW_KONCA; ++i) {
        struct sigaction byla { };
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (sigaction(SYGNALY_KONCA[i], nullptr, &byla) == 0 && byla.sa_handler != SIG_IGN)
            obsluguj(SYGNALY_KONCA[i], po_sygnale_polecenia);
    }
}

int zapisz_wszystko(int fd, const char* dane, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, dane, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return w < 0 ? errno : EIO;
        dane += w;
        n -= static_cast<std::size_t>(w);
    }
    return 0;
}
