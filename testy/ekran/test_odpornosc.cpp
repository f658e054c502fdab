// The program under faults a user or the system can cause: a storm of random keys with
// resizes in between, signals at every kind of wait, and windows too small for the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "widok.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Ms = Terminal::Ms;

constexpr int kKatalog = 973;
constexpr int kKolumny = 117;  // the smallest window the screens fit in
constexpr int kWiersze = 27;
const std::string kMenuRuch = "N - nastepne  P - poprzednie dane  R - numer ";
const std::string kMenuPamiec = "3/1/2 - zapamietanie kasowanie numeru 3/1/2";
const std::string kMenuZapis = "Z - zapisywanie numerow 1 i 2 lub numeru 3";
const std::string kCzyszczenie = "\x1b[2J";

bool czeka_na_liste(Terminal& t)
{
    return t.wait_for([&] { return lista_czeka(t); });
}

// The whole list page of `numer` with its menu: every number of the page in its row, and
// `numer` itself marked as current or remembered.
bool strona_listy(const Terminal& t, int numer)
{
    if (t.text(45, 1, 8) != "TROJKATY" || t.text(45, 2, 8) != "========" || t.text(70, 10, 19) != MENU_KONIEC
        || t.text(70, 12, 45) != kMenuRuch || t.text(70, 14, 43) != kMenuPamiec || t.text(70, 17, 42) != kMenuZapis)
        return false;
    for (int n = pierwszy_na_stronie(numer); n <= ostatni_na_stronie(numer); ++n) {
        const std::string kolumna = std::to_string(n) + ")";
        if (t.text(2, rzad_bloku(n), static_cast<int>(kolumna.size())) != kolumna)
            return false;
    }
    const std::string kolumna = std::to_string(numer) + ")";
    const std::string znacznik = t.text(2 + static_cast<int>(kolumna.size()), rzad_bloku(numer), 2);
    return znacznik == "* " || znacznik == "m1" || znacznik == "m2" || znacznik == "m3";
}

// The fields of /proc/<pid>/stat after the command name: state, parent, ...
std::istringstream pola_procesu(pid_t pid)
{
    std::ifstream plik("/proc/" + std::to_string(pid) + "/stat");
    std::string linia;
    std::getline(plik, linia);
    const std::size_t nawias = linia.rfind(')');
    return std::istringstream(nawias == std::string::npos ? "" : linia.substr(nawias + 1));
}

// The number prompt was shown since the mark, and now the page of `numer` with its menu,
// which only the last of the jumps behind the prompt can bring.
bool po_skoku(const Terminal& t, int numer)
{
    return t.since_mark().find(ZACHETA_NUMERU) != std::string::npos && strona_listy(t, numer);
}

char stan_procesu(pid_t pid)
{
    char stan = '?';
    pola_procesu(pid) >> stan;
    return stan;
}

pid_t dziecko(pid_t rodzic)
{
    std::error_code blad;
    for (const fs::directory_entry& wpis : fs::directory_iterator("/proc", blad)) {
        const std::string nazwa = wpis.path().filename().string();
        if (nazwa.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(nazwa);
        char stan = 0;
        pid_t ppid = -1;
        pola_procesu(pid) >> stan >> ppid;
        if (ppid == rodzic)
            return pid;
    }
    return -1;
}

std::string opis_ustawien(const Terminal& t)
{
    return "na starcie: " + Terminal::describe(t.settings_at_start())
        + "\nteraz:      " + Terminal::describe(t.settings());
}

// ---------------------------------------------------------------------------------------
// Key storm

// One step of a sequence: bytes typed, a resize, or a pause that lets a cut escape
// sequence time out in the program.
struct Krok {
    std::string bajty;
    int kolumny = 0;
    int wiersze = 0;
    int pauza_ms = 0;
};

std::string opis(const std::vector<Krok>& sekwencja)
{
    std::string s;
    char hex[8];
    for (const Krok& k : sekwencja) {
        if (k.kolumny > 0) {
            s += "[okno " + std::to_string(k.kolumny) + "x" + std::to_string(k.wiersze) + "]";
        } else if (k.pauza_ms > 0) {
            s += "[pauza " + std::to_string(k.pauza_ms) + " ms]";
        }
        for (const char c : k.bajty) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 32 && b < 127 && b != '\\') {
                s += c;
            } else {
                std::snprintf(hex, sizeof hex, "\\x%02x", b);
                s += hex;
            }
        }
    }
    return s;
}

const std::vector<std::string> kSekwencjeEsc{"\x1b[A",
                                             "\x1b[B",
                                             "\x1b[C",
                                             "\x1b[D",
                                             "\x1b[H",
                                             "\x1b[F",
                                             "\x1bOA",
                                             "\x1bOD",
                                             "\x1bOP",
                                             "\x1bOQ",
                                             "\x1bOR",
                                             "\x1bOS",
                                             "\x1bO5P",
                                             "\x1b[1~",
                                             "\x1b[2~",
                                             "\x1b[3~",
                                             "\x1b[4~",
                                             "\x1b[5~",
                                             "\x1b[6~",
                                             "\x1b[15~",
                                             "\x1b[17~",
                                             "\x1b[24~",
                                             "\x1b[1;5D",
                                             "\x1b[1;3A",
                                             "\x1b[1;2C",
                                             "\x1b[3;5~",
                                             "\x1b[[A",
                                             "\x1b[[E",
                                             "\x1b[Z",
                                             "\x1bk",
                                             "\x1bK",
                                             "\x1bn",
                                             "\x1bP",
                                             "\x1b"
                                             "1",
                                             "\x1b\x1b",
                                             "\x1b",
                                             "\x1b[200~",
                                             "\x1b[201~",
                                             "\x1b[M !!",
                                             "\x1b[<0;10;5M",
                                             "\x1b[99999999999;99999999999~",
                                             "\x1b[?1;2c",
                                             "\x1b]0;x\x07"};

const std::vector<std::string> kUtf8{
    "\xc4\x85",     "\xc5\xbb",         "\xc5\x82",     "\xc3\xb3", "\xe2\x82\xac", "\xe2\x96\xb2",
    "\xe4\xb8\xad", "\xf0\x9f\x98\x80", "\xe0\xa0\x80",  // lead byte 224, the Windows prefix of extended keys
    "\xc3",         "\xe2\x96",         "\xf0\x9f",     "\xff",     "\x80",         "\xe0"};

// Control bytes that edit a typed line or mean nothing, Ctrl-Space (NUL) among them. Those
// that send signals (Ctrl-C, Ctrl-Z, Ctrl-\), stop the output (Ctrl-S) or end the input
// (Ctrl-D) are left out: they are meant to stop the program or its output.
const std::string kSterujace =
    std::string("\t\x08\x7f\x15\x17\x12\x16\x01\x02\x05\x06\x07\x0b\x0c\x0e\x10\x18\x1d\x1e\x1f") + '\0';

class GeneratorBurzy {
public:
    explicit GeneratorBurzy(std::uint64_t ziarno) : los_(ziarno) { }

    int los(int n) { return static_cast<int>(los_() % static_cast<std::uint64_t>(n)); }

    std::vector<Krok> sekwencja()
    {
        std::vector<Krok> s;
        const int ile = 1 + los(12);
        for (int i = 0; i < ile; ++i)
            s.push_back(krok());
        return s;
    }

    // Two numbers on different pages: the second jump redraws a whole page.
    std::pair<int, int> dwa_numery()
    {
        const int drugi = 1 + los(kKatalog);
        int pierwszy = drugi;
        while (pierwszy_na_stronie(pierwszy) == pierwszy_na_stronie(drugi))
            pierwszy = 1 + los(kKatalog);
        return {pierwszy, drugi};
    }

    std::pair<int, int> duze_okno() { return {kKolumny + los(40), kWiersze + los(15)}; }

private:
    Krok krok()
    {
        const int r = los(1000);
        if (r < 330)
            return {std::string(1, "NPRZnprz123"[los(11)])};
        if (r < 332)
            return {los(2) ? "K" : "k"};
        if (r < 450)
            return {liczba() + (los(4) ? (los(2) ? "\n" : "\r") : "")};
        if (r < 510)
            return {los(2) ? "\n" : "\r"};
        if (r < 600)
            return {tekst()};
        if (r < 720)
            return {kSekwencjeEsc[los(static_cast<int>(kSekwencjeEsc.size()))]};
        if (r < 800)
            return {ucieta_esc()};
        if (r < 860)
            return {kUtf8[los(static_cast<int>(kUtf8.size()))]};
        if (r < 910)
            return {std::string(1, kSterujace[los(static_cast<int>(kSterujace.size()))])};
        if (r < 940)
            return okno();
        if (r < 948)
            return {"", 0, 0, 10 + los(70)};
        return {std::string(1, "0456789"[los(7)])};
    }

    std::string liczba()
    {
        static const std::vector<std::string> szczegolne{
            "0",  "-1", "974", "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999999999999",
            "",   " ",  "+5",  " 12 ",       "12abc",      "1 2",         "--3",         "0x10",
            "1e3"};
        switch (los(4)) {
        case 0:
            return szczegolne[los(static_cast<int>(szczegolne.size()))];
        case 1:
            return "-" + std::to_string(1 + los(100000));
        case 2:
            return std::to_string(974 + los(1000000));
        default:
            return std::to_string(1 + los(kKatalog));
        }
    }

    std::string tekst()
    {
        std::string s;
        const int ile = 1 + los(10);
        for (int i = 0; i < ile; ++i)
            s += static_cast<char>(32 + los(95));
        // A K among typed text ends the program wherever a menu reads it: keep that rare.
        if (los(4) > 0)
            std::replace_if(
                s.begin(), s.end(), [](char c) { return c == 'K' || c == 'k'; }, '?');
        return s;
    }

    std::string ucieta_esc()
    {
        std::string s;
        while (s.size() < 2)
            s = kSekwencjeEsc[los(static_cast<int>(kSekwencjeEsc.size()))];
        return s.substr(0, 1 + static_cast<std::size_t>(los(static_cast<int>(s.size()) - 1)));
    }

    Krok okno()
    {
        if (los(4) > 0) {
            const auto [k, w] = duze_okno();
            return {"", k, w};
        }
        // Too narrow, too short, or both.
        const int k = los(3) == 0 ? kKolumny + los(20) : 40 + los(kKolumny - 40);
        const int w = k >= kKolumny ? 10 + los(kWiersze - 10) : 10 + los(30);
        return {"", k, w};
    }

    std::mt19937_64 los_;
};

bool zawiera_k(const std::vector<Krok>& sekwencja)
{
    return std::any_of(sekwencja.begin(), sekwencja.end(),
                       [](const Krok& k) { return k.bajty.find_first_of("Kk") != std::string::npos; });
}

bool liczba_cyfr(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Construction files as the program names them; anything else in the directory is a
// leftover (a temporary or partial file).
bool plik_konstrukcji(std::string_view nazwa)
{
    const std::string_view rozszerzenie = ".zir";
    if (nazwa.size() <= rozszerzenie.size() || nazwa.substr(nazwa.size() - rozszerzenie.size()) != rozszerzenie)
        return false;
    std::string_view rdzen = nazwa.substr(0, nazwa.size() - rozszerzenie.size());
    for (const std::string_view przedrostek : {"trapezy_prostok_od_trojk_", "rownolegl_od_trojk_"})
        if (rdzen.substr(0, przedrostek.size()) == przedrostek)
            return liczba_cyfr(rdzen.substr(przedrostek.size()));
    const std::string_view trojkat = "trojkat_";
    if (rdzen.substr(0, trojkat.size()) != trojkat)
        return false;
    rdzen.remove_prefix(trojkat.size());
    const std::size_t podkreslnik = rdzen.find('_');
    if (podkreslnik == std::string_view::npos)
        return false;
    const std::string_view reszta = rdzen.substr(podkreslnik + 1);
    return liczba_cyfr(rdzen.substr(0, podkreslnik)) && (reszta == "trapez" || liczba_cyfr(reszta));
}

std::string obce_pliki(const fs::path& katalog)
{
    std::string obce;
    for (const fs::directory_entry& wpis : fs::directory_iterator(katalog)) {
        const std::string nazwa = wpis.path().filename().string();
        if (nazwa != "Dane" && !plik_konstrukcji(nazwa))
            obce += " " + nazwa;
    }
    return obce;
}

// Every construction file parses and has the root CaR; each is checked once and removed.
// Returns what is wrong, empty if nothing.
std::string sprawdz_pliki(const fs::path& katalog, int& sprawdzone)
{
    std::vector<fs::path> pliki;
    for (const fs::directory_entry& wpis : fs::directory_iterator(katalog))
        if (wpis.path().extension() == ".zir")
            pliki.push_back(wpis.path());
    std::string bledy;
    for (const fs::path& p : pliki) {
        const std::string blad = wspolne::sprawdz_xml(p);
        if (!blad.empty())
            bledy += p.filename().string() + ": " + blad + "\n";
        fs::remove(p);
    }
    sprawdzone += static_cast<int>(pliki.size());
    return bledy;
}

long zmienna_liczbowa(const char* nazwa, long domyslna)
{
    const char* wartosc = std::getenv(nazwa);
    return wartosc != nullptr && *wartosc != '\0' ? std::strtol(wartosc, nullptr, 10) : domyslna;
}

class Burza {
public:
    Burza(std::uint64_t ziarno, const FolderZKatalogiem& katalog) : gen_(ziarno), ziarno_(ziarno), katalog_(katalog) { }

    // Sends `plan` sequences, fewer when `skaluj` and they come slower than planned (a
    // sanitizer build, a loaded machine), and none after the time limit.
    void uruchom(long plan, bool skaluj)
    {
        start_ = Clock::now();
        nowe_uruchomienie();
        if (HasFatalFailure())
            return;
        long cel = plan;
        for (sekwencje_ = 0; sekwencje_ < cel; ++sekwencje_) {
            const double sekundy = uplynelo();
            if (sekundy > kLimitSekund) {
                przerwana_ = true;
                break;
            }
            if (skaluj && sekwencje_ > 0 && sekwencje_ % 100 == 0 && sekundy > 0) {
                cel = std::min(plan,
                               std::max<long>(sekwencje_ + 1, static_cast<long>(sekwencje_ * kPlanSekund / sekundy)));
            }
            jedna_sekwencja();
            if (HasFailure())
                return;
        }
        zakoncz_ostatnie();
    }

    void podsumuj() const
    {
        std::cout << "burza: " << sekwencje_ << " sekwencji, " << uruchomienia_ << " uruchomien, " << pliki_
                  << " plikow .zir, " << static_cast<int>(uplynelo()) << " s, ziarno " << ziarno_
                  << (przerwana_ ? " (przerwana po limicie czasu)" : "") << std::endl;
    }

private:
    static constexpr double kPlanSekund = 60;
    static constexpr double kLimitSekund = 70;

    static bool HasFailure() { return ::testing::Test::HasFailure(); }
    static bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }

    double uplynelo() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    std::string kontekst() const
    {
        std::string s = "ziarno " + std::to_string(ziarno_) + " (BURZA_ZIARNO=" + std::to_string(ziarno_)
            + "), sekwencja " + std::to_string(sekwencje_) + ", uruchomienie " + std::to_string(uruchomienia_)
            + "; ostatnie sekwencje tego uruchomienia, " + "po kazdej \"1\\n\" piec razy, N lub P i dwa skoki R:\n";
        for (const std::string& h : historia_)
            s += "  " + h + "\n";
        return s + (t_ ? t_->dump() : "");
    }

    void nowe_uruchomienie()
    {
        const bool szersze = gen_.los(5) == 0;
        const auto [k, w] = szersze ? gen_.duze_okno() : std::pair<int, int>{kKolumny, kWiersze};
        t_ = std::make_unique<Terminal>(k, w);
        historia_.clear();
        ++uruchomienia_;
        t_->start(PROGRAM, {}, katalog_.opcje());
        ASSERT_TRUE(t_->wait_for([&] { return lista_czeka(*t_); })) << "start\n" << kontekst();
    }

    bool zakonczyl() { return t_->wait_exit(Ms{0}); }

    void wyslij(const std::vector<Krok>& sekwencja)
    {
        for (const Krok& k : sekwencja) {
            if (zakonczyl())
                return;
            if (k.kolumny > 0) {
                t_->resize(k.kolumny, k.wiersze);
            } else if (k.pauza_ms > 0) {
                t_->wait_for([] { return false; }, Ms{k.pauza_ms});
            }
            ASSERT_TRUE(k.bajty.empty() || t_->send(k.bajty) || zakonczyl()) << "zapis klawiszy\n" << kontekst();
        }
    }

    // Whatever the sequence left waiting (a prompt with half a line, the save screen, a cut
    // escape sequence), brings the program back to a list page that proves it read everything.
    // Five lines finish a garbage line and the three base prompts; N or P leaves the save
    // screen (P writes the files) or moves on the list; the two jumps end on a page drawn in
    // full.
    std::string synchronizacja(int pierwszy, int drugi)
    {
        std::string s;
        for (int i = 0; i < 5; ++i)
            s += "1\n";
        return s + (gen_.los(2) ? "N" : "P") + "R" + std::to_string(pierwszy) + "\nR" + std::to_string(drugi) + "\n";
    }

    void jedna_sekwencja()
    {
        const std::vector<Krok> sekwencja = gen_.sekwencja();
        historia_.push_back(opis(sekwencja));
        if (historia_.size() > 8)
            historia_.pop_front();
        wyslij(sekwencja);
        if (HasFatalFailure())
            return;
        if (t_->cols() < kKolumny || t_->rows() < kWiersze) {
            const auto [k, w] = gen_.duze_okno();
            t_->resize(k, w);
        }
        const auto [pierwszy, drugi] = gen_.dwa_numery();
        t_->mark();
        if (!zakonczyl()) {
            ASSERT_TRUE(t_->send(synchronizacja(pierwszy, drugi)) || zakonczyl()) << kontekst();
        }
        const bool odpowiedzial = t_->wait_for([&] { return zakonczyl() || po_skoku(*t_, drugi); });
        if (t_->exited()) {
            sprawdz_koniec(zawiera_k(sekwencja));
            if (HasFailure())
                return;
            nowe_uruchomienie();
            return;
        }
        ASSERT_TRUE(odpowiedzial) << "program przestal odpowiadac (stan procesu " << stan_procesu(t_->pid())
                                  << "); oczekiwana strona z numerem " << drugi << "\n"
                                  << kontekst();
    }

    void sprawdz_koniec(bool byl_klawisz_k)
    {
        std::string bledy;
        if (t_->exit_signal() != 0)
            bledy += "program zabity sygnalem " + std::to_string(t_->exit_signal()) + "\n";
        if (t_->exit_code() != 0 && t_->exit_signal() == 0)
            bledy += "kod wyjscia " + std::to_string(t_->exit_code()) + "\n";
        if (!byl_klawisz_k)
            bledy += "program zakonczyl sie, choc nie bylo klawisza K\n";
        if (!Terminal::same_settings(t_->settings_at_start(), t_->settings()))
            bledy += "ustawienia terminala nie przywrocone\n" + opis_ustawien(*t_) + "\n";
        const std::string obce = obce_pliki(katalog_.sciezka());
        if (!obce.empty())
            bledy += "pozostale pliki:" + obce + "\n";
        bledy += sprawdz_pliki(katalog_.sciezka(), pliki_);
        EXPECT_TRUE(bledy.empty()) << "po zakonczeniu programu: " << bledy << kontekst();
    }

    void zakoncz_ostatnie()
    {
        if (!t_ || t_->exited())
            return;
        historia_.push_back("K");
        ASSERT_TRUE(t_->send("K"));
        ASSERT_TRUE(t_->wait_exit()) << kontekst();
        sprawdz_koniec(true);
    }

    GeneratorBurzy gen_;
    std::uint64_t ziarno_;
    const FolderZKatalogiem& katalog_;
    std::unique_ptr<Terminal> t_;
    std::deque<std::string> historia_;
    Clock::time_point start_;
    long sekwencje_ = 0;
    int uruchomienia_ = 0;
    int pliki_ = 0;
    bool przerwana_ = false;
};

// The same storm on every run, so that a failure can be replayed.
constexpr long kZiarnoBurzy = 20261216;

// Thousands of random key sequences, resizes between them. After each one the program must
// come back to a page that proves it read every key, within the harness's bound; whenever
// a stray K ends it, it must have ended cleanly and left only whole construction files.
// BURZA_SEKWENCJE sets the number of sequences (by default as many as fit in about 60 s),
// BURZA_ZIARNO the seed; no sequence starts after 70 s.
TEST(BurzaKlawiszy, ProgramOdpowiadaNiePadaIZostawiaCalePliki)
{
    ASSERT_TRUE(wspolne::jest_xmllint()) << wspolne::BRAK_XMLLINT;
    const long zadane = zmienna_liczbowa("BURZA_SEKWENCJE", 0);
    const std::uint64_t ziarno = static_cast<std::uint64_t>(zmienna_liczbowa("BURZA_ZIARNO", kZiarnoBurzy));
    SCOPED_TRACE("BURZA_ZIARNO=" + std::to_string(ziarno));
    FolderZKatalogiem katalog;
    Burza burza(ziarno, katalog);
    burza.uruchom(zadane > 0 ? zadane : 12000, zadane <= 0);
    burza.podsumuj();
}

// Bytes the process has read so far, from any descriptor.
long przeczytane_bajty(pid_t pid)
{
    std::ifstream plik("/proc/" + std::to_string(pid) + "/io");
    std::string nazwa;
    long wartosc = -1;
    while (plik >> nazwa >> wartosc)
        if (nazwa == "rchar:")
            return wartosc;
    return -1;
}

// Keys typed ahead while the program is busy wait in the terminal. If a prompt switches the
// terminal to line mode while the last of them is a NUL (Ctrl-Space), the system reads that
// NUL as end of input; the program must not take it for one.
TEST(BurzaKlawiszy, CtrlSpacjaWpisanaZanimPojawiSieZachetaNieKonczyProgramu)
{
    FolderZKatalogiem katalog;
    Terminal t;
    ASSERT_TRUE(uruchom_na_liscie(t, katalog));
    ASSERT_TRUE(t.wait_quiet());
    // A hundred pages to draw, with R waiting behind them in the program's input. The test
    // reads none of the screen until the NUL is typed, so the program, blocked writing it,
    // cannot reach the prompt before.
    const long przed = przeczytane_bajty(t.pid());
    ASSERT_TRUE(t.send(std::string(500, 'N') + "R"));
    const auto koniec = Clock::now() + Terminal::kWait;
    while (przeczytane_bajty(t.pid()) < przed + 501 && Clock::now() < koniec)
        std::this_thread::sleep_for(Ms{1});
    ASSERT_GE(przeczytane_bajty(t.pid()), przed + 501);
    ASSERT_TRUE(t.send(std::string(1, '\0')));

    ASSERT_TRUE(t.wait_for([&] { return t.wait_exit(Ms{0}) || t.text(70, 14, 27) == ZACHETA_NUMERU; })) << t.dump();
    EXPECT_FALSE(t.wait_exit(Ms{300})) << "Ctrl-Space przed zacheta numeru zakonczyl program, kod " << t.exit_code()
                                       << "\n"
                                       << t.dump();
    if (t.exited())
        return;
    ASSERT_TRUE(t.send("\n7\n"));
    EXPECT_TRUE(t.wait_for([&] { return strona_listy(t, 7) && t.text(2, 8, 4) == "7)* "; })) << t.dump();
    ASSERT_TRUE(t.send("K"));
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 0);
}

// ---------------------------------------------------------------------------------------
// Small and changing windows

bool tylko_pierwszy_wiersz(const Terminal& t)
{
    for (int r = 2; r <= t.rows(); ++r)
        if (!t.row(r).empty())
            return false;
    return true;
}

TEST(MaleOkno, CzekaNaDosycDuzeOknoIPokazujeJegoRozmiar)
{
    FolderZKatalogiem katalog;
    Terminal t(80, 24);
    t.start(PROGRAM, {}, katalog.opcje());
    ASSERT_TRUE(t.wait_for([&] { return t.row(1) == za_male_okno(80, 24); })) << t.dump();
    EXPECT_TRUE(tylko_pierwszy_wiersz(t)) << t.dump();

    // Every menu key, Enter, and extended keys whose second codes are letters (Left is K).
    ASSERT_TRUE(t.send("NnPpRrZz123\r\n\x1b[D\x1bOP\x1b[1;5D\x1b[2~x"));
    ASSERT_TRUE(t.wait_quiet()) << t.dump();
    EXPECT_FALSE(t.wait_exit(Ms{0}));
    EXPECT_EQ(t.row(1), za_male_okno(80, 24)) << t.dump();
    EXPECT_TRUE(tylko_pierwszy_wiersz(t)) << t.dump();

    // Too narrow, too short, then narrow by one column: each still too small.
    for (const auto& [kolumny, wiersze] : std::vector<std::pair<int, int>>{{100, 30}, {150, 26}, {116, 40}}) {
        t.resize(kolumny, wiersze);
        EXPECT_TRUE(t.wait_for([&, k = kolumny, w = wiersze] { return t.row(1) == za_male_okno(k, w); })) << t.dump();
        EXPECT_FALSE(t.shows("TROJKATY")) << t.dump();
    }

    t.resize(kKolumny, kWiersze);
    ASSERT_TRUE(t.wait_for([&] { return strona_listy(t, 1) && t.text(2, 3, 4) == "1)* "; })) << t.dump();
    ASSERT_TRUE(t.send("N"));
    EXPECT_TRUE(t.wait_for(2, 8, "2)* ")) << t.dump();
    ASSERT_TRUE(t.send("K"));
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 0);
    EXPECT_TRUE(Terminal::same_settings(t.settings_at_start(), t.settings())) << opis_ustawien(t);
}

TEST(MaleOkno, KKonczyCzekanieZTerminalemJakNaStarcie)
{
    for (const char* klawisz : {"K", "k"}) {
        SCOPED_TRACE(klawisz);
        FolderZKatalogiem katalog;
        Terminal t(100, 20);
        t.start(PROGRAM, {}, katalog.opcje());
        ASSERT_TRUE(t.wait_for([&] { return t.row(1) == za_male_okno(100, 20); })) << t.dump();
        ASSERT_TRUE(t.send(klawisz));
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_code(), 0);
        EXPECT_TRUE(Terminal::same_settings(t.settings_at_start(), t.settings())) << opis_ustawien(t);
        // The line stays; the cursor goes below it.
        EXPECT_EQ(t.row(1), za_male_okno(100, 20));
        EXPECT_EQ(t.cursor(), (Terminal::Position{1, 2}));
    }
}

TEST(MaleOkno, WyjscieDoPlikuNieSprawdzaRozmiaru)
{
    FolderZKatalogiem katalog;
    wspolne::zapisz(katalog.sciezka() / "klawisze", "K");
    // Only standard error stays on the small terminal.
    Terminal t(80, 24);
    t.start("/bin/sh", {"-c", "exec \"$0\" <klawisze >ekran", PROGRAM}, katalog.opcje());
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 0);
    const std::string ekran = wspolne::czytaj(katalog.sciezka() / "ekran");
    EXPECT_NE(ekran.find("TROJKATY"), std::string::npos) << ekran;
    EXPECT_EQ(ekran.find("Za male okno"), std::string::npos) << ekran;
    EXPECT_FALSE(t.shows("Za male okno")) << t.dump();
}

// ---------------------------------------------------------------------------------------
// Signals and resizes where the program waits

// Where the program can wait with something to keep: the keys that lead there from the
// first page, what shows that it waits there (a text and the cursor), and the row below the
// last one it used, where the cursor goes when it ends.
struct Miejsce {
    const char* nazwa;
    std::string klawisze;
    Napis widac;
    Terminal::Position kursor;
    int rzad_po_koncu;
};

const std::vector<Miejsce> MIEJSCA{
    {"list page 6-10 with slot 1", "R8\r1", {70, 19, "Zapamietany nr 1: 8"}, {91, 21}, kWiersze},
    {"half-typed number", "R12", {POLE_NUMERU, 14, "12"}, {POLE_NUMERU + 2, 14}, kWiersze},
    {"save screen, half-typed second base", "3Z4\r5", {POLE_PODSTAWY, 13, "5"}, {POLE_PODSTAWY + 1, 13}, 14},
};

// From the first page to the place, quiet there.
testing::AssertionResult dojdz(Terminal& t, const Miejsce& m)
{
    const testing::AssertionResult jest = przejdz(t, m.klawisze, [&] {
        return t.text(m.widac.kolumna, m.widac.rzad, Terminal::characters(m.widac.tekst)) == m.widac.tekst
            && t.cursor() == m.kursor;
    });
    if (!jest || t.wait_quiet())
        return jest;
    return testing::AssertionFailure() << "the output does not stop\n" << t.dump();
}

// Ends the half-typed line and the save screen without saving: the program still answers
// and is back on a list page.
void dokoncz(Terminal& t)
{
    ASSERT_TRUE(t.send("\x15"
                       "1\r1\r1\rN"));
    EXPECT_TRUE(t.wait_for([&] { return lista_czeka(t) && t.text(70, 14, 5) == "3/1/2"; })) << t.dump();
}

bool od_nowa(const Terminal& t, const Zdjecie& przed)
{
    return t.since_mark().find(kCzyszczenie) != std::string::npos && przed.na(t);
}

TEST(Sygnaly, KonczaProgramTymSygnalemZTerminalemJakNaStarcie)
{
    const std::vector<Sygnal> sygnaly{
        {"Ctrl-C", SIGINT, "\x03"},
        {"SIGTERM", SIGTERM, ""},
        {"SIGHUP", SIGHUP, ""},
        // Crashes, and Ctrl-\ for SIGQUIT.
        {"SIGSEGV", SIGSEGV, ""},
        {"SIGABRT", SIGABRT, ""},
        {"SIGFPE", SIGFPE, ""},
        {"SIGBUS", SIGBUS, ""},
        {"Ctrl-\\", SIGQUIT, "\x1c"},
    };
    for (const Miejsce& m : MIEJSCA) {
        for (const Sygnal& s : sygnaly) {
            SCOPED_TRACE(std::string(s.nazwa) + " at: " + m.nazwa);
            FolderZKatalogiem katalog;
            Terminal t;
            ASSERT_TRUE(uruchom_na_liscie(t, katalog));
            ASSERT_TRUE(dojdz(t, m));
            ASSERT_NO_FATAL_FAILURE(zakoncz_sygnalem(t, s));
            EXPECT_EQ(t.cursor(), (Terminal::Position{1, m.rzad_po_koncu})) << t.dump();
        }
    }
}

TEST(Sygnaly, CtrlZZatrzymujeZTerminalemWZwyklymTrybieAWznowionyRysujeEkranJakByl)
{
    for (const Miejsce& m : MIEJSCA) {
        SCOPED_TRACE(m.nazwa);
        FolderZKatalogiem katalog;
        Terminal t;
        // Started by the harness itself, the program leads its own session, and the kernel
        // drops a stop for such an orphaned process group. Under a job-control shell, as at
        // a real prompt, it can stop: `read` waits while it is stopped, then `fg` continues
        // it in the foreground.
        t.start("/bin/sh", {"-c", "set -m; \"$0\"; read wznow; fg", PROGRAM}, katalog.opcje());
        ASSERT_TRUE(czeka_na_liste(t)) << t.dump();
        const pid_t program = dziecko(t.pid());
        ASSERT_GT(program, 0);
        ASSERT_TRUE(dojdz(t, m));
        const Zdjecie przed = Zdjecie::z(t);

        ASSERT_TRUE(t.send("\x1a"));
        ASSERT_TRUE(t.wait_for([&] { return stan_procesu(program) == 'T'; }))
            << "stan procesu " << stan_procesu(program) << "\n"
            << t.dump();
        EXPECT_TRUE(Terminal::same_settings(t.settings_at_start(), t.settings())) << opis_ustawien(t);

        t.mark();
        ASSERT_TRUE(t.send("\n"));
        EXPECT_TRUE(t.wait_for([&] { return od_nowa(t, przed); })) << "stan procesu " << stan_procesu(program) << "\n"
                                                                   << t.dump();
        EXPECT_NE(stan_procesu(program), 'T');

        ASSERT_NO_FATAL_FAILURE(dokoncz(t));
        ASSERT_TRUE(t.send("K"));
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_code(), 0);
        EXPECT_TRUE(Terminal::same_settings(t.settings_at_start(), t.settings())) << opis_ustawien(t);
    }
}

TEST(MaleOkno, ZmianaRozmiaruRysujeEkranOdNowaAZaMaleOknoGoZastepuje)
{
    for (const Miejsce& m : MIEJSCA) {
        SCOPED_TRACE(m.nazwa);
        FolderZKatalogiem katalog;
        Terminal t;
        ASSERT_TRUE(uruchom_na_liscie(t, katalog));
        ASSERT_TRUE(dojdz(t, m));
        const Zdjecie przed = Zdjecie::z(t);
        // Larger, back to the least, larger again: each time drawn whole, in the top-left corner.
        for (const auto& [kolumny, wiersze] : std::vector<std::pair<int, int>>{{130, 32}, {117, 27}, {120, 40}}) {
            SCOPED_TRACE(std::to_string(kolumny) + "x" + std::to_string(wiersze));
            t.mark();
            t.resize(kolumny, wiersze);
            EXPECT_TRUE(t.wait_for([&] { return od_nowa(t, przed); })) << t.dump();
            ASSERT_TRUE(t.wait_quiet());
        }
        t.resize(80, 24);
        EXPECT_TRUE(t.wait_for([&] { return t.row(1) == za_male_okno(80, 24) && tylko_pierwszy_wiersz(t); }))
            << t.dump();
        t.resize(kKolumny, kWiersze);
        EXPECT_TRUE(t.wait_for([&] { return przed.na(t); })) << t.dump();
        ASSERT_NO_FATAL_FAILURE(dokoncz(t));
    }
}

}  // namespace
