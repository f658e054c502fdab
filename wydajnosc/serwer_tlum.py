#!/usr/bin/env python3
"""Many connections held open against the server (wydajnosc/serwer.sh), and
its memory read while they are.

    serwer_tlum.py PORT PID po          the memory after the load, no crowd
    serwer_tlum.py PORT PID bezczynne   1,000 that send nothing
    serwer_tlum.py PORT PID tlum        1,000 idle or slow, 100 waiting for
                                        worksheets, and a normal client's
                                        latency beside them
    serwer_tlum.py PORT PID otwarte     1,000 kept open after an answer each
"""
import socket
import statistics
import sys
import time

LIMIT_KB = 24 * 1024  # the bound on the server's memory (issue 38)


def otworz(port, ile, poczatek=lambda i: b"", zrodla=lambda i: "127.0.0.%d" % (10 + i % 10)):
    """`ile` connections, the i-th from address zrodla(i) (ten addresses: the
    server's bound a client), each having sent poczatek(i)."""
    tlum = []
    for i in range(ile):
        s = socket.socket()
        s.bind((zrodla(i), 0))
        s.connect(("127.0.0.1", port))
        if poczatek(i):
            s.sendall(poczatek(i))
        tlum.append(s)
    return tlum


def zamknij(tlum):
    for s in tlum:
        s.close()


def pamiec(pid):
    """VmRSS and VmHWM (kB) of the server's process and its children, summed
    (the server is one process: `trojkaty` execs its extensions' program)."""
    rss = hwm = 0
    for p in [pid] + open("/proc/%s/task/%s/children" % (pid, pid)).read().split():
        pola = dict(l.split(":", 1) for l in open("/proc/%s/status" % p))
        rss += int(pola["VmRSS"].split()[0])
        hwm += int(pola["VmHWM"].split()[0])
    return rss, hwm


def ocena(kb):
    return "%d kB, %s 24 MiB (%d kB)" % (kb, "met: within" if kb <= LIMIT_KB else "MISSED: over", LIMIT_KB)


def po(port, pid):
    rss, hwm = pamiec(pid)
    print("serwer memory after the pages and worksheets: VmRSS %d kB, peak (VmHWM) %s" % (rss, ocena(hwm)))


def bezczynne(port, pid):
    tlum = otworz(port, 1000)
    time.sleep(1)
    rss, hwm = pamiec(pid)
    print("serwer memory with 1,000 idle connections open: VmRSS %s; peak (VmHWM) %d kB" % (ocena(rss), hwm))
    zamknij(tlum)


def zapytaj(port, cel):
    start = time.monotonic()
    s = socket.create_connection(("127.0.0.1", port))
    s.sendall(b"GET %s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" % cel.encode())
    while s.recv(65536):
        pass
    s.close()
    return (time.monotonic() - start) * 1000


def tlum(port, pid):
    # Every other one sends half a head, then a line a second.
    ludzie = otworz(port, 1000, lambda i: b"" if i % 2 else b"GET / HTTP/1.1\r\nHost: x\r\n")
    ludzie += otworz(port, 100, lambda i: b"GET /arkusz.pdf?ziarno=%d HTTP/1.1\r\nHost: x\r\n\r\n" % i,
                     lambda i: "127.0.0.30")
    czasy = []
    for i in range(20):
        for cel in ("/styl.css", "/trojkat?numer=%d" % (200 + i)):
            czasy.append(zapytaj(port, cel))
        for j in range(1, 1000, 2):
            try:
                ludzie[j - 1].send(b"X-a: 1\r\n")
            except OSError:
                pass
    print("normal client beside 1,000 idle or slow and 100 waiting worksheets: median %.2f ms, max %.2f ms"
          " (%d requests)" % (statistics.median(czasy), max(czasy), len(czasy)))
    zamknij(ludzie)
    print("serwer peak memory (VmHWM) after the crowd too: %d kB" % pamiec(pid)[1])


def otwarte(port, pid):
    ludzie = otworz(port, 1000, lambda i: b"GET /styl.css HTTP/1.1\r\nHost: x\r\n\r\n")
    for s in ludzie:
        odebrane = b""
        s.settimeout(10)
        while b"\r\n\r\n" not in odebrane:
            kawalek = s.recv(65536)
            if not kawalek:
                break
            odebrane += kawalek
    time.sleep(1)
    print("serwer memory with 1,000 connections kept open after an answer: VmRSS %d kB" % pamiec(pid)[0])
    zamknij(ludzie)


if __name__ == "__main__":
    {"po": po, "bezczynne": bezczynne, "tlum": tlum, "otwarte": otwarte}[sys.argv[3]](int(sys.argv[1]), sys.argv[2])
