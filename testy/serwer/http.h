// The real server (trojkaty serwer --port 0) as the HTTP tests talk to it:
// one started for each test suite, connections, raw requests and the parts
// of their answers.
#pragma once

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

namespace testy_http {

using Zegar = std::chrono::steady_clock;

// The server of the test suite running, and its port.
inline int port = 0;
inline pid_t serwer = -1;

// A whole answer: its head and as much body as it announced.
inline bool cala(const std::string& odpowiedz)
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
inline int polaczenie(int na_port = port)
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

inline void wyslij_wszystko(int gniazdo, const std::string& tekst)
{
    for (std::size_t wyslane = 0; wyslane < tekst.size();) {
        const ssize_t n = send(gniazdo, tekst.data() + wyslane, tekst.size() - wyslane, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        wyslane += static_cast<std::size_t>(n);
    }
}

// Sends the whole request, or as much as the server takes before it closes.
inline void wyslij_cale(int gniazdo, const std::string& zadanie)
{
    for (std::size_t wyslane = 0; wyslane < zadanie.size();) {
        const ssize_t n = send(gniazdo, zadanie.data() + wyslane, zadanie.size() - wyslane, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        wyslane += static_cast<std::size_t>(n);
    }
}

// Connects, sends `zadanie`, reads until the server closes or `sekundy` pass.
inline std::string zapytaj(const std::string& zadanie, int sekundy = 10, int na_port = port)
{
    const int gniazdo = polaczenie(na_port);
    if (gniazdo < 0)
        return "";
    // A server that refuses part way may close before all is sent: that is an answer too.
    wyslij_cale(gniazdo, zadanie);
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

inline std::string get(const std::string& cel, int na_port = port)
{
    return zapytaj("GET " + cel + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 30, na_port);
}

inline int status(const std::string& odpowiedz)
{
    static const std::regex LINIA(R"(^HTTP/1\.1 (\d{3}) )");
    std::smatch m;
    return std::regex_search(odpowiedz, m, LINIA) ? std::stoi(m[1]) : 0;
}

inline std::string tresc(const std::string& odpowiedz)
{
    const std::size_t p = odpowiedz.find("\r\n\r\n");
    return p == std::string::npos ? "" : odpowiedz.substr(p + 4);
}

inline std::string naglowek(const std::string& odpowiedz, const std::string& nazwa)
{
    const std::regex wzor("\r\n" + nazwa + ": ([^\r]*)\r\n", std::regex::icase);
    std::smatch m;
    return std::regex_search(odpowiedz, m, wzor) ? m[1].str() : "";
}

// Starts `trojkaty serwer --port 0 ARGUMENTY` in the sources (so Dane/ there
// is the catalogue unless told otherwise); its process, and the port it
// printed in `na_port`.
inline pid_t uruchom(const std::vector<std::string>& argumenty, int& na_port)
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

// Starts the server once for a test suite.
class SerwerUruchomiony : public testing::Test {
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

inline void wciaz_sluzy()
{
    EXPECT_EQ(status(get("/")), 200) << "the server stopped serving";
}

// After its answer the server closes the connection within `sekundy`.
inline bool zamyka(int gniazdo, int sekundy = 3)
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
inline std::string zapytaj_otwarte(const std::string& zadanie, bool czekaj, bool& zamkniete)
{
    const int gniazdo = polaczenie();
    zamkniete = false;
    if (gniazdo < 0)
        return "";
    wyslij_cale(gniazdo, zadanie);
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

// Every answer on one connection, in order: what could be read of them until
// the server closed it or `sekundy` passed.
inline std::vector<std::string> odpowiedzi(int gniazdo, std::size_t ile, int sekundy = 20)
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

}  // namespace testy_http
