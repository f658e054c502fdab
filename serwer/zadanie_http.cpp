// A request's head read and judged before anything is planned: the method,
// the body's length told one way only, the number of headers, NUL bytes in
// the address, and the parameters split as they came.
#include "serwer/zadanie_http.h"

#include <strings.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// More header lines than any browser sends: the request is refused.
constexpr unsigned NAJWIECEJ_NAGLOWKOW = 100;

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

// The parameters as the library reads them: split at '&' and the first '=',
// '+' a space, then %XX decoded. Each with its length: a value may hold any
// byte, and the page judges it. true: one holds a NUL (from %00). More than
// the page takes are only counted (as empty ones): the page refuses them by
// their number, and thousands decoded would cost more than the request.
bool rozloz_zapytanie(const std::string& zapytanie, Parametry& parametry)
{
    std::size_t ile = static_cast<std::size_t>(std::count(zapytanie.begin(), zapytanie.end(), '&'));
    if (!zapytanie.empty() && zapytanie.back() != '&')
        ++ile;
    if (ile > NAJWIECEJ_PARAMETROW) {
        parametry.resize(ile);
        return false;
    }
    bool nul = false;
    const auto dekoduj = [&nul](std::string t) {
        std::replace(t.begin(), t.end(), '+', ' ');
        t.resize(MHD_http_unescape(&t[0]));
        nul = nul || t.find('\0') != std::string::npos;
        return t;
    };
    for (std::size_t od = 0; od < zapytanie.size();) {
        const std::size_t koniec = std::min(zapytanie.find('&', od), zapytanie.size());
        const auto rowna =
            static_cast<std::size_t>(std::find(zapytanie.begin() + static_cast<std::ptrdiff_t>(od),
                                               zapytanie.begin() + static_cast<std::ptrdiff_t>(koniec), '=')
                                     - zapytanie.begin());
        if (rowna < koniec)
            parametry.emplace_back(dekoduj(zapytanie.substr(od, rowna - od)),
                                   dekoduj(zapytanie.substr(rowna + 1, koniec - rowna - 1)));
        else
            parametry.emplace_back(dekoduj(zapytanie.substr(od, koniec - od)), "");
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

}  // namespace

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

std::optional<Odmowa> sprawdz_glowe(MHD_Connection* polaczenie, ZadanieHttp& z, bool nul, const char* url,
                                    const char* metoda, const char* wersja)
{
    nul = rozloz_zapytanie(z.zapytanie, z.adres.parametry) || nul;
    if (std::strcmp(metoda, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(metoda, MHD_HTTP_METHOD_HEAD) != 0)
        return Odmowa{MHD_HTTP_METHOD_NOT_ALLOWED, "Strona przyjmuje tylko GET i HEAD"};
    if (const char* niejasna = niejasna_dlugosc(polaczenie))
        return Odmowa{MHD_HTTP_BAD_REQUEST, niejasna};
    const char* dlugosc = MHD_lookup_connection_value(polaczenie, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (dlugosc != nullptr && std::strtoull(dlugosc, nullptr, 10) > NAJDLUZSZA_TRESC)
        return Odmowa{MHD_HTTP_CONTENT_TOO_LARGE, "Za dluga tresc zadania"};
    if (MHD_get_connection_values(polaczenie, MHD_HEADER_KIND, nullptr, nullptr) > int{NAJWIECEJ_NAGLOWKOW})
        return Odmowa{MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE, "Za duzo naglowkow"};
    if (nul)
        return Odmowa{MHD_HTTP_BAD_REQUEST, "Bajt zerowy (%00) w adresie"};
    if (surowy_nul(z, wersja))
        return Odmowa{MHD_HTTP_BAD_REQUEST, "Bajt zerowy w adresie"};
    z.adres.sciezka = url;
    return std::nullopt;
}
