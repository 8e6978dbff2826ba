// The editor window with the real Wine: a fresh prefix with the fake TM683
// programs in its C:\TM683\, a short program typed into the window and saved
// with Save as in a folder with blanks and an accent, then Assemble, Link and
// Simulate given through the window's own menu items and tool buttons, the way
// a student does. Skips itself where Wine or the fake programs are missing.

#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"

#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>
#include <NombresArchivo.h>
#include <PrefijoWine.h>
#include <SistemaWine.h>
#include <TM683.h>
#include <Texto.h>

#include <QAction>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#ifndef ZORVEN_HERRAMIENTAS_FALSAS
#define ZORVEN_HERRAMIENTAS_FALSAS ""
#endif

namespace fs = std::filesystem;

namespace {

// Generous: the first program Wine starts in a new prefix can take a while.
constexpr int kEsperaMs = 180000;

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

QStringList Mensajes(const pruebas::DialogosGuionizados& dialogos) {
  QStringList r;
  for (const std::string& m : dialogos.Mensajes()) r << Utf8(m);
  return r;
}

}  // namespace

class PruebaVentanaWine : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();
  void porElInterprete();
  void porElArchivoDeOrdenes();

 private:
  // Types a short program into the empty window and saves it through Save as
  // (the menu item, or the save button of an untitled document), the dialog
  // answering `fuente`.
  void EscribirYGuardar(TFrmZORVEN& ventana, pruebas::DialogosGuionizados& dialogos, const std::string& fuente,
                        bool porBoton);
  std::string Registro() const { return prefijo->LeerRegistro(); }

  pruebas::CarpetaTemporal tmp;
  // After the folder, so that its Wine server has ended before the folder
  // is removed.
  std::optional<pruebas::PrefijoWine> prefijo;
  std::optional<TM683::SistemaWine> sistema;
  std::string carpeta, programa;
};

void PruebaVentanaWine::initTestCase() {
  const std::string falta = pruebas::FaltaParaWine(ZORVEN_HERRAMIENTAS_FALSAS);
  if (!falta.empty()) QSKIP(falta.c_str());
  prefijo.emplace(tmp / "prefijo", ZORVEN_HERRAMIENTAS_FALSAS);
  const std::string fallo = prefijo->Levantar();
  QVERIFY2(fallo.empty(), fallo.c_str());

  TM683::ConfiguracionWine c;
  c.prefijo = prefijo->Ruta();
  // The editor's own folder has blanks too: the batch file lies there.
  fs::create_directories(tmp / "Editor ZORVEN");
  programa = tmp / "Editor ZORVEN/zorven";
  std::ofstream(programa) << "";
  c.programa = programa;
  sistema.emplace(c);
  carpeta = tmp / "Mis pr\xC3\xA1" "cticas";
}

void PruebaVentanaWine::init() {
  TM683::ReiniciarEstado();
  ::unsetenv("IDIOMA");
  fs::remove_all(carpeta);
  fs::create_directories(carpeta);
  fs::remove(prefijo->Registro());
}

void PruebaVentanaWine::cleanupTestCase() {
  sistema.reset();
  prefijo.reset();
}

void PruebaVentanaWine::EscribirYGuardar(TFrmZORVEN& ventana, pruebas::DialogosGuionizados& dialogos,
                                         const std::string& fuente, bool porBoton) {
  ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ventana));
  ventana.editor->setFocus();
  QTest::keyClicks(ventana.editor, QStringLiteral("INICIO MOVE.B #1,D0"));
  QTest::keyClick(ventana.editor, Qt::Key_Return);
  QTest::keyClicks(ventana.editor, QStringLiteral(" END"));
  QVERIFY(ventana.GetModificado());

  dialogos.archivos.push_back(Texto::Utf8AWide(fuente));
  if (porBoton)
    ventana.botonGuardarA->click();
  else
    ventana.Guardarcomo1->trigger();
  QCOMPARE(dialogos.sucesos.size(), size_t(1));
  QVERIFY(dialogos.sucesos[0].clase == pruebas::DialogosGuionizados::Suceso::Clase::Guardar);
  QCOMPARE(Mensajes(dialogos), QStringList());
  QVERIFY(!ventana.GetModificado());
  QCOMPARE(Utf8(Texto::WideAUtf8(ventana.GetNombreArchivo())), Utf8(fuente));
  const std::string guardado = pruebas::LeerArchivo(fuente);
  QCOMPARE(guardado, ventana.editor->TextoAnsi());
  QVERIFY2(guardado.find("MOVE.B") != std::string::npos, guardado.c_str());
}

void PruebaVentanaWine::porElInterprete() {
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana(dialogos, *sistema);
  const std::string fuente = carpeta + "/Primera pr\xC3\xA1" "ctica.asm";
  EscribirYGuardar(ventana, dialogos, fuente, false);
  if (QTest::currentTestFailed()) return;
  const std::string cortaFuente = prefijo->CortaSegunWine(fuente);
  QVERIFY2(cortaFuente != "?" && cortaFuente.find(' ') == std::string::npos, cortaFuente.c_str());

  ventana.Ensamblar1->trigger();
  QCOMPARE(TM683::RutaTM683, std::string("C:\\TM683\\"));
  QCOMPARE(TM683::RutaCmd, std::string("C:\\windows\\system32\\cmd.exe"));
  const std::string obj = carpeta + "/Primera pr\xC3\xA1" "ctica.OBJ";
  QTRY_VERIFY2_WITH_TIMEOUT(fs::exists(obj), Registro().c_str(), kEsperaMs);
  QVERIFY2(prefijo->Registrado("ENS68K|" + cortaFuente + ",,PD|1"), Registro().c_str());

  ventana.Linkar1->trigger();
  QTRY_VERIFY2_WITH_TIMEOUT(prefijo->Registrado("LNK68K||1"), Registro().c_str(), kEsperaMs);

  // The fake linker writes no S-records: the fixture puts them there.
  const std::string s28 = carpeta + "/Primera pr\xC3\xA1" "ctica.s28";
  std::ofstream(s28) << "S0030000FC\r\n";
  ventana.Simular1->trigger();
  const std::string cortaS28 = prefijo->CortaSegunWine(s28);
  QTRY_VERIFY2_WITH_TIMEOUT(prefijo->Registrado("SIM68K|" + cortaS28 + "|1"), Registro().c_str(), kEsperaMs);

  // Only the save dialog was shown, and the commands left the document alone.
  QCOMPARE(Mensajes(dialogos), QStringList());
  QCOMPARE(dialogos.sucesos.size(), size_t(1));
  QVERIFY(dialogos.inesperados.empty());
  QVERIFY(!ventana.GetModificado());
  QCOMPARE(Utf8(Texto::WideAUtf8(ventana.GetNombreArchivo())), Utf8(fuente));
}

void PruebaVentanaWine::porElArchivoDeOrdenes() {
  pruebas::SinInterprete sinCmd(*sistema);
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana(dialogos, sinCmd);
  const std::string fuente = carpeta + "/Segunda pr\xC3\xA1" "ctica.asm";
  EscribirYGuardar(ventana, dialogos, fuente, true);
  if (QTest::currentTestFailed()) return;
  const std::string cortaFuente = prefijo->CortaSegunWine(fuente);

  // Each button returns only when its batch file has ended, so what the tool
  // leaves is there at once.
  ventana.botonEnsamblar->click();
  QVERIFY(TM683::RutaCmd.empty());
  QVERIFY2(fs::exists(carpeta + "/Segunda pr\xC3\xA1" "ctica.OBJ"), Registro().c_str());
  QVERIFY2(prefijo->Registrado("ENS68K|" + cortaFuente + ",,PD|1"), Registro().c_str());
  QCOMPARE(Utf8(sinCmd.batEjecutado), Utf8(TM683::CambiarExtension(prefijo->CortaSegunWine(programa), ".bat")));
  QVERIFY(std::getenv("IDIOMA") == nullptr);

  ventana.botonLinkar->click();
  QVERIFY2(prefijo->Registrado("LNK68K||1"), Registro().c_str());

  const std::string s28 = carpeta + "/Segunda pr\xC3\xA1" "ctica.s28";
  std::ofstream(s28) << "S0030000FC\r\n";
  ventana.botonSimulador->click();
  QVERIFY2(prefijo->Registrado("SIM68K|" + prefijo->CortaSegunWine(s28) + "|1"), Registro().c_str());

  std::vector<std::string> quedan;
  for (const auto& e : fs::directory_iterator(tmp / "Editor ZORVEN")) quedan.push_back(e.path().filename());
  QCOMPARE(quedan, std::vector<std::string>{"zorven"});
  QCOMPARE(Mensajes(dialogos), QStringList());
  QCOMPARE(dialogos.sucesos.size(), size_t(1));
  QVERIFY(dialogos.inesperados.empty());
  QVERIFY(!ventana.GetModificado());
}

QTEST_MAIN(PruebaVentanaWine)
#include "test_ventana_wine.moc"
