// The languages: patterns filled in, Polish plural forms, each language
// looked up per call from many threads, and the programs' messages under
// the locales a user has.
#include "jezyki/jezyki.h"

#include "wspolne.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
    static void SetUpTestSuite()
    {
        przygotuj_jezyki([] { return std::string(JEZYKI); });
    }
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

// The program as a user runs it: `srodowisko` the locale's variables (every
// other one of LANG, LC_ALL, LANGUAGE unset), its errors as it writes them.
std::string linia_programu(const std::string& srodowisko, const std::string& argumenty)
{
    const std::string polecenie = "env -u LANG -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANGUAGE " + srodowisko + " "
        + PROGRAM + " " + argumenty + " 2>&1 >/dev/null";
    return wspolne::uruchom(polecenie).first;
}

struct Komunikat {
    const char* srodowisko;
    const char* argumenty;
    const char* linia;
};

// No pl or en locale needs generating for these: C.UTF-8 takes LANGUAGE.
TEST(JezykiProgramu, KomunikatWJezykuUzytkownika)
{
    const Komunikat przypadki[] = {
        // LANG=C: today's bytes, LANGUAGE or not (gettext ignores it under C).
        {"LC_ALL=C", "lista 5 1", "OD (5) wieksze niz DO (1) (zobacz: trojkaty --help)\n"},
        {"LC_ALL=C LANGUAGE=pl", "lista 5 1", "OD (5) wieksze niz DO (1) (zobacz: trojkaty --help)\n"},
        {"LC_ALL=C LANGUAGE=en", "lista 5 1", "OD (5) wieksze niz DO (1) (zobacz: trojkaty --help)\n"},
        {"LC_ALL=C.UTF-8", "lista 5 1", "OD (5) wieksze niz DO (1) (zobacz: trojkaty --help)\n"},
        {"LC_ALL=C.UTF-8 LANGUAGE=pl", "lista 5 1", "OD (5) większe niż DO (1) (zobacz: trojkaty --help)\n"},
        {"LC_ALL=C.UTF-8 LANGUAGE=en", "lista 5 1", "OD (5) greater than DO (1) (see: trojkaty --help)\n"},
        // LANGUAGE's first language that has a catalogue; none: today's texts.
        {"LC_ALL=C.UTF-8 LANGUAGE=de:en_GB:pl", "lista 5 1", "OD (5) greater than DO (1) (see: trojkaty --help)\n"},
        {"LC_ALL=C.UTF-8 LANGUAGE=de", "lista 5 1", "OD (5) wieksze niz DO (1) (zobacz: trojkaty --help)\n"},
        // The "did you mean" line in each language.
        {"LC_ALL=C.UTF-8 LANGUAGE=en", "szukaj --grupa 4",
         "Unknown option \"--grupa\"; did you mean --grupy? (see: trojkaty szukaj --help)\n"},
        {"LC_ALL=C.UTF-8 LANGUAGE=pl", "szukaj --grupa 4",
         "Nieznana opcja \"--grupa\"; czy chodziło o --grupy? (zobacz: trojkaty szukaj --help)\n"},
        // What was typed: its own letters under UTF-8; a control and a byte
        // of no character as '?'; under C every byte outside ASCII as '?'.
        {"LC_ALL=C.UTF-8 LANGUAGE=pl", "lista --format \"$(printf 'obw\\303\\263d\\033[2J\\377')\"",
         "Nieznany format \"obwód?[2J?\" (tekst, csv lub json) (zobacz: trojkaty --help)\n"},
        {"LC_ALL=C.UTF-8", "lista --format \"$(printf '\\342\\200\\256ab')\"",
         "Nieznany format \"?ab\" (tekst, csv lub json) (zobacz: trojkaty --help)\n"},
        {"LC_ALL=C", "lista --format \"$(printf 'obw\\303\\263d')\"",
         "Nieznany format \"obw??d\" (tekst, csv lub json) (zobacz: trojkaty --help)\n"},
    };
    for (const Komunikat& p : przypadki)
        EXPECT_EQ(linia_programu(p.srodowisko, p.argumenty), p.linia) << p.srodowisko << " " << p.argumenty;
}

// The counts the worksheet's refusal names, through the hand-over to the
// drawings' program, which must choose the same language.
TEST(JezykiProgramu, LiczebnikiPrzezPrzekazanie)
{
    if (!fs::exists(fs::path(PROGRAM).parent_path() / "trojkaty-rysunki"))
        GTEST_SKIP() << "built without the worksheets";
    std::string numery;
    for (int i = 1; i <= 22; ++i)
        numery += (i == 1 ? "" : ",") + std::to_string(i);
    const struct {
        const char* srodowisko;
        std::string argumenty;
        const char* poczatek;
    } przypadki[] = {
        {"LC_ALL=C.UTF-8 LANGUAGE=pl", "--numery 5 --grupy 2", "Opcja --numery podaje 1 trójkąt, a każda z 2 grup"},
        {"LC_ALL=C.UTF-8 LANGUAGE=pl", "--numery 1,2,3 --grupy 2", "Opcja --numery podaje 3 trójkąty,"},
        {"LC_ALL=C.UTF-8 LANGUAGE=pl", "--numery 1,2,3,4,5 --grupy 2", "Opcja --numery podaje 5 trójkątów,"},
        {"LC_ALL=C.UTF-8 LANGUAGE=pl", "--numery " + numery + " --grupy 4", "Opcja --numery podaje 22 trójkąty,"},
        {"LC_ALL=C", "--numery 1,2,3,4,5 --grupy 2", "Opcja --numery podaje 5 trojkatow,"},
        {"LC_ALL=C", "--numery " + numery + " --grupy 4", "Opcja --numery podaje 22 trojkaty,"},
        {"LC_ALL=C.UTF-8 LANGUAGE=en", "--numery 5 --grupy 2", "Option --numery gives 1 triangle, and each of 2"},
        {"LC_ALL=C.UTF-8 LANGUAGE=en", "--numery " + numery + " --grupy 4", "Option --numery gives 22 triangles,"},
    };
    for (const auto& p : przypadki) {
        const std::string linia =
            linia_programu(p.srodowisko, "arkusz --dane " ZRODLA "/Dane " + p.argumenty + " -o /dev/null/a.pdf");
        EXPECT_EQ(linia.rfind(p.poczatek, 0), 0u) << p.srodowisko << " " << p.argumenty << ": " << linia;
    }
}

TEST(JezykiProgramu, PomocIWersjaPoAngielsku)
{
    const std::string pomoc = linia_programu("LC_ALL=C.UTF-8 LANGUAGE=en", "--help 2>&1");
    EXPECT_EQ(pomoc, "") << "the help goes to standard output";
    const std::string polecenie = std::string("env -u LANG -u LC_ALL LC_ALL=C.UTF-8 LANGUAGE=en ") + PROGRAM;
    const std::string ogolna = wspolne::uruchom(polecenie + " --help").first;
    EXPECT_EQ(ogolna.rfind("Usage:\n", 0), 0u) << ogolna;
    EXPECT_NE(ogolna.find("Exit status: 0 done"), std::string::npos);
    EXPECT_NE(ogolna.find("  --bok N                 one of the sides a, b, c equal to N (szukaj, arkusz)\n"),
              std::string::npos);
    EXPECT_NE(wspolne::uruchom(polecenie + " --version").first.find("MIT licence"), std::string::npos);
    const std::string polska = wspolne::uruchom(polecenie.substr(0, polecenie.size() - 21)
                                                + "LC_ALL=C.UTF-8 LANGUAGE=pl " + PROGRAM + " lista --help")
                                   .first;
    EXPECT_EQ(polska.rfind("Użycie:\n  trojkaty lista [OD [DO]] [OPCJE]\n\n  trójkąty o numerach", 0), 0u) << polska;
}

// Under the locales a Polish and an English user have (LANG alone), made
// here with localedef into a folder of the test's own where the system has
// not got them (the Debian package locales has their sources).
TEST(JezykiProgramu, PodPolskimIAngielskimLocale)
{
    wspolne::Folder folder;
    std::string locpath;
    for (const char* nazwa : {"pl_PL", "en_US"}) {
        if (wspolne::uruchom(std::string("locale -a | grep -qx '") + nazwa + ".utf8'").second == 0)
            continue;
        if (!fs::exists(std::string("/usr/share/i18n/locales/") + nazwa))
            GTEST_SKIP() << nazwa << ".UTF-8 is not generated and its source is missing (Debian package locales)";
        const std::string wynik = (folder.sciezka() / (std::string(nazwa) + ".UTF-8")).string();
        ASSERT_EQ(
            wspolne::uruchom(std::string("localedef -i ") + nazwa + " -f UTF-8 '" + wynik + "' >/dev/null 2>&1").second,
            0);
        // glibc keeps the parsed LOCPATH for good: in the sanitizer build
        // LeakSanitizer would take that for the program's leak.
        wspolne::zapisz(folder.sciezka() / "lsan.supp", "leak:__argz_add_sep\n");
        locpath = "LOCPATH='" + folder.sciezka().string() + "' LSAN_OPTIONS=suppressions='"
            + (folder.sciezka() / "lsan.supp").string() + ":print_suppressions=0' ";
    }
    EXPECT_EQ(linia_programu(locpath + "LANG=pl_PL.UTF-8", "lista 5 1"),
              "OD (5) większe niż DO (1) (zobacz: trojkaty --help)\n");
    EXPECT_EQ(linia_programu(locpath + "LANG=en_US.UTF-8", "lista 5 1"),
              "OD (5) greater than DO (1) (see: trojkaty --help)\n");
    // LC_ALL over LANG, LANGUAGE over both.
    EXPECT_EQ(linia_programu(locpath + "LANG=pl_PL.UTF-8 LC_ALL=en_US.UTF-8", "lista 5 1"),
              "OD (5) greater than DO (1) (see: trojkaty --help)\n");
    EXPECT_EQ(linia_programu(locpath + "LANG=en_US.UTF-8 LANGUAGE=pl", "lista 5 1"),
              "OD (5) większe niż DO (1) (zobacz: trojkaty --help)\n");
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
