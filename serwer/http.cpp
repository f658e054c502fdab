// The HTTP side of the page: GNU libmicrohttpd serves the answers the page
// plans and makes, with the safety headers, validators a cache can keep, the
// library's own bounds on connections and requests, one cache of finished
// answers, and a queue for the files.
#include "jezyki/jezyki.h"
#include "pliki/serwer_posix.h"
#include "serwer/kolejka.h"
#include "serwer/pamiec.h"
#include "serwer/serwer.h"
#include "serwer/straznik.h"
#include "serwer/zadanie_http.h"

#include <microhttpd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace {

// The page has no script at all; styles come only from /styl.css.
const char* const CSP = "default-src 'none'; style-src 'self'; img-src 'self' data:; form-action 'self'; "
                        "frame-ancestors 'none'; base-uri 'none'";
// Every page and file is a function of its address and the catalogue: any
// cache may keep it for a day (and ask again with If-None-Match).
const char* const NA_DZIEN = "public, max-age=86400";
const char* const TEKST = "text/plain; charset=utf-8";

// Connections in all and from one address (a school behind one NAT address:
// 30 pupils' browsers open up to 6 each).
constexpr unsigned NAJWIECEJ_POLACZEN = 4096;
constexpr unsigned POLACZEN_Z_ADRESU = 256;
// The cache of finished answers: every table page (49 of 7 KiB, 0.4 MiB), the
// default worksheet and its key (34 and 28 KB; 40 tasks in 4 groups is 150
// KB) and over a hundred triangles looked at (a page of 4 KB and its
// figure). Its libraries and fonts take the server to about 20 MiB once a
// sheet is drawn: with this full it holds about 24 MiB (a smaller one loses
// a class's sheet to a flood of large ones, the least recently used out).
constexpr std::size_t BAJTOW_PAMIECI = std::size_t{2} * 1024 * 1024;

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

// A 200 kept whole as the library's response with its headers, shared and
// never changed: asked again, it costs a lookup and a reference, no copy of
// its body or its headers, as a file costs a static server. The library
// counts its own references, so a response still being sent when it leaves
// the cache lives until it is sent.
struct Gotowa {
    MHD_Response* odpowiedz;
    std::string etag;
    Gotowa(MHD_Response* r, std::string e) : odpowiedz(r), etag(std::move(e)) { }
    Gotowa(const Gotowa&) = delete;
    Gotowa& operator=(const Gotowa&) = delete;
    ~Gotowa() { MHD_destroy_response(odpowiedz); }
};
// What the cache holds: a request's result (a search's numbers, a figure,
// a worksheet) by the request, a finished answer by its page's address.
using Zapamietane = std::variant<std::shared_ptr<const Wynik>, std::shared_ptr<const Gotowa>>;

std::size_t bajty(const Wynik& w)
{
    return std::accumulate(w.pliki.begin(), w.pliki.end(), sizeof(Zapytanie) + w.numery.size() * sizeof(int),
                           [](std::size_t n, const Plik& p) { return n + p.nazwa.size() + p.tresc.size(); });
}

std::size_t bajty(const AdresStrony& a)
{
    std::size_t n = a.sciezka.size();
    for (const auto& [nazwa, wartosc] : a.parametry)
        n += nazwa.size() + wartosc.size() + sizeof(std::string) * 2;
    return n;
}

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
    if (!o.przekierowanie.empty())
        dodaj_naglowek(r, MHD_HTTP_HEADER_LOCATION, o.przekierowanie);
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

// Everything a request's answer needs, shared by the library's threads.
struct Serwer {
    const KatalogStron& strony;
    const Wykonaj& wykonaj;
    std::string skrot_katalogu;  // the program's version and the catalogue
    PamiecOdpowiedzi<Zapamietane> pamiec{BAJTOW_PAMIECI};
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
    std::string etag(const AdresStrony& a) const
    {
        Skrot skrot;
        skrot.dodaj_tekst(skrot_katalogu);
        skrot.dodaj_tekst(a.sciezka);
        for (const auto& para : a.parametry) {
            skrot.dodaj_tekst(para.first);
            skrot.dodaj_tekst(para.second);
        }
        return skrot.etag();
    }

    std::optional<Wykonane> z_pamieci(const Zapytanie& z)
    {
        const std::optional<Zapamietane> w = pamiec.znajdz(z);
        const auto* wynik = w ? std::get_if<std::shared_ptr<const Wynik>>(&*w) : nullptr;
        if (wynik == nullptr)
            return std::nullopt;
        return Wykonane{**wynik, std::nullopt};
    }

    // Made now; kept by the request for a page, whose results other pages
    // share (a search's numbers, a figure), while a download is kept whole by
    // its address alone. A fault is not kept: it costs little to meet again.
    Wykonane zrob(const Zapytanie& z, bool strona)
    {
        Wykonane w = wykonane(wykonaj, z);
        if (!w.blad && strona)
            pamiec.dodaj(z, std::make_shared<const Wynik>(w.wynik), bajty(w.wynik));
        return w;
    }

    // The plan's results the cache has, and the light ones made at once:
    // true when none is left for the queue.
    bool zbierz(ZadanieHttp& z)
    {
        const std::vector<Zapytanie>& zapytania = z.plan->zapytania;
        z.wyniki.resize(zapytania.size());
        bool wszystkie = true;
        for (std::size_t i = 0; i < zapytania.size(); ++i) {
            if (!z.wyniki[i])
                z.wyniki[i] = z_pamieci(zapytania[i]);
            if (!z.wyniki[i] && !ciezkie(zapytania[i]))
                z.wyniki[i] = zrob(zapytania[i], z.plan->strona);
            wszystkie = wszystkie && z.wyniki[i].has_value();
        }
        return wszystkie;
    }

    // In the queue's thread: what is still missing, made.
    void dokoncz(ZadanieHttp& z)
    {
        for (std::size_t i = 0; i < z.wyniki.size(); ++i) {
            if (!z.wyniki[i])
                z.wyniki[i] = z_pamieci(z.plan->zapytania[i]);
            if (!z.wyniki[i])
                z.wyniki[i] = zrob(z.plan->zapytania[i], z.plan->strona);
        }
    }
};

// The page made from its plan's results, all of them there.
OdpowiedzStrony ulozona(const ZadanieHttp& z)
{
    std::vector<Wykonane> wyniki(z.wyniki.size());
    std::transform(z.wyniki.begin(), z.wyniki.end(), wyniki.begin(),
                   [](const std::optional<Wykonane>& w) { return *w; });
    return z.plan->odpowiedz(wyniki);
}

// The HTTP layer's one catch: a Blad the page answers itself, so anything
// that still comes out (memory run out) is the server's own fault, a 500.
template <class F> auto bez_awarii(const F& f) -> decltype(f())
{
    try {
        return f();
    } catch (...) {
        return blad(MHD_HTTP_INTERNAL_SERVER_ERROR, "Blad serwera");
    }
}

// In a connection's thread: the plan, and its answer when nothing heavy is
// left to make; nothing when the request must go to the queue.
std::optional<OdpowiedzStrony> od_razu(Serwer& serwer, ZadanieHttp& z)
{
    z.plan = zaplanuj(serwer.strony, z.adres.sciezka, z.adres.parametry);
    if (!serwer.zbierz(z))
        return std::nullopt;
    return ulozona(z);
}

MHD_Result nie_zmieniona(MHD_Connection* polaczenie, const std::string& etag)
{
    return wyslij(polaczenie, {MHD_HTTP_NOT_MODIFIED, "", "", ""}, etag);
}

// An answer sent, and a 200 kept by its address for the next to ask.
MHD_Result wyslij_i_zachowaj(Serwer& serwer, MHD_Connection* polaczenie, const AdresStrony& adres, OdpowiedzStrony o,
                             const std::string& etag)
{
    if (o.status != MHD_HTTP_OK)
        return wyslij(polaczenie, std::move(o), etag);
    const std::size_t tresc = o.tresc.size();
    MHD_Response* r = odpowiedz_mhd(std::move(o), etag);
    if (r == nullptr)
        return MHD_NO;
    const auto gotowa = std::make_shared<const Gotowa>(r, etag);
    const MHD_Result wynik =
        ma_dowolna(polaczenie) ? nie_zmieniona(polaczenie, etag) : MHD_queue_response(polaczenie, MHD_HTTP_OK, r);
    serwer.pamiec.dodaj(adres, gotowa, tresc + etag.size() + bajty(adres));
    return wynik;
}

// The request to the queue, its connection suspended meanwhile (its thread
// serves others); resumed with the answer, or at once with 503 when its
// line is full.
MHD_Result do_kolejki(Serwer& serwer, MHD_Connection* polaczenie, ZadanieHttp* z)
{
    MHD_suspend_connection(polaczenie);
    const bool przyjete = serwer.kolejka.dodaj(
        [&serwer, z, polaczenie](bool koniec) {
            z->odpowiedz = koniec ? blad(MHD_HTTP_SERVICE_UNAVAILABLE, "Serwer konczy prace") : bez_awarii([&] {
                serwer.dokoncz(*z);
                return ulozona(*z);
            });
            z->gotowe = true;
            MHD_resume_connection(polaczenie);
        },
        z->plan->strona);
    if (!przyjete) {
        z->odpowiedz = blad(MHD_HTTP_SERVICE_UNAVAILABLE, "Zbyt wiele plikow w kolejce, sprobuj za chwile");
        z->gotowe = true;
        MHD_resume_connection(polaczenie);
    }
    return MHD_YES;
}

// The whole request has come: answered from the cache, with 304, made at
// once, or queued; the queue's answer sent when it is resumed.
MHD_Result odpowiedz_na(Serwer& serwer, MHD_Connection* polaczenie, ZadanieHttp* z)
{
    if (z->gotowe) {
        const std::string etag = serwer.etag(z->adres);
        if (z->odpowiedz.status == MHD_HTTP_OK && ma_dowolna(polaczenie))
            return nie_zmieniona(polaczenie, etag);
        return wyslij_i_zachowaj(serwer, polaczenie, z->adres, std::move(z->odpowiedz), etag);
    }
    // An English browser's first visit goes to the English page: the one
    // answer that follows a header, never kept by a cache (no-store).
    const std::string angielska = przekierowanie_korzenia(
        z->adres.sciezka, z->adres.parametry,
        MHD_lookup_connection_value(polaczenie, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_LANGUAGE));
    if (!angielska.empty())
        return wyslij(polaczenie, {MHD_HTTP_SEE_OTHER, TEKST, angielska + "\n", "", angielska}, "");
    if (const std::optional<Zapamietane> kept = serwer.pamiec.znajdz(z->adres)) {
        const Gotowa& g = *std::get<std::shared_ptr<const Gotowa>>(*kept);
        if (juz_ma(polaczenie, g.etag) || ma_dowolna(polaczenie))
            return nie_zmieniona(polaczenie, g.etag);
        return MHD_queue_response(polaczenie, MHD_HTTP_OK, g.odpowiedz);
    }
    const std::string etag = serwer.etag(z->adres);
    if (juz_ma(polaczenie, etag))
        return nie_zmieniona(polaczenie, etag);
    std::optional<OdpowiedzStrony> o = bez_awarii([&] { return od_razu(serwer, *z); });
    if (!o)
        return do_kolejki(serwer, polaczenie, z);
    return wyslij_i_zachowaj(serwer, polaczenie, z->adres, std::move(*o), etag);
}

Polaczenie* polaczenie_serwera(MHD_Connection* polaczenie)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(polaczenie, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info == nullptr ? nullptr : static_cast<Polaczenie*>(info->socket_context);
}

// The library's one access handler: the head (refused at once or kept), a
// body read and dropped within its bound, then the answer.
MHD_Result odpowiedz_http(void* cls, MHD_Connection* polaczenie, const char* url, const char* metoda,
                          const char* wersja, const char* /*dane*/, std::size_t* rozmiar_danych, void** stan)
{
    Serwer& serwer = *static_cast<Serwer*>(cls);
    if (*stan == nullptr)  // the address never reached nowe_zadanie
        *stan = new ZadanieHttp;
    auto* biezace = static_cast<ZadanieHttp*>(*stan);
    Polaczenie* p = polaczenie_serwera(polaczenie);
    if (!biezace->zaczete) {
        biezace->zaczete = true;
        const bool nul = p != nullptr && p->nul;
        if (p != nullptr)
            p->nul = false;
        if (const std::optional<Odmowa> o = sprawdz_glowe(polaczenie, *biezace, nul, url, metoda, wersja))
            return wyslij(polaczenie, blad(static_cast<int>(o->status), o->linia), "");
        return MHD_YES;
    }
    if (*rozmiar_danych != 0) {
        biezace->tresc += *rozmiar_danych;
        *rozmiar_danych = 0;
        return biezace->tresc > NAJDLUZSZA_TRESC ? MHD_NO : MHD_YES;
    }
    // The whole request has come (its head, and a body trickled within the
    // deadline too): no deadline while it is answered.
    if (p != nullptr)
        Straznik::zadanie_przyszlo(*p);
    return odpowiedz_na(serwer, polaczenie, biezace);
}

// The request is answered (or dropped): the next one has its deadline again.
void zakonczone(void* cls, MHD_Connection* polaczenie, void** stan, MHD_RequestTerminationCode /*kod*/)
{
    delete static_cast<ZadanieHttp*>(*stan);
    *stan = nullptr;
    if (Polaczenie* p = polaczenie_serwera(polaczenie))
        static_cast<Serwer*>(cls)->straznik.czekaj_na_zadanie(*p);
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
        if (Polaczenie* p = polaczenie_serwera(polaczenie))
            p->nul = true;
    }
    return dlugosc;
}

std::string adres_url(const std::string& adres, int port)
{
    const std::string host = adres.find(':') != std::string::npos ? "[" + adres + "]" : adres;
    return "http://" + host + ":" + std::to_string(port) + "/";
}

MHD_Daemon* uruchom_demona(Serwer& serwer, const GniazdoNasluchu& gniazdo, const UstawieniaSerwera& ustawienia)
{
    const unsigned deskryptory = podnies_limit_plikow();
    const unsigned polaczen = std::min(NAJWIECEJ_POLACZEN, deskryptory > 128 ? deskryptory - 64 : 64);
    return MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO, 0, nullptr, nullptr, &odpowiedz_http,
        &serwer, MHD_OPTION_LISTEN_SOCKET, gniazdo.fd, MHD_OPTION_THREAD_POOL_SIZE,
        static_cast<unsigned>(ustawienia.watki), MHD_OPTION_CONNECTION_MEMORY_LIMIT, PAMIEC_POLACZENIA,
        MHD_OPTION_CONNECTION_LIMIT, polaczen, MHD_OPTION_PER_IP_CONNECTION_LIMIT, POLACZEN_Z_ADRESU,
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(ustawienia.czas_bezczynnosci), MHD_OPTION_NOTIFY_COMPLETED,
        &zakonczone, &serwer, MHD_OPTION_NOTIFY_CONNECTION, &polaczenie_zmiana, &serwer, MHD_OPTION_UNESCAPE_CALLBACK,
        &odkoduj, nullptr, MHD_OPTION_URI_LOG_CALLBACK, &nowe_zadanie, nullptr, MHD_OPTION_STRICT_FOR_CLIENT, 1,
        MHD_OPTION_END);
}

}  // namespace

void uruchom_serwer(const Katalog& katalog, const Wykonaj& wykonaj, const UstawieniaSerwera& ustawienia)
{
    // SIGINT and SIGTERM are waited for below; every other thread (the
    // library's too) inherits the blocked mask.
    SygnalyKonca sygnaly;
    GniazdoNasluchu gniazdo = gniazdo_od_systemd();
    std::string adres = gniazdo.adres;
    if (gniazdo.fd < 0) {
        gniazdo = nowe_gniazdo(ustawienia.adres, ustawienia.port);
        adres = ustawienia.adres;
    }

    const KatalogStron strony(katalog);
    Serwer serwer(strony, wykonaj, katalog, ustawienia);
    MHD_Daemon* demon = uruchom_demona(serwer, gniazdo, ustawienia);
    if (demon == nullptr) {
        zamknij_gniazdo(gniazdo.fd);
        throw Blad{KOD_PLIKU, tr("Nie mozna uruchomic serwera HTTP (libmicrohttpd)"), Wskazowka::brak, ""};
    }

    // The address line is the server's promise that it serves: one that
    // cannot be written (a full disk, a closed pipe) ends it at once (ferror below).
    if (gniazdo.unixowe)
        (void)std::fputs(wstaw(tr("Katalog w przegladarce: przez gniazdo UNIX %s (Ctrl-C konczy)\n"), {adres}).c_str(),
                         stdout);
    else
        (void)std::fputs(
            wstaw(tr("Katalog w przegladarce: %s (Ctrl-C konczy)\n"), {adres_url(adres, gniazdo.port)}).c_str(),
            stdout);
    if (!gniazdo.zwrotny)
        (void)std::fputs(
            wstaw(tr("Uwaga: pod adresem %s strona jest dostepna takze dla innych komputerow w sieci\n"), {adres})
                .c_str(),
            stdout);
    std::string niewypisany;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        niewypisany = wstaw(tr("Nie mozna wypisac adresu strony: %s"), {opis_bledu(errno)});
    else
        sygnaly.czekaj();
    // Files being made are finished, those waiting answered; then the library ends.
    serwer.kolejka.zakoncz();
    MHD_stop_daemon(demon);
    if (!niewypisany.empty())
        throw Blad{KOD_PLIKU, niewypisany, Wskazowka::brak, ""};
}
