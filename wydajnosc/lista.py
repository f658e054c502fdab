#!/usr/bin/python3
"""trojkaty lista --format json (and csv) beside lista_minimalna, C writing the
same table, run in turn round after round in one folder: their bytes compared,
the median of the rounds' ratios of wall and processor time, the peak memory,
and the instructions of one run of each under callgrind; with TROJKATY_PRZED
an older program measured the same way. Run by
wydajnosc/lista.sh from build-bench."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

RUND = 31
PROGRAM = os.path.abspath("trojkaty")
C = os.path.abspath("wydajnosc/lista_minimalna")


def przebieg(argv):
    """Wall time (ms), processor time (ms) and the output of one run."""
    czytaj, pisz = os.pipe()
    akcje = [(os.POSIX_SPAWN_DUP2, pisz, 1), (os.POSIX_SPAWN_CLOSE, czytaj), (os.POSIX_SPAWN_CLOSE, pisz)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=akcje)
    os.close(pisz)
    with os.fdopen(czytaj, "rb") as wejscie:
        wyjscie = wejscie.read()
    _, status, zuzycie = os.wait4(pid, 0)
    czas = (time.perf_counter() - start) * 1000
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv} failed")
    return czas, (zuzycie.ru_utime + zuzycie.ru_stime) * 1000, wyjscie


def pamiec(argv):
    """Peak resident memory (KiB), the median of 11 runs under GNU time: a child
    forked from this interpreter would count the interpreter's pages."""
    szczyty = []
    for _ in range(11):
        wynik = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, check=True)
        szczyty.append(int(wynik.stderr.split()[-1]))
    return statistics.median(szczyty)


def instrukcje(argv):
    """Instructions of one run (callgrind's Ir), None without valgrind."""
    if shutil.which("valgrind") is None:
        return None
    wynik = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"refs:\s+([\d,]+)", wynik.stderr).group(1).replace(",", ""))


def porownanie(format_, program=PROGRAM, nazwa="trojkaty"):
    program_argv = [program, "lista", "--format", format_]
    c_argv = [C, format_]
    program, c = [], []
    for runda in range(RUND):
        # Order alternating: neither always gets the warmer cache.
        pary = [(program, program_argv), (c, c_argv)]
        for lista, argv in pary if runda % 2 == 0 else reversed(pary):
            lista.append(przebieg(argv))
    if any(p[2] != program[0][2] for p in program + c):
        sys.exit(f"lista --format {format_}: the C program's bytes are not the program's")
    stosunek = lambda k: statistics.median(p[k] / r[k] for p, r in zip(program, c))
    mediana = lambda p, k: statistics.median(x[k] for x in p)
    ip, ic = instrukcje(program_argv), instrukcje(c_argv)
    mp, mc = pamiec(program_argv), pamiec(c_argv)
    wiersz = lambda nazwa, p, i, m: (f"  {nazwa:16} {mediana(p, 0):6.2f} ms wall, {mediana(p, 1):6.2f} ms processor, "
                                     f"{m} KiB" + (f", {i:,} instructions" if i else "") + "\n")
    print(f"lista --format {format_} ({len(program[0][2])} bytes, the same bytes: yes):\n"
          + wiersz(nazwa, program, ip, mp) + wiersz("lista_minimalna", c, ic, mc)
          + f"  ratios (median of the rounds'): wall {stosunek(0):.2f}, processor {stosunek(1):.2f}; "
          f"memory {mp / mc:.2f}" + (f", instructions {ip / ic:.2f}" if ip else ""))


def main():
    # A folder of its own with the catalogue, which both read from Dane/.
    os.makedirs("lista_bench", exist_ok=True)
    shutil.copytree(os.path.join(os.path.dirname(__file__), "..", "Dane"), "lista_bench/Dane", dirs_exist_ok=True)
    os.chdir("lista_bench")
    print(f"nproc {os.cpu_count()}, load {open('/proc/loadavg').read().split()[:3]}, {RUND} rounds")
    # TROJKATY_PRZED: an older build of the program, measured the same way after.
    przed = os.environ.get("TROJKATY_PRZED")
    for format_ in ("json", "csv"):
        porownanie(format_)
        if przed:
            porownanie(format_, os.path.abspath(os.path.join("..", przed)) if not os.path.isabs(przed) else przed,
                       "before")


main()
