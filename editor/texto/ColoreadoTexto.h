#pragma once
// The 68000 colouring of the text control. A block gets its colours when it
// is painted and only then, so loading, tabulating or typing in a large
// document costs nothing for the lines off screen; a block changed since it
// was coloured, or coloured before the document's macros changed, is
// coloured again at its next paint.

#include <Coloreado68k.h>

#include <QObject>
#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>

#include <array>
#include <memory>
#include <vector>

class EditorTexto;
class QTextBlock;

class ColoreadoTexto : public QObject {
  Q_OBJECT

 public:
  explicit ColoreadoTexto(EditorTexto* editor);
  ~ColoreadoTexto() override;

  void Activar(bool activo);
  bool Activo() const { return activo_; }

  // The format of a category (the unknown operation: its wavy underline).
  const QTextCharFormat& Formato(Coloreado68k::Categoria c) const;

  // The macros the document defines now; while the colours are off, a large
  // change is looked at only when they come on again.
  const Coloreado68k::Macros& Macros() const;
  bool MacrosCompletas() const;

  // The control is about to replace its text by `textoDelDocumento` (blocks
  // joined by one separator character each); nullptr once done.
  void AnunciarTexto(const QString* textoDelDocumento);

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  struct Estado;
  void CambioContenido(int desde, int quitados, int agregados);
  // Reads again whether block `b` defines a macro.
  void RevisarMacro(const QTextBlock& b);
  // Reads again every block from `desde` to `hasta` (positions) that holds
  // the word "macro".
  void BuscarMacros(int desde, int hasta);
  void PrepararBloques(const QRect& zona);
  // Gives block `b` the colours of its text now (none when switched off);
  // false when its formats stayed as they were (none before, none now).
  bool ColorearBloque(QTextBlock& b);
  void Invalidar();

  EditorTexto* editor_;
  bool activo_ = false;
  // A block whose user state differs from this is stale.
  int generacion_ = 0;
  // The first block of a large change that came while switched off and
  // has not been looked at for macro definitions, or -1.
  int escaneo_ = -1;
  const QString* textoAnunciado_ = nullptr;
  std::shared_ptr<Estado> estado_;
  std::array<QTextCharFormat, static_cast<size_t>(Coloreado68k::Categoria::Desconocida) + 1> formatos_;
  Tabulator::Division division_;
  std::vector<Coloreado68k::Marca> marcas_;
  std::string linea_;
  QList<QTextLayout::FormatRange> formatos_bloque_;
};
