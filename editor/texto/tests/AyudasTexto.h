#pragma once
// Small helpers the text control's tests share: bytes between the two string
// types, a caret put at a line and column, a document of numbered lines.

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

// Lines "L1".."Ln" joined by CR LF.
inline std::string Lineas(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) s += "\r\n";
    s += 'L';
    s += std::to_string(i);
  }
  return s;
}

}  // namespace pruebas
