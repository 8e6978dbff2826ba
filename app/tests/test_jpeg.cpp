// The JPEG decoder: the program's own picture, pictures encoded here with
// known pixels and colour models, and damaged or foreign input.

#include "Jpeg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// A file that cannot be opened gives an empty string instead of an error, since nothing is
// inserted into the stream. Tests that depend on the content therefore check for an empty string
// first.
std::string LeerArchivo(const char* ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The static local is filled on the first call, and later calls return a reference to the same
// string. Tests must work on copies (substr, Cambiar), so that each one starts from the same
// bytes.
const std::string& ImagenInicio() {
  static const std::string bytes = LeerArchivo(ZORVEN_IMAGEN_INICIO);
  return bytes;
}

// Encodes `pixeles` (componentes bytes a pixel) in the given colour model.
std::string Codificar(int ancho, int alto, int componentes, J_COLOR_SPACE espacio,
                      const std::vector<unsigned char>& pixeles, int calidad = 100) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // The error manager must be in place before jpeg_create_compress, which already reports through
  // it. The standard one ends the process on a fatal error, so a wrong parameter here stops the
  // whole test program.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* salida = nullptr;
  unsigned long tamanno = 0;
  // With a null pointer and size zero, the library allocates the buffer itself and enlarges it as
  // needed. `salida` and `tamanno` hold the final values only after jpeg_finish_compress, and the
  // buffer is the caller's to free.
  jpeg_mem_dest(&cinfo, &salida, &tamanno);
  cinfo.image_width = static_cast<JDIMENSION>(ancho);
  cinfo.image_height = static_cast<JDIMENSION>(alto);
  cinfo.input_components = componentes;
  cinfo.in_color_space = espacio;
  // The defaults depend on in_color_space, so it has to be set first: RGB input is stored as
  // YCbCr, while grey and CMYK keep their own model. They also reset the quality, which is why
  // jpeg_set_quality comes afterwards.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, calidad, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // next_scanline is advanced by jpeg_write_scanlines, and that is what ends the loop. For 32
    // RGB pixels a row takes 96 bytes, so row 2 starts at byte 192. The const_cast is there
    // because the library's row type is not const.
    auto* fila = const_cast<unsigned char*>(pixeles.data()) +
                 static_cast<std::size_t>(cinfo.next_scanline) * static_cast<std::size_t>(ancho * componentes);
    jpeg_write_scanlines(&cinfo, &fila, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The bytes are copied out before the library's buffer is freed.
  std::string r(reinterpret_cast<const char*>(salida), tamanno);
  std::free(salida);
  return r;
}

struct Pixel {
  int r, g, b;
};

// Rows are packed with no padding, three bytes a pixel: in a picture 32 wide, (24, 4) is at (4 *
// 32 + 24) * 3 = 456. There is no range check, so callers first assert that decoding succeeded.
Pixel En(const Jpeg::Imagen& img, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.ancho) + static_cast<std::size_t>(x)) * 3;
  return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
}

// JPEG loses a little even at quality 100, through colour conversion and rounding, so each channel
// may differ by up to 8. EXPECT lets all three channels be reported, with `donde` naming the
// sample.
void CercaDe(const Pixel& p, const Pixel& esperado, const char* donde) {
  constexpr int kTolerancia = 8;
  EXPECT_NEAR(p.r, esperado.r, kTolerancia) << donde;
  EXPECT_NEAR(p.g, esperado.g, kTolerancia) << donde;
  EXPECT_NEAR(p.b, esperado.b, kTolerancia) << donde;
}

TEST(Jpeg, LaImagenDeInicioEs425x283Rgb) {
  ASSERT_FALSE(ImagenInicio().empty()) << "cannot read " << ZORVEN_IMAGEN_INICIO;
  const Jpeg::Resultado r = Jpeg::Decodificar(ImagenInicio());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.imagen.ancho, 425);
  EXPECT_EQ(r.imagen.alto, 283);
  EXPECT_EQ(r.imagen.rgb.size(), 425u * 283u * 3u);
  // The background is a dark blue at every corner.
  for (auto [x, y] : {std::pair{0, 0}, {424, 0}, {0, 282}, {424, 282}}) {
    const Pixel p = En(r.imagen, x, y);
    EXPECT_GT(p.b, p.r) << x << "," << y;
    // A sum below 384 means that the three channels average less than 128, the dark half of the
    // range.
    EXPECT_LT(p.r + p.g + p.b, 3 * 128) << x << "," << y;
  }
}

// Top half red, bottom half blue, left quarter green: rows from the top and
// channels in R, G, B order.
TEST(Jpeg, FilasDesdeArribaYCanalesEnOrdenRgb) {
  constexpr int kAncho = 32, kAlto = 32;
  std::vector<unsigned char> px(kAncho * kAlto * 3);
  for (int y = 0; y < kAlto; ++y)
    for (int x = 0; x < kAncho; ++x) {
      unsigned char* p = &px[static_cast<std::size_t>((y * kAncho + x) * 3)];
      // The column is tested before the row, so green fills the left quarter in both halves.
      if (x < 8) {
        p[0] = 0, p[1] = 255, p[2] = 0;
      } else if (y < 16) {
        p[0] = 255, p[1] = 0, p[2] = 0;
      } else {
        p[0] = 0, p[1] = 0, p[2] = 255;
      }
    }
  const Jpeg::Resultado r = Jpeg::Decodificar(Codificar(kAncho, kAlto, 3, JCS_RGB, px));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.imagen.ancho, kAncho);
  ASSERT_EQ(r.imagen.alto, kAlto);
  // The samples lie away from the colour borders at x = 8 and y = 16, where reduced colour
  // resolution can mix neighbours. A vertical flip alone would show blue at (24, 4), as would
  // swapping red and blue alone.
  CercaDe(En(r.imagen, 3, 3), {0, 255, 0}, "verde");
  CercaDe(En(r.imagen, 24, 4), {255, 0, 0}, "rojo");
  CercaDe(En(r.imagen, 24, 28), {0, 0, 255}, "azul");
}

TEST(Jpeg, UnaImagenEnGrisesSaleEnRgb) {
  constexpr int kAncho = 16, kAlto = 8;
  std::vector<unsigned char> px(kAncho * kAlto, 200);
  const Jpeg::Resultado r = Jpeg::Decodificar(Codificar(kAncho, kAlto, 1, JCS_GRAYSCALE, px));
  ASSERT_TRUE(r.ok) << r.error;
  // One byte a pixel goes in and three must come out: 16 * 8 * 3 = 384, with the grey level
  // repeated in each channel.
  EXPECT_EQ(r.imagen.rgb.size(), static_cast<std::size_t>(kAncho * kAlto * 3));
  CercaDe(En(r.imagen, 5, 5), {200, 200, 200}, "gris");
}

struct CasoMalo {
  const char* nombre;
  std::string bytes;
};

// `s` is taken by value, so the shared picture stays intact. As many bytes are overwritten as
// `por` has, which keeps the length unchanged; `donde` must not lie beyond the end.
std::string Cambiar(std::string s, std::size_t donde, const std::string& por) {
  s.replace(donde, por.size(), por);
  return s;
}

// Literals with embedded zero bytes need an explicit length: without the 16, the PNG signature
// would stop at its first zero. libjpeg on its own only warns when data ends early and carries on,
// so the cut pictures check that Decodificar reports this as an error. The CMYK case is a
// well-formed JPEG whose colour model must be refused.
std::vector<CasoMalo> CasosMalos() {
  const std::string& bueno = ImagenInicio();
  std::vector<unsigned char> cmyk(16 * 8 * 4, 100);
  return {
      {"vacio", std::string()},
      {"texto", std::string("ZORVEN no es una imagen")},
      {"firma PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"solo SOI", std::string("\xFF\xD8", 2)},
      {"cabecera cortada", bueno.substr(0, 300)},
      {"mitad", bueno.substr(0, bueno.size() / 2)},
      {"sin los dos ultimos bytes", bueno.substr(0, bueno.size() - 2)},
      {"EOI a mitad de los datos", Cambiar(bueno, bueno.size() / 2, std::string("\xFF\xD9", 2))},
      {"CMYK", Codificar(16, 8, 4, JCS_CMYK, cmyk)},
  };
}

TEST(Jpeg, UnaEntradaDannadaOExtrannaDaError) {
  ASSERT_FALSE(ImagenInicio().empty());
  // EXPECT keeps the loop going after a mismatch, and the case name tells which input failed. A
  // failed result must carry a message and an empty image with both sizes at zero, never a partly
  // decoded one.
  for (const CasoMalo& caso : CasosMalos()) {
    const Jpeg::Resultado r = Jpeg::Decodificar(caso.bytes);
    EXPECT_FALSE(r.ok) << caso.nombre;
    EXPECT_FALSE(r.error.empty()) << caso.nombre;
    EXPECT_TRUE(r.imagen.rgb.empty()) << caso.nombre;
    EXPECT_EQ(r.imagen.ancho, 0) << caso.nombre;
    EXPECT_EQ(r.imagen.alto, 0) << caso.nombre;
  }
}

// After a failure the next picture decodes normally (no state is left behind).
TEST(Jpeg, TrasUnErrorLaSiguienteSeDecodifica) {
  // The first decoding has to fail, or the second would prove nothing about recovery.
  ASSERT_FALSE(Jpeg::Decodificar(ImagenInicio().substr(0, 1000)).ok);
  EXPECT_TRUE(Jpeg::Decodificar(ImagenInicio()).ok);
}

}  // namespace
