#pragma once
// The question of "Ir a la línea...": a small modal box that asks for a line
// number between 1 and the document's number of lines, and stays open,
// saying which numbers it takes, until it gets one or is cancelled. The
// window's commands given to it work from it too: the question closes as
// cancelled and the command runs.

#include <QDialog>
#include <QList>

#include <optional>

class OrdenesDeVentana;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TFIrALinea : public QDialog {
  Q_OBJECT

 public:
  // `lineas`: the document's number of lines; `actual`: the caret's line
  // (one-based), offered in the field.
  TFIrALinea(int lineas, int actual, QWidget* padre);

  // The line (one-based) that `texto` names, if it is a whole number from
  // 1 to `lineas`; blanks around it are allowed.
  static std::optional<int> LeerNumero(const QString& texto, int lineas);

  // The line chosen (one-based), once the box is accepted.
  int Linea() const { return linea_; }

  // The window's commands whose shortcuts close the question; once it is
  // closed, the one pressed (nullptr if none), for the window to run.
  void TomarAtajos(const QList<QAction*>& acciones);
  QAction* OrdenPedida() const;

  QLabel* etiquetaNumero = nullptr;
  QLineEdit* textoNumero = nullptr;
  QLabel* aviso = nullptr;
  QPushButton* botonAceptar = nullptr;
  QPushButton* botonCancelar = nullptr;

 public slots:
  void accept() override;

 private:
  int lineas_;
  int linea_ = 0;
  OrdenesDeVentana* ordenes_ = nullptr;
};
