/*
 * Runs one frameless dialog in two roles: an always-on-top splash and, later, a modal about box.
 * The constructor builds the widgets, applies the splash layout, shows the window and starts the
 * timer. When that fires, timerTimer calls the factory, keeps the editor window in FrmZORVEN and
 * hides this one. MostrarAcercaDe then reuses the same widgets under the larger layout and blocks
 * until cerrarClick puts the splash layout back. A running timer is the sign that the splash is
 * still on, while terminando_ marks the final close, which must not be handled like leaving the
 * about box.
 */
#include "TFinicio.h"

#include "Jpeg.h"

#include <Fuentes.h>
#include <VersionZORVEN.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cstring>

namespace {

const char* const kRecursoImagen = ":/app/inicio.jpg";

// Background of a label; Ninguno leaves the window's colour showing.
enum class Fondo { Ninguno, Ventana, Amarillo, Aguamarina };

using Fuentes::Uso;

// Rows are paired with widgets by position alone: CrearControles walks kControles and its
// porNombre array with one index, so both must keep the same order. A swapped row would give a
// control another's name, place and font, and nothing would report it.
struct Control {
  const char* nombre;
  QRect lugar;  // left, top, width, height
  Uso fuente;
  Fondo fondo;
  bool tintaBlanca;
  bool soloAcercaDe;
};

// Every control's place and look, in declaration order (the timer has none).
constexpr std::array<Control, 9> kControles{{
    {"splash", QRect(0, 0, 425, 283), Uso::Ventana, Fondo::Ninguno, false, false},
    {"about", QRect(432, 40, 245, 41), Uso::InicioAbout, Fondo::Amarillo, false, true},
    {"licencia", QRect(8, 320, 665, 145), Uso::Ventana, Fondo::Ninguno, false, true},
    {"version", QRect(472, 8, 169, 22), Uso::InicioVersion, Fondo::Ventana, false, true},
    {"agradecimientos", QRect(440, 88, 129, 17), Uso::InicioAgradecimientos, Fondo::Ninguno, true, true},
    {"cerrar", QRect(664, 0, 15, 15), Uso::InicioCerrar, Fondo::Ninguno, false, false},
    {"Label1", QRect(136, 291, 425, 22), Uso::InicioLabel1, Fondo::Ventana, false, false},
    {"Label3", QRect(8, 476, 665, 16), Uso::InicioLabel3, Fondo::Aguamarina, false, false},
    {"agradecim", QRect(432, 104, 241, 177), Uso::InicioAgradecim, Fondo::Ninguno, false, true},
}};

// The window before either layout is applied.
constexpr QSize kTamannoDisenno(676, 497);

QColor ColorDe(Fondo f) {
  switch (f) {
    case Fondo::Ventana: return QApplication::palette().color(QPalette::Active, QPalette::Base);
    case Fondo::Amarillo: return QColor(0xff, 0xff, 0x00);
    case Fondo::Aguamarina: return QColor(0x00, 0xff, 0xff);
    case Fondo::Ninguno: break;
  }
  // Ninguno ends here as an invalid colour, so CrearControles tests for it before asking for one.
  return {};
}

// The system's menu-text colour, the window's background.
QColor ColorTextoMenu() { return QApplication::palette("QMenu").color(QPalette::Active, QPalette::WindowText); }

const char16_t* const kTitulo = u"Acerca de...";
const char16_t* const kTextoAbout = u"ZORVEN.";
// The pieces join at compile time, so ZORVEN_VERSION has to be a string literal; with "0.4.1" the
// label reads "Versión 0.4.1".
const char16_t* const kTextoVersion = u"Versión " ZORVEN_VERSION;
const char16_t* const kTextoAgradecimientos = u"Agradecimientos:";
const char16_t* const kTextoCerrar = u"X";
const char16_t* const kDireccionWeb = u"https://zorven.example.org";
const char16_t* const kCita = u"«Caminante, no hay camino, se hace camino al andar.» Antonio Machado";

const char16_t* const kLicencia =
    u"ZORVEN, editor de ensamblador del 68000 para la cadena de herramientas TM683.\n"
    u"© 2026 Los desarrolladores de ZORVEN.\n"
    u"\n"
    u"ZORVEN es software libre, distribuido bajo la licencia MIT:\n"
    u"\n"
    u"Se concede permiso, de forma gratuita, a cualquier persona que obtenga una copia de este programa y de los "
    u"archivos de documentación asociados (el «Software»), para tratar el Software sin restricción, incluidos sin "
    u"limitación los derechos a usar, copiar, modificar, fusionar, publicar, distribuir, sublicenciar y/o vender "
    u"copias del Software, y a permitir lo mismo a las personas a las que se les proporcione el Software, con las "
    u"condiciones siguientes:\n"
    u"\n"
    u"El aviso de derechos de autor anterior y este aviso de permiso se incluirán en todas las copias o partes "
    u"sustanciales del Software.\n"
    u"\n"
    u"EL SOFTWARE SE PROPORCIONA «TAL CUAL», SIN GARANTÍA DE NINGÚN TIPO, EXPRESA O IMPLÍCITA, INCLUIDAS, ENTRE "
    u"OTRAS, LAS GARANTÍAS DE COMERCIABILIDAD, IDONEIDAD PARA UN FIN DETERMINADO Y NO INFRACCIÓN. EN NINGÚN CASO LOS "
    u"AUTORES O TITULARES DE LOS DERECHOS DE AUTOR SERÁN RESPONSABLES DE NINGUNA RECLAMACIÓN, DAÑO U OTRA "
    u"RESPONSABILIDAD, YA SEA EN UNA ACCIÓN CONTRACTUAL, EXTRACONTRACTUAL O DE OTRO TIPO, QUE SURJA DEL SOFTWARE, DE "
    u"SU USO O DE OTRAS OPERACIONES CON EL SOFTWARE, O EN RELACIÓN CON ELLOS.\n"
    u"\n"
    u"Esta traducción es informativa: vale el texto original en inglés del archivo LICENSE que acompaña al programa.\n"
    u"\n"
    u"Este programa se basa en parte en el trabajo del Independent JPEG Group (libjpeg-turbo). Sus ventanas usan "
    u"Qt 6, distribuido bajo la licencia GNU LGPL versión 3.";

const char16_t* const kAgradecim =
    u"A los estudiantes que usaron las primeras versiones y contaron lo que fallaba.\n"
    u"\n"
    u"A los profesores de la asignatura, por la cadena TM683 y sus ejercicios.\n"
    u"\n"
    u"Al proyecto Qt, con el que están hechas las ventanas.\n"
    u"\n"
    u"Al Independent JPEG Group y a libjpeg-turbo, que descomprimen la imagen de inicio.\n"
    u"\n"
    u"A los autores de las fuentes Liberation y DejaVu.\n"
    u"\n"
    u"Al proyecto Debian.";

QString Q(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace

// The order matters: CrearControles makes the timer and the widgets that the layout touches,
// FormCreate fixes the size, and CentrarEnPantalla needs that size. The timer starts last, so its
// interval counts from the moment the window is shown.
TFinicio::TFinicio(FabricaVentana fabrica, int intervaloMs, QWidget* parent)
    : QDialog(parent), fabrica_(std::move(fabrica)) {
  setObjectName(QStringLiteral("Finicio"));
  setWindowTitle(Q(kTitulo));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setSizeGripEnabled(false);

  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, ColorTextoMenu());
  paleta.setColor(QPalette::WindowText, Qt::black);
  setPalette(paleta);
  setAutoFillBackground(true);
  setFont(Fuentes::De(Uso::Ventana));
  resize(kTamannoDisenno);

  CrearControles();
  timer->setInterval(intervaloMs);

  FormCreate();
  CentrarEnPantalla();
  show();
  timer->start();
}

// The QPointer is null if the editor has already been deleted, and deleting null does nothing, so
// this frees only a window that is still alive.
TFinicio::~TFinicio() { delete FrmZORVEN.data(); }

void TFinicio::CrearControles() {
  splash = new QLabel(this);
  splash->setAlignment(Qt::AlignCenter);

  timer = new QTimer(this);
  timer->setObjectName(QStringLiteral("timer"));
  connect(timer, &QTimer::timeout, this, &TFinicio::timerTimer);

  about = new QLabel(Q(kTextoAbout), this);
  about->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  about->setWordWrap(true);

  licencia = new QPlainTextEdit(this);
  licencia->setPlainText(Q(kLicencia));

  version = new QLabel(Q(kTextoVersion), this);
  version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  agradecimientos = new QLabel(Q(kTextoAgradecimientos), this);
  agradecimientos->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  cerrar = new QPushButton(Q(kTextoCerrar), this);
  // Cancel button only: Enter must not close the box.
  cerrar->setAutoDefault(false);
  cerrar->setDefault(false);
  connect(cerrar, &QPushButton::clicked, this, &TFinicio::cerrarClick);

  Label1 = new QLabel(Q(kDireccionWeb), this);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  Label3 = new QLabel(Q(kCita), this);
  Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  agradecim = new QPlainTextEdit(this);
  agradecim->setPlainText(Q(kAgradecim));

  for (QPlainTextEdit* memo : {licencia, agradecim}) {
    // setReadOnly goes first because it resets the interaction flags to mouse selection; the call
    // below then adds keyboard selection.
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Read-only memos still take the focus from the keyboard, so Tab walks
    // the window's order through them.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setTabChangesFocus(true);
    memo->setFocusPolicy(Qt::StrongFocus);
  }

  QWidget* const porNombre[] = {splash, about, licencia, version, agradecimientos, cerrar, Label1, Label3, agradecim};
  for (std::size_t i = 0; i < kControles.size(); ++i) {
    const Control& c = kControles[i];
    QWidget* w = porNombre[i];
    w->setObjectName(QString::fromLatin1(c.nombre));
    w->setGeometry(c.lugar);
    w->setFont(Fuentes::De(c.fuente));
    QPalette p = w->palette();
    // A label paints its Window colour only with autoFillBackground on, so the two settings go
    // together; with neither, the dialog's background shows through.
    if (c.fondo != Fondo::Ninguno) {
      p.setColor(QPalette::Window, ColorDe(c.fondo));
      w->setAutoFillBackground(true);
    }
    if (c.tintaBlanca) p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
  }
  for (QLabel* l : {splash, about, version, agradecimientos, Label1, Label3}) l->setFocusPolicy(Qt::NoFocus);

  setTabOrder(licencia, cerrar);
  setTabOrder(cerrar, agradecim);

  CargarImagen();

  // Key preview: the window sees every key before the control with the focus.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // findChildren also returns the memos' viewports and scroll bars but not the dialog itself,
  // which needs its own filter for keys sent straight to it. A widget created after this point
  // would not be filtered.
  installEventFilter(this);
}

void TFinicio::CargarImagen() {
  QFile archivo(QString::fromLatin1(kRecursoImagen));
  if (!archivo.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = archivo.readAll();
  const Jpeg::Resultado r = Jpeg::Decodificar(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Without its picture the window still works; it just shows its background.
  if (!r.ok) return;
  QImage imagen(r.imagen.ancho, r.imagen.alto, QImage::Format_RGB888);
  const std::size_t paso = static_cast<std::size_t>(r.imagen.ancho) * 3;
  // Rows are copied one at a time because QImage pads each to a multiple of four bytes while the
  // decoded rows are packed: at 425 pixels a row holds 1275 bytes of colour but takes 1276 in the
  // QImage.
  for (int y = 0; y < r.imagen.alto; ++y)
    std::memcpy(imagen.scanLine(y), r.imagen.rgb.data() + paso * static_cast<std::size_t>(y), paso);
  splash->setPixmap(QPixmap::fromImage(imagen));
}

void TFinicio::FormCreate() { ModoInicio(); }

// Controls outside the list stay shown in both layouts. The 425 x 270 window simply ends before
// them: cerrar starts at x 664, Label1 at y 291 and Label3 at y 476.
void TFinicio::AplicarDisposicion(const Disposicion& d) {
  setFixedSize(d.tamanno);
  QWidget* const soloAcercaDe[] = {about, version, agradecimientos, agradecim, licencia};
  for (QWidget* w : soloAcercaDe) w->setVisible(d.controlesAcercaDe);
  // Changing a window flag hides the window in Qt, so a visible one is shown again. Nothing sets
  // the flag back: after the first about box the splash layout comes without it too.
  if (!d.siempreEncima && (windowFlags() & Qt::WindowStaysOnTopHint)) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (visible) show();
  }
}

void TFinicio::ModoInicio() { AplicarDisposicion(kDisposicionInicio); }

void TFinicio::CentrarEnPantalla() {
  // Once there is an editor its screen decides, so the about box opens on the same monitor. A 684
  // x 500 box in a 1920 x 1040 area at 0,0 gets its corner at 618,270.
  QScreen* pantalla = FrmZORVEN ? FrmZORVEN->screen() : screen();
  if (!pantalla) pantalla = QGuiApplication::primaryScreen();
  if (!pantalla) return;
  move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), pantalla->availableGeometry()).topLeft());
}

void TFinicio::timerTimer() {
  // A QTimer repeats until stopped, and cerrarClick takes a running timer to mean the splash, so
  // it stops before the factory is called.
  timer->stop();
  FrmZORVEN = fabrica_ ? fabrica_(*this) : nullptr;
  if (!FrmZORVEN) {
    // No editor: an always-on-top window that ignores Esc must not stay behind.
    QCoreApplication::exit(1);
    return;
  }
  FrmZORVEN->show();
  FrmZORVEN->activateWindow();
  hide();
}

void TFinicio::MostrarAcercaDe() {
  AplicarDisposicion(kDisposicionAcercaDe);
  CentrarEnPantalla();
  if (FrmZORVEN) {
    // Kept above the editor by the window manager while it is modal.
    winId();
    // The winId() call above forces the native window into being; without it windowHandle() could
    // be null and the tie to the editor would be skipped.
    if (windowHandle() && FrmZORVEN->windowHandle()) windowHandle()->setTransientParent(FrmZORVEN->windowHandle());
  }
  // Shown before the modal loop starts so the focus can be placed: the first
  // control of the window's order, as when any window is opened.
  setWindowModality(Qt::ApplicationModal);
  show();
  activateWindow();
  licencia->setFocus(Qt::ActiveWindowFocusReason);
  exec();
}

// Reached from X, Esc and reject(), and so from a plain close() of the visible window as well. It
// ends with done(), which does not call reject(), so there is no recursion.
void TFinicio::cerrarClick() {
  if (timer->isActive()) return;
  ModoInicio();
  hide();
  done(QDialog::Rejected);
  if (FrmZORVEN) {
    FrmZORVEN->show();
    FrmZORVEN->raise();
    FrmZORVEN->activateWindow();
  }
}

void TFinicio::FrmZORVENClose() {
  // Set before close() so that closeEvent accepts at once. With the about box open, the normal
  // path would lead through reject() to cerrarClick, which brings the editor back.
  terminando_ = true;
  close();
  // This window is the program's main one: once it is closed the program
  // ends, after the event being handled.
  QCoreApplication::quit();
  // The call comes from a signal of the editor itself, so deleting it at once would destroy an
  // object that is still running its own code.
  if (FrmZORVEN) FrmZORVEN->deleteLater();
}

bool TFinicio::FormKeyDown(int tecla) {
  if (tecla != Qt::Key_Escape) return false;
  cerrarClick();
  return true;
}

void TFinicio::reject() { cerrarClick(); }

void TFinicio::closeEvent(QCloseEvent* e) {
  if (terminando_) {
    e->accept();
    return;
  }
  // QDialog turns closing a visible window into reject() and ignores the event if the window is
  // still visible afterwards, which is how a close during the splash is refused.
  QDialog::closeEvent(e);
}

bool TFinicio::eventFilter(QObject* objeto, QEvent* e) {
  if (e->type() == QEvent::KeyPress && (objeto == this || isAncestorOf(qobject_cast<QWidget*>(objeto))))
    if (FormKeyDown(static_cast<QKeyEvent*>(e)->key())) return true;
  return QDialog::eventFilter(objeto, e);
}
