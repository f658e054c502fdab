// The terminal owned by the program: the prompts' own field, keys typed ahead, flow-control
// keys, and a terminal that cannot place the cursor. Signals and resizes are in
// test_odpornosc.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widok.h"

namespace {

// ---------------------------------------------------------------------------------------
// The prompts' field

struct DlugaLinia {
    const char* nazwa;
    std::string do_zachety;  // keys from the first page to the prompt
    int rzad;
    int pole;
};

// Sixty and three thousand digits: the field takes eleven, the rest of the screen stays as
// it was, the line is rejected and the prompt asked again on a blank field.
TEST(PoleZachety, DlugaLiniaNieWychodziPozaPoleIJestOdrzucana)
{
    const std::vector<DlugaLinia> przypadki{
        {"number prompt", "R", 14, POLE_NUMERU},
        {"first base prompt", "3Z", 11, POLE_PODSTAWY},
        {"third base prompt", "3Z1\r2\r", 15, POLE_PODSTAWY},
    };
    for (const DlugaLinia& p : przypadki) {
        for (const std::size_t cyfr : {std::size_t{60}, std::size_t{3000}}) {
            SCOPED_TRACE(std::string(p.nazwa) + ", " + std::to_string(cyfr) + " digits");
            FolderZKatalogiem katalog;
            Terminal t;
            ASSERT_TRUE(uruchom_na_liscie(t, katalog));
            ASSERT_TRUE(przejdz(t, p.do_zachety, [&] { return t.cursor() == Terminal::Position{p.pole, p.rzad}; }));
            ASSERT_TRUE(t.wait_quiet());
            const Zdjecie przed = Zdjecie::z(t);

            ASSERT_TRUE(t.send(std::string(cyfr, '1')));
            ASSERT_TRUE(t.wait_quiet());
            Zdjecie wpisane = przed;
            wpisane.wiersze[p.rzad - 1] += " " + std::string(11, '1');  // the prompt's last blank, then the field
            wpisane.kursor = {p.pole + 11, p.rzad};
            EXPECT_TRUE(t.wait_for([&] { return wpisane.na(t); })) << t.dump();

            ASSERT_TRUE(t.send("\r"));
            EXPECT_TRUE(t.wait_for([&] { return przed.na(t); })) << "not asked again as before\n" << t.dump();
            EXPECT_FALSE(t.exited());
        }
    }
}

struct Edycja {
    const char* nazwa;
    std::string klawisze;  // all sent at once, as a paste or fast typing
    int numer;
};

// Keys that arrive together are edited as if typed one by one.
TEST(PoleZachety, KlawiszeWpisaneNaprzodEdytujaLinieJakPoJednym)
{
    const std::vector<Edycja> przypadki{
        {"Backspace as DEL",
         "R12\x7f"
         "3\r",
         13},
        {"Backspace as Ctrl-H",
         "R12\x08"
         "3\r",
         13},
        {"Ctrl-U clears",
         "R999\x15"
         "14\r",
         14},
        {"Backspace on an empty field",
         "R\x7f\x7f"
         "9\r",
         9},
        {"rejected, then asked again", "R974\r7\r", 7},
        {"a twelfth character is refused",
         "R00000000001"
         "5\r",
         1},
        {"an arrow inside the line is ignored",
         "R1\x1b[D"
         "6\r",
         16},
        {"an OSC string inside the line is ignored",
         "R4\x1b]0;title\x07"
         "7\r",
         47},
        {"a DCS string inside the line is ignored",
         "R4\x1bP1$r0m\x1b\\"
         "7\r",
         47},
        {"an X10 mouse report inside the line is ignored",
         "R4\x1b[M#12"
         "7\r",
         47},
        {"an 8-bit CSI inside the line is ignored",
         "R4\x9b"
         "12m"
         "7\r",
         47},
    };
    for (const Edycja& e : przypadki) {
        SCOPED_TRACE(e.nazwa);
        FolderZKatalogiem katalog;
        Terminal t;
        ASSERT_TRUE(uruchom_na_liscie(t, katalog));
        ASSERT_TRUE(t.send(e.klawisze));
        const int rzad = rzad_bloku(e.numer);
        const std::string znacznik = std::to_string(e.numer) + ")* ";
        EXPECT_TRUE(t.wait_for([&] {
            return lista_czeka(t) && t.text(2, rzad, static_cast<int>(znacznik.size())) == znacznik
                && t.text(70, 14, 5) == "3/1/2";
        })) << t.dump();
    }
}

// Ctrl-S, Ctrl-Q and Ctrl-V are ordinary keys that change nothing: the program is not
// frozen and the next key is answered.
TEST(PoleZachety, CtrlSCtrlQICtrlVNieZatrzymujaProgramu)
{
    FolderZKatalogiem katalog;
    Terminal t;
    ASSERT_TRUE(uruchom_na_liscie(t, katalog));
    ASSERT_TRUE(t.wait_quiet());
    for (const char* klawisz : {"\x13", "\x11", "\x16"}) {
        SCOPED_TRACE(static_cast<int>(*klawisz));
        t.mark();
        ASSERT_TRUE(t.send(klawisz));
        ASSERT_TRUE(t.wait_quiet());
        EXPECT_EQ(t.since_mark(), "");
    }
    ASSERT_TRUE(t.send("\x13N"));
    EXPECT_TRUE(t.wait_for(2, 8, "2)* ")) << t.dump();
    ASSERT_TRUE(t.send("R\x13"
                       "4\x16\r"));
    EXPECT_TRUE(t.wait_for(2, 18, "4)* ")) << t.dump();
    ASSERT_TRUE(t.send("K"));
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 0);
}

// ---------------------------------------------------------------------------------------
// A terminal without cursor addressing

TEST(TerminalBezKursora, TermDumbKonczyJednaLiniaIKodem1)
{
    FolderZKatalogiem katalog;
    Terminal t;
    Terminal::Options opcje = katalog.opcje();
    opcje.env = {"TERM=dumb", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    t.start(PROGRAM, {}, opcje);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 1);
    EXPECT_NE(t.row(1).find("terminala z adresowaniem kursora"), std::string::npos) << t.dump();
    EXPECT_EQ(t.row(2), "") << t.dump();
    EXPECT_TRUE(Terminal::same_settings(t.settings_at_start(), t.settings()));
}

}  // namespace
