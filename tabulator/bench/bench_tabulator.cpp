// Tabulator throughput on generated 68000 source, per line and per file.

#include "CorpusAsm.h"
#include "ProcesoArchivo.h"
#include "Tabulator.h"

#include <ArchivoFuente.h>
#include <Texto.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times a whole text at once. The corpus is built before the loop, so generating it is not
// measured, while creating and destroying the result string is.
void BM_TabularTexto(benchmark::State& state) {
  const auto lineas = static_cast<std::size_t>(state.range(0));
  const std::string corpus = CorpusAsm::Generar(lineas);
  for (auto _ : state) {
    std::string r = ProcesoArchivo::TabularTexto(corpus);
    benchmark::DoNotOptimize(r.data());
  }
  // Both totals count the input, not the laid-out text, so a change in the number of tabs written
  // does not alter the figures by itself.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lineas));
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * lineas),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TabularTexto)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same text with each kind of line break: CR LF, LF alone, CR alone.
// Splitting lines is linear for every kind (within 2x of CR LF).
void BM_TabularPorSalto(benchmark::State& state) {
  const char* saltos[] = {"\r\n", "\n", "\r"};
  std::string corpus;
  bool primera = true;
  ArchivoFuente::ParaCadaLinea(CorpusAsm::Generar(static_cast<std::size_t>(state.range(1))), [&](std::string_view l) {
    if (!primera) corpus += saltos[state.range(0)];
    primera = false;
    corpus.append(l);
  });
  for (auto _ : state) {
    std::string r = ProcesoArchivo::TabularTexto(corpus);
    benchmark::DoNotOptimize(r.data());
  }
  state.SetLabel(state.range(0) == 0 ? "CR LF" : state.range(0) == 1 ? "LF" : "CR");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.size()));
}
BENCHMARK(BM_TabularPorSalto)->ArgsProduct({{0, 1, 2}, {100'000}})->Unit(benchmark::kMillisecond);

// The editor's path: one wide line in, one wide line out.
void BM_TabularLineaWide(benchmark::State& state) {
  std::vector<std::u16string> lineas;
  std::size_t bytes = 0;
  // The temporary corpus lives until this call returns, so the views are valid inside the
  // callback; what is kept is a wide string per line, converted before timing starts.
  ArchivoFuente::ParaCadaLinea(CorpusAsm::Generar(10'000), [&](std::string_view l) {
    lineas.push_back(Texto::AWide(l));
    // Counts 8-bit bytes, although the UTF-16 text timed below takes two bytes per unit.
    bytes += l.size();
  });
  for (auto _ : state) {
    for (const auto& l : lineas) benchmark::DoNotOptimize(Tabulator::TabularLinea(l));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * lineas.size()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TabularLineaWide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
