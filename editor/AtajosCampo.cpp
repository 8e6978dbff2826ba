#include "AtajosCampo.h"

#include <QKeyEvent>

bool EsAtajoDeLaVentana(const QKeyEvent* tecla, const QList<QKeySequence>& atajos) {
  const QKeySequence s(tecla->keyCombination());
  static const QList<QKeySequence> propias = {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
                                              QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::Key_Z)};
  return !propias.contains(s) && atajos.contains(s);
}
