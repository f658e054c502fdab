// Escape sequences of POSIX terminals, decoded into the code pairs that the
// Windows console gives for the same keys, so that a menu swallows them whole.
#include "console/console.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr unsigned char ESC = 27;
constexpr int KOD_SPOZA_ASCII = 0xFFFD;  // a non-ASCII character: in no menu

// Windows second codes of one key: plain, with Shift, with Ctrl, with Alt.
struct Kody {
    int prefiks;
    int zwykly, shift, ctrl, alt;
};

enum Nazwa {
    GORA,
    DOL,
    PRAWO,
    LEWO,
    HOME,
    END,
    INSERT,
    DELETE,
    PGUP,
    PGDN,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    SHIFT_TAB,
    NIEZNANY
};

constexpr Kody KODY[] = {
    {224, 72, 72, 141, 152},   {224, 80, 80, 145, 160},   {224, 77, 77, 116, 157}, {224, 75, 75, 115, 155},
    {224, 71, 71, 119, 151},   {224, 79, 79, 117, 159},   {224, 82, 82, 146, 162}, {224, 83, 83, 147, 163},
    {224, 73, 73, 134, 153},   {224, 81, 81, 118, 161},   {0, 59, 84, 94, 104},    {0, 60, 85, 95, 105},
    {0, 61, 86, 96, 106},      {0, 62, 87, 97, 107},      {0, 63, 88, 98, 108},    {0, 64, 89, 99, 109},
    {0, 65, 90, 100, 110},     {0, 66, 91, 101, 111},     {0, 67, 92, 102, 112},   {0, 68, 93, 103, 113},
    {224, 133, 135, 137, 139}, {224, 134, 136, 138, 140}, {0, 15, 15, 15, 15},     {0, 0, 0, 0, 0},
};

// Final byte of "ESC [ ..." or "ESC O ..." without a number before it.
struct Litera {
    unsigned char znak;
    Nazwa klawisz;
};
constexpr Litera LITERY[] = {
    {'A', GORA}, {'B', DOL}, {'C', PRAWO}, {'D', LEWO}, {'H', HOME},      {'F', END},
    {'P', F1},   {'Q', F2},  {'R', F3},    {'S', F4},   {'Z', SHIFT_TAB},
};

// "ESC [ n ~" by its number n.
struct Numer {
    int n;
    Nazwa klawisz;
};
constexpr Numer NUMERY[] = {
    {1, HOME}, {2, INSERT}, {3, DELETE}, {4, END}, {5, PGUP}, {6, PGDN}, {7, HOME}, {8, END},  {11, F1},  {12, F2},
    {13, F3},  {14, F4},    {15, F5},    {17, F6}, {18, F7},  {19, F8},  {20, F9},  {21, F10}, {23, F11}, {24, F12},
};

// Windows second codes of Alt with a letter or digit.
constexpr char LITERY_ALT[] = "qwertyuiop....asdfghjkl.....zxcvbnm";  // from code 16
constexpr int PIERWSZY_KOD_ALT = 16;

Nazwa po_literze(unsigned char z)
{
    const auto* l = std::find_if(std::begin(LITERY), std::end(LITERY), [z](const Litera& x) { return x.znak == z; });
    return l == std::end(LITERY) ? NIEZNANY : l->klawisz;
}

Nazwa po_numerze(int n)
{
    const auto* k = std::find_if(std::begin(NUMERY), std::end(NUMERY), [n](const Numer& x) { return x.n == n; });
    return k == std::end(NUMERY) ? NIEZNANY : k->klawisz;
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
Klawisz rozszerzony(Nazwa nazwa, int modyfikator, std::size_t dlugosc)
{
    const Kody& k = KODY[nazwa];
    const int bity = modyfikator > 1 ? modyfikator - 1 : 0;
    const bool alt = !(bity & 4) && (bity & 2);
    const int drugi = (bity & 4) ? k.ctrl : alt ? k.alt : (bity & 1) ? k.shift : k.zwykly;
    // Alt with an arrow or the keys above them comes with 0, not 224.
    const int prefiks = alt && nazwa <= PGDN ? 0 : k.prefiks;
    return {prefiks, drugi, dlugosc};
}

int kod_alt(unsigned char z)
{
    if (z >= 'A' && z <= 'Z')
        z = static_cast<unsigned char>(z - 'A' + 'a');
    for (int i = 0; LITERY_ALT[i] != '\0'; ++i)
        if (static_cast<unsigned char>(LITERY_ALT[i]) == z && z != '.')
            return PIERWSZY_KOD_ALT + i;
    if (z >= '1' && z <= '9')
        return 120 + (z - '1');
    if (z == '0')
        return 129;
    return 0;
}

std::size_t dlugosc_utf8(unsigned char z)
{
    if (z >= 0xF0)
        return 4;
    if (z >= 0xE0)
        return 3;
    return z >= 0xC0 ? 2 : 1;
}

Dekodowanie znak_zwykly(const unsigned char* b, std::size_t n, bool koniec, Klawisz& k)
{
    if (b[0] == 0) {
        k = {0, 3, 1};  // Ctrl+Space, as the Windows console gives it
        return Dekodowanie::klawisz;
    }
    if (b[0] < 0x80) {
        k = {b[0], 0, 1};
        return Dekodowanie::klawisz;
    }
    // A UTF-8 character is one key, whatever its bytes: its lead byte may be 224.
    const std::size_t pelna = dlugosc_utf8(b[0]);
    std::size_t i = 1;
    while (i < pelna && i < n && (b[i] & 0xC0) == 0x80)
        ++i;
    if (i < pelna && i == n && !koniec)
        return Dekodowanie::za_malo;
    k = {KOD_SPOZA_ASCII, 0, i};
    return Dekodowanie::klawisz;
}

// Whether the final byte of a sequence stands at i. If not, `wynik` says to
// wait for more bytes, or `k` swallows what came: all of it when no more will
// come, the part before another key that cut it off.
bool jest_bajt_koncowy(const unsigned char* b, std::size_t n, std::size_t i, bool koniec, Dekodowanie& wynik,
                       Klawisz& k)
{
    wynik = Dekodowanie::klawisz;
    if (i == n) {
        if (!koniec)
            wynik = Dekodowanie::za_malo;
        else
            k = rozszerzony(NIEZNANY, 0, n);
        return false;
    }
    if (b[i] < 0x40 || b[i] > 0x7E) {
        k = rozszerzony(NIEZNANY, 0, i);
        return false;
    }
    return true;
}

// "ESC [" parameters intermediates final, also linux's "ESC [ [ A".
Dekodowanie csi(const unsigned char* b, std::size_t n, bool koniec, Klawisz& k)
{
    if (n > 2 && b[2] == '[') {
        if (n < 4)
            return koniec ? (k = rozszerzony(NIEZNANY, 0, n), Dekodowanie::klawisz) : Dekodowanie::za_malo;
        const Nazwa nazwa = (b[3] >= 'A' && b[3] <= 'E') ? static_cast<Nazwa>(F1 + (b[3] - 'A')) : NIEZNANY;
        k = rozszerzony(nazwa, 0, 4);
        return Dekodowanie::klawisz;
    }
    int parametry[2] = {0, 0};
    int ile = 0;
    std::size_t i = 2;
    for (; i < n && b[i] >= 0x20 && b[i] <= 0x3F; ++i) {
        if (b[i] == ';')
            ++ile;
        else if (b[i] >= '0' && b[i] <= '9' && ile < 2 && parametry[ile] < 1000)
            parametry[ile] = parametry[ile] * 10 + (b[i] - '0');
    }
    Dekodowanie wynik;
    if (!jest_bajt_koncowy(b, n, i, koniec, wynik, k))
        return wynik;
    const Nazwa nazwa = b[i] == '~' ? po_numerze(parametry[0]) : po_literze(b[i]);
    k = rozszerzony(nazwa, parametry[1], i + 1);
    return Dekodowanie::klawisz;
}

// "ESC O" final, with an optional modifier digit before the final.
Dekodowanie ss3(const unsigned char* b, std::size_t n, bool koniec, Klawisz& k)
{
    std::size_t i = 2;
    int modyfikator = 0;
    if (i < n && b[i] >= '0' && b[i] <= '9')
        modyfikator = b[i++] - '0';
    Dekodowanie wynik;
    if (!jest_bajt_koncowy(b, n, i, koniec, wynik, k))
        return wynik;
    k = rozszerzony(po_literze(b[i]), modyfikator, i + 1);
    return Dekodowanie::klawisz;
}

}  // namespace

Dekodowanie dekoduj_klawisz(const unsigned char* b, std::size_t n, bool koniec, Klawisz& k)
{
    if (b[0] != ESC)
        return znak_zwykly(b, n, koniec, k);
    if (n == 1) {
        if (!koniec)
            return Dekodowanie::za_malo;
        k = {ESC, 0, 1};
        return Dekodowanie::klawisz;
    }
    if (b[1] == '[')
        return csi(b, n, koniec, k);
    if (b[1] == 'O')
        return ss3(b, n, koniec, k);
    if (b[1] == ESC || b[1] < 0x20) {
        k = {ESC, 0, 1};  // Esc pressed on its own, then another key
        return Dekodowanie::klawisz;
    }
    k = {0, kod_alt(b[1]), 2};  // Alt with a key
    return Dekodowanie::klawisz;
}
