/*
 * Runs a program in a pseudo-terminal, sends it keys and collects its output with arrival times.
 * The constructor forks the child; from then on doczytaj alone reads the terminal, appending to
 * wyjscie_ and stamping ostatni_bajt_. wyslij marks where the next answer begins in wyjscie_, and
 * the waiting methods call doczytaj until that part falls silent or holds a given text. The
 * counter's reports come through a separate pipe, read by wywolania. czekaj_na_koniec reaps the
 * child and sets pid_ to -1, so the destructor has nothing left to kill.
 */
#include "terminal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr unsigned short KOLUMNY = 117;
constexpr unsigned short WIERSZE = 27;
// Far longer than the program takes to draw a screen it writes in one go.
constexpr auto CISZA = std::chrono::milliseconds(100);
constexpr auto LIMIT = std::chrono::seconds(10);

// Rounds up: a remaining 0.4 ms becomes a wait of 1 ms, where 0 would make the caller spin until
// its deadline.
int milisekundy(Zegar::duration ile)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(ile).count();
    return static_cast<int>(std::max<decltype(ms)>(ms, 0));  // a negative timeout would wait forever
}

[[noreturn]] void blad(const std::string& co)
{
    throw std::runtime_error(co + ": " + std::strerror(errno));
}

// The bench's own environment with a UTF-8 locale no LC_ variable overrides,
// and the write counter when asked for.
std::vector<std::string> srodowisko(const std::string& licznik, int rura)
{
    static const char* const ZASTAPIONE[] = {"LANG", "LC_ALL", "LC_CTYPE", "TERM", "LD_PRELOAD"};
    std::vector<std::string> wynik;
    for (char** zmienna = environ; *zmienna != nullptr; ++zmienna) {
        const std::string tekst(*zmienna);
        const std::string nazwa = tekst.substr(0, tekst.find('='));
        // Names are compared whole, so LANGUAGE is kept although LANG is replaced.
        if (std::none_of(std::begin(ZASTAPIONE), std::end(ZASTAPIONE), [&](const char* z) { return nazwa == z; }))
            wynik.push_back(tekst);
    }
    wynik.push_back("LANG=C.UTF-8");
    wynik.push_back("TERM=xterm");
    if (!licznik.empty()) {
        wynik.push_back("LD_PRELOAD=" + licznik);
        wynik.push_back("LICZNIK_ZAPISOW_FD=" + std::to_string(rura));
    }
    return wynik;
}

// The pointers lead into `teksty`, which must outlive the result and stay unchanged. execve needs
// the closing null.
std::vector<char*> wskazniki(std::vector<std::string>& teksty)
{
    std::vector<char*> wynik;
    for (std::string& t : teksty)
        wynik.push_back(t.data());
    wynik.push_back(nullptr);
    return wynik;
}

}  // namespace

Terminal::Terminal(const Uruchomienie& jak)
{
    int rura[2] = {-1, -1};
    // Both ends close on exec; the child lifts this for the write end alone.
    if (!jak.licznik.empty() && pipe2(rura, O_CLOEXEC) != 0)
        blad("pipe2");
    rura_ = rura[0];
    std::vector<std::string> argumenty = jak.argumenty;
    std::vector<std::string> zmienne = srodowisko(jak.licznik, rura[1]);
    // Built before the fork: the child only calls async-signal-safe functions.
    const std::vector<char*> argv = wskazniki(argumenty);
    const std::vector<char*> envp = wskazniki(zmienne);
    winsize rozmiar{};
    rozmiar.ws_col = KOLUMNY;
    rozmiar.ws_row = WIERSZE;
    start_ = Zegar::now();
    pid_ = forkpty(&terminal_, nullptr, nullptr, &rozmiar);
    if (pid_ == 0) {
        if (rura[1] >= 0)
            fcntl(rura[1], F_SETFD, 0);  // the counter in the child writes to it
        if (chdir(jak.katalog.c_str()) == 0)
            execve(argv[0], argv.data(), envp.data());
        // Reached when chdir or execve fails; czekaj_na_koniec then sees exit status 127 and
        // throws. _exit leaves the parent's exit handlers and copied stdio buffers alone.
        _exit(127);
    }
    if (rura[1] >= 0)
        close(rura[1]);  // so the pipe ends with the child
    if (pid_ < 0) {
        // A constructor that throws gets no destructor call, so the pipe is closed here.
        if (rura_ >= 0)
            close(rura_);
        blad("forkpty");
    }
    fcntl(terminal_, F_SETFD, FD_CLOEXEC);
    ostatni_bajt_ = start_;
}

Terminal::~Terminal()
{
    // With pid_ at -1, kill would signal every process it is allowed to.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(terminal_);
    if (rura_ >= 0)
        close(rura_);
}

// False when nothing came within `ile` or the terminal is closed.
bool Terminal::doczytaj(Zegar::duration ile)
{
    if (zamkniety_)
        return false;
    pollfd p{terminal_, POLLIN, 0};
    // poll reports a hang-up without being asked, so a closed child side leads on to the read
    // below.
    const int gotowe = poll(&p, 1, milisekundy(ile));
    if (gotowe < 0)
        blad("poll");
    if (gotowe == 0)
        return false;
    char bufor[8192];
    const ssize_t n = read(terminal_, bufor, sizeof bufor);
    if (n <= 0) {
        zamkniety_ = true;  // EIO: every copy of the child's side is closed
        return false;
    }
    ostatni_bajt_ = Zegar::now();
    wyjscie_.append(bufor, static_cast<std::size_t>(n));
    return true;
}

Chwila Terminal::wyslij(const std::string& klawisze)
{
    // Output not yet read at this point will count as part of the answer, since only bytes already
    // in wyjscie_ lie before the mark.
    poczatek_odpowiedzi_ = wyjscie_.size();
    const Chwila teraz = Zegar::now();
    if (write(terminal_, klawisze.data(), klawisze.size()) != static_cast<ssize_t>(klawisze.size()))
        blad("write to the terminal");
    return teraz;
}

Chwila Terminal::czekaj_na_cisze()
{
    const Chwila koniec = Zegar::now() + LIMIT;
    // The first wait is skipped when part of the answer has already been read. With bytes at 5 ms
    // and 12 ms the loop below ends near 112 ms, but the result is the 12 ms moment.
    if (wyjscie_.size() == poczatek_odpowiedzi_ && !doczytaj(LIMIT))
        throw std::runtime_error("no answer from the program");
    while (doczytaj(CISZA)) {
        if (Zegar::now() > koniec)
            throw std::runtime_error("the program does not stop writing");
    }
    return ostatni_bajt_;
}

Chwila Terminal::czekaj_na_tekst(const std::string& tekst)
{
    const Chwila koniec = Zegar::now() + LIMIT;
    // The whole answer is searched after each read, so a text split between two reads is still
    // found.
    while (wyjscie_.find(tekst, poczatek_odpowiedzi_) == std::string::npos) {
        if (!doczytaj(koniec - Zegar::now()))
            throw std::runtime_error("\"" + tekst + "\" did not appear");
    }
    return ostatni_bajt_;
}

const std::string& Terminal::odpowiedz()
{
    odpowiedz_ = wyjscie_.substr(poczatek_odpowiedzi_);
    return odpowiedz_;
}

Wywolania Terminal::wywolania()
{
    pollfd p{rura_, POLLIN, 0};
    char bufor[4096];
    // The zero timeout takes only reports already waiting. At the end of the pipe poll stays
    // ready, so the empty read has to end the loop.
    while (rura_ >= 0 && poll(&p, 1, 0) > 0) {
        const ssize_t n = read(rura_, bufor, sizeof bufor);
        if (n <= 0)
            break;
        raporty_.append(bufor, static_cast<std::size_t>(n));
    }
    Wywolania wynik;
    std::size_t koniec_linii;
    // Only finished lines are used: after lines "t" and "37" and a bare "12", tryb is 1, zapisy
    // holds 37, and "12" waits in raporty_ for the next call.
    while ((koniec_linii = raporty_.find('\n')) != std::string::npos) {
        const std::string linia = raporty_.substr(0, koniec_linii);
        if (linia == "t")
            ++wynik.tryb;
        else
            wynik.zapisy.push_back(std::stol(linia));
        raporty_.erase(0, koniec_linii + 1);
    }
    return wynik;
}

long Terminal::czekaj_na_koniec()
{
    const Chwila koniec = Zegar::now() + LIMIT;
    rusage zuzycie{};
    int stan = 0;
    for (;;) {
        const pid_t wynik = wait4(pid_, &stan, WNOHANG, &zuzycie);
        if (wynik < 0)
            blad("wait4");
        if (wynik == pid_)
            break;
        if (Zegar::now() > koniec)
            throw std::runtime_error("the program did not end");
        // Keep reading: a program blocked on a full terminal would never end.
        if (!doczytaj(std::chrono::milliseconds(5)) && zamkniety_)
            usleep(1000);
    }
    pid_ = -1;
    if (!WIFEXITED(stan) || WEXITSTATUS(stan) != 0)
        throw std::runtime_error("the program ended abnormally, wait status " + std::to_string(stan));
    return zuzycie.ru_maxrss;
}
