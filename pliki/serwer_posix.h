// POSIX only: what the web server asks of the system: its listening socket
// (handed over by systemd, or made here), the signals that end it, the
// descriptor limit, a connection cut, memory given back.
#pragma once

#include <csignal>
#include <string>

struct GniazdoNasluchu {
    int fd = -1;
    std::string blad;   // fd < 0: the one line why there is none
    std::string adres;  // the address it listens on, as numbers ("127.0.0.1", "::"), or a UNIX socket's path
    int port = 0;
    bool unixowe = false;  // a UNIX socket (from systemd): `adres` is its path, no port
    bool zwrotny = false;  // reached from this computer alone: loopback (127.0.0.0/8, ::1) or UNIX
};

// The socket systemd hands over (LISTEN_PID is this process, LISTEN_FDS at
// least 1: descriptor 3); fd -1 and no line when none was handed over, a
// line when what was handed over is not a listening TCP socket.
GniazdoNasluchu gniazdo_od_systemd();

// A socket bound to `adres` (a name or numbers) and `port` (0: any free one),
// listening with the longest queue the system allows. No SO_REUSEPORT: a port
// another server holds is an error, never shared.
GniazdoNasluchu nowe_gniazdo(const std::string& adres, int port);

// The system's error as one short Polish phrase (its own words when unknown).
std::string opis_bledu(int numer);

// Blocks SIGINT and SIGTERM while it lives, from before any thread starts (so
// that every thread inherits it), and ignores SIGPIPE: a client gone is no
// end of the server.
class SygnalyKonca {
public:
    SygnalyKonca();
    SygnalyKonca(const SygnalyKonca&) = delete;
    SygnalyKonca& operator=(const SygnalyKonca&) = delete;
    // Until one of them comes.
    void czekaj();

private:
    sigset_t konczace_;
};

// As many descriptors as the system lets this process have (each connection
// is one): the soft limit raised to the hard one.
unsigned podnies_limit_plikow();

// Ends both ways of a connection: the HTTP library sees the end and closes it.
void zerwij_polaczenie(int gniazdo);

// A thread that made a large file (a worksheet's cairo and pango) gives the
// memory left free in its arena back to the system.
void oddaj_wolna_pamiec();

// A listening socket the HTTP library was not given after all.
void zamknij_gniazdo(int gniazdo);
