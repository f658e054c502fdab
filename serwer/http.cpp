// The HTTP side of the page: cpp-httplib serves the answers of odpowiedz(),
// with the safety headers, the bounds on requests and the pool for files.
#include "serwer/serwer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

// The page has no script at all; styles come only from /styl.css.
const char* const CSP = "default-src 'none'; style-src 'self'; img-src 'self' data:; form-action 'self'; "
                        "frame-ancestors 'none'; base-uri 'none'";

// More header lines than any browser sends: the request is refused.
constexpr std::size_t NAJWIECEJ_NAGLOWKOW = 100;
// A GET has no body; this is room for a short one sent by mistake.
constexpr std::size_t NAJDLUZSZA_TRESC = 4096;

// At most `miejsc` holders at once; the others wait their turn.
class Kolejka {
public:
    explicit Kolejka(int miejsc) : wolne_(miejsc) { }

    template <class F> auto w_kolejce(F&& f)
    {
        {
            std::unique_lock<std::mutex> blokada(mutex_);
            zwolnione_.wait(blokada, [&] { return wolne_ > 0; });
            --wolne_;
        }
        struct Zwolnienie {
            Kolejka& k;
            ~Zwolnienie()
            {
                {
                    std::lock_guard<std::mutex> blokada(k.mutex_);
                    ++k.wolne_;
                }
                k.zwolnione_.notify_one();
            }
        } zwolnienie{*this};
        return f();
    }

private:
    std::mutex mutex_;
    std::condition_variable zwolnione_;
    int wolne_;
};

// A triangle's figure alone, as its page shows it.
bool rysunek_trojkata(const Zapytanie& z)
{
    const auto* r = std::get_if<ZapytanieRysunku>(&z);
    return r != nullptr && r->co.numery.size() == 1 && !r->co.podstawy;
}

// Answers kept by their requests: the catalogue never changes while the server
// runs. Kept are the lists a search gives (measuring the whole catalogue,
// each height reduced by repeated subtraction, costs more than the rest of a
// page) and a triangle's figure (placing its labels costs more than the rest
// of its page). Bounded: when full, it starts again.
class PamiecWynikow {
public:
    explicit PamiecWynikow(std::size_t najwiecej) : najwiecej_(najwiecej) { }

    Wynik operator()(const Wykonaj& wykonaj, const Zapytanie& z)
    {
        std::string k = klucz(z);
        {
            std::lock_guard<std::mutex> blokada(mutex_);
            const auto p = wyniki_.find(k);
            if (p != wyniki_.end())
                return p->second;
        }
        Wynik w = wykonaj(z);
        std::lock_guard<std::mutex> blokada(mutex_);
        if (wyniki_.size() >= najwiecej_)
            wyniki_.clear();
        wyniki_.emplace(std::move(k), w);
        return w;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Wynik> wyniki_;
    std::size_t najwiecej_;
};

// The connection as the library reads it, with a budget: a request may send
// at most NAJDLUZSZE_ZADANIE bytes (line, headers and body) within
// NAJDLUZEJ_ZADANIE; past either the read fails and the connection ends.
// The library bounds each line but not how many come, nor the whole time.
class OgraniczonyStrumien : public httplib::Stream {
public:
    OgraniczonyStrumien(int gniazdo, int czas_odczytu) : gniazdo_(gniazdo), czas_odczytu_(czas_odczytu) { }

    void nowe_zadanie()
    {
        przeczytane_ = koniec_ - poczatek_;
        termin_ = Zegar::now() + NAJDLUZEJ_ZADANIE;
    }
    bool ma_dane() const { return poczatek_ < koniec_; }

    bool is_readable() const override { return ma_dane() || czekaj(POLLIN, czas_odczytu_ * 1000); }
    bool is_writable() const override { return czekaj(POLLOUT, czas_odczytu_ * 1000); }

    ssize_t read(char* ptr, std::size_t size) override
    {
        if (!ma_dane()) {
            const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(termin_ - Zegar::now()).count();
            if (przeczytane_ >= NAJDLUZSZE_ZADANIE || zostalo <= 0)
                return -1;
            const ssize_t n = odbierz(static_cast<int>(std::min<long long>(zostalo, czas_odczytu_ * 1000LL)));
            if (n <= 0)
                return n;
        }
        const std::size_t ile = std::min(size, koniec_ - poczatek_);
        std::memcpy(ptr, bufor_ + poczatek_, ile);
        poczatek_ += ile;
        return static_cast<ssize_t>(ile);
    }

    // Sent at once when the socket takes it; waited for (within the time
    // allowed) only when it is full: no poll before every write.
    ssize_t write(const char* ptr, std::size_t size) override
    {
        ssize_t n = send(gniazdo_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!is_writable())
                return -1;
            n = send(gniazdo_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        return n;
    }

    // What has come, read at once; waited for only when nothing has: a
    // request that is there costs no poll. -1 when nothing came in `ms`
    // (errno EAGAIN) or on an error, 0 when the client has closed.
    ssize_t odbierz(int ms)
    {
        ssize_t n = recv(gniazdo_, bufor_, sizeof bufor_, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!czekaj(POLLIN, ms))
                return -1;
            n = recv(gniazdo_, bufor_, sizeof bufor_, MSG_DONTWAIT);
        }
        if (n > 0) {
            poczatek_ = 0;
            koniec_ = static_cast<std::size_t>(n);
            przeczytane_ += koniec_;
        }
        return n;
    }

    // Asked for each request; the same for the connection's life.
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        if (zdalny_.port < 0)
            adres(getpeername, zdalny_.ip, zdalny_.port);
        ip = zdalny_.ip;
        port = zdalny_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        if (lokalny_.port < 0)
            adres(getsockname, lokalny_.ip, lokalny_.port);
        ip = lokalny_.ip;
        port = lokalny_.port;
    }
    socket_t socket() const override { return gniazdo_; }

    bool czekaj(short zdarzenie, int ms) const
    {
        pollfd p{gniazdo_, zdarzenie, 0};
        int wynik = 0;
        do
            wynik = poll(&p, 1, ms);
        while (wynik < 0 && errno == EINTR);
        return wynik > 0 && (p.revents & (zdarzenie | POLLHUP | POLLERR)) != 0;
    }

private:
    using Zegar = std::chrono::steady_clock;
    static constexpr std::size_t NAJDLUZSZE_ZADANIE = std::size_t{64} * 1024;
    static constexpr std::chrono::seconds NAJDLUZEJ_ZADANIE{10};

    template <class F> void adres(F funkcja, std::string& ip, int& port) const
    {
        sockaddr_storage a{};
        socklen_t dlugosc = sizeof a;
        char tekst[INET6_ADDRSTRLEN] = "";
        port = 0;
        if (funkcja(gniazdo_, reinterpret_cast<sockaddr*>(&a), &dlugosc) != 0)
            return;
        if (a.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
            inet_ntop(AF_INET, &v4->sin_addr, tekst, sizeof tekst);
            port = ntohs(v4->sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
            inet_ntop(AF_INET6, &v6->sin6_addr, tekst, sizeof tekst);
            port = ntohs(v6->sin6_port);
        }
        ip = tekst;
    }

    struct Adres {
        std::string ip;
        int port = -1;
    };

    int gniazdo_;
    int czas_odczytu_;
    mutable Adres zdalny_;
    mutable Adres lokalny_;
    char bufor_[4096] = {};
    std::size_t poczatek_ = 0;
    std::size_t koniec_ = 0;
    std::size_t przeczytane_ = 0;
    Zegar::time_point termin_{};
};

// cpp-httplib's server, each connection read through OgraniczonyStrumien.
class Serwer : public httplib::Server {
public:
    // The library listens with a queue of 5 connections not yet accepted;
    // more arriving at once (a class opening the page) were dropped and
    // retried by their clients a second or three later.
    void dluga_kolejka_polaczen() { static_cast<void>(::listen(svr_sock_, SOMAXCONN)); }

private:
    // The library's keep-alive loop (its own limits: keep_alive_*), with the
    // budget; an idle connection is not kept past stop().
    bool process_and_close_socket(socket_t gniazdo) override
    {
        OgraniczonyStrumien strumien(gniazdo, static_cast<int>(read_timeout_sec_));
        bool dobrze = false;
        for (std::size_t zostalo = keep_alive_max_count_; zostalo > 0; --zostalo) {
            if (!strumien.ma_dane() && !czekaj_na_zadanie(strumien))
                break;
            strumien.nowe_zadanie();
            bool zamkniete = false;
            dobrze = process_request(strumien, zostalo == 1 || svr_sock_ == INVALID_SOCKET, zamkniete,
                                     [](httplib::Request&) {});
            if (!dobrze || zamkniete)
                break;
        }
        shutdown(gniazdo, SHUT_RDWR);
        close(gniazdo);
        return dobrze;
    }

    // The next request's first bytes: at once when they are there, else
    // waited for in short steps, so that stop() is noticed.
    bool czekaj_na_zadanie(OgraniczonyStrumien& strumien) const
    {
        for (time_t ms = 0; ms < keep_alive_timeout_sec_ * 1000; ms += 100) {
            if (svr_sock_ == INVALID_SOCKET)
                return false;
            const ssize_t n = strumien.odbierz(100);
            if (n > 0)
                return true;
            if (n == 0 || errno != EAGAIN)
                return false;  // closed, or gone wrong
        }
        return false;
    }
};

bool petla_zwrotna(const std::string& adres)
{
    return adres == "localhost" || adres == "::1" || adres.compare(0, 4, "127.") == 0;
}

std::string adres_url(const std::string& adres, int port)
{
    const std::string host = adres.find(':') != std::string::npos ? "[" + adres + "]" : adres;
    return "http://" + host + ":" + std::to_string(port) + "/";
}

}  // namespace

std::string uruchom_serwer(const Katalog& katalog, const Wykonaj& wykonaj, const UstawieniaSerwera& ustawienia)
{
    // SIGINT and SIGTERM are taken by one thread of their own, which stops the
    // server; every other thread (the pool's too) inherits the blocked mask.
    sigset_t konczace;
    sigemptyset(&konczace);
    sigaddset(&konczace, SIGINT);
    sigaddset(&konczace, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &konczace, nullptr);
    (void)std::signal(SIGPIPE, SIG_IGN);

    const KatalogStron strony(katalog);
    Kolejka kolejka(ustawienia.ciezkie);
    PamiecWynikow wyszukiwania(1024);
    PamiecWynikow rysunki(ROZMIAR_KATALOGU);
    // Making files (pictures, worksheets) is the heavy work: it goes through
    // the queue, so that many requests at once wait instead of taking every core.
    const Wykonaj ciezko = [&](const Zapytanie& z) { return kolejka.w_kolejce([&] { return wykonaj(z); }); };
    const Wykonaj w_kolejce = [&](const Zapytanie& z) {
        if (!ciezkie(z))
            return wyszukiwania(wykonaj, z);
        return rysunek_trojkata(z) ? rysunki(ciezko, z) : ciezko(z);
    };

    Serwer serwer;
    const int watki = ustawienia.watki;
    serwer.new_task_queue = [watki] { return new httplib::ThreadPool(static_cast<std::size_t>(watki)); };
    // Head and body go out in separate writes: without this, each answer waits
    // for the client's delayed acknowledgement (40 ms).
    serwer.set_tcp_nodelay(true);
    serwer.set_read_timeout(ustawienia.czas_odczytu, 0);
    serwer.set_write_timeout(ustawienia.czas_odczytu, 0);
    serwer.set_keep_alive_timeout(ustawienia.czas_odczytu);
    serwer.set_keep_alive_max_count(100);
    serwer.set_payload_max_length(NAJDLUZSZA_TRESC);
    serwer.set_default_headers({{"Content-Security-Policy", CSP},
                                {"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"X-Frame-Options", "DENY"},
                                {"Cache-Control", "no-store"}});
    serwer.set_pre_routing_handler([](const httplib::Request& zadanie, httplib::Response& odp) {
        if (zadanie.headers.size() <= NAJWIECEJ_NAGLOWKOW)
            return httplib::Server::HandlerResponse::Unhandled;
        odp.status = 431;
        odp.set_content("Za duzo naglowkow\n", "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
    serwer.Get(".*", [&](const httplib::Request& zadanie, httplib::Response& odp) {
        Parametry parametry(zadanie.params.begin(), zadanie.params.end());
        const OdpowiedzStrony o = odpowiedz(strony, w_kolejce, zadanie.path, parametry);
        odp.status = o.status;
        if (!o.nazwa_pliku.empty())
            odp.set_header("Content-Disposition", "attachment; filename=\"" + o.nazwa_pliku + "\"");
        odp.set_content(o.tresc, o.typ.c_str());
    });
    serwer.set_exception_handler([](const httplib::Request&, httplib::Response& odp, std::exception_ptr) {
        odp.status = 500;
        odp.set_content("Blad serwera\n", "text/plain; charset=utf-8");
    });

    int port = ustawienia.port;
    errno = 0;
    if (port == 0)
        port = serwer.bind_to_any_port(ustawienia.adres);
    else if (!serwer.bind_to_port(ustawienia.adres, port))
        port = -1;
    if (port <= 0) {
        const int blad = errno;
        return "Nie mozna nasluchiwac pod adresem " + ustawienia.adres + " na porcie " + std::to_string(ustawienia.port)
            + (blad ? std::string(": ") + std::strerror(blad) : std::string());
    }
    serwer.dluga_kolejka_polaczen();
    std::printf("Katalog w przegladarce: %s (Ctrl-C konczy)\n", adres_url(ustawienia.adres, port).c_str());
    if (!petla_zwrotna(ustawienia.adres))
        std::printf("Uwaga: pod adresem %s strona jest dostepna takze dla innych komputerow w sieci\n",
                    ustawienia.adres.c_str());
    (void)std::fflush(stdout);

    std::atomic<bool> zatrzymany{false};
    std::thread sygnaly([&] {
        int sygnal = 0;
        sigwait(&konczace, &sygnal);
        zatrzymany = true;
        serwer.stop();
    });
    const bool dobrze = serwer.listen_after_bind();
    // Ended otherwise than by a signal: wake the signal thread so that it ends.
    // The signal is blocked and taken by its sigwait: it ends nothing.
    if (!zatrzymany)
        pthread_kill(  // NOLINT(bugprone-bad-signal-to-kill-thread,cert-pos44-c)
            sygnaly.native_handle(), SIGTERM);
    sygnaly.join();
    return dobrze || zatrzymany ? "" : "Serwer przestal nasluchiwac";
}
