#pragma once
// The line-number gutter at the left of the text: drawn beside the text
// control's viewport, never part of the document, so numbers cannot reach
// the clipboard or a saved file and a click on them never places the caret.

#include <QWidget>

class EditorTexto;

class MargenLineas : public QWidget {
  Q_OBJECT

 public:
  explicit MargenLineas(EditorTexto* editor);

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

  EditorTexto* editor_;
  int lineaActual_ = 0;
};
