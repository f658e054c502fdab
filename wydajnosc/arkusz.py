#!/usr/bin/python3
"""The worksheet benchmark: trojkaty arkusz beside arkusz_minimalny (C, cairo
and pango drawing the same pages from a list, plain texts) and arkusz_pelny
(C drawing the full list: the program's very PDFs, the sheet and its key
apart, checked byte for byte), run
in turn, round after round. Prints the median time and peak memory of each,
their ratios, and how the time grows with the tasks. Run by
wydajnosc/arkusz.sh from build-bench; with INSTRUKCJE=1 also each one's
instructions under callgrind."""
import os
import shutil
import statistics
import subprocess
import sys
import time

RUND = 11
# TROJKATY=PATH measures another build of the program (a commit before) beside the same references.
PROGRAM = os.path.abspath(os.environ.get("TROJKATY", "trojkaty"))
LISTA = os.path.abspath("wydajnosc/arkusz_lista")
MINIMALNY = os.path.abspath("wydajnosc/arkusz_minimalny")
PELNY = os.path.abspath("wydajnosc/arkusz_pelny")


def przebieg(argv, wejscie=None):
    """Wall time (ms), peak resident memory (KiB) and processor time (ms) of one run."""
    start = time.perf_counter()
    proces = subprocess.Popen(argv, stdin=wejscie, stdout=subprocess.DEVNULL)
    _, status, zuzycie = os.wait4(proces.pid, 0)
    czas = (time.perf_counter() - start) * 1000
    proces.returncode = os.waitstatus_to_exitcode(status)
    if proces.returncode != 0:
        sys.exit(f"{argv[0]} failed: {proces.returncode}")
    return czas, zuzycie.ru_maxrss, (zuzycie.ru_utime + zuzycie.ru_stime) * 1000


def instrukcje(liczba, grupy, pelna):
    """With INSTRUKCJE=1: each one's instructions under callgrind, the program's
    summed over trojkaty and the trojkaty-rysunki it starts."""
    if os.environ.get("INSTRUKCJE") != "1":
        return ""
    def ir(argv, wejscie=None):
        for stary in os.listdir("."):
            if stary.startswith("callgrind.arkusz."):
                os.remove(stary)
        subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=yes",
                        "--callgrind-out-file=callgrind.arkusz.%p"] + argv,
                       stdin=wejscie, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        suma = 0
        for plik in os.listdir("."):
            if plik.startswith("callgrind.arkusz."):
                for linia in open(plik):
                    if linia.startswith("totals:") or linia.startswith("summary:"):
                        suma += int(linia.split()[1])
                        break
        return suma
    program = ir([PROGRAM, "arkusz", "--liczba", str(liczba), "--grupy", str(grupy), "-o", "arkusz_bench.pdf"])
    with open(pelna) as wejscie:
        pelny = ir([PELNY, "arkusz_pelny.pdf", "arkusz_pelny-klucz.pdf"], wejscie)
    return f"\n  instructions: trojkaty {program:,}, full C {pelny:,}, ratio {program / pelny:.2f}"


def porownanie(liczba, grupy):
    lista = f"arkusz_{liczba}_{grupy}.txt"
    pelna = f"arkusz_{liczba}_{grupy}_pelna.txt"
    for plik, dalej in ((lista, []), (pelna, ["pelna"])):
        with open(plik, "w") as wyjscie:
            subprocess.run([LISTA, str(liczba), str(grupy), "1"] + dalej, stdout=wyjscie, check=True)
    program, minimalny, pelny = [], [], []
    for _ in range(RUND):
        program.append(przebieg([PROGRAM, "arkusz", "--liczba", str(liczba), "--grupy", str(grupy),
                                 "-o", "arkusz_bench.pdf"]))
        with open(lista) as wejscie:
            minimalny.append(przebieg([MINIMALNY, "arkusz_minimalny.pdf"], wejscie))
        with open(pelna) as wejscie:
            pelny.append(przebieg([PELNY, "arkusz_pelny.pdf", "arkusz_pelny-klucz.pdf"], wejscie))
    mediana = lambda p, k: statistics.median(x[k] for x in p)
    czas = lambda p: mediana(p, 0)
    pamiec = lambda p: mediana(p, 1)
    # A ratio is the median of the rounds' own ratios: a busy moment moves it less.
    stosunek = lambda k, wzor: statistics.median(p[k] / m[k] for p, m in zip(program, wzor))
    strony = subprocess.run(["pdfinfo", "arkusz_bench.pdf"], capture_output=True, text=True).stdout
    stron = next(l.split()[-1] for l in strony.splitlines() if l.startswith("Pages:"))
    te_same = all(open(a, "rb").read() == open(b, "rb").read()
                  for a, b in (("arkusz_bench.pdf", "arkusz_pelny.pdf"),
                               ("arkusz_bench-klucz.pdf", "arkusz_pelny-klucz.pdf")))
    wiersz = lambda nazwa, p: (f"  {nazwa:10} {czas(p):7.1f} ms wall, {mediana(p, 2):7.1f} ms processor, "
                               f"{pamiec(p)} KiB\n")
    print(f"{liczba} tasks x {grupy} groups, {stron} pages:\n"
          + wiersz("trojkaty", program) + wiersz("minimal C", minimalny) + wiersz("full C", pelny)
          + f"  ratios to minimal C: wall {stosunek(0, minimalny):.2f}, processor {stosunek(2, minimalny):.2f}, "
          f"memory {stosunek(1, minimalny):.2f}\n"
          f"  ratios to full C:    wall {stosunek(0, pelny):.2f}, processor {stosunek(2, pelny):.2f}, "
          f"memory {stosunek(1, pelny):.2f}\n"
          f"  full C's PDFs (sheet, key) the program's byte for byte: {'yes' if te_same else 'NO'}"
          + instrukcje(liczba, grupy, pelna))
    return czas(program), mediana(program, 2)


def main():
    # A folder of its own with the catalogue, where both write their PDFs.
    os.makedirs("arkusz_bench", exist_ok=True)
    shutil.copytree(os.path.join(os.path.dirname(__file__), "..", "Dane"), "arkusz_bench/Dane", dirs_exist_ok=True)
    os.chdir("arkusz_bench")
    print(f"nproc {os.cpu_count()}, load {open('/proc/loadavg').read().split()[:3]}, {RUND} rounds")
    # Sizes named as TASKSxGROUPS (arkusz.sh 1x1 6x1 40x4): only those.
    if len(sys.argv) > 1:
        for rozmiar in sys.argv[1:]:
            porownanie(*map(int, rozmiar.split("x")))
        return
    porownanie(20, 2)
    print("growth (2 groups), against 10 tasks:")
    czasy = {liczba: porownanie(liczba, 2) for liczba in (10, 20, 40)}
    for liczba, (sciana, procesor) in czasy.items():
        print(f"  {liczba} tasks: wall {sciana / czasy[10][0]:.2f}, processor {procesor / czasy[10][1]:.2f}")


main()
