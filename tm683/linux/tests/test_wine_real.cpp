// The tool chain commands with the real Wine: a fresh prefix in a temporary
// folder, the fake TM683 programs in its C:\TM683\, a source saved in a folder
// with blanks and accents, and Assemble, Link and Simulate as the editor gives
// them. Skips itself where Wine or the fake programs are missing.

#include <Archivos.h>
#include <ComandosTM683.h>
#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>
#include <NombresArchivo.h>
#include <PrefijoWine.h>
#include <SistemaWine.h>
#include <TM683.h>
#include <Texto.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#ifndef ZORVEN_HERRAMIENTAS_FALSAS
#define ZORVEN_HERRAMIENTAS_FALSAS ""
#endif
#ifndef ZORVEN_HERRAMIENTAS_FALSAS_32
#define ZORVEN_HERRAMIENTAS_FALSAS_32 ""
#endif

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using pruebas::EsperarA;
using pruebas::SinInterprete;
using pruebas::Vigilado;

class PruebaWineReal : public ::testing::Test {
 protected:
  // The folder of the fake programs the prefix gets.
  virtual std::string Herramientas() const { return ZORVEN_HERRAMIENTAS_FALSAS; }

  void SetUp() override {
    const std::string falta = pruebas::FaltaParaWine(Herramientas());
    if (!falta.empty()) GTEST_SKIP() << falta;
    prefijo.emplace(tmp / "prefijo", Herramientas());
    const std::string fallo = prefijo->Levantar();
    ASSERT_TRUE(fallo.empty()) << fallo;
    registro = prefijo->Registro();

    carpeta = tmp / "Pr\xC3\xA1" "cticas de ensamblador";
    fs::create_directories(carpeta);
    fuente = carpeta + "/Primera pr\xC3\xA1" "ctica.asm";
    ASSERT_TRUE(Archivos::ReemplazarArchivo(fuente, "INICIO\tMOVE.B\t#1,D0\r\n\tEND").ok());

    TM683::ConfiguracionWine c;
    c.prefijo = prefijo->Ruta();
    // The editor's own folder has blanks too: the batch file lies there.
    fs::create_directories(tmp / "Editor ZORVEN");
    c.programa = tmp / "Editor ZORVEN/zorven";
    std::ofstream(c.programa) << "";
    sistema.emplace(c);
    TM683::ReiniciarEstado();
    abrir.filtro = u"ensamblador ( .asm )|*.asm|listados (.lst)|*.lst|todos los archivos|*.*";
  }

  void TearDown() override {
    EXPECT_TRUE(dialogos.inesperados.empty());
    // What the editor told the student is the first clue to a failed wait.
    if (HasFailure())
      for (const auto& m : dialogos.Mensajes()) std::cout << "mensaje: " << m << "\n";
  }

  std::string CortaSegunWine(const std::string& rutaLinux) { return prefijo->CortaSegunWine(rutaLinux); }
  bool Registrado(const std::string& linea) { return prefijo->Registrado(linea); }
  static std::string Leer(const std::string& ruta) { return pruebas::LeerArchivo(ruta); }

  TM683::Documento Documento() const { return {Texto::Utf8AWide(fuente), false}; }

  pruebas::CarpetaTemporal tmp;
  // After the folder, so that its Wine server has ended before the folder
  // is removed.
  std::optional<pruebas::PrefijoWine> prefijo;
  std::string registro, carpeta, fuente;
  std::optional<TM683::SistemaWine> sistema;
  pruebas::DialogosGuionizados dialogos;
  Dialogos::DialogoArchivo abrir;
};

TEST_F(PruebaWineReal, EnsamblarLinkarYSimularPorElInterprete) {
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

// A tool that names its output after the short name it was handed leaves
// PRIM~X1L.OBJ and PRIM~X1L.s28 (Wine's hash) beside the source: Link and
// Simulate take them, through Wine's own reading of the short folders.
TEST_F(PruebaWineReal, LosDerivadosConElNombreCortoValen) {
  const std::string cortaFuente = CortaSegunWine(fuente);
  const std::string baseCorta = TM683::NombreDe(TM683::CambiarExtension(cortaFuente, ""), "\\");
  ASSERT_NE(baseCorta.find('~'), std::string::npos) << cortaFuente;
  TM683::EnsamblarArchivo(*sistema, dialogos, abrir, Documento());
  const std::string obj = carpeta + "/Primera pr\xC3\xA1" "ctica.OBJ";
  ASSERT_TRUE(EsperarA([&] { return fs::exists(obj); })) << Leer(registro);
  fs::rename(obj, carpeta + "/" + baseCorta + ".OBJ");

  TM683::LinkarArchivo(*sistema, dialogos, abrir, Documento());
  ASSERT_TRUE(EsperarA([&] { return Registrado("LNK68K||1"); })) << Leer(registro);

  const std::string s28 = carpeta + "/" + baseCorta + ".s28";
  std::ofstream(s28) << "S0030000FC\r\n";
  TM683::SimularArchivo(*sistema, dialogos, abrir, Documento());
  ASSERT_TRUE(EsperarA([&] { return Registrado("SIM68K|" + CortaSegunWine(s28) + "|1"); })) << Leer(registro);
  EXPECT_TRUE(dialogos.Mensajes().empty()) << dialogos.Mensajes().front();
}

// Under a locale that is not UTF-8 Wine would not find an accented name:
// the editor gives it one that is.
TEST_F(PruebaWineReal, ConUnLocaleSinUtf8LosAcentosLleganIgual) {
  const std::string cortaFuente = CortaSegunWine(fuente);
  const char* antes = std::getenv("LC_ALL");
  const std::optional<std::string> lcAll = antes ? std::optional<std::string>(antes) : std::nullopt;
  ::setenv("LC_ALL", "C", 1);
  TM683::EnsamblarArchivo(*sistema, dialogos, abrir, Documento());
  const std::string obj = carpeta + "/Primera pr\xC3\xA1" "ctica.OBJ";
  const bool hecho = EsperarA([&] { return fs::exists(obj); });
  if (lcAll)
    ::setenv("LC_ALL", lcAll->c_str(), 1);
  else
    ::unsetenv("LC_ALL");
  ASSERT_TRUE(hecho) << Leer(registro);
  EXPECT_TRUE(Registrado("ENS68K|" + cortaFuente + ",,PD|1")) << Leer(registro);
  EXPECT_TRUE(dialogos.Mensajes().empty()) << dialogos.Mensajes().front();
}

TEST_F(PruebaWineReal, UnaCadenaElegidaFueraDelPrefijoSeUsaPorZ) {
  // A student's copy of the tool chain in a Linux folder, picked with
  // "Pon PATH TM683" in the open dialog, which gives Linux paths.
  const std::string propia = tmp / "Cadena TM683";
  fs::create_directories(propia);
  for (const char* p : {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE"})
    fs::copy_file(prefijo->CarpetaTM683() + "/" + p, propia + "/" + p);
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

TEST_F(PruebaWineReal, ElCaminoDelBatEsperaAlEnsambladorYBorraElBat) {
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

// Names that would hand the tool something else than the student's file,
// under the real Wine and either way: a folder with line breaks, whose
// Windows form Wine cannot shorten, would make a batch line of "zcanario"
// (a canary program on the interpreter's PATH, which must never run); a line
// feed inside an 8.3 name, which Wine keeps and then cuts its answer at,
// would assemble "p1" and overwrite its p1.OBJ; a backslash in a folder's
// name would name the folders a\b; a folder ending in a blank keeps it in
// its form and splits the argument; a tab would end the interpreter's word
// there. Each is refused before anything starts.
TEST_F(PruebaWineReal, NombresQueLlevanAOtroArchivoNoLleganALaHerramienta) {
  const std::string canario = prefijo->Ruta() + "/drive_c/windows/zcanario.exe";
  fs::copy_file(prefijo->CarpetaTM683() + "/SIM68K.EXE", canario);
  // The canary, a copy of a stand-in tool, would note its run beside itself.
  const std::string rastro = prefijo->Ruta() + "/drive_c/windows/registro.txt";

  const std::string d = tmp / "d";
  fs::create_directories(d);
  pruebas::EscribirArchivo(d + "/p1", "\tEND\r\n");
  pruebas::EscribirArchivo(d + "/p1.OBJ", "el del alumno");
  pruebas::EscribirArchivo(tmp / "a/b/p1.asm", "otro archivo");
  const struct {
    const char* nombre;
    std::string fuente;
    std::string motivo;
  } casos[] = {
      {"carpeta con saltos de linea", d + "/x\nzcanario\n/p1.asm",
       "El nombre tiene caracteres de control (un salto de línea o un tabulador, por ejemplo)."},
      {"salto de linea en un nombre 8.3", d + "/p1\nx.asm",
       "El nombre tiene caracteres de control (un salto de línea o un tabulador, por ejemplo)."},
      {"tabulador en el nombre", d + "/p\t1.asm",
       "El nombre tiene caracteres de control (un salto de línea o un tabulador, por ejemplo)."},
      {"barra invertida en la carpeta", tmp / "a\\b/p1.asm",
       "No tiene un nombre corto (8.3) sin blancos que lleve a este mismo archivo."},
      {"carpeta acabada en un blanco", d + "/abc /p1.asm",
       "No tiene un nombre corto (8.3) sin blancos que lleve a este mismo archivo."},
  };
  for (const bool conInterprete : {true, false}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (conInterprete ? ", por el interprete" : ", por el bat"));
      pruebas::EscribirArchivo(c.fuente, "\tEND\r\n");
      Vigilado vigilado(*sistema);
      vigilado.sinInterprete = !conInterprete;
      dialogos = pruebas::DialogosGuionizados();
      TM683::EnsamblarArchivo(vigilado, dialogos, abrir, {Texto::Utf8AWide(c.fuente), false});

      // Every case looks at what ran, whatever was said.
      EXPECT_EQ(dialogos.Mensajes().size(), 1u);
      const std::string m = dialogos.Mensajes().empty() ? std::string() : dialogos.Mensajes().front();
      EXPECT_EQ(m.rfind("error|ERROR: TM683 no admite el nombre del archivo\r\n", 0), 0u) << m;
      EXPECT_NE(m.find("\r\n" + c.motivo + "\r\n"), std::string::npos) << m;
      EXPECT_TRUE(vigilado.ordenes.empty());
      EXPECT_TRUE(vigilado.bats.empty());
      EXPECT_FALSE(fs::exists(rastro)) << "the canary ran";
      EXPECT_FALSE(fs::exists(registro)) << Leer(registro);
      EXPECT_EQ(Leer(d + "/p1.OBJ"), "el del alumno");
    }
  }
  // A line with a line break handed to the batch way as it stands: refused
  // before the batch file is written, so nothing of it runs.
  SinInterprete sinCmd(*sistema);
  dialogos = pruebas::DialogosGuionizados();
  TM683::LanzarHerramienta(sinCmd, dialogos, "C:\\TM683\\ENS68K.EXE Z:\\x\r\nzcanario\r\n\\p1.asm,,PD");
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{"error|ERROR en la LLAMADA A LA APLICACIÓN"});
  EXPECT_TRUE(sinCmd.batEjecutado.empty());
  EXPECT_FALSE(fs::exists(rastro)) << "the canary ran";
  // The canary itself runs where it is put: the test would see it.
  dialogos = pruebas::DialogosGuionizados();
  TM683::LanzarHerramienta(sinCmd, dialogos, "zcanario");
  EXPECT_TRUE(fs::exists(rastro));
  EXPECT_TRUE(dialogos.Mensajes().empty());
}

// The same programs built 32-bit, the usual kind for course tools of that
// age. Run as ctest runs it, and again with Wine's 32-bit part hidden
// (tests/sin-wine32, which sets ZORVEN_SIN_WINE32).
class PruebaWineReal32 : public PruebaWineReal {
 protected:
  std::string Herramientas() const override { return ZORVEN_HERRAMIENTAS_FALSAS_32; }
};

TEST_F(PruebaWineReal32, EnsamblarConProgramasDe32Bits) {
  // Whether this Wine starts a 32-bit program, asked of Wine directly: the
  // fake assembler run on its own logs its call beside itself.
  prefijo->Wine({"wine", "C:\\TM683\\ENS68K.EXE"}, 120s);
  const bool arrancan = fs::exists(registro);
  fs::remove(registro);
  if (std::getenv("ZORVEN_SIN_WINE32") != nullptr && arrancan)
    GTEST_SKIP() << "la parte de 32 bits de Wine no se ha podido ocultar aqu\xC3\xAD";
  const std::string obj = carpeta + "/Primera pr\xC3\xA1" "ctica.OBJ";

  TM683::EnsamblarArchivo(*sistema, dialogos, abrir, Documento());
  if (arrancan) {
    ASSERT_TRUE(EsperarA([&] { return fs::exists(obj); })) << Leer(registro);
    EXPECT_TRUE(Registrado("ENS68K|" + CortaSegunWine(fuente) + ",,PD|1")) << Leer(registro);
    EXPECT_TRUE(dialogos.Mensajes().empty()) << dialogos.Mensajes().front();
    return;
  }
  // Without the 32-bit part the console would have shown nothing but its
  // prompt: the editor says what is missing and starts nothing.
  EXPECT_EQ(dialogos.Mensajes(),
            std::vector<std::string>{
                "error|ERROR: ENS68K.EXE es un programa de Windows de 32 bits y Wine no puede ejecutarlo: le falta "
                "su parte de 32 bits (wine32).\r\nEn Debian o Ubuntu, inst\xC3\xA1lela con estas \xC3\xB3rdenes "
                "(como administrador):\r\nsudo dpkg --add-architecture i386\r\nsudo apt-get update\r\n"
                "sudo apt-get install wine32:i386\r\nDespu\xC3\xA9s ejecute de nuevo zorven-preparar-wine con la "
                "carpeta de TM683 y vuelva a intentarlo."});
  EXPECT_FALSE(fs::exists(obj));
  EXPECT_FALSE(fs::exists(registro));
}

}  // namespace
