// The shipped catalogue in Dane/: reproducible by the generator, in the shipped
// record format, and every triangle meets the data model. The files are parsed
// here on purpose, independently of the program's own loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t LICZBA_REKORDOW = 973;
// 2^30 = 1073741824, half of what a signed 32-bit integer can reach. The squares of b and c and
// the doubled area must all stay below it.
constexpr std::int64_t LIMIT_WARTOSCI = std::int64_t{1} << 30;
const char* const NAZWY_PLIKOW[] = {"bok_a1.txt", "bok_a2.txt", "wys_ha.txt"};

// A file that cannot be opened yields an empty string, the same as an empty file, so callers that
// need the content must check for emptiness themselves.
std::string czytaj_plik(const fs::path& sciezka)
{
    std::ifstream plik(sciezka, std::ios::binary);
    std::ostringstream zawartosc;
    zawartosc << plik.rdbuf();
    return zawartosc.str();
}

// Strict shipped format: every record is "<digits>;\n", no leading zero, no
// other bytes. Returns an empty string or "rekord N: ...".
std::string parsuj_rekordy(const std::string& dane, std::vector<std::int64_t>& wartosci)
{
    wartosci.clear();
    std::size_t poz = 0;
    while (poz < dane.size()) {
        // Built from the number of records already accepted, so the first is "rekord 1". On an
        // error those accepted records stay in wartosci.
        const std::string numer = "rekord " + std::to_string(wartosci.size() + 1) + ": ";
        std::size_t koniec = poz;
        while (koniec < dane.size() && std::isdigit(static_cast<unsigned char>(dane[koniec]))) {
            ++koniec;
        }
        const std::size_t cyfr = koniec - poz;
        if (cyfr == 0) return numer + "brak liczby";
        if (cyfr > 1 && dane[poz] == '0') return numer + "zero na poczatku";
        // Twelve digits are far below the limit of a 64-bit integer, so std::stoll cannot throw
        // for a number that gets past this check.
        if (cyfr > 12) return numer + "za dluga liczba";
        // At the end of the data compare looks at fewer than two characters and reports a
        // difference, so "5;" and a bare "5" are refused without reading past the end.
        if (dane.compare(koniec, 2, ";\n") != 0) return numer + "brak \";\\n\" po liczbie";
        wartosci.push_back(std::stoll(dane.substr(poz, cyfr)));
        poz = koniec + 2;
    }
    return "";
}

// The floating-point root is only a first guess. The two loops move it with integer arithmetic
// until r * r <= n < (r + 1) * (r + 1), so rounding cannot leave it one off. For 169 the result is
// 13, for 288 it is 16, since 256 <= 288 < 289. n must not be negative.
std::int64_t pierwiastek_calkowity(std::int64_t n)
{
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

bool kwadrat(std::int64_t n)
{
    const std::int64_t r = pierwiastek_calkowity(n);
    return r * r == n;
}

// Holds just the three stored numbers and works out the rest on demand. b() and c() round down, so
// they are exact only when the sum of squares is a perfect square. The model test therefore checks
// the squares themselves with kwadrat. For 3, 3, 4 the sides b and c are both 5 and the perimeter
// is 3 + 3 + 5 + 5 = 16.
struct Trojkat {
    std::int64_t a1;
    std::int64_t a2;
    std::int64_t ha;

    std::int64_t b() const { return pierwiastek_calkowity(a1 * a1 + ha * ha); }
    std::int64_t c() const { return pierwiastek_calkowity(a2 * a2 + ha * ha); }
    std::int64_t obwod() const { return a1 + a2 + b() + c(); }
    // Catalogue order: perimeter, then ha, then a1.
    auto klucz() const { return std::make_tuple(obwod(), ha, a1); }
    bool operator==(const Trojkat& t) const { return a1 == t.a1 && a2 == t.a2 && ha == t.ha; }
};

std::ostream& operator<<(std::ostream& os, const Trojkat& t)
{
    return os << "(a1=" << t.a1 << ", a2=" << t.a2 << ", ha=" << t.ha << ")";
}

// Every triangle of the model with perimeter up to `obwod_max`, by Euclid's
// formula (a different route than the generator's search). Both sides b and c
// are below P/2 (b < a1 + ha < a1 + c), so hypotenuses up to obwod_max / 2 suffice.
std::vector<Trojkat> trojkaty_do_obwodu(std::int64_t obwod_max)
{
    const std::int64_t granica = obwod_max / 2;
    std::map<std::int64_t, std::set<std::int64_t>> nogi;  // ha -> other legs
    // m * m + 1 is the smallest hypotenuse this m can give, at n = 1, so a larger m cannot
    // contribute once it passes the bound.
    for (std::int64_t m = 2; m * m + 1 <= granica; ++m) {
        for (std::int64_t n = 1; n < m; ++n) {
            // Coprime m and n of opposite parity give each primitive triple once, and k supplies
            // its multiples. The skipped pair m = 3, n = 1 would give 8, 6, 10, which m = 2, n = 1
            // already gives with k = 2.
            if ((m - n) % 2 == 0 || std::gcd(m, n) != 1) continue;
            for (std::int64_t k = 1; k * (m * m + n * n) <= granica; ++k) {
                const std::int64_t p = k * (m * m - n * n);
                const std::int64_t q = k * 2 * m * n;
                // Either leg can serve as the height, so the pair is stored both ways. For m = 2,
                // n = 1, k = 1 the legs are 3 and 4: 4 is listed under height 3, and 3 under
                // height 4.
                nogi[p].insert(q);
                nogi[q].insert(p);
            }
        }
    }
    std::vector<Trojkat> wynik;
    for (const auto& [ha, x] : nogi) {
        for (auto i = x.begin(); i != x.end(); ++i) {
            // Starting at i keeps a1 <= a2, so a triangle and its mirror image are not both
            // listed, and still allows a1 = a2.
            for (auto j = i; j != x.end(); ++j) {
                const Trojkat t{*i, *j, ha};
                // The bound on the hypotenuses is necessary but not sufficient. With a limit of
                // 16, the triangle 3, 3, 4 has perimeter 16 and stays, while 4, 4, 3 has 8 + 5 + 5
                // = 18 and is dropped.
                if (t.obwod() <= obwod_max) wynik.push_back(t);
            }
        }
    }
    std::sort(wynik.begin(), wynik.end(),
              [](const Trojkat& x, const Trojkat& y) { return x.klucz() < y.klucz(); });
    return wynik;
}

// Quotes a path for the shell, so blanks and special characters reach the command unchanged. The
// text must not contain a single quote itself.
std::string w_cudzyslowie(const std::string& s) { return "'" + s + "'"; }

// Runs the generator into `katalog`, stderr to `bledy`; returns the status.
int uruchom_generator(const fs::path& katalog, const fs::path& bledy)
{
    const std::string polecenie = w_cudzyslowie(GENERATOR) + " " + w_cudzyslowie(katalog.string()) +
                                  " 2>" + w_cudzyslowie(bledy.string());
    // This is the raw status from std::system, not the exit code, so it is meaningful only when
    // compared with 0.
    return std::system(polecenie.c_str());
}

class KatalogowyTmp : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string wzor = (fs::temp_directory_path() / "katalog_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and wzor
        // holds the real folder name only after the call.
        ASSERT_NE(mkdtemp(wzor.data()), nullptr);
        tmp = wzor;
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a failed cleanup does not turn into a
        // test failure.
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }
    fs::path tmp;
};

TEST_F(KatalogowyTmp, GeneratorOdtwarzaDokladnieDostarczonePliki)
{
    const fs::path wyjscie = tmp / "wyjscie";
    fs::create_directory(wyjscie);
    ASSERT_EQ(uruchom_generator(wyjscie, tmp / "bledy.txt"), 0) << czytaj_plik(tmp / "bledy.txt");

    std::set<std::string> utworzone;
    for (const auto& wpis : fs::directory_iterator(wyjscie)) {
        utworzone.insert(wpis.path().filename().string());
    }
    // Comparing whole sets catches an extra file as well as a missing one.
    EXPECT_EQ(utworzone, std::set<std::string>(std::begin(NAZWY_PLIKOW), std::end(NAZWY_PLIKOW)));

    for (const char* nazwa : NAZWY_PLIKOW) {
        const std::string dostarczony = czytaj_plik(fs::path(ZRODLA) / "Dane" / nazwa);
        // Without this check, a missing shipped file and a missing generated one would both read
        // as empty strings and compare equal.
        ASSERT_FALSE(dostarczony.empty()) << nazwa;
        EXPECT_TRUE(czytaj_plik(wyjscie / nazwa) == dostarczony)
            << nazwa << " differs from Dane/; run the `katalog` target";
    }
}

TEST_F(KatalogowyTmp, GeneratorZglaszaBrakMozliwosciZapisu)
{
    const int status = uruchom_generator(tmp / "nie_ma_takiego", tmp / "bledy.txt");
    EXPECT_NE(status, 0);
    EXPECT_NE(czytaj_plik(tmp / "bledy.txt"), "");
}

// The format check itself must reject near misses, or the shipped-file test proves nothing.
TEST(FormatRekordow, OdrzucaZlyZapis)
{
    struct Przypadek {
        const char* dane;
        const char* blad;  // empty: accepted
    };
    // The record number shows how far the parser got: in "5;\n\n" the first record is accepted and
    // the second fails at its first byte. Empty data is accepted as zero records, so noticing an
    // empty file is left to the test that counts them.
    const Przypadek przypadki[] = {
        {"5;\n12;\n", ""},
        {"", ""},
        {"5;\r\n", "rekord 1: brak \";\\n\" po liczbie"},
        {"5\n", "rekord 1: brak \";\\n\" po liczbie"},
        {"5;", "rekord 1: brak \";\\n\" po liczbie"},
        {"5;\n\n", "rekord 2: brak liczby"},
        {"5;\n 6;\n", "rekord 2: brak liczby"},
        {"-5;\n", "rekord 1: brak liczby"},
        {"05;\n", "rekord 1: zero na poczatku"},
        {"5;;\n", "rekord 1: brak \";\\n\" po liczbie"},
        {"1234567890123;\n", "rekord 1: za dluga liczba"},
    };
    for (const Przypadek& p : przypadki) {
        std::vector<std::int64_t> wartosci;
        EXPECT_EQ(parsuj_rekordy(p.dane, wartosci), p.blad) << '"' << p.dane << '"';
    }
}

class DostarczonyKatalog : public ::testing::Test {
protected:
    // Runs once for the whole suite, and the tests only read the shared results. Format errors are
    // collected as text instead of failing here, so the test of the format can report all three
    // files together.
    static void SetUpTestSuite()
    {
        std::vector<std::int64_t> kolumny[3];
        for (int i = 0; i < 3; ++i) {
            const std::string blad =
                parsuj_rekordy(czytaj_plik(fs::path(ZRODLA) / "Dane" / NAZWY_PLIKOW[i]), kolumny[i]);
            if (!blad.empty()) bledy_formatu += std::string(NAZWY_PLIKOW[i]) + ": " + blad + "\n";
            liczby_rekordow[i] = kolumny[i].size();
        }
        // After a format error a column holds only the records before it, so the columns can
        // differ in length. Taking the shortest keeps every index below valid.
        const std::size_t ile = std::min({kolumny[0].size(), kolumny[1].size(), kolumny[2].size()});
        trojkaty.clear();
        for (std::size_t k = 0; k < ile; ++k) {
            trojkaty.push_back({kolumny[0][k], kolumny[1][k], kolumny[2][k]});
        }
    }

    static std::string bledy_formatu;
    static std::size_t liczby_rekordow[3];
    static std::vector<Trojkat> trojkaty;
};

std::string DostarczonyKatalog::bledy_formatu;
std::size_t DostarczonyKatalog::liczby_rekordow[3];
std::vector<Trojkat> DostarczonyKatalog::trojkaty;

TEST_F(DostarczonyKatalog, KazdyPlikMa973RekordyWeWlasciwymFormacie)
{
    EXPECT_EQ(bledy_formatu, "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(liczby_rekordow[i], LICZBA_REKORDOW) << NAZWY_PLIKOW[i];
    }
}

TEST_F(DostarczonyKatalog, KazdyTrojkatSpelniaModelDanych)
{
    // With no triangles the loop would check nothing and the test would pass.
    ASSERT_FALSE(trojkaty.empty());
    for (std::size_t k = 0; k < trojkaty.size(); ++k) {
        const Trojkat& t = trojkaty[k];
        SCOPED_TRACE("rekord " + std::to_string(k + 1));
        ASSERT_GT(t.a1, 0);
        ASSERT_GT(t.a2, 0);
        ASSERT_GT(t.ha, 0);
        // Swapping a1 and a2 only mirrors the triangle, so a fixed order gives each shape a single
        // way to be written.
        EXPECT_LE(t.a1, t.a2);
        const std::int64_t b2 = t.a1 * t.a1 + t.ha * t.ha;
        const std::int64_t c2 = t.a2 * t.a2 + t.ha * t.ha;
        EXPECT_TRUE(kwadrat(b2)) << t;
        EXPECT_TRUE(kwadrat(c2)) << t;
        EXPECT_LT(b2, LIMIT_WARTOSCI) << t;
        EXPECT_LT(c2, LIMIT_WARTOSCI) << t;
        EXPECT_LT((t.a1 + t.a2) * t.ha, LIMIT_WARTOSCI) << t;
    }
}

// Strictly increasing (perimeter, ha, a1) means perimeters never fall, ties
// follow the rule, and no triangle appears twice in a row; the set catches the rest.
TEST_F(DostarczonyKatalog, KolejnoscWedlugObwoduBezPowtorzen)
{
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> widziane;
    for (std::size_t k = 0; k < trojkaty.size(); ++k) {
        const Trojkat& t = trojkaty[k];
        EXPECT_TRUE(widziane.insert({t.a1, t.a2, t.ha}).second) << "rekord " << k + 1 << " powtorzony: " << t;
        if (k > 0) {
            EXPECT_LT(trojkaty[k - 1].klucz(), t.klucz())
                << "rekord " << k + 1 << ": " << trojkaty[k - 1] << " przed " << t;
        }
    }
}

// No triangle of smaller perimeter is missing: an independent enumeration up
// to the last perimeter gives exactly the shipped list as its first 973.
TEST_F(DostarczonyKatalog, ZawieraTrojkatyONajmniejszymObwodzie)
{
    ASSERT_EQ(trojkaty.size(), LICZBA_REKORDOW);
    std::vector<Trojkat> oczekiwane = trojkaty_do_obwodu(trojkaty.back().obwod());
    // Must come before the resize: on a shorter list resize would add all-zero triangles instead
    // of cutting off the ties beyond record 973.
    ASSERT_GE(oczekiwane.size(), LICZBA_REKORDOW);
    oczekiwane.resize(LICZBA_REKORDOW);
    for (std::size_t k = 0; k < LICZBA_REKORDOW; ++k) {
        // Stops at the first difference, because one missing triangle shifts all later records and
        // would report each of them.
        ASSERT_EQ(trojkaty[k], oczekiwane[k]) << "rekord " << k + 1;
    }
}

}  // namespace
