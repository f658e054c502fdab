#include "pomiary.h"

#include "ekran.h"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Far longer than the program takes to draw a screen it writes in one go.
constexpr Terminal::Ms CISZA{100};
constexpr Terminal::Ms LIMIT{10000};

struct Uruchomienie {
    std::vector<std::string> argumenty;  // the program first
    std::string folder;                  // its working directory
    std::string licznik;                 // the write counter to preload, or empty
};

// A program in the tests' pseudo-terminal (117x27), timed: each key's answer
// is what arrives after it, and each wait gives the arrival of its last byte.
// Every wait gives up after a few seconds with std::runtime_error.
class Sesja {
public:
    explicit Sesja(const Uruchomienie& jak)
    {
        Terminal::Options opcje;
        opcje.dir = jak.folder;
        int rura[2] = {-1, -1};
        if (!jak.licznik.empty()) {
            if (pipe2(rura, O_CLOEXEC) != 0)
                throw std::runtime_error("pipe2 failed");
            fcntl(rura[1], F_SETFD, 0);  // the counter in the program writes to it
            opcje.env.push_back("LD_PRELOAD=" + jak.licznik);
            opcje.env.push_back("LICZNIK_ZAPISOW_FD=" + std::to_string(rura[1]));
        }
        rura_ = rura[0];
        const std::vector<std::string> reszta(jak.argumenty.begin() + 1, jak.argumenty.end());
        start_ = Zegar::now();
        try {
            t_.start(jak.argumenty[0], reszta, opcje);
        } catch (...) {
            zamknij(rura[1]);
            zamknij(rura_);
            throw;
        }
        zamknij(rura[1]);  // so the pipe ends with the program
    }
    ~Sesja() { zamknij(rura_); }
    Sesja(const Sesja&) = delete;
    Sesja& operator=(const Sesja&) = delete;

    // Just before the program was started.
    Chwila start() const { return start_; }

    // Sends keys; what comes after them is their answer.
    Chwila wyslij(const std::string& klawisze)
    {
        t_.mark();
        const Chwila teraz = Zegar::now();
        if (!t_.send(klawisze))
            throw std::runtime_error("the keys could not be sent");
        return teraz;
    }
    // Waits for the answer to begin and then for a short silence, the sign
    // that the program waits for input again (or has ended).
    Chwila czekaj_na_cisze()
    {
        if (!t_.wait_for([&] { return !t_.since_mark().empty(); }, LIMIT))
            throw std::runtime_error("no answer from the program");
        if (!t_.wait_quiet(CISZA, LIMIT))
            throw std::runtime_error("the program does not stop writing");
        return t_.last_output();
    }
    // Waits until the answer contains `tekst`.
    Chwila czekaj_na_tekst(const std::string& tekst)
    {
        if (!t_.wait_for([&] { return t_.since_mark().find(tekst) != std::string::npos; }, LIMIT))
            throw std::runtime_error("\"" + tekst + "\" did not appear");
        return t_.last_output();
    }
    const std::string& odpowiedz() const { return t_.since_mark(); }

    // The program's writes and mode calls since the last call.
    Wywolania wywolania()
    {
        pollfd p{rura_, POLLIN, 0};
        char bufor[4096];
        while (rura_ >= 0 && poll(&p, 1, 0) > 0) {
            const ssize_t n = read(rura_, bufor, sizeof bufor);
            if (n <= 0)
                break;
            raporty_.append(bufor, static_cast<std::size_t>(n));
        }
        Wywolania wynik;
        std::size_t koniec_linii;
        while ((koniec_linii = raporty_.find('\n')) != std::string::npos) {
            const std::string linia = raporty_.substr(0, koniec_linii);
            if (linia == "t")
                ++wynik.tryb;
            else
                wynik.zapisy.push_back(std::stol(linia));
            raporty_.erase(0, koniec_linii + 1);
        }
        return wynik;
    }

    // Waits for the program to end with status 0; its peak resident memory in KiB.
    long czekaj_na_koniec()
    {
        if (!t_.wait_exit(LIMIT))
            throw std::runtime_error("the program did not end");
        if (t_.exit_code() != 0)
            throw std::runtime_error("the program ended abnormally: status " + std::to_string(t_.exit_code())
                                     + ", signal " + std::to_string(t_.exit_signal()));
        return t_.peak_memory_kib();
    }

private:
    static void zamknij(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    Terminal t_;
    Chwila start_;
    int rura_ = -1;  // read end of the counter's reports
    std::string raporty_;
};

// Without its last blank: a cell that already shows a blank is not sent again.
const char* const PYTANIE_O_PODSTAWE = "Podaj gorna podstawe b=";
const char* const PYTANIE_O_NUMER = "PODAJ NUMER";
const char* const MENU_ZAPISU = "N - nie zapisuj i pokaz liste";
const char* const PODSTAWA = "5\n";
using Nazwy = std::array<const char*, 3>;
// What P on the save screen writes for slot 3 holding triangle 1.
constexpr Nazwy PLIKI = {"trojkat_1_trapez.zir", "trapezy_prostok_od_trojk_1.zir", "rownolegl_od_trojk_1.zir"};
// What the command zapisz writes for triangle 57.
constexpr Nazwy PLIKI_57 = {"trojkat_57_trapez.zir", "trapezy_prostok_od_trojk_57.zir", "rownolegl_od_trojk_57.zir"};

double ms(Zegar::duration ile)
{
    return std::chrono::duration<double, std::milli>(ile).count();
}

Uruchomienie program(const FolderRoboczy& roboczy, bool z_licznikiem = false)
{
    return {{PROGRAM}, roboczy.sciezka(), z_licznikiem ? LICZNIK : ""};
}

// A key whose answer ends with the program waiting for the next one; how long
// until its last byte came.
double klawisz(Sesja& t, const std::string& k)
{
    const Chwila wyslany = t.wyslij(k);
    return ms(t.czekaj_na_cisze() - wyslany);
}

void koniec_programu(Sesja& t)
{
    t.wyslij("k");
    t.czekaj_na_koniec();
}

void podaj_podstawy(Sesja& t)
{
    for (int i = 0; i < 2; ++i) {
        t.wyslij(PODSTAWA);
        t.czekaj_na_tekst(PYTANIE_O_PODSTAWE);
    }
    t.wyslij(PODSTAWA);
    t.czekaj_na_tekst(MENU_ZAPISU);
}

void skok(Sesja& t, const std::string& numer)
{
    t.wyslij("r");
    t.czekaj_na_tekst(PYTANIE_O_NUMER);
    t.wyslij(numer + "\n");
    t.czekaj_na_cisze();
}

}  // namespace

FolderRoboczy::FolderRoboczy()
{
    // In the working folder, on a disk: /tmp may be memory, where a sync costs nothing.
    std::string wzor = (fs::current_path() / "sesja-XXXXXX").string();
    if (mkdtemp(wzor.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    sciezka_ = wzor;
    fs::copy(fs::path(ZRODLA) / "Dane", sciezka_ / "Dane", fs::copy_options::recursive);
}

FolderRoboczy::~FolderRoboczy()
{
    std::error_code pomin;
    fs::remove_all(sciezka_, pomin);
}

double start_programu(const FolderRoboczy& roboczy, std::string* ekran)
{
    Sesja t(program(roboczy));
    const Chwila strona = t.czekaj_na_cisze();
    if (ekran != nullptr)
        *ekran = t.odpowiedz();
    koniec_programu(t);
    return ms(strona - t.start());
}

double start_minimalnego(const FolderRoboczy& roboczy, const char* program, const fs::path& plik_ekranu,
                         const std::string& ekran)
{
    Sesja t({{program, plik_ekranu.string()}, roboczy.sciezka(), ""});
    const Chwila strona = t.czekaj_na_cisze();
    if (t.odpowiedz() != ekran)
        throw std::runtime_error(std::string(program) + " drew another page");
    t.wyslij("k");
    t.czekaj_na_koniec();
    return ms(strona - t.start());
}

Ruch ruch_ekranu(const FolderRoboczy& roboczy)
{
    Sesja t(program(roboczy, true));
    Ruch ruch;
    t.czekaj_na_cisze();
    ruch.pierwszy_ekran = t.wywolania();
    klawisz(t, "n");
    ruch.w_stronie = t.wywolania();
    for (int i = 0; i < 3; ++i)
        klawisz(t, "n");
    t.wywolania();
    klawisz(t, "n");
    ruch.zmiana_strony = t.wywolania();
    koniec_programu(t);
    return ruch;
}

// Around the border of pages 1 and 2, the two kinds in turn, so that a busy
// moment of the machine falls on both alike.
CzasyKlawiszy czasy_klawiszy(const FolderRoboczy& roboczy, int powtorzenia)
{
    Sesja t(program(roboczy));
    t.czekaj_na_cisze();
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

namespace {

void usun(const fs::path& folder, const Nazwy& nazwy)
{
    for (const char* nazwa : nazwy)
        fs::remove(folder / nazwa);  // each save finds none, as the first one does
}

std::string tresc(const fs::path& sciezka)
{
    std::ifstream plik(sciezka, std::ios::binary);
    return {std::istreambuf_iterator<char>(plik), std::istreambuf_iterator<char>()};
}

void zapisz_tresc(const fs::path& sciezka, const std::string& tekst)
{
    std::ofstream(sciezka, std::ios::binary) << tekst;
}

// The files a save wrote, copied into `zrodla` for the C programs to save in turn.
std::vector<std::string> zachowaj(const fs::path& folder, const Nazwy& nazwy, const fs::path& zrodla)
{
    fs::create_directories(zrodla);
    std::vector<std::string> sciezki;
    for (const char* nazwa : nazwy) {
        if (fs::file_size(folder / nazwa) == 0)
            throw std::runtime_error(std::string(nazwa) + " is empty");
        fs::copy_file(folder / nazwa, zrodla / nazwa, fs::copy_options::overwrite_existing);
        sciezki.push_back((zrodla / nazwa).string());
    }
    return sciezki;
}

void sprawdz_pliki(const fs::path& folder, const Nazwy& nazwy, const fs::path& zrodla)
{
    for (const char* nazwa : nazwy) {
        if (tresc(folder / nazwa) != tresc(zrodla / nazwa))
            throw std::runtime_error(std::string(nazwa) + " was not saved whole");
    }
}

struct ZapisProgramu {
    double do_ekranu_zapisu, do_odpowiedzi;
    std::string odpowiedz;
};

// Triangle 1 in slot 3, Z, the three bases, then P.
ZapisProgramu zapis_programu(const FolderRoboczy& roboczy)
{
    usun(roboczy.sciezka(), PLIKI);
    Sesja t(program(roboczy));
    t.czekaj_na_cisze();
    klawisz(t, "3");
    const Chwila z = t.wyslij("z");
    const Chwila ekran_zapisu = t.czekaj_na_tekst(PYTANIE_O_PODSTAWE);
    podaj_podstawy(t);
    t.czekaj_na_cisze();  // the rest of the menu, so that P's answer is P's alone
    const Chwila p = t.wyslij("p");
    const Chwila koniec = t.czekaj_na_cisze();
    ZapisProgramu wynik{ms(ekran_zapisu - z), ms(koniec - p), t.odpowiedz()};
    koniec_programu(t);
    return wynik;
}

// The same P in zapis_minimalny; the time to the last byte of its answer.
double zapis_minimalny(const FolderRoboczy& roboczy, const std::vector<std::string>& argumenty,
                       const std::string& odpowiedz, const fs::path& zrodla)
{
    usun(roboczy.sciezka(), PLIKI);
    Sesja t({argumenty, roboczy.sciezka(), ""});
    t.czekaj_na_cisze();
    const Chwila p = t.wyslij("p");
    const Chwila koniec = t.czekaj_na_cisze();
    if (t.odpowiedz() != odpowiedz)
        throw std::runtime_error("zapis_minimalny answered P with other bytes");
    sprawdz_pliki(roboczy.sciezka(), PLIKI, zrodla);
    t.wyslij("k");
    t.czekaj_na_koniec();
    return ms(koniec - p);
}

std::vector<std::string> argumenty_zapisu(const char* sposob, const fs::path& plik_ekranu,
                                          const fs::path& plik_odpowiedzi, const std::vector<std::string>& zrodla)
{
    std::vector<std::string> argumenty = {ZAPIS_MINIMALNY, sposob, plik_ekranu.string(), plik_odpowiedzi.string()};
    argumenty.insert(argumenty.end(), zrodla.begin(), zrodla.end());
    return argumenty;
}

}  // namespace

// The first run of each warms the caches; the program's gives the files and
// the answer the C program repeats.
Zapisy zapisy(const FolderRoboczy& roboczy, const fs::path& plik_ekranu, int powtorzenia)
{
    const ZapisProgramu pierwszy = zapis_programu(roboczy);
    const fs::path zrodla = roboczy.sciezka() / "zrodla_1";
    const std::vector<std::string> sciezki = zachowaj(roboczy.sciezka(), PLIKI, zrodla);
    const fs::path plik_odpowiedzi = roboczy.sciezka() / "odpowiedz_na_p.bin";
    zapisz_tresc(plik_odpowiedzi, pierwszy.odpowiedz);
    const auto bezpieczny = argumenty_zapisu("bezpieczny", plik_ekranu, plik_odpowiedzi, sciezki);
    const auto po_staremu = argumenty_zapisu("po_staremu", plik_ekranu, plik_odpowiedzi, sciezki);
    zapis_minimalny(roboczy, bezpieczny, pierwszy.odpowiedz, zrodla);
    zapis_minimalny(roboczy, po_staremu, pierwszy.odpowiedz, zrodla);

    Zapisy wynik;
    for (const std::string& s : sciezki)
        wynik.bajty_plikow += fs::file_size(s);
    for (int i = 0; i < powtorzenia; ++i) {
        const ZapisProgramu z = zapis_programu(roboczy);
        if (z.odpowiedz != pierwszy.odpowiedz)
            throw std::runtime_error("the program answered P with other bytes");
        sprawdz_pliki(roboczy.sciezka(), PLIKI, zrodla);
        wynik.do_ekranu_zapisu.push_back(z.do_ekranu_zapisu);
        wynik.program.push_back(z.do_odpowiedzi);
        wynik.bezpieczny.push_back(zapis_minimalny(roboczy, bezpieczny, pierwszy.odpowiedz, zrodla));
        wynik.po_staremu.push_back(zapis_minimalny(roboczy, po_staremu, pierwszy.odpowiedz, zrodla));
    }
    return wynik;
}

namespace {

struct Wynik {
    double ms;
    std::string wyjscie;
};

// Standard input from /dev/null, standard output to a pipe read to its end.
Wynik uruchom(const FolderRoboczy& roboczy, std::vector<std::string> argumenty)
{
    int rura[2];
    if (pipe2(rura, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    std::vector<char*> argv;
    for (std::string& a : argumenty)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string folder = roboczy.sciezka().string();
    const Chwila start = Zegar::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int nic = open("/dev/null", O_RDONLY);
        if (nic >= 0 && dup2(nic, STDIN_FILENO) >= 0 && dup2(rura[1], STDOUT_FILENO) >= 0 && chdir(folder.c_str()) == 0)
            execv(argv[0], argv.data());
        _exit(127);
    }
    close(rura[1]);
    if (pid < 0) {
        close(rura[0]);
        throw std::runtime_error("fork failed");
    }
    Wynik wynik{0, ""};
    char bufor[65536];
    ssize_t n;
    while ((n = read(rura[0], bufor, sizeof bufor)) > 0)
        wynik.wyjscie.append(bufor, static_cast<std::size_t>(n));
    close(rura[0]);
    int stan = 0;
    waitpid(pid, &stan, 0);
    wynik.ms = ms(Zegar::now() - start);
    if (!WIFEXITED(stan) || WEXITSTATUS(stan) != 0)
        throw std::runtime_error(argumenty[0] + " ended abnormally, wait status " + std::to_string(stan));
    return wynik;
}

// Run and checked: the C programs must print what the program printed.
double czas(const FolderRoboczy& roboczy, const std::vector<std::string>& argumenty, const std::string& wyjscie)
{
    const Wynik w = uruchom(roboczy, argumenty);
    if (w.wyjscie != wyjscie)
        throw std::runtime_error(argumenty[0] + " printed something else");
    return w.ms;
}

double zapis_polecenia(const FolderRoboczy& roboczy, const std::vector<std::string>& argumenty,
                       const std::string& wyjscie, const fs::path& zrodla)
{
    usun(roboczy.sciezka(), PLIKI_57);
    const double wynik = czas(roboczy, argumenty, wyjscie);
    sprawdz_pliki(roboczy.sciezka(), PLIKI_57, zrodla);
    return wynik;
}

}  // namespace

Polecenia polecenia(const FolderRoboczy& roboczy, int powtorzenia)
{
    const fs::path folder = roboczy.sciezka();
    const std::vector<std::string> lista = {PROGRAM, "lista", "--format", "csv"};
    const std::vector<std::string> zapis = {PROGRAM, "zapisz", "57", "--podstawy", "4,4,6"};
    // The first runs warm the caches and give what the C programs print and save.
    const std::string csv = uruchom(roboczy, lista).wyjscie;
    usun(folder, PLIKI_57);
    const std::string nazwy = uruchom(roboczy, zapis).wyjscie;
    const fs::path zrodla = folder / "zrodla_57";
    const std::vector<std::string> sciezki = zachowaj(folder, PLIKI_57, zrodla);
    zapisz_tresc(folder / "lista.csv", csv);
    zapisz_tresc(folder / "nazwy.txt", nazwy);

    const std::vector<std::string> lista_c = {POLECENIE_MINIMALNE, (folder / "lista.csv").string()};
    const std::vector<std::string> lista_s = {POLECENIE_MINIMALNE_STATYCZNE, (folder / "lista.csv").string()};
    std::vector<std::string> zapis_c = {POLECENIE_MINIMALNE, (folder / "nazwy.txt").string(), "bezpieczny"};
    zapis_c.insert(zapis_c.end(), sciezki.begin(), sciezki.end());
    std::vector<std::string> zapis_po_staremu = zapis_c;
    zapis_po_staremu[2] = "po_staremu";
    for (const auto* argumenty : {&lista_c, &lista_s})
        czas(roboczy, *argumenty, csv);
    for (const auto* argumenty : {&zapis_c, &zapis_po_staremu})
        zapis_polecenia(roboczy, *argumenty, nazwy, zrodla);

    Polecenia wynik;
    wynik.bajty_listy = csv.size();
    for (int i = 0; i < powtorzenia; ++i) {
        wynik.lista.push_back(czas(roboczy, lista, csv));
        wynik.lista_c.push_back(czas(roboczy, lista_c, csv));
        wynik.lista_c_statyczny.push_back(czas(roboczy, lista_s, csv));
        wynik.zapis.push_back(zapis_polecenia(roboczy, zapis, nazwy, zrodla));
        wynik.zapis_c.push_back(zapis_polecenia(roboczy, zapis_c, nazwy, zrodla));
        wynik.zapis_c_po_staremu.push_back(zapis_polecenia(roboczy, zapis_po_staremu, nazwy, zrodla));
    }
    return wynik;
}

// Browsing, two jumps, both kinds of export with their files written, then K.
long pamiec_sesji(const FolderRoboczy& roboczy)
{
    Sesja t(program(roboczy));
    t.czekaj_na_cisze();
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
    t.czekaj_na_tekst(MENU_ZAPISU);
    klawisz(t, "p");
    t.wyslij("k");
    return t.czekaj_na_koniec();
}

long pamiec_pustego(const FolderRoboczy& roboczy, const char* program)
{
    Sesja t({{program}, roboczy.sciezka(), ""});
    return t.czekaj_na_koniec();
}

long pamiec_minimalnego(const FolderRoboczy& roboczy, const fs::path& plik_ekranu)
{
    Sesja t({{MINIMALNY, plik_ekranu.string()}, roboczy.sciezka(), ""});
    t.czekaj_na_cisze();
    t.wyslij("k");
    return t.czekaj_na_koniec();
}
