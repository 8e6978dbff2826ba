#pragma once
// The document's text control: a QPlainTextEdit that behaves like the 8-bit
// multi-line edit the program was designed around. It holds Windows-1252
// lines (anything typed or pasted without an 8-bit form enters as '?'),
// reads and writes the source file format line by line, writes single lines
// with the undo history off (Undo never makes the document clean), and lays
// lines out with the tabulator; a tabulate-all and a header insertion are
// one undo step each. Every key that breaks a line (Enter, Shift+Enter, on either
// keyboard) breaks it the same way; the layout of the line an Enter finished
// is undone together with that Enter.

#include "ControlTexto.h"
#include "CopiaBusqueda.h"

#include <Buscador.h>
#include <Busqueda.h>

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The local files among `urls`, in order: what a drop on the window or on the
// text may open.
QList<QUrl> ArchivosLocales(const QList<QUrl>& urls);

class ColoreadoTexto;
class MargenLineas;

class EditorTexto : public ControlTexto {
  Q_OBJECT

 public:
  explicit EditorTexto(QWidget* parent = nullptr);

  // Lines, zero-based, as 8-bit text. An empty document has one empty line.
  int NumeroLineas() const;
  std::string Linea(int i) const;

  // Replaces the whole text by the bytes of a source file (every kind of
  // line break is one break). Fires textChanged once.
  void PonerTexto(std::string_view bytes);
  // The whole text as a source file: the lines joined by CR LF, none after
  // the last. Never loses a byte that PonerTexto put in.
  std::string TextoAnsi() const;
  void Vaciar();

  // The caret's line and its column in that line (zero-based); the caret is
  // the start of the selection. For another line the column counts every
  // line break between as two characters; a line out of range gives 0.
  int LineaActual() const;
  int ColumnaActual(int linea) const;

  // Writes line i with `linea`, leaves the caret at the end of it; undo-free
  // (the history is emptied).
  // Counts as a change of the text even when the text is the same.
  void EscribirLinea(int i, std::string_view linea);
  // Inserts `linea` and a line break at the start of line i; the caret ends
  // after the break (on an empty document the line is followed by one empty
  // line). i == NumeroLineas() appends `linea` as a new last line, caret at
  // its end. Undo-free. A line number out of range writes nothing (also for
  // EscribirLinea and ReescribirLinea).
  void InsertarLinea(int i, std::string_view linea);

  // Inserts `lineas`, each followed by a line break, at the start of line
  // i as one undo step; the caret ends after the last break.
  void InsertarLineas(int i, const std::vector<std::string>& lineas);

  void ReescribirLinea(int i);
  // Lays every line out, as one undo step; the caret stays on its line.
  void TabularTodo();
  // Lays out the line above the caret. Right after an Enter typed into the
  // control (nothing changed since) the layout joins that Enter's undo step,
  // so one Undo brings back the text and the selection as they were before
  // the Enter; otherwise it is a write like the others, undo-free.
  void TabularLineaAnterior();
  // An Enter typed into the control has broken the line and its release has
  // not been reported yet (true while teclaSoltada reports that release).
  // Enter keys that break nothing (Ctrl+Enter, Alt+Enter), and the release of
  // an Enter pressed elsewhere (in a dialog just closed), leave it false.
  bool SaltoSinSoltar() const { return saltoSinSoltar_; }

  void CortarTexto();
  void CopiarTexto();
  // Ignores an empty or non-text clipboard.
  void PegarTexto();
  void Deshacer();
  void SeleccionarTodo();

  // Finding and replacing (Busqueda.h and Buscador.h say what matches). A
  // match found is selected and scrolled into view. The plain-text forms
  // search the text as typed.
  enum class Hallazgo { Encontrado, DesdeElPrincipio, DesdeElFinal, NoEncontrado };
  // Forwards from the end of the selection, or backwards from its start,
  // going round the document once. An expression's empty match where the
  // caret stands is passed over.
  Hallazgo Buscar(const Busqueda::Buscador& b, bool adelante);
  Hallazgo Buscar(const QString& patron, Busqueda::Opciones opciones, bool adelante);
  bool SeleccionCoincide(const Busqueda::Buscador& b) const;
  // Replaces the selection when it is a match (one undo step), then finds
  // the next match. `por` is one line (for an expression, with its
  // references read); it enters as typed text does (no 8-bit form: '?').
  Hallazgo Reemplazar(const Busqueda::Buscador& b, const QString& por);
  Hallazgo Reemplazar(const QString& patron, const QString& por, Busqueda::Opciones opciones);
  // Replaces every match in one undo step and returns how many; the caret
  // stays on its line. With `soloSeleccion`, only the matches wholly inside
  // the selection, which stays selected over the replaced text (nothing is
  // replaced without a selection). Nothing changes (and textChanged does not
  // fire) when there is no match.
  int ReemplazarTodo(const Busqueda::Buscador& b, const QString& por, bool soloSeleccion = false);
  int ReemplazarTodo(const QString& patron, const QString& por, Busqueda::Opciones opciones);
  // The matches of the whole document that replace-all would take, counted
  // up to `limite` (returned when there are that many or more).
  int ContarCoincidencias(const Busqueda::Buscador& b, int limite) const;
  // Until QuitarResaltado, every match in the lines on screen is drawn over
  // a light background; drawn only, never part of the document.
  void ResaltarCoincidencias(const Busqueda::Buscador& b);
  void QuitarResaltado();
  bool Resaltando() const { return resaltado_.has_value(); }
  // What a new search starts with: the selection if it lies within one line,
  // else the word at the caret (empty if there is none).
  QString TextoABuscar() const;
  // The caret at the start of line i (zero-based), scrolled into view; a
  // line out of range does nothing.
  void IrALinea(int i);

  // Key sequences the window's command table owns: the control gives them up
  // so the window's actions fire even while the text has the focus.
  void CederAtajos(const QList<QKeySequence>& atajos);

  // The line-number gutter and the 68000 colouring; both drawn only, never
  // part of the text. Off until switched on.
  void MostrarNumerosLinea(bool visibles);
  bool NumerosLineaVisibles() const;
  void MostrarColores(bool activos);
  bool ColoresVisibles() const;
  MargenLineas* Margen() const { return margen_; }
  ColoreadoTexto* Coloreado() const { return coloreado_; }

 signals:
  // A key released in the control; autoRepeat releases are not reported.
  void teclaSoltada(int tecla);
  // Local files dropped on the control (never inserted as text).
  void archivosSoltados(const QList<QUrl>& urls);

 protected:
  bool event(QEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // Gives the gutter the width the document (or one of `lineas` lines)
  // needs and its place.
  void AjustarMargen(int lineas = -1);
  // Puts the gutter beside the viewport, at the width it has.
  void ColocarMargen();

  void AjustarTabuladores();
  // Replaces the whole text (blocks joined by '\n' or U+2029), caret and
  // view at the start, history emptied; fires textChanged.
  void CambiarTextoEntero(const QString& texto);
  bool EsAtajoCedido(const QKeyEvent* e) const;
  // Ends a program write: drops the undo history (unless told to keep it),
  // puts the caret at the end of `lineaCaret` and makes sure textChanged fired.
  void TerminarEscritura(int cambiosAntes, int lineaCaret, bool borrarHistoria = true);
  // A key that breaks the line, as one undo step that remembers the selection.
  void PartirLinea(QKeyEvent* e);
  void RestaurarSeleccionPendiente();
  // Empties the undo history, also the text a tabulate-all replaced.
  void BorrarHistoria();
  void OlvidarTextoAnterior();

  friend class SeleccionAntesDelSalto;

  // The document's text as one string for searching (CopiaBusqueda.h).
  const QString& TextoParaBuscar() const;
  void PintarCoincidencias(const QRect& zona);

  QList<QKeySequence> atajosCedidos_;
  std::optional<Busqueda::Buscador> resaltado_;
  // Brought up to date by the first search after a change.
  mutable CopiaBusqueda copiaBusqueda_{*document()};
  // textChanged signals seen so far.
  int cambios_ = 0;
  bool saltoSinSoltar_ = false;
  // cambios_ right after the last Enter typed, or -1.
  int cambiosTrasSalto_ = -1;
  // The selection an undone Enter brings back (anchor, position), or -1.
  int anclaPendiente_ = -1;
  int posicionPendiente_ = -1;
  // The text a tabulate-all replaced whole, kept as its undo step, and the
  // caret's line then; -1: none.
  QString textoAnterior_;
  int lineaTextoAnterior_ = -1;
  MargenLineas* margen_ = nullptr;
  ColoreadoTexto* coloreado_ = nullptr;
  int anchoMargen_ = 0;
  // The whole text is being replaced: the gutter keeps its width meanwhile.
  bool margenQuieto_ = false;
};
