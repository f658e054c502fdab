// Micro-benchmarks: the measures of every catalogue triangle, and each
// construction file built in memory from the tables the save screen fills.
#include "catalogue/catalogue.h"
#include "core/core.h"
#include "export/export.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

// The triangles and the base the session bench (sesja) saves too.
constexpr int PIERWSZY = 1;
constexpr int DRUGI = 2;
constexpr int PODSTAWA = 5;

// The shipped catalogue, loaded once the way the program loads it.
void wczytaj_katalog()
{
    static const bool wczytany = [] {
        if (chdir(ZRODLA) != 0) {
            std::perror(ZRODLA);
            std::exit(1);
        }
        odczyt_zbiorow_a1_a2_ha();
        return true;
    }();
    (void)wczytany;
}

// Measures a catalogue triangle and keeps it in source slot k, as the save
// screen does for each remembered triangle.
void zrodlo(int trojkat, int k)
{
    numer_2 = trojkat - 1;
    oblicz_boki_wys(0);
    podstaw_wartosci(k);
    wyliczenie_wsp(k);
}

void przygotuj_dwa_trojkaty()
{
    wczytaj_katalog();
    pamiec_1 = PIERWSZY;
    pamiec_2 = DRUGI;
    pamiec_3 = -1;
    zrodlo(PIERWSZY, 0);
    zrodlo(DRUGI, 1);
}

// Slot 3 with the same typed base for the three trapezoids.
void przygotuj_trojkat_3()
{
    wczytaj_katalog();
    pamiec_1 = -1;
    pamiec_2 = -1;
    pamiec_3 = PIERWSZY;
    zrodlo(PIERWSZY, 0);
    for (int i = 0; i < 3; ++i)
        g_podst[i] = PODSTAWA;
    d_podst[0] = PODSTAWA + bok_a13[0] + bok_a23[0];
    d_podst[1] = PODSTAWA + bok_a13[0];
    d_podst[2] = PODSTAWA + bok_a23[0];
    podstaw_wartosci(2);
    wyliczenie_wsp_trojkat_trapez();
    wyliczenie_wsp_trapezy_prostok();
    wyliczenie_wsp_rownolegl();
}

void oblicz_caly_katalog(benchmark::State& stan)
{
    wczytaj_katalog();
    numer_2 = 0;
    for (auto _ : stan) {
        for (int i = 0; i < ROZMIAR_KATALOGU; ++i)
            oblicz_boki_wys(i);
        benchmark::ClobberMemory();
    }
    stan.SetItemsProcessed(stan.iterations() * ROZMIAR_KATALOGU);
    stan.counters["na_trojkat"] = benchmark::Counter(
        ROZMIAR_KATALOGU, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(oblicz_caly_katalog);

// A fresh buffer each time, as each save builds the file whole before writing it.
void plik(benchmark::State& stan, void (*przygotuj)(), void (*tresc)(std::ostream&))
{
    przygotuj();
    std::streamoff bajty = 0;
    for (auto _ : stan) {
        std::ostringstream bufor;
        tresc(bufor);
        bajty = bufor.tellp();
        benchmark::DoNotOptimize(bajty);
    }
    stan.SetBytesProcessed(stan.iterations() * bajty);
    stan.counters["bajty"] = static_cast<double>(bajty);
}
BENCHMARK_CAPTURE(plik, trojkat_1_2, przygotuj_dwa_trojkaty, tresc_2_trojk);
BENCHMARK_CAPTURE(plik, trojkat_1_trapez, przygotuj_trojkat_3, tresc_trojk_trap);
BENCHMARK_CAPTURE(plik, trapezy_prostok_od_trojk_1, przygotuj_trojkat_3, tresc_trap);
BENCHMARK_CAPTURE(plik, rownolegl_od_trojk_1, przygotuj_trojkat_3, tresc_rownol);

} // namespace
