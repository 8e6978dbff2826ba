// The tabulator's per-line work must not allocate: a listing of a million
// lines is laid out with the few allocations of its output buffer.

#include "ProcesoArchivo.h"
#include "Tabulator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_asignaciones{0};
}

// Replaces the global allocator for the whole test program, so allocations by the standard library
// and the test framework count too; Contar therefore takes a difference. malloc(0) may return
// null, which would look like a failure, hence the one byte.
void* operator new(std::size_t n) {
  ++g_asignaciones;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The memory came from malloc, so the plain and the sized form must both release it with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

long Contar(const auto& f) {
  const long antes = g_asignaciones.load();
  f();
  return g_asignaciones.load() - antes;
}

TEST(Asignaciones, TabularEnUnBufferReservadoNoPideMemoria) {
  std::string salida;
  salida.reserve(4096);
  for (const char* linea : {"", "RTS", "LOOP MOVE D0,D1 ;copy", "DC.B 1, 2, 3, 4, 5, 6, 7 ;c",
                            "  * box", "MAINLOOP MOVE.L (A0)+,D1 ;next"}) {
    // Emptying the string keeps the room reserved outside the count, so no line here needs it to
    // grow.
    salida.clear();
    EXPECT_EQ(Contar([&] { Tabulator::TabularLineaAnsi(linea, salida); }), 0) << linea;
  }
}

TEST(Asignaciones, UnArchivoEnteroPideMemoriaPocasVecesNoUnaPorLinea) {
  std::string archivo;
  for (int i = 0; i < 100000; ++i) archivo += "LOOP\tMOVE.L  (A0)+,D1   ; next item\r\n";
  std::string r;
  const long n = Contar([&] { r = ProcesoArchivo::TabularTexto(archivo); });
  // The limit stays at 4 for 100,000 lines: room for a few buffers, but one allocation per line
  // fails by far.
  EXPECT_LE(n, 4);
  EXPECT_FALSE(r.empty());
}

}  // namespace
