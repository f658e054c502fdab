// The platform's file functions: a bounded read that refuses anything but a
// regular file, and a save that never touches a name it did not create, keeps
// the permission bits it replaces and puts the data on disk before the rename.
#include "pliki/platforma.h"
#include "pliki/pliki.h"

#include "wspolne.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wspolne::czytaj;
using wspolne::FolderTymczasowy;
using wspolne::zapisz;

const char* const NIE_ZWYKLY = "nie mozna odczytac pliku (to nie jest zwykly plik)";

// The reason in the line of a read's or a save's Blad ("" when it worked),
// after the start the line must have.
std::string powod_z_linii(const Blad& b, const std::string& poczatek)
{
    if (b.kod == 0)
        return "";
    EXPECT_EQ(b.kod, KOD_PLIKU);
    EXPECT_EQ(b.komunikat.rfind(poczatek, 0), 0u) << b.komunikat;
    return b.komunikat.substr(std::min(poczatek.size(), b.komunikat.size()));
}

std::string powod_odczytu(const std::string& sciezka, std::size_t limit, std::string& tresc)
{
    return powod_z_linii(wspolne::rzucony([&] { czytaj_plik(sciezka, limit, tresc); }),
                         "Blad w pliku " + sciezka + ": ");
}

std::string powod_zapisu_pliku(const std::string& sciezka, const std::string& tresc)
{
    return powod_z_linii(wspolne::rzucony([&] { zapisz_plik(sciezka, tresc); }),
                         "Nie zapisano pliku " + sciezka + ": ");
}

mode_t tryb(const fs::path& plik)
{
    struct stat opis { };
    EXPECT_EQ(::lstat(plik.c_str(), &opis), 0) << plik;
    return opis.st_mode & 07777;
}

// ---------------------------------------------------------------------------
// czytaj_plik

class CzytajPlik : public FolderTymczasowy { };

TEST_F(CzytajPlik, TylkoZwyklyPlikDoLimitu)
{
    zapisz(folder() / "16", std::string(16, '7'));
    zapisz(folder() / "17", std::string(17, '7'));
    zapisz(folder() / "pusty", "");
    fs::create_directory(folder() / "folder");
    ASSERT_EQ(mkfifo((folder() / "potok").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder() / "zera");
    fs::create_symlink(folder() / "16", folder() / "link_do_pliku");
    fs::create_symlink("petla", folder() / "petla");
    const struct {
        fs::path sciezka;
        const char* powod;
        std::size_t dlugosc;
    } przypadki[] = {
        {folder() / "16", "", 16},
        {folder() / "link_do_pliku", "", 16},
        {folder() / "pusty", "", 0},
        {folder() / "17", "plik jest za duzy (wiecej niz 16 bajtow)", 0},
        {folder() / "potok", NIE_ZWYKLY, 0},  // no writer: an open without O_NONBLOCK would hang here
        {folder() / "zera", NIE_ZWYKLY, 0},
        {"/dev/zero", NIE_ZWYKLY, 0},
        {"/dev/null", NIE_ZWYKLY, 0},
        {folder() / "folder", "nie mozna odczytac pliku (to jest katalog)", 0},
        {folder() / "nie_ma", "nie mozna otworzyc pliku (brak pliku lub brak dostepu)", 0},
        // Other reasons are named in words, never as a number.
        {folder() / "petla" / "plik", "nie mozna otworzyc pliku (za duzo dowiazan symbolicznych w sciezce)", 0},
        {folder() / std::string(256, 'n'), "nie mozna otworzyc pliku (za dluga nazwa pliku lub sciezki)", 0},
        {folder() / "16" / "plik", "nie mozna otworzyc pliku (nie ma takiego katalogu)", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.sciezka);
        std::string tresc = "poprzednia";
        EXPECT_EQ(powod_odczytu(p.sciezka.string(), 16, tresc), p.powod);
        if (p.powod[0] == '\0')
            EXPECT_EQ(tresc, std::string(p.dlugosc, '7'));
        else
            EXPECT_EQ(tresc, "poprzednia");  // nothing half-read is handed back
    }
}

// ---------------------------------------------------------------------------
// zapisz_plik

class ZapiszPlik : public FolderTymczasowy {
protected:
    fs::path cel() const { return folder() / "trojkat_1_2.zir"; }
};

// What stands at a name beside the target, and how to tell it was left alone.
struct Obcy {
    const char* opis;
    void (*postaw)(const fs::path& nazwa, const fs::path& cudzy);
};

const Obcy OBCY[] = {
    {"a link to the user's file elsewhere", [](const fs::path& n, const fs::path& c) { fs::create_symlink(c, n); }},
    {"a dangling link", [](const fs::path& n, const fs::path& c) { fs::create_symlink(c.string() + ".nie_ma", n); }},
    {"the user's own file", [](const fs::path& n, const fs::path&) { zapisz(n, "moje notatki\n"); }},
    {"an empty folder", [](const fs::path& n, const fs::path&) { fs::create_directory(n); }},
    {"a folder with a file", [](const fs::path& n, const fs::path&) {
         fs::create_directory(n);
         zapisz(n / "w_srodku", "x");
     }}};

// The old fixed temporary name and names a save might be expected to use.
const char* const NAZWY_OBOK[] = {
    "trojkat_1_2.zir.tmp", ".trojkat_1_2.zir.tmp",   "trojkat_1_2.zir~",
    "trojkat_1_2.zir.new", "trojkat_1_2.zir.XXXXXX", "trojkat_1_2.zir.tmp.0",
};

// Everything below a folder: each name with its kind, link target and content.
std::map<std::string, std::string> stan(const fs::path& folder)
{
    std::map<std::string, std::string> opis;
    for (auto i = fs::recursive_directory_iterator(folder); i != fs::recursive_directory_iterator(); ++i) {
        const fs::path& p = i->path();
        std::string o;
        if (i->is_symlink())
            o = "link " + fs::read_symlink(p).string();
        else if (i->is_directory())
            o = "folder";
        else
            o = "file " + czytaj(p);
        opis[fs::relative(p, folder).string()] = o + " mode " + std::to_string(tryb(p));
    }
    return opis;
}

// A link, a user file or a folder at any likely temporary name is never
// opened, followed, truncated or removed, over several saves, with and
// without an older file to replace.
TEST_F(ZapiszPlik, NazwyObokCeluZostajaNietkniete)
{
    for (const Obcy& obcy : OBCY) {
        for (const char* nazwa : NAZWY_OBOK) {
            SCOPED_TRACE(std::string(obcy.opis) + " at " + nazwa);
            fs::remove_all(folder() / "obok");
            fs::remove_all(folder() / "gdzie_indziej");
            fs::create_directories(folder() / "obok");
            fs::create_directories(folder() / "gdzie_indziej");
            const fs::path cudzy = folder() / "gdzie_indziej" / "plik_uzytkownika";
            zapisz(cudzy, "cudze dane\n");
            obcy.postaw(folder() / "obok" / nazwa, cudzy);
            const auto przed = stan(folder());

            for (int zapis = 0; zapis < 3; ++zapis) {
                const std::string tresc = "zapis " + std::to_string(zapis) + "\n";
                ASSERT_EQ(powod_zapisu_pliku((folder() / "obok" / "trojkat_1_2.zir").string(), tresc), "");
                EXPECT_EQ(czytaj(folder() / "obok" / "trojkat_1_2.zir"), tresc);
            }

            auto po = stan(folder());
            EXPECT_EQ(po.erase("obok/trojkat_1_2.zir"), 1u);
            EXPECT_EQ(po, przed);
        }
    }
}

// A link standing at the target's own name is replaced by the new file; the
// file it pointed to is not written through it.
TEST_F(ZapiszPlik, LinkPodNazwaCeluNieJestSledzony)
{
    const fs::path cudzy = folder() / "plik_uzytkownika";
    zapisz(cudzy, "cudze dane\n");
    fs::create_symlink(cudzy, cel());

    ASSERT_EQ(powod_zapisu_pliku(cel().string(), "nowa tresc\n"), "");

    EXPECT_FALSE(fs::is_symlink(cel()));
    EXPECT_EQ(czytaj(cel()), "nowa tresc\n");
    EXPECT_EQ(czytaj(cudzy), "cudze dane\n");
}

TEST_F(ZapiszPlik, ZastepowanyPlikZachowujeBityUprawnien)
{
    for (const mode_t stary : {0640, 0600, 0604, 0755, 0444, 0666}) {
        SCOPED_TRACE(std::to_string(stary));
        if ((stary & 0200) == 0 && ::geteuid() != 0)
            continue;  // refused: only root may replace a file without write permission
        zapisz(cel(), "stara tresc\n");
        fs::permissions(cel(), static_cast<fs::perms>(stary));

        ASSERT_EQ(powod_zapisu_pliku(cel().string(), "nowa tresc\n"), "");

        EXPECT_EQ(tryb(cel()), stary);
        EXPECT_EQ(czytaj(cel()), "nowa tresc\n");
        fs::remove(cel());
    }
}

TEST_F(ZapiszPlik, NowyPlikDostajeTrybPodUmaska)
{
    const struct {
        mode_t umaska;
        mode_t tryb;
    } przypadki[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}, {0277, 0400}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.umaska));
        const mode_t poprzednia = ::umask(p.umaska);
        const std::string powod = powod_zapisu_pliku(cel().string(), "tresc\n");
        ::umask(poprzednia);
        ASSERT_EQ(powod, "");
        EXPECT_EQ(tryb(cel()), p.tryb);
        fs::remove(cel());
    }
}

TEST_F(ZapiszPlik, BledyNazywajaPowodINieZostawiajaNic)
{
    fs::create_directory(cel());
    zapisz(folder() / "plik", "");
    fs::create_symlink("petla", folder() / "petla");
    const struct {
        fs::path sciezka;
        const char* powod;
    } przypadki[] = {
        {cel(), "istnieje katalog o tej nazwie"},
        {folder() / "nie_ma" / "plik.zir", "nie ma takiego katalogu"},
        {folder() / "plik" / "plik.zir", "nie ma takiego katalogu"},
        {folder() / std::string(256, 'n'), "za dluga nazwa pliku lub sciezki"},
        {folder() / "petla" / "plik.zir", "za duzo dowiazan symbolicznych w sciezce"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(powod_zapisu_pliku(p.sciezka.string(), "x"), p.powod) << p.sciezka;
    EXPECT_EQ(wpisy(), (std::set<std::string>{"trojkat_1_2.zir", "plik", "petla"}));
    EXPECT_TRUE(fs::is_empty(cel()));
}

// The suffix of the temporary name never makes a save fail: a name or a path
// at the system's limit is saved, through a temporary name cut to fit.
TEST_F(ZapiszPlik, NazwaNaGranicySystemuJestZapisywana)
{
    const std::string najdluzsza(255, 'n');
    // Folders down to where a name of 150 to 250 bytes makes a path of 4095 (PATH_MAX less its NUL).
    fs::path gleboki = folder();
    for (std::size_t reszta = 4094 - gleboki.string().size(); reszta > 250; reszta = 4094 - gleboki.string().size())
        gleboki /= std::string(std::min<std::size_t>(200, reszta - 151), 'f');
    fs::create_directories(gleboki);
    const fs::path przypadki[] = {
        folder() / najdluzsza,
        gleboki / std::string(4094 - gleboki.string().size(), 'g'),
    };
    for (const fs::path& sciezka : przypadki) {
        SCOPED_TRACE(sciezka.string().size());
        ASSERT_EQ(powod_zapisu_pliku(sciezka.string(), "tresc\n"), "");
        EXPECT_EQ(czytaj(sciezka), "tresc\n");
        for (const auto& wpis : fs::directory_iterator(sciezka.parent_path()))
            EXPECT_NE(wpis.path().extension(), ".tmp") << "a temporary file left";
        fs::remove(sciezka);
    }
}

struct Ciecie {
    const char* opis;
    std::string sciezka;
    std::size_t nazwa, calosc;  // the limits
    std::string poczatek;       // what the temporary name keeps of the target
};

// Where the catalogue, the extensions' program and every saved file are
// looked for: a wrong join reads or writes somewhere else.
TEST(PolaczSciezki, KrokiWzgledneIKrance)
{
    const struct {
        const char* folder;
        const char* wzgledna;
        const char* wynik;
    } przypadki[] = {
        {"/usr/bin", "../share/trojkaty/Dane", "/usr/share/trojkaty/Dane"},
        {"/opt/t/bin", "trojkaty-rozszerzenia", "/opt/t/bin/trojkaty-rozszerzenia"},
        {"/usr/bin", "../libexec/trojkaty/trojkaty-rozszerzenia", "/usr/libexec/trojkaty/trojkaty-rozszerzenia"},
        {"", "T57.txt", "T57.txt"},
        {"wyniki", "T57.txt", "wyniki/T57.txt"},
        {"/", "T57.txt", "/T57.txt"},
        {"wyniki/", "T57.txt", "wyniki/T57.txt"},
        {"/usr/bin/", "../share", "/usr/share"},
        {"/usr/bin//", "../share", "/usr/share"},
        {"wyniki", "", "wyniki"},
        {"wyniki", "./a//b/", "wyniki/a/b"},
        {"/usr/bin", "/etc", "/etc"},
        {"", "/tmp/a.pdf", "/tmp/a.pdf"},
        {"wyniki", "//tmp/../a.pdf", "/a.pdf"},
        {"/usr", "../../..", "/"},
        {"/usr", "..", "/"},
        {"", "../Dane", "../Dane"},
        {"a", "../x", "a/../x"},
        {"a/..", "../x", "a/../../x"},
        {"..", "../x", "../../x"},
        {".", "../x", "./../x"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(polacz_sciezki(p.folder, p.wzgledna), p.wynik) << '"' << p.folder << "\" + \"" << p.wzgledna << '"';
}

TEST(NazwaTymczasowa, CietaTylkoGdyTrzebaIZawszeNaCalymZnaku)
{
    const Ciecie przypadki[] = {
        {"a short name kept whole", "d/trojkat_1_2.zir", 255, 4095, "d/trojkat_1_2.zir"},
        {"a name at the limit loses the suffix's length", "d/" + std::string(255, 'n'), 255, 4095,
         "d/" + std::string(255 - 17, 'n')},
        {"a path at the limit", "d/" + std::string(40, 'n'), 255, 42, "d/" + std::string(40 - 17, 'n')},
        {"a two-byte character is not split", "d/" + std::string(30, 'n') + "\xc5\x9b\xc5\x9b", 48, 4095,
         "d/" + std::string(30, 'n') + "."},
        {"a whole two-byte character is kept", "d/" + std::string(30, 'n') + "\xc5\x9b\xc5\x9b", 49, 4095,
         "d/" + std::string(30, 'n') + "\xc5\x9b."},
        {"a short name under a too long path goes whole, the folder stays", "dd/abc", 255, 10, "dd/"},
    };
    for (const Ciecie& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const std::string nazwa = nazwa_tymczasowa(p.sciezka, "/", p.nazwa, p.calosc);
        EXPECT_EQ(nazwa.substr(0, p.poczatek.size()), p.poczatek);
        const std::string reszta = nazwa.substr(p.poczatek.size() - (p.poczatek.back() == '.' ? 1 : 0));
        EXPECT_TRUE(std::regex_match(reszta, std::regex(R"(\.[A-Za-z0-9]{12}\.tmp)"))) << nazwa;
    }
    EXPECT_NE(nazwa_tymczasowa("a", "/", 255, 4095), nazwa_tymczasowa("a", "/", 255, 4095)) << "fresh each time";
}

// ---------------------------------------------------------------------------
// The order of the system calls of one save, traced by strace: the data is
// synced before the rename and the folder after it, and the temporary name is
// created exclusively, without following links, fresh on every save.

struct Slad {
    std::vector<std::string> linie;

    // The index of the first line from `od` that matches, or -1.
    int znajdz(const std::string& wzor, int od = 0) const
    {
        const std::regex r(wzor);
        for (int i = std::max(od, 0); i < static_cast<int>(linie.size()); ++i) {
            if (std::regex_search(linie[static_cast<std::size_t>(i)], r))
                return i;
        }
        return -1;
    }
};

// Quotes a path for a regular expression.
std::string dokladnie(const std::string& tekst)
{
    static const std::regex specjalne(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(tekst, specjalne, R"(\$&)");
}

class KolejnoscWywolan : public FolderTymczasowy {
protected:
    void SetUp() override
    {
        if (wspolne::uruchom("strace -qq -o /dev/null true 2>&1").second != 0)
            GTEST_SKIP() << "strace missing or not allowed to trace here (narzedzia/testuj.sh installs it)";
    }

    Slad zapis_pod_strace(const fs::path& plik, const std::string& tresc) const
    {
        const fs::path log = folder() / "strace.log";
        // LeakSanitizer cannot run under ptrace: in the sanitizer build the traced save goes without it.
        const std::string polecenie =
            "ASAN_OPTIONS=detect_leaks=0 strace -qq -e trace=openat,open,creat,write,fsync,fdatasync,close,"
            "rename,renameat,renameat2,unlink,unlinkat -o '"
            + log.string() + "' '" ZAPIS_PLIKU "' '" + plik.string() + "' '" + tresc + "' 2>&1";
        const auto [wyjscie, status] = wspolne::uruchom(polecenie);
        EXPECT_EQ(status, 0) << wyjscie;
        Slad slad;
        std::istringstream wejscie(czytaj(log));
        for (std::string linia; std::getline(wejscie, linia);)
            slad.linie.push_back(linia);
        fs::remove(log);
        return slad;
    }
};

TEST_F(KolejnoscWywolan, DaneNaDyskuPrzedZmianaNazwyFolderPo)
{
    fs::create_directory(folder() / "zapisy");
    const fs::path plik = folder() / "zapisy" / "trojkat_1_2.zir";
    std::vector<std::string> nazwy_tymczasowe;
    for (int zapis = 0; zapis < 2; ++zapis) {
        SCOPED_TRACE(zapis);
        const Slad slad = zapis_pod_strace(plik, "tresc");
        std::string caly;
        for (const std::string& l : slad.linie)
            caly += l + "\n";
        SCOPED_TRACE(caly);

        const int otwarcie = slad.znajdz("^open(at)?\\(.*\"" + dokladnie(plik.string()) + "\\.[^\"/]+\", ");
        ASSERT_GE(otwarcie, 0);
        const std::string& linia = slad.linie[static_cast<std::size_t>(otwarcie)];
        for (const char* flaga : {"O_CREAT", "O_EXCL", "O_NOFOLLOW", "O_CLOEXEC"})
            EXPECT_NE(linia.find(flaga), std::string::npos) << flaga;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(linia, m, std::regex("\"([^\"]+)\".* = ([0-9]+)$")));
        const std::string tymczasowy = m[1];
        const std::string fd = m[2];
        nazwy_tymczasowe.push_back(tymczasowy);

        const int zapis_danych = slad.znajdz("^write\\(" + fd + ", ", otwarcie);
        const int synchronizacja = slad.znajdz("^fsync\\(" + fd + "\\) += 0", otwarcie);
        const int zamkniecie = slad.znajdz("^close\\(" + fd + "\\) += 0", otwarcie);
        const int zmiana_nazwy = slad.znajdz("^rename(at2?)?\\(.*\"" + dokladnie(tymczasowy) + "\", .*\""
                                                 + dokladnie(plik.string()) + "\".* = 0",
                                             otwarcie);
        const int folder_otwarty = slad.znajdz("^open(at)?\\(.*\"" + dokladnie((folder() / "zapisy").string())
                                                   + "\", .*O_DIRECTORY.* = [0-9]+$",
                                               zmiana_nazwy);
        ASSERT_GE(folder_otwarty, 0);
        const std::string fd_folderu = slad.linie[static_cast<std::size_t>(folder_otwarty)].substr(
            slad.linie[static_cast<std::size_t>(folder_otwarty)].rfind(' ') + 1);
        const int synchronizacja_folderu = slad.znajdz("^fsync\\(" + fd_folderu + "\\) += 0", folder_otwarty);

        EXPECT_LT(otwarcie, zapis_danych);
        EXPECT_LT(zapis_danych, synchronizacja);
        EXPECT_LT(synchronizacja, zamkniecie);
        EXPECT_LT(zamkniecie, zmiana_nazwy);
        EXPECT_LT(zmiana_nazwy, folder_otwarty);
        EXPECT_LT(folder_otwarty, synchronizacja_folderu);
        EXPECT_EQ(slad.znajdz("^unlink"), -1);  // nothing removed on a good save
    }
    ASSERT_EQ(nazwy_tymczasowe.size(), 2u);
    EXPECT_NE(nazwy_tymczasowe[0], nazwy_tymczasowe[1]);
    for (const std::string& n : nazwy_tymczasowe) {
        EXPECT_NE(n, plik.string() + ".tmp");
        EXPECT_EQ(fs::path(n).parent_path(), plik.parent_path());
    }
}

}  // namespace
