/*
 * Measures the program by driving it through a Terminal: each session starts it in a Katalog,
 * waits for the first page, sends keys and times or counts the answers. Waiting for silence or for
 * a known text keeps a key from being sent before the previous answer is done. Minimal programs
 * and a plain file writer give reference figures for the same work. The export steps depend on
 * order: eksport writes the files, tresci_plikow reads them back, and zapis_wzorcowy writes the
 * same contents again.
 */
#include "pomiary.h"

#include "terminal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <set>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Without its last blank: a cell that already shows a blank is not sent again.
const char* const PYTANIE_O_PODSTAWE = "Podaj gorna podstawe b=";
// These texts must match what the program prints, or the waits for them will not be met.
const char* const PYTANIE_O_NUMER = "PODAJ NUMER";
const char* const MENU_ZAPISU = "N - nie zapisuj i pokaz liste";
const char* const PODSTAWA = "5\n";
// What P on the save screen writes for slot 3 holding triangle 1.
constexpr std::array<const char*, 3> PLIKI = {"trojkat_1_trapez.zir", "trapezy_prostok_od_trojk_1.zir",
                                              "rownolegl_od_trojk_1.zir"};

// Reports the files moved into a directory, as each save of the program ends.
class Obserwator {
public:
    // Events are queued from the moment the watch is added, so the object must exist before the
    // key that starts the save. IN_MOVED_TO reports a file once it is renamed into place, not
    // while it is being written.
    explicit Obserwator(const fs::path& katalog) : deskryptor_(inotify_init1(IN_CLOEXEC))
    {
        if (deskryptor_ < 0 || inotify_add_watch(deskryptor_, katalog.c_str(), IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify failed");
    }
    ~Obserwator() { close(deskryptor_); }
    // The object owns its descriptor; a copy would close it twice.
    Obserwator(const Obserwator&) = delete;
    Obserwator& operator=(const Obserwator&) = delete;

    // Returns the moment the last of the names has been seen, whatever order they come in; other
    // files moved into the directory are ignored.
    Chwila czekaj_na(const std::array<const char*, 3>& nazwy)
    {
        std::set<std::string> brakujace(nazwy.begin(), nazwy.end());
        const Chwila koniec = Zegar::now() + std::chrono::seconds(10);
        // The events are read in place through a cast pointer, so the buffer needs their
        // alignment.
        alignas(inotify_event) char bufor[4096];
        while (!brakujace.empty()) {
            pollfd p{deskryptor_, POLLIN, 0};
            // Worked out again on each pass, so the ten seconds cover all the files together
            // rather than each one.
            const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Zegar::now());
            if (zostalo.count() <= 0 || poll(&p, 1, static_cast<int>(zostalo.count())) <= 0)
                throw std::runtime_error("the construction files did not appear");
            // One read may bring several events, hence the loop over the buffer.
            const ssize_t n = read(deskryptor_, bufor, sizeof bufor);
            for (ssize_t i = 0; i < n;) {
                const auto* zdarzenie = reinterpret_cast<const inotify_event*>(bufor + i);
                if (zdarzenie->len > 0)
                    brakujace.erase(zdarzenie->name);
                // Records vary in length: the name follows the fixed part and len counts its bytes
                // with padding. Stepping by the fixed size alone would land inside a name.
                i += static_cast<ssize_t>(sizeof(inotify_event) + zdarzenie->len);
            }
        }
        return Zegar::now();
    }

private:
    int deskryptor_;
};

double ms(Zegar::duration ile)
{
    return std::chrono::duration<double, std::milli>(ile).count();
}

// The write counter is loaded only on request, so the timed sessions do not pay for its reports.
Uruchomienie program(const Katalog& katalog, bool z_licznikiem = false)
{
    return {{PROGRAM}, katalog.sciezka(), z_licznikiem ? LICZNIK : ""};
}

// A key whose answer ends with the program waiting for the next one; how long
// until its last byte came.
double klawisz(Terminal& t, const std::string& k)
{
    const Chwila wyslany = t.wyslij(k);
    return ms(t.czekaj_na_cisze() - wyslany);
}

void koniec_programu(Terminal& t)
{
    t.wyslij("k");
    t.czekaj_na_koniec();
}

// The caller must already have seen the first prompt. The first two bases each bring another
// prompt, the third brings the save menu.
void podaj_podstawy(Terminal& t)
{
    for (int i = 0; i < 2; ++i) {
        t.wyslij(PODSTAWA);
        t.czekaj_na_tekst(PYTANIE_O_PODSTAWE);
    }
    t.wyslij(PODSTAWA);
    t.czekaj_na_tekst(MENU_ZAPISU);
}

void skok(Terminal& t, const std::string& numer)
{
    t.wyslij("r");
    t.czekaj_na_tekst(PYTANIE_O_NUMER);
    t.wyslij(numer + "\n");
    t.czekaj_na_cisze();
}

}  // namespace

Katalog::Katalog()
{
    std::string wzor = (fs::temp_directory_path() / "trojkaty_bench_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer.
    if (mkdtemp(wzor.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    sciezka_ = wzor;
    fs::copy(fs::path(ZRODLA) / "Dane", sciezka_ / "Dane", fs::copy_options::recursive);
}

Katalog::~Katalog()
{
    std::error_code pomin;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(sciezka_, pomin);
}

double start_programu(const Katalog& katalog, std::string* ekran)
{
    Terminal t(program(katalog));
    // The page is copied out before K is sent, and the time is taken from this moment, so closing
    // the program does not count.
    const Chwila strona = t.czekaj_na_cisze();
    if (ekran != nullptr)
        *ekran = t.odpowiedz();
    koniec_programu(t);
    return ms(strona - t.start());
}

double start_minimalnego(const Katalog& katalog, const char* program, const fs::path& plik_ekranu,
                         const std::string& ekran)
{
    Terminal t({{program, plik_ekranu.string()}, katalog.sciezka(), ""});
    const Chwila strona = t.czekaj_na_cisze();
    // The times compare only if both programs draw the same bytes, so a different page stops the
    // bench.
    if (t.odpowiedz() != ekran)
        throw std::runtime_error(std::string(program) + " drew another page");
    t.wyslij("k");
    t.czekaj_na_koniec();
    return ms(strona - t.start());
}

Ruch ruch_ekranu(const Katalog& katalog)
{
    Terminal t(program(katalog, true));
    Ruch ruch;
    t.czekaj_na_cisze();
    ruch.pierwszy_ekran = t.wywolania();
    klawisz(t, "n");
    ruch.w_stronie = t.wywolania();
    for (int i = 0; i < 3; ++i)
        klawisz(t, "n");
    // Read and thrown away, so that the moves from 2 to 5 do not count towards the page change.
    t.wywolania();
    klawisz(t, "n");
    ruch.zmiana_strony = t.wywolania();
    koniec_programu(t);
    return ruch;
}

// Around the border of pages 1 and 2, the two kinds in turn, so that a busy
// moment of the machine falls on both alike.
CzasyKlawiszy czasy_klawiszy(const Katalog& katalog, int powtorzenia)
{
    Terminal t(program(katalog));
    t.czekaj_na_cisze();
    // Four steps lead from triangle 1 to 5, the last on its page. Each round below ends on 5 again
    // and adds two samples of each kind, so 10 rounds give 20 and 20.
    for (int i = 0; i < 4; ++i)
        klawisz(t, "n");
    CzasyKlawiszy czasy;
    for (int i = 0; i < powtorzenia; ++i) {
        czasy.zmiana_strony.push_back(klawisz(t, "n"));  // 5 -> 6
        czasy.zmiana_strony.push_back(klawisz(t, "p"));  // 6 -> 5
        czasy.w_stronie.push_back(klawisz(t, "p"));      // 5 -> 4
        czasy.w_stronie.push_back(klawisz(t, "n"));      // 4 -> 5
    }
    koniec_programu(t);
    return czasy;
}

Eksport eksport(const Katalog& katalog)
{
    // Old files go first, so that what tresci_plikow reads later comes from this run; a missing
    // file is no error.
    for (const char* nazwa : PLIKI)
        fs::remove(katalog.sciezka() / nazwa);
    Terminal t(program(katalog));
    t.czekaj_na_cisze();
    klawisz(t, "3");
    const Chwila z = t.wyslij("z");
    const Chwila ekran_zapisu = t.czekaj_na_tekst(PYTANIE_O_PODSTAWE);
    podaj_podstawy(t);
    // Set up after the bases are typed and before P, so no rename can be missed.
    Obserwator obserwator(katalog.sciezka());
    const Chwila p = t.wyslij("p");
    const Chwila zapisane = obserwator.czekaj_na(PLIKI);
    t.czekaj_na_cisze();
    koniec_programu(t);
    return {ms(ekran_zapisu - z), ms(zapisane - p)};
}

// Keeps the order of PLIKI, which zapis_wzorcowy relies on to match contents to names. A file that
// cannot be opened gives an empty string.
std::vector<std::string> tresci_plikow(const Katalog& katalog)
{
    std::vector<std::string> tresci;
    for (const char* nazwa : PLIKI) {
        std::ifstream plik(katalog.sciezka() / nazwa, std::ios::binary);
        tresci.emplace_back(std::istreambuf_iterator<char>(plik), std::istreambuf_iterator<char>());
    }
    return tresci;
}

// Each file beside its name, then moved into place: what any program saving
// them whole pays at least.
double zapis_wzorcowy(const fs::path& katalog, const std::vector<std::string>& tresci)
{
    fs::create_directories(katalog);
    for (const char* nazwa : PLIKI)
        fs::remove(katalog / nazwa);  // the program's run, too, found none
    // The clock starts after the clean-up, so only writing and renaming are measured.
    const Chwila start = Zegar::now();
    for (std::size_t i = 0; i < PLIKI.size(); ++i) {
        const fs::path cel = katalog / PLIKI[i];
        const fs::path tymczasowy = cel.string() + ".tmp";
        std::ofstream plik(tymczasowy, std::ios::binary | std::ios::trunc);
        plik.write(tresci[i].data(), static_cast<std::streamsize>(tresci[i].size()));
        // Closing flushes the buffer, so a late write error shows in the check below, before the
        // rename.
        plik.close();
        if (!plik)
            throw std::runtime_error("cannot write " + tymczasowy.string());
        fs::rename(tymczasowy, cel);
    }
    return ms(Zegar::now() - start);
}

// Browsing, two jumps, both kinds of export with their files written, then K.
long pamiec_sesji(const Katalog& katalog)
{
    Terminal t(program(katalog));
    t.czekaj_na_cisze();
    // Goes from 1 up to 7 and back to 5, crossing the page border both ways.
    for (const char* k : {"n", "n", "n", "n", "n", "n", "p", "p"})
        klawisz(t, k);
    skok(t, "500");
    klawisz(t, "n");
    skok(t, "1");
    klawisz(t, "3");
    t.wyslij("z");
    t.czekaj_na_tekst(PYTANIE_O_PODSTAWE);
    podaj_podstawy(t);
    klawisz(t, "p");
    for (const char* k : {"1", "n", "2"})
        klawisz(t, k);
    t.wyslij("z");
    // This export asks for no bases, so the menu is awaited straight after Z.
    t.czekaj_na_tekst(MENU_ZAPISU);
    klawisz(t, "p");
    t.wyslij("k");
    // K is sent here rather than through koniec_programu, which drops the memory figure returned
    // at the end.
    return t.czekaj_na_koniec();
}

long pamiec_pustego(const Katalog& katalog, const char* program)
{
    // No key is sent: the program given must end by itself.
    Terminal t({{program}, katalog.sciezka(), ""});
    return t.czekaj_na_koniec();
}

long pamiec_minimalnego(const Katalog& katalog, const fs::path& plik_ekranu)
{
    Terminal t({{MINIMALNY, plik_ekranu.string()}, katalog.sciezka(), ""});
    t.czekaj_na_cisze();
    // The minimal program waits for a key after drawing, so it needs one to end.
    t.wyslij("k");
    return t.czekaj_na_koniec();
}
