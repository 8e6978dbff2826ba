// The line-number gutter as the user sees it: the caret's number in black
// and the others grey, read back from what is on the screen (not drawn
// afresh for the test), so a number left black where the caret was shows; the
// wheel over the numbers; a drag past the gutter's ends, which scrolls; a
// click, which gives the keyboard back to the text; and a load that changes
// the gutter's width once.

#include "AyudasTexto.h"
#include "EditorTexto.h"
#include "MargenLineas.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>
#include <QWindow>

#include <memory>
#include <string>

namespace {

using pruebas::Lineas;

// The gutter as it stands on the screen now.
QImage EnPantalla(QWidget* w) {
  QWidget* ventana = w->window();
  const QPoint p = w->mapTo(ventana, QPoint(0, 0));
  return ventana->screen()
      ->grabWindow(ventana->winId(), p.x(), p.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The darkest grey of the gutter's band beside line `linea` (0 black, 255
// white).
int MasOscuro(const EditorTexto& e, const QImage& margen, int linea) {
  // The gutter starts where the viewport does: a line's rows are the same
  // in both.
  const QRect r = e.cursorRect(QTextCursor(e.document()->findBlockByNumber(linea)));
  int oscuro = 255;
  for (int y = qMax(0, r.top()); y <= qMin(margen.height() - 1, r.bottom()); ++y)
    for (int x = 0; x < margen.width() - 1; ++x)  // the last column is the gutter's edge
      oscuro = qMin(oscuro, qGray(margen.pixel(x, y)));
  return oscuro;
}

// The grey numbers (0x8C) never come darker than this, even at their edges
// on the pale band; the caret's black one always does.
constexpr int kLimite = 0x60;

void CaretEn(EditorTexto& e, int linea) { e.setTextCursor(QTextCursor(e.document()->findBlockByNumber(linea))); }

}  // namespace

class PruebaMargenLineas : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void lineaDelCaretEnNegro();
  void laLineaQueDejaElCaretVuelveAGris_data();
  void laLineaQueDejaElCaretVuelveAGris();
  void laRuedaSobreElMargenDesplazaElTexto();
  void arrastrarPasadoUnExtremoDesplazaElTexto_data();
  void arrastrarPasadoUnExtremoDesplazaElTexto();
  void unClicEnElMargenDevuelveElTecladoAlTexto();
  void cargarCambiaElAnchoUnaSolaVez_data();
  void cargarCambiaElAnchoUnaSolaVez();
  void alCambiarDeTamannoElMargenSigueAlTexto();

 private:
  std::unique_ptr<EditorTexto> e_;
};

void PruebaMargenLineas::init() {
  e_ = std::make_unique<EditorTexto>();
  e_->resize(480, 400);
  e_->MostrarNumerosLinea(true);
  e_->show();
  QVERIFY(QTest::qWaitForWindowExposed(e_.get()));
}

void PruebaMargenLineas::cleanup() { e_.reset(); }

void PruebaMargenLineas::lineaDelCaretEnNegro() {
  e_->PonerTexto(Lineas(12));
  CaretEn(*e_, 4);
  e_->Margen()->repaint();
  QCoreApplication::processEvents();
  const QImage margen = EnPantalla(e_->Margen());
  for (int linea = 0; linea < 12; ++linea) {
    const int oscuro = MasOscuro(*e_, margen, linea);
    if (linea == 4)
      QVERIFY2(oscuro < kLimite, qPrintable(QStringLiteral("línea %1: %2").arg(linea).arg(oscuro)));
    else
      QVERIFY2(oscuro >= kLimite && oscuro < 0xE0, qPrintable(QStringLiteral("línea %1: %2").arg(linea).arg(oscuro)));
  }
}

// Only the two numbers involved are drawn again when the caret moves, so the
// one it left must be among them.
void PruebaMargenLineas::laLineaQueDejaElCaretVuelveAGris_data() {
  QTest::addColumn<int>("desde");
  QTest::addColumn<int>("hasta");
  QTest::addColumn<bool>("conTeclas");
  QTest::newRow("abajo con las flechas") << 2 << 6 << true;
  QTest::newRow("arriba con las flechas") << 9 << 5 << true;
  QTest::newRow("a la linea de al lado") << 3 << 4 << true;
  QTest::newRow("puesto por el programa") << 1 << 10 << false;
}

void PruebaMargenLineas::laLineaQueDejaElCaretVuelveAGris() {
  QFETCH(int, desde);
  QFETCH(int, hasta);
  QFETCH(bool, conTeclas);
  e_->PonerTexto(Lineas(14));
  e_->setFocus();
  CaretEn(*e_, desde);
  e_->Margen()->repaint();
  QCoreApplication::processEvents();
  QVERIFY(MasOscuro(*e_, EnPantalla(e_->Margen()), desde) < kLimite);

  if (conTeclas) {
    for (int i = desde; i != hasta; i += hasta > desde ? 1 : -1)
      QTest::keyClick(e_.get(), hasta > desde ? Qt::Key_Down : Qt::Key_Up);
  } else {
    CaretEn(*e_, hasta);
  }
  QCOMPARE(e_->LineaActual(), hasta);
  // What the move itself has drawn, nothing else.
  QTest::qWait(50);
  const QImage margen = EnPantalla(e_->Margen());
  QVERIFY2(MasOscuro(*e_, margen, desde) >= kLimite, "el número que dejó el caret sigue en negro");
  QVERIFY2(MasOscuro(*e_, margen, hasta) < kLimite, "el número del caret no está en negro");
}

void PruebaMargenLineas::laRuedaSobreElMargenDesplazaElTexto() {
  e_->PonerTexto(Lineas(300));
  QScrollBar* barra = e_->verticalScrollBar();
  QCOMPARE(barra->value(), 0);
  QWidget* margen = e_->Margen();
  const QPointF dentro(margen->width() / 2.0, margen->height() / 2.0);
  const auto rueda = [&](int grados) {
    QWheelEvent ev(dentro, margen->mapToGlobal(dentro), QPoint(), QPoint(0, grados), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(margen, &ev);
  };
  // One notch is the desktop's usual number of lines, as over the text.
  rueda(-120);
  QCOMPARE(barra->value(), QApplication::wheelScrollLines());
  rueda(-120);
  QCOMPARE(barra->value(), 2 * QApplication::wheelScrollLines());
  rueda(120);
  QCOMPARE(barra->value(), QApplication::wheelScrollLines());
  // The numbers follow the text, and the caret stays where it was.
  QCOMPARE(e_->cursorForPosition(QPoint(2, 2)).blockNumber(), QApplication::wheelScrollLines());
  QCOMPARE(e_->LineaActual(), 0);
}

// Dragging over the numbers past the gutter's top or bottom scrolls the text
// a line for each move, and the selection follows to the line reached.
void PruebaMargenLineas::arrastrarPasadoUnExtremoDesplazaElTexto_data() {
  QTest::addColumn<int>("inicio");  // the scroll bar's value before the drag
  QTest::addColumn<bool>("haciaAbajo");
  QTest::newRow("pasado el final") << 0 << true;
  QTest::newRow("pasado el principio") << 100 << false;
}

void PruebaMargenLineas::arrastrarPasadoUnExtremoDesplazaElTexto() {
  QFETCH(int, inicio);
  QFETCH(bool, haciaAbajo);
  e_->PonerTexto(Lineas(300));
  QScrollBar* barra = e_->verticalScrollBar();
  barra->setValue(inicio);
  QWidget* margen = e_->Margen();
  const QPoint centro(margen->width() / 2, margen->height() / 2);
  const int pulsada = e_->cursorForPosition(QPoint(2, centro.y())).blockNumber();
  QTest::mousePress(margen, Qt::LeftButton, Qt::NoModifier, centro);
  const QPoint fuera(centro.x(), haciaAbajo ? margen->height() + 20 : -20);
  constexpr int kMovimientos = 5;
  for (int i = 0; i < kMovimientos; ++i) {
    QMouseEvent mover(QEvent::MouseMove, QPointF(fuera), margen->mapToGlobal(QPointF(fuera)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(margen, &mover);
  }
  QTest::mouseRelease(margen, Qt::LeftButton, Qt::NoModifier, fuera);
  // At least a line for each move (the caret at the line reached may scroll
  // the text a little further to be seen).
  if (haciaAbajo)
    QVERIFY2(barra->value() >= inicio + kMovimientos, qPrintable(QString::number(barra->value())));
  else
    QVERIFY2(barra->value() <= inicio - kMovimientos, qPrintable(QString::number(barra->value())));
  // Whole lines selected from the line pressed to one that was off the
  // screen before the drag.
  const QTextCursor c = e_->textCursor();
  const QTextDocument* doc = e_->document();
  const QTextBlock llegada = doc->findBlock(c.position());
  QCOMPARE(c.position(), llegada.position());
  if (haciaAbajo) {
    QCOMPARE(c.anchor(), doc->findBlockByNumber(pulsada).position());
    QVERIFY2(llegada.blockNumber() > inicio + margen->height() / e_->fontMetrics().lineSpacing(),
             qPrintable(QString::number(llegada.blockNumber())));
  } else {
    QCOMPARE(c.anchor(), doc->findBlockByNumber(pulsada + 1).position());
    QVERIFY2(llegada.blockNumber() < inicio, qPrintable(QString::number(llegada.blockNumber())));
  }
}

// The gutter never takes the keyboard, and a click on it hands the keyboard
// to the text even when another field of the window had it.
void PruebaMargenLineas::unClicEnElMargenDevuelveElTecladoAlTexto() {
  e_.reset();
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  auto* campo = new QLineEdit(&ventana);
  auto* e = new EditorTexto(&ventana);
  capa->addWidget(campo);
  capa->addWidget(e);
  e->MostrarNumerosLinea(true);
  e->PonerTexto(Lineas(20));
  ventana.resize(480, 400);
  ventana.show();
  ventana.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&ventana));
  campo->setFocus();
  QTRY_VERIFY(campo->hasFocus());
  QTest::mouseClick(e->Margen(), Qt::LeftButton, Qt::NoModifier, QPoint(e->Margen()->width() / 2, 5));
  QTRY_VERIFY(e->hasFocus());
  QCOMPARE(e->LineaActual(), 0);
  QVERIFY(!e->Margen()->hasFocus());
}

// A new width of the gutter lays every line of the text out again (one
// layout each, kept afterwards): a load must change it at most once, and
// not at all when the number of digits stays.
void PruebaMargenLineas::cargarCambiaElAnchoUnaSolaVez_data() {
  QTest::addColumn<int>("antes");
  QTest::addColumn<int>("despues");
  QTest::addColumn<int>("cambios");
  QTest::newRow("de 9 a 1.000 lineas") << 9 << 1000 << 1;
  QTest::newRow("de 1.000 a 9 lineas") << 1000 << 9 << 1;
  QTest::newRow("de 2.000 a 5.000 lineas") << 2000 << 5000 << 0;
  QTest::newRow("de 1 a 100.000 lineas") << 1 << 100000 << 1;
}

void PruebaMargenLineas::cargarCambiaElAnchoUnaSolaVez() {
  QFETCH(int, antes);
  QFETCH(int, despues);
  QFETCH(int, cambios);
  e_->PonerTexto(Lineas(antes));
  QCoreApplication::processEvents();
  const int cifra = e_->fontMetrics().horizontalAdvance(QLatin1Char('9'));
  struct Contador : QObject {
    int anchos = 0;
    bool eventFilter(QObject*, QEvent* ev) override {
      if (ev->type() == QEvent::Resize) {
        const auto* r = static_cast<QResizeEvent*>(ev);
        anchos += r->size().width() != r->oldSize().width();
      }
      return false;
    }
  } contador;
  e_->viewport()->installEventFilter(&contador);
  e_->PonerTexto(Lineas(despues));
  QCoreApplication::processEvents();
  e_->viewport()->removeEventFilter(&contador);
  QCOMPARE(contador.anchos, cambios);
  QCOMPARE(e_->Margen()->width(), 10 + MargenLineas::Cifras(despues) * cifra);
  QCOMPARE(e_->viewport()->x(), e_->Margen()->geometry().right() + 1);
  QCOMPARE(e_->Margen()->height(), e_->viewport()->height());
}

// A resize moves the gutter with the viewport and keeps its width.
void PruebaMargenLineas::alCambiarDeTamannoElMargenSigueAlTexto() {
  e_->PonerTexto(Lineas(150));
  const int ancho = e_->Margen()->width();
  for (const QSize tamanno : {QSize(300, 200), QSize(700, 520), QSize(480, 400)}) {
    e_->resize(tamanno);
    QCoreApplication::processEvents();
    QCOMPARE(e_->Margen()->width(), ancho);
    QCOMPARE(e_->Margen()->height(), e_->viewport()->height());
    QCOMPARE(e_->Margen()->y(), e_->viewport()->y());
    QCOMPARE(e_->viewport()->x(), e_->Margen()->geometry().right() + 1);
  }
}

QTEST_MAIN(PruebaMargenLineas)
#include "test_margen_lineas.moc"
