#pragma once
// The line-number gutter at the left of the text: drawn beside the text
// control's viewport, never part of the document, so numbers cannot reach
// the clipboard or a saved file. A click on a number puts the caret at the
// start of its line, a drag over the numbers selects whole lines, and
// Mayús+click stretches the selection over the line clicked.

#include <QWidget>

class VistaTexto;

class MargenLineas : public QWidget {
  Q_OBJECT

 public:
  // Beside the viewport of the control that `vista` describes; `padre` is
  // that control.
  MargenLineas(VistaTexto& vista, QWidget* padre);

  // Width in pixels for a document of `lineas` lines with digits
  // `anchoCifra` pixels wide: room for the largest number and a margin on
  // either side.
  static int AnchoPara(int lineas, int anchoCifra);
  static int Cifras(int lineas);

  // The width a document of `lineas` lines needs in the current font.
  int AnchoNecesario(int lineas) const;

  // The caret moved: only the numbers of the line it left and of the line
  // it reached are drawn again.
  void CaretMovido();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void ActualizarLinea(int linea);
  // The line at height `y` of the gutter (the first or the last one beyond
  // the text's ends).
  int LineaEn(qreal y) const;
  // Selects from the anchor to the whole of line `linea`.
  void SeleccionarHasta(int linea);

  VistaTexto& vista_;
  int lineaActual_ = 0;
  // While the left button is down over the numbers: the line pressed, and
  // for Mayús+click the exact anchor the selection keeps (else -1).
  bool pulsado_ = false;
  int lineaAncla_ = 0;
  int anclaExacta_ = -1;
  qreal yPulsado_ = 0;
};
