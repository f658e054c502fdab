// The harness checked with the shell alone, so that its faults are never mistaken for the
// program's.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "ekran.h"
#include "wspolne.h"

namespace {

using Ms = Terminal::Ms;

// Passes the whole script to `sh -c` as one argument and returns as soon as the shell is running.
// The caller has to wait for output or for the exit before it checks the screen. A failed start
// throws, which ends the test.
void run_shell(Terminal& t, const std::string& script, const Terminal::Options& options = {})
{
    t.start("/bin/sh", {"-c", script}, options);
}

// Writes `bytes` unchanged and exits; once it has exited the screen holds all of it.
void draw(Terminal& t, const std::string& bytes)
{
    // The bytes travel as $1 instead of inside the script, so quotes, backslashes and percent
    // signs in them are not interpreted. The extra "sh" fills $0.
    t.start("/bin/sh", {"-c", "printf '%s' \"$1\"", "sh", bytes});
    // A failed ASSERT returns from draw alone; the calling test records the failure but carries on
    // with its own checks.
    ASSERT_TRUE(t.wait_exit()) << t.dump();
}

// The escape sequence takes the row before the column, the reverse of the arguments: at(117, 27)
// gives ESC[27;117H.
std::string at(int col, int row)
{
    return "\033[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

struct Placed {
    int col;
    int row;
    std::string text;
};

TEST(Harness, TextLandsInTheColumnAndRowItWasPutAt)
{
    // The order matters at the end of the test: the case written last, at (117,1), decides where
    // the cursor is expected.
    const std::vector<Placed> cases{{1, 1, "A"}, {117, 27, "Z"}, {50, 13, "środek"}, {10, 2, "\u25B2b"}, {117, 1, "k"}};
    std::string bytes;
    for (const Placed& p : cases)
        bytes += at(p.col, p.row) + p.text;
    Terminal t;
    draw(t, bytes);
    for (const Placed& p : cases) {
        SCOPED_TRACE(p.text);
        // The length is in characters, not bytes: "środek" is 7 bytes but 6 cells.
        EXPECT_EQ(t.text(p.col, p.row, Terminal::characters(p.text)), p.text) << t.dump();
        // The cell to the left must still be blank, which catches text that landed one column
        // early. Column 1 has no such cell.
        if (p.col > 1) {
            EXPECT_EQ(t.text(p.col - 1, p.row, 1), " ");
        }
    }
    EXPECT_EQ(t.row(13), std::string(49, ' ') + "środek");
    EXPECT_EQ(t.row(27), std::string(116, ' ') + "Z");  // the last cell did not scroll
    EXPECT_EQ(t.row(3), "");
    // The same empty row read both ways: row() drops trailing blanks, text() returns the three
    // asked for.
    EXPECT_EQ(t.text(1, 3, 3), "   ");
    // Writing in column 117 leaves the cursor there; the wrap waits for a next character.
    EXPECT_EQ(t.cursor(), (Terminal::Position{117, 1}));
}

TEST(Harness, HomeAndClearLeaveOnlyWhatFollows)
{
    std::string bytes;
    // Each row is addressed on its own, so filling all 117 columns does not depend on wrapping.
    for (int r = 1; r <= 27; ++r)
        bytes += at(1, r) + std::string(117, 'x');
    Terminal t;
    // ESC[2J erases without moving the cursor, so it is the ESC[H before it that puts "top" at
    // (1,1).
    draw(t, bytes + "\033[H\033[2J" + "top" + at(5, 20) + "low");
    EXPECT_EQ(t.row(1), "top") << t.dump();
    EXPECT_EQ(t.row(20), "    low");
    for (int r = 2; r <= 27; ++r)
        if (r != 20) {
            EXPECT_EQ(t.row(r), "") << "row " << r << "\n" << t.dump();
        }
    // "low" fills columns 5 to 7 of row 20, so the cursor rests in column 8.
    EXPECT_EQ(t.cursor(), (Terminal::Position{8, 20}));
}

TEST(Harness, EachCharacterIsOneCellAndWideOnesFillTwoColumns)
{
    Terminal t;
    draw(t, at(1, 1) + "\u25B2\u25B2b" + at(1, 2) + "\u4E16x");
    EXPECT_EQ(t.text(1, 1, 3), "\u25B2\u25B2b") << t.dump();
    EXPECT_EQ(t.text(3, 1, 1), "b");
    // Two characters are asked for and three columns are covered: the wide one in 1 and 2, then x
    // in 3.
    EXPECT_EQ(t.text(1, 2, 2), "\u4E16x");
    EXPECT_EQ(t.text(3, 2, 1), "x");
    EXPECT_EQ(t.cursor(), (Terminal::Position{4, 2}));
}

TEST(Harness, ProgramGetsTheTerminalDirectoryAndEnvironment)
{
    // An inherited COLUMNS would contradict the pty's size.
    setenv("COLUMNS", "80", 1);
    Terminal::Options options;
    options.dir = "/";
    // Appended to the default entries, so TERM and LC_ALL keep their values and can be checked
    // beside the new one.
    options.env.push_back("EKRAN_PROBA=tak");
    Terminal t;
    // The first line appears only if all three streams are terminals. ${COLUMNS-unset} prints
    // "unset" for an absent variable but nothing for an empty one, so it proves the variable was
    // removed.
    run_shell(t,
              "[ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo all-tty; stty size; pwd;"
              " echo \"$TERM $LC_ALL $EKRAN_PROBA ${COLUMNS-unset}\"",
              options);
    // Cleared before the ASSERT, which may leave the test early; otherwise later tests would
    // inherit COLUMNS.
    unsetenv("COLUMNS");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.row(1), "all-tty") << t.dump();
    // stty prints rows first, then columns.
    EXPECT_EQ(t.row(2), "27 117");
    EXPECT_EQ(t.row(3), "/");
    EXPECT_EQ(t.row(4), "xterm C.UTF-8 tak unset");
    EXPECT_EQ(t.exit_code(), 0);
}

TEST(Harness, ProgramThatCannotStartIsAnError)
{
    Terminal missing;
    EXPECT_THROW(missing.start("/nonexistent/program"), std::runtime_error);
    Terminal::Options nowhere;
    nowhere.dir = "/nonexistent/directory";
    Terminal elsewhere;
    // The shell itself exists, so the missing directory is the one reason this start can fail.
    EXPECT_THROW(elsewhere.start("/bin/sh", {"-c", "exit 0"}, nowhere), std::runtime_error);
}

// One way for a program to end. A null act means the script ends by itself. A code of -1 goes with
// a killing signal, and a signal of 0 with a normal exit.
struct Ending {
    const char* name;
    std::string script;
    void (*act)(Terminal&);
    int code;
    int signal;
};

TEST(Harness, ExitCodeOrKillingSignalIsReported)
{
    // Every script first prints its own pid. `exec` then replaces the shell, so sleep keeps that
    // pid and is itself the process that gets the signal and is reaped.
    const std::vector<Ending> cases{
        {"exit code", "echo $$; exit 3", nullptr, 3, 0},
        {"own signal", "echo $$; kill -TERM $$", nullptr, -1, SIGTERM},
        {"signal sent", "echo $$; exec sleep 30", [](Terminal& t) { t.send_signal(SIGHUP); }, -1, SIGHUP},
        // Ctrl-C reaches the program only if the pty is its controlling terminal.
        {"ctrl-c", "echo $$; exec sleep 30", [](Terminal& t) { t.send("\x03"); }, -1, SIGINT},
    };
    for (const Ending& e : cases) {
        SCOPED_TRACE(e.name);
        Terminal t;
        run_shell(t, e.script);
        // Seeing the pid shows that the shell is the direct child and is already running the
        // script before a signal is sent.
        ASSERT_TRUE(t.wait_for(1, 1, std::to_string(t.pid()))) << t.dump();
        if (e.act) {
            // The program must still be running here, so that the ending checked below is the work
            // of act.
            EXPECT_FALSE(t.wait_exit(Ms{100}));
            e.act(t);
        }
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_TRUE(t.exited());
        EXPECT_EQ(t.exit_code(), e.code);
        EXPECT_EQ(t.exit_signal(), e.signal);
    }
}

TEST(Harness, DestructorKillsAndReapsARunningProgram)
{
    pid_t pid = 0;
    {
        Terminal t;
        // The ignored signals leave SIGKILL as the way to end this loop. "ready" comes after the
        // trap, so waiting for it ensures the signals are already ignored.
        run_shell(t, "trap '' HUP INT TERM; echo ready; while :; do sleep 1; done");
        ASSERT_TRUE(t.wait_for(1, 1, "ready"));
        // Copied out because the object is gone when waitpid is called.
        pid = t.pid();
    }
    // A result of 0 would mean the child still runs, and the pid itself would mean it was left for
    // us to reap.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);  // reaped: no zombie left behind
}

TEST(Harness, PipedStdinEndsWhenTheTestClosesIt)
{
    Terminal::Options options;
    options.stdin_pipe = true;
    Terminal t;
    // The first line appears only when stdin is not a terminal and stdout is. cat returns at end
    // of input, so "<eof>" cannot appear before the pipe is closed.
    run_shell(t, "[ -t 0 ] || [ ! -t 1 ] || echo pipe-in-tty-out; cat; echo '<eof>'", options);
    // A pipe does not echo, so "abc" is shown once, by cat, and "<eof>" lands on row 3.
    ASSERT_TRUE(t.feed_stdin("abc\n"));
    ASSERT_TRUE(t.wait_for(1, 2, "abc")) << t.dump();
    EXPECT_EQ(t.row(1), "pipe-in-tty-out");
    EXPECT_FALSE(t.wait_exit(Ms{200}));  // cat is still waiting for more
    t.close_stdin();
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.row(3), "<eof>");
    EXPECT_EQ(t.exit_code(), 0);
    // Feeding after the close must report failure.
    EXPECT_FALSE(t.feed_stdin("late"));
}

// The typed literal is broken before "a" because that letter would otherwise be read as a further
// hex digit of \x7f.
TEST(Harness, TypedLineIsEchoedAndErasedWholeCharacters)
{
    Terminal t;
    run_shell(t, "read line; echo \"got:$line\"");
    // Two erases after "żółw" leave "żó": with IUTF8 each removes a character, not a byte.
    ASSERT_TRUE(t.send("żółw\x7f\x7f"
                       "a\r"));
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    // Row 1 is the terminal's echo and row 2 is what the shell received. The two erases remove w
    // and ł; erasing bytes would remove w and half of ł.
    EXPECT_EQ(t.row(1), "żóa");
    EXPECT_EQ(t.row(2), "got:żóa");
}

struct Mode {
    const char* name;
    std::string script;
    bool restores;
};

TEST(Harness, SettingsChangedByTheProgramAreSeenAndCompared)
{
    // "changed" is printed after stty, so seeing it means the new settings hold. head then keeps
    // the program in that state until the test types a byte.
    const std::string raw = "stty -icanon -echo min 1 time 0; echo changed; head -c 1 >/dev/null;";
    // `stty -g` prints the settings in a form stty accepts back, which is how the first case
    // restores them. The second simply exits.
    const std::vector<Mode> cases{
        {"restored", "saved=$(stty -g); " + raw + " stty \"$saved\"", true},
        {"left raw", raw, false},
    };
    for (const Mode& m : cases) {
        SCOPED_TRACE(m.name);
        Terminal t;
        run_shell(t, m.script);
        const termios before = t.settings_at_start();
        EXPECT_EQ(before.c_lflag & (ICANON | ECHO | ISIG), unsigned{ICANON | ECHO | ISIG});
        EXPECT_TRUE(before.c_iflag & IUTF8);
        ASSERT_TRUE(t.wait_for(1, 1, "changed")) << t.dump();
        const termios during = t.settings();
        EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
        // Proves that the comparison can see a difference; without this, the "restored" result
        // below would mean little.
        EXPECT_FALSE(Terminal::same_settings(before, during));
        ASSERT_TRUE(t.send("x"));
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        // Read after the exit, when what the program left behind is final.
        const termios after = t.settings();
        EXPECT_EQ(Terminal::same_settings(before, after), m.restores) << Terminal::describe(before) << "\n"
                                                                      << Terminal::describe(after);
    }
}

TEST(Harness, ResizeReachesTheProgramAndTheScreen)
{
    Terminal t;
    // The shell runs a trap only after its current command ends, so the sleeps are short to let
    // the size change be answered soon.
    run_shell(t,
              "trap 'stty size; printf \"\\033[30;100HQ\"' WINCH; echo ready;"
              " while :; do sleep 0.05; done");
    ASSERT_TRUE(t.wait_for(1, 1, "ready"));
    // Row 30 does not exist on the 27-row screen, so Q can be found at (100,30) only if the screen
    // was resized along with the pty.
    t.resize(100, 30);
    EXPECT_EQ(t.cols(), 100);
    EXPECT_EQ(t.rows(), 30);
    ASSERT_TRUE(t.wait_for(100, 30, "Q")) << t.dump();
    EXPECT_EQ(t.row(2), "30 100");
}

TEST(Harness, BytesWrittenAfterOneKeyAreCountedExactly)
{
    Terminal t;
    run_shell(t, "stty -icanon -echo; echo ready; head -c 1 >/dev/null; printf 12345; exec sleep 30");
    ASSERT_TRUE(t.wait_for(1, 1, "ready"));
    // The line end after "ready" may still be on its way; it must be read before mark(), or it
    // would be counted with the answer.
    ASSERT_TRUE(t.wait_quiet());
    t.mark();
    const std::size_t before = t.bytes_received();
    ASSERT_TRUE(t.send("k"));
    // The wait accepts 5 bytes or more, and the quiet wait after it collects any surplus, so the
    // exact comparison can fail on extra output.
    ASSERT_TRUE(t.wait_for([&] { return t.since_mark().size() >= 5; })) << t.dump();
    ASSERT_TRUE(t.wait_quiet());
    EXPECT_EQ(t.since_mark(), "12345");
    // mark() does not reset the total, hence the difference.
    EXPECT_EQ(t.bytes_received() - before, 5u);
    EXPECT_FALSE(t.wait_for([] { return false; }, Ms{50}));
}

// The benchmark times answers by the last byte and weighs programs by their peak memory.
TEST(Harness, LastOutputIsWhenTheLastByteCame)
{
    Terminal t;
    // Taken before the start, so the 0.3 s sleep between a and b lies wholly inside the measured
    // time.
    const auto before = std::chrono::steady_clock::now();
    run_shell(t, "printf a; sleep 0.3; printf b; exec sleep 30");
    ASSERT_TRUE(t.wait_for(1, 1, "ab")) << t.dump();
    const auto b_came = t.last_output();
    EXPECT_GE(b_came - before, Ms{300});
    EXPECT_LE(b_came, std::chrono::steady_clock::now());
    ASSERT_TRUE(t.wait_quiet());
    EXPECT_EQ(t.last_output(), b_came);  // nothing came since
}

// exec makes dd the measured program itself instead of a child of the shell.
TEST(Harness, PeakMemoryOfTheEndedProgram)
{
    Terminal t;
    // dd fills a 64 MiB block before it writes it.
    run_shell(t, "exec dd if=/dev/zero of=/dev/null bs=64M count=1 status=none");
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 0);
    EXPECT_GE(t.peak_memory_kib(), 64 * 1024);
    // Catches a mix-up of units: 64 MiB is 65536 KiB, while the same figure in bytes would be
    // 67108864, far over this limit.
    EXPECT_LT(t.peak_memory_kib(), 1024 * 1024);
}

TEST(Harness, CursorPositionQueryIsAnswered)
{
    Terminal t;
    // The reply ESC[3;5R has 6 bytes and no line end, so head takes exactly 6 with line mode off.
    // Echo is off so the reply is not drawn as it arrives, and tr makes its ESC visible as E.
    run_shell(t,
              "stty -icanon -echo min 1; printf '\\033[3;5H\\033[6n'; reply=$(head -c 6);"
              " printf '%s\\n' \"$reply\" | tr '\\033' E");
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    // The query left the cursor at column 5 of row 3, so the printed reply starts there.
    EXPECT_EQ(t.text(5, 3, 6), "E[3;5R") << t.dump();
}

// The pty hands over whatever has been written, so a character can arrive in two reads;
// it must land whole in its cell, and the text after it in the cells after it.
TEST(Harness, CharacterSplitBetweenTwoReadsLandsWhole)
{
    struct Split {
        std::string first;  // read before the rest is written
        std::string rest;
    };
    // The cuts fall after one and two bytes of a three-byte character, after three of a four-byte
    // one and after one of a two-byte one.
    const std::vector<Split> cases{
        {"P\xE2", "\x96\xB2 = 26"}, {"P\xE2\x96", "\xB2 = 26"}, {"P\xF0\x9F\x98", "\x80 = 26"}, {"P\xC5", "\x82 = 26"}};
    for (const Split& s : cases) {
        const std::string whole = s.first + s.rest;
        const std::string rest = s.rest + at(1, 2) + "**";
        SCOPED_TRACE(whole);
        Terminal t;
        // The program waits for a key between its two writes, so the test decides when the rest
        // comes and the two parts are read apart.
        t.start("/bin/sh",
                {"-c",
                 "stty -icanon -echo; printf '%s' \"$1\"; head -c 1 >/dev/null; printf '%s' \"$2\"; exec sleep 30",
                 "sh", s.first, rest});
        ASSERT_TRUE(t.wait_for([&] { return t.bytes_received() >= s.first.size(); }));
        ASSERT_TRUE(t.wait_quiet());
        ASSERT_TRUE(t.send("k"));
        // The sum is the length of both writes: for the first case 9 + 15 - 7 = 17, that is 2
        // bytes and then 15.
        ASSERT_TRUE(t.wait_for([&] { return t.bytes_received() >= whole.size() + rest.size() - s.rest.size(); }));
        ASSERT_TRUE(t.wait_quiet());
        EXPECT_EQ(t.text(1, 1, Terminal::characters(whole)), whole) << t.dump();
        EXPECT_EQ(t.row(2), "**") << t.dump();
    }
}

}  // namespace
