#pragma once
// The keys of a one-line field of the window or of its boxes (the address
// field, the search box's fields, the line number): the window's commands
// win over the field's line editing keys (Ctrl+A opens a file, Ctrl+E
// selects the whole text), but the field keeps its own clipboard and undo
// keys, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+Z.

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QDialog;
class QKeyEvent;
class QLineEdit;

// Whether `tecla`, pressed in such a field, goes to the window's command of
// the same shortcut (one of `atajos`).
bool EsAtajoDeLaVentana(const QKeyEvent* tecla, const QList<QKeySequence>& atajos);

// The window's commands, given to a modal box of the window (the line and
// label questions): each one's shortcut closes the box as cancelled, and
// the box's field keeps its own clipboard and undo keys. The window then
// runs the command pressed.
class OrdenesDeVentana : public QObject {
 public:
  OrdenesDeVentana(QDialog* caja, QLineEdit* campo, const QList<QAction*>& ordenes);
  // The command whose shortcut closed the box, or nullptr.
  QAction* Pedida() const { return pedida_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  QLineEdit* campo_;
  QList<QKeySequence> atajos_;
  QAction* pedida_ = nullptr;
};
