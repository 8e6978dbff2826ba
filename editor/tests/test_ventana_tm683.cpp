// The window's tool chain commands: menu items and buttons hand the document
// state and the window's open dialog to the tool chain bridge, which runs on
// a scripted host.

#include "TFrmZORVEN.h"
#include "texto/ColoreadoTexto.h"
#include "texto/EditorTexto.h"

#include <ComandosTM683.h>
#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>
#include <SistemaFalso.h>
#include <TM683.h>
#include <Texto.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every program started, through the interpreter or a batch file, in order.
std::vector<std::string> Lanzados(const pruebas::SistemaFalso& sistema) {
  std::vector<std::string> r = sistema.ordenes;
  for (const auto& bat : sistema.bats) r.push_back(bat.ruta);
  return r;
}

}  // namespace

class PruebaVentanaTM683 : public QObject {
  Q_OBJECT

 private slots:
  void init() { TM683::ReiniciarEstado(); }
  void comando_data();
  void comando();
  void ponPathTM683();
  void incluidosEnLaCarpetaDeHerramientas_data();
  void incluidosEnLaCarpetaDeHerramientas();
  void esperaLargaDeWine_data();
  void esperaLargaDeWine();
};

void PruebaVentanaTM683::comando_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("boton");
  QTest::addColumn<QString>("nombre");
  QTest::addColumn<bool>("modificado");
  QTest::addColumn<QString>("otroArchivo");
  QTest::addColumn<QString>("lanzado");  // a part of the only line started, or empty
  QTest::addColumn<QStringList>("mensajes");
  const QString fuente = QStringLiteral("C:\\CURSO\\P1.ASM");
  QTest::newRow("ensamblar") << "Ensamblar1" << "botonEnsamblar" << fuente << false << ""
                             << "C:\\CURSO\\P1.ASM,,PD" << QStringList{};
  QTest::newRow("ensamblar modificado") << "Ensamblar1" << "botonEnsamblar" << fuente << true << "" << ""
                                        << QStringList{"aviso|ERROR: ARCHIVO MODIFICADO NO FUE GUARDADO."};
  QTest::newRow("ensamblar sin nombre") << "Ensamblar1" << "botonEnsamblar" << "" << true << "" << ""
                                        << QStringList{"error|ERROR: ARCHIVO NO GUARDADO."};
  QTest::newRow("linkar") << "Linkar1" << "botonLinkar" << fuente << true << "C:\\CURSO\\P1.OBJ" << "LNK68K.EXE"
                          << QStringList{};
  QTest::newRow("linkar sin .OBJ")
      << "Linkar1" << "botonLinkar" << fuente << false << "" << ""
      << QStringList{"error|ERROR: No se ha encontrado .OBJ asociado al archivo que está editando."};
  QTest::newRow("simular") << "Simular1" << "botonSimulador" << fuente << true << "C:\\CURSO\\P1.s28"
                           << "C:\\CURSO\\P1.s28" << QStringList{};
  QTest::newRow("simular sin nombre") << "Simular1" << "botonSimulador" << "" << false << "" << ""
                                      << QStringList{"error|ERROR: ARCHIVO NO GUARDADO."};
}

void PruebaVentanaTM683::comando() {
  QFETCH(QString, item);
  QFETCH(QString, boton);
  QFETCH(QString, nombre);
  QFETCH(bool, modificado);
  QFETCH(QString, otroArchivo);
  QFETCH(QString, lanzado);
  QFETCH(QStringList, mensajes);
  for (const bool porBoton : {false, true}) {
    TM683::ReiniciarEstado();
    pruebas::DialogosGuionizados dialogos;
    pruebas::SistemaFalso sistema;
    for (const char* p : {"C:\\TM683\\ENS68K.EXE", "C:\\TM683\\LNK68K.EXE", "C:\\TM683\\SIM68K.EXE",
                          "C:\\windows\\system32\\cmd.exe", "C:\\CURSO\\P1.ASM"})
      sistema.PonArchivo(p);
    if (!otroArchivo.isEmpty()) sistema.PonArchivo(otroArchivo.toStdString());
    TFrmZORVEN ventana(dialogos, sistema);
    if (!nombre.isEmpty()) ventana.SetNombreArchivo(nombre.toStdU16String());
    ventana.SetModificado(modificado);
    if (porBoton)
      ventana.findChild<QToolButton*>(boton)->click();
    else
      ventana.findChild<QAction*>(item)->trigger();
    QStringList vistos;
    for (const std::string& m : dialogos.Mensajes()) vistos << QString::fromStdString(m);
    QCOMPARE(vistos, mensajes);
    QVERIFY(dialogos.inesperados.empty());
    const std::vector<std::string> lanzados = Lanzados(sistema);
    if (lanzado.isEmpty()) {
      QVERIFY(lanzados.empty());
    } else {
      QCOMPARE(lanzados.size(), size_t(1));
      QVERIFY2(QString::fromStdString(lanzados[0]).contains(lanzado), lanzados[0].c_str());
    }
    // The commands never touch the document.
    QCOMPARE(ventana.GetModificado(), modificado);
    QVERIFY(ventana.GetNombreArchivo() == nombre.toStdU16String());
  }
}

void PruebaVentanaTM683::ponPathTM683() {
  pruebas::DialogosGuionizados dialogos;
  pruebas::SistemaFalso sistema;
  TFrmZORVEN ventana(dialogos, sistema);
  const std::u16string filtro = ventana.abrir.filtro;
  dialogos.archivos = {std::nullopt};
  ventana.PonTM6831->trigger();
  QCOMPARE(dialogos.sucesos.size(), size_t(2));
  QVERIFY(dialogos.sucesos[0].clase == pruebas::DialogosGuionizados::Suceso::Clase::Abrir);
  QCOMPARE(dialogos.Mensajes(),
           std::vector<std::string>{"error|ERROR. Ensamblador no válido (nombre válido: ENS68K.EXE)"});
  // The window's open dialog was borrowed and its filter put back.
  QVERIFY(ventana.abrir.filtro == filtro);
}

void PruebaVentanaTM683::incluidosEnLaCarpetaDeHerramientas_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<bool>("alcanzada");  // the host reaches the tool chain folder
  QTest::newRow("ensamblar") << "Ensamblar1" << true;
  QTest::newRow("linkar") << "Linkar1" << true;
  QTest::newRow("simular") << "Simular1" << true;
  QTest::newRow("carpeta que el anfitrión no alcanza") << "Ensamblar1" << false;
}

// An INCLUDE that is not beside the document is looked for in the tool chain
// folder once a command has found it, read where the host keeps it: its
// macro is known, and an operation it does not define is marked again.
void PruebaVentanaTM683::incluidosEnLaCarpetaDeHerramientas() {
  QFETCH(QString, item);
  QFETCH(bool, alcanzada);
  pruebas::CarpetaTemporal documento, herramientas;
  pruebas::EscribirArchivo(herramientas / "macros.inc", "MIMACRO\tMACRO\r\n\tNOP\r\n\tENDM\r\n");
  pruebas::DialogosGuionizados dialogos;
  pruebas::SistemaFalso sistema;
  for (const char* p : {"C:\\TM683\\ENS68K.EXE", "C:\\TM683\\LNK68K.EXE", "C:\\TM683\\SIM68K.EXE"})
    sistema.PonArchivo(p);
  if (alcanzada) sistema.carpetasDelAnfitrion["C:\\TM683\\"] = herramientas.ruta();
  TFrmZORVEN ventana(dialogos, sistema);
  ventana.editor->PonerTexto("\tINCLUDE\tmacros.inc\r\n\tMIMACRO\r\n\tOTRA\tD0\r\n");
  ventana.SetNombreArchivo(Texto::Utf8AWide(documento / "p.asm"));
  ventana.SetModificado(true);
  ColoreadoTexto* colores = ventana.editor->Coloreado();
  // Not found beside the document: it may define anything.
  QVERIFY(colores->MarcasDeLinea(1).empty());
  QVERIFY(colores->MarcasDeLinea(2).empty());
  ventana.findChild<QAction*>(item)->trigger();
  QCOMPARE(TM683::RutaTM683, std::string("C:\\TM683\\"));
  QVERIFY(colores->MarcasDeLinea(1).empty());
  const auto otra = colores->MarcasDeLinea(2);
  QCOMPARE(otra.size(), size_t{alcanzada ? 1u : 0u});
  if (alcanzada) QCOMPARE(otra[0].columna, 1u);
  QVERIFY(dialogos.inesperados.empty());
}

void PruebaVentanaTM683::esperaLargaDeWine_data() {
  QTest::addColumn<int>("pausaMs");  // between two notices of the host
  QTest::addColumn<bool>("ocupada");  // the busy state is shown
  QTest::newRow("espera larga") << 400 << true;
  QTest::newRow("respuesta corta") << 0 << false;
}

// While the host waits, the window goes on handling its events (a timer
// fires), shows the busy cursor and text once the wait lasts, and is back as
// it was when the wait ends.
void PruebaVentanaTM683::esperaLargaDeWine() {
  QFETCH(int, pausaMs);
  QFETCH(bool, ocupada);
  pruebas::DialogosGuionizados dialogos;
  pruebas::SistemaFalso sistema;
  for (const char* p : {"C:\\TM683\\ENS68K.EXE", "C:\\windows\\system32\\cmd.exe", "C:\\CURSO\\P1.ASM"})
    sistema.PonArchivo(p);
  auto ventana = std::make_unique<TFrmZORVEN>(dialogos, sistema);
  ventana->SetNombreArchivo(u"C:\\CURSO\\P1.ASM");
  QVERIFY(sistema.alEsperar);
  auto* panel = ventana->findChild<QLabel*>(QStringLiteral("StatusBar1Panel1"));
  const QString version = panel->text();
  bool temporizador = false;
  QString textoDurante;
  bool cursorDurante = false;
  sistema.alLanzar = [&] {
    QTimer::singleShot(0, [&] { temporizador = true; });
    sistema.alEsperar(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs));
    sistema.alEsperar(true);
    textoDurante = panel->text();
    cursorDurante = QApplication::overrideCursor() != nullptr &&
                    QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    sistema.alEsperar(false);
  };
  ventana->Ensamblar1->trigger();
  QCOMPARE(Lanzados(sistema).size(), size_t(1));
  QVERIFY(temporizador);
  QCOMPARE(textoDurante, ocupada ? QStringLiteral("Esperando a Wine...") : version);
  QCOMPARE(cursorDurante, ocupada);
  QCOMPARE(panel->text(), version);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  QVERIFY(dialogos.Mensajes().empty());
  // A window that is gone is not called back.
  ventana.reset();
  QVERIFY(!sistema.alEsperar);
}

QTEST_MAIN(PruebaVentanaTM683)
#include "test_ventana_tm683.moc"
