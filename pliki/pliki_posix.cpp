// Files on POSIX systems: bounded reads that never block on a pipe or a
// device, and saves that never open, follow or remove a name they did not create.
#include "pliki/pliki.h"

#include "pliki/platforma.h"
#include "pliki/sygnaly_posix.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CechyDeskryptora {
    using Typ = int;
    static int pusty() { return -1; }
    static bool zamknij(int fd) { return ::close(fd) == 0; }
};
using Deskryptor = Zasob<CechyDeskryptora>;

// Every errno that open, write, fsync, close, rename, stat or read can give a
// save or a read of a file or of standard output.
const ZnanyKod ZNANE_KODY[] = {
    {EACCES, Powod::brak_uprawnien},      {EPERM, Powod::brak_uprawnien},        {ENOSPC, Powod::brak_miejsca},
    {EDQUOT, Powod::brak_miejsca},        {EISDIR, Powod::jest_folder},          {EROFS, Powod::tylko_do_odczytu},
    {EFBIG, Powod::za_duzy_plik},         {EOVERFLOW, Powod::za_duzy_plik},      {ENOENT, Powod::brak_folderu},
    {ENOTDIR, Powod::brak_folderu},       {ENAMETOOLONG, Powod::za_dluga_nazwa}, {ELOOP, Powod::petla_linkow},
    {EINVAL, Powod::nieprawidlowa_nazwa}, {EILSEQ, Powod::nieprawidlowa_nazwa},  {EIO, Powod::blad_urzadzenia},
    {ENXIO, Powod::blad_urzadzenia},      {ENODEV, Powod::blad_urzadzenia},      {EMFILE, Powod::za_duzo_plikow},
    {ENFILE, Powod::za_duzo_plikow},      {ENOMEM, Powod::brak_pamieci},         {EBUSY, Powod::plik_zajety},
    {ETXTBSY, Powod::plik_zajety},        {EAGAIN, Powod::chwilowo_niedostepne}, {ENOTEMPTY, Powod::jest_folder},
    {EMLINK, Powod::brak_miejsca},        {EEXIST, Powod::nazwy_zajete},         {EXDEV, Powod::nieobslugiwane},
    {EOPNOTSUPP, Powod::nieobslugiwane},  {ESTALE, Powod::blad_sieci},           {ETIMEDOUT, Powod::blad_sieci},
    {ECONNRESET, Powod::blad_sieci},      {EPIPE, Powod::odbiorca_zamknal},      {EBADF, Powod::zamkniety_deskryptor},
};

std::string powod(int blad)
{
    return powod_zapisu(static_cast<unsigned long>(blad), ZNANE_KODY, sizeof ZNANE_KODY / sizeof ZNANE_KODY[0]);
}

// A name that is there but cannot be reached says why; a missing one (or one
// behind a folder without access) keeps the one line it always had.
std::string blad_otwarcia(int blad)
{
    if (blad == ENOENT || blad == EACCES)
        return tr(BRAK_PLIKU);
    return wstaw(tr("nie mozna otworzyc pliku (%s)"), {powod(blad)});
}

// Straight into the text, sized as the file was measured: no buffer on the
// stack to touch, and one read (and the one that sees the end) for a file that kept its size.
std::string odczytaj(int fd, std::size_t limit, std::size_t rozmiar, std::string& tresc)
{
    std::string wczytane(rozmiar + 1, '\0');
    std::size_t uzyte = 0;
    for (;;) {
        if (uzyte == wczytane.size())
            wczytane.resize(wczytane.size() + 65536);  // it grew since it was measured
        const ssize_t n = ::read(fd, &wczytane[uzyte], wczytane.size() - uzyte);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return wstaw(tr("nie mozna odczytac pliku (%s)"), {powod(errno)});
        if (n == 0)
            break;
        uzyte += static_cast<std::size_t>(n);
        if (uzyte > limit)
            return za_duzy_plik(limit);
    }
    wczytane.resize(uzyte);
    tresc.swap(wczytane);
    return "";
}

std::string folder_pliku(const std::string& sciezka)
{
    const std::size_t ukosnik = sciezka.rfind('/');
    if (ukosnik == std::string::npos)
        return ".";
    return ukosnik == 0 ? "/" : sciezka.substr(0, ukosnik);
}

std::size_t najdluzsza_nazwa(const std::string& sciezka)
{
    const long najdluzsza = ::pathconf(folder_pliku(sciezka).c_str(), _PC_NAME_MAX);
    return najdluzsza > 0 ? static_cast<std::size_t>(najdluzsza) : NAME_MAX;
}

// A fresh file that no one else has a name for: created exclusively, never
// through a link, and made known to the signal handlers in the same breath.
// Returns the descriptor, or -1 with errno set.
int utworz_tymczasowy(const std::string& sciezka, mode_t tryb, std::string& nazwa, struct stat& swoj)
{
    const std::size_t najdluzsza = najdluzsza_nazwa(sciezka);
    przed_tymczasowym();
    for (int proba = 0; proba < 100; ++proba) {
        nazwa = nazwa_tymczasowa(sciezka, "/", najdluzsza, PATH_MAX - 1);
        const BezSygnalow bez_sygnalow;
        const int fd = ::open(nazwa.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, tryb);
        const bool opisany = fd >= 0 && ::fstat(fd, &swoj) == 0;
        if (opisany && zglos_tymczasowy(nazwa, swoj))
            return fd;
        if (fd >= 0) {
            const int blad = opisany ? EMFILE : errno;
            ::unlink(nazwa.c_str());  // the name this save created an instant ago
            ::close(fd);
            errno = blad;
            return -1;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The permission bits and, where this process may, the owner of the file it replaces.
int przejmij_wlasnosci(int fd, const struct stat& stary)
{
    if (stary.st_uid != ::geteuid() || stary.st_gid != ::getegid()) {
        // A plain user may not: the bits still hold.
        [[maybe_unused]] const int zmieniony = ::fchown(fd, stary.st_uid, stary.st_gid);
    }
    return ::fchmod(fd, stary.st_mode & 0777) == 0 ? 0 : errno;
}

// "" when a save may put a new file under the name: nothing stands there, or
// a regular file (or a link to one, or a dangling link) that opening for
// writing would reach. Anything else is named: renaming over a device, a
// pipe or a socket would take it away from whoever uses it.
std::string cel_do_zastapienia(const std::string& sciezka, const struct stat& stary)
{
    struct stat wskazany = stary;
    if (S_ISLNK(stary.st_mode) && ::stat(sciezka.c_str(), &wskazany) != 0)
        return "";
    if (S_ISDIR(wskazany.st_mode))
        return powod_zapisu(Powod::jest_folder);
    if (S_ISCHR(wskazany.st_mode) || S_ISBLK(wskazany.st_mode))
        return powod_zapisu(Powod::jest_urzadzenie);
    if (S_ISFIFO(wskazany.st_mode))
        return powod_zapisu(Powod::jest_potok);
    if (S_ISSOCK(wskazany.st_mode))
        return powod_zapisu(Powod::jest_gniazdo);
    if (!S_ISREG(wskazany.st_mode))
        return powod_zapisu(Powod::nie_zwykly_plik);
    // As `> plik` would be: refused without write permission (root may).
    if (::faccessat(AT_FDCWD, sciezka.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES || errno == EPERM ? powod_zapisu(Powod::plik_tylko_do_odczytu) : powod(errno);
    return "";
}

// Writes, syncs and closes the temporary file; 0 or the errno of the first fault.
int wypelnij(Deskryptor& plik, const std::string& tresc, bool zastepuje, const struct stat& stary)
{
    int blad = zastepuje ? przejmij_wlasnosci(plik.uchwyt(), stary) : 0;
    if (blad == 0)
        blad = zapisz_wszystko(plik.uchwyt(), tresc.data(), tresc.size());
    if (blad == 0 && ::fsync(plik.uchwyt()) != 0)
        blad = errno;
    const bool zamkniety = plik.zamknij();
    if (blad == 0 && !zamkniety)
        blad = errno;
    return blad;
}

// Removes the temporary name only while it still is the file this save made.
void usun_swoj(const std::string& nazwa, const struct stat& swoj)
{
    const BezSygnalow bez_sygnalow;
    struct stat teraz { };
    if (::lstat(nazwa.c_str(), &teraz) == 0 && teraz.st_dev == swoj.st_dev && teraz.st_ino == swoj.st_ino)
        ::unlink(nazwa.c_str());
    zapomnij_tymczasowy(nazwa);
}

// One file of a save, written and synced beside its target.
struct Gotowy {
    std::string sciezka;
    std::string tymczasowy;  // "" once it has taken the target's name or is removed
    struct stat swoj { };
    bool byl_stary = false;  // something stood under the target's name
    std::string kopia;       // a second name of what stood there, while the renames go on
};

// The first half of a save: "" when the file stands ready under its temporary name.
std::string przygotuj(const std::string& sciezka, const std::string& tresc, Gotowy& g)
{
    g.sciezka = sciezka;
    struct stat stary { };
    g.byl_stary = ::lstat(sciezka.c_str(), &stary) == 0;
    if (g.byl_stary) {
        const std::string odmowa = cel_do_zastapienia(sciezka, stary);
        if (!odmowa.empty())
            return odmowa;
    }
    const bool zastepuje = g.byl_stary && S_ISREG(stary.st_mode);
    // A new file gets 0666 under the umask; a replaced one gets its old bits below.
    const int fd = utworz_tymczasowy(sciezka, zastepuje ? 0600 : 0666, g.tymczasowy, g.swoj);
    if (fd < 0) {
        g.tymczasowy.clear();
        return powod(errno);
    }
    Deskryptor plik(fd);
    const int blad = wypelnij(plik, tresc, zastepuje, stary);
    if (blad == 0)
        return "";
    usun_swoj(g.tymczasowy, g.swoj);
    g.tymczasowy.clear();
    return powod(blad);
}

// A hard link to what stands under `sciezka` (a link itself, not followed),
// so that it can be put back; "" where the file system gives none.
std::string kopia_starego(const std::string& sciezka)
{
    const std::size_t najdluzsza = najdluzsza_nazwa(sciezka);
    for (int proba = 0; proba < 100; ++proba) {
        const std::string nazwa = nazwa_tymczasowa(sciezka, "/", najdluzsza, PATH_MAX - 1);
        if (::linkat(AT_FDCWD, sciezka.c_str(), AT_FDCWD, nazwa.c_str(), 0) == 0)
            return nazwa;
        if (errno != EEXIST)
            break;
    }
    return "";
}

// After the rename of file `ktory` failed: the earlier targets as they were,
// the temporary files gone.
void cofnij(std::vector<Gotowy>& gotowe, std::size_t ktory)
{
    for (std::size_t i = 0; i < ktory; ++i) {
        Gotowy& g = gotowe[i];
        if (!g.kopia.empty() && ::rename(g.kopia.c_str(), g.sciezka.c_str()) == 0)
            g.kopia.clear();
        else if (!g.byl_stary)
            usun_swoj(g.sciezka, g.swoj);
        // An old file the file system gave no second name: the new one stays.
    }
    for (std::size_t i = ktory; i < gotowe.size(); ++i)
        usun_swoj(gotowe[i].tymczasowy, gotowe[i].swoj);
}

// The second half: every file takes its target's name, or none does; in one
// moment no signal comes between, so a signal leaves all old or all new.
// 0, or the errno of the rename that failed, `ktory` naming its file.
int podstaw(std::vector<Gotowy>& gotowe, std::size_t& ktory)
{
    const BezSygnalow bez_sygnalow;
    const int blad = przenies_kolejno(
        gotowe, ktory, [](Gotowy& g) { g.kopia = kopia_starego(g.sciezka); },
        [](Gotowy& g) {
            if (::rename(g.tymczasowy.c_str(), g.sciezka.c_str()) != 0)
                return errno;
            zapomnij_tymczasowy(g.tymczasowy);
            g.tymczasowy.clear();
            return 0;
        });
    if (blad != 0)
        cofnij(gotowe, ktory);
    for (const Gotowy& g : gotowe) {
        if (!g.kopia.empty())
            ::unlink(g.kopia.c_str());
    }
    return blad;
}

// After the rename the new file already stands under its name; syncing the
// folder makes the rename itself survive a crash. A folder that cannot be
// opened or synced (no read permission, a file system without it) changes nothing.
void synchronizuj_folder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const Deskryptor otwarty(fd);
    (void)::fsync(otwarty.uchwyt());
}

}  // namespace

std::string odczyt(const std::string& sciezka, std::size_t limit, std::string& tresc)
{
    // Looked at before it is opened: opening a pipe or a device could block or act.
    struct stat opis { };
    if (::stat(sciezka.c_str(), &opis) != 0)
        return blad_otwarcia(errno);
    if (S_ISDIR(opis.st_mode))
        return tr(PLIK_JEST_FOLDEREM);
    if (!S_ISREG(opis.st_mode))
        return tr(NIE_ZWYKLY_PLIK);
    if (static_cast<std::uintmax_t>(opis.st_size) > limit)
        return za_duzy_plik(limit);
    const int fd = ::open(sciezka.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return blad_otwarcia(errno);
    const Deskryptor plik(fd);
    if (::fstat(plik.uchwyt(), &opis) != 0 || !S_ISREG(opis.st_mode))
        return tr(NIE_ZWYKLY_PLIK);  // swapped for something else between the two looks
    const auto rozmiar = static_cast<std::uintmax_t>(opis.st_size);
    return odczytaj(plik.uchwyt(), limit, static_cast<std::size_t>(std::min<std::uintmax_t>(rozmiar, limit)), tresc);
}

std::string zapis_razem(const std::vector<PlikDoZapisu>& pliki, std::size_t& ktory)
{
    std::vector<Gotowy> gotowe;
    const std::string odmowa =
        przygotuj_wszystkie(pliki, gotowe, ktory, przygotuj, [](const Gotowy& g) { usun_swoj(g.tymczasowy, g.swoj); });
    if (!odmowa.empty())
        return odmowa;
    const int blad = podstaw(gotowe, ktory);
    if (blad != 0)
        return powod(blad);
    std::string zsynchronizowany;
    for (const Gotowy& g : gotowe) {
        const std::string folder = folder_pliku(g.sciezka);
        if (folder != zsynchronizowany)
            synchronizuj_folder(folder);
        zsynchronizowany = folder;
    }
    return "";
}

std::string folder_programu()
{
    // Linux names the running program here; elsewhere the caller falls back
    // to the install path fixed at build time.
    char sciezka[4096];
    const ssize_t n = ::readlink("/proc/self/exe", sciezka, sizeof sciezka);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof sciezka)
        return "";
    return folder_pliku(std::string(sciezka, static_cast<std::size_t>(n)));
}

bool nazwa_zajeta(const std::string& sciezka)
{
    struct stat opis { };
    return ::lstat(sciezka.c_str(), &opis) == 0;
}

bool jest_folderem(const std::string& sciezka)
{
    struct stat opis { };
    return ::stat(sciezka.c_str(), &opis) == 0 && S_ISDIR(opis.st_mode);
}

std::string uruchomienie(const std::string& sciezka, char** argv)
{
    ::execv(sciezka.c_str(), argv);
    return powod(errno);
}

std::string wypisanie(const std::string& tekst, bool nazwy_zapisanych)
{
    // A closed descriptor 1 is /dev/null opened read-only (zajmij_standardowe_deskryptory): EBADF.
    const int blad = zapisz_wszystko(STDOUT_FILENO, tekst.data(), tekst.size());
    return blad == 0 || (blad == EBADF && nazwy_zapisanych) ? "" : powod(blad);
}
