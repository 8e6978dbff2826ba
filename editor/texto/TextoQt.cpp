/*
 * Thin adapters that pass Qt strings to the Texto conversions, where the character rules live.
 */
#include "TextoQt.h"

#include <Texto.h>

// AWideEn receives only a pointer, so the length is fixed beforehand at one unit per byte, and it
// must fill them all because they start uninitialized.
QString AQString(std::string_view ansi) {
  QString r(static_cast<qsizetype>(ansi.size()), Qt::Uninitialized);
  Texto::AWideEn(ansi, reinterpret_cast<char16_t*>(r.data()));
  return r;
}

std::string LineaAnsi(QStringView texto) {
  std::string r(static_cast<size_t>(texto.size()), '\0');
  Texto::AAnsiEn(Vista(texto), r.data());
  return r;
}

QString FiltrarEntrada(const QString& s) { return QString::fromStdU16String(Texto::FiltrarEntrada(Vista(s))); }

// Only U+2029 is passed as the break, whereas EsSeparadorDeLineas also accepts '\n'.
std::string AAnsiConSaltos(QStringView crudo, std::string_view salto) {
  return Texto::AAnsiConSaltos(Vista(crudo), Texto::kSeparadorBloques, salto);
}
