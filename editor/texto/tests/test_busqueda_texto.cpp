// Finding and replacing in the text control on the offscreen platform: what
// is selected, where the search goes round, what replacing writes and how it
// is undone, and that a search after any kind of edit sees the text as it
// now stands.

#include "AyudasTexto.h"
#include "EditorTexto.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <memory>
#include <string>

namespace {

using pruebas::PonerCaret;
using pruebas::Q;
using pruebas::S;

// The selection as "line:column+length" (zero-based), or "line:column".
QString Seleccion(const EditorTexto& e) {
  // Selection start and end are taken in text order, so the result is the same whichever end holds
  // the caret. Positions count a line break as one character: in "D0\r\nx D0 D0" the second line
  // starts at 3, so a match selected at 5..7 reads "1:2+2".
  const QTextCursor c = e.textCursor();
  const QTextBlock b = e.document()->findBlock(c.selectionStart());
  QString r = QStringLiteral("%1:%2").arg(b.blockNumber()).arg(c.selectionStart() - b.position());
  if (c.hasSelection()) r += QStringLiteral("+%1").arg(c.selectionEnd() - c.selectionStart());
  return r;
}

using Hallazgo = EditorTexto::Hallazgo;

}  // namespace

// Lets the nested type be a column of the data tables below. The macro specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace, and ahead of the first
// addColumn that uses the type.
Q_DECLARE_METATYPE(EditorTexto::Hallazgo)

class PruebaBusquedaTexto : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and each of its data rows, and cleanup() after it,
  // so no row inherits text, caret or undo history from the one before.
  void init();
  void cleanup();

  void buscar_data();
  void buscar();
  void vueltaSeguidaConF3();
  void textoABuscar_data();
  void textoABuscar();

  void reemplazarTodo_data();
  void reemplazarTodo();
  void reemplazarTodoSinCoincidenciaNoCambiaNada();
  void reemplazarUno_data();
  void reemplazarUno();

  void buscarTrasEditar_data();
  void buscarTrasEditar();

  void irALinea_data();
  void irALinea();

 private:
  // Made by init() and dropped by cleanup(); null outside a running row.
  std::unique_ptr<EditorTexto> e_;
};

// The control is shown at a fixed size because irALinea() measures the caret against the viewport:
// 300 lines cannot fit in 200 pixels, so a jump to a far line has to scroll.
void PruebaBusquedaTexto::init() {
  e_ = std::make_unique<EditorTexto>();
  e_->resize(400, 200);
  e_->show();
}

// Runs even when a failed comparison has made the test function return early, so the control goes
// away in either case.
void PruebaBusquedaTexto::cleanup() { e_.reset(); }

// The caret is put at linea:columna before the search; hallazgo is the expected answer and
// seleccion the expected result in the format of Seleccion(). Each row streams its values in the
// order of the columns declared here, with exactly their types.
void PruebaBusquedaTexto::buscar_data() {
  QTest::addColumn<QByteArray>("texto");
  QTest::addColumn<int>("linea");
  QTest::addColumn<int>("columna");
  QTest::addColumn<QString>("patron");
  QTest::addColumn<bool>("distinguir");
  QTest::addColumn<bool>("palabras");
  QTest::addColumn<bool>("adelante");
  QTest::addColumn<EditorTexto::Hallazgo>("hallazgo");
  QTest::addColumn<QString>("seleccion");

  // The matches for "d0" in this text are at 0:5 and 0:13; the second line starts at document
  // position 16.
  const QByteArray d0("MOVE D0,D1 ; D0\r\nRTS");
  QTest::newRow("siguiente en la linea") << d0 << 0 << 0 << "d0" << false << false << true << Hallazgo::Encontrado << "0:5+2";
  // The caret at column 7 is just behind the first match (5+2), so the next one forward is at 13.
  QTest::newRow("siguiente tras el caret") << d0 << 0 << 7 << "d0" << false << false << true << Hallazgo::Encontrado << "0:13+2";
  // Nothing follows the caret on the last line; the search goes on from the top and says so
  // through its result.
  QTest::newRow("vuelta al principio") << d0 << 1 << 0 << "d0" << false << false << true << Hallazgo::DesdeElPrincipio << "0:5+2";
  QTest::newRow("anterior") << d0 << 1 << 3 << "d0" << false << false << false << Hallazgo::Encontrado << "0:13+2";
  // Backwards, a match that ends exactly at the caret still counts as before it: 5+2 = 7.
  QTest::newRow("anterior que acaba en el caret") << d0 << 0 << 7 << "d0" << false << false << false << Hallazgo::Encontrado << "0:5+2";
  // The same limit at the very start of the document, where the match begins at position 0 and
  // there is no room to step back further.
  QTest::newRow("anterior que acaba en el caret, la primera") << QByteArray("D0 D1\r\nD0") << 0 << 2 << "d0" << false
                                                              << false << false << Hallazgo::Encontrado << "0:0+2";
  QTest::newRow("anterior da la vuelta") << d0 << 0 << 0 << "rts" << false << false << false << Hallazgo::DesdeElFinal << "1:0+3";
  // A failed search leaves the caret where it was, at column 2, with nothing selected.
  QTest::newRow("no se encuentra") << d0 << 0 << 2 << "XYZ" << false << false << true << Hallazgo::NoEncontrado << "0:2";
  QTest::newRow("distingue mayusculas") << QByteArray("move d0\r\nMOVE D0") << 0 << 0 << "MOVE" << true << false << true
                                        << Hallazgo::Encontrado << "1:0+4";
  // LOOP2 is passed over because the digit after it belongs to the word; the match is the LOOP at
  // column 10, after "LOOP2 BRA ".
  QTest::newRow("palabra completa") << QByteArray("LOOP2 BRA LOOP") << 0 << 0 << "loop" << false << true << true
                                    << Hallazgo::Encontrado << "0:10+4";
  QTest::newRow("palabra completa que no hay") << QByteArray("LOOP2 BRA LOOP3") << 0 << 0 << "loop" << false << true << true
                                               << Hallazgo::NoEncontrado << "0:0";
  // Byte 0xD1 is a capital Ñ in Windows-1252, so ignoring case has to work beyond the ASCII
  // letters.
  QTest::newRow("enie") << QByteArray("A\xD1O") << 0 << 0 << QString::fromUtf8("ñ") << false << false << true
                        << Hallazgo::Encontrado << "0:1+1";
  // The euro sign is byte 0x80 in Windows-1252 but U+20AC in the pattern; both have to meet in the
  // same form.
  QTest::newRow("euro") << QByteArray("10 \x80") << 0 << 0 << QString::fromUtf8("€") << true << false << true
                        << Hallazgo::Encontrado << "0:3+1";
  // The hard space is told apart from the plain one at column 1. The literal is split in two
  // because a C right after \xA0 would be read as one more hexadecimal digit.
  QTest::newRow("espacio duro") << QByteArray("A B\xA0" "C") << 0 << 0 << QString::fromUtf8("\u00A0C") << false << false
                                << true << Hallazgo::Encontrado << "0:3+2";
  // Ω would be written as '?' in the 8-bit text. The pattern must not be converted that way before
  // searching, or it would match the real '?' here.
  QTest::newRow("sin forma de 8 bits") << QByteArray("CAF?") << 0 << 0 << QString::fromUtf8("CAFΩ") << false << false
                                       << true << Hallazgo::NoEncontrado << "0:0";
  // The pattern equals both lines joined without their break, so it would be found if the search
  // skipped breaks.
  QTest::newRow("no cruza la linea") << QByteArray("FIN\r\nINICIO") << 0 << 0 << "FININICIO" << false << false << true
                                     << Hallazgo::NoEncontrado << "0:0";
}

void PruebaBusquedaTexto::buscar() {
  QFETCH(QByteArray, texto);
  QFETCH(int, linea);
  QFETCH(int, columna);
  QFETCH(QString, patron);
  QFETCH(bool, distinguir);
  QFETCH(bool, palabras);
  QFETCH(bool, adelante);
  QFETCH(EditorTexto::Hallazgo, hallazgo);
  QFETCH(QString, seleccion);
  e_->PonerTexto(S(texto));
  PonerCaret(*e_, linea, columna);
  // Set up after loading and placing the caret, so that what it counts comes from the search
  // alone.
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  QCOMPARE(e_->Buscar(patron, {distinguir, palabras}, adelante), hallazgo);
  QCOMPARE(Seleccion(*e_), seleccion);
  QCOMPARE(cambios.count(), 0);
  // The saved text can be compared with the loaded bytes because the breaks in the rows are all CR
  // LF, the form in which the text is written out.
  QCOMPARE(Q(e_->TextoAnsi()), texto);
}

// F3 again and again walks through every match and round.
void PruebaBusquedaTexto::vueltaSeguidaConF3() {
  e_->PonerTexto("D0\r\nx D0 D0");
  PonerCaret(*e_, 0, 0);
  // In the second line, "x D0 D0", the matches are at columns 2 and 5. The fourth search comes
  // back to the first match and is the one that reports going round.
  const QStringList esperado = {"0:0+2", "1:2+2", "1:5+2", "0:0+2"};
  const QList<Hallazgo> hallazgos = {Hallazgo::Encontrado, Hallazgo::Encontrado, Hallazgo::Encontrado,
                                     Hallazgo::DesdeElPrincipio};
  // The caret is not moved between searches: each starts from the selection left by the last one
  // and has to get past it, or the second would find 0:0 again.
  for (int i = 0; i < esperado.size(); ++i) {
    QCOMPARE(e_->Buscar(QStringLiteral("D0"), {}, true), hallazgos[i]);
    QCOMPARE(Seleccion(*e_), esperado[i]);
  }
  // And backwards from there.
  QCOMPARE(e_->Buscar(QStringLiteral("D0"), {}, false), Hallazgo::DesdeElFinal);
  // The selection was 0:0+2. Going backwards starts before the selected match, where there is
  // nothing, so the search goes round to the last one.
  QCOMPARE(Seleccion(*e_), QStringLiteral("1:5+2"));
  QCOMPARE(e_->Buscar(QStringLiteral("D0"), {}, false), Hallazgo::Encontrado);
  QCOMPARE(Seleccion(*e_), QStringLiteral("1:2+2"));
}

void PruebaBusquedaTexto::textoABuscar_data() {
  QTest::addColumn<int>("desde");
  QTest::addColumn<int>("hasta");
  QTest::addColumn<QString>("esperado");
  // "LOOP  MOVE.L  D0,D1\r\n  RTS"
  QTest::newRow("palabra en el caret") << 8 << 8 << "MOVE";
  // Position 4 is the blank right after LOOP; a caret touching the end of a word still takes that
  // word.
  QTest::newRow("justo tras la palabra") << 4 << 4 << "LOOP";
  // Positions 4 and 5 are both blanks, so the caret at 5 touches no word on either side and the
  // answer is empty.
  QTest::newRow("entre blancos") << 5 << 5 << "";
  // A selection within one line is taken as it stands, trailing blanks included: positions 6 to 13
  // are the eight characters "MOVE.L  ".
  QTest::newRow("seleccion en una linea") << 6 << 14 << "MOVE.L  ";
  // The first line has 19 characters, so the second starts at 20 and 16..24 crosses the break. The
  // caret end, 24, lies inside RTS.
  QTest::newRow("seleccion de dos lineas da la palabra del caret") << 16 << 24 << "RTS";
}

void PruebaBusquedaTexto::textoABuscar() {
  QFETCH(int, desde);
  QFETCH(int, hasta);
  QFETCH(QString, esperado);
  e_->PonerTexto("LOOP  MOVE.L  D0,D1\r\n  RTS");
  QTextCursor c(e_->document());
  // The first position is the anchor and the second the caret. The order matters to the row with
  // two lines, whose answer is the word at the caret.
  c.setPosition(desde);
  c.setPosition(hasta, QTextCursor::KeepAnchor);
  e_->setTextCursor(c);
  QCOMPARE(e_->TextoABuscar(), esperado);
}

void PruebaBusquedaTexto::reemplazarTodo_data() {
  QTest::addColumn<QByteArray>("texto");
  QTest::addColumn<QString>("patron");
  QTest::addColumn<QString>("por");
  QTest::addColumn<bool>("distinguir");
  QTest::addColumn<bool>("palabras");
  QTest::addColumn<int>("cuantos");
  QTest::addColumn<QByteArray>("esperado");

  // Whole words: the two D0 and the d0 change, D01 does not. The replacement goes in as given,
  // whatever the case of the text it replaces.
  QTest::newRow("registro") << QByteArray("MOVE D0,D1\r\nADD d0,D2\r\n* D0 D01") << "D0" << "D7" << false << true << 3
                            << QByteArray("MOVE D7,D1\r\nADD D7,D2\r\n* D7 D01");
  QTest::newRow("distinguiendo") << QByteArray("Loop LOOP\r\nx\r\nLOOP") << "LOOP" << "FIN" << true << false << 2
                                 << QByteArray("Loop FIN\r\nx\r\nFIN");
  // Matches do not overlap: in AAA the first two letters become b, and the search goes on from the
  // third, which is left alone.
  QTest::newRow("dentro de palabras") << QByteArray("AAA\r\nxAAx\r\nx") << "aa" << "b" << false << false << 2
                                      << QByteArray("bA\r\nxbx\r\nx");
  // The replacement is reduced to 8 bits on its way in: Ω has no form there and becomes '?', while
  // the euro sign becomes byte 0x80.
  QTest::newRow("sin forma de 8 bits pasa a interrogacion")
      << QByteArray("A B\r\nB\r\nC") << "B" << QString::fromUtf8("Ω€") << false << false << 2
      << QByteArray("A ?\x80\r\n?\x80\r\nC");
  QTest::newRow("enie en ambos casos") << QByteArray("a\xF1o A\xD1O\r\nxx\r\n") << QString::fromUtf8("ñ") << "n" << false
                                       << false << 2 << QByteArray("ano AnO\r\nxx\r\n");
  // An empty replacement removes the words but keeps the lines: the blank between the two NOP
  // stays, and the second line remains as an empty one.
  QTest::newRow("por nada") << QByteArray("NOP NOP\r\nNOP\r\nRTS") << "NOP" << "" << false << true << 3
                            << QByteArray(" \r\n\r\nRTS");
}

void PruebaBusquedaTexto::reemplazarTodo() {
  QFETCH(QByteArray, texto);
  QFETCH(QString, patron);
  QFETCH(QString, por);
  QFETCH(bool, distinguir);
  QFETCH(bool, palabras);
  QFETCH(int, cuantos);
  QFETCH(QByteArray, esperado);
  e_->PonerTexto(S(texto));
  // Each row has a second line with at least one character, so the caret can be put at 1:1 and
  // then checked to stay on that line.
  PonerCaret(*e_, 1, 1);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  QCOMPARE(e_->ReemplazarTodo(patron, por, {distinguir, palabras}), cuantos);
  QCOMPARE(Q(e_->TextoAnsi()), esperado);
  QVERIFY(cambios.count() >= 1);
  // The caret stays on its line.
  QCOMPARE(e_->LineaActual(), 1);
  QVERIFY(!e_->textCursor().hasSelection());
  // One undo takes every replacement back, and nothing else is left to undo.
  e_->Deshacer();
  QCOMPARE(Q(e_->TextoAnsi()), texto);
  QVERIFY(!e_->document()->isUndoAvailable());
}

// Three ways to match nothing: a pattern that is not there, one with no 8-bit form, and an empty
// one, which must not be taken as matching at every position. None may signal a change or move the
// caret.
void PruebaBusquedaTexto::reemplazarTodoSinCoincidenciaNoCambiaNada() {
  e_->PonerTexto("MOVE D0,D1");
  PonerCaret(*e_, 0, 3);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  QCOMPARE(e_->ReemplazarTodo(QStringLiteral("D2"), QStringLiteral("D7"), {}), 0);
  QCOMPARE(e_->ReemplazarTodo(QString::fromUtf8("Ω"), QStringLiteral("D7"), {}), 0);
  QCOMPARE(e_->ReemplazarTodo(QString(), QStringLiteral("D7"), {}), 0);
  QCOMPARE(cambios.count(), 0);
  QCOMPARE(e_->TextoAnsi(), std::string("MOVE D0,D1"));
  QCOMPARE(Seleccion(*e_), QStringLiteral("0:3"));
}

void PruebaBusquedaTexto::reemplazarUno_data() {
  QTest::addColumn<int>("desde");
  QTest::addColumn<int>("hasta");
  QTest::addColumn<QByteArray>("esperado");
  QTest::addColumn<QString>("seleccion");
  QTest::addColumn<EditorTexto::Hallazgo>("hallazgo");
  // "D0 D0\r\nD0"
  QTest::newRow("la seleccion es coincidencia") << 0 << 2 << QByteArray("D7 D0\r\nD0") << "0:3+2" << Hallazgo::Encontrado;
  // With nothing selected, the match at the caret is selected but not yet written; a further call
  // would replace it.
  QTest::newRow("sin seleccion solo busca") << 0 << 0 << QByteArray("D0 D0\r\nD0") << "0:0+2" << Hallazgo::Encontrado;
  // The selection 1..4 is "0 D". The search goes on from its end, so the D0 at 3, which begins
  // inside it, is skipped in favour of the one on the second line.
  QTest::newRow("seleccion que no coincide solo busca") << 1 << 4 << QByteArray("D0 D0\r\nD0") << "1:0+2"
                                                       << Hallazgo::Encontrado;
  // Replacing the last match, at 6..8, leaves nothing after it, so the next one is found from the
  // top.
  QTest::newRow("la ultima y vuelta") << 6 << 8 << QByteArray("D0 D0\r\nD7") << "0:0+2" << Hallazgo::DesdeElPrincipio;
}

void PruebaBusquedaTexto::reemplazarUno() {
  QFETCH(int, desde);
  QFETCH(int, hasta);
  QFETCH(QByteArray, esperado);
  QFETCH(QString, seleccion);
  QFETCH(EditorTexto::Hallazgo, hallazgo);
  e_->PonerTexto("D0 D0\r\nD0");
  QTextCursor c(e_->document());
  c.setPosition(desde);
  c.setPosition(hasta, QTextCursor::KeepAnchor);
  e_->setTextCursor(c);
  // The lower-case pattern checks that the test for "the selection is a match" follows the same
  // default options as the search, which ignore case.
  QCOMPARE(e_->Reemplazar(QStringLiteral("d0"), QStringLiteral("D7"), {}), hallazgo);
  QCOMPARE(Q(e_->TextoAnsi()), esperado);
  QCOMPARE(Seleccion(*e_), seleccion);
  // Rows that just searched wrote nothing, so there is no replacement to undo in them.
  if (esperado != "D0 D0\r\nD0") {
    e_->Deshacer();
    QCOMPARE(e_->TextoAnsi(), std::string("D0 D0\r\nD0"));
  }
}

// Every kind of change between two searches; the search must see the text
// as it stands after it.
void PruebaBusquedaTexto::buscarTrasEditar_data() {
  using Edicion = std::function<void(EditorTexto&)>;
  // Each row carries its edit as a function run later by buscarTrasEditar(). The lambdas are
  // wrapped in Edicion because a cell must have exactly the column's type.
  QTest::addColumn<Edicion>("edicion");
  QTest::addColumn<QString>("patron");
  QTest::addColumn<QString>("seleccion");

  // The returned function captures by copy, since it runs after this one has returned; the copied
  // pointer stays valid because the rows pass string literals.
  const auto teclear = [](int linea, int columna, const char* texto) {
    return [=](EditorTexto& e) {
      PonerCaret(e, linea, columna);
      QTest::keyClicks(&e, QString::fromLatin1(texto));
    };
  };
  QTest::newRow("tecleado") << Edicion(teclear(0, 0, "XY")) << "XYAAA" << "0:0+5";
  // CCC stays at 2:0, but its position in the whole text moves by two, which a stale copy of the
  // text would miss.
  QTest::newRow("tecleado, lo de despues se corre") << Edicion(teclear(0, 1, "XY")) << "CCC" << "2:0+3";
  QTest::newRow("dos sitios lejanos") << Edicion([](EditorTexto& e) {
    PonerCaret(e, 0, 0);
    QTest::keyClicks(&e, QStringLiteral("X"));
    PonerCaret(e, 2, 3);
    QTest::keyClicks(&e, QStringLiteral("Y"));
  }) << "CCCY" << "2:0+4";
  // Here the later place is edited first, so the second edit moves the first along with the
  // untouched line between them.
  QTest::newRow("dos sitios, lo de en medio") << Edicion([](EditorTexto& e) {
    PonerCaret(e, 2, 0);
    QTest::keyClicks(&e, QStringLiteral("Y"));
    PonerCaret(e, 0, 0);
    QTest::keyClicks(&e, QStringLiteral("X"));
  }) << "bbb" << "1:0+3";
  // Delete at the end of the first line removes the break and joins the two lines into AAABBB.
  QTest::newRow("suprimir un salto") << Edicion([](EditorTexto& e) {
    PonerCaret(e, 0, 3);
    QTest::keyClick(&e, Qt::Key_Delete);
  }) << "AAABBB" << "0:0+6";
  QTest::newRow("pegar dos lineas") << Edicion([](EditorTexto& e) {
    QGuiApplication::clipboard()->setText(QStringLiteral("P1\nP2"));
    PonerCaret(e, 1, 0);
    e.PegarTexto();
  }) << "P2BBB" << "2:0+5";
  // The search inside the edit reads the text with ZZ in it; after the undo, BBB has to be found
  // at column 0 again and not at 2.
  QTest::newRow("deshacer tras buscar") << Edicion([](EditorTexto& e) {
    PonerCaret(e, 1, 0);
    QTest::keyClicks(&e, QStringLiteral("ZZ"));
    e.Buscar(QStringLiteral("zz"), {}, true);
    e.Deshacer();
  }) << "BBB" << "1:0+3";
  QTest::newRow("escribir una linea") << Edicion([](EditorTexto& e) { e.EscribirLinea(1, "QQQ"); }) << "QQQ" << "1:0+3";
  QTest::newRow("insertar una linea") << Edicion([](EditorTexto& e) { e.InsertarLinea(0, "* cab"); }) << "CCC"
                                      << "3:0+3";
  // The line becomes LOOP, two tabs, MOVE, a tab and the operands, so MOVE starts at column 4 + 2
  // = 6.
  QTest::newRow("tabular todo") << Edicion([](EditorTexto& e) {
    e.EscribirLinea(1, "LOOP MOVE D0,D1");
    e.TabularTodo();
  }) << "MOVE" << "1:6+4";
  QTest::newRow("reemplazar todo") << Edicion([](EditorTexto& e) {
    e.ReemplazarTodo(QStringLiteral("BBB"), QStringLiteral("R"), {});
  }) << "R" << "1:0+1";
  // Nothing can be selected here, so the column holds the word that the comparison in
  // buscarTrasEditar() puts in place of a selection.
  QTest::newRow("vaciar") << Edicion([](EditorTexto& e) { e.Vaciar(); }) << "AAA" << "NoEncontrado";
}

void PruebaBusquedaTexto::buscarTrasEditar() {
  using Edicion = std::function<void(EditorTexto&)>;
  QFETCH(Edicion, edicion);
  QFETCH(QString, patron);
  QFETCH(QString, seleccion);
  e_->PonerTexto("AAA\r\nBBB\r\nCCC");
  // A first search, so the text it reads is the one loaded.
  QCOMPARE(e_->Buscar(QStringLiteral("CCC"), {}, true), Hallazgo::Encontrado);
  edicion(*e_);
  // Searching from the top makes the expected place independent of where the edit left the caret.
  PonerCaret(*e_, 0, 0);
  const Hallazgo h = e_->Buscar(patron, {}, true);
  QCOMPARE(h == Hallazgo::NoEncontrado ? QStringLiteral("NoEncontrado") : Seleccion(*e_), seleccion);
}

void PruebaBusquedaTexto::irALinea_data() {
  QTest::addColumn<int>("linea");
  QTest::addColumn<QString>("caret");
  QTest::newRow("primera") << 0 << "0:0";
  QTest::newRow("ultima") << 299 << "299:0";
  QTest::newRow("en medio") << 150 << "150:0";
  // Lines count from zero, so 300 is the first index past the end; the caret stays at its starting
  // place, 20:3.
  QTest::newRow("fuera por arriba") << 300 << "20:3";
  QTest::newRow("negativa") << -1 << "20:3";
}

void PruebaBusquedaTexto::irALinea() {
  QFETCH(int, linea);
  QFETCH(QString, caret);
  std::string texto;
  for (int i = 0; i < 300; ++i) texto += "LINEA " + std::to_string(i + 1) + (i < 299 ? "\r\n" : "");
  e_->PonerTexto(texto);
  PonerCaret(*e_, 20, 3);
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  e_->IrALinea(linea);
  QCOMPARE(Seleccion(*e_), caret);
  QCOMPARE(cambios.count(), 0);
  // The line is in view.
  const QRect r = e_->cursorRect();
  // cursorRect() is given in viewport coordinates, so this holds when the caret's whole height is
  // visible.
  QVERIFY2(r.top() >= 0 && r.bottom() <= e_->viewport()->height(), qPrintable(QString::number(r.top())));
}

QTEST_MAIN(PruebaBusquedaTexto)
#include "test_busqueda_texto.moc"
