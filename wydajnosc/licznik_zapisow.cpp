// Preloaded into the program: passes on every write() to standard output and
// every call that reads or changes the terminal's mode (tcgetattr, tcsetattr,
// ioctl), and reports each to the pipe whose descriptor LICZNIK_ZAPISOW_FD
// names, one line per call: the bytes of a write, or "t" for a mode call.
// The bench reads the pipe to count what a key costs.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <termios.h>
#include <unistd.h>

namespace {

template <typename Funkcja> Funkcja prawdziwa(const char* nazwa)
{
    return reinterpret_cast<Funkcja>(dlsym(RTLD_NEXT, nazwa));
}

using Zapis = ssize_t (*)(int, const void*, size_t);

Zapis prawdziwy_zapis()
{
    static const auto zapis = prawdziwa<Zapis>("write");
    return zapis;
}

int rura()
{
    static const int deskryptor = [] {
        const char* wartosc = std::getenv("LICZNIK_ZAPISOW_FD");
        return wartosc != nullptr ? static_cast<int>(std::strtol(wartosc, nullptr, 10)) : -1;
    }();
    return deskryptor;
}

void zglos(const char* linia, int dlugosc)
{
    if (rura() >= 0)
        prawdziwy_zapis()(rura(), linia, static_cast<size_t>(dlugosc));
}

}  // namespace

extern "C" ssize_t write(int deskryptor, const void* dane, size_t n)
{
    const ssize_t wynik = prawdziwy_zapis()(deskryptor, dane, n);
    if (deskryptor == STDOUT_FILENO) {
        char linia[32];
        zglos(linia, std::snprintf(linia, sizeof linia, "%zd\n", wynik));
    }
    return wynik;
}

extern "C" int tcgetattr(int deskryptor, termios* tryb)
{
    static const auto funkcja = prawdziwa<int (*)(int, termios*)>("tcgetattr");
    zglos("t\n", 2);
    return funkcja(deskryptor, tryb);
}

extern "C" int tcsetattr(int deskryptor, int kiedy, const termios* tryb)
{
    static const auto funkcja = prawdziwa<int (*)(int, int, const termios*)>("tcsetattr");
    zglos("t\n", 2);
    return funkcja(deskryptor, kiedy, tryb);
}

extern "C" int ioctl(int deskryptor, unsigned long zadanie, ...)
{
    static const auto funkcja = prawdziwa<int (*)(int, unsigned long, void*)>("ioctl");
    va_list argumenty;
    va_start(argumenty, zadanie);
    void* argument = va_arg(argumenty, void*);
    va_end(argumenty);
    zglos("t\n", 2);
    return funkcja(deskryptor, zadanie, argument);
}
