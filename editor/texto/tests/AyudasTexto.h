#pragma once
// Small helpers the text control's tests share: bytes between the two string
// types, and a caret put at a line and column.

#include "EditorTexto.h"

#include <QByteArray>
#include <QTextBlock>
#include <QTextCursor>

#include <string>

namespace pruebas {

inline QByteArray Q(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QByteArray& b) { return std::string(b.constData(), static_cast<size_t>(b.size())); }

inline void PonerCaret(EditorTexto& e, int linea, int columna) {
  QTextCursor c(e.document()->findBlockByNumber(linea));
  c.setPosition(c.position() + columna);
  e.setTextCursor(c);
}

}  // namespace pruebas
