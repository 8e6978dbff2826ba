/*
 * Finds, lists and replaces matches within one line, by plain text or by regular expression. The
 * constructor settles which of the two applies and whether the pattern can be used; while valido_
 * is false the searches find nothing. Plain searches are passed on with the options, whereas
 * expressions go through DesdeExpresion, with Bordes adding the whole-word rule. Positions and
 * lengths count UTF-16 units.
 */
#include "Buscador.h"

namespace Busqueda {

namespace {

// A view, not a copy: the text must outlive it.
std::u16string_view Vista(QStringView s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}

}  // namespace

Buscador::Buscador(const QString& patron, Opciones opciones, bool expresionRegular)
    : patron_(patron), opciones_(opciones), expresion_(expresionRegular) {
  if (!expresion_) {
    valido_ = PatronValido(Vista(patron_));
    return;
  }
  if (patron_.isEmpty()) return;
  // Unicode properties: \w and \b know the accented letters, as the plain
  // search's whole words do.
  QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
  if (!opciones_.distinguirMayusculas) o |= QRegularExpression::CaseInsensitiveOption;
  re_ = QRegularExpression(patron_, o);
  valido_ = re_.isValid();
  if (!valido_)
    error_ = QStringLiteral("Expresión regular no válida (posición %1).").arg(re_.patternErrorOffset() + 1);
  else
    re_.optimize();
}

// Looks only at the characters just outside the match; either end of the line counts as a border.
bool Buscador::Bordes(QStringView linea, Coincidencia c) const {
  if (!opciones_.palabrasCompletas) return true;
  if (c.inicio > 0 && EsCaracterPalabra(linea[c.inicio - 1].unicode())) return false;
  if (c.fin() < linea.size() && EsCaracterPalabra(linea[c.fin()].unicode())) return false;
  return true;
}

// The whole line is passed with an offset, so \b and lookbehinds still see what precedes it. A
// match refused by Bordes is retried one past its start, not its end: whole-word "ab" in "xab ab"
// is refused at 1 and found at 4.
std::optional<Coincidencia> Buscador::DesdeExpresion(QStringView linea, qsizetype desde) const {
  for (qsizetype d = desde; d <= linea.size();) {
    const QRegularExpressionMatch m = re_.match(linea, d);
    if (!m.hasMatch()) return std::nullopt;
    const Coincidencia c{m.capturedStart(), m.capturedLength()};
    if (Bordes(linea, c)) return c;
    d = c.inicio + 1;
  }
  return std::nullopt;
}

std::optional<Coincidencia> Buscador::Primera(QStringView linea, qsizetype desde) const {
  // A start equal to the line's length is allowed, since an expression can match empty there.
  if (!valido_ || desde < 0 || desde > linea.size()) return std::nullopt;
  if (expresion_) return DesdeExpresion(linea, desde);
  const std::ptrdiff_t p = BuscarAdelante(Vista(linea), Vista(patron_), static_cast<size_t>(desde), opciones_);
  if (p == kNinguna) return std::nullopt;
  return Coincidencia{p, patron_.size()};
}

// For expressions, hasta limits where the match ends, not just where it starts, and an empty match
// at excluirVaciaEn is passed over.
std::optional<Coincidencia> Buscador::Ultima(QStringView linea, qsizetype hasta, qsizetype excluirVaciaEn) const {
  if (!valido_ || hasta < 0) return std::nullopt;
  hasta = std::min(hasta, linea.size());
  if (!expresion_) {
    const std::ptrdiff_t p = BuscarAtras(Vista(linea), Vista(patron_), static_cast<size_t>(hasta), opciones_);
    if (p == kNinguna) return std::nullopt;
    return Coincidencia{p, patron_.size()};
  }
  // Every start from the left: the last that ends in time wins. Lines are
  // short, and a backward search looks at few of them before it finds one.
  std::optional<Coincidencia> ultima;
  for (qsizetype d = 0; d <= hasta;) {
    const std::optional<Coincidencia> c = DesdeExpresion(linea, d);
    if (!c || c->inicio > hasta) break;
    // A match that ends too late does not stop the loop, as a later start may end in time. With
    // "\d+" over "a123" and hasta 4, the starts 1, 2 and 3 all qualify and the result is the "3"
    // at 3.
    if (c->fin() <= hasta && !(c->largo == 0 && c->inicio == excluirVaciaEn)) ultima = c;
    d = c->inicio + 1;
  }
  return ultima;
}

// Adds to salida without clearing it; limite counts only the matches added by this call.
void Buscador::Todas(QStringView linea, std::vector<Coincidencia>& salida, size_t limite) const {
  if (!valido_) return;
  // As Perl replaces: after an empty match the next one may not be empty at
  // the same place ("x*" over "axb" is taken at 0, 1 ("x"), 2 and 3).
  size_t n = 0;
  qsizetype d = 0;
  bool trasVacia = false;
  while (n < limite && d <= linea.size()) {
    std::optional<Coincidencia> c;
    // d still stands on the empty match. Without the step to d + 1 the same match would come back
    // until limite was reached; at the line's end there is no step left and the loop stops.
    if (trasVacia) {
      const QRegularExpressionMatch m =
          re_.match(linea, d, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      if (m.hasMatch() && m.capturedLength() > 0 && Bordes(linea, {d, m.capturedLength()}))
        c = Coincidencia{d, m.capturedLength()};
      else if (d < linea.size())
        c = Primera(linea, d + 1);
    } else {
      c = Primera(linea, d);
    }
    if (!c) break;
    salida.push_back(*c);
    ++n;
    d = c->fin();
    trasVacia = c->largo == 0;
  }
}

// Start and length must both agree: for "\d+" on "123", a match of length 2 at 0 is refused
// because the expression takes 3.
bool Buscador::Es(QStringView linea, Coincidencia c) const {
  if (!valido_ || c.inicio < 0 || c.fin() > linea.size()) return false;
  if (!expresion_)
    return c.largo == patron_.size() &&
           EsCoincidencia(Vista(linea), static_cast<size_t>(c.inicio), Vista(patron_), opciones_);
  const QRegularExpressionMatch m =
      re_.match(linea, c.inicio, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
  return m.hasMatch() && m.capturedStart() == c.inicio && m.capturedLength() == c.largo && Bordes(linea, c);
}

// Coincidencia keeps no groups, so the expression is matched again at c.inicio; linea must still
// hold the text as it was before replacing.
QString Buscador::Reemplazo(QStringView linea, Coincidencia c, const QString& por) const {
  if (!expresion_) return por;
  const QRegularExpressionMatch m =
      re_.match(linea, c.inicio, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
  QString r;
  r.reserve(por.size());
  for (qsizetype i = 0; i < por.size(); ++i) {
    const QChar ch = por[i];
    // A backslash at the very end has nothing to escape and is copied as it is.
    if (ch != u'\\' || i + 1 == por.size()) {
      r += ch;
      continue;
    }
    const QChar sig = por[++i];
    if (sig >= u'0' && sig <= u'9') {
      const int grupo = sig.unicode() - u'0';
      // \0 is the whole match. Only one digit is read, so "\12" is group 1 followed by "2"; a
      // group that took no part adds nothing.
      if (m.hasMatch() && grupo <= m.lastCapturedIndex()) r += m.capturedView(grupo);
    } else if (sig == u't') {
      r += u'\t';
    } else {
      // Any other character stands for itself: a doubled backslash gives one, and "\n" gives the
      // letter n.
      r += sig;
    }
  }
  return r;
}

}  // namespace Busqueda
