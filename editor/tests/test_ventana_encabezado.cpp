// The window's header command: it refuses a second header, otherwise the
// header dialog inserts its block at the top of the window's text.

#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"

#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>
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

// Drives the real window with scripted dialogs and checks what its header command leaves in the
// text, the modified flag and the message list. Each case builds its own window and dialogs, so no
// state passes between them. Where the header dialog is expected, a callback is set up before the
// command is triggered; it fills the fields and presses a button while the dialog is open, and the
// checks run once the trigger has returned.
class PruebaVentanaEncabezado : public QObject {
  Q_OBJECT

 private slots:
  void rechazaSegundoEncabezado();
  void insertaArriba_data();
  void insertaArriba();
  void bloqueSobreviveATabularYGuardar();
};

void PruebaVentanaEncabezado::rechazaSegundoEncabezado() {
  // The tool button and the menu item must behave alike, so each gets a fresh window and an empty
  // message list.
  for (const bool porBoton : {false, true}) {
    pruebas::DialogosGuionizados dialogos;
    TFrmZORVEN ventana(dialogos);
    ventana.editor->PonerTexto("   * ya hay uno\r\nNOP");
    // Clears the flag after the text is set, so that the last check speaks of the command alone.
    ventana.SetModificado(false);
    porBoton ? ventana.botonEncabezado->click() : ventana.Insertaencabezado1->trigger();
    QCOMPARE(dialogos.Mensajes(),
             std::vector<std::string>{
                 "error|Ya se ha detectado encabezado al comienzo del documento. Elimínelo para continuar."});
    QCOMPARE(ventana.editor->TextoAnsi(), std::string("   * ya hay uno\r\nNOP"));
    QVERIFY(!ventana.GetModificado());
  }
}

void PruebaVentanaEncabezado::insertaArriba_data() {
  QTest::addColumn<bool>("hecho");
  QTest::newRow("Hecho") << true;
  QTest::newRow("Cancelar") << false;
}

void PruebaVentanaEncabezado::insertaArriba() {
  QFETCH(bool, hecho);
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana(dialogos);
  ventana.show();
  ventana.editor->PonerTexto("ETQ NOP");
  ventana.SetModificado(false);
  QString titulo;
  // Must come before the trigger, which returns only once the dialog is closed. The lambda holds
  // references to locals of this test.
  pruebas::AlAbrirseModal([&](QWidget* w) {
    titulo = w->windowTitle();
    // Fills only the fields that are still empty, keeping whatever the dialog has preset; a name
    // that finds no field is skipped.
    for (const char* campo : {"ASIGNATURA", "CUATRIMESTRE", "TITULO", "EJERCICIO", "UNIVERSIDAD", "FECHA",
                              "PROFESOR", "AUTOR"})
      if (auto* e = w->findChild<QLineEdit*>(campo); e && e->text().isEmpty()) e->setText(QStringLiteral("x"));
    // Without the button the dialog is closed anyway, since leaving it open would keep the trigger
    // from returning.
    auto* boton = w->findChild<QPushButton*>(hecho ? "Hecho" : "Cancelar");
    if (boton)
      boton->click();
    else
      w->close();
  });
  ventana.Insertaencabezado1->trigger();
  // Also proves that the dialog opened: otherwise the title would still be empty.
  QCOMPARE(titulo, QStringLiteral("Encabezado"));
  QVERIFY(dialogos.Mensajes().empty());
  if (hecho) {
    QVERIFY(ventana.editor->NumeroLineas() > 2);
    QCOMPARE(ventana.editor->Linea(0).substr(0, 1), std::string("*"));
    // The original single line must end up last, with at least two lines above it.
    QCOMPARE(ventana.editor->Linea(ventana.editor->NumeroLineas() - 1), std::string("ETQ NOP"));
    QVERIFY(ventana.GetModificado());
    // The whole block is one undo step; the document stays modified.
    ventana.Deshacer1->trigger();
    QCOMPARE(ventana.editor->TextoAnsi(), std::string("ETQ NOP"));
    QVERIFY(ventana.GetModificado());
  } else {
    QCOMPARE(ventana.editor->TextoAnsi(), std::string("ETQ NOP"));
    QVERIFY(!ventana.GetModificado());
  }
}

// On an empty document: the block and one empty line; tabulating the whole
// document leaves the block byte for byte; saving writes "TÍTULO:" with the
// Windows-1252 byte 0xCD; the block now refuses a second header.
void PruebaVentanaEncabezado::bloqueSobreviveATabularYGuardar() {
  pruebas::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "encabezado.asm";
  pruebas::DialogosGuionizados dialogos;
  // Queued in advance as the answer to the Save as dialog further down.
  dialogos.archivos.push_back(QString::fromStdString(ruta).toStdU16String());
  TFrmZORVEN ventana(dialogos);
  ventana.show();
  pruebas::AlAbrirseModal([&](QWidget* w) {
    const std::pair<const char*, const char*> campos[] = {
        {"ASIGNATURA", "Sistemas Digitales"}, {"TITULO", "Practica 3"}, {"EJERCICIO", "2"},
        {"AUTOR", "Alumno Uno"}, {"NP", "481"}, {"GRUPO", "A1"}, {"PROFESOR", "Docente"},
        {"CUATRIMESTRE", " Segundo"}, {"FECHA", "14/03/2024"}};
    for (const auto& [campo, valor] : campos)
      if (auto* e = w->findChild<QLineEdit*>(campo)) e->setText(QString::fromUtf8(valor));
    if (auto* boton = w->findChild<QPushButton*>("Hecho")) boton->click();
  });
  ventana.Insertaencabezado1->trigger();
  const int lineasBloque = ventana.editor->NumeroLineas() - 1;
  QCOMPARE(lineasBloque, 6);
  QCOMPARE(ventana.editor->Linea(lineasBloque), std::string());
  const std::string antes = ventana.editor->TextoAnsi();
  // The hex escape ends at the T, which is no hex digit, so exactly one byte 0xCD is searched for.
  QVERIFY(antes.find("* T\xCDTULO: Practica 3") != std::string::npos);

  ventana.tabular1->trigger();
  QCOMPARE(ventana.editor->TextoAnsi(), antes);

  ventana.Guardarcomo1->trigger();
  QVERIFY(!ventana.GetModificado());
  QCOMPARE(pruebas::LeerArchivo(ruta), antes);

  ventana.Insertaencabezado1->trigger();
  // The whole list is compared, so the insertion, the tabulation and the save must have raised no
  // message of their own.
  QCOMPARE(dialogos.Mensajes(),
           (std::vector<std::string>{"error|Ya se ha detectado encabezado al comienzo del documento. "
                                     "Elimínelo para continuar."}));
  QVERIFY(dialogos.inesperados.empty());
}

QTEST_MAIN(PruebaVentanaEncabezado)
#include "test_ventana_encabezado.moc"
