// The window's header command: it refuses a second header, otherwise the
// header dialog inserts its block at the top of the window's text.

#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"

#include <DialogosGuionizados.h>
#include <ModalPruebas.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

// Drives the header command of a real window through scripted dialogs. One test starts from text
// that already opens with a star comment and expects an error and no change; the other arms a
// callback that fills in and ends the modal dialog, triggers the command and then inspects the
// editor. Every case builds its own dialogs and window, so no state passes between cases.
class PruebaVentanaCabecera : public QObject {
  Q_OBJECT

 private slots:
  void rechazaSegundoEncabezado();
  void insertaArriba_data();
  void insertaArriba();
};

void PruebaVentanaCabecera::rechazaSegundoEncabezado() {
  for (const bool porBoton : {false, true}) {
    pruebas::DialogosGuionizados dialogos;
    TFrmZORVEN ventana(dialogos);
    ventana.editor->PonerTexto("   * ya hay uno\r\nNOP");
    // Clearing the flag after the text is set means the last check can only see a change made by
    // the command.
    ventana.SetModificado(false);
    porBoton ? ventana.botonEncabezado->click() : ventana.Insertaencabezado1->trigger();
    QCOMPARE(dialogos.Mensajes(),
             std::vector<std::string>{
                 "error|Ya se ha detectado encabezado al comienzo del documento. Elimínelo para continuar."});
    QCOMPARE(ventana.editor->TextoAnsi(), std::string("   * ya hay uno\r\nNOP"));
    QVERIFY(!ventana.GetModificado());
  }
}

void PruebaVentanaCabecera::insertaArriba_data() {
  QTest::addColumn<bool>("hecho");
  QTest::newRow("Hecho") << true;
  QTest::newRow("Cancelar") << false;
}

void PruebaVentanaCabecera::insertaArriba() {
  QFETCH(bool, hecho);
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana(dialogos);
  ventana.show();
  ventana.editor->PonerTexto("ETQ NOP");
  ventana.SetModificado(false);
  QString titulo;
  // The callback is armed before the trigger because the command does not return until the modal
  // dialog ends; titulo stays empty if no dialog opens, which fails the title check.
  pruebas::AlAbrirseModal([&](QWidget* w) {
    titulo = w->windowTitle();
    for (const char* campo : {"ASIGNATURA", "CUATRIMESTRE", "TITULO", "EJERCICIO", "UNIVERSIDAD", "FECHA",
                              "PROFESOR", "AUTOR"})
      if (auto* e = w->findChild<QLineEdit*>(campo); e && e->text().isEmpty()) e->setText(QStringLiteral("x"));
    auto* boton = w->findChild<QPushButton*>(hecho ? "Hecho" : "Cancelar");
    // Closing the dialog when the button is not found keeps the modal loop from hanging the run.
    if (boton)
      boton->click();
    else
      w->close();
  });
  ventana.Insertaencabezado1->trigger();
  QCOMPARE(titulo, QStringLiteral("Encabezado"));
  QVERIFY(dialogos.Mensajes().empty());
  if (hecho) {
    // ETQ NOP is one line, so a count above 2 means at least two lines were added.
    QVERIFY(ventana.editor->NumeroLineas() > 2);
    QCOMPARE(ventana.editor->Linea(0).substr(0, 1), std::string("*"));
    QCOMPARE(ventana.editor->Linea(ventana.editor->NumeroLineas() - 1), std::string("ETQ NOP"));
    QVERIFY(ventana.GetModificado());
  } else {
    QCOMPARE(ventana.editor->TextoAnsi(), std::string("ETQ NOP"));
    QVERIFY(!ventana.GetModificado());
  }
}

QTEST_MAIN(PruebaVentanaCabecera)
#include "test_ventana_cabecera.moc"
