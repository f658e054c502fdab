// The list page and the browser menu as a user sees them: each text at its column and
// row, the measures worked out here from the catalogue files, the markers and memory lines
// from the key rules, and the terminal as it is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "widok.h"

namespace {

using Ms = Terminal::Ms;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// The default size of Terminal, which Przegladarka uses without passing its own. Obraz takes its
// grid from these two constants, so they must stay equal to the terminal's real size or
// comparisons would read the wrong cells.
constexpr int KOLUMNY = 117;
constexpr int WIERSZE = 27;
// The block test compares this with the size of the delivered catalogue. Other cases hold numbers
// that follow from it as literals (971 to 973 on the last page, 974 as the first number refused),
// so a catalogue of another size means changing those too.
constexpr int OSTATNI_NUMER = 973;
constexpr int LEWA_CZESC = 69;  // the list's columns; the menu starts at 70
constexpr Ms CZEKANIE{10000};   // generous: the sanitizer build is several times slower

// Three bytes in UTF-8 but one cell on the screen, which is why widths are taken with
// Terminal::characters and not with size() wherever this sign can occur.
const std::string TROJKAT = "\u25B2";
// As wide as the longest memory line: "Zapamietany nr 3: 973" is 21 characters. The same width
// also fills the prompt's line behind its 27 characters.
const std::string PUSTE_21(21, ' ');
// The menu's full width, columns 70 to 117.
const std::string PUSTE_48(48, ' ');

// Escape bytes readable in a failure message.
std::string czytelnie(std::string_view s)
{
    // Bytes other than these three pass through unchanged, and empty input gives an empty string,
    // so tests can compare the result with "" to say that nothing was sent.
    std::string out;
    for (const char c : s) {
        if (c == '\x1b')
            out += "\\e";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// ---- The page and the menu as the key rules say they must look ----

struct Stan {
    // The current triangle, then the triangle held by each memory slot, -1 for an empty slot. The
    // cases below fill these by position, so the order of the fields matters: Stan{972, -1, -1,
    // 972} is triangle 972 current and held in slot 3.
    int numer = 1;
    int p1 = -1;
    int p2 = -1;
    int p3 = -1;
};

// The number column in the order it is written; the later write to a row wins.
std::vector<Napis> kolumna_numerow(const Stan& s)
{
    std::vector<Napis> zapisy;
    for (int n = pierwszy_na_stronie(s.numer); n <= ostatni_na_stronie(s.numer); ++n) {
        const int r = rzad_bloku(n);
        // Both endings are three characters, as are the markers below, so a later write to the
        // same row covers the earlier one entirely: "1)m1" leaves nothing of "1)* ".
        zapisy.push_back({2, r, liczba(n) + (n == s.numer ? ")* " : ")  ")});
        // A set slot 3 hides the markers of slots 1 and 2. With Stan{3, 2, 1, 3} rows 1 and 2 of
        // the page read "1)  " and "2)  ", and triangle 3 alone has a marker, "3)m3".
        if (s.p3 == -1 && n == s.p1)
            zapisy.push_back({2, r, liczba(n) + ")m1"});
        if (s.p3 == -1 && n == s.p2)
            zapisy.push_back({2, r, liczba(n) + ")m2"});
        if (n == s.p3)
            zapisy.push_back({2, r, liczba(n) + ")m3"});
    }
    return zapisy;
}

std::string linia_pamieci(int slot, int numer)
{
    // An empty slot is written as blanks over the full width, so that in menu() it is a write like
    // the others.
    return numer == -1 ? PUSTE_21 : "Zapamietany nr " + liczba(slot) + ": " + liczba(numer);
}

// The menu's writes in their order: a set slot 3 blanks the lines of slots 1 and 2 last.
std::vector<Napis> menu(const Stan& s)
{
    // Kept as a sequence of writes and not as a finished picture, because rows 19 and 20 can be
    // written twice and Obraz lets the last write stand.
    std::vector<Napis> zapisy{
        {70, 12, "N - nastepne  P - poprzednie dane  R - numer "},
        {70, 14, "3/1/2 - zapamietanie kasowanie numeru 3/1/2"},
        {70, 17, "Z - zapisywanie numerow 1 i 2 lub numeru 3"},
        {70, 10, MENU_KONIEC},
        {70, 19, linia_pamieci(1, s.p1)},
        {70, 20, linia_pamieci(2, s.p2)},
        {70, 21, linia_pamieci(3, s.p3)},
    };
    // With Stan{4, 2, 4, 3} rows 19 and 20 first receive "Zapamietany nr 1: 2" and "Zapamietany nr
    // 2: 4", then these blanks; row 21 keeps "Zapamietany nr 3: 3".
    if (s.p3 != -1) {
        zapisy.push_back({70, 19, PUSTE_21});
        zapisy.push_back({70, 20, PUSTE_21});
    }
    return zapisy;
}

// What the screen should show, cell by cell.
class Obraz {
public:
    // Each cell is a string because one character may take several bytes. Cells start as blanks,
    // which is also how Terminal::text reads a cell nobody has written.
    Obraz() : komorki_(WIERSZE, std::vector<std::string>(KOLUMNY, " ")) { }

    static Obraz z_terminala(const Terminal& t)
    {
        // Copies the screen cell by cell, so the picture stays as it was while the program goes on
        // drawing. Columns and rows count from 1 in the terminal and from 0 in komorki_.
        Obraz o;
        for (int r = 1; r <= WIERSZE; ++r)
            for (int k = 1; k <= KOLUMNY; ++k)
                o.komorki_[r - 1][k - 1] = t.text(k, r, 1);
        return o;
    }

    // Puts one character in each cell, so the text must hold no double-width ones. What would pass
    // column 117 is dropped; the row is not checked and must lie within 1 to 27.
    void pisz(const Napis& t)
    {
        int k = t.kolumna;
        for (std::size_t i = 0; i < t.tekst.size() && k <= KOLUMNY; ++k) {
            std::size_t j = i + 1;
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so j stops at the start of
            // the next one. In "L" + TROJKAT the sign's three bytes go together into the second
            // cell.
            while (j < t.tekst.size() && (static_cast<unsigned char>(t.tekst[j]) & 0xC0) == 0x80)
                ++j;
            komorki_[t.rzad - 1][k - 1] = t.tekst.substr(i, j - i);
            i = j;
        }
    }

    // Writes in the order given, so a later text covers an earlier one in the same cells;
    // kolumna_numerow and menu rely on that.
    void pisz(const std::vector<Napis>& teksty)
    {
        for (const Napis& t : teksty)
            pisz(t);
    }

    std::string wiersz(int r) const
    {  // without trailing blanks, as Terminal::row
        std::string s;
        for (const std::string& komorka : komorki_[r - 1])
            s += komorka;
        // In a row of blanks nothing is found and npos + 1 wraps to 0, so the whole string is
        // erased and the row compares equal to an empty one.
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

private:
    std::vector<std::vector<std::string>> komorki_;
};

Obraz strona(const Stan& s)
{
    // Starting from a blank picture makes everything not written here a demand for blanks. On page
    // 971-973 the blocks end above row 18, so remains of a fourth or fifth block from an earlier
    // page show up as differences.
    Obraz o;
    o.pisz({{45, 1, "TROJKATY"}, {45, 2, "========"}});
    for (int n = pierwszy_na_stronie(s.numer); n <= ostatni_na_stronie(s.numer); ++n)
        o.pisz(blok(n, rzad_bloku(n)));
    o.pisz(kolumna_numerow(s));
    o.pisz(menu(s));
    return o;
}

std::string roznice(const Terminal& t, const Obraz& o)
{
    // An empty result means the screens agree, which is what pokazuje waits for. Trailing blanks
    // are cut on both sides, so they cannot cause a difference.
    std::string opis;
    for (int r = 1; r <= WIERSZE; ++r)
        if (t.row(r) != o.wiersz(r))
            opis += "row " + liczba(r) + "\n  shown:  |" + t.row(r) + "|\n  wanted: |" + o.wiersz(r) + "|\n";
    return opis;
}

AssertionResult pod(const Terminal& t, const Napis& w)
{
    // Reads as many characters as the wanted text has, trailing blanks included. Wanting "5)  "
    // therefore also fails if a marker was left after the number.
    const std::string jest = t.text(w.kolumna, w.rzad, Terminal::characters(w.tekst));
    if (jest == w.tekst)
        return AssertionSuccess();
    return AssertionFailure() << "at (" << w.kolumna << "," << w.rzad << ") wanted |" << w.tekst << "|, shown |" << jest
                              << "|\n"
                              << t.dump();
}

// ---- The program in a terminal, with waits that follow its screens ----

class Przegladarka {
public:
    Przegladarka(const std::string& katalog, bool potok) : potok_(potok)
    {
        // The program runs in the test's own folder, where the catalogue was copied. The
        // constructor does not wait for the first screen, so tests call pokazuje(Stan{}) before
        // typing.
        Terminal::Options opcje;
        opcje.dir = katalog;
        opcje.stdin_pipe = potok;
        t.start(PROGRAM, {}, opcje);
    }

    // Open to the tests, which also use it directly for raw bytes, settings and exit status. Its
    // destructor ends the program, so a case may leave it running.
    Terminal t;

    // With a pipe as standard input, keys typed at the terminal would not arrive there, so they go
    // through the pipe instead.
    bool wpisz(std::string_view klawisze) { return potok_ ? t.feed_stdin(klawisze) : t.send(klawisze); }

    AssertionResult pokazuje(const Obraz& o)
    {
        // Compares the whole screen again as output arrives, so half-drawn states are passed over.
        // After a timeout the differences are worked out once more from the final screen for the
        // message.
        if (t.wait_for([&] { return roznice(t, o).empty(); }, CZEKANIE))
            return AssertionSuccess();
        return AssertionFailure() << "the screen differs:\n" << roznice(t, o) << t.dump();
    }
    AssertionResult pokazuje(const Stan& s) { return pokazuje(strona(s)); }

    // An accepted key: waits until the program has answered it (a key that changes nothing
    // sends nothing, so the answer is the output falling quiet).
    AssertionResult klawisz(std::string_view k)
    {
        // The mark comes before the key, so since_mark() afterwards holds what the program sent
        // from this key on. The redraw test measures exactly that.
        t.mark();
        if (!wpisz(k))
            return AssertionFailure() << "cannot type " << czytelnie(k);
        // Output also falls quiet when the program has ended, hence the second condition: a key
        // that ends the program counts as a failure here.
        if (t.wait_quiet(Ms{200}, CZEKANIE) && !t.exited())
            return AssertionSuccess();
        return AssertionFailure() << "no answer to " << czytelnie(k) << "\n" << t.dump();
    }

    AssertionResult klawisze(const std::vector<std::string>& ciag)
    {
        // Each key waits for its answer before the next is typed, and the first failure ends the
        // sequence. An empty sequence succeeds, which the cases without preparation use.
        for (const std::string& k : ciag) {
            AssertionResult r = klawisz(k);
            if (!r)
                return r;
        }
        return AssertionSuccess();
    }

    // The key's page and menu in full: the screen as `po`.
    AssertionResult klawisz(std::string_view k, const Stan& po)
    {
        AssertionResult r = klawisz(k);
        return r ? pokazuje(po) : r;
    }

    // The number prompt alone on its blanked line, the cursor right after it.
    AssertionResult podpowiedz()
    {
        // The 27 characters of the prompt and 21 blanks cover columns 70 to 117, so remains of the
        // menu line or of a refused entry would be noticed. The cursor must stand at column 70 +
        // 27 = 97.
        const bool jest = t.wait_for(
            [&] {
                return t.text(70, 14, 48) == ZACHETA_NUMERU + PUSTE_21
                    && t.cursor() == Terminal::Position{70 + Terminal::characters(ZACHETA_NUMERU), 14};
            },
            CZEKANIE);
        if (jest)
            return AssertionSuccess();
        return AssertionFailure() << "no number prompt\n" << t.dump();
    }

    AssertionResult skok(int numer, const Stan& po)
    {
        // The prompt must be there before the digits are typed: a menu still reading keys would
        // take 1, 2 or 3 as a memory slot.
        AssertionResult r = klawisz("R");
        if (r)
            r = podpowiedz();
        return r ? klawisz(liczba(numer) + "\r", po) : r;
    }

private:
    bool potok_;
};

class ListaTrojkatow : public wspolne::FolderTymczasowy {
protected:
    void SetUp() override
    {
        // Runs before each test, so every test has its own copy of the catalogue. The cases looped
        // over inside one test share that copy.
        skopiuj_katalog();
        dane_ = folder().string();
    }

    std::string dane_;
};

TEST_F(ListaTrojkatow, PierwszaStronaNaglowekPiecBlokowIMenu)
{
    Przegladarka p(dane_, false);
    ASSERT_TRUE(p.pokazuje(Stan{}));
    // Rows and texts written out by hand, independent of rzad_bloku and the other helpers that
    // build the expected page, so an error in a helper does not confirm itself. Blocks start five
    // rows apart, and the blank after the 65 stars fixes where the bar ends.
    const std::vector<Napis> na_miejscach{
        {45, 1, "TROJKATY"},
        {45, 2, "========"},
        {2, 3, "1)* "},
        {2, 8, "2)  "},
        {2, 13, "3)  "},
        {2, 18, "4)  "},
        {2, 23, "5)  "},
        {1, 27, std::string(65, '*') + " "},
        {70, 10, "K - koniec programu"},
        {70, 12, "N - nastepne  P - poprzednie dane  R - numer "},
        {70, 14, "3/1/2 - zapamietanie kasowanie numeru 3/1/2"},
        {70, 17, "Z - zapisywanie numerow 1 i 2 lub numeru 3"},
        {70, 19, PUSTE_21},
        {70, 20, PUSTE_21},
        {70, 21, PUSTE_21},
    };
    for (const Napis& w : na_miejscach)
        EXPECT_TRUE(pod(p.t, w));
}

struct Blok {
    // The two heights are written by hand as a whole part and a reduced fraction; the test holds
    // them against blok() before it looks at the screen.
    int numer;
    const char* hb;  // the heights this case is about
    const char* hc;
    const char* dlaczego;
};

TEST_F(ListaTrojkatow, BlokPokazujeMiaryZKatalogu)
{
    // The cases name triangles by number, so a catalogue of another size must stop the test before
    // its numbers are used.
    ASSERT_EQ(wspolne::dostarczony_katalog().trojkaty.size(), static_cast<std::size_t>(OSTATNI_NUMER));
    const std::vector<Blok> przypadki{
        {1, "4 4/5", "4 4/5", "first triangle, first row of a page"},
        {5, "9 3/13", "9 3/13", "last row of the first page"},
        {6, "12 12/13", "11 1/5", "first of page 6-10; hc reduced from 3/15"},
        {13, "20", "15", "both heights whole"},
        {71, "60", "18 6/13", "hb whole, hc not"},
        {119, "64 8/13", "60", "hc whole, hb not"},
        {970, "228 12/41", "187 1/5", "last row of a full page near the end"},
        {971, "55 85/197", "55 85/197", "first of the last page"},
        {973, "266 14/29", "103 1/25", "last triangle"},
    };
    Przegladarka p(dane_, false);
    ASSERT_TRUE(p.pokazuje(Stan{}));
    for (const Blok& b : przypadki) {
        SCOPED_TRACE(liczba(b.numer) + ": " + b.dlaczego);
        const std::vector<Napis> teksty = blok(b.numer, rzad_bloku(b.numer));
        // Checks the expectation before the screen: had blok() worked out a wrong height, it would
        // show here and not as a fault of the program. The indexes rely on blok() returning hb
        // third and hc fourth.
        ASSERT_EQ(teksty[2].tekst, std::string("hb = ") + b.hb);
        ASSERT_EQ(teksty[3].tekst, std::string("hc = ") + b.hc);
        ASSERT_TRUE(p.skok(b.numer, Stan{b.numer}));
        for (const Napis& w : teksty)
            EXPECT_TRUE(pod(p.t, w));
        // The labels are looked for two and three rows below the start of the block: rows 5 and 6
        // for triangle 1, whose block starts at row 3.
        EXPECT_TRUE(pod(p.t, {45, rzad_bloku(b.numer) + 2, "L" + TROJKAT + " = "}));
        EXPECT_TRUE(pod(p.t, {45, rzad_bloku(b.numer) + 3, "P" + TROJKAT + " = "}));
    }
}

TEST_F(ListaTrojkatow, PierwszyIOstatniTrojkatWedlugZnanychMiar)
{
    // The measures worked out here agree with what is known of both ends of the catalogue.
    const std::vector<Napis> pierwszy = blok(1, 3);
    // No program runs in this test; it checks the helper that the screen tests take their
    // expectations from.
    EXPECT_EQ(pierwszy[0].tekst, "b = 5");
    EXPECT_EQ(pierwszy[1].tekst, "c = 5");
    EXPECT_EQ(pierwszy[6].tekst, "L" + TROJKAT + " = 16");
    EXPECT_EQ(pierwszy[7].tekst, "P" + TROJKAT + " = 12");
    const std::vector<Napis> ostatni = blok(973, 13);
    EXPECT_EQ(ostatni[0].tekst, "b = 116");
    EXPECT_EQ(ostatni[1].tekst, "c = 300");
    // The parts fit the sides 116 and 300 with one common height of 84: 80² + 84² = 116² and 288²
    // + 84² = 300².
    EXPECT_EQ(ostatni[5].tekst, "a = 80 + 288 = 368");
}

struct Krok {
    const char* klawisz;
    // The triangle that must be current after the key, not the one before it.
    int numer;
    const char* co;
};

TEST_F(ListaTrojkatow, NastepnyIPoprzedniPrzezGraniceStrony)
{
    // The steps run in one program and each starts where the last one ended, so they cannot be
    // reordered or dropped singly. The moves from 5 to 6 and back are the ones that change the
    // page.
    const std::vector<Krok> kroki{
        {"P", 1, "P at the first triangle stays there"},
        {"n", 2, ""},
        {"N", 3, ""},
        {"N", 4, ""},
        {"N", 5, "last of page 1-5"},
        {"N", 6, "page 6-10 drawn in full"},
        {"p", 5, "page 1-5 drawn in full again"},
        {"P", 4, ""},
    };
    Przegladarka p(dane_, false);
    ASSERT_TRUE(p.pokazuje(Stan{}));
    for (const Krok& k : kroki) {
        SCOPED_TRACE(std::string(k.klawisz) + " to " + liczba(k.numer) + " " + k.co);
        ASSERT_TRUE(p.klawisz(k.klawisz, Stan{k.numer}));
    }
}

TEST_F(ListaTrojkatow, OstatniaStronaMaTrzyBlokiANastepnyNaNiejStoi)
{
    Przegladarka p(dane_, false);
    ASSERT_TRUE(p.pokazuje(Stan{}));
    ASSERT_TRUE(p.skok(973, Stan{973}));
    EXPECT_TRUE(pod(p.t, {2, 3, "971)  "}));
    EXPECT_TRUE(pod(p.t, {2, 8, "972)  "}));
    EXPECT_TRUE(pod(p.t, {2, 13, "973)* "}));
    // Rows 18 to 27 belong to the fourth and fifth blocks of a full page, and here the list's part
    // of them must be blank.
    for (int r = 18; r <= WIERSZE; ++r)
        EXPECT_TRUE(pod(p.t, {1, r, std::string(LEWA_CZESC, ' ')}));
    ASSERT_TRUE(p.klawisz("N", Stan{973}));
    ASSERT_TRUE(p.klawisz("n", Stan{973}));
    ASSERT_TRUE(p.klawisz("P", Stan{972}));
    ASSERT_TRUE(p.klawisz("N", Stan{973}));
    // Going back from the short page to a full one must fill those rows again.
    ASSERT_TRUE(p.skok(970, Stan{970}));  // page 966-970, full again
}

TEST_F(ListaTrojkatow, NumerSpozaZakresuPytaPonownieNaPustejLinii)
{
    Przegladarka p(dane_, false);
    ASSERT_TRUE(p.pokazuje(Stan{}));
    ASSERT_TRUE(p.klawisz("1", Stan{1, 1}));  // a memory line that must stay during the prompt
    ASSERT_TRUE(p.klawisz("r"));
    ASSERT_TRUE(p.podpowiedz());
    // One past the last number, below the first, negative, no digits, digits followed by letters,
    // a bare Enter, and a value beyond 32 bits. Each must lead back to the prompt.
    const std::vector<std::string> zle{"974", "0", "-1", "abc", "12abc", "", "99999999999"};
    for (const std::string& linia : zle) {
        SCOPED_TRACE("typed |" + linia + "|");
        ASSERT_TRUE(p.klawisz(linia + "\r"));
        // Since podpowiedz() wants the rest of the line blank, this also shows that the refused
        // entry was wiped.
        ASSERT_TRUE(p.podpowiedz()) << "not asked again";
        // While the prompt stands, row 12 with the N, P and R keys is blank; rows 10, 17 and 19
        // keep their texts, as checked next.
        EXPECT_TRUE(pod(p.t, {70, 12, PUSTE_48}));
        EXPECT_TRUE(pod(p.t, {70, 16, PUSTE_48}));
        EXPECT_TRUE(pod(p.t, {70, 10, MENU_KONIEC}));
        EXPECT_TRUE(pod(p.t, {70, 17, "Z - zapisywanie numerow 1 i 2 lub numeru 3"}));
        EXPECT_TRUE(pod(p.t, {70, 19, "Zapamietany nr 1: 1"}));
        EXPECT_TRUE(pod(p.t, {2, 3, "1)m1"}));  // still the first page
        EXPECT_TRUE(pod(p.t, {45, 1, "TROJKATY"}));
    }
    // A good number after the refused ones still works, and slot 1 still holds triangle 1 although
    // its page is gone.
    ASSERT_TRUE(p.klawisz("973\r", Stan{973, 1}));
}

struct KrokPamieci {
    // Keys typed one after another, then the full state they must lead to, and one text on the
    // screen that shows the point of the step.
    std::vector<std::string> klawisze;
    Stan po;
    Napis widac;
    const char* co;
};

TEST_F(ListaTrojkatow, ZnacznikiILiniePamieciWedlugSlotow)
{
    // One continuous session, each step building on the slots left by the one before. For example
    // {"N", "2", "2"} moves from 3 to 4, empties slot 2, which held 1, and then gives it 4; row 18
    // still reads "4)* " because slot 3 is set.
    const std::vector<KrokPamieci> kroki{
        {{"1"}, {1, 1, -1, -1}, {2, 3, "1)m1"}, "slot 1 marker even on the current triangle"},
        {{"1"}, {1, -1, -1, -1}, {70, 19, PUSTE_21}, "key 1 again empties slot 1"},
        {{"2"}, {1, -1, 1, -1}, {70, 20, "Zapamietany nr 2: 1"}, "slot 2 takes the current triangle"},
        {{"1"}, {1, -1, 1, -1}, {2, 3, "1)m2"}, "key 1 on the triangle in slot 2 leaves slot 1 empty"},
        {{"N", "1"}, {2, 2, 1, -1}, {2, 8, "2)m1"}, "slots 1 and 2 on two triangles"},
        {{"3"}, {2, 2, 1, -1}, {70, 21, PUSTE_21}, "key 3 on the triangle in slot 1 leaves slot 3 empty"},
        {{"P", "3"}, {1, 2, 1, -1}, {70, 21, PUSTE_21}, "key 3 on the triangle in slot 2 leaves slot 3 empty"},
        {{"N", "N", "3"}, {3, 2, 1, 3}, {2, 13, "3)m3"}, "slot 3: only its marker and its line"},
        {{"N", "2", "2"}, {4, 2, 4, 3}, {2, 18, "4)* "}, "slot 2 emptied and given again, hidden by slot 3"},
        {{"P", "3"}, {3, 2, 4, -1}, {2, 18, "4)m2"}, "slot 3 emptied: slots 1 and 2 reappear"},
        {{"1"}, {3, -1, 4, -1}, {2, 8, "2)  "}, "key 1 empties slot 1 while another triangle is current"},
        {{"R", "12\r", "3"}, {12, -1, 4, 12}, {70, 21, "Zapamietany nr 3: 12"}, "slot 3 on page 11-15"},
        {{"R", "4\r"}, {4, -1, 4, 12}, {70, 20, PUSTE_21}, "back on page 1-5, slot 3 still hides slot 2"},
    };
    Przegladarka p(dane_, false);
    ASSERT_TRUE(p.pokazuje(Stan{}));
    for (const KrokPamieci& k : kroki) {
        SCOPED_TRACE(k.co);
        ASSERT_TRUE(p.klawisze(k.klawisze));
        ASSERT_TRUE(p.pokazuje(k.po));
        EXPECT_TRUE(pod(p.t, k.widac));
    }
}

struct Zapis {
    const char* nazwa;
    std::vector<std::string> klawisze;
    // The state after the keys, which Z must leave as it is.
    Stan stan;
};

TEST_F(ListaTrojkatow, ZBezPotrzebnychSlotowZostawiaListe)
{
    const std::vector<Zapis> przypadki{
        {"no slot", {}, {1}},
        {"only slot 1", {"1"}, {1, 1}},
        {"only slot 2", {"N", "2"}, {2, -1, 2}},
    };
    for (const Zapis& z : przypadki) {
        SCOPED_TRACE(z.nazwa);
        // A new program for each case, so the slots start empty.
        Przegladarka p(dane_, false);
        ASSERT_TRUE(p.pokazuje(Stan{}));
        ASSERT_TRUE(p.klawisze(z.klawisze));
        ASSERT_TRUE(p.klawisz("Z", z.stan));
        ASSERT_TRUE(p.klawisz("z", z.stan));
        // The list must still take keys after both Z presses: with slot 2 alone, N goes from
        // triangle 2 to 3 and the slot keeps 2.
        ASSERT_TRUE(p.klawisz("N", Stan{z.stan.numer + 1, z.stan.p1, z.stan.p2}));
        EXPECT_FALSE(p.t.shows("ZAPAMIETANIE"));
    }
}

struct ZapisOtwarty {
    const char* nazwa;
    std::vector<std::string> klawisze;
    const char* klawisz;
    // The heading tells which save screen opened. With all three slots set it must be the one for
    // slot 3.
    std::string naglowek;
};

TEST_F(ListaTrojkatow, ZZPotrzebnymiSlotamiOtwieraEkranZapisu)
{
    const std::vector<ZapisOtwarty> przypadki{
        {"slots 1 and 2", {"1", "N", "2"}, "Z", "ZAPAMIETANIE DWOCH TROJKATOW"},
        {"slot 3 alone", {"3"}, "z", "ZAPAMIETANIE TROJKATA, TRAPEZOW I ROWNOLEGLOBOKOW"},
        {"all three slots", {"1", "N", "2", "N", "3"}, "Z", "ZAPAMIETANIE TROJKATA, TRAPEZOW I ROWNOLEGLOBOKOW"},
    };
    for (const ZapisOtwarty& z : przypadki) {
        SCOPED_TRACE(z.nazwa);
        Przegladarka p(dane_, false);
        ASSERT_TRUE(p.pokazuje(Stan{}));
        ASSERT_TRUE(p.klawisze(z.klawisze));
        // Sent without klawisz(), since the heading waited for next is answer enough. The program
        // is left on the save screen and ended by the terminal's destructor.
        ASSERT_TRUE(p.t.send(z.klawisz));
        EXPECT_TRUE(p.t.wait_for(45, 1, z.naglowek, CZEKANIE)) << p.t.dump();
    }
}

struct Ignorowany {
    const char* nazwa;
    std::string bajty;
};

TEST_F(ListaTrojkatow, KlawiszeSpozaMenuNicNieZmieniaja)
{
    // Many of these end in or contain a menu key: ESC O P ends in P, ESC [ Z in Z. A reader that
    // dropped just the first bytes would act on the rest. The 8-bit literals are split because a
    // hex escape would otherwise swallow the digits after it.
    const std::vector<Ignorowany> przypadki{
        {"Up", "\x1b[A"},
        {"Down, second code 80 like P", "\x1b[B"},
        {"Right", "\x1b[C"},
        {"Left, second code 75 like K", "\x1b[D"},
        {"Down in application mode", "\x1bOB"},
        {"Home", "\x1b[H"},
        {"End", "\x1b[F"},
        {"Home as ESC [ 1 ~", "\x1b[1~"},
        {"End as ESC [ 4 ~", "\x1b[4~"},
        {"PgUp", "\x1b[5~"},
        {"PgDn", "\x1b[6~"},
        {"Insert, second code 82 like R", "\x1b[2~"},
        {"F1 as ESC O P", "\x1bOP"},
        {"F1 on the Linux console", "\x1b[[A"},
        {"F5", "\x1b[15~"},
        {"Ctrl+Left", "\x1b[1;5D"},
        {"Shift+Tab, ending in Z", "\x1b[Z"},
        {"Alt+K", "\x1bk"},
        {"Alt+N", "\x1bN"},
        {"x", "x"},
        {"digit 4", "4"},
        {"Enter", "\r"},
        {"a letter with a diacritic", "\xC4\x85"},
        {"Esc alone", "\x1b"},
        // The terminal's strings and reports hold digits and letters of the menu.
        {"OSC title ended by BEL", "\x1b]0;31 K\x07"},
        {"OSC ended by ST", "\x1b]2;N3\x1b\\"},
        {"DCS", "\x1bP1$r31K\x1b\\"},
        {"APC", "\x1b_3NK\x1b\\"},
        {"PM", "\x1b^1P\x1b\\"},
        {"SOS", "\x1bX2R\x1b\\"},
        {"X10 mouse report", "\x1b[M31K"},
        {"SGR mouse report", "\x1b[<0;31;13M"},
        {"8-bit CSI",
         "\x9b"
         "31m"},
        {"8-bit OSC ended by 8-bit ST",
         "\x9d"
         "0;13\x9c"},
    };
    Przegladarka p(dane_, false);
    ASSERT_TRUE(p.pokazuje(Stan{}));
    int numer = 2;  // away from 1, so that a key taken as P would show
    ASSERT_TRUE(p.klawisz("N", Stan{numer}));
    for (const Ignorowany& k : przypadki) {
        SCOPED_TRACE(k.nazwa);
        // Marked so that a single byte of output in answer to the case is noticed, even one that
        // leaves the screen looking the same.
        p.t.mark();
        ASSERT_TRUE(p.t.send(k.bajty));
        // Esc alone is known only when nothing follows it for a moment: give it that moment.
        ASSERT_TRUE(p.t.wait_quiet(k.bajty == "\x1b" ? Ms{400} : Ms{200}));
        EXPECT_EQ(czytelnie(p.t.since_mark()), "");
        EXPECT_EQ(roznice(p.t, strona(Stan{numer})), "");
        ASSERT_FALSE(p.t.exited());
        // After each case a plain N must move on by exactly one. That shows the sequence was read
        // to its end and did not swallow the next key.
        ++numer;
        ASSERT_TRUE(p.klawisz("N", Stan{numer}));
    }
}

struct Wyjscie {
    const char* nazwa;
    bool potok;           // keys through a pipe, which the test closes
    int skok;             // triangle to go to first, 0 to stay on the first page
    bool podpowiedz;      // end at the number prompt
    const char* klawisz;  // what ends it; empty: end of input
    int ostatni_rzad;     // the lowest row the program wrote
};

TEST_F(ListaTrojkatow, WyjscieOddajeTerminalJakBylIZostawiaEkran)
{
    // The lowest row is 27 on a full page. On the last page the blocks end higher, and the lowest
    // write is the line of slot 3 in row 21.
    const std::vector<Wyjscie> przypadki{
        {"K on the first page", false, 0, false, "K", 27},
        {"k on the last page", false, 973, false, "k", 21},
        {"Ctrl-D at the number prompt on the last page", false, 973, true, "\x04", 21},
        {"end of input at a key", true, 0, false, "", 27},
        {"end of input at the number prompt", true, 0, true, "", 27},
    };
    for (const Wyjscie& w : przypadki) {
        SCOPED_TRACE(w.nazwa);
        Przegladarka p(dane_, w.potok);
        ASSERT_TRUE(p.pokazuje(Stan{}));
        if (w.skok != 0) {
            ASSERT_TRUE(p.skok(w.skok, Stan{w.skok}));
        }
        if (w.podpowiedz) {
            ASSERT_TRUE(p.klawisz("R"));
            ASSERT_TRUE(p.podpowiedz());
        }
        // The picture taken below is compared after the program has ended, so drawing must be
        // finished first.
        ASSERT_TRUE(p.t.wait_quiet());
        // Shows that the settings really were changed, without which finding them restored at the
        // end would prove little. It is limited to a menu that reads its keys from the terminal.
        if (!w.potok && !w.podpowiedz) {
            EXPECT_FALSE(Terminal::same_settings(p.t.settings(), p.t.settings_at_start()))
                << "a waiting menu reads keys without echo";
        }
        const Obraz przed = Obraz::z_terminala(p.t);
        // An empty key stands for end of input, which in a pipe is no byte but the closing of the
        // test's end.
        if (*w.klawisz != '\0') {
            ASSERT_TRUE(p.wpisz(w.klawisz));
        } else {
            p.t.close_stdin();
        }
        ASSERT_TRUE(p.t.wait_exit(CZEKANIE)) << p.t.dump();
        EXPECT_EQ(p.t.exit_code(), 0);
        EXPECT_EQ(p.t.exit_signal(), 0);
        EXPECT_TRUE(Terminal::same_settings(p.t.settings(), p.t.settings_at_start()))
            << Terminal::describe(p.t.settings_at_start()) << "\n"
            << Terminal::describe(p.t.settings());
        // The line end below row 27 scrolls the screen up by one.
        const int przesuniecie = w.ostatni_rzad == WIERSZE ? 1 : 0;
        // If the program wrote down to row 27, row 1 must now show the former row 2, and row 27
        // must be empty. If row 21 was the lowest, every row stays in place.
        for (int r = 1; r <= WIERSZE; ++r) {
            const std::string oczekiwany = r + przesuniecie <= WIERSZE ? przed.wiersz(r + przesuniecie) : "";
            EXPECT_EQ(p.t.row(r), oczekiwany) << "row " << r;
        }
        // After row 27 the cursor can go no lower and stands at (1,27); after row 21 it stands at
        // (1,22).
        EXPECT_EQ(p.t.cursor(), (Terminal::Position{1, std::min(w.ostatni_rzad + 1, WIERSZE)}));
    }
}

struct Odswiezenie {
    const char* nazwa;
    // Keys that lead to the first state, which is checked before the measured key is typed.
    std::vector<std::string> przed;
    Stan stan_przed;
    const char* klawisz;
    Stan po;
};

bool te_same(const Obraz& a, const Obraz& b)
{
    // Used to tell whether a key should change anything on the screen, which decides between
    // expecting no output and a short one.
    for (int r = 1; r <= WIERSZE; ++r)
        if (a.wiersz(r) != b.wiersz(r))
            return false;
    return true;
}

// A key within a page changes the markers alone, the blocks untouched, and sends only the
// cells that change: a few short runs, at most 64 bytes, never the screen cleared nor the
// unchanged menu again; nothing when nothing changes. (The benchmark counts that it goes
// out in one write.)
TEST_F(ListaTrojkatow, OdswiezenieZnacznikowWysylaTylkoZmienioneKomorki)
{
    // Every measured key stays within its page, so no block has to be drawn again. The last case
    // changes nothing, and the program must then send nothing.
    const std::vector<Odswiezenie> przypadki{
        {"1 to 2", {}, {1}, "N", {2}},
        {"back with slots 1 and 2 on the page", {"1", "N", "N", "2", "N"}, {4, 1, 3}, "P", {3, 1, 3}},
        {"slot 3 hides slots 1 and 2", {"1", "N", "2", "N", "3"}, {3, 1, 2, 3}, "N", {4, 1, 2, 3}},
        {"slot 3 on the last page of three", {"R", "972\r"}, {972}, "3", {972, -1, -1, 972}},
        {"Z without slots", {}, {1}, "z", {1}},
    };
    for (const Odswiezenie& o : przypadki) {
        SCOPED_TRACE(o.nazwa);
        Przegladarka p(dane_, false);
        ASSERT_TRUE(p.pokazuje(Stan{}));
        ASSERT_TRUE(p.klawisze(o.przed));
        ASSERT_TRUE(p.pokazuje(o.stan_przed));
        // Output still arriving from the preparation would otherwise fall behind the mark set by
        // klawisz() and count against the key.
        ASSERT_TRUE(p.t.wait_quiet());
        ASSERT_TRUE(p.klawisz(o.klawisz));
        EXPECT_TRUE(p.pokazuje(o.po));
        const std::string wyslane = p.t.since_mark();
        // Decided from the two expected pages, not from the output, so a needless redraw cannot
        // pass as a change.
        if (te_same(strona(o.stan_przed), strona(o.po))) {
            EXPECT_EQ(czytelnie(wyslane), "");
        } else {
            EXPECT_GT(wyslane.size(), 0u);
            EXPECT_LE(wyslane.size(), 64u) << czytelnie(wyslane);
        }
        // The screen can look right even after a full redraw, so the bytes themselves are searched
        // for the clearing sequence and for a menu text that does not change.
        EXPECT_EQ(wyslane.find("\x1b[2J"), std::string::npos) << czytelnie(wyslane);
        EXPECT_EQ(wyslane.find(MENU_KONIEC), std::string::npos) << czytelnie(wyslane);
    }
}

}  // namespace
