/*
 * Checks how a tool command line is built and started, and what the user is told when it cannot
 * be. Tests call the launch functions with a fake host and scripted dialogs, then compare what the
 * fake recorded and the messages shown. A launch takes one of two ways: a command interpreter
 * found at a fixed path, or else a batch file that is written beside the editor, run to its end
 * and deleted. The tool folder and the interpreter path live in variables of TM683 rather than in
 * the fake host, so a case that builds its own host still depends on what was last set there. A
 * small model of the interpreter's reading rules checks that escaped names come back unchanged.
 */
#include "PruebaTM683.h"

#include <map>

namespace pruebas {
namespace {

// Windows' cmd keeps an escaped "%"; Wine's expands it whatever the escape.
#ifdef _WIN32
constexpr bool kConservaPorcentajes = true;
#else
// With false, the cases that launch a name containing "%" are left out and the test that expects
// such names to be refused runs. With true it is the other way round.
constexpr bool kConservaPorcentajes = false;
#endif

// This spelling is also the expected result when the disk holds the name in capitals, because the
// search stores its own fixed path and not the one on disk.
const std::string kCmdWindows = "C:\\windows\\system32\\cmd.exe";
const std::string kCmdWinnt = "C:\\winnt\\system32\\cmd.exe";
// This is the default program path of the fake, C:\ZORVEN\ZORVEN.EXE, with its extension replaced.
// Tests that change `programa` cannot use it.
const std::string kBat = "C:\\ZORVEN\\ZORVEN.bat";

// A host of its own for one case: the editor's file, the interpreter when
// `conInterprete`, and, with `carpetaCadena`, the assembler there, the unit
// told so, and the source `archivo`.
void PrepararAnfitrion(SistemaFalso& s, bool conInterprete, const std::string& carpetaCadena = {},
                       const std::string& archivo = {}) {
  // The fake returns an empty short form for a path it does not hold, so the editor's own file has
  // to exist before the batch path can be derived from it.
  s.PonArchivo(s.programa);
  if (conInterprete) s.PonArchivo(kCmdWindows);
  // Without a folder, TM683::RutaTM683 keeps the value it had. With one, the folder must end in a
  // backslash, since the program name is appended to it directly.
  if (carpetaCadena.empty()) return;
  s.PonArchivo(carpetaCadena + "ENS68K.EXE");
  s.PonArchivo(archivo);
  TM683::RutaTM683 = carpetaCadena;
}

// Nothing was started and no batch file written.
void NadaArrancado(const SistemaFalso& s) {
  // The fake records an attempt before deciding whether it fails. Empty lists therefore mean that
  // nothing was even tried, which is stronger than nothing having succeeded.
  EXPECT_TRUE(s.ordenes.empty());
  EXPECT_TRUE(s.bats.empty());
  EXPECT_TRUE(s.escritos.empty()) << "no batch file";
}

// The fixture holds the tool chain, a source and a simulator file, but no interpreter. A test
// therefore goes the batch way unless it calls ConCmdWindows or adds an interpreter itself.
class Lanzamiento : public PruebaTM683 {
 protected:
  void SetUp() override {
    PruebaTM683::SetUp();
    ConCadenaEnTM683();
    // Setting the folder by hand means no location dialog is needed, so a test can require that no
    // dialog event happened at all. The value ends in a backslash, as it does after the user picks
    // a program.
    TM683::RutaTM683 = "C:\\TM683\\";
    sistema.PonArchivo("C:\\CURSO\\P1.ASM");
    sistema.PonArchivo("C:\\CURSO\\P1.s28");
  }
  enum class Herramienta { Ensamblador, Linkador, Simulador };
  // Uses the fixture's own host and dialogs. Tests that want a fresh dialog record for each case
  // repeat the switch with a local one instead.
  void Ejecutar(Herramienta h, const std::string& argumento) {
    switch (h) {
      case Herramienta::Ensamblador: TM683::EjecutarEnsamblador(sistema, dialogos, argumento); break;
      case Herramienta::Linkador: TM683::EjecutarLinkador(sistema, dialogos, argumento); break;
      case Herramienta::Simulador: TM683::EjecutarSimulador(sistema, dialogos, argumento); break;
    }
  }
};

// --- Tool lines, through the interpreter ---------------------------------------

struct CasoLinea {
  const char* nombre;
  // The number is cast to Lanzamiento::Herramienta, which is protected and cannot be named in this
  // struct. The order of that enum must stay in step with these numbers.
  int herramienta;  // 0 assembler, 1 linker, 2 simulator
  std::string argumento;
  std::string orden;  // what WinExec receives
};

// A path is replaced by its short form, so "C:\Mis cursos\Práctica 1.asm" travels as
// C:\MISCUR~1\PRCTIC~1.ASM and needs no quotes. A file that does not exist leaves an empty
// argument instead of stopping the launch: the assembler line becomes "ENS68K.EXE ,,PD" and the
// simulator line ends in a blank.
TEST_F(Lanzamiento, LineasPorElInterprete) {
  ConCmdWindows();
  sistema.PonArchivo("C:\\Mis cursos\\Pr\xE1" "ctica 1.asm");
  sistema.PonCorta("C:\\Mis cursos\\Pr\xE1" "ctica 1.asm", "C:\\MISCUR~1\\PRCTIC~1.ASM");
  const std::string cmd = kCmdWindows + " /K ";
  // With /K the console stays open after the command. Since && goes on only after success, a tool
  // that ends with an error code skips both pause and exit, and its output stays on screen.
  const std::string fin = " && pause && exit";
  const CasoLinea casos[] = {
      {"ejemplo", 0, "C:\\CURSO\\P1.ASM", cmd + "C:\\TM683\\ENS68K.EXE C:\\CURSO\\P1.ASM,,PD" + fin},
      {"ruta con blancos, corta y sin comillas", 0, "C:\\Mis cursos\\Pr\xE1" "ctica 1.asm",
       cmd + "C:\\TM683\\ENS68K.EXE C:\\MISCUR~1\\PRCTIC~1.ASM,,PD" + fin},
      {"fuente inexistente", 0, "C:\\CURSO\\NOESTA.ASM", cmd + "C:\\TM683\\ENS68K.EXE ,,PD" + fin},
      {"linkador sin archivo", 1, "", cmd + "C:\\TM683\\LNK68K.EXE " + fin},
      {"simulador", 2, "C:\\CURSO\\P1.s28", cmd + "C:\\TM683\\SIM68K.EXE C:\\CURSO\\P1.s28" + fin},
      {"simulador, archivo inexistente", 2, "C:\\CURSO\\P2.s28", cmd + "C:\\TM683\\SIM68K.EXE " + fin},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The host is shared by all cases, so the record is emptied to let each case expect exactly
    // one line. The lists checked after the loop are not emptied, and so cover every case
    // together.
    sistema.ordenes.clear();
    Ejecutar(static_cast<Herramienta>(c.herramienta), c.argumento);
    EXPECT_EQ(sistema.ordenes, std::vector<std::string>{c.orden});
  }
  EXPECT_TRUE(dialogos.sucesos.empty());
  EXPECT_TRUE(sistema.escritos.empty());
  EXPECT_TRUE(sistema.bats.empty());
  EXPECT_EQ(TM683::RutaCmd, kCmdWindows);
}

// The program's path is shortened just like the argument. The fake looks up short forms by whole
// path, so the form is given for ENS68K.EXE itself and not for its folder.
TEST_F(Lanzamiento, ProgramaEnCarpetaConBlancosVaEnFormaCorta) {
  ConCmdWindows();
  sistema.PonArchivo("C:\\Archivos de programa\\TM683\\ENS68K.EXE");
  sistema.PonCorta("C:\\Archivos de programa\\TM683\\ENS68K.EXE", "C:\\ARCHIV~1\\TM683\\ENS68K.EXE");
  TM683::RutaTM683 = "C:\\Archivos de programa\\TM683\\";
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\P1.ASM");
  EXPECT_EQ(sistema.ordenes, std::vector<std::string>{kCmdWindows +
                                                      " /K C:\\ARCHIV~1\\TM683\\ENS68K.EXE C:\\CURSO\\P1.ASM,,PD"
                                                      " && pause && exit"});
}

// An interpreter is present, so a launch would have been possible. The empty environment record
// shows that the program is looked for before IDIOMA is set, and the empty batch list that a
// missing program does not lead to the other way.
TEST_F(Lanzamiento, ProgramaAusente) {
  ConCmdWindows();
  const struct {
    Herramienta h;
    const char* programa;
    std::string argumento;
  } casos[] = {{Herramienta::Ensamblador, "ENS68K.EXE", "C:\\CURSO\\P1.ASM"},
               {Herramienta::Linkador, "LNK68K.EXE", ""},
               {Herramienta::Simulador, "SIM68K.EXE", "C:\\CURSO\\P1.s28"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.programa);
    // A new dialog record for each case lets the comparison demand exactly one message. The
    // removed programs stay removed, which does no harm because each case uses a different one.
    DialogosGuionizados d;
    sistema.QuitaArchivo(std::string("C:\\TM683\\") + c.programa);
    switch (c.h) {
      case Herramienta::Ensamblador: TM683::EjecutarEnsamblador(sistema, d, c.argumento); break;
      case Herramienta::Linkador: TM683::EjecutarLinkador(sistema, d, c.argumento); break;
      case Herramienta::Simulador: TM683::EjecutarSimulador(sistema, d, c.argumento); break;
    }
    EXPECT_EQ(d.Mensajes(), std::vector<std::string>{std::string("error|ERROR: no se ha detectado ") + c.programa});
  }
  EXPECT_TRUE(sistema.ordenes.empty());
  EXPECT_TRUE(sistema.bats.empty());
  EXPECT_TRUE(sistema.entorno.empty());
}

// A 32-bit program on a host that cannot start one would end at once and
// leave nothing: the student is told what to install instead.
TEST_F(Lanzamiento, ProgramaDe32BitsQueElAnfitrionNoPuedeArrancar) {
  ConCmdWindows();
  const struct {
    Herramienta h;
    const char* programa;
    std::string argumento;
  } casos[] = {{Herramienta::Ensamblador, "ENS68K.EXE", "C:\\CURSO\\P1.ASM"},
               {Herramienta::Linkador, "LNK68K.EXE", ""},
               {Herramienta::Simulador, "SIM68K.EXE", "C:\\CURSO\\P1.s28"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.programa);
    DialogosGuionizados d;
    // The set is replaced and not extended, so just one program is affected in each case. The
    // lower-case path still matches because the fake folds case on both sides.
    sistema.sin32Bits = {std::string("c:\\tm683\\") + c.programa};
    sistema.consultas32.clear();
    switch (c.h) {
      case Herramienta::Ensamblador: TM683::EjecutarEnsamblador(sistema, d, c.argumento); break;
      case Herramienta::Linkador: TM683::EjecutarLinkador(sistema, d, c.argumento); break;
      case Herramienta::Simulador: TM683::EjecutarSimulador(sistema, d, c.argumento); break;
    }
    // The question is asked once, and with the long path of the program.
    EXPECT_EQ(sistema.consultas32, std::vector<std::string>{std::string("C:\\TM683\\") + c.programa});
    EXPECT_EQ(d.Mensajes(),
              std::vector<std::string>{
                  std::string("error|ERROR: ") + c.programa +
                  " es un programa de Windows de 32 bits y Wine no puede ejecutarlo: le falta su parte de 32 bits "
                  "(wine32).\r\nEn Debian o Ubuntu, instálela con estas órdenes (como administrador):\r\n"
                  "sudo dpkg --add-architecture i386\r\nsudo apt-get update\r\nsudo apt-get install wine32:i386\r\n"
                  "Después ejecute de nuevo zorven-preparar-wine con la carpeta de TM683 y vuelva a intentarlo."});
  }
  EXPECT_TRUE(sistema.ordenes.empty());
  EXPECT_TRUE(sistema.bats.empty());
  EXPECT_TRUE(sistema.entorno.empty());

  // A missing program is reported as missing, without asking of its kind.
  sistema.QuitaArchivo("C:\\TM683\\ENS68K.EXE");
  // The program is now both absent and listed as 32-bit. If the two checks changed places, the
  // message would be about wine32 instead of the missing file.
  sistema.sin32Bits = {"C:\\TM683\\ENS68K.EXE"};
  sistema.consultas32.clear();
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\P1.ASM");
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{"error|ERROR: no se ha detectado ENS68K.EXE"});
  EXPECT_TRUE(sistema.consultas32.empty());
}

// A folder that carries the program's name is not the program.
TEST_F(Lanzamiento, CarpetaConNombreDePrograma) {
  ConCmdWindows();
  // In this folder the name exists only as a folder. The fake keeps files and folders apart and
  // answers ExisteArchivo from the files alone, so the program counts as missing.
  TM683::RutaTM683 = "C:\\OTRA\\";
  sistema.PonCarpeta("C:\\OTRA\\ENS68K.EXE");
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\P1.ASM");
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{"error|ERROR: no se ha detectado ENS68K.EXE"});
  EXPECT_TRUE(sistema.ordenes.empty());
}

// --- Choice of the way -----------------------------------------------------------

TEST_F(Lanzamiento, BuscarCmd) {
  // The winnt path wins when both exist, and other drives or Windows folders are not searched. A
  // folder named cmd.exe does not count as the interpreter.
  const struct {
    const char* nombre;
    std::vector<std::string> archivos;
    std::vector<std::string> carpetas;
    bool encontrado;
    std::string ruta;
  } casos[] = {
      {"solo windows", {kCmdWindows}, {}, true, kCmdWindows},
      {"solo winnt", {kCmdWinnt}, {}, true, kCmdWinnt},
      {"ambos: winnt primero", {kCmdWindows, kCmdWinnt}, {}, true, kCmdWinnt},
      {"mayusculas en disco", {"C:\\WINDOWS\\SYSTEM32\\CMD.EXE"}, {}, true, kCmdWindows},
      {"Windows en otra carpeta", {"C:\\Win\\system32\\cmd.exe", "D:\\windows\\system32\\cmd.exe"}, {}, false,
       "PREVIO"},
      {"una carpeta llamada cmd.exe", {}, {kCmdWindows}, false, "PREVIO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    SistemaFalso s;
    for (const auto& a : c.archivos) s.PonArchivo(a);
    for (const auto& d : c.carpetas) s.PonCarpeta(d);
    // A marker value shows that a failed search leaves RutaCmd untouched. Callers must go by the
    // returned bool, since the variable may still hold the path of an earlier search.
    TM683::RutaCmd = "PREVIO";
    EXPECT_EQ(TM683::BuscarCmd(s), c.encontrado);
    EXPECT_EQ(TM683::RutaCmd, c.ruta);
  }
}

// The first launch goes through the interpreter, and the second, once that file is gone, through a
// batch file. One order and one batch show that the path stored by the first launch is not reused
// unchecked.
TEST_F(Lanzamiento, ElInterpreteSeBuscaEnCadaLanzamiento) {
  ConCmdWindows();
  TM683::EjecutarSimulador(sistema, dialogos, "C:\\CURSO\\P1.s28");
  sistema.QuitaArchivo(kCmdWindows);
  TM683::EjecutarSimulador(sistema, dialogos, "C:\\CURSO\\P1.s28");
  EXPECT_EQ(sistema.ordenes.size(), 1u);
  ASSERT_EQ(sistema.bats.size(), 1u);
  EXPECT_TRUE(dialogos.sucesos.empty());
}

// --- The interpreter way ---------------------------------------------------------

TEST_F(Lanzamiento, InterpreteWinntYVariableIdioma) {
  ConCmdWindows();
  sistema.PonArchivo(kCmdWinnt);
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\P1.ASM");
  EXPECT_EQ(sistema.ordenes, std::vector<std::string>{kCmdWinnt +
                                                      " /K C:\\TM683\\ENS68K.EXE C:\\CURSO\\P1.ASM,,PD"
                                                      " && pause && exit"});
  // On this way the variable is set in the editor's own environment, which the started console
  // inherits. The batch way writes "set idioma=1" into its file instead; Windows does not
  // distinguish case in variable names, so both set the same one.
  EXPECT_EQ(sistema.entorno, std::vector<std::string>{"IDIOMA=1"});
  EXPECT_EQ(sistema.variables["IDIOMA"], "1");
}

// The two failures are independent. A variable that cannot be set only adds a message and the
// launch goes on, so with both failing the messages come in the order environment, then start.
TEST_F(Lanzamiento, FallosDelInterprete) {
  ConCmdWindows();
  const struct {
    const char* nombre;
    bool fallaEntorno, fallaInicio;
    std::vector<std::string> mensajes;
  } casos[] = {
      {"todo bien", false, false, {}},
      {"falla la variable: se avisa y se lanza igual", true, false, {MsgEntorno}},
      // Nothing started means no console that could say so.
      {"falla WinExec: se avisa del inicio fallido", false, true, {MsgLlamada}},
      {"fallan ambos", true, true, {MsgEntorno, MsgLlamada}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    SistemaFalso s;
    s.fallaEntorno = c.fallaEntorno;
    s.fallaInicioOrden = c.fallaInicio;
    s.PonArchivo(kCmdWindows);
    s.PonArchivo("C:\\TM683\\ENS68K.EXE");
    DialogosGuionizados d;
    TM683::EjecutarEnsamblador(s, d, "C:\\CURSO\\P1.ASM");
    EXPECT_EQ(d.Mensajes(), c.mensajes);
    EXPECT_EQ(s.entorno, std::vector<std::string>{"IDIOMA=1"});
    EXPECT_EQ(s.ordenes.size(), 1u);
    // A failed WinExec ends the command. It does not fall back to the batch way, even though the
    // editor's folder might be writable.
    EXPECT_TRUE(s.bats.empty());
    // Whether WinExec worked or not, the variable stays for later programs.
    if (!c.fallaEntorno) {
      EXPECT_EQ(s.variables["IDIOMA"], "1");
    }
  }
}

// --- The batch way -------------------------------------------------------------

TEST_F(Lanzamiento, ArchivoBatEnLaCarpetaDelEditor) {
  EXPECT_EQ(TM683::ArchivoBat(sistema), kBat);
  // The extension is replaced only within the file name and only from its last dot. So
  // zorven.prueba.exe gives zorven.prueba.bat, while in C:\REV.2\ZORVEN the dot belongs to the
  // folder and ".bat" is appended. A null `corta` means that the path is already short.
  const struct {
    const char* programa;
    const char* corta;
    const char* bat;
  } casos[] = {
      {"C:\\Archivos de programa\\ZORVEN\\Zorven.exe", "C:\\ARCHIV~1\\ZORVEN\\Zorven.exe",
       "C:\\ARCHIV~1\\ZORVEN\\Zorven.bat"},
      {"C:\\REV.2\\ZORVEN", nullptr, "C:\\REV.2\\ZORVEN.bat"},
      {"C:\\ZORVEN\\zorven.prueba.exe", nullptr, "C:\\ZORVEN\\zorven.prueba.bat"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.programa);
    SistemaFalso s;
    s.programa = c.programa;
    s.PonArchivo(c.programa);
    if (c.corta) s.PonCorta(c.programa, c.corta);
    EXPECT_EQ(TM683::ArchivoBat(s), c.bat);
  }
}

TEST_F(Lanzamiento, BatDeTresLineasQueEsperaYSeBorra) {
  sistema.PonArchivo(kBat, "resto de otra vez");  // overwritten
  // Starts as true so that the check below also fails if the callback is never run.
  bool borradoDurante = true;
  sistema.alEjecutarBat = [&](const std::string& bat) {
    // The batch file must still exist while the tool runs, because the interpreter reads it line
    // by line as it goes. Deletion may come only after the wait has ended.
    borradoDurante = !sistema.Existe(bat) || !sistema.borrados.empty();
    sistema.PonArchivo("C:\\CURSO\\P1.OBJ");
  };
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\P1.ASM");

  ASSERT_EQ(sistema.bats.size(), 1u);
  EXPECT_EQ(sistema.bats[0].ruta, kBat);
  // The fake copies the contents at the moment of starting, so they can be compared although the
  // file is deleted later. The old text is gone completely, which shows that the file is replaced
  // and not appended to.
  EXPECT_EQ(sistema.bats[0].contenido,
            "@echo off\r\nset idioma=1\r\nC:\\TM683\\ENS68K.EXE C:\\CURSO\\P1.ASM,,PD\r\n");
  EXPECT_FALSE(borradoDurante);
  EXPECT_EQ(sistema.escritos, std::vector<std::string>{kBat});
  EXPECT_EQ(sistema.borrados, std::vector<std::string>{kBat});
  EXPECT_FALSE(sistema.Existe(kBat));
  EXPECT_TRUE(sistema.Existe("C:\\CURSO\\P1.OBJ"));
  // The batch sets the variable for itself; the editor's environment is left alone.
  EXPECT_TRUE(sistema.entorno.empty());
  EXPECT_TRUE(sistema.ordenes.empty());
  EXPECT_TRUE(dialogos.sucesos.empty());
}

// Both runs use the same batch path one after the other, and each record keeps its own contents.
// The missing simulator file leaves the same empty argument and trailing blank as on the
// interpreter way.
TEST_F(Lanzamiento, BatDelLinkadorYDelSimulador) {
  TM683::EjecutarLinkador(sistema, dialogos, "");
  TM683::EjecutarSimulador(sistema, dialogos, "C:\\CURSO\\NOESTA.s28");
  ASSERT_EQ(sistema.bats.size(), 2u);
  EXPECT_EQ(sistema.bats[0].contenido, "@echo off\r\nset idioma=1\r\nC:\\TM683\\LNK68K.EXE \r\n");
  EXPECT_EQ(sistema.bats[1].contenido, "@echo off\r\nset idioma=1\r\nC:\\TM683\\SIM68K.EXE \r\n");
}

// Each case breaks one step of write, run and delete. A failed write stops before running and
// leaves nothing to delete. A failed start still deletes the file. A failed delete is reported
// with the same input/output message as a failed write, although the tool did run.
TEST_F(Lanzamiento, FallosDelBat) {
  const struct {
    const char* nombre;
    bool protegida;        // the editor's folder refuses writes
    bool fallaInicio;      // CreateProcessA fails
    bool protegerDurante;  // the folder turns read-only while the tool runs
    std::vector<std::string> mensajes;
    // Attempts are counted, not successes, so a refused CreateProcessA also gives 1 here.
    size_t ejecutados;
    std::vector<std::string> borrados;
  } casos[] = {
      {"carpeta sin permiso de escritura", true, false, false, {MsgArchivoES}, 0, {}},
      {"falla CreateProcessA: se borra igual", false, true, false, {MsgLlamada}, 1, {kBat}},
      {"no se puede borrar", false, false, true, {MsgArchivoES}, 1, {kBat}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    SistemaFalso s;
    s.PonArchivo(s.programa);
    s.PonArchivo("C:\\TM683\\ENS68K.EXE");
    s.PonArchivo("C:\\CURSO\\P1.ASM");
    if (c.protegida) s.ProtegeCarpeta("C:\\ZORVEN\\");
    s.fallaInicioBat = c.fallaInicio;
    // The folder becomes protected only once the batch file has been written and started, so the
    // write succeeds and just the deletion fails.
    if (c.protegerDurante) s.alEjecutarBat = [&s](const std::string&) { s.ProtegeCarpeta("C:\\ZORVEN"); };
    DialogosGuionizados d;
    TM683::EjecutarEnsamblador(s, d, "C:\\CURSO\\P1.ASM");
    EXPECT_EQ(d.Mensajes(), c.mensajes);
    EXPECT_EQ(s.bats.size(), c.ejecutados);
    EXPECT_EQ(s.borrados, c.borrados);
    // Where the deletion fails the file is still there, so its absence is checked only in the
    // other cases.
    if (!c.protegerDurante) {
      EXPECT_FALSE(s.Existe(kBat));
    }
  }
}

// Installed where it may not write and without an interpreter at the fixed
// paths, every tool command ends with the input/output message.
TEST_F(Lanzamiento, EditorEnCarpetaProtegidaSinInterprete) {
  sistema.PonArchivo("C:\\CURSO\\P1.OBJ");
  sistema.ProtegeCarpeta("C:\\ZORVEN");
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\P1.ASM");
  TM683::EjecutarLinkador(sistema, dialogos, "");
  TM683::EjecutarSimulador(sistema, dialogos, "C:\\CURSO\\P1.s28");
  // One message for each command: the failed write is reported once and no second way is tried
  // afterwards.
  EXPECT_EQ(dialogos.Mensajes(), (std::vector<std::string>{MsgArchivoES, MsgArchivoES, MsgArchivoES}));
  EXPECT_TRUE(sistema.bats.empty());
  EXPECT_TRUE(sistema.ordenes.empty());
}

// --- File names that must stay names -----------------------------------------------
//
// A small model of how the command interpreter reads an unquoted line: first
// percent expansion (in a batch file "%%" is one "%" and unset variables
// vanish; on the command line unset ones stay as written), then carets escape
// the next character and unescaped & | < > ( ) are operators.

struct Lectura {
  // Holds the line as the interpreter would see it after expansion and escapes. Operators are kept
  // in the text as well, so equal text alone does not prove that a name stayed a name; `operador`
  // has to be checked too.
  std::string texto;
  bool operador = false;
};

// Percent signs are resolved in a first pass and carets in a second, and the order matters. In
// "x%^PATH%^.asm" on the command line the name looked up is "^PATH", which is not set, so the
// signs stay; the second pass then drops the carets and leaves x%PATH%.asm. Variable names are
// compared with regard to case here.
Lectura LeerComoInterprete(const std::string& linea, bool enBat, const std::map<std::string, std::string>& vars) {
  std::string expandido;
  for (std::size_t i = 0; i < linea.size(); ++i) {
    if (linea[i] != '%') {
      expandido += linea[i];
      continue;
    }
    // A doubled sign is tested before any variable is looked for, so "x%%PATH%%.asm" in a batch
    // file becomes x%PATH%.asm without a lookup.
    if (enBat && i + 1 < linea.size() && linea[i + 1] == '%') {
      expandido += '%';
      ++i;
      continue;
    }
    const auto cierre = linea.find('%', i + 1);
    if (cierre != std::string::npos) {
      const auto it = vars.find(linea.substr(i + 1, cierre - i - 1));
      if (it != vars.end()) {
        expandido += it->second;
        i = cierre;
        continue;
      }
      // In a batch file an unset variable disappears together with both its signs, and a sign
      // without a partner disappears alone. That is why even a name such as 100%.asm needs its
      // sign doubled there.
      if (enBat) {
        i = cierre;
        continue;
      }
    } else if (enBat) {
      continue;
    }
    expandido += '%';  // kept; reading goes on right after it
  }
  Lectura r;
  for (std::size_t i = 0; i < expandido.size(); ++i) {
    const char c = expandido[i];
    if (c == '^') {
      // The character after a caret is taken as it is, without the operator test below. A caret at
      // the very end of the line has nothing to escape and is dropped.
      if (i + 1 < expandido.size()) r.texto += expandido[++i];
    } else if (c == '&' || c == '|' || c == '<' || c == '>' || c == '(' || c == ')') {
      r.operador = true;
      r.texto += c;
    } else {
      r.texto += c;
    }
  }
  return r;
}

TEST(Escapes, EscaparParaInterprete) {
  EXPECT_EQ(TM683::EscaparParaInterprete("C:\\CURSO\\P1.ASM"), "C:\\CURSO\\P1.ASM");
  EXPECT_EQ(TM683::EscaparParaInterprete("a&b|c<d>e^f(g)h"), "a^&b^|c^<d^>e^^f^(g^)h");
  // Percent signs are left alone at this stage because their protection depends on the way:
  // doubled for a batch file, followed by a caret on the command line.
  EXPECT_EQ(TM683::EscaparParaInterprete("x%PATH%.asm"), "x%PATH%.asm");
  EXPECT_EQ(TM683::ProtegerPorcentajesBat("x%PATH%.asm,,PD"), "x%%PATH%%.asm,,PD");
  EXPECT_EQ(TM683::ProtegerPorcentajesOrden("x%PATH%.asm,,PD"), "x%^PATH%^.asm,,PD");
  // The first sign already has a caret after it. A second one would make "^^&", which reads as a
  // literal caret followed by a live "&". The last sign has nothing after it to escape and stays
  // as it is.
  EXPECT_EQ(TM683::ProtegerPorcentajesOrden("a%^&b%"), "a%^&b%");
  EXPECT_EQ(TM683::ProtegerPorcentajesOrden("C:\\A\\SIM68K.EXE C:\\x%"), "C:\\A\\SIM68K.EXE C:\\x%");
}

TEST(Escapes, NombresRaros) {
  // The short names A, B and b are set so that the test names contain variables that really would
  // expand. Unprotected, x%A%%B%.asm would be read as x12.asm.
  const std::map<std::string, std::string> vars = {{"PATH", "C:\\windows"}, {"A", "1"}, {"B", "2"}, {"b", "3"}};
  const std::string nombres[] = {
      "C:\\CURSO\\a&calc.asm", "C:\\CURSO\\x%PATH%.asm", "C:\\R&D (2)\\p|q<r>s^t.asm", "C:\\x%A%%B%.asm",
      "C:\\%%.asm",            "C:\\a^^&b.asm",          "C:\\%&b%.asm",               "C:\\%^A%.asm",
      "C:\\%(A)%.asm",         "C:\\x%",                 "C:\\100%.asm",               "C:\\a%b^%.asm",
  };
  for (const auto& n : nombres) {
    SCOPED_TRACE(n);
    // The order is fixed: operators are escaped first and percent signs protected afterwards. The
    // other way round, the carets added after percent signs would be doubled and become part of
    // the name.
    const std::string linea = TM683::EscaparParaInterprete(n) + ",,PD";
    const auto enOrden = LeerComoInterprete(TM683::ProtegerPorcentajesOrden(linea), false, vars);
    EXPECT_EQ(enOrden.texto, n + ",,PD");
    EXPECT_FALSE(enOrden.operador);
    const auto enBat = LeerComoInterprete(TM683::ProtegerPorcentajesBat(linea), true, vars);
    EXPECT_EQ(enBat.texto, n + ",,PD");
    EXPECT_FALSE(enBat.operador);
  }
  // Without the escapes the model does see the harm.
  EXPECT_TRUE(LeerComoInterprete("C:\\CURSO\\a&calc.asm", false, vars).operador);
  EXPECT_EQ(LeerComoInterprete("x%PATH%.asm", true, vars).texto, "xC:\\windows.asm");
}

TEST_F(Lanzamiento, NombresRarosLleganComoNombres) {
  sistema.PonArchivo("C:\\CURSO\\a&calc.asm");
  sistema.PonArchivo("C:\\CURSO\\x%PATH%.asm");
  sistema.PonArchivo("C:\\R&D (2)\\TM683\\SIM68K.EXE");
  // This short form has no blank but still contains "&" and parentheses, so being short does not
  // spare a path from escaping.
  sistema.PonCorta("C:\\R&D (2)\\TM683\\SIM68K.EXE", "C:\\R&D(2)~1\\TM683\\SIM68K.EXE");

  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\a&calc.asm");
  if constexpr (kConservaPorcentajes) {
    TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\x%PATH%.asm");
    ASSERT_EQ(sistema.bats.size(), 2u);
    EXPECT_EQ(sistema.bats[1].contenido,
              "@echo off\r\nset idioma=1\r\nC:\\TM683\\ENS68K.EXE C:\\CURSO\\x%%PATH%%.asm,,PD\r\n");
  }
  ASSERT_FALSE(sistema.bats.empty());
  EXPECT_EQ(sistema.bats[0].contenido, "@echo off\r\nset idioma=1\r\nC:\\TM683\\ENS68K.EXE C:\\CURSO\\a^&calc.asm,,PD\r\n");

  // From here on the interpreter exists and the same names go the other way, so both kinds of
  // escaping are checked against the same files.
  ConCmdWindows();
  const std::size_t antes = sistema.ordenes.size();
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\a&calc.asm");
  if constexpr (kConservaPorcentajes)
    TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\CURSO\\x%PATH%.asm");
  TM683::RutaTM683 = "C:\\R&D (2)\\TM683\\";
  TM683::EjecutarSimulador(sistema, dialogos, "C:\\CURSO\\P1.s28");
  const std::string cmd = kCmdWindows + " /K ";
  const std::string fin = " && pause && exit";
  std::vector<std::string> esperadas{cmd + "C:\\TM683\\ENS68K.EXE C:\\CURSO\\a^&calc.asm,,PD" + fin};
  // Must follow the same condition as the launch above, or the expected list would have one entry
  // too many where "%" is not kept.
  if constexpr (kConservaPorcentajes)
    esperadas.push_back(cmd + "C:\\TM683\\ENS68K.EXE C:\\CURSO\\x%^PATH%^.asm,,PD" + fin);
  // In the program's path each operator character gets its own caret, so C:\R&D(2)~1 is written as
  // C:\R^&D^(2^)~1.
  esperadas.push_back(cmd + "C:\\R^&D^(2^)~1\\TM683\\SIM68K.EXE C:\\CURSO\\P1.s28" + fin);
  EXPECT_EQ(std::vector<std::string>(sistema.ordenes.begin() + static_cast<std::ptrdiff_t>(antes), sistema.ordenes.end()),
            esperadas);
  EXPECT_TRUE(dialogos.sucesos.empty());
}

// Where the interpreter expands a variable whatever its escape (Wine's),
// a name with "%" in the line is refused before anything starts, on either
// way, and the message names the file.
TEST_F(Lanzamiento, PorcentajesQueElInterpreteExpandiriaSeRechazan) {
  if constexpr (kConservaPorcentajes) GTEST_SKIP() << "este int\xC3\xA9rprete los conserva";
  const struct {
    const char* nombre;
    std::string programa;  // the tool chain folder
    std::string archivo;
    std::string corta;     // its short form, when it has another
    // The message gives the long path even when a short form exists: for C:\50%OFF~1\P1.ASM the
    // user reads C:\50% OFF\P1.ASM. If the sign is in the tool folder, the program is named and
    // not the source.
    std::string nombrado;  // the path the message names
  } casos[] = {
      {"variable en medio", "C:\\TM683\\", "C:\\CURSO\\x%PATH%.asm", "", "C:\\CURSO\\x%PATH%.asm"},
      {"nombre entero variable", "C:\\TM683\\", "C:\\CURSO\\%OS%.asm", "", "C:\\CURSO\\%OS%.asm"},
      {"carpeta actual", "C:\\TM683\\", "C:\\CURSO\\c%CD%.asm", "", "C:\\CURSO\\c%CD%.asm"},
      {"un solo porcentaje", "C:\\TM683\\", "C:\\CURSO\\100%.asm", "", "C:\\CURSO\\100%.asm"},
      {"en la carpeta", "C:\\TM683\\", "C:\\50% OFF\\P1.ASM", "C:\\50%OFF~1\\P1.ASM", "C:\\50% OFF\\P1.ASM"},
      {"en la cadena", "C:\\TM%683\\", "C:\\CURSO\\P1.ASM", "", "C:\\TM%683\\ENS68K.EXE"},
  };
  for (const bool conInterprete : {true, false}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (conInterprete ? ", por el interprete" : ", por el bat"));
      SistemaFalso s;
      PrepararAnfitrion(s, conInterprete, c.programa, c.archivo);
      if (!c.corta.empty()) s.PonCorta(c.archivo, c.corta);
      DialogosGuionizados d;
      TM683::EjecutarEnsamblador(s, d, c.archivo);
      EXPECT_EQ(d.Mensajes(), std::vector<std::string>{"error|ERROR: TM683 no admite el nombre del archivo\r\n" +
                                                       c.nombrado +
                                                       "\r\nPor favor cambie el nombre del archivo o de su carpeta."});
      NadaArrancado(s);
    }
  }
}


// The refusal of a name, with the reason the box gives (UTF-8).
std::string NoAdmitidoPor(const std::string& ruta, const std::string& motivo) {
  // The reason stands on its own line between the path and the request to rename. Refusals over a
  // percent sign carry no such line, so they are not built with this function.
  return "error|ERROR: TM683 no admite el nombre del archivo\r\n" + ruta + "\r\n" + motivo +
         "\r\nPor favor cambie el nombre del archivo o de su carpeta.";
}
const std::string kMotivoControl =
    "El nombre tiene caracteres de control (un salto de línea o un tabulador, por ejemplo).";
const std::string kMotivoCorta = "No tiene un nombre corto (8.3) sin blancos que lleve a este mismo archivo.";

// A line break in a tool line ends it: in a batch file what follows would be
// a command of its own, and the interpreter would run it after the tool.
// Neither way lets such a line through, and the batch file is never written.
TEST_F(Lanzamiento, UnaLineaConCaracteresDeControlNoSeLanza) {
  const struct {
    const char* nombre;
    // A std::string is needed because the last case has a null byte inside it, where a C string
    // would end. In the DEL case the literal is split after \x7F, since the following 1 would
    // otherwise be read as part of the hexadecimal escape.
    std::string linea;
  } casos[] = {
      {"saltos de linea", "C:\\TM683\\ENS68K.EXE C:\\x\npwn\n\\P1.ASM,,PD"},
      {"retorno de carro", "C:\\TM683\\ENS68K.EXE C:\\x\rpwn\\P1.ASM,,PD"},
      {"CR LF", "C:\\TM683\\ENS68K.EXE C:\\x\r\npwn\r\n\\P1.ASM,,PD"},
      {"tabulador", "C:\\TM683\\ENS68K.EXE C:\\CURSO\\p\t1.asm,,PD"},
      {"DEL", "C:\\TM683\\ENS68K.EXE C:\\CURSO\\p\x7F" "1.asm,,PD"},
      {"un byte nulo", std::string("C:\\TM683\\ENS68K.EXE C:\\CURSO\\p") + '\0' + "1.asm,,PD"},
  };
  for (const bool conInterprete : {true, false}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (conInterprete ? ", por el interprete" : ", por el bat"));
      SistemaFalso s;
      PrepararAnfitrion(s, conInterprete);
      DialogosGuionizados d;
      // The finished line is handed over directly, bypassing the checks on names. At this level
      // there is no file to name, so the general message about a failed call is shown.
      TM683::LanzarHerramienta(s, d, c.linea);
      EXPECT_EQ(d.Mensajes(), std::vector<std::string>{MsgLlamada});
      NadaArrancado(s);
      // The refusal also comes before IDIOMA is set, so a rejected line leaves the editor's
      // environment as it was.
      EXPECT_TRUE(s.entorno.empty());
    }
  }
  // The editor in a folder with a line break: its batch file is not written.
  SistemaFalso s;
  // The batch path is derived from the program path and so contains the line break, while the tool
  // line passed below has none. This shows that the path of the batch file is checked as well as
  // its contents.
  s.programa = "C:\\ZOR\nVEN\\ZORVEN.EXE";
  s.PonArchivo(s.programa);
  DialogosGuionizados d;
  TM683::LanzarConBat(s, d, "C:\\TM683\\ENS68K.EXE C:\\CURSO\\P1.ASM,,PD");
  EXPECT_EQ(d.Mensajes(), std::vector<std::string>{MsgLlamada});
  NadaArrancado(s);
}

// A short form the tool cannot take as the file: with a blank (a host that
// keeps no 8.3 names, a folder whose "short" form kept its trailing blank)
// the unquoted argument splits in two; one that leads back to another file,
// or to none, hands the tool that. Refused before anything starts, naming
// the long path.
TEST_F(Lanzamiento, FormasCortasQueNoNombranElArchivoSeRechazan) {
  const struct {
    const char* nombre;
    std::string carpetaCadena;
    std::string archivo;
    std::string corta;    // empty: the host gives the path itself
    // False makes the fake answer that the short form does not lead back to the same file. Such a
    // form is refused even when it has no blank, as with C:\CURSO\PRACTI~1.ASM.
    bool fiel;
    std::string nombrado;
  } casos[] = {
      {"blanco en la forma corta del fuente", "C:\\TM683\\", "C:\\Mis cursos\\P1.ASM", "", true,
       "C:\\Mis cursos\\P1.ASM"},
      {"carpeta acabada en un blanco", "C:\\TM683\\", "C:\\CURSO \\P1.ASM", "", true, "C:\\CURSO \\P1.ASM"},
      {"forma corta de otro archivo", "C:\\TM683\\", "C:\\CURSO\\practica larga uno.asm", "C:\\CURSO\\PRACTI~1.ASM",
       false, "C:\\CURSO\\practica larga uno.asm"},
      {"forma larga que no lleva al archivo", "C:\\TM683\\", "C:\\CURSO\\P1.ASM", "", false, "C:\\CURSO\\P1.ASM"},
      {"cadena en una carpeta con blanco", "C:\\Mis herramientas\\", "C:\\CURSO\\P1.ASM", "", true,
       "C:\\Mis herramientas\\ENS68K.EXE"},
  };
  for (const bool conInterprete : {true, false}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (conInterprete ? ", por el interprete" : ", por el bat"));
      SistemaFalso s;
      PrepararAnfitrion(s, conInterprete, c.carpetaCadena, c.archivo);
      // With no separate short form, the path is registered as its own one, so that the answer
      // about it can still be negative.
      if (!c.fiel)
        s.PonCortaInfiel(c.archivo, c.corta.empty() ? c.archivo : c.corta);
      else if (!c.corta.empty())
        s.PonCorta(c.archivo, c.corta);
      DialogosGuionizados d;
      TM683::EjecutarEnsamblador(s, d, c.archivo);
      EXPECT_EQ(d.Mensajes(), std::vector<std::string>{NoAdmitidoPor(c.nombrado, kMotivoCorta)});
      NadaArrancado(s);
    }
  }
  // A faithful short form is asked about, and goes.
  TM683::RutaTM683 = "C:\\TM683\\";
  ConCmdWindows();
  sistema.PonArchivo("C:\\Mis cursos\\P1.ASM");
  sistema.PonCorta("C:\\Mis cursos\\P1.ASM", "C:\\MISCUR~1\\P1.ASM");
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\Mis cursos\\P1.ASM");
  // The program is asked about first and then the source, each once. The program is asked about
  // even though its short form is the same as its long one.
  EXPECT_EQ(sistema.fieles, (std::vector<std::string>{"C:\\TM683\\ENS68K.EXE|C:\\TM683\\ENS68K.EXE",
                                                      "C:\\Mis cursos\\P1.ASM|C:\\MISCUR~1\\P1.ASM"}));
  EXPECT_EQ(sistema.ordenes.size(), 1u);

  // A host that can start nothing has no short forms to judge: the start
  // that fails says so, not a refusal of the name.
  sistema.sinProgramas = true;
  // The fake does not derive this failure from `sinProgramas`, so both have to be set to play a
  // host that starts nothing.
  sistema.fallaInicioOrden = true;
  sistema.fieles.clear();
  // This file lies in a folder with a blank and has no short form, so on a working host its name
  // would be refused. Only skipping that judgement lets the launch go on to the failed start.
  sistema.PonArchivo("C:\\Mis cursos\\P2.ASM");
  TM683::EjecutarEnsamblador(sistema, dialogos, "C:\\Mis cursos\\P2.ASM");
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{MsgLlamada});
  EXPECT_TRUE(sistema.fieles.empty());
}

// Names with a control character are refused on the long path, before any
// short form is asked for (under Wine that starts winepath on the name).
TEST_F(Lanzamiento, NombresConCaracteresDeControlSeRechazanAntesDeNada) {
  const struct {
    const char* nombre;
    std::string carpetaCadena;
    std::string archivo;
    // Line breaks, tabs and carriage returns are shown by name and DEL by its hexadecimal code, so
    // p1 followed by DEL appears as p1[carácter de control 7F].
    std::string nombrado;  // UTF-8, control characters written out
  } casos[] = {
      {"salto de linea en el nombre", "C:\\TM683\\", "C:\\CURSO\\p1\nx.asm", "C:\\CURSO\\p1[salto de línea]x.asm"},
      {"saltos de linea en la carpeta", "C:\\TM683\\", "C:\\x\npwn\n\\P1.ASM",
       "C:\\x[salto de línea]pwn[salto de línea]\\P1.ASM"},
      {"tabulador", "C:\\TM683\\", "C:\\CURSO\\p\t1.asm", "C:\\CURSO\\p[tabulador]1.asm"},
      {"retorno de carro", "C:\\TM683\\", "C:\\CURSO\\p1\r.asm", "C:\\CURSO\\p1[retorno de carro].asm"},
      {"DEL", "C:\\TM683\\", "C:\\CURSO\\p1\x7F.asm", "C:\\CURSO\\p1[carácter de control 7F].asm"},
      {"en la carpeta de la cadena", "C:\\TM\n683\\", "C:\\CURSO\\P1.ASM", "C:\\TM[salto de línea]683\\ENS68K.EXE"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    SistemaFalso s;
    PrepararAnfitrion(s, true, c.carpetaCadena, c.archivo);
    DialogosGuionizados d;
    TM683::EjecutarEnsamblador(s, d, c.archivo);
    EXPECT_EQ(d.Mensajes(), std::vector<std::string>{NoAdmitidoPor(c.nombrado, kMotivoControl)});
    EXPECT_TRUE(s.ordenes.empty());
    // The fake keeps a record of FormaCortaFiel but not of RutaCorta, so this is the query whose
    // absence can be checked here.
    EXPECT_TRUE(s.fieles.empty());
  }
}

}  // namespace
}  // namespace pruebas
