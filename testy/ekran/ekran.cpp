#include "ekran.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = Terminal::Ms;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Our descriptors stay above 0-2, so the child's dup2 onto 0-2 never overwrites one of its
// own sources, and close on exec, so no other child keeps this pty or pipe open.
int private_fd(int fd)
{
    if (fd < 0)
        fail("descriptor");
    if (fd > 2) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    if (moved < 0)
        fail("fcntl");
    return moved;
}

void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

Ms left_until(Clock::time_point deadline)
{
    return std::max(Ms{0}, std::chrono::duration_cast<Ms>(deadline - Clock::now()));
}

std::string utf8(uint32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// How many bytes at the end of `bytes` begin a UTF-8 character whose other bytes are still to come.
std::size_t cut_character(const std::string& bytes)
{
    const std::size_t n = bytes.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, n); ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue;  // a continuation byte: its lead is further back
        const std::size_t length = c >= 0xF8 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

std::string name_of(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> child_environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = name_of(entry);
        // COLUMNS and LINES would override the pty's size in programs that honour them.
        const bool replaced =
            std::any_of(extra.begin(), extra.end(), [&](const std::string& x) { return name_of(x) == name; });
        if (!replaced && name != "COLUMNS" && name != "LINES")
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Between fork and exec only async-signal-safe calls.
[[noreturn]] void run_child(int slave, int input, int report, const char* dir, char* const argv[], char* const envp[])
{
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(input, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    // Whoever ran the tests may ignore or block signals (nohup, CI shells, SIGPIPE in this harness);
    // the program must start as it would from a login shell.
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s)
        sigaction(s, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (dir[0] == '\0' || chdir(dir) == 0)
        execve(argv[0], argv, envp);
    const int err = errno;
    [[maybe_unused]] const ssize_t reported = write(report, &err, sizeof err);
    _exit(127);
}

}  // namespace

Terminal::Terminal(int cols, int rows)
    : cols_(cols), rows_(rows), vt_(vterm_new(rows, cols)), screen_(vterm_obtain_screen(vt_))
{
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &Terminal::collect_answer, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // A test writing to a program that has gone must fail, not kill the whole test binary.
    signal(SIGPIPE, SIG_IGN);
}

Terminal::~Terminal()
{
    if (pid_ > 0 && !reaped_) {
        // The whole process group: a shell's children too. The second call covers a child
        // that has not reached setsid yet.
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        const auto deadline = Clock::now() + kWait;
        while (waitpid(pid_, nullptr, WNOHANG) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(Ms{1});
    }
    close_fd(master_);
    close_fd(slave_);
    close_fd(stdin_);
    vterm_free(vt_);
}

void Terminal::start(const std::string& program, const std::vector<std::string>& args, const Options& options)
{
    if (pid_ > 0)
        throw std::logic_error("Terminal runs one program");
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols_);
    size.ws_row = static_cast<unsigned short>(rows_);
    int m = -1;
    int s = -1;
    if (openpty(&m, &s, nullptr, nullptr, &size) < 0)
        fail("openpty");
    master_ = private_fd(m);
    slave_ = private_fd(s);
    // Terminal emulators in a UTF-8 locale set IUTF8, so that erase in a typed line removes
    // a whole character rather than its last byte.
    tcgetattr(slave_, &at_start_);
    at_start_.c_iflag |= IUTF8;
    tcsetattr(slave_, TCSANOW, &at_start_);
    tcgetattr(slave_, &at_start_);

    int input = slave_;
    if (options.stdin_pipe) {
        int p[2];
        if (pipe(p) < 0)
            fail("pipe");
        input = private_fd(p[0]);
        stdin_ = private_fd(p[1]);
    }
    // Closes on a successful exec; otherwise carries the child's errno.
    int report[2];
    if (pipe(report) < 0)
        fail("pipe");
    report[0] = private_fd(report[0]);
    report[1] = private_fd(report[1]);

    std::vector<std::string> argv_strings{program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<std::string> env_strings = child_environment(options.env);
    const std::vector<char*> argv = pointers(argv_strings);
    const std::vector<char*> envp = pointers(env_strings);

    last_output_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0)
        run_child(slave_, input, report[1], options.dir.c_str(), argv.data(), envp.data());
    const int fork_errno = errno;
    close(report[1]);
    if (input != slave_)
        close(input);
    if (pid_ < 0) {
        close(report[0]);
        errno = fork_errno;
        fail("fork");
    }
    fcntl(master_, F_SETFL, O_NONBLOCK);
    if (stdin_ >= 0)
        fcntl(stdin_, F_SETFL, O_NONBLOCK);

    pollfd p{report[0], POLLIN, 0};
    int err = 0;
    const bool failed = poll(&p, 1, static_cast<int>(kWait.count())) > 0
        && read(report[0], &err, sizeof err) == static_cast<ssize_t>(sizeof err);
    close(report[0]);
    if (failed) {
        wait_exit();
        errno = err;
        fail("cannot run " + program + (options.dir.empty() ? "" : " in " + options.dir));
    }
}

bool Terminal::send(std::string_view keys)
{
    return write_all(master_, keys);
}

bool Terminal::feed_stdin(std::string_view bytes)
{
    return write_all(stdin_, bytes);
}

void Terminal::close_stdin()
{
    close_fd(stdin_);
}

// Waits for room while still reading output: a program blocked on writing its screen
// would otherwise never read our keys.
bool Terminal::write_all(int fd, std::string_view bytes)
{
    if (fd < 0)
        return false;
    const auto deadline = Clock::now() + kWait;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            if (Clock::now() >= deadline)
                return false;
            pump(Ms{0});
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 10);
        }
    }
    return true;
}

// Reads what has arrived, waiting up to `wait` for the first byte. Bounded, so a program
// that never stops writing cannot keep us here.
bool Terminal::pump(Ms wait)
{
    if (master_ < 0)
        return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    bool got = false;
    char buffer[4096];
    for (int reads = 0; reads < 64; ++reads) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        last_output_ = Clock::now();
        take(buffer, static_cast<std::size_t>(n));
        got = true;
    }
    answer();
    return got;
}

// libvterm 0.1 garbles a character whose bytes come in two writes: its cell shows U+FFFD and
// its last bytes show up as another U+FFFD after the next cursor move, shifting that text. A
// terminal waits for the rest of a character, so the start of a cut one is held back.
void Terminal::take(const char* bytes, std::size_t n)
{
    received_ += n;
    since_mark_.append(bytes, n);
    unread_.append(bytes, n);
    const std::size_t whole = unread_.size() - cut_character(unread_);
    vterm_input_write(vt_, unread_.data(), whole);
    unread_.erase(0, whole);
}

void Terminal::collect_answer(const char* s, std::size_t len, void* self)
{
    static_cast<Terminal*>(self)->answers_.append(s, len);
}

// A real terminal answers queries such as the cursor position report; a program waiting
// for the answer would hang without it.
void Terminal::answer()
{
    if (answers_.empty())
        return;
    const ssize_t n = write(master_, answers_.data(), answers_.size());
    if (n > 0)
        answers_.erase(0, static_cast<std::size_t>(n));
}

bool Terminal::wait_for(const std::function<bool()>& ready, Ms timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!ready()) {
        if (Clock::now() >= deadline)
            return false;
        pump(std::min(Ms{50}, left_until(deadline)));
    }
    return true;
}

bool Terminal::wait_for(int col, int row, std::string_view expected, Ms timeout)
{
    const int len = characters(expected);
    return wait_for([&] { return text(col, row, len) == expected; }, timeout);
}

bool Terminal::wait_quiet(Ms quiet, Ms limit)
{
    const auto deadline = Clock::now() + limit;
    while (pump(quiet))
        if (Clock::now() >= deadline)
            return false;
    return true;
}

bool Terminal::wait_exit(Ms timeout)
{
    if (pid_ <= 0)
        return false;
    const auto deadline = Clock::now() + timeout;
    while (!reaped_) {
        rusage usage{};
        if (wait4(pid_, &status_, WNOHANG, &usage) == pid_) {
            reaped_ = true;
            peak_kib_ = usage.ru_maxrss;
        } else {
            if (Clock::now() >= deadline)
                return false;
            pump(std::min(Ms{10}, left_until(deadline)));
        }
    }
    // What it wrote just before exiting: reading the master flushes the kernel's pending
    // buffer first, so an empty read means there is nothing left.
    for (int i = 0; i < 100 && pump(Ms{0}); ++i) { }
    return true;
}

int Terminal::exit_code() const
{
    return reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int Terminal::exit_signal() const
{
    return reaped_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}

std::string Terminal::text(int col, int row, int len) const
{
    std::string out;
    if (row < 1 || row > rows_)
        return out;
    for (int c = std::max(col, 1); c <= cols_ && len > 0; ++c) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cell);
        if (cell.chars[0] == static_cast<uint32_t>(-1))
            continue;  // right half of a wide character
        if (cell.chars[0] == 0)
            out += ' ';
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
            out += utf8(cell.chars[i]);
        --len;
    }
    return out;
}

int Terminal::characters(std::string_view utf8)
{
    return static_cast<int>(
        std::count_if(utf8.begin(), utf8.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }));
}

std::string Terminal::row(int r) const
{
    std::string s = text(1, r, cols_);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

bool Terminal::shows(std::string_view s) const
{
    for (int r = 1; r <= rows_; ++r)
        if (row(r).find(s) != std::string::npos)
            return true;
    return false;
}

Terminal::Position Terminal::cursor() const
{
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return {p.col + 1, p.row + 1};
}

std::string Terminal::dump() const
{
    std::string out;
    for (int r = 1; r <= rows_; ++r) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", r);
        out += number + row(r) + "\n";
    }
    const Position c = cursor();
    return out + "cursor at column " + std::to_string(c.col) + ", row " + std::to_string(c.row) + "\n";
}

termios Terminal::settings() const
{
    termios t{};
    if (tcgetattr(slave_, &t) < 0)
        fail("tcgetattr");
    return t;
}

bool Terminal::same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag
        && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

std::string Terminal::describe(const termios& t)
{
    char s[128];
    std::snprintf(s, sizeof s, "iflag=%#o oflag=%#o cflag=%#o lflag=%#o min=%d time=%d", t.c_iflag, t.c_oflag,
                  t.c_cflag, t.c_lflag, t.c_cc[VMIN], t.c_cc[VTIME]);
    return s;
}

void Terminal::resize(int cols, int rows)
{
    cols_ = cols;
    rows_ = rows;
    vterm_set_size(vt_, rows, cols);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    if (master_ >= 0)
        ioctl(master_, TIOCSWINSZ, &size);
}

void Terminal::send_signal(int sig)
{
    if (pid_ > 0 && !reaped_)
        kill(pid_, sig);
}
