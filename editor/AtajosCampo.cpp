/*
 * Gives a window's shortcuts priority over a line field's editing keys: each action's shortcut is
 * remade on the box, where it records the action and rejects the box, while an event filter keeps
 * the field from claiming the key first.
 */
#include "AtajosCampo.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

bool EsAtajoDeLaVentana(const QKeyEvent* tecla, const QList<QKeySequence>& atajos) {
  const QKeySequence s(tecla->keyCombination());
  static const QList<QKeySequence> propias = {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
                                              QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::Key_Z)};
  return !propias.contains(s) && atajos.contains(s);
}

OrdenesDeVentana::OrdenesDeVentana(QDialog* caja, QLineEdit* campo, const QList<QAction*>& ordenes)
    : QObject(caja), campo_(campo) {
  for (QAction* a : ordenes) {
    if (a->shortcut().isEmpty()) continue;
    atajos_ << a->shortcut();
    auto* atajo = new QShortcut(a->shortcut(), caja);
    connect(atajo, &QShortcut::activated, caja, [this, caja, a] {
      // Recorded before reject(), so Pedida() already answers when the box closes.
      pedida_ = a;
      caja->reject();
    });
  }
  campo_->installEventFilter(this);
}

bool OrdenesDeVentana::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == campo_ && e->type() == QEvent::ShortcutOverride &&
      EsAtajoDeLaVentana(static_cast<QKeyEvent*>(e), atajos_)) {
    // Ignored but reported as handled, the event never reaches the field, which would accept
    // Ctrl+A as its select-all and keep the shortcut from firing.
    e->ignore();
    return true;
  }
  return QObject::eventFilter(objeto, e);
}
