#pragma once
// The search box: one window, not modal, titled "Buscar" or "Reemplazar",
// that stays beside the editor window while the user goes on typing. It only
// holds what to look for and how; the editor window runs the commands its
// buttons ask for, and every command of the window's menus works from it as
// from the window itself. Its texts, the texts of this run's searches (a
// drop-down list on each field) and its check marks last for the run (the
// box is hidden, never destroyed, when it closes) and are stored nowhere.

#include <Buscador.h>
#include <Busqueda.h>

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFBuscar : public QDialog {
  Q_OBJECT

 public:
  explicit TFBuscar(QWidget* padre);

  // How many texts each field's list remembers.
  static constexpr int kRecordados = 20;

  // Shows the box (the replace field, "Solo en la selección" and the replace
  // buttons only with `reemplazar`), brings it up and gives the keyboard to
  // "Buscar:". A non-empty `texto` replaces what the field held; the field's
  // text is selected.
  void Mostrar(bool reemplazar, const QString& texto);

  QString Patron() const;
  QString Reemplazo() const;
  Busqueda::Opciones Opciones() const;
  bool EsExpresion() const;
  bool SoloSeleccion() const;
  // What the box asks for now, read once each time its text or one of the
  // marks that shape it changes (a keystroke, F3 and every match shown use
  // the same one); for an expression that does not compile, one that finds
  // nothing (and the box says why under the fields).
  const Busqueda::Buscador& Criterio() const { return criterio_; }

  // Puts the text to look for, and with `conReemplazo` the replacement, first
  // in their lists (a command is about to use them): most recent first, each
  // text once, at most kRecordados.
  void Recordar(bool conReemplazo);
  QStringList Recordados(bool reemplazo) const;

  QLabel* etiquetaBuscar = nullptr;
  QComboBox* listaBuscar = nullptr;
  QLineEdit* textoBuscar = nullptr;  // the line of listaBuscar
  QLabel* etiquetaReemplazar = nullptr;
  QComboBox* listaReemplazar = nullptr;
  QLineEdit* textoReemplazar = nullptr;
  QCheckBox* distinguirMayusculas = nullptr;
  QCheckBox* palabrasCompletas = nullptr;
  QCheckBox* expresionRegular = nullptr;
  QCheckBox* soloSeleccion = nullptr;
  // Why the expression finds nothing; empty otherwise.
  QLabel* aviso = nullptr;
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
  // The text to look for or one of the check marks changed.
  void criterioCambiado();

 private:
  // Reads the criterion from the fields again, shows its error under them
  // and tells the window.
  void LeerCriterio();

  Busqueda::Buscador criterio_;
  // While Recordar rearranges the lists.
  bool recolocando_ = false;
};
