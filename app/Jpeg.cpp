#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include <jpeglib.h>

namespace Jpeg {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the decoding routine. Warnings (premature end of data,
// corrupt entropy data) take the same road, so a damaged picture is refused
// instead of being shown with grey or garbled rows.
struct GestorErrores {
  jpeg_error_mgr base;
  std::jmp_buf salto;
  char mensaje[JMSG_LENGTH_MAX];
};

[[noreturn]] void SalirConError(j_common_ptr cinfo) {
  auto* gestor = reinterpret_cast<GestorErrores*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, gestor->mensaje);
  std::longjmp(gestor->salto, 1);
}

void EmitirMensaje(j_common_ptr cinfo, int nivel) {
  if (nivel < 0) SalirConError(cinfo);
  // Trace messages (nivel >= 0) are of no use here.
}

void NoImprimir(j_common_ptr) {}

// Everything the jump may cross lives here, outside the frame that calls
// setjmp, so its values are well defined after the jump.
struct Contexto {
  jpeg_decompress_struct cinfo{};
  GestorErrores errores{};
  const unsigned char* datos = nullptr;
  unsigned long tamanno = 0;
  Resultado resultado;
};

bool DecodificarEn(Contexto* ctx) {
  ctx->cinfo.err = jpeg_std_error(&ctx->errores.base);
  ctx->errores.base.error_exit = SalirConError;
  ctx->errores.base.emit_message = EmitirMensaje;
  ctx->errores.base.output_message = NoImprimir;
  ctx->errores.mensaje[0] = '\0';

  if (setjmp(ctx->errores.salto)) {
    jpeg_destroy_decompress(&ctx->cinfo);
    ctx->resultado.error = ctx->errores.mensaje;
    return false;
  }

  jpeg_create_decompress(&ctx->cinfo);
  jpeg_mem_src(&ctx->cinfo, ctx->datos, ctx->tamanno);
  jpeg_read_header(&ctx->cinfo, TRUE);
  ctx->cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&ctx->cinfo);

  const long long ancho = ctx->cinfo.output_width;
  const long long alto = ctx->cinfo.output_height;
  if (ctx->cinfo.output_components != 3 || ancho <= 0 || alto <= 0 || ancho * alto > kPixelesMaximos) {
    std::snprintf(ctx->errores.mensaje, sizeof ctx->errores.mensaje, "Unsupported picture: %lldx%lld, %d components",
                  ancho, alto, ctx->cinfo.output_components);
    jpeg_destroy_decompress(&ctx->cinfo);
    ctx->resultado.error = ctx->errores.mensaje;
    return false;
  }

  Imagen& imagen = ctx->resultado.imagen;
  imagen.ancho = static_cast<int>(ancho);
  imagen.alto = static_cast<int>(alto);
  try {
    imagen.rgb.resize(static_cast<std::size_t>(ancho * alto * 3));
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&ctx->cinfo);
    ctx->resultado.error = "Out of memory";
    return false;
  }

  const std::size_t paso = static_cast<std::size_t>(ancho) * 3;
  while (ctx->cinfo.output_scanline < ctx->cinfo.output_height) {
    JSAMPROW fila = imagen.rgb.data() + paso * ctx->cinfo.output_scanline;
    jpeg_read_scanlines(&ctx->cinfo, &fila, 1);
  }
  jpeg_finish_decompress(&ctx->cinfo);
  jpeg_destroy_decompress(&ctx->cinfo);
  return true;
}

}  // namespace

Resultado Decodificar(const void* datos, std::size_t tamanno) {
  if (datos == nullptr || tamanno == 0) return Resultado{false, {}, "Empty input"};
  if (tamanno > static_cast<std::size_t>(static_cast<unsigned long>(-1))) return Resultado{false, {}, "Input too large"};

  auto ctx = std::make_unique<Contexto>();
  ctx->datos = static_cast<const unsigned char*>(datos);
  ctx->tamanno = static_cast<unsigned long>(tamanno);
  ctx->resultado.ok = DecodificarEn(ctx.get());
  if (!ctx->resultado.ok) ctx->resultado.imagen = Imagen{};
  return std::move(ctx->resultado);
}

}  // namespace Jpeg
