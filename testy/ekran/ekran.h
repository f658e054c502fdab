// Screen tests: run a program in its own pseudo-terminal and read what it draws through
// libvterm, so a test sees the screen the way a user does. Columns and rows count from 1.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>

struct VTerm;
struct VTermScreen;

// How a program is started. Outside Terminal so that `= {}` can be a default argument there.
struct TerminalOptions {
    std::string dir;  // working directory of the program; empty keeps ours
    // Added to the inherited environment, replacing entries of the same name. LC_ALL too,
    // because an inherited LC_ALL would override LANG.
    std::vector<std::string> env{"TERM=xterm", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    // stdin becomes a pipe the test writes (feed_stdin) and closes (close_stdin);
    // stdout, stderr and the controlling terminal stay the pty.
    bool stdin_pipe = false;
};

class Terminal {
public:
    using Ms = std::chrono::milliseconds;
    static constexpr Ms kWait{5000};

    using Options = TerminalOptions;

    struct Position {
        int col;
        int row;
        friend bool operator==(Position a, Position b) { return a.col == b.col && a.row == b.row; }
        friend std::ostream& operator<<(std::ostream& o, Position p)
        {
            return o << "(" << p.col << "," << p.row << ")";
        }
    };

    explicit Terminal(int cols = 117, int rows = 27);
    ~Terminal();  // kills the program if still running and reaps it
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Throws std::runtime_error when the pty cannot be made or the program cannot be run.
    void start(const std::string& program, const std::vector<std::string>& args = {}, const Options& options = {});
    pid_t pid() const { return pid_; }

    bool send(std::string_view keys);         // typed at the keyboard
    bool feed_stdin(std::string_view bytes);  // only with Options::stdin_pipe
    void close_stdin();

    // Every wait keeps reading the program's output and gives up after its timeout.
    bool wait_for(const std::function<bool()>& ready, Ms timeout = kWait);
    bool wait_for(int col, int row, std::string_view expected, Ms timeout = kWait);
    bool wait_quiet(Ms quiet = Ms{200}, Ms limit = kWait);  // false if output never stopped
    bool wait_exit(Ms timeout = kWait);                     // then everything the program wrote has been read
    bool exited() const { return reaped_; }
    int exit_code() const;                              // -1 unless it exited normally
    int exit_signal() const;                            // 0 unless a signal killed it
    long peak_memory_kib() const { return peak_kib_; }  // the program's peak resident memory, once reaped

    // When the latest output byte was read; the start() call before any.
    std::chrono::steady_clock::time_point last_output() const { return last_output_; }

    // `len` counts characters: a double-width one fills two columns but counts once.
    // Empty cells read as blanks.
    std::string text(int col, int row, int len) const;
    std::string row(int r) const;          // without trailing blanks
    bool shows(std::string_view s) const;  // anywhere on one row
    Position cursor() const;
    std::string dump() const;                      // the whole screen, for failure messages
    static int characters(std::string_view utf8);  // what `len` counts in text()
    int cols() const { return cols_; }
    int rows() const { return rows_; }

    std::size_t bytes_received() const { return received_; }
    void mark() { since_mark_.clear(); }
    // Raw bytes since construction or the last mark().
    const std::string& since_mark() const { return since_mark_; }

    termios settings() const;  // the pty's current settings, readable after the program ended
    // As made for the program, before it ran; set by start().
    const termios& settings_at_start() const { return at_start_; }
    // Compares what a program must restore: the four flag sets, VMIN and VTIME.
    static bool same_settings(const termios& a, const termios& b);
    static std::string describe(const termios& t);

    void resize(int cols, int rows);  // the program gets SIGWINCH
    void send_signal(int sig);

private:
    bool pump(Ms wait);
    void take(const char* bytes, std::size_t n);
    void answer();
    bool write_all(int fd, std::string_view bytes);
    static void collect_answer(const char* s, std::size_t len, void* self);

    int cols_;
    int rows_;
    VTerm* vt_;
    VTermScreen* screen_;
    int master_ = -1;
    int slave_ = -1;  // held open so settings stay readable and output is never cut off by EIO
    int stdin_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    long peak_kib_ = 0;
    std::chrono::steady_clock::time_point last_output_{};
    termios at_start_{};
    std::size_t received_ = 0;
    std::string since_mark_;
    std::string unread_;   // the start of a character whose rest has not arrived, kept from libvterm
    std::string answers_;  // the terminal's replies to queries, owed to the program
};
