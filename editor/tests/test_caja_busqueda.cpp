// The search box's regular expressions, the label box, and around them:
// their replacements, replacing inside the selection, the count of matches,
// the lists of this run's texts, what the box searches with after each of
// its changes, the matches shown on screen, the boxes' Alt+letter keys, the
// window's commands from the line and label questions, the questions'
// keyboard focus, and "Ir a la etiqueta..." with the names it lists.

#include "TFBuscar.h"
#include "TFIrAEtiqueta.h"
#include "TFIrALinea.h"
#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"
#include "tests/AyudasVentana.h"
#include "texto/tests/AyudasTexto.h"

#include <DialogosGuionizados.h>
#include <Lector68k.h>
#include <ModalPruebas.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

namespace {

using pruebas::Q;
using pruebas::S;

struct Banco {
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana{dialogos};

  Banco() {
    ventana.resize(800, 600);
    ventana.show();
    ventana.activateWindow();
  }
  EditorTexto* editor() { return ventana.editor; }
  QString Panel() { return ventana.StatusBar1Panels[1]->text(); }
  void Texto(const std::string& bytes, int linea = 0, int columna = 0) {
    ventana.editor->PonerTexto(bytes);
    ventana.SetModificado(false);
    pruebas::PonerCaret(*ventana.editor, linea, columna);
  }
  TFBuscar& Caja(const QString& patron, bool expresion, bool reemplazar = false, const QString& por = QString()) {
    (reemplazar ? ventana.Reemplazar1 : ventana.BuscarTexto1)->trigger();
    TFBuscar& caja = *ventana.FBuscar;
    caja.textoBuscar->setText(patron);
    caja.textoReemplazar->setText(por);
    caja.expresionRegular->setChecked(expresion);
    return caja;
  }
  QString Seleccion() { return pruebas::Seleccion(*ventana.editor); }
};

// The Alt+letter of a caption, or 0.
QChar Mnemonico(const QString& texto) {
  const qsizetype i = texto.indexOf(u'&');
  return i >= 0 && i + 1 < texto.size() ? texto[i + 1].toLower() : QChar();
}

// Every caption with an Alt+letter a box shows: labels with a field to go
// to, check boxes, buttons.
QStringList Rotulos(QWidget* caja) {
  QStringList r;
  for (QLabel* l : caja->findChildren<QLabel*>())
    if (l->buddy() && !l->isHidden()) r << l->text();
  for (QAbstractButton* b : caja->findChildren<QAbstractButton*>())
    if (!b->isHidden()) r << b->text();
  return r;
}

}  // namespace

class PruebaCajaBusqueda : public QObject {
  Q_OBJECT

 private slots:
  void expresionRegular_data();
  void expresionRegular();
  void expresionNoValidaLoDiceEnLaCaja();
  void reemplazarConReferencias_data();
  void reemplazarConReferencias();
  void reemplazarSoloEnLaSeleccion_data();
  void reemplazarSoloEnLaSeleccion();
  void seleccionDeVariasLineasMarcaSoloEnLaSeleccion();
  void cuentaHastaDiezMil_data();
  void cuentaHastaDiezMil();
  void listasDeTextosDeLaSesion();
  void reemplazarSinNadaQueBuscar_data();
  void reemplazarSinNadaQueBuscar();
  void criterioTrasCadaCambioDeLaCaja_data();
  void criterioTrasCadaCambioDeLaCaja();
  void coincidenciasPintadasMientrasLaCajaEstaAbierta();

  void mnemonicosSinChoques();
  void teclaAltDeLaCaja_data();
  void teclaAltDeLaCaja();
  void ordenesDesdeLasPreguntas_data();
  void ordenesDesdeLasPreguntas();

  void focoDeLasPreguntas_data();
  void focoDeLasPreguntas();

  void irAEtiqueta_data();
  void irAEtiqueta();
  void irAEtiquetaConDobleClic();
  void sinEtiquetas();
  void nombresDeLaLista();
};

void PruebaCajaBusqueda::expresionRegular_data() {
  QTest::addColumn<QByteArray>("texto");
  QTest::addColumn<QPoint>("caret");  // (column, line)
  QTest::addColumn<QString>("patron");
  QTest::addColumn<bool>("distinguir");
  QTest::addColumn<bool>("adelante");
  QTest::addColumn<QString>("seleccion");
  QTest::addColumn<QString>("aviso");
  const QByteArray t("INICIO MOVE.L D0,D1\r\n  ADD.W D9,D2 ; d3\r\n  RTS");
  QTest::newRow("registros de datos") << t << QPoint(0, 0) << "D[0-7]" << false << true << "1:15+2"
                                      << "4 coincidencias";
  QTest::newRow("distinguiendo") << t << QPoint(0, 0) << "d[0-7]" << true << true << "2:17+2" << "1 coincidencia";
  QTest::newRow("el siguiente") << t << QPoint(16, 0) << "D[0-7]" << false << true << "1:18+2" << "4 coincidencias";
  QTest::newRow("principio de linea") << t << QPoint(0, 0) << "^\\s+\\w+" << false << true << "2:1+5"
                                      << "2 coincidencias";
  QTest::newRow("vacia donde esta el caret se salta") << t << QPoint(0, 1) << "^" << false << true << "3:1+0"
                                                      << "3 coincidencias";
  QTest::newRow("hacia atras") << t << QPoint(0, 2) << "D[0-7]" << false << false << "2:17+2" << "4 coincidencias";
  QTest::newRow("vuelta") << t << QPoint(0, 2) << "INI\\w+" << false << true << "1:1+6"
                          << "Búsqueda desde el principio (1 coincidencia)";
  QTest::newRow("no esta") << t << QPoint(0, 0) << "D[89]{2}" << false << true << "1:1+0"
                           << "No se encuentra \"D[89]{2}\"";
}

void PruebaCajaBusqueda::expresionRegular() {
  QFETCH(QByteArray, texto);
  QFETCH(QPoint, caret);
  QFETCH(QString, patron);
  QFETCH(bool, distinguir);
  QFETCH(bool, adelante);
  QFETCH(QString, seleccion);
  QFETCH(QString, aviso);
  Banco b;
  b.Texto(S(texto), caret.y(), caret.x());
  TFBuscar& caja = b.Caja(patron, true);
  caja.distinguirMayusculas->setChecked(distinguir);
  pruebas::PonerCaret(*b.editor(), caret.y(), caret.x());
  (adelante ? b.ventana.Buscarsiguiente1 : b.ventana.Buscaranterior1)->trigger();
  QCOMPARE(b.Seleccion(), seleccion);
  QCOMPARE(b.Panel(), aviso);
  QVERIFY(caja.aviso->text().isEmpty());
  QCOMPARE(Q(b.editor()->TextoAnsi()), texto);
  QVERIFY(!b.ventana.GetModificado());
}

void PruebaCajaBusqueda::expresionNoValidaLoDiceEnLaCaja() {
  Banco b;
  b.Texto("MOVE D0,D1", 0, 2);
  TFBuscar& caja = b.Caja(QStringLiteral("D[0-"), true);
  const QString error = QString::fromUtf8("Expresión regular no válida (posición 5).");
  // Said as soon as it is typed, and again by the search, which finds nothing.
  QCOMPARE(caja.aviso->text(), error);
  b.ventana.Buscarsiguiente1->trigger();
  QCOMPARE(b.Panel(), error);
  QCOMPARE(b.Seleccion(), QStringLiteral("1:3+0"));
  caja.botonReemplazarTodo->click();
  QCOMPARE(b.editor()->TextoAnsi(), std::string("MOVE D0,D1"));
  // The same text as plain text is no error, and the notice goes.
  caja.expresionRegular->setChecked(false);
  QVERIFY(caja.aviso->text().isEmpty());
  caja.textoBuscar->setText(QStringLiteral("D0"));
  caja.expresionRegular->setChecked(true);
  QVERIFY(caja.aviso->text().isEmpty());
  b.ventana.Buscarsiguiente1->trigger();
  QCOMPARE(b.Seleccion(), QStringLiteral("1:6+2"));
}

void PruebaCajaBusqueda::reemplazarConReferencias_data() {
  QTest::addColumn<QByteArray>("texto");
  QTest::addColumn<QString>("patron");
  QTest::addColumn<QString>("por");
  QTest::addColumn<QByteArray>("esperado");
  QTest::addColumn<QString>("aviso");
  QTest::newRow("operandos al reves") << QByteArray("\tMOVE.L\tD0,D1\r\n\tADD.L\tD2,D3 ; D4,D5")
                                      << "(D\\d),(D\\d)" << "\\2,\\1"
                                      << QByteArray("\tMOVE.L\tD1,D0\r\n\tADD.L\tD3,D2 ; D5,D4") << "3 reemplazos";
  QTest::newRow("comentar cada linea") << QByteArray("NOP\r\n\r\nRTS") << "^" << "; " << QByteArray("; NOP\r\n; \r\n; RTS")
                                       << "3 reemplazos";
  QTest::newRow("tabulador") << QByteArray("ETQ   NOP") << " +" << "\\t" << QByteArray("ETQ\tNOP") << "1 reemplazo";
  QTest::newRow("sin coincidencia") << QByteArray("NOP") << "D\\d" << "x" << QByteArray("NOP")
                                    << "No se encuentra \"D\\d\"";
}

void PruebaCajaBusqueda::reemplazarConReferencias() {
  QFETCH(QByteArray, texto);
  QFETCH(QString, patron);
  QFETCH(QString, por);
  QFETCH(QByteArray, esperado);
  QFETCH(QString, aviso);
  Banco b;
  b.Texto(S(texto));
  TFBuscar& caja = b.Caja(patron, true, true, por);
  caja.botonReemplazarTodo->click();
  QCOMPARE(Q(b.editor()->TextoAnsi()), esperado);
  QCOMPARE(b.Panel(), aviso);
  // One undo step, as every replace-all.
  if (esperado != texto) {
    b.ventana.Deshacer1->trigger();
    QCOMPARE(Q(b.editor()->TextoAnsi()), texto);
  }
}

void PruebaCajaBusqueda::reemplazarSoloEnLaSeleccion_data() {
  QTest::addColumn<int>("desde");  // selection, as positions of "D0 D0\r\nD0 D0\r\nD0 D0"
  QTest::addColumn<int>("hasta");
  QTest::addColumn<bool>("expresion");
  QTest::addColumn<QByteArray>("esperado");
  QTest::addColumn<QString>("aviso");
  QTest::addColumn<QString>("seleccionDespues");  // the selected text afterwards
  // Lines of 5 characters and a break: line 2 starts at 6, line 3 at 12.
  QTest::newRow("la linea de en medio") << 6 << 11 << false << QByteArray("D0 D0\r\nD7 D7\r\nD0 D0") << "2 reemplazos"
                                        << "D7 D7";
  QTest::newRow("hacia atras, lo mismo") << 11 << 6 << false << QByteArray("D0 D0\r\nD7 D7\r\nD0 D0")
                                         << "2 reemplazos" << "D7 D7";
  QTest::newRow("las que caben enteras") << 1 << 9 << false << QByteArray("D0 D7\r\nD7 D0\r\nD0 D0")
                                         << "2 reemplazos" << "0 D7\u2029D7 ";
  QTest::newRow("una a medias no") << 4 << 7 << false << QByteArray("D0 D0\r\nD0 D0\r\nD0 D0")
                                   << "No se encuentra \"D0\"" << "0\u2029D";
  QTest::newRow("tres lineas con expresion") << 3 << 14 << true << QByteArray("D0 D7\r\nD7 D7\r\nD7 D0")
                                             << "4 reemplazos" << "D7\u2029D7 D7\u2029D7";
  QTest::newRow("sin seleccion") << 4 << 4 << false << QByteArray("D0 D0\r\nD0 D0\r\nD0 D0")
                                 << "No hay texto seleccionado" << "";
}

void PruebaCajaBusqueda::reemplazarSoloEnLaSeleccion() {
  QFETCH(int, desde);
  QFETCH(int, hasta);
  QFETCH(bool, expresion);
  QFETCH(QByteArray, esperado);
  QFETCH(QString, aviso);
  QFETCH(QString, seleccionDespues);
  Banco b;
  b.Texto("D0 D0\r\nD0 D0\r\nD0 D0");
  TFBuscar& caja = b.Caja(expresion ? QStringLiteral("D\\d") : QStringLiteral("D0"), expresion, true,
                          QStringLiteral("D7"));
  caja.soloSeleccion->setChecked(true);
  QTextCursor c(b.editor()->document());
  c.setPosition(desde);
  c.setPosition(hasta, QTextCursor::KeepAnchor);
  b.editor()->setTextCursor(c);
  caja.botonReemplazarTodo->click();
  QCOMPARE(Q(b.editor()->TextoAnsi()), esperado);
  QCOMPARE(b.Panel(), aviso);
  QCOMPARE(b.editor()->textCursor().selectedText(), seleccionDespues);
  // The caret keeps its end of the selection.
  if (desde != hasta) QCOMPARE(b.editor()->textCursor().position() < b.editor()->textCursor().anchor(), hasta < desde);
}

// Opening "Reemplazar" over a selection of several lines checks "Solo en la
// selección"; a selection within a line, or none, leaves it unchecked (that
// selection is what to look for).
void PruebaCajaBusqueda::seleccionDeVariasLineasMarcaSoloEnLaSeleccion() {
  Banco b;
  b.Texto("D0 D0\r\nD0 D0\r\nD0 D0");
  const auto abrir = [&](int desde, int hasta) {
    QTextCursor c(b.editor()->document());
    c.setPosition(desde);
    c.setPosition(hasta, QTextCursor::KeepAnchor);
    b.editor()->setTextCursor(c);
    b.ventana.Reemplazar1->trigger();
    return b.ventana.FBuscar->soloSeleccion->isChecked();
  };
  QVERIFY(abrir(3, 9));
  QCOMPARE(b.ventana.FBuscar->textoBuscar->text(), QStringLiteral("D0"));
  QVERIFY(!abrir(6, 8));
  QCOMPARE(b.ventana.FBuscar->textoBuscar->text(), QStringLiteral("D0"));
  QVERIFY(abrir(11, 0));
  QVERIFY(!abrir(4, 4));
  // Then Reemplazar todo stays inside the lines selected.
  QVERIFY(abrir(6, 17));
  b.ventana.FBuscar->textoReemplazar->setText(QStringLiteral("D1"));
  b.ventana.FBuscar->botonReemplazarTodo->click();
  QCOMPARE(b.editor()->TextoAnsi(), std::string("D0 D0\r\nD1 D1\r\nD1 D1"));
}

void PruebaCajaBusqueda::cuentaHastaDiezMil_data() {
  QTest::addColumn<int>("veces");
  QTest::addColumn<bool>("expresion");
  QTest::addColumn<QString>("aviso");
  QTest::addColumn<QString>("otraVez");  // after one more match is typed in
  QTest::newRow("mil doscientas") << 1200 << false << "1.200 coincidencias" << "1.201 coincidencias";
  QTest::newRow("diez mil") << 10000 << false << "10.000 coincidencias" << "más de 10.000 coincidencias";
  QTest::newRow("una mas") << 10001 << false << "más de 10.000 coincidencias" << "más de 10.000 coincidencias";
  QTest::newRow("una mas, expresion") << 10001 << true << "más de 10.000 coincidencias"
                                      << "más de 10.000 coincidencias";
  QTest::newRow("diez mil, expresion") << 10000 << true << "10.000 coincidencias" << "más de 10.000 coincidencias";
}

void PruebaCajaBusqueda::cuentaHastaDiezMil() {
  QFETCH(int, veces);
  QFETCH(bool, expresion);
  QFETCH(QString, aviso);
  QFETCH(QString, otraVez);
  Banco b;
  std::string texto;
  // Two to a line.
  for (int i = 0; i < veces / 2; ++i) texto += "\tMOVE.L\tD0,D0\r\n";
  if (veces % 2) texto += "\tTST.L\tD0\r\n";
  texto += "\tRTS";
  b.Texto(texto);
  b.Caja(expresion ? QStringLiteral("D[0]") : QStringLiteral("d0"), expresion);
  b.ventana.Buscarsiguiente1->trigger();
  QCOMPARE(b.Panel(), aviso);
  // The next one counts again only when the text has changed.
  QTextCursor(b.editor()->document()).insertText(QStringLiteral("D0 "));
  b.ventana.Buscarsiguiente1->trigger();
  QCOMPARE(b.Panel(), otraVez);
}

// With nothing to look for, the replace buttons do nothing: the text, the
// status bar and the lists stay as they were.
void PruebaCajaBusqueda::reemplazarSinNadaQueBuscar_data() {
  QTest::addColumn<QString>("boton");
  QTest::addColumn<bool>("expresion");
  for (const char* boton : {"botonReemplazar", "botonReemplazarTodo"}) {
    QTest::addRow("%s, texto", boton) << boton << false;
    QTest::addRow("%s, expresion", boton) << boton << true;
  }
}

void PruebaCajaBusqueda::reemplazarSinNadaQueBuscar() {
  QFETCH(QString, boton);
  QFETCH(bool, expresion);
  Banco b;
  b.Texto("MOVE D0,D1\r\nRTS", 0, 2);
  TFBuscar& caja = b.Caja(QString(), expresion, true, QStringLiteral("X"));
  const QString panel = b.Panel();
  caja.findChild<QPushButton*>(boton)->click();
  QCOMPARE(b.editor()->TextoAnsi(), std::string("MOVE D0,D1\r\nRTS"));
  QCOMPARE(b.Seleccion(), QStringLiteral("1:3+0"));
  QCOMPARE(b.Panel(), panel);
  QCOMPARE(caja.Recordados(true), QStringList());
  QCOMPARE(caja.Recordados(false), QStringList());
  QVERIFY(!b.ventana.GetModificado());
}

// Whatever changes the box (a key, a check mark, a text chosen from the
// list, the word the box opens with), the next command searches with the
// box as it stands now.
void PruebaCajaBusqueda::criterioTrasCadaCambioDeLaCaja_data() {
  QTest::addColumn<QString>("cambio");
  QTest::addColumn<bool>("todo");  // "Reemplazar todo" by X instead of F3
  QTest::addColumn<QString>("seleccion");
  QTest::addColumn<QString>("aviso");
  QTest::addColumn<QByteArray>("despues");  // the text afterwards
  const QByteArray t("MOVE D0,D1\r\nmove d0,d1\r\nD0X D0");
  // Over t, the box holding "D0".
  QTest::newRow("escrito") << "teclas D1" << false << "1:9+2" << "2 coincidencias" << t;
  QTest::newRow("distinguir") << "distinguir" << false << "1:6+2" << "3 coincidencias" << t;
  QTest::newRow("palabras completas") << "palabras" << false << "1:6+2" << "3 coincidencias" << t;
  QTest::newRow("expresion marcada") << "expresion" << false << "1:6+2" << "6 coincidencias" << t;
  QTest::newRow("expresion desmarcada") << "sin expresion" << false << "1:1+0" << "No se encuentra \"D[01]\"" << t;
  QTest::newRow("elegido de la lista") << "lista" << false << "1:9+2" << "2 coincidencias" << t;
  QTest::newRow("la palabra del caret") << "abrir" << false << "1:9+2" << "2 coincidencias" << t;
  QTest::newRow("solo en la seleccion no cambia que se busca") << "seleccion" << false << "1:6+2"
                                                               << "4 coincidencias" << t;
  QTest::newRow("reemplazar todo distinguiendo") << "distinguir" << true << "" << "3 reemplazos"
                                                 << QByteArray("MOVE X,D1\r\nmove d0,d1\r\nXX X");
  QTest::newRow("reemplazar todo con palabras") << "palabras" << true << "" << "3 reemplazos"
                                                << QByteArray("MOVE X,D1\r\nmove X,d1\r\nD0X X");
}

void PruebaCajaBusqueda::criterioTrasCadaCambioDeLaCaja() {
  QFETCH(QString, cambio);
  QFETCH(bool, todo);
  QFETCH(QString, seleccion);
  QFETCH(QString, aviso);
  QFETCH(QByteArray, despues);
  Banco b;
  b.Texto("MOVE D0,D1\r\nmove d0,d1\r\nD0X D0");
  TFBuscar& caja = b.Caja(QStringLiteral("D0"), false, true, QStringLiteral("X"));
  if (cambio == "teclas D1") {
    caja.textoBuscar->selectAll();
    QTest::keyClicks(caja.textoBuscar, QStringLiteral("D1"));
  } else if (cambio == "distinguir") {
    caja.distinguirMayusculas->setChecked(true);
  } else if (cambio == "palabras") {
    caja.palabrasCompletas->setChecked(true);
  } else if (cambio == "expresion" || cambio == "sin expresion") {
    caja.textoBuscar->setText(QStringLiteral("D[01]"));
    caja.expresionRegular->setChecked(true);
    if (cambio == "sin expresion") caja.expresionRegular->setChecked(false);
  } else if (cambio == "lista") {
    // "D1" then "D0" searched: the list holds both, "D1" second.
    caja.textoBuscar->setText(QStringLiteral("D1"));
    b.ventana.Buscarsiguiente1->trigger();
    caja.textoBuscar->setText(QStringLiteral("D0"));
    b.ventana.Buscarsiguiente1->trigger();
    QCOMPARE(caja.Recordados(false), (QStringList{"D0", "D1"}));
    caja.listaBuscar->setCurrentIndex(1);
    QCOMPARE(caja.textoBuscar->text(), QStringLiteral("D1"));
  } else if (cambio == "abrir") {
    caja.close();
    pruebas::PonerCaret(*b.editor(), 1, 9);  // in "d1"
    b.ventana.BuscarTexto1->trigger();
    QCOMPARE(caja.textoBuscar->text(), QStringLiteral("d1"));
  } else if (cambio == "seleccion") {
    caja.soloSeleccion->setChecked(true);
  } else {
    QFAIL(qPrintable(cambio));
  }
  pruebas::PonerCaret(*b.editor(), 0, 0);
  // The command keeps the box's texts in its lists, and looks for the same.
  QSignalSpy cambios(&caja, &TFBuscar::criterioCambiado);
  if (todo) {
    caja.botonReemplazarTodo->click();
  } else {
    b.ventana.Buscarsiguiente1->trigger();
    QCOMPARE(b.Seleccion(), seleccion);
  }
  QCOMPARE(b.Panel(), aviso);
  QCOMPARE(Q(b.editor()->TextoAnsi()), despues);
  QCOMPARE(cambios.count(), 0);
}

void PruebaCajaBusqueda::listasDeTextosDeLaSesion() {
  Banco b;
  b.Texto("A B C");
  TFBuscar& caja = b.Caja(QStringLiteral("A"), false, true, QStringLiteral("x"));
  for (const char* t : {"A", "B", "A", "C"}) {
    caja.textoBuscar->setText(QString::fromLatin1(t));
    caja.botonSiguiente->click();
  }
  // Most recent first, each once; the field keeps what was typed.
  QCOMPARE(caja.Recordados(false), (QStringList{"C", "A", "B"}));
  QCOMPARE(caja.textoBuscar->text(), QStringLiteral("C"));
  QCOMPARE(caja.listaBuscar->count(), 3);
  // Replacing remembers the replacement too.
  caja.textoBuscar->setText(QStringLiteral("Q"));
  caja.textoReemplazar->setText(QStringLiteral("R1"));
  caja.botonReemplazarTodo->click();
  caja.textoReemplazar->setText(QStringLiteral("R2"));
  caja.botonReemplazar->click();
  QCOMPARE(caja.Recordados(true), (QStringList{"R2", "R1"}));
  QCOMPARE(caja.Recordados(false).first(), QStringLiteral("Q"));
  // At most twenty, the oldest go.
  for (int i = 0; i < 25; ++i) {
    caja.textoBuscar->setText(QStringLiteral("T%1").arg(i));
    b.ventana.Buscarsiguiente1->trigger();
  }
  const QStringList l = caja.Recordados(false);
  QCOMPARE(l.size(), 20);
  QCOMPARE(l.first(), QStringLiteral("T24"));
  QCOMPARE(l.last(), QStringLiteral("T5"));
  // Choosing a text of the list puts it in the field.
  caja.listaBuscar->setCurrentIndex(3);
  QCOMPARE(caja.textoBuscar->text(), QStringLiteral("T21"));
  // Closed and opened again, the lists are there (the run keeps them).
  caja.close();
  b.ventana.BuscarTexto1->trigger();
  QCOMPARE(b.ventana.FBuscar->Recordados(false).size(), 20);
}

void PruebaCajaBusqueda::coincidenciasPintadasMientrasLaCajaEstaAbierta() {
  Banco b;
  b.ventana.Colores1->trigger();  // plain black on white, to read the pixels
  b.Texto("NOP\r\n  MOVE D0,D1\r\nD0");
  EditorTexto* e = b.editor();
  const auto pixel = [e](int linea, int columna) {
    QTextCursor c(e->document()->findBlockByNumber(linea));
    c.setPosition(c.position() + columna);
    const QRect r = e->cursorRect(c);
    const QImage imagen = e->viewport()->grab().toImage();
    // Just under the top of the line, above the letters, past the caret.
    return imagen.pixelColor(qRound((r.x() + 2) * imagen.devicePixelRatio()),
                             qRound((r.top() + 1) * imagen.devicePixelRatio()));
  };
  const QColor blanco = pixel(1, 7);
  QCOMPARE(blanco, QColor(Qt::white));
  b.Caja(QStringLiteral("d0"), false);
  QVERIFY(e->Resaltando());
  QTRY_VERIFY(pixel(1, 7) != blanco);
  const QColor marcado = pixel(1, 7);
  // A light warm colour: red and green high, blue lower.
  QVERIFY(marcado.red() > 200 && marcado.green() > 180 && marcado.blue() < 200);
  QCOMPARE(pixel(2, 0), marcado);
  // Not the blanks around, nor D1.
  QCOMPARE(pixel(1, 1), blanco);
  QCOMPARE(pixel(1, 10), blanco);
  // A change of the text to look for shows the new matches.
  b.ventana.FBuscar->textoBuscar->setText(QStringLiteral("d1"));
  QTRY_COMPARE(pixel(1, 10), marcado);
  QCOMPARE(pixel(1, 7), blanco);
  // Drawn only: the document and its formats are untouched.
  for (QTextBlock bl = e->document()->begin(); bl.isValid(); bl = bl.next())
    for (const QTextLayout::FormatRange& f : bl.layout()->formats()) QVERIFY(!f.format.hasProperty(QTextFormat::BackgroundBrush));
  QVERIFY(!b.ventana.GetModificado());
  // Closed, the light goes.
  b.ventana.FBuscar->close();
  QVERIFY(!e->Resaltando());
  QTRY_COMPARE(pixel(1, 10), blanco);
}

void PruebaCajaBusqueda::mnemonicosSinChoques() {
  Banco b;
  b.Texto("ETQ NOP");
  QString menus;
  for (QAction* m : b.ventana.menuArch->actions()) menus += Mnemonico(m->text());
  b.ventana.Reemplazar1->trigger();
  QString letras;
  for (const QString& r : Rotulos(b.ventana.FBuscar)) {
    const QChar m = Mnemonico(r);
    QVERIFY2(!m.isNull(), qPrintable(r));
    QVERIFY2(!letras.contains(m), qPrintable(r));
    // The menus open from the box with their own letters.
    QVERIFY2(!menus.contains(m), qPrintable(r));
    letras += m;
  }
  QCOMPARE(letras.size(), 11);  // two labels, four check boxes, five buttons
  for (const auto& abrir : std::initializer_list<std::function<QDialog*()>>{
           [&]() -> QDialog* { return new TFIrALinea(10, 1, &b.ventana); },
           [&]() -> QDialog* { return new TFIrAEtiqueta({{QStringLiteral("ETQ"), 0, false}}, &b.ventana); }}) {
    std::unique_ptr<QDialog> d(abrir());
    QString propias;
    for (const QString& r : Rotulos(d.get())) {
      const QChar m = Mnemonico(r);
      QVERIFY2(!m.isNull(), qPrintable(r));
      QVERIFY2(!propias.contains(m), qPrintable(r));
      propias += m;
    }
    QCOMPARE(propias.size(), 3);
  }
}

void PruebaCajaBusqueda::teclaAltDeLaCaja_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<QString>("efecto");
  QTest::newRow("Alt+U al campo") << int(Qt::Key_U) << "foco:listaBuscar";
  QTest::newRow("Alt+P al reemplazo") << int(Qt::Key_P) << "foco:listaReemplazar";
  QTest::newRow("Alt+D distinguir") << int(Qt::Key_D) << "marca:distinguirMayusculas";
  QTest::newRow("Alt+L palabras") << int(Qt::Key_L) << "marca:palabrasCompletas";
  QTest::newRow("Alt+X expresion") << int(Qt::Key_X) << "marca:expresionRegular";
  QTest::newRow("Alt+N seleccion") << int(Qt::Key_N) << "marca:soloSeleccion";
  QTest::newRow("Alt+S siguiente") << int(Qt::Key_S) << "boton:botonSiguiente";
  QTest::newRow("Alt+I anterior") << int(Qt::Key_I) << "boton:botonAnterior";
  QTest::newRow("Alt+Z reemplazar") << int(Qt::Key_Z) << "boton:botonReemplazar";
  QTest::newRow("Alt+O reemplazar todo") << int(Qt::Key_O) << "boton:botonReemplazarTodo";
  QTest::newRow("Alt+R cerrar") << int(Qt::Key_R) << "boton:botonCerrar";
  QTest::newRow("Alt+V abre el menu Ver") << int(Qt::Key_V) << "menu:Ver1";
  QTest::newRow("Alt+B abre el menu Buscar") << int(Qt::Key_B) << "menu:Buscar1";
}

void PruebaCajaBusqueda::teclaAltDeLaCaja() {
  QFETCH(int, tecla);
  QFETCH(QString, efecto);
  Banco b;
  b.Texto("D0 D0");
  TFBuscar& caja = b.Caja(QStringLiteral("D0"), false, true, QStringLiteral("D1"));
  QVERIFY(QTest::qWaitForWindowActive(&caja));
  caja.textoBuscar->setFocus();
  const QString clase = efecto.section(u':', 0, 0);
  const QString nombre = efecto.section(u':', 1);
  QSignalSpy pulsado(clase == "boton" ? static_cast<QObject*>(caja.findChild<QPushButton*>(nombre)) : &caja,
                     clase == "boton" ? SIGNAL(clicked()) : SIGNAL(criterioCambiado()));
  QTest::keyClick(caja.textoBuscar, static_cast<Qt::Key>(tecla), Qt::AltModifier);
  if (clase == "foco") QTRY_COMPARE(QApplication::focusWidget(), caja.findChild<QWidget*>(nombre));
  // A check box or a button is clicked as a mouse would, a moment later.
  if (clase == "marca") QTRY_VERIFY(caja.findChild<QCheckBox*>(nombre)->isChecked());
  if (clase == "boton") QTRY_COMPARE(pulsado.count(), 1);
  if (clase == "menu") {
    QMenu* menu = b.ventana.findChild<QMenu*>(nombre);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(menu));
    menu->close();
  }
}

// The line and label questions close when a command of the window is
// pressed in them, and the window runs it; their own field keeps the
// clipboard and undo keys.
void PruebaCajaBusqueda::ordenesDesdeLasPreguntas_data() {
  QTest::addColumn<QString>("pregunta");
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<QString>("orden");  // empty: the question stays open
  for (const char* p : {"Iralalinea1", "Iraetiqueta1"}) {
    QTest::addRow("%s Ctrl+G guarda", p) << p << int(Qt::Key_G) << int(Qt::ControlModifier) << "Guardar1";
    QTest::addRow("%s Ctrl+F busca", p) << p << int(Qt::Key_F) << int(Qt::ControlModifier) << "BuscarTexto1";
    QTest::addRow("%s F3", p) << p << int(Qt::Key_F3) << int(Qt::NoModifier) << "Buscarsiguiente1";
    QTest::addRow("%s Ctrl+A abre", p) << p << int(Qt::Key_A) << int(Qt::ControlModifier) << "Abrir1";
    QTest::addRow("%s Ctrl+V pega en el campo", p) << p << int(Qt::Key_V) << int(Qt::ControlModifier) << "";
  }
  QTest::newRow("Ctrl+R desde la linea") << "Iralalinea1" << int(Qt::Key_R) << int(Qt::ControlModifier)
                                         << "Iraetiqueta1";
  QTest::newRow("Ctrl+J desde la etiqueta") << "Iraetiqueta1" << int(Qt::Key_J) << int(Qt::ControlModifier)
                                            << "Iralalinea1";
  // Its own command does not close a question.
  QTest::newRow("Ctrl+J en la linea") << "Iralalinea1" << int(Qt::Key_J) << int(Qt::ControlModifier) << "";
  QTest::newRow("Ctrl+R en la etiqueta") << "Iraetiqueta1" << int(Qt::Key_R) << int(Qt::ControlModifier) << "";
}

void PruebaCajaBusqueda::ordenesDesdeLasPreguntas() {
  QFETCH(QString, pregunta);
  QFETCH(int, tecla);
  QFETCH(int, modificadores);
  QFETCH(QString, orden);
  Banco b;
  b.Texto("ETQ NOP\r\nOTRA RTS");
  QAction* accion = orden.isEmpty() ? nullptr : b.ventana.findChild<QAction*>(orden);
  if (accion) QObject::disconnect(accion, &QAction::triggered, &b.ventana, nullptr);
  QSignalSpy disparos(accion ? static_cast<QObject*>(accion) : &b.ventana, accion ? SIGNAL(triggered()) : SIGNAL(destroyed()));
  bool abiertaDespues = true;
  QAction* propia = b.ventana.findChild<QAction*>(pregunta);
  QSignalSpy propias(propia, SIGNAL(triggered()));
  pruebas::AlAbrirseModal([&](QWidget* modal) {
    // Were it run again, it would not open a second question.
    QObject::disconnect(propia, &QAction::triggered, &b.ventana, nullptr);
    QLineEdit* campo = modal->findChild<QLineEdit*>();
    QTest::keyClick(campo, static_cast<Qt::Key>(tecla), Qt::KeyboardModifiers(modificadores));
    abiertaDespues = modal->isVisible();
    if (modal->isVisible()) static_cast<QDialog*>(modal)->reject();
  });
  propia->trigger();
  QCOMPARE(abiertaDespues, orden.isEmpty());
  if (accion) QCOMPARE(disparos.count(), 1);
  QCOMPARE(propias.count(), 1);  // the trigger that opened it, only
  QCOMPARE(b.editor()->TextoAnsi(), std::string("ETQ NOP\r\nOTRA RTS"));
}

// Each question opens with the keyboard in its field, its text selected; Tab
// goes round the box in reading order; closed either way, the keyboard goes
// back to the text. A tool box: a title and a close button, nothing to
// minimise or maximise.
void PruebaCajaBusqueda::focoDeLasPreguntas_data() {
  QTest::addColumn<QString>("pregunta");
  QTest::addColumn<QStringList>("tabulador");  // the focus at first, then after each Tab
  QTest::addColumn<QString>("seleccionado");   // the field's selected text at first
  QTest::addColumn<QString>("escrito");        // then put in the field
  QTest::addColumn<bool>("aceptar");           // closed with Enter, otherwise with Esc
  QTest::addColumn<int>("linea");              // the caret's line afterwards (zero-based)
  const QStringList linea = {"textoNumero", "botonAceptar", "botonCancelar", "textoNumero"};
  const QStringList etiqueta = {"textoFiltro", "lista", "botonIr", "botonCerrar", "textoFiltro"};
  QTest::newRow("linea, aceptada") << "Iralalinea1" << linea << "2" << "1" << true << 0;
  QTest::newRow("linea, cancelada") << "Iralalinea1" << linea << "2" << "1" << false << 1;
  QTest::newRow("etiqueta, aceptada") << "Iraetiqueta1" << etiqueta << "" << "ETQ" << true << 0;
  QTest::newRow("etiqueta, cancelada") << "Iraetiqueta1" << etiqueta << "" << "ETQ" << false << 1;
}

void PruebaCajaBusqueda::focoDeLasPreguntas() {
  QFETCH(QString, pregunta);
  QFETCH(QStringList, tabulador);
  QFETCH(QString, seleccionado);
  QFETCH(QString, escrito);
  QFETCH(bool, aceptar);
  QFETCH(int, linea);
  Banco b;
  b.Texto("ETQ NOP\r\nOTRA RTS\r\n\tEND", 1, 2);
  QVERIFY(QTest::qWaitForWindowActive(&b.ventana));
  b.editor()->setFocus();
  QStringList visto;
  QString seleccion;
  Qt::WindowFlags banderas;
  pruebas::AlAbrirseModal([&](QWidget* modal) {
    banderas = modal->windowFlags();
    QLineEdit* campo = modal->findChild<QLineEdit*>();
    seleccion = campo->selectedText();
    for (qsizetype i = 0; i < tabulador.size(); ++i) {
      QWidget* foco = QApplication::focusWidget();
      visto << (foco ? foco->objectName() : QStringLiteral("(ninguno)"));
      if (i + 1 < tabulador.size()) QTest::keyClick(foco ? foco : modal, Qt::Key_Tab);
    }
    // Back in the field: Enter takes its answer, Esc closes.
    campo->setText(escrito);
    QTest::keyClick(campo, aceptar ? Qt::Key_Return : Qt::Key_Escape);
    if (modal->isVisible()) static_cast<QDialog*>(modal)->reject();
  });
  b.ventana.findChild<QAction*>(pregunta)->trigger();
  QCOMPARE(visto, tabulador);
  QCOMPARE(seleccion, seleccionado);
  QVERIFY(banderas.testFlag(Qt::WindowTitleHint));
  QVERIFY(banderas.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!banderas.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!banderas.testFlag(Qt::WindowMaximizeButtonHint));
  QCOMPARE(b.editor()->LineaActual(), linea);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.editor()));
}

void PruebaCajaBusqueda::irAEtiqueta_data() {
  QTest::addColumn<QString>("filtro");
  QTest::addColumn<QStringList>("lista");  // "name line class"
  QTest::addColumn<int>("bajar");          // Down keys before Enter
  QTest::addColumn<int>("linea");          // one-based line of the caret afterwards
  QTest::addColumn<QString>("aviso");      // under the list
  const QStringList todas = {"INICIO 2 etiqueta", "SUMA 3 macro", "bucle 7 etiqueta", "Bucle2 9 etiqueta",
                             "FIN 10 etiqueta"};
  QTest::newRow("todas, la primera") << "" << todas << 0 << 2 << "";
  QTest::newRow("bajando dos") << "" << todas << 2 << 7 << "";
  QTest::newRow("sin distinguir mayusculas") << "BUC" << QStringList{"bucle 7 etiqueta", "Bucle2 9 etiqueta"} << 1 << 9
                                             << "";
  QTest::newRow("en cualquier parte") << "ci" << QStringList{"INICIO 2 etiqueta"} << 0 << 2 << "";
  QTest::newRow("la macro") << "suma" << QStringList{"SUMA 3 macro"} << 0 << 3 << "";
  QTest::newRow("ninguna") << "xyz" << QStringList{} << 0 << 1 << "Ninguna etiqueta contiene \"xyz\".";
}

void PruebaCajaBusqueda::irAEtiqueta() {
  QFETCH(QString, filtro);
  QFETCH(QStringList, lista);
  QFETCH(int, bajar);
  QFETCH(int, linea);
  QFETCH(QString, aviso);
  Banco b;
  b.Texto("* programa\r\n"
          "INICIO\tMOVE.L\t#1,D0\r\n"
          "SUMA\tMACRO\r\n"
          "\tADD.L\t\\1,\\2\r\n"
          "\tENDM\r\n"
          "TAM\tEQU\t$10\r\n"
          "bucle\tSUMA\tD0,D1\r\n"
          "\tBRA\tbucle\r\n"
          "Bucle2:\tNOP\r\n"
          "FIN\tRTS");
  QStringList vista;
  QString titulo, avisoVisto;
  pruebas::AlAbrirseModal([&](QWidget* modal) {
    auto* caja = qobject_cast<TFIrAEtiqueta*>(modal);
    titulo = caja->windowTitle();
    QTest::keyClicks(caja->textoFiltro, filtro);
    const QAbstractItemModel* m = caja->lista->model();
    for (int i = 0; i < m->rowCount(); ++i)
      vista << QStringLiteral("%1 %2 %3").arg(m->index(i, 0).data().toString(), m->index(i, 1).data().toString(),
                                             m->index(i, 2).data().toString());
    avisoVisto = caja->aviso->text();
    for (int i = 0; i < bajar; ++i) QTest::keyClick(caja->textoFiltro, Qt::Key_Down);
    QTest::keyClick(caja->textoFiltro, Qt::Key_Return);
    // Nothing to go to: Enter leaves the box open; Esc closes it.
    if (caja->isVisible()) QTest::keyClick(caja->textoFiltro, Qt::Key_Escape);
  });
  QVERIFY(QTest::qWaitForWindowActive(&b.ventana));
  b.editor()->setFocus();
  QTest::keyClick(b.editor(), Qt::Key_R, Qt::ControlModifier);
  QCOMPARE(titulo, QStringLiteral("Ir a la etiqueta"));
  QCOMPARE(vista, lista);
  QCOMPARE(avisoVisto, aviso);
  QCOMPARE(b.editor()->LineaActual() + 1, linea);
  QCOMPARE(b.editor()->ColumnaActual(linea - 1), 0);
  QCOMPARE(b.ventana.StatusBar1Panels[0]->text(), QStringLiteral("( %1 : 1 )").arg(linea));
  QVERIFY(!b.ventana.GetModificado());
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.editor()));
}

void PruebaCajaBusqueda::irAEtiquetaConDobleClic() {
  Banco b;
  b.Texto("A NOP\r\nB NOP\r\nC NOP");
  pruebas::AlAbrirseModal([&](QWidget* modal) {
    auto* caja = qobject_cast<TFIrAEtiqueta*>(modal);
    const QModelIndex tercera = caja->lista->model()->index(2, 0);
    // The rows are laid out once the list is shown.
    QTRY_VERIFY(!caja->lista->visualRect(tercera).isEmpty());
    // As the window system delivers a double click: a click, then the second
    // press as a double click.
    const QPoint p = caja->lista->visualRect(tercera).center();
    QTest::mouseClick(caja->lista->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(caja->lista->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    if (caja->isVisible()) caja->reject();
  });
  b.ventana.Iraetiqueta1->trigger();
  QCOMPARE(b.editor()->LineaActual(), 2);
}

void PruebaCajaBusqueda::sinEtiquetas() {
  Banco b;
  for (const char* texto : {"", "\tNOP\r\n* solo un comentario"}) {
    b.Texto(texto);
    QString aviso;
    int filas = -1;
    pruebas::AlAbrirseModal([&](QWidget* modal) {
      auto* caja = qobject_cast<TFIrAEtiqueta*>(modal);
      aviso = caja->aviso->text();
      filas = caja->lista->model()->rowCount();
      QTest::keyClick(caja->textoFiltro, Qt::Key_Escape);
    });
    b.ventana.Iraetiqueta1->trigger();
    QCOMPARE(aviso, QStringLiteral("No hay etiquetas."));
    QCOMPARE(filas, 0);
  }
}

// The list shows each name as the document's Windows-1252 bytes read, with
// its line; constants and register names are not places to go to.
void PruebaCajaBusqueda::nombresDeLaLista() {
  using Lector68k::ClaseSimbolo;
  const std::vector<Lector68k::Simbolo> simbolos = {
      {"INICIO", 0, ClaseSimbolo::Etiqueta},   {"TAM", 1, ClaseSimbolo::Constante},
      {"PUNTERO", 2, ClaseSimbolo::Registro},  {"SUMA", 3, ClaseSimbolo::Macro},
      {"\x80UROS", 5, ClaseSimbolo::Etiqueta}, {"A\xD1O\xF1o", 8, ClaseSimbolo::Etiqueta},
      {"R\x9F\x81", 9, ClaseSimbolo::Macro},   {"\xE1rea", 12, ClaseSimbolo::Constante},
  };
  struct Esperada {
    QString nombre;
    int linea;
    bool macro;
  };
  const std::vector<Esperada> esperadas = {
      {QStringLiteral("INICIO"), 0, false},
      {QStringLiteral("SUMA"), 3, true},
      {QString::fromUtf8("€UROS"), 5, false},
      {QString::fromUtf8("AÑOño"), 8, false},
      // A byte the code page leaves undefined keeps its own value.
      {QString::fromUtf8("RŸ") + QChar(0x81), 9, true},
  };
  const std::vector<EntradaEtiqueta> r = EtiquetasYMacros(simbolos);
  QCOMPARE(r.size(), esperadas.size());
  for (size_t i = 0; i < r.size(); ++i) {
    QCOMPARE(r[i].nombre, esperadas[i].nombre);
    QCOMPARE(r[i].linea, esperadas[i].linea);
    QCOMPARE(r[i].macro, esperadas[i].macro);
  }
}

QTEST_MAIN(PruebaCajaBusqueda)
#include "test_caja_busqueda.moc"
