// The web server's calls to the system: the listening socket (both ways,
// systemd's and our own, give the HTTP layer one descriptor and the address
// to print), the signals that end it, the descriptor limit, memory given back.
#include "pliki/serwer_posix.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <pthread.h>
#include <sys/resource.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// A UNIX socket's path as it can be typed; an abstract one ("\0name") as "@name".
std::string sciezka_gniazda(const sockaddr_un& u, socklen_t dlugosc)
{
    const std::size_t poczatek = offsetof(sockaddr_un, sun_path);
    std::size_t n = dlugosc > poczatek ? std::min<std::size_t>(dlugosc - poczatek, sizeof u.sun_path) : 0;
    if (n > 0 && u.sun_path[0] == '\0')
        return "@" + std::string(u.sun_path + 1, n - 1);
    return std::string(u.sun_path, strnlen(u.sun_path, n));
}

// Where the socket listens, read back from it (port 0 became a real one),
// and whether only this computer reaches it: judged by the numbers, so that
// ::1 written another way, ::ffff:127.0.0.1 or 127.0.0.2 count as loopback.
void adres_gniazda(GniazdoNasluchu& g)
{
    sockaddr_storage a{};
    socklen_t dlugosc = sizeof a;
    char tekst[INET6_ADDRSTRLEN] = "";
    if (getsockname(g.fd, reinterpret_cast<sockaddr*>(&a), &dlugosc) != 0)
        return;
    if (a.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        inet_ntop(AF_INET, &v4->sin_addr, tekst, sizeof tekst);
        g.port = ntohs(v4->sin_port);
        g.zwrotny = (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    } else if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        inet_ntop(AF_INET6, &v6->sin6_addr, tekst, sizeof tekst);
        g.port = ntohs(v6->sin6_port);
        g.zwrotny = IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)
            || (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) && v6->sin6_addr.s6_addr[12] == 127);
    } else if (a.ss_family == AF_UNIX) {
        g.adres = sciezka_gniazda(*reinterpret_cast<const sockaddr_un*>(&a), dlugosc);
        g.unixowe = true;
        g.zwrotny = true;
        return;
    }
    g.adres = tekst;
}

}  // namespace

std::string opis_bledu(int numer)
{
    switch (numer) {
    case EADDRINUSE:
        return "port jest zajety (czy dziala tam juz inny serwer?)";
    case EACCES:
        return "brak uprawnien (porty ponizej 1024 wymagaja uprawnien administratora)";
    case EADDRNOTAVAIL:
        return "ten komputer nie ma takiego adresu";
    case ENOSPC:
        return "brak miejsca na urzadzeniu";
    case EPIPE:
        return "wyjscie jest zamkniete";
    default:
        return std::strerror(numer);
    }
}

GniazdoNasluchu gniazdo_od_systemd()
{
    GniazdoNasluchu g;
    const char* pid = std::getenv("LISTEN_PID");
    const char* ile = std::getenv("LISTEN_FDS");
    if (pid == nullptr || ile == nullptr)
        return g;
    const bool dla_nas =
        std::strtol(pid, nullptr, 10) == static_cast<long>(getpid()) && std::strtol(ile, nullptr, 10) >= 1;
    // Meant for this process alone, not for any it might start.
    unsetenv("LISTEN_PID");
    unsetenv("LISTEN_FDS");
    unsetenv("LISTEN_FDNAMES");
    if (!dla_nas)
        return g;
    constexpr int PIERWSZE = 3;  // SD_LISTEN_FDS_START
    int typ = 0;
    int slucha = 0;
    socklen_t dlugosc = sizeof typ;
    const bool strumien = getsockopt(PIERWSZE, SOL_SOCKET, SO_TYPE, &typ, &dlugosc) == 0 && typ == SOCK_STREAM;
    dlugosc = sizeof slucha;
    if (!strumien || getsockopt(PIERWSZE, SOL_SOCKET, SO_ACCEPTCONN, &slucha, &dlugosc) != 0 || slucha == 0) {
        g.blad = "Gniazdo przekazane przez systemd (LISTEN_FDS) nie jest nasluchujacym gniazdem TCP";
        return g;
    }
    (void)fcntl(PIERWSZE, F_SETFD, FD_CLOEXEC);
    g.fd = PIERWSZE;
    adres_gniazda(g);
    return g;
}

GniazdoNasluchu nowe_gniazdo(const std::string& adres, int port)
{
    GniazdoNasluchu g;
    const std::string nie_mozna =
        "Nie mozna nasluchiwac pod adresem " + adres + " na porcie " + std::to_string(port) + ": ";
    addrinfo wskazowki{};
    wskazowki.ai_family = AF_UNSPEC;
    wskazowki.ai_socktype = SOCK_STREAM;
    wskazowki.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* adresy = nullptr;
    const int wynik = getaddrinfo(adres.c_str(), std::to_string(port).c_str(), &wskazowki, &adresy);
    if (wynik != 0) {
        g.blad = nie_mozna + gai_strerror(wynik);
        return g;
    }
    int blad = 0;
    for (const addrinfo* a = adresy; a != nullptr && g.fd < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            blad = errno;
            continue;
        }
        // SO_REUSEADDR only lets a restarted server take its port while old
        // connections linger in TIME_WAIT; two listeners still cannot share it.
        const int tak = 1;
        (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &tak, sizeof tak);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
            g.fd = fd;
            break;
        }
        blad = errno;
        close(fd);
    }
    freeaddrinfo(adresy);
    if (g.fd < 0) {
        g.blad = nie_mozna + opis_bledu(blad);
        return g;
    }
    adres_gniazda(g);
    return g;
}

SygnalyKonca::SygnalyKonca()
{
    sigemptyset(&konczace_);
    sigaddset(&konczace_, SIGINT);
    sigaddset(&konczace_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &konczace_, nullptr);
    (void)std::signal(SIGPIPE, SIG_IGN);
}

void SygnalyKonca::czekaj()
{
    int sygnal = 0;
    sigwait(&konczace_, &sygnal);
}

unsigned podnies_limit_plikow()
{
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0)
        return 1024;
    if (r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        (void)setrlimit(RLIMIT_NOFILE, &r);
        (void)getrlimit(RLIMIT_NOFILE, &r);
    }
    return static_cast<unsigned>(std::min<rlim_t>(r.rlim_cur, 1U << 20));
}

void zerwij_polaczenie(int gniazdo)
{
    ::shutdown(gniazdo, SHUT_RDWR);
}

// Under AddressSanitizer the memory is its allocator's, and glibc's trim
// would walk arenas it never set up.
#if defined(__SANITIZE_ADDRESS__)
#define TROJKATY_PAMIEC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TROJKATY_PAMIEC_ASAN 1
#endif
#endif

void oddaj_wolna_pamiec()
{
#if defined(__GLIBC__) && !defined(TROJKATY_PAMIEC_ASAN)
    malloc_trim(0);
#endif
}

void zamknij_gniazdo(int gniazdo)
{
    close(gniazdo);
}
