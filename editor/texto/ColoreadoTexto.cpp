#include "ColoreadoTexto.h"

#include "EditorTexto.h"
#include "Paleta68k.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <string>

// The macros are counted per defining block: a block that defines one holds
// its name as user data, and the data's destructor takes the name off when
// Qt deletes the block (lines joined, text replaced, document emptied), so
// no edit has to look at what it removed.
struct ColoreadoTexto::Estado {
  Coloreado68k::Macros macros;
  bool cambiaron = false;
};

namespace {

class DefineMacro : public QTextBlockUserData {
 public:
  DefineMacro(std::shared_ptr<void> estado, Coloreado68k::Macros& macros, bool& cambiaron, std::string nombre)
      : estado_(std::move(estado)), macros_(macros), cambiaron_(cambiaron), nombre(std::move(nombre)) {
    macros_.Agregar(this->nombre);
    cambiaron_ = true;
  }
  ~DefineMacro() override {
    macros_.Quitar(nombre);
    cambiaron_ = true;
  }

 private:
  std::shared_ptr<void> estado_;  // keeps the table alive as long as the document
  Coloreado68k::Macros& macros_;
  bool& cambiaron_;

 public:
  const std::string nombre;
};

// Above this many blocks, a change marks every block stale at once and looks
// for macro definitions in the text itself.
constexpr int kBloquesUnoAUno = 256;


QTextCharFormat FormatoDe(const Paleta68k::Estilo& e) {
  QTextCharFormat f;
  f.setForeground(QColor(static_cast<QRgb>(e.rgb)));
  if (e.negrita) f.setFontWeight(QFont::Bold);
  if (e.cursiva) f.setFontItalic(true);
  return f;
}

// Whether "macro", in any case, starts at s[i].
bool PalabraMacro(const QChar* s, qsizetype i, qsizetype n) {
  static const char kPalabra[] = "macro";
  if (i + 5 > n) return false;
  for (int k = 0; k < 5; ++k)
    if ((s[i + k].unicode() | 0x20) != kPalabra[k]) return false;
  return true;
}

bool TienePalabraMacro(const QString& s) {
  for (qsizetype i = 0; i < s.size(); ++i)
    if (PalabraMacro(s.constData(), i, s.size())) return true;
  return false;
}

}  // namespace

ColoreadoTexto::ColoreadoTexto(EditorTexto* editor)
    : QObject(editor), editor_(editor), estado_(std::make_shared<Estado>()) {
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
  QTextCharFormat desconocida;
  desconocida.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  desconocida.setUnderlineColor(QColor(static_cast<QRgb>(Paleta68k::kSubrayadoDesconocida)));
  formatos_[static_cast<size_t>(C::Desconocida)] = desconocida;

  connect(editor_->document(), &QTextDocument::contentsChange, this, &ColoreadoTexto::CambioContenido);
  editor_->viewport()->installEventFilter(this);
  // Whatever the document already holds.
  CambioContenido(0, 0, editor_->document()->characterCount());
}

ColoreadoTexto::~ColoreadoTexto() = default;

const QTextCharFormat& ColoreadoTexto::Formato(Coloreado68k::Categoria c) const {
  return formatos_[static_cast<size_t>(c)];
}

const Coloreado68k::Macros& ColoreadoTexto::Macros() const { return estado_->macros; }

void ColoreadoTexto::Activar(bool activo) {
  if (activo == activo_) return;
  activo_ = activo;
  if (activo_ && escaneo_ >= 0) {
    const QTextBlock b = editor_->document()->findBlockByNumber(escaneo_);
    escaneo_ = -1;
    if (b.isValid()) BuscarMacros(b.position(), editor_->document()->characterCount());
    estado_->cambiaron = false;
  }
  Invalidar();
}

bool ColoreadoTexto::MacrosCompletas() const { return escaneo_ < 0; }

void ColoreadoTexto::AnunciarTexto(const QString* textoDelDocumento) { textoAnunciado_ = textoDelDocumento; }

void ColoreadoTexto::BuscarMacros(int desde, int hasta) {
  QTextDocument* doc = editor_->document();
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
    if ((s[i].unicode() | 0x20) != 'm' || !PalabraMacro(s, i, fin)) continue;
    const QTextBlock b = doc->findBlock(static_cast<int>(i));
    RevisarMacro(b);
    i = b.position() + b.length() - 1;
  }
}

void ColoreadoTexto::Invalidar() {
  ++generacion_;
  editor_->viewport()->update();
}

void ColoreadoTexto::RevisarMacro(const QTextBlock& b) {
  QTextBlock bloque = b;
  auto* datos = static_cast<DefineMacro*>(bloque.userData());
  const QString texto = bloque.text();
  // Most edits touch a line without the word: nothing to split.
  if (datos == nullptr && !TienePalabraMacro(texto)) return;
  linea_ = LineaAnsi(texto);
  const std::string_view nombre = Coloreado68k::MacroDefinida(linea_, division_);
  if (datos == nullptr ? nombre.empty() : datos->nombre == nombre) return;
  // Replacing the data deletes the old one, which takes its name off.
  bloque.setUserData(nombre.empty() ? nullptr
                                    : new DefineMacro(estado_, estado_->macros, estado_->cambiaron,
                                                      std::string(nombre)));
}

void ColoreadoTexto::CambioContenido(int desde, int /*quitados*/, int agregados) {
  QTextDocument* doc = editor_->document();
  const QTextBlock primero = doc->findBlock(desde);
  QTextBlock ultimo = doc->findBlock(desde + agregados);
  if (!ultimo.isValid()) ultimo = doc->lastBlock();
  if (!primero.isValid()) return;
  const bool pocos = ultimo.blockNumber() - primero.blockNumber() < kBloquesUnoAUno;
  if (pocos) {
    // Lines added or removed before the place the look waits at move it;
    // looking again from the change is cheaper than missing a block.
    if (escaneo_ >= 0) escaneo_ = std::min(escaneo_, primero.blockNumber());
    for (QTextBlock b = primero;; b = b.next()) {
      b.setUserState(-1);
      RevisarMacro(b);
      if (b == ultimo || !b.isValid()) break;
    }
  } else {
    // A large change (a load, a tabulate-all, a big paste): the blocks of
    // the stretch are new but for its two ends, so only those and the blocks
    // where the word "macro" appears need a look.
    ++generacion_;
    RevisarMacro(primero);
    RevisarMacro(ultimo);
    // Switched off, the look waits until the colours come on (the new
    // blocks define no macro yet, so nothing is wrong meanwhile).
    if (activo_) {
      BuscarMacros(desde, desde + agregados);
    } else {
      const int desdeBloque = primero.blockNumber();
      escaneo_ = escaneo_ < 0 ? desdeBloque : std::min(escaneo_, desdeBloque);
    }
  }
  if (estado_->cambiaron) {
    estado_->cambiaron = false;
    Invalidar();
  }
}

bool ColoreadoTexto::ColorearBloque(QTextBlock& b) {
  formatos_bloque_.clear();
  if (activo_) {
    linea_ = LineaAnsi(b.text());
    Coloreado68k::Colorear(linea_, estado_->macros, division_, marcas_);
    for (const auto& m : marcas_) {
      QTextLayout::FormatRange r;
      r.start = static_cast<int>(m.inicio);
      r.length = static_cast<int>(m.largo);
      r.format = Formato(m.categoria);
      formatos_bloque_.append(r);
    }
  }
  b.setUserState(generacion_);
  QTextLayout* layout = b.layout();
  if (formatos_bloque_.isEmpty() && layout->formats().isEmpty()) return false;
  layout->setFormats(formatos_bloque_);
  return true;
}

bool ColoreadoTexto::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == editor_->viewport() && e->type() == QEvent::Paint)
    PrepararBloques(static_cast<QPaintEvent*>(e)->rect());
  return QObject::eventFilter(objeto, e);
}

void ColoreadoTexto::PrepararBloques(const QRect& zona) {
  QTextDocument* doc = editor_->document();
  QTextBlock b = editor_->firstVisibleBlock();
  qreal arriba = editor_->blockBoundingGeometry(b).translated(editor_->contentOffset()).top();
  int desde = -1, hasta = -1;
  while (b.isValid() && arriba <= zona.bottom()) {
    const qreal abajo = arriba + editor_->blockBoundingRect(b).height();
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
