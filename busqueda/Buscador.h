#pragma once
// What the search box looks for, ready to be matched against the document's
// lines: the text as typed (Busqueda.h says how it matches), or a regular
// expression (Qt's QRegularExpression, Perl syntax). Either way a match lies
// within one line: the document is matched line by line, and a line is given
// without its break. An expression that does not compile finds nothing and
// says why, in Spanish. Qt Core only.

#include "Busqueda.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace Busqueda {

// A match in a line: its first column and its length (0 for an expression
// that matches the empty string, "^" or "x*").
struct Coincidencia {
  qsizetype inicio = 0;
  qsizetype largo = 0;
  qsizetype fin() const { return inicio + largo; }
  bool operator==(const Coincidencia&) const = default;
};

class Buscador {
 public:
  // Finds nothing.
  Buscador() = default;
  Buscador(const QString& patron, Opciones opciones, bool expresionRegular);

  // Whether it can find something: a valid pattern that is not empty.
  bool Valido() const { return valido_; }
  bool EsExpresion() const { return expresion_; }
  // Why the expression is not valid ("" when it is, or when the text is
  // plain).
  const QString& Error() const { return error_; }
  const QString& Patron() const { return patron_; }
  Opciones Ajustes() const { return opciones_; }

  // The first match of `linea` that starts at column `desde` or later.
  std::optional<Coincidencia> Primera(QStringView linea, qsizetype desde = 0) const;
  // The last match of `linea` that ends at column `hasta` or before (the
  // match starting last, of those); `excluirVaciaEn` leaves out an empty
  // match at that column (the caret already stands there).
  std::optional<Coincidencia> Ultima(QStringView linea, qsizetype hasta, qsizetype excluirVaciaEn = -1) const;
  // The matches that replacing every match takes, left to right and never
  // overlapping, appended to `salida`; at most `limite` of them.
  void Todas(QStringView linea, std::vector<Coincidencia>& salida, size_t limite = SIZE_MAX) const;
  // Whether the text of `linea` at `c` is a match, exactly that long.
  bool Es(QStringView linea, Coincidencia c) const;

  // The text that replaces match `c` of `linea`: `por` as it stands for a
  // plain search; for an expression, \0 to \9 stand for the match and its
  // groups (empty for a group that took no part), \t for a tab and \\ for a
  // backslash; any other escaped character stands for itself.
  QString Reemplazo(QStringView linea, Coincidencia c, const QString& por) const;

 private:
  bool Bordes(QStringView linea, Coincidencia c) const;
  std::optional<Coincidencia> DesdeExpresion(QStringView linea, qsizetype desde) const;

  QString patron_;
  Opciones opciones_;
  bool expresion_ = false;
  bool valido_ = false;
  QString error_;
  QRegularExpression re_;
};

}  // namespace Busqueda
