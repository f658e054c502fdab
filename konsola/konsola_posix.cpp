// The console on POSIX terminals: raw mode from start to end, entered in
// przygotuj_konsole and given back in przywroc_tryb on every way out; the
// picture's changes sent as escape sequences in one write; keys decoded from
// one input buffer.
#include "konsola/konsola.h"

#include "bledy/blad.h"
#include "jezyki/jezyki.h"

#include "konsola/platforma.h"
#include "pliki/sygnaly_posix.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long the rest of an escape sequence may take to arrive after Esc.
constexpr int CZEKANIE_NA_SEKWENCJE_MS = 50;
constexpr const char* CZYSZCZENIE = "\x1b[H\x1b[2J";

// The terminal as the program found it and as it runs. Signal handlers read
// the volatile ones.
struct Terminal {
    termios oryginalny{};
    termios surowy{};
    bool na_wejsciu = false;  // standard input is a terminal
    bool na_wyjsciu = false;  // standard output is a terminal
    const char* trojkat = "^";
    int kolumna = 0;  // where the terminal's cursor is, 0 when unknown
    int rzad = 0;
    std::string wejscie;  // bytes read but not yet taken as keys
    bool koniec_wejscia = false;
    int pobudka[2] = {-1, -1};  // signal handlers wake the key wait through this pipe
};

Terminal terminal;
volatile std::sig_atomic_t w_trybie_surowym = 0;
volatile std::sig_atomic_t program_w_trybie_surowym = 0;  // from start to the end of the run
volatile std::sig_atomic_t do_odswiezenia = 0;            // resized, or back after Ctrl-Z
volatile std::sig_atomic_t rzad_wyjscia = 0;              // the lowest row used, 0 before any

bool jezyk_utf8()
{
    for (const char* zmienna : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* wartosc = std::getenv(zmienna);
        if (wartosc == nullptr || *wartosc == '\0')
            continue;
        std::string w(wartosc);
        // ASCII only, as tolower in the C locale the program runs in, without libc's table.
        std::transform(w.begin(), w.end(), w.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return w.find("utf-8") != std::string::npos || w.find("utf8") != std::string::npos;
    }
    return false;
}

// Async-signal-safe: "ESC [ n ; 1 H" then a line end, below the last row used.
void zejdz_pod_ekran()
{
    char tekst[32] = "\x1b[";
    std::size_t n = 2;
    const int rzad = rzad_wyjscia;
    if (rzad > 0) {
        char cyfry[12];
        std::size_t ile = 0;
        for (int r = rzad; r > 0; r /= 10)
            cyfry[ile++] = static_cast<char>('0' + r % 10);
        while (ile > 0)
            tekst[n++] = cyfry[--ile];
        for (const char c : {';', '1', 'H'})
            tekst[n++] = c;
    } else {
        n = 0;
    }
    tekst[n++] = '\r';
    tekst[n++] = '\n';
    (void)zapisz_wszystko(STDOUT_FILENO, tekst, n);
}

// The one place that gives the terminal back; async-signal-safe.
void przywroc_tryb()
{
    if (w_trybie_surowym) {
        tcsetattr(STDIN_FILENO, TCSANOW, &terminal.oryginalny);
        w_trybie_surowym = 0;
    }
}

// The one place that takes it: no echo, no line editing, no flow control
// (Ctrl-S and Ctrl-Q are keys), no Ctrl-V; Ctrl-C, Ctrl-\ and Ctrl-Z still
// send their signals.
void wlacz_tryb_surowy()
{
    if (!terminal.na_wejsciu)
        return;
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.surowy);
    w_trybie_surowym = 1;
    program_w_trybie_surowym = 1;
}

void obudz()
{
    const char bajt = 0;
    const int zachowany = errno;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t zapisane = ::write(terminal.pobudka[1], &bajt, 1);
    errno = zachowany;
}

// Every signal that ends the program, crashes included: the terminal back and
// no temporary file of a save left, then the signal again with its default action.
void po_sygnale(int sygnal)
{
    usun_tymczasowy_po_sygnale();
    przywroc_tryb();
    zejdz_pod_ekran();
    obsluguj(sygnal, SIG_DFL);
    (void)std::raise(sygnal);
}

// Ctrl-Z: the shell gets the terminal as it was; SIGCONT takes it back.
void po_zatrzymaniu(int)
{
    const int zachowany = errno;
    przywroc_tryb();
    zejdz_pod_ekran();
    obsluguj(SIGTSTP, SIG_DFL);
    sigset_t zatrzymanie;
    sigemptyset(&zatrzymanie);
    sigaddset(&zatrzymanie, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &zatrzymanie, nullptr);
    (void)std::raise(SIGTSTP);
    // Continued here after fg.
    obsluguj(SIGTSTP, po_zatrzymaniu);
    if (program_w_trybie_surowym && !w_trybie_surowym)
        wlacz_tryb_surowy();
    errno = zachowany;
}

void po_wznowieniu(int)
{
    const int zachowany = errno;
    if (program_w_trybie_surowym && !w_trybie_surowym)
        wlacz_tryb_surowy();
    do_odswiezenia = 1;
    obudz();
    errno = zachowany;
}

void po_zmianie_rozmiaru(int)
{
    do_odswiezenia = 1;
    obudz();
}

void oproznij_pobudke()
{
    char bufor[64];
    while (::read(terminal.pobudka[0], bufor, sizeof bufor) > 0) { }
}

enum class Odczyt { dane, koniec_czasu, koniec_wejscia, odswiezenie };

// `ms` < 0 waits without end; a resize or a return from Ctrl-Z ends the wait.
Odczyt doczytaj(int ms)
{
    for (;;) {
        if (do_odswiezenia) {
            do_odswiezenia = 0;
            oproznij_pobudke();
            return Odczyt::odswiezenie;
        }
        pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal.pobudka[0], POLLIN, 0}};
        const int r = poll(p, 2, ms);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Odczyt::koniec_wejscia;
        if (r == 0)
            return Odczyt::koniec_czasu;
        if (p[0].revents == 0)
            continue;  // only the wake-up pipe: the flag says why
        char bufor[4096];
        const ssize_t n = ::read(STDIN_FILENO, bufor, sizeof bufor);
        if (n > 0) {
            terminal.wejscie.append(bufor, static_cast<std::size_t>(n));
            return Odczyt::dane;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return Odczyt::koniec_wejscia;
    }
}

// The next key from the buffer, reading more when needed.
Klawisz nastepny_klawisz()
{
    while (terminal.wejscie.empty()) {
        if (terminal.koniec_wejscia)
            return {KOD_KONCA, 0};
        const Odczyt odczyt = doczytaj(-1);
        if (odczyt == Odczyt::koniec_wejscia)
            terminal.koniec_wejscia = true;
        if (odczyt == Odczyt::odswiezenie)
            return {KOD_ODSWIEZENIA, 0};
    }
    Klawisz k{};
    auto bajty = [] { return reinterpret_cast<const unsigned char*>(terminal.wejscie.data()); };
    while (dekoduj_klawisz(bajty(), terminal.wejscie.size(), terminal.koniec_wejscia, k) == Dekodowanie::za_malo) {
        const Odczyt odczyt = doczytaj(CZEKANIE_NA_SEKWENCJE_MS);
        if (odczyt == Odczyt::odswiezenie)
            do_odswiezenia = 1;  // after this key
        if (odczyt == Odczyt::koniec_wejscia)
            terminal.koniec_wejscia = true;
        if (odczyt != Odczyt::dane) {
            dekoduj_klawisz(bajty(), terminal.wejscie.size(), true, k);
            break;
        }
    }
    terminal.wejscie.erase(0, k.dlugosc);
    return k;
}

bool rozmiar_terminala(int& kolumny, int& wiersze)
{
    winsize rozmiar{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &rozmiar) != 0 || rozmiar.ws_col == 0)
        return false;
    kolumny = rozmiar.ws_col;
    wiersze = rozmiar.ws_row;
    return true;
}

bool za_male_okno(int& kolumny, int& wiersze)
{
    return terminal.na_wyjsciu && rozmiar_terminala(kolumny, wiersze)
        && (kolumny < KOLUMNY_EKRANU || wiersze < WIERSZE_EKRANU);
}

// While the window is too small the message stands alone on the screen; K
// ends the program, other keys are dropped unseen. The size is looked at
// again before each key, so that keys typed after the window grew are kept.
void czekaj_na_rozmiar()
{
    int kolumny = 0;
    int wiersze = 0;
    bool pokazany = false;
    while (za_male_okno(kolumny, wiersze)) {
        if (!pokazany) {
            char tekst[160];
            // A translation's directives are those of the id (msgfmt --check).
            const int n = std::snprintf(tekst, sizeof tekst,
                                        tr("%sZa male okno: potrzeba %dx%d, jest %dx%d. Powieksz okno lub nacisnij K."),
                                        CZYSZCZENIE, KOLUMNY_EKRANU, WIERSZE_EKRANU, kolumny, wiersze);
            (void)zapisz_wszystko(STDOUT_FILENO, tekst, static_cast<std::size_t>(n));
            rzad_wyjscia = 1;
            terminal.kolumna = 0;
            pokazany = true;
        }
        const Klawisz k = nastepny_klawisz();
        if (k.kod == 'K' || k.kod == 'k' || k.kod == KOD_KONCA)
            zakoncz_program();
        if (k.kod == KOD_ODSWIEZENIA)
            pokazany = false;
    }
}

void dopisz_liczbe(std::string& s, int n)
{
    // Not snprintf: printf's machinery would be the only reason to touch its pages of libc.
    char cyfry[12];
    const auto koniec = std::to_chars(cyfry, cyfry + sizeof cyfry, n).ptr;
    s.append(cyfry, koniec);
}

void dopisz_ruch(std::string& s, int kolumna, int rzad)
{
    s += "\x1b[";
    dopisz_liczbe(s, rzad);
    s += ';';
    dopisz_liczbe(s, kolumna);
    s += 'H';
}

}  // namespace

int pobierz_klawisz()
{
    const Klawisz k = nastepny_klawisz();
    if (k.kod == KOD_ODSWIEZENIA)
        czekaj_na_rozmiar();
    return k.kod;
}

void pokaz(const std::vector<Fragment>& fragmenty, bool od_nowa, int kolumna, int rzad, int ostatni_rzad)
{
    std::string bajty;
    if (od_nowa) {
        bajty = CZYSZCZENIE;
        terminal.kolumna = 1;
        terminal.rzad = 1;
    }
    for (const Fragment& o : fragmenty) {
        if (o.kolumna != terminal.kolumna || o.rzad != terminal.rzad)
            dopisz_ruch(bajty, o.kolumna, o.rzad);
        for (const char c : o.tekst)
            bajty += c == TROJKAT ? terminal.trojkat : std::string(1, c);
        terminal.kolumna = o.kolumna + static_cast<int>(o.tekst.size());
        terminal.rzad = o.rzad;
        if (terminal.kolumna > KOLUMNY_EKRANU)
            terminal.kolumna = 0;  // at the right edge the terminal's cursor waits to wrap
    }
    if (kolumna != terminal.kolumna || rzad != terminal.rzad) {
        dopisz_ruch(bajty, kolumna, rzad);
        terminal.kolumna = kolumna;
        terminal.rzad = rzad;
    }
    rzad_wyjscia = ostatni_rzad;  // before the write: a signal may come the moment it is shown
    (void)zapisz_wszystko(STDOUT_FILENO, bajty.data(), bajty.size());  // a terminal gone has no one to show it to
}

void przygotuj_konsole()
{
    terminal.na_wyjsciu = isatty(STDOUT_FILENO) == 1;
    const char* term = std::getenv("TERM");
    if (terminal.na_wyjsciu && term != nullptr && std::strcmp(term, "dumb") == 0) {
        throw Blad{KOD_PLIKU, tr("trojkaty potrzebuje terminala z adresowaniem kursora (TERM=dumb go nie ma)")};
    }
    terminal.trojkat = jezyk_utf8() ? "\xE2\x96\xB2" : "^";
    if (pipe(terminal.pobudka) == 0) {
        for (const int koniec : terminal.pobudka) {
            fcntl(koniec, F_SETFL, fcntl(koniec, F_GETFL) | O_NONBLOCK);
            fcntl(koniec, F_SETFD, FD_CLOEXEC);
        }
    }
    terminal.na_wejsciu = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &terminal.oryginalny) == 0;
    terminal.surowy = terminal.oryginalny;
    terminal.surowy.c_iflag &= static_cast<tcflag_t>(~(BRKINT | ICRNL | INPCK | ISTRIP | IXON));
    terminal.surowy.c_oflag &= static_cast<tcflag_t>(~OPOST);
    terminal.surowy.c_cflag |= CS8;
    terminal.surowy.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN));
    terminal.surowy.c_cc[VMIN] = 1;
    terminal.surowy.c_cc[VTIME] = 0;
    for (std::size_t i = 0; i < LICZBA_SYGNALOW_KONCA; ++i)
        obsluguj(SYGNALY_KONCA[i], po_sygnale);
    obsluguj(SIGTSTP, po_zatrzymaniu);
    obsluguj(SIGCONT, po_wznowieniu);
    obsluguj(SIGWINCH, po_zmianie_rozmiaru);
    // A closed output or a file-size limit must show as a failed write, not end the program.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
    wlacz_tryb_surowy();
    czekaj_na_rozmiar();
}

void zajmij_standardowe_deskryptory()
{
    // Output and errors read-only: a write there still fails as on a closed one.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int nowy = ::open("/dev/null", O_RDONLY);
        if (nowy >= 0 && nowy != fd) {
            // The lowest free number is taken: only a lower closed one is free before it.
            (void)::dup2(nowy, fd);
            (void)::close(nowy);
        }
    }
}

void zakoncz_konsole()
{
    program_w_trybie_surowym = 0;
    przywroc_tryb();
    zejdz_pod_ekran();
}

void zakoncz_program()
{
    throw KoniecWejscia{};
}
