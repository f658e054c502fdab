// Preloaded into the program by the tests (LD_PRELOAD): a save held at one of
// its steps, so that a signal can be sent right there. WOLNY_KROK names the
// step (open, fchmod, write, fsync, close, rename: before the call; po_rename:
// after it), WOLNY_ZGLOS the file made when the save is held there. The first save's temporary file (a name ending in ".tmp") is followed,
// or the WOLNY_KTORY-th (a sheet's key is the second). With WOLNY_BLAD=E the
// step is not held but fails with errno E (a disk that fills, a rename refused).
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int tymczasowy = -1;      // the descriptor of the followed temporary file
char nazwa[4096];         // and its name
int otwarte = 0;          // temporary files opened so far
bool zatrzymany = false;  // the save is held once only

template <typename F> F prawdziwa(const char* nazwa)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nazwa));
}

bool sygnal_czeka()
{
    sigset_t czekajace;
    sigemptyset(&czekajace);
    sigpending(&czekajace);
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        if (sigismember(&czekajace, s) == 1)
            return true;
    return false;
}

// Tells the test, then waits for its signal (at most ten seconds). Returns
// the errno the step is to fail with, 0 for none.
int zatrzymaj(const char* krok)
{
    const char* chciany = std::getenv("WOLNY_KROK");
    const char* zglos = std::getenv("WOLNY_ZGLOS");
    const char* blad = std::getenv("WOLNY_BLAD");
    if (zatrzymany || chciany == nullptr || std::strcmp(chciany, krok) != 0)
        return 0;
    if (blad != nullptr) {
        zatrzymany = true;
        return std::atoi(blad);
    }
    if (zglos == nullptr)
        return 0;
    zatrzymany = true;
    const int zachowany = errno;
    using Open = int (*)(const char*, int, ...);
    const int fd = prawdziwa<Open>("open")(zglos, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        prawdziwa<int (*)(int)>("close")(fd);
    // A signal held off by the program waits for the step to end: so does the
    // step. The test removes the file once it has sent the signal: one the
    // program ignores is never pending, and the save goes on.
    for (int i = 0; i < 1000 && !sygnal_czeka() && access(zglos, F_OK) == 0; ++i) {
        timespec chwila{0, 10 * 1000 * 1000};
        nanosleep(&chwila, nullptr);
    }
    errno = zachowany;
    return 0;
}

int ktory_sledzony()
{
    const char* ktory = std::getenv("WOLNY_KTORY");
    return ktory != nullptr ? std::atoi(ktory) : 1;
}

bool tymczasowa_nazwa(const char* sciezka)
{
    const std::size_t n = std::strlen(sciezka);
    return n > 4 && std::strcmp(sciezka + n - 4, ".tmp") == 0;
}

int otworz(const char* funkcja, const char* sciezka, int flagi, mode_t tryb)
{
    using Open = int (*)(const char*, int, ...);
    const int fd = prawdziwa<Open>(funkcja)(sciezka, flagi, tryb);
    if (fd >= 0 && tymczasowy < 0 && !zatrzymany && tymczasowa_nazwa(sciezka) && ++otwarte == ktory_sledzony()
        && std::strlen(sciezka) < sizeof nazwa) {
        tymczasowy = fd;
        std::strcpy(nazwa, sciezka);
        if (const int blad = zatrzymaj("open")) {
            // As an open that failed: no descriptor, no file.
            tymczasowy = -1;
            prawdziwa<int (*)(int)>("close")(fd);
            unlink(sciezka);
            errno = blad;
            return -1;
        }
    }
    return fd;
}

// The step on the followed file: held, or failed with the errno asked for.
template <typename F> auto krok(const char* nazwa_kroku, int fd, F wywolaj) -> decltype(wywolaj())
{
    if (fd == tymczasowy && fd >= 0) {
        if (const int blad = zatrzymaj(nazwa_kroku)) {
            errno = blad;
            return -1;
        }
    }
    return wywolaj();
}

}  // namespace

extern "C" {

int open(const char* sciezka, int flagi, ...)
{
    va_list argumenty;
    va_start(argumenty, flagi);
    const mode_t tryb = (flagi & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(argumenty, int)) : 0;
    va_end(argumenty);
    return otworz("open", sciezka, flagi, tryb);
}

int open64(const char* sciezka, int flagi, ...)
{
    va_list argumenty;
    va_start(argumenty, flagi);
    const mode_t tryb = (flagi & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(argumenty, int)) : 0;
    va_end(argumenty);
    return otworz("open64", sciezka, flagi, tryb);
}

int fchmod(int fd, mode_t tryb)
{
    return krok("fchmod", fd, [&] { return prawdziwa<int (*)(int, mode_t)>("fchmod")(fd, tryb); });
}

ssize_t write(int fd, const void* dane, size_t n)
{
    return krok("write", fd, [&] { return prawdziwa<ssize_t (*)(int, const void*, size_t)>("write")(fd, dane, n); });
}

int fsync(int fd)
{
    return krok("fsync", fd, [&] { return prawdziwa<int (*)(int)>("fsync")(fd); });
}

int close(int fd)
{
    int blad = 0;
    if (fd == tymczasowy && fd >= 0) {
        blad = zatrzymaj("close");
        tymczasowy = -1;
    }
    const int wynik = prawdziwa<int (*)(int)>("close")(fd);
    if (blad != 0) {
        errno = blad;  // closed all the same, as a close that reports a delayed write's fault
        return -1;
    }
    return wynik;
}

int rename(const char* stara, const char* nowa)
{
    const bool swoj = tymczasowa_nazwa(stara) && std::strcmp(stara, nazwa) == 0;
    if (swoj) {
        if (const int blad = zatrzymaj("rename")) {
            errno = blad;
            return -1;
        }
    }
    const int wynik = prawdziwa<int (*)(const char*, const char*)>("rename")(stara, nowa);
    if (swoj)
        zatrzymaj("po_rename");
    return wynik;
}
}
