#include "EditorTexto.h"

#include "ColoreadoTexto.h"
#include "MargenLineas.h"
#include "TextoQt.h"

#include <ArchivoFuente.h>
#include <Fuentes.h>
#include <ProcesoArchivo.h>
#include <Tabulator.h>
#include <Texto.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <array>
#include <memory>
#include <vector>

// How the undo history behaves: the user's own edits (typing, cut, paste) are
// undone with the control's undo as usual; every write by the program (loading,
// emptying, a line written, tabulate-all, the header insertion) empties the
// history. What was typed before such a write can then no longer be undone, as
// the single-level undo of the old control lost its last edit when the program
// replaced text; Undo right after tabulate-all does nothing. The one exception
// is the layout of the line an Enter has just finished: it joins the Enter's
// own undo step, so that Enter over a selection (the whole text, after Select
// all) can always be taken back, layout and all, selection included. Nothing
// here touches the window's modified flag: the window sets it from
// textChanged, and every write fires textChanged at least once, also when the
// text stays the same.
//
// NUL bytes: the document holds U+0000 like any other character, so a byte 0
// of a loaded file is kept and written back; only typing or pasting cannot
// bring one in (control characters other than tab are not accepted as input).

namespace {

using Texto::kSeparadorBloques;

// Is `e` a key that breaks the line? The control binds two: Enter (a new
// paragraph) and Shift+Enter (its line separator U+2028, which has no 8-bit
// form and would be saved as '?' with the two lines run together). Either
// one, on the main keyboard or the keypad, breaks the line here as Enter.
bool EsSaltoDeLinea(const QKeyEvent* e) {
  return e->matches(QKeySequence::InsertParagraphSeparator) || e->matches(QKeySequence::InsertLineSeparator);
}

}  // namespace

// The first entry of an Enter's undo step: undoing the step brings back the
// selection the Enter replaced (and for a tabulate-all, the caret at the end
// of its line). The control puts the caret at the undone change after the
// step, so the selection is set once that is over.
class SeleccionAntesDelSalto : public QAbstractUndoItem {
 public:
  SeleccionAntesDelSalto(EditorTexto* editor, int ancla, int posicion)
      : editor_(editor), ancla_(ancla), posicion_(posicion) {}
  void undo() override {
    if (!editor_) return;
    editor_->anclaPendiente_ = ancla_;
    editor_->posicionPendiente_ = posicion_;
    // Undo from the control's own menu ends without Deshacer; the selection
    // is then set from the event loop.
    QMetaObject::invokeMethod(editor_.data(), [e = editor_] { if (e) e->RestaurarSeleccionPendiente(); },
                              Qt::QueuedConnection);
  }
  void redo() override {}

 private:
  QPointer<EditorTexto> editor_;
  int ancla_;
  int posicion_;
};

EditorTexto::EditorTexto(QWidget* parent) : ControlTexto(parent) {
  setFont(Fuentes::De(Fuentes::Uso::Texto));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(false);
  setAcceptDrops(true);
  AjustarTabuladores();
  connect(this, &QPlainTextEdit::textChanged, this, [this] { ++cambios_; });
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int posicion, int quitados, int puestos) { copiaBusqueda_.Anotar(posicion, quitados, puestos); });

  coloreado_ = new ColoreadoTexto(*this, this);
  margen_ = new MargenLineas(*this, this);
  margen_->hide();
  connect(this, &QPlainTextEdit::updateRequest, margen_, [this](const QRect& r, int dy) {
    if (!margen_->isVisible()) return;
    if (dy != 0) {
      margen_->scroll(0, dy);
    } else if (r.height() >= viewport()->height()) {
      margen_->update();
    }
    // A smaller stretch of text drawn again (a key typed, the caret
    // blinking) leaves the numbers beside it as they were: the caret's line
    // and the number of lines are followed on their own.
  });
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] {
    if (margenQuieto_) return;
    AjustarMargen();
    if (margen_->isVisible()) margen_->update();
  });
  // The caret's line number is drawn in another colour.
  connect(this, &QPlainTextEdit::cursorPositionChanged, margen_, [this] {
    if (margen_->isVisible()) margen_->CaretMovido();
  });
}

void EditorTexto::MostrarNumerosLinea(bool visibles) {
  margen_->setVisible(visibles);
  AjustarMargen();
}

bool EditorTexto::NumerosLineaVisibles() const { return !margen_->isHidden(); }

void EditorTexto::MostrarColores(bool activos) { coloreado_->Activar(activos); }

bool EditorTexto::ColoresVisibles() const { return coloreado_->Activo(); }

void EditorTexto::AjustarMargen(int lineas) {
  const int ancho = margen_->isHidden() ? 0 : margen_->AnchoNecesario(lineas < 0 ? NumeroLineas() : lineas);
  if (ancho != anchoMargen_) {
    anchoMargen_ = ancho;
    setViewportMargins(ancho, 0, 0, 0);
  }
  ColocarMargen();
}

void EditorTexto::ColocarMargen() {
  if (anchoMargen_ == 0) return;
  const QRect vista = viewport()->geometry();
  margen_->setGeometry(vista.left() - anchoMargen_, vista.top(), anchoMargen_, vista.height());
}

void EditorTexto::resizeEvent(QResizeEvent* e) {
  QPlainTextEdit::resizeEvent(e);
  // The gutter's width follows the number of lines and the font, never the
  // size: a resize only moves it. The new margins of a gutter that has just
  // changed width resize the viewport at once, and a width worked out again
  // here from the lines there are at that moment would undo one given for a
  // text still to come.
  ColocarMargen();
}

void EditorTexto::AjustarTabuladores() {
  // The fractional advance: an integer one drifts by a character and a half
  // after a few tabs.
  setTabStopDistance(8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
}

void EditorTexto::changeEvent(QEvent* e) {
  QPlainTextEdit::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    AjustarTabuladores();
    if (margen_ != nullptr) AjustarMargen();
  }
}

int EditorTexto::NumeroLineas() const { return document()->blockCount(); }

std::string EditorTexto::Linea(int i) const {
  const QTextBlock b = document()->findBlockByNumber(i);
  if (!b.isValid()) return {};
  return LineaAnsi(b.text());
}

void EditorTexto::PonerTexto(std::string_view bytes) {
  QString texto(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(texto.data());
  qsizetype n = 0;
  bool primera = true;
  ArchivoFuente::ParaCadaLinea(bytes, [&](std::string_view linea) {
    if (!primera) d[n++] = u'\n';
    primera = false;
    Texto::AWideEn(linea, d + n);
    n += static_cast<qsizetype>(linea.size());
  });
  texto.truncate(n);
  CambiarTextoEntero(texto);
}

void EditorTexto::CambiarTextoEntero(const QString& texto) {
  // The control's setPlainText empties the undo history, puts the caret at
  // the start and fires textChanged once, also for an empty text.
  const int antes = cambios_;
  OlvidarTextoAnterior();
  coloreado_->AnunciarTexto(&texto);
  // A change of the viewport's width lays every block out again: a gutter
  // that grows takes its width while the old document is there, one that
  // shrinks once the new one is in (whichever is the smaller).
  if (!margen_->isHidden()) {
    const int lineas =
        static_cast<int>(texto.count(QLatin1Char('\n')) + texto.count(QChar(kSeparadorBloques))) + 1;
    if (margen_->AnchoNecesario(lineas) > anchoMargen_) AjustarMargen(lineas);
  }
  // The document is emptied first: the gutter must not shrink for that
  // moment and grow again over the whole new text.
  margenQuieto_ = true;
  setPlainText(texto);
  margenQuieto_ = false;
  AjustarMargen();
  coloreado_->AnunciarTexto(nullptr);
  if (cambios_ == antes) emit textChanged();
  // The text just set is the one a search will read (shared, not copied),
  // so the first search after loading a large file costs no copy of it.
  // Only when its offsets are the document's: one block per break.
  copiaBusqueda_.Tomar(texto);
}

const QString& EditorTexto::TextoParaBuscar() const { return copiaBusqueda_.Texto(); }

std::string EditorTexto::TextoAnsi() const {
  // Not toPlainText(): it turns the no-break space into a blank.
  return AAnsiConSaltos(document()->toRawText(), "\r\n");
}

void EditorTexto::Vaciar() { CambiarTextoEntero(QString()); }

int EditorTexto::LineaActual() const { return LineaDelCaret(); }

int EditorTexto::ColumnaActual(int linea) const {
  // The old control counted every line break as two characters in the
  // caret's offset, which matters only for a line other than the caret's.
  const int inicio = textCursor().selectionStart();
  const int lineaCaret = document()->findBlock(inicio).blockNumber();
  const QTextBlock b = document()->findBlockByNumber(linea);
  if (!b.isValid()) return 0;
  return (inicio + lineaCaret) - (b.position() + linea);
}

// Replaces the text of block `b` (without its break) by `texto` through `c`.
static void ReemplazarBloque(QTextCursor& c, const QTextBlock& b, const QString& texto) {
  c.setPosition(b.position());
  c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
  if (c.selectedText() != texto) c.insertText(texto);
}

void EditorTexto::TerminarEscritura(int cambiosAntes, int lineaCaret, bool borrarHistoria) {
  // The edit is recorded and then dropped at once: switching the history off
  // would also compact the document's whole buffer, which a write of one line
  // must not cost.
  if (borrarHistoria) BorrarHistoria();
  const QTextBlock b = document()->findBlockByNumber(lineaCaret);
  if (b.isValid()) {
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock);
    setTextCursor(c);
  }
  if (cambios_ == cambiosAntes) emit textChanged();
}

void EditorTexto::EscribirLinea(int i, std::string_view linea) {
  const QTextBlock b = document()->findBlockByNumber(i);
  if (!b.isValid()) return;
  const int antes = cambios_;
  QTextCursor c(document());
  c.beginEditBlock();
  ReemplazarBloque(c, b, AQString(linea));
  c.endEditBlock();
  TerminarEscritura(antes, i);
}

void EditorTexto::InsertarLinea(int i, std::string_view linea) {
  const int n = NumeroLineas();
  if (i < 0 || i > n) return;
  const int antes = cambios_;
  QTextCursor c(document());
  c.beginEditBlock();
  int lineaCaret = i + 1;
  if (i < n) {
    c.setPosition(document()->findBlockByNumber(i).position());
    c.insertText(AQString(linea) + QLatin1Char('\n'));
  } else {
    c.movePosition(QTextCursor::End);
    c.insertText(QLatin1Char('\n') + AQString(linea));
    lineaCaret = n;
  }
  c.endEditBlock();
  BorrarHistoria();
  if (i < n) {
    // After the break: the start of the line that was line i.
    QTextCursor caret(document()->findBlockByNumber(lineaCaret));
    setTextCursor(caret);
    if (cambios_ == antes) emit textChanged();
  } else {
    TerminarEscritura(antes, lineaCaret);
  }
}

void EditorTexto::InsertarLineas(int i, const std::vector<std::string>& lineas) {
  const QTextBlock b = document()->findBlockByNumber(i);
  if (!b.isValid() || lineas.empty()) return;
  const int antes = cambios_;
  QString texto;
  for (const std::string& l : lineas) texto += AQString(l) + QLatin1Char('\n');
  QTextCursor c(document());
  c.setPosition(b.position());
  c.beginEditBlock();
  c.insertText(texto);
  c.endEditBlock();
  // After the last break: the start of the line that was line i.
  setTextCursor(QTextCursor(document()->findBlockByNumber(i + static_cast<int>(lineas.size()))));
  if (cambios_ == antes) emit textChanged();
}

void EditorTexto::ReescribirLinea(int i) {
  const QTextBlock b = document()->findBlockByNumber(i);
  if (!b.isValid()) return;
  // Writing the same text back changes nothing but the caret and the
  // modified flag, so only those are done.
  const int antes = cambios_;
  TerminarEscritura(antes, i);
}

void EditorTexto::TabularLineaAnterior() {
  const int a = LineaActual();
  // On the first line there is no line above (Enter released after a dialog
  // was closed with it): nothing is tabulated and nothing changes.
  if (a <= 0) return;
  const QTextBlock arriba = document()->findBlockByNumber(a - 1);
  const std::string tabulada = Tabulator::TabularLineaAnsi(LineaAnsi(arriba.text()));
  const bool trasSalto = cambiosTrasSalto_ == cambios_;
  cambiosTrasSalto_ = -1;
  const int antes = cambios_;
  QTextCursor c(document());
  if (trasSalto)
    c.joinPreviousEditBlock();
  else
    c.beginEditBlock();
  ReemplazarBloque(c, arriba, AQString(tabulada));
  c.endEditBlock();
  TerminarEscritura(antes, a, !trasSalto);
}

void EditorTexto::TabularTodo() {
  const int a = LineaActual();
  QTextDocument* doc = document();
  const QString viejo = doc->toRawText();
  // Each line is laid out on its own, exactly as the command-line tabulator
  // does it; the result replaces only the stretch of text that differs, in
  // one edit, which keeps the cost linear in the document's size.
  const std::string tabulado = ProcesoArchivo::TabularTexto(AAnsiConSaltos(viejo, "\n"));
  // Lines hold no CR: every one is a CR LF break.
  QString nuevo(static_cast<qsizetype>(tabulado.size()), Qt::Uninitialized);
  nuevo.truncate(static_cast<qsizetype>(
      Texto::AWideConSaltos(tabulado, kSeparadorBloques, reinterpret_cast<char16_t*>(nuevo.data()))));

  qsizetype prefijo = 0;
  const qsizetype minimo = std::min(viejo.size(), nuevo.size());
  while (prefijo < minimo && viejo[prefijo] == nuevo[prefijo]) ++prefijo;
  qsizetype sufijo = 0;
  while (sufijo < minimo - prefijo &&
         viejo[viejo.size() - 1 - sufijo] == nuevo[nuevo.size() - 1 - sufijo])
    ++sufijo;

  const int antes = cambios_;
  coloreado_->AnunciarTexto(&nuevo);
  const qsizetype distinto = viejo.size() - sufijo - prefijo;
  bool textoAnterior = false;
  if (distinto > 0 || viejo.size() != nuevo.size()) {
    if (2 * distinto > viejo.size()) {
      // Most of the text changes: building the document afresh is cheaper
      // than removing the old stretch first, and much cheaper than recording
      // it in the history. The old text itself is kept as the undo step
      // instead (the history before it goes, as with every text replaced
      // whole).
      doc->setPlainText(nuevo);
      textoAnterior = true;
    } else {
      QTextCursor c(doc);
      c.beginEditBlock();
      // Undone, the caret goes back to the end of its line.
      const QTextBlock caret = doc->findBlockByNumber(a);
      const int fin = caret.position() + caret.length() - 1;
      doc->appendUndoItem(new SeleccionAntesDelSalto(this, fin, fin));
      c.setPosition(static_cast<int>(prefijo));
      c.setPosition(static_cast<int>(viejo.size() - sufijo), QTextCursor::KeepAnchor);
      c.insertText(nuevo.mid(prefijo, nuevo.size() - sufijo - prefijo));
      c.endEditBlock();
    }
  }
  coloreado_->AnunciarTexto(nullptr);
  TerminarEscritura(antes, a, false);
  if (textoAnterior) {
    textoAnterior_ = viejo;
    lineaTextoAnterior_ = a;
  }
}

void EditorTexto::BorrarHistoria() {
  document()->clearUndoRedoStacks();
  OlvidarTextoAnterior();
}

void EditorTexto::OlvidarTextoAnterior() {
  textoAnterior_ = QString();
  lineaTextoAnterior_ = -1;
}

void EditorTexto::CortarTexto() { cut(); }
void EditorTexto::CopiarTexto() { copy(); }

void EditorTexto::PegarTexto() {
  if (!canInsertFromMimeData(QGuiApplication::clipboard()->mimeData())) return;
  paste();
}

void EditorTexto::Deshacer() {
  // Every edit since a tabulate-all that replaced the text whole has been
  // undone: the next step is that tabulation.
  if (lineaTextoAnterior_ >= 0 && !document()->isUndoAvailable()) {
    const QString viejo = std::move(textoAnterior_);
    const int linea = lineaTextoAnterior_;
    CambiarTextoEntero(viejo);
    const QTextBlock b = document()->findBlockByNumber(linea);
    if (b.isValid()) {
      QTextCursor c(b);
      c.movePosition(QTextCursor::EndOfBlock);
      setTextCursor(c);
    }
    return;
  }
  undo();
  RestaurarSeleccionPendiente();
}

void EditorTexto::RestaurarSeleccionPendiente() {
  if (anclaPendiente_ < 0) return;
  const int ultimo = document()->characterCount() - 1;
  QTextCursor c(document());
  c.setPosition(std::min(anclaPendiente_, ultimo));
  c.setPosition(std::min(posicionPendiente_, ultimo), QTextCursor::KeepAnchor);
  anclaPendiente_ = posicionPendiente_ = -1;
  setTextCursor(c);
}

void EditorTexto::SeleccionarTodo() { selectAll(); }

// ---- Finding and replacing ------------------------------------------------
//
// A search runs over one string holding the whole text (TextoParaBuscar):
// walking the blocks one by one, as QTextDocument::find does, costs many
// times more.

namespace {

// The line of the search text around `pos`, as [inicio, fin) without its
// break.
qsizetype InicioDeLinea(const QString& t, qsizetype pos) {
  while (pos > 0 && !EsSeparadorDeLineas(t[pos - 1])) --pos;
  return pos;
}

qsizetype FinDeLinea(const QString& t, qsizetype pos) {
  const QChar* d = t.constData();
  const qsizetype n = t.size();
  while (pos < n && !EsSeparadorDeLineas(d[pos])) ++pos;
  return pos;
}

// A match in the whole text: its position and length.
struct Tramo {
  qsizetype pos = -1;
  qsizetype largo = 0;
};

// The first match at `desde` or after, line by line; an empty match at
// `excluirVacia` does not count (the caret stands there already).
Tramo AdelanteEnLineas(const QString& t, const Busqueda::Buscador& b, qsizetype desde, qsizetype excluirVacia) {
  for (qsizetype ini = InicioDeLinea(t, desde);;) {
    const qsizetype fin = FinDeLinea(t, ini);
    const QStringView linea(t.constData() + ini, fin - ini);
    std::optional<Busqueda::Coincidencia> c = b.Primera(linea, std::max<qsizetype>(0, desde - ini));
    if (c && c->largo == 0 && ini + c->inicio == excluirVacia)
      c = c->inicio < linea.size() ? b.Primera(linea, c->inicio + 1) : std::nullopt;
    if (c) return {ini + c->inicio, c->largo};
    if (fin >= t.size()) return {};
    ini = fin + 1;
  }
}

// The last match that ends at `hasta` or before, line by line.
Tramo AtrasEnLineas(const QString& t, const Busqueda::Buscador& b, qsizetype hasta, qsizetype excluirVacia) {
  for (qsizetype ini = InicioDeLinea(t, hasta);;) {
    const qsizetype fin = FinDeLinea(t, ini);
    const QStringView linea(t.constData() + ini, fin - ini);
    const auto c = b.Ultima(linea, std::min(hasta, fin) - ini, excluirVacia < 0 ? -1 : excluirVacia - ini);
    if (c) return {ini + c->inicio, c->largo};
    if (ini == 0) return {};
    ini = InicioDeLinea(t, ini - 1);
  }
}

// Every line of `t` that meets [desde, hasta), with its start.
template <typename F>
void ParaCadaLinea(const QString& t, qsizetype desde, qsizetype hasta, F&& f) {
  for (qsizetype ini = InicioDeLinea(t, desde); ini <= hasta;) {
    const qsizetype fin = FinDeLinea(t, ini);
    if (!f(ini, QStringView(t.constData() + ini, fin - ini))) return;
    if (fin >= t.size()) return;
    ini = fin + 1;
  }
}

}  // namespace

EditorTexto::Hallazgo EditorTexto::Buscar(const QString& patron, Busqueda::Opciones opciones, bool adelante) {
  return Buscar(Busqueda::Buscador(patron, opciones, false), adelante);
}

EditorTexto::Hallazgo EditorTexto::Buscar(const Busqueda::Buscador& b, bool adelante) {
  if (!b.Valido()) return Hallazgo::NoEncontrado;
  const QString& t = TextoParaBuscar();
  const QTextCursor actual = textCursor();
  Hallazgo h = Hallazgo::Encontrado;
  Tramo m;
  if (!b.EsExpresion()) {
    // Plain text: one scan of the whole text, which holds no pattern's line
    // break.
    const std::u16string_view texto = Vista(t);
    const std::u16string_view p = Vista(b.Patron());
    const Busqueda::Opciones o = b.Ajustes();
    std::ptrdiff_t pos = Busqueda::kNinguna;
    if (adelante) {
      pos = Busqueda::BuscarAdelante(texto, p, static_cast<size_t>(actual.selectionEnd()), o);
      if (pos == Busqueda::kNinguna) {
        pos = Busqueda::BuscarAdelante(texto, p, 0, o);
        h = Hallazgo::DesdeElPrincipio;
      }
    } else {
      pos = Busqueda::BuscarAtras(texto, p, static_cast<size_t>(actual.selectionStart()), o);
      if (pos == Busqueda::kNinguna) {
        pos = Busqueda::BuscarAtras(texto, p, texto.size(), o);
        h = Hallazgo::DesdeElFinal;
      }
    }
    m = {pos, b.Patron().size()};
  } else {
    // An empty match where the caret already is would be found again and
    // again: the search goes past it.
    const qsizetype vacia = actual.hasSelection() ? -1 : actual.position();
    if (adelante) {
      m = AdelanteEnLineas(t, b, actual.selectionEnd(), vacia);
      if (m.pos < 0) {
        m = AdelanteEnLineas(t, b, 0, vacia);
        h = Hallazgo::DesdeElPrincipio;
      }
    } else {
      m = AtrasEnLineas(t, b, actual.selectionStart(), vacia);
      if (m.pos < 0) {
        m = AtrasEnLineas(t, b, t.size(), vacia);
        h = Hallazgo::DesdeElFinal;
      }
    }
  }
  if (m.pos < 0) return Hallazgo::NoEncontrado;
  QTextCursor c(document());
  c.setPosition(static_cast<int>(m.pos));
  c.setPosition(static_cast<int>(m.pos + m.largo), QTextCursor::KeepAnchor);
  setTextCursor(c);
  return h;
}

bool EditorTexto::SeleccionCoincide(const Busqueda::Buscador& b) const {
  const QTextCursor c = textCursor();
  const QTextBlock bloque = document()->findBlock(c.selectionStart());
  if (bloque != document()->findBlock(c.selectionEnd())) return false;
  // Whole words and the expression's look-arounds are judged by the line's
  // own characters around the match.
  const QString linea = bloque.text();
  const int columna = c.selectionStart() - bloque.position();
  return b.Es(linea, {columna, c.selectionEnd() - c.selectionStart()});
}

EditorTexto::Hallazgo EditorTexto::Reemplazar(const QString& patron, const QString& por,
                                              Busqueda::Opciones opciones) {
  return Reemplazar(Busqueda::Buscador(patron, opciones, false), por);
}

EditorTexto::Hallazgo EditorTexto::Reemplazar(const Busqueda::Buscador& b, const QString& por) {
  // An empty match is replaced only when the caret stands on one: a plain
  // selection-less caret is no match of a plain text.
  if (b.Valido() && SeleccionCoincide(b)) {
    QTextCursor c = textCursor();
    const QTextBlock bloque = document()->findBlock(c.selectionStart());
    const QString linea = bloque.text();
    const Busqueda::Coincidencia m{c.selectionStart() - bloque.position(), c.selectionEnd() - c.selectionStart()};
    c.beginEditBlock();
    c.insertText(FiltrarEntrada(b.Reemplazo(linea, m, por)));
    c.endEditBlock();
    setTextCursor(c);
  }
  return Buscar(b, true);
}

int EditorTexto::ReemplazarTodo(const QString& patron, const QString& por, Busqueda::Opciones opciones) {
  return ReemplazarTodo(Busqueda::Buscador(patron, opciones, false), por);
}

int EditorTexto::ReemplazarTodo(const Busqueda::Buscador& b, const QString& por, bool soloSeleccion) {
  if (!b.Valido()) return 0;
  const QTextCursor caret = textCursor();
  if (soloSeleccion && !caret.hasSelection()) return 0;
  // Read now: the caret's cursor moves with the edits.
  const int selInicio = caret.selectionStart();
  const int selFin = caret.selectionEnd();
  const bool caretAlFinal = caret.position() == selFin;
  QTextDocument* doc = document();
  struct Cambio {
    int pos;
    int largo;
    QString por;
  };
  std::vector<Cambio> cambios;
  {
    const QString& t = TextoParaBuscar();
    const qsizetype desde = soloSeleccion ? selInicio : 0;
    const qsizetype hasta = soloSeleccion ? selFin : t.size();
    if (!b.EsExpresion()) {
      const std::u16string_view texto = Vista(t);
      const std::u16string_view p = Vista(b.Patron());
      const QString nuevo = FiltrarEntrada(por);
      for (std::ptrdiff_t pos = Busqueda::BuscarAdelante(texto, p, static_cast<size_t>(desde), b.Ajustes());
           pos != Busqueda::kNinguna && pos + static_cast<qsizetype>(p.size()) <= hasta;
           pos = Busqueda::BuscarAdelante(texto, p, static_cast<size_t>(pos) + p.size(), b.Ajustes()))
        cambios.push_back({static_cast<int>(pos), static_cast<int>(p.size()), nuevo});
    } else {
      std::vector<Busqueda::Coincidencia> v;
      ParaCadaLinea(t, desde, hasta, [&](qsizetype ini, QStringView linea) {
        v.clear();
        b.Todas(linea, v);
        for (const Busqueda::Coincidencia& c : v) {
          if (ini + c.inicio < desde || ini + c.fin() > hasta) continue;
          // An empty match at the very end of the selection belongs to
          // what follows it.
          if (soloSeleccion && c.largo == 0 && ini + c.inicio == hasta && hasta > desde) continue;
          cambios.push_back({static_cast<int>(ini + c.inicio), static_cast<int>(c.largo),
                             FiltrarEntrada(b.Reemplazo(linea, c, por))});
        }
        return true;
      });
    }
  }
  if (cambios.empty()) return 0;
  int crecimiento = 0;
  QTextCursor c(doc);
  c.beginEditBlock();
  // From the last match back, so the offsets found stay true.
  for (auto it = cambios.rbegin(); it != cambios.rend(); ++it) {
    c.setPosition(it->pos);
    c.setPosition(it->pos + it->largo, QTextCursor::KeepAnchor);
    c.insertText(it->por);
    crecimiento += static_cast<int>(it->por.size()) - it->largo;
  }
  c.endEditBlock();
  QTextCursor fin(doc);
  if (soloSeleccion) {
    // The selection stays, grown or shrunk by the replacements inside it,
    // its caret end where it was.
    const int final = selFin + crecimiento;
    fin.setPosition(caretAlFinal ? selInicio : final);
    fin.setPosition(caretAlFinal ? final : selInicio, QTextCursor::KeepAnchor);
  } else {
    // The caret's own cursor followed the edits, so it ends on its line.
    fin.setPosition(caret.position());
  }
  setTextCursor(fin);
  return static_cast<int>(cambios.size());
}

int EditorTexto::ContarCoincidencias(const Busqueda::Buscador& b, int limite) const {
  if (!b.Valido() || limite <= 0) return 0;
  const QString& t = TextoParaBuscar();
  int n = 0;
  if (!b.EsExpresion()) {
    const std::u16string_view texto = Vista(t);
    const std::u16string_view p = Vista(b.Patron());
    for (std::ptrdiff_t pos = Busqueda::BuscarAdelante(texto, p, 0, b.Ajustes());
         pos != Busqueda::kNinguna && n < limite;
         pos = Busqueda::BuscarAdelante(texto, p, static_cast<size_t>(pos) + p.size(), b.Ajustes()))
      ++n;
    return n;
  }
  std::vector<Busqueda::Coincidencia> v;
  ParaCadaLinea(t, 0, t.size(), [&](qsizetype, QStringView linea) {
    v.clear();
    b.Todas(linea, v, static_cast<size_t>(limite - n));
    n += static_cast<int>(v.size());
    return n < limite;
  });
  return n;
}

void EditorTexto::ResaltarCoincidencias(const Busqueda::Buscador& b) {
  resaltado_ = b;
  viewport()->update();
}

void EditorTexto::QuitarResaltado() {
  if (!resaltado_) return;
  resaltado_.reset();
  viewport()->update();
}

void EditorTexto::paintEvent(QPaintEvent* e) {
  QPlainTextEdit::paintEvent(e);
  if (resaltado_ && resaltado_->Valido()) PintarCoincidencias(e->rect());
}

void EditorTexto::PintarCoincidencias(const QRect& zona) {
  // A highlighter pen over what is drawn: multiplied, the light colour
  // leaves the text and its colours readable.
  static const QColor kFondoCoincidencia(0xFF, 0xE4, 0x7A);
  QPainter p(viewport());
  p.setCompositionMode(QPainter::CompositionMode_Multiply);
  const QPointF desplazamiento = contentOffset();
  std::vector<Busqueda::Coincidencia> v;
  QTextBlock b = firstVisibleBlock();
  qreal arriba = blockBoundingGeometry(b).translated(desplazamiento).top();
  while (b.isValid() && arriba <= zona.bottom()) {
    const qreal alto = blockBoundingRect(b).height();
    QTextLayout* layout = b.layout();
    if (arriba + alto >= zona.top() && layout != nullptr && layout->lineCount() > 0) {
      v.clear();
      // A line can be long: what fits on any screen is enough.
      resaltado_->Todas(b.text(), v, 2000);
      const QTextLine linea = layout->lineAt(0);
      for (const Busqueda::Coincidencia& c : v) {
        if (c.largo == 0) continue;
        const qreal x1 = linea.cursorToX(static_cast<int>(c.inicio));
        const qreal x2 = linea.cursorToX(static_cast<int>(c.fin()));
        p.fillRect(QRectF(desplazamiento.x() + x1, arriba + linea.y(), x2 - x1, linea.height()), kFondoCoincidencia);
      }
    }
    b = b.next();
    arriba += alto;
  }
}

QString EditorTexto::TextoABuscar() const {
  const QTextCursor c = textCursor();
  if (c.hasSelection()) {
    const QString seleccion = c.selectedText();
    if (!seleccion.contains(QChar(kSeparadorBloques))) return seleccion;
  }
  const QTextBlock b = c.block();
  const QString linea = b.text();
  const Busqueda::Tramo t = Busqueda::PalabraEn(Vista(linea), static_cast<size_t>(c.position() - b.position()));
  return linea.mid(static_cast<qsizetype>(t.inicio), static_cast<qsizetype>(t.fin - t.inicio));
}

void EditorTexto::IrALinea(int i) {
  const QTextBlock b = document()->findBlockByNumber(i);
  if (!b.isValid()) return;
  // Lines are never wrapped, so a block is one line of the view.
  const int primera = firstVisibleBlock().blockNumber();
  const int visibles = std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
  setTextCursor(QTextCursor(b));
  // A line brought from far away comes to the middle, with the lines around
  // it in sight (an assembler error is read in its context).
  if (i < primera || i >= primera + visibles) centerCursor();
}

void EditorTexto::CederAtajos(const QList<QKeySequence>& atajos) { atajosCedidos_ = atajos; }

bool EditorTexto::EsAtajoCedido(const QKeyEvent* e) const {
  if (atajosCedidos_.isEmpty() || e->key() == 0 || e->key() == Qt::Key_unknown) return false;
  const QKeyCombination tecla(e->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(e->key()));
  for (const QKeySequence& s : atajosCedidos_) {
    if (!s.isEmpty() && s[0] == tecla) return true;
  }
  return false;
}

bool EditorTexto::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && EsAtajoCedido(static_cast<QKeyEvent*>(e))) {
    // Not claimed: the window's action with this shortcut fires.
    e->ignore();
    return false;
  }
  return QPlainTextEdit::event(e);
}

void EditorTexto::PartirLinea(QKeyEvent* e) {
  // Shift (and whatever else made it a line separator) is dropped: the key
  // goes on as a plain Enter of the same keyboard.
  const Qt::Key tecla = e->key() == Qt::Key_Enter ? Qt::Key_Enter : Qt::Key_Return;
  QKeyEvent enter(e->type(), tecla, e->modifiers() & Qt::KeypadModifier, e->nativeScanCode(),
                  e->nativeVirtualKey(), e->nativeModifiers(), QStringLiteral("\r"), e->isAutoRepeat(),
                  static_cast<quint16>(e->count()));
  if (isReadOnly()) {
    QPlainTextEdit::keyPressEvent(&enter);
    e->setAccepted(enter.isAccepted());
    return;
  }
  const QTextCursor antes = textCursor();
  const int cambiosAntes = cambios_;
  // One undo step: the selection to bring back, then the control's own
  // replacement of the selection by a line break.
  QTextCursor paso(document());
  paso.beginEditBlock();
  document()->appendUndoItem(new SeleccionAntesDelSalto(this, antes.anchor(), antes.position()));
  QPlainTextEdit::keyPressEvent(&enter);
  paso.endEditBlock();
  e->setAccepted(enter.isAccepted());
  if (cambios_ != cambiosAntes) {
    saltoSinSoltar_ = true;
    cambiosTrasSalto_ = cambios_;
  }
  // The view follows the caret once the step is laid out.
  ensureCursorVisible();
}

void EditorTexto::keyPressEvent(QKeyEvent* e) {
  if (EsAtajoCedido(e)) {
    e->ignore();
    return;
  }
  if (EsSaltoDeLinea(e)) {
    PartirLinea(e);
    return;
  }
  const QString texto = e->text();
  if (!texto.isEmpty()) {
    const QString filtrado = FiltrarEntrada(texto);
    if (filtrado != texto) {
      QKeyEvent copia(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                      e->nativeModifiers(), filtrado, e->isAutoRepeat(),
                      static_cast<quint16>(e->count()));
      QPlainTextEdit::keyPressEvent(&copia);
      e->setAccepted(copia.isAccepted());
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(e);
}

void EditorTexto::inputMethodEvent(QInputMethodEvent* e) {
  const QString filtrado = FiltrarEntrada(e->commitString());
  if (filtrado == e->commitString()) {
    QPlainTextEdit::inputMethodEvent(e);
    return;
  }
  QInputMethodEvent copia(e->preeditString(), e->attributes());
  copia.setCommitString(filtrado, e->replacementStart(), e->replacementLength());
  QPlainTextEdit::inputMethodEvent(&copia);
  e->setAccepted(copia.isAccepted());
}

void EditorTexto::keyReleaseEvent(QKeyEvent* e) {
  QPlainTextEdit::keyReleaseEvent(e);
  // Holding a key down repeats press and release; only the real release
  // counts, so holding Enter tabulates once.
  if (e->isAutoRepeat()) return;
  emit teclaSoltada(e->key());
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) saltoSinSoltar_ = false;
}

void EditorTexto::mouseReleaseEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseReleaseEvent(e);
  emit ratonSoltado();
}

bool EditorTexto::canInsertFromMimeData(const QMimeData* source) const {
  // An empty clipboard must never reach insertFromMimeData (Qt 6.4 on X11
  // crashes there).
  return source != nullptr && source->hasText() && !source->text().isEmpty();
}

void EditorTexto::insertFromMimeData(const QMimeData* source) {
  if (!canInsertFromMimeData(source)) return;
  insertPlainText(FiltrarEntrada(source->text()));
  ensureCursorVisible();
}

QMimeData* EditorTexto::createMimeDataFromSelection() const {
  // The selection's own characters: the default copy turns the no-break
  // space into a blank, as toPlainText() does.
  QString texto = textCursor().selectedText();
  texto.replace(QChar(kSeparadorBloques), QLatin1Char('\n'));
  auto* datos = new QMimeData;
  datos->setText(texto);
  return datos;
}

QList<QUrl> ArchivosLocales(const QList<QUrl>& urls) {
  QList<QUrl> r;
  for (const QUrl& u : urls) {
    if (u.isLocalFile() && !u.toLocalFile().isEmpty()) r.append(u);
  }
  return r;
}

static QList<QUrl> ArchivosLocales(const QMimeData* datos) {
  if (datos == nullptr || !datos->hasUrls()) return {};
  return ArchivosLocales(datos->urls());
}

// Drops are files to open, never text to insert.
void EditorTexto::dragEnterEvent(QDragEnterEvent* e) {
  if (ArchivosLocales(e->mimeData()).isEmpty()) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
}

void EditorTexto::dragMoveEvent(QDragMoveEvent* e) {
  if (ArchivosLocales(e->mimeData()).isEmpty()) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
}

void EditorTexto::dropEvent(QDropEvent* e) {
  const QList<QUrl> archivos = ArchivosLocales(e->mimeData());
  if (archivos.isEmpty()) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  emit archivosSoltados(archivos);
}
