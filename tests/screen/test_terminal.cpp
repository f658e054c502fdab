// The terminal owned by the program: the prompts' own field, keys typed ahead, flow-control
// keys, windows that shrink and grow, Ctrl-Z and fg from a real shell, crash signals, and
// a terminal that cannot place the cursor.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "widok.h"

namespace {

namespace fs = std::filesystem;
using Ms = Terminal::Ms;

constexpr Ms kCzekanie{10000};
constexpr int kPoleNumeru = 70 + 27;   // the number prompt's field
constexpr int kPolePodstawy = 2 + 24;  // a base prompt's field

// Every row and the cursor: what must come back unchanged.
struct Zdjecie {
    std::vector<std::string> wiersze;
    Terminal::Position kursor;

    static Zdjecie z(const Terminal& t)
    {
        Zdjecie z{{}, t.cursor()};
        for (int r = 1; r <= 27; ++r)
            z.wiersze.push_back(t.row(r));
        return z;
    }
    bool na(const Terminal& t) const { return z(t).wiersze == wiersze && t.cursor() == kursor; }
};

// Where the program can wait: the keys that lead there from the first page, and what
// shows that it waits there (a text at its place and the cursor).
struct Miejsce {
    const char* nazwa;
    std::string klawisze;
    int kolumna;
    int rzad;
    std::string tekst;
    Terminal::Position kursor;
};

const std::vector<Miejsce> kMiejsca{
    {"list page with a slot, page 6-10", "R8\r1", 70, 19, "Zapamietany nr 1: 8", {91, 21}},
    {"half-typed number", "R12", kPoleNumeru, 14, "12", {kPoleNumeru + 2, 14}},
    {"save screen, half-typed second base", "3Z4\r5", kPolePodstawy, 13, "5", {kPolePodstawy + 1, 13}},
};

bool czeka_w(const Terminal& t, const Miejsce& m)
{
    return t.text(m.kolumna, m.rzad, static_cast<int>(m.tekst.size())) == m.tekst && t.cursor() == m.kursor;
}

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
        {"number prompt", "R", 14, kPoleNumeru},
        {"first base prompt", "3Z", 11, kPolePodstawy},
        {"third base prompt", "3Z1\r2\r", 15, kPolePodstawy},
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
// Windows that shrink and grow

TEST(ZmianaOkna, ZaMaleOknoZastepujeEkranADuzeOddajeGoBezZmian)
{
    for (const Miejsce& m : kMiejsca) {
        SCOPED_TRACE(m.nazwa);
        FolderZKatalogiem katalog;
        Terminal t;
        ASSERT_TRUE(uruchom_na_liscie(t, katalog));
        ASSERT_TRUE(przejdz(t, m.klawisze, [&] { return czeka_w(t, m); }));
        ASSERT_TRUE(t.wait_quiet());
        const Zdjecie przed = Zdjecie::z(t);

        t.resize(80, 24);
        EXPECT_TRUE(t.wait_for([&] { return t.row(1) == za_male_okno(80, 24); })) << t.dump();
        EXPECT_FALSE(t.shows("TROJKATY") || t.shows("ZAPAMIETANIE")) << t.dump();
        t.resize(117, 27);
        EXPECT_TRUE(t.wait_for([&] { return przed.na(t); })) << t.dump();
        // Larger than needed: the screen stays in the top-left corner.
        t.resize(130, 35);
        EXPECT_TRUE(t.wait_for([&] { return przed.na(t); })) << t.dump();

        ASSERT_TRUE(t.send("\x15"
                           "1\r1\r1\rN"));
        EXPECT_TRUE(t.wait_for([&] { return lista_czeka(t) && t.text(70, 14, 5) == "3/1/2"; })) << t.dump();
    }
}

// ---------------------------------------------------------------------------------------
// Ctrl-Z and fg from an interactive shell

TEST(CtrlZ, FgZPowlokiOddajeEkranJakByl)
{
    for (const Miejsce& m : kMiejsca) {
        SCOPED_TRACE(m.nazwa);
        FolderZKatalogiem katalog;
        Terminal t;
        Terminal::Options opcje = katalog.opcje();
        opcje.env.push_back("PS1=$ ");
        t.start("/bin/bash", {"--norc", "--noprofile", "-i"}, opcje);
        ASSERT_TRUE(t.wait_for([&] { return t.shows("$"); })) << t.dump();
        ASSERT_TRUE(t.send(std::string(PROGRAM) + "\r"));
        ASSERT_TRUE(t.wait_for([&] { return lista_czeka(t); })) << t.dump();
        ASSERT_TRUE(przejdz(t, m.klawisze, [&] { return czeka_w(t, m); }));
        ASSERT_TRUE(t.wait_quiet());
        const Zdjecie przed = Zdjecie::z(t);

        ASSERT_TRUE(t.send("\x1a"));
        ASSERT_TRUE(t.wait_for([&] { return t.shows("Stopped"); })) << t.dump();
        // The shell reads its line in its own mode: what is typed shows as typed.
        ASSERT_TRUE(t.send("echo proba"));
        ASSERT_TRUE(t.wait_for([&] { return t.shows("$ echo proba"); })) << t.dump();
        ASSERT_TRUE(t.send("\x15"
                           "fg\r"));
        EXPECT_TRUE(t.wait_for([&] { return przed.na(t); })) << t.dump();

        ASSERT_TRUE(t.send("\x15"
                           "1\r1\r1\rN"));
        EXPECT_TRUE(t.wait_for([&] { return lista_czeka(t) && t.text(70, 14, 5) == "3/1/2"; })) << t.dump();
        ASSERT_TRUE(t.send("K"));
        ASSERT_TRUE(t.wait_for([&] { return t.cursor().col == 3 && t.row(t.cursor().row) == "$"; })) << t.dump();
        ASSERT_TRUE(t.send("exit\r"));
        ASSERT_TRUE(t.wait_exit()) << t.dump();
    }
}

// ---------------------------------------------------------------------------------------
// Crash signals, and Ctrl-\ for SIGQUIT

TEST(Awaria, SygnalAwariiZostawiaTerminalJakNaStarcie)
{
    const std::vector<Sygnal> sygnaly{{"SIGSEGV", SIGSEGV, ""},
                                      {"SIGABRT", SIGABRT, ""},
                                      {"SIGFPE", SIGFPE, ""},
                                      {"SIGBUS", SIGBUS, ""},
                                      {"Ctrl-\\", SIGQUIT, "\x1c"}};
    for (const Miejsce& m : kMiejsca) {
        for (const Sygnal& s : sygnaly) {
            SCOPED_TRACE(std::string(s.nazwa) + " at: " + m.nazwa);
            FolderZKatalogiem katalog;
            Terminal t;
            ASSERT_TRUE(uruchom_na_liscie(t, katalog));
            ASSERT_TRUE(przejdz(t, m.klawisze, [&] { return czeka_w(t, m); }));
            ASSERT_NO_FATAL_FAILURE(zakoncz_sygnalem(t, s));
            EXPECT_EQ(t.cursor().col, 1) << t.dump();
        }
    }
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
