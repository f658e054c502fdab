// Micro-benchmarks: loading the catalogue, the measures of every catalogue
// triangle, the files of both kinds of save built in memory, and a three-file
// save on disk, each read or save beside the least a C program does (for a
// save the safe way and the old way; wydajnosc/zapis_wzorcowy.c).
#include "eksport/eksport.h"
#include "katalog/katalog.h"

#include "zapis_wzorcowy.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The triangles and the base the session bench (sesja) saves too.
constexpr int PIERWSZY = 1;
constexpr int DRUGI = 2;
constexpr int PODSTAWA = 5;

const std::string DANE = std::string(ZRODLA) + "/Dane";

// The shipped catalogue, loaded once the way the program loads it.
const Katalog& katalog()
{
    static const Katalog wczytany = [] {
        try {
            return odczyt_zbiorow_a1_a2_ha(DANE);
        } catch (const Blad& b) {
            std::fprintf(stderr, "%s\n", b.komunikat.c_str());
            std::exit(1);
        }
    }();
    return wczytany;
}

const Zestaw DWA_TROJKATY = DwaTrojkaty{PIERWSZY, DRUGI};
const Zestaw TROJKAT_3 = TrojkatZFigurami{PIERWSZY, {PODSTAWA, PODSTAWA, PODSTAWA}};

void odczyt_katalogu(benchmark::State& stan)
{
    for (auto _ : stan) {
        benchmark::DoNotOptimize(odczyt_zbiorow_a1_a2_ha(DANE));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(odczyt_katalogu);

// Its fair limit: the same three files read by the least a C program does
// (one read a file, digits turned into numbers, nothing checked).
void odczyt_katalogu_wzorcowy(benchmark::State& stan)
{
    Katalog k;
    int* tabele[] = {k.bok_a1.data(), k.bok_a2.data(), k.wys_ha.data()};
    for (auto _ : stan) {
        for (int i = 0; i < 3; ++i) {
            const std::string sciezka = DANE + "/" + PLIKI_KATALOGU[i];
            benchmark::DoNotOptimize(liczby_wzorcowo(sciezka.c_str(), tabele[i], ROZMIAR_KATALOGU));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(odczyt_katalogu_wzorcowy);

void oblicz_caly_katalog(benchmark::State& stan)
{
    const Katalog& k = katalog();
    for (auto _ : stan) {
        for (int numer = 1; numer <= ROZMIAR_KATALOGU; ++numer)
            benchmark::DoNotOptimize(oblicz_boki_wys(k, numer));
        benchmark::ClobberMemory();
    }
    stan.SetItemsProcessed(stan.iterations() * ROZMIAR_KATALOGU);
    stan.counters["na_trojkat"] = benchmark::Counter(
        ROZMIAR_KATALOGU, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(oblicz_caly_katalog);

// The files of a save built whole in memory: measures, layouts, elements, texts.
void pliki_w_pamieci(benchmark::State& stan, const Zestaw& zapis)
{
    const Katalog& k = katalog();
    std::size_t bajty = 0;
    for (auto _ : stan) {
        bajty = 0;
        for (const Plik& p : pliki_zapisu(k, zapis))
            bajty += p.tresc.size();
        benchmark::DoNotOptimize(bajty);
    }
    stan.SetBytesProcessed(static_cast<std::int64_t>(stan.iterations() * bajty));
    stan.counters["bajty"] = static_cast<double>(bajty);
}
BENCHMARK_CAPTURE(pliki_w_pamieci, trojkat_1_2, DWA_TROJKATY);
BENCHMARK_CAPTURE(pliki_w_pamieci, trzy_pliki_trojkata_1, TROJKAT_3);

// A folder of its own in the working folder (a real disk, where /tmp may be
// memory), removed when the benchmark ends.
class FolderZapisu {
public:
    FolderZapisu()
    {
        std::string wzor = "zapis-XXXXXX";
        if (mkdtemp(wzor.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        sciezka_ = wzor;
    }
    FolderZapisu(const FolderZapisu&) = delete;
    FolderZapisu& operator=(const FolderZapisu&) = delete;
    ~FolderZapisu()
    {
        std::error_code pomin;
        fs::remove_all(sciezka_, pomin);
    }
    const std::string& sciezka() const { return sciezka_; }

private:
    std::string sciezka_;
};

// The least a save does, one file after another: the fair limit of the
// program's save, and the old way as the figure from before the safe save.
bool zapisz_minimalnie(const std::vector<Plik>& pliki, const std::string& folder, sposob_zapisu sposob)
{
    bool wszystkie = true;
    for (const Plik& p : pliki)
        wszystkie =
            wszystkie && zapisz_wzorcowo(folder.c_str(), p.nazwa.c_str(), p.tresc.data(), p.tresc.size(), sposob) == 0;
    return wszystkie;
}

enum class Zapisujacy { program, minimalny_bezpieczny, minimalny_po_staremu };

bool zapisz(const std::vector<Plik>& pliki, const std::string& folder, Zapisujacy kto)
{
    switch (kto) {
    case Zapisujacy::program:
        try {
            zapisz_pliki(pliki, folder);
            return true;
        } catch (const Blad&) {
            return false;
        }
    case Zapisujacy::minimalny_bezpieczny:
        return zapisz_minimalnie(pliki, folder, ZAPIS_BEZPIECZNY);
    case Zapisujacy::minimalny_po_staremu:
        break;
    }
    return zapisz_minimalnie(pliki, folder, ZAPIS_PO_STAREMU);
}

// The three files of slot 3, over older files of the same names, as a repeated save finds them.
void zapis_trzech_plikow(benchmark::State& stan, Zapisujacy kto)
{
    const std::vector<Plik> pliki = pliki_zapisu(katalog(), TROJKAT_3);
    const FolderZapisu folder;
    zapisz(pliki, folder.sciezka(), Zapisujacy::minimalny_po_staremu);
    for (auto _ : stan) {
        if (!zapisz(pliki, folder.sciezka(), kto))
            stan.SkipWithError("a file was not written");
    }
}
BENCHMARK_CAPTURE(zapis_trzech_plikow, program_bezpieczny, Zapisujacy::program)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(zapis_trzech_plikow, minimalny_bezpieczny, Zapisujacy::minimalny_bezpieczny)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(zapis_trzech_plikow, minimalny_po_staremu, Zapisujacy::minimalny_po_staremu)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
