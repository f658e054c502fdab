#!/usr/bin/env bash
# The web page's benchmark: requests per second and p99 latency of the table
# page and a triangle's page at 1, 8 and 64 clients (wrk, keep-alive), beside
# nginx serving the same bytes as static files in the same run, the same
# pages through nginx with the README's proxy_cache block in front of the
# server, worksheets (the form's default choices) per second at 8 clients, a
# normal client's latency while 1,000 connections are idle or slow and 100
# wait for worksheets, and the server's peak memory after all of it.
# Loopback only. Needs wrk and nginx-light (installed when missing). Keeps the
# run in build-bench-serwer/wyniki/.
set -euo pipefail
cd "$(dirname "$0")/.."
zrodla=$PWD

bash narzedzia/zainstaluj.sh wrk nginx-light libmicrohttpd-dev
cmake -S . -B build-bench-serwer -DCMAKE_BUILD_TYPE=Release -DTROJKATY_TESTS=OFF >/dev/null
cmake --build build-bench-serwer -j2 --target trojkaty trojkaty-rozszerzenia >/dev/null

sekundy=${SEKUNDY:-5}
# Each pair of runs (the page, then nginx) repeated, the medians kept: on a
# shared machine one run alone says more about the neighbours than the server.
powtorzenia=${POWTORZENIA:-3}
robocze=$(mktemp -d)
serwer_pid=
nginx_pid=
sprzataj() {
  [ -n "$serwer_pid" ] && kill "$serwer_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$robocze"
}
trap sprzataj EXIT

build-bench-serwer/trojkaty serwer --port 0 >"$robocze/adres" &
serwer_pid=$!
for _ in $(seq 50); do grep -q http "$robocze/adres" 2>/dev/null && break; sleep 0.1; done
adres=$(grep -o 'http://[^ ]*' "$robocze/adres")

# The same bytes for nginx, as static files.
mkdir -p "$robocze/www"
curl -s "${adres}" -o "$robocze/www/tabela.html"
curl -s "${adres}trojkat?numer=57" -o "$robocze/www/trojkat.html"
wolny_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port_nginx=$(wolny_port)
port_cache=$(wolny_port)
port_serwera=$(sed -E 's#.*:([0-9]+)/$#\1#' <<<"$adres")
# The README's cache block, its ports and cache folder changed (as the test does).
python3 - README.md "$port_serwera" "$port_cache" "$robocze/cache" >"$robocze/cache.conf" <<'PY'
import re, sys
blok = re.search(r"```nginx\n(.*?)```", open(sys.argv[1], encoding="utf-8").read(), re.S).group(1)
print(blok.replace("127.0.0.1:8080", "127.0.0.1:" + sys.argv[2]).replace("listen 80;", "listen 127.0.0.1:%s;" % sys.argv[3])
      .replace("/var/cache/nginx/trojkaty", sys.argv[4]))
PY
cat >"$robocze/nginx.conf" <<EOF
worker_processes 2;
daemon off;
pid $robocze/nginx.pid;
error_log $robocze/nginx.err;
$([ "$(id -u)" = 0 ] && echo 'user root;')
events { worker_connections 1024; }
http {
  include $robocze/cache.conf;
  access_log off;
  client_body_temp_path $robocze/t1; proxy_temp_path $robocze/t2; fastcgi_temp_path $robocze/t3;
  uwsgi_temp_path $robocze/t4; scgi_temp_path $robocze/t5;
  server { listen 127.0.0.1:$port_nginx; root $robocze/www; default_type text/html; }
}
EOF
nginx -c "$robocze/nginx.conf" &
nginx_pid=$!
sleep 0.5

mkdir -p build-bench-serwer/wyniki
wynik=build-bench-serwer/wyniki/$(date -u +%Y%m%dT%H%M%SZ).txt

# "requests/s p99" of one wrk run (URL, clients, seconds if not $sekundy).
pomiar() {
  local url=$1 klienci=$2 watki=$(( $2 < 2 ? 1 : 2 )) czas=${3:-$sekundy}
  wrk -t"$watki" -c"$klienci" -d"${czas}s" --timeout 60s --latency "$url" >"$robocze/wrk" 2>&1
  local rps p99
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$robocze/wrk")
  p99=$(awk '$1 == "99%" {print $2}' "$robocze/wrk")
  echo "$rps $p99"
}

# The median requests/s and the median p99 (in ms) of the runs in a file.
mediany() {
  python3 - "$1" <<'PY'
import re, statistics, sys
rps, p99 = [], []
for linia in open(sys.argv[1]):
    r, p = linia.split()
    rps.append(float(r))
    liczba, jednostka = re.fullmatch(r"([\d.]+)(us|ms|s)", p).groups()
    p99.append(float(liczba) * {"us": 0.001, "ms": 1, "s": 1000}[jednostka])
print(f"{statistics.median(rps):.0f} {statistics.median(p99):.2f}ms")
PY
}

{
  echo "nproc: $(nproc), $(uptime), ${sekundy} s a run, median of $powtorzenia"
  printf '%-10s %8s %14s %12s %14s %12s %8s\n' page clients serwer_rps serwer_p99 nginx_rps nginx_p99 ratio
  # The same page through the cache in front (kept after its first request).
  mierz_pare() {  # page, clients, first URL, second URL
    : >"$robocze/serwer_runs"; : >"$robocze/nginx_runs"
    for _ in $(seq "$powtorzenia"); do
      pomiar "$3" "$2" >>"$robocze/serwer_runs"
      pomiar "$4" "$2" >>"$robocze/nginx_runs"
    done
    read -r s_rps s_p99 <<<"$(mediany "$robocze/serwer_runs")"
    read -r n_rps n_p99 <<<"$(mediany "$robocze/nginx_runs")"
    stosunek=$(python3 -c "print(f'{$s_rps / $n_rps:.2f}')")
    printf '%-10s %8s %14s %12s %14s %12s %8s\n' "$1" "$2" "$s_rps" "$s_p99" "$n_rps" "$n_p99" "$stosunek"
  }
  for strona in tabela trojkat; do
    if [ $strona = tabela ]; then cel=""; else cel="trojkat?numer=57"; fi
    for klienci in 1 8 64; do
      mierz_pare "$strona" "$klienci" "${adres}${cel}" "http://127.0.0.1:$port_nginx/$strona.html"
    done
  done
  echo "through nginx's cache in front of the server (serwer_ columns) beside nginx static:"
  for strona in tabela trojkat; do
    if [ $strona = tabela ]; then cel=""; else cel="trojkat?numer=57"; fi
    curl -s "http://127.0.0.1:$port_cache/${cel}" -o /dev/null  # the miss that fills it
    for klienci in 1 8 64; do
      mierz_pare "$strona" "$klienci" "http://127.0.0.1:$port_cache/${cel}" "http://127.0.0.1:$port_nginx/$strona.html"
    done
  done
  # Worksheets are made two at a time (the queue); the others wait their turn.
  read -r a_rps a_p99 <<<"$(pomiar "${adres}arkusz.pdf" 8 $(( sekundy * 2 )))"
  printf '%-10s %8s %14s %12s %14s %12s %8s\n' arkusz 8 "$a_rps" "$a_p99" - - -
  echo "serwer peak memory (VmHWM) after the pages and worksheets: $(awk '/VmHWM/ {print $2, $3}' /proc/$serwer_pid/status)"
  # A normal client (the stylesheet, then a triangle's page not yet made)
  # while 1,000 connections from ten addresses are idle or send their head a
  # line a second, and 100 wait for worksheets.
  python3 - "$port_serwera" <<'PY'
import socket, statistics, sys, time
port = int(sys.argv[1])
def otworz(zrodlo, poczatek=b""):
    s = socket.socket()
    s.bind((zrodlo, 0))
    s.connect(("127.0.0.1", port))
    if poczatek:
        s.sendall(poczatek)
    return s
tlum = [otworz("127.0.0.%d" % (10 + i % 10), b"" if i % 2 else b"GET / HTTP/1.1\r\nHost: x\r\n") for i in range(1000)]
tlum += [otworz("127.0.0.30", b"GET /arkusz.pdf?ziarno=%d HTTP/1.1\r\nHost: x\r\n\r\n" % i) for i in range(100)]
czasy = []
for i in range(20):
    for cel in ("/styl.css", "/trojkat?numer=%d" % (200 + i)):
        start = time.monotonic()
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(b"GET %s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" % cel.encode())
        while s.recv(65536):
            pass
        s.close()
        czasy.append((time.monotonic() - start) * 1000)
    for j in range(1, 1000, 2):
        try:
            tlum[j - 1].send(b"X-a: 1\r\n")
        except OSError:
            pass
print("normal client beside 1,000 idle or slow and 100 waiting worksheets: median %.2f ms, max %.2f ms (%d requests)"
      % (statistics.median(czasy), max(czasy), len(czasy)))
for s in tlum:
    s.close()
PY
  echo "load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "serwer peak memory (VmHWM) after the crowd too: $(awk '/VmHWM/ {print $2, $3}' /proc/$serwer_pid/status)"
  echo "nginx worker peak memory: $(for p in $(pgrep -P "$nginx_pid"); do awk '/VmHWM/ {print $2, $3}' /proc/$p/status; done | tr '\n' ' ')"
} | tee "$wynik"
echo "Written to $wynik"
cd "$zrodla"
