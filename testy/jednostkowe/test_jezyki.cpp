// The languages: patterns filled in, Polish plural forms, each language
// looked up per call from many threads, and the programs' messages under
// the locales a user has.
#include "jezyki/jezyki.h"

#include "wspolne.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Wstawienie {
    const char* wzor;
    const char* wynik;
};

TEST(Jezyki, WstawWypelniaPoKoleiIWedlugNumerow)
{
    const Wstawienie przypadki[] = {
        {"%s i %s", "A i B"},         {"%2$s przed %1$s", "B przed A"},
        {"100%% z %s", "100% z A"},   {"%d zostaje, %s nie", "%d zostaje, A nie"},
        {"na koncu %", "na koncu %"}, {"%s %s %s", "A B "},  // a value not given: nothing, never a read past the list
    };
    for (const Wstawienie& p : przypadki)
        EXPECT_EQ(wstaw(p.wzor, {"A", "B"}), p.wynik) << p.wzor;
}

TEST(Jezyki, PolskieFormyLiczebnika)
{
    // n, then its form: 1 trojkat, 2-4 trojkaty but 12-14 trojkatow, 22 trojkaty.
    const std::pair<unsigned long long, int> przypadki[] = {
        {0, 2},  {1, 0},  {2, 1},   {4, 1},   {5, 2},   {11, 2},  {12, 2},  {14, 2},     {21, 2},
        {22, 1}, {25, 2}, {101, 2}, {102, 1}, {112, 2}, {122, 1}, {973, 1}, {1000002, 1}};
    for (const auto& [n, forma] : przypadki)
        EXPECT_EQ(forma_polska(n), forma) << n;
    EXPECT_EQ(liczebnik_w(Jezyk::zrodlowy, 22, "%s trojkat", "%s trojkaty", "%s trojkatow"), "22 trojkaty");
    EXPECT_EQ(liczebnik_w(Jezyk::zrodlowy, 12, "%s trojkat", "%s trojkaty", "%s trojkatow"), "12 trojkatow");
    EXPECT_EQ(z_liczebnikiem(112, "trojkat", "trojkaty", "trojkatow"), "112 trojkatow");
}

class JezykiKatalogow : public testing::Test {
protected:
    static void SetUpTestSuite() { przygotuj_jezyki(JEZYKI); }
};

TEST_F(JezykiKatalogow, TekstWJezykuWybranymDlaWywolania)
{
    const char* const id = "Zaden trojkat nie spelnia podanych filtrow";
    EXPECT_STREQ(tr_w(Jezyk::pl, id), "Żaden trójkąt nie spełnia podanych filtrów");
    EXPECT_STREQ(tr_w(Jezyk::en, id), "No triangle matches the filters given");
    EXPECT_STREQ(tr_w(Jezyk::zrodlowy, id), id);
    // The tests run under LANG=C: the process's own language is the ids'.
    EXPECT_EQ(jezyk_procesu(), Jezyk::zrodlowy);
    EXPECT_STREQ(tr(id), id);
    // Polish's three forms and English's two, from the catalogues.
    const char* const jeden = "brak pliku %s";
    const char* const wiele = "brak plikow %s";
    EXPECT_STREQ(trn_w(Jezyk::pl, jeden, wiele, 1), "brak pliku %s");
    EXPECT_STREQ(trn_w(Jezyk::pl, jeden, wiele, 5), "brak plików %s");
    EXPECT_STREQ(trn_w(Jezyk::en, jeden, wiele, 1), "missing file %s");
    EXPECT_STREQ(trn_w(Jezyk::en, jeden, wiele, 2), "missing files %s");
}

// The page's threads each ask for their own request's language at once.
TEST_F(JezykiKatalogow, KazdyWatekMaSwojJezyk)
{
    const char* const id = "Zaden trojkat nie spelnia podanych filtrow";
    const std::string polski = tr_w(Jezyk::pl, id);
    const std::string angielski = tr_w(Jezyk::en, id);
    std::vector<int> bledy(8, 0);
    std::vector<std::thread> watki;
    for (int w = 0; w < 8; ++w) {
        watki.emplace_back([&, w] {
            for (int i = 0; i < 2000; ++i) {
                const Jezyk j = (i + w) % 2 == 0 ? Jezyk::pl : Jezyk::en;
                if (tr_w(j, id) != (j == Jezyk::pl ? polski : angielski))
                    ++bledy[static_cast<std::size_t>(w)];
            }
        });
    }
    for (std::thread& t : watki)
        t.join();
    EXPECT_EQ(bledy, std::vector<int>(8, 0));
}

TEST(Jezyki, NazwyJezykow)
{
    Jezyk j = Jezyk::zrodlowy;
    EXPECT_TRUE(jezyk_z_nazwy("en", j));
    EXPECT_EQ(j, Jezyk::en);
    EXPECT_TRUE(jezyk_z_nazwy("pl", j));
    EXPECT_EQ(j, Jezyk::pl);
    for (const char* zla : {"", "EN", "de", "pl_PL", "en "})
        EXPECT_FALSE(jezyk_z_nazwy(zla, j)) << zla;
    EXPECT_STREQ(nazwa_jezyka(Jezyk::en), "en");
    EXPECT_STREQ(nazwa_jezyka(Jezyk::zrodlowy), "");
}

}  // namespace
