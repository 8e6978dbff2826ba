/*
 * Asks for a line number and accepts only one that exists in the document. The user types
 * one-based numbers, which accept() has LeerNumero check before handing the zero-based line to
 * Aceptar.
 */
#include "TFIrALinea.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFIrALinea::TFIrALinea(int lineas, int actual, QWidget* padre)
    : PreguntaIr("FIrALinea", QStringLiteral("Ir a la línea"), padre), lineas_(lineas) {
  textoNumero = Campo(etiquetaNumero, "etiquetaNumero", QStringLiteral("&Número de línea (1 - %1):").arg(lineas),
                      "textoNumero", QString::number(actual));
  aviso = Aviso();
  botonAceptar = Boton("botonAceptar", QStringLiteral("&Aceptar"), true);
  botonCancelar = Boton("botonCancelar", QStringLiteral("&Cancelar"), false);

  auto* columna = new QVBoxLayout(this);
  columna->setSizeConstraint(QLayout::SetFixedSize);
  columna->setContentsMargins(10, 10, 10, 10);
  columna->setSpacing(6);
  columna->addWidget(etiquetaNumero);
  columna->addWidget(textoNumero);
  columna->addWidget(aviso);
  columna->addLayout(FilaDeBotones(botonAceptar, botonCancelar));
  textoNumero->setMinimumWidth(220);
  textoNumero->selectAll();
}

std::optional<int> TFIrALinea::LeerNumero(const QString& texto, int lineas) {
  const QString t = texto.trimmed();
  // Ten digits are enough for the largest int, 2147483647, and cannot overflow the 64-bit
  // conversion below.
  if (t.isEmpty() || t.size() > 10) return std::nullopt;
  // Checked digit by digit because toLongLong would also take a sign, as in "+5".
  for (QChar c : t)
    if (c < u'0' || c > u'9') return std::nullopt;
  const qlonglong n = t.toLongLong();
  // Compared before narrowing: 4294967297 is refused here instead of wrapping to 1.
  if (n < 1 || n > lineas) return std::nullopt;
  return static_cast<int>(n);
}

void TFIrALinea::accept() {
  const std::optional<int> n = LeerNumero(textoNumero->text(), lineas_);
  if (!n) {
    aviso->setText(QStringLiteral("Escriba un número entre 1 y %1.").arg(lineas_));
    textoNumero->setFocus();
    textoNumero->selectAll();
    return;
  }
  // Typing 12 gives destination 11.
  Aceptar(*n - 1);
}
