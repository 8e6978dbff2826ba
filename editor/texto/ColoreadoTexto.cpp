#include "ColoreadoTexto.h"

#include "Paleta68k.h"
#include "TextoQt.h"
#include "VistaTexto.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

// The lines that change the lines after them (a macro's definition and its
// end, an INCLUDE, a processor switch) and the lines that define a name
// hold what they are as user data; the data's destructor takes it off the
// tables when Qt deletes the block (lines joined, text replaced, document
// emptied), so no edit has to look at what it removed.
class DatosEspecial;

struct ColoreadoTexto::Estado {
  Lector68k::Nombres macros;
  Lector68k::TablaSimbolos simbolos;
  bool cambiaron = false;  // the macros or the names
  std::unordered_map<const DatosEspecial*, QTextBlock> especiales;
  bool especialesCambiaron = true;
};

class DatosEspecial : public QTextBlockUserData {
 public:
  DatosEspecial(std::shared_ptr<ColoreadoTexto::Estado> estado, const QTextBlock& bloque,
                Lector68k::ClaseEspecial clase, std::string nombre, Lector68k::Aporte aporte)
      : estado_(std::move(estado)), clase(clase), nombre(std::move(nombre)), aporte(std::move(aporte)) {
    if (clase == Lector68k::ClaseEspecial::DefineMacro) {
      estado_->macros.Agregar(this->nombre);
      estado_->cambiaron = true;
    }
    if (!this->aporte.Vacio() && estado_->simbolos.Agregar(this->aporte)) estado_->cambiaron = true;
    if (clase != Lector68k::ClaseEspecial::Ninguna) {
      estado_->especiales.emplace(this, bloque);
      estado_->especialesCambiaron = true;
    }
  }
  ~DatosEspecial() override {
    if (clase == Lector68k::ClaseEspecial::DefineMacro) {
      estado_->macros.Quitar(nombre);
      estado_->cambiaron = true;
    }
    if (!aporte.Vacio() && estado_->simbolos.Quitar(aporte)) estado_->cambiaron = true;
    if (clase != Lector68k::ClaseEspecial::Ninguna) {
      estado_->especiales.erase(this);
      estado_->especialesCambiaron = true;
    }
  }

 private:
  std::shared_ptr<ColoreadoTexto::Estado> estado_;  // keeps the table alive as long as the document

 public:
  const Lector68k::ClaseEspecial clase;
  const std::string nombre;
  // The name the line defines, and what else it says about the names.
  const Lector68k::Aporte aporte;
};

namespace {

// Above this many blocks, a change marks every block stale at once and looks
// for special lines in the text itself.
constexpr int kBloquesUnoAUno = 256;

QTextCharFormat FormatoDe(const Paleta68k::Estilo& e) {
  QTextCharFormat f;
  f.setForeground(QColor(static_cast<QRgb>(e.rgb)));
  if (e.negrita) f.setFontWeight(QFont::Bold);
  if (e.cursiva) f.setFontItalic(true);
  return f;
}

// The words that special lines are made of, in lower case: a line without
// any of them needs no reading.
constexpr const char* kPalabras[] = {"macro", "endm", "include", "cpu", "machine", "opt", "mc680"};

bool PalabraEn(const QChar* s, qsizetype i, qsizetype n) {
  const char16_t primera = s[i].unicode() | 0x20;
  for (const char* p : kPalabras) {
    if (primera != p[0]) continue;
    qsizetype k = 1;
    while (p[k] != 0 && i + k < n && (s[i + k].unicode() | 0x20) == p[k]) ++k;
    if (p[k] == 0) return true;
  }
  return false;
}

// Whether a line may define a name, read at its first character `i`.
bool PuedeAportarEn(const QChar* s, qsizetype i, qsizetype n) {
  // Only ASCII matters to the look; a longer line is simply read.
  std::array<char, 256> linea;
  size_t largo = 0;
  for (qsizetype k = i; k < n && !EsSeparadorDeLineas(s[k]); ++k) {
    if (largo == linea.size()) return true;
    linea[largo++] = static_cast<char>(s[k].unicode() < 0x80 ? s[k].unicode() : 'x');
  }
  return Lector68k::PuedeAportar(std::string_view(linea.data(), largo));
}

bool TienePalabra(const QString& s) {
  for (qsizetype i = 0; i < s.size(); ++i)
    if (PalabraEn(s.constData(), i, s.size())) return true;
  return false;
}

}  // namespace

ColoreadoTexto::ColoreadoTexto(VistaTexto& vista, QObject* padre)
    : QObject(padre), vista_(vista), estado_(std::make_shared<Estado>()) {
  // Marks are made again after edits: a change to a name must tell which.
  estado_->simbolos.AnotarConsultas(true);
  using C = Coloreado68k::Categoria;
  formatos_[static_cast<size_t>(C::Comentario)] = FormatoDe(Paleta68k::kComentario);
  formatos_[static_cast<size_t>(C::Etiqueta)] = FormatoDe(Paleta68k::kEtiqueta);
  formatos_[static_cast<size_t>(C::Instruccion)] = FormatoDe(Paleta68k::kInstruccion);
  formatos_[static_cast<size_t>(C::Directiva)] = FormatoDe(Paleta68k::kDirectiva);
  formatos_[static_cast<size_t>(C::Macro)] = FormatoDe(Paleta68k::kMacro);
  formatos_[static_cast<size_t>(C::Registro)] = FormatoDe(Paleta68k::kRegistro);
  formatos_[static_cast<size_t>(C::Inmediato)] = FormatoDe(Paleta68k::kInmediato);
  formatos_[static_cast<size_t>(C::Numero)] = FormatoDe(Paleta68k::kNumero);
  formatos_[static_cast<size_t>(C::Cadena)] = FormatoDe(Paleta68k::kCadena);
  QTextCharFormat error;
  error.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  error.setUnderlineColor(QColor(static_cast<QRgb>(Paleta68k::kSubrayadoError)));
  formatosMarca_[static_cast<size_t>(Lector68k::Gravedad::Error)] = error;
  QTextCharFormat aviso;
  aviso.setUnderlineStyle(QTextCharFormat::DotLine);
  aviso.setUnderlineColor(QColor(static_cast<QRgb>(Paleta68k::kSubrayadoAviso)));
  formatosMarca_[static_cast<size_t>(Lector68k::Gravedad::Aviso)] = aviso;

  connect(vista_.Documento(), &QTextDocument::contentsChange, this, &ColoreadoTexto::CambioContenido);
  vista_.Lienzo()->installEventFilter(this);
  // Whatever the document already holds.
  CambioContenido(0, 0, vista_.Documento()->characterCount());
}

ColoreadoTexto::~ColoreadoTexto() = default;

const QTextCharFormat& ColoreadoTexto::Formato(Coloreado68k::Categoria c) const {
  return formatos_[static_cast<size_t>(c)];
}

const QTextCharFormat& ColoreadoTexto::FormatoMarca(Lector68k::Gravedad g) const {
  return formatosMarca_[static_cast<size_t>(g)];
}

const Lector68k::Nombres& ColoreadoTexto::Macros() const { return estado_->macros; }

void ColoreadoTexto::Activar(bool activo) {
  if (activo == activo_) return;
  activo_ = activo;
  if (activo_ && escaneo_ >= 0) {
    const QTextBlock b = vista_.Documento()->findBlockByNumber(escaneo_);
    escaneo_ = -1;
    if (b.isValid()) BuscarEspeciales(b.position(), vista_.Documento()->characterCount());
    estado_->cambiaron = false;
  }
  Invalidar();
  emit marcasCambiadas();
}

bool ColoreadoTexto::MacrosCompletas() const { return escaneo_ < 0; }

void ColoreadoTexto::PonerCarpetas(std::string documento, std::string herramientas) {
  if (documento == entorno_.carpetaDocumento && herramientas == entorno_.carpetaHerramientas) return;
  entorno_.carpetaDocumento = std::move(documento);
  entorno_.carpetaHerramientas = std::move(herramientas);
  // The same INCLUDE may name another file now.
  inclusiones_.clear();
  estado_->especialesCambiaron = true;
  cortesValidos_ = false;
  Invalidar();
  emit marcasCambiadas();
}

void ColoreadoTexto::AnunciarTexto(const QString* textoDelDocumento) { textoAnunciado_ = textoDelDocumento; }

void ColoreadoTexto::BuscarEspeciales(int desde, int hasta) {
  QTextDocument* doc = vista_.Documento();
  // The whole text as the control is about to hold it, when it said so (a
  // load, a tabulate-all), spares a copy of the document.
  QString copia;
  const QString* texto = textoAnunciado_;
  if (texto == nullptr || texto->size() != doc->characterCount() - 1) {
    copia = doc->toRawText();
    texto = &copia;
  }
  const QChar* s = texto->constData();
  const qsizetype fin = std::min<qsizetype>(texto->size(), hasta);
  for (qsizetype i = desde; i < fin; ++i) {
    const char16_t c = s[i].unicode() | 0x20;
    // A line that may define a name is told by its first character or a
    // few words (Lector68k::PuedeAportar); it is looked at from its start.
    const bool inicio = i == 0 || EsSeparadorDeLineas(s[i - 1]);
    if (!(inicio && PuedeAportarEn(s, i, fin)) &&
        ((c != 'm' && c != 'e' && c != 'i' && c != 'c' && c != 'o') || !PalabraEn(s, i, fin)))
      continue;
    const QTextBlock b = doc->findBlock(static_cast<int>(i));
    RevisarEspecial(b);
    i = b.position() + b.length() - 1;
  }
}

void ColoreadoTexto::Invalidar() {
  ++generacion_;
  // Every block is marked again: what their marks depend on is noted anew.
  estado_->simbolos.OlvidarConsultas();
  vista_.Lienzo()->update();
}

void ColoreadoTexto::RevisarEspecial(const QTextBlock& b) {
  QTextBlock bloque = b;
  auto* datos = static_cast<DatosEspecial*>(bloque.userData());
  const QString texto = bloque.text();
  linea_ = LineaAnsi(texto);
  // Most edits touch a line without those words and that defines no name:
  // nothing to read.
  if (datos == nullptr && !TienePalabra(texto) && !Lector68k::PuedeAportar(linea_)) return;
  Lector68k::LeerLinea(linea_, leida_);
  const Lector68k::Especial e = Lector68k::LineaEspecial(linea_, leida_);
  const std::string_view nombre = e.nombre.En(linea_);
  Lector68k::AporteDe(linea_, leida_, aporte_);
  const bool nada = e.clase == Lector68k::ClaseEspecial::Ninguna && aporte_.Vacio();
  if (datos == nullptr ? nada : datos->clase == e.clase && datos->nombre == nombre && datos->aporte == aporte_)
    return;
  // Replacing the data deletes the old one, which takes itself off.
  bloque.setUserData(nada ? nullptr : new DatosEspecial(estado_, bloque, e.clase, std::string(nombre), aporte_));
}

void ColoreadoTexto::CambioContenido(int desde, int /*quitados*/, int agregados) {
  QTextDocument* doc = vista_.Documento();
  const QTextBlock primero = doc->findBlock(desde);
  QTextBlock ultimo = doc->findBlock(desde + agregados);
  if (!ultimo.isValid()) ultimo = doc->lastBlock();
  if (!primero.isValid()) return;
  // Lines added or removed move the special lines after them.
  if (doc->blockCount() != bloquesVistos_) cortesValidos_ = false;
  const bool pocos = ultimo.blockNumber() - primero.blockNumber() < kBloquesUnoAUno;
  if (pocos) {
    // Lines added or removed before the place the look waits at move it;
    // looking again from the change is cheaper than missing a block.
    if (escaneo_ >= 0) escaneo_ = std::min(escaneo_, primero.blockNumber());
    for (QTextBlock b = primero;; b = b.next()) {
      b.setUserState(-1);
      RevisarEspecial(b);
      if (b == ultimo || !b.isValid()) break;
    }
  } else {
    // A large change (a load, a tabulate-all, a big paste): the blocks of
    // the stretch are new but for its two ends, so only those and the blocks
    // where the words appear need a look.
    ++generacion_;
    RevisarEspecial(primero);
    RevisarEspecial(ultimo);
    // Switched off, the look waits until the colours come on (the new
    // blocks define nothing yet, so nothing is wrong meanwhile).
    if (activo_) {
      BuscarEspeciales(desde, desde + agregados);
    } else {
      const int desdeBloque = primero.blockNumber();
      escaneo_ = escaneo_ < 0 ? desdeBloque : std::min(escaneo_, desdeBloque);
    }
  }
  if (estado_->cambiaron) {
    estado_->cambiaron = false;
    Invalidar();
  }
  if (estado_->especialesCambiaron) cortesValidos_ = false;
  if (activo_) emit marcasCambiadas();
}

void ColoreadoTexto::PrepararCortes() {
  if (cortesValidos_ && !estado_->especialesCambiaron) return;
  QTextDocument* doc = vista_.Documento();
  bloquesVistos_ = doc->blockCount();
  estado_->especialesCambiaron = false;
  cortesValidos_ = true;

  std::vector<std::pair<int, const DatosEspecial*>> lineas;
  lineas.reserve(estado_->especiales.size());
  for (const auto& [datos, bloque] : estado_->especiales)
    if (bloque.isValid()) lineas.emplace_back(bloque.blockNumber(), datos);
  std::sort(lineas.begin(), lineas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<Corte> cortes;
  std::vector<std::string> inclusiones;
  Lector68k::Pliegue pliegue;
  for (const auto& [numero, datos] : lineas) {
    if (datos->clase == Lector68k::ClaseEspecial::Inclusion) inclusiones.push_back(datos->nombre);
    Lector68k::Especial e;
    e.clase = datos->clase;
    pliegue.Avanzar(e);
    cortes.push_back({numero, pliegue});
  }
  const auto igual = [](const Corte& a, const Corte& b) {
    return a.bloque == b.bloque && a.despues == b.despues;
  };
  bool cambio = !std::equal(cortes.begin(), cortes.end(), cortes_.begin(), cortes_.end(), igual);
  cortes_ = std::move(cortes);
  std::sort(inclusiones.begin(), inclusiones.end());
  if (inclusiones != inclusiones_ || (inclusiones.empty() && inclusionIlegible_)) {
    inclusiones_ = std::move(inclusiones);
    macrosIncluidas_ = Lector68k::Nombres();
    inclusionIlegible_ = !Lector68k::MacrosDeInclusiones(inclusiones_, entorno_, macrosIncluidas_);
    cambio = true;
  }
  if (cambio) Invalidar();
}

Lector68k::Contexto ColoreadoTexto::ContextoDe(int bloque) {
  PrepararCortes();
  Lector68k::Contexto base;
  base.macros = &estado_->macros;
  base.macrosIncluidas = &macrosIncluidas_;
  base.inclusionIlegible = inclusionIlegible_;
  base.simbolos = &estado_->simbolos;
  base.indefinidos = estado_->simbolos.JuzgaIndefinidos();
  base.duplicados = estado_->simbolos.JuzgaDuplicados();
  // The last special line before the block decides.
  const auto it = std::lower_bound(cortes_.begin(), cortes_.end(), bloque,
                                   [](const Corte& c, int b) { return c.bloque < b; });
  if (it == cortes_.begin()) return Lector68k::Pliegue().Actual(base);
  return std::prev(it)->despues.Actual(base);
}

void ColoreadoTexto::LeerBloque(const QTextBlock& b, Lector68k::Contexto& contexto) {
  linea_ = LineaAnsi(b.text());
  Lector68k::LeerLinea(linea_, leida_);
  contexto = ContextoDe(b.blockNumber());
}

std::vector<Lector68k::Marca> ColoreadoTexto::MarcasDeLinea(int i) {
  std::vector<Lector68k::Marca> r;
  const QTextBlock b = vista_.Documento()->findBlockByNumber(i);
  if (!activo_ || !b.isValid()) return r;
  Lector68k::Contexto contexto;
  LeerBloque(b, contexto);
  Lector68k::MarcarLinea(linea_, leida_, contexto, i, r);
  return r;
}

ColoreadoTexto::MarcaHallada ColoreadoTexto::BuscarMarca(int linea, int columna, bool adelante) {
  MarcaHallada r;
  QTextDocument* doc = vista_.Documento();
  QTextBlock b = doc->findBlockByNumber(linea);
  if (!activo_ || !b.isValid()) return r;
  const int n = doc->blockCount();
  std::vector<Lector68k::Marca> marcas;
  // Round the whole document and back to the starting line, whose marks on
  // the other side of the column come last.
  for (int paso = 0; paso <= n; ++paso) {
    marcas.clear();
    Lector68k::Contexto contexto;
    LeerBloque(b, contexto);
    Lector68k::MarcarLinea(linea_, leida_, contexto, b.blockNumber(), marcas);
    const Lector68k::Marca* elegida = nullptr;
    for (const auto& m : marcas) {
      const int c = static_cast<int>(m.columna);
      const bool vale = paso == 0 ? (adelante ? c > columna : c < columna)
                                  : paso < n || (adelante ? c <= columna : c >= columna);
      if (!vale) continue;
      // Forwards the first one, backwards the last one.
      if (adelante) {
        elegida = &m;
        break;
      }
      elegida = &m;
    }
    if (elegida != nullptr) {
      r.hallada = true;
      r.marca = *elegida;
      return r;
    }
    b = adelante ? b.next() : b.previous();
    if (!b.isValid()) {
      b = adelante ? doc->firstBlock() : doc->lastBlock();
      r.vuelta = true;
    }
  }
  return r;
}

bool ColoreadoTexto::ColorearBloque(QTextBlock& b) {
  formatos_bloque_.clear();
  if (activo_) {
    Lector68k::Contexto contexto;
    LeerBloque(b, contexto);
    Coloreado68k::Colorear(linea_, leida_, contexto, piezas_, colores_);
    for (const auto& p : colores_) {
      if (p.categoria == Coloreado68k::Categoria::Desconocida) continue;  // plain text
      QTextLayout::FormatRange r;
      r.start = static_cast<int>(p.inicio);
      r.length = static_cast<int>(p.largo);
      r.format = Formato(p.categoria);
      formatos_bloque_.append(r);
    }
    // The marks after the colours: the layout merges a mark's underline
    // into the colour of the text under it.
    marcas_.clear();
    Lector68k::MarcarLinea(linea_, leida_, contexto, 0, marcas_);
    // Errors after warnings: where both stand, the later underline is the
    // one drawn, and an error must never hide.
    for (const auto g : {Lector68k::Gravedad::Aviso, Lector68k::Gravedad::Error}) {
      for (const auto& m : marcas_) {
        if (m.gravedad != g) continue;
        QTextLayout::FormatRange r;
        r.start = static_cast<int>(m.columna);
        r.length = static_cast<int>(m.largo);
        r.format = FormatoMarca(m.gravedad);
        formatos_bloque_.append(r);
      }
    }
  }
  b.setUserState(generacion_);
  QTextLayout* layout = b.layout();
  if (formatos_bloque_.isEmpty() && layout->formats().isEmpty()) return false;
  layout->setFormats(formatos_bloque_);
  return true;
}

bool ColoreadoTexto::MostrarAyuda(QEvent* e) {
  auto* ayuda = static_cast<QHelpEvent*>(e);
  const QTextCursor c = vista_.CursorEn(ayuda->pos());
  const QTextBlock b = c.block();
  // The character under the mouse, not the caret place nearest to it.
  const QRect caret = vista_.RectanguloCursor(c);
  int columna = c.positionInBlock();
  if (ayuda->pos().x() < caret.center().x()) --columna;
  for (const auto& m : MarcasDeLinea(b.blockNumber())) {
    if (columna >= static_cast<int>(m.columna) && columna < static_cast<int>(m.columna + m.largo)) {
      QToolTip::showText(ayuda->globalPos(), QString::fromUtf8(m.mensaje), vista_.Lienzo());
      return true;
    }
  }
  QToolTip::hideText();
  e->ignore();
  return true;
}

bool ColoreadoTexto::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == vista_.Lienzo()) {
    if (e->type() == QEvent::Paint) PrepararBloques(static_cast<QPaintEvent*>(e)->rect());
    if (e->type() == QEvent::ToolTip && activo_) return MostrarAyuda(e);
  }
  return QObject::eventFilter(objeto, e);
}

void ColoreadoTexto::PrepararBloques(const QRect& zona) {
  QTextDocument* doc = vista_.Documento();
  if (activo_) PrepararCortes();
  QTextBlock b = vista_.PrimerBloqueVisible();
  qreal arriba = vista_.GeometriaBloque(b).top();
  int desde = -1, hasta = -1;
  while (b.isValid() && arriba <= zona.bottom()) {
    const qreal abajo = arriba + vista_.AltoBloque(b);
    if (abajo >= zona.top() && b.userState() != generacion_ && ColorearBloque(b)) {
      if (desde < 0) desde = b.position();
      hasta = b.position() + b.length();
    }
    b = b.next();
    arriba = abajo;
  }
  if (desde >= 0) {
    // The layout of those blocks is redone for the paint that is about to
    // happen; its own update signal would only ask for a second paint.
    const QSignalBlocker quieto(doc->documentLayout());
    doc->markContentsDirty(desde, hasta - desde);
  }
}
