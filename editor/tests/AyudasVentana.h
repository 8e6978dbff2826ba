#pragma once
// What the window's search tests read of the text control: the selection,
// written as the status panel counts.

#include "texto/EditorTexto.h"

#include <QString>
#include <QTextBlock>
#include <QTextCursor>

namespace pruebas {

// The selection as "line:column+length", line and column one-based.
inline QString Seleccion(const EditorTexto& e) {
  const QTextCursor c = e.textCursor();
  const QTextBlock b = e.document()->findBlock(c.selectionStart());
  return QStringLiteral("%1:%2+%3")
      .arg(b.blockNumber() + 1)
      .arg(c.selectionStart() - b.position() + 1)
      .arg(c.selectionEnd() - c.selectionStart());
}

}  // namespace pruebas
