// What the text control tells its aids of itself, against what it shows.

#include "ControlTexto.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// These tests build their own control and check what it reports about visible blocks, the caret's
// line and cursor rectangles against the Qt widget itself.
class PruebaControlTexto : public QObject {
  Q_OBJECT

 private slots:
  void bloquesVisiblesYSuGeometria();
  void lineaDelCaretEsLaDelPrincipioDeLaSeleccion();
  void cursorEnUnPuntoYSuRectangulo();
};

namespace {

// A shown control of 200 numbered lines.
struct Banco {
  ControlTexto control;
  Banco() {
    QString texto;
    // Each line ends in a break, so an empty block follows the 200 numbered ones.
    for (int i = 0; i < 200; ++i) texto += QStringLiteral("linea %1\n").arg(i);
    control.setPlainText(texto);
    control.resize(300, 200);
    control.show();
  }
};

}  // namespace

void PruebaControlTexto::bloquesVisiblesYSuGeometria() {
  Banco b;
  // Block geometry is read once the window is exposed, when the viewport has its real size.
  QVERIFY(QTest::qWaitForWindowExposed(&b.control));
  QCOMPARE(b.control.Documento(), b.control.document());
  QCOMPARE(b.control.Lienzo(), b.control.viewport());
  QCOMPARE(b.control.Letra(), b.control.font());
  // The vertical scroll bar of QPlainTextEdit counts lines, so its value is also the number of the
  // first visible block.
  for (const int linea : {0, 40, 120}) {
    b.control.verticalScrollBar()->setValue(linea);
    const QTextBlock primero = b.control.PrimerBloqueVisible();
    QCOMPARE(primero.blockNumber(), linea);
    // The first visible block starts at the viewport's top (below the
    // document's margin); the next one right below it.
    const QRectF r = b.control.GeometriaBloque(primero);
    QVERIFY2(r.top() <= b.control.document()->documentMargin() && r.bottom() > 0,
             qPrintable(QStringLiteral("%1..%2").arg(r.top()).arg(r.bottom())));
    QCOMPARE(b.control.AltoBloque(primero), r.height());
    const QRectF siguiente = b.control.GeometriaBloque(primero.next());
    QCOMPARE(siguiente.top(), r.bottom());
  }
}

void PruebaControlTexto::lineaDelCaretEsLaDelPrincipioDeLaSeleccion() {
  Banco b;
  QTextCursor c(b.control.document());
  c.setPosition(b.control.document()->findBlockByNumber(7).position() + 2);
  c.setPosition(b.control.document()->findBlockByNumber(3).position() + 1, QTextCursor::KeepAnchor);
  b.control.setTextCursor(c);
  QCOMPARE(b.control.LineaDelCaret(), 3);
  c.setPosition(b.control.document()->findBlockByNumber(12).position() + 4, QTextCursor::KeepAnchor);
  b.control.setTextCursor(c);
  QCOMPARE(b.control.LineaDelCaret(), 7);
}

void PruebaControlTexto::cursorEnUnPuntoYSuRectangulo() {
  Banco b;
  QVERIFY(QTest::qWaitForWindowExposed(&b.control));
  QTextCursor c(b.control.document()->findBlockByNumber(2));
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
  const QRect r = b.control.RectanguloCursor(c);
  QCOMPARE(r, b.control.cursorRect(c));
  QCOMPARE(b.control.CursorEn(r.center()).position(), c.position());
}

QTEST_MAIN(PruebaControlTexto)
#include "test_control_texto.moc"
