/*
 * Runs programs and shell commands for the tests, prepares the folders they work in and supplies
 * expected data to compare with. Every run goes through wykonaj: uruchom wraps a shell command in
 * it, and the XML checks call xmllint through uruchom. Input, output and errors pass through files
 * in a private Folder, which czytaj turns into strings before that folder disappears. The shipped
 * triangle data is parsed here by a strict reader, and separately loaded by
 * odczyt_zbiorow_a1_a2_ha; both results are kept in function statics, so each is read once per
 * process.
 */
#include "wspolne.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace wspolne {

const char* const NAZWY_PLIKOW[3] = {"bok_a1.txt", "bok_a2.txt", "wys_ha.txt"};

// A file that can't be opened gives an empty string, not an exception; wykonaj relies on this when
// standard output did not go to a file.
std::string czytaj(const fs::path& sciezka)
{
    std::ifstream plik(sciezka, std::ios::binary);
    std::ostringstream zawartosc;
    zawartosc << plik.rdbuf();
    return zawartosc.str();
}

void zapisz(const fs::path& sciezka, const std::string& tresc)
{
    std::ofstream plik(sciezka, std::ios::binary);
    plik << tresc;
}

// The last newline ends a line and does not start another: "a\nb\n" gives two entries, "a\n\n"
// gives "a" and an empty one.
std::vector<std::string> linie(const std::string& tekst)
{
    std::vector<std::string> wynik;
    std::istringstream wejscie(tekst);
    for (std::string linia; std::getline(wejscie, linia);)
        wynik.push_back(linia);
    return wynik;
}

std::string wzorzec(const std::string& nazwa)
{
    return czytaj(fs::path(ZRODLA) / "testy" / "wzorce" / nazwa);
}

Folder::Folder()
{
    // mkdtemp writes the chosen name over the X's in this buffer, so the string must be writable
    // and is the real path only after the call.
    std::string wzor = (fs::temp_directory_path() / "trojkaty-XXXXXX").string();
    if (mkdtemp(wzor.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + wzor);
    sciezka_ = wzor;
}

Folder::~Folder()
{
    // Errors are dropped here because a destructor must not throw.
    std::error_code pomin;
    for (auto i = fs::recursive_directory_iterator(sciezka_, pomin); i != fs::recursive_directory_iterator();
         i.increment(pomin)) {
        // A directory gets its rights back when visited, before the iterator steps into it;
        // without them its contents could not be listed or removed. Links are left out, since
        // changing their rights would reach a target outside this folder.
        if (i->is_directory(pomin) && !i->is_symlink(pomin))
            fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, pomin);
    }
    fs::permissions(sciezka_, fs::perms::owner_all, fs::perm_options::add, pomin);
    fs::remove_all(sciezka_, pomin);
}

void Folder::skopiuj_katalog() const
{
    // With these options an already existing file makes the copy throw, so call it once per
    // folder.
    fs::copy(fs::path(ZRODLA) / "Dane", sciezka_ / "Dane", fs::copy_options::recursive);
}

std::set<std::string> Folder::wpisy() const
{
    std::set<std::string> nazwy;
    for (const fs::directory_entry& wpis : fs::directory_iterator(sciezka_))
        nazwy.insert(wpis.path().filename().string());
    return nazwy;
}

FolderTymczasowy::FolderTymczasowy() : poprzedni_(fs::current_path()) { }

FolderTymczasowy::~FolderTymczasowy()
{
    std::error_code pomin;
    fs::current_path(poprzedni_, pomin);
}

void FolderTymczasowy::wejdz()
{
    fs::current_path(folder());
}

namespace {

// The descriptor the child's standard output becomes; -1 closes it.
int cel_wyjscia(Wyjscie wyjscie, const fs::path& plik, int potok)
{
    switch (wyjscie) {
    case Wyjscie::przechwycone:
        return open(plik.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    case Wyjscie::pelne:
        // Opening this device succeeds, but every write to it fails as on a full disk.
        return open("/dev/full", O_WRONLY);
    case Wyjscie::potok_bez_czytelnika:
        return potok;
    case Wyjscie::zamkniete:
        break;
    }
    return -1;
}

std::string w_apostrofach(const fs::path& plik)
{
    return "'" + plik.string() + "'";
}

}  // namespace

Przebieg wykonaj(const std::vector<std::string>& argv, const fs::path& folder, const std::string& wejscie,
                 Wyjscie wyjscie)
{
    // Removed on every return from here, so the results must be copied into strings first.
    const Folder zapisy;
    const fs::path plik_wejscia = zapisy.sciezka() / "wejscie";
    const fs::path plik_wyjscia = zapisy.sciezka() / "wyjscie";
    const fs::path plik_bledow = zapisy.sciezka() / "bledy";
    zapisz(plik_wejscia, wejscie);
    int potok[2] = {-1, -1};
    if (wyjscie == Wyjscie::potok_bez_czytelnika) {
        if (pipe(potok) != 0)
            return {};
        // Closed before the fork, so the child inherits no reading end and its writes meet a
        // broken pipe.
        close(potok[0]);
    }
    // execvp wants writable char pointers, so they point into this copy, which must not change
    // size afterwards.
    std::vector<std::string> slowa = argv;
    std::vector<char*> wskazniki;
    for (std::string& s : slowa)
        wskazniki.push_back(s.data());
    wskazniki.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int we = open(plik_wejscia.c_str(), O_RDONLY);
        const int bl = open(plik_bledow.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int wy = cel_wyjscia(wyjscie, plik_wyjscia, potok[1]);
        // The files are opened before chdir, so a relative path to them would still resolve. _exit
        // leaves the parent's copied stdio buffers unflushed, so nothing is printed twice.
        if (we < 0 || bl < 0 || chdir(folder.c_str()) != 0 || dup2(we, 0) < 0 || dup2(bl, 2) < 0)
            _exit(126);
        if (wy >= 0 ? dup2(wy, 1) < 0 : close(1) != 0)
            _exit(126);
        execvp(wskazniki[0], wskazniki.data());
        // Reached only when execvp fails; 127 is also the shell's code for a command not found.
        _exit(127);
    }
    if (potok[1] >= 0)
        close(potok[1]);
    Przebieg przebieg;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return przebieg;
    // A program killed by a signal gives -1, which no normal exit code can equal.
    przebieg.kod = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    przebieg.wyjscie = czytaj(plik_wyjscia);
    przebieg.bledy = czytaj(plik_bledow);
    return przebieg;
}

std::pair<std::string, int> uruchom(const std::string& polecenie)
{
    Przebieg przebieg = wykonaj({"/bin/sh", "-c", polecenie}, fs::current_path());
    // What the shell itself says (a command not found) goes to our errors, as it would have.
    std::fputs(przebieg.bledy.c_str(), stderr);
    return {std::move(przebieg.wyjscie), przebieg.kod};
}

const char* const BRAK_XMLLINT = "xmllint not found (Debian package libxml2-utils)";

bool jest_xmllint()
{
    static const bool jest = uruchom("xmllint --version >/dev/null 2>&1").second == 0;
    return jest;
}

std::string bledy_xml(const fs::path& plik)
{
    if (!jest_xmllint())
        return BRAK_XMLLINT;
    const auto [bledy, status] = uruchom("xmllint --noout " + w_apostrofach(plik) + " 2>&1");
    return status == 0 ? "" : bledy + "(status " + std::to_string(status) + ")";
}

std::string xpath(const fs::path& plik, const std::string& wyrazenie)
{
    // The expression stands in single quotes, so strings inside it need double ones. The status is
    // ignored: a failed query shows only as missing output.
    std::string wynik = uruchom("xmllint --xpath '" + wyrazenie + "' " + w_apostrofach(plik) + " 2>/dev/null").first;
    while (!wynik.empty() && wynik.back() == '\n')
        wynik.pop_back();
    return wynik;
}

std::string sprawdz_xml(const fs::path& plik)
{
    if (!jest_xmllint())
        return BRAK_XMLLINT;
    // One run: xmllint reads the root's name only from a well-formed file, else it names the faults.
    auto [wynik, status] = uruchom("xmllint --xpath 'name(/*)' " + w_apostrofach(plik) + " 2>&1");
    if (status != 0)
        return wynik + "(status " + std::to_string(status) + ")";
    while (!wynik.empty() && wynik.back() == '\n')
        wynik.pop_back();
    return wynik == "CaR" ? "" : "root element " + wynik + ", not CaR";
}

// Accepts only digits followed by ";\n": "12;\n7;\n" gives 12 and 7. Returns an empty string on
// success, also for empty data; on a fault, the records before it stay in wartosci.
std::string parsuj_rekordy(const std::string& dane, std::vector<std::int64_t>& wartosci)
{
    wartosci.clear();
    std::size_t poz = 0;
    while (poz < dane.size()) {
        const std::string numer = "rekord " + std::to_string(wartosci.size() + 1) + ": ";
        std::size_t koniec = poz;
        while (koniec < dane.size() && std::isdigit(static_cast<unsigned char>(dane[koniec])))
            ++koniec;
        const std::size_t cyfr = koniec - poz;
        if (cyfr == 0)
            return numer + "brak liczby";
        // A lone "0" passes, "07" does not.
        if (cyfr > 1 && dane[poz] == '0')
            return numer + "zero na poczatku";
        // Twelve digits at most keep stoll far from overflow.
        if (cyfr > 12)
            return numer + "za dluga liczba";
        // At the end of the data compare sees a shorter piece and differs, so a missing last
        // newline is a fault too.
        if (dane.compare(koniec, 2, ";\n") != 0)
            return numer + "brak \";\\n\" po liczbie";
        wartosci.push_back(std::stoll(dane.substr(poz, cyfr)));
        poz = koniec + 2;
    }
    return "";
}

bool kwadrat(std::int64_t n)
{
    const std::int64_t r = pierwiastek_calkowity(n);
    return r * r == n;
}

std::ostream& operator<<(std::ostream& os, const Trojkat& t)
{
    return os << "(a1=" << t.a1 << ", a2=" << t.a2 << ", ha=" << t.ha << ")";
}

// Doubled area over the side, as a reduced mixed number. For 168 and 15: 11, remainder 3, gcd 3,
// so "11 1/5"; for 6 and 8 the zero is dropped: "3/4". The side must not be zero.
std::string wysokosc(std::int64_t podwojone_pole, std::int64_t bok)
{
    const std::int64_t calosc = podwojone_pole / bok;
    const std::int64_t reszta = podwojone_pole % bok;
    if (reszta == 0)
        return std::to_string(calosc);
    const std::int64_t g = std::gcd(reszta, bok);
    const std::string ulamek = std::to_string(reszta / g) + "/" + std::to_string(bok / g);
    return calosc == 0 ? ulamek : std::to_string(calosc) + " " + ulamek;
}

std::string Trojkat::hb() const
{
    return wysokosc(2 * pole(), b());
}

std::string Trojkat::hc() const
{
    return wysokosc(2 * pole(), c());
}

const KatalogTestowy& dostarczony_katalog()
{
    static const KatalogTestowy katalog = [] {
        KatalogTestowy k{};
        std::vector<std::int64_t> kolumny[3];
        for (int i = 0; i < 3; ++i) {
            const std::string blad = parsuj_rekordy(czytaj(fs::path(ZRODLA) / "Dane" / NAZWY_PLIKOW[i]), kolumny[i]);
            if (!blad.empty())
                k.bledy += std::string(NAZWY_PLIKOW[i]) + ": " + blad + "\n";
            k.liczby_rekordow[i] = kolumny[i].size();
        }
        // Columns of unequal length are cut to the shortest, so no index runs past an end; the
        // full counts stay in liczby_rekordow.
        const std::size_t ile = std::min({kolumny[0].size(), kolumny[1].size(), kolumny[2].size()});
        for (std::size_t r = 0; r < ile; ++r)
            k.trojkaty.push_back({kolumny[0][r], kolumny[1][r], kolumny[2][r]});
        return k;
    }();
    return katalog;
}

const Trojkat& trojkat(int numer)
{
    // Numbers start at 1. Zero wraps to a huge index, and at() throws for it as for one past the
    // end.
    return dostarczony_katalog().trojkaty.at(static_cast<std::size_t>(numer - 1));
}

const Katalog& katalog()
{
    static const Katalog k = odczyt_zbiorow_a1_a2_ha(std::string(ZRODLA) + "/Dane");
    return k;
}

std::vector<int> wszystkie_numery()
{
    std::vector<int> numery;
    for (int n = 1; n <= ROZMIAR_KATALOGU; ++n)
        numery.push_back(n);
    return numery;
}

}  // namespace wspolne
