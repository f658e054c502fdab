// Preloaded into the program: passes on every write() to standard output and
// reports the bytes it wrote, one decimal line per call, to the pipe whose
// descriptor LICZNIK_ZAPISOW_FD names. The bench reads the pipe to count the
// writes a key costs.
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using Zapis = ssize_t (*)(int, const void*, size_t);

Zapis prawdziwy_zapis()
{
    static const auto zapis = reinterpret_cast<Zapis>(dlsym(RTLD_NEXT, "write"));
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

} // namespace

extern "C" ssize_t write(int deskryptor, const void* dane, size_t n)
{
    const ssize_t wynik = prawdziwy_zapis()(deskryptor, dane, n);
    if (deskryptor == STDOUT_FILENO && rura() >= 0) {
        char linia[32];
        const int dlugosc = std::snprintf(linia, sizeof linia, "%zd\n", wynik);
        prawdziwy_zapis()(rura(), linia, static_cast<size_t>(dlugosc));
    }
    return wynik;
}
