#pragma once
// The Windows-1252 rules of Texto.h over the toolkit's strings: the text
// control and its aids hold the document as UTF-16, one unit a byte.

#include <Texto.h>

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// The units of `s`, without a copy.
inline std::u16string_view Vista(QStringView s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}

// A break between two lines of the control's text: its own U+2029, or the
// '\n' of a text it is given whole (neither can be inside a line).
inline bool EsSeparadorDeLineas(QChar c) { return c.unicode() == Texto::kSeparadorBloques || c.unicode() == u'\n'; }

// Bytes of the document as the control's text, one unit each.
QString AQString(std::string_view ansi);
// A block's text as the document's 8-bit bytes, one a character.
std::string LineaAnsi(QStringView texto);
// Text typed or pasted, as the document can hold it (Texto::FiltrarEntrada).
QString FiltrarEntrada(const QString& s);
// The control's text (blocks joined by U+2029) as bytes with `salto`
// between lines.
std::string AAnsiConSaltos(QStringView crudo, std::string_view salto);
