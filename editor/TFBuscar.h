#pragma once
// The search box: one window, not modal, titled "Buscar" or "Reemplazar",
// that stays beside the editor window while the user goes on typing. It only
// holds what to look for and how; the editor window runs the commands its
// buttons ask for. Its texts and check marks last for the run (the box is
// hidden, never destroyed, when it closes) and are stored nowhere.

#include <Busqueda.h>

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFBuscar : public QDialog {
  Q_OBJECT

 public:
  explicit TFBuscar(QWidget* padre);

  // Shows the box (the replace field and buttons only with `reemplazar`),
  // brings it up and gives the keyboard to "Buscar:". A non-empty `texto`
  // replaces what the field held; the field's text is selected.
  void Mostrar(bool reemplazar, const QString& texto);

  QString Patron() const;
  QString Reemplazo() const;
  Busqueda::Opciones Opciones() const;

  QLabel* etiquetaBuscar = nullptr;
  QLineEdit* textoBuscar = nullptr;
  QLabel* etiquetaReemplazar = nullptr;
  QLineEdit* textoReemplazar = nullptr;
  QCheckBox* distinguirMayusculas = nullptr;
  QCheckBox* palabrasCompletas = nullptr;
  QPushButton* botonSiguiente = nullptr;
  QPushButton* botonAnterior = nullptr;
  QPushButton* botonReemplazar = nullptr;
  QPushButton* botonReemplazarTodo = nullptr;
  QPushButton* botonCerrar = nullptr;

 signals:
  void siguientePedido();
  void anteriorPedido();
  void reemplazarPedido();
  void reemplazarTodoPedido();
};
