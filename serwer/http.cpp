// The HTTP side of the page: cpp-httplib serves the answers of odpowiedz(),
// with the safety headers, the bounds on requests and the pool for files.
#include "serwer/serwer.h"

#include <httplib.h>

#include <pthread.h>

#include <atomic>
#include <cerrno>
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

// Making files (pictures, worksheets) is the heavy work: it goes through the
// queue, so that many requests at once wait instead of taking every core.
bool ciezkie(const std::vector<std::string>& slowa)
{
    return !slowa.empty() && slowa[0] != "lista" && slowa[0] != "szukaj";
}

// The lists a search gives, kept by its words: the catalogue never changes
// while the server runs, and measuring it whole (each height reduced by
// repeated subtraction) costs more than the rest of a page. Bounded: when
// full, it starts again.
class PamiecWyszukiwan {
public:
    explicit PamiecWyszukiwan(std::size_t najwiecej) : najwiecej_(najwiecej) { }

    Wynik operator()(const Wykonaj& wykonaj, const std::vector<std::string>& slowa)
    {
        std::string klucz;
        for (const std::string& s : slowa)
            klucz += s + '\0';
        {
            std::lock_guard<std::mutex> blokada(mutex_);
            const auto p = wyniki_.find(klucz);
            if (p != wyniki_.end())
                return p->second;
        }
        Wynik w = wykonaj(slowa);
        std::lock_guard<std::mutex> blokada(mutex_);
        if (wyniki_.size() >= najwiecej_)
            wyniki_.clear();
        wyniki_.emplace(std::move(klucz), w);
        return w;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Wynik> wyniki_;
    std::size_t najwiecej_;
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
    std::signal(SIGPIPE, SIG_IGN);

    Kolejka kolejka(ustawienia.ciezkie);
    PamiecWyszukiwan wyszukiwania(1024);
    const Wykonaj w_kolejce = [&](const std::vector<std::string>& slowa) {
        return ciezkie(slowa) ? kolejka.w_kolejce([&] { return wykonaj(slowa); }) : wyszukiwania(wykonaj, slowa);
    };

    httplib::Server serwer;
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
        const Odpowiedz o = odpowiedz(katalog, w_kolejce, zadanie.path, parametry);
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
    std::printf("Katalog w przegladarce: %s (Ctrl-C konczy)\n", adres_url(ustawienia.adres, port).c_str());
    if (!petla_zwrotna(ustawienia.adres))
        std::printf("Uwaga: pod adresem %s strona jest dostepna takze dla innych komputerow w sieci\n",
                    ustawienia.adres.c_str());
    std::fflush(stdout);

    std::atomic<bool> zatrzymany{false};
    std::thread sygnaly([&] {
        int sygnal = 0;
        sigwait(&konczace, &sygnal);
        zatrzymany = true;
        serwer.stop();
    });
    const bool dobrze = serwer.listen_after_bind();
    // Ended otherwise than by a signal: wake the signal thread so that it ends.
    if (!zatrzymany)
        pthread_kill(sygnaly.native_handle(), SIGTERM);
    sygnaly.join();
    return dobrze || zatrzymany ? "" : "Serwer przestal nasluchiwac";
}
