#!/usr/bin/env bash
# What start-up spends its time on, measured: the dynamic loader's own account
# (LD_DEBUG=statistics: relocations and load time), the system calls
# (strace -c) and where the CPU samples of many starts fall (perf, by shared
# object and by symbol), for `trojkaty lista 1 1` and for the minimal C
# programs beside it. Run after wydajnosc/uruchom.sh has built build-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
budowa=${1:-build-bench}
razy=${RAZY:-300}
roboczy=$(mktemp -d)
trap 'rm -rf "$roboczy"' EXIT
cp -R Dane "$roboczy/Dane"
cd "$roboczy"
program=$OLDPWD/$budowa/trojkaty
minimalny=$OLDPWD/$budowa/wydajnosc/polecenie_minimalne
# The C program reads the same three files and writes the same bytes.
"$program" lista 1 1 >"$roboczy/wyjscie.txt"

echo "== hardening of each binary (readelf): PIE, BIND_NOW, RELRO"
for plik in "$program" "$minimalny" "$OLDPWD/$budowa/wydajnosc/minimalny"; do
  typ=$(readelf -h "$plik" | sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p')
  flagi=$(readelf -d "$plik" | grep -E 'FLAGS' | tr -s ' ' | cut -d' ' -f4- | tr '\n' ' ')
  relro=$(readelf -l "$plik" | grep -c GNU_RELRO || true)
  echo "$(basename "$plik"): type $typ, $flagi, GNU_RELRO segments: $relro"
done

echo
echo "== the dynamic loader's account (LD_DEBUG=statistics), one start each"
for p in "$program lista 1 1" "$minimalny wyjscie.txt"; do
  echo "-- $(basename ${p%% *})"
  LD_DEBUG=statistics $p 2>&1 >/dev/null | sed -n 's/^ *[0-9]*: *//p' | grep -E 'total startup|relocation|number of'
done

echo
echo "== system calls of one start (strace -c)"
for p in "$program lista 1 1" "$minimalny wyjscie.txt"; do
  echo "-- $(basename ${p%% *})"
  strace -c -o "$roboczy/strace.txt" $p >/dev/null
  awk '$NF=="total" {print "calls: "$4", errors: "$5}' "$roboczy/strace.txt"
  awk 'NR>2 && $NF!="total" && $1 ~ /^[0-9.]+$/ {print $NF": "$4}' "$roboczy/strace.txt" | sed -n '1,14p' | tr '\n' ' '
  echo
done

echo
echo "== CPU samples of $razy starts (perf record, cpu-clock), as shares of the program's own samples"
for p in "$program lista 1 1" "$minimalny wyjscie.txt"; do
  nazwa=$(basename "${p%% *}")
  nazwa=${nazwa:0:15}  # the kernel keeps 15 characters of a command's name
  echo "-- $nazwa"
  perf record -q -o "$roboczy/perf.data" -F 20000 -- bash -c "for i in \$(seq $razy); do $p >/dev/null; done" 2>/dev/null
  for sortowanie in comm,dso dso,symbol; do
    perf report -i "$roboczy/perf.data" --stdio --comms "$nazwa" --sort "$sortowanie" -g none 2>/dev/null |
      grep -E '^ +[0-9.]+%' | sed 's/ - - *$//' | awk '{sub("%", "", $1); w[NR] = $1; s += $1; $1 = ""; l[NR] = $0}
        END {for (i = 1; i <= NR && i <= 14; i++) printf "  %5.1f%% %s\n", 100 * w[i] / s, substr(l[i], 1, 100)}'
  done
done

echo
echo "== resident memory of the browser at its first page, by mapping (/proc/PID/smaps), beside minimalny"
"$program" lista 1 1 >/dev/null
printf 'x' >ekran.bin
for p in "$program" "$OLDPWD/$budowa/wydajnosc/minimalny ekran.bin"; do
  echo "-- $(basename ${p%% *})"
  python3 - $p <<'PY'
import fcntl, os, pty, re, struct, sys, termios, time
pid, fd = pty.fork()
if pid == 0:
    os.environ["LANG"] = "C.UTF-8"
    os.execv(sys.argv[1], sys.argv[1:])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 27, 117, 0, 0))
time.sleep(1.0)
os.read(fd, 65536)
rss, obszar = {}, None
for linia in open(f"/proc/{pid}/smaps"):
    m = re.match(r"^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \S+\s*(.*)$", linia)
    if m:
        obszar = (m.group(2) or "[anon]").split("/")[-1] + " " + m.group(1)
    elif linia.startswith("Rss:"):
        rss[obszar] = rss.get(obszar, 0) + int(linia.split()[1])
for obszar, kib in sorted(rss.items(), key=lambda x: -x[1]):
    if kib:
        print(f"  {kib:5d} KiB  {obszar}")
print(f"  {sum(rss.values()):5d} KiB  total")
os.kill(pid, 9)
PY
done

echo
echo "== page faults of the browser up to its first page (perf page-faults, with addresses), beside minimalny"
echo "   (each fault maps the 64 KiB around it that the page cache holds: the windows are what is resident)"
for p in "$program" "$OLDPWD/$budowa/wydajnosc/minimalny ekran.bin"; do
  nazwa=$(basename "${p%% *}")
  echo "-- $nazwa"
  python3 - "$roboczy/bledy.data" $p <<'PY'
import fcntl, os, pty, signal, struct, sys, termios, time
pid, fd = pty.fork()
if pid == 0:
    os.environ["LANG"] = "C.UTF-8"
    os.execvp("perf", ["perf", "record", "-q", "-e", "page-faults", "-c", "1", "-d", "-o", sys.argv[1]] + sys.argv[2:])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 27, 117, 0, 0))
time.sleep(1.0)
os.read(fd, 65536)
# The program ends on SIGTERM as on its own; perf then writes its data.
dzieci = open(f"/proc/{pid}/task/{pid}/children").read().split()
if dzieci:
    os.kill(int(dzieci[0]), signal.SIGTERM)
try:
    while os.read(fd, 65536):
        pass
except OSError:
    pass
os.waitpid(pid, 0)
PY
  perf script -i "$roboczy/bledy.data" -F comm,addr,ip,sym --show-mmap-events 2>/dev/null | python3 -c '
import re, sys, collections
nazwa = sys.argv[1][:15]
mapy, okna, bledy, pierwsze = [], collections.defaultdict(set), collections.Counter(), collections.defaultdict(list)
for l in sys.stdin:
    m = re.search(r"PERF_RECORD_MMAP2 \S+ \[0x([0-9a-f]+)\(0x([0-9a-f]+)\) @ (\S+) .*\]: (\S+) (\S+)$", l)
    if m:
        mapy.append((int(m.group(1), 16), int(m.group(2), 16), m.group(5).split("/")[-1] + " " + m.group(4)))
        continue
    p = l.split()
    if len(p) < 3 or p[0] != nazwa or "PERF_RECORD" in l:
        continue
    adres = int(p[1], 16)
    for poczatek, dlugosc, gdzie in reversed(mapy):
        if poczatek <= adres < poczatek + dlugosc:
            bledy[gdzie] += 1
            if (adres >> 16) not in okna[gdzie] and gdzie.startswith("libc") and "x" in gdzie.split()[1]:
                pierwsze[gdzie].append(p[-1])
            okna[gdzie].add(adres >> 16)
            break
for gdzie, ile in bledy.most_common():
    print(f"  {ile:3d} faults, {len(okna[gdzie]):2d} windows  {gdzie}")
for gdzie, funkcje in pierwsze.items():
    print(f"  {gdzie}: windows first touched by " + " ".join(funkcje))
' "$nazwa"
done
