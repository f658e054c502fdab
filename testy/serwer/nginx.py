#!/usr/bin/env python3
"""nginx in front of the real server, configured with the README's block (its
ports and cache folder changed): the second request of a page, a file and a
worksheet is a cache hit with the bytes the server gives; an error is never
kept. Exit status 77 (skipped) without nginx.

Usage: nginx.py PROGRAM SOURCES
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request


def wolny_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def pobierz(url):
    """Status, headers and body; errors are answers too."""
    try:
        with urllib.request.urlopen(url, timeout=30) as o:
            return o.status, o.headers, o.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers, e.read()


def czekaj_na_port(port):
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            time.sleep(0.1)
    return False


def main():
    program, zrodla = sys.argv[1], sys.argv[2]
    nginx = shutil.which("nginx") or shutil.which("nginx", path="/usr/sbin:/sbin")
    if not nginx:
        print("serwer_za_nginx: pomijam, brak nginx (apt-get install nginx-light)")
        return 77
    readme = open(os.path.join(zrodla, "README.md"), encoding="utf-8").read()
    blok = re.search(r"```nginx\n(.*?)```", readme, re.S)
    if not blok:
        print("README.md: brak bloku ```nginx", file=sys.stderr)
        return 1

    roboczy = tempfile.mkdtemp()
    serwer = subprocess.Popen([program, "serwer", "--port", "0"], cwd=zrodla, stdout=subprocess.PIPE, text=True)
    nginx_proces = None
    try:
        port = int(re.search(r"http://127\.0\.0\.1:(\d+)/", serwer.stdout.readline()).group(1))
        port_nginx = wolny_port()
        konfiguracja = blok.group(1)
        for stare, nowe in (("127.0.0.1:8080", f"127.0.0.1:{port}"), ("listen 80;", f"listen 127.0.0.1:{port_nginx};"),
                            ("/var/cache/nginx/trojkaty", os.path.join(roboczy, "cache"))):
            if stare not in konfiguracja:
                print(f"README.md: blok nginx bez {stare!r}", file=sys.stderr)
                return 1
            konfiguracja = konfiguracja.replace(stare, nowe)
        with open(os.path.join(roboczy, "trojkaty.conf"), "w", encoding="utf-8") as f:
            f.write(konfiguracja)
        sciezki = " ".join(f"{n}_temp_path {roboczy}/{n};" for n in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        with open(os.path.join(roboczy, "nginx.conf"), "w", encoding="utf-8") as f:
            # As root, the workers would run as nobody, who cannot write here.
            f.write(("user root;\n" if os.geteuid() == 0 else "")
                    + f"daemon off;\nworker_processes 1;\npid {roboczy}/nginx.pid;\nerror_log {roboczy}/error.log;\n"
                    f"events {{ }}\nhttp {{\naccess_log off;\n{sciezki}\ninclude {roboczy}/trojkaty.conf;\n}}\n")
        nginx_proces = subprocess.Popen([nginx, "-p", roboczy, "-e", os.path.join(roboczy, "error.log"),
                                         "-c", os.path.join(roboczy, "nginx.conf")])
        if not czekaj_na_port(port_nginx):
            print("nginx nie nasluchuje:\n" + open(os.path.join(roboczy, "error.log")).read(), file=sys.stderr)
            return 1

        bledy = []
        for cel in ("/", "/?bok=25", "/trojkat?numer=57", "/styl.css",
                    "/pobierz/trojkat_57_312.zir?numer=57&drugi=312", "/arkusz.pdf?liczba=2&ziarno=5"):
            _, _, wprost = pobierz(f"http://127.0.0.1:{port}{cel}")
            stany = []
            for _ in range(2):
                status, naglowki, tresc = pobierz(f"http://127.0.0.1:{port_nginx}{cel}")
                stany.append(naglowki.get("X-Cache-Status"))
                if status != 200 or tresc != wprost:
                    bledy.append(f"{cel}: status {status}, {len(tresc)} bytes, not the server's {len(wprost)}")
            if stany != ["MISS", "HIT"]:
                bledy.append(f"{cel}: X-Cache-Status {stany}, not MISS then HIT")
        for cel in ("/nie-ma", "/?bok=x"):
            for _ in range(2):
                status, naglowki, _ = pobierz(f"http://127.0.0.1:{port_nginx}{cel}")
                if status < 400 or naglowki.get("X-Cache-Status") == "HIT":
                    bledy.append(f"{cel}: status {status}, X-Cache-Status {naglowki.get('X-Cache-Status')}: kept")
        for b in bledy:
            print(b, file=sys.stderr)
        print(f"serwer_za_nginx: {'BLEDY' if bledy else 'trafienia w pamieci podrecznej nginx, te same bajty'}")
        return 1 if bledy else 0
    finally:
        if nginx_proces:
            nginx_proces.terminate()
            nginx_proces.wait()
        serwer.terminate()
        serwer.wait()
        shutil.rmtree(roboczy, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
