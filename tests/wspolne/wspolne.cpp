/*
 * Gives the tests file access, shell commands, a throwaway folder and a model of the catalogue
 * worked out by its own arithmetic. The shipped data goes from whole-file reading through the
 * strict record parser into three columns, which are then zipped into triangles once per process.
 * The XML check runs an external tool through the shell helper and reads its exit status. The
 * integer root and the fraction writer use whole-number checks, so expected values carry no
 * rounding error.
 */
#include "wspolne.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace wspolne {

// The order matters: the catalogue loader uses the index as the column number, so 0, 1 and 2
// become a1, a2 and ha.
const char* const NAZWY_PLIKOW[3] = {"bok_a1.txt", "bok_a2.txt", "wys_ha.txt"};

std::string czytaj(const fs::path& sciezka)
{
    // A file that cannot be opened reads as empty text, with no exception.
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

std::string wzorzec(const std::string& nazwa)
{
    return czytaj(fs::path(ZRODLA) / "tests" / "wzorce" / nazwa);
}

std::pair<std::string, int> uruchom(const std::string& polecenie)
{
    FILE* potok = popen(polecenie.c_str(), "r");
    if (potok == nullptr)
        return {"", -1};
    std::string wyjscie;
    char bufor[256];
    for (std::size_t n; (n = std::fread(bufor, 1, sizeof bufor, potok)) > 0;)
        wyjscie.append(bufor, n);
    const int status = pclose(potok);
    // A shell killed by a signal gives -1, the same as a failed popen, so callers need only test
    // for nonzero.
    return {wyjscie, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string sprawdz_xml(const fs::path& plik)
{
    // Probed first, so that a missing tool is not reported as malformed XML.
    if (uruchom("xmllint --version >/dev/null 2>&1").second != 0)
        return "xmllint not found (Debian package libxml2-utils)";
    const std::string nazwa = "'" + plik.string() + "'";
    const auto [bledy, status] = uruchom("xmllint --noout " + nazwa + " 2>&1");
    if (status != 0)
        return bledy;
    const auto [korzen, status_korzenia] = uruchom("xmllint --xpath 'name(/*)' " + nazwa);
    // Drops the trailing newline. For empty output find_last_not_of gives npos, and npos + 1 wraps
    // to 0, leaving an empty name.
    const std::string nazwa_korzenia = korzen.substr(0, korzen.find_last_not_of('\n') + 1);
    if (status_korzenia != 0 || nazwa_korzenia != "CaR")
        return "root element " + nazwa_korzenia + ", not CaR";
    return "";
}

FolderTymczasowy::FolderTymczasowy() : poprzedni_(fs::current_path())
{
    // mkdtemp writes the chosen name over the X's in place, hence a mutable string that is read
    // back afterwards.
    std::string wzor = (fs::temp_directory_path() / "trojkaty-XXXXXX").string();
    if (mkdtemp(wzor.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + wzor);
    folder_ = wzor;
}

FolderTymczasowy::~FolderTymczasowy()
{
    std::error_code pomin;
    // Steps out of the folder before it is deleted. Errors go to pomin because a destructor must
    // not throw.
    fs::current_path(poprzedni_, pomin);
    for (auto i = fs::recursive_directory_iterator(folder_, pomin); i != fs::recursive_directory_iterator();
         i.increment(pomin)) {
        // Rights come back before increment descends into the directory. Links are skipped, since
        // changing permissions through one would alter its target.
        if (i->is_directory(pomin) && !i->is_symlink(pomin))
            fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, pomin);
    }
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, pomin);
    fs::remove_all(folder_, pomin);
}

void FolderTymczasowy::wejdz()
{
    fs::current_path(folder_);
}

void FolderTymczasowy::skopiuj_katalog() const
{
    fs::copy(fs::path(ZRODLA) / "Dane", folder_ / "Dane", fs::copy_options::recursive);
}

std::set<std::string> FolderTymczasowy::wpisy() const
{
    std::set<std::string> nazwy;
    for (const fs::directory_entry& wpis : fs::directory_iterator(folder_))
        nazwy.insert(wpis.path().filename().string());
    return nazwy;
}

// Stops at the first fault, leaving the records before it in wartosci; empty input is valid and
// gives none.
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
        // A lone "0" passes, "05" does not.
        if (cyfr > 1 && dane[poz] == '0')
            return numer + "zero na poczatku";
        // Twelve digits always fit in 64 bits, so stoll below cannot overflow.
        if (cyfr > 12)
            return numer + "za dluga liczba";
        if (dane.compare(koniec, 2, ";\n") != 0)
            return numer + "brak \";\\n\" po liczbie";
        wartosci.push_back(std::stoll(dane.substr(poz, cyfr)));
        poz = koniec + 2;
    }
    return "";
}

std::int64_t pierwiastek_calkowity(std::int64_t n)
{
    // The double root is only a first guess; the loops settle it so that r² <= n < (r + 1)². For
    // 200 it stays 14, as 196 <= 200 < 225. n must not be negative.
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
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

// 168 over 15 is 11 remainder 3, reduced by gcd 3 to "11 1/5"; 3 over 6 has no whole part and
// gives "1/2". bok must not be zero.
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

const KatalogTestowy& dostarczony_katalog()
{
    // Built on the first call; later calls return the same object.
    static const KatalogTestowy katalog = [] {
        KatalogTestowy k{};
        std::vector<std::int64_t> kolumny[3];
        for (int i = 0; i < 3; ++i) {
            const std::string blad = parsuj_rekordy(czytaj(fs::path(ZRODLA) / "Dane" / NAZWY_PLIKOW[i]), kolumny[i]);
            // Faults are gathered rather than thrown, so one run reports on all three files.
            if (!blad.empty())
                k.bledy += std::string(NAZWY_PLIKOW[i]) + ": " + blad + "\n";
            k.liczby_rekordow[i] = kolumny[i].size();
        }
        // Stopping at the shortest column keeps every index below valid when a file broke off
        // early.
        const std::size_t ile = std::min({kolumny[0].size(), kolumny[1].size(), kolumny[2].size()});
        for (std::size_t r = 0; r < ile; ++r)
            k.trojkaty.push_back({kolumny[0][r], kolumny[1][r], kolumny[2][r]});
        return k;
    }();
    return katalog;
}

}  // namespace wspolne
