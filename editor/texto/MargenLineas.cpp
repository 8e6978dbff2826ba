#include "MargenLineas.h"

#include "VistaTexto.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <cmath>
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
  // The keyboard stays in the text: a click here gives it to the first
  // parent that takes focus by clicks, the text control.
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

int MargenLineas::LineaEn(qreal y) const {
  // The gutter's heights are the viewport's: the line is the one the text
  // puts the caret on at that height (the first or the last one beyond the
  // text's ends).
  return vista_.CursorEn(QPoint(0, qFloor(y))).blockNumber();
}

void MargenLineas::SeleccionarHasta(int linea) {
  const QTextDocument* doc = vista_.Documento();
  const auto inicio = [doc](int l) { return doc->findBlockByNumber(l).position(); };
  // The start of the line after `l`, or the end of the text after the last.
  const auto tras = [doc](int l) {
    const QTextBlock b = doc->findBlockByNumber(l);
    return b.next().isValid() ? b.next().position() : b.position() + b.length() - 1;
  };
  int ancla = anclaExacta_;
  int posicion = 0;
  if (linea >= lineaAncla_) {
    if (ancla < 0) ancla = inicio(lineaAncla_);
    posicion = tras(linea);
  } else {
    if (ancla < 0) ancla = tras(lineaAncla_);
    posicion = inicio(linea);
  }
  QTextCursor c(vista_.Documento());
  c.setPosition(ancla);
  c.setPosition(posicion, QTextCursor::KeepAnchor);
  vista_.PonerCursor(c);
}

void MargenLineas::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton) return;
  const int linea = LineaEn(e->position().y());
  pulsado_ = true;
  yPulsado_ = e->position().y();
  if (e->modifiers() & Qt::ShiftModifier) {
    const QTextCursor c = vista_.Cursor();
    anclaExacta_ = c.anchor();
    lineaAncla_ = vista_.Documento()->findBlock(c.anchor()).blockNumber();
    SeleccionarHasta(linea);
  } else {
    anclaExacta_ = -1;
    lineaAncla_ = linea;
    vista_.PonerCursor(QTextCursor(vista_.Documento()->findBlockByNumber(linea)));
  }
}

void MargenLineas::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (!pulsado_ || !(e->buttons() & Qt::LeftButton)) return;
  const qreal y = e->position().y();
  // Past the top or the bottom, the text scrolls a line at a time.
  QScrollBar* barra = vista_.BarraVertical();
  if (y < 0) barra->setValue(barra->value() - 1);
  if (y > height()) barra->setValue(barra->value() + 1);
  const int linea = LineaEn(std::clamp<qreal>(y, 0, height() - 1));
  if (linea == lineaAncla_ && anclaExacta_ < 0 && !vista_.Cursor().hasSelection()) {
    // Still on the line pressed: a click, unless the drag went somewhere.
    if (std::abs(y - yPulsado_) < QApplication::startDragDistance()) return;
  }
  SeleccionarHasta(linea);
}

void MargenLineas::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton || !pulsado_) return;
  pulsado_ = false;
  // As a button released over the text: the window shows the caret's place.
  vista_.BotonSoltado();
}

void MargenLineas::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

// The wheel scrolls the text as it does over the text itself.
void MargenLineas::wheelEvent(QWheelEvent* e) { QApplication::sendEvent(vista_.Lienzo(), e); }
