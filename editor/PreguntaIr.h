#pragma once
// What the window's two "go to" questions ("Ir a la línea...", "Ir a la
// etiqueta...") have in common: a small modal box with a title and a close
// button, a field with its label, a line under it that says what is wrong,
// and two buttons, the first taking Enter. The window's commands given to it
// work from it too: the question closes as cancelled and the window runs the
// one pressed.

#include <QDialog>
#include <QList>
#include <QString>

class OrdenesDeVentana;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class PreguntaIr : public QDialog {
  Q_OBJECT

 public:
  // The window's commands whose shortcuts close the question; once it is
  // closed, the one pressed (nullptr if none), for the window to run.
  void TomarAtajos(const QList<QAction*>& acciones);
  QAction* OrdenPedida() const;

  // The line (zero-based) to go to, once the box is accepted.
  int Destino() const { return destino_; }

 protected:
  PreguntaIr(const char* nombre, const QString& titulo, QWidget* padre);

  // The field, holding `texto`, and its label, whose Alt+letter gives it the
  // keyboard; the window's commands are taken from this field.
  QLineEdit* Campo(QLabel*& etiqueta, const char* nombreEtiqueta, const QString& rotulo, const char* nombreCampo,
                   const QString& texto = QString());
  // The line that says what is wrong. Its place is kept from the start, so
  // the box does not grow under the user's eyes when it speaks.
  QLabel* Aviso();
  // The button that takes Enter and accepts (`acepta`), or the one that
  // cancels.
  QPushButton* Boton(const char* nombre, const QString& texto, bool acepta);
  // Both buttons in a row at the right, as the box's last row.
  static QHBoxLayout* FilaDeBotones(QPushButton* aceptar, QPushButton* cancelar);

  // Accepts the box, to go to line `destino` (zero-based).
  void Aceptar(int destino);

 private:
  QLineEdit* campo_ = nullptr;
  OrdenesDeVentana* ordenes_ = nullptr;
  int destino_ = -1;
};
