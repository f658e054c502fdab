// The server's listening socket: handed over by systemd, or made here.
#pragma once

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
