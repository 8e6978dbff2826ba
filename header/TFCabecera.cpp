/*
 * Builds the header dialog from one table of fields, fills in what can be known beforehand and
 * hands the finished block to the document. The constructor walks kCampos to create each label and
 * edit, stores them in the class's public fields and calls FormCreate last, which writes the date,
 * term and university. The edits share a validator that keeps their text within the 8-bit code
 * page, so the later conversion for the block matches what the user sees. "Hecho" then runs
 * CamposCompletos, Datos, CrearEncabezado and InsertarAlPrincipio in that order before closing,
 * while "Cancelar" closes without touching the document.
 */
#include "TFCabecera.h"

#include <ArchivoFuente.h>
#include <Fuentes.h>
#include <Texto.h>

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QValidator>


// Assigned by InsertarEncabezado once the constructor has returned, so code that runs during
// construction, such as a message from FormCreate, does not find the new dialog here yet.
TFCabecera* FCabecera = nullptr;

namespace {

// Every edit holds only what the document's code page can hold: characters
// without an 8-bit form turn into '?' as they are typed or pasted, and a
// pasted line break into a blank, since a block line cannot contain one.
class Validador8Bits : public QValidator {
 public:
  using QValidator::QValidator;

  // The text on each side of the cursor is converted separately, so the length of the converted
  // left part is the new cursor position even when the conversion changes lengths. The answer is
  // Acceptable in every case: input is rewritten, not refused.
  State validate(QString& texto, int& pos) const override {
    const QString antes = Convertir(texto.left(pos));
    texto = antes + Convertir(texto.mid(pos));
    pos = static_cast<int>(antes.size());
    return Acceptable;
  }

 private:
  // Goes to 8 bits and back, which is what replaces the characters the code page lacks. The blank
  // is added before every line but the first, so n lines give n - 1 blanks and text without a
  // break gains none.
  static QString Convertir(const QString& s) {
    const std::string ansi = Texto::AAnsi(s.toStdU16String());
    std::string limpio;
    limpio.reserve(ansi.size());
    bool primera = true;
    ArchivoFuente::ParaCadaLinea(ansi, [&](std::string_view linea) {
      if (!primera) limpio.push_back(' ');
      primera = false;
      limpio.append(linea);
    });
    return QString::fromStdU16String(Texto::AWide(limpio));
  }
};

constexpr int kAltoEdit = 21;

// One row per edit with its label. The member pointers let the constructor's loop store both
// widgets in their named fields, so a field without a row would stay uninitialised.
struct Campo {
  QLineEdit* TFCabecera::*edit;
  const char* nombre;
  QLabel* TFCabecera::*etiqueta;
  const char* nombreEtiqueta;
  const char16_t* titulo;
  int x, y, ancho;
  int etiquetaX, etiquetaY;
  int maximo;  // 0: no limit
};

// In tab order.
const Campo kCampos[] = {
    {&TFCabecera::ASIGNATURA, "ASIGNATURA", &TFCabecera::LAsignatura, "LAsignatura", u"ASIGNATURA:", 106, 20, 271, 12, 24, 0},
    {&TFCabecera::CUATRIMESTRE, "CUATRIMESTRE", &TFCabecera::LCuatrimestre, "LCuatrimestre", u"CUATRIM.:", 480, 20, 63, 403, 24, 0},
    {&TFCabecera::TITULO, "TITULO", &TFCabecera::LTitulo, "LTitulo", u"TÍTULO:", 68, 52, 157, 12, 56, 0},
    {&TFCabecera::EJERCICIO, "EJERCICIO", &TFCabecera::LEjercicio, "LEjercicio", u"EJERCICIO:", 312, 52, 65, 242, 56, 0},
    {&TFCabecera::UNIVERSIDAD, "UNIVERSIDAD", &TFCabecera::LUniversidad, "LUniversidad", u"UNIVERSIDAD:", 480, 52, 63, 390, 56, 0},
    {&TFCabecera::AUTOR, "AUTOR", &TFCabecera::LAUTOR, "LAUTOR", u"AUTOR:", 68, 95, 200, 12, 98, 40},
    {&TFCabecera::NP, "NP", &TFCabecera::LNP, "LNP", u"NP:", 320, 95, 57, 283, 98, 0},
    {&TFCabecera::GRUPO, "GRUPO", &TFCabecera::LGRUPO, "LGRUPO", u"GRUPO:", 480, 95, 63, 416, 98, 0},
    {&TFCabecera::autor_1, "autor_1", &TFCabecera::AUTOR1, "AUTOR1", u"AUTOR:", 68, 126, 200, 12, 129, 40},
    {&TFCabecera::NP_1, "NP_1", &TFCabecera::NP2, "NP2", u"NP:", 320, 126, 57, 283, 129, 0},
    {&TFCabecera::grupo_1, "grupo_1", &TFCabecera::GRUPO1, "GRUPO1", u"GRUPO:", 480, 126, 63, 416, 129, 0},
    {&TFCabecera::autor_2, "autor_2", &TFCabecera::AUTOR2, "AUTOR2", u"AUTOR:", 68, 158, 200, 12, 161, 40},
    {&TFCabecera::NP_2, "NP_2", &TFCabecera::NP1, "NP1", u"NP:", 320, 158, 57, 283, 161, 0},
    {&TFCabecera::grupo_2, "grupo_2", &TFCabecera::GRUPO2, "GRUPO2", u"GRUPO:", 480, 158, 63, 416, 161, 0},
    {&TFCabecera::FECHA, "FECHA", &TFCabecera::LFecha, "LFecha", u"FECHA:", 68, 196, 77, 15, 200, 0},
    {&TFCabecera::PROFESOR, "PROFESOR", &TFCabecera::LProfesor, "LProfesor", u"PROFESOR:", 318, 196, 225, 232, 200, 0},
};

std::string Ansi(const QLineEdit* e) { return Texto::AAnsi(e->text().toStdU16String()); }

}  // namespace

namespace Cabecera {

// The slashes are counted from 1 but mid() counts from 0, so mid(3, ...) starts just after a slash
// in position 3. "05/03/24" has slashes at 3 and 6 and gives "03"; "5/12/24" has them at 2 and 5
// and gives "12". The size check in es lets short or empty texts fall through to the empty result.
QString TextoMes(const QString& fecha) {
  // Positions counted from 1, as the shapes are written.
  auto es = [&](int pos, QChar c) { return fecha.size() >= pos && fecha[pos - 1] == c; };
  const QChar barra = u'/';
  if (es(3, barra) && es(6, barra)) return fecha.mid(3, 2);
  if (es(2, barra) && es(4, barra)) return fecha.mid(2, 1);
  if (es(2, barra) && es(5, barra)) return fecha.mid(2, 2);
  if (es(3, barra) && es(5, barra)) return fecha.mid(3, 1);
  return {};
}

// Only the digits 0 to 9 are taken, so a sign or a blank gives nullopt. There is no overflow
// check: FormCreate passes at most the two characters TextoMes returns, hence 99 at the most.
std::optional<int> LeerMes(const QString& texto) {
  if (texto.isEmpty()) return std::nullopt;
  int valor = 0;
  for (QChar c : texto) {
    if (c < u'0' || c > u'9') return std::nullopt;
    valor = valor * 10 + (c.unicode() - u'0');
  }
  return valor;
}

QString CuatrimestrePorMes(int mes) {
  if (mes >= 3 && mes <= 6) return QStringLiteral(" Segundo");
  // The empty term leaves a required edit blank, so CamposCompletos holds "Hecho" back until the
  // user types one.
  if (mes >= 7 && mes <= 9) return {};
  return QStringLiteral(" Primero");
}

}  // namespace Cabecera

TFCabecera::TFCabecera(Cabecera::DocumentoEditor& documento, Dialogos::Servicio& dialogos,
                       const Cabecera::Entorno& entorno, QWidget* padre)
    : QDialog(padre), documento_(documento), dialogos_(dialogos), entorno_(entorno) {
  setObjectName(QStringLiteral("FCabecera"));
  setWindowTitle(QStringLiteral("Encabezado"));
  // exec() deletes the dialog as it ends, so it has to be created with new and not used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(Fuentes::De(Fuentes::Uso::Dialogo));
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, paleta.color(QPalette::Button));
  setPalette(paleta);
  setAutoFillBackground(true);
  // The outer size 573 x 293 less a dialog frame of 4 pixels a side and a
  // 23-pixel caption.
  setFixedSize(565, 266);

  // One validator serves all the edits because it keeps no state between calls; the dialog owns
  // it.
  auto* validador = new Validador8Bits(this);
  QWidget* anterior = nullptr;
  for (const auto& c : kCampos) {
    auto* etiqueta = new QLabel(QString::fromUtf16(c.titulo), this);
    etiqueta->setObjectName(QString::fromLatin1(c.nombreEtiqueta));
    etiqueta->setFont(Fuentes::De(Fuentes::Uso::DialogoEtiqueta));
    etiqueta->adjustSize();
    etiqueta->move(c.etiquetaX, c.etiquetaY);
    this->*c.etiqueta = etiqueta;

    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(c.nombre));
    edit->setGeometry(c.x, c.y, c.ancho, kAltoEdit);
    // Keeps the text off the frame, which the style hugs at this height.
    edit->setTextMargins(2, 0, 2, 0);
    edit->setValidator(validador);
    // Zero skips the call, since a maximum length of 0 would leave the edit unable to hold any
    // text.
    if (c.maximo > 0) edit->setMaxLength(c.maximo);
    this->*c.edit = edit;
    // Chains each edit to the previous row's, so the order of kCampos is the tab order; after the
    // loop, anterior is the last edit and leads on to the buttons.
    if (anterior) setTabOrder(anterior, edit);
    anterior = edit;
  }

  Label1 = new QLabel(QStringLiteral("BRISMO"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(16, 232, 289, 18);
  Label1->setFont(Fuentes::De(Fuentes::Uso::DialogoMarca));
  QPalette azul = Label1->palette();
  azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
  Label1->setPalette(azul);

  Hecho = new QPushButton(QStringLiteral("Hecho"), this);
  Hecho->setObjectName(QStringLiteral("Hecho"));
  Hecho->setGeometry(357, 229, 75, 25);
  Hecho->setDefault(true);
  connect(Hecho, &QPushButton::clicked, this, &TFCabecera::HechoClick);
  Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Cancelar->setObjectName(QStringLiteral("Cancelar"));
  Cancelar->setGeometry(453, 229, 75, 25);
  connect(Cancelar, &QPushButton::clicked, this, &TFCabecera::CancelarClick);
  setTabOrder(anterior, Hecho);
  setTabOrder(Hecho, Cancelar);

  ASIGNATURA->setFocus();
  // Has to follow the loop, because it writes into edits created there.
  FormCreate();
}

TFCabecera::~TFCabecera() {
  // The comparison keeps a dialog that was never stored in the global from clearing another one's
  // pointer.
  if (FCabecera == this) FCabecera = nullptr;
}

void TFCabecera::FormCreate() {
  const QString fecha = entorno_.locale.toString(entorno_.hoy(), QLocale::ShortFormat);
  FECHA->setText(fecha);

  // With "05/03/24" the month text is "03", read as 3, and the term becomes " Segundo".
  const QString textoMes = Cabecera::TextoMes(fecha);
  if (textoMes.isEmpty()) {
    // A date text of another shape ("05.03.24", "2024-03-05", "5 Mar 2024")
    // names no month by position: the clock's own month stands in.
    CUATRIMESTRE->setText(Cabecera::CuatrimestrePorMes(entorno_.hoy().month()));
  } else if (const auto mes = Cabecera::LeerMes(textoMes)) {
    CUATRIMESTRE->setText(Cabecera::CuatrimestrePorMes(*mes));
  } else {
    // Reached when the slashes fit but something other than digits lies between them; the term
    // stays empty. The two-argument arg() fills both places in one pass, so a percent sign in the
    // date is not taken for a place marker.
    const QString texto = QStringLiteral("No se ha podido leer el mes en la fecha \"%1\": \"%2\" no es un n\u00FAmero. "
                                         "Escriba el cuatrimestre a mano.")
                              .arg(fecha, textoMes);
    dialogos_.Mensaje(Dialogos::Tipo::Error, texto.toStdU16String());
  }

  UNIVERSIDAD->setText(QStringLiteral(" OZR"));
}

bool TFCabecera::ComprobarCampo(QLineEdit* campo) {
  if (!campo->text().isEmpty()) return true;
  // The name shown to the user is the object name set from kCampos, so changing it there changes
  // this message.
  const std::u16string texto = u"Debe completar el campo " + campo->objectName().toStdU16String();
  dialogos_.Mensaje(Dialogos::Tipo::Error, texto);
  return false;
}

bool TFCabecera::CamposCompletos() {
  // The order decides which empty field is reported first. NP, GRUPO and the edits of the second
  // and third authors may stay empty.
  for (QLineEdit* campo : {ASIGNATURA, CUATRIMESTRE, TITULO, EJERCICIO, UNIVERSIDAD, FECHA, PROFESOR, AUTOR})
    if (!ComprobarCampo(campo)) return false;
  return true;
}

Cabecera::DatosEncabezado TFCabecera::Datos() const {
  Cabecera::DatosEncabezado d;
  d.ASIGNATURA = Ansi(ASIGNATURA);
  d.CUATRIMESTRE = Ansi(CUATRIMESTRE);
  d.UNIVERSIDAD = Ansi(UNIVERSIDAD);
  d.TITULO = Ansi(TITULO);
  d.EJERCICIO = Ansi(EJERCICIO);
  d.AUTOR = Ansi(AUTOR);
  d.NP = Ansi(NP);
  d.GRUPO = Ansi(GRUPO);
  d.autor_1 = Ansi(autor_1);
  d.NP_1 = Ansi(NP_1);
  d.grupo_1 = Ansi(grupo_1);
  d.autor_2 = Ansi(autor_2);
  d.NP_2 = Ansi(NP_2);
  d.grupo_2 = Ansi(grupo_2);
  d.FECHA = Ansi(FECHA);
  d.PROFESOR = Ansi(PROFESOR);
  return d;
}

void TFCabecera::HechoClick() {
  // Returning here leaves the dialog open with its texts kept. Passing the check also gives
  // CrearEncabezado the non-empty AUTOR it expects.
  if (!CamposCompletos()) return;
  const std::vector<std::string> bloque = Cabecera::CrearEncabezado(Datos());
  documento_.InsertarAlPrincipio(bloque);
  accept();
}

void TFCabecera::CancelarClick() { reject(); }

void TFCabecera::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous events come from the window system, for instance on restoring a minimised window;
  // centring again would undo a move by the user.
  if (e->spontaneous()) return;
  QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!pantalla) return;
  // move() places the frame's corner, so the frame is centred and not the client area. A 573 x 293
  // frame on an available area of 1920 x 1040 at the origin lands at (673, 373).
  QRect marco = frameGeometry();
  marco.moveCenter(pantalla->availableGeometry().center());
  move(marco.topLeft());
}
