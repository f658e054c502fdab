// Key decoding of terminal escape sequences and the number parser of the prompts.
#include "console/console.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Found by argument lookup from inside gtest.
bool operator==(const Fragment& a, const Fragment& b)
{
    return a.kolumna == b.kolumna && a.rzad == b.rzad && a.tekst == b.tekst;
}

std::ostream& operator<<(std::ostream& o, const Fragment& x)
{
    // The bars mark where the text begins and ends, so a fragment made only of blanks can be read
    // in a failure message.
    return o << "(" << x.kolumna << "," << x.rzad << ")|" << x.tekst << "|";
}

namespace {

// One decoding case. The bytes are a std::string because one case is a single zero byte, which a
// plain C string could not carry. dlugosc is the number of bytes the key takes, which can be less
// than the number supplied.
struct Sekwencja {
    const char* opis;
    std::string bajty;
    int kod, drugi_kod;
    std::size_t dlugosc;
};

Klawisz dekoduj(const std::string& bajty, bool koniec, Dekodowanie& wynik)
{
    // Filled with values no key in these tests has, so a field the decoder forgets to set does not
    // match by chance.
    Klawisz k{-1, -1, 0};
    wynik = dekoduj_klawisz(reinterpret_cast<const unsigned char*>(bajty.data()), bajty.size(), koniec, k);
    return k;
}

TEST(Klawisze, SekwencjeDajaPareKodowKonsoliWindows)
{
    // Special keys give a pair: 0 or 224, then a second code that can equal a letter, such as 75
    // for Left and for K. Bytes after the key must stay unread: Esc followed by an Up sequence
    // takes one byte. Literals such as "\x1b" "3" are split because a hexadecimal escape would
    // otherwise take in the digit after it.
    const Sekwencja przypadki[] = {
        {"letter", "K", 'K', 0, 1},
        {"digit with more bytes behind", "3N", '3', 0, 1},
        {"Up", "\x1b[A", 224, 72, 3},
        {"Down ends in B", "\x1b[B", 224, 80, 3},
        {"Right", "\x1b[C", 224, 77, 3},
        {"Left (75 is K)", "\x1b[D", 224, 75, 3},
        {"Up, application mode", "\x1bOA", 224, 72, 3},
        {"Home", "\x1b[H", 224, 71, 3},
        {"Home, vt", "\x1b[1~", 224, 71, 4},
        {"End", "\x1b[F", 224, 79, 3},
        {"End, vt", "\x1b[4~", 224, 79, 4},
        {"Insert (82 is R)", "\x1b[2~", 224, 82, 4},
        {"Delete", "\x1b[3~", 224, 83, 4},
        {"Page Up", "\x1b[5~", 224, 73, 4},
        {"Page Down", "\x1b[6~", 224, 81, 4},
        {"F1 ends in P", "\x1bOP", 0, 59, 3},
        {"F1 as ESC [ P", "\x1b[P", 0, 59, 3},
        {"F1, linux console", "\x1b[[A", 0, 59, 4},
        {"F4", "\x1bOS", 0, 62, 3},
        {"F5", "\x1b[15~", 0, 63, 5},
        {"F10", "\x1b[21~", 0, 68, 5},
        {"F11", "\x1b[23~", 224, 133, 5},
        {"F12", "\x1b[24~", 224, 134, 5},
        {"Shift+F1", "\x1b[1;2P", 0, 84, 6},
        {"Ctrl+F5", "\x1b[15;5~", 0, 98, 7},
        {"Alt+F12", "\x1b[24;3~", 224, 140, 7},
        {"Ctrl+Up", "\x1b[1;5A", 224, 141, 6},
        {"Alt+Left", "\x1b[1;3D", 0, 155, 6},
        {"Shift+F3, SS3 with modifier", "\x1bO2R", 0, 86, 4},
        {"Shift+Tab", "\x1b[Z", 0, 15, 3},
        {"Alt+k", "\x1bk", 0, 37, 2},
        {"Alt+P", "\x1bP", 0, 25, 2},
        {"Alt+3",
         "\x1b"
         "3",
         0, 122, 2},
        {"unknown CSI final", "\x1b[99x", 0, 0, 5},
        {"bracketed paste start", "\x1b[200~", 0, 0, 6},
        {"Esc then Esc", "\x1b\x1b[A", 27, 0, 1},
        {"sequence cut by a control byte", "\x1b[1\n", 0, 0, 3},
        {"Ctrl+Space", std::string(1, '\0'), 0, 3, 1},
        {"UTF-8 letter with lead byte 224-ish", "\xc4\x85N", 0xFFFD, 0, 2},
        {"UTF-8 lead byte 0xE0", "\xe0\xa4\x95", 0xFFFD, 0, 3},
        {"stray continuation byte", "\x85N", 0xFFFD, 0, 1},
    };
    for (const Sekwencja& p : przypadki) {
        Dekodowanie wynik;
        const Klawisz k = dekoduj(p.bajty, false, wynik);
        EXPECT_EQ(wynik, Dekodowanie::klawisz) << p.opis;
        EXPECT_EQ(k.kod, p.kod) << p.opis;
        // The second code has a meaning only after 0 or 224. For other keys it is left unchecked.
        if (p.kod == 0 || p.kod == 224) {
            EXPECT_EQ(k.drugi_kod, p.drugi_kod) << p.opis;
        }
        EXPECT_EQ(k.dlugosc, p.dlugosc) << p.opis;
    }
}

TEST(Klawisze, NiepelnaSekwencjaCzekaAPotemJestPolknietaCala)
{
    const std::string niepelne[] = {"\x1b",  "\x1b[",  "\x1b[1", "\x1b[1;", "\x1b[15;5",
                                    "\x1bO", "\x1bO2", "\x1b[[", "\xe2\x96"};
    for (const std::string& bajty : niepelne) {
        Dekodowanie wynik;
        // The same bytes are decoded twice. While more input may come the answer is za_malo, so
        // the caller can wait. Once the input is known to have ended, they must become one key
        // covering all of them; otherwise the tail of "\x1b[15;5" would arrive as typed digits.
        dekoduj(bajty, false, wynik);
        EXPECT_EQ(wynik, Dekodowanie::za_malo) << bajty.size();
        const Klawisz k = dekoduj(bajty, true, wynik);
        EXPECT_EQ(wynik, Dekodowanie::klawisz);
        EXPECT_EQ(k.dlugosc, bajty.size()) << "swallowed whole";
        // A menu must never act on any part of it.
        EXPECT_TRUE(k.kod == 0 || k.kod == 224 || k.kod == 27 || k.kod == 0xFFFD) << k.kod;
    }
    Dekodowanie wynik;
    EXPECT_EQ(dekoduj("\x1b", true, wynik).kod, 27) << "a lone Esc press";
}

// Columns and rows count from 1, as in Fragment, while the picture is indexed from 0. The text
// takes one cell for each byte and must fit in its row.
Obraz z_tekstem(int kolumna, int rzad, const std::string& tekst)
{
    Obraz obraz = pusty_obraz();
    for (std::size_t i = 0; i < tekst.size(); ++i)
        obraz[rzad - 1][kolumna - 1 + i] = tekst[i];
    return obraz;
}

struct Roznica {
    const char* opis;
    Obraz pokazany;
    Obraz chciany;
    std::vector<Fragment> fragmenty;
};

TEST(Obraz, RozniceWysylajaTylkoZmienioneKomorki)
{
    const Obraz pusty = pusty_obraz();
    // The two gap cases sit on either side of the limit. Seven equal cells between the changes are
    // sent again as part of one nine-character fragment. With eight, the text is split into one
    // cell at column 10 and one at column 10 + 9 = 19.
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
        EXPECT_EQ(roznice(p.pokazany, p.chciany), p.fragmenty);
    }
}

struct Pisanie {
    const char* opis;
    std::string klawisze;  // one code a byte, in order
    std::string linia;     // what the field holds after them
    Edycja ostatnia;       // what the last key did
};

TEST(EdycjaLinii, KlawiszPoKlawiszu)
{
    // Eleven characters are just enough for -2147483648, the longest 32-bit number, so the 9 typed
    // after it is dropped. Ctrl-D ends the input only on an empty line.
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
        // Only the result of the last key is kept, so each row tests what its final key did to the
        // text built up by the earlier ones. The cast keeps bytes above 127 from turning into
        // negative codes.
        for (const char c : p.klawisze)
            edycja = edytuj_linie(linia, static_cast<unsigned char>(c));
        EXPECT_EQ(linia, p.linia);
        EXPECT_EQ(edycja, p.ostatnia);
    }
    std::string linia = "1";
    // 0xFFFD is the code the key decoder gives for a non-ASCII character. It does not fit in one
    // byte, so it cannot be written as a row of the table.
    EXPECT_EQ(edytuj_linie(linia, 0xFFFD), Edycja::dalej) << "a non-ASCII character";
    EXPECT_EQ(linia, "1");
}

TEST(Liczby, TylkoCalaLiczbaWZakresie32Bitow)
{
    // Blanks around the number and a trailing carriage return are accepted, but anything else
    // after the digits is refused. The rows at 2147483647 and 2147483648, and their negative
    // counterparts, mark both ends of the range.
    const struct {
        const char* linia;
        bool dobra;
        int wartosc;
    } przypadki[] = {
        {"973", true, 973},
        {"  12  ", true, 12},
        {"7\r", true, 7},
        {"+5", true, 5},
        {"-4", true, -4},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"12 13", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& p : przypadki) {
        // A refused text must leave the result untouched, so the starting value of -99 is expected
        // back after each failure.
        int wynik = -99;
        EXPECT_EQ(parsuj_liczbe(p.linia, wynik), p.dobra) << '"' << p.linia << '"';
        EXPECT_EQ(wynik, p.dobra ? p.wartosc : -99) << '"' << p.linia << '"';
    }
}

}  // namespace
