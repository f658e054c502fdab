// Drives the real program in a pseudo-terminal as a user would and prints each
// figure beside its reference: the smallest program that could do the same,
// or the least the screen could be redrawn with.
#include "pomiary.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <linux/magic.h>
#include <numeric>
#include <stdexcept>
#include <sys/statfs.h>
#include <sys/utsname.h>

namespace {

constexpr int POWTORZENIA = 11;         // timings are the median of this many
constexpr int POWTORZENIA_STARTU = 21;  // start-up is the noisiest: fork and exec
// Each start puts the 64 KiB the kernel maps around a page fault elsewhere
// (the libraries' random addresses): one peak, the C program's too, moves by
// up to 200 KiB.
constexpr int POWTORZENIA_PAMIECI = 15;

double mediana(std::vector<double> wartosci)
{
    std::sort(wartosci.begin(), wartosci.end());
    const std::size_t n = wartosci.size();
    return n % 2 == 1 ? wartosci[n / 2] : (wartosci[n / 2 - 1] + wartosci[n / 2]) / 2;
}

double suma(const std::vector<long>& zapisy)
{
    return static_cast<double>(std::accumulate(zapisy.begin(), zapisy.end(), 0L));
}

double ile(const std::vector<long>& zapisy)
{
    return static_cast<double>(zapisy.size());
}

std::string maszyna()
{
    utsname u{};
    const std::string nazwa = uname(&u) == 0 ? u.nodename : "?";
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string linia;
    while (std::getline(cpuinfo, linia)) {
        if (linia.rfind("model name", 0) == 0)
            return nazwa + ", " + linia.substr(linia.find(':') + 2);
    }
    return nazwa + ", CPU model unknown";
}

// The saves are measured in the working folder; in memory their syncs would cost nothing.
void ostrzez_o_pamieci()
{
    struct statfs opis { };
    if (statfs(".", &opis) == 0 && opis.f_type == TMPFS_MAGIC)
        std::printf("WARNING: the working folder is in memory (tmpfs): the saves' syncs cost nothing here\n");
}

std::string data()
{
    const std::time_t teraz = std::time(nullptr);
    std::tm czas{};
    localtime_r(&teraz, &czas);
    char tekst[64];
    (void)std::strftime(tekst, sizeof tekst, "%Y-%m-%d %H:%M:%S %Z", &czas);
    return tekst;
}

std::string w_ms(double wartosc)
{
    char tekst[32];
    (void)std::snprintf(tekst, sizeof tekst, "%.3f ms", wartosc);
    return tekst;
}

void sekcja(const std::string& tytul)
{
    std::printf("\n%s\n", tytul.c_str());
}

// One figure, its reference and their ratio; `cel` > 0 is the highest ratio allowed.
void pokaz_z_ilorazem(const std::string& co, double wartosc, double wzorzec, double iloraz,
                      const std::string& jednostka, const std::string& opis_wzorca, double cel)
{
    const int miejsca = jednostka == "ms" ? 3 : 0;  // times in ms, else counts
    std::printf("  %-34s %10.*f %-3s  ref %10.*f %-3s  ratio %5.2f", co.c_str(), miejsca, wartosc, jednostka.c_str(),
                miejsca, wzorzec, jednostka.c_str(), iloraz);
    if (cel > 0) {
        if (iloraz <= cel)
            std::printf("  target <= %.2f: met", cel);
        else
            std::printf("  target <= %.2f: MISSED by %.0f%%", cel, (iloraz / cel - 1) * 100);
    }
    std::printf("\n  %34s ref: %s\n", "", opis_wzorca.c_str());
}

void pokaz(const std::string& co, double wartosc, double wzorzec, const std::string& jednostka,
           const std::string& opis_wzorca, double cel = 0)
{
    pokaz_z_ilorazem(co, wartosc, wzorzec, wartosc / wzorzec, jednostka, opis_wzorca, cel);
}

const char* const W_PARACH = ", in turn; ratio: median of the rounds' ratios)";

// Times taken in turn, round after round: their medians, and as the ratio the
// median of the rounds' own ratios, which a busy moment of the shared machine
// falling on one round moves less.
void pokaz_w_parach(const std::string& co, const std::vector<double>& wartosci, const std::vector<double>& wzorce,
                    const std::string& opis_wzorca, double cel = 0)
{
    std::vector<double> ilorazy;
    for (std::size_t i = 0; i < wartosci.size() && i < wzorce.size(); ++i)
        ilorazy.push_back(wartosci[i] / wzorce[i]);
    pokaz_z_ilorazem(co, mediana(wartosci), mediana(wzorce), mediana(ilorazy), "ms", opis_wzorca, cel);
}

// The first run also warms the caches and captures the page the C programs draw.
void start(const FolderRoboczy& roboczy, std::string& ekran)
{
    start_programu(roboczy, &ekran);
    const auto plik_ekranu = roboczy.sciezka() / "pierwszy_ekran.bin";
    std::ofstream(plik_ekranu, std::ios::binary) << ekran;
    start_minimalnego(roboczy, MINIMALNY, plik_ekranu, ekran);
    start_minimalnego(roboczy, MINIMALNY_STATYCZNY, plik_ekranu, ekran);
    std::vector<double> program, dynamiczny, statyczny;
    for (int i = 0; i < POWTORZENIA_STARTU; ++i) {
        program.push_back(start_programu(roboczy));
        dynamiczny.push_back(start_minimalnego(roboczy, MINIMALNY, plik_ekranu, ekran));
        statyczny.push_back(start_minimalnego(roboczy, MINIMALNY_STATYCZNY, plik_ekranu, ekran));
    }
    sekcja("Start-up: fork to the last byte of the first page (median of " + std::to_string(POWTORZENIA_STARTU)
           + W_PARACH);
    const std::string bajty = std::to_string(ekran.size()) + " bytes";
    pokaz_w_parach("first page", program, dynamiczny,
                   "minimalny, C dynamically linked: raw mode, one write of the same " + bajty + ", one key", 1.2);
    pokaz_w_parach("first page", program, statyczny, "minimalny_statyczny, the same C program statically linked");
}

// A key within a page: only the changed cells, at most this many bytes.
constexpr double BUDZET_KLAWISZA = 64;

void ruch(const std::string& ekran, const Ruch& r)
{
    const auto bajty_ekranu = static_cast<double>(ekran.size());
    sekcja("Screen traffic: the program's write() calls to the terminal and its terminal-mode calls");
    pokaz("first page, bytes", suma(r.pierwszy_ekran.zapisy), bajty_ekranu, "B", "what the terminal received");
    pokaz("first page, write calls", ile(r.pierwszy_ekran.zapisy), 1, "", "one write", 1);
    pokaz("key within a page (N 1->2), bytes", suma(r.w_stronie.zapisy), BUDZET_KLAWISZA, "B",
          "the budget: the changed cells only", 1);
    pokaz("key within a page, write calls", ile(r.w_stronie.zapisy), 1, "", "one write", 1);
    std::printf("  %-34s %10ld      (tcgetattr, tcsetattr, ioctl)  target 0: %s\n", "key within a page, mode calls",
                r.w_stronie.tryb, r.w_stronie.tryb == 0 ? "met" : "MISSED");
    pokaz("page change (N 5->6), bytes", suma(r.zmiana_strony.zapisy), bajty_ekranu, "B",
          "the first page, drawn in full");
    pokaz("page change, write calls", ile(r.zmiana_strony.zapisy), 1, "", "one write", 1);
    std::printf("  %-34s %10ld      (tcgetattr, tcsetattr, ioctl)  target 0: %s\n", "page change, mode calls",
                r.zmiana_strony.tryb, r.zmiana_strony.tryb == 0 ? "met" : "MISSED");
}

// Returns the median of a page change, the reference of Z too.
double klawisze(const FolderRoboczy& roboczy)
{
    const CzasyKlawiszy czasy = czasy_klawiszy(roboczy, POWTORZENIA);
    const double zmiana_strony = mediana(czasy.zmiana_strony);
    sekcja("Keys: key to the last byte of its answer (median of " + std::to_string(POWTORZENIA) + ")");
    pokaz("key within a page (P/N 5<->4)", mediana(czasy.w_stronie), zmiana_strony, "ms",
          "a key that redraws the page (N/P 5<->6)");
    return zmiana_strony;
}

// The save of slot 3 as the user sees it: P to the page drawn after it, which
// comes only once every file and the folder are synced.
void zapis(const FolderRoboczy& roboczy, double zmiana_strony)
{
    const Zapisy z = zapisy(roboczy, roboczy.sciezka() / "pierwszy_ekran.bin", POWTORZENIA);
    const double bezpieczny = mediana(z.bezpieczny);
    const double po_staremu = mediana(z.po_staremu);
    sekcja("Save of slot 3 (triangle 1, three files, " + std::to_string(z.bajty_plikow)
           + " bytes): key to the last byte of its answer (median of " + std::to_string(POWTORZENIA) + W_PARACH);
    pokaz("Z to the save screen", mediana(z.do_ekranu_zapisu), zmiana_strony, "ms",
          "a key that redraws the page (N/P 5<->6)");
    pokaz_w_parach("P, files saved, page drawn", z.program, z.bezpieczny,
                   "zapis_minimalny, C: the same key and answer; each file the safe way: mkstemp, write, fsync, "
                   "close, rename, fsync of the folder");
    pokaz_w_parach("P, files saved, page drawn", z.program, z.po_staremu,
                   "zapis_minimalny, C, the old way (before): <name>.tmp written and renamed, nothing synced");
    pokaz_w_parach("the safe way itself (C)", z.bezpieczny, z.po_staremu,
                   "the old way (C): the syncs cost " + w_ms(bezpieczny - po_staremu) + " a save");
}

// The command line: the whole catalogue as CSV, and a save of three files.
void wiersz_polecen(const FolderRoboczy& roboczy)
{
    const Polecenia p = polecenia(roboczy, POWTORZENIA_STARTU);
    sekcja("Command line: fork to the end, output read from a pipe (median of " + std::to_string(POWTORZENIA_STARTU)
           + W_PARACH);
    const std::string bajty = std::to_string(p.bajty_listy) + " bytes";
    pokaz_w_parach("lista --format csv (973 rows)", p.lista, p.lista_c,
                   "polecenie_minimalne, C dynamically linked: reads the 3 catalogue files, writes the same " + bajty);
    pokaz_w_parach("lista --format csv (973 rows)", p.lista, p.lista_c_statyczny,
                   "polecenie_minimalne_statyczne, the same C program statically linked");
    pokaz_w_parach("zapisz 57 --podstawy 4,4,6", p.zapis, p.zapis_c,
                   "polecenie_minimalne, C: the same reads, the 3 files saved the safe way, the same names printed");
    pokaz_w_parach("zapisz 57 --podstawy 4,4,6", p.zapis, p.zapis_c_po_staremu,
                   "polecenie_minimalne, C, the files saved the old way (before): nothing synced");
}

void pamiec(const FolderRoboczy& roboczy)
{
    const auto plik_ekranu = roboczy.sciezka() / "pierwszy_ekran.bin";
    std::vector<double> sesja, pusty, minimalny;
    for (int i = 0; i < POWTORZENIA_PAMIECI; ++i) {
        sesja.push_back(static_cast<double>(pamiec_sesji(roboczy)));
        pusty.push_back(static_cast<double>(pamiec_pustego(roboczy, PUSTY)));
        minimalny.push_back(static_cast<double>(pamiec_minimalnego(roboczy, plik_ekranu)));
    }
    sekcja("Memory: peak resident set, ru_maxrss (median of " + std::to_string(POWTORZENIA_PAMIECI) + ")");
    pokaz("browsing and export session", mediana(sesja), mediana(minimalny), "KiB",
          "minimalny, the C program (dynamically linked) drawing the first page and reading a key", 1.5);
    pokaz("browsing and export session", mediana(sesja), mediana(pusty), "KiB",
          "pusty, a C++ program with the shared C++ library's standard streams that only starts and ends");
}

}  // namespace

int main()
{
    std::printf("trojkaty in a 117x27 pseudo-terminal, LANG=C.UTF-8\nmachine: %s\ndate: %s\n", maszyna().c_str(),
                data().c_str());
    ostrzez_o_pamieci();
    try {
        const FolderRoboczy roboczy;
        std::string ekran;
        start(roboczy, ekran);
        ruch(ekran, ruch_ekranu(roboczy));
        zapis(roboczy, klawisze(roboczy));
        wiersz_polecen(roboczy);
        pamiec(roboczy);
    } catch (const std::exception& e) {
        (void)std::fflush(stdout);
        (void)std::fprintf(stderr, "sesja: %s\n", e.what());
        return 1;
    }
    return 0;
}
