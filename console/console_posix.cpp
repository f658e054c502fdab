// The console on POSIX terminals: escape sequences for the cursor and the
// screen, raw mode only while a menu waits for a key, one input buffer for
// keys and lines.
#include "console/console.h"

#include "console/platforma.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <streambuf>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long the rest of an escape sequence may take to arrive after Esc.
constexpr int CZEKANIE_NA_SEKWENCJE_MS = 50;
constexpr int KOLUMNY_EKRANU = 117;
constexpr int WIERSZE_EKRANU = 27;

termios oryginalny{};
termios surowy{};  // the mode of a menu waiting for a key
bool terminal_na_wejsciu = false;
volatile std::sig_atomic_t tryb_zmieniony = 0;
volatile std::sig_atomic_t ekran_do_odswiezenia = 0;  // resized, or back after Ctrl-Z
volatile std::sig_atomic_t ostatni_rzad = 0;  // lowest row written since the screen was cleared, 0 before any
int biezacy_rzad = 1;

std::string wejscie;   // bytes read but not yet taken as keys or lines
int oczekujacy_kod = -1;  // second code of an extended key
std::streambuf* bufor_standardowy = nullptr;

bool jezyk_utf8()
{
    for (const char* zmienna : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* wartosc = std::getenv(zmienna);
        if (wartosc == nullptr || *wartosc == '\0')
            continue;
        std::string w(wartosc);
        for (char& c : w)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return w.find("utf-8") != std::string::npos || w.find("utf8") != std::string::npos;
    }
    return false;
}

void zapisz_wszystko(const char* dane, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(STDOUT_FILENO, dane, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;  // the terminal is gone: nothing left to show it to
        dane += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Holds a whole screen until the program waits for input, so that it reaches
// the terminal in one write; shows the triangle sign the terminal can draw.
class BuforEkranu : public std::streambuf {
public:
    BuforEkranu() : trojkat_(jezyk_utf8() ? "\xE2\x96\xB2" : "^") {}

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            dopisz(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        for (std::streamsize i = 0; i < n; ++i)
            dopisz(s[i]);
        return n;
    }
    int sync() override
    {
        zapisz_wszystko(tresc_.data(), tresc_.size());
        tresc_.clear();
        return 0;
    }

private:
    void dopisz(char c)
    {
        if (c == 30)
            tresc_ += trojkat_;
        else
            tresc_ += c;
    }
    const char* trojkat_;
    std::string tresc_;
};

// Async-signal-safe: moves the cursor below the last row used.
void zejdz_pod_ekran()
{
    if (ostatni_rzad == 0) {
        zapisz_wszystko("\r\n", 2);  // nothing drawn yet: just end the line
        return;
    }
    char tekst[32] = "\x1b[";
    std::size_t n = 2;
    char cyfry[12];
    std::size_t ile = 0;
    for (int r = ostatni_rzad; r > 0 || ile == 0; r /= 10)
        cyfry[ile++] = static_cast<char>('0' + r % 10);
    while (ile > 0)
        tekst[n++] = cyfry[--ile];
    for (const char c : {';', '1', 'H', '\r', '\n'})
        tekst[n++] = c;
    zapisz_wszystko(tekst, n);
}

void przywroc_tryb()
{
    if (tryb_zmieniony) {
        tcsetattr(STDIN_FILENO, TCSANOW, &oryginalny);
        tryb_zmieniony = 0;
    }
}

void po_sygnale(int sygnal)
{
    przywroc_tryb();
    zejdz_pod_ekran();
    (void)std::signal(sygnal, SIG_DFL);
    (void)std::raise(sygnal);
}

void obsluguj(int sygnal, void (*funkcja)(int))
{
    struct sigaction akcja{};
    akcja.sa_handler = funkcja;
    sigemptyset(&akcja.sa_mask);
    sigaction(sygnal, &akcja, nullptr);
}

// Ctrl-Z: the shell gets the terminal in its ordinary mode; after fg the
// menu's mode comes back and the screen is drawn again.
void po_zatrzymaniu(int)
{
    const bool surowy_byl = tryb_zmieniony != 0;
    przywroc_tryb();
    zejdz_pod_ekran();
    (void)std::signal(SIGTSTP, SIG_DFL);
    sigset_t zatrzymanie;
    sigemptyset(&zatrzymanie);
    sigaddset(&zatrzymanie, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &zatrzymanie, nullptr);
    (void)std::raise(SIGTSTP);
    // Continued here after fg.
    obsluguj(SIGTSTP, po_zatrzymaniu);
    if (surowy_byl) {
        tcsetattr(STDIN_FILENO, TCSANOW, &surowy);
        tryb_zmieniony = 1;
    }
    ekran_do_odswiezenia = 1;
}

void po_zmianie_rozmiaru(int)
{
    ekran_do_odswiezenia = 1;
}

enum class Odczyt { dane, koniec_czasu, koniec_wejscia, odswiezenie };

// `przerywalny`: a resize or a return from Ctrl-Z ends the wait.
Odczyt doczytaj(int ms, bool przerywalny = false)
{
    for (;;) {
        if (przerywalny && ekran_do_odswiezenia)
            return Odczyt::odswiezenie;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int r = poll(&p, 1, ms);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Odczyt::koniec_wejscia;
        if (r == 0)
            return Odczyt::koniec_czasu;
        char bufor[4096];
        const ssize_t n = ::read(STDIN_FILENO, bufor, sizeof bufor);
        if (n > 0) {
            wejscie.append(bufor, static_cast<std::size_t>(n));
            return Odczyt::dane;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return Odczyt::koniec_wejscia;
    }
}

// A key that came in the instant between emptying the kernel's buffer and
// line editing coming back is handed over as a finished line, and a lone
// Ctrl-Space there as no bytes at all: take it as the key it was.
void odbierz_spoznione()
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) != 1 || (p.revents & POLLIN) == 0)
        return;
    char bufor[4096];
    const ssize_t n = ::read(STDIN_FILENO, bufor, sizeof bufor);
    if (n > 0)
        wejscie.append(bufor, static_cast<std::size_t>(n));
    else if (n == 0)
        wejscie += '\0';
}

Klawisz nastepny_klawisz()
{
    while (wejscie.empty()) {
        const Odczyt odczyt = doczytaj(-1, true);
        if (odczyt == Odczyt::koniec_wejscia)
            zakoncz_program();
        if (odczyt == Odczyt::odswiezenie) {
            ekran_do_odswiezenia = 0;
            return {KOD_ODSWIEZENIA, 0, 0};
        }
    }
    Klawisz k{};
    const auto* bajty = reinterpret_cast<const unsigned char*>(wejscie.data());
    while (dekoduj_klawisz(bajty, wejscie.size(), false, k) == Dekodowanie::za_malo) {
        if (doczytaj(CZEKANIE_NA_SEKWENCJE_MS) != Odczyt::dane) {
            bajty = reinterpret_cast<const unsigned char*>(wejscie.data());
            dekoduj_klawisz(bajty, wejscie.size(), true, k);
            break;
        }
        bajty = reinterpret_cast<const unsigned char*>(wejscie.data());
    }
    wejscie.erase(0, k.dlugosc);
    return k;
}

// Keys typed ahead were read in raw mode and never echoed: show the part
// that now belongs to the line, as the terminal would have.
void pokaz_wpisane_wczesniej()
{
    if (!terminal_na_wejsciu || wejscie.empty())
        return;
    const std::size_t koniec_linii = wejscie.find('\n');
    std::string echo;
    for (std::size_t i = 0; i < wejscie.size() && i < koniec_linii; ++i)
        if (wejscie[i] >= 32 && wejscie[i] < 127)
            echo += wejscie[i];
    if (koniec_linii != std::string::npos)
        echo += "\r\n";
    zapisz_wszystko(echo.data(), echo.size());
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

// The screens need 117x27: in a smaller window say so and wait for a resize or K.
void poczekaj_na_rozmiar()
{
    int kolumny = 0;
    int wiersze = 0;
    if (!isatty(STDOUT_FILENO) || !rozmiar_terminala(kolumny, wiersze))
        return;
    if (kolumny >= KOLUMNY_EKRANU && wiersze >= WIERSZE_EKRANU)
        return;
    tryb_klawiszy(true);
    while (kolumny < KOLUMNY_EKRANU || wiersze < WIERSZE_EKRANU) {
        std::cout << "\r\x1b[2KZa male okno: potrzeba " << KOLUMNY_EKRANU << 'x' << WIERSZE_EKRANU << ", jest "
                  << kolumny << 'x' << wiersze << ". Powieksz okno lub nacisnij K.";
        std::cout.flush();
        const int kod = nastepny_klawisz().kod;
        if (kod == 'K' || kod == 'k')
            zakoncz_program();
        rozmiar_terminala(kolumny, wiersze);
    }
    tryb_klawiszy(false);
}

} // namespace

void gotoxy(int kolumna, int rzad)
{
    std::cout << "\x1b[" << rzad << ';' << kolumna << 'H';
    biezacy_rzad = rzad;
    if (rzad > ostatni_rzad)
        ostatni_rzad = rzad;
}

void czysc_ekran()
{
    std::cout << "\x1b[H\x1b[2J";
    biezacy_rzad = 1;
    ostatni_rzad = 1;
}

int pobierz_kod()
{
    if (oczekujacy_kod >= 0) {
        const int kod = oczekujacy_kod;
        oczekujacy_kod = -1;
        return kod;
    }
    std::cout.flush();
    const Klawisz k = nastepny_klawisz();
    if (k.kod == 0 || k.kod == 224)
        oczekujacy_kod = k.drugi_kod;
    return k.kod;
}

void tryb_klawiszy(bool wlaczony)
{
    if (!terminal_na_wejsciu)
        return;
    if (!wlaczony) {
        // Keys typed ahead move into our buffer first: left in the kernel's,
        // they would turn into a finished line when line editing comes back,
        // and a lone Ctrl-Space there into a false end of input.
        if (!tryb_zmieniony)
            return;
        while (doczytaj(0) == Odczyt::dane) {
        }
        przywroc_tryb();
        odbierz_spoznione();
        return;
    }
    tryb_zmieniony = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &surowy);
}

bool czytaj_linie(std::string& linia)
{
    std::cout.flush();
    pokaz_wpisane_wczesniej();
    for (;;) {
        const std::size_t koniec_linii = wejscie.find('\n');
        if (koniec_linii != std::string::npos) {
            linia = wejscie.substr(0, koniec_linii);
            wejscie.erase(0, koniec_linii + 1);
            break;
        }
        if (doczytaj(-1) == Odczyt::koniec_wejscia) {
            if (wejscie.empty())
                return false;
            linia.swap(wejscie);  // a last line without its line end
            wejscie.clear();
            break;
        }
    }
    if (biezacy_rzad + 1 > ostatni_rzad)
        ostatni_rzad = biezacy_rzad + 1;  // Enter moved the cursor down
    return true;
}

void przygotuj_konsole()
{
    static BuforEkranu bufor;
    bufor_standardowy = std::cout.rdbuf(&bufor);
    terminal_na_wejsciu = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &oryginalny) == 0;
    surowy = oryginalny;
    surowy.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    surowy.c_cc[VMIN] = 1;
    surowy.c_cc[VTIME] = 0;
    for (const int sygnal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        obsluguj(sygnal, po_sygnale);
    obsluguj(SIGTSTP, po_zatrzymaniu);
    obsluguj(SIGWINCH, po_zmianie_rozmiaru);
    // A closed output or a file-size limit must show as a failed write, not end the program.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
    poczekaj_na_rozmiar();
}

void zakoncz_konsole()
{
    std::cout.flush();
    przywroc_tryb();
    zejdz_pod_ekran();
    // The buffer is a static that dies before the stream's last flush at exit.
    if (bufor_standardowy != nullptr)
        std::cout.rdbuf(bufor_standardowy);
}

void zakoncz_program()
{
    zakoncz_konsole();
    std::exit(0);
}
