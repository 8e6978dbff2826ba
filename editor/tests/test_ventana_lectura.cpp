// The window's reading aids: "Números de línea" and "Colores" in "Ver", on at
// every start, switched by their check items; a save gives the file's bytes
// whatever they show, and a click on the numbers puts the caret at the start
// of the line, the status panel following.

#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"
#include "texto/MargenLineas.h"

#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTextBlock>

#include <string>

namespace {

// Shows that line numbers and colours are display only. The tests switch them through their
// actions and check the editor's layout, the bytes written by a save, and the caret after clicks
// on the margin. They share a fixture that joins scripted dialogs, a window and a temporary
// folder, and a fixed source text that is compared byte for byte; this helper turns a path into
// the UTF-16 form the dialog script takes.
std::u16string W(const std::string& utf8) { return QString::fromStdString(utf8).toStdU16String(); }

// dialogos comes before ventana because the window is built from it; members are destroyed in
// reverse order, so the dialogs also outlive the window.
struct Banco {
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana{dialogos};
  pruebas::CarpetaTemporal carpeta;
  QString Panel() { return ventana.StatusBar1Panels[0]->text(); }
};

// A 68000 source with every kind of piece, CR LF, tabs and 8-bit bytes.
const std::string kFuente =
    "*****************\r\n"
    "* Pr\xE1" "ctica 1 \x80\r\n"
    "*****************\r\n"
    "SUMA\tMACRO\r\n"
    "\tADD.L\t\\1,\\2\r\n"
    "\tENDM\r\n"
    "TAM\tEQU\t$10\r\n"
    "INICIO\tMOVE.L\t#TAM,D0\t; cuenta\r\n"
    "BUCLE\tSUMA\tD0,D1\r\n"
    "\tMOVEE\tD0,D1\r\n"
    "\tDBRA\tD0,BUCLE\r\n"
    "MSG\tDC.B\t'Hola, a\xF1o',0\r\n"
    "\tEND\tINICIO";

}  // namespace

class PruebaVentanaLectura : public QObject {
  Q_OBJECT

 private slots:
  void itemsDeVer();
  void guardadoIgualConYSinAyudas_data();
  void guardadoIgualConYSinAyudas();
  void clicEnLosNumeros();
};

void PruebaVentanaLectura::itemsDeVer() {
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  EditorTexto* e = b.ventana.editor;
  QVERIFY(!e->Margen()->isHidden());
  // The viewport's x is its offset inside the editor, so it drops when the margin gives up its
  // space and must return to this exact value at the end.
  const int conMargen = e->viewport()->x();
  b.ventana.NumerosLinea1->trigger();
  QVERIFY(!b.ventana.NumerosLinea1->isChecked());
  QVERIFY(!e->NumerosLineaVisibles());
  QVERIFY(e->viewport()->x() < conMargen);
  QVERIFY(e->ColoresVisibles());
  b.ventana.Colores1->trigger();
  QVERIFY(!b.ventana.Colores1->isChecked());
  QVERIFY(!e->ColoresVisibles());
  QVERIFY(!e->NumerosLineaVisibles());
  b.ventana.NumerosLinea1->trigger();
  b.ventana.Colores1->trigger();
  QVERIFY(e->NumerosLineaVisibles());
  QVERIFY(e->ColoresVisibles());
  QCOMPARE(e->viewport()->x(), conMargen);
  // Switching them is no change of the document.
  QVERIFY(!b.ventana.GetModificado());
  QVERIFY(b.dialogos.sucesos.empty());
}

void PruebaVentanaLectura::guardadoIgualConYSinAyudas_data() {
  QTest::addColumn<bool>("numeros");
  QTest::addColumn<bool>("colores");
  QTest::newRow("con numeros y colores") << true << true;
  QTest::newRow("sin numeros") << false << true;
  QTest::newRow("sin colores") << true << false;
  QTest::newRow("sin ninguno") << false << false;
}

void PruebaVentanaLectura::guardadoIgualConYSinAyudas() {
  QFETCH(bool, numeros);
  QFETCH(bool, colores);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  const std::string ruta = b.carpeta / "practica.asm";
  pruebas::EscribirArchivo(ruta, kFuente);
  // One path is queued for the open command; both saves below go through Guardar1 with no further
  // path queued and must write to this same file.
  b.dialogos.archivos.push_back(W(ruta));
  b.ventana.Abrir1->trigger();
  if (!numeros) b.ventana.NumerosLinea1->trigger();
  if (!colores) b.ventana.Colores1->trigger();
  // Repainting at once draws the chosen display state before the save instead of leaving it
  // pending in the event loop.
  b.ventana.editor->viewport()->repaint();
  QVERIFY(!b.ventana.GetModificado());
  // The flag is set by hand, since the text was not edited, so that its clearing below shows the
  // save went through.
  b.ventana.SetModificado(true);
  b.ventana.Guardar1->trigger();
  QVERIFY(!b.ventana.GetModificado());
  QCOMPARE(pruebas::LeerArchivo(ruta), kFuente);
  // Switched back after the save, the next save writes the same bytes.
  if (!numeros) b.ventana.NumerosLinea1->trigger();
  if (!colores) b.ventana.Colores1->trigger();
  b.ventana.editor->viewport()->repaint();
  b.ventana.SetModificado(true);
  b.ventana.Guardar1->trigger();
  QCOMPARE(pruebas::LeerArchivo(ruta), kFuente);
  QVERIFY(b.dialogos.inesperados.empty());
}

void PruebaVentanaLectura::clicEnLosNumeros() {
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  b.ventana.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&b.ventana));
  EditorTexto* e = b.ventana.editor;
  e->PonerTexto(kFuente);
  QTextCursor c(e->document()->findBlockByNumber(7));
  c.setPosition(c.position() + 3);
  e->setTextCursor(c);
  // A click in the text shows the caret's place.
  const QRect linea = e->cursorRect();
  QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, linea.center());
  QCOMPARE(b.Panel(), QStringLiteral("( 8 : 4 )"));
  // A click on a number puts the caret at the start of its line, and the
  // panel follows, as for a click in the text.
  QWidget* margen = e->Margen();
  QTest::mouseClick(margen, Qt::LeftButton, Qt::NoModifier, QPoint(margen->width() / 2, linea.center().y()));
  QCOMPARE(e->textCursor().position(), e->document()->findBlockByNumber(7).position());
  QCOMPARE(b.Panel(), QStringLiteral("( 8 : 1 )"));
  QTest::mouseClick(margen, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
  QCOMPARE(e->textCursor().position(), 0);
  QCOMPARE(b.Panel(), QStringLiteral("( 1 : 1 )"));
  QVERIFY(!e->textCursor().hasSelection());
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e));
}

QTEST_MAIN(PruebaVentanaLectura)
#include "test_ventana_lectura.moc"
