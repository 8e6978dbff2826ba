#pragma once
// The program's message boxes and file dialogs, built with Qt. Captions and
// button texts are set here, so they read in Spanish whether or not Qt's own
// translation could be loaded.

#include <Dialogos.h>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <string_view>

class QFileDialog;
class QMessageBox;

class DialogosQt : public Dialogos::Servicio {
 public:
  // Boxes are centred over `padre`; without one, over the active window.
  explicit DialogosQt(QWidget* padre = nullptr);

  void PonerPadre(QWidget* padre);

  void Mensaje(Dialogos::Tipo tipo, std::u16string_view texto) override;
  Dialogos::Respuesta Pregunta(std::u16string_view texto) override;
  Dialogos::Respuesta PreguntaSiNo(std::u16string_view texto) override;
  bool Abrir(Dialogos::DialogoArchivo& dialogo) override;
  bool Guardar(Dialogos::DialogoArchivo& dialogo) override;

  // The caption of a box of that kind.
  static QString Titulo(Dialogos::Tipo tipo);

  // "desc|pattern|desc|pattern" as Qt's name filters ("desc (pattern)").
  // A pattern's ';' separated globs become Qt's blank separated ones, and
  // "*.*", which means every file where it comes from, becomes "*" so that
  // names without an extension are listed too.
  static QStringList FiltrosQt(std::u16string_view filtro);

  // The dialogs, set up but not shown, so tests can inspect them.
  static void Preparar(QMessageBox& caja, Dialogos::Tipo tipo, const QString& texto);
  static void PrepararPregunta(QMessageBox& caja, const QString& texto);
  static void PrepararPreguntaSiNo(QMessageBox& caja, const QString& texto);
  static void Preparar(QFileDialog& dialogo, const Dialogos::DialogoArchivo& datos, bool guardar);

 private:
  QWidget* Padre() const;
  bool Archivo(Dialogos::DialogoArchivo& dialogo, bool guardar);
  // Qt's file dialog keeps its history, last folder and column widths in
  // the user's configuration folder; the program stores nothing anywhere.
  static void NoGuardarAjustesDeQt();

  QPointer<QWidget> padre_;
};
