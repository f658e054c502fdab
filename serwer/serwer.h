// The catalogue as a web page: each answer decided first as a plan (the
// requests it needs) and then made from their results, and the HTTP server
// (GNU libmicrohttpd) that serves them.
#pragma once

#include "jezyki/jezyki.h"
#include "katalog/katalog.h"
#include "polecenia/polecenia.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Does one request in memory (w_pamieci with the program's parts); a fault
// is thrown as a Blad.
using Wykonaj = std::function<Wynik(const Zapytanie& zapytanie)>;

// A request's parameters, decoded, in the order they came.
using Parametry = std::vector<std::pair<std::string, std::string>>;

struct OdpowiedzStrony {
    int status = 200;
    std::string typ;  // Content-Type
    std::string tresc;
    std::string nazwa_pliku;       // a download: the file's own name
    std::string przekierowanie{};  // a 303's Location
};

// More parameters than any form of the page sends.
constexpr std::size_t NAJWIECEJ_PARAMETROW = 64;
constexpr int WIERSZY_NA_STRONE = 20;

// The catalogue as the pages show it, made once (it never changes while the
// server runs): each triangle's row of the table and its table of measures,
// so that a page only puts them together.
struct KatalogStron {
    explicit KatalogStron(const Katalog& katalog);
    std::vector<std::string> wiersze;  // [numer - 1]: the cells and </tr>
    std::vector<std::string> miary;    // [numer - 1]
    Katalog katalog;                   // the practice page's tasks are chosen from it
};

// What one request of a page gave: its result, or the fault it met, which
// the page shows where the request's part of it stands.
struct Wykonane {
    Wynik wynik;
    std::optional<Blad> blad;
};

// A page decided before anything is made: the requests it needs, in order,
// and how its answer is made from their results (the same number, in the
// same order). Nothing in it has run.
struct Plan {
    std::vector<Zapytanie> zapytania;
    bool strona = true;  // a page someone is looking at (not a download): it goes before the files
    std::function<OdpowiedzStrony(const std::vector<Wykonane>& wyniki)> odpowiedz;
};

// The plan of GET `sciezka?parametry`: a page, a file, 400 with the page's
// words for a bad parameter, or 404. `katalog` outlives the plan.
Plan zaplanuj(const KatalogStron& katalog, const std::string& sciezka, const Parametry& parametry);
// One request done: its fault (a Blad) as its result.
Wykonane wykonane(const Wykonaj& wykonaj, const Zapytanie& zapytanie);
// The plan and each of its requests done in turn by `wykonaj`.
OdpowiedzStrony odpowiedz(const KatalogStron& katalog, const Wykonaj& wykonaj, const std::string& sciezka,
                          const Parametry& parametry);

// Text as HTML character data or an attribute value.
std::string html(const std::string& tekst);
// Text escaped as `html` does, each mixed number ("9 3/13") in MathML with
// its text beside it for copying and screen readers.
std::string liczby_html(const std::string& tekst);
// A parameter value as it goes into a link.
std::string kod_url(const std::string& tekst);

// The language an Accept-Language header prefers of the page's two: English
// only when it ranks en above pl (by q, then by order); Polish for no header.
Jezyk jezyk_z_naglowka(const char* accept_language);
// Where a first visit to "/" (no parameters) goes: "/?jezyk=en" for an
// English browser, "" to be served the Polish page as always.
std::string przekierowanie_korzenia(const std::string& sciezka, const Parametry& parametry,
                                    const char* accept_language);

struct UstawieniaSerwera {
    std::string adres = "127.0.0.1";
    int port = 8080;
    int watki = 4;  // threads serving the connections (each many, through epoll)
    // Files made at once (worksheets, pictures); more wait. One: a thread that
    // draws keeps pango's font map (one a thread) and a malloc arena of its
    // own, about 1.5 MB, and the server's memory is bounded by 24 MiB.
    int ciezkie = 1;
    int czas_odczytu = 5;        // seconds a client may take to send a request (head and body)
    int czas_bezczynnosci = 10;  // seconds a connection may stay silent while its answer is sent
};

// Listens on the address and port, prints the address to open (and one line
// when others on the network can reach it), serves until SIGINT or SIGTERM.
// What keeps it from serving (the socket, the library, the address line not
// written) is a Blad with status 1 and its line.
void uruchom_serwer(const Katalog& katalog, const Wykonaj& wykonaj, const UstawieniaSerwera& ustawienia);
