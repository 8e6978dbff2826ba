// The tool chain commands with the real Wine: a fresh prefix in a temporary
// folder, the fake TM683 programs in its C:\TM683\, a source saved in a folder
// with blanks and accents, and Assemble, Link and Simulate as the editor gives
// them. Skips itself where Wine or the fake programs are missing.

#include <Archivos.h>
#include <ComandosTM683.h>
#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>
#include <NombresArchivo.h>
#include <SistemaWine.h>
#include <TM683.h>
#include <Texto.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef ZORVEN_HERRAMIENTAS_FALSAS
#define ZORVEN_HERRAMIENTAS_FALSAS ""
#endif

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

std::string Leer(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool EnPath(const std::string& programa) {
  const char* path = std::getenv("PATH");
  std::stringstream s(path != nullptr ? path : "");
  for (std::string carpeta; std::getline(s, carpeta, ':');)
    if (!carpeta.empty() && ::access((carpeta + "/" + programa).c_str(), X_OK) == 0) return true;
  return false;
}

// Bounds a wait on Wine against a hang; a slow machine only waits longer.
bool EsperarA(const std::function<bool()>& condicion, std::chrono::seconds limite = 60s) {
  const auto hasta = std::chrono::steady_clock::now() + limite;
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > hasta) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// The interpreter paths hidden, as on a Windows without them: the batch way.
class SinInterprete : public TM683::Sistema {
 public:
  explicit SinInterprete(TM683::Sistema& real) : real_(real) {}
  bool ExisteArchivo(const std::string& ruta) override {
    for (const auto cmd : TM683::RutasCmd)
      if (ruta == cmd) return false;
    return real_.ExisteArchivo(ruta);
  }
  std::string RutaCorta(const std::string& ruta) override { return real_.RutaCorta(ruta); }
  std::string RutaPrograma() override { return real_.RutaPrograma(); }
  bool PonerVariableEntorno(const std::string& n, const std::string& v) override {
    return real_.PonerVariableEntorno(n, v);
  }
  bool EjecutarSinEsperar(const std::string& o) override { return real_.EjecutarSinEsperar(o); }
  bool EjecutarBatYEsperar(const std::string& b) override {
    batEjecutado = b;
    return real_.EjecutarBatYEsperar(b);
  }
  bool EscribirArchivo(const std::string& r, const std::string& b) override {
    return real_.EscribirArchivo(r, b);
  }
  bool BorrarArchivo(const std::string& r) override { return real_.BorrarArchivo(r); }
  std::string batEjecutado;

 private:
  TM683::Sistema& real_;
};

class WineRealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string herramientas = ZORVEN_HERRAMIENTAS_FALSAS;
    for (const char* p : {"wine", "wineboot", "wineserver"})
      if (!EnPath(p)) GTEST_SKIP() << p << " no est\xC3\xA1 instalado";
    if (herramientas.empty() || !fs::exists(herramientas + "/ENS68K.EXE"))
      GTEST_SKIP() << "no hay programas de prueba (falta mingw-w64)";

    // No window opens and nothing waits for a key: without a display the
    // consoles are Wine's hidden ones.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("IDIOMA");
    ::setenv("WINEDEBUG", "-all", 1);
    // Keeps wineboot from offering to install Mono and Gecko.
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);

    prefijo = tmp / "prefijo";
    ASSERT_TRUE(Wine({"wineboot", "-i"}, 120s)) << "wineboot";
    ASSERT_TRUE(Wine({"wineserver", "-w"}, 60s)) << "wineserver -w";
    levantado = true;
    fs::create_directories(prefijo + "/drive_c/TM683");
    for (const char* p : {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE"})
      fs::copy_file(herramientas + "/" + p, prefijo + "/drive_c/TM683/" + p);
    registro = prefijo + "/drive_c/TM683/registro.txt";

    carpeta = tmp / "Pr\xC3\xA1" "cticas de ensamblador";
    fs::create_directories(carpeta);
    fuente = carpeta + "/Primera pr\xC3\xA1" "ctica.asm";
    ASSERT_TRUE(Archivos::ReemplazarArchivo(fuente, "INICIO\tMOVE.B\t#1,D0\r\n\tEND").ok());

    TM683::ConfiguracionWine c;
    c.prefijo = prefijo;
    // The editor's own folder has blanks too: the batch file lies there.
    fs::create_directories(tmp / "Editor ZORVEN");
    c.programa = tmp / "Editor ZORVEN/zorven";
    std::ofstream(c.programa) << "";
    sistema.emplace(c);
    TM683::ReiniciarEstado();
    abrir.filtro = u"ensamblador ( .asm )|*.asm|listados (.lst)|*.lst|todos los archivos|*.*";
  }

  void TearDown() override {
    if (levantado) {
      // The consoles the interpreter way left at its prompt end here.
      Wine({"wineserver", "-k"}, 60s);
      Wine({"wineserver", "-w"}, 60s);
    }
    EXPECT_TRUE(dialogos.inesperados.empty());
  }

  bool Wine(std::vector<std::string> argumentos, std::chrono::seconds limite) {
    TM683::Procesos::Orden o{std::move(argumentos), {{"WINEPREFIX", prefijo}}};
    return TM683::ProcesosDelSistema().Leer(o, limite).has_value();
  }

  // What Wine itself calls the file: its Windows form, then its 8.3 form.
  std::string CortaSegunWine(const std::string& rutaLinux) {
    TM683::Procesos::Orden w{{"wine", "winepath", "-w", rutaLinux}, {{"WINEPREFIX", prefijo}}};
    const auto larga = TM683::ProcesosDelSistema().Leer(w, 60s);
    if (!larga) return "?";
    TM683::Procesos::Orden s{{"wine", "winepath", "-s", larga->substr(0, larga->find('\n'))},
                             {{"WINEPREFIX", prefijo}}};
    const auto corta = TM683::ProcesosDelSistema().Leer(s, 60s);
    return corta ? Texto::Utf8AAnsi(corta->substr(0, corta->find('\n'))) : "?";
  }

  bool Registrado(const std::string& linea) { return Leer(registro).find(linea + "\r\n") != std::string::npos; }

  TM683::Documento Documento() const { return {Texto::Utf8AWide(fuente), false}; }

  pruebas::CarpetaTemporal tmp;
  std::string prefijo, registro, carpeta, fuente;
  bool levantado = false;
  std::optional<TM683::SistemaWine> sistema;
  pruebas::DialogosGuionizados dialogos;
  Dialogos::DialogoArchivo abrir;
};

TEST_F(WineRealTest, EnsamblarLinkarYSimularPorElInterprete) {
  const std::string obj = carpeta + "/Primera pr\xC3\xA1" "ctica.OBJ";
  const std::string cortaFuente = CortaSegunWine(fuente);
  ASSERT_EQ(cortaFuente.find(' '), std::string::npos) << cortaFuente;

  TM683::EnsamblarArchivo(*sistema, dialogos, abrir, Documento());
  EXPECT_EQ(TM683::RutaTM683, "C:\\TM683\\") << "found in the prefix";
  EXPECT_EQ(TM683::RutaCmd, "C:\\windows\\system32\\cmd.exe");
  EXPECT_EQ(sistema->RutaCorta(Texto::Utf8AAnsi(fuente)), cortaFuente);
  ASSERT_TRUE(EsperarA([&] { return fs::exists(obj); })) << Leer(registro);
  EXPECT_TRUE(Registrado("ENS68K|" + cortaFuente + ",,PD|1")) << Leer(registro);

  TM683::LinkarArchivo(*sistema, dialogos, abrir, Documento());
  ASSERT_TRUE(EsperarA([&] { return Registrado("LNK68K||1"); })) << Leer(registro);

  // The fake linker writes no S-records: the fixture puts them there.
  const std::string s28 = carpeta + "/Primera pr\xC3\xA1" "ctica.s28";
  std::ofstream(s28) << "S0030000FC\r\n";
  TM683::SimularArchivo(*sistema, dialogos, abrir, Documento());
  const std::string cortaS28 = CortaSegunWine(s28);
  ASSERT_TRUE(EsperarA([&] { return Registrado("SIM68K|" + cortaS28 + "|1"); })) << Leer(registro);

  EXPECT_TRUE(dialogos.Mensajes().empty()) << dialogos.Mensajes().front();
}

TEST_F(WineRealTest, UnaCadenaElegidaFueraDelPrefijoSeUsaPorZ) {
  // A student's copy of the tool chain in a Linux folder, picked with
  // "Pon PATH TM683" in the open dialog, which gives Linux paths.
  const std::string propia = tmp / "Cadena TM683";
  fs::create_directories(propia);
  for (const char* p : {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE"})
    fs::copy_file(prefijo + "/drive_c/TM683/" + p, propia + "/" + p);
  fs::rename(propia + "/ENS68K.EXE", propia + "/ens68k.exe");
  dialogos.archivos.push_back(Texto::Utf8AWide(propia + "/ens68k.exe"));
  TM683::PonTM683(*sistema, dialogos, abrir);
  ASSERT_EQ(TM683::RutaTM683, Texto::Utf8AAnsi(propia + "/"));

  TM683::EnsamblarArchivo(*sistema, dialogos, abrir, Documento());
  const std::string obj = carpeta + "/Primera pr\xC3\xA1" "ctica.OBJ";
  ASSERT_TRUE(EsperarA([&] { return fs::exists(obj); })) << Leer(propia + "/registro.txt");
  EXPECT_EQ(Leer(propia + "/registro.txt"), "ENS68K|" + CortaSegunWine(fuente) + ",,PD|1\r\n");
  EXPECT_FALSE(fs::exists(registro)) << "the prefix's copy was not used";
  EXPECT_TRUE(dialogos.Mensajes().empty()) << dialogos.Mensajes().front();
}

TEST_F(WineRealTest, ElCaminoDelBatEsperaAlEnsambladorYBorraElBat) {
  SinInterprete sinCmd(*sistema);
  const std::string obj = carpeta + "/Primera pr\xC3\xA1" "ctica.OBJ";
  ASSERT_TRUE(TM683::ComprobarTM683(sinCmd, dialogos, abrir));

  TM683::EnsamblarArchivo(sinCmd, dialogos, abrir, Documento());
  // Back only when the batch has ended: the object file is there already.
  EXPECT_TRUE(fs::exists(obj));
  EXPECT_TRUE(Registrado("ENS68K|" + CortaSegunWine(fuente) + ",,PD|1")) << "IDIOMA from the batch file's own set";
  EXPECT_EQ(std::getenv("IDIOMA"), nullptr) << "the batch way leaves the editor's environment alone";
  EXPECT_EQ(sinCmd.batEjecutado, TM683::CambiarExtension(CortaSegunWine(tmp / "Editor ZORVEN/zorven"), ".bat"));
  EXPECT_EQ(sinCmd.batEjecutado.find(' '), std::string::npos);
  std::vector<std::string> quedan;
  for (const auto& e : fs::directory_iterator(tmp / "Editor ZORVEN")) quedan.push_back(e.path().filename());
  EXPECT_EQ(quedan, std::vector<std::string>{"zorven"}) << "the batch file is deleted";
  EXPECT_TRUE(dialogos.Mensajes().empty()) << dialogos.Mensajes().front();
}

}  // namespace
