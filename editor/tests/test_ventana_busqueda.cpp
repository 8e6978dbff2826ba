// The window's search commands: the search box and what it starts with, the
// status bar's texts, replacing with the modified flag and undo, going to a
// line with its question, and that none of them changes a byte that a save
// writes when it changes no text.

#include "TFBuscar.h"
#include "TFIrALinea.h"
#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"
#include "tests/AyudasVentana.h"
#include "texto/tests/AyudasTexto.h"

#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>
#include <ModalPruebas.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <string>

namespace {

// Goes through QString to turn a UTF-8 path into UTF-16, the form in which the open dialog's
// queue, dialogos.archivos, is filled below.
std::u16string W(const std::string& utf8) { return QString::fromStdString(utf8).toStdU16String(); }
using pruebas::Q;
using pruebas::S;

// What status bar panel 1 shows when no search message and no mark's message holds it. The tests
// compare it whole, so it has to change together with the text the window shows.
const QString kVersion = QStringLiteral("ZORVEN v 0.4.1");

// The bench that the window tests build afresh, so no text, box setting or modified flag passes
// from one to the next. The order of the members matters: the window takes a reference to
// dialogos, which must be built before it and outlive it, and C++ destroys members in reverse
// order. Lines and columns passed in are zero-based, while the panel and selection strings read
// back are one-based.
struct Banco {
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana{dialogos};
  pruebas::CarpetaTemporal carpeta;

  Banco() {
    // Shown and activated at once because several tests ask QApplication for the focus widget,
    // which is null while no window of the program is active.
    ventana.show();
    ventana.activateWindow();
  }
  EditorTexto* editor() { return ventana.editor; }
  // Panel 0 holds the caret's position and panel 1 the version or the message in its place. The
  // index is not checked.
  QString Panel(int i) { return ventana.StatusBar1Panels[static_cast<size_t>(i)]->text(); }
  // Loads the bytes as a fresh document. The flag is cleared after the load and before the command
  // under test, so a later GetModificado() tells only what that command did.
  void Texto(const std::string& bytes, int linea = 0, int columna = 0) {
    ventana.editor->PonerTexto(bytes);
    ventana.SetModificado(false);
    Caret(linea, columna);
  }
  // Takes zero-based numbers: Caret(1, 2) is what panel 0 shows as "( 2 : 3 )".
  void Caret(int linea, int columna) { pruebas::PonerCaret(*ventana.editor, linea, columna); }
  // The search box, opened with the find command and these settings.
  TFBuscar& Caja(const QString& patron, bool distinguir = false, bool palabras = false,
                 const QString& por = QString()) {
    // The command has to run first: it brings the box into being, and it may put the selection or
    // the word under the caret into the search field, which would overwrite a pattern set earlier.
    // It also leaves the box in its find form, so tests that need the replace fields on view
    // trigger Reemplazar1 afterwards.
    ventana.BuscarTexto1->trigger();
    TFBuscar& caja = *ventana.FBuscar;
    caja.textoBuscar->setText(patron);
    caja.textoReemplazar->setText(por);
    caja.distinguirMayusculas->setChecked(distinguir);
    caja.palabrasCompletas->setChecked(palabras);
    return caja;
  }
  QString Seleccion() { return pruebas::Seleccion(*ventana.editor); }
};

}  // namespace

// Qt Test runs each private slot as a test, in the order declared. A slot whose name ends in _data
// is not a test itself: it fills the table of rows for the slot of the same name, which then runs
// once per row.
class PruebaVentanaBusqueda : public QObject {
  Q_OBJECT

 private slots:
  void caja_data();
  void caja();
  void cajaEmpiezaConLaSeleccionOLaPalabra_data();
  void cajaEmpiezaConLaSeleccionOLaPalabra();
  void cajaGuardaSusTextosYSeCierraConEsc();
  void enterEnLaCajaEsSiguiente();
  void f3SinTextoAbreLaCaja();
  void laCajaNoTapaLoEncontrado();
  void reemplazarEnsanchaLaCajaHaciaLaIzquierda();

  void buscar_data();
  void buscar();
  void avisoSeVaAlCambiarElTexto();
  void panelConLaMarcaDelCaret();

  void reemplazarTodo_data();
  void reemplazarTodo();
  void reemplazarDesdeLaCaja();

  void irALinea_data();
  void irALinea();

  void irAProblema_data();
  void irAProblema();
  void leerNumero_data();
  void leerNumero();

  void guardarTrasCadaOrdenDaLosMismosBytes();
};

// The "orden" column holds the object name of a QAction, which the test looks up with findChild,
// so renaming an action in the window means changing the rows here as well.
void PruebaVentanaBusqueda::caja_data() {
  QTest::addColumn<QString>("orden");
  QTest::addColumn<QString>("titulo");
  QTest::addColumn<bool>("conReemplazo");
  QTest::newRow("buscar") << "BuscarTexto1" << "Buscar" << false;
  QTest::newRow("reemplazar") << "Reemplazar1" << "Reemplazar" << true;
}

// One box serves both commands. The rows differ in the title and in whether the replace fields,
// their buttons and the selection-only check box are on view.
void PruebaVentanaBusqueda::caja() {
  QFETCH(QString, orden);
  QFETCH(QString, titulo);
  QFETCH(bool, conReemplazo);
  Banco b;
  b.Texto("MOVE D0,D1");
  b.ventana.findChild<QAction*>(orden)->trigger();
  TFBuscar* caja = b.ventana.FBuscar;
  QVERIFY(caja);
  QVERIFY(caja->isVisible());
  // Not modal, so that the text can still be edited and the window's commands used while the box
  // is open.
  QVERIFY(!caja->isModal());
  QCOMPARE(caja->windowTitle(), titulo);
  QCOMPARE(caja->etiquetaBuscar->text(), QStringLiteral("B&uscar:"));
  QCOMPARE(caja->etiquetaReemplazar->text(), QStringLiteral("Reemplazar &por:"));
  QCOMPARE(caja->distinguirMayusculas->text(), QStringLiteral("&Distinguir mayúsculas y minúsculas"));
  QCOMPARE(caja->palabrasCompletas->text(), QStringLiteral("Solo pa&labras completas"));
  QCOMPARE(caja->expresionRegular->text(), QStringLiteral("E&xpresión regular"));
  QCOMPARE(caja->soloSeleccion->text(), QStringLiteral("Solo e&n la selección"));
  QCOMPARE(caja->soloSeleccion->isVisible(), conReemplazo);
  QVERIFY(!caja->distinguirMayusculas->isChecked());
  QVERIFY(!caja->palabrasCompletas->isChecked());
  QVERIFY(!caja->expresionRegular->isChecked());
  QVERIFY(!caja->soloSeleccion->isChecked());
  QStringList botones;
  // Gathers text and visibility into one list, so a single comparison checks captions, order and
  // hidden buttons together. In the find form the third entry reads "Reempla&zar (oculto)".
  for (QPushButton* p : {caja->botonSiguiente, caja->botonAnterior, caja->botonReemplazar, caja->botonReemplazarTodo,
                         caja->botonCerrar})
    botones << p->text() + (p->isVisible() ? "" : " (oculto)");
  const QString oculto = conReemplazo ? "" : " (oculto)";
  QCOMPARE(botones, (QStringList{"&Siguiente", "Anter&ior", "Reempla&zar" + oculto, "Reemplazar tod&o" + oculto,
                                 "Ce&rrar"}));
  QCOMPARE(caja->textoReemplazar->isVisible(), conReemplazo);
  QCOMPARE(caja->etiquetaReemplazar->isVisible(), conReemplazo);
  // Being the default button is what lets Enter in the search field act as "Siguiente";
  // enterEnLaCajaEsSiguiente depends on it.
  QVERIFY(caja->botonSiguiente->isDefault());
  // The word under the caret, selected, ready to be typed over.
  QCOMPARE(caja->textoBuscar->text(), QStringLiteral("MOVE"));
  QCOMPARE(caja->textoBuscar->selectedText(), QStringLiteral("MOVE"));
  // Retried because the focus arrives through the event loop after the box is shown. It is the
  // combo listaBuscar that is expected to hold it, not the field textoBuscar to which the tests
  // send their keys.
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(caja->listaBuscar));
  // Opening the box changes nothing.
  QVERIFY(!b.ventana.GetModificado());
  QVERIFY(b.dialogos.sucesos.empty());
}

// "desde" and "hasta" are positions in the document, where the line break counts as one although
// the text has two bytes for it. The first line has 19 characters, so the second starts at 20 and
// its "RTS" at 22.
void PruebaVentanaBusqueda::cajaEmpiezaConLaSeleccionOLaPalabra_data() {
  QTest::addColumn<int>("desde");
  QTest::addColumn<int>("hasta");
  QTest::addColumn<QString>("previo");
  QTest::addColumn<QString>("esperado");
  // "LOOP  MOVE.L  D0,D1\r\n  RTS"
  QTest::newRow("palabra bajo el caret") << 15 << 15 << "" << "D0";
  QTest::newRow("seleccion en la linea") << 6 << 12 << "" << "MOVE.L";
  // Position 13 lies between the two blanks before D0, so there is no word to offer and the box
  // keeps what it had.
  QTest::newRow("sin palabra se queda lo anterior") << 13 << 13 << "ANTES" << "ANTES";
  QTest::newRow("seleccion de dos lineas da la palabra") << 14 << 24 << "" << "RTS";
}

void PruebaVentanaBusqueda::cajaEmpiezaConLaSeleccionOLaPalabra() {
  QFETCH(int, desde);
  QFETCH(int, hasta);
  QFETCH(QString, previo);
  QFETCH(QString, esperado);
  Banco b;
  b.Texto("LOOP  MOVE.L  D0,D1\r\n  RTS");
  // The earlier text is put in before the caret is placed, so that the second opening is the one
  // that decides whether to keep it.
  if (!previo.isEmpty()) b.Caja(previo);
  QTextCursor c(b.editor()->document());
  c.setPosition(desde);
  // KeepAnchor makes "hasta" the caret's end of the selection. From 14 to 24 the caret stands
  // inside RTS, which is why that row expects the word there and not the D0 where the selection
  // began.
  c.setPosition(hasta, QTextCursor::KeepAnchor);
  b.editor()->setTextCursor(c);
  b.ventana.BuscarTexto1->trigger();
  QCOMPARE(b.ventana.FBuscar->textoBuscar->text(), esperado);
  QCOMPARE(b.ventana.FBuscar->textoBuscar->selectedText(), esperado);
}

void PruebaVentanaBusqueda::cajaGuardaSusTextosYSeCierraConEsc() {
  Banco b;
  // Only blanks, so that reopening the box finds no word under the caret to put in place of "D0".
  b.Texto("   ");
  TFBuscar& caja = b.Caja(QStringLiteral("D0"), true, true, QStringLiteral("D7"));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(caja.listaBuscar));
  QTest::keyClick(caja.textoBuscar, Qt::Key_Escape);
  QVERIFY(!caja.isVisible());
  // The keyboard is back in the text: F3 works at once.
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.editor()));
  b.ventana.Reemplazar1->trigger();
  // The same object must come back: the fields and check boxes keep their values because the box
  // is hidden, not destroyed, and the reference taken above stays valid for the same reason.
  QCOMPARE(b.ventana.FBuscar, &caja);
  QVERIFY(caja.isVisible());
  QCOMPARE(caja.textoBuscar->text(), QStringLiteral("D0"));
  QCOMPARE(caja.textoReemplazar->text(), QStringLiteral("D7"));
  QVERIFY(caja.distinguirMayusculas->isChecked());
  QVERIFY(caja.palabrasCompletas->isChecked());
  caja.botonCerrar->click();
  QVERIFY(!caja.isVisible());
}

// Follows the selection through three matches, at 1:1, 1:4 and 2:1, to tell which way each key
// went. The pattern is in lower case and the text in capitals, so the match also relies on the
// case box being unchecked.
void PruebaVentanaBusqueda::enterEnLaCajaEsSiguiente() {
  Banco b;
  b.Texto("D0 D0\r\nD0");
  TFBuscar& caja = b.Caja(QStringLiteral("d0"));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(caja.listaBuscar));
  // The caret is at the very start of the text, so this also shows that a match beginning at the
  // caret counts as the next one.
  QTest::keyClick(caja.textoBuscar, Qt::Key_Return);
  QCOMPARE(b.Seleccion(), QStringLiteral("1:1+2"));
  QTest::keyClick(caja.textoBuscar, Qt::Key_Enter);
  QCOMPARE(b.Seleccion(), QStringLiteral("1:4+2"));
  // F3 and Mayús+F3 work from the box too.
  QTest::keyClick(caja.textoBuscar, Qt::Key_F3);
  QCOMPARE(b.Seleccion(), QStringLiteral("2:1+2"));
  QTest::keyClick(caja.textoBuscar, Qt::Key_F3, Qt::ShiftModifier);
  QCOMPARE(b.Seleccion(), QStringLiteral("1:4+2"));
  // Enter on another button of the box is still "Siguiente".
  caja.palabrasCompletas->setFocus();
  QTest::keyClick(caja.palabrasCompletas, Qt::Key_Return);
  QCOMPARE(b.Seleccion(), QStringLiteral("2:1+2"));
  QVERIFY(caja.isVisible());
  // The Enter keys must stay in the box: had one reached the editor, it would have replaced the
  // selected match with a line break.
  QCOMPARE(b.editor()->TextoAnsi(), std::string("D0 D0\r\nD0"));
}

void PruebaVentanaBusqueda::f3SinTextoAbreLaCaja() {
  Banco b;
  // The caret is at column 0, before the blanks, so there is no word to search for and the command
  // has to ask.
  b.Texto("  NOP");
  b.ventana.Buscarsiguiente1->trigger();
  QVERIFY(b.ventana.FBuscar);
  QVERIFY(b.ventana.FBuscar->isVisible());
  QCOMPARE(b.ventana.FBuscar->windowTitle(), QStringLiteral("Buscar"));
  // With nothing to look for yet, opening the box must not count as a failed search and leave its
  // message here.
  QCOMPARE(b.Panel(1), kVersion);
}

// A match found under the box: the box moves away from it.
void PruebaVentanaBusqueda::laCajaNoTapaLoEncontrado() {
  Banco b;
  std::string texto;
  // Twelve lines above and fifty blanks to the left place the match at 13:51, well inside the text
  // area, where a box can be laid over it.
  for (int i = 0; i < 12; ++i) texto += "        NOP\r\n";
  texto += "                                                  ETQ RTS";
  b.Texto(texto);
  TFBuscar& caja = b.Caja(QStringLiteral("etq"));
  // The box's frame geometry can be relied on only once the window system has shown it.
  QVERIFY(QTest::qWaitForWindowExposed(&caja));
  b.ventana.Buscarsiguiente1->trigger();
  QCOMPARE(b.Seleccion(), QStringLiteral("13:51+3"));
  // Put the box right over the match, and look for it again.
  const QRect r = b.editor()->cursorRect();
  const QPoint sobre = b.editor()->viewport()->mapToGlobal(r.topLeft());
  // Centres the box on the caret's screen point, so that the point is well within the frame
  // whatever the box's size.
  caja.move(sobre.x() - caja.width() / 2, sobre.y() - caja.height() / 2);
  // Moves are carried out by the window system in its own time, hence the retries here and after
  // the search. Without this wait the last check could pass because the box had not yet arrived.
  QTRY_VERIFY(caja.frameGeometry().contains(sobre));
  // There is a single match, already selected, so the search goes round the end and lands on it
  // again. The box must move even though the selection ends up where it was.
  b.ventana.Buscarsiguiente1->trigger();
  QCOMPARE(b.Panel(1), QString::fromUtf8("Búsqueda desde el principio (1 coincidencia)"));
  QTRY_VERIFY(!caja.frameGeometry().contains(sobre));
  // Still over the text.
  const QRect vista(b.editor()->viewport()->mapToGlobal(QPoint(0, 0)), b.editor()->viewport()->size());
  // Moving right off the text would also uncover the match, so this asks that the box still
  // overlap the editor.
  QVERIFY(vista.intersects(caja.frameGeometry()));
}

// Opening Reemplazar after Buscar widens the box by its replace fields: its
// right edge stays where it was, inside the window.
void PruebaVentanaBusqueda::reemplazarEnsanchaLaCajaHaciaLaIzquierda() {
  Banco b;
  b.Texto("\tNOP");
  b.ventana.BuscarTexto1->trigger();
  TFBuscar* caja = b.ventana.FBuscar;
  QVERIFY(caja != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(caja));
  // The frame, not the client area, is measured, since the edges that have to stay put are those
  // seen on screen.
  const QRect antes = caja->frameGeometry();
  b.ventana.Reemplazar1->trigger();
  // Lets pending layout and resize events run, so the second measurement sees the box at its new
  // width.
  QCoreApplication::processEvents();
  const QRect despues = caja->frameGeometry();
  QVERIFY2(despues.width() > antes.width(), "la caja no se ensanchó con los campos de reemplazar");
  // With the right edge fixed, the whole growth goes to the left: a box 80 pixels wider must start
  // 80 pixels further left.
  QCOMPARE(despues.right(), antes.right());
  QCOMPARE(despues.top(), antes.top());
  QVERIFY(b.ventana.frameGeometry().contains(despues.topRight()));
}

// "linea" and "columna" are the zero-based start of the search; "posicion" and "seleccion" are
// one-based. In the rows with a match both name its first character, so panel 0 shows where the
// match starts, not where it ends.
void PruebaVentanaBusqueda::buscar_data() {
  QTest::addColumn<QByteArray>("texto");
  QTest::addColumn<int>("linea");
  QTest::addColumn<int>("columna");
  QTest::addColumn<QString>("patron");
  QTest::addColumn<bool>("distinguir");
  QTest::addColumn<bool>("palabras");
  QTest::addColumn<QString>("orden");
  QTest::addColumn<QString>("aviso");
  QTest::addColumn<QString>("posicion");
  QTest::addColumn<QString>("seleccion");

  // Without regard to case, "d0" is at 1:17, 2:12 and 2:20, hence the three matches counted below.
  // LOOP is at 2:1 and 3:7, and MOVE only at 1:7.
  const QByteArray t("START MOVE.L #1,D0\r\nLOOP ADD.L D0,D1 ; d0\r\n  BRA LOOP");
  // After a search the status bar counts the matches of the whole text.
  QTest::newRow("siguiente") << t << 0 << 0 << "d0" << false << false << "Buscarsiguiente1" << "3 coincidencias" << "( 1 : 17 )"
                             << "1:17+2";
  QTest::newRow("distinguiendo") << t << 1 << 0 << "d0" << true << false << "Buscarsiguiente1" << "1 coincidencia" << "( 2 : 20 )"
                                 << "2:20+2";
  QTest::newRow("palabra completa") << t << 0 << 0 << "LOOP" << false << true << "Buscarsiguiente1" << "2 coincidencias"
                                    << "( 2 : 1 )" << "2:1+4";
  QTest::newRow("vuelta al principio") << t << 2 << 3 << "move" << false << false << "Buscarsiguiente1"
                                       << "Búsqueda desde el principio (1 coincidencia)" << "( 1 : 7 )" << "1:7+4";
  QTest::newRow("anterior") << t << 2 << 0 << "d0" << false << false << "Buscaranterior1" << "3 coincidencias" << "( 2 : 20 )"
                            << "2:20+2";
  // Nothing lies before 1:1, so the search goes on from the end and finds the last LOOP, at 3:7.
  // The message names the end it restarted from as well as the count.
  QTest::newRow("anterior da la vuelta") << t << 0 << 0 << "loop" << false << false << "Buscaranterior1"
                                         << "Búsqueda desde el final (2 coincidencias)" << "( 3 : 7 )" << "3:7+4";
  // A failed search leaves the caret where it was, with nothing selected; the next row asks the
  // same of the backward search.
  QTest::newRow("no se encuentra") << t << 1 << 2 << "RTS" << false << false << "Buscarsiguiente1"
                                   << "No se encuentra \"RTS\"" << "( 2 : 3 )" << "2:3+0";
  QTest::newRow("no se encuentra hacia atras") << t << 1 << 2 << "RTS" << false << false << "Buscaranterior1"
                                               << "No se encuentra \"RTS\"" << "( 2 : 3 )" << "2:3+0";
  // Ω has no 8-bit form. Were the pattern turned into bytes with "?" in its place, it would
  // wrongly match the "CAF?" at 1:1, so the row expects no match and the Ω intact in the message.
  QTest::newRow("sin forma de 8 bits") << QByteArray("CAF? CAF\xC9") << 0 << 0 << QString::fromUtf8("CAFΩ") << false
                                       << false << "Buscarsiguiente1" << QString::fromUtf8("No se encuentra \"CAFΩ\"")
                                       << "( 1 : 1 )" << "1:1+0";
  // Case is ignored for accented letters too: É in the pattern matches the é stored as one byte,
  // 0xE9. The "CAF?" in front must not match.
  QTest::newRow("acento sin distinguir") << QByteArray("CAF? caf\xE9") << 0 << 0 << QString::fromUtf8("CAFÉ") << false
                                         << false << "Buscarsiguiente1" << "1 coincidencia" << "( 1 : 6 )" << "1:6+4";
}

void PruebaVentanaBusqueda::buscar() {
  QFETCH(QByteArray, texto);
  QFETCH(int, linea);
  QFETCH(int, columna);
  QFETCH(QString, patron);
  QFETCH(bool, distinguir);
  QFETCH(bool, palabras);
  QFETCH(QString, orden);
  QFETCH(QString, aviso);
  QFETCH(QString, posicion);
  QFETCH(QString, seleccion);
  Banco b;
  // Without marks, the version's panel is the search's alone (its lines are
  // no 68000; the marks' messages there are tested apart).
  b.ventana.Colores1->trigger();
  // Loading resets the caret to the start; the row's own position is set after the box is filled,
  // just before the command runs.
  b.Texto(S(texto));
  b.Caja(patron, distinguir, palabras);
  b.Caret(linea, columna);
  b.ventana.findChild<QAction*>(orden)->trigger();
  QCOMPARE(b.Panel(1), aviso);
  QCOMPARE(b.Panel(0), posicion);
  QCOMPARE(b.Seleccion(), seleccion);
  // No box: it would take the keyboard away in the middle of typing.
  QVERIFY(b.dialogos.sucesos.empty());
  QVERIFY(!b.ventana.GetModificado());
  QCOMPARE(Q(b.editor()->TextoAnsi()), texto);
}

// F8 and Mayús+F8: the caret to the next or previous mark, round the end,
// with its message in the version's panel.
void PruebaVentanaBusqueda::irAProblema_data() {
  QTest::addColumn<QByteArray>("texto");
  QTest::addColumn<int>("linea");
  QTest::addColumn<int>("columna");
  QTest::addColumn<bool>("colores");
  QTest::addColumn<QString>("orden");
  QTest::addColumn<QString>("aviso");
  QTest::addColumn<QString>("posicion");
  QTest::addColumn<QString>("seleccion");

  const QByteArray t("\tMOVEQ\t#200,D0\r\n\tNOP\r\n\tADDQ\t#9,D1\t; suma\r\n\tRTS");
  // The value suggested is the same byte read as signed: 200 - 256 = -56, which fits the range
  // from -128 to 127.
  const QString moveq = QString::fromUtf8("«#200»: MOVEQ va de -128 a 127; para este valor escriba #-56.");
  const QString addq = QString::fromUtf8("«#9»: ADDQ va de 1 a 8; para otro valor use ADD o ADDI.");
  QTest::newRow("siguiente") << t << 0 << 0 << true << "Siguienteproblema1" << moveq << "( 1 : 8 )" << "1:8+4";
  // The caret stands exactly at the start of "#200". The mark it is on does not count as the next
  // one, or F8 would never move on.
  QTest::newRow("pasa el elegido") << t << 0 << 7 << true << "Siguienteproblema1" << addq << "( 3 : 7 )"
                                   << "3:7+2";
  QTest::newRow("vuelta al principio") << t << 2 << 6 << true << "Siguienteproblema1"
                                       << QString::fromUtf8("Búsqueda desde el principio: ") + moveq << "( 1 : 8 )"
                                       << "1:8+4";
  QTest::newRow("anterior") << t << 3 << 0 << true << "Problemaanterior1" << addq << "( 3 : 7 )" << "3:7+2";
  // Going back from inside "#200" stops at the start of that same mark, since the mark begins
  // before the caret.
  QTest::newRow("anterior en la misma linea") << t << 0 << 9 << true << "Problemaanterior1" << moveq
                                              << "( 1 : 8 )" << "1:8+4";
  QTest::newRow("anterior da la vuelta") << t << 0 << 0 << true << "Problemaanterior1"
                                         << QString::fromUtf8("Búsqueda desde el final: ") + addq << "( 3 : 7 )"
                                         << "3:7+2";
  // With a single mark and the caret on its start, going round comes back to the same mark, and
  // the message still says that it went round.
  QTest::newRow("solo uno") << QByteArray("\tNOP\r\n\tTRAP\t#16") << 1 << 6 << true << "Siguienteproblema1"
                            << QString::fromUtf8("Búsqueda desde el principio: «#16»: TRAP va de #0 a #15.")
                            << "( 2 : 7 )" << "2:7+3";
  QTest::newRow("sin problemas") << QByteArray("\tNOP\r\n\tRTS") << 1 << 1 << true << "Siguienteproblema1"
                                 << QString::fromUtf8("No hay ningún problema en el documento") << "( 2 : 2 )"
                                 << "2:2+0";
  // With colours off there are no marks to visit, so the command explains that and leaves the
  // caret alone, although this text would have two.
  QTest::newRow("sin colores") << t << 1 << 0 << false << "Problemaanterior1"
                               << QStringLiteral("Los problemas se ven con Ver > Colores") << "( 2 : 1 )" << "2:1+0";
}

void PruebaVentanaBusqueda::irAProblema() {
  QFETCH(QByteArray, texto);
  QFETCH(int, linea);
  QFETCH(int, columna);
  QFETCH(bool, colores);
  QFETCH(QString, orden);
  QFETCH(QString, aviso);
  QFETCH(QString, posicion);
  QFETCH(QString, seleccion);
  Banco b;
  // The action is a toggle and the window starts with colours on, so one trigger turns them off.
  // Triggering it in the other rows would switch them off as well.
  if (!colores) b.ventana.Colores1->trigger();
  b.Texto(S(texto));
  b.Caret(linea, columna);
  b.ventana.findChild<QAction*>(orden)->trigger();
  QCOMPARE(b.Panel(1), aviso);
  QCOMPARE(b.Panel(0), posicion);
  QCOMPARE(b.Seleccion(), seleccion);
  QVERIFY(b.dialogos.sucesos.empty());
  QVERIFY(!b.ventana.GetModificado());
  QCOMPARE(Q(b.editor()->TextoAnsi()), texto);
  // The message stays until the text changes; then the caret's line speaks.
  if (colores && aviso != kVersion && b.editor()->textCursor().hasSelection()) {
    // The marked operand is selected, so inserting replaces it: "#200" becomes "x". Both the text
    // and the mark that the message spoke of are gone.
    b.editor()->insertPlainText(QStringLiteral("x"));
    QVERIFY(b.Panel(1) != aviso);
  }
}

void PruebaVentanaBusqueda::avisoSeVaAlCambiarElTexto() {
  Banco b;
  // Colours off, so that once the search's message goes the panel can only fall back to the
  // version and not to a mark on the edited line.
  b.ventana.Colores1->trigger();
  b.Texto("NOP");
  b.Caja(QStringLiteral("RTS"));
  b.ventana.Buscarsiguiente1->trigger();
  QCOMPARE(b.Panel(1), QStringLiteral("No se encuentra \"RTS\""));
  b.editor()->insertPlainText(QStringLiteral("x"));
  QCOMPARE(b.Panel(1), kVersion);
}

// The version's panel tells what a mark on the caret's line says; a search's
// word goes first while it stands.
void PruebaVentanaBusqueda::panelConLaMarcaDelCaret() {
  Banco b;
  // Line by line: no mark, a size MOVEQ does not take, a label without its colon, and a line with
  // both an error and a warning.
  b.Texto("\tRTS\r\n\tMOVEQ.W\t#1,D0\r\nBUCLE\r\n\tCLR.W\tD0,\tD1");
  QCOMPARE(b.Panel(1), kVersion);
  b.Caret(1, 3);
  QCOMPARE(b.Panel(1), QStringLiteral("«MOVEQ» no admite el tamaño «.W»: admite .L."));
  b.Caret(2, 0);
  QCOMPARE(b.Panel(1), QStringLiteral("Al tabular, «BUCLE» pasaría a la columna de operación: escriba «BUCLE:»."));
  // Of an error and a warning on one line, the error.
  b.Caret(3, 0);
  QCOMPARE(b.Panel(1), QStringLiteral("«CLR» lleva un operando y aquí tiene 2."));
  b.Caret(0, 0);
  QCOMPARE(b.Panel(1), kVersion);
  // Typed into: the line's mark comes and goes with it.
  b.Caret(0, 4);
  // Typed at the end of the first line, which becomes RTS.W and gains a mark without the caret
  // leaving it.
  QTest::keyClicks(b.editor(), QStringLiteral(".W"));
  QCOMPARE(b.Panel(1), QStringLiteral("«RTS» no admite el tamaño «.W»: no lleva tamaño."));
  b.Caja(QStringLiteral("NADA"));
  b.ventana.Buscarsiguiente1->trigger();
  QCOMPARE(b.Panel(1), QStringLiteral("No se encuentra \"NADA\""));
  // Moving the caret to a marked line is not enough to drop the search's message; only a change of
  // the text does that, as the next step shows.
  b.Caret(1, 3);
  QCOMPARE(b.Panel(1), QStringLiteral("No se encuentra \"NADA\""));
  // The text changed: the search's word goes, the mark's message comes.
  b.Caret(1, 14);
  // A blank at the very end of the line changes the text but not the instruction, so MOVEQ.W keeps
  // its mark and its message can appear.
  QTest::keyClicks(b.editor(), QStringLiteral(" "));
  QCOMPARE(b.Panel(1), QStringLiteral("«MOVEQ» no admite el tamaño «.W»: admite .L."));
  // Colours off: no marks, the version.
  b.ventana.Colores1->trigger();
  QCOMPARE(b.Panel(1), kVersion);
}

void PruebaVentanaBusqueda::reemplazarTodo_data() {
  QTest::addColumn<QByteArray>("texto");
  QTest::addColumn<QString>("patron");
  QTest::addColumn<QString>("por");
  QTest::addColumn<bool>("palabras");
  QTest::addColumn<QByteArray>("esperado");
  QTest::addColumn<QString>("aviso");
  QTest::addColumn<bool>("modificado");

  // Lines as typed, not laid out: replacing must not tabulate them.
  const QByteArray t("START MOVE.L #1,D0\r\nLOOP ADD.L D0,D1 ; D01\r\n  DBRA D0,LOOP");
  // Whole words only, so the D01 in the comment stays. The three D0 are replaced whatever the case
  // of the pattern.
  QTest::newRow("registro") << t << "d0" << "D7" << true
                            << QByteArray("START MOVE.L #1,D7\r\nLOOP ADD.L D7,D1 ; D01\r\n  DBRA D7,LOOP") << "3 reemplazos"
                            << true;
  QTest::newRow("uno") << t << "start" << "INICIO" << true
                       << QByteArray("INICIO MOVE.L #1,D0\r\nLOOP ADD.L D0,D1 ; D01\r\n  DBRA D0,LOOP") << "1 reemplazo"
                       << true;
  // The replacement is brought to 8 bits on its way in: Ñ becomes 0xD1, € becomes 0x80 and Ω,
  // which has no byte, becomes "?". In a search pattern, by contrast, Ω simply finds nothing.
  QTest::newRow("a 8 bits") << t << "LOOP" << QString::fromUtf8("BUCLEÑ€Ω") << false
                            << QByteArray("START MOVE.L #1,D0\r\nBUCLE\xD1\x80? ADD.L D0,D1 ; D01\r\n  DBRA D0,BUCLE\xD1\x80?")
                            << "2 reemplazos" << true;
  // With no match there is nothing to undo either, so the undo in the test must leave the text as
  // loaded and the flag clear.
  QTest::newRow("ninguno") << t << "D2" << "D7" << false << t << "No se encuentra \"D2\"" << false;
}

void PruebaVentanaBusqueda::reemplazarTodo() {
  QFETCH(QByteArray, texto);
  QFETCH(QString, patron);
  QFETCH(QString, por);
  QFETCH(bool, palabras);
  QFETCH(QByteArray, esperado);
  QFETCH(QString, aviso);
  QFETCH(bool, modificado);
  Banco b;
  b.Texto(S(texto), 2, 1);
  TFBuscar& caja = b.Caja(patron, false, palabras, por);
  // Switches the same box to its replace form; the pattern and replacement already typed must
  // survive that.
  b.ventana.Reemplazar1->trigger();
  caja.botonReemplazarTodo->click();
  QCOMPARE(Q(b.editor()->TextoAnsi()), esperado);
  QCOMPARE(b.Panel(1), aviso);
  QCOMPARE(b.ventana.GetModificado(), modificado);
  QCOMPARE(b.Panel(0), QStringLiteral("( 3 : 2 )"));
  // One undo takes it all back; the document stays modified.
  b.ventana.Deshacer1->trigger();
  QCOMPARE(Q(b.editor()->TextoAnsi()), texto);
  QCOMPARE(b.ventana.GetModificado(), modificado);
  QVERIFY(b.dialogos.sucesos.empty());
}

// Traces three presses of the button over a text with two matches: find, replace and find, then
// replace with no match left.
void PruebaVentanaBusqueda::reemplazarDesdeLaCaja() {
  Banco b;
  b.ventana.Colores1->trigger();
  b.Texto("MOVE D0,D1\r\nMOVE D1,D0");
  // The box stays in its find form, where the replace button is hidden. click() works on a hidden
  // button as long as it is enabled, so the presses below still act.
  TFBuscar& caja = b.Caja(QStringLiteral("d0"), false, false, QStringLiteral("D5"));
  // The first press only finds, the next ones replace and find.
  const QStringList textos = {"MOVE D0,D1\r\nMOVE D1,D0", "MOVE D5,D1\r\nMOVE D1,D0", "MOVE D5,D1\r\nMOVE D1,D5"};
  const QStringList selecciones = {"1:6+2", "2:9+2", "1:6+2"};
  // The count is taken after the replacement: two matches at first, one once the first has become
  // D5, and none after the last, which reads as a failed search.
  const QStringList avisos = {"2 coincidencias", "1 coincidencia", "No se encuentra \"d0\""};
  for (int i = 0; i < textos.size(); ++i) {
    caja.botonReemplazar->click();
    QCOMPARE(QString::fromStdString(b.editor()->TextoAnsi()), textos[i]);
    // After the third press no match is left to select, so only the first two selections are
    // compared.
    if (i < 2) QCOMPARE(b.Seleccion(), selecciones[i]);
    QCOMPARE(b.Panel(1), avisos[i]);
  }
  QVERIFY(b.ventana.GetModificado());
  // Each press is an undo step of its own: only the last replacement goes back, unlike replacing
  // all, where one undo takes back the lot.
  b.ventana.Deshacer1->trigger();
  QCOMPARE(b.editor()->TextoAnsi(), std::string("MOVE D5,D1\r\nMOVE D1,D0"));
}

void PruebaVentanaBusqueda::irALinea_data() {
  QTest::addColumn<QString>("escrito");
  QTest::addColumn<QString>("aviso");
  QTest::addColumn<QString>("caret");  // one-based; the status panel shows it when the caret moved
  // The upper bound is the number of lines of the test's text, five; it appears again in the
  // dialog's label. Refused entries leave the caret at its start, "( 2 : 3 )".
  const QString fuera = QString::fromUtf8("Escriba un número entre 1 y 5.");
  QTest::newRow("primera") << "1" << "" << "( 1 : 1 )";
  QTest::newRow("la ultima") << "5" << "" << "( 5 : 1 )";
  QTest::newRow("con blancos") << " 3 " << "" << "( 3 : 1 )";
  QTest::newRow("cero") << "0" << fuera << "( 2 : 3 )";
  QTest::newRow("pasada") << "6" << fuera << "( 2 : 3 )";
  QTest::newRow("negativa") << "-2" << fuera << "( 2 : 3 )";
  QTest::newRow("no es un numero") << "tres" << fuera << "( 2 : 3 )";
  QTest::newRow("vacio") << "" << fuera << "( 2 : 3 )";
}

// Types into the modal dialog from a callback and checks the results afterwards. An accepted
// number closes the dialog and moves the caret to the line's first column; a refused one keeps it
// open with a message.
void PruebaVentanaBusqueda::irALinea() {
  QFETCH(QString, escrito);
  QFETCH(QString, aviso);
  QFETCH(QString, caret);
  Banco b;
  b.Texto("UNO\r\nDOS X\r\nTRES\r\nCUATRO\r\nCINCO", 1, 2);
  b.ventana.editor->setFocus();
  QString etiqueta, ofrecido, avisoVisto, titulo;
  bool abiertaTrasAceptar = false;
  // Has to be set up before the command is triggered, because the trigger does not return until
  // the dialog closes. The callback writes to locals of this test, which are still alive then.
  pruebas::AlAbrirseModal([&](QWidget* modal) {
    auto* d = qobject_cast<TFIrALinea*>(modal);
    // Some other modal window would hold up the test for good, so it is closed, and the empty
    // strings then fail the comparisons below.
    if (!d) {
      modal->close();
      return;
    }
    titulo = d->windowTitle();
    etiqueta = d->etiquetaNumero->text();
    ofrecido = d->textoNumero->text();
    d->textoNumero->setText(escrito);
    QTest::keyClick(d->textoNumero, Qt::Key_Return);
    // Read straight after Enter and before the cancel below: still being open is how the dialog
    // shows that it refused the number.
    abiertaTrasAceptar = d->isVisible();
    avisoVisto = d->aviso->text();
    // A refused number leaves the dialog open, and without this click the trigger would not
    // return.
    if (d->isVisible()) d->botonCancelar->click();
  });
  b.ventana.Iralalinea1->trigger();
  QCOMPARE(titulo, QString::fromUtf8("Ir a la línea"));
  QCOMPARE(etiqueta, QString::fromUtf8("&Número de línea (1 - 5):"));
  QCOMPARE(ofrecido, QStringLiteral("2"));
  QCOMPARE(abiertaTrasAceptar, !aviso.isEmpty());
  QCOMPARE(avisoVisto, aviso);
  const int linea = b.editor()->LineaActual();
  // Asks the editor itself, since panel 0 is checked only in the rows where the caret moved.
  QCOMPARE(QStringLiteral("( %1 : %2 )").arg(linea + 1).arg(b.editor()->ColumnaActual(linea) + 1), caret);
  if (aviso.isEmpty()) QCOMPARE(b.Panel(0), caret);
  QVERIFY(!b.ventana.GetModificado());
  QVERIFY(b.dialogos.sucesos.empty());
}

// The reader by itself, with no window. Blanks around the number and leading zeros are accepted;
// signs, decimals, inner blanks and digits other than 0 to 9 are refused.
void PruebaVentanaBusqueda::leerNumero_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<int>("lineas");
  QTest::addColumn<int>("esperado");  // 0: refused
  QTest::newRow("uno") << "1" << 1 << 1;
  QTest::newRow("el ultimo de un millon") << "1000000" << 1000000 << 1000000;
  // The last line is included and the one after it is not: 1000000 of 1000000 passes, 1000001 does
  // not.
  QTest::newRow("uno mas del ultimo") << "1000001" << 1000000 << 0;
  QTest::newRow("ceros delante") << "007" << 10 << 7;
  QTest::newRow("tabulador alrededor") << "\t4\t" << 10 << 4;
  QTest::newRow("signo mas") << "+4" << 10 << 0;
  QTest::newRow("decimal") << "4.0" << 10 << 0;
  // Twenty nines do not fit even in 64 bits, so the overflow has to be refused and not wrap round
  // to some line in range.
  QTest::newRow("desbordado") << "99999999999999999999" << 10 << 0;
  QTest::newRow("digitos arabes") << QString::fromUtf8("٣") << 10 << 0;
  QTest::newRow("dos numeros") << "1 2" << 10 << 0;
}

void PruebaVentanaBusqueda::leerNumero() {
  QFETCH(QString, texto);
  QFETCH(int, lineas);
  QFETCH(int, esperado);
  // 0 can stand for "refused" without confusion, because lines count from 1 and 0 is not a valid
  // answer.
  QCOMPARE(TFIrALinea::LeerNumero(texto, lineas).value_or(0), esperado);
}

// Every search command, used on a loaded file without replacing anything,
// leaves the bytes that a save writes as they were, and the document clean.
void PruebaVentanaBusqueda::guardarTrasCadaOrdenDaLosMismosBytes() {
  Banco b;
  std::string bytes = "* cabecera \xC1\xD1\x80\xA0\r\nETQ\tMOVE.L\t#1,D0\t; n\xBA 1\r\n";
  // Adds the 224 byte values from 0x20 to 0xFF, so a byte that does not survive the trip through
  // the editor shows up in the comparison. The counter is an int because a char could not reach
  // 0x100 and the loop would not end.
  for (int c = 0x20; c < 0x100; ++c) bytes += static_cast<char>(c);
  bytes += "\r\n\tRTS\t\t; fin \x81\x8D\x8F\x90\x9D\r\n";
  const std::string ruta = b.carpeta / "ejercicio.asm";
  pruebas::EscribirArchivo(ruta, bytes);
  // Queues the answer for the scripted open dialog; it must be there before Abrir1 asks for it.
  b.dialogos.archivos.push_back(W(ruta));
  b.ventana.Abrir1->trigger();
  // Checks the load on its own first, so that a difference at the end can be put down to the
  // commands or the save.
  QCOMPARE(b.editor()->TextoAnsi(), bytes);

  TFBuscar& caja = b.Caja(QStringLiteral("d0"));
  b.ventana.Buscarsiguiente1->trigger();
  b.ventana.Buscarsiguiente1->trigger();
  b.ventana.Buscaranterior1->trigger();
  caja.botonSiguiente->click();
  caja.botonAnterior->click();
  caja.textoBuscar->setText(QString::fromUtf8("ÁÑ€"));
  caja.palabrasCompletas->setChecked(true);
  caja.distinguirMayusculas->setChecked(true);
  b.ventana.Buscarsiguiente1->trigger();
  b.ventana.Reemplazar1->trigger();
  // Set after Reemplazar1, which may fill the field itself. Ω cannot occur in an 8-bit text, so
  // neither replace button finds anything to change.
  caja.textoBuscar->setText(QString::fromUtf8("Ω"));
  caja.textoReemplazar->setText(QStringLiteral("X"));
  caja.botonReemplazarTodo->click();
  caja.botonReemplazar->click();
  QCOMPARE(b.Panel(1), QString::fromUtf8("No se encuentra \"Ω\""));
  pruebas::AlAbrirseModal([](QWidget* modal) {
    auto* d = qobject_cast<TFIrALinea*>(modal);
    d->textoNumero->setText(QStringLiteral("4"));
    d->botonAceptar->click();
  });
  b.ventana.Iralalinea1->trigger();
  QCOMPARE(b.Panel(0), QStringLiteral("( 4 : 1 )"));
  caja.botonCerrar->click();
  QVERIFY(!b.ventana.GetModificado());

  // Saves although the document is unmodified, and then compares the file on disk, not just the
  // editor's text.
  b.ventana.Guardar1->trigger();
  QCOMPARE(Q(pruebas::LeerArchivo(ruta)), Q(bytes));
  QCOMPARE(b.dialogos.sucesos.size(), size_t{1});  // the open dialog, nothing else
}

// Supplies main() with a QApplication and runs the slots. The class with Q_OBJECT is declared in
// this .cpp and not in a header, so its moc output has to be included at the end, after the class.
QTEST_MAIN(PruebaVentanaBusqueda)
#include "test_ventana_busqueda.moc"
