#pragma once
// JPEG pictures decoded with libjpeg into 8-bit RGB, for the pictures the
// program carries with it. A picture that cannot be decoded completely (not a
// JPEG, truncated, corrupt data, a colour model without an RGB form) gives an
// error result and no pixels; nothing is half decoded.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Jpeg {

struct Imagen {
  int ancho = 0;
  int alto = 0;
  // Rows from the top, 3 bytes (R, G, B) a pixel, no padding.
  std::vector<unsigned char> rgb;
};

struct Resultado {
  bool ok = false;
  Imagen imagen;
  // libjpeg's report when !ok.
  std::string error;
};

// Pictures above this many pixels are refused rather than allocated.
inline constexpr long long kPixelesMaximos = 64LL * 1024 * 1024;

Resultado Decodificar(const void* datos, std::size_t tamanno);
inline Resultado Decodificar(std::string_view bytes) { return Decodificar(bytes.data(), bytes.size()); }

}  // namespace Jpeg
