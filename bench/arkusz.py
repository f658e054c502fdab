#!/usr/bin/python3
"""The worksheet benchmark: trojkaty arkusz beside arkusz_minimalny (C, cairo
and pango drawing the same pages from a list), run in turn, round after round.
Prints the median time and peak memory of each, their ratios, and how the time
grows with the tasks. Run by bench/arkusz.sh from build-bench."""
import os
import shutil
import statistics
import subprocess
import sys
import time

RUND = 11
PROGRAM = os.path.abspath("trojkaty")
LISTA = os.path.abspath("bench/arkusz_lista")
MINIMALNY = os.path.abspath("bench/arkusz_minimalny")


def przebieg(argv, wejscie=None):
    """Wall time (ms) and peak resident memory (KiB) of one run."""
    start = time.perf_counter()
    proces = subprocess.Popen(argv, stdin=wejscie, stdout=subprocess.DEVNULL)
    _, status, zuzycie = os.wait4(proces.pid, 0)
    czas = (time.perf_counter() - start) * 1000
    proces.returncode = os.waitstatus_to_exitcode(status)
    if proces.returncode != 0:
        sys.exit(f"{argv[0]} failed: {proces.returncode}")
    return czas, zuzycie.ru_maxrss


def porownanie(liczba, grupy):
    lista = f"arkusz_{liczba}_{grupy}.txt"
    with open(lista, "w") as plik:
        subprocess.run([LISTA, str(liczba), str(grupy), "1"], stdout=plik, check=True)
    program, minimalny = [], []
    for _ in range(RUND):
        program.append(przebieg([PROGRAM, "arkusz", "--liczba", str(liczba), "--grupy", str(grupy),
                                 "-o", "arkusz_bench.pdf"]))
        with open(lista) as wejscie:
            minimalny.append(przebieg([MINIMALNY, "arkusz_minimalny.pdf"], wejscie))
    czas = lambda p: statistics.median(c for c, _ in p)
    pamiec = lambda p: statistics.median(m for _, m in p)
    # A ratio is the median of the rounds' own ratios: a busy moment moves it less.
    stosunek = statistics.median(p[0] / m[0] for p, m in zip(program, minimalny))
    stosunek_pamieci = statistics.median(p[1] / m[1] for p, m in zip(program, minimalny))
    strony = subprocess.run(["pdfinfo", "arkusz_bench.pdf"], capture_output=True, text=True).stdout
    stron = next(l.split()[-1] for l in strony.splitlines() if l.startswith("Pages:"))
    print(f"{liczba} tasks x {grupy} groups, {stron} pages: trojkaty {czas(program):.1f} ms, {pamiec(program)} KiB;"
          f" minimal C {czas(minimalny):.1f} ms, {pamiec(minimalny)} KiB;"
          f" time ratio {stosunek:.2f}, memory ratio {stosunek_pamieci:.2f}")
    return czas(program)


def main():
    # A folder of its own with the catalogue, where both write their PDFs.
    os.makedirs("arkusz_bench", exist_ok=True)
    shutil.copytree(os.path.join(os.path.dirname(__file__), "..", "Dane"), "arkusz_bench/Dane", dirs_exist_ok=True)
    os.chdir("arkusz_bench")
    print(f"nproc {os.cpu_count()}, load {open('/proc/loadavg').read().split()[:3]}, {RUND} rounds")
    glowny = porownanie(20, 2)
    print("growth (2 groups):")
    for liczba in (10, 20, 40):
        t = porownanie(liczba, 2)
        print(f"  {liczba} tasks: {t / glowny:.2f} x the 20-task time")


main()
