#!/usr/bin/env bash
# The web page's benchmark: requests per second, p99 latency and processor
# time a request of the table page, a triangle's page and the worksheet PDF
# (the form's default choices) at 1, 8 and 64 clients (wrk, keep-alive),
# beside nginx serving the same bytes as static files in the same run, with
# as many workers as the server has threads serving connections; the same
# pages through nginx with the README's proxy_cache block in front of the
# server; the server's memory after the load and with 1,000 idle connections
# open (against 24 MiB); a new worksheet's processor time beside `trojkaty
# arkusz`'s (within 1.2x); a normal client's latency while 1,000 connections
# are idle or slow and 100 wait for worksheets, and the memory after that too
# (the connections: wydajnosc/serwer_tlum.py). Each ratio is
# the median of the rounds' own ratios, the server and nginx taking turns at
# going first. Loopback only. Needs wrk and nginx-light (installed when
# missing). Keeps the run in build-bench-serwer/wyniki/.
set -euo pipefail
cd "$(dirname "$0")/.."
zrodla=$PWD

bash narzedzia/zainstaluj.sh wrk nginx-light libmicrohttpd-dev
cmake -S . -B build-bench-serwer -DCMAKE_BUILD_TYPE=Release -DTROJKATY_TESTS=OFF >/dev/null
cmake --build build-bench-serwer -j2 --target trojkaty trojkaty-rozszerzenia >/dev/null

sekundy=${SEKUNDY:-5}
# Each pair of runs (the page and nginx, in turns first) repeated, the
# medians kept: on a shared machine one run alone says more about the
# neighbours than the server.
powtorzenia=${POWTORZENIA:-3}
# The server's threads serving connections (UstawieniaSerwera::watki): nginx
# gets as many workers.
watki_serwera=4
# wrk's threads: one a client up to 8, so that wrk caps neither server.
watki_wrk() { echo $(( $1 < 8 ? $1 : 8 )); }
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
curl -s "${adres}arkusz.pdf" -o "$robocze/www/arkusz.pdf"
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
worker_processes $watki_serwera;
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
  server {
    listen 127.0.0.1:$port_nginx; root $robocze/www;
    types { text/html html; application/pdf pdf; }
  }
}
EOF
nginx -c "$robocze/nginx.conf" &
nginx_pid=$!
sleep 0.5

mkdir -p build-bench-serwer/wyniki
wynik=build-bench-serwer/wyniki/$(date -u +%Y%m%dT%H%M%SZ).txt

# Processor time (user + system, in clock ticks) of the processes given.
takty() {
  local suma=0 p
  for p in "$@"; do
    [ -r "/proc/$p/stat" ] && suma=$(( suma + $(awk '{print $14 + $15}' "/proc/$p/stat") ))
  done
  echo "$suma"
}
nginx_procesy() { pgrep -P "$nginx_pid" | tr '\n' ' '; }
hz=$(getconf CLK_TCK)

# "requests/s p99 us-of-CPU-a-request" of one wrk run (URL, clients, the
# processes that serve it, as one word).
pomiar() {
  local url=$1 klienci=$2 procesy=$3
  local przed po
  przed=$(takty $procesy)
  wrk -t"$(watki_wrk "$klienci")" -c"$klienci" -d"${sekundy}s" --timeout 60s --latency "$url" >"$robocze/wrk" 2>&1
  po=$(takty $procesy)
  local rps p99 zadan
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$robocze/wrk")
  p99=$(awk '$1 == "99%" {print $2}' "$robocze/wrk")
  zadan=$(awk '/requests in/ {print $1}' "$robocze/wrk")
  python3 -c "print('$rps $p99', f'{($po - $przed) / $hz * 1e6 / max(1, ${zadan:-0}):.1f}')"
}

# The medians of a file of rounds "s_rps s_p99 s_cpu n_rps n_p99 n_cpu": each
# column's, and that of the rounds' own ratios of the rates.
mediany() {
  python3 - "$1" <<'PY'
import re, statistics, sys
def ms(p):
    liczba, jednostka = re.fullmatch(r"([\d.]+)(us|ms|s)", p).groups()
    return float(liczba) * {"us": 0.001, "ms": 1, "s": 1000}[jednostka]
rundy = [linia.split() for linia in open(sys.argv[1]) if linia.strip()]
m = lambda wartosci: statistics.median(wartosci)
s_rps, n_rps = m([float(r[0]) for r in rundy]), m([float(r[3]) for r in rundy])
stosunek = m([float(r[0]) / float(r[3]) for r in rundy])
print(f"{s_rps:.0f} {m([ms(r[1]) for r in rundy]):.2f}ms {m([float(r[2]) for r in rundy]):.1f}",
      f"{n_rps:.0f} {m([ms(r[4]) for r in rundy]):.2f}ms {m([float(r[5]) for r in rundy]):.1f}",
      f"{stosunek:.3f}", "met" if stosunek >= 0.9 else "MISSED")
PY
}

{
  echo "nproc: $(nproc), $(uptime), ${sekundy} s a run, median of $powtorzenia;" \
    "nginx $watki_serwera workers, wrk one thread a client up to 8"
  printf '%-10s %7s %10s %9s %7s %10s %9s %7s %6s %6s\n' page clients serwer_rps p99 cpu_us nginx_rps p99 cpu_us ratio '>=0.9'
  # Rounds of the two runs, in turns first; the medians of the rounds.
  mierz_pare() {  # page, clients, first URL and its processes, second URL and its processes[, - for no target]
    : >"$robocze/rundy"
    local runda a b
    for runda in $(seq "$powtorzenia"); do
      if [ $(( runda % 2 )) = 1 ]; then
        a=$(pomiar "$3" "$2" "$4"); b=$(pomiar "$5" "$2" "$6")
      else
        b=$(pomiar "$5" "$2" "$6"); a=$(pomiar "$3" "$2" "$4")
      fi
      echo "$a $b" >>"$robocze/rundy"
    done
    local m
    read -r -a m <<<"$(mediany "$robocze/rundy")"
    [ "${7:-}" = - ] && m[7]=-
    printf '%-10s %7s %10s %9s %7s %10s %9s %7s %6s %6s\n' "$1" "$2" "${m[@]}"
  }
  cel_strony() { case $1 in tabela) echo "" ;; trojkat) echo "trojkat?numer=57" ;; arkusz) echo "arkusz.pdf" ;; esac; }
  plik_strony() { case $1 in arkusz) echo arkusz.pdf ;; *) echo "$1.html" ;; esac; }
  for strona in tabela trojkat arkusz; do
    for klienci in 1 8 64; do
      mierz_pare "$strona" "$klienci" "${adres}$(cel_strony $strona)" "$serwer_pid" \
        "http://127.0.0.1:$port_nginx/$(plik_strony $strona)" "$(nginx_procesy)"
    done
  done
  # A new worksheet's processor time: the server's for sheets it has not
  # made yet (a seed each, one at a time) beside `trojkaty arkusz` writing the
  # same sheets (the key at the end, as the page's), both as the user +
  # system time of their processes, in turns first; the server's bytes
  # checked against the command line's.
  python3 - "$adres" "$serwer_pid" build-bench-serwer/trojkaty "$robocze" "$powtorzenia" <<'PY'
import os, resource, statistics, subprocess, sys, urllib.request
adres, pid, program, folder, rund = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
hz, N = os.sysconf("SC_CLK_TCK"), 20
def takty():
    pola = open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()
    return int(pola[11]) + int(pola[12])
# The page's sheet has its key apart, as a default `arkusz` (the key beside, a-klucz.pdf).
def arkusz(z):
    return [program, "arkusz", "-o", folder + "/a.pdf", "--ziarno", str(z)]
def serwer(ziarna):
    przed = takty()
    for z in ziarna:
        urllib.request.urlopen("%sarkusz.pdf?ziarno=%d" % (adres, z)).read()
    return (takty() - przed) / hz / len(ziarna)
def polecenie(ziarna):
    r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
    for z in ziarna:
        subprocess.run(arkusz(z), check=True, stdout=subprocess.DEVNULL)
    r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (r1.ru_utime + r1.ru_stime - r0.ru_utime - r0.ru_stime) / len(ziarna)
rundy = []
for r in range(rund):
    ziarna = range(50000 + 100 * r, 50000 + 100 * r + N)
    if r % 2 == 0:
        s = serwer(ziarna); p = polecenie(ziarna)
    else:
        p = polecenie(ziarna); s = serwer(ziarna)
    rundy.append((s, p))
z = 50000 + 100 * rund
subprocess.run(arkusz(z), check=True, stdout=subprocess.DEVNULL)
rowne = urllib.request.urlopen("%sarkusz.pdf?ziarno=%d" % (adres, z)).read() == open(folder + "/a.pdf", "rb").read()
m = statistics.median
stosunek = m([r[0] / r[1] for r in rundy])
print("new worksheets (default choices, a seed each, %d a round): serwer %.0f us, trojkaty arkusz %.0f us"
      " of CPU a sheet, ratio %.2f%s" % (N, m([r[0] for r in rundy]) * 1e6, m([r[1] for r in rundy]) * 1e6,
                                         stosunek, "" if rowne else " (BYTES DIFFER)"))
print("A new worksheet's CPU within 1.2x of the command line's: %s (%.2f)"
      % ("met" if stosunek <= 1.2 and rowne else "MISSED", stosunek))
PY
  echo "through nginx's cache in front of the server (serwer_ columns, nginx's processor time) beside nginx static" \
    "(nginx against itself: no target):"
  for strona in tabela trojkat; do
    cel=$(cel_strony $strona)
    curl -s "http://127.0.0.1:$port_cache/${cel}" -o /dev/null  # the miss that fills it
    for klienci in 1 8 64; do
      mierz_pare "$strona" "$klienci" "http://127.0.0.1:$port_cache/${cel}" "$(nginx_procesy)" \
        "http://127.0.0.1:$port_nginx/$strona.html" "$(nginx_procesy)" -
    done
  done
  # The connections held open (wydajnosc/serwer_tlum.py): 1,000 from ten
  # addresses that send nothing (a browser's spare connections, or an
  # attacker's); a normal client (the stylesheet, then a triangle's page not
  # yet made) while 1,000 are idle or send their head a line a second and 100
  # wait for worksheets; last, as it raises the peak, 1,000 kept open after an
  # answer each (the library clears a connection's whole memory after a request).
  for tryb in po bezczynne tlum otwarte; do
    python3 wydajnosc/serwer_tlum.py "$port_serwera" "$serwer_pid" "$tryb"
  done
  echo "load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "nginx worker peak memory: $(for p in $(pgrep -P "$nginx_pid"); do awk '/VmHWM/ {print $2, $3}' /proc/$p/status; done | tr '\n' ' ')"
} | tee "$wynik"
echo "Written to $wynik"
cd "$zrodla"
