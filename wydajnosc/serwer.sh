#!/usr/bin/env bash
# The web page's benchmark: requests per second and p99 latency of the table
# page and a triangle's page at 1, 8 and 64 clients (wrk, keep-alive), beside
# nginx serving the same bytes as static files in the same run, worksheets
# (the form's default choices) per second at 8 clients, and the server's peak
# memory after the load. Loopback only. Needs wrk and
# nginx-light (installed when missing). Keeps the run in build-bench-serwer/wyniki/.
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
port_nginx=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$robocze/nginx.conf" <<EOF
worker_processes 2;
daemon off;
pid $robocze/nginx.pid;
error_log $robocze/nginx.err;
events { worker_connections 1024; }
http {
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
  for strona in tabela trojkat; do
    if [ $strona = tabela ]; then cel=""; else cel="trojkat?numer=57"; fi
    for klienci in 1 8 64; do
      : >"$robocze/serwer_runs"; : >"$robocze/nginx_runs"
      for _ in $(seq "$powtorzenia"); do
        pomiar "${adres}${cel}" "$klienci" >>"$robocze/serwer_runs"
        pomiar "http://127.0.0.1:$port_nginx/$strona.html" "$klienci" >>"$robocze/nginx_runs"
      done
      read -r s_rps s_p99 <<<"$(mediany "$robocze/serwer_runs")"
      read -r n_rps n_p99 <<<"$(mediany "$robocze/nginx_runs")"
      stosunek=$(python3 -c "print(f'{$s_rps / $n_rps:.2f}')")
      printf '%-10s %8s %14s %12s %14s %12s %8s\n' "$strona" "$klienci" "$s_rps" "$s_p99" "$n_rps" "$n_p99" "$stosunek"
    done
  done
  # Worksheets are made two at a time (the queue); the others wait their turn.
  read -r a_rps a_p99 <<<"$(pomiar "${adres}arkusz.pdf" 8 $(( sekundy * 2 )))"
  printf '%-10s %8s %14s %12s %14s %12s %8s\n' arkusz 8 "$a_rps" "$a_p99" - - -
  echo "load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "serwer peak memory (VmHWM) after the load: $(awk '/VmHWM/ {print $2, $3}' /proc/$serwer_pid/status)"
  echo "nginx worker peak memory: $(for p in $(pgrep -P "$nginx_pid"); do awk '/VmHWM/ {print $2, $3}' /proc/$p/status; done | tr '\n' ' ')"
} | tee "$wynik"
echo "Written to $wynik"
cd "$zrodla"
