#include "Fuentes.h"

#include <QString>
#include <QStringList>

#include <array>

namespace Fuentes {
namespace {

enum class Unidad { Pixeles, Puntos };

struct Fila {
  Uso uso;
  const char* familia;    // what the form asks for
  const char* sustituta;  // on Debian
  int tamanno;
  Unidad unidad;
  QFont::Weight peso;
  bool cursiva;
};

// Courier New and Arial have metric twins in Liberation Mono and Liberation
// Sans. "MS Sans Serif" (a Windows bitmap font) has none: Liberation Sans at
// the same height comes closest. Verdana's nearest is DejaVu Sans, and Arial
// Black's the heaviest Liberation Sans.
constexpr std::array<Fila, 13> kFuentes{{
    {Uso::Ventana, "MS Sans Serif", "Liberation Sans", 11, Unidad::Pixeles, QFont::Normal, false},
    {Uso::Dialogo, "MS Sans Serif", "Liberation Sans", 8, Unidad::Puntos, QFont::Normal, false},
    {Uso::DialogoEtiqueta, "MS Sans Serif", "Liberation Sans", 8, Unidad::Puntos, QFont::Bold, false},
    {Uso::DialogoMarca, "Arial Black", "Liberation Sans", 10, Unidad::Puntos, QFont::Black, true},
    {Uso::Texto, "Courier New", "Liberation Mono", 13, Unidad::Pixeles, QFont::Normal, false},
    {Uso::Editando, "Courier New", "Liberation Mono", 13, Unidad::Pixeles, QFont::Bold, false},
    {Uso::InicioAbout, "Arial", "Liberation Sans", 16, Unidad::Pixeles, QFont::Bold, false},
    {Uso::InicioVersion, "Courier New", "Liberation Mono", 19, Unidad::Pixeles, QFont::Bold, false},
    {Uso::InicioAgradecimientos, "Arial", "Liberation Sans", 13, Unidad::Pixeles, QFont::Bold, false},
    {Uso::InicioCerrar, "Arial", "Liberation Sans", 12, Unidad::Pixeles, QFont::Bold, false},
    {Uso::InicioLabel1, "Courier New", "Liberation Mono", 21, Unidad::Pixeles, QFont::Bold, false},
    {Uso::InicioLabel3, "Verdana", "DejaVu Sans", 13, Unidad::Pixeles, QFont::Bold, true},
    {Uso::InicioAgradecim, "Verdana", "DejaVu Sans", 11, Unidad::Pixeles, QFont::Normal, false},
}};

}  // namespace

QFont De(Uso uso) {
  for (const Fila& f : kFuentes) {
    if (f.uso != uso) continue;
    QFont q;
    q.setFamilies(QStringList{QString::fromLatin1(f.familia), QString::fromLatin1(f.sustituta)});
    // Only where neither family is installed.
    q.setStyleHint(QString::fromLatin1(f.sustituta).contains(QLatin1String("Mono")) ? QFont::TypeWriter
                                                                                    : QFont::SansSerif);
    if (f.unidad == Unidad::Puntos)
      q.setPointSize(f.tamanno);
    else
      q.setPixelSize(f.tamanno);
    q.setWeight(f.peso);
    q.setItalic(f.cursiva);
    return q;
  }
  return {};
}

}  // namespace Fuentes
