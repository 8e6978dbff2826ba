#include "Operaciones68k.h"

#include "Caso68k.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Lector68k {
namespace {

// Every instruction spelling and directive by its name in capitals, packed
// into a 64-bit key: one probe per operation, without building a string.
// The few longer names (GNU as's .pushsection) are looked through one by
// one.
constexpr size_t kHuecos = 1024;  // a power of two, well above the names

bool Clave(std::string_view nombre, uint64_t& clave) {
  if (nombre.empty() || nombre.size() > 8) return false;
  uint64_t k = 0;
  for (char c : nombre) {
    // A NUL would vanish in the packing: "\0RTS" is no RTS.
    if (c == '\0') return false;
    k = (k << 8) | static_cast<unsigned char>(Mayuscula(c));
  }
  clave = k;
  return true;
}

size_t Hueco(uint64_t k) { return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> 54) & (kHuecos - 1); }

struct TablaOperaciones {
  std::array<uint64_t, kHuecos> claves{};
  std::array<Operacion, kHuecos> operaciones{};
  std::vector<std::pair<std::string_view, Operacion>> largas;
  Operacion* Poner(uint64_t k) {
    size_t h = Hueco(k);
    while (claves[h] != 0 && claves[h] != k) h = (h + 1) & (kHuecos - 1);
    claves[h] = k;
    return &operaciones[h];
  }
  TablaOperaciones() {
    uint64_t k;
    for (const Instruccion& i : TodasLasInstrucciones())
      for (std::string_view g : Grafias(i))
        if (Clave(g, k)) Poner(k)->instruccion = &i;
    for (const Directiva& d : TodasLasDirectivas()) {
      if (Clave(d.nombre, k))
        Poner(k)->directiva = &d;
      else
        largas.push_back({d.nombre, {nullptr, &d}});
    }
  }
  Operacion Buscar(std::string_view nombre) const {
    uint64_t k;
    if (!Clave(nombre, k)) {
      for (const auto& [n, o] : largas)
        if (nombre.size() > 8 && IgualSinCaso(nombre, n)) return o;
      return {};
    }
    size_t h = Hueco(k);
    while (claves[h] != 0) {
      if (claves[h] == k) return operaciones[h];
      h = (h + 1) & (kHuecos - 1);
    }
    return {};
  }
};

}  // namespace

Operacion BuscarOperacion(std::string_view nombre) {
  static const TablaOperaciones tabla;
  if (nombre.size() > 1 && nombre.front() == '.') return {nullptr, tabla.Buscar(nombre.substr(1)).directiva};
  Operacion o = tabla.Buscar(nombre);
  if (o.directiva != nullptr && o.directiva->soloConPunto) o.directiva = nullptr;
  return o;
}

}  // namespace Lector68k
