// Inside the HTTP layer only: one request as the server holds it while it is
// read, planned and answered, and the checks of its head.
#pragma once

#include "serwer/pamiec.h"
#include "serwer/straznik.h"

#include <microhttpd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A GET has no body; this is room for a short one sent by mistake.
constexpr std::size_t NAJDLUZSZA_TRESC = 4096;
// All a connection may hold: the request line, its headers, and the head of
// the answer. A longer request line is 414, more headers 431. Over 32 KiB
// the library maps this memory for the connection alone (under it, it takes
// it from malloc, whose bookkeeping touches a page of it at once): a
// connection that has sent nothing costs well under a kilobyte, and the
// memory goes back when it closes. After each request the library clears all
// of it, so a connection kept open after an answer holds the whole 36 KiB.
constexpr std::size_t PAMIEC_POLACZENIA = std::size_t{36} * 1024;

struct ZadanieHttp {
    bool zaczete = false;                 // its head seen by odpowiedz_http
    std::string zapytanie;                // what follows the address's '?', as it came
    const char* koniec_adresu = nullptr;  // where the address as it came ends (at a NUL)
    std::size_t tresc = 0;                // body bytes read (and dropped)
    AdresStrony adres;                    // the path and the decoded parameters
    // Once the whole request has come: what the page needs, and the results
    // it has (a heavy one missing goes to the queue).
    std::optional<Plan> plan;
    std::vector<std::optional<Wykonane>> wyniki;
    bool gotowe = false;  // answered by the queue, to be sent
    OdpowiedzStrony odpowiedz;
};

// The library's URI callback: the request's state, made before the library
// reads the address.
void* nowe_zadanie(void* cls, const char* adres, MHD_Connection* polaczenie);

// Why a request's head is refused: its status and line.
struct Odmowa {
    unsigned status;
    const char* linia;
};
// The head has come: its refusal, or nothing and its path and parameters
// kept. `nul`: the library's decoding met a %00.
std::optional<Odmowa> sprawdz_glowe(MHD_Connection* polaczenie, ZadanieHttp& z, bool nul, const char* url,
                                    const char* metoda, const char* wersja);
