// The real server (trojkaty serwer --port 0), started once for the file:
// hostile requests each answered as they should be with the server still
// serving, slow clients dropped without stopping the others, the safety
// headers, the files byte for byte those of the command line, the table's
// filters agreeing with szukaj, and a clean end on SIGTERM.
#include "http.h"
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

#include <algorithm>
#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testy_http;

class Serwer : public SerwerUruchomiony { };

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
        {"request line too long", "GET /?bok=" + std::string(40000, '1') + KONIEC, 414, ""},
        {"header line too long", "GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(40000, 'a') + "\r\n\r\n", 431,
         ""},
        {"a thousand headers", tysiac_naglowkow + "\r\n", 431, ""},
        {"101 headers", sto_naglowkow + "\r\n", 431, "Za duzo naglowkow"},
        // Each count past the bound the page's own 400 at once: from 250 (2 KB)
        // the library once ran out of the connection's memory and answered
        // nothing until the read deadline, as for 60 long ones within the bound.
        {"200 parameters", "GET " + parametry(200) + KONIEC, 400, "Za dużo parametrów w adresie: 200"},
        {"250 parameters", "GET " + parametry(250) + KONIEC, 400, "Za dużo parametrów w adresie: 250"},
        {"a thousand parameters", "GET " + parametry(1000) + KONIEC, 400, "Za dużo parametrów w adresie: 1000"},
        {"60 long parameters",
         "GET /?" +
             [] {
                 std::string cel = "bok=1";
                 for (int i = 1; i < 60; ++i)
                     cel += "&" + std::string(220, 'x') + "=1";
                 return cel;
             }()
             + KONIEC,
         400, "Ta strona nie zna parametru „xxx"},
        {"huge number", "GET /?bok=99999999999999999999" + KONIEC, 400,
         "Pole „Jeden z boków a, b, c równy” przyjmuje liczbę całkowitą, a wpisano „99999999999999999999”."},
        {"bad number", "GET /?ha=12a" + KONIEC, 400,
         "Pole „Wysokość ha równa” przyjmuje liczbę całkowitą, a wpisano „12a”."},
        {"huge page number", "GET /?strona=99999999999999999999" + KONIEC, 400,
         "Nie ma strony „99999999999999999999”: wyniki mają strony od 1 do 49."},
        {"triangle out of range", "GET /trojkat?numer=974" + KONIEC, 400,
         "Nie ma trójkąta nr „974”: katalog ma trójkąty o numerach od 1 do 973."},
        {"bad UTF-8", "GET /?bok=%FF%FE%C0%AF" + KONIEC, 400,
         "wpisano „\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD”."},
        {"bad UTF-8 in a name", "GET /?%FF=1" + KONIEC, 400, "nie zna parametru „\xEF\xBF\xBD”"},
        {"a base out of 32 bits", "GET /trojkat?numer=57&g1=2147483647&g2=1&g3=1" + KONIEC, 400,
         "Górna podstawa G1 = 2147483647 jest za duża"},
        {"NUL in a filter value", "GET /?bok=25%00--ha%0020" + KONIEC, 400, ""},
        {"NUL in a name", "GET /?bok%00=25" + KONIEC, 400, ""},
        {"NUL in the path", "GET /trojkat%00.css?numer=1" + KONIEC, 400, ""},
        // Sent as it is, not as %00: the library once served /styl.css, cut at the NUL.
        {"raw NUL in the path", std::string("GET /styl.css\0.html", 19) + KONIEC, 400, "Bajt zerowy w adresie"},
        {"raw NUL in a parameter", std::string("GET /?bok=25\0&ha=20", 19) + KONIEC, 400, "Bajt zerowy w adresie"},
        {"NUL in a file name", "GET /pobierz/trojkat_57_312.zir%00.html?numer=57&drugi=312" + KONIEC, 400, ""},
        {"NUL in a practice answer", "GET /cwiczenie?rodzaj=pole&P=1%002" + KONIEC, 400, ""},
        {"practice answer repeated", "GET /cwiczenie?rodzaj=pole&P=1&P=2" + KONIEC, 400,
         "Parametr „P” podano w adresie więcej niż raz."},
        {"practice answer too long", "GET /cwiczenie?rodzaj=pole&P=" + std::string(20000, '9') + KONIEC, 400,
         "a to za długa liczba"},
        {"practice answer a word", "GET /cwiczenie?rodzaj=pole&P=%3Cb%3Edwa" + KONIEC, 400,
         "P: wpisano „&lt;b&gt;dwa”, a to nie jest liczba."},
        {"practice kind unknown", "GET /cwiczenie?rodzaj=pol&poziom=4" + KONIEC, 400,
         "Nie ma poziomu „4”; poziomy to 1, 2 i 3."},
        {"2,000 ranges", "GET /styl.css HTTP/1.1\r\nHost: x\r\nRange: " + zakresy + "\r\n\r\n", 200, "body"},
        {"huge body announced", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000\r\n\r\nabc", 413, ""},
        {"endless chunked body",
         "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2000\r\n" + std::string(8192, 'a') + "\r\n", 0,
         ""},
        {"POST", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\na=b", 405, ""},
        {"not HTTP", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), 0, ""},
        {"no version", "GET /\r\n\r\n", 400, ""},
        {"no Host", "GET / HTTP/1.1\r\n\r\n", 400, ""},
        {"unknown version", "GET / HTTP/9.9\r\nHost: x\r\n\r\n", 505, ""},
        {"header line without a colon", "GET / HTTP/1.1\r\nHost: x\r\nBezDwukropka\r\n\r\n", 400, ""},
        {"Content-Length not a number", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\n", 400, ""},
        {"a space in the path", "GET /a b" + KONIEC, 0, ""},
        {"request line filling the connection's memory", "GET /?bok=" + std::string(36500, '1') + KONIEC, 0, ""},
        {"lower-case method", "get /" + KONIEC, 405, "Strona przyjmuje tylko GET i HEAD"},
        // A proxy that took the other length would see the rest as a request of its own.
        {"two Content-Lengths",
         "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 30\r\n\r\nGET /styl.css HTTP/1.1\r\nX: "
         "y\r\n\r\n",
         400, "Niejednoznaczna dlugosc tresci zadania"},
        {"Content-Length beside chunked",
         "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400,
         "Niejednoznaczna dlugosc tresci zadania"},
        // A space before the colon: the library once kept it as another name,
        // read no body and answered the body as a request.
        {"Content-Length with a space before its colon",
         "GET /styl.css HTTP/1.1\r\nHost: x\r\nContent-Length : 35\r\n\r\nGET /nie-ma HTTP/1.1\r\nHost: x\r\n\r\n", 400,
         "Odstep przed dwukropkiem w naglowku"},
        {"two lengths, one with a space before its colon",
         "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length : 35\r\n\r\nGET /nie-ma "
         "HTTP/1.1\r\nHost: x\r\n\r\n",
         400, "Odstep przed dwukropkiem w naglowku"},
        {"a length beside chunked with a space before its colon",
         "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding\t: chunked\r\n\r\n0\r\n\r\n", 400,
         "Odstep przed dwukropkiem w naglowku"},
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
            // (a request it cannot read or hold) are its fixed short text with
            // Connection: close only: libmicrohttpd 0.9.75 sends them before
            // any callback of ours and has no way to add headers to them.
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

// An English browser's first visit: a 303 to the address that names English,
// which no cache keeps; that address, and "/" for any other browser, the
// page itself, kept as every page is.
TEST_F(Serwer, AnEnglishBrowserIsSentToTheEnglishPage)
{
    const std::string pierwsza =
        zapytaj("GET / HTTP/1.1\r\nHost: x\r\nAccept-Language: en-GB,en;q=0.9,pl;q=0.5\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(status(pierwsza), 303);
    EXPECT_EQ(naglowek(pierwsza, "Location"), "/?jezyk=en");
    EXPECT_EQ(naglowek(pierwsza, "Cache-Control"), "no-store");
    const std::string angielska = get("/?jezyk=en");
    EXPECT_EQ(status(angielska), 200);
    EXPECT_EQ(naglowek(angielska, "Cache-Control"), "public, max-age=86400");
    EXPECT_NE(tresc(angielska).find("hreflang=\"pl\""), std::string::npos);
    const std::string polska =
        zapytaj("GET / HTTP/1.1\r\nHost: x\r\nAccept-Language: pl,en;q=0.8\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(status(polska), 200);
    EXPECT_TRUE(tresc(polska) == tresc(get("/")));
    // Once the language is named, the header no longer leads anywhere.
    const std::string nazwany =
        zapytaj("GET /?jezyk=pl HTTP/1.1\r\nHost: x\r\nAccept-Language: en\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(status(nazwany), 200);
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
        const char* w_odnosnikach = nullptr;  // the page's links: each number as read, else `zapytanie`
    };
    const Przypadek PRZYPADKI[] = {
        {{"57", "312"}, "numer=57&drugi=312", {ZIR, GGB, SVG}},
        {{"973", "1"}, "numer=973&drugi=1", {ZIR, GGB, SVG}},
        {{"57", "--podstawy", "4,4,6"}, "numer=57&g1=4&g2=4&g3=6", {ZIR, GGB, SVG}},
        {{"1", "--podstawy", "+1, 2,3"}, "numer=1&g1=%2B1&g2=%202&g3=3", {ZIR, GGB, SVG}, "numer=1&g1=1&g2=2&g3=3"},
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
                const std::string odnosnik =
                    "/pobierz/" + nazwa + "?" + (p.w_odnosnikach ? p.w_odnosnikach : p.zapytanie);
                EXPECT_NE(strona.find(std::regex_replace(odnosnik, std::regex("&"), "&amp;")), std::string::npos);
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
        {"hb-calkowita=tak&obwod-do=60", {"--hb-calkowita", "--obwod-do", "60"}},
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

// A bad value of a filter, on the table and on the worksheet form: refused
// as szukaj and arkusz refuse it, in the page's words (the field's label, the
// value as typed) where the command line prints its line.
TEST_F(Serwer, BadFilterValuesAre400AsTheCommandLineRefusesThem)
{
    struct Przypadek {
        std::string zapytanie;
        std::vector<std::string> opcje;
        std::string komunikat;
    };
    const Przypadek PRZYPADKI[] = {
        {"obwod-od=x", {"--obwod-od", "x"}, "Pole „Obwód co najmniej” przyjmuje liczbę całkowitą, a wpisano „x”."},
        {"obwod-do=1e3",
         {"--obwod-do", "1e3"},
         "Pole „Obwód co najwyżej” przyjmuje liczbę całkowitą, a wpisano „1e3”."},
        {"bok-od=99999999999",
         {"--bok-od", "99999999999"},
         "Pole „Każdy bok co najmniej” przyjmuje liczbę całkowitą, a wpisano „99999999999”."},
        {"bok-do=-", {"--bok-do", "-"}, "Pole „Każdy bok co najwyżej” przyjmuje liczbę całkowitą, a wpisano „-”."},
        {"ostrokatny=tak&bok=5%205",
         {"--ostrokatny", "--bok", "5 5"},
         "Pole „Jeden z boków a, b, c równy” przyjmuje liczbę całkowitą, a wpisano „5 5”."},
    };
    for (const char* polecenie : {"szukaj", "arkusz"}) {
        for (const Przypadek& p : PRZYPADKI) {
            SCOPED_TRACE(std::string(polecenie) + " " + p.zapytanie);
            std::vector<std::string> argv = {PROGRAM, polecenie};
            argv.insert(argv.end(), p.opcje.begin(), p.opcje.end());
            const wspolne::Przebieg przebieg = wspolne::wykonaj(argv, ZRODLA);
            ASSERT_EQ(przebieg.kod, 2);
            EXPECT_NE(przebieg.bledy.find("Nieprawidlowa wartosc opcji " + p.opcje[p.opcje.size() - 2]),
                      std::string::npos);
            const std::string o = get((polecenie == std::string("szukaj") ? "/?" : "/arkusz.pdf?") + p.zapytanie);
            EXPECT_EQ(status(o), 400);
            EXPECT_NE(tresc(o).find("<p class=\"blad\" role=\"alert\">" + p.komunikat + "</p>"), std::string::npos)
                << tresc(o);
        }
    }
}

// The worksheet form's PDF and the file `trojkaty arkusz` writes for the same
// choices, and with the key apart both files; a choice the command line
// refuses is refused, in the page's words.
TEST_F(Serwer, WorksheetsAreByteForByteThoseOfTheCommandLine)
{
    struct Przypadek {
        std::string zapytanie;
        std::vector<std::string> opcje;
        std::string odmowa;          // the page's words, "" for a sheet made
        std::string uczniowie = {};  // the class list's file for --uczniowie, typed in the form's text box
    };
    // The text box sends its lines with CR LF; the file has them with LF.
    const std::string KLASA = "Anna Nowak\nJan Kowalski\n  Zofia Żak-Wiśniewska \n\nPiotr Ęą\n";
    const std::string KLASA_W_ADRESIE =
        "Anna%20Nowak%0D%0AJan%20Kowalski%0D%0A%20%20Zofia%20%C5%BBak-Wi%C5%9Bniewska%20%0D%0A%0D%0APiotr%20"
        "%C4%98%C4%85";
    const std::string DLUGIE = std::string(61, 'x');
    const Przypadek PRZYPADKI[] = {
        {"", {}, ""},
        // The form's choices as they are sent: the defaults selected, the key apart.
        {"poziom=2&grupy=1&jednostka=&klucz-w-arkuszu=", {}, ""},
        {"poziom=1&grupy=3&jednostka=cm&zadanie=pole&ziarno=4",
         {"--poziom", "1", "--grupy", "3", "--jednostka", "cm", "--zadania", "pole", "--ziarno", "4"},
         ""},
        {"klucz-w-arkuszu=tak&grupy=2&zadanie=pole&skala=2%2C5",
         {"--klucz-w-arkuszu", "--grupy", "2", "--zadania", "pole", "--skala", "2,5"},
         ""},
        {"grupy=2&liczba=2&uczniowie=" + KLASA_W_ADRESIE, {"--grupy", "2", "--liczba", "2"}, "", KLASA},
        {"klucz-w-arkuszu=tak&liczba=2&uczniowie=" + KLASA_W_ADRESIE,
         {"--klucz-w-arkuszu", "--liczba", "2"},
         "",
         KLASA},
        {"uczniowie=" + DLUGIE,
         {},
         "Lista klasy: wiersz 1 ma 61 znaków, a imię i nazwisko może mieć najwyżej 60.",
         DLUGIE},
        {"uczniowie=%0D%0A%20%0D%0A", {}, "Lista klasy jest pusta: wpisz jedno imię i nazwisko w wierszu.", "\n \n"},
        {"uczniowie=A%01", {}, "Lista klasy: wiersz 1 ma znak, którego nie ma w tekście", "A\x01"},
        {"prostokatny=tak&obwod-do=600&zadanie=boki&zadanie=pole&liczba=2&grupy=2&ziarno=7"
         "&tytul=Klasa%207b%3A%20tr%C3%B3jk%C4%85ty",
         {"--prostokatny", "--obwod-do", "600", "--zadania", "boki,pole", "--liczba", "2", "--grupy", "2", "--ziarno",
          "7", "--tytul", "Klasa 7b: trójkąty"},
         ""},
        {"bok-od=10&bok-do=100&roznoboczny=tak&ostrokatny=tak&zadanie=trapez&zadanie=wysokosci&liczba=%2B3&ziarno=123"
         "&tytul=Za%C5%BC%C3%B3%C5%82%C4%87%20g%C4%99%C5%9Bl%C4%85%20ja%C5%BA%C5%84&grupy=&skala=2",
         {"--bok-od", "10", "--bok-do", "100", "--roznoboczny", "--ostrokatny", "--zadania", "trapez,wysokosci",
          "--liczba", "+3", "--ziarno", "123", "--tytul", "Zażółć gęślą jaźń", "--skala", "2"},
         ""},
        {"hb-calkowita=tak&rozwartokatny=tak&zadanie=wysokosci&liczba=3&grupy=1",
         {"--hb-calkowita", "--rozwartokatny", "--zadania", "wysokosci", "--liczba", "3", "--grupy", "1"},
         ""},
        // The key apart: the sheet without it, and the key's own file.
        {"klucz=tak&liczba=4&grupy=2&ziarno=5&zamkniete=tak",
         {"--liczba", "4", "--grupy", "2", "--ziarno", "5", "--zamkniete", "--klucz", "k.pdf"},
         ""},
        {"liczba=41",
         {"--liczba", "41"},
         "Pole „Zadań w grupie (1 do 40)” przyjmuje liczbę całkowitą od 1 do 40, a wpisano „41”."},
        {"tytul=a%01b",
         {"--tytul", std::string("a\x01") + "b"},
         "Pole „Tytuł” przyjmuje tekst do 60 znaków bez znaków sterujących, a wpisano „a\xEF\xBF\xBD"
         "b”."},
        {"bok=5&liczba=40",
         {"--bok", "5", "--liczba", "40"},
         "Za mało trójkątów na arkusz: poziom 2 i wybrane filtry zostawiają 0 różnych trójkątów, a arkusz potrzebuje "
         "40 trójkątów (40 zadań w grupie, 1 grupa). Poluzuj filtry, wybierz inny poziom albo mniej zadań lub grup."},
        {"bok=5&poziom=1&liczba=3",
         {"--bok", "5", "--poziom", "1", "--liczba", "3"},
         "zostawiają 2 różne trójkąty, a arkusz potrzebuje 3 trójkątów (3 zadania w grupie, 1 grupa). Poluzuj filtry, "
         "wybierz inny poziom albo mniej zadań lub grup."},
        {"zadanie=kwadrat", {"--zadania", "kwadrat"}, "adres podał „kwadrat”"},
        // In English: the same sheet and key as --jezyk en, whatever the server's own locale.
        {"jezyk=en&grupy=2&liczba=4&zamkniete=tak&ziarno=3",
         {"--jezyk", "en", "--grupy", "2", "--liczba", "4", "--zamkniete", "--ziarno", "3"},
         ""},
        {"klucz=tak&jezyk=en&zadanie=wysokosc-z-pola&zadanie=trapez&jednostka=cm",
         {"--jezyk", "en", "--zadania", "wysokosc-z-pola,trapez", "--jednostka", "cm", "--klucz", "k.pdf"},
         ""},
        {"jezyk=pl&liczba=3", {"--jezyk", "pl", "--liczba", "3"}, ""},
        {"uczniowie=A%01&jezyk=en", {"--jezyk", "en"}, "Class list: line 1 has a character that is no text", "A\x01"},
        {"bok=5&poziom=1&liczba=3&jezyk=en",
         {"--bok", "5", "--poziom", "1", "--liczba", "3", "--jezyk", "en"},
         "Too few triangles for the sheet: level 1 and the chosen filters leave 2 different triangles, and the sheet "
         "needs 3 triangles (3 tasks a group, 1 group). Loosen the filters, choose another level, or ask for fewer "
         "tasks or groups."},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.zapytanie);
        wspolne::Folder folder;
        std::vector<std::string> argv = {PROGRAM, "arkusz", "--dane", std::string(ZRODLA) + "/Dane", "-o", "a.pdf"};
        argv.insert(argv.end(), p.opcje.begin(), p.opcje.end());
        if (!p.uczniowie.empty()) {
            wspolne::zapisz(folder.sciezka() / "uczniowie.txt", p.uczniowie);
            argv.insert(argv.end(), {"--uczniowie", "uczniowie.txt"});
        }
        const bool na_koncu = std::find(p.opcje.begin(), p.opcje.end(), "--klucz-w-arkuszu") != p.opcje.end();
        const wspolne::Przebieg przebieg = wspolne::wykonaj(argv, folder.sciezka());
        const std::string o = get("/arkusz.pdf?" + p.zapytanie);
        const std::string k = get("/klucz.pdf?" + p.zapytanie);
        ASSERT_EQ(przebieg.kod == 0, p.odmowa.empty()) << przebieg.bledy;
        if (przebieg.kod != 0) {
            ASSERT_EQ(przebieg.kod, 2);
            for (const std::string& odpowiedz : {o, k}) {
                EXPECT_EQ(status(odpowiedz), 400);
                EXPECT_NE(tresc(odpowiedz).find(p.odmowa), std::string::npos) << tresc(odpowiedz);
            }
            continue;
        }
        EXPECT_EQ(status(o), 200);
        EXPECT_EQ(naglowek(o, "Content-Type"), "application/pdf");
        EXPECT_EQ(naglowek(o, "Content-Disposition"), "attachment; filename=\"arkusz.pdf\"");
        const std::string pdf = wspolne::czytaj(folder.sciezka() / "a.pdf");
        EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
        EXPECT_TRUE(tresc(o) == pdf) << "differs from the command line: " << tresc(o).size() << " bytes, not "
                                     << pdf.size();
        // The key alone, whether or not the sheet leaves it out.
        EXPECT_EQ(status(k), 200);
        EXPECT_EQ(naglowek(k, "Content-Disposition"), "attachment; filename=\"klucz.pdf\"");
        if (!na_koncu) {
            const bool nazwany = std::find(p.opcje.begin(), p.opcje.end(), "--klucz") != p.opcje.end();
            const std::string klucz = wspolne::czytaj(folder.sciezka() / (nazwany ? "k.pdf" : "a-klucz.pdf"));
            EXPECT_EQ(klucz.compare(0, 5, "%PDF-"), 0);
            EXPECT_TRUE(tresc(k) == klucz) << "the key differs: " << tresc(k).size() << " bytes, not " << klucz.size();
            EXPECT_FALSE(tresc(k) == tresc(o));
        }
    }
}

// The form's two quizzes and the files `trojkaty arkusz --format` writes for
// the same choices; the fields only the PDF has (the room, the key apart,
// and in GIFT the points) are left out, as the command line without them.
TEST_F(Serwer, QuizzesAreByteForByteThoseOfTheCommandLine)
{
    struct Przypadek {
        std::string zapytanie;
        std::vector<std::string> opcje;
    };
    const Przypadek PRZYPADKI[] = {
        {"", {}},
        {"liczba=4&grupy=2&ziarno=5&zamkniete=tak&tytul=A%7Bb%7D%3A%23",
         {"--liczba", "4", "--grupy", "2", "--ziarno", "5", "--zamkniete", "--tytul", "A{b}:#"}},
        {"zadanie=wysokosci&zadanie=pole&jednostka=cm&skala=2&ziarno=9",
         {"--zadania", "wysokosci,pole", "--jednostka", "cm", "--skala", "2", "--ziarno", "9"}},
        {"jezyk=en&zamkniete=tak&grupy=2&ziarno=11",
         {"--jezyk", "en", "--zamkniete", "--grupy", "2", "--ziarno", "11"}},
        {"zadanie=wysokosci&jezyk=en&jednostka=cm", {"--zadania", "wysokosci", "--jezyk", "en", "--jednostka", "cm"}},
    };
    const struct {
        const char* format;
        const char* adres;
        const char* typ;
    } FORMATY[] = {{"moodle", "/arkusz.xml", "application/xml; charset=utf-8"},
                   {"gift", "/arkusz.gift", "text/plain; charset=utf-8"}};
    for (const Przypadek& p : PRZYPADKI) {
        for (const auto& f : FORMATY) {
            SCOPED_TRACE(p.zapytanie + " " + f.format);
            wspolne::Folder folder;
            std::vector<std::string> argv = {PROGRAM,    "arkusz", "--dane", std::string(ZRODLA) + "/Dane",
                                             "--format", f.format, "-o",     "q"};
            argv.insert(argv.end(), p.opcje.begin(), p.opcje.end());
            ASSERT_EQ(wspolne::wykonaj(argv, folder.sciezka()).kod, 0);
            // The PDF's own fields do not stop a quiz.
            const std::string o = get(std::string(f.adres) + "?miejsce=40&klucz=tak&punkty=2&" + p.zapytanie);
            const std::string bez_pol = get(std::string(f.adres) + "?" + p.zapytanie);
            EXPECT_EQ(status(bez_pol), 200);
            EXPECT_EQ(naglowek(bez_pol, "Content-Type"), f.typ);
            EXPECT_EQ(naglowek(bez_pol, "Content-Disposition"),
                      std::string("attachment; filename=\"") + (f.adres + 1) + "\"");
            EXPECT_TRUE(tresc(bez_pol) == wspolne::czytaj(folder.sciezka() / "q")) << "differs from the command line";
            if (std::string(f.format) == "gift")
                EXPECT_TRUE(tresc(o) == tresc(bez_pol));
            else
                EXPECT_NE(tresc(o).find("<defaultgrade>2</defaultgrade>"), std::string::npos);
        }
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
