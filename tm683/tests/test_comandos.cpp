#include <ComandosTM683.h>

#include "PruebaTM683.h"

#include <functional>
#include <optional>

namespace pruebas {
namespace {

using Clase = DialogosGuionizados::Suceso::Clase;

const std::string kNoGuardado = "error|ERROR: ARCHIVO NO GUARDADO.";
const std::string kModificado = "aviso|ERROR: ARCHIVO MODIFICADO NO FUE GUARDADO.";
const std::string kSinObj = "error|ERROR: No se ha encontrado .OBJ asociado al archivo que está editando.";
const std::string kSinS28 = "error|ERROR: No se ha encontrado .s28 asociado al archivo que está editando.";
const std::string kNoValido = "error|ERROR. Ensamblador no válido (nombre válido: ENS68K.EXE)";
const std::string kCmd = "C:\\windows\\system32\\cmd.exe /K ";
// With /K the console stays open after the line has run, and && goes on only after success. A tool
// that ends well reaches pause and then exit, which closes the window; after one that fails
// neither runs, and /K leaves its output on screen.
const std::string kFin = " && pause && exit";
// The refusal of a name the tool chain cannot take, naming it (UTF-8).
std::string NoAdmitido(const std::string& ruta) {
  return "error|ERROR: TM683 no admite el nombre del archivo\r\n" + ruta +
         "\r\nPor favor cambie el nombre del archivo o de su carpeta.";
}

enum class Orden { Ensamblar, Linkar, Simular, PonPath };

// The interpreter and the source P1.ASM are there from the start, the tool chain is not: a test
// that wants it found calls ConCadenaEnTM683, and one that leaves it out meets the location dialog
// first.
class Comandos : public PruebaTM683 {
 protected:
  void SetUp() override {
    PruebaTM683::SetUp();
    ConCmdWindows();
    sistema.PonArchivo("C:\\CURSO\\P1.ASM");
  }
  void Dar(Orden o, const TM683::Documento& doc) {
    switch (o) {
      case Orden::Ensamblar: TM683::EnsamblarArchivo(sistema, dialogos, abrir, doc); break;
      case Orden::Linkar: TM683::LinkarArchivo(sistema, dialogos, abrir, doc); break;
      case Orden::Simular: TM683::SimularArchivo(sistema, dialogos, abrir, doc); break;
      case Orden::PonPath: TM683::PonTM683(sistema, dialogos, abrir); break;
    }
  }
  const TM683::Documento guardado{u"C:\\CURSO\\P1.ASM", false};
  const TM683::Documento modificado{u"C:\\CURSO\\P1.ASM", true};
  const TM683::Documento sinTitulo{u"", false};
  // Names with characters that Windows-1252 lacks.
  const TM683::Documento griego{u"C:\\CURSO\\\u03A9mega.asm", false};
  const TM683::Documento griegoModificado{u"C:\\CURSO\\\u03A9mega.asm", true};
  const TM683::Documento cirilico{u"C:\\\u041A\u0443\u0440\u0441\\P1.ASM", false};
  const TM683::Documento emoji{u"C:\\CURSO\\p\U0001F600.asm", false};
};

// Every failure a command reports, with the folder as it was before.
TEST_F(Comandos, TablaDeFallos) {
  using Pick = std::optional<std::u16string>;
  // Some rows pin the order of the checks. The modified document with a Greek letter gets
  // kModificado, so unsaved changes are reported before the name. The Greek source given to the
  // linker has no .OBJ on the host, yet the answer is the refused name and not kSinObj, so the
  // name is looked at before the object file.
  const struct {
    const char* nombre;
    Orden orden;
    TM683::Documento doc;
    bool cadenaEnTM683;
    // Taken away after the chain has been placed. Without ENS68K.EXE the folder is not detected
    // although the other two tools are there; picking LNK68K.EXE from that same folder is
    // accepted, and the launch then reports the assembler missing.
    std::vector<std::string> quitar;
    // One entry for each open dialog expected; nullopt plays a cancelled dialog. For PonPath a
    // cancel gives one message, a wrong program such as notepad.exe gives two.
    std::vector<Pick> elecciones;
    std::vector<std::string> mensajes;
  } casos[] = {
      {"ensamblar sin titulo", Orden::Ensamblar, sinTitulo, true, {}, {}, {kNoGuardado}},
      {"ensamblar modificado", Orden::Ensamblar, modificado, true, {}, {}, {kModificado}},
      {"linkar sin .OBJ", Orden::Linkar, guardado, true, {}, {}, {kSinObj}},
      {"simular sin titulo", Orden::Simular, sinTitulo, true, {}, {}, {kNoGuardado}},
      {"simular sin .s28", Orden::Simular, guardado, true, {}, {}, {kSinS28}},
      {"pon path cancelado", Orden::PonPath, guardado, true, {}, {std::nullopt}, {kNoValido}},
      {"pon path con notepad.exe", Orden::PonPath, guardado, true, {}, {u"C:\\Windows\\notepad.exe"},
       {MsgNoSeleccionado, kNoValido}},
      {"ensamblar sin cadena, cancelado", Orden::Ensamblar, guardado, false, {}, {std::nullopt}, {MsgNoDetectado}},
      {"linkar sin cadena, eleccion erronea", Orden::Linkar, guardado, false, {}, {u"C:\\x\\ENS68K.COM"},
       {MsgNoDetectado, MsgNoSeleccionado}},
      {"simular sin cadena, cancelado", Orden::Simular, guardado, false, {}, {std::nullopt}, {MsgNoDetectado}},
      {"ensamblar sin ENS68K.EXE", Orden::Ensamblar, guardado, true, {"C:\\TM683\\ENS68K.EXE"},
       {u"C:\\TM683\\LNK68K.EXE"}, {MsgNoDetectado, "error|ERROR: no se ha detectado ENS68K.EXE"}},
      // Letters without a Windows-1252 form would reach the tools as "?".
      {"ensamblar con letra griega", Orden::Ensamblar, griego, true, {}, {},
       {NoAdmitido("C:\\CURSO\\\xCE\xA9mega.asm")}},
      {"ensamblar modificado con letra griega", Orden::Ensamblar, griegoModificado, true, {}, {},
       {kModificado}},
      {"ensamblar en carpeta cirilica", Orden::Ensamblar, cirilico, true, {}, {}, {NoAdmitido("C:\\\xD0\x9A\xD1\x83\xD1\x80\xD1\x81\\P1.ASM")}},
      {"linkar con letra griega", Orden::Linkar, griego, true, {}, {},
       {NoAdmitido("C:\\CURSO\\\xCE\xA9mega.asm")}},
      {"simular con un caracter fuera del plano basico", Orden::Simular, emoji, true, {}, {}, {NoAdmitido("C:\\CURSO\\p\xF0\x9F\x98\x80.asm")}},
      {"simular sin titulo antes que el nombre", Orden::Simular, sinTitulo, true, {}, {}, {kNoGuardado}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // State, host and dialogs are built afresh for each row, because a tool folder found in one
    // row would make the location step of the next one vanish. abrir is kept, so a filter left
    // changed by a row shows in the check below.
    TM683::ReiniciarEstado();
    sistema = SistemaFalso();
    sistema.PonArchivo(sistema.programa);
    ConCmdWindows();
    sistema.PonArchivo("C:\\CURSO\\P1.ASM");
    if (c.cadenaEnTM683) ConCadenaEnTM683();
    for (const auto& q : c.quitar) sistema.QuitaArchivo(q);
    dialogos = DialogosGuionizados();
    dialogos.archivos.assign(c.elecciones.begin(), c.elecciones.end());
    // The conditional also assigns: for PonPath it sets a known folder, which a failed pick must
    // leave in place. For the other commands the value is empty, the state after ReiniciarEstado.
    const std::string rutaAntes =
        c.orden == Orden::PonPath ? (TM683::RutaTM683 = "C:\\TM683\\") : std::string();

    Dar(c.orden, c.doc);

    EXPECT_EQ(dialogos.Mensajes(), c.mensajes);
    EXPECT_TRUE(sistema.ordenes.empty());
    EXPECT_TRUE(sistema.bats.empty());
    EXPECT_TRUE(dialogos.archivos.empty()) << "pick not offered";
    EXPECT_EQ(abrir.filtro, FiltroAbrir);
    if (!c.cadenaEnTM683) {
      EXPECT_EQ(TM683::RutaTM683, rutaAntes);
    }
    if (c.orden == Orden::PonPath) {
      EXPECT_EQ(TM683::RutaTM683, rutaAntes);
    }
  }
}

TEST_F(Comandos, EnsamblarDocumentoGuardado) {
  ConCadenaEnTM683();
  Dar(Orden::Ensamblar, guardado);
  EXPECT_EQ(sistema.ordenes,
            std::vector<std::string>{kCmd + "C:\\TM683\\ENS68K.EXE C:\\CURSO\\P1.ASM,,PD" + kFin});
  EXPECT_TRUE(dialogos.sucesos.empty());
}

// One keystroke more: Assemble refuses, Link and Simulate go by what is on disk.
TEST_F(Comandos, ModificadoSoloFrenaAlEnsamblador) {
  ConCadenaEnTM683();
  sistema.PonArchivo("C:\\CURSO\\P1.OBJ");
  sistema.PonArchivo("C:\\CURSO\\P1.s28");
  Dar(Orden::Ensamblar, modificado);
  Dar(Orden::Linkar, modificado);
  Dar(Orden::Simular, modificado);
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{kModificado});
  EXPECT_EQ(sistema.ordenes, (std::vector<std::string>{kCmd + "C:\\TM683\\LNK68K.EXE " + kFin,
                                                       kCmd + "C:\\TM683\\SIM68K.EXE C:\\CURSO\\P1.s28" + kFin}));
}

// Linkar does not report a missing title. It derives the object file from the empty path, does not
// find it and so ends in kSinObj instead of kNoGuardado. It runs last so that consultas.back() is
// its question to the host.
TEST_F(Comandos, SinTituloConCadenaLocalizada) {
  ConCadenaEnTM683();
  Dar(Orden::Ensamblar, sinTitulo);
  Dar(Orden::Simular, sinTitulo);
  Dar(Orden::Linkar, sinTitulo);
  EXPECT_EQ(dialogos.Mensajes(), (std::vector<std::string>{kNoGuardado, kNoGuardado, kSinObj}));
  // The untitled document's object file is ".OBJ" in the current folder.
  EXPECT_EQ(sistema.consultas.back(), ".OBJ");
  EXPECT_TRUE(sistema.ordenes.empty());
}

// The third row has its dot in the folder: the extension is looked for after the last separator,
// so C:\REV.2\prog becomes C:\REV.2\prog.OBJ and not C:\REV.OBJ.
TEST_F(Comandos, LinkarConObjDerivado) {
  ConCadenaEnTM683();
  const struct {
    const char* fuente;
    const char* obj;
  } casos[] = {
      {"C:\\CURSO\\P1.ASM", "C:\\CURSO\\p1.obj"},  // any case on disk
      {"C:\\CURSO\\prog", "C:\\CURSO\\prog.OBJ"},
      {"C:\\REV.2\\prog", "C:\\REV.2\\prog.OBJ"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fuente);
    sistema.ordenes.clear();
    sistema.PonArchivo(c.obj);
    Dar(Orden::Linkar, {Texto::AWide(c.fuente), false});
    // Started with no file name: the object file only decides whether.
    EXPECT_EQ(sistema.ordenes, std::vector<std::string>{kCmd + "C:\\TM683\\LNK68K.EXE " + kFin});
    // Needed for the folder check after the loop: names are compared without case, so a p1.obj
    // left behind would count as P1.OBJ and let the linker start.
    sistema.QuitaArchivo(c.obj);
  }
  // A folder with the object file's name is not the object file.
  sistema.PonCarpeta("C:\\CURSO\\P1.OBJ");
  Dar(Orden::Linkar, guardado);
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{kSinObj});
}

// A tool that names its output after the short name it was handed leaves
// PRAC~LWG.OBJ beside practica1.asm: the file named after the long name is
// taken first, that one failing it.
TEST_F(Comandos, DerivadosConNombreLargoOCorto) {
  ConCadenaEnTM683();
  const std::string fuente = "C:\\CURSO\\practica1.asm";
  const struct {
    const char* nombre;
    std::vector<std::string> archivos;
    // The lines carry the derived spelling: with PRAC~LWG.S28 on disk the simulator still gets
    // PRAC~LWG.s28. In the row with both names the linker has only the short-named object file,
    // while the simulator has to choose.
    std::vector<std::string> ordenes;
    std::vector<std::string> mensajes;
  } casos[] = {
      {"solo el largo", {"C:\\CURSO\\practica1.OBJ", "C:\\CURSO\\practica1.s28"},
       {kCmd + "C:\\TM683\\LNK68K.EXE " + kFin, kCmd + "C:\\TM683\\SIM68K.EXE C:\\CURSO\\practica1.s28" + kFin},
       {}},
      {"solo el corto", {"C:\\CURSO\\PRAC~LWG.OBJ", "C:\\CURSO\\PRAC~LWG.s28"},
       {kCmd + "C:\\TM683\\LNK68K.EXE " + kFin, kCmd + "C:\\TM683\\SIM68K.EXE C:\\CURSO\\PRAC~LWG.s28" + kFin},
       {}},
      {"el corto en otra caja", {"C:\\CURSO\\prac~lwg.obj", "C:\\CURSO\\PRAC~LWG.S28"},
       {kCmd + "C:\\TM683\\LNK68K.EXE " + kFin, kCmd + "C:\\TM683\\SIM68K.EXE C:\\CURSO\\PRAC~LWG.s28" + kFin},
       {}},
      {"ambos: gana el largo",
       {"C:\\CURSO\\practica1.s28", "C:\\CURSO\\PRAC~LWG.s28", "C:\\CURSO\\PRAC~LWG.OBJ"},
       {kCmd + "C:\\TM683\\LNK68K.EXE " + kFin, kCmd + "C:\\TM683\\SIM68K.EXE C:\\CURSO\\practica1.s28" + kFin},
       {}},
      {"el de otra fuente no vale", {"C:\\CURSO\\PRAC~1.OBJ", "C:\\CURSO\\practica.s28"}, {}, {kSinObj, kSinS28}},
      {"ninguno", {}, {}, {kSinObj, kSinS28}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    sistema = SistemaFalso();
    sistema.PonArchivo(sistema.programa);
    ConCmdWindows();
    ConCadenaEnTM683();
    sistema.PonArchivo(fuente);
    // The short form belongs to the source alone. PRAC~LWG is taken from it and the new extension
    // added, which is why PRAC~1.OBJ, another short name in the same folder, does not count.
    sistema.PonCorta(fuente, "C:\\CURSO\\PRAC~LWG.ASM");
    for (const auto& a : c.archivos) sistema.PonArchivo(a);
    dialogos = DialogosGuionizados();
    Dar(Orden::Linkar, {u"C:\\CURSO\\practica1.asm", false});
    Dar(Orden::Simular, {u"C:\\CURSO\\practica1.asm", false});
    EXPECT_EQ(sistema.ordenes, c.ordenes);
    EXPECT_EQ(dialogos.Mensajes(), c.mensajes);
  }
}

// The short-named outputs of a source in a folder with a long name: found
// beside the source, even where the host cannot tell what the short folder
// C:\MISPRA~1 stands for (here it knows nothing of it, as when Wine's
// winepath fails or takes too long).
TEST_F(Comandos, DerivadosCortosJuntoALaFuenteSinDeshacerLaCarpetaCorta) {
  ConCadenaEnTM683();
  sistema.PonArchivo("C:\\MIS PRACTICAS\\practica1.asm");
  // Short folder and short name come together here. The folder part is no help in finding the
  // outputs, since the fake answers no for paths under C:\MISPRA~1; only PRAC~LWG is combined with
  // C:\MIS PRACTICAS\.
  sistema.PonCorta("C:\\MIS PRACTICAS\\practica1.asm", "C:\\MISPRA~1\\PRAC~LWG.ASM");
  sistema.PonArchivo("C:\\MIS PRACTICAS\\PRAC~LWG.OBJ");
  sistema.PonArchivo("C:\\MIS PRACTICAS\\PRAC~LWG.s28");
  // The simulator's line holds the short form of the file found, which the fake has to be told;
  // without this entry it would return the path with the blank in it.
  sistema.PonCorta("C:\\MIS PRACTICAS\\PRAC~LWG.s28", "C:\\MISPRA~1\\PRAC~LWG.s28");
  const TM683::Documento doc{u"C:\\MIS PRACTICAS\\practica1.asm", false};
  Dar(Orden::Linkar, doc);
  Dar(Orden::Simular, doc);
  EXPECT_EQ(sistema.ordenes, (std::vector<std::string>{kCmd + "C:\\TM683\\LNK68K.EXE " + kFin,
                                                       kCmd + "C:\\TM683\\SIM68K.EXE C:\\MISPRA~1\\PRAC~LWG.s28" + kFin}));
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{});
}

TEST_F(Comandos, SimularConS28EnOtraCaja) {
  ConCadenaEnTM683();
  sistema.PonArchivo("C:\\CURSO\\P1.S28");
  Dar(Orden::Simular, guardado);
  EXPECT_EQ(sistema.ordenes, std::vector<std::string>{kCmd + "C:\\TM683\\SIM68K.EXE C:\\CURSO\\P1.s28" + kFin});
  EXPECT_TRUE(dialogos.sucesos.empty());
}

// The document's wide name reaches the tool in the code page's bytes.
TEST_F(Comandos, NombreConAcentos) {
  ConCadenaEnTM683();
  // The host's side holds byte E1, the Windows-1252 form of the letter. The literal is split
  // because a hex escape takes in all hex digits that follow, and the c of ctica is one.
  sistema.PonArchivo("C:\\CURSO\\Pr\xE1" "ctica.asm");
  Dar(Orden::Ensamblar, {u"C:\\CURSO\\Pr\u00E1ctica.asm", false});
  EXPECT_EQ(sistema.ordenes,
            std::vector<std::string>{kCmd + "C:\\TM683\\ENS68K.EXE C:\\CURSO\\Pr\xE1" "ctica.asm,,PD" + kFin});
}

// The first command of a run meets the location step before the document check.
TEST_F(Comandos, LocalizacionAntesQueArchivoNoGuardado) {
  // The file picked is never placed on the fake host: the pick is judged by its name, without
  // regard to case.
  dialogos.archivos.push_back(u"C:\\Herramientas\\ens68k.exe");
  Dar(Orden::Ensamblar, sinTitulo);
  ASSERT_EQ(dialogos.sucesos.size(), 3u);
  EXPECT_EQ(dialogos.sucesos[0].clase, Clase::Mensaje);
  EXPECT_EQ(dialogos.sucesos[1].clase, Clase::Abrir);
  EXPECT_EQ(dialogos.sucesos[1].texto, u"ejecutables |*.exe|");
  EXPECT_EQ(dialogos.sucesos[2].clase, Clase::Mensaje);
  EXPECT_EQ(dialogos.Mensajes(), (std::vector<std::string>{MsgNoDetectado, kNoGuardado}));
  EXPECT_EQ(TM683::RutaTM683, "C:\\Herramientas\\");
  EXPECT_EQ(abrir.filtro, FiltroAbrir);

  // Known from now on: no more location messages.
  Dar(Orden::Simular, sinTitulo);
  EXPECT_EQ(dialogos.Mensajes().back(), kNoGuardado);
  EXPECT_EQ(dialogos.Mensajes().size(), 3u);
}

TEST_F(Comandos, PonPathReemplazaLaCarpeta) {
  ConCadenaEnTM683();
  sistema.PonArchivo("D:\\OTRA\\ENS68K.EXE");
  ASSERT_TRUE(TM683::ComprobarTM683(sistema, dialogos, abrir));
  ASSERT_EQ(TM683::RutaTM683, "C:\\TM683\\");

  // A valid pick replaces the folder, with no detection before it.
  sistema.consultas.clear();
  dialogos.archivos.push_back(u"D:\\OTRA\\Ens68k.exe");
  Dar(Orden::PonPath, guardado);
  EXPECT_TRUE(sistema.consultas.empty());
  EXPECT_EQ(TM683::RutaTM683, "D:\\OTRA\\");
  EXPECT_TRUE(dialogos.Mensajes().empty());
  Dar(Orden::Ensamblar, guardado);
  // Both folders hold an ENS68K.EXE, so the line shows which one won. Its spelling is ENS68K.EXE
  // although the pick was Ens68k.exe: only the folder is taken from the pick.
  EXPECT_EQ(sistema.ordenes, std::vector<std::string>{kCmd + "D:\\OTRA\\ENS68K.EXE C:\\CURSO\\P1.ASM,,PD" + kFin});

  // Cancelling keeps it.
  dialogos.archivos.push_back(std::nullopt);
  Dar(Orden::PonPath, guardado);
  EXPECT_EQ(TM683::RutaTM683, "D:\\OTRA\\");
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>{kNoValido});
  EXPECT_EQ(FiltrosDeDialogos(), (std::vector<std::u16string>{u"ejecutables |*.exe|", u"ejecutables |*.exe|"}));
  EXPECT_EQ(abrir.filtro, FiltroAbrir);
}

// A pick of the linker alone is accepted; the missing assembler shows at launch.
TEST_F(Comandos, EleccionDelLinkadorSinEnsamblador) {
  sistema.PonArchivo("C:\\SOLO\\LNK68K.EXE");
  dialogos.archivos.push_back(u"C:\\SOLO\\LNK68K.EXE");
  Dar(Orden::Ensamblar, guardado);
  EXPECT_EQ(TM683::RutaTM683, "C:\\SOLO\\");
  EXPECT_EQ(dialogos.Mensajes(),
            (std::vector<std::string>{MsgNoDetectado, "error|ERROR: no se ha detectado ENS68K.EXE"}));
}

// Neither file is compared in age with the source: any present one will do.
TEST_F(Comandos, ArchivosDerivadosViejosValen) {
  ConCadenaEnTM683();
  sistema.PonArchivo("C:\\CURSO\\P1.OBJ", "de la semana pasada");
  sistema.PonArchivo("C:\\CURSO\\P1.s28", "de la semana pasada");
  Dar(Orden::Linkar, guardado);
  Dar(Orden::Simular, guardado);
  EXPECT_EQ(sistema.ordenes.size(), 2u);
  EXPECT_TRUE(dialogos.sucesos.empty());
}

}  // namespace
}  // namespace pruebas

namespace pruebas {
namespace {

// Windows reads these names as devices whatever their case and extension:
// the tool would write to the port or to nothing. Every command refuses the
// document's name before it starts anything, and says why.
TEST_F(Comandos, NombresReservadosDeWindowsSeRechazan) {
  ConCadenaEnTM683();
  const std::string motivo = " es un nombre reservado de Windows.";
  const struct {
    std::u16string nombre;  // the file in C:\CURSO\ .
  } casos[] = {
      {u"con.asm"}, {u"NUL.ASM"}, {u"aux.asm"}, {u"Prn.asm"}, {u"com1.asm"}, {u"COM9.s"}, {u"lpt1.asm"},
      {u"LPT9.X68"}, {u"aux"}, {u"aux.rutinas.asm"}, {u"con .asm"}, {u"com\u00B9.asm"}, {u"lpt\u00B3.asm"},
  };
  for (const Orden orden : {Orden::Ensamblar, Orden::Linkar, Orden::Simular}) {
    for (const auto& c : casos) {
      const std::u16string ruta = u"C:\\CURSO\\" + c.nombre;
      const std::string ansi = Texto::AAnsi(ruta);
      SCOPED_TRACE(ansi + (orden == Orden::Ensamblar ? ", ensamblar" : orden == Orden::Linkar ? ", linkar" : ", simular"));
      sistema.PonArchivo(ansi);
      sistema.PonArchivo(TM683::CambiarExtension(ansi, ".OBJ"));
      sistema.PonArchivo(TM683::CambiarExtension(ansi, ".s28"));
      dialogos = DialogosGuionizados();
      Dar(orden, {ruta, false});
      const std::string utf8 = Texto::WideAUtf8(ruta);
      EXPECT_EQ(dialogos.Mensajes(),
                std::vector<std::string>{"error|ERROR: TM683 no admite el nombre del archivo\r\n" + utf8 + "\r\n«" +
                                         Texto::WideAUtf8(c.nombre) + "»" + motivo +
                                         "\r\nPor favor cambie el nombre del archivo o de su carpeta."});
      EXPECT_TRUE(sistema.ordenes.empty());
      EXPECT_TRUE(sistema.bats.empty());
    }
  }
}

// Names that only look like a device, and a device name as a folder (Windows
// reads a device only in the last name of a path): they reach the tool.
TEST_F(Comandos, NombresParecidosAUnDispositivoLlegan) {
  ConCadenaEnTM683();
  const char* casos[] = {
      "C:\\CURSO\\console.asm", "C:\\CURSO\\auxiliar.asm", "C:\\CURSO\\com10.asm", "C:\\CURSO\\com0.asm",
      "C:\\CURSO\\lpt.asm",     "C:\\CURSO\\nul1.asm",     "C:\\CURSO\\con_1.asm", "C:\\AUX\\P1.ASM",
      "C:\\CURSO\\.con.asm",    "C:\\CURSO\\xcon.asm",
  };
  for (const char* c : casos) {
    SCOPED_TRACE(c);
    sistema.PonArchivo(c);
    sistema.ordenes.clear();
    Dar(Orden::Ensamblar, {Texto::AWide(c), false});
    EXPECT_EQ(sistema.ordenes, std::vector<std::string>{kCmd + "C:\\TM683\\ENS68K.EXE " + c + ",,PD" + kFin});
  }
  EXPECT_TRUE(dialogos.sucesos.empty());
}

// A line break or a tab in the document's name: every command refuses it
// with the reason, before anything starts; the name shows its breaks written
// out, so that the box keeps its lines.
TEST_F(Comandos, NombresConCaracteresDeControlSeRechazan) {
  ConCadenaEnTM683();
  const struct {
    std::u16string ruta;
    std::string mostrada;
  } casos[] = {
      {u"C:\\CURSO\\p1\nx.asm", "C:\\CURSO\\p1[salto de línea]x.asm"},
      {u"C:\\x\npwn\n\\P1.ASM", "C:\\x[salto de línea]pwn[salto de línea]\\P1.ASM"},
      {u"C:\\CURSO\\p\t1.asm", "C:\\CURSO\\p[tabulador]1.asm"},
  };
  for (const Orden orden : {Orden::Ensamblar, Orden::Linkar, Orden::Simular}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.mostrada);
      const std::string ansi = Texto::AAnsi(c.ruta);
      sistema.PonArchivo(ansi);
      sistema.PonArchivo(TM683::CambiarExtension(ansi, ".OBJ"));
      sistema.PonArchivo(TM683::CambiarExtension(ansi, ".s28"));
      dialogos = DialogosGuionizados();
      Dar(orden, {c.ruta, false});
      EXPECT_EQ(dialogos.Mensajes(),
                std::vector<std::string>{"error|ERROR: TM683 no admite el nombre del archivo\r\n" + c.mostrada +
                                         "\r\nEl nombre tiene caracteres de control (un salto de línea o un "
                                         "tabulador, por ejemplo).\r\nPor favor cambie el nombre del archivo o de "
                                         "su carpeta."});
      EXPECT_TRUE(sistema.ordenes.empty());
      EXPECT_TRUE(sistema.bats.empty());
    }
  }
}

#ifndef _WIN32
// Until this host has its own services, the commands end with their usual
// messages instead of starting anything.
TEST_F(Comandos, AnfitrionSinServiciosAvisaYNoLanza) {
  dialogos.archivos.push_back(u"/opt/tm683/ENS68K.EXE");
  TM683::EnsamblarArchivo(TM683::SistemaAnfitrion(), dialogos, abrir, guardado);
  EXPECT_EQ(TM683::RutaTM683, "/opt/tm683/");
  EXPECT_EQ(dialogos.Mensajes(),
            (std::vector<std::string>{MsgNoDetectado, "error|ERROR: no se ha detectado ENS68K.EXE"}));
}
#endif

}  // namespace
}  // namespace pruebas
