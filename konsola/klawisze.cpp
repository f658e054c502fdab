// The bytes of POSIX terminals decoded into whole keys: a character, or one
// swallowed key for everything no menu or prompt takes (escape sequences,
// the terminal's strings and mouse reports, non-ASCII characters).
#include "konsola/konsola.h"

namespace {

constexpr unsigned char ESC = 27;
constexpr unsigned char BEL = 7;
constexpr unsigned char CAN = 0x18;  // cancels a sequence on the terminal's side too
constexpr unsigned char SUB = 0x1A;

// The 8-bit forms of the introducers and of the string terminator.
constexpr unsigned char C1_PIERWSZY = 0x80;
constexpr unsigned char C1_OSTATNI = 0x9F;
constexpr unsigned char C1_DCS = 0x90;
constexpr unsigned char C1_SOS = 0x98;
constexpr unsigned char C1_CSI = 0x9B;
constexpr unsigned char C1_ST = 0x9C;
constexpr unsigned char C1_OSC = 0x9D;
constexpr unsigned char C1_PM = 0x9E;
constexpr unsigned char C1_APC = 0x9F;
constexpr unsigned char C1_SS3 = 0x8F;
// The lead byte of U+0080 to U+00BF: C2 and a C1 byte is that control in UTF-8.
constexpr unsigned char UTF8_C1 = 0xC2;

// A mouse report "ESC [ M" has three coordinates (button, column, row).
constexpr int POLA_MYSZY = 3;

Dekodowanie polkniety(std::size_t dlugosc, Klawisz& k)
{
    k = {KLAWISZ_POLKNIETY, dlugosc};
    return Dekodowanie::klawisz;
}

// The sequence is cut off at the end of the bytes: wait for more, or take
// what came whole when no more will come.
Dekodowanie niepelna(std::size_t n, bool koniec, Klawisz& k)
{
    return koniec ? polkniety(n, k) : Dekodowanie::za_malo;
}

std::size_t dlugosc_utf8(unsigned char z)
{
    if (z >= 0xF0)
        return 4;
    if (z >= 0xE0)
        return 3;
    return z >= 0xC0 ? 2 : 1;
}

Dekodowanie znak(const unsigned char* b, std::size_t n, bool koniec, Klawisz& k)
{
    if (b[0] == 0)
        return polkniety(1, k);  // Ctrl+Space
    if (b[0] < 0x80) {
        k = {b[0], 1};
        return Dekodowanie::klawisz;
    }
    // A UTF-8 character is one key, whatever its bytes.
    const std::size_t pelna = dlugosc_utf8(b[0]);
    std::size_t i = 1;
    while (i < pelna && i < n && (b[i] & 0xC0) == 0x80)
        ++i;
    if (i < pelna && i == n && !koniec)
        return Dekodowanie::za_malo;
    return polkniety(i, k);
}

// Parameters and intermediates, then a final byte; `i` is past the introducer.
// A byte that cannot stand in a sequence cuts it off: the part before it is
// swallowed and that byte is the next key.
Dekodowanie do_bajtu_koncowego(const unsigned char* b, std::size_t n, bool koniec, std::size_t i, Klawisz& k)
{
    while (i < n && b[i] >= 0x20 && b[i] <= 0x3F)
        ++i;
    if (i == n)
        return niepelna(n, koniec, k);
    if (b[i] < 0x40 || b[i] > 0x7E)
        return polkniety(i, k);
    return polkniety(i + 1, k);
}

// The coordinates of an "ESC [ M" mouse report, `i` past the M: in X10 mode
// each is one raw byte, which may be anything; in mode 1005 one past 95 is a
// two-byte UTF-8 character (column 100 is C2 84). A lead byte followed by a
// continuation byte is read as one coordinate.
Dekodowanie mysz(const unsigned char* b, std::size_t n, bool koniec, std::size_t i, Klawisz& k)
{
    for (int pole = 0; pole < POLA_MYSZY; ++pole) {
        if (i >= n)
            return niepelna(n, koniec, k);
        if (b[i] >= 0xC2 && b[i] <= 0xDF) {
            if (i + 1 == n)
                return niepelna(n, koniec, k);
            if ((b[i + 1] & 0xC0) == 0x80)
                ++i;
        }
        ++i;
    }
    return polkniety(i, k);
}

// CSI: keys with their modifiers, linux's "ESC [ [ A", mouse reports (X10's
// and 1005's coordinates, SGR's "<" parameters end in M or m like any other final).
Dekodowanie csi(const unsigned char* b, std::size_t n, bool koniec, std::size_t wstep, Klawisz& k)
{
    if (wstep < n && b[wstep] == 'M')
        return mysz(b, n, koniec, wstep + 1, k);
    if (wstep < n && b[wstep] == '[')
        return n < wstep + 2 ? niepelna(n, koniec, k) : polkniety(wstep + 2, k);
    return do_bajtu_koncowego(b, n, koniec, wstep, k);
}

// SS3: a final byte, with an optional modifier digit before it.
Dekodowanie ss3(const unsigned char* b, std::size_t n, bool koniec, std::size_t wstep, Klawisz& k)
{
    std::size_t i = wstep;
    if (i < n && b[i] >= '0' && b[i] <= '9')
        ++i;
    if (i == n)
        return niepelna(n, koniec, k);
    return polkniety(b[i] < 0x40 || b[i] > 0x7E ? i : i + 1, k);
}

// OSC, DCS, SOS, PM and APC run to their terminator: ST ("ESC \\"), BEL, or
// the 8-bit ST after an 8-bit introducer (in a UTF-8 text 0x9C continues a
// character). CAN and SUB cancel the string; another ESC ends it and starts
// the next key. A terminal sends its strings whole: with no terminator in
// what came, the introducer was a key of its own (ESC P is also Alt+P) and
// the bytes after it are keys.
// A string introduced by a C1 control written in UTF-8 (C2 9D) ends with ST
// written so too (C2 9C).
enum class Wstep { siedmiobitowy, osmiobitowy, utf8 };

Dekodowanie napis(const unsigned char* b, std::size_t n, bool koniec, std::size_t wstep, Wstep forma, Klawisz& k)
{
    for (std::size_t i = wstep; i < n; ++i) {
        if (b[i] == BEL || b[i] == CAN || b[i] == SUB || (forma == Wstep::osmiobitowy && b[i] == C1_ST))
            return polkniety(i + 1, k);
        if (forma == Wstep::utf8 && b[i] == UTF8_C1 && i + 1 < n && b[i + 1] == C1_ST)
            return polkniety(i + 2, k);
        if (b[i] == ESC && i + 1 < n)
            return polkniety(b[i + 1] == '\\' ? i + 2 : i, k);
    }
    return koniec ? polkniety(wstep, k) : Dekodowanie::za_malo;
}

bool wstep_napisu(unsigned char z)
{
    return z == ']' || z == 'P' || z == 'X' || z == '^' || z == '_';
}

Dekodowanie po_esc(const unsigned char* b, std::size_t n, bool koniec, Klawisz& k)
{
    if (n == 1) {
        if (!koniec)
            return Dekodowanie::za_malo;
        k = {ESC, 1};  // Esc pressed on its own
        return Dekodowanie::klawisz;
    }
    if (b[1] == '[')
        return csi(b, n, koniec, 2, k);
    if (b[1] == 'O')
        return ss3(b, n, koniec, 2, k);
    if (wstep_napisu(b[1]))
        return napis(b, n, koniec, 2, Wstep::siedmiobitowy, k);
    if (b[1] == ESC || b[1] < 0x20) {
        k = {ESC, 1};  // Esc pressed on its own, then another key
        return Dekodowanie::klawisz;
    }
    return polkniety(2, k);  // Alt with a key
}

// A C1 control: the 8-bit form of ESC and the byte after it, as a byte of its
// own where no UTF-8 character leads to it (`wstep` 1), or written in UTF-8
// (C2 80 to C2 9F, `wstep` 2), as a terminal in UTF-8 mode sends it.
Dekodowanie c1(const unsigned char* b, std::size_t n, bool koniec, std::size_t wstep, Klawisz& k)
{
    switch (b[wstep - 1]) {
    case C1_CSI:
        return csi(b, n, koniec, wstep, k);
    case C1_SS3:
        return ss3(b, n, koniec, wstep, k);
    case C1_DCS:
    case C1_SOS:
    case C1_OSC:
    case C1_PM:
    case C1_APC:
        return napis(b, n, koniec, wstep, wstep == 1 ? Wstep::osmiobitowy : Wstep::utf8, k);
    default:
        return polkniety(wstep, k);
    }
}

}  // namespace

Dekodowanie dekoduj_klawisz(const unsigned char* b, std::size_t n, bool koniec, Klawisz& k)
{
    if (b[0] == ESC)
        return po_esc(b, n, koniec, k);
    if (b[0] >= C1_PIERWSZY && b[0] <= C1_OSTATNI)
        return c1(b, n, koniec, 1, k);
    if (b[0] == UTF8_C1 && n > 1 && b[1] >= C1_PIERWSZY && b[1] <= C1_OSTATNI)
        return c1(b, n, koniec, 2, k);
    return znak(b, n, koniec, k);
}
