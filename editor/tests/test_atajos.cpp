// Every shortcut of the command table, pressed while the text has the focus,
// runs its command and nothing the text control would have done with it;
// after any chain of message boxes and file dialogs the keyboard is back in
// the window, with every shortcut alive; and every shortcut of the menu bar
// works from the search box as from the window. Run on the offscreen platform and on
// X11 (under Xvfb, with no window manager), whose key bindings and focus
// handling differ.

#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"

#include "DialogosQt.h"

#include <DialogosGuionizados.h>
#include <SistemaFalso.h>
#include <TM683.h>
#include "TFBuscar.h"

#include <ModalPruebas.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#ifdef ZORVEN_PRUEBA_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#ifdef ZORVEN_PRUEBA_XTEST
#include <xcb/xtest.h>
#endif
#endif

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

class PruebaAtajos : public QObject {
  Q_OBJECT

 private slots:
  void atajo_data();
  void atajo();
  void direccionSoloCedeLosDeLaVentana_data();
  void direccionSoloCedeLosDeLaVentana();
  void atajosTrasCadenaDeVentanas_data();
  void atajosTrasCadenaDeVentanas();
  void teclasPorElServidorTrasCadenaDeVentanas_data() { atajosTrasCadenaDeVentanas_data(); }
  void teclasPorElServidorTrasCadenaDeVentanas();
  void atajoDeBusqueda_data();
  void atajoDeBusqueda();
  void atajosDeLaBarraDesdeLaCaja();

 private:
  void CadenaDeVentanas(bool porElServidor);
};

namespace {
// Shortcut letter and the item it belongs to.
const std::pair<Qt::Key, const char*> kAtajos[] = {
    {Qt::Key_N, "Nuevo1"},    {Qt::Key_A, "Abrir1"},   {Qt::Key_G, "Guardar1"},
    {Qt::Key_M, "Guardarcomo1"}, {Qt::Key_Q, "Salir1"},  {Qt::Key_Z, "Deshacer1"},
    {Qt::Key_X, "Cortar1"},   {Qt::Key_C, "Copiar1"},  {Qt::Key_V, "Pegar1"},
    {Qt::Key_I, "Insertaencabezado1"}, {Qt::Key_T, "tabular1"}, {Qt::Key_E, "Seleccionartodo1"},
    {Qt::Key_B, "Ensamblar1"}, {Qt::Key_L, "Linkar1"}, {Qt::Key_S, "Simular1"},
};

struct Banco {
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana{dialogos};

  // Shown, active, with a clean document whose first line is a header (so
  // the header command answers with a message and opens no dialog) and the
  // caret in the middle of the text.
  bool Preparar() {
    for (int i = 0; i < 4; ++i) dialogos.archivos.push_back(std::nullopt);
    ventana.editor->PonerTexto("* cabecera\r\nETQ NOP");
    ventana.SetModificado(false);
    QTextCursor c = ventana.editor->textCursor();
    c.setPosition(3);
    ventana.editor->setTextCursor(c);
    ventana.show();
    ventana.activateWindow();
    if (!QTest::qWaitForWindowActive(&ventana)) return false;
    ventana.editor->setFocus();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == ventana.editor; });
  }
};

// The window the keyboard reaches: on X11 the one that holds the server's
// input focus (keys typed go there, whatever Qt thinks), elsewhere Qt's own.
QWindow* VentanaDelTeclado() {
#ifdef ZORVEN_PRUEBA_XCB
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection()) {
    xcb_connection_t* c = x11->connection();
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t foco = r ? r->focus : 0;
    free(r);
    for (QWindow* w : QGuiApplication::allWindows())
      if (w->isVisible() && w->winId() == foco) return w;
    return nullptr;
  }
#endif
  return QGuiApplication::focusWindow();
}

// Types a key as the keyboard does: through the X server (its XTEST
// extension), which hands it to whichever window holds the input focus, not
// to the widget Qt would pick. False where that cannot be done (another
// platform, no XTEST, a key the server's keyboard lacks).
bool TeclaPorElServidor(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
#if defined(ZORVEN_PRUEBA_XCB) && defined(ZORVEN_PRUEBA_XTEST)
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection()) return false;
  xcb_connection_t* c = x11->connection();
  // The keysyms of the keys the tests type: Enter, Esc, the letters and
  // the function keys.
  uint32_t simbolo = 0;
  if (tecla == Qt::Key_Return) simbolo = 0xff0d;
  else if (tecla == Qt::Key_Escape) simbolo = 0xff1b;
  else if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) simbolo = 'a' + (tecla - Qt::Key_A);
  else if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35) simbolo = 0xffbe + (tecla - Qt::Key_F1);
  if (simbolo == 0) return false;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int primera = setup->min_keycode;
  const int cuantas = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* mapa =
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, cuantas), nullptr);
  if (!mapa) return false;
  const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(mapa);
  const auto codigoDe = [&](uint32_t buscado) -> uint8_t {
    for (int k = 0; k < cuantas; ++k)
      for (int j = 0; j < mapa->keysyms_per_keycode; ++j)
        if (simbolos[k * mapa->keysyms_per_keycode + j] == buscado) return static_cast<uint8_t>(primera + k);
    return 0;
  };
  const uint8_t codigo = codigoDe(simbolo);
  // Control_L, Shift_L and Alt_L held around the key, as asked.
  std::vector<uint8_t> sujetas;
  const std::pair<Qt::KeyboardModifier, uint32_t> modificadoresX[] = {
      {Qt::ControlModifier, 0xffe3}, {Qt::ShiftModifier, 0xffe1}, {Qt::AltModifier, 0xffe9}};
  for (const auto& [m, s] : modificadoresX)
    if (modificadores.testFlag(m)) sujetas.push_back(codigoDe(s));
  free(mapa);
  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
  if (codigo == 0 || !xtest || !xtest->present) return false;
  if (std::find(sujetas.begin(), sujetas.end(), 0) != sujetas.end()) return false;
  const auto pulsar = [&](uint8_t tipo, uint8_t tecla8) {
    xcb_test_fake_input(c, tipo, tecla8, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  };
  for (uint8_t m : sujetas) pulsar(XCB_KEY_PRESS, m);
  pulsar(XCB_KEY_PRESS, codigo);
  pulsar(XCB_KEY_RELEASE, codigo);
  for (auto it = sujetas.rbegin(); it != sujetas.rend(); ++it) pulsar(XCB_KEY_RELEASE, *it);
  xcb_flush(c);
  return true;
#else
  Q_UNUSED(tecla);
  Q_UNUSED(modificadores);
  return false;
#endif
}

// What the user does with one modal window: a key typed into it, or a file
// name typed into a file dialog and confirmed.
struct Gesto {
  Qt::Key tecla = Qt::Key_Return;
  QString archivo;  // for a file dialog: the name typed, or empty
};

// Plays one gesture on each modal window as it opens, in order, and notes
// the windows' titles.
class Guion {
 public:
  // porElServidor: each key goes through the X server to the window with the
  // input focus, which must then be the box's own.
  explicit Guion(std::deque<Gesto> gestos, bool porElServidor = false)
      : gestos_(std::move(gestos)), porElServidor_(porElServidor) {
    reloj_.setInterval(10);
    QObject::connect(&reloj_, &QTimer::timeout, [this] { Atender(); });
    reloj_.start();
  }
  QStringList titulos;
  bool Terminado() const { return gestos_.empty(); }

 private:
  void Atender() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window seen before counts again once another has been over it (the
    // header dialog after its own message box).
    if (!modal || !modal->isVisible() || modal == ultimo_ || gestos_.empty()) return;
    ultimo_ = modal;
    titulos << modal->windowTitle();
    const Gesto g = gestos_.front();
    gestos_.pop_front();
    // Played from the event loop, not from the timer: a gesture that opens
    // another box (Hecho on an incomplete header) waits in it, and the timer
    // must be free to answer that one.
    QTimer::singleShot(0, modal, [this, modal, g] {
      QWidget* destino = modal;
      if (!g.archivo.isEmpty()) {
        auto* campo = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (campo) campo->setText(g.archivo);
        if (campo) destino = campo;
      }
      if (porElServidor_) {
        // Qt hands a key to its own focus window whichever of its windows
        // the server gave it to, so the server's own focus is what tells
        // whether the user's keys reach the box.
        const bool suyo = QTest::qWaitFor([modal] { return VentanaDelTeclado() == modal->windowHandle(); }, 3000);
        if (!suyo) fallos << modal->windowTitle() + QStringLiteral(": el teclado no está en la caja");
        if (!TeclaPorElServidor(g.tecla)) fallos << modal->windowTitle() + QStringLiteral(": no se pudo teclear");
      } else {
        QTest::keyClick(destino, g.tecla);
      }
    });
  }

 public:
  // Boxes whose key could not be typed through the server.
  QStringList fallos;

 private:
  std::deque<Gesto> gestos_;
  bool porElServidor_;
  QPointer<QWidget> ultimo_;
  QTimer reloj_;
};

// Presses `tecla` as the keyboard would: on X11 through the server, so it
// reaches the window that holds the server's input focus; elsewhere to the
// window Qt takes to have the keyboard.
bool Pulsar(QKeyCombination tecla) {
#ifdef ZORVEN_PRUEBA_XTEST
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    return TeclaPorElServidor(tecla.key(), tecla.keyboardModifiers());
#endif
  QWindow* w = VentanaDelTeclado();
  if (!w) return false;
  QTest::keyClick(w, tecla.key(), tecla.keyboardModifiers());
  return true;
}

}  // namespace

void PruebaAtajos::atajo_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<QString>("item");
  for (const auto& [tecla, item] : kAtajos) QTest::addRow("Ctrl+%c", char(tecla)) << int(tecla) << QString(item);
}

void PruebaAtajos::atajo() {
  QFETCH(int, tecla);
  QFETCH(QString, item);
  Banco b;
  QVERIFY(b.Preparar());
  QAction* accion = b.ventana.findChild<QAction*>(item);
  QVERIFY(accion);
  QCOMPARE(accion->shortcut(), QKeySequence(Qt::CTRL | static_cast<Qt::Key>(tecla)));
  QVERIFY(b.ventana.Atajos().contains(accion->shortcut()));
  QSignalSpy disparos(accion, &QAction::triggered);
  // Every other item stays silent.
  QList<QAction*> otras;
  for (const auto& [t, nombre] : kAtajos)
    if (QString(nombre) != item) otras << b.ventana.findChild<QAction*>(nombre);
  int otrosDisparos = 0;
  for (QAction* a : otras) connect(a, &QAction::triggered, [&] { ++otrosDisparos; });

  QTest::keyClick(b.ventana.editor, static_cast<Qt::Key>(tecla), Qt::ControlModifier);
  QCOMPARE(disparos.count(), 1);
  QCOMPARE(otrosDisparos, 0);
  // The control's own bindings did not run as well: Ctrl+A is not its
  // select-all, Ctrl+E not end-of-line.
  if (tecla == Qt::Key_A) QVERIFY(!b.ventana.editor->textCursor().hasSelection());
  if (tecla == Qt::Key_E) QCOMPARE(b.ventana.editor->textCursor().selectedText().size(),
                                   b.ventana.editor->toPlainText().size());
  if (tecla == Qt::Key_Q) QVERIFY(!b.ventana.isVisible());
}

// In the address field the window's commands win, except the field's own
// clipboard and undo keys.
void PruebaAtajos::direccionSoloCedeLosDeLaVentana_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<QString>("item");
  QTest::addColumn<bool>("ventana");
  QTest::newRow("Ctrl+A abre") << int(Qt::Key_A) << "Abrir1" << true;
  QTest::newRow("Ctrl+E selecciona el texto") << int(Qt::Key_E) << "Seleccionartodo1" << true;
  QTest::newRow("Ctrl+N") << int(Qt::Key_N) << "Nuevo1" << true;
  QTest::newRow("Ctrl+C copia del campo") << int(Qt::Key_C) << "Copiar1" << false;
  QTest::newRow("Ctrl+V pega en el campo") << int(Qt::Key_V) << "Pegar1" << false;
  QTest::newRow("Ctrl+Z deshace en el campo") << int(Qt::Key_Z) << "Deshacer1" << false;
}

void PruebaAtajos::direccionSoloCedeLosDeLaVentana() {
  QFETCH(int, tecla);
  QFETCH(QString, item);
  QFETCH(bool, ventana);
  Banco b;
  QVERIFY(b.Preparar());
  b.ventana.Direc->setFocus();
  QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == b.ventana.Direc; }));
  QAction* accion = b.ventana.findChild<QAction*>(item);
  QSignalSpy disparos(accion, &QAction::triggered);
  QTest::keyClick(b.ventana.Direc, static_cast<Qt::Key>(tecla), Qt::ControlModifier);
  QCOMPARE(disparos.count(), ventana ? 1 : 0);
}

// Chains of boxes and dialogs a student meets, each started from the
// keyboard; afterwards the keyboard is back in the text and every shortcut of
// the window fires (without a window manager nothing else would give the
// focus back).
enum class Inicio { DirecConNombre, Atajo };

void PruebaAtajos::atajosTrasCadenaDeVentanas_data() {
  QTest::addColumn<int>("inicio");
  QTest::addColumn<int>("atajo");
  QTest::addColumn<bool>("modificado");
  QTest::addColumn<QList<int>>("teclas");     // one per window; 0 with a file name
  QTest::addColumn<QStringList>("archivos");  // the names typed into file dialogs, in order
  QTest::addColumn<QStringList>("titulos");
  QTest::addColumn<QString>("foco");  // the control with the keyboard afterwards
  const int Elegir = 0;
  QTest::newRow("error al abrir, aceptar y elegir archivo")
      << int(Inicio::DirecConNombre) << 0 << false << QList<int>{Qt::Key_Return, Elegir}
      << QStringList{"a.asm"} << QStringList{"Error", "Abrir"} << "editor";
  QTest::newRow("error al abrir, aceptar y cancelar")
      << int(Inicio::DirecConNombre) << 0 << false << QList<int>{Qt::Key_Return, Qt::Key_Escape}
      << QStringList{} << QStringList{"Error", "Abrir"} << "Direc";
  QTest::newRow("pregunta, si, guardar como cancelado y elegir archivo")
      << int(Inicio::Atajo) << int(Qt::Key_A) << true << QList<int>{Qt::Key_Return, Qt::Key_Escape, Elegir}
      << QStringList{"a.asm"} << QStringList{"Confirmación", "Guardar como", "Abrir"} << "editor";
  QTest::newRow("pregunta, si, guardar como cancelado y abrir cancelado")
      << int(Inicio::Atajo) << int(Qt::Key_A) << true
      << QList<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Escape} << QStringList{}
      << QStringList{"Confirmación", "Guardar como", "Abrir"} << "editor";
  QTest::newRow("sin TM683, aceptar y elegir programa cancelado")
      << int(Inicio::Atajo) << int(Qt::Key_B) << false << QList<int>{Qt::Key_Return, Qt::Key_Escape}
      << QStringList{} << QStringList{"Información", "Abrir"} << "editor";
  QTest::newRow("sin TM683, elegir otro programa y su aviso")
      << int(Inicio::Atajo) << int(Qt::Key_B) << false << QList<int>{Qt::Key_Return, Elegir, Qt::Key_Return}
      << QStringList{"a.asm"} << QStringList{"Información", "Abrir", "Información"} << "editor";
  QTest::newRow("guardar como cancelado") << int(Inicio::Atajo) << int(Qt::Key_M) << true
                                          << QList<int>{Qt::Key_Escape} << QStringList{}
                                          << QStringList{"Guardar como"} << "editor";
  QTest::newRow("encabezado sin datos, aviso y cancelar")
      << int(Inicio::Atajo) << int(Qt::Key_I) << false << QList<int>{Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape}
      << QStringList{} << QStringList{"Encabezado", "Error", "Encabezado"} << "editor";
}

void PruebaAtajos::atajosTrasCadenaDeVentanas() { CadenaDeVentanas(false); }

// The same chains with every key typed as a user types it, through the X
// server: a box that closes and leaves the server's keyboard on another
// window than the one Qt's focus points at (the header dialog under its
// error box, the main window under a file dialog) gets no key at all.
void PruebaAtajos::teclasPorElServidorTrasCadenaDeVentanas() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    QSKIP("solo en X11: las teclas pasan por el servidor");
#if !defined(ZORVEN_PRUEBA_XCB) || !defined(ZORVEN_PRUEBA_XTEST)
  QSKIP("compilada sin xcb-xtest: no puede teclear a través del servidor");
#endif
  CadenaDeVentanas(true);
}

void PruebaAtajos::CadenaDeVentanas(bool porElServidor) {
  QFETCH(int, inicio);
  QFETCH(int, atajo);
  QFETCH(bool, modificado);
  QFETCH(QList<int>, teclas);
  QFETCH(QStringList, archivos);
  QFETCH(QStringList, titulos);
  QFETCH(QString, foco);
  QTemporaryDir carpeta;
  QVERIFY(carpeta.isValid());
  const QString anterior = QDir::currentPath();
  QDir::setCurrent(carpeta.path());
  QFile a(carpeta.filePath(QStringLiteral("a.asm")));
  QVERIFY(a.open(QIODevice::WriteOnly));
  a.write("ETQ NOP\r\n");
  a.close();

  TM683::ReiniciarEstado();
  // A host where the tool chain is nowhere to be found.
  pruebas::SistemaFalso sistema;
  sistema.programa = "/opt/zorven/zorven";
  DialogosQt dialogos;
  TFrmZORVEN ventana(dialogos, sistema);
  dialogos.PonerPadre(&ventana);
  ventana.editor->PonerTexto("uno\r\ndos");
  ventana.SetModificado(modificado);
  ventana.show();
  ventana.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&ventana));
  ventana.editor->setFocus();
  QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == ventana.editor; }));

  std::deque<Gesto> gestos;
  int siguienteArchivo = 0;
  for (int t : teclas) {
    if (t == 0)
      gestos.push_back({Qt::Key_Return, archivos.at(siguienteArchivo++)});
    else
      gestos.push_back({static_cast<Qt::Key>(t), {}});
  }
  Guion guion(gestos, porElServidor);
  QWindow* teclado = VentanaDelTeclado();
  QVERIFY(teclado == ventana.windowHandle());
  const auto teclear = [&](Qt::Key tecla, Qt::KeyboardModifiers mod) {
    if (porElServidor)
      QVERIFY(TeclaPorElServidor(tecla, mod));
    else
      QTest::keyClick(VentanaDelTeclado(), tecla, mod);
  };
  if (inicio == int(Inicio::DirecConNombre)) {
    ventana.Direc->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == ventana.Direc; }));
    ventana.Direc->setText(QStringLiteral("no-existe.asm"));
    teclear(Qt::Key_Return, Qt::NoModifier);
  } else {
    teclear(static_cast<Qt::Key>(atajo), Qt::ControlModifier);
  }
  // Keys through the server arrive later, from the event loop.
  if (porElServidor)
    QVERIFY2(QTest::qWaitFor([&] { return guion.Terminado() && !QApplication::activeModalWidget(); }, 15000),
             qPrintable(QStringLiteral("se quedó en: %1").arg(guion.titulos.join(QStringLiteral(", ")))));
  QVERIFY2(guion.fallos.isEmpty(), qPrintable(guion.fallos.join(QStringLiteral("; "))));
  QVERIFY(guion.Terminado());
  QCOMPARE(guion.titulos, titulos);
  QVERIFY(!QApplication::activeModalWidget());

  // The keyboard is back in the window, in the control that had it (the
  // text, after a file was loaded).
  QWidget* const esperado = ventana.findChild<QWidget*>(foco);
  QVERIFY(esperado);
  QVERIFY(QTest::qWaitFor([&] {
    return VentanaDelTeclado() == ventana.windowHandle() && QApplication::activeWindow() == &ventana &&
           QApplication::focusWidget() == esperado;
  }));
  // Every shortcut fires its item (the commands themselves are cut off: only
  // that the key reaches the item counts here).
  for (const auto& [tecla, nombre] : kAtajos) {
    // The address field keeps its own clipboard and undo keys.
    if (esperado == ventana.Direc &&
        (tecla == Qt::Key_X || tecla == Qt::Key_C || tecla == Qt::Key_V || tecla == Qt::Key_Z))
      continue;
    QAction* accion = ventana.findChild<QAction*>(nombre);
    QVERIFY(accion);
    QObject::disconnect(accion, &QAction::triggered, &ventana, nullptr);
    QSignalSpy disparos(accion, &QAction::triggered);
    teclear(tecla, Qt::ControlModifier);
    if (porElServidor) (void)QTest::qWaitFor([&] { return disparos.count() > 0; }, 2000);
    QVERIFY2(disparos.count() == 1, nombre);
  }
  QDir::setCurrent(anterior);
}

// The search menu's shortcuts (function keys among them) win over the text
// control as well, and the control does nothing with them.
void PruebaAtajos::atajoDeBusqueda_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("caja");  // the search box's title afterwards, if shown
  QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << "BuscarTexto1" << "Buscar";
  QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "Buscarsiguiente1" << "";
  QTest::newRow("Mayus+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << "Buscaranterior1" << "";
  QTest::newRow("Ctrl+H") << int(Qt::Key_H) << int(Qt::ControlModifier) << "Reemplazar1" << "Reemplazar";
  QTest::newRow("Ctrl+J") << int(Qt::Key_J) << int(Qt::ControlModifier) << "Iralalinea1" << "";
  QTest::newRow("F8") << int(Qt::Key_F8) << int(Qt::NoModifier) << "Siguienteproblema1" << "";
  QTest::newRow("Mayus+F8") << int(Qt::Key_F8) << int(Qt::ShiftModifier) << "Problemaanterior1" << "";
}

void PruebaAtajos::atajoDeBusqueda() {
  QFETCH(int, tecla);
  QFETCH(int, modificadores);
  QFETCH(QString, item);
  QFETCH(QString, caja);
  Banco b;
  QVERIFY(b.Preparar());
  QAction* accion = b.ventana.findChild<QAction*>(item);
  QVERIFY(accion);
  const QKeySequence atajo(QKeyCombination(Qt::KeyboardModifiers(modificadores), static_cast<Qt::Key>(tecla)));
  QCOMPARE(accion->shortcut(), atajo);
  QVERIFY(b.ventana.Atajos().contains(atajo));
  // F3 and Mayús+F3 need something to look for: "NOP", on the second line.
  if (caja.isEmpty() && item != "Iralalinea1") {
    b.ventana.BuscarTexto1->trigger();
    b.ventana.FBuscar->textoBuscar->setText(QStringLiteral("nop"));
    b.ventana.FBuscar->close();
    b.ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&b.ventana));
    b.ventana.editor->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == b.ventana.editor; }));
  }
  QString pregunta;
  if (item == "Iralalinea1")
    pruebas::AlAbrirseModal([&](QWidget* modal) {
      pregunta = modal->windowTitle();
      modal->close();
    });
  QSignalSpy disparos(accion, &QAction::triggered);
  int otrosDisparos = 0;
  for (const char* otro : {"BuscarTexto1", "Buscarsiguiente1", "Buscaranterior1", "Reemplazar1", "Iralalinea1",
                           "Siguienteproblema1", "Problemaanterior1"})
    if (QString(otro) != item)
      connect(b.ventana.findChild<QAction*>(otro), &QAction::triggered, [&] { ++otrosDisparos; });

  QTest::keyClick(b.ventana.editor, static_cast<Qt::Key>(tecla), Qt::KeyboardModifiers(modificadores));
  QCOMPARE(disparos.count(), 1);
  QCOMPARE(otrosDisparos, 0);
  // The text is as it was: the control did not take the key as well.
  QCOMPARE(b.ventana.editor->TextoAnsi(), std::string("* cabecera\r\nETQ NOP"));
  QVERIFY(!b.ventana.GetModificado());
  if (!caja.isEmpty()) {
    QVERIFY(b.ventana.FBuscar && b.ventana.FBuscar->isVisible());
    QCOMPARE(b.ventana.FBuscar->windowTitle(), caja);
  }
  if (item == "Buscarsiguiente1" || item == "Buscaranterior1")
    QCOMPARE(b.ventana.editor->textCursor().selectedText(), QStringLiteral("NOP"));
  if (item == "Iralalinea1") QCOMPARE(pregunta, QString::fromUtf8("Ir a la línea"));
}

// With the keyboard in the search box's field, every shortcut of the menu
// bar runs its item (Ctrl+G saves from the box), and every menu's Alt+letter
// opens it; only the field's own clipboard and undo keys stay with the field.
// The shortcuts are read from the menu bar, so a new item is pressed too.
void PruebaAtajos::atajosDeLaBarraDesdeLaCaja() {
  Banco b;
  QVERIFY(b.Preparar());
  b.ventana.BuscarTexto1->trigger();
  TFBuscar& caja = *b.ventana.FBuscar;
  QVERIFY(QTest::qWaitForWindowActive(&caja));
  struct Atajo {
    QKeyCombination tecla;
    QAction* accion = nullptr;
    QMenu* menu = nullptr;
  };
  QList<Atajo> atajos;
  QHash<QAction*, int> disparos;
  for (QAction* m : b.ventana.menuArch->actions()) {
    const QKeySequence mnemonico = QKeySequence::mnemonic(m->text());
    QVERIFY2(!mnemonico.isEmpty(), qPrintable(m->text()));
    atajos.push_back({mnemonico[0], nullptr, m->menu()});
    for (QAction* a : m->menu()->actions()) {
      if (a->shortcut().isEmpty()) continue;
      atajos.push_back({a->shortcut()[0], a, nullptr});
      // Only that the key reaches the item counts: the commands are cut off.
      QObject::disconnect(a, &QAction::triggered, &b.ventana, nullptr);
      connect(a, &QAction::triggered, [&disparos, a] { ++disparos[a]; });
    }
  }
  // At least the nineteen Ctrl+letter items, F3, F8 with and without Mayús,
  // and the seven menus.
  QVERIFY(atajos.size() >= 19 + 4 + 7);
  const QList<QKeyCombination> propias = {Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_V,
                                          Qt::CTRL | Qt::Key_Z};
  for (const Atajo& a : atajos) {
    const QString nombre = QKeySequence(a.tecla).toString();
    caja.activateWindow();
    caja.textoBuscar->setFocus();
    QVERIFY2(QTest::qWaitFor([&] {
               return VentanaDelTeclado() == caja.windowHandle() &&
                      QApplication::focusWidget() == static_cast<QWidget*>(caja.listaBuscar);
             }),
             qPrintable(nombre));
    caja.textoBuscar->setText(QStringLiteral("D0"));
    caja.textoBuscar->selectAll();
    if (a.tecla == (Qt::CTRL | Qt::Key_Z)) {
      caja.textoBuscar->clear();
      QTest::keyClicks(caja.textoBuscar, QStringLiteral("ab"));
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("PEGADO"));
    disparos.clear();
    QVERIFY2(Pulsar(a.tecla), qPrintable(nombre));
    if (a.menu) {
      QVERIFY2(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == a.menu; }), qPrintable(nombre));
      a.menu->close();
      QVERIFY(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }));
      continue;
    }
    if (propias.contains(a.tecla)) {
      // The field's own: done in the field, the item stays silent.
      QClipboard* portapapeles = QGuiApplication::clipboard();
      bool hecho = false;
      if (a.tecla == (Qt::CTRL | Qt::Key_C))
        hecho = QTest::qWaitFor([&] { return portapapeles->text() == QLatin1String("D0"); });
      if (a.tecla == (Qt::CTRL | Qt::Key_X))
        hecho = QTest::qWaitFor(
            [&] { return portapapeles->text() == QLatin1String("D0") && caja.textoBuscar->text().isEmpty(); });
      if (a.tecla == (Qt::CTRL | Qt::Key_V))
        hecho = QTest::qWaitFor([&] { return caja.textoBuscar->text() == QLatin1String("PEGADO"); });
      if (a.tecla == (Qt::CTRL | Qt::Key_Z))
        hecho = QTest::qWaitFor([&] { return caja.textoBuscar->text() != QLatin1String("ab"); });
      QVERIFY2(hecho, qPrintable(nombre));
      QVERIFY2(disparos.isEmpty(), qPrintable(nombre));
      continue;
    }
    QVERIFY2(QTest::qWaitFor([&] { return disparos.value(a.accion) == 1; }), qPrintable(nombre));
    // That item and no other.
    QCoreApplication::processEvents();
    QVERIFY2(disparos.size() == 1, qPrintable(nombre));
  }
  // Nothing reached the text.
  QCOMPARE(b.ventana.editor->TextoAnsi(), std::string("* cabecera\r\nETQ NOP"));
  QVERIFY(!b.ventana.GetModificado());
}

QTEST_MAIN(PruebaAtajos)
#include "test_atajos.moc"
