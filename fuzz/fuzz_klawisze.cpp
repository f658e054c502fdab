// The escape-sequence decoder, driven as the key reader drives it: decode
// from the front, on "too little" decode again as if nothing more will come,
// drop the bytes the key took.
#include "console/console.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned char ESC = 27;

void przerwij_gdy(bool blad)
{
    if (blad)
        __builtin_trap();
}

bool rozszerzony(const Klawisz& k)
{
    return k.kod == 0 || k.kod == 224;
}

// What a menu relies on: a plain key is its own code, a sequence is one
// extended key whose second code fits a byte, and a non-ASCII character is
// never taken for an extended key (the menu would swallow the next key).
void sprawdz_kod(const unsigned char* b, const Klawisz& k)
{
    if (rozszerzony(k))
        przerwij_gdy(k.drugi_kod < 0 || k.drugi_kod > 255);
    if (b[0] == ESC)
        przerwij_gdy(k.dlugosc == 1 ? k.kod != ESC : !rozszerzony(k));
    else if (b[0] >= 0x80)
        przerwij_gdy(rozszerzony(k) || k.kod < 0x80 || k.dlugosc > 4);
    else if (b[0] != 0)
        przerwij_gdy(k.kod != b[0] || k.dlugosc != 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t n)
{
    // A buffer of the exact size, so that ASan sees any read past the input.
    const std::unique_ptr<unsigned char[]> bufor(new unsigned char[n]);
    std::memcpy(bufor.get(), dane, n);
    std::size_t p = 0;
    std::size_t kroki = 0;
    while (p < n) {
        const unsigned char* const b = bufor.get() + p;
        const std::size_t reszta = n - p;
        Klawisz k{-1, -1, 0};
        if (dekoduj_klawisz(b, reszta, false, k) == Dekodowanie::za_malo)
            przerwij_gdy(dekoduj_klawisz(b, reszta, true, k) == Dekodowanie::za_malo);
        przerwij_gdy(k.dlugosc < 1 || k.dlugosc > reszta);
        sprawdz_kod(b, k);
        p += k.dlugosc;
        przerwij_gdy(++kroki > n);
    }
    return 0;
}
