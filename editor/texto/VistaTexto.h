#pragma once
// What the reading aids (the line-number gutter, the colouring) read of the
// text control that shows the document: the document, the surface the text
// is painted on, the visible blocks and their geometry, the caret's line.
// The control provides it, with the little the gutter's clicks do to it
// (the caret, the scroll bar); the aids know nothing else of it,
// so the dependency runs one way.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QTextBlock>
#include <QTextCursor>

class QScrollBar;
class QTextDocument;
class QWidget;

class VistaTexto {
 public:
  virtual QTextDocument* Documento() const = 0;
  // The viewport: where the text is painted and its events arrive.
  virtual QWidget* Lienzo() const = 0;
  virtual QFont Letra() const = 0;
  virtual QTextBlock PrimerBloqueVisible() const = 0;
  // A block's rectangle in the viewport's coordinates.
  virtual QRectF GeometriaBloque(const QTextBlock& b) const = 0;
  // A block's height; cheaper than its geometry for the blocks after the
  // first visible one.
  virtual qreal AltoBloque(const QTextBlock& b) const = 0;
  virtual int LineaDelCaret() const = 0;
  // The caret place nearest to a point of the viewport, and the caret's
  // rectangle there.
  virtual QTextCursor CursorEn(const QPoint& punto) const = 0;
  virtual QRect RectanguloCursor(const QTextCursor& c) const = 0;

  // The caret and selection, and putting them somewhere else.
  virtual QTextCursor Cursor() const = 0;
  virtual void PonerCursor(const QTextCursor& c) = 0;
  virtual QScrollBar* BarraVertical() const = 0;
  // A mouse button released over an aid counts as released over the text.
  virtual void BotonSoltado() = 0;

 protected:
  ~VistaTexto() = default;
};
