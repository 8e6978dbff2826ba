#pragma once
// The question of "Ir a la línea...": a small modal box that asks for a line
// number between 1 and the document's number of lines, and stays open,
// saying which numbers it takes, until it gets one or is cancelled. The
// window's commands given to it work from it too: the question closes as
// cancelled and the command runs.

#include "PreguntaIr.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFIrALinea : public PreguntaIr {
  Q_OBJECT

 public:
  // `lineas`: the document's number of lines; `actual`: the caret's line
  // (one-based), offered in the field.
  TFIrALinea(int lineas, int actual, QWidget* padre);

  // The line (one-based) that `texto` names, if it is a whole number from
  // 1 to `lineas`; blanks around it are allowed.
  static std::optional<int> LeerNumero(const QString& texto, int lineas);

  QLabel* etiquetaNumero = nullptr;
  QLineEdit* textoNumero = nullptr;
  QLabel* aviso = nullptr;
  QPushButton* botonAceptar = nullptr;
  QPushButton* botonCancelar = nullptr;

 public slots:
  void accept() override;

 private:
  int lineas_;
};
