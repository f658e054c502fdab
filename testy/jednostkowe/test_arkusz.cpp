// trojkaty arkusz through the real program: the file it names and writes, the
// same bytes for the same arguments, the filters applied to the triangles
// chosen, and every error as one line with its exit status and no file.
#include "wspolne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wspolne::Przebieg;
using wspolne::Trojkat;
using wspolne::trojkat;

class Arkusz : public wspolne::FolderTymczasowy {
protected:
    void SetUp() override
    {
        if (!fs::exists(fs::path(PROGRAM).parent_path() / "trojkaty-rysunki"))
            GTEST_SKIP() << "built without cairo and pango";
        fs::create_directory(praca());
        fs::copy(fs::path(ZRODLA) / "Dane", praca() / "Dane", fs::copy_options::recursive);
    }

    fs::path praca() const { return folder() / "praca"; }

    // Takes the arguments by value because it puts the program and its command in front: {"-o",
    // "x.pdf"} runs as PROGRAM arkusz -o x.pdf. The run starts in praca(), so relative names in
    // the arguments are looked up there.
    Przebieg uruchom(std::vector<std::string> argumenty) const
    {
        argumenty.insert(argumenty.begin(), {PROGRAM, "arkusz"});
        return wspolne::wykonaj(argumenty, praca());
    }

    // What the program left in its folder, but the catalogue.
    std::set<std::string> nazwy() const
    {
        // A set, because directory_iterator promises no order. The walk doesn't descend: a file in
        // a subfolder shows up only as that subfolder's name.
        std::set<std::string> wynik;
        for (const fs::directory_entry& wpis : fs::directory_iterator(praca())) {
            if (wpis.path().filename() != "Dane")
                wynik.insert(wpis.path().filename().string());
        }
        return wynik;
    }

    // The catalogue numbers the key names, in its order.
    std::vector<int> numery_w_kluczu(const fs::path& pdf) const
    {
        // The path stands between single quotes in a shell command, so it must not contain one
        // itself. The final "-" sends the text to standard output.
        const auto [tekst, kod] = wspolne::uruchom("pdftotext -raw '" + pdf.string() + "' -");
        EXPECT_EQ(kod, 0);
        std::vector<int> numery;
        // "(nr 57)" gives 57 through the first group. The regex needs a name of its own because
        // the iterators keep a pointer to it.
        const std::regex nr(R"(\(nr ([0-9]+)\))");
        for (std::sregex_iterator i(tekst.begin(), tekst.end(), nr), koniec; i != koniec; ++i)
            numery.push_back(std::stoi((*i)[1]));
        // Repeats stay in, so the size counts the tasks listed and not the different triangles.
        return numery;
    }
};

TEST_F(Arkusz, PiszePlikITeSameArgumentyDajaTeSameBajty)
{
    // Two files by default: the sheet printed for the class holds no answers.
    const Przebieg w = uruchom({});
    ASSERT_EQ(w.kod, 0) << w.bledy;
    EXPECT_EQ(w.wyjscie, "arkusz.pdf\narkusz-klucz.pdf\n");
    EXPECT_EQ(w.bledy, "");
    EXPECT_EQ(nazwy(), (std::set<std::string>{"arkusz.pdf", "arkusz-klucz.pdf"}));
    const std::string pierwszy = wspolne::czytaj(praca() / "arkusz.pdf");
    EXPECT_EQ(pierwszy.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(numery_w_kluczu(praca() / "arkusz.pdf").size(), 0u);
    EXPECT_EQ(numery_w_kluczu(praca() / "arkusz-klucz.pdf").size(), 6u);
    // One file where asked: the key at the end of the sheet.
    const Przebieg jeden = uruchom({"--klucz-w-arkuszu", "-o", "jeden.pdf"});
    ASSERT_EQ(jeden.kod, 0) << jeden.bledy;
    EXPECT_EQ(jeden.wyjscie, "jeden.pdf\n");
    EXPECT_EQ(numery_w_kluczu(praca() / "jeden.pdf").size(), 6u);
    fs::remove(praca() / "jeden.pdf");

    fs::create_directory(praca() / "klasa");
    const std::vector<std::string> argumenty = {"--liczba", "3", "--grupy=2", "--zadania",   "pole,trapez",
                                                "--ziarno", "1", "-o",        "klasa/7b.pdf"};
    const Przebieg drugi = uruchom(argumenty);
    ASSERT_EQ(drugi.kod, 0) << drugi.bledy;
    EXPECT_EQ(drugi.wyjscie, "klasa/7b.pdf\nklasa/7b-klucz.pdf\n");
    const std::string siodma_b = wspolne::czytaj(praca() / "klasa" / "7b.pdf");
    EXPECT_EQ(numery_w_kluczu(praca() / "klasa" / "7b-klucz.pdf").size(), 6u);
    // Again over the old file: the same bytes.
    ASSERT_EQ(uruchom(argumenty).kod, 0);
    EXPECT_TRUE(wspolne::czytaj(praca() / "klasa" / "7b.pdf") == siodma_b);
    ASSERT_EQ(uruchom({}).kod, 0);
    EXPECT_TRUE(wspolne::czytaj(praca() / "arkusz.pdf") == pierwszy);

    // An absolute -o is that file, not one below the working folder.
    const fs::path bezwzgledna = fs::absolute(praca() / "klasa" / "8a.pdf");
    const Przebieg trzeci = uruchom({"-o", bezwzgledna.string()});
    ASSERT_EQ(trzeci.kod, 0) << trzeci.bledy;
    EXPECT_EQ(trzeci.wyjscie, bezwzgledna.string() + "\n" + (praca() / "klasa" / "8a-klucz.pdf").string() + "\n");
    EXPECT_TRUE(wspolne::czytaj(bezwzgledna) == pierwszy);
}

std::int64_t najdluzszy(const Trojkat& t)
{
    return std::max({t.a(), t.b(), t.c()});
}

// The model's acute and obtuse: the longest side's square against the other two.
std::int64_t ponad_prosty(const Trojkat& t)
{
    // Sorting puts the longest side last. Sides 4, 5, 6 give 36 - 16 - 25 = -5, acute; 2, 3, 4
    // give 16 - 4 - 9 = 3, obtuse; 3, 4, 5 give exactly 0, which integers keep free of rounding.
    std::int64_t b[] = {t.a(), t.b(), t.c()};
    std::sort(std::begin(b), std::end(b));
    return b[2] * b[2] - b[0] * b[0] - b[1] * b[1];
}

TEST_F(Arkusz, TrojkatyZFiltrow)
{
    const struct {
        std::vector<std::string> filtry;
        std::function<bool(const Trojkat&)> warunek;
    } przypadki[] = {
        {{"--bok-do", "30", "--poziom", "1"}, [](const Trojkat& t) { return najdluzszy(t) <= 30; }},
        {{"--obwod-od", "700", "--rozwartokatny", "--poziom", "3"},
         [](const Trojkat& t) { return t.obwod() >= 700 && ponad_prosty(t) > 0; }},
        {{"--ostrokatny", "--roznoboczny", "--bok-do", "60"},
         [](const Trojkat& t) {
             // The default level: the longest side from 31.
             return ponad_prosty(t) < 0 && t.a() != t.b() && t.b() != t.c() && t.a() != t.c() && najdluzszy(t) <= 60
                 && najdluzszy(t) >= 31;
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.filtry[0]);
        std::vector<std::string> argumenty = p.filtry;
        argumenty.insert(argumenty.end(), {"--liczba", "4", "--grupy", "2"});
        const Przebieg w = uruchom(argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        const std::vector<int> numery = numery_w_kluczu(praca() / "arkusz-klucz.pdf");
        EXPECT_EQ(numery.size(), 8u);
        EXPECT_EQ(std::set<int>(numery.begin(), numery.end()).size(), 8u);
        for (const int numer : numery)
            EXPECT_TRUE(p.warunek(trojkat(numer))) << "nr " << numer;
    }
}

// Too few distinct triangles: how many were found, and nothing written.
TEST_F(Arkusz, ZaMaloTrojkatowMowiIleZnaleziono)
{
    std::set<std::vector<std::int64_t>> rozne;
    for (int numer = 1; numer <= 973; ++numer) {
        const Trojkat& t = trojkat(numer);
        std::vector<std::int64_t> boki = {t.a(), t.b(), t.c()};
        std::sort(boki.begin(), boki.end());
        // The default level's band: the longest side from 31 to 100.
        if (t.ha == 12 && boki[2] >= 31 && boki[2] <= 100)
            rozne.insert(boki);
    }
    ASSERT_GT(rozne.size(), 4u);
    ASSERT_LT(rozne.size(), 10u);
    const Przebieg w = uruchom({"--ha", "12", "--liczba", "20", "--grupy", "2"});
    EXPECT_EQ(w.kod, 2);
    EXPECT_EQ(w.wyjscie, "");
    // 5 to 9 all take the third form.
    EXPECT_EQ(w.bledy,
              "Za malo trojkatow na arkusz (poziom 2 i filtry) - zostalo: " + std::to_string(rozne.size())
                  + " trojkatow, potrzeba: 20 trojkatow (20 zadan w grupie, 2 grupy)\n");
    EXPECT_EQ(nazwy(), std::set<std::string>{});
    // Level 1 leaves 21 triangles of different sides.
    const Przebieg poziom = uruchom({"--poziom", "1", "--liczba", "22"});
    EXPECT_EQ(poziom.kod, 2);
    EXPECT_EQ(poziom.bledy,
              "Za malo trojkatow na arkusz (poziom 1 i filtry) - zostalo: 21 trojkatow, potrzeba: 22 "
              "trojkaty (22 zadania w grupie, 1 grupa)\n");
    EXPECT_EQ(nazwy(), std::set<std::string>{});
}

// A pool too small for parallel groups still gives the sheet, with one line
// that says which rule was given up; the full catalogue needs none.
TEST_F(Arkusz, ZlagodzoneZasadyGrupWJednejLinii)
{
    const Przebieg maly = uruchom(
        {"--poziom", "1", "--grupy", "4", "--liczba", "8", "--zadania", "boki,pole,pitagoras,obwod", "--zamkniete"});
    ASSERT_EQ(maly.kod, 0) << maly.bledy;
    EXPECT_EQ(maly.wyjscie, "arkusz.pdf\narkusz-klucz.pdf\n");
    EXPECT_EQ(maly.bledy.rfind("Za malo trojkatow na rownolegle grupy: ", 0), 0u) << maly.bledy;
    EXPECT_EQ(std::count(maly.bledy.begin(), maly.bledy.end(), '\n'), 1) << maly.bledy;
    const std::vector<int> numery = numery_w_kluczu(praca() / "arkusz-klucz.pdf");
    EXPECT_EQ(numery.size(), 32u);
    const auto [tekst, kod] = wspolne::uruchom("pdftotext -raw '" + (praca() / "arkusz-klucz.pdf").string() + "' -");
    // Each task's letter in the table and before its solution, and the
    // mistakes behind wrong answers.
    const std::regex litera("(^| )[A-D]: ");
    EXPECT_GE(std::distance(std::sregex_iterator(tekst.begin(), tekst.end(), litera), std::sregex_iterator()), 64);
    EXPECT_NE(tekst.find(" – "), std::string::npos);
    const Przebieg caly = uruchom({"--grupy", "4", "--liczba", "40", "--ziarno", "9", "--poziom", "3"});
    ASSERT_EQ(caly.kod, 0) << caly.bledy;
    EXPECT_EQ(caly.bledy, "");
}

TEST_F(Arkusz, BledneArgumentyIPlikKtoregoNieDaSieZapisac)
{
    const struct {
        std::vector<std::string> argumenty;
        int kod;
        std::string w_komunikacie;
    } przypadki[] = {
        {{"--liczba", "0"}, 2, "Liczba zadan 0 poza zakresem 1..40"},
        {{"--liczba", "41"}, 2, "Liczba zadan 41 poza zakresem 1..40"},
        {{"--liczba", "x"}, 2, "Nieprawidlowa wartosc opcji --liczba"},
        {{"--grupy", "5"}, 2, "Liczba grup 5 poza zakresem 1..4"},
        {{"--grupy", "0"}, 2, "Liczba grup 0 poza zakresem 1..4"},
        {{"--ziarno", "-1"}, 2, "Ziarno -1 poza zakresem 0..2147483647"},
        {{"--ziarno", "99999999999"}, 2, "Nieprawidlowa wartosc opcji --ziarno"},
        {{"--zadania", "pole,kolo"}, 2, "Nieznany rodzaj zadania \"kolo\""},
        {{"--zadania="}, 2, "Brak wartosci opcji --zadania"},
        {{"--poziom", "4"}, 2, "Nieznany poziom \"4\" (najdluzszy bok 1: do 30"},
        {{"--poziom", "x"}, 2, "Nieznany poziom \"x\""},
        {{"--poziom", "1", "--poziom", "2"}, 2, "podana wiecej niz raz"},
        {{"--zamkniete=tak"}, 2, "--zamkniete"},
        {{"--skala", "0"}, 2, "Nieprawidlowa skala \"0\""},
        {{"--skala", "abc"}, 2, "Nieprawidlowa skala \"abc\""},
        {{"--skala", "50"}, 2, "nie miesci sie na stronie w skali 50.0 mm"},
        {{"--tytul", std::string(61, 'x')}, 2, "Tytul dluzszy niz 60 znakow"},
        {{"--tytul", "a\x1b[2Jb"}, 2, "Tytul musi byc tekstem UTF-8 bez znakow sterujacych"},
        {{"--tytul", "\xff"}, 2, "Tytul musi byc tekstem UTF-8"},
        {{"--liczba", "2", "--liczba", "3"}, 2, "podana wiecej niz raz"},
        {{"7"}, 2, "Polecenie arkusz nie przyjmuje argumentu \"7\""},
        // --format is arkusz's own now: pdf, moodle or gift.
        {{"--format", "csv"}, 2, "Nieznany format arkusza \"csv\" (pdf, moodle lub gift)"},
        {{"--obwod-od", "x"}, 2, "Nieprawidlowa wartosc opcji --obwod-od"},
        {{"-o"}, 2, "Brak wartosci opcji -o"},
        {{"-o", "brak/arkusz.pdf"}, 1, "Nie zapisano pliku brak/arkusz.pdf: nie ma takiego katalogu"},
        {{"-o", "zajete"}, 1, "Nie zapisano pliku zajete: istnieje katalog o tej nazwie"},
        // A name ending in / (or in . or ..) names a folder, there or not.
        {{"-o", "wyniki/"},
         2,
         "Opcja -o oczekuje nazwy pliku, a \"wyniki/\" to nazwa katalogu (np. wyniki/arkusz.pdf)"},
        {{"-o", "zajete/"},
         2,
         "Opcja -o oczekuje nazwy pliku, a \"zajete/\" to nazwa katalogu (np. zajete/arkusz.pdf)"},
        {{"--klucz", "wyniki//"},
         2,
         "Opcja --klucz oczekuje nazwy pliku, a \"wyniki//\" to nazwa katalogu (np. wyniki//klucz.pdf)"},
        {{"-o", "."}, 2, "Opcja -o oczekuje nazwy pliku, a \".\" to nazwa katalogu (zobacz: trojkaty --help)"},
        {{"-o", "wyniki/.."}, 2, "Opcja -o oczekuje nazwy pliku, a \"wyniki/..\" to nazwa katalogu"},
        {{"--punkty", "0"}, 2, "Punkty za zadanie 0 poza zakresem 1..20"},
        {{"--punkty", "21"}, 2, "Punkty za zadanie 21 poza zakresem 1..20"},
        {{"--punkty", "2x"}, 2, "Nieprawidlowa wartosc opcji --punkty: \"2x\""},
        {{"--miejsce", "151"}, 2, "Miejsce na obliczenia 151 mm poza zakresem 0..150"},
        {{"--miejsce", "-5"}, 2, "Miejsce na obliczenia -5 mm poza zakresem 0..150"},
        {{"--miejsce", "3.5"}, 2, "Nieprawidlowa wartosc opcji --miejsce"},
        {{"--jednostka", "km"}, 2, "Nieznana jednostka \"km\" (cm, mm, dm, m)"},
        {{"--jednostka", "c\x1b[m"}, 2, "Nieznana jednostka \"c?[m\""},
        {{"--klucz", "arkusz.pdf"}, 2, "Klucz i arkusz nie moga byc jednym plikiem"},
        {{"--klucz", "./7b.pdf", "-o", "7b.pdf"}, 2, "Klucz i arkusz nie moga byc jednym plikiem"},
        {{"--klucz", "k.pdf", "--klucz", "l.pdf"}, 2, "podana wiecej niz raz"},
        // The key cannot be written: nor is the sheet.
        {{"--klucz", "brak/klucz.pdf"}, 1, "Nie zapisano pliku brak/klucz.pdf: nie ma takiego katalogu"},
        {{"--klucz", "zajete"}, 1, "Nie zapisano pliku zajete: istnieje katalog o tej nazwie"},
    };
    fs::create_directory(praca() / "zajete");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.argumenty[0]);
        const Przebieg w = uruchom(p.argumenty);
        EXPECT_EQ(w.kod, p.kod);
        EXPECT_EQ(w.wyjscie, "");
        EXPECT_NE(w.bledy.find(p.w_komunikacie), std::string::npos) << w.bledy;
        EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << w.bledy;
        EXPECT_EQ(nazwy(), std::set<std::string>{"zajete"});
        EXPECT_TRUE(fs::is_empty(praca() / "zajete"));
    }
}

// The key named so that it is the sheet's own file all the same: refused
// before anything is written, the files there left as they were.
TEST_F(Arkusz, KluczPodInnaNazwaArkuszaJestOdrzucony)
{
    const struct {
        const char* opis;
        std::vector<std::string> argumenty;
    } przypadki[] = {
        {"a link to the folder", {"-o", "a.pdf", "--klucz", "tu/a.pdf"}},
        {"the sheet through the link", {"-o", "tu/a.pdf", "--klucz", "a.pdf"}},
        {"the working folder by /proc", {"-o", "a.pdf", "--klucz", "/proc/self/cwd/a.pdf"}},
        {"a link twice", {"-o", "./tu/tu/a.pdf", "--klucz", "a.pdf"}},
        {"a hard link to the sheet", {"-o", "a.pdf", "--klucz", "b.pdf"}},
    };
    fs::create_directory_symlink(".", praca() / "tu");
    wspolne::zapisz(praca() / "a.pdf", "stary\n");
    fs::create_hard_link(praca() / "a.pdf", praca() / "b.pdf");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const Przebieg w = uruchom(p.argumenty);
        EXPECT_EQ(w.kod, 2);
        EXPECT_EQ(w.bledy,
                  "Klucz i arkusz nie moga byc jednym plikiem: \"" + p.argumenty[3] + "\" (zobacz: trojkaty --help)\n");
        EXPECT_EQ(nazwy(), (std::set<std::string>{"a.pdf", "b.pdf", "tu"}));
        EXPECT_TRUE(wspolne::czytaj(praca() / "a.pdf") == "stary\n");
    }
    // A link under the key's name is replaced, not followed: two files.
    fs::create_symlink("a.pdf", praca() / "l.pdf");
    const Przebieg w = uruchom({"-o", "a.pdf", "--klucz", "l.pdf"});
    EXPECT_EQ(w.kod, 0) << w.bledy;
    EXPECT_FALSE(fs::is_symlink(praca() / "l.pdf"));
    EXPECT_NE(wspolne::czytaj(praca() / "a.pdf"), wspolne::czytaj(praca() / "l.pdf"));
}

// A key that cannot be written beside a teacher's sheet from before: the
// command fails with the key's line, and the old sheet is there as it was.
TEST_F(Arkusz, KluczKtoregoNieDaSieZapisacZostawiaStaryArkusz)
{
    const struct {
        const char* opis;
        std::function<void(const fs::path&)> przygotuj;
        const char* klucz;
        const char* linia;
    } przypadki[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p / "k.pdf"); }, "k.pdf",
         "Nie zapisano pliku k.pdf: istnieje katalog o tej nazwie\n"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo((p / "k.pdf").c_str(), 0600), 0); }, "k.pdf",
         "Nie zapisano pliku k.pdf: to jest potok\n"},
        {"no such folder", [](const fs::path&) {}, "brak/k.pdf",
         "Nie zapisano pliku brak/k.pdf: nie ma takiego katalogu\n"},
    };
    const std::string stary = "%PDF-1.4 stary arkusz\n";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(praca() / "k.pdf");
        p.przygotuj(praca());
        wspolne::zapisz(praca() / "arkusz.pdf", stary);
        const std::set<std::string> przed = nazwy();
        const Przebieg w = uruchom({"--klucz", p.klucz});
        EXPECT_EQ(w.kod, 1);
        EXPECT_EQ(w.wyjscie, "");
        EXPECT_EQ(w.bledy, p.linia);
        EXPECT_EQ(nazwy(), przed);
        EXPECT_TRUE(wspolne::czytaj(praca() / "arkusz.pdf") == stary);
    }
}

// --klucz: the key in a file of its own, the sheet without it; the names
// printed in that order; the same bytes again.
TEST_F(Arkusz, KluczWOsobnymPliku)
{
    const Przebieg w = uruchom({"--grupy", "4", "--klucz", "klucz.pdf", "--punkty", "2"});
    ASSERT_EQ(w.kod, 0) << w.bledy;
    EXPECT_EQ(w.wyjscie, "arkusz.pdf\nklucz.pdf\n");
    EXPECT_EQ(nazwy(), (std::set<std::string>{"arkusz.pdf", "klucz.pdf"}));
    EXPECT_TRUE(numery_w_kluczu(praca() / "arkusz.pdf").empty());
    EXPECT_EQ(numery_w_kluczu(praca() / "klucz.pdf").size(), 24u);
    const auto tekst = [&](const char* plik) {
        const auto [t, kod] = wspolne::uruchom("pdftotext -raw '" + (praca() / plik).string() + "' -");
        EXPECT_EQ(kod, 0);
        return t;
    };
    const std::string arkusz = tekst("arkusz.pdf");
    EXPECT_EQ(arkusz.find("Odpowiedzi"), std::string::npos);
    const auto strony = std::count(arkusz.begin(), arkusz.end(), '\f');
    EXPECT_TRUE(strony >= 4 && strony <= 8) << strony << " pages: one or two a group";
    EXPECT_NE(arkusz.find("/ 12"), std::string::npos) << "six tasks at 2 points";
    EXPECT_EQ(tekst("klucz.pdf").rfind("Odpowiedzi\n", 0), 0u);
    // Units on the figures and in the key; the same bytes again.
    const std::vector<std::string> w_cm = {"--klucz", "klucz.pdf", "--jednostka", "cm"};
    ASSERT_EQ(uruchom(w_cm).kod, 0);
    EXPECT_NE(tekst("arkusz.pdf").find(" cm"), std::string::npos);
    EXPECT_NE(tekst("klucz.pdf").find(" cm"), std::string::npos);
    const std::string pierwszy = wspolne::czytaj(praca() / "klucz.pdf");
    ASSERT_EQ(uruchom(w_cm).kod, 0);
    EXPECT_TRUE(wspolne::czytaj(praca() / "klucz.pdf") == pierwszy);
}

// The key's first page names the line that makes the sheet again: pasted
// into a shell (its broken lines and quotes as printed), it writes the same
// bytes, whatever the filters, title, scale, unit or kinds.
TEST(ArkuszPolecenie, LiniaKluczaRobiTeSameBajty)
{
    if (!fs::exists(fs::path(PROGRAM).parent_path() / "trojkaty-rysunki"))
        GTEST_SKIP() << "built without cairo and pango";
    const std::vector<std::vector<std::string>> przypadki = {
        {},
        {"--poziom", "1", "--grupy", "3", "--liczba", "3", "--zadania", "boki,pole,pitagoras", "--ziarno", "77"},
        {"--bok-od", "10", "--prostokatny", "--poziom", "3", "--grupy", "2", "--tytul", "Klasa 7b: it's \"ok\" $HOME",
         "--zamkniete", "--punkty", "2", "--miejsce", "0", "--jednostka", "cm", "--ziarno", "9"},
        {"--klucz-w-arkuszu", "--liczba", "2"},
        {"--obwod-do", "150", "--roznoboczny", "--zadania", "trapez,rownoleglobok", "--liczba", "8", "--grupy", "4",
         "--tytul", "Zażółć gęślą jaźń"},
        // A scale at which every figure's labels read one way (at most a
        // scale or two of a sheet's figures allow it).
        {"--zadania", "pole,obwod", "--liczba", "2", "--skala", "2"},
    };
    for (const auto& argumenty : przypadki) {
        SCOPED_TRACE(argumenty.empty() ? "" : argumenty[0]);
        wspolne::Folder folder;
        folder.skopiuj_katalog();
        std::vector<std::string> argv = {PROGRAM, "arkusz", "-o", "pierwszy.pdf"};
        argv.insert(argv.end(), argumenty.begin(), argumenty.end());
        const Przebieg pierwszy = wspolne::wykonaj(argv, folder.sciezka());
        ASSERT_EQ(pierwszy.kod, 0) << pierwszy.bledy;
        const bool w_arkuszu = std::find(argumenty.begin(), argumenty.end(), "--klucz-w-arkuszu") != argumenty.end();
        const std::string klucz = w_arkuszu ? "pierwszy.pdf" : "pierwszy-klucz.pdf";
        const auto [tekst, kod] = wspolne::uruchom("pdftotext -raw '" + (folder.sciezka() / klucz).string() + "' -");
        ASSERT_EQ(kod, 0);
        const std::size_t od = tekst.find("trojkaty arkusz ");
        ASSERT_NE(od, std::string::npos) << tekst;
        std::size_t koniec = tekst.find('\n', od);
        while (koniec != std::string::npos && tekst[koniec - 1] == '\\')
            koniec = tekst.find('\n', koniec + 1);
        const std::string linia = tekst.substr(od, koniec - od);
        // Every option given is named (filters and all).
        for (const std::string& a : argumenty) {
            if (a.rfind("--", 0) == 0) {
                EXPECT_NE(linia.find(a), std::string::npos) << a << " in " << linia;
            }
        }
        const Przebieg drugi = wspolne::wykonaj(
            {"sh", "-c", std::string(PROGRAM) + linia.substr(std::string("trojkaty").size()) + " -o drugi.pdf"},
            folder.sciezka());
        ASSERT_EQ(drugi.kod, 0) << drugi.bledy << linia;
        EXPECT_TRUE(wspolne::czytaj(folder.sciezka() / "drugi.pdf")
                    == wspolne::czytaj(folder.sciezka() / "pierwszy.pdf"))
            << linia;
        if (!w_arkuszu) {
            EXPECT_TRUE(wspolne::czytaj(folder.sciezka() / "drugi-klucz.pdf")
                        == wspolne::czytaj(folder.sciezka() / klucz))
                << linia;
        }
    }
}

// The scale and the unit under the title in the sheet's words, the scale's
// decimal mark a comma in Polish, a point in English.
TEST_F(Arkusz, SkalaWSlowachIZnakuDziesietnymJezykaArkusza)
{
    const struct {
        std::vector<std::string> jezyk;
        const char* skala;
        const char* wiersz;
    } PRZYPADKI[] = {
        {{}, "2.5", "Skala: 1 jednostka = 2,5 mm"},
        {{"--jezyk", "pl"}, "2,5", "Skala: 1 jednostka = 2,5 mm"},
        {{"--jezyk", "en"}, "2.5", "Scale: 1 unit = 2.5 mm"},
        {{"--jezyk", "en"}, "3", "Scale: 1 unit = 3 mm"},
        {{"--jezyk", "en", "--jednostka", "cm"}, "3", "Scale: 1 unit = 3 mm · All lengths are in cm."},
        {{"--jednostka", "cm"}, "3", "Skala: 1 jednostka = 3 mm · Wymiary podano w cm."},
    };
    for (const auto& p : PRZYPADKI) {
        std::vector<std::string> argumenty = {"--zadania", "pole", "--liczba", "1", "--skala", p.skala};
        argumenty.insert(argumenty.end(), p.jezyk.begin(), p.jezyk.end());
        const Przebieg w = uruchom(argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        const auto [tekst, kod] = wspolne::uruchom("pdftotext -raw '" + (praca() / "arkusz.pdf").string() + "' -");
        EXPECT_NE(tekst.find(p.wiersz), std::string::npos) << p.wiersz << "\n" << tekst.substr(0, 200);
    }
}

// A Polish decimal comma in the scale and a unit in any case are what the
// teacher meant: the same bytes as the point and the small letters.
// A scale asked too small for a figure's labels to read one way is refused
// as one too large is (a leader there would read two ways): nothing
// written, the figure and both the largest scale and the least that reads
// named. Once the figure was drawn with leaders.
TEST_F(Arkusz, SkalaZaMalaDlaNapisowOdmowiona)
{
    // (Its height measured beside it, the figure reads one way from 0.6 mm.)
    const Przebieg w = uruchom({"--zadania", "pole", "--skala", "0.5"});
    EXPECT_EQ(w.kod, 2);
    EXPECT_EQ(w.wyjscie, "");
    EXPECT_EQ(w.bledy,
              "Figura zadania 1 grupy A (nr 27) nie miesci sie na stronie w skali 0.5 mm (najwieksza skala dla niej: "
              "3.8 mm, najmniejsza, w ktorej napisy czyta sie jednoznacznie: 0.6 mm)\n");
    EXPECT_EQ(nazwy(), std::set<std::string>{});
    // At the least scale named that figure reads (another may not yet).
    EXPECT_EQ(uruchom({"--zadania", "pole", "--skala", "0.6"}).bledy.find("Figura zadania 1 "), std::string::npos);
}

TEST_F(Arkusz, PrzecinekDziesietnyIJednostkaWielkimiLiterami)
{
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pary = {
        // Scales at which these sheets' figures read one way.
        {{"--skala", "2,5", "--jednostka", "CM", "--zadania", "pole"},
         {"--skala", "2.5", "--jednostka", "cm", "--zadania", "pole"}},
        {{"--skala", "1,25", "--jednostka", "Mm", "--zadania", "pole", "--poziom", "3"},
         {"--skala", "1.25", "--jednostka", "mm", "--zadania", "pole", "--poziom", "3"}},
    };
    for (const auto& [wpisane, wzor] : pary) {
        SCOPED_TRACE(wpisane[1] + " " + wpisane[3]);
        std::vector<std::string> a = wpisane, b = wzor;
        a.insert(a.end(), {"-o", "a.pdf"});
        b.insert(b.end(), {"-o", "b.pdf"});
        ASSERT_EQ(uruchom(a).kod, 0);
        ASSERT_EQ(uruchom(b).kod, 0);
        EXPECT_TRUE(wspolne::czytaj(praca() / "a.pdf") == wspolne::czytaj(praca() / "b.pdf"));
    }
    for (const char* zla : {"1,5,0", "1.5,0", ",", "1,5x"}) {
        const Przebieg w = uruchom({"--skala", zla, "-o", "c.pdf"});
        EXPECT_EQ(w.kod, 2) << zla;
        EXPECT_NE(w.bledy.find("Nieprawidlowa skala"), std::string::npos) << w.bledy;
    }
}

// --numery: the teacher's triangles, task by task, each group in turn; --bez:
// a sheet after a sheet, none of the first one's triangles (nor their
// twins of the same sides). Bad lists: one line, status 2, nothing written.
TEST_F(Arkusz, NumeryIBez)
{
    const struct {
        std::vector<std::string> argumenty;
        std::vector<int> w_kluczu;
    } dobre[] = {
        {{"--numery", "6,57", "--grupy", "2", "--zadania", "pole"}, {6, 57}},
        {{"--numery", "5,17,57,100"}, {5, 17, 57, 100}},
        {{"--numery", "13,6,21,57", "--grupy", "2", "--zadania", "obwod,pole"}, {13, 21, 6, 57}},
    };
    for (const auto& p : dobre) {
        SCOPED_TRACE(p.argumenty[1]);
        const Przebieg w = uruchom(p.argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        EXPECT_EQ(w.bledy, "");
        EXPECT_EQ(numery_w_kluczu(praca() / "arkusz-klucz.pdf"), p.w_kluczu);
    }
    // A second sheet without the first one's triangles, or any of their sides.
    ASSERT_EQ(uruchom({"--liczba", "10", "--grupy", "2", "--ziarno", "4", "-o", "pierwszy.pdf"}).kod, 0);
    const std::vector<int> pierwsze = numery_w_kluczu(praca() / "pierwszy-klucz.pdf");
    std::string bez;
    for (const int n : pierwsze)
        bez += (bez.empty() ? "" : ",") + std::to_string(n);
    ASSERT_EQ(uruchom({"--liczba", "10", "--grupy", "2", "--ziarno", "4", "--bez", bez, "-o", "drugi.pdf"}).kod, 0);
    const auto boki = [](int n) {
        std::vector<std::int64_t> b = {trojkat(n).a(), trojkat(n).b(), trojkat(n).c()};
        std::sort(b.begin(), b.end());
        return b;
    };
    std::set<std::vector<std::int64_t>> uzyte;
    for (const int n : pierwsze)
        uzyte.insert(boki(n));
    const std::vector<int> drugie = numery_w_kluczu(praca() / "drugi-klucz.pdf");
    EXPECT_EQ(drugie.size(), 20u);
    for (const int n : drugie)
        EXPECT_EQ(uzyte.count(boki(n)), 0u) << "nr " << n << " was on the first sheet";

    const struct {
        std::vector<std::string> argumenty;
        std::string w_komunikacie;
    } zle[] = {
        {{"--numery", "6,6"}, "Trojkat nr 6 podany dwa razy w opcji --numery"},
        {{"--numery", "6,x"}, "Nieprawidlowy numer trojkata \"x\""},
        {{"--numery", "6,974"}, "974"},
        {{"--numery", "6,,7"}, "Opcja --numery oczekuje numerow trojkatow po przecinku"},
        {{"--numery", "5,17,57", "--grupy", "2"}, "podaj wielokrotnosc 2 numerow"},
        {{"--numery", "21", "--zadania", "trapez"}, "Trojkat nr 21 (zadanie 1 grupy A, trapez) nie da trapezu"},
        {{"--numery", "7", "--poziom", "1", "--zadania", "wysokosci"}, "nie da calkowitych odpowiedzi poziomu 1"},
        {{"--numery", "21,22", "--zadania", "pole"}, "Trojkaty nr 21 i 22 maja te same boki"},
        {{"--numery", "5,17", "--bez", "17"}, "Opcje --numery i --bez wymieniaja ten sam trojkat"},
        {{"--bez", "1,2,3", "--poziom", "1", "--liczba", "20"}, "zostalo: 18 trojkatow, potrzeba: 20"},
        {{"--bez", "5,5"}, "Trojkat nr 5 podany dwa razy w opcji --bez"},
    };
    for (const auto& p : zle) {
        SCOPED_TRACE(p.argumenty[1]);
        fs::remove_all(praca() / "zle");
        fs::create_directory(praca() / "zle");
        std::vector<std::string> a = p.argumenty;
        a.insert(a.end(), {"-o", "zle/a.pdf"});
        const Przebieg w = uruchom(a);
        EXPECT_EQ(w.kod, 2);
        EXPECT_EQ(w.wyjscie, "");
        EXPECT_NE(w.bledy.find(p.w_komunikacie), std::string::npos) << w.bledy;
        EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << w.bledy;
        EXPECT_TRUE(fs::is_empty(praca() / "zle"));
    }
}

// A class list of 28 names: 28 copies in the list's order, each with its
// pupil's name in the name field, the groups in turn; the key says who has
// which group. Bad lists: one line, status 2, nothing written.
TEST_F(Arkusz, ArkuszDlaKazdegoUcznia)
{
    std::vector<std::string> klasa;
    for (int i = 1; i <= 28; ++i)
        klasa.push_back((i % 2 ? "Zażółć " : "Anna Nowak-") + std::to_string(i));
    std::string lista = "\n  ";  // blank lines and spaces around a name are no names
    for (const std::string& u : klasa)
        lista += u + (u == klasa[3] ? "\r\n" : "\n");
    wspolne::zapisz(praca() / "7b.txt", lista + "\n");
    const Przebieg w = uruchom({"--uczniowie", "7b.txt", "--grupy", "3", "-o", "7b.pdf"});
    ASSERT_EQ(w.kod, 0) << w.bledy;
    EXPECT_EQ(w.wyjscie, "7b.pdf\n7b-klucz.pdf\n");
    const auto [tekst, kod] = wspolne::uruchom("pdftotext -raw '" + (praca() / "7b.pdf").string() + "' -");
    ASSERT_EQ(kod, 0);
    // Each copy's first page: "Imię i nazwisko: NAME" and its group's letter.
    const std::regex naglowek("Imię i nazwisko: ([^\n]*?) Klasa:");
    std::vector<std::string> imiona;
    for (std::sregex_iterator i(tekst.begin(), tekst.end(), naglowek), koniec; i != koniec; ++i)
        imiona.push_back((*i)[1]);
    EXPECT_EQ(imiona, klasa);
    const auto [klucz, kod_klucza] = wspolne::uruchom("pdftotext -raw '" + (praca() / "7b-klucz.pdf").string() + "' -");
    ASSERT_EQ(kod_klucza, 0);
    std::string oneline = klucz;
    std::replace(oneline.begin(), oneline.end(), '\n', ' ');
    for (std::size_t g = 0; g < 3; ++g) {
        std::string grupa = std::string("Grupa ") + static_cast<char>('A' + g) + ": ";
        for (std::size_t k = g; k < klasa.size(); k += 3)
            grupa += (k == g ? "" : ", ") + klasa[k];
        EXPECT_NE(oneline.find(grupa), std::string::npos) << grupa << " in " << oneline.substr(0, 900);
    }
    EXPECT_NE(klucz.find("--uczniowie 7b.txt"), std::string::npos);

    wspolne::zapisz(praca() / "pusta.txt", "\n \n");
    wspolne::zapisz(praca() / "zla.txt", "Anna\nB\xff\n");
    wspolne::zapisz(praca() / "dluga.txt", "Anna\n" + std::string(61, 'x') + "\n");
    std::string duzo;
    for (int i = 0; i < 41; ++i)
        duzo += "Uczen " + std::to_string(i) + "\n";
    wspolne::zapisz(praca() / "duzo.txt", duzo);
    const std::pair<const char*, const char*> zle[] = {
        {"brak.txt", "Nie wczytano listy uczniow \"brak.txt\": nie ma takiego pliku"},
        {"pusta.txt", "Lista uczniow jest pusta"},
        {"zla.txt", "wiersz 2 nie jest tekstem UTF-8 bez znakow sterujacych; wczytano dotad 1 ucznia"},
        {"dluga.txt", "wiersz 2 ma 61 znakow, a nazwisko moze miec najwyzej 60"},
        {"duzo.txt", "Lista uczniow ma 41 nazwisk, a arkusz przyjmuje najwyzej 40"},
    };
    for (const auto& [plik, komunikat] : zle) {
        SCOPED_TRACE(plik);
        fs::remove_all(praca() / "zle");
        fs::create_directory(praca() / "zle");
        const Przebieg z = uruchom({"--uczniowie", plik, "-o", "zle/a.pdf"});
        EXPECT_EQ(z.kod, 2);
        EXPECT_EQ(z.wyjscie, "");
        EXPECT_NE(z.bledy.find(komunikat), std::string::npos) << z.bledy;
        EXPECT_EQ(std::count(z.bledy.begin(), z.bledy.end(), '\n'), 1) << z.bledy;
        EXPECT_TRUE(fs::is_empty(praca() / "zle"));
    }
}

}  // namespace
