// The shipped catalogue in Dane/: reproducible by the generator, in the shipped
// record format, and every triangle meets the data model. The files are parsed
// here on purpose, independently of the program's own loader.
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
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

using namespace wspolne;

constexpr std::size_t LICZBA_REKORDOW = 973;
constexpr std::int64_t LIMIT_WARTOSCI = std::int64_t{1} << 30;

// Every triangle of the model with perimeter up to `obwod_max`, by Euclid's
// formula (a different route than the generator's search). Both sides b and c
// are below P/2 (b < a1 + ha < a1 + c), so hypotenuses up to obwod_max / 2 suffice.
std::vector<Trojkat> trojkaty_do_obwodu(std::int64_t obwod_max)
{
    const std::int64_t granica = obwod_max / 2;
    std::map<std::int64_t, std::set<std::int64_t>> nogi;  // ha -> other legs
    for (std::int64_t m = 2; m * m + 1 <= granica; ++m) {
        for (std::int64_t n = 1; n < m; ++n) {
            if ((m - n) % 2 == 0 || std::gcd(m, n) != 1)
                continue;
            for (std::int64_t k = 1; k * (m * m + n * n) <= granica; ++k) {
                const std::int64_t p = k * (m * m - n * n);
                const std::int64_t q = k * 2 * m * n;
                nogi[p].insert(q);
                nogi[q].insert(p);
            }
        }
    }
    std::vector<Trojkat> wynik;
    for (const auto& [ha, x] : nogi) {
        for (auto i = x.begin(); i != x.end(); ++i) {
            for (auto j = i; j != x.end(); ++j) {
                const Trojkat t{*i, *j, ha};
                if (t.obwod() <= obwod_max)
                    wynik.push_back(t);
            }
        }
    }
    std::sort(wynik.begin(), wynik.end(), [](const Trojkat& x, const Trojkat& y) { return x.klucz() < y.klucz(); });
    return wynik;
}

// Runs the generator into `katalog`; returns its status and what it said.
wspolne::Przebieg uruchom_generator(const fs::path& katalog)
{
    return wspolne::wykonaj({GENERATOR, katalog.string()}, fs::current_path());
}

using FolderGeneratora = FolderTymczasowy;

TEST_F(FolderGeneratora, GeneratorOdtwarzaDokladnieDostarczonePliki)
{
    const fs::path wyjscie = folder() / "wyjscie";
    fs::create_directory(wyjscie);
    const wspolne::Przebieg generator = uruchom_generator(wyjscie);
    ASSERT_EQ(generator.kod, 0) << generator.bledy;

    std::set<std::string> utworzone;
    for (const auto& wpis : fs::directory_iterator(wyjscie)) {
        utworzone.insert(wpis.path().filename().string());
    }
    EXPECT_EQ(utworzone, std::set<std::string>(std::begin(NAZWY_PLIKOW), std::end(NAZWY_PLIKOW)));

    for (const char* nazwa : NAZWY_PLIKOW) {
        const std::string dostarczony = czytaj(fs::path(ZRODLA) / "Dane" / nazwa);
        ASSERT_FALSE(dostarczony.empty()) << nazwa;
        EXPECT_TRUE(czytaj(wyjscie / nazwa) == dostarczony) << nazwa << " differs from Dane/; run the `katalog` target";
    }
}

TEST_F(FolderGeneratora, GeneratorZglaszaBrakMozliwosciZapisu)
{
    const wspolne::Przebieg generator = uruchom_generator(folder() / "nie_ma_takiego");
    EXPECT_NE(generator.kod, 0);
    EXPECT_NE(generator.bledy, "");
}

// The format check itself must reject near misses, or the shipped-file test proves nothing.
TEST(FormatRekordow, OdrzucaZlyZapis)
{
    struct Przypadek {
        const char* dane;
        const char* blad;  // empty: accepted
    };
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

// The shipped catalogue as the test side reads it.
class DostarczonyKatalog : public ::testing::Test {
protected:
    const std::string& bledy_formatu = dostarczony_katalog().bledy;
    const std::size_t (&liczby_rekordow)[3] = dostarczony_katalog().liczby_rekordow;
    const std::vector<Trojkat>& trojkaty = dostarczony_katalog().trojkaty;
};

TEST_F(DostarczonyKatalog, KazdyPlikMa973RekordyWeWlasciwymFormacie)
{
    EXPECT_EQ(bledy_formatu, "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(liczby_rekordow[i], LICZBA_REKORDOW) << NAZWY_PLIKOW[i];
    }
}

TEST_F(DostarczonyKatalog, KazdyTrojkatSpelniaModelDanych)
{
    ASSERT_FALSE(trojkaty.empty());
    for (std::size_t k = 0; k < trojkaty.size(); ++k) {
        const Trojkat& t = trojkaty[k];
        SCOPED_TRACE("rekord " + std::to_string(k + 1));
        ASSERT_GT(t.a1, 0);
        ASSERT_GT(t.a2, 0);
        ASSERT_GT(t.ha, 0);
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
    ASSERT_GE(oczekiwane.size(), LICZBA_REKORDOW);
    oczekiwane.resize(LICZBA_REKORDOW);
    for (std::size_t k = 0; k < LICZBA_REKORDOW; ++k) {
        ASSERT_EQ(trojkaty[k], oczekiwane[k]) << "rekord " << k + 1;
    }
}

}  // namespace
