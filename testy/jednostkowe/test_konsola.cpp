// Key decoding of terminal escape sequences and the number parser of the prompts.
#include "konsola/konsola.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Found by argument lookup from inside gtest.
bool operator==(const Fragment& a, const Fragment& b)
{
    // Comparing two lists of fragments with EXPECT_EQ goes through this for each pair, so position
    // and text must both match.
    return a.kolumna == b.kolumna && a.rzad == b.rzad && a.tekst == b.tekst;
}

// gtest prints a fragment through this when a comparison fails. The bars around the text make
// blanks visible, such as the eight that erase a word.
std::ostream& operator<<(std::ostream& o, const Fragment& x)
{
    return o << "(" << x.kolumna << "," << x.rzad << ")|" << x.tekst << "|";
}

namespace {

constexpr int P = KLAWISZ_POLKNIETY;

// One row for the decoder: the bytes offered, then the code and length expected of the first key
// in them. Bytes after that key may be present and must not be counted.
struct Sekwencja {
    const char* opis;
    // A std::string rather than a pointer, because the Ctrl+Space row is a single zero byte, which
    // would end a C string at once.
    std::string bajty;
    int kod;
    // Bytes taken by the first key alone: "3N" expects 1, which leaves N to be decoded next.
    std::size_t dlugosc;
};

// Decodes the first key of `bajty`. With `koniec` false more bytes may still follow, so the
// decoder can answer za_malo; with true it has to settle for what is there. The verdict comes back
// through `wynik`, the key as the return value.
Klawisz dekoduj(const std::string& bajty, bool koniec, Dekodowanie& wynik)
{
    // Starts from length 0, which no table row expects, so a decoder that reports a key without
    // filling it in fails the length check.
    Klawisz k{-1, 0};
    // The cast keeps bytes such as 0x9B from turning negative where char is signed. The size is
    // passed separately, so a zero byte counts as data.
    wynik = dekoduj_klawisz(reinterpret_cast<const unsigned char*>(bajty.data()), bajty.size(), koniec, k);
    return k;
}

// The length matters as much as the code: a byte left over is the next key.
TEST(Klawisze, KazdaSekwencjaJestJednymKlawiszem)
{
    // Many rows end in a digit that belongs to the next key, so a wrong length would show. In the
    // first OSC row, ESC ] 0 ; title BEL makes 10 bytes and the 7 stays behind. Literals are split
    // there because a hex escape takes in every hex digit after it: "\x07" followed directly by 7
    // would read as \x077.
    const Sekwencja przypadki[] = {
        {"letter", "K", 'K', 1},
        {"digit with more bytes behind", "3N", '3', 1},
        {"Up", "\x1b[A", P, 3},
        {"Left (75 was K's code)", "\x1b[D", P, 3},
        {"Up, application mode", "\x1bOA", P, 3},
        {"Home, vt", "\x1b[1~", P, 4},
        {"Insert", "\x1b[2~", P, 4},
        {"F1 ends in P", "\x1bOP", P, 3},
        {"F1, linux console", "\x1b[[A", P, 4},
        {"F5", "\x1b[15~", P, 5},
        {"Ctrl+F5", "\x1b[15;5~", P, 7},
        {"Ctrl+Up", "\x1b[1;5A", P, 6},
        {"Shift+F3, SS3 with modifier", "\x1bO2R", P, 4},
        {"Shift+Tab", "\x1b[Z", P, 3},
        {"Alt+k", "\x1bk", P, 2},
        {"Alt+3", "\x1b\x33", P, 2},
        {"unknown CSI final", "\x1b[99x", P, 5},
        {"bracketed paste start", "\x1b[200~", P, 6},
        {"Esc then Esc", "\x1b\x1b[A", 27, 1},
        {"sequence cut by a control byte", "\x1b[1\n", P, 3},
        {"SS3 cut by a control byte", "\x1bO\r", P, 2},
        {"Ctrl+Space", std::string(1, '\0'), P, 1},
        {"UTF-8 letter", "\xc4\x85N", P, 2},
        {"UTF-8 lead byte 0xE0 (224)", "\xe0\xa4\x95", P, 3},
        {"stray continuation byte", "\xa5N", P, 1},
        // The terminal's own strings and reports, typed or answered into the input.
        {"OSC ended by BEL",
         "\x1b]0;title\x07"
         "7",
         P, 10},
        {"OSC ended by ST",
         "\x1b]2;31\x1b\\"
         "7",
         P, 8},
        {"OSC with UTF-8 holding 0x9C",
         "\x1b]0;\xc5\x9c"
         "1\x07",
         P, 8},
        {"DCS",
         "\x1bP1$r0m\x1b\\"
         "3",
         P, 9},
        {"APC", "\x1b_G1;2\x1b\\", P, 8},
        {"PM", "\x1b^31\x1b\\", P, 6},
        {"SOS", "\x1bX13\x1b\\", P, 6},
        {"a string cancelled by CAN",
         "\x1b]31\x18"
         "3",
         P, 5},
        {"a string cut by another sequence", "\x1b]31\x1b[A", P, 4},
        {"X10 mouse report, raw bytes",
         "\x1b[M#12"
         "3",
         P, 6},
        {"X10 mouse report with 8-bit bytes",
         "\x1b[M\x9b\x9b\x1b"
         "3",
         P, 6},
        // Mode 1005: a coordinate past 95 is a UTF-8 character; the whole report goes.
        {"1005 mouse report, column 100",
         "\x1b[M \xc2\x84"
         "3"
         "1",
         P, 7},
        {"1005 mouse report, every coordinate two bytes",
         "\x1b[M\xc2\x80\xc3\xbf\xdf\xbf"
         "1",
         P, 9},
        {"1005 mouse report, row 200",
         "\x1b[M#!\xc3\xa8"
         "2",
         P, 7},
        {"SGR mouse press",
         "\x1b[<0;31;13M"
         "1",
         P, 11},
        {"SGR mouse release", "\x1b[<0;31;13m", P, 11},
        {"8-bit CSI",
         "\x9b"
         "31m"
         "3",
         P, 4},
        {"8-bit SS3",
         "\x8f"
         "A",
         P, 2},
        {"8-bit OSC ended by 8-bit ST",
         "\x9d"
         "0;31\x9c"
         "1",
         P, 6},
        {"8-bit DCS ended by ST",
         "\x90"
         "1$r\x1b\\",
         P, 6},
        {"8-bit APC",
         "\x9f"
         "13\x07",
         P, 4},
        {"other C1 control",
         "\x85"
         "3",
         P, 1},
        // The same controls written in UTF-8 (U+009B is C2 9B), as a terminal in UTF-8 mode sends them.
        {"UTF-8 CSI", "\xc2\x9b\x32J", P, 4},
        {"UTF-8 CSI with a key after it",
         "\xc2\x9b"
         "31m"
         "3",
         P, 5},
        {"UTF-8 SS3",
         "\xc2\x8f"
         "A1",
         P, 3},
        {"UTF-8 OSC ended by UTF-8 ST",
         "\xc2\x9d"
         "0;31\xc2\x9c"
         "1",
         P, 8},
        {"UTF-8 OSC holding a character with 0x9C",
         "\xc2\x9d"
         "0;\xc5\x9c\x07"
         "1",
         P, 7},
        {"UTF-8 DCS ended by ST",
         "\xc2\x90"
         "1$r\x1b\\"
         "2",
         P, 7},
        {"UTF-8 APC ended by BEL",
         "\xc2\x9f"
         "13\x07"
         "2",
         P, 5},
        {"other C1 control in UTF-8",
         "\xc2\x85"
         "3",
         P, 2},
        {"U+00A0 is a character",
         "\xc2\xa0"
         "3",
         P, 2},
    };
    for (const Sekwencja& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Dekodowanie wynik;
        // A complete sequence has to be recognised with `koniec` false, that is, without waiting
        // to learn whether more input comes.
        const Klawisz k = dekoduj(p.bajty, false, wynik);
        EXPECT_EQ(wynik, Dekodowanie::klawisz);
        EXPECT_EQ(k.kod, p.kod);
        EXPECT_EQ(k.dlugosc, p.dlugosc);
    }
}

// Each prefix is decoded twice: first as input that may go on, where the decoder must wait, then
// as input that has ended, where it must give one key covering all the bytes.
TEST(Klawisze, NiepelnaSekwencjaCzekaAPotemJestPolknietaCala)
{
    // The mouse rows stop inside the three characters after ESC [ M, one of them halfway through a
    // two-byte character. C2 9B is a whole UTF-8 character, yet it only opens a control sequence,
    // so it has to wait as well.
    const std::string niepelne[] = {
        "\x1b",
        "\x1b[",
        "\x1b[1",
        "\x1b[1;",
        "\x1b[15;5",
        "\x1bO",
        "\x1bO2",
        "\x1b[[",
        "\xe2\x96",
        "\x1b[M",
        "\x1b[M#1",
        "\x1b[M \xc2",
        "\x1b[M \xc2\x84",
        "\x1b[M \xc2\x84\xc2",
        "\x1b[<0;31",
        "\x9b"
        "31",
        "\xc2",
        "\xc2\x9b",
        "\xc2\x9b"
        "2",
    };
    for (const std::string& bajty : niepelne) {
        SCOPED_TRACE(testing::PrintToString(bajty));
        Dekodowanie wynik;
        dekoduj(bajty, false, wynik);
        EXPECT_EQ(wynik, Dekodowanie::za_malo);
        const Klawisz k = dekoduj(bajty, true, wynik);
        EXPECT_EQ(wynik, Dekodowanie::klawisz);
        // For ESC [ 1 the length must be 3; with 2, the 1 would be left over and read as a typed
        // digit.
        EXPECT_EQ(k.dlugosc, bajty.size()) << "swallowed whole";
        // A menu must never act on any part of it.
        EXPECT_TRUE(k.kod == P || k.kod == 27) << k.kod;
    }
    // The loop accepts either code for every prefix, so the lone Esc is pinned to 27 separately.
    Dekodowanie wynik;
    EXPECT_EQ(dekoduj("\x1b", true, wynik).kod, 27) << "a lone Esc press";
}

// A terminal's string comes whole; one with no end in sight was Alt with a
// key (ESC P is Alt+P) followed by keys typed fast, which must not be lost.
TEST(Klawisze, NapisBezZakonczeniaToKlawiszZAltINastepneKlawisze)
{
    // The expected length covers the opening only: two bytes for ESC ] or C2 9D, one for 9D. In
    // the Alt+P row that leaves 1, CR, 1, CR as four more keys, unlike the unfinished sequences of
    // the previous test, which are swallowed whole.
    const Sekwencja przypadki[] = {
        {"OSC", "\x1b]0;tit", P, 2},
        {"OSC ending in ESC", "\x1b]0;t\x1b", P, 2},
        {"Alt+P, then keys", "\x1bP1\r1\r", P, 2},
        {"APC", "\x1b_G", P, 2},
        {"8-bit OSC",
         "\x9d"
         "0;31",
         P, 1},
        {"UTF-8 OSC",
         "\xc2\x9d"
         "0;31",
         P, 2},
    };
    for (const Sekwencja& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Dekodowanie wynik;
        dekoduj(p.bajty, false, wynik);
        EXPECT_EQ(wynik, Dekodowanie::za_malo) << "the rest may still come";
        const Klawisz k = dekoduj(p.bajty, true, wynik);
        EXPECT_EQ(wynik, Dekodowanie::klawisz);
        EXPECT_EQ(k.kod, p.kod);
        EXPECT_EQ(k.dlugosc, p.dlugosc);
    }
}

// Builds an otherwise empty picture with `tekst` starting at a column and row counted from 1, as
// in Fragment; the indices subtract 1. Each byte fills one cell and nothing wraps, so the text
// must fit in its row.
Obraz z_tekstem(int kolumna, int rzad, const std::string& tekst)
{
    Obraz obraz = pusty_obraz();
    for (std::size_t i = 0; i < tekst.size(); ++i)
        obraz[rzad - 1][kolumna - 1 + i] = tekst[i];
    return obraz;
}

// One row for the screen comparison: what is displayed, what should be, and the exact fragments,
// in order, that turn the first into the second.
struct Roznica {
    const char* opis;
    Obraz pokazany;
    Obraz chciany;
    std::vector<Fragment> fragmenty;
};

TEST(Obraz, RozniceWysylajaTylkoZmienioneKomorki)
{
    const Obraz pusty = pusty_obraz();
    // The two gap rows fix the limit: seven equal cells between changes are sent along in one
    // fragment, eight split it, and the second fragment then starts at column 10 + 9 = 19. Erasing
    // is a change too, sent as blanks.
    const Roznica przypadki[] = {
        {"nothing changed", z_tekstem(2, 3, "1)* "), z_tekstem(2, 3, "1)* "), {}},
        {"one cell: the current marker moves off", z_tekstem(2, 3, "1)* "), z_tekstem(2, 3, "1)  "), {{4, 3, " "}}},
        {"a gap of equal cells shorter than a cursor move is sent along",
         z_tekstem(10, 5, "a1234567b"),
         z_tekstem(10, 5, "x1234567y"),
         {{10, 5, "x1234567y"}}},
        {"a longer gap splits the run",
         z_tekstem(10, 5, "a12345678b"),
         z_tekstem(10, 5, "x12345678y"),
         {{10, 5, "x"}, {19, 5, "y"}}},
        {"the last column", pusty, z_tekstem(117, 27, "z"), {{117, 27, "z"}}},
        {"a text blanked", z_tekstem(1, 1, "TROJKATY"), pusty, {{1, 1, "        "}}},
        {"the triangle sign is one cell", pusty, z_tekstem(45, 5, std::string("L") + TROJKAT), {{45, 5, "L\x1e"}}},
    };
    for (const Roznica& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The displayed picture goes first; swapped, the fragments would carry the old text.
        EXPECT_EQ(roznice(p.pokazany, p.chciany), p.fragmenty);
    }
}

// One typing session on a line that starts empty, checked only after its last key.
struct Pisanie {
    const char* opis;
    std::string klawisze;  // one code a byte, in order
    std::string linia;     // what the field holds after them
    Edycja ostatnia;       // what the last key did
};

TEST(EdycjaLinii, KlawiszPoKlawiszu)
{
    // The limit row types twelve characters: "-2147483648" fills all eleven places, so the final 9
    // is dropped and the verdict is still dalej. Ctrl-D gives end of input only while the line is
    // empty.
    const Pisanie przypadki[] = {
        {"digits", "123", "123", Edycja::dalej},
        {"Enter as CR accepts", "12\r", "12", Edycja::przyjeta},
        {"Enter as LF accepts", "7\n", "7", Edycja::przyjeta},
        {"DEL deletes the last",
         "12\x7f"
         "3",
         "13", Edycja::dalej},
        {"Ctrl-H deletes the last", "12\x08", "1", Edycja::dalej},
        {"Backspace on an empty line", "\x7f\x08", "", Edycja::dalej},
        {"Ctrl-U clears",
         "-45\x15"
         "9",
         "9", Edycja::dalej},
        {"eleven characters, a twelfth refused", "-21474836489", "-2147483648", Edycja::dalej},
        {"blanks and letters are typed, the prompt rejects them", " 4x", " 4x", Edycja::dalej},
        {"Ctrl-S, Ctrl-Q, Ctrl-V, Tab, Esc change nothing", "5\x13\x11\x16\t\x1b", "5", Edycja::dalej},
        {"Ctrl-D on an empty line is end of input", "\x04", "", Edycja::koniec_wejscia},
        {"Ctrl-D after text changes nothing", "3\x04", "3", Edycja::dalej},
    };
    for (const Pisanie& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::string linia;
        Edycja edycja = Edycja::dalej;
        // The line carries over from key to key while the verdict is overwritten, so "12\r" passes
        // through dalej twice and ends as przyjeta.
        for (const char c : p.klawisze)
            edycja = edytuj_linie(linia, static_cast<unsigned char>(c));
        EXPECT_EQ(linia, p.linia);
        EXPECT_EQ(edycja, p.ostatnia);
    }
    // Tested outside the table, whose keys are single bytes, while this code is passed as the
    // constant itself. The line starts with "1" so that either an added or a deleted character
    // would show.
    std::string linia = "1";
    EXPECT_EQ(edytuj_linie(linia, KLAWISZ_POLKNIETY), Edycja::dalej) << "a swallowed key";
    EXPECT_EQ(linia, "1");
}

}  // namespace
