// The key decoder, driven as the key reader drives it: decode from the front,
// on "too little" decode again as if nothing more will come, drop the bytes
// the key took. Then the same bytes inside each kind of terminal string and
// report, which must come out as one swallowed key.
#include "konsola/konsola.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr unsigned char ESC = 27;

void przerwij_gdy(bool blad)
{
    if (blad)
        __builtin_trap();
}

// One key decoded from a buffer of the exact size, so that ASan sees any read past it.
Klawisz dekoduj(const unsigned char* dane, std::size_t n, bool koniec, Dekodowanie& wynik)
{
    const std::unique_ptr<unsigned char[]> bufor(new unsigned char[n]);
    std::memcpy(bufor.get(), dane, n);
    Klawisz k{-1, 0};
    wynik = dekoduj_klawisz(bufor.get(), n, koniec, k);
    return k;
}

// What a menu relies on: a plain ASCII byte is its own key, Esc alone is 27,
// everything else is swallowed, and no key takes more bytes than there are.
void caly_strumien(const std::uint8_t* dane, std::size_t n)
{
    std::size_t p = 0;
    while (p < n) {
        const unsigned char* const b = dane + p;
        const std::size_t reszta = n - p;
        Dekodowanie wynik;
        Klawisz k = dekoduj(b, reszta, false, wynik);
        if (wynik == Dekodowanie::za_malo) {
            k = dekoduj(b, reszta, true, wynik);
            przerwij_gdy(wynik == Dekodowanie::za_malo);
        }
        przerwij_gdy(k.dlugosc < 1 || k.dlugosc > reszta);
        if (b[0] == ESC)
            przerwij_gdy(k.dlugosc == 1 ? k.kod != ESC : k.kod != KLAWISZ_POLKNIETY);
        else if (b[0] > 0 && b[0] < 0x80)
            przerwij_gdy(k.kod != b[0] || k.dlugosc != 1);
        else
            przerwij_gdy(k.kod != KLAWISZ_POLKNIETY);
        p += k.dlugosc;
    }
}

bool konczy_napis(unsigned char z)
{
    return z == 7 || z == ESC || z == 0x18 || z == 0x1A || z == 0x9C;
}

// The input as the body of a string (without its terminators) or as a mouse
// report's three bytes: one swallowed key of the whole length, whatever it holds.
void w_napisach(const std::uint8_t* dane, std::size_t n)
{
    std::string tresc;
    for (std::size_t i = 0; i < n; ++i)
        if (!konczy_napis(dane[i]))
            tresc += static_cast<char>(dane[i]);
    const std::string napisy[] = {
        "\x1b]" + tresc + "\x07",
        "\x1b]" + tresc + "\x1b\\",
        "\x1bP" + tresc + "\x1b\\",
        "\x1b_" + tresc + "\x1b\\",
        "\x1b^" + tresc + "\x1b\\",
        "\x1bX" + tresc + "\x1b\\",
        "\x9d" + tresc + "\x9c",
        "\x90" + tresc + "\x1b\\",
        // The C1 controls written in UTF-8, as a terminal in UTF-8 mode sends them.
        "\xc2\x9d" + tresc + "\xc2\x9c",
        "\xc2\x90" + tresc + "\x1b\\",
    };
    for (const std::string& napis : napisy) {
        Dekodowanie wynik;
        const Klawisz k = dekoduj(reinterpret_cast<const unsigned char*>(napis.data()), napis.size(), false, wynik);
        przerwij_gdy(wynik != Dekodowanie::klawisz || k.kod != KLAWISZ_POLKNIETY || k.dlugosc != napis.size());
    }
    if (n >= 3) {
        // X10's raw bytes may look like 1005's characters: then the rest is awaited, and taken whole at the end.
        const std::string x10 = "\x1b[M" + std::string(reinterpret_cast<const char*>(dane), 3);
        // Mode 1005: a coordinate past 127 as a two-byte UTF-8 character.
        std::string m1005 = "\x1b[M";
        for (std::size_t i = 0; i < 3; ++i) {
            if (dane[i] < 0x80) {
                m1005 += static_cast<char>(dane[i]);
            } else {
                m1005 += static_cast<char>(0xC0 | (dane[i] >> 6));
                m1005 += static_cast<char>(0x80 | (dane[i] & 0x3F));
            }
        }
        const auto caly = [](const std::string& mysz, bool koniec, bool moze_czekac) {
            Dekodowanie wynik;
            const Klawisz k = dekoduj(reinterpret_cast<const unsigned char*>(mysz.data()), mysz.size(), koniec, wynik);
            if (moze_czekac && wynik == Dekodowanie::za_malo)
                return;
            przerwij_gdy(wynik != Dekodowanie::klawisz || k.kod != KLAWISZ_POLKNIETY || k.dlugosc != mysz.size());
        };
        caly(x10, false, true);
        caly(x10, true, false);
        caly(m1005, false, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t n)
{
    caly_strumien(dane, n);
    w_napisach(dane, n);
    return 0;
}
