#!/usr/bin/env bash
# The package's systemd units: systemd-analyze verify finds nothing,
# systemd-analyze security rates the service's exposure 2.0 or better, and the
# real program started by systemd-socket-activate on a handed socket answers
# on it. The units are those an install into a scratch prefix puts there,
# ExecStart naming the program installed beside them, checked without the
# manual page lookup.
# Exit status 77 (skipped) without systemd's tools.
# Usage: systemd.sh PROGRAM SOURCES
set -euo pipefail
program=$1
zrodla=$2

for narzedzie in systemd-analyze systemd-socket-activate; do
    if ! command -v "$narzedzie" >/dev/null; then
        echo "serwer_systemd: pomijam, brak programu $narzedzie (apt-get install systemd)"
        exit 77
    fi
done

roboczy=$(mktemp -d)
pid=
sprzataj() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$roboczy"
}
trap sprzataj EXIT
wynik=0

cmake --install "$(dirname "$program")" --prefix "$roboczy/prefiks" >/dev/null
cp "$roboczy"/prefiks/lib/systemd/system/trojkaty-serwer.{socket,service} "$roboczy"/
if ! grep -qx "ExecStart=$roboczy/prefiks/bin/trojkaty serwer" "$roboczy"/trojkaty-serwer.service; then
    echo "serwer_systemd: ExecStart does not name the installed program: $(grep ExecStart "$roboczy"/trojkaty-serwer.service)"
    wynik=1
fi

if ! uwagi=$(systemd-analyze verify --man=no "$roboczy"/trojkaty-serwer.socket "$roboczy"/trojkaty-serwer.service 2>&1) \
    || [[ -n $uwagi ]]; then
    printf 'systemd-analyze verify:\n%s\n' "$uwagi"
    wynik=1
else
    echo "== systemd-analyze verify: bez uwag"
fi

ocena=$(systemd-analyze security --offline=true "$roboczy"/trojkaty-serwer.service 2>&1 | tail -n 1)
poziom=$(sed -n 's/.*Overall exposure level for trojkaty-serwer.service: \([0-9.]*\).*/\1/p' <<<"$ocena")
if [[ -z $poziom ]] || ! awk -v p="$poziom" 'BEGIN { exit !(p <= 2.0) }'; then
    echo "systemd-analyze security: ${ocena}: ponad 2.0"
    wynik=1
else
    echo "== systemd-analyze security: ${poziom} (najwyzej 2.0)"
fi

# The real program on a socket handed over as systemd hands it (LISTEN_FDS,
# descriptor 3); started at the first connection.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cd "$zrodla"
systemd-socket-activate -l "127.0.0.1:$port" "$program" serwer --port 1 >"$roboczy/wyjscie" 2>"$roboczy/bledy" &
pid=$!
odpowiedz=
for _ in $(seq 50); do
    if odpowiedz=$(python3 - "$port" <<'PY'
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall(b"GET /trojkat?numer=57 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
dane = b""
while True:
    kawalek = s.recv(65536)
    if not kawalek:
        break
    dane += kawalek
print(dane.decode("utf-8", "replace"))
PY
    ); then break; fi
    sleep 0.1
done
if [[ $odpowiedz != "HTTP/1.1 200 OK"* ]] || [[ $odpowiedz != *"Trójkąt nr 57"* ]]; then
    printf 'systemd-socket-activate: no page on the handed socket:\n%s\n%s\n' "${odpowiedz:0:300}" "$(cat "$roboczy/bledy")"
    wynik=1
elif ! grep -q "http://127.0.0.1:$port/" "$roboczy/wyjscie"; then
    printf 'systemd-socket-activate: the address printed is not the handed socket'"'"'s:\n%s\n' "$(cat "$roboczy/wyjscie")"
    wynik=1
else
    echo "== systemd-socket-activate: strona na przekazanym gniezdzie"
fi
kill -TERM "$pid"
if ! wait "$pid"; then
    echo "systemd-socket-activate: the server did not end cleanly on SIGTERM"
    wynik=1
fi
pid=
exit $wynik
