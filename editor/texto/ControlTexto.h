#pragma once
// The text control's lowest floor: a QPlainTextEdit that tells the aids
// drawn over it (the gutter, the colouring) what they read of it. The
// document's editing rules sit above, in EditorTexto; the aids see only
// this description.

#include "VistaTexto.h"

#include <QPlainTextEdit>

class ControlTexto : public QPlainTextEdit, public VistaTexto {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

  QTextDocument* Documento() const override;
  QWidget* Lienzo() const override;
  QFont Letra() const override;
  QTextBlock PrimerBloqueVisible() const override;
  QRectF GeometriaBloque(const QTextBlock& b) const override;
  qreal AltoBloque(const QTextBlock& b) const override;
  // The line holding the start of the selection.
  int LineaDelCaret() const override;
  QTextCursor CursorEn(const QPoint& punto) const override;
  QRect RectanguloCursor(const QTextCursor& c) const override;
  QTextCursor Cursor() const override;
  void PonerCursor(const QTextCursor& c) override;
  QScrollBar* BarraVertical() const override;
  void BotonSoltado() override;

 signals:
  // A mouse button released over the text or over one of its aids.
  void ratonSoltado();
};
