/*
 * Checks how the tool folder gets into RutaTM683: a silent search of fixed folders and the
 * program's own, a manual pick in an open dialog, and the gate that chains the two. A fake system
 * logs each path it is asked about and scripted dialogs replay queued answers, so the tests can
 * also assert what did not happen. RutaTM683 is shared global state, and the gate takes a
 * non-empty value as already found. Answers must be queued before the call that uses them.
 */
#include "PruebaTM683.h"

#include <Texto.h>

namespace pruebas {
namespace {

using Clase = DialogosGuionizados::Suceso::Clase;

// --- Automatic detection -----------------------------------------------------

struct CasoDeteccion {
  const char* nombre;
  std::vector<std::string> archivos;
  // Folders to create, so that a folder can bear the assembler's name and still not pass for the
  // file.
  std::vector<std::string> carpetas;
  // Path reported as the running program; its folder is the last one searched.
  std::string programa;
  bool encontrada;
  std::string ruta;  // RutaTM683 afterwards ("C:\\PREVIA\\" when unchanged)
};

class Deteccion : public PruebaTM683 {};

TEST_F(Deteccion, CarpetasPorOrdenYCarpetaPropia) {
  // A hit returns the folder as the search spells it, not as the disk does: the file
  // c:\ZEZUVO\68K\ens68k.exe gives C:\zezuvo\68k\.
  const CasoDeteccion casos[] = {
      {"solo C:\\TM683", {"C:\\TM683\\ENS68K.EXE"}, {}, "C:\\ZORVEN\\ZORVEN.EXE", true, "C:\\TM683\\"},
      {"ambas: gana zezuvo",
       {"C:\\TM683\\ENS68K.EXE", "C:\\zezuvo\\68k\\ENS68K.EXE"}, {}, "C:\\ZORVEN\\ZORVEN.EXE", true,
       "C:\\zezuvo\\68k\\"},
      {"sin distinguir mayusculas", {"c:\\ZEZUVO\\68K\\ens68k.exe"}, {}, "C:\\ZORVEN\\ZORVEN.EXE", true,
       "C:\\zezuvo\\68k\\"},
      {"carpeta propia", {"D:\\Mis Programas\\ZORVEN\\ENS68K.EXE"}, {}, "D:\\Mis Programas\\ZORVEN\\ZORVEN.EXE",
       true, "D:\\Mis Programas\\ZORVEN\\"},
      {"predeterminada antes que la propia", {"C:\\TM683\\ENS68K.EXE", "C:\\ZORVEN\\ENS68K.EXE"}, {},
       "C:\\ZORVEN\\ZORVEN.EXE", true, "C:\\TM683\\"},
      {"una carpeta llamada ENS68K.EXE no cuenta", {}, {"C:\\zezuvo\\68k\\ENS68K.EXE"},
       "C:\\ZORVEN\\ZORVEN.EXE", false, "C:\\PREVIA\\"},
      {"carpeta ENS68K.EXE en la primera, programa en la segunda", {"C:\\TM683\\ENS68K.EXE"},
       {"C:\\zezuvo\\68k\\ENS68K.EXE"}, "C:\\ZORVEN\\ZORVEN.EXE", true, "C:\\TM683\\"},
      {"solo linkador y simulador", {"C:\\TM683\\LNK68K.EXE", "C:\\TM683\\SIM68K.EXE"}, {},
       "C:\\ZORVEN\\ZORVEN.EXE", false, "C:\\PREVIA\\"},
      {"nada en ninguna parte", {}, {}, "C:\\ZORVEN\\ZORVEN.EXE", false, "C:\\PREVIA\\"},
      // A program path without a folder must not turn the bare name into a
      // lookup in the current folder.
      {"programa sin carpeta", {"ENS68K.EXE"}, {}, "ZORVEN.EXE", false, "C:\\PREVIA\\"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A fresh system for each row, so that files of one row cannot satisfy the next.
    SistemaFalso s;
    s.programa = c.programa;
    s.PonArchivo(c.programa);
    for (const auto& a : c.archivos) s.PonArchivo(a);
    for (const auto& d : c.carpetas) s.PonCarpeta(d);
    // A known earlier value shows that a failed search leaves the path alone instead of clearing
    // it, and that this function searches even when a path is already set.
    TM683::RutaTM683 = "C:\\PREVIA\\";
    EXPECT_EQ(TM683::DetectarTM683(s), c.encontrada);
    EXPECT_EQ(TM683::RutaTM683, c.ruta);
  }
  EXPECT_TRUE(dialogos.sucesos.empty());
}

TEST_F(Deteccion, LaPrimeraQueTieneElEnsambladorEsLaUltimaMirada) {
  sistema.PonArchivo("C:\\zezuvo\\68k\\ENS68K.EXE");
  ASSERT_TRUE(TM683::DetectarTM683(sistema));
  // Exactly one query: the search stops at the first hit and does not go on to C:\TM683\.
  EXPECT_EQ(sistema.consultas, std::vector<std::string>{"C:\\zezuvo\\68k\\ENS68K.EXE"});
}

TEST_F(Deteccion, SinExitoMiraLasTresCarpetasEnOrden) {
  ASSERT_FALSE(TM683::DetectarTM683(sistema));
  EXPECT_EQ(sistema.consultas, (std::vector<std::string>{"C:\\zezuvo\\68k\\ENS68K.EXE", "C:\\TM683\\ENS68K.EXE",
                                                         "C:\\ZORVEN\\ENS68K.EXE"}));
}

// --- Manual pick ---------------------------------------------------------------

struct CasoEleccion {
  const char* elegido;  // nullptr: the user cancels
  bool valido;
  std::string ruta;
  // Messages expected, in order; a cancelled dialog gives none, a wrong name gives one.
  std::vector<std::string> mensajes;
};

class Eleccion : public PruebaTM683 {};

TEST_F(Eleccion, NombreDelArchivoElegido) {
  // Only the last part of the path is compared, whole and without regard to case. Any of the three
  // tools will do here, while the automatic search insists on the assembler. In E:ENS68K.EXE the
  // colon ends the folder, which is therefore just "E:".
  const CasoEleccion casos[] = {
      {"C:\\Herramientas\\ens68k.exe", true, "C:\\Herramientas\\", {}},
      {"D:\\tm\\Sim68k.Exe", true, "D:\\tm\\", {}},
      {"C:\\SinEnsamblador\\LNK68K.EXE", true, "C:\\SinEnsamblador\\", {}},
      {"E:ENS68K.EXE", true, "E:", {}},
      {"C:\\tm\\ENS68K.COM", false, "C:\\PREVIA\\", {MsgNoSeleccionado}},
      {"C:\\tm\\XENS68K.EXE", false, "C:\\PREVIA\\", {MsgNoSeleccionado}},
      {"C:\\tm\\ENS68K.EXE.bak", false, "C:\\PREVIA\\", {MsgNoSeleccionado}},
      {"C:\\Windows\\notepad.exe", false, "C:\\PREVIA\\", {MsgNoSeleccionado}},
      // The name must be the program's, not a folder called after it.
      {"C:\\ENS68K.EXE\\otro.exe", false, "C:\\PREVIA\\", {MsgNoSeleccionado}},
      {nullptr, false, "C:\\PREVIA\\", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.elegido ? c.elegido : "cancelado");
    DialogosGuionizados d;
    Dialogos::DialogoArchivo dialogo;
    // The dialog is lent by the caller, so its filter and folder get values whose survival can be
    // checked after the call.
    dialogo.filtro = FiltroAbrir;
    dialogo.carpetaInicial = u"C:\\CURSO";
    if (c.elegido)
      d.archivos.push_back(Texto::AWide(c.elegido));
    else
      d.archivos.push_back(std::nullopt);
    TM683::RutaTM683 = "C:\\PREVIA\\";

    EXPECT_EQ(TM683::SeleccionarTM683(d, dialogo), c.valido);

    EXPECT_EQ(TM683::RutaTM683, c.ruta);
    EXPECT_EQ(d.Mensajes(), c.mensajes);
    // Fatal on purpose: front() on an empty vector is undefined.
    ASSERT_FALSE(d.sucesos.empty());
    EXPECT_EQ(d.sucesos.front().clase, Clase::Abrir);
    // The filter seen while the dialog was open; the next check shows that the caller's own is
    // back afterwards.
    EXPECT_EQ(d.sucesos.front().texto, u"ejecutables |*.exe|");
    EXPECT_EQ(dialogo.filtro, FiltroAbrir);
    EXPECT_EQ(dialogo.carpetaInicial, u"C:\\CURSO");
    if (c.elegido) {
      // Unlike the filter, the file name is not put back: it keeps the pick, even a rejected one.
      EXPECT_EQ(Texto::AAnsi(dialogo.nombreArchivo), c.elegido);
    }
    EXPECT_TRUE(d.inesperados.empty());
  }
}

// A picked path with letters of the code page beyond ASCII keeps them in
// the folder, byte for byte.
TEST_F(Eleccion, CarpetaConAcentos) {
  dialogos.archivos.push_back(u"C:\\Pr\u00E1cticas\\TM683\\ens68k.exe");
  ASSERT_TRUE(TM683::SeleccionarTM683(dialogos, abrir));
  // The literal is split because a hex escape takes every hex digit that follows, and the c of
  // "cticas" would be read as part of it.
  EXPECT_EQ(TM683::RutaTM683, "C:\\Pr\xE1" "cticas\\TM683\\");
}

// --- The gate of the tool commands ---------------------------------------------

class Comprobacion : public PruebaTM683 {};

TEST_F(Comprobacion, CarpetaConocidaNoSeBuscaNiSeComprueba) {
  // Nothing is placed in this folder, so a true result can only come from the value being
  // non-empty.
  TM683::RutaTM683 = "C:\\VACIA\\";  // emptied since it became known
  EXPECT_TRUE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  EXPECT_TRUE(sistema.consultas.empty());
  EXPECT_TRUE(dialogos.sucesos.empty());
}

TEST_F(Comprobacion, DeteccionSilenciosa) {
  ConCadenaEnTM683();
  EXPECT_TRUE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  EXPECT_EQ(TM683::RutaTM683, "C:\\TM683\\");
  EXPECT_TRUE(dialogos.sucesos.empty());
}

TEST_F(Comprobacion, SinDeteccionAvisaYDejaElegir) {
  dialogos.archivos.push_back(u"C:\\Herramientas\\SIM68K.EXE");
  EXPECT_TRUE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  EXPECT_EQ(TM683::RutaTM683, "C:\\Herramientas\\");
  ASSERT_EQ(dialogos.sucesos.size(), 2u);
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{MsgNoDetectado});
  // The warning must come before the open dialog, so the order of the events is checked and not
  // only their number.
  EXPECT_EQ(dialogos.sucesos[0].clase, Clase::Mensaje);
  EXPECT_EQ(dialogos.sucesos[1].clase, Clase::Abrir);
  EXPECT_EQ(abrir.filtro, FiltroAbrir);
}

TEST_F(Comprobacion, EleccionCanceladaOErronea) {
  dialogos.archivos.push_back(std::nullopt);
  EXPECT_FALSE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{MsgNoDetectado});
  // Still empty after a failure, so the next call searches and asks again, as the second half
  // shows.
  EXPECT_TRUE(TM683::RutaTM683.empty());

  dialogos.sucesos.clear();
  dialogos.archivos.push_back(u"C:\\Windows\\notepad.exe");
  EXPECT_FALSE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  EXPECT_EQ(dialogos.Mensajes(), (std::vector<std::string>{MsgNoDetectado, MsgNoSeleccionado}));
  EXPECT_TRUE(TM683::RutaTM683.empty());
  EXPECT_EQ(abrir.filtro, FiltroAbrir);
}

TEST_F(Comprobacion, UnaVezConocidaNoVuelveABuscarHastaOtraEjecucion) {
  ConCadenaEnTM683();
  ASSERT_TRUE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  sistema.consultas.clear();
  // With the assembler gone a new search would fail, so the true result below proves that the
  // known path was used.
  sistema.QuitaArchivo("C:\\TM683\\ENS68K.EXE");
  EXPECT_TRUE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  EXPECT_TRUE(sistema.consultas.empty());
  EXPECT_TRUE(dialogos.sucesos.empty());

  // A new run remembers nothing: it searches again and now finds nothing.
  TM683::ReiniciarEstado();
  // The failed search will open the dialog, which needs an answer in the queue.
  dialogos.archivos.push_back(std::nullopt);
  EXPECT_FALSE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{MsgNoDetectado});
}

// No separator is added between folder and name, so RutaTM683 must end in its own backslash or
// colon. "E:" gives E:SIM68K.EXE, which Windows resolves against the current folder of that drive.
TEST_F(Comprobacion, RutaHerramientaEsConcatenacion) {
  TM683::RutaTM683 = "C:\\TM683\\";
  EXPECT_EQ(TM683::RutaHerramienta(TM683::NombreLinkador), "C:\\TM683\\LNK68K.EXE");
  TM683::RutaTM683 = "E:";
  EXPECT_EQ(TM683::RutaHerramienta(TM683::NombreSimulador), "E:SIM68K.EXE");
}

}  // namespace
}  // namespace pruebas
