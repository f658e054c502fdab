// The HTTP side of the page: GNU libmicrohttpd serves the answers of
// odpowiedz(), with the safety headers, validators a cache can keep, the
// library's own bounds on connections and requests, and a queue for files.
#include "serwer/gniazdo.h"
#include "serwer/serwer.h"

#include <microhttpd.h>

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <pthread.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace {

// The page has no script at all; styles come only from /styl.css.
const char* const CSP = "default-src 'none'; style-src 'self'; img-src 'self' data:; form-action 'self'; "
                        "frame-ancestors 'none'; base-uri 'none'";
// Every page and file is a function of its address and the catalogue: any
// cache may keep it for a day (and ask again with If-None-Match).
const char* const NA_DZIEN = "public, max-age=86400";
const char* const TEKST = "text/plain; charset=utf-8";

// More header lines than any browser sends: the request is refused.
constexpr unsigned NAJWIECEJ_NAGLOWKOW = 100;
// A GET has no body; this is room for a short one sent by mistake.
constexpr std::size_t NAJDLUZSZA_TRESC = 4096;
// All a connection may hold: the request line, its headers, and the head of
// the answer. A longer request line is 414, more headers 431.
constexpr std::size_t PAMIEC_POLACZENIA = std::size_t{16} * 1024;
// Connections in all and from one address (a school behind one NAT address:
// 30 pupils' browsers open up to 6 each).
constexpr unsigned NAJWIECEJ_POLACZEN = 4096;
constexpr unsigned POLACZEN_Z_ADRESU = 256;
// Requests waiting for a file to be made; more are told to come back.
constexpr std::size_t NAJWIECEJ_CZEKAJACYCH = 512;

using Zegar = std::chrono::steady_clock;

long long teraz_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Zegar::now().time_since_epoch()).count();
}

// 64-bit FNV-1a, twice with different starts: an ETag of 32 hex digits.
class Skrot {
public:
    void dodaj(const void* dane, std::size_t dlugosc)
    {
        const auto* b = static_cast<const unsigned char*>(dane);
        for (std::size_t i = 0; i < dlugosc; ++i) {
            a_ = (a_ ^ b[i]) * 0x100000001b3ULL;
            b_ = (b_ ^ b[i]) * 0x100000001b3ULL;
        }
    }
    // With its length first, so that no two lists of texts give the same bytes.
    void dodaj_tekst(const std::string& tekst)
    {
        const std::uint64_t n = tekst.size();
        dodaj(&n, sizeof n);
        dodaj(tekst.data(), tekst.size());
    }
    std::string etag() const
    {
        char tekst[40];
        (void)std::snprintf(tekst, sizeof tekst, "\"%016llx%016llx\"", static_cast<unsigned long long>(a_),
                            static_cast<unsigned long long>(b_));
        return tekst;
    }

private:
    std::uint64_t a_ = 0xcbf29ce484222325ULL;
    std::uint64_t b_ = 0x84222325cbf29ce4ULL;
};

// Making files (pictures, worksheets) is the heavy work (`ciezkie`): it is
// done by threads of its own, so that the connections' threads never wait.

// A triangle's figure alone, as its page shows it.
bool rysunek_trojkata(const Zapytanie& z)
{
    const auto* r = std::get_if<ZapytanieRysunku>(&z);
    return r != nullptr && std::holds_alternative<JedenTrojkat>(r->co);
}

// Answers kept by their requests (`klucz`): the catalogue never changes while the server
// runs. Kept are the lists a search gives (measuring the whole catalogue,
// each height reduced by repeated subtraction, costs more than the rest of a
// page) and a triangle's figure (placing its labels costs more than the rest
// of its page). Bounded: when full, it starts again.
class PamiecWynikow {
public:
    explicit PamiecWynikow(std::size_t najwiecej) : najwiecej_(najwiecej) { }

    std::optional<Wynik> znajdz(const Zapytanie& z)
    {
        const std::string k = klucz(z);
        std::lock_guard<std::mutex> blokada(mutex_);
        const auto p = wyniki_.find(k);
        if (p == wyniki_.end())
            return std::nullopt;
        return p->second;
    }

    Wynik operator()(const Wykonaj& wykonaj, const Zapytanie& z)
    {
        if (std::optional<Wynik> w = znajdz(z))
            return *w;
        Wynik w = wykonaj(z);
        std::lock_guard<std::mutex> blokada(mutex_);
        if (wyniki_.size() >= najwiecej_)
            wyniki_.clear();
        wyniki_.emplace(klucz(z), w);
        return w;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Wynik> wyniki_;
    std::size_t najwiecej_;
};

// Whole answers made at once (the pages, the stylesheet), kept as the
// library's responses with their headers: a page asked again costs a lookup
// and no copy, as a file costs a static server. Kept by the exact path and
// decoded parameters (`klucz_zadania`), which are all an answer depends on.
// Bounded in bytes; when full, it starts again (a response still being sent
// lives until it is sent).
class GotoweOdpowiedzi {
public:
    GotoweOdpowiedzi() = default;
    GotoweOdpowiedzi(const GotoweOdpowiedzi&) = delete;
    GotoweOdpowiedzi& operator=(const GotoweOdpowiedzi&) = delete;
    ~GotoweOdpowiedzi() { wyczysc(); }

    // wyslij(response, its ETag) with the one kept, or nothing when none is.
    template <class Wyslij> std::optional<MHD_Result> wyslij(const std::string& klucz, const Wyslij& wyslij)
    {
        const std::shared_lock<std::shared_mutex> blokada(mutex_);
        const auto p = odpowiedzi_.find(klucz);
        if (p == odpowiedzi_.end())
            return std::nullopt;
        return wyslij(p->second.odpowiedz, p->second.etag);
    }

    // Takes over the caller's reference to `r`.
    void dodaj(const std::string& klucz, MHD_Response* r, const std::string& etag, std::size_t bajty)
    {
        bajty += klucz.size() + NARZUT;
        const std::unique_lock<std::shared_mutex> blokada(mutex_);
        if (bajty > NAJWIECEJ_BAJTOW / 8 || odpowiedzi_.count(klucz) != 0) {
            MHD_destroy_response(r);
            return;
        }
        if (bajty_ + bajty > NAJWIECEJ_BAJTOW)
            wyczysc();
        odpowiedzi_.emplace(klucz, Gotowa{r, etag});
        bajty_ += bajty;
    }

private:
    // 36 table pages of 7 KiB; the headers and the map's own ~1 KiB each.
    static constexpr std::size_t NAJWIECEJ_BAJTOW = std::size_t{256} * 1024;
    static constexpr std::size_t NARZUT = 1024;

    struct Gotowa {
        MHD_Response* odpowiedz;
        std::string etag;
    };

    void wyczysc()
    {
        for (auto& para : odpowiedzi_)
            MHD_destroy_response(para.second.odpowiedz);
        odpowiedzi_.clear();
        bajty_ = 0;
    }

    std::shared_mutex mutex_;
    std::unordered_map<std::string, Gotowa> odpowiedzi_;
    std::size_t bajty_ = 0;
};

// A request that needs a file made: thrown out of odpowiedz() in a
// connection's thread, so that the request goes to the queue instead. A
// triangle's figure (a page someone is looking at, made in milliseconds)
// goes before the worksheets waiting.
struct DoKolejki {
    bool pilne = false;
};

// One request: where its answer stands.
struct ZadanieHttp {
    bool zaczete = false;                 // its head seen by odpowiedz_http
    std::string zapytanie;                // what follows the address's '?', as it came
    const char* koniec_adresu = nullptr;  // where the address as it came ends (at a NUL)
    std::size_t tresc = 0;                // body bytes read (and dropped)
    bool w_kolejce = false;
    bool gotowe = false;  // made by the queue, to be sent
    std::string sciezka;
    Parametry parametry;
    OdpowiedzStrony odpowiedz;
};

// The path and the decoded parameters, each with its length first: no two
// requests with different answers have the same key.
std::string klucz_zadania(const ZadanieHttp& z)
{
    std::string wynik;
    const auto dodaj = [&wynik](const std::string& tekst) {
        const std::uint64_t n = tekst.size();
        wynik.append(reinterpret_cast<const char*>(&n), sizeof n);
        wynik += tekst;
    };
    dodaj(z.sciezka);
    for (const auto& para : z.parametry) {
        dodaj(para.first);
        dodaj(para.second);
    }
    return wynik;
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

// A worksheet's cairo and pango leave megabytes free in the thread's arena;
// given back, the next file reuses less.
void oddaj_wolna_pamiec()
{
#if defined(__GLIBC__) && !defined(TROJKATY_PAMIEC_ASAN)
    malloc_trim(0);
#endif
}

// The threads that make files, `ile` at once; the requests wait suspended
// (their connection's thread serves others meanwhile) and are resumed with
// their answer.
class Kolejka {
public:
    using Praca = std::function<void(bool koniec)>;

    explicit Kolejka(int ile)
    {
        for (int i = 0; i < ile; ++i)
            watki_.emplace_back([this] { obsluguj(); });
    }
    ~Kolejka() { zakoncz(); }

    // false: the queue is full or closing, the request is not taken.
    bool dodaj(Praca praca, bool pilne)
    {
        {
            std::lock_guard<std::mutex> blokada(mutex_);
            if (koniec_ || prace_.size() >= NAJWIECEJ_CZEKAJACYCH)
                return false;
            if (pilne)
                prace_.push_front(std::move(praca));
            else
                prace_.push_back(std::move(praca));
        }
        jest_praca_.notify_one();
        return true;
    }

    // What is waiting is answered at once (koniec = true), what is being made
    // is finished; then the threads end.
    void zakoncz()
    {
        {
            std::lock_guard<std::mutex> blokada(mutex_);
            koniec_ = true;
        }
        jest_praca_.notify_all();
        for (std::thread& w : watki_)
            if (w.joinable())
                w.join();
    }

private:
    void obsluguj()
    {
        for (;;) {
            Praca praca;
            bool koniec = false;
            {
                std::unique_lock<std::mutex> blokada(mutex_);
                jest_praca_.wait(blokada, [&] { return koniec_ || !prace_.empty(); });
                if (prace_.empty())
                    return;
                praca = std::move(prace_.front());
                prace_.pop_front();
                koniec = koniec_;
            }
            praca(koniec);
            oddaj_wolna_pamiec();
        }
    }

    std::mutex mutex_;
    std::condition_variable jest_praca_;
    std::deque<Praca> prace_;
    bool koniec_ = false;
    std::vector<std::thread> watki_;
};

// A connection as the server watches it: the library bounds how long a
// connection may be silent, not how long it may take to send a request; a
// client trickling a header line (or a body byte) a second would be kept for
// ever.
struct Polaczenie {
    int gniazdo = -1;
    std::atomic<long long> termin{0};  // ms (teraz_ms) by which the request must have come; 0: none
    bool nul = false;                  // a %00 in the request's address
};

class Straznik {
public:
    explicit Straznik(int sekundy) : ms_(sekundy * 1000LL), watek_([this] { pilnuj(); }) { }
    ~Straznik()
    {
        {
            std::lock_guard<std::mutex> blokada(mutex_);
            koniec_ = true;
        }
        budzik_.notify_all();
        watek_.join();
    }

    void czekaj_na_zadanie(Polaczenie& p) const { p.termin = teraz_ms() + ms_; }
    static void zadanie_przyszlo(Polaczenie& p) { p.termin = 0; }

    Polaczenie* nowe(int gniazdo)
    {
        auto* p = new Polaczenie;
        p->gniazdo = gniazdo;
        czekaj_na_zadanie(*p);
        std::lock_guard<std::mutex> blokada(mutex_);
        polaczenia_.insert(p);
        return p;
    }
    // Called by the library before it closes the socket: never shut down
    // after the number may have gone to another connection.
    void zamkniete(Polaczenie* p)
    {
        {
            std::lock_guard<std::mutex> blokada(mutex_);
            polaczenia_.erase(p);
        }
        delete p;
    }

private:
    void pilnuj()
    {
        std::unique_lock<std::mutex> blokada(mutex_);
        while (!koniec_) {
            budzik_.wait_for(blokada, std::chrono::milliseconds(250));
            const long long t = teraz_ms();
            for (Polaczenie* p : polaczenia_) {
                const long long termin = p->termin;
                if (termin != 0 && termin < t) {
                    p->termin = 0;
                    ::shutdown(p->gniazdo, SHUT_RDWR);  // the library sees the end and closes it
                }
            }
        }
    }

    long long ms_;
    std::mutex mutex_;
    std::condition_variable budzik_;
    std::unordered_set<Polaczenie*> polaczenia_;
    bool koniec_ = false;
    std::thread watek_;
};

// Everything a request's answer needs, shared by the library's threads.
struct Serwer {
    const KatalogStron& strony;
    const Wykonaj& wykonaj;
    std::string skrot_katalogu;  // the program's version and the catalogue
    PamiecWynikow wyszukiwania{1024};
    PamiecWynikow rysunki{ROZMIAR_KATALOGU};
    GotoweOdpowiedzi gotowe;
    Straznik straznik;
    Kolejka kolejka;

    Serwer(const KatalogStron& s, const Wykonaj& w, const Katalog& katalog, const UstawieniaSerwera& u)
        : strony(s), wykonaj(w), straznik(u.czas_odczytu), kolejka(u.ciezkie)
    {
        Skrot skrot;
        skrot.dodaj_tekst(TROJKATY_WERSJA);
        skrot.dodaj(katalog.bok_a1.data(), sizeof katalog.bok_a1);
        skrot.dodaj(katalog.bok_a2.data(), sizeof katalog.bok_a2);
        skrot.dodaj(katalog.wys_ha.data(), sizeof katalog.wys_ha);
        skrot_katalogu = skrot.etag();
    }

    // The same for the same bytes of the answer: the version, the catalogue,
    // the path and the decoded parameters in their order.
    std::string etag(const ZadanieHttp& z) const
    {
        Skrot skrot;
        skrot.dodaj_tekst(skrot_katalogu);
        skrot.dodaj_tekst(z.sciezka);
        for (const auto& para : z.parametry) {
            skrot.dodaj_tekst(para.first);
            skrot.dodaj_tekst(para.second);
        }
        return skrot.etag();
    }

    // In a connection's thread: lists and remembered figures at once, the rest to the queue.
    OdpowiedzStrony od_razu(const ZadanieHttp& z)
    {
        const Wykonaj w = [this](const Zapytanie& zapytanie) {
            if (!ciezkie(zapytanie))
                return wyszukiwania(wykonaj, zapytanie);
            const bool rysunek = rysunek_trojkata(zapytanie);
            if (rysunek)
                if (std::optional<Wynik> r = rysunki.znajdz(zapytanie))
                    return *r;
            throw DoKolejki{rysunek};
        };
        return odpowiedz(strony, w, z.sciezka, z.parametry);
    }

    // In the queue's thread.
    OdpowiedzStrony w_kolejce(const ZadanieHttp& z)
    {
        const Wykonaj w = [this](const Zapytanie& zapytanie) {
            if (!ciezkie(zapytanie))
                return wyszukiwania(wykonaj, zapytanie);
            return rysunek_trojkata(zapytanie) ? rysunki(wykonaj, zapytanie) : wykonaj(zapytanie);
        };
        return odpowiedz(strony, w, z.sciezka, z.parametry);
    }
};

void dodaj_naglowek(MHD_Response* r, const char* nazwa, const std::string& wartosc)
{
    (void)MHD_add_response_header(r, nazwa, wartosc.c_str());
}

// The answer with the safety headers on every one; an error is never kept
// by a cache and ends the connection, whatever came after it.
MHD_Response* odpowiedz_mhd(OdpowiedzStrony o, const std::string& etag)
{
    auto* tresc = new std::string(std::move(o.tresc));
    MHD_Response* r = MHD_create_response_from_buffer_with_free_callback_cls(
        tresc->size(), tresc->data(), [](void* t) { delete static_cast<std::string*>(t); }, tresc);
    if (r == nullptr) {
        delete tresc;
        return nullptr;
    }
    dodaj_naglowek(r, MHD_HTTP_HEADER_CONTENT_SECURITY_POLICY, CSP);
    dodaj_naglowek(r, MHD_HTTP_HEADER_X_CONTENT_TYPE_OPTIONS, "nosniff");
    dodaj_naglowek(r, "Referrer-Policy", "no-referrer");
    dodaj_naglowek(r, "X-Frame-Options", "DENY");
    if (!o.typ.empty())
        dodaj_naglowek(r, MHD_HTTP_HEADER_CONTENT_TYPE, o.typ);
    if (!o.nazwa_pliku.empty())
        dodaj_naglowek(r, MHD_HTTP_HEADER_CONTENT_DISPOSITION, "attachment; filename=\"" + o.nazwa_pliku + "\"");
    if (o.status == MHD_HTTP_OK || o.status == MHD_HTTP_NOT_MODIFIED) {
        dodaj_naglowek(r, MHD_HTTP_HEADER_CACHE_CONTROL, NA_DZIEN);
        dodaj_naglowek(r, MHD_HTTP_HEADER_ETAG, etag);
    } else {
        dodaj_naglowek(r, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    }
    if (o.status >= 400)
        dodaj_naglowek(r, MHD_HTTP_HEADER_CONNECTION, "close");
    if (o.status == MHD_HTTP_SERVICE_UNAVAILABLE)
        dodaj_naglowek(r, MHD_HTTP_HEADER_RETRY_AFTER, "5");
    return r;
}

MHD_Result wyslij(MHD_Connection* polaczenie, OdpowiedzStrony o, const std::string& etag)
{
    const auto status = static_cast<unsigned>(o.status);
    MHD_Response* r = odpowiedz_mhd(std::move(o), etag);
    if (r == nullptr)
        return MHD_NO;
    const MHD_Result wynik = MHD_queue_response(polaczenie, status, r);
    MHD_destroy_response(r);
    return wynik;
}

OdpowiedzStrony blad(int status, const char* linia)
{
    return {status, TEKST, std::string(linia) + "\n", ""};
}

// If-None-Match names this ETag (among others, or weakly: W/"...").
bool juz_ma(MHD_Connection* polaczenie, const std::string& etag)
{
    const char* naglowek = MHD_lookup_connection_value(polaczenie, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH);
    return naglowek != nullptr && std::strstr(naglowek, etag.c_str()) != nullptr;
}

// If-None-Match: * (any version at all): 304 once the answer is known to be a 200.
bool ma_dowolna(MHD_Connection* polaczenie)
{
    const char* naglowek = MHD_lookup_connection_value(polaczenie, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH);
    if (naglowek == nullptr)
        return false;
    std::string t(naglowek);
    t.erase(0, t.find_first_not_of(" \t"));
    t.erase(t.find_last_not_of(" \t") + 1);
    return t == "*";
}

// Two Content-Length lines, or one beside Transfer-Encoding, or a name with
// a space before its colon (`Content-Length : 44`, which the library keeps
// as another name and so reads no body): a proxy in front may have read
// another body length than ours, so what follows on the connection could be
// taken for a request it never saw. The line to refuse with, or nullptr.
const char* niejasna_dlugosc(MHD_Connection* polaczenie)
{
    struct Liczniki {
        int dlugosci = 0;
        bool kodowanie = false;
        bool odstep = false;
    } l;
    MHD_get_connection_values(
        polaczenie, MHD_HEADER_KIND,
        [](void* c, MHD_ValueKind, const char* nazwa, const char*) {
            auto& n = *static_cast<Liczniki*>(c);
            if (strcasecmp(nazwa, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0)
                ++n.dlugosci;
            else if (strcasecmp(nazwa, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0)
                n.kodowanie = true;
            n.odstep = n.odstep || std::strpbrk(nazwa, " \t") != nullptr;
            return MHD_YES;
        },
        &l);
    if (l.odstep)
        return "Odstep przed dwukropkiem w naglowku";
    if (l.dlugosci > 1 || (l.dlugosci > 0 && l.kodowanie))
        return "Niejednoznaczna dlugosc tresci zadania";
    return nullptr;
}

// The library gives the address before it reads it: the request's state
// starts here, with the parameters kept as they came. Left to the library,
// each parameter takes room in the connection's memory, and out of it (250
// short ones, or 60 long) the library answers nothing at all; so they are
// read here instead, and the library is left an empty query.
void* nowe_zadanie(void* /*cls*/, const char* adres, MHD_Connection* /*polaczenie*/)
{
    auto* z = new ZadanieHttp;
    z->koniec_adresu = adres + std::strlen(adres);
    if (const char* pytajnik = std::strchr(adres, '?')) {
        z->zapytanie = pytajnik + 1;
        const_cast<char*>(pytajnik)[1] = '\0';  // the library's own buffer, still to be read by it
    }
    return z;
}

// The parameters as the library reads them: split at '&' and the first '=',
// '+' a space, then %XX decoded. Each with its length: a value may hold any
// byte, and the page judges it. true: one holds a NUL (from %00).
bool rozloz_zapytanie(const std::string& zapytanie, Parametry& parametry)
{
    bool nul = false;
    const auto odkoduj = [&nul](std::string t) {
        std::replace(t.begin(), t.end(), '+', ' ');
        t.resize(MHD_http_unescape(&t[0]));
        nul = nul || t.find('\0') != std::string::npos;
        return t;
    };
    for (std::size_t od = 0; od < zapytanie.size();) {
        const std::size_t koniec = std::min(zapytanie.find('&', od), zapytanie.size());
        const std::size_t rowna = zapytanie.find('=', od);
        if (rowna < koniec)
            parametry.emplace_back(odkoduj(zapytanie.substr(od, rowna - od)),
                                   odkoduj(zapytanie.substr(rowna + 1, koniec - rowna - 1)));
        else
            parametry.emplace_back(odkoduj(zapytanie.substr(od, koniec - od)), "");
        od = koniec + 1;
    }
    return nul;
}

// A NUL sent as it is in the address: the library reads the address as a C
// string, which ends there, and its version begins further on in the same
// line (past the space before it) than the end of that string.
bool surowy_nul(const ZadanieHttp& z, const char* wersja)
{
    if (z.koniec_adresu == nullptr)
        return false;
    const auto koniec = reinterpret_cast<std::uintptr_t>(z.koniec_adresu);
    const auto w = reinterpret_cast<std::uintptr_t>(wersja);
    return w > koniec + 1 && w - koniec < PAMIEC_POLACZENIA;
}

// The request's head has come: refused at once, or its path and parameters kept.
MHD_Result przyjmij_glowe(MHD_Connection* polaczenie, ZadanieHttp& z, Polaczenie* p, const char* url,
                          const char* metoda, const char* wersja)
{
    bool nul = rozloz_zapytanie(z.zapytanie, z.parametry);
    if (p != nullptr) {
        nul = nul || p->nul;
        p->nul = false;
    }
    if (std::strcmp(metoda, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(metoda, MHD_HTTP_METHOD_HEAD) != 0)
        return wyslij(polaczenie, blad(MHD_HTTP_METHOD_NOT_ALLOWED, "Strona przyjmuje tylko GET i HEAD"), "");
    if (const char* niejasna = niejasna_dlugosc(polaczenie))
        return wyslij(polaczenie, blad(MHD_HTTP_BAD_REQUEST, niejasna), "");
    const char* dlugosc = MHD_lookup_connection_value(polaczenie, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (dlugosc != nullptr && std::strtoull(dlugosc, nullptr, 10) > NAJDLUZSZA_TRESC)
        return wyslij(polaczenie, blad(MHD_HTTP_CONTENT_TOO_LARGE, "Za dluga tresc zadania"), "");
    if (MHD_get_connection_values(polaczenie, MHD_HEADER_KIND, nullptr, nullptr) > int{NAJWIECEJ_NAGLOWKOW})
        return wyslij(polaczenie, blad(MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE, "Za duzo naglowkow"), "");
    if (nul)
        return wyslij(polaczenie, blad(MHD_HTTP_BAD_REQUEST, "Bajt zerowy (%00) w adresie"), "");
    if (surowy_nul(z, wersja))
        return wyslij(polaczenie, blad(MHD_HTTP_BAD_REQUEST, "Bajt zerowy w adresie"), "");
    z.sciezka = url;
    return MHD_YES;
}

MHD_Result odpowiedz_http(void* cls, MHD_Connection* polaczenie, const char* url, const char* metoda,
                          const char* wersja, const char* /*dane*/, std::size_t* rozmiar_danych, void** stan)
{
    Serwer& serwer = *static_cast<Serwer*>(cls);
    if (*stan == nullptr)  // the address never reached nowe_zadanie
        *stan = new ZadanieHttp;
    auto* biezace = static_cast<ZadanieHttp*>(*stan);
    const MHD_ConnectionInfo* info = MHD_get_connection_info(polaczenie, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* p = info == nullptr ? nullptr : static_cast<Polaczenie*>(info->socket_context);
    if (!biezace->zaczete) {
        biezace->zaczete = true;
        return przyjmij_glowe(polaczenie, *biezace, p, url, metoda, wersja);
    }
    if (*rozmiar_danych != 0) {
        // A body sent with a GET is read and dropped, within its bound.
        biezace->tresc += *rozmiar_danych;
        *rozmiar_danych = 0;
        return biezace->tresc > NAJDLUZSZA_TRESC ? MHD_NO : MHD_YES;
    }
    // The whole request has come (its head, and a body trickled within the
    // deadline too): no deadline while it is answered.
    if (p != nullptr)
        Straznik::zadanie_przyszlo(*p);
    if (biezace->gotowe) {
        if (biezace->odpowiedz.status == MHD_HTTP_OK && ma_dowolna(polaczenie))
            return wyslij(polaczenie, {MHD_HTTP_NOT_MODIFIED, "", "", ""}, serwer.etag(*biezace));
        return wyslij(polaczenie, std::move(biezace->odpowiedz), serwer.etag(*biezace));
    }
    const std::string klucz_strony = klucz_zadania(*biezace);
    const std::optional<MHD_Result> z_pamieci =
        serwer.gotowe.wyslij(klucz_strony, [polaczenie](MHD_Response* r, const std::string& etag) {
            if (juz_ma(polaczenie, etag) || ma_dowolna(polaczenie))
                return wyslij(polaczenie, {MHD_HTTP_NOT_MODIFIED, "", "", ""}, etag);
            return MHD_queue_response(polaczenie, MHD_HTTP_OK, r);
        });
    if (z_pamieci)
        return *z_pamieci;
    const std::string etag = serwer.etag(*biezace);
    if (juz_ma(polaczenie, etag))
        return wyslij(polaczenie, {MHD_HTTP_NOT_MODIFIED, "", "", ""}, etag);
    bool pilne = false;
    try {
        OdpowiedzStrony o = serwer.od_razu(*biezace);
        if (o.status != MHD_HTTP_OK)
            return wyslij(polaczenie, std::move(o), etag);
        const std::size_t bajty = o.tresc.size();
        MHD_Response* r = odpowiedz_mhd(std::move(o), etag);
        if (r == nullptr)
            return MHD_NO;
        const MHD_Result wynik = ma_dowolna(polaczenie) ? wyslij(polaczenie, {MHD_HTTP_NOT_MODIFIED, "", "", ""}, etag)
                                                        : MHD_queue_response(polaczenie, MHD_HTTP_OK, r);
        serwer.gotowe.dodaj(klucz_strony, r, etag, bajty);
        return wynik;
    } catch (const DoKolejki& d) {
        pilne = d.pilne;
    } catch (...) {
        return wyslij(polaczenie, blad(MHD_HTTP_INTERNAL_SERVER_ERROR, "Blad serwera"), "");
    }
    MHD_suspend_connection(polaczenie);
    const bool przyjete = serwer.kolejka.dodaj(
        [&serwer, biezace, polaczenie](bool koniec) {
            try {
                biezace->odpowiedz =
                    koniec ? blad(MHD_HTTP_SERVICE_UNAVAILABLE, "Serwer konczy prace") : serwer.w_kolejce(*biezace);
            } catch (...) {
                biezace->odpowiedz = blad(MHD_HTTP_INTERNAL_SERVER_ERROR, "Blad serwera");
            }
            biezace->gotowe = true;
            MHD_resume_connection(polaczenie);
        },
        pilne);
    if (!przyjete) {
        biezace->odpowiedz = blad(MHD_HTTP_SERVICE_UNAVAILABLE, "Zbyt wiele plikow w kolejce, sprobuj za chwile");
        biezace->gotowe = true;
        MHD_resume_connection(polaczenie);
    }
    return MHD_YES;
}

// The request is answered (or dropped): the next one has its deadline again.
void zakonczone(void* cls, MHD_Connection* polaczenie, void** stan, MHD_RequestTerminationCode /*kod*/)
{
    delete static_cast<ZadanieHttp*>(*stan);
    *stan = nullptr;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(polaczenie, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info != nullptr && info->socket_context != nullptr)
        static_cast<Serwer*>(cls)->straznik.czekaj_na_zadanie(*static_cast<Polaczenie*>(info->socket_context));
}

void polaczenie_zmiana(void* cls, MHD_Connection* polaczenie, void** stan, MHD_ConnectionNotificationCode kod)
{
    Straznik& straznik = static_cast<Serwer*>(cls)->straznik;
    if (kod == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(polaczenie, MHD_CONNECTION_INFO_CONNECTION_FD);
        *stan = straznik.nowe(info == nullptr ? -1 : info->connect_fd);
    } else if (*stan != nullptr) {
        straznik.zamkniete(static_cast<Polaczenie*>(*stan));
        *stan = nullptr;
    }
}

// The library's decoding; a NUL it gives is remembered, the request refused.
std::size_t odkoduj(void* /*cls*/, MHD_Connection* polaczenie, char* tekst)
{
    const std::size_t dlugosc = MHD_http_unescape(tekst);
    if (std::memchr(tekst, 0, dlugosc) != nullptr) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(polaczenie, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (info != nullptr && info->socket_context != nullptr)
            static_cast<Polaczenie*>(info->socket_context)->nul = true;
    }
    return dlugosc;
}

// As many descriptors as the system lets this process have: each connection is one.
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

std::string adres_url(const std::string& adres, int port)
{
    const std::string host = adres.find(':') != std::string::npos ? "[" + adres + "]" : adres;
    return "http://" + host + ":" + std::to_string(port) + "/";
}

}  // namespace

std::string uruchom_serwer(const Katalog& katalog, const Wykonaj& wykonaj, const UstawieniaSerwera& ustawienia)
{
    // SIGINT and SIGTERM are waited for below; every other thread (the
    // library's too) inherits the blocked mask.
    sigset_t konczace;
    sigemptyset(&konczace);
    sigaddset(&konczace, SIGINT);
    sigaddset(&konczace, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &konczace, nullptr);
    (void)std::signal(SIGPIPE, SIG_IGN);

    GniazdoNasluchu gniazdo = gniazdo_od_systemd();
    std::string adres = gniazdo.adres;
    if (gniazdo.fd < 0 && gniazdo.blad.empty()) {
        gniazdo = nowe_gniazdo(ustawienia.adres, ustawienia.port);
        adres = ustawienia.adres;
    }
    if (gniazdo.fd < 0)
        return gniazdo.blad;

    const unsigned deskryptory = podnies_limit_plikow();
    const unsigned polaczen = std::min(NAJWIECEJ_POLACZEN, deskryptory > 128 ? deskryptory - 64 : 64);
    const KatalogStron strony(katalog);
    Serwer serwer(strony, wykonaj, katalog, ustawienia);
    MHD_Daemon* demon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO, 0, nullptr, nullptr, &odpowiedz_http,
        &serwer, MHD_OPTION_LISTEN_SOCKET, gniazdo.fd, MHD_OPTION_THREAD_POOL_SIZE,
        static_cast<unsigned>(ustawienia.watki), MHD_OPTION_CONNECTION_MEMORY_LIMIT, PAMIEC_POLACZENIA,
        MHD_OPTION_CONNECTION_LIMIT, polaczen, MHD_OPTION_PER_IP_CONNECTION_LIMIT, POLACZEN_Z_ADRESU,
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(ustawienia.czas_bezczynnosci), MHD_OPTION_NOTIFY_COMPLETED,
        &zakonczone, &serwer, MHD_OPTION_NOTIFY_CONNECTION, &polaczenie_zmiana, &serwer, MHD_OPTION_UNESCAPE_CALLBACK,
        &odkoduj, nullptr, MHD_OPTION_URI_LOG_CALLBACK, &nowe_zadanie, nullptr, MHD_OPTION_STRICT_FOR_CLIENT, 1,
        MHD_OPTION_END);
    if (demon == nullptr) {
        close(gniazdo.fd);
        return "Nie mozna uruchomic serwera HTTP (libmicrohttpd)";
    }

    // The address line is the server's promise that it serves: one that
    // cannot be written (a full disk, a closed pipe) ends it at once.
    if (gniazdo.unixowe)
        std::printf("Katalog w przegladarce: przez gniazdo UNIX %s (Ctrl-C konczy)\n", adres.c_str());
    else
        std::printf("Katalog w przegladarce: %s (Ctrl-C konczy)\n", adres_url(adres, gniazdo.port).c_str());
    if (!gniazdo.zwrotny)
        std::printf("Uwaga: pod adresem %s strona jest dostepna takze dla innych komputerow w sieci\n", adres.c_str());
    std::string wynik;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        wynik = "Nie mozna wypisac adresu strony: " + opis_bledu(errno);
    else {
        int sygnal = 0;
        sigwait(&konczace, &sygnal);
    }
    // Files being made are finished, those waiting answered; then the library ends.
    serwer.kolejka.zakoncz();
    MHD_stop_daemon(demon);
    return wynik;
}
