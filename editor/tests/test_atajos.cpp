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
#endif
#ifdef ZORVEN_PRUEBA_XTEST
#include <xcb/xtest.h>
#endif

#include <deque>
#include <functional>

class PruebaAtajos : public QObject {
  Q_OBJECT

 private slots:
  void atajo_data();
  void atajo();
  void direccionSoloCedeLosDeLaVentana_data();
  void direccionSoloCedeLosDeLaVentana();
  void atajosTrasCadenaDeVentanas_data();
  void atajosTrasCadenaDeVentanas();
  void atajoDeBusqueda_data();
  void atajoDeBusqueda();
  void atajosDeLaBarraDesdeLaCaja();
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
  explicit Guion(std::deque<Gesto> gestos) : gestos_(std::move(gestos)) {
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
    QTimer::singleShot(0, modal, [modal, g] {
      if (!g.archivo.isEmpty()) {
        auto* campo = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (campo) campo->setText(g.archivo);
        QTest::keyClick(campo ? static_cast<QWidget*>(campo) : modal, Qt::Key_Return);
      } else {
        QTest::keyClick(modal, g.tecla);
      }
    });
  }
  std::deque<Gesto> gestos_;
  QPointer<QWidget> ultimo_;
  QTimer reloj_;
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

#ifdef ZORVEN_PRUEBA_XTEST
xcb_connection_t* ConexionX() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11) return nullptr;
  return x11->connection();
}

// The key code the server gives `simbolo` (an X keysym), or 0.
xcb_keycode_t CodigoDeTecla(xcb_connection_t* c, xcb_keysym_t simbolo) {
  const xcb_setup_t* s = xcb_get_setup(c);
  const int n = s->max_keycode - s->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* r =
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, s->min_keycode, static_cast<uint8_t>(n)), nullptr);
  if (!r) return 0;
  const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(r);
  xcb_keycode_t codigo = 0;
  for (int k = 0; k < n && codigo == 0; ++k)
    for (int j = 0; j < r->keysyms_per_keycode; ++j)
      if (simbolos[k * r->keysyms_per_keycode + j] == simbolo) {
        codigo = static_cast<xcb_keycode_t>(s->min_keycode + k);
        break;
      }
  free(r);
  return codigo;
}

// The X keysym of the keys these tests press.
xcb_keysym_t SimboloX(Qt::Key k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<xcb_keysym_t>('a' + (k - Qt::Key_A));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F35) return 0xffbe + static_cast<xcb_keysym_t>(k - Qt::Key_F1);
  if (k == Qt::Key_Escape) return 0xff1b;
  return 0;
}
#endif

// Presses `tecla` as the keyboard would. On X11 the server itself is asked
// (XTest) to press the keys, so they reach the window that holds its input
// focus, through the same path as a student's keys; elsewhere the keys go to
// the window Qt takes to have the keyboard.
bool Pulsar(QKeyCombination tecla) {
#ifdef ZORVEN_PRUEBA_XTEST
  if (xcb_connection_t* c = ConexionX()) {
    std::vector<xcb_keycode_t> codigos;
    const std::pair<Qt::KeyboardModifier, xcb_keysym_t> modificadores[] = {
        {Qt::ControlModifier, 0xffe3}, {Qt::ShiftModifier, 0xffe1}, {Qt::AltModifier, 0xffe9}};
    for (const auto& [m, simbolo] : modificadores)
      if (tecla.keyboardModifiers() & m) codigos.push_back(CodigoDeTecla(c, simbolo));
    codigos.push_back(CodigoDeTecla(c, SimboloX(tecla.key())));
    if (std::find(codigos.begin(), codigos.end(), 0) != codigos.end()) return false;
    for (xcb_keycode_t k : codigos) xcb_test_fake_input(c, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto it = codigos.rbegin(); it != codigos.rend(); ++it)
      xcb_test_fake_input(c, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    return true;
  }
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

void PruebaAtajos::atajosTrasCadenaDeVentanas() {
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
  Guion guion(gestos);
  QWindow* teclado = VentanaDelTeclado();
  QVERIFY(teclado == ventana.windowHandle());
  if (inicio == int(Inicio::DirecConNombre)) {
    ventana.Direc->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == ventana.Direc; }));
    ventana.Direc->setText(QStringLiteral("no-existe.asm"));
    QTest::keyClick(teclado, Qt::Key_Return);
  } else {
    QTest::keyClick(teclado, static_cast<Qt::Key>(atajo), Qt::ControlModifier);
  }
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
    QTest::keyClick(VentanaDelTeclado(), tecla, Qt::ControlModifier);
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
  for (const char* otro : {"BuscarTexto1", "Buscarsiguiente1", "Buscaranterior1", "Reemplazar1", "Iralalinea1"})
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
  // The Parts' items, the search menu's own, Ctrl+R, and the seven menus.
  QVERIFY(atajos.size() >= 15 + 6 + 7);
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
      const QString texto = caja.textoBuscar->text();
      QClipboard* portapapeles = QGuiApplication::clipboard();
      bool hecho = false;
      if (a.tecla == (Qt::CTRL | Qt::Key_C))
        hecho = QTest::qWaitFor([&] { return portapapeles->text() == QLatin1String("D0"); });
      if (a.tecla == (Qt::CTRL | Qt::Key_X))
        hecho = QTest::qWaitFor([&] { return portapapeles->text() == QLatin1String("D0") && texto.isEmpty(); }) ||
                QTest::qWaitFor([&] { return caja.textoBuscar->text().isEmpty(); });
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
