// The real server against what an attacker or a crowd sends: requests
// pipelined or with a body, validators a cache keeps, a normal client beside
// a thousand idle, slow and waiting connections; a taken port and an
// address line that cannot be written.
#include "http.h"
#include "wspolne.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace testy_http;

class SerwerAtak : public SerwerUruchomiony { };

// 150 requests sent at once on one connection (of 150 once only 58 were
// answered): each answered in order; and a GET's declared body is read as
// its body, never answered as a request of its own.
TEST_F(SerwerAtak, PipelinedRequestsAreAllAnsweredAndABodyIsNoRequest)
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
// same decoded request, and another for another request. If-None-Match: *
// (any version) is 304 for a page that exists, made or kept, and the error
// for one that does not (it once got the whole page).
TEST_F(SerwerAtak, AnswersCarryValidatorsACacheCanKeep)
{
    const auto dowolna = [](const std::string& cel) {
        return zapytaj("GET " + cel + " HTTP/1.1\r\nHost: x\r\nIf-None-Match:  *\r\nConnection: close\r\n\r\n");
    };
    for (const char* cel : {"/", "/?bok=25", "/trojkat?numer=57", "/styl.css", "/arkusz", "/arkusz.pdf?liczba=2",
                            "/pobierz/trojkat_57_312.zir?numer=57&drugi=312"}) {
        SCOPED_TRACE(cel);
        const std::string nowa = dowolna(cel);
        EXPECT_EQ(status(nowa), 304);
        EXPECT_EQ(tresc(nowa), "");
        const std::string o = get(cel);
        EXPECT_EQ(naglowek(nowa, "ETag"), naglowek(o, "ETag"));
        EXPECT_EQ(status(dowolna(cel)), 304) << "kept";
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
    for (const char* cel : {"/nie-ma", "/?bok=x", "/trojkat?numer=0", "/arkusz.pdf?liczba=41"}) {
        const std::string o = get(cel);
        EXPECT_GE(status(o), 400);
        EXPECT_EQ(status(dowolna(cel)), status(o)) << cel;
        EXPECT_EQ(naglowek(o, "Cache-Control"), "no-store") << cel;
        EXPECT_EQ(naglowek(o, "ETag"), "") << cel;
    }
}

// Pages made at once are kept whole: asked again after more pages than are
// kept (the table's 49 pages, filtered ones, a triangle's), each is still its
// own request's answer, with its ETag; a HEAD gets the head alone, so that
// the next answer on its connection is read whole.
TEST_F(SerwerAtak, KeptPagesAreEachTheirOwnRequestsAnswer)
{
    std::vector<std::string> cele;
    for (int s = 1; s <= 49; ++s)
        cele.push_back("/?strona=" + std::to_string(s));
    for (const char* cel : {"/?bok=25", "/?bok=25&ha=20", "/?b%6Fk=25", "/?bok=2", "/?bok=25&", "/trojkat?numer=5",
                            "/trojkat?numer=57", "/styl.css"})
        cele.emplace_back(cel);
    std::vector<std::string> pierwsze;
    for (const std::string& cel : cele) {
        pierwsze.push_back(get(cel));
        ASSERT_EQ(status(pierwsze.back()), 200) << cel;
    }
    for (std::size_t i = cele.size(); i-- > 0;) {
        SCOPED_TRACE(cele[i]);
        const std::string znow = get(cele[i]);
        EXPECT_TRUE(tresc(znow) == tresc(pierwsze[i]));
        EXPECT_EQ(naglowek(znow, "ETag"), naglowek(pierwsze[i], "ETag"));
        if (i > 0 && i < 49) {
            EXPECT_NE(tresc(znow).find("Strona " + std::to_string(i + 1)), std::string::npos);
            EXPECT_FALSE(tresc(znow) == tresc(pierwsze[i - 1]));
        }
    }
    EXPECT_FALSE(tresc(get("/?bok=25")) == tresc(get("/?bok=2")));

    const int g = polaczenie();
    ASSERT_GE(g, 0);
    wyslij_wszystko(g, "HEAD /?strona=3 HTTP/1.1\r\nHost: x\r\n\r\nGET /styl.css HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string obie;
    char bufor[65536];
    const auto koniec = Zegar::now() + std::chrono::seconds(10);
    while (Zegar::now() < koniec && (obie.find("text/css") == std::string::npos || !cala(tresc(obie)))) {
        pollfd p{g, POLLIN, 0};
        if (poll(&p, 1, 100) != 1)
            continue;
        const ssize_t n = recv(g, bufor, sizeof bufor, 0);
        if (n <= 0)
            break;
        obie.append(bufor, static_cast<std::size_t>(n));
    }
    close(g);
    EXPECT_EQ(status(obie), 200);
    EXPECT_EQ(naglowek(obie, "Content-Length"), std::to_string(tresc(pierwsze[2]).size()));
    EXPECT_EQ(naglowek(obie, "ETag"), naglowek(pierwsze[2], "ETag"));
    EXPECT_EQ(tresc(obie).compare(0, 15, "HTTP/1.1 200 OK"), 0) << tresc(obie).substr(0, 200);
    EXPECT_TRUE(tresc(tresc(obie)) == tresc(pierwsze.back()));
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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Z_SANITYZEREM = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Z_SANITYZEREM = true;
#else
constexpr bool Z_SANITYZEREM = false;
#endif
#else
constexpr bool Z_SANITYZEREM = false;
#endif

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
TEST_F(SerwerAtak, ANormalClientIsServedWhileManyIdleSlowAndWaiting)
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
    // A sanitizer's shadow memory and quarantine are not the server's.
    if (!Z_SANITYZEREM) {
        EXPECT_LT(pamiec_serwera_kib("VmRSS"), 96 * 1024L);
    }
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

// The address line says what is true of the socket: loopback however it is
// written (127.0.0.0/8, ::1, ::ffff:127.0.0.1) gets no warning about other
// computers (::1 written out once did), and a UNIX socket handed over by
// systemd is named by its path (once "http://:0/" and an empty address in
// the warning), and served.
TEST(SerwerStart, TheAddressLineIsTrueOfTheSocket)
{
    struct Przypadek {
        const char* adres;
        const char* linia;
    };
    const Przypadek PRZYPADKI[] = {
        {"127.0.0.1", "Katalog w przegladarce: http://127.0.0.1:"},
        {"127.0.0.2", "Katalog w przegladarce: http://127.0.0.2:"},
        {"::1", "Katalog w przegladarce: http://[::1]:"},
        {"0:0:0:0:0:0:0:1", "Katalog w przegladarce: http://[0:0:0:0:0:0:0:1]:"},
        {"::ffff:127.0.0.1", "Katalog w przegladarce: http://[::ffff:127.0.0.1]:"},
    };
    const int v6 = socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 petla{};
    petla.sin6_family = AF_INET6;
    petla.sin6_addr = in6addr_loopback;
    const bool jest_v6 = v6 >= 0 && bind(v6, reinterpret_cast<sockaddr*>(&petla), sizeof petla) == 0;
    close(v6);
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.adres);
        if (!jest_v6 && std::strchr(p.adres, ':') != nullptr)
            continue;  // no IPv6 loopback on this machine
        const auto wynik = wspolne::uruchom("cd '" + std::string(ZRODLA) + "' && timeout 2 '" + PROGRAM
                                            + "' serwer --port 0 --adres " + p.adres + " 2>&1");
        EXPECT_EQ(wynik.first.compare(0, std::strlen(p.linia), p.linia), 0) << wynik.first;
        EXPECT_EQ(wspolne::linie(wynik.first).size(), 1U) << wynik.first;
    }

    wspolne::Folder folder;
    const std::string sciezka = (folder.sciezka() / "trojkaty.sock").string();
    const int nasluch = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un u{};
    u.sun_family = AF_UNIX;
    ASSERT_LT(sciezka.size(), sizeof u.sun_path);
    std::strcpy(u.sun_path, sciezka.c_str());
    ASSERT_EQ(bind(nasluch, reinterpret_cast<sockaddr*>(&u), sizeof u), 0) << std::strerror(errno);
    ASSERT_EQ(listen(nasluch, 16), 0);
    int potok[2];
    ASSERT_EQ(pipe(potok), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(nasluch, 3);
        dup2(potok[1], 1);
        setenv("LISTEN_FDS", "1", 1);
        setenv("LISTEN_PID", std::to_string(getpid()).c_str(), 1);
        if (chdir(ZRODLA) != 0)
            _exit(127);
        execl(PROGRAM, PROGRAM, "serwer", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(potok[1]);
    close(nasluch);
    std::string wyjscie;
    char bufor[4096];
    pollfd czekaj{potok[0], POLLIN, 0};
    while (wyjscie.find('\n') == std::string::npos && poll(&czekaj, 1, 5000) == 1) {
        const ssize_t n = read(potok[0], bufor, sizeof bufor);
        if (n <= 0)
            break;
        wyjscie.append(bufor, static_cast<std::size_t>(n));
    }
    const int g = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(connect(g, reinterpret_cast<sockaddr*>(&u), sizeof u), 0) << std::strerror(errno);
    wyslij_wszystko(g, "GET /styl.css HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::vector<std::string> o = odpowiedzi(g, 1, 10);
    close(g);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Anything more it printed (the warning) came before it served.
    pollfd reszta{potok[0], POLLIN, 0};
    while (poll(&reszta, 1, 0) == 1) {
        const ssize_t n = read(potok[0], bufor, sizeof bufor);
        if (n <= 0)
            break;
        wyjscie.append(bufor, static_cast<std::size_t>(n));
    }
    close(potok[0]);
    EXPECT_EQ(wyjscie, "Katalog w przegladarce: przez gniazdo UNIX " + sciezka + " (Ctrl-C konczy)\n");
    ASSERT_EQ(o.size(), 1U);
    EXPECT_EQ(status(o[0]), 200);
}

// Worksheets waiting fill the downloads' line, more coming all the while
// (700 and ten more before each page, from eight addresses): every page
// someone looks at is still served, and a worksheet made once is kept, so
// asked again it is a page's lookup, not one more in the line. Once a
// triangle's page waited in the same line and was refused with 503.
TEST(SerwerKolejka, PagesAndKeptWorksheetsAreServedWhileWorksheetsWait)
{
    serwer = uruchom({}, port);
    ASSERT_GT(serwer, 0);
    const std::string ARKUSZ = "/arkusz.pdf?liczba=5&ziarno=424242";
    const std::string zrobiony = get(ARKUSZ);
    ASSERT_EQ(status(zrobiony), 200);
    std::vector<int> gniazda;
    int k = 0;
    const auto zalej = [&](int ile) {
        for (int i = 0; i < ile; ++i, ++k) {
            const std::string zrodlo = "127.0.0." + std::to_string(40 + k % 8);
            const int g = polaczenie_z(zrodlo.c_str());
            if (g < 0)
                continue;
            wyslij_wszystko(
                g, "GET /arkusz.pdf?liczba=40&grupy=4&ziarno=" + std::to_string(k) + " HTTP/1.1\r\nHost: x\r\n\r\n");
            gniazda.push_back(g);
        }
    };
    zalej(700);
    for (int n = 300; n < 310; ++n) {
        zalej(10);
        EXPECT_EQ(status(get("/trojkat?numer=" + std::to_string(n))), 200) << n;
    }
    zalej(20);
    const std::string znow = get(ARKUSZ);
    EXPECT_EQ(status(znow), 200);
    EXPECT_TRUE(tresc(znow) == tresc(zrobiony));
    EXPECT_EQ(naglowek(znow, "ETag"), naglowek(zrobiony, "ETag"));
    kill(serwer, SIGKILL);
    waitpid(serwer, nullptr, 0);
    for (const int g : gniazda)
        close(g);
}

// The end of the server (ctest runs each test in a process of its own).
}  // namespace
