// The title the window system shows for each of the program's windows and
// boxes (the _NET_WM_NAME property, read back from the X server): exactly
// the window's caption, with nothing added after it. Runs on X11 only.

#include "Aplicacion.h"
#include "TFinicio.h"

#include <Cabecera.h>
#include <DialogosGuionizados.h>
#include <DialogosQt.h>
#include <TFCabecera.h>
#include <TFrmZORVEN.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Asks the server for the number of a name and waits for the answer. The 0 means the atom is
// created if it does not exist yet, so XCB_ATOM_NONE comes back only when the request itself
// fails. The reply is allocated by xcb with malloc, hence std::free as the deleter.
xcb_atom_t Atomo(xcb_connection_t* c, const char* nombre) {
  const xcb_intern_atom_cookie_t galleta = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nombre)), nombre);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(xcb_intern_atom_reply(c, galleta, nullptr),
                                                                   &std::free);
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's _NET_WM_NAME as the window manager and the task bar read it.
QString NombreEnElServidor(QWidget& w) {
  // Null when Qt runs on another platform. The bracketed texts returned here and below match no
  // expected title, so the row fails with a readable reason instead of crashing.
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return QStringLiteral("<sin X11>");
  xcb_connection_t* c = x11->connection();
  // winId() creates the native window if there is none yet, so a box that was never shown still
  // has a title on the server.
  const auto ventana = static_cast<xcb_window_t>(w.winId());
  // Sent on Qt's own connection, so the server handles it after the requests Qt has already made
  // there, the one setting the title included. The length counts 32-bit units: 1024 allows titles
  // of up to 4096 bytes.
  const xcb_get_property_cookie_t galleta =
      xcb_get_property(c, 0, ventana, Atomo(c, "_NET_WM_NAME"), Atomo(c, "UTF8_STRING"), 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(xcb_get_property_reply(c, galleta, nullptr),
                                                                    &std::free);
  if (!r) return QStringLiteral("<sin respuesta>");
  // The value has no terminating zero, so its length must be passed. A property that is absent or
  // of another type has length 0 and gives an empty string, which fails the comparison.
  return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                           xcb_get_property_value_length(r.get()));
}

// The least the header dialog needs to be built: a document whose line zero is empty and which
// discards what is inserted.
class DocumentoVacio : public Cabecera::DocumentoEditor {
 public:
  std::string LineaCero() const override { return {}; }
  void InsertarAlPrincipio(const std::vector<std::string>&) override {}
};

using Fabrica = std::function<std::unique_ptr<QWidget>(pruebas::DialogosGuionizados&)>;

// The box is prepared as the program does it but never executed, so no row waits for an answer.
std::unique_ptr<QWidget> Caja(Dialogos::Tipo tipo) {
  auto caja = std::make_unique<QMessageBox>();
  DialogosQt::Preparar(*caja, tipo, QStringLiteral("texto"));
  return caja;
}

std::unique_ptr<QWidget> DialogoArchivo(bool guardar) {
  auto dialogo = std::make_unique<QFileDialog>();
  Dialogos::DialogoArchivo datos;
  datos.filtro = u"ensamblador ( .asm )|*.asm|todos los archivos|*.*";
  DialogosQt::Preparar(*dialogo, datos, guardar);
  return dialogo;
}

}  // namespace

// Lets a factory be stored as a column of the test table. It stands outside the unnamed namespace
// because the macro specialises a template of Qt's.
Q_DECLARE_METATYPE(Fabrica)

class PruebaTitulos : public QObject {
  Q_OBJECT

 private slots:
  // If this comparison fails, Qt Test skips the rows altogether. Identificar comes here because
  // the names must be set before the first window is created.
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Aplicacion::Identificar();
  }

  // The rows hold factories, not windows, so each window is created only when its own row runs and
  // is gone before the next.
  void tituloEnElServidor_data() {
    QTest::addColumn<Fabrica>("fabrica");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("ventana del editor") << Fabrica([](pruebas::DialogosGuionizados& d) -> std::unique_ptr<QWidget> {
      return std::make_unique<TFrmZORVEN>(d);
    }) << "ZORVEN";
    QTest::newRow("presentacion y acerca de") << Fabrica([](pruebas::DialogosGuionizados&) -> std::unique_ptr<QWidget> {
      // Ten minutes, so the timer does not run out during the row and the factory returning null
      // is not called upon.
      return std::make_unique<TFinicio>([](TFinicio&) { return nullptr; }, 600000);
    }) << "Acerca de...";
    QTest::newRow("caja de error") << Fabrica([](pruebas::DialogosGuionizados&) {
      return Caja(Dialogos::Tipo::Error);
    }) << "Error";
    QTest::newRow("caja de aviso") << Fabrica([](pruebas::DialogosGuionizados&) {
      return Caja(Dialogos::Tipo::Aviso);
    }) << "Advertencia";
    QTest::newRow("caja de informacion") << Fabrica([](pruebas::DialogosGuionizados&) {
      return Caja(Dialogos::Tipo::Informacion);
    }) << QString::fromUtf8("Información");
    QTest::newRow("caja simple") << Fabrica([](pruebas::DialogosGuionizados&) {
      return Caja(Dialogos::Tipo::Simple);
    }) << "ZORVEN";
    QTest::newRow("pregunta de guardar") << Fabrica([](pruebas::DialogosGuionizados&) -> std::unique_ptr<QWidget> {
      auto caja = std::make_unique<QMessageBox>();
      DialogosQt::PrepararPregunta(*caja, QString::fromUtf8("¿Quiere guardar los cambios?"));
      return caja;
    }) << QString::fromUtf8("Confirmación");
    QTest::newRow("dialogo abrir") << Fabrica([](pruebas::DialogosGuionizados&) {
      return DialogoArchivo(false);
    }) << "Abrir";
    QTest::newRow("dialogo guardar como") << Fabrica([](pruebas::DialogosGuionizados&) {
      return DialogoArchivo(true);
    }) << "Guardar como";
    QTest::newRow("dialogo del encabezado") << Fabrica([](pruebas::DialogosGuionizados& d) -> std::unique_ptr<QWidget> {
      // Static, because the dialog is still in use after this function has returned.
      static DocumentoVacio documento;
      static const Cabecera::Entorno entorno;
      auto dialogo = std::make_unique<TFCabecera>(documento, d, entorno);
      // It releases itself when it closes; here the test owns it.
      dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
      return dialogo;
    }) << "Encabezado";
  }
  void tituloEnElServidor() {
    QFETCH(Fabrica, fabrica);
    QFETCH(QString, esperado);
    // Declared before the window, and so destroyed after it: the editor and the header dialog are
    // built with a reference to this object.
    pruebas::DialogosGuionizados dialogos;
    std::unique_ptr<QWidget> ventana = fabrica(dialogos);
    QCOMPARE(NombreEnElServidor(*ventana), esperado);
  }
};

// Creates the QApplication before the test object runs, so initTestCase can already ask which
// platform was loaded.
QTEST_MAIN(PruebaTitulos)
#include "test_titulos.moc"
