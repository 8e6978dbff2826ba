// The document's text control on the offscreen platform: the 8-bit model,
// line access, caret rules, tabulation, undo, clipboard, drops and signals.

#include "AyudasTexto.h"
#include "EditorTexto.h"

#include <LineasFuente.h>
#include <ProcesoArchivo.h>
#include <Tabulator.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <memory>
#include <string>

namespace {

using pruebas::PonerCaret;
using pruebas::Q;
using pruebas::S;

// Sends the whole text in a single key event. A character outside the basic plane is two UTF-16
// units, and both have to arrive together to be seen as one character.
void Teclear(QWidget* w, const QString& texto) {
  QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto);
  QApplication::sendEvent(w, &pulsada);
  QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, texto);
  QApplication::sendEvent(w, &soltada);
}

// Shown, `tabuladas` laid-out lines and a last one with typing in it, an
// Enter and more typing after: a document with a history of its own.
void TeclearTrasLineasTabuladas(EditorTexto& e, int tabuladas) {
  // The lines above are already laid out, so tabulating leaves them alone. "A MOVE B,C" has ten
  // characters, so the typing goes at its end. The result has tabuladas + 2 lines, "A MOVE B,Cxy"
  // and " NOP" being the last two, with the caret on line tabuladas + 1.
  e.show();
  std::string texto;
  for (int i = 0; i < tabuladas; ++i) texto += "X\t\tMOVE\tA,B\r\n";
  e.PonerTexto(texto + "A MOVE B,C");
  PonerCaret(e, tabuladas, 10);
  QTest::keyClicks(&e, "xy");
  QTest::keyClick(&e, Qt::Key_Return);
  QTest::keyClicks(&e, " NOP");
}

}  // namespace

class PruebaEditorTexto : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void cargaYGuardado_data();
  void cargaYGuardado();
  void todosLosBytesSobreviven_data();
  void todosLosBytesSobreviven();
  void espacioDuroSeConserva();

  void caret_data();
  void caret();

  void escribirLinea_data();
  void escribirLinea();
  void insertarLinea_data();
  void insertarLinea();
  void insertarAlFinal();
  void fueraDeRangoNoHaceNada();
  void reescribirLinea();

  void tabularLineaAnterior_data();
  void tabularLineaAnterior();
  void enterEnPrimeraLineaNoTabula();
  void teclasJuntoAEnter_data();
  void teclasJuntoAEnter();
  void deshacerEnterConSeleccion_data();
  void deshacerEnterConSeleccion();
  void tabularTodo_data();
  void tabularTodo();
  void tabularTodoComoHerramienta();
  void tabularTodoSeDeshaceEnUnPaso_data();
  void tabularTodoSeDeshaceEnUnPaso();
  void insertarLineasEsUnPaso();

  void deshacerTrasEscritura_data();
  void deshacerTrasEscritura();
  void deshacerEdicionPropia();

  void tecleadoA8Bits_data();
  void tecleadoA8Bits();
  void metodoEntradaA8Bits();
  void pegadoA8Bits_data();
  void pegadoA8Bits();
  void pegarSinTextoNoHaceNada_data();
  void pegarSinTextoNoHaceNada();
  void cortarYCopiar();

  void teclasSoltadas_data();
  void teclasSoltadas();
  void ratonSoltado();
  void soltarArchivos_data();
  void soltarArchivos();

  void ajustes();

 private:
  // The control under test, new for each data row; null between cleanup() and the next init().
  std::unique_ptr<EditorTexto> e_;
};

void PruebaEditorTexto::init() {
  e_ = std::make_unique<EditorTexto>();
  // Sized but not shown: the tests that need a window on screen show it themselves, and the rest
  // work on a hidden control.
  e_->resize(600, 400);
}

void PruebaEditorTexto::cleanup() { e_.reset(); }

// Loading takes CR LF, a lone LF and a lone CR as one break each, while saving writes CR LF for
// all of them, so guardado differs from archivo where the file used another break.
void PruebaEditorTexto::cargaYGuardado_data() {
  QTest::addColumn<QByteArray>("archivo");
  QTest::addColumn<int>("lineas");
  QTest::addColumn<QByteArray>("guardado");
  // An empty file is still a document with one line.
  QTest::newRow("vacio") << QByteArray() << 1 << QByteArray();
  QTest::newRow("una linea") << QByteArray("ABC") << 1 << QByteArray("ABC");
  QTest::newRow("crlf") << QByteArray("a\r\nb") << 2 << QByteArray("a\r\nb");
  QTest::newRow("lf") << QByteArray("a\nb\nc") << 3 << QByteArray("a\r\nb\r\nc");
  QTest::newRow("cr solo") << QByteArray("a\rb") << 2 << QByteArray("a\r\nb");
  // Only CR followed by LF is a pair; in the opposite order they are two breaks with an empty line
  // between them.
  QTest::newRow("lf cr son dos") << QByteArray("a\n\rb") << 3 << QByteArray("a\r\n\r\nb");
  QTest::newRow("salto final") << QByteArray("a\r\n") << 2 << QByteArray("a\r\n");
  // CR LF, LF and CR make three breaks, hence four empty lines.
  QTest::newRow("solo saltos") << QByteArray("\r\n\n\r") << 4 << QByteArray("\r\n\r\n\r\n");
}

void PruebaEditorTexto::cargaYGuardado() {
  QFETCH(QByteArray, archivo);
  QFETCH(int, lineas);
  QFETCH(QByteArray, guardado);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  e_->PonerTexto(S(archivo));
  // A load counts as exactly one change, however many lines it brings, and leaves the caret at the
  // start of the text.
  QCOMPARE(cambios.count(), 1);
  QCOMPARE(e_->NumeroLineas(), lineas);
  QCOMPARE(Q(e_->TextoAnsi()), guardado);
  QCOMPARE(e_->LineaActual(), 0);
  QCOMPARE(e_->ColumnaActual(0), 0);
}

// Runs both hidden and shown, because a shown control also lays out and paints these characters,
// which must not alter them.
void PruebaEditorTexto::todosLosBytesSobreviven_data() {
  QTest::addColumn<bool>("visible");
  QTest::newRow("oculto") << false;
  QTest::newRow("mostrado") << true;
}

void PruebaEditorTexto::todosLosBytesSobreviven() {
  QFETCH(bool, visible);
  std::string bytes;
  // Two rounds, so that byte 0 also comes right after byte 255 and the middle line holds the end
  // of one round and the start of the next.
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  if (visible) {
    e_->show();
    QVERIFY(QTest::qWaitForWindowExposed(e_.get()));
  }
  e_->PonerTexto(bytes);
  // Lets a shown control handle its pending events before the text is read back.
  QCoreApplication::processEvents();
  QCOMPARE(Q(e_->TextoAnsi()), Q(pruebas::NormalizarSaltos(bytes)));
  // 0..9 | 11 12 | 14..255 0..9 | 11 12 | 14..255
  QCOMPARE(e_->NumeroLineas(), 5);
  // The third line runs from byte 14 of the first round to byte 9 of the second, as bytes 10 and
  // 13 are the breaks around it.
  std::string esperada;
  for (int b = 14; b < 256; ++b) esperada.push_back(static_cast<char>(b));
  for (int b = 0; b < 10; ++b) esperada.push_back(static_cast<char>(b));
  QCOMPARE(Q(e_->Linea(2)), Q(esperada));
  QCOMPARE(e_->Linea(0).size(), size_t{10});
  // A zero byte is an ordinary character of the line and does not end it, which is why the size is
  // checked as well.
  QCOMPARE(e_->Linea(0)[0], '\0');

  // Written back line by line, the bytes are still all there.
  for (int i = 0; i < e_->NumeroLineas(); ++i) e_->ReescribirLinea(i);
  e_->TabularTodo();
  // The file tabulator gets the original bytes, with their mixed breaks, and must reach the same
  // text as the control does after loading and rewriting them.
  const std::string esperado = ProcesoArchivo::TabularTexto(bytes);
  QCOMPARE(Q(e_->TextoAnsi()), Q(esperado));
}

void PruebaEditorTexto::espacioDuroSeConserva() {
  // The literals are split because a B following \xA0 would be taken as another hexadecimal digit.
  // QTextDocument::toPlainText() turns U+00A0 into a plain space, so the bytes would be lost if
  // they were read back that way.
  const std::string texto = "A\xA0" "B\r\n\xA0";
  e_->PonerTexto(texto);
  QCOMPARE(Q(e_->Linea(0)), QByteArray("A\xA0" "B"));
  QCOMPARE(Q(e_->TextoAnsi()), Q(texto));
  e_->EscribirLinea(1, "\xA0\xA0");
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("A\xA0" "B\r\n\xA0\xA0"));
}

void PruebaEditorTexto::caret_data() {
  QTest::addColumn<int>("ancla");
  QTest::addColumn<int>("posicion");
  QTest::addColumn<int>("linea");
  QTest::addColumn<int>("columna");
  // "ABC" / "DEFG" / "" / "H": positions 0..3 / 4..8 / 9 / 10..11
  QTest::newRow("inicio") << 0 << 0 << 0 << 0;
  QTest::newRow("fin primera") << 3 << 3 << 0 << 3;
  QTest::newRow("segunda") << 6 << 6 << 1 << 2;
  QTest::newRow("linea vacia") << 9 << 9 << 2 << 0;
  QTest::newRow("fin documento") << 11 << 11 << 3 << 1;
  // The two selections cover the same 5..10, once with the caret at the end and once at the start.
  // Both give the line and column of the start: 5 is one past the start of DEFG at 4.
  QTest::newRow("seleccion hacia delante") << 5 << 10 << 1 << 1;
  QTest::newRow("seleccion hacia atras") << 10 << 5 << 1 << 1;
}

void PruebaEditorTexto::caret() {
  QFETCH(int, ancla);
  QFETCH(int, posicion);
  QFETCH(int, linea);
  QFETCH(int, columna);
  e_->PonerTexto("ABC\r\nDEFG\r\n\r\nH");
  QTextCursor c(e_->document());
  c.setPosition(ancla);
  c.setPosition(posicion, QTextCursor::KeepAnchor);
  e_->setTextCursor(c);
  QCOMPARE(e_->LineaActual(), linea);
  QCOMPARE(e_->ColumnaActual(linea), columna);
  // Another line's start is counted with CR LF breaks, two characters each.
  if (linea > 0) {
    // The document counts a break as one character and ColumnaActual() as two, so one is added for
    // each break above. For the empty line at position 9 that is 9 + 2 = 11, the length of
    // "ABC\r\nDEFG\r\n".
    const int saltosEntre = linea;
    QCOMPARE(e_->ColumnaActual(0), e_->textCursor().selectionStart() + saltosEntre);
  }
}

// The text is "ABC\r\nDEF\r\n", three lines with the last one empty. The expected caret column is
// the length of the line written.
void PruebaEditorTexto::escribirLinea_data() {
  QTest::addColumn<int>("i");
  QTest::addColumn<QByteArray>("linea");
  QTest::addColumn<QByteArray>("resultado");
  QTest::addColumn<int>("columnaCaret");
  QTest::newRow("primera") << 0 << QByteArray("xyz") << QByteArray("xyz\r\nDEF\r\n") << 3;
  QTest::newRow("del medio, mas corta") << 1 << QByteArray("D") << QByteArray("ABC\r\nD\r\n") << 1;
  // Writing what is already there is still a write: the change is signalled and the caret moves to
  // that line's end.
  QTest::newRow("misma linea") << 1 << QByteArray("DEF") << QByteArray("ABC\r\nDEF\r\n") << 3;
  // The tab counts as one character for the column, not as the width it is shown with.
  QTest::newRow("ultima vacia") << 2 << QByteArray("\t;c") << QByteArray("ABC\r\nDEF\r\n\t;c") << 3;
  QTest::newRow("vaciar una") << 0 << QByteArray() << QByteArray("\r\nDEF\r\n") << 0;
  QTest::newRow("vacia queda vacia") << 2 << QByteArray() << QByteArray("ABC\r\nDEF\r\n") << 0;
}

void PruebaEditorTexto::escribirLinea() {
  QFETCH(int, i);
  QFETCH(QByteArray, linea);
  QFETCH(QByteArray, resultado);
  QFETCH(int, columnaCaret);
  e_->PonerTexto("ABC\r\nDEF\r\n");
  // The caret starts inside the middle line, so the rows that write another line show that it
  // moves to the one written.
  PonerCaret(*e_, 1, 1);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  QSignalSpy modificado(e_->document(), &QTextDocument::modificationChanged);
  e_->EscribirLinea(i, S(linea));
  QCOMPARE(Q(e_->TextoAnsi()), resultado);
  QVERIFY(cambios.count() >= 1);
  // A write need not signal a change of the modified state, but if it does, it must not pass
  // through "not modified" on the way, not even briefly.
  for (const auto& args : modificado) QVERIFY(args.at(0).toBool());
  QCOMPARE(e_->LineaActual(), i);
  QCOMPARE(e_->ColumnaActual(i), columnaCaret);
  QVERIFY(!e_->textCursor().hasSelection());
}

void PruebaEditorTexto::insertarLinea_data() {
  QTest::addColumn<QByteArray>("inicial");
  QTest::addColumn<QList<QByteArray>>("lineas");  // inserted at 0, 1, 2...
  QTest::addColumn<QByteArray>("resultado");
  QTest::addColumn<int>("lineaCaret");
  QTest::newRow("documento vacio") << QByteArray() << QList<QByteArray>{"***", "* a *", "***"}
                                   << QByteArray("***\r\n* a *\r\n***\r\n") << 3;
  QTest::newRow("sobre texto") << QByteArray("MOVE D0,D1\r\nRTS") << QList<QByteArray>{"**", "**"}
                               << QByteArray("**\r\n**\r\nMOVE D0,D1\r\nRTS") << 2;
  QTest::newRow("una sola") << QByteArray("X") << QList<QByteArray>{""} << QByteArray("\r\nX") << 1;
}

void PruebaEditorTexto::insertarLinea() {
  QFETCH(QByteArray, inicial);
  QFETCH(QList<QByteArray>, lineas);
  QFETCH(QByteArray, resultado);
  QFETCH(int, lineaCaret);
  e_->PonerTexto(S(inicial));
  PonerCaret(*e_, e_->NumeroLineas() - 1, 0);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  // Each line goes in at its own index, below the one inserted before it, so the list keeps its
  // order.
  for (int i = 0; i < lineas.size(); ++i) {
    const int antes = static_cast<int>(cambios.count());
    e_->InsertarLinea(i, S(lineas[i]));
    QVERIFY(cambios.count() > antes);
  }
  QCOMPARE(Q(e_->TextoAnsi()), resultado);
  // After the last break inserted: the start of the line that followed it.
  QCOMPARE(e_->LineaActual(), lineaCaret);
  QCOMPARE(e_->ColumnaActual(lineaCaret), 0);
  // InsertarLinea() leaves nothing to undo, so the text is expected to stay as it is.
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), resultado);
}

void PruebaEditorTexto::insertarAlFinal() {
  e_->PonerTexto("A\r\nB");
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  // The number of lines is a valid index here and means appending: the break goes before the new
  // line, not after it. With no line following, the caret stays at the end of C.
  e_->InsertarLinea(e_->NumeroLineas(), "C");
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("A\r\nB\r\nC"));
  QCOMPARE(cambios.count(), 1);
  QCOMPARE(e_->LineaActual(), 2);
  QCOMPARE(e_->ColumnaActual(2), 1);
}

// With two lines, EscribirLinea() takes 0 and 1 while InsertarLinea() also takes 2, so 2 and 3 are
// the first indexes that each refuses. Refusing means no change and no signal.
void PruebaEditorTexto::fueraDeRangoNoHaceNada() {
  e_->PonerTexto("A\r\nB");
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  e_->EscribirLinea(2, "X");
  e_->EscribirLinea(-1, "X");
  e_->InsertarLinea(3, "X");
  e_->InsertarLinea(-1, "X");
  e_->ReescribirLinea(5);
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("A\r\nB"));
  QCOMPARE(cambios.count(), 0);
  // Reading outside the text gives an empty line.
  QCOMPARE(Q(e_->Linea(2)), QByteArray());
  QCOMPARE(Q(e_->Linea(-1)), QByteArray());
}

void PruebaEditorTexto::reescribirLinea() {
  e_->PonerTexto("LOOP\r\n  MOVE D0,D1\r\n");
  PonerCaret(*e_, 0, 0);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  // Three lines, the last one empty. Rewriting a line with its own text still signals a change and
  // takes the caret to its end, and the text stays equal.
  for (int i = 0; i < 3; ++i) {
    const int antes = static_cast<int>(cambios.count());
    e_->ReescribirLinea(i);
    QVERIFY(cambios.count() > antes);
    QCOMPARE(e_->LineaActual(), i);
    QCOMPARE(e_->ColumnaActual(i), static_cast<int>(e_->Linea(i).size()));
  }
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("LOOP\r\n  MOVE D0,D1\r\n"));
}

void PruebaEditorTexto::tabularLineaAnterior_data() {
  QTest::addColumn<QByteArray>("inicial");
  QTest::addColumn<int>("linea");
  QTest::addColumn<int>("columna");  // where Enter is pressed
  QTest::addColumn<QByteArray>("resultado");
  QTest::addColumn<int>("lineaCaret");
  QTest::addColumn<int>("columnaCaret");
  // The layout is label, two tabs, instruction, one tab, operands. The Enter goes at column 15,
  // the end of the text, so the new line is empty and the caret is at its start.
  QTest::newRow("enter al final") << QByteArray("LOOP MOVE D0,D1") << 0 << 15
                                  << QByteArray("LOOP\t\tMOVE\tD0,D1\r\n") << 1 << 0;
  // Enter after column 9 leaves "LOOP MOVE" above. With two words, LOOP is laid out as the
  // instruction and MOVE as its operand. The rest, " D0,D1", is not touched, and the caret goes to
  // its end, column 6.
  QTest::newRow("enter en medio") << QByteArray("LOOP MOVE D0,D1") << 0 << 9
                                  << QByteArray("\t\tLOOP\tMOVE\r\n D0,D1") << 1 << 6;
  // The leading blank means there is no label, so RTS follows two tabs. The lines before and after
  // stay as they were.
  QTest::newRow("segunda linea") << QByteArray("* cab\r\n RTS\r\nFIN") << 1 << 4
                                 << QByteArray("* cab\r\n\t\tRTS\r\n\r\nFIN") << 2 << 0;
  // A line whose first visible character is an asterisk is a comment and keeps its blanks as they
  // are.
  QTest::newRow("linea de asteriscos") << QByteArray("  *  a   b ;x") << 0 << 13
                                       << QByteArray("  *  a   b ;x\r\n") << 1 << 0;
  QTest::newRow("ya tabulada") << QByteArray("LOOP\t\tMOVE\tD0,D1") << 0 << 16
                               << QByteArray("LOOP\t\tMOVE\tD0,D1\r\n") << 1 << 0;
}

void PruebaEditorTexto::tabularLineaAnterior() {
  QFETCH(QByteArray, inicial);
  QFETCH(int, linea);
  QFETCH(int, columna);
  QFETCH(QByteArray, resultado);
  QFETCH(int, lineaCaret);
  QFETCH(int, columnaCaret);
  e_->PonerTexto(S(inicial));
  PonerCaret(*e_, linea, columna);
  // The key is pressed but not released: the layout is asked for while the Enter is still held,
  // and so becomes part of the same undo step.
  QTest::keyPress(e_.get(), Qt::Key_Return);
  // Made after the Enter, whose own change would otherwise satisfy the count below.
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  e_->TabularLineaAnterior();
  QCOMPARE(Q(e_->TextoAnsi()), resultado);
  QVERIFY(cambios.count() >= 1);
  QCOMPARE(e_->LineaActual(), lineaCaret);
  QCOMPARE(e_->ColumnaActual(lineaCaret), columnaCaret);
  // One undo takes back the layout and the Enter that asked for it.
  e_->Deshacer();
  // The undo goes back past the Enter as well, with the caret where it was pressed.
  QCOMPARE(Q(e_->TextoAnsi()), inicial);
  QCOMPARE(e_->LineaActual(), linea);
  QCOMPARE(e_->ColumnaActual(linea), columna);
  QVERIFY(!e_->textCursor().hasSelection());
}

// Every key near Enter: those that break the line break it as Enter does
// (a real line break, never the control's line separator U+2028, which has
// no 8-bit form); the others change nothing.
void PruebaEditorTexto::teclasJuntoAEnter_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<QByteArray>("resultado");
  QTest::addColumn<bool>("parte");
  // The caret stands at column 2, before the blank, so a break leaves " CD" with that blank on the
  // second line.
  const QByteArray partida("AB\r\n CD"), intacta("AB CD");
  // The Enter of the numeric keypad has its own key code and also carries the keypad modifier,
  // which must not count as a held Control or Alt.
  const int kp = Qt::KeypadModifier;
  QTest::newRow("enter") << int(Qt::Key_Return) << 0 << partida << true;
  QTest::newRow("enter numerico") << int(Qt::Key_Enter) << kp << partida << true;
  QTest::newRow("mayusculas+enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << partida << true;
  QTest::newRow("mayusculas+enter numerico") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | kp) << partida << true;
  QTest::newRow("control+enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << intacta << false;
  QTest::newRow("control+enter numerico") << int(Qt::Key_Enter) << int(Qt::ControlModifier | kp) << intacta << false;
  QTest::newRow("alt+enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << intacta << false;
  QTest::newRow("alt+enter numerico") << int(Qt::Key_Enter) << int(Qt::AltModifier | kp) << intacta << false;
  QTest::newRow("control+mayusculas+enter") << int(Qt::Key_Return) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                            << intacta << false;
  QTest::newRow("meta+enter") << int(Qt::Key_Return) << int(Qt::MetaModifier) << intacta << false;
}

void PruebaEditorTexto::teclasJuntoAEnter() {
  QFETCH(int, tecla);
  QFETCH(int, modificadores);
  QFETCH(QByteArray, resultado);
  QFETCH(bool, parte);
  e_->PonerTexto("AB CD");
  PonerCaret(*e_, 0, 2);
  // The Enter key's own release (the modifiers are released as well).
  int soltadas = 0;
  // Read inside the signal: SaltoSinSoltar() has to be still true while teclaSoltada is being
  // sent, so that whoever receives it can tell that this release ends a break. After the release
  // it is false again.
  bool saltoAlSoltar = false;
  connect(e_.get(), &EditorTexto::teclaSoltada, [&](int t) {
    // Releasing the modifiers sends this signal too, with their own key codes.
    if (t != tecla) return;
    ++soltadas;
    saltoAlSoltar = e_->SaltoSinSoltar();
  });
  const auto mods = Qt::KeyboardModifiers(modificadores);
  QTest::keyPress(e_.get(), static_cast<Qt::Key>(tecla), mods);
  QCOMPARE(Q(e_->TextoAnsi()), resultado);
  // Checked on the raw text, because U+2028 is turned into an ordinary break when plain text is
  // read and would go unnoticed there.
  QVERIFY(!e_->document()->toRawText().contains(QChar(QChar::LineSeparator)));
  QCOMPARE(e_->NumeroLineas(), parte ? 2 : 1);
  QCOMPARE(e_->LineaActual(), parte ? 1 : 0);
  // Keys that do not break the line must not leave the mark set either.
  QCOMPARE(e_->SaltoSinSoltar(), parte);
  QTest::keyRelease(e_.get(), static_cast<Qt::Key>(tecla), mods);
  QCOMPARE(soltadas, 1);
  QCOMPARE(saltoAlSoltar, parte);
  QVERIFY(!e_->SaltoSinSoltar());
}

// Enter over a selection, then the layout of the line it finished: one Undo
// brings back the text and the selection, by the window's command and by the
// control's own.
void PruebaEditorTexto::deshacerEnterConSeleccion_data() {
  QTest::addColumn<QByteArray>("inicial");
  QTest::addColumn<int>("ancla");
  QTest::addColumn<int>("posicion");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<QByteArray>("tras");
  QTest::addColumn<bool>("desdeElControl");
  // The first line has 15 characters and the second starts at 16, so 20 is the end of the text and
  // 15 the end of the first line.
  const QByteArray dos("LOOP MOVE D0,D1\r\n RTS");
  // The Enter replaces everything with one break; the line above it is empty and the layout has
  // nothing to add.
  QTest::newRow("todo el texto") << dos << 0 << 20 << 0 << QByteArray("\r\n") << false;
  QTest::newRow("todo el texto, mayusculas+enter") << dos << 0 << 20 << int(Qt::ShiftModifier)
                                                   << QByteArray("\r\n") << false;
  QTest::newRow("todo el texto, deshacer del control") << dos << 0 << 20 << 0 << QByteArray("\r\n") << true;
  // The anchor is at the end and the caret at 15. The selection is the break and " RTS", so the
  // first line is kept and laid out, and undo must restore the anchor and the caret each at its
  // own end.
  QTest::newRow("seleccion hacia atras") << dos << 20 << 15 << 0 << QByteArray("LOOP\t\tMOVE\tD0,D1\r\n") << false;
  QTest::newRow("fin de la primera linea hasta el final")
      << dos << 15 << 20 << 0 << QByteArray("LOOP\t\tMOVE\tD0,D1\r\n") << true;
  // With no selection, the line laid out is the second one; the first keeps its single blanks
  // because only the line just finished is touched.
  QTest::newRow("sin seleccion") << dos << 20 << 20 << 0 << QByteArray("LOOP MOVE D0,D1\r\n\t\tRTS\r\n") << false;
}

void PruebaEditorTexto::deshacerEnterConSeleccion() {
  QFETCH(QByteArray, inicial);
  QFETCH(int, ancla);
  QFETCH(int, posicion);
  QFETCH(int, modificadores);
  QFETCH(QByteArray, tras);
  QFETCH(bool, desdeElControl);
  e_->PonerTexto(S(inicial));
  QTextCursor c(e_->document());
  c.setPosition(ancla);
  c.setPosition(posicion, QTextCursor::KeepAnchor);
  e_->setTextCursor(c);
  QTest::keyPress(e_.get(), Qt::Key_Return, Qt::KeyboardModifiers(modificadores));
  e_->TabularLineaAnterior();
  QTest::keyRelease(e_.get(), Qt::Key_Return, Qt::KeyboardModifiers(modificadores));
  QCOMPARE(Q(e_->TextoAnsi()), tras);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  if (desdeElControl) {
    e_->undo();
    // With the control's own undo the selection need not be back when the call returns, so events
    // are let run until the anchor is in place.
    QVERIFY(QTest::qWaitFor([&] { return e_->textCursor().anchor() == ancla; }));
  } else {
    e_->Deshacer();
  }
  QCOMPARE(Q(e_->TextoAnsi()), inicial);
  QCOMPARE(e_->textCursor().anchor(), ancla);
  QCOMPARE(e_->textCursor().position(), posicion);
  // Undo is a change of the text like any other.
  QVERIFY(cambios.count() >= 1);
  // Redo gives the Enter and its layout back.
  e_->redo();
  QCOMPARE(Q(e_->TextoAnsi()), tras);
}

void PruebaEditorTexto::enterEnPrimeraLineaNoTabula() {
  e_->PonerTexto("LOOP MOVE D0,D1\r\nX");
  PonerCaret(*e_, 0, 4);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  // The caret is on the first line and there is no line above to lay out, so nothing changes, not
  // even the caret's column.
  e_->TabularLineaAnterior();
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("LOOP MOVE D0,D1\r\nX"));
  QCOMPARE(cambios.count(), 0);
  QCOMPARE(e_->ColumnaActual(0), 4);
}

void PruebaEditorTexto::tabularTodo_data() {
  QTest::addColumn<QByteArray>("inicial");
  QTest::addColumn<int>("lineaCaret");
  QTest::addColumn<QByteArray>("resultado");
  // Asterisk lines pass unchanged, LOOP is kept as a label, and the leading blank puts rts in the
  // instruction's place without changing its case.
  QTest::newRow("encabezado y codigo") << QByteArray("*****\r\n* x   y *\r\nLOOP MOVE D0,D1\r\n rts") << 2
                                     << QByteArray("*****\r\n* x   y *\r\nLOOP\t\tMOVE\tD0,D1\r\n\t\trts");
  // Nothing in this text changes, not even the trailing blanks, yet tabularTodo() still expects a
  // change signal.
  QTest::newRow("todo asteriscos") << QByteArray("*  a\r\n  *b  ") << 1 << QByteArray("*  a\r\n  *b  ");
  QTest::newRow("ultima vacia") << QByteArray("X MOVE A,B\r\n") << 1 << QByteArray("X\t\tMOVE\tA,B\r\n");
  QTest::newRow("documento vacio") << QByteArray() << 0 << QByteArray();
  QTest::newRow("ya tabulado") << QByteArray("X\t\tMOVE\tA,B") << 0 << QByteArray("X\t\tMOVE\tA,B");
  // Only a line in the middle changes: the rest of the text is left alone.
  const QByteArray hechas = QByteArray("X\t\tMOVE\tA,B\r\n").repeated(30);
  // The line that changes is number 30 and the caret is on 45, below it, so the caret's line must
  // hold when the text above grows or shrinks.
  QTest::newRow("una linea en medio") << hechas + "Y ADD D1,D2\r\n" + hechas << 45
                                      << hechas + "Y\t\tADD\tD1,D2\r\n" + hechas;
  QTest::newRow("cambia la ultima") << hechas + "  END" << 30 << hechas + "\t\tEND";
  QTest::newRow("cambia la primera") << "  RTS\r\n" + hechas << 0 << "\t\tRTS\r\n" + hechas;
}

void PruebaEditorTexto::tabularTodo() {
  QFETCH(QByteArray, inicial);
  QFETCH(int, lineaCaret);
  QFETCH(QByteArray, resultado);
  e_->PonerTexto(S(inicial));
  PonerCaret(*e_, lineaCaret, 0);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  QSignalSpy modificado(e_->document(), &QTextDocument::modificationChanged);
  e_->TabularTodo();
  QCOMPARE(Q(e_->TextoAnsi()), resultado);
  QVERIFY(cambios.count() >= 1);
  for (const auto& args : modificado) QVERIFY(args.at(0).toBool());
  QCOMPARE(e_->LineaActual(), lineaCaret);
  // The caret was put at column 0 and is expected at the end of its line after the tabulation.
  QCOMPARE(e_->ColumnaActual(lineaCaret), static_cast<int>(e_->Linea(lineaCaret).size()));
  // One undo step: the text before it, the caret on its line.
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), inicial);
  QCOMPARE(e_->LineaActual(), lineaCaret);
}

void PruebaEditorTexto::tabularTodoSeDeshaceEnUnPaso_data() {
  QTest::addColumn<int>("tabuladas");  // laid-out lines above the typing
  QTest::addColumn<bool>("historiaAnterior");
  // Most of the text changes: the old text is kept as the step, and what
  // came before it is gone, as with every text replaced whole.
  QTest::newRow("mucho cambio") << 0 << false;
  // With forty lines already laid out, the part that changes is small and the earlier undo steps
  // have to survive.
  QTest::newRow("poco cambio") << 40 << true;
}

void PruebaEditorTexto::tabularTodoSeDeshaceEnUnPaso() {
  QFETCH(int, tabuladas);
  QFETCH(bool, historiaAnterior);
  TeclearTrasLineasTabuladas(*e_, tabuladas);
  const QByteArray antes = Q(e_->TextoAnsi());
  e_->TabularTodo();
  const QByteArray tras = Q(e_->TextoAnsi());
  QVERIFY(tras != antes);
  // Typed after it: undone first, then the tabulation.
  QTest::keyClicks(e_.get(), "q");
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), tras);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), antes);
  // Undoing the tabulation reaches the window as one change, however many lines it restores.
  QCOMPARE(cambios.count(), 1);
  QCOMPARE(e_->LineaActual(), tabuladas + 1);
  e_->Deshacer();
  // The third undo reaches the typing done before the tabulation. It changes the text exactly in
  // the row where that history was kept.
  QCOMPARE(Q(e_->TextoAnsi()) != antes, historiaAnterior);
}

// Unlike InsertarLinea(), which empties the undo history, InsertarLineas() adds one step to it:
// the first undo removes the three lines together, the second the x typed before them.
void PruebaEditorTexto::insertarLineasEsUnPaso() {
  e_->PonerTexto("\tMOVE D0,D1\r\n\tRTS");
  PonerCaret(*e_, 1, 2);
  QTest::keyClicks(e_.get(), "x");
  const QByteArray antes = Q(e_->TextoAnsi());
  e_->InsertarLineas(0, {"*****", "* a *", "*****"});
  QCOMPARE(Q(e_->TextoAnsi()), "*****\r\n* a *\r\n*****\r\n" + antes);
  // The caret goes to the start of the line that was number 0 and is now 3, after the block
  // inserted.
  QCOMPARE(e_->LineaActual(), 3);
  QCOMPARE(e_->ColumnaActual(3), 0);
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), antes);
  // The history before it is still there.
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("\tMOVE D0,D1\r\n\tRTS"));
}

void PruebaEditorTexto::tabularTodoComoHerramienta() {
  // The paths of the sample and of its expected result are macros that the build has to define.
  QFile f(QStringLiteral(ZORVEN_VARIADO_ASM));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const std::string bytes = S(f.readAll());
  QVERIFY(!bytes.empty());
  e_->show();
  QVERIFY(QTest::qWaitForWindowExposed(e_.get()));
  e_->PonerTexto(bytes);
  PonerCaret(*e_, 5, 2);
  e_->TabularTodo();
  // What the command-line tabulator must write for the same file.
  QFile esperado(QStringLiteral(ZORVEN_VARIADO_ESPERADO_ASM));
  QVERIFY(esperado.open(QIODevice::ReadOnly));
  // Compared byte by byte, breaks included, so the control and the file tabulator cannot drift
  // apart.
  QCOMPARE(Q(e_->TextoAnsi()), esperado.readAll());
  QCOMPARE(e_->LineaActual(), 5);
  // Each line on its own, as one tabulation after Enter would lay it out.
  e_->PonerTexto(bytes);
  // Lines tabulated one at a time and joined with CR LF have to equal the whole file tabulated at
  // once: the layout of a line does not depend on its neighbours.
  std::string linea_a_linea;
  for (int i = 0; i < e_->NumeroLineas(); ++i) {
    if (i > 0) linea_a_linea += "\r\n";
    linea_a_linea += Tabulator::TabularLineaAnsi(e_->Linea(i));
  }
  QCOMPARE(Q(ProcesoArchivo::TabularTexto(bytes)), Q(linea_a_linea));
}

void PruebaEditorTexto::deshacerTrasEscritura_data() {
  // The number picks the write in the switch of deshacerTrasEscritura().
  QTest::addColumn<int>("escritura");
  QTest::addColumn<int>("tabuladas");  // laid-out lines above the typing
  QTest::newRow("tabular linea anterior") << 1 << 0;
  QTest::newRow("insertar linea") << 2 << 0;
  QTest::newRow("escribir linea") << 3 << 0;
  QTest::newRow("reescribir linea") << 4 << 40;
}

void PruebaEditorTexto::deshacerTrasEscritura() {
  QFETCH(int, escritura);
  QFETCH(int, tabuladas);
  TeclearTrasLineasTabuladas(*e_, tabuladas);
  // Makes sure there is a history to lose; otherwise the checks after the write would pass without
  // proving anything.
  QVERIFY(e_->document()->isUndoAvailable());
  switch (escritura) {
    // Here the Enter has been released and more was typed after it, so the layout does not join
    // its undo step as in tabularLineaAnterior(), and the history is emptied.
    case 1: e_->TabularLineaAnterior(); break;
    case 2: e_->InsertarLinea(0, "****"); break;
    case 3: e_->EscribirLinea(1, "Z"); break;
    case 4: e_->ReescribirLinea(0); break;
  }
  const QByteArray tras = Q(e_->TextoAnsi());
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  // The history is empty after any write by the program: neither the write
  // nor what was typed before it comes back.
  QVERIFY(!e_->document()->isUndoAvailable());
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), tras);
  QCOMPARE(cambios.count(), 0);
  // Editing goes on with a working undo.
  QTest::keyClicks(e_.get(), "q");
  QVERIFY(Q(e_->TextoAnsi()) != tras);
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), tras);
}

void PruebaEditorTexto::deshacerEdicionPropia() {
  e_->PonerTexto("AB");
  PonerCaret(*e_, 0, 2);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  // One signal for the typed letter and one for its undo give the count of 2 below.
  QTest::keyClicks(e_.get(), "C");
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("AB"));
  // Undo is a change too: the window keeps the document modified.
  QCOMPARE(cambios.count(), 2);
}

void PruebaEditorTexto::tecleadoA8Bits_data() {
  QTest::addColumn<QString>("tecleado");
  QTest::addColumn<QByteArray>("guardado");
  QTest::newRow("latin") << QStringLiteral("año") << QByteArray("a\xF1o");
  // In Windows-1252 the euro sign and the curly quotes have codes between 0x80 and 0x9F, where
  // Latin-1 has control characters.
  QTest::newRow("euro y comillas") << QStringLiteral("€“”") << QByteArray("\x80\x93\x94");
  QTest::newRow("griego") << QStringLiteral("Ω") << QByteArray("?");
  // Two UTF-16 units but one character, so it becomes a single '?'.
  QTest::newRow("fuera del plano basico") << QStringLiteral("\U0001F600") << QByteArray("?");
  QTest::newRow("espacio duro") << QStringLiteral("\u00A0") << QByteArray("\xA0");
  QTest::newRow("union de anchura cero") << QStringLiteral("\u200D") << QByteArray("?");
}

void PruebaEditorTexto::tecleadoA8Bits() {
  QFETCH(QString, tecleado);
  QFETCH(QByteArray, guardado);
  e_->PonerTexto("");
  Teclear(e_.get(), tecleado);
  QCOMPARE(Q(e_->TextoAnsi()), guardado);
  // The line and the whole text have to agree, whichever of the two a caller reads.
  QCOMPARE(Q(e_->Linea(0)), guardado);
}

void PruebaEditorTexto::metodoEntradaA8Bits() {
  e_->PonerTexto("");
  // An input method delivers its text through an event of its own and not as key presses, so the
  // reduction to 8 bits has to cover that way in as well.
  QInputMethodEvent ime;
  ime.setCommitString(QStringLiteral("Ωé日"));
  QApplication::sendEvent(e_.get(), &ime);
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("?\xE9?"));
}

void PruebaEditorTexto::pegadoA8Bits_data() {
  QTest::addColumn<QString>("pegado");
  QTest::addColumn<QByteArray>("guardado");
  // The text is pasted between the two marks, which show that what surrounds it is kept and where
  // the paste begins and ends.
  QTest::newRow("sencillo") << QStringLiteral("MOVE") << QByteArray("<MOVE>");
  QTest::newRow("sin forma de 8 bits") << QStringLiteral("Ω\U0001F600x") << QByteArray("<??x>");
  // CR LF, LF and CR each give one break, as when a file is loaded.
  QTest::newRow("saltos de todo tipo") << QStringLiteral("a\r\nb\nc\rd") << QByteArray("<a\r\nb\r\nc\r\nd>");
  // The Unicode paragraph and line separators have no 8-bit form, but they become breaks instead
  // of '?'.
  QTest::newRow("separador unicode") << QStringLiteral("a\u2029b\u2028c") << QByteArray("<a\r\nb\r\nc>");
  QTest::newRow("espacio duro") << QStringLiteral("\u00A0ñ") << QByteArray("<\xA0\xF1>");
}

void PruebaEditorTexto::pegadoA8Bits() {
  QFETCH(QString, pegado);
  QFETCH(QByteArray, guardado);
  e_->PonerTexto("<>");
  PonerCaret(*e_, 0, 1);
  QGuiApplication::clipboard()->setText(pegado);
  e_->PegarTexto();
  QCOMPARE(Q(e_->TextoAnsi()), guardado);
}

void PruebaEditorTexto::pegarSinTextoNoHaceNada_data() {
  QTest::addColumn<int>("contenido");
  QTest::newRow("portapapeles vacio") << 0;
  QTest::newRow("texto vacio") << 1;
  QTest::newRow("imagen") << 2;
  QTest::newRow("direcciones") << 3;
}

void PruebaEditorTexto::pegarSinTextoNoHaceNada() {
  QFETCH(int, contenido);
  QClipboard* portapapeles = QGuiApplication::clipboard();
  // Starts from an empty clipboard, which is all that row 0 needs; it also removes what an earlier
  // test left there.
  portapapeles->clear();
  if (contenido > 0) {
    // Not deleted here: the clipboard takes ownership of the data in setMimeData().
    auto* datos = new QMimeData;
    if (contenido == 1) datos->setText(QString());
    // The size is given explicitly: 0x89, the three letters, CR and LF are six bytes.
    if (contenido == 2) datos->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n", 6));
    if (contenido == 3) datos->setData(QStringLiteral("application/x-zorven"), QByteArray("x"));
    portapapeles->setMimeData(datos);
  }
  e_->PonerTexto("ABC");
  // With everything selected, a paste of nothing that went ahead would erase ABC, so it would be
  // noticed.
  e_->SeleccionarTodo();
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  e_->PegarTexto();
  // The keyboard shortcut reaches the control by another way than PegarTexto() and has to refuse
  // as well.
  QTest::keyClick(e_.get(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("ABC"));
  QCOMPARE(cambios.count(), 0);
  QVERIFY(!e_->canPaste());
}

void PruebaEditorTexto::cortarYCopiar() {
  e_->PonerTexto("ABC\r\nD\xA0" "E");
  e_->SeleccionarTodo();
  e_->CopiarTexto();
  // The clipboard gets Unicode text with LF for the break, and the hard space stays a hard space.
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABC\nD\u00A0E"));
  PonerCaret(*e_, 0, 1);
  QTextCursor c = e_->textCursor();
  // Positions 1 to 3 are BC; the break after them is not part of the cut.
  c.setPosition(3, QTextCursor::KeepAnchor);
  e_->setTextCursor(c);
  e_->CortarTexto();
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("A\r\nD\xA0" "E"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("BC"));
  e_->SeleccionarTodo();
  e_->PegarTexto();
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("BC"));
  // Pasting over a selection is one step: a single undo removes the pasted text and brings back
  // what it replaced.
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("A\r\nD\xA0" "E"));
}

void PruebaEditorTexto::teclasSoltadas_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<bool>("repeticion");
  QTest::addColumn<int>("avisos");
  QTest::newRow("enter") << int(Qt::Key_Return) << false << 1;
  QTest::newRow("enter del teclado numerico") << int(Qt::Key_Enter) << false << 1;
  // A key held down sends repeated releases while it is still pressed; those are not reported.
  QTest::newRow("enter repetido") << int(Qt::Key_Return) << true << 0;
  QTest::newRow("letra") << int(Qt::Key_A) << false << 1;
  QTest::newRow("letra repetida") << int(Qt::Key_A) << true << 0;
}

void PruebaEditorTexto::teclasSoltadas() {
  QFETCH(int, tecla);
  QFETCH(bool, repeticion);
  QFETCH(int, avisos);
  QSignalSpy soltadas(e_.get(), &EditorTexto::teclaSoltada);
  // The event is built by hand because the auto-repeat flag has to be set on it.
  QKeyEvent ev(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(), repeticion);
  QApplication::sendEvent(e_.get(), &ev);
  QCOMPARE(soltadas.count(), avisos);
  if (avisos > 0) QCOMPARE(soltadas.at(0).at(0).toInt(), tecla);
}

void PruebaEditorTexto::ratonSoltado() {
  e_->show();
  QVERIFY(QTest::qWaitForWindowExposed(e_.get()));
  QSignalSpy soltado(e_.get(), &EditorTexto::ratonSoltado);
  // Clicks go to the viewport, the child widget that receives the mouse in a scroll area, and each
  // of the three buttons has to be reported.
  QTest::mouseClick(e_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseClick(e_->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseClick(e_->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
  QCOMPARE(soltado.count(), 3);
}

void PruebaEditorTexto::soltarArchivos_data() {
  QTest::addColumn<QList<QUrl>>("urls");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<int>("archivos");  // local files reported
  QTest::newRow("uno") << QList<QUrl>{QUrl::fromLocalFile("/tmp/a.asm")} << QString() << 1;
  QTest::newRow("tres") << QList<QUrl>{QUrl::fromLocalFile("/tmp/a.asm"), QUrl::fromLocalFile("/tmp/b.asm"),
                                       QUrl::fromLocalFile("/tmp/c.asm")}
                        << QString() << 3;
  // An address that is not a local file is refused and not reported.
  QTest::newRow("web") << QList<QUrl>{QUrl("https://example.org/a.asm")} << QString() << 0;
  // Plain text is refused too: dropping it must not insert it into the document.
  QTest::newRow("texto") << QList<QUrl>{} << QStringLiteral("MOVE D0,D1") << 0;
  // When a dragged file also carries its address as text, the file is reported and the text is
  // ignored.
  QTest::newRow("archivo con texto") << QList<QUrl>{QUrl::fromLocalFile("/tmp/a.asm")}
                                     << QStringLiteral("file:///tmp/a.asm") << 1;
}

void PruebaEditorTexto::soltarArchivos() {
  QFETCH(QList<QUrl>, urls);
  QFETCH(QString, texto);
  QFETCH(int, archivos);
  e_->PonerTexto("ABC");
  QMimeData datos;
  if (!urls.isEmpty()) datos.setUrls(urls);
  if (!texto.isEmpty()) datos.setText(texto);
  QSignalSpy soltados(e_.get(), &EditorTexto::archivosSoltados);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  const QPoint punto(5, 5);
  // The events keep a pointer to the data without owning it, so datos has to outlive both of them.
  QDragEnterEvent entra(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(e_->viewport(), &entra);
  QCOMPARE(entra.isAccepted(), archivos > 0);
  // The drop is sent even when the entry was refused, to check that the text stays intact in that
  // case as well.
  QDropEvent suelta(QPointF(punto), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(e_->viewport(), &suelta);
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("ABC"));
  QCOMPARE(cambios.count(), 0);
  QCOMPARE(soltados.count(), archivos > 0 ? 1 : 0);
  // One signal carries the whole list of files, rather than one signal per file.
  if (archivos > 0) QCOMPARE(soltados.at(0).at(0).value<QList<QUrl>>().size(), archivos);
}

void PruebaEditorTexto::ajustes() {
  const QFontInfo info(e_->font());
  QCOMPARE(info.family(), QStringLiteral("Liberation Mono"));
  QCOMPARE(info.pixelSize(), 13);
  // Tabs are eight blanks wide, measured in the control's own font.
  QCOMPARE(e_->tabStopDistance(), 8 * QFontMetricsF(e_->font()).horizontalAdvance(QLatin1Char(' ')));
  QFont otra = e_->font();
  otra.setPixelSize(20);
  // The tab distance is held in pixels, so a change of font has to compute it again; otherwise the
  // columns would keep the old width.
  e_->setFont(otra);
  QCOMPARE(e_->tabStopDistance(), 8 * QFontMetricsF(otra).horizontalAdvance(QLatin1Char(' ')));
  QCOMPARE(e_->lineWrapMode(), QPlainTextEdit::NoWrap);
  QCOMPARE(e_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(e_->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  e_->PonerTexto("");
  // The Tab key writes a tab character; it neither moves the focus nor puts in blanks.
  QTest::keyClick(e_.get(), Qt::Key_Tab);
  QCOMPARE(Q(e_->TextoAnsi()), QByteArray("\t"));
}

// Provides main() with a QApplication, which the widgets need before they are created. The moc
// file is included below because the test class is declared in this source and not in a header.
QTEST_MAIN(PruebaEditorTexto)
#include "test_editor_texto.moc"
