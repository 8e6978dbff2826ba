// Figures for the 68000 rules: one instruction line read and marked (modes,
// ranges, names), by kind of line; and a whole generated document checked
// with and without its names table, the difference being what the names
// cost zorven-revisar.

#include <Lector68k.h>
#include <Simbolos68k.h>

#include <CorpusAsm.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kLineas = {
    "\tMOVE.L\tD0,D1",           "\tMOVE.W\t8(A0,D1.W),-(SP)", "\tADDQ.L\t#4,A0",  "\tMOVEQ\t#TAM,D0",
    "BUCLE\tDBRA\tD7,BUCLE",      "\tLEA\tTABLA(PC),A1",        "\tBTST\t#3,(A0)", "\tMOVEM.L\tD0-D7/A0-A6,-(SP)",
    "\tCMP.B\t(A0)+,(A1)+",       "\tLSL.W\t#9,D0",             "\tTRAP\t#15",     "\tJSR\tRUTINA",
};

void BM_MarcarLinea(benchmark::State& state) {
  Lector68k::TablaSimbolos tabla;
  const std::vector<std::string_view> defs = {"TAM\tEQU\t10", "BUCLE\tNOP", "TABLA\tDC.W\t0", "RUTINA\tRTS",
                                              "\tEND"};
  Lector68k::LlenarTabla(defs, tabla);
  Lector68k::Contexto c;
  c.simbolos = &tabla;
  c.indefinidos = tabla.JuzgaIndefinidos();
  c.duplicados = tabla.JuzgaDuplicados();
  Lector68k::LineaLeida l;
  std::vector<Lector68k::Marca> marcas;
  size_t i = 0;
  for (auto _ : state) {
    const std::string& s = kLineas[i++ % kLineas.size()];
    Lector68k::LeerLinea(s, l);
    marcas.clear();
    Lector68k::MarcarLinea(s, l, c, 0, marcas);
    benchmark::DoNotOptimize(marcas.data());
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MarcarLinea);

// The whole path of zorven-revisar on a generated document, in memory.
void BM_RevisarDocumento(benchmark::State& state) {
  const std::string texto = CorpusAsm::Generar(static_cast<size_t>(state.range(0)));
  const auto lineas = Lector68k::Lineas(texto);
  Lector68k::Entorno entorno;
  entorno.leer = [](const std::string&, std::string&) { return false; };
  size_t marcas = 0;
  for (auto _ : state) {
    marcas = 0;
    Lector68k::RevisarPorMarcas(lineas, entorno, [&](const Lector68k::Marca&) { ++marcas; });
  }
  state.counters["marks"] = static_cast<double>(marcas);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * lineas.size()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RevisarDocumento)->Arg(100000)->Unit(benchmark::kMillisecond);

// The names table alone: what the names cost over the reader's own marks.
void BM_LlenarTabla(benchmark::State& state) {
  const std::string texto = CorpusAsm::Generar(static_cast<size_t>(state.range(0)));
  const auto lineas = Lector68k::Lineas(texto);
  for (auto _ : state) {
    Lector68k::TablaSimbolos tabla;
    Lector68k::LlenarTabla(lineas, tabla);
    benchmark::DoNotOptimize(&tabla);
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * lineas.size()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LlenarTabla)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
