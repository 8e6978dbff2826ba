#include "MargenLineas.h"

#include "VistaTexto.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QWheelEvent>
#include <QtMath>

namespace {

constexpr int kMargenIzquierdo = 4;
constexpr int kMargenDerecho = 6;

// Calm on white: a pale band, grey numbers, the caret's line in black.
const QColor kFondo(0xF3, 0xF3, 0xF1);
const QColor kRaya(0xD6, 0xD6, 0xD2);
const QColor kNumero(0x8C, 0x8C, 0x8C);
const QColor kNumeroActual(0x00, 0x00, 0x00);

}  // namespace

MargenLineas::MargenLineas(VistaTexto& vista, QWidget* padre) : QWidget(padre), vista_(vista) {
  setObjectName(QStringLiteral("margenLineas"));
  // The keyboard stays in the text.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
}

int MargenLineas::Cifras(int lineas) {
  int cifras = 1;
  for (int n = lineas < 1 ? 1 : lineas; n >= 10; n /= 10) ++cifras;
  return cifras;
}

int MargenLineas::AnchoPara(int lineas, int anchoCifra) {
  return kMargenIzquierdo + Cifras(lineas) * anchoCifra + kMargenDerecho;
}

int MargenLineas::AnchoNecesario(int lineas) const {
  return AnchoPara(lineas, QFontMetrics(vista_.Letra()).horizontalAdvance(QLatin1Char('9')));
}

void MargenLineas::CaretMovido() {
  const int linea = vista_.LineaDelCaret();
  if (linea == lineaActual_) return;
  ActualizarLinea(lineaActual_);
  ActualizarLinea(linea);
  lineaActual_ = linea;
}

void MargenLineas::ActualizarLinea(int linea) {
  const QTextBlock b = vista_.Documento()->findBlockByNumber(linea);
  if (!b.isValid()) return;
  const QRectF r = vista_.GeometriaBloque(b);
  if (r.bottom() < 0 || r.top() > height()) return;
  update(0, qFloor(r.top()), width(), qCeil(r.height()) + 1);
}

void MargenLineas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), kFondo);
  p.setPen(kRaya);
  p.drawLine(width() - 1, e->rect().top(), width() - 1, e->rect().bottom());
  p.setFont(vista_.Letra());

  const int actual = vista_.LineaDelCaret();
  lineaActual_ = actual;
  const int alto = QFontMetrics(vista_.Letra()).height();
  QTextBlock b = vista_.PrimerBloqueVisible();
  // The gutter starts where the viewport starts, so block geometry maps
  // onto it unchanged.
  qreal arriba = vista_.GeometriaBloque(b).top();
  while (b.isValid() && arriba <= e->rect().bottom()) {
    const qreal abajo = arriba + vista_.AltoBloque(b);
    if (b.isVisible() && abajo >= e->rect().top()) {
      const int n = b.blockNumber();
      p.setPen(n == actual ? kNumeroActual : kNumero);
      p.drawText(QRect(0, qRound(arriba), width() - kMargenDerecho, alto), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(n + 1));
    }
    b = b.next();
    arriba = abajo;
  }
}

// A click, a drag or a double click on the numbers does nothing: the caret
// and the selection stay where they are.
void MargenLineas::mousePressEvent(QMouseEvent* e) { e->accept(); }
void MargenLineas::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void MargenLineas::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void MargenLineas::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

// The wheel scrolls the text as it does over the text itself.
void MargenLineas::wheelEvent(QWheelEvent* e) { QApplication::sendEvent(vista_.Lienzo(), e); }
