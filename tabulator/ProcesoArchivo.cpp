#include "ProcesoArchivo.h"

#include "Tabulator.h"

#include <ArchivoFuente.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace ProcesoArchivo {
namespace {

constexpr size_t kBloque = 1 << 18;
// Room past a line's own bound for the 16-byte stores of short copies.
constexpr size_t kMargen = 32;

}  // namespace

void TabularPorBloques(std::string_view bytes, const std::function<bool(std::string_view)>& bloque, Forma forma) {
  const bool puntoFijo = forma == Forma::PuntoFijo;
  size_t capacidad = kBloque;
  std::unique_ptr<char[]> buffer(new char[capacidad]);
  size_t usado = 0;
  bool seguir = true;
  bool primera = true;
  const char* const finLectura = bytes.data() + bytes.size();
  ArchivoFuente::ParaCadaLinea(bytes, [&](std::string_view linea) {
    if (!seguir) return;
    const size_t hace_falta =
        linea.size() + Tabulator::kHolguraLinea + ArchivoFuente::kSalto.size() + kMargen;
    if (usado + hace_falta > capacidad) {
      if (usado > 0) {
        seguir = bloque(std::string_view(buffer.get(), usado));
        usado = 0;
        if (!seguir) return;
      }
      if (hace_falta > capacidad) {
        capacidad = hace_falta;
        buffer.reset(new char[capacidad]);
      }
    }
    char* p = buffer.get() + usado;
    if (!primera) {
      std::memcpy(p, ArchivoFuente::kSalto.data(), ArchivoFuente::kSalto.size());
      p += ArchivoFuente::kSalto.size();
    }
    primera = false;
    p = Tabulator::TabularLineaEn(linea, p, finLectura, buffer.get() + capacidad, puntoFijo);
    usado = static_cast<size_t>(p - buffer.get());
  });
  if (seguir && usado > 0) bloque(std::string_view(buffer.get(), usado));
}

std::optional<size_t> TabularLineasEnteras(std::string_view datos, bool alFinal,
                                           const std::function<bool(std::string_view)>& bloque, Forma forma) {
  size_t tomado = datos.size();
  if (!alFinal) {
    std::string_view seguros = datos;
    if (!seguros.empty() && seguros.back() == '\r') seguros.remove_suffix(1);
    // The last LF, then a CR after it if there is one (memrchr is fast on
    // the long runs without a break that a very long line makes).
    const char* const inicio = seguros.data();
    const auto* lf = static_cast<const char*>(::memrchr(inicio, '\n', seguros.size()));
    const char* resto = lf ? lf + 1 : inicio;
    const auto* cr =
        static_cast<const char*>(::memrchr(resto, '\r', static_cast<size_t>(inicio + seguros.size() - resto)));
    const char* salto = cr ? cr : lf;
    if (!salto) return 0;
    tomado = static_cast<size_t>(salto - inicio) + 1;
  }
  // Text that ends in a line break lays out as its lines, each followed by
  // CR LF, and an empty last line that adds nothing: the next piece goes on
  // from there.
  bool seguir = true;
  TabularPorBloques(datos.substr(0, tomado), [&](std::string_view b) { return seguir = bloque(b); }, forma);
  if (!seguir) return std::nullopt;
  return tomado;
}

std::string TabularTexto(std::string_view bytes, Forma forma) {
  std::string r;
  r.reserve(bytes.size() + bytes.size() / 4 + 16);
  TabularPorBloques(bytes, [&](std::string_view b) {
    r.append(b);
    return true;
  }, forma);
  return r;
}

bool CambiariaAlTabular(std::string_view bytes, Forma forma) {
  size_t comparado = 0;
  bool distinto = false;
  TabularPorBloques(bytes, [&](std::string_view b) {
    distinto = bytes.substr(comparado, b.size()) != b;
    comparado += b.size();
    return !distinto;
  }, forma);
  return distinto || comparado != bytes.size();
}

}  // namespace ProcesoArchivo
