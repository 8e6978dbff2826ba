// Draws the splash picture (425 x 283) and writes it as a JPEG file:
//
//   zorven-gen-inicio -platform offscreen app/inicio.jpg
//
// The picture is kept in the repository; run this only to change it. The
// splash window shows only its top 270 rows and the about box all 283, so
// nothing that matters is drawn in the bottom 13 rows.

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kAncho = 425;
constexpr int kAlto = 283;
constexpr int kFilasOcultas = 13;
constexpr int kCalidad = 92;

// familias is a comma-separated list in order of preference, and Qt falls back along it when a
// family is missing. Sizes are in pixels, so the layout does not depend on the screen's dots per
// inch.
QFont Fuente(const QString& familias, int px, int peso, bool cursiva = false) {
  QFont f;
  f.setFamilies(familias.split(QLatin1Char(',')));
  f.setPixelSize(px);
  f.setWeight(static_cast<QFont::Weight>(peso));
  f.setItalic(cursiva);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

void DibujarChip(QPainter& p, const QRectF& cuerpo) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xc9, 0xa2, 0x3f));
  const int patas = 8;
  // For the 112-pixel body the step is 14: the first pin starts 4.2 below the top and is 5.6 tall.
  // Pins reach 9 pixels out on each side, so a body from x 40 to 126 takes up 31 to 135, short of
  // the name at 143.
  const qreal paso = cuerpo.height() / patas;
  for (int i = 0; i < patas; ++i) {
    const qreal y = cuerpo.top() + paso * i + paso * 0.3;
    p.drawRect(QRectF(cuerpo.left() - 9, y, 9, paso * 0.4));
    p.drawRect(QRectF(cuerpo.right(), y, 9, paso * 0.4));
  }
  QLinearGradient g(cuerpo.topLeft(), cuerpo.bottomRight());
  g.setColorAt(0, QColor(0x3a, 0x3f, 0x4a));
  g.setColorAt(1, QColor(0x16, 0x19, 0x20));
  p.setBrush(g);
  p.setPen(QPen(QColor(0x6b, 0x74, 0x86), 1.5));
  p.drawRoundedRect(cuerpo, 4, 4);
  p.setBrush(QColor(0x6b, 0x74, 0x86));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(cuerpo.left() + 10, cuerpo.top() + 10), 3, 3);
  p.setPen(QColor(0xe8, 0xec, 0xf2));
  p.setFont(Fuente(QStringLiteral("Liberation Mono,DejaVu Sans Mono"), 17, QFont::Bold));
  p.drawText(cuerpo, Qt::AlignCenter, QStringLiteral("68000"));
}

// Paints from back to front: gradient, glow, listing, chip, name, subtitles. A new QImage holds
// arbitrary pixels, so the first fill must cover all of it. RGB888 gives the three bytes a pixel
// that EscribirJpeg declares to libjpeg.
QImage Dibujar() {
  QImage img(kAncho, kAlto, QImage::Format_RGB888);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  QLinearGradient fondo(0, 0, 0, kAlto);
  fondo.setColorAt(0, QColor(0x0c, 0x1d, 0x38));
  fondo.setColorAt(1, QColor(0x12, 0x3a, 0x66));
  p.fillRect(img.rect(), fondo);
  QRadialGradient brillo(QPointF(300, 70), 220);
  brillo.setColorAt(0, QColor(0x3d, 0x8b, 0xd6, 90));
  // Past its radius the gradient goes on with this last colour; as its alpha is 0, filling the
  // whole picture leaves no visible edge.
  brillo.setColorAt(1, QColor(0x3d, 0x8b, 0xd6, 0));
  p.fillRect(img.rect(), brillo);

  // A listing in the background, in its columns.
  p.setFont(Fuente(QStringLiteral("Liberation Mono,DejaVu Sans Mono"), 12, QFont::Normal));
  p.setPen(QColor(0x7f, 0xb2, 0xe5, 60));
  // Above the name and below the subtitles, clear of the cut-off rows.
  const struct {
    int y;
    const char* texto;
  } listado[] = {
      {22, "INICIO  MOVE.W  #$2700,SR"},
      {43, "        LEA     PILA,A7"},
      {234, "FIN     BRA     FIN"},
      {255, "        END     INICIO"},
  };
  for (const auto& linea : listado) {
    // The limit for a baseline is 283 - 13 - 4 = 266. The lowest line, at 255, passes; one moved
    // below 266 would be dropped without notice.
    if (linea.y > kAlto - kFilasOcultas - 4) continue;
    p.drawText(150, linea.y, QString::fromLatin1(linea.texto));
  }

  DibujarChip(p, QRectF(40, 62, 86, 112));

  // The name, with a soft shadow.
  const QRect zonaNombre(143, 70, 262, 84);
  QFont nombre = Fuente(QStringLiteral("DejaVu Sans,Liberation Sans"), 66, QFont::Black);
  // Starts at 66 pixels and shrinks by one until the word is at most 258 wide (262 - 4), so a
  // wider fallback font still fits the zone. The shadow, 3 pixels to the right, uses part of the
  // spare 4.
  while (QFontMetrics(nombre).horizontalAdvance(QStringLiteral("ZORVEN")) > zonaNombre.width() - 4)
    nombre.setPixelSize(nombre.pixelSize() - 1);
  p.setFont(nombre);
  p.setPen(QColor(0, 0, 0, 120));
  p.drawText(zonaNombre.translated(3, 3), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZORVEN"));
  QLinearGradient tinta(0, zonaNombre.top(), 0, zonaNombre.bottom());
  tinta.setColorAt(0, QColor(0xff, 0xff, 0xff));
  tinta.setColorAt(1, QColor(0xbf, 0xdc, 0xff));
  p.setPen(QPen(QBrush(tinta), 1));
  p.drawText(zonaNombre, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZORVEN"));

  p.setPen(QColor(0xf2, 0xc2, 0x4b));
  p.fillRect(QRect(143, 158, 262, 3), QColor(0xf2, 0xc2, 0x4b));
  p.setFont(Fuente(QStringLiteral("Liberation Sans,DejaVu Sans"), 17, QFont::Bold));
  p.setPen(QColor(0xe6, 0xef, 0xfa));
  p.drawText(QRect(143, 166, 270, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Editor de ensamblador 68000"));
  p.setFont(Fuente(QStringLiteral("Liberation Sans,DejaVu Sans"), 14, QFont::Normal, true));
  p.setPen(QColor(0x9f, 0xc4, 0xea));
  p.drawText(QRect(143, 190, 270, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8("para la cadena de herramientas TM683"));

  // Painting has to end before the image is handed on.
  p.end();
  return img;
}

bool EscribirJpeg(const QImage& img, const char* ruta) {
  std::FILE* f = std::fopen(ruta, "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);  // errors end the tool, which is what a tool may do
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(img.width());
  cinfo.image_height = static_cast<JDIMENSION>(img.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so that is set first; it also sets a quality of its
  // own, so jpeg_set_quality comes after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kCalidad, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> fila(static_cast<std::size_t>(img.width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Copies the 1275 bytes of colour out of a 1276-byte QImage row, leaving the padding behind,
    // and gives libjpeg the writable row its interface asks for.
    const uchar* origen = img.constScanLine(static_cast<int>(cinfo.next_scanline));
    std::copy(origen, origen + fila.size(), fila.begin());
    JSAMPROW p = fila.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffered data may reach the disk only on closing, so a full disk can first show up here.
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Qt has already taken out its own options: after "-platform offscreen x.jpg" only the program's
  // name and x.jpg remain, hence the test for 2.
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "uso: zorven-gen-inicio [-platform offscreen] ARCHIVO.jpg\n");
    return 2;
  }
  const QByteArray ruta = args[1].toLocal8Bit();
  if (!EscribirJpeg(Dibujar(), ruta.constData())) {
    std::fprintf(stderr, "zorven-gen-inicio: no se pudo escribir %s\n", ruta.constData());
    return 1;
  }
  return 0;
}
