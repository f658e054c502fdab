// What stands under a save's name, through the real program: a device, a
// pipe, a socket or a folder is named and left as it is; a file the user may
// not write is refused as `> plik` would refuse it; a writable file is
// replaced by a new one (a hard link keeps the old content). A save whose
// list of names cannot be printed to a closed output still succeeded.
#include "wspolne.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wspolne::Przebieg;

class CelZapisu : public wspolne::FolderTymczasowy {
protected:
    void SetUp() override { skopiuj_katalog(); }

    // The program run in the test's folder; as an ordinary user where the test runs as root.
    Przebieg uruchom(std::vector<std::string> argumenty, bool jako_uzytkownik = false) const
    {
        argumenty.insert(argumenty.begin(), PROGRAM);
        if (jako_uzytkownik && ::geteuid() == 0)
            argumenty.insert(argumenty.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        return wspolne::wykonaj(argumenty, folder());
    }
};

// Each command's save and the name it writes.
struct Zapis {
    std::vector<std::string> argumenty;
    std::string plik;
    bool rozszerzenie;
};

const Zapis ZAPISY[] = {
    {{"zapisz", "1", "2"}, "trojkat_1_2.zir", false},
    {{"rysuj", "1", "2"}, "trojkat_1_2.svg", true},
    {{"arkusz", "-o", "arkusz.pdf", "--klucz-w-arkuszu"}, "arkusz.pdf", true},
};

bool jest_rozszerzenie()
{
    return fs::exists(fs::path(PROGRAM).parent_path() / "trojkaty-rysunki");
}

void zrob_gniazdo(const fs::path& sciezka)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    ASSERT_LT(sciezka.string().size(), sizeof adres.sun_path);
    std::strcpy(adres.sun_path, sciezka.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres), 0) << std::strerror(errno);
    ::close(fd);
}

struct stat opis(const fs::path& sciezka)
{
    struct stat wynik { };
    EXPECT_EQ(::lstat(sciezka.c_str(), &wynik), 0) << sciezka;
    return wynik;
}

TEST_F(CelZapisu, CoNieJestZwyklymPlikiemZostajeNazwaneINietkniete)
{
    const struct {
        const char* opis;
        std::function<void(const fs::path&)> zrob;
        const char* powod;
    } rodzaje[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, "to jest potok"},
        {"a device",
         [](const fs::path& p) {
             if (::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 GTEST_SKIP() << "mknod needs root";
         },
         "to jest urzadzenie"},
        {"a socket", [](const fs::path& p) { zrob_gniazdo(p); }, "to jest gniazdo"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "istnieje katalog o tej nazwie"},
        {"a link to a pipe",
         [this](const fs::path& p) {
             ASSERT_EQ(::mkfifo((folder() / "potok").c_str(), 0666), 0);
             fs::create_symlink("potok", p);
         },
         "to jest potok"},
        {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "to jest urzadzenie"},
    };
    for (const Zapis& z : ZAPISY) {
        if (z.rozszerzenie && !jest_rozszerzenie())
            continue;
        for (const auto& r : rodzaje) {
            SCOPED_TRACE(z.argumenty[0] + std::string(", ") + r.opis);
            const fs::path cel = folder() / z.plik;
            r.zrob(cel);
            if (testing::Test::IsSkipped())
                return;
            const struct stat przed = opis(cel);

            const Przebieg w = uruchom(z.argumenty);

            EXPECT_EQ(w.kod, 1);
            EXPECT_EQ(w.bledy, "Nie zapisano pliku " + z.plik + ": " + r.powod + "\n");
            const struct stat po = opis(cel);
            EXPECT_EQ(po.st_ino, przed.st_ino);
            EXPECT_EQ(po.st_mode, przed.st_mode);
            EXPECT_EQ(wpisy().count(z.plik), 1u);
            fs::remove(cel);
            fs::remove(folder() / "potok");
            EXPECT_EQ(wpisy(), (std::set<std::string>{"Dane"}));
        }
    }
}

// A file without write permission is refused and kept; a file the user may
// write is replaced, and a second (hard) name keeps the old content.
TEST_F(CelZapisu, PlikBezPrawaZapisuOdmowionyZapisywalnyZastapiony)
{
    if (::geteuid() == 0 && wspolne::uruchom("command -v setpriv >/dev/null").second != 0)
        GTEST_SKIP() << "setpriv missing: cannot run as an ordinary user";
    fs::permissions(folder(), fs::perms::all);
    // A build inside a folder only root may enter hides the extensions'
    // program from an ordinary user: its commands are then left out here.
    const bool rozszerzenie_dla_uzytkownika = jest_rozszerzenie() && uruchom({"rysuj", "--help"}, true).kod == 0;
    for (const Zapis& z : ZAPISY) {
        if (z.rozszerzenie && !rozszerzenie_dla_uzytkownika)
            continue;
        SCOPED_TRACE(z.argumenty[0]);
        const fs::path cel = folder() / z.plik;
        const struct {
            const char* opis;
            fs::perms prawa;
            bool zapisany;
        } przypadki[] = {
            {"0444", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
            {"someone else's 0644",
             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, false},
            {"0666",
             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write
                 | fs::perms::others_read | fs::perms::others_write,
             true},
        };
        for (const auto& p : przypadki) {
            SCOPED_TRACE(p.opis);
            if (::geteuid() != 0 && std::string(p.opis) == "someone else's 0644")
                continue;  // only root can make a file someone else's
            wspolne::zapisz(cel, "stara tresc\n");
            fs::create_hard_link(cel, folder() / "druga_nazwa");
            fs::permissions(cel, p.prawa);

            const Przebieg w = uruchom(z.argumenty, true);

            EXPECT_EQ(wspolne::czytaj(folder() / "druga_nazwa"), "stara tresc\n");
            if (p.zapisany) {
                EXPECT_EQ(w.kod, 0) << w.bledy;
                EXPECT_NE(wspolne::czytaj(cel), "stara tresc\n");
            } else {
                EXPECT_EQ(w.kod, 1);
                EXPECT_EQ(w.bledy, "Nie zapisano pliku " + z.plik + ": brak uprawnien do zapisu tego pliku\n");
                EXPECT_EQ(wspolne::czytaj(cel), "stara tresc\n");
                EXPECT_EQ(fs::status(cel).permissions() & fs::perms::mask, p.prawa);
            }
            fs::remove(cel);
            fs::remove(folder() / "druga_nazwa");
            EXPECT_EQ(wpisy(), (std::set<std::string>{"Dane"}));
        }
    }
}

// `trojkaty arkusz -o a.pdf >&-`: the file is written and that is success, the
// names printed are lost; a full output is still a failure (the files stay).
TEST_F(CelZapisu, ZamknieteWyjscieGubiTylkoNazwyZapisanychPlikow)
{
    for (const Zapis& z : ZAPISY) {
        if (z.rozszerzenie && !jest_rozszerzenie())
            continue;
        for (const wspolne::Wyjscie wyjscie : {wspolne::Wyjscie::zamkniete, wspolne::Wyjscie::pelne}) {
            const bool zamkniete = wyjscie == wspolne::Wyjscie::zamkniete;
            SCOPED_TRACE(z.argumenty[0] + (zamkniete ? ", closed output" : ", full output"));
            std::vector<std::string> argv = z.argumenty;
            argv.insert(argv.begin(), PROGRAM);
            const Przebieg w = wspolne::wykonaj(argv, folder(), "", wyjscie);
            if (zamkniete) {
                EXPECT_EQ(w.kod, 0);
                EXPECT_EQ(w.bledy, "");
            } else {
                EXPECT_EQ(w.kod, 1);
                EXPECT_EQ(w.bledy.rfind("Nie mozna wypisac wyniku: ", 0), 0u) << w.bledy;
            }
            EXPECT_GT(fs::file_size(folder() / z.plik), 0u);
            fs::remove(folder() / z.plik);
        }
    }
}

}  // namespace
