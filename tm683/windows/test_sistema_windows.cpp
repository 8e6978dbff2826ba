// The real Windows services and the whole launch path, run against the fake
// tool programs that probar-en-wine installs in C:\TM683\ of a fresh prefix.

#include <ComandosTM683.h>
#include <DialogosGuionizados.h>
#include <NombresArchivo.h>
#include <Sistema.h>
#include <TM683.h>
#include <Texto.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Blanks in both folder names make the short path differ from the long one. The final backslash is
// needed because file names are simply appended.
const std::string kCarpeta = "C:\\zorven pruebas\\Carpeta con blancos\\";

// Returns the bytes unchanged. Write sharing lets it open a file that a tool still holds open for
// writing. A file that cannot be opened gives a marker text, which keeps it apart from an empty
// one; Registro depends on that exact text.
std::string Leer(const std::string& ruta) {
  const HANDLE h = CreateFileA(ruta.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<no existe>";
  std::string r;
  char buffer[4096];
  DWORD leidos = 0;
  while (ReadFile(h, buffer, sizeof buffer, &leidos, nullptr) && leidos > 0) r.append(buffer, leidos);
  CloseHandle(h);
  return r;
}

// True for folders too, unlike ExisteArchivo of the services under test.
bool Existe(const std::string& ruta) { return GetFileAttributesA(ruta.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Asks Windows directly, as an independent reference for RutaCorta. The file must exist, or the
// result is empty. A count of MAX_PATH or more is the size that would have been needed, with no
// path in the buffer.
std::string CortaDirecta(const std::string& ruta) {
  char corta[MAX_PATH];
  const DWORD n = GetShortPathNameA(ruta.c_str(), corta, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? std::string() : std::string(corta, n);
}

// Waits for a file written by a tool that was started without waiting.
bool Esperar(const std::string& ruta) {
  // 1800 rounds of 100 ms give up after about three minutes. Only existence is tested, so the file
  // may still be open when this returns.
  for (int i = 0; i < 1800; ++i) {
    if (Existe(ruta)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The real services with the interpreter's two fixed paths hidden, so that
// the batch way is taken.
class SinInterprete : public TM683::Sistema {
 public:
  bool ExisteArchivo(const std::string& ruta) override {
    // Case is ignored because Windows paths may be spelled either way; one spelling that slipped
    // through would bring the interpreter back.
    for (const auto cmd : TM683::RutasCmd)
      if (TM683::MayusculasAscii(ruta) == TM683::MayusculasAscii(cmd)) return false;
    return real_.ExisteArchivo(ruta);
  }
  std::string RutaCorta(const std::string& r) override { return real_.RutaCorta(r); }
  std::string RutaPrograma() override { return real_.RutaPrograma(); }
  bool PonerVariableEntorno(const std::string& n, const std::string& v) override {
    return real_.PonerVariableEntorno(n, v);
  }
  bool EjecutarSinEsperar(const std::string& o) override { return real_.EjecutarSinEsperar(o); }
  bool EjecutarBatYEsperar(const std::string& b) override {
    // Must be noted before the launch, since the batch file is deleted by the time the whole
    // command returns.
    batExistia = Existe(b);
    return real_.EjecutarBatYEsperar(b);
  }
  bool EscribirArchivo(const std::string& r, const std::string& b) override { return real_.EscribirArchivo(r, b); }
  bool BorrarArchivo(const std::string& r) override { return real_.BorrarArchivo(r); }

  bool batExistia = false;

 private:
  // Only a reference: the host services are shared with the tests and not owned here.
  TM683::Sistema& real_ = TM683::SistemaAnfitrion();
};

class SistemaWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tool and interpreter paths are globals that outlive a test; without this a later test
    // would skip its search.
    TM683::ReiniciarEstado();
    // A null value removes the variable. The interpreter way leaves it set in this process, and
    // child processes would inherit it.
    SetEnvironmentVariableA("IDIOMA", nullptr);
    // CreateDirectoryA makes one level at a time, so the parent goes first. Failure because a
    // folder already exists is ignored.
    CreateDirectoryA("C:\\zorven pruebas", nullptr);
    CreateDirectoryA(kCarpeta.c_str(), nullptr);
    // The tools append to this file, so lines of an earlier test would otherwise spoil the exact
    // comparisons.
    DeleteFileA(kRegistro.c_str());
    abrir.filtro = u"ensamblador ( .asm )|*.asm|listados (.lst)|*.lst|todos los archivos|*.*";
  }
  void TearDown() override { EXPECT_TRUE(dialogos.inesperados.empty()); }

  // A source file in the folder with blanks, with no object file yet.
  std::string Fuente(const std::string& nombre) {
    const std::string ruta = kCarpeta + nombre;
    EXPECT_TRUE(sistema.EscribirArchivo(ruta, "\tORG\t$1000\r\n\tEND\r\n"));
    // With any old object file gone, finding one later proves that the tool ran in this test.
    DeleteFileA(TM683::CambiarExtension(ruta, ".OBJ").c_str());
    return ruta;
  }
  // One entry per tool run, in order, as name|arguments|IDIOMA. A missing log gives an empty list,
  // and text after the last line end is dropped.
  std::vector<std::string> Registro() {
    std::vector<std::string> lineas;
    const std::string texto = Leer(kRegistro);
    if (texto == "<no existe>") return lineas;
    std::size_t inicio = 0;
    // For "a\r\nb\r\n" inicio goes 0, 3, 6; the search from 6 finds nothing and the loop ends.
    for (std::size_t fin; (fin = texto.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2)
      lineas.push_back(texto.substr(inicio, fin - inicio));
    return lineas;
  }

  // The tools write the log beside themselves, so this must follow the folder they are installed
  // in.
  const std::string kRegistro = "C:\\TM683\\registro.txt";
  TM683::Sistema& sistema = TM683::SistemaAnfitrion();
  pruebas::DialogosGuionizados dialogos;
  Dialogos::DialogoArchivo abrir;
};

TEST_F(SistemaWindows, ArchivosYCarpetas) {
  EXPECT_TRUE(sistema.ExisteArchivo("C:\\TM683\\ENS68K.EXE"));
  EXPECT_TRUE(sistema.ExisteArchivo("c:\\tm683\\Ens68k.exe"));
  EXPECT_FALSE(sistema.ExisteArchivo("C:\\TM683"));
  EXPECT_FALSE(sistema.ExisteArchivo("C:\\TM683\\"));
  EXPECT_FALSE(sistema.ExisteArchivo("C:\\TM683\\NOESTA.EXE"));
  EXPECT_FALSE(sistema.ExisteArchivo(""));
  CreateDirectoryA((kCarpeta + "ENS68K.EXE").c_str(), nullptr);
  EXPECT_FALSE(sistema.ExisteArchivo(kCarpeta + "ENS68K.EXE"));
}

TEST_F(SistemaWindows, DeteccionEnC_TM683) {
  // That folder is searched before C:\TM683\, so a copy of the assembler there would be found
  // first.
  ASSERT_FALSE(Existe("C:\\zezuvo"));
  EXPECT_TRUE(TM683::DetectarTM683(sistema));
  EXPECT_EQ(TM683::RutaTM683, "C:\\TM683\\");
}

TEST_F(SistemaWindows, RutasCortasSinBlancos) {
  const std::string fuente = Fuente("prueba uno.asm");
  const std::string corta = sistema.RutaCorta(fuente);
  EXPECT_EQ(corta, CortaDirecta(fuente));
  // Holds only where the volume keeps short names; the path is printed on failure to show this.
  EXPECT_EQ(corta.find(' '), std::string::npos) << corta;
  EXPECT_TRUE(sistema.ExisteArchivo(corta));
  EXPECT_EQ(sistema.RutaCorta(kCarpeta + "no esta.asm"), "");
  EXPECT_EQ(sistema.RutaCorta(""), "");
}

TEST_F(SistemaWindows, ProgramaPropioYArchivoBat) {
  char propia[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, propia, MAX_PATH);
  EXPECT_EQ(sistema.RutaPrograma(), std::string(propia, n));
  EXPECT_TRUE(sistema.ExisteArchivo(sistema.RutaPrograma()));
  const std::string bat = TM683::ArchivoBat(sistema);
  // The batch file sits beside the program under its short name: a program PRUEBA~1.EXE would give
  // PRUEBA~1.bat.
  EXPECT_EQ(bat, TM683::CambiarExtension(CortaDirecta(std::string(propia, n)), ".bat"));
}

TEST_F(SistemaWindows, EscribirYBorrar) {
  const std::string ruta = kCarpeta + "escrito.bat";
  // The line ends and the byte above ASCII must reach the disk without any conversion.
  const std::string bytes = "@echo off\r\nset idioma=1\r\nlinea \xE1\r\n";
  ASSERT_TRUE(sistema.EscribirArchivo(ruta, bytes));
  EXPECT_EQ(Leer(ruta), bytes);
  // Shorter than the first text, so leftover bytes would show if the file were not truncated.
  ASSERT_TRUE(sistema.EscribirArchivo(ruta, "corto\r\n"));
  EXPECT_EQ(Leer(ruta), "corto\r\n");
  EXPECT_TRUE(sistema.BorrarArchivo(ruta));
  EXPECT_FALSE(Existe(ruta));
  EXPECT_FALSE(sistema.BorrarArchivo(ruta));
  EXPECT_FALSE(sistema.EscribirArchivo("C:\\no hay tal carpeta\\x.bat", "x"));
}

TEST_F(SistemaWindows, VariableDeEntorno) {
  ASSERT_TRUE(sistema.PonerVariableEntorno("IDIOMA", "1"));
  char valor[8];
  // On success the count leaves out the final null, hence 1 for "1".
  ASSERT_EQ(GetEnvironmentVariableA("IDIOMA", valor, sizeof valor), 1u);
  EXPECT_EQ(valor[0], '1');
}

TEST_F(SistemaWindows, LanzarBatQueNoArrancaEsFallo) {
  EXPECT_FALSE(sistema.EjecutarBatYEsperar(kCarpeta + "no existe.bat"));
}

// The batch way runs the tool to its end before it returns; the object file
// is then there, the batch file gone, and the tool saw IDIOMA=1.
TEST_F(SistemaWindows, CadenaPorElBat) {
  SinInterprete sinCmd;
  const std::string fuente = Fuente("P1.ASM");
  const TM683::Documento doc{Texto::AWide(fuente), false};
  // Same short form that the tool should receive; the source already exists, as the lookup
  // requires.
  const std::string corta = CortaDirecta(fuente);

  TM683::EnsamblarArchivo(sinCmd, dialogos, abrir, doc);

  EXPECT_TRUE(dialogos.Mensajes().empty());
  EXPECT_TRUE(sinCmd.batExistia);
  EXPECT_FALSE(Existe(TM683::ArchivoBat(sinCmd)));
  EXPECT_TRUE(Existe(kCarpeta + "P1.OBJ"));
  EXPECT_EQ(Registro(), std::vector<std::string>{"ENS68K|" + corta + ",,PD|1"});
  // The batch set the variable for itself only.
  EXPECT_EQ(GetEnvironmentVariableA("IDIOMA", nullptr, 0), 0u);

  // The fake linker writes no output, so the file that the simulator is to load is made by hand.
  // The linker itself gets no arguments, which leaves the middle field of its log line empty.
  EXPECT_TRUE(sinCmd.EscribirArchivo(kCarpeta + "P1.s28", "S0030000FC\r\n"));
  TM683::LinkarArchivo(sinCmd, dialogos, abrir, doc);
  TM683::SimularArchivo(sinCmd, dialogos, abrir, doc);
  EXPECT_TRUE(dialogos.Mensajes().empty());
  EXPECT_EQ(Registro(), (std::vector<std::string>{"ENS68K|" + corta + ",,PD|1", "LNK68K||1",
                                                  "SIM68K|" + CortaDirecta(kCarpeta + "P1.s28") + "|1"}));
  EXPECT_FALSE(Existe(TM683::ArchivoBat(sinCmd)));
}

// The interpreter way returns at once; the tool writes the object file a
// little later in its own console.
TEST_F(SistemaWindows, CadenaPorElInterprete) {
  const std::string fuente = Fuente("Segunda practica.asm");
  const TM683::Documento doc{Texto::AWide(fuente), false};

  TM683::EnsamblarArchivo(sistema, dialogos, abrir, doc);

  EXPECT_TRUE(dialogos.Mensajes().empty());
  EXPECT_EQ(TM683::RutaCmd, "C:\\windows\\system32\\cmd.exe");
  char valor[8];
  // Here the variable is set in this process for the tool to inherit, unlike the batch way, which
  // leaves it unset.
  EXPECT_EQ(GetEnvironmentVariableA("IDIOMA", valor, sizeof valor), 1u);
  const std::string obj = TM683::CambiarExtension(fuente, ".OBJ");
  ASSERT_TRUE(Esperar(obj)) << obj;
  // The fake tool writes its log line before the object file, so the log is already complete; the
  // pause gives it time to close the file and end.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Registro(), std::vector<std::string>{"ENS68K|" + CortaDirecta(fuente) + ",,PD|1"});
}

// Names that the interpreter would read as commands or variables reach the
// tool as names, and nothing else runs.
TEST_F(SistemaWindows, NombresRarosPorElBat) {
  SinInterprete sinCmd;
  // Grows with each name, because the log is emptied only in SetUp and keeps the lines of all the
  // runs.
  std::vector<std::string> esperado;
  // The & would separate commands, %PATH% would be expanded, and ^ and the parentheses have their
  // own meaning to the interpreter.
  for (const char* nombre : {"a&calc.asm", "x%PATH%.asm", "b^(1)&echo.asm"}) {
    SCOPED_TRACE(nombre);
    const std::string fuente = Fuente(nombre);
    TM683::EnsamblarArchivo(sinCmd, dialogos, abrir, {Texto::AWide(fuente), false});
    EXPECT_TRUE(Existe(TM683::CambiarExtension(fuente, ".OBJ")));
    esperado.push_back("ENS68K|" + CortaDirecta(fuente) + ",,PD|1");
  }
  // The whole log is compared, so an extra, missing or repeated tool run fails as well as a wrong
  // argument.
  EXPECT_EQ(Registro(), esperado);
  EXPECT_TRUE(dialogos.Mensajes().empty());
}

// Wine's interpreter expands %name% before it honours any escape, unlike the
// Windows one, so only the operators are checked on this way here.
TEST_F(SistemaWindows, NombresRarosPorElInterprete) {
  const std::string fuente = Fuente("c&calc.asm");
  TM683::EnsamblarArchivo(sistema, dialogos, abrir, {Texto::AWide(fuente), false});
  // Fatal, because without the object file there is no sign that the tool has written its log
  // line.
  ASSERT_TRUE(Esperar(TM683::CambiarExtension(fuente, ".OBJ")));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Registro(), std::vector<std::string>{"ENS68K|" + CortaDirecta(fuente) + ",,PD|1"});
}

}  // namespace
