/*
 * Forwards each VistaTexto query to the QPlainTextEdit underneath, including protected geometry
 * calls such as firstVisibleBlock() that an outside aid could not make itself.
 */
#include "ControlTexto.h"

#include <QScrollBar>
#include <QTextDocument>

QTextDocument* ControlTexto::Documento() const { return document(); }

QWidget* ControlTexto::Lienzo() const { return viewport(); }

QFont ControlTexto::Letra() const { return font(); }

QTextBlock ControlTexto::PrimerBloqueVisible() const { return firstVisibleBlock(); }

QRectF ControlTexto::GeometriaBloque(const QTextBlock& b) const {
  // Qt gives the block in content coordinates; contentOffset() moves it to the viewport's, where
  // the aids paint.
  return blockBoundingGeometry(b).translated(contentOffset());
}

qreal ControlTexto::AltoBloque(const QTextBlock& b) const { return blockBoundingRect(b).height(); }

int ControlTexto::LineaDelCaret() const { return document()->findBlock(textCursor().selectionStart()).blockNumber(); }

QTextCursor ControlTexto::CursorEn(const QPoint& punto) const { return cursorForPosition(punto); }

QRect ControlTexto::RectanguloCursor(const QTextCursor& c) const { return cursorRect(c); }

QTextCursor ControlTexto::Cursor() const { return textCursor(); }

void ControlTexto::PonerCursor(const QTextCursor& c) { setTextCursor(c); }

QScrollBar* ControlTexto::BarraVertical() const { return verticalScrollBar(); }

void ControlTexto::BotonSoltado() { emit ratonSoltado(); }
