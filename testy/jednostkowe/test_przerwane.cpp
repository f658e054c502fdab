// Runs cut short from outside: a file-size limit, standard descriptors closed
// at start, and a signal at each step of a save, held there by a preloaded
// library (testy/wspolne/wolny_zapis.cpp) that slows the step down.
#include "wspolne.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Wynik {
    int status = 0;
    bool zawieszony = false;  // still running after the time it was given: killed
    std::string bledy;
};

// The program in `folder`, its errors caught; `w_dziecku` runs in the child
// just before exec (a limit, descriptors closed). Given up on after 10 s.
// `po_starcie` runs in the parent while the program runs.
Wynik uruchom(const std::vector<std::string>& argumenty, const fs::path& folder, const std::function<void()>& w_dziecku,
              const std::function<void(pid_t)>& po_starcie = {})
{
    const wspolne::Folder zapisy;
    const fs::path plik_bledow = zapisy.sciezka() / "bledy";
    const fs::path plik_wyjscia = zapisy.sciezka() / "wyjscie";
    std::vector<std::string> slowa{PROGRAM};
    slowa.insert(slowa.end(), argumenty.begin(), argumenty.end());
    std::vector<char*> argv;
    for (std::string& s : slowa)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int we = open("/dev/null", O_RDONLY);
        const int wy = open(plik_wyjscia.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int bl = open(plik_bledow.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (we < 0 || wy < 0 || bl < 0 || chdir(folder.c_str()) != 0 || dup2(we, 0) < 0 || dup2(wy, 1) < 0
            || dup2(bl, 2) < 0)
            _exit(126);
        for (const int fd : {we, wy, bl})
            close(fd);
        w_dziecku();
        execv(argv[0], argv.data());
        _exit(127);
    }
    Wynik wynik;
    if (pid < 0)
        return wynik;
    if (po_starcie)
        po_starcie(pid);
    for (int i = 0; i < 1000 && waitpid(pid, &wynik.status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(10ms);
    if (waitpid(pid, &wynik.status, WNOHANG) == 0) {
        wynik.zawieszony = true;
        kill(pid, SIGKILL);
        waitpid(pid, &wynik.status, 0);
    }
    wynik.bledy = wspolne::czytaj(plik_bledow);
    return wynik;
}

std::string opis(const Wynik& w)
{
    if (w.zawieszony)
        return "still running after 10 s";
    if (WIFSIGNALED(w.status))
        return "ended by signal " + std::to_string(WTERMSIG(w.status)) + ", errors: " + w.bledy;
    return "exit " + std::to_string(WEXITSTATUS(w.status)) + ", errors: " + w.bledy;
}

bool wyszedl(const Wynik& w, int kod)
{
    return !w.zawieszony && WIFEXITED(w.status) && WEXITSTATUS(w.status) == kod;
}

class Przerwane : public wspolne::FolderTymczasowy {
protected:
    Przerwane() { skopiuj_katalog(); }

    std::set<std::string> pliki() const
    {
        std::set<std::string> nazwy = wpisy();
        nazwy.erase("Dane");
        return nazwy;
    }
};

struct Limit {
    const char* opis;
    std::vector<std::string> argumenty;
    rlim_t bajty;
    bool wyjscie_do_pliku;  // standard output into out.txt in the folder, under the limit
    const char* powod;
};

// The limit fails the write, which is reported in one line; the signal it
// would send does not end the program, nor leave a temporary file.
TEST_F(Przerwane, LimitRozmiaruPlikuJestZglaszanyJednymWierszem)
{
    const Limit przypadki[] = {
        {"zapisz with bases",
         {"zapisz", "57", "--podstawy", "4,4,6"},
         1024,
         false,
         "Nie zapisano pliku trojkat_57_trapez.zir: przekroczony dozwolony rozmiar pliku\n"},
        {"zapisz two triangles",
         {"zapisz", "57", "312"},
         1024,
         false,
         "Nie zapisano pliku trojkat_57_312.zir: przekroczony dozwolony rozmiar pliku\n"},
        {"rysuj",
         {"rysuj", "57", "312"},
         1024,
         false,
         "Nie zapisano pliku trojkat_57_312.svg: przekroczony dozwolony rozmiar pliku\n"},
        {"lista > out.txt", {"lista"}, 2048, true, "Nie mozna wypisac wyniku: przekroczony dozwolony rozmiar pliku\n"},
    };
    const bool z_rozszerzeniami = fs::exists(fs::path(PROGRAM).parent_path() / "trojkaty-rysunki");
    for (const Limit& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.argumenty[0] == "rysuj" && !z_rozszerzeniami)
            continue;  // built without cairo and pango: rysuj is not there to be limited
        for (const std::string& nazwa : pliki())
            fs::remove(folder() / nazwa);
        const fs::path wyjscie = folder() / "out.txt";
        const Wynik w = uruchom(p.argumenty, folder(), [&] {
            if (p.wyjscie_do_pliku) {
                const int fd = open(wyjscie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0 || dup2(fd, 1) < 0)
                    _exit(126);
            }
            const rlimit limit{p.bajty, p.bajty};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(126);
        });
        EXPECT_TRUE(wyszedl(w, 1)) << opis(w);
        EXPECT_EQ(w.bledy, p.powod);
        const std::set<std::string> zostaly = pliki();
        for (const std::string& nazwa : zostaly)
            EXPECT_EQ(nazwa.find(".tmp"), std::string::npos) << nazwa;
    }
}

struct Zamkniete {
    const char* opis;
    std::vector<int> deskryptory;
    std::vector<std::string> argumenty;
    int kod;
};

// As with /dev/null there: the browser ends at once on its input's end, and
// no pipe or file of the program's own takes a standard descriptor's number.
TEST_F(Przerwane, ZamknietyStandardowyDeskryptorJakDevNull)
{
    const Zamkniete przypadki[] = {
        {"browser <&-", {0}, {}, 0},
        {"browser <&- >&-", {0, 1}, {}, 0},
        {"browser 2>&-", {2}, {}, 0},
        {"browser <&- >&- 2>&-", {0, 1, 2}, {}, 0},
        {"zapisz <&-", {0}, {"zapisz", "57", "312"}, 0},
        // A closed output only loses the names of the files written: success.
        {"zapisz >&-", {1}, {"zapisz", "57", "312"}, 0},
        {"zapisz <&- >&- 2>&-", {0, 1, 2}, {"zapisz", "57", "312"}, 0},
    };
    for (const Zamkniete& p : przypadki) {
        SCOPED_TRACE(p.opis);
        for (const std::string& nazwa : pliki())
            fs::remove(folder() / nazwa);
        const Wynik w = uruchom(p.argumenty, folder(), [&] {
            for (const int fd : p.deskryptory)
                close(fd);
        });
        EXPECT_TRUE(wyszedl(w, p.kod)) << opis(w);
        if (!p.argumenty.empty()) {
            EXPECT_EQ(pliki(), std::set<std::string>{"trojkat_57_312.zir"});
            EXPECT_EQ(wspolne::sprawdz_xml(folder() / "trojkat_57_312.zir"), "");
        }
    }
}

// The save's steps held or failed by the preloaded library: `srodowisko` its
// WOLNY_* settings (WOLNY_KTORY, WOLNY_BLAD), `zignorowany` a signal the
// caller ignores, as nohup does.
void wolny_zapis(const std::vector<std::pair<std::string, std::string>>& srodowisko, int zignorowany = 0)
{
    setenv("LD_PRELOAD", WOLNY_ZAPIS, 1);
    // Sanitizer builds: their runtime need not come first.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
    for (const auto& [nazwa, wartosc] : srodowisko)
        setenv(nazwa.c_str(), wartosc.c_str(), 1);
    if (zignorowany != 0)
        (void)std::signal(zignorowany, SIG_IGN);
}

// `argumenty` (zapisz 57 312 unless given) held at `krok` of the `ktory`-th
// temporary file until `sygnal` comes.
Wynik zapis_przerwany(const fs::path& folder, const std::string& krok, int sygnal, bool zignorowany = false,
                      const std::vector<std::string>& argumenty = {"zapisz", "57", "312"}, int ktory = 1)
{
    const fs::path znak = folder.parent_path() / (folder.filename().string() + ".wstrzymany");
    fs::remove(znak);
    return uruchom(
        argumenty, folder,
        [&] {
            wolny_zapis({{"WOLNY_KROK", krok}, {"WOLNY_ZGLOS", znak.string()}, {"WOLNY_KTORY", std::to_string(ktory)}},
                        zignorowany ? sygnal : 0);
        },
        [&](pid_t pid) {
            for (int i = 0; i < 500 && !fs::exists(znak); ++i)
                std::this_thread::sleep_for(10ms);
            kill(pid, sygnal);
            fs::remove(znak);
        });
}

// At every step of a save: the temporary file goes with the program, the
// target is the old file before the rename and the new one whole after it
// (a rename under way is finished first: the signal waits for it).
TEST_F(Przerwane, SygnalWKazdymKrokuZapisuNieZostawiaPlikuTymczasowego)
{
    const fs::path wzor = folder() / "wzor";
    fs::create_directory(wzor);
    fs::copy(folder() / "Dane", wzor / "Dane", fs::copy_options::recursive);
    ASSERT_TRUE(wyszedl(uruchom({"zapisz", "57", "312"}, wzor, [] {}), 0));
    const std::string nowa = wspolne::czytaj(wzor / "trojkat_57_312.zir");
    fs::remove_all(wzor);
    const std::string stara = "<CaR version=\"12.0\">\nstary\n</CaR>\n";

    const struct {
        const char* krok;
        bool po_zmianie_nazwy;
    } kroki[] = {{"open", false},  {"fchmod", false}, {"write", false},   {"fsync", false},
                 {"close", false}, {"rename", true},  {"po_rename", true}};
    for (const int sygnal : {SIGTERM, SIGHUP, SIGINT}) {
        for (const auto& k : kroki) {
            SCOPED_TRACE(std::string(k.krok) + ", signal " + std::to_string(sygnal));
            wspolne::zapisz(folder() / "trojkat_57_312.zir", stara);
            const Wynik w = zapis_przerwany(folder(), k.krok, sygnal);
            EXPECT_TRUE(!w.zawieszony && WIFSIGNALED(w.status) && WTERMSIG(w.status) == sygnal) << opis(w);
            EXPECT_EQ(pliki(), std::set<std::string>{"trojkat_57_312.zir"});
            EXPECT_EQ(wspolne::czytaj(folder() / "trojkat_57_312.zir"), k.po_zmianie_nazwy ? nowa : stara);
        }
    }
}

// A signal the caller ignored stays ignored while a save is under way, also
// now that the command line's handlers go in only before the temporary file.
TEST_F(Przerwane, ZignorowanySygnalNiePrzerywaZapisu)
{
    for (const int sygnal : {SIGHUP, SIGTERM}) {
        for (const char* krok : {"write", "rename"}) {
            SCOPED_TRACE(std::string(krok) + ", signal " + std::to_string(sygnal));
            fs::remove(folder() / "trojkat_57_312.zir");
            const Wynik w = zapis_przerwany(folder(), krok, sygnal, true);
            EXPECT_TRUE(wyszedl(w, 0)) << opis(w);
            EXPECT_EQ(pliki(), std::set<std::string>{"trojkat_57_312.zir"});
            EXPECT_EQ(wspolne::sprawdz_xml(folder() / "trojkat_57_312.zir"), "");
        }
    }
}

// arkusz with --klucz over an old sheet and an old key: the two files are
// one save. `nowe` holds what the same command writes when nothing stops it.
class PrzerwanyArkusz : public Przerwane {
protected:
    void SetUp() override
    {
        if (!fs::exists(fs::path(PROGRAM).parent_path() / "trojkaty-rysunki"))
            GTEST_SKIP() << "built without cairo and pango";
        const fs::path wzor = folder() / "wzor";
        fs::create_directory(wzor);
        fs::copy(folder() / "Dane", wzor / "Dane", fs::copy_options::recursive);
        ASSERT_TRUE(wyszedl(uruchom(ARKUSZ, wzor, [] {}), 0));
        nowe = {wspolne::czytaj(wzor / "arkusz.pdf"), wspolne::czytaj(wzor / "klucz.pdf")};
        fs::remove_all(wzor);
    }

    void stare_pliki() const
    {
        wspolne::zapisz(folder() / "arkusz.pdf", STARE[0]);
        wspolne::zapisz(folder() / "klucz.pdf", STARE[1]);
    }

    std::vector<std::string> teraz() const
    {
        return {wspolne::czytaj(folder() / "arkusz.pdf"), wspolne::czytaj(folder() / "klucz.pdf")};
    }

    const std::vector<std::string> ARKUSZ = {"arkusz", "--klucz", "klucz.pdf"};
    const std::vector<std::string> STARE = {"stary arkusz\n", "stary klucz\n"};
    std::vector<std::string> nowe;
};

// A signal at any step of either file's save, the key's above all: both files
// old until the renames, both new from them on (they are one moment).
TEST_F(PrzerwanyArkusz, SygnalZostawiaObaStareAlboObaNowe)
{
    const struct {
        const char* krok;
        bool po_zmianie_nazwy;
    } kroki[] = {{"open", false},  {"fchmod", false}, {"write", false},   {"fsync", false},
                 {"close", false}, {"rename", true},  {"po_rename", true}};
    for (const int ktory : {1, 2}) {
        for (const auto& k : kroki) {
            SCOPED_TRACE(std::string(k.krok) + " of temporary file " + std::to_string(ktory));
            stare_pliki();
            const Wynik w = zapis_przerwany(folder(), k.krok, SIGTERM, false, ARKUSZ, ktory);
            EXPECT_TRUE(!w.zawieszony && WIFSIGNALED(w.status) && WTERMSIG(w.status) == SIGTERM) << opis(w);
            EXPECT_EQ(pliki(), (std::set<std::string>{"arkusz.pdf", "klucz.pdf"}));
            EXPECT_TRUE(teraz() == (k.po_zmianie_nazwy ? nowe : STARE));
        }
    }
}

// The key cannot be written at some step (a disk that fills, a rename
// refused): the command fails with the key's line, and the sheet and the key
// are as they were before it, present or not.
TEST_F(PrzerwanyArkusz, BladKluczaZostawiaStareArkuszIKlucz)
{
    const struct {
        const char* krok;
        int blad;
        const char* powod;
    } kroki[] = {
        {"open", ENOSPC, "brak miejsca na dysku"},
        {"write", ENOSPC, "brak miejsca na dysku"},
        {"write", EFBIG, "przekroczony dozwolony rozmiar pliku"},
        {"fsync", EIO, "blad urzadzenia (wejscia/wyjscia)"},
        {"close", EDQUOT, "brak miejsca na dysku"},
        {"rename", EIO, "blad urzadzenia (wejscia/wyjscia)"},
    };
    for (const bool byly_stare : {true, false}) {
        for (const auto& k : kroki) {
            SCOPED_TRACE(std::string(k.krok) + (byly_stare ? ", over old files" : ", no old files"));
            for (const std::string& nazwa : pliki())
                fs::remove(folder() / nazwa);
            if (byly_stare)
                stare_pliki();
            const Wynik w = uruchom(ARKUSZ, folder(), [&] {
                wolny_zapis({{"WOLNY_KROK", k.krok}, {"WOLNY_BLAD", std::to_string(k.blad)}, {"WOLNY_KTORY", "2"}});
            });
            EXPECT_TRUE(wyszedl(w, 1)) << opis(w);
            EXPECT_EQ(w.bledy, std::string("Nie zapisano pliku klucz.pdf: ") + k.powod + "\n");
            if (byly_stare) {
                EXPECT_EQ(pliki(), (std::set<std::string>{"arkusz.pdf", "klucz.pdf"}));
                EXPECT_TRUE(teraz() == STARE);
            } else {
                EXPECT_EQ(pliki(), std::set<std::string>{});
            }
        }
    }
}

}  // namespace
