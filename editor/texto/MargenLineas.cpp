#include "MargenLineas.h"

#include "EditorTexto.h"

#include <QApplication>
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

MargenLineas::MargenLineas(EditorTexto* editor) : QWidget(editor), editor_(editor) {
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
  return AnchoPara(lineas, editor_->fontMetrics().horizontalAdvance(QLatin1Char('9')));
}

void MargenLineas::CaretMovido() {
  const int linea = editor_->LineaActual();
  if (linea == lineaActual_) return;
  ActualizarLinea(lineaActual_);
  ActualizarLinea(linea);
  lineaActual_ = linea;
}

void MargenLineas::ActualizarLinea(int linea) {
  const QTextBlock b = editor_->document()->findBlockByNumber(linea);
  if (!b.isValid()) return;
  const QRectF r = editor_->blockBoundingGeometry(b).translated(editor_->contentOffset());
  if (r.bottom() < 0 || r.top() > height()) return;
  update(0, qFloor(r.top()), width(), qCeil(r.height()) + 1);
}

void MargenLineas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), kFondo);
  p.setPen(kRaya);
  p.drawLine(width() - 1, e->rect().top(), width() - 1, e->rect().bottom());
  p.setFont(editor_->font());

  const int actual = editor_->LineaActual();
  lineaActual_ = actual;
  const int alto = editor_->fontMetrics().height();
  QTextBlock b = editor_->firstVisibleBlock();
  // The gutter starts where the viewport starts, so block geometry maps
  // onto it unchanged.
  qreal arriba = editor_->blockBoundingGeometry(b).translated(editor_->contentOffset()).top();
  while (b.isValid() && arriba <= e->rect().bottom()) {
    const qreal abajo = arriba + editor_->blockBoundingRect(b).height();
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
void MargenLineas::wheelEvent(QWheelEvent* e) { QApplication::sendEvent(editor_->viewport(), e); }
