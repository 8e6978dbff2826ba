#pragma once
// The 68000 colouring and marks of the text control. A block gets its
// colours and marks when it is painted and only then, so loading,
// tabulating or typing in a large document costs nothing for the lines off
// screen; a block changed since it was coloured, or coloured before what the
// lines around it decide changed (the macros, a macro body, a processor
// switch, an included file), is coloured again at its next paint.

#include <Coloreado68k.h>
#include <Lector68k.h>
#include <Simbolos68k.h>

#include <QList>
#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>

#include <array>
#include <memory>
#include <string>
#include <vector>

class DatosEspecial;
class VistaTexto;
class QTextBlock;

class ColoreadoTexto : public QObject {
  Q_OBJECT

 public:
  // Colours the control that `vista` describes; `padre` owns it.
  ColoreadoTexto(VistaTexto& vista, QObject* padre);
  ~ColoreadoTexto() override;

  // Colours and marks come on and go off together.
  void Activar(bool activo);
  bool Activo() const { return activo_; }

  const QTextCharFormat& Formato(Coloreado68k::Categoria c) const;
  // An error's red wavy underline, a warning's dotted dark amber one.
  const QTextCharFormat& FormatoMarca(Lector68k::Gravedad g) const;

  // The macros the document itself defines now; while the colours are off,
  // a large change is looked at only when they come on again.
  const Lector68k::Nombres& Macros() const;
  bool MacrosCompletas() const;

  // Where the files the document includes are looked for (host folders;
  // either may be empty).
  void PonerCarpetas(std::string documento, std::string herramientas);

  // The marks of line i (zero-based) as they are drawn: none while off.
  std::vector<Lector68k::Marca> MarcasDeLinea(int i);

  // The mark after (or before) column `columna` of line `linea`, going on
  // round the document's end (`vuelta`); nothing while off or when the
  // document has no mark.
  struct MarcaHallada {
    bool hallada = false;
    bool vuelta = false;
    Lector68k::Marca marca;
  };
  MarcaHallada BuscarMarca(int linea, int columna, bool adelante);

  // The control is about to replace its text by `textoDelDocumento` (blocks
  // joined by one separator character each); nullptr once done.
  void AnunciarTexto(const QString* textoDelDocumento);

 signals:
  // The marks of some lines may have changed (an edit, a file included).
  void marcasCambiadas();

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  friend class DatosEspecial;
  struct Estado;
  void CambioContenido(int desde, int quitados, int agregados);
  // Reads again whether block `b` is a line that changes the lines after it.
  void RevisarEspecial(const QTextBlock& b);
  // Reads again every block from `desde` to `hasta` (positions) that holds
  // one of the words such lines are made of.
  void BuscarEspeciales(int desde, int hasta);
  // Brings the stretches (macro bodies, other processors) and the included
  // files' macros up to date with the special lines.
  void PrepararCortes();
  Lector68k::Contexto ContextoDe(int bloque);
  void PrepararBloques(const QRect& zona);
  // Gives block `b` the colours and marks of its text now (none when
  // switched off); false when its formats stayed as they were.
  bool ColorearBloque(QTextBlock& b);
  void LeerBloque(const QTextBlock& b, Lector68k::Contexto& contexto);
  bool MostrarAyuda(QEvent* e);
  void Invalidar();

  VistaTexto& vista_;
  bool activo_ = false;
  // A block whose user state differs from this is stale.
  int generacion_ = 0;
  // The first block of a large change that came while switched off and
  // has not been looked at, or -1.
  int escaneo_ = -1;
  const QString* textoAnunciado_ = nullptr;
  std::shared_ptr<Estado> estado_;
  std::array<QTextCharFormat, static_cast<size_t>(Coloreado68k::Categoria::Desconocida) + 1> formatos_;
  std::array<QTextCharFormat, 2> formatosMarca_;

  // The state after each special line, in line order.
  struct Corte {
    int bloque = 0;
    Lector68k::Pliegue despues;
  };
  std::vector<Corte> cortes_;
  int bloquesVistos_ = -1;
  bool cortesValidos_ = false;
  std::vector<std::string> inclusiones_;
  Lector68k::Nombres macrosIncluidas_;
  bool inclusionIlegible_ = false;
  Lector68k::Entorno entorno_;

  Lector68k::LineaLeida leida_;
  Lector68k::Aporte aporte_;
  std::vector<Lector68k::Pieza> piezas_;
  std::vector<Coloreado68k::Pieza> colores_;
  std::vector<Lector68k::Marca> marcas_;
  std::string linea_;
  QList<QTextLayout::FormatRange> formatos_bloque_;
};
