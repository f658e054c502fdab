// The real server (trojkaty serwer --port 0), started once for the file:
// hostile requests each answered as they should be with the server still
// serving, slow clients dropped without stopping the others, the safety
// headers, the files byte for byte those of the command line, the table's
// filters agreeing with szukaj, and a clean end on SIGTERM.
#include "wspolne.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Zegar = std::chrono::steady_clock;

int port = 0;
pid_t serwer = -1;

// A whole answer: its head and as much body as it announced.
bool cala(const std::string& odpowiedz)
{
    const std::size_t glowa = odpowiedz.find("\r\n\r\n");
    if (glowa == std::string::npos)
        return false;
    std::smatch m;
    const std::string naglowki = odpowiedz.substr(0, glowa + 2);
    if (!std::regex_search(naglowki, m, std::regex("\r\nContent-Length: (\\d+)\r\n", std::regex::icase)))
        return false;
    return odpowiedz.size() - glowa - 4 >= std::stoul(m[1]);
}

// A fresh connection to the server; -1 when there is none.
int polaczenie(int na_port = port)
{
    const int gniazdo = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(static_cast<std::uint16_t>(na_port));
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(gniazdo, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0) {
        close(gniazdo);
        return -1;
    }
    return gniazdo;
}

void wyslij_wszystko(int gniazdo, const std::string& tekst)
{
    for (std::size_t wyslane = 0; wyslane < tekst.size();) {
        const ssize_t n = send(gniazdo, tekst.data() + wyslane, tekst.size() - wyslane, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        wyslane += static_cast<std::size_t>(n);
    }
}

// Connects, sends `zadanie`, reads until the server closes or `sekundy` pass.
std::string zapytaj(const std::string& zadanie, int sekundy = 10, int na_port = port)
{
    const int gniazdo = polaczenie(na_port);
    if (gniazdo < 0)
        return "";
    // A server that refuses part way may close before all is sent: that is an answer too.
    for (std::size_t wyslane = 0; wyslane < zadanie.size();) {
        const ssize_t n = send(gniazdo, zadanie.data() + wyslane, zadanie.size() - wyslane, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        wyslane += static_cast<std::size_t>(n);
    }
    std::string odpowiedz;
    const auto koniec = Zegar::now() + std::chrono::seconds(sekundy);
    char bufor[65536];
    while (Zegar::now() < koniec) {
        pollfd p{gniazdo, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = recv(gniazdo, bufor, sizeof bufor, 0);
        if (n <= 0)
            break;
        odpowiedz.append(bufor, static_cast<std::size_t>(n));
        if (cala(odpowiedz))
            break;
    }
    close(gniazdo);
    return odpowiedz;
}

std::string get(const std::string& cel, int na_port = port)
{
    return zapytaj("GET " + cel + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 30, na_port);
}

int status(const std::string& odpowiedz)
{
    static const std::regex LINIA(R"(^HTTP/1\.1 (\d{3}) )");
    std::smatch m;
    return std::regex_search(odpowiedz, m, LINIA) ? std::stoi(m[1]) : 0;
}

std::string tresc(const std::string& odpowiedz)
{
    const std::size_t p = odpowiedz.find("\r\n\r\n");
    return p == std::string::npos ? "" : odpowiedz.substr(p + 4);
}

std::string naglowek(const std::string& odpowiedz, const std::string& nazwa)
{
    const std::regex wzor("\r\n" + nazwa + ": ([^\r]*)\r\n", std::regex::icase);
    std::smatch m;
    return std::regex_search(odpowiedz, m, wzor) ? m[1].str() : "";
}

// Starts `trojkaty serwer --port 0 ARGUMENTY` in the sources (so Dane/ there
// is the catalogue unless told otherwise); its process, and the port it
// printed in `na_port`.
pid_t uruchom(const std::vector<std::string>& argumenty, int& na_port)
{
    std::vector<std::string> slowa = {PROGRAM, "serwer", "--port", "0"};
    slowa.insert(slowa.end(), argumenty.begin(), argumenty.end());
    std::vector<char*> argv;
    for (std::string& s : slowa)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int potok[2];
    if (pipe(potok) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(potok[1], 1);
        close(potok[0]);
        close(potok[1]);
        if (chdir(ZRODLA) != 0)
            _exit(127);
        execv(PROGRAM, argv.data());
        _exit(127);
    }
    close(potok[1]);
    std::string linia;
    char znak = 0;
    while (read(potok[0], &znak, 1) == 1 && znak != '\n')
        linia += znak;
    close(potok[0]);
    std::smatch m;
    EXPECT_TRUE(std::regex_search(linia, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/)"))) << linia;
    na_port = m.empty() ? 0 : std::stoi(m[1]);
    return pid;
}

class Serwer : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        serwer = uruchom({}, port);
        ASSERT_GT(serwer, 0);
        ASSERT_GT(port, 0);
    }

    static void TearDownTestSuite()
    {
        if (serwer > 0)
            kill(serwer, SIGKILL);
    }
};

void wciaz_sluzy()
{
    EXPECT_EQ(status(get("/")), 200) << "the server stopped serving";
}

// After its answer the server closes the connection within `sekundy`.
bool zamyka(int gniazdo, int sekundy = 3)
{
    char bufor[4096];
    const auto koniec = Zegar::now() + std::chrono::seconds(sekundy);
    while (Zegar::now() < koniec) {
        pollfd p{gniazdo, POLLIN, 0};
        if (poll(&p, 1, 100) != 1)
            continue;
        const ssize_t n = recv(gniazdo, bufor, sizeof bufor, 0);
        if (n <= 0)
            return true;
    }
    return false;
}

// Sends `zadanie` on a connection kept alive: the answer, and whether the
// server closed the connection after it (waited for when `czekaj`).
std::string zapytaj_otwarte(const std::string& zadanie, bool czekaj, bool& zamkniete)
{
    const int gniazdo = polaczenie();
    zamkniete = false;
    if (gniazdo < 0)
        return "";
    for (std::size_t wyslane = 0; wyslane < zadanie.size();) {
        const ssize_t n = send(gniazdo, zadanie.data() + wyslane, zadanie.size() - wyslane, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        wyslane += static_cast<std::size_t>(n);
    }
    std::string odpowiedz;
    char bufor[65536];
    const auto koniec = Zegar::now() + std::chrono::seconds(10);
    while (!cala(odpowiedz) && Zegar::now() < koniec) {
        pollfd p{gniazdo, POLLIN, 0};
        if (poll(&p, 1, 100) != 1)
            continue;
        const ssize_t n = recv(gniazdo, bufor, sizeof bufor, 0);
        if (n <= 0) {
            zamkniete = true;
            break;
        }
        odpowiedz.append(bufor, static_cast<std::size_t>(n));
    }
    zamkniete = zamkniete || (czekaj && zamyka(gniazdo));
    close(gniazdo);
    return odpowiedz;
}

// Each sent on a connection the client would keep: the answer, the server
// still serving, and after any refusal (4xx, or none at all) the connection
// closed, so that nothing sent after a bad request is read as a request.
TEST_F(Serwer, HostileRequestsAreAnsweredAndTheServerGoesOn)
{
    struct Przypadek {
        const char* opis;
        std::string zadanie;
        int status;  // 0: the connection is closed without an answer
        const char* w_tresci;
    };
    const std::string KONIEC = " HTTP/1.1\r\nHost: x\r\n\r\n";
    std::string tysiac_naglowkow = "GET / HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 1000; ++i)
        tysiac_naglowkow += "X-N" + std::to_string(i) + ": 1\r\n";
    std::string sto_naglowkow = "GET / HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 101; ++i)
        sto_naglowkow += "X-N" + std::to_string(i) + ": 1\r\n";
    const auto parametry = [](int ile) {
        std::string cel = "/?bok=0";
        for (int i = 1; i < ile; ++i)
            cel += "&bok=" + std::to_string(i);
        return cel;
    };
    // 2,000 open ranges: once a 258 MB answer built in memory.
    std::string zakresy = "bytes=0-";
    for (int i = 1; i < 2000; ++i)
        zakresy += "," + std::to_string(i) + "-";
    const Przypadek PRZYPADKI[] = {
        {"path traversal", "GET /../../etc/passwd" + KONIEC, 404, ""},
        {"encoded traversal", "GET /%2e%2e/%2e%2e/etc/passwd" + KONIEC, 404, ""},
        {"traversal in a file name", "GET /pobierz/..%2F..%2FDane%2Fbok_a1.txt?numer=1&drugi=2" + KONIEC, 404, ""},
        {"catalogue file", "GET /Dane/bok_a1.txt" + KONIEC, 404, ""},
        {"request line too long", "GET /?bok=" + std::string(20000, '1') + KONIEC, 414, ""},
        {"header line too long", "GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(20000, 'a') + "\r\n\r\n", 431,
         ""},
        {"a thousand headers", tysiac_naglowkow + "\r\n", 431, ""},
        {"101 headers", sto_naglowkow + "\r\n", 431, "Za duzo naglowkow"},
        {"200 parameters", "GET " + parametry(200) + KONIEC, 400, "Za duzo parametrow: 200"},
        // More than a connection's memory holds: refused by the library.
        {"a thousand parameters", "GET " + parametry(1000) + KONIEC, 0, ""},
        {"huge number", "GET /?bok=99999999999999999999" + KONIEC, 400,
         "Nieprawidlowa wartosc opcji --bok: &quot;99999999999999999999&quot;"},
        {"bad number", "GET /?ha=12a" + KONIEC, 400, "Nieprawidlowa wartosc opcji --ha: &quot;12a&quot;"},
        {"huge page number", "GET /?strona=99999999999999999999" + KONIEC, 400,
         "Numer strony &quot;99999999999999999999&quot; poza zakresem 1..49"},
        {"triangle out of range", "GET /trojkat?numer=974" + KONIEC, 400,
         "Numer trojkata &quot;974&quot; poza zakresem 1..973"},
        {"bad UTF-8", "GET /?bok=%FF%FE%C0%AF" + KONIEC, 400, "Nieprawidlowa wartosc opcji --bok: &quot;????&quot;"},
        {"bad UTF-8 in a name", "GET /?%FF=1" + KONIEC, 400, "Nieznany parametr &quot;?&quot;"},
        {"a base out of 32 bits", "GET /trojkat?numer=57&g1=2147483647&g2=1&g3=1" + KONIEC, 400,
         "nie miesci sie w liczbach 32-bitowych"},
        {"NUL in a filter value", "GET /?bok=25%00--ha%0020" + KONIEC, 400, ""},
        {"NUL in a name", "GET /?bok%00=25" + KONIEC, 400, ""},
        {"NUL in the path", "GET /trojkat%00.css?numer=1" + KONIEC, 400, ""},
        {"NUL in a file name", "GET /pobierz/trojkat_57_312.zir%00.html?numer=57&drugi=312" + KONIEC, 400, ""},
        {"2,000 ranges", "GET /styl.css HTTP/1.1\r\nHost: x\r\nRange: " + zakresy + "\r\n\r\n", 200, "body"},
        {"huge body announced", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000\r\n\r\nabc", 413, ""},
        {"endless chunked body",
         "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2000\r\n" + std::string(8192, 'a') + "\r\n", 0,
         ""},
        {"POST", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\na=b", 405, ""},
        {"not HTTP", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), 0, ""},
        {"no version", "GET /\r\n\r\n", 400, ""},
        {"no Host", "GET / HTTP/1.1\r\n\r\n", 400, ""},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.opis);
        bool zamkniete = false;
        const std::string o = zapytaj_otwarte(p.zadanie, p.status == 0 || p.status >= 400, zamkniete);
        EXPECT_EQ(status(o), p.status) << o.substr(0, 300);
        EXPECT_NE(tresc(o).find(p.w_tresci), std::string::npos) << tresc(o);
        if (p.status == 0 || p.status >= 400) {
            EXPECT_TRUE(zamkniete) << "the connection stayed open after a refusal";
            // The page's refusals are never kept by a cache; the library's own
            // (a request it cannot read or hold) are its fixed short text.
            if (!naglowek(o, "Content-Security-Policy").empty()) {
                EXPECT_EQ(naglowek(o, "Cache-Control"), "no-store");
            } else if (p.status != 0) {
                EXPECT_LT(std::stoul("0" + naglowek(o, "Content-Length")), 300U) << o;
            }
        }
        wciaz_sluzy();
    }
}

// A filter value holding a NUL is refused, and leaves nothing behind: its
// words once gave the memo's key of `--bok 25 --ha 20` and its answer.
TEST_F(Serwer, ANulIsRefusedAndLeavesNothingBehind)
{
    const std::string czyste = tresc(get("/?bok=25&ha=20"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(status(get("/?bok=25%00--ha%0020")), 400);
        EXPECT_EQ(status(get("/?bok=25%00&ha=20")), 400);
    }
    EXPECT_EQ(tresc(get("/?bok=25&ha=20")), czyste);
    EXPECT_NE(czyste.find("/trojkat?numer="), std::string::npos);
}

TEST_F(Serwer, SlowClientsAreDroppedWhileOthersAreServed)
{
    std::vector<int> wolni;
    for (int i = 0; i < 6; ++i) {
        const int g = polaczenie();
        ASSERT_GE(g, 0);
        const char* poczatek = "GET / HTTP/1.1\r\nHost: x\r\n";  // never finished
        ASSERT_GT(send(g, poczatek, std::strlen(poczatek), MSG_NOSIGNAL), 0);
        wolni.push_back(g);
    }
    const auto start = Zegar::now();
    wciaz_sluzy();
    EXPECT_LT(Zegar::now() - start, std::chrono::seconds(2));
    // Each slow one is closed once its read time is up, at most with a short answer.
    for (const int g : wolni) {
        std::string odebrane;
        char bufor[4096];
        for (;;) {
            pollfd p{g, POLLIN, 0};
            ASSERT_EQ(poll(&p, 1, 15000), 1) << "still open";
            const ssize_t n = recv(g, bufor, sizeof bufor, 0);
            if (n <= 0)
                break;
            odebrane.append(bufor, static_cast<std::size_t>(n));
        }
        EXPECT_TRUE(odebrane.empty() || status(odebrane) == 400 || status(odebrane) == 408) << odebrane;
        close(g);
    }
    EXPECT_LT(Zegar::now() - start, std::chrono::seconds(15));
}

// Endless header lines, each within the line limit: the server stops reading
// long before they end (they once grew its memory without bound), and a
// client trickling lines slower than the limit is dropped when its time is up.
TEST_F(Serwer, EndlessHeadersEndTheConnection)
{
    const int g = polaczenie();
    ASSERT_GE(g, 0);
    const std::string linia = "X-Dlugi: " + std::string(4000, 'b') + "\r\n";
    std::string poczatek = "GET / HTTP/1.1\r\nHost: x\r\n";
    send(g, poczatek.data(), poczatek.size(), MSG_NOSIGNAL);
    std::size_t wyslane = 0;
    const std::size_t CALOSC = 64 * 1024 * 1024;
    while (wyslane < CALOSC) {
        pollfd p{g, POLLOUT, 0};
        if (poll(&p, 1, 5000) != 1 || (p.revents & (POLLERR | POLLHUP)))
            break;
        const ssize_t n = send(g, linia.data(), linia.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        wyslane += static_cast<std::size_t>(n);
    }
    close(g);
    EXPECT_LT(wyslane, CALOSC / 4) << "the server kept reading headers";
    wciaz_sluzy();

    const int wolny = polaczenie();
    ASSERT_GE(wolny, 0);
    const auto start = Zegar::now();
    send(wolny, poczatek.data(), poczatek.size(), MSG_NOSIGNAL);
    bool zamkniete = false;
    while (!zamkniete && Zegar::now() - start < std::chrono::seconds(30)) {
        const char* naglowek = "X-Wolny: 1\r\n";
        if (send(wolny, naglowek, std::strlen(naglowek), MSG_NOSIGNAL) <= 0)
            break;
        pollfd p{wolny, POLLIN, 0};
        char bufor[4096];
        zamkniete = poll(&p, 1, 1000) == 1 && recv(wolny, bufor, sizeof bufor, 0) >= 0;
    }
    close(wolny);
    EXPECT_LT(Zegar::now() - start, std::chrono::seconds(15)) << "a trickling client was kept";
    wciaz_sluzy();

    // A declared body trickled a byte a second: the same deadline.
    const int cialo = polaczenie();
    ASSERT_GE(cialo, 0);
    const auto od = Zegar::now();
    wyslij_wszystko(cialo, "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 4000\r\n\r\n");
    bool koniec = false;
    while (!koniec && Zegar::now() - od < std::chrono::seconds(30)) {
        if (send(cialo, "a", 1, MSG_NOSIGNAL) <= 0)
            break;
        pollfd p{cialo, POLLIN, 0};
        char bufor[4096];
        koniec = poll(&p, 1, 1000) == 1 && recv(cialo, bufor, sizeof bufor, 0) >= 0;
    }
    close(cialo);
    EXPECT_LT(Zegar::now() - od, std::chrono::seconds(15)) << "a trickled body was waited for";
    wciaz_sluzy();
}

// Many clients at once (a class opening the page): every connection is
// taken at once, none dropped to be retried by its client a second later.
TEST_F(Serwer, ManyConnectionsAtOnceAreAllTaken)
{
    constexpr int KLIENTOW = 150;
    std::vector<int> gniazda;
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(static_cast<std::uint16_t>(port));
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < KLIENTOW; ++i) {
        const int g = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(g, 0);
        const int wynik = connect(g, reinterpret_cast<sockaddr*>(&adres), sizeof adres);
        ASSERT_TRUE(wynik == 0 || errno == EINPROGRESS) << std::strerror(errno);
        gniazda.push_back(g);
    }
    // A dropped connection is first retried after a second.
    const auto koniec = Zegar::now() + std::chrono::milliseconds(700);
    int polaczone = 0;
    for (const int g : gniazda) {
        pollfd p{g, POLLOUT, 0};
        const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Zegar::now()).count();
        if (poll(&p, 1, static_cast<int>(std::max<long long>(zostalo, 0))) == 1 && (p.revents & POLLOUT))
            ++polaczone;
    }
    for (const int g : gniazda)
        close(g);
    EXPECT_EQ(polaczone, KLIENTOW);
    wciaz_sluzy();
}

TEST_F(Serwer, EveryAnswerCarriesTheSafetyHeaders)
{
    for (const char* cel : {"/", "/trojkat?numer=57", "/nie-ma", "/?bok=x", "/styl.css",
                            "/pobierz/trojkat_57_312.zir?numer=57&drugi=312"}) {
        SCOPED_TRACE(cel);
        const std::string o = get(cel);
        const std::string csp = naglowek(o, "Content-Security-Policy");
        EXPECT_NE(csp.find("default-src 'none'"), std::string::npos);
        EXPECT_EQ(csp.find("script-src"), std::string::npos);  // no script at all
        EXPECT_EQ(naglowek(o, "X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(naglowek(o, "Referrer-Policy"), "no-referrer");
        EXPECT_EQ(tresc(o).find("<script"), std::string::npos);
    }
}

// The files the page gives and those the command line writes, for one
// construction: zapisz (the .zir files, and with --format ggb the .ggb ones)
// and rysuj (the .svg ones).
TEST_F(Serwer, FilesAreByteForByteThoseOfTheCommandLine)
{
    using Slowa = std::vector<std::string>;
    const Slowa ZIR = {"zapisz"}, GGB = {"zapisz", "--format", "ggb"}, SVG = {"rysuj"};
    struct Przypadek {
        Slowa argumenty;  // after the command
        std::string zapytanie;
        std::vector<Slowa> polecenia;
    };
    const Przypadek PRZYPADKI[] = {
        {{"57", "312"}, "numer=57&drugi=312", {ZIR, GGB, SVG}},
        {{"973", "1"}, "numer=973&drugi=1", {ZIR, GGB, SVG}},
        {{"57", "--podstawy", "4,4,6"}, "numer=57&g1=4&g2=4&g3=6", {ZIR, GGB, SVG}},
        {{"1", "--podstawy", "+1, 2,3"}, "numer=1&g1=%2B1&g2=%202&g3=3", {ZIR, GGB, SVG}},
        {{"973", "--podstawy", "1,1,1"}, "numer=973&g1=1&g2=1&g3=1", {ZIR, GGB, SVG}},
        {{"57"}, "numer=57", {SVG}},
        {{"1"}, "numer=1", {SVG}},
    };
    for (const Przypadek& p : PRZYPADKI) {
        for (const Slowa& polecenie : p.polecenia) {
            SCOPED_TRACE(polecenie.back() + " " + p.zapytanie);
            wspolne::Folder folder;
            std::vector<std::string> argv = {PROGRAM, polecenie[0]};
            argv.insert(argv.end(), p.argumenty.begin(), p.argumenty.end());
            argv.insert(argv.end(), polecenie.begin() + 1, polecenie.end());
            argv.insert(argv.end(), {"--katalog", folder.sciezka().string()});
            const wspolne::Przebieg przebieg = wspolne::wykonaj(argv, ZRODLA);
            const std::vector<std::string> nazwy = wspolne::linie(przebieg.wyjscie);
            if (przebieg.kod != 0) {
                // The page refuses with the same line.
                const std::string o = get("/trojkat?" + p.zapytanie);
                EXPECT_EQ(status(o), 400);
                const std::string linia = wspolne::linie(przebieg.bledy).at(0);
                EXPECT_NE(tresc(o).find(linia.substr(0, linia.find('"'))), std::string::npos) << linia;
                continue;
            }
            ASSERT_FALSE(nazwy.empty());
            const std::string strona = tresc(get("/trojkat?" + p.zapytanie));
            for (const std::string& nazwa : nazwy) {
                SCOPED_TRACE(nazwa);
                const std::string cel = "/pobierz/" + nazwa + "?" + p.zapytanie;
                EXPECT_NE(strona.find(std::regex_replace(cel, std::regex("&"), "&amp;")), std::string::npos);
                const std::string o = get(cel);
                EXPECT_EQ(status(o), 200);
                EXPECT_EQ(naglowek(o, "Content-Disposition"), "attachment; filename=\"" + nazwa + "\"");
                EXPECT_TRUE(tresc(o) == wspolne::czytaj(folder.sciezka() / nazwa)) << "differs from the command line";
            }
        }
    }
}

// Every page of the table, its rows' numbers in order.
std::vector<std::string> numery_tabeli(const std::string& filtry)
{
    static const std::regex WIERSZ(R"re(<tr[^>]*><td><a href="/trojkat\?numer=(\d+)">)re");
    std::vector<std::string> wynik;
    for (int strona = 1;; ++strona) {
        const std::string o = get("/?" + filtry + "&strona=" + std::to_string(strona));
        if (status(o) != 200)
            break;
        const std::string t = tresc(o);
        for (auto it = std::sregex_iterator(t.begin(), t.end(), WIERSZ); it != std::sregex_iterator(); ++it)
            wynik.push_back((*it)[1]);
        if (t.find("rel=\"next\"") == std::string::npos)
            break;
    }
    return wynik;
}

// A line of the command line as the page shows it.
std::string jak_w_html(const std::string& tekst)
{
    std::string wynik;
    for (const char c : tekst)
        wynik += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return wynik;
}

TEST_F(Serwer, TheTablesFiltersAgreeWithSzukaj)
{
    struct Przypadek {
        std::string zapytanie;
        std::vector<std::string> opcje;
    };
    const Przypadek PRZYPADKI[] = {
        {"bok=25", {"--bok", "25"}},
        {"prostokatny=tak", {"--prostokatny"}},
        {"rownoramienny=tak&calkowite-wysokosci=tak", {"--rownoramienny", "--calkowite-wysokosci"}},
        {"ha=12&obwod=", {"--ha", "12"}},
        {"pole=630", {"--pole", "630"}},
        {"obwod-od=100&obwod-do=+120", {"--obwod-od", "100", "--obwod-do", "+120"}},
        {"bok-od=%2020&bok-do=30&roznoboczny=tak", {"--bok-od", " 20", "--bok-do", "30", "--roznoboczny"}},
        {"ostrokatny=tak&obwod-do=80", {"--ostrokatny", "--obwod-do", "80"}},
        {"rozwartokatny=tak&bok-od=50", {"--rozwartokatny", "--bok-od", "50"}},
        {"ostrokatny=tak&rozwartokatny=tak", {"--ostrokatny", "--rozwartokatny"}},  // none
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.zapytanie);
        std::vector<std::string> argv = {PROGRAM, "szukaj", "--format", "csv"};
        argv.insert(argv.end(), p.opcje.begin(), p.opcje.end());
        const wspolne::Przebieg przebieg = wspolne::wykonaj(argv, ZRODLA);
        ASSERT_EQ(przebieg.kod, 0);
        std::vector<std::string> oczekiwane;
        const std::vector<std::string> linie = wspolne::linie(przebieg.wyjscie);
        for (std::size_t i = 1; i < linie.size(); ++i)
            oczekiwane.push_back(linie[i].substr(0, linie[i].find(',')));
        EXPECT_EQ(numery_tabeli(p.zapytanie), oczekiwane);
    }
}

// A bad value of a filter, on the table and on the worksheet form: 400 with
// the line szukaj or arkusz prints for it.
TEST_F(Serwer, BadFilterValuesAre400WithTheCommandLinesLine)
{
    struct Przypadek {
        std::string zapytanie;
        std::vector<std::string> opcje;
    };
    const Przypadek PRZYPADKI[] = {
        {"obwod-od=x", {"--obwod-od", "x"}},
        {"obwod-do=1e3", {"--obwod-do", "1e3"}},
        {"bok-od=99999999999", {"--bok-od", "99999999999"}},
        {"bok-do=-", {"--bok-do", "-"}},
        {"ostrokatny=tak&bok=5%205", {"--ostrokatny", "--bok", "5 5"}},
    };
    for (const char* polecenie : {"szukaj", "arkusz"}) {
        for (const Przypadek& p : PRZYPADKI) {
            SCOPED_TRACE(std::string(polecenie) + " " + p.zapytanie);
            std::vector<std::string> argv = {PROGRAM, polecenie};
            argv.insert(argv.end(), p.opcje.begin(), p.opcje.end());
            const wspolne::Przebieg przebieg = wspolne::wykonaj(argv, ZRODLA);
            ASSERT_EQ(przebieg.kod, 2);
            const std::string linia = wspolne::linie(przebieg.bledy).at(0);
            const std::string o = get((polecenie == std::string("szukaj") ? "/?" : "/arkusz.pdf?") + p.zapytanie);
            EXPECT_EQ(status(o), 400);
            EXPECT_NE(tresc(o).find("<p class=\"blad\" role=\"alert\">" + jak_w_html(linia) + "</p>"),
                      std::string::npos)
                << linia;
        }
    }
}

// The worksheet form's PDF and the file `trojkaty arkusz` writes for the same
// choices; a choice the command line refuses is refused with its line.
TEST_F(Serwer, WorksheetsAreByteForByteThoseOfTheCommandLine)
{
    struct Przypadek {
        std::string zapytanie;
        std::vector<std::string> opcje;
        bool przyjety;
    };
    const Przypadek PRZYPADKI[] = {
        {"", {}, true},
        {"prostokatny=tak&obwod-do=600&zadanie=boki&zadanie=pole&liczba=4&grupy=2&ziarno=7"
         "&tytul=Klasa%207b%3A%20tr%C3%B3jk%C4%85ty",
         {"--prostokatny", "--obwod-do", "600", "--zadania", "boki,pole", "--liczba", "4", "--grupy", "2", "--ziarno",
          "7", "--tytul", "Klasa 7b: trójkąty"},
         true},
        {"bok-od=10&bok-do=40&roznoboczny=tak&ostrokatny=tak&zadanie=trapez&zadanie=wysokosci&liczba=%2B3&ziarno=123"
         "&tytul=Za%C5%BC%C3%B3%C5%82%C4%87%20g%C4%99%C5%9Bl%C4%85%20ja%C5%BA%C5%84&grupy=",
         {"--bok-od", "10", "--bok-do", "40", "--roznoboczny", "--ostrokatny", "--zadania", "trapez,wysokosci",
          "--liczba", "+3", "--ziarno", "123", "--tytul", "Zażółć gęślą jaźń"},
         true},
        // Refused: the page answers with the command line's line.
        {"liczba=41", {"--liczba", "41"}, false},
        {"tytul=a%01b", {"--tytul", std::string("a\x01") + "b"}, false},
        {"bok=5&liczba=40", {"--bok", "5", "--liczba", "40"}, false},
        {"zadanie=kwadrat", {"--zadania", "kwadrat"}, false},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.zapytanie);
        wspolne::Folder folder;
        std::vector<std::string> argv = {PROGRAM, "arkusz", "--dane", std::string(ZRODLA) + "/Dane", "-o", "a.pdf"};
        argv.insert(argv.end(), p.opcje.begin(), p.opcje.end());
        const wspolne::Przebieg przebieg = wspolne::wykonaj(argv, folder.sciezka());
        const std::string o = get("/arkusz.pdf?" + p.zapytanie);
        ASSERT_EQ(przebieg.kod == 0, p.przyjety) << przebieg.bledy;
        if (przebieg.kod != 0) {
            ASSERT_EQ(przebieg.kod, 2);
            const std::string linia = wspolne::linie(przebieg.bledy).at(0);
            EXPECT_EQ(status(o), 400);
            EXPECT_NE(tresc(o).find(jak_w_html(linia)), std::string::npos) << linia << "\n" << tresc(o);
            continue;
        }
        EXPECT_EQ(status(o), 200);
        EXPECT_EQ(naglowek(o, "Content-Type"), "application/pdf");
        EXPECT_EQ(naglowek(o, "Content-Disposition"), "attachment; filename=\"arkusz.pdf\"");
        const std::string pdf = wspolne::czytaj(folder.sciezka() / "a.pdf");
        EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
        EXPECT_TRUE(tresc(o) == pdf) << "differs from the command line: " << tresc(o).size() << " bytes, not "
                                     << pdf.size();
    }
}

// The measures table of a triangle's page.
std::string miary(const std::string& odpowiedz)
{
    const std::string t = tresc(odpowiedz);
    const std::size_t od = t.find("<table class=\"miary\">");
    return od == std::string::npos ? "" : t.substr(od, t.find("</table>", od) - od);
}

// --dane names the catalogue, over Dane/ of the working folder: triangle 1
// of a copy whose first lines are those of triangle 57 has 57's measures.
TEST(SerwerDane, ServesTheCatalogueNamedByDane)
{
    wspolne::Folder folder;
    folder.skopiuj_katalog();
    for (const char* plik : {"bok_a1.txt", "bok_a2.txt", "wys_ha.txt"}) {
        const fs::path sciezka = folder.sciezka() / "Dane" / plik;
        std::vector<std::string> linie = wspolne::linie(wspolne::czytaj(sciezka));
        linie.at(0) = linie.at(56);
        std::string tekst;
        for (const std::string& l : linie)
            tekst += l + "\n";
        wspolne::zapisz(sciezka, tekst);
    }
    int port_danych = 0;
    const pid_t inny = uruchom({"--dane", (folder.sciezka() / "Dane").string()}, port_danych);
    ASSERT_GT(inny, 0);
    ASSERT_GT(port_danych, 0);
    int port_zwykly = 0;
    const pid_t zwykly = uruchom({}, port_zwykly);
    ASSERT_GT(zwykly, 0);
    const std::string pierwszy = miary(get("/trojkat?numer=1", port_danych));
    EXPECT_FALSE(pierwszy.empty());
    EXPECT_EQ(pierwszy, miary(get("/trojkat?numer=57", port_zwykly)));
    EXPECT_NE(pierwszy, miary(get("/trojkat?numer=1", port_zwykly)));
    for (const pid_t pid : {inny, zwykly}) {
        kill(pid, SIGTERM);
        int stan = 0;
        EXPECT_EQ(waitpid(pid, &stan, 0), pid);
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
    }

    // A catalogue that cannot be read: the file's line and status 1, before listening.
    const wspolne::Przebieg brak =
        wspolne::wykonaj({PROGRAM, "serwer", "--port", "0", "--dane", (folder.sciezka() / "nie-ma").string()}, ZRODLA);
    EXPECT_EQ(brak.kod, 1);
    EXPECT_NE(brak.bledy.find("nie-ma/bok_a1.txt"), std::string::npos) << brak.bledy;
    EXPECT_EQ(brak.wyjscie, "");
}

// Every answer on one connection, in order: what could be read of them until
// the server closed it or `sekundy` passed.
std::vector<std::string> odpowiedzi(int gniazdo, std::size_t ile, int sekundy = 20)
{
    std::vector<std::string> wynik;
    std::string bufor;
    char kawalek[65536];
    const auto koniec = Zegar::now() + std::chrono::seconds(sekundy);
    while (wynik.size() < ile && Zegar::now() < koniec) {
        while (cala(bufor)) {
            const std::size_t glowa = bufor.find("\r\n\r\n") + 4;
            const std::size_t dlugosc = glowa + std::stoul(naglowek(bufor.substr(0, glowa), "Content-Length"));
            wynik.push_back(bufor.substr(0, dlugosc));
            bufor.erase(0, dlugosc);
        }
        if (wynik.size() >= ile)
            break;
        pollfd p{gniazdo, POLLIN, 0};
        if (poll(&p, 1, 100) != 1)
            continue;
        const ssize_t n = recv(gniazdo, kawalek, sizeof kawalek, 0);
        if (n <= 0)
            break;
        bufor.append(kawalek, static_cast<std::size_t>(n));
    }
    return wynik;
}

// 150 requests sent at once on one connection (of 150 once only 58 were
// answered): each answered in order; and a GET's declared body is read as
// its body, never answered as a request of its own.
TEST_F(Serwer, PipelinedRequestsAreAllAnsweredAndABodyIsNoRequest)
{
    const int g = polaczenie();
    ASSERT_GE(g, 0);
    std::string zadania;
    for (int i = 0; i < 150; ++i)
        zadania += i % 2 ? "GET /styl.css HTTP/1.1\r\nHost: x\r\n\r\n"
                         : "GET /?strona=" + std::to_string(i % 49 + 1) + " HTTP/1.1\r\nHost: x\r\n\r\n";
    wyslij_wszystko(g, zadania);
    const std::vector<std::string> o = odpowiedzi(g, 150);
    close(g);
    ASSERT_EQ(o.size(), 150U);
    for (std::size_t i = 0; i < o.size(); ++i) {
        EXPECT_EQ(status(o[i]), 200);
        EXPECT_EQ(naglowek(o[i], "Content-Type").compare(0, 9, i % 2 ? "text/css;" : "text/html"), 0) << i;
    }

    const std::string ukryte = "GET /nie-ma HTTP/1.1\r\nHost: x\r\n\r\n";
    const int h = polaczenie();
    ASSERT_GE(h, 0);
    wyslij_wszystko(h,
                    "GET /styl.css HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(ukryte.size()) + "\r\n\r\n"
                        + ukryte + "GET /?strona=2 HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::vector<std::string> dwie = odpowiedzi(h, 3, 3);
    close(h);
    ASSERT_EQ(dwie.size(), 2U);
    EXPECT_EQ(naglowek(dwie[0], "Content-Type"), "text/css; charset=utf-8");
    EXPECT_EQ(status(dwie[1]), 200);
    EXPECT_NE(tresc(dwie[1]).find("Strona 2"), std::string::npos) << tresc(dwie[1]).substr(0, 2000);
}

// Pages and files any cache may keep a day, with a strong ETag; asked again
// with it, 304 and no body; errors never kept. The ETag is the same for the
// same decoded request, and another for another request.
TEST_F(Serwer, AnswersCarryValidatorsACacheCanKeep)
{
    for (const char* cel : {"/", "/?bok=25", "/trojkat?numer=57", "/styl.css", "/arkusz", "/arkusz.pdf?liczba=2",
                            "/pobierz/trojkat_57_312.zir?numer=57&drugi=312"}) {
        SCOPED_TRACE(cel);
        const std::string o = get(cel);
        ASSERT_EQ(status(o), 200);
        EXPECT_EQ(naglowek(o, "Cache-Control"), "public, max-age=86400");
        const std::string etag = naglowek(o, "ETag");
        EXPECT_TRUE(std::regex_match(etag, std::regex("\"[0-9a-f]{32}\""))) << etag;
        const std::string znow = zapytaj(std::string("GET ") + cel + " HTTP/1.1\r\nHost: x\r\nIf-None-Match: W/\"x\", "
                                         + etag + "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(status(znow), 304);
        EXPECT_EQ(naglowek(znow, "ETag"), etag);
        EXPECT_EQ(tresc(znow), "");
        EXPECT_EQ(naglowek(znow, "X-Content-Type-Options"), "nosniff");
        const std::string inny = zapytaj(std::string("GET ") + cel
                                         + " HTTP/1.1\r\nHost: x\r\nIf-None-Match: \"0\"\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(status(inny), 200);
        EXPECT_TRUE(tresc(inny) == tresc(o));
    }
    EXPECT_EQ(naglowek(get("/?bok=25"), "ETag"), naglowek(get("/?b%6Fk=%32%35"), "ETag"));
    EXPECT_NE(naglowek(get("/?bok=25"), "ETag"), naglowek(get("/?bok=26"), "ETag"));
    EXPECT_NE(naglowek(get("/trojkat?numer=5"), "ETag"), naglowek(get("/trojkat?numer=57"), "ETag"));
    for (const char* cel : {"/nie-ma", "/?bok=x", "/trojkat?numer=0"}) {
        const std::string o = get(cel);
        EXPECT_GE(status(o), 400);
        EXPECT_EQ(naglowek(o, "Cache-Control"), "no-store") << cel;
        EXPECT_EQ(naglowek(o, "ETag"), "") << cel;
    }
}

// A connection from `zrodlo` (127.0.0.x: the server counts connections per address).
int polaczenie_z(const char* zrodlo)
{
    const int gniazdo = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in z{};
    z.sin_family = AF_INET;
    inet_pton(AF_INET, zrodlo, &z.sin_addr);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(static_cast<std::uint16_t>(port));
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(gniazdo, reinterpret_cast<sockaddr*>(&z), sizeof z) != 0
        || connect(gniazdo, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0) {
        close(gniazdo);
        return -1;
    }
    return gniazdo;
}

long pamiec_serwera_kib(const char* pole)
{
    const std::string status = wspolne::czytaj("/proc/" + std::to_string(serwer) + "/status");
    std::smatch m;
    return std::regex_search(status, m, std::regex(std::string(pole) + ":\\s+(\\d+) kB")) ? std::stol(m[1]) : -1;
}

// A class's worth of trouble at once: 1,000 connections idle or sending their
// head a line a second, from ten addresses, 300 more from one address (past
// its share), and 100 clients waiting for worksheets. A normal client is
// served at once (the figure itself is the benchmark's), and the memory stays
// bounded.
TEST_F(Serwer, ANormalClientIsServedWhileManyIdleSlowAndWaiting)
{
    std::vector<int> gniazda;
    const auto otworz = [&](const char* zrodlo, int ile, const std::string& poczatek) {
        for (int i = 0; i < ile; ++i) {
            const int g = polaczenie_z(zrodlo);
            if (g < 0)
                continue;
            if (!poczatek.empty())
                send(g, poczatek.data(), poczatek.size(), MSG_NOSIGNAL);
            gniazda.push_back(g);
        }
    };
    const char* ADRESY[] = {"127.0.0.10", "127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14",
                            "127.0.0.15", "127.0.0.16", "127.0.0.17", "127.0.0.18", "127.0.0.19"};
    for (int i = 0; i < 10; ++i)
        otworz(ADRESY[i], 100, i < 5 ? "" : "GET / HTTP/1.1\r\nHost: x\r\n");
    otworz("127.0.0.20", 300, "");
    for (int i = 0; i < 100; ++i)
        otworz("127.0.0.30", 1,
               "GET /arkusz.pdf?liczba=12&ziarno=" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_GE(gniazda.size(), 1000U);

    for (int proba = 0; proba < 3; ++proba) {
        const auto start = Zegar::now();
        EXPECT_EQ(status(get("/styl.css")), 200);
        EXPECT_EQ(status(get("/trojkat?numer=" + std::to_string(100 + proba))), 200);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Zegar::now() - start).count();
        EXPECT_LT(ms, 2000) << "a normal client waited";
        // The slow ones send on.
        for (std::size_t i = 500; i < 1000 && i < gniazda.size(); ++i)
            send(gniazda[i], "X-a: 1\r\n", 8, MSG_NOSIGNAL);
    }
    EXPECT_LT(pamiec_serwera_kib("VmRSS"), 96 * 1024L);
    for (const int g : gniazda)
        close(g);
    wciaz_sluzy();
}

// A port another server holds is an error (never shared: with SO_REUSEPORT
// two servers once took turns), and an address line that cannot be written
// ends the server at its start.
TEST(SerwerStart, ATakenPortOrAnUnwritableAddressLineIsAnError)
{
    int zajety = 0;
    const pid_t pierwszy = uruchom({}, zajety);
    ASSERT_GT(zajety, 0);
    const wspolne::Przebieg drugi = wspolne::wykonaj({PROGRAM, "serwer", "--port", std::to_string(zajety)}, ZRODLA);
    EXPECT_EQ(drugi.kod, 1);
    EXPECT_EQ(drugi.wyjscie, "");
    EXPECT_EQ(wspolne::linie(drugi.bledy).size(), 1U) << drugi.bledy;
    EXPECT_NE(drugi.bledy.find("port jest zajety"), std::string::npos) << drugi.bledy;
    kill(pierwszy, SIGTERM);
    waitpid(pierwszy, nullptr, 0);

    const auto pelny = wspolne::uruchom("cd '" + std::string(ZRODLA) + "' && timeout 10 '" + PROGRAM
                                        + "' serwer --port 0 2>&1 >/dev/full; echo \"kod $?\"");
    EXPECT_NE(pelny.first.find("Nie mozna wypisac adresu strony"), std::string::npos) << pelny.first;
    EXPECT_NE(pelny.first.find("kod 1\n"), std::string::npos) << pelny.first;

    // Handed over (LISTEN_PID is the program's: exec keeps the shell's) but not a socket.
    const auto nie_gniazdo = wspolne::uruchom("cd '" + std::string(ZRODLA)
                                              + "' && LISTEN_FDS=1 timeout 10 sh -c "
                                                "'LISTEN_PID=$$ exec \"$0\" serwer' '"
                                              + PROGRAM + "' 3</dev/null 2>&1; echo \"kod $?\"");
    EXPECT_NE(nie_gniazdo.first.find("nie jest nasluchujacym gniazdem TCP\nkod 1\n"), std::string::npos)
        << nie_gniazdo.first;
}

// The end of the server (ctest runs each test in a process of its own).
// Worksheets still waiting are answered (made, or 503) and the server ends.
TEST_F(Serwer, EndsCleanlyOnSigterm)
{
    std::vector<int> czekajace;
    for (int i = 0; i < 30; ++i) {
        const int g = polaczenie();
        ASSERT_GE(g, 0);
        wyslij_wszystko(g, "GET /arkusz.pdf?liczba=12&ziarno=" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n\r\n");
        czekajace.push_back(g);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = Zegar::now();
    ASSERT_EQ(kill(serwer, SIGTERM), 0);
    int stan = 0;
    ASSERT_EQ(waitpid(serwer, &stan, 0), serwer);
    serwer = -1;
    EXPECT_TRUE(WIFEXITED(stan));
    EXPECT_EQ(WEXITSTATUS(stan), 0);
    EXPECT_LT(Zegar::now() - start, std::chrono::seconds(3));
    for (const int g : czekajace) {
        const std::vector<std::string> o = odpowiedzi(g, 1, 2);
        if (!o.empty()) {
            EXPECT_TRUE(status(o[0]) == 200 || status(o[0]) == 503) << o[0].substr(0, 200);
        }
        close(g);
    }
}

}  // namespace
