#pragma once
// The modal dialog that asks for the header's sixteen texts, fills in the
// date, term and university, checks the required fields and, on "Hecho",
// inserts the block at the top of the document. It releases itself when it
// closes.

#include "BloqueEncabezado.h"
#include "Cabecera.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TFCabecera : public QDialog {
  Q_OBJECT

 public:
  TFCabecera(Cabecera::DocumentoEditor& documento, Dialogos::Servicio& dialogos,
             const Cabecera::Entorno& entorno, QWidget* padre = nullptr);
  ~TFCabecera() override;

  // True when the edit holds any text (blanks count); otherwise shows the
  // required-field message naming the edit.
  bool ComprobarCampo(QLineEdit* campo);
  // The required fields in their fixed order, stopping at the first empty one.
  bool CamposCompletos();
  // The sixteen edits as 8-bit texts.
  Cabecera::DatosEncabezado Datos() const;

  QLabel* LAsignatura;
  QLineEdit* ASIGNATURA;
  QLabel* LCuatrimestre;
  QLineEdit* CUATRIMESTRE;
  QLabel* LTitulo;
  QLineEdit* TITULO;
  QLabel* LEjercicio;
  QLineEdit* EJERCICIO;
  QLabel* LUniversidad;
  QLineEdit* UNIVERSIDAD;
  QLabel* LAUTOR;
  QLineEdit* AUTOR;
  QLabel* LNP;
  QLineEdit* NP;
  QLabel* LGRUPO;
  QLineEdit* GRUPO;
  QLabel* AUTOR1;
  QLineEdit* autor_1;
  QLabel* NP2;
  QLineEdit* NP_1;
  QLabel* GRUPO1;
  QLineEdit* grupo_1;
  QLabel* AUTOR2;
  QLineEdit* autor_2;
  QLabel* NP1;
  QLineEdit* NP_2;
  QLabel* GRUPO2;
  QLineEdit* grupo_2;
  QLabel* LFecha;
  QLineEdit* FECHA;
  QLabel* LProfesor;
  QLineEdit* PROFESOR;
  QLabel* Label1;
  QPushButton* Hecho;
  QPushButton* Cancelar;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void HechoClick();
  void CancelarClick();

 private:
  void FormCreate();

  Cabecera::DocumentoEditor& documento_;
  Dialogos::Servicio& dialogos_;
  Cabecera::Entorno entorno_;
};

// The dialog while it is open; null otherwise.
extern TFCabecera* FCabecera;

namespace Cabecera {

// The month's characters of a short date text by its shape (two-digit day and
// month, one-digit both, one-digit day and two-digit month, two-digit day and
// one-digit month, all with '/'): the second number, whatever the locale's
// order. Empty when the text has none of these shapes.
QString TextoMes(const QString& fecha);

// The month text as a decimal number; nullopt when it is not one.
std::optional<int> LeerMes(const QString& texto);

// " Segundo" for March to June, empty for July to September, " Primero" for
// any other number.
QString CuatrimestrePorMes(int mes);

}  // namespace Cabecera
