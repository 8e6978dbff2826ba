// The Wine set-up command as a user runs it, against a fake wine, wineboot
// and wineserver on PATH that build a prefix's bones and log their calls:
// arguments, messages, exit status and, above all, that a failure leaves
// nothing behind.

#include "EjecutarGuion.h"

#include <EntornoPruebas.h>
#include <Motivos.h>
#include <ProgramaWindows.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pruebas::Entorno;
using pruebas::ProgramaWindows;
using pruebas::Salida;

// As root the command refuses to run without --root (the refusal has its
// own test, with a fake `id`): the other cases then go the --root way, which
// is the same from there on.
Salida Ejecutar(std::vector<std::string> args, const Entorno& entorno) {
  if (::geteuid() == 0 && !args.empty() && args[0] != "--help" && args[0] != "-h")
    args.insert(args.begin(), "--root");
  return pruebas::EjecutarGuion(PREPARAR_WINE, args, entorno);
}

// Sets the mode to exactly 0750, replacing what the file was created with. Without the execute bit
// the shell would skip the fake when it searches PATH. SetUp makes no bin folder first and relies
// on EscribirArchivo for that.
void Ejecutable(const std::string& ruta, const std::string& texto) {
  pruebas::EscribirArchivo(ruta, texto);
  fs::permissions(ruta, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// The names in a folder, hidden ones included.
std::set<std::string> Nombres(const std::string& carpeta) {
  std::set<std::string> n;
  // With an error code the iterator starts at its end when the folder cannot be opened, so a
  // missing folder gives an empty set and the caller's comparison fails with both sets printed,
  // not with an exception.
  std::error_code e;
  for (const auto& entrada : fs::directory_iterator(carpeta, e)) n.insert(entrada.path().filename().string());
  return n;
}

class PruebaPrepararWine : public ::testing::Test {
 protected:
  void SetUp() override {
    // wineboot -i leaves what the script checks for a prefix: system.reg,
    // drive_c and the interpreter; with FALLAR set it leaves half of it.
    // With WINE32 set Wine has its 32-bit part: a prefix it boots or
    // updates gets syswow64, and the 32-bit interpreter there (or the only
    // one of a 32-bit prefix) answers; without it, a 32-bit start prints
    // Debian's hint and ends with 0.
    Ejecutable(tmp / "bin/wineboot",
               "#!/bin/sh\n"
               "echo \"wineboot $*|$WINEPREFIX|${WINEDLLOVERRIDES-(sin valor)}\" >> \"$REGISTRO\"\n"
               "if [ -n \"$FALLAR\" ]; then : > \"$WINEPREFIX/system.reg\"; exit 1; fi\n"
               "[ -z \"$WINE32\" ] || mkdir -p \"$WINEPREFIX/drive_c/windows/syswow64\"\n"
               "[ \"$1\" = -u ] && exit 0\n"
               "mkdir -p \"$WINEPREFIX/drive_c/windows/system32\" &&\n"
               ": > \"$WINEPREFIX/system.reg\" && : > \"$WINEPREFIX/drive_c/windows/system32/cmd.exe\"\n");
    Ejecutable(tmp / "bin/wineserver", "#!/bin/sh\necho \"wineserver $*|$WINEPREFIX\" >> \"$REGISTRO\"\n");
    Ejecutable(tmp / "bin/wine",
               "#!/bin/sh\n"
               "printf 'wine %s|%s\\n' \"$*\" \"$WINEPREFIX\" >> \"$REGISTRO\"\n"
               "case \"$1\" in\n"
               "'C:\\windows\\syswow64\\cmd.exe')\n"
               "  [ -n \"$WINE32\" ] && [ -d \"$WINEPREFIX/drive_c/windows/syswow64\" ] && exit 32;;\n"
               "'C:\\windows\\system32\\cmd.exe')\n"
               "  [ -n \"$WINE32\" ] && exit 32;;\n"
               "*) exit 0;;\n"
               "esac\n"
               "echo 'it looks like wine32 is missing, you should install it.' >&2\n"
               "exit 0\n");
    // `id` as root would answer, when the test asks for it.
    Ejecutable(tmp / "bin/id",
               "#!/bin/sh\n"
               "if [ -n \"$ID_U\" ] && [ \"$1\" = -u ]; then echo \"$ID_U\"; exit 0; fi\n"
               "if [ -n \"$ID_NOMBRE\" ] && [ \"$1\" = -nu ]; then echo \"$ID_NOMBRE\"; exit 0; fi\n"
               "exec /usr/bin/id \"$@\"\n");
    fs::create_directories(tmp / "casa");
    entorno = {{"PATH", (tmp / "bin") + ":/usr/bin:/bin"},
               {"HOME", tmp / "casa"},
               {"REGISTRO", tmp / "registro"},
               {"WINEPREFIX", prefijo}};
    CrearTM683(tm683, {"ENS68K.EXE", "lnk68k.exe", "Sim68K.Exe"});
  }

  // Each file holds "MZ " and its own name, so a later read tells which source file a copy came
  // from.
  static void CrearTM683(const std::string& carpeta, const std::vector<std::string>& programas) {
    // Needed for an empty `programas`, where no file is written and the folder must exist all the
    // same.
    fs::create_directories(carpeta);
    for (const auto& p : programas) pruebas::EscribirArchivo(carpeta + "/" + p, "MZ " + p);
  }

  // A prefix as the fake wineboot leaves it, made beforehand.
  void PrefijoExistente() {
    fs::create_directories(prefijo + "/drive_c/windows/system32");
    pruebas::EscribirArchivo(prefijo + "/system.reg", "");
    pruebas::EscribirArchivo(prefijo + "/drive_c/windows/system32/cmd.exe", "");
  }

  // A refused run is checked by comparing this with an empty string, a second run by comparing it
  // with the log of the first.
  std::string Registro() const { return pruebas::LeerArchivo(tmp / "registro"); }

  // A cp on PATH before the real one that fails as a full disk would.
  void CopiaQueFalla() {
    Ejecutable(tmp / "bin/cp", "#!/bin/sh\necho 'cp: no queda espacio en el dispositivo' >&2\nexit 1\n");
  }

  // Runs the script as an unprivileged user, who cannot make device nodes
  // nor read a file without permission: the suite's own user when it is not
  // root, else nobody (65534) through setpriv, with the test's folder given
  // to it. Empty when that cannot be set up here.
  std::optional<Salida> EjecutarSinPrivilegios(const std::vector<std::string>& args) {
    if (::geteuid() != 0) return Ejecutar(args, entorno);
    if (::access("/usr/bin/setpriv", X_OK) != 0) return std::nullopt;
    for (const auto& e : fs::recursive_directory_iterator(tmp.ruta()))
      if (::lchown(e.path().c_str(), 65534, 65534) != 0) return std::nullopt;
    if (::chown(tmp.ruta().c_str(), 65534, 65534) != 0) return std::nullopt;
    return pruebas::EjecutarGuion(PREPARAR_WINE, args, entorno,
                                  {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }

  // Must stay ahead of `tm683` and `prefijo`: members are initialised in order of declaration, and
  // both paths are built from it.
  pruebas::CarpetaTemporal tmp;
  // The space in the name makes any unquoted use of the path in the script split it in two and
  // fail.
  const std::string tm683 = tmp / "Descargas/TM683 curso";
  const std::string prefijo = tmp / "prefijos/wine";
  Entorno entorno;
};

// ---- Arguments ---------------------------------------------------------------

struct CasoUso {
  const char* nombre;
  std::vector<std::string> args;
  int estado;
  const char* out;  // the start of standard output
  const char* err;  // a part of standard error
};

TEST_F(PruebaPrepararWine, ArgumentosYAyuda) {
  const CasoUso casos[] = {
      {"sin_argumentos", {}, 2, "", "Uso: preparar-wine [--root] CARPETA_TM683\n"},
      {"ayuda", {"--help"}, 0, "Uso: preparar-wine [--root] CARPETA_TM683\nPrepara Wine para las órdenes Ensamblar",
       ""},
      {"ayuda_corta", {"-h"}, 0, "Uso: preparar-wine [--root] CARPETA_TM683\n", ""},
      {"dos_carpetas", {"a", "b"}, 2, "", "preparar-wine: se espera un solo argumento, la carpeta de TM683."},
      {"opcion_desconocida", {"--rapido", "x"}, 2, "", "preparar-wine: opción desconocida: --rapido\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const Salida s = Ejecutar(c.args, entorno);
    EXPECT_EQ(s.estado, c.estado);
    EXPECT_EQ(s.out.substr(0, std::string(c.out).size()), c.out);
    EXPECT_NE(s.err.find(c.err), std::string::npos) << s.err;
    EXPECT_FALSE(fs::exists(tmp / "prefijos"));
  }
}

// ---- Refusals: exit 2, a Spanish reason, nothing written ---------------------

TEST_F(PruebaPrepararWine, CarpetaSinLosTresProgramasNoCambiaNada) {
  // The lower-case ens68k.exe counts as present, so the "solo ens" case must report just the other
  // two as missing.
  CrearTM683(tmp / "solo ens", {"ens68k.exe"});
  CrearTM683(tmp / "vacia", {});
  // A folder with the program's name must not pass for the program: this case has the other two as
  // files and expects LNK68K.EXE alone to be reported.
  fs::create_directories(tmp / "con carpeta/LNK68K.EXE");
  CrearTM683(tmp / "con carpeta", {"ENS68K.EXE", "SIM68K.EXE"});
  pruebas::EscribirArchivo(tmp / "un archivo", "");
  const struct {
    const char* nombre;
    std::string carpeta;
    std::string err;
  } casos[] = {
      {"no_existe", tmp / "no existe", "preparar-wine: no existe la carpeta «" + (tmp / "no existe") + "».\n"},
      {"es_un_archivo", tmp / "un archivo", "preparar-wine: «" + (tmp / "un archivo") + "» no es una carpeta"},
      {"solo_el_ensamblador", tmp / "solo ens",
       "preparar-wine: en la carpeta «" + (tmp / "solo ens") + "» faltan: LNK68K.EXE, SIM68K.EXE.\n"
       "La carpeta de TM683 tiene que contener ENS68K.EXE, LNK68K.EXE y SIM68K.EXE "
       "(en mayúsculas o en minúsculas).\n"},
      {"vacia", tmp / "vacia",
       "preparar-wine: en la carpeta «" + (tmp / "vacia") + "» faltan: ENS68K.EXE, LNK68K.EXE, SIM68K.EXE.\n"},
      {"una_carpeta_con_el_nombre", tmp / "con carpeta",
       "preparar-wine: en la carpeta «" + (tmp / "con carpeta") + "» faltan: LNK68K.EXE.\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const Salida s = Ejecutar({c.carpeta}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.out, "");
    EXPECT_NE(s.err.find(c.err), std::string::npos) << s.err;
    EXPECT_FALSE(fs::exists(tmp / "prefijos"));
    EXPECT_EQ(Registro(), "");  // wineboot never ran
  }
}

TEST_F(PruebaPrepararWine, SinWineLoDiceYNoCambiaNada) {
  // PATH with everything the script may use but Wine.
  fs::create_directories(tmp / "sinwine");
  // Links to single tools are used because adding /usr/bin itself would also expose a Wine
  // installed there. A script that starts using another tool needs it added to this list. Bash is
  // not in it, since EjecutarGuion starts it by its full path.
  for (const char* o : {"cat", "chmod", "cp", "date", "diff", "id", "ls", "mkdir", "mktemp", "mv", "realpath", "rm",
                        "rmdir", "stat", "timeout"})
    fs::create_symlink(fs::path("/usr/bin") / o, tmp / ("sinwine/" + std::string(o)));
  entorno["PATH"] = tmp / "sinwine";
  const Salida s = Ejecutar({tm683}, entorno);
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(s.err,
            "preparar-wine: Wine no está instalado (no se encuentra la orden «wine»).\n"
            "Instálelo con «sudo apt-get install wine» y vuelva a ejecutar esta orden.\n");
  EXPECT_FALSE(fs::exists(tmp / "prefijos"));
}

// The four blocks share one folder and one `entorno`, so their order matters. The first compares
// the whole temporary folder and must run before the later ones add "archivo" and "prefijos" to
// it.
TEST_F(PruebaPrepararWine, PrefijoQueNoSePuedeCrearNoDejaNada) {
  {
    SCOPED_TRACE("wineboot_falla");
    entorno["FALLAR"] = "1";
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find("preparar-wine: no se pudo crear el prefijo de Wine (wineboot -i terminó con el estado 1).\n"
                         "Pruebe «WINEPREFIX=" + prefijo + " wineboot -i» para ver el motivo.\n"),
              std::string::npos)
        << s.err;
    // Neither the prefix, nor its half-booted temporary, nor the folder
    // made to hold it.
    EXPECT_EQ(Nombres(tmp.ruta().string()), (std::set<std::string>{"bin", "casa", "Descargas", "registro"}));
    // The boot ran on a sibling of the final path, with ".zorven-" and a suffix added, which is
    // why a failure can be cleared away without a half-made prefix ever standing under the real
    // name.
    EXPECT_NE(Registro().find("wineboot -i|" + prefijo + ".zorven-"), std::string::npos) << Registro();
    // Left set, it would make wineboot fail in the blocks below too, and hide whether they are
    // refused for their own reason.
    entorno.erase("FALLAR");
  }
  {
    SCOPED_TRACE("carpeta_madre_es_un_archivo");
    pruebas::EscribirArchivo(tmp / "archivo", "x");
    entorno["WINEPREFIX"] = tmp / "archivo/wine";
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find("no se puede crear el prefijo de Wine"), std::string::npos) << s.err;
    // The file standing where the parent folder should be is neither replaced nor emptied.
    EXPECT_EQ(pruebas::LeerArchivo(tmp / "archivo"), "x");
  }
  {
    SCOPED_TRACE("ruta_relativa");
    entorno["WINEPREFIX"] = "wine";
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err, "preparar-wine: WINEPREFIX tiene que ser una ruta absoluta, no «wine».\n");
  }
  {
    SCOPED_TRACE("carpeta_con_otras_cosas");
    // The folder exists but lacks system.reg and drive_c, so it is neither used as a prefix nor
    // booted over, and the user's file in it survives.
    pruebas::EscribirArchivo(prefijo + "/notas.txt", "mías");
    entorno["WINEPREFIX"] = prefijo;
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err, "preparar-wine: «" + prefijo +
                         "» existe pero no es un prefijo de Wine completo; bórrelo o use otro WINEPREFIX.\n");
    EXPECT_EQ(Nombres(prefijo), (std::set<std::string>{"notas.txt"}));
  }
}

TEST_F(PruebaPrepararWine, CopiaQueFallaDejaLaCarpetaAnteriorEntera) {
  PrefijoExistente();
  CrearTM683(prefijo + "/drive_c/TM683", {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "practica.asm"});
  CopiaQueFalla();
  const Salida s = Ejecutar({tm683}, entorno);
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("preparar-wine: no se pudo copiar «" + tm683 + "» a C:\\TM683"), std::string::npos) << s.err;
  EXPECT_EQ(Nombres(prefijo + "/drive_c"), (std::set<std::string>{"TM683", "windows"}));
  EXPECT_EQ(Nombres(prefijo + "/drive_c/TM683"),
            (std::set<std::string>{"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "practica.asm"}));
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/practica.asm"), "MZ practica.asm");
}

TEST_F(PruebaPrepararWine, PrefijoDeOtroUsuarioSeRechaza) {
  PrefijoExistente();
  // The order of the test matters: chown is tried only as root, and the skip also covers a root
  // that is not allowed to change owners. Only the prefix folder itself changes hands, not what is
  // inside, and that is enough for the refusal.
  if (::geteuid() != 0 || ::chown(prefijo.c_str(), 65534, 65534) != 0)
    GTEST_SKIP() << "hace falta ser root para dar el prefijo a otro usuario";
  const Salida s = Ejecutar({tm683}, entorno);
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "preparar-wine: el prefijo de Wine «" + prefijo + "» es de otro usuario; Wine no lo usará.\n");
  EXPECT_EQ(Nombres(prefijo + "/drive_c"), (std::set<std::string>{"windows"}));
}

// However it became root, the command would prepare root's prefix, where
// the student's ZORVEN never looks.
TEST_F(PruebaPrepararWine, ComoRootSeRechazaSalvoConLaOpcionRoot) {
  const std::string paraRoot = "Para preparar el prefijo del propio root, añada la opción --root.\n";
  const struct {
    const char* nombre;
    Entorno variables;
    std::string err;
  } casos[] = {
      {"sudo", {{"SUDO_USER", "alumno"}},
       "preparar-wine: no use sudo: ejecute esta orden como alumno, el usuario que usará ZORVEN.\n" + paraRoot},
      {"doas", {{"DOAS_USER", "alumna"}},
       "preparar-wine: no use doas: ejecute esta orden como alumna, el usuario que usará ZORVEN.\n" + paraRoot},
      {"pkexec", {{"PKEXEC_UID", "1000"}, {"ID_NOMBRE", "alumno"}},
       "preparar-wine: no use pkexec: ejecute esta orden como alumno, el usuario que usará ZORVEN.\n" + paraRoot},
      {"su", {},
       "preparar-wine: se está ejecutando como root: prepararía el Wine de root, que ZORVEN no usa cuando lo "
       "arranca otro usuario.\nEjecute esta orden como el usuario que usará ZORVEN (sin sudo ni su). " + paraRoot},
      {"sudo_de_root_a_root", {{"SUDO_USER", "root"}},
       "preparar-wine: se está ejecutando como root: prepararía el Wine de root"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Entorno e = entorno;
    e["ID_U"] = "0";
    for (const auto& [n, v] : c.variables) e[n] = v;
    const Salida s = pruebas::EjecutarGuion(PREPARAR_WINE, {tm683}, e);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err.substr(0, c.err.size()), c.err);
    EXPECT_FALSE(fs::exists(tmp / "prefijos"));
    EXPECT_EQ(Registro(), "");
  }
  entorno["ID_U"] = "0";
  entorno["SUDO_USER"] = "alumno";
  const Salida s = pruebas::EjecutarGuion(PREPARAR_WINE, {"--root", tm683}, entorno);
  EXPECT_EQ(s.estado, 0) << s.err;
  EXPECT_TRUE(fs::is_regular_file(prefijo + "/drive_c/TM683/ENS68K.EXE"));
}

// A full disk, a quota, a read-only disk: the reason is the editor's own
// Spanish one for what the system said, not a guess.
TEST_F(PruebaPrepararWine, CopiaQueFallaDiceElMotivo) {
  PrefijoExistente();
  Ejecutable(tmp / "bin/cp", "#!/bin/sh\necho \"cp: error writing 'x/ENS68K.EXE': $MENSAJE_CP\" >&2\nexit 1\n");
  // Every reason the command words itself, which must read as the editor's.
  for (const int codigo : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, ENOENT, ENAMETOOLONG, EIO, ELOOP, ENOTDIR, EFBIG,
                           ENOMEM}) {
    SCOPED_TRACE(codigo);
    entorno["MENSAJE_CP"] = std::strerror(codigo);  // the C locale's, as cp is run
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err, "preparar-wine: no se pudo copiar «" + tm683 + "» a C:\\TM683: " + Motivos::DelSistema(codigo) +
                         "; no se ha cambiado nada.\n");
    EXPECT_EQ(Nombres(prefijo + "/drive_c"), (std::set<std::string>{"windows"}));
  }
}

// ---- 32-bit programs -----------------------------------------------------------

TEST_F(PruebaPrepararWine, ProgramasDe32BitsSinWine32NoCambianNada) {
  const std::string mensaje =
      "preparar-wine: ENS68K.EXE, LNK68K.EXE y SIM68K.EXE son programas de Windows de 32 bits, y este Wine no "
      "puede ejecutarlos: le falta su parte de 32 bits (wine32).\n"
      "En Debian o Ubuntu, instálela con estas órdenes (como administrador):\n"
      "  sudo dpkg --add-architecture i386\n"
      "  sudo apt-get update\n"
      "  sudo apt-get install wine32:i386\n"
      "y vuelva a ejecutar esta orden.\n"
      "(Wine dice: it looks like wine32 is missing, you should install it.)\n";
  for (const char* p : {"ENS68K.EXE", "lnk68k.exe", "Sim68K.Exe"})
    pruebas::EscribirArchivo(tm683 + "/" + p, ProgramaWindows(0x14C));
  {
    SCOPED_TRACE("prefijo_nuevo");
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err, mensaje);
    // Asked in the prefix booted under its temporary name, which is gone.
    EXPECT_NE(Registro().find("wine C:\\windows\\syswow64\\cmd.exe /c exit 32|" + prefijo + ".zorven-"),
              std::string::npos)
        << Registro();
    EXPECT_EQ(Nombres(tmp.ruta().string()), (std::set<std::string>{"bin", "casa", "Descargas", "registro"}));
  }
  {
    SCOPED_TRACE("prefijo_existente");
    PrefijoExistente();
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err, mensaje);
    EXPECT_EQ(Nombres(tmp / "prefijos"), (std::set<std::string>{"wine"}));
    EXPECT_EQ(Nombres(prefijo + "/drive_c"), (std::set<std::string>{"windows"}));
    EXPECT_EQ(Registro().find("wineboot -u"), std::string::npos) << Registro();
  }
  {
    SCOPED_TRACE("uno_solo");
    pruebas::EscribirArchivo(tm683 + "/ENS68K.EXE", ProgramaWindows(0x8664));
    pruebas::EscribirArchivo(tm683 + "/Sim68K.Exe", "MZ");
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err.rfind("preparar-wine: LNK68K.EXE es un programa de Windows de 32 bits, y este Wine no puede "
                          "ejecutarlo: le falta",
                          0),
              0u)
        << s.err;
  }
}

TEST_F(PruebaPrepararWine, ProgramasDe32BitsConWine32) {
  for (const char* p : {"ENS68K.EXE", "lnk68k.exe", "Sim68K.Exe"})
    pruebas::EscribirArchivo(tm683 + "/" + p, ProgramaWindows(0x14C));
  entorno["WINE32"] = "1";
  {
    SCOPED_TRACE("prefijo_nuevo");
    const Salida s = Ejecutar({tm683}, entorno);
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_TRUE(fs::is_regular_file(prefijo + "/drive_c/TM683/ENS68K.EXE"));
    EXPECT_EQ(Registro().find("wineboot -u"), std::string::npos) << Registro();
  }
  {
    // Made while Wine had no 32-bit part: no syswow64. A prefix booted
    // aside shows that Wine has it now, and the old one is updated.
    SCOPED_TRACE("prefijo_sin_su_parte_de_32_bits");
    fs::remove_all(tmp / "prefijos");
    PrefijoExistente();
    pruebas::EscribirArchivo(prefijo + "/.update-timestamp", "1676758571\n");
    pruebas::EscribirArchivo(tmp / "registro", "");
    const Salida s = Ejecutar({tm683}, entorno);
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.out.substr(0, s.out.find("\nListo.")),
              "Prefijo de Wine existente: " + prefijo + "\n"
              "Comprobando si este Wine ejecuta programas de 32 bits (puede tardar un par de minutos)...\n"
              "El prefijo de Wine se creó sin la parte de 32 bits; actualizándolo...\n"
              "Prefijo de Wine actualizado: ya ejecuta programas de 32 bits.\n"
              "Carpeta de TM683 copiada a C:\\TM683 (" + prefijo + "/drive_c/TM683).\n");
    EXPECT_NE(Registro().find("wineboot -u|" + prefijo + "|"), std::string::npos) << Registro();
    EXPECT_FALSE(fs::exists(prefijo + "/.update-timestamp")) << "Wine updates a prefix without its stamp";
    EXPECT_EQ(Nombres(tmp / "prefijos"), (std::set<std::string>{"wine"}));
  }
  {
    // A 32-bit prefix has no syswow64: its only interpreter answers.
    SCOPED_TRACE("prefijo_de_32_bits");
    fs::remove_all(tmp / "prefijos");
    PrefijoExistente();
    pruebas::EscribirArchivo(prefijo + "/system.reg", "WINE REGISTRY Version 2\n;; All keys\n\n#arch=win32\n");
    pruebas::EscribirArchivo(tmp / "registro", "");
    const Salida s = Ejecutar({tm683}, entorno);
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(Registro().find("wineboot"), std::string::npos) << Registro();
    EXPECT_NE(Registro().find("wine C:\\windows\\system32\\cmd.exe /c exit 32|" + prefijo + "\n"),
              std::string::npos)
        << Registro();
  }
}

TEST_F(PruebaPrepararWine, ProgramasDe64BitsNoPreguntanPor32) {
  for (const char* p : {"ENS68K.EXE", "lnk68k.exe", "Sim68K.Exe"})
    pruebas::EscribirArchivo(tm683 + "/" + p, ProgramaWindows(0x8664));
  const Salida s = Ejecutar({tm683}, entorno);
  ASSERT_EQ(s.estado, 0) << s.err;
  EXPECT_EQ(Registro().find("cmd.exe"), std::string::npos) << Registro();
}

// ---- What the folder holds -------------------------------------------------

// Only the folder's own files and folders are copied: a link that leaves it,
// leads nowhere or to a folder, and every special file are refused before
// anything is written, naming the entry. Run as the suite's user and, where
// that is root, also unprivileged, since root would copy a device as one.
TEST_F(PruebaPrepararWine, EnlacesYArchivosEspecialesNoSeCopian) {
  pruebas::EscribirArchivo(tmp / "fuera/secreto.txt", "de otro sitio");
  fs::create_directories(tm683 + "/sub");
  const struct {
    const char* nombre;
    std::string entrada;  // in the TM683 folder
    std::function<void(const std::string&)> crear;
    std::string err;      // a part of standard error; {} stands for the entry
  } casos[] = {
      {"enlace a una carpeta de fuera", "ayuda", [&](const std::string& e) { fs::create_directory_symlink(tmp / "fuera", e); },
       "» es un enlace a «" + (tmp / "fuera") + "», fuera de la carpeta"},
      {"enlace a un archivo de fuera", "manual.txt",
       [&](const std::string& e) { fs::create_symlink(tmp / "fuera/secreto.txt", e); },
       "» es un enlace a «" + (tmp / "fuera/secreto.txt") + "», fuera de la carpeta"},
      {"enlace relativo que sale", "otro.txt", [&](const std::string& e) { fs::create_symlink("../../fuera/secreto.txt", e); },
       "» es un enlace a «" + (tmp / "fuera/secreto.txt") + "», fuera de la carpeta"},
      {"enlace a /dev/zero", "cero", [&](const std::string& e) { fs::create_symlink("/dev/zero", e); },
       "» es un enlace a «/dev/zero», fuera de la carpeta"},
      {"enlace que no lleva a nada", "roto", [&](const std::string& e) { fs::create_symlink(tmp / "no existe", e); },
       "» es un enlace que no lleva a ningún archivo"},
      {"enlace a una carpeta de dentro", "bucle", [&](const std::string& e) { fs::create_directory_symlink(".", e); },
       "» es un enlace a una carpeta o a un archivo especial"},
      {"tuberia", "sub/tubo", [&](const std::string& e) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); },
       "» no es un archivo ni una carpeta (es un dispositivo, una tubería o un socket)"},
  };
  for (const bool sinPrivilegios : {false, true}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (sinPrivilegios ? ", sin privilegios" : ""));
      const std::string entrada = tm683 + "/" + c.entrada;
      c.crear(entrada);
      std::optional<Salida> s = sinPrivilegios ? EjecutarSinPrivilegios({tm683}) : Ejecutar({tm683}, entorno);
      fs::remove(entrada);
      if (!s) GTEST_SKIP() << "no se puede ejecutar como otro usuario (setpriv)";
      EXPECT_EQ(s->estado, 2);
      EXPECT_EQ(s->out, "");
      EXPECT_NE(s->err.find("preparar-wine: «" + entrada + c.err), std::string::npos) << s->err;
      EXPECT_FALSE(fs::exists(tmp / "prefijos"));
      EXPECT_EQ(Registro(), "");  // wineboot never ran
    }
  }
}

// Root can make device nodes: one in the folder is refused like any other
// special file, and no device lands in C:\TM683.
TEST_F(PruebaPrepararWine, UnDispositivoEnLaCarpetaNoSeCopia) {
  PrefijoExistente();
  const std::string nulo = tm683 + "/nulo";
  if (::geteuid() != 0 || ::mknod(nulo.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
    GTEST_SKIP() << "hace falta ser root para crear un dispositivo";
  const Salida s = Ejecutar({tm683}, entorno);
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("preparar-wine: «" + nulo + "» no es un archivo ni una carpeta"), std::string::npos) << s.err;
  EXPECT_EQ(Nombres(prefijo + "/drive_c"), (std::set<std::string>{"windows"}));
}

// A link to a file of the folder itself is copied as that file.
TEST_F(PruebaPrepararWine, UnEnlaceAUnArchivoDeLaCarpetaSeCopiaComoArchivo) {
  fs::remove(tm683 + "/ENS68K.EXE");
  pruebas::EscribirArchivo(tm683 + "/versiones/ens68k-1.2.exe", "MZ ens 1.2");
  fs::create_symlink("versiones/ens68k-1.2.exe", tm683 + "/ENS68K.EXE");
  const Salida s = Ejecutar({tm683}, entorno);
  ASSERT_EQ(s.estado, 0) << s.err;
  const std::string copia = prefijo + "/drive_c/TM683/ENS68K.EXE";
  EXPECT_FALSE(fs::is_symlink(copia));
  EXPECT_EQ(pruebas::LeerArchivo(copia), "MZ ens 1.2");
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/versiones/ens68k-1.2.exe"), "MZ ens 1.2");
}

// The tools are a few MB: a folder of more than 200 MB is the wrong one, and
// nothing of it is copied.
TEST_F(PruebaPrepararWine, UnaCarpetaDeMasDe200MBNoSeCopia) {
  pruebas::EscribirArchivo(tm683 + "/disco.iso", "");
  fs::resize_file(tm683 + "/disco.iso", 201u * 1024 * 1024);  // sparse: nothing on disk
  const Salida s = Ejecutar({tm683}, entorno);
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "preparar-wine: la carpeta «" + tm683 +
                       "» ocupa 201 MB, y no se copia más de 200 MB: la de TM683 ocupa unos pocos MB.\n"
                       "Indique la carpeta que contiene ENS68K.EXE, LNK68K.EXE y SIM68K.EXE.\n");
  EXPECT_FALSE(fs::exists(tmp / "prefijos"));
  EXPECT_EQ(Registro(), "");
}

// A prefix made by this run in folders that did not exist, and a copy that
// fails afterwards: the prefix goes, and so do the folders made for it, as
// the message says; a folder that was there empty stays, empty.
TEST_F(PruebaPrepararWine, UnPrefijoNuevoSeDeshaceSiLaCopiaFalla) {
  CopiaQueFalla();
  fs::create_directories(tmp / "vacio");
  const struct {
    const char* nombre;
    std::string prefijo;
  } casos[] = {
      {"carpetas nuevas", tmp / "nuevas/dos/wine"},
      {"carpeta vacia que ya estaba", tmp / "vacio"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    entorno["WINEPREFIX"] = c.prefijo;
    const Salida s = Ejecutar({tm683}, entorno);
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find("preparar-wine: no se pudo copiar «" + tm683 + "» a C:\\TM683"), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("no se ha cambiado nada"), std::string::npos) << s.err;
    EXPECT_EQ(Nombres(tmp.ruta().string()),
              (std::set<std::string>{"bin", "casa", "Descargas", "registro", "vacio"}));
    EXPECT_TRUE(Nombres(tmp / "vacio").empty());
    // Its Wine server was told to end before the prefix went.
    EXPECT_NE(Registro().find("wineserver -k|" + c.prefijo + "\n"), std::string::npos) << Registro();
  }
}

// The same with a real reason for the copy to fail: a file the user may not
// read.
TEST_F(PruebaPrepararWine, UnArchivoIlegibleNoDejaNadaSinPrivilegios) {
  entorno["WINEPREFIX"] = tmp / "nuevas/wine";
  pruebas::EscribirArchivo(tm683 + "/privado.txt", "x");
  fs::permissions(tm683 + "/privado.txt", fs::perms::none);
  const std::optional<Salida> s = EjecutarSinPrivilegios({tm683});
  if (!s) GTEST_SKIP() << "no se puede ejecutar como otro usuario (setpriv)";
  EXPECT_EQ(s->estado, 2);
  EXPECT_NE(s->err.find("preparar-wine: no se pudo copiar «" + tm683 + "» a C:\\TM683"), std::string::npos) << s->err;
  EXPECT_FALSE(fs::exists(tmp / "nuevas"));
}

// ---- Doing it ----------------------------------------------------------------

constexpr const char* kComoUsar =
    "\nListo. Para usar la cadena de herramientas TM683:\n"
    "  1. Arranque ZORVEN (orden «zorven», o Desarrollo > ZORVEN en el menú).\n"
    "  2. Abra un fuente .asm, o escríbalo, y guárdelo (Archivo > Guardar, Ctrl+G).\n"
    "  3. TM683 > Ensamblar (Ctrl+B) ensambla el fuente y deja el .OBJ a su lado;\n"
    "     TM683 > Linkar (Ctrl+L) lo enlaza y deja el .s28;\n"
    "     TM683 > Simular (Ctrl+S) abre el .s28 en el simulador.\n"
    "Cada herramienta se abre en su propia consola; pulse una tecla para cerrarla.\n";

TEST_F(PruebaPrepararWine, CreaElPrefijoYCopiaLaCarpeta) {
  pruebas::EscribirArchivo(tm683 + "/ayuda/leeme.txt", "léame");
  const Salida s = Ejecutar({tm683}, entorno);
  ASSERT_EQ(s.estado, 0) << s.err;
  EXPECT_EQ(s.err, "");
  EXPECT_EQ(s.out, "Creando el prefijo de Wine «" + prefijo + "» (puede tardar un par de minutos)...\n"
                   "Prefijo de Wine creado: " + prefijo + "\n"
                   "Carpeta de TM683 copiada a C:\\TM683 (" + prefijo + "/drive_c/TM683).\n" +
                   kComoUsar + "Arranque ZORVEN con la misma variable: WINEPREFIX=" + prefijo + " zorven\n");
  // Booted under a temporary name, without the Mono and Gecko offers, and
  // waited for.
  const std::string registro = Registro();
  EXPECT_EQ(registro.rfind("wineboot -i|" + prefijo + ".zorven-", 0), 0u) << registro;
  EXPECT_NE(registro.find("|mscoree,mshtml=\nwineserver -w|" + prefijo + ".zorven-"), std::string::npos) << registro;
  // Only the prefix is left in its folder, and only the copy and Windows in C:.
  EXPECT_EQ(Nombres(tmp / "prefijos"), (std::set<std::string>{"wine"}));
  EXPECT_EQ(Nombres(prefijo + "/drive_c"), (std::set<std::string>{"TM683", "windows"}));
  EXPECT_EQ(Nombres(prefijo + "/drive_c/TM683"),
            (std::set<std::string>{"ENS68K.EXE", "Sim68K.Exe", "ayuda", "lnk68k.exe"}));
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/lnk68k.exe"), "MZ lnk68k.exe");
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/ayuda/leeme.txt"), "léame");
  // The original is left as it was.
  EXPECT_EQ(Nombres(tm683), (std::set<std::string>{"ENS68K.EXE", "Sim68K.Exe", "ayuda", "lnk68k.exe"}));

  // Run again with the same folder: nothing to do, and nothing done, even
  // once the tools have written a file of their own beside themselves.
  pruebas::EscribirArchivo(prefijo + "/drive_c/TM683/registro.txt", "ENS68K|C:\\P1.ASM,,PD|1\r\n");
  const Salida otra = Ejecutar({tm683}, entorno);
  EXPECT_EQ(otra.estado, 0);
  EXPECT_EQ(otra.out, "Prefijo de Wine existente: " + prefijo + "\n"
                      "C:\\TM683 ya tiene una copia igual de «" + tm683 + "»; no se ha cambiado.\n" +
                      kComoUsar + "Arranque ZORVEN con la misma variable: WINEPREFIX=" + prefijo + " zorven\n");
  EXPECT_EQ(Registro(), registro);  // no second wineboot
  EXPECT_EQ(Nombres(prefijo + "/drive_c"), (std::set<std::string>{"TM683", "windows"}));
  EXPECT_TRUE(fs::exists(prefijo + "/drive_c/TM683/registro.txt"));

  // A file of the folder that changed is copied again.
  pruebas::EscribirArchivo(tm683 + "/ayuda/leeme.txt", "léame, versión 2");
  const Salida cambiada = Ejecutar({tm683}, entorno);
  EXPECT_EQ(cambiada.estado, 0);
  EXPECT_NE(cambiada.out.find("Carpeta de TM683 copiada a C:\\TM683"), std::string::npos) << cambiada.out;
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/ayuda/leeme.txt"), "léame, versión 2");
}

TEST_F(PruebaPrepararWine, SinWineprefixUsaElDeLaCasa) {
  entorno.erase("WINEPREFIX");
  const Salida s = Ejecutar({tm683}, entorno);
  ASSERT_EQ(s.estado, 0) << s.err;
  EXPECT_NE(s.out.find("Prefijo de Wine creado: " + (tmp / "casa/.wine") + "\n"), std::string::npos) << s.out;
  // The closing advice to start ZORVEN with the same variable appears only when WINEPREFIX was
  // given; the default prefix under HOME needs none.
  EXPECT_EQ(s.out.find("WINEPREFIX="), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(tmp / "casa/.wine/drive_c/TM683/ENS68K.EXE"));
}

// Windows paths ignore case, so an existing "tm683" would clash with C:\TM683 even though Linux
// lets both stand side by side. The old one is moved aside under its own spelling, and its
// contents are kept.
TEST_F(PruebaPrepararWine, UnaCarpetaAnteriorDistintaSeGuardaConOtroNombre) {
  PrefijoExistente();
  // In lower case, as an earlier hand copy may have left it.
  CrearTM683(prefijo + "/drive_c/tm683", {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "practica.asm"});
  const Salida s = Ejecutar({tm683}, entorno);
  ASSERT_EQ(s.estado, 0) << s.err;
  EXPECT_NE(s.out.find("Carpeta de TM683 copiada a C:\\TM683 (" + prefijo + "/drive_c/TM683).\n"
                       "La carpeta que había antes se ha guardado como «" + prefijo + "/drive_c/tm683.anterior-"),
            std::string::npos)
      << s.out;
  std::set<std::string> nombres = Nombres(prefijo + "/drive_c");
  // Stops the test here if the count is wrong, because the code below takes the one name left
  // after removing the two known ones, and reading the start of an empty set is undefined.
  ASSERT_EQ(nombres.size(), 3u);
  EXPECT_EQ(nombres.count("TM683"), 1u);
  EXPECT_EQ(nombres.count("windows"), 1u);
  nombres.erase("TM683"), nombres.erase("windows");
  const std::string apartada = *nombres.begin();
  // tm683.anterior-YYYYMMDD-HHMMSS
  EXPECT_EQ(apartada.rfind("tm683.anterior-", 0), 0u);
  // Only the length is compared, as the time of the run is unknown: 15 characters up to the hyphen
  // and 15 for the stamp, 30 in all.
  EXPECT_EQ(apartada.size(), std::string("tm683.anterior-20261224-080000").size());
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/" + apartada + "/practica.asm"), "MZ practica.asm");
  EXPECT_EQ(Nombres(prefijo + "/drive_c/TM683"), (std::set<std::string>{"ENS68K.EXE", "Sim68K.Exe", "lnk68k.exe"}));
}

TEST_F(PruebaPrepararWine, AvisaSiZezuvoTieneOtroEnsamblador) {
  PrefijoExistente();
  // The case of this path differs from that in the expected warning, so the script must find it
  // whatever the case. The finding is only a warning: the status stays 0 and the copy is still
  // made.
  pruebas::EscribirArchivo(prefijo + "/drive_c/Zezuvo/68K/ens68k.exe", "MZ viejo");
  const Salida s = Ejecutar({tm683}, entorno);
  ASSERT_EQ(s.estado, 0) << s.err;
  EXPECT_NE(s.out.find("Aviso: C:\\zezuvo\\68k también tiene ENS68K.EXE; ZORVEN busca allí antes y usará esa "
                       "carpeta.\n"),
            std::string::npos)
      << s.out;
  EXPECT_TRUE(fs::is_regular_file(prefijo + "/drive_c/TM683/ENS68K.EXE"));
}

// The copy cannot be put in place once the earlier folder has been set
// aside: that folder goes back under its own name, and nothing else stays.
TEST_F(PruebaPrepararWine, SiLaCopiaNoSePuedePonerVuelveLaCarpetaApartada) {
  PrefijoExistente();
  CrearTM683(prefijo + "/drive_c/TM683", {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "practica.asm"});
  // mv refuses only the rename of the finished copy into place.
  Ejecutable(tmp / "bin/mv",
             "#!/bin/sh\n"
             "for a in \"$@\"; do case $a in */.TM683-zorven-*) echo \"mv: sin permiso\" >&2; exit 1;; esac; done\n"
             "exec /bin/mv \"$@\"\n");
  const Salida s = Ejecutar({tm683}, entorno);
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("preparar-wine: no se puede poner la copia en «" + prefijo +
                       "/drive_c/TM683»; no se ha cambiado nada.\n"),
            std::string::npos)
      << s.err;
  EXPECT_EQ(Nombres(prefijo + "/drive_c"), (std::set<std::string>{"TM683", "windows"}));
  EXPECT_EQ(Nombres(prefijo + "/drive_c/TM683"),
            (std::set<std::string>{"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "practica.asm"}));
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/ENS68K.EXE"), "MZ ENS68K.EXE");
}

// The prefix and C:\TM683 are made under private temporary names; in place
// they have the mode mkdir would have given them under the user's umask.
TEST_F(PruebaPrepararWine, ElPrefijoNuevoTieneElModoDeLaUmask) {
  const struct {
    mode_t umask;
    fs::perms modo;
  } casos[] = {
      {022, fs::perms(0755)},
      {027, fs::perms(0750)},
      {002, fs::perms(0775)},
      {077, fs::perms(0700)},
  };
  for (const auto& c : casos) {
    const std::string nuevo = tmp / ("prefijos/wine-" + std::to_string(c.umask));
    SCOPED_TRACE(nuevo);
    entorno["WINEPREFIX"] = nuevo;
    const mode_t antes = ::umask(c.umask);
    const Salida s = Ejecutar({tm683}, entorno);
    ::umask(antes);
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(fs::status(nuevo).permissions() & fs::perms::all, c.modo);
    EXPECT_EQ(fs::status(nuevo + "/drive_c/TM683").permissions() & fs::perms::all, c.modo);
  }
}

// Two earlier folders set aside within the same second (the same stamp)
// are both kept, under two names.
TEST_F(PruebaPrepararWine, DosCarpetasApartadasConLaMismaHoraNoChocan) {
  PrefijoExistente();
  CrearTM683(prefijo + "/drive_c/TM683", {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "primera.asm"});
  Ejecutable(tmp / "bin/date", "#!/bin/sh\necho 20270101-120000\n");
  const std::string otra = tmp / "Descargas/TM683 nuevo";
  CrearTM683(otra, {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "segunda.asm"});
  for (const std::string& carpeta : {tm683, otra}) {
    const Salida s = Ejecutar({carpeta}, entorno);
    ASSERT_EQ(s.estado, 0) << s.err;
  }
  std::set<std::string> nombres = Nombres(prefijo + "/drive_c");
  ASSERT_EQ(nombres.size(), 4u) << ::testing::PrintToString(nombres);
  EXPECT_EQ(nombres.count("TM683"), 1u);
  EXPECT_EQ(nombres.count("windows"), 1u);
  EXPECT_EQ(Nombres(prefijo + "/drive_c/TM683"),
            (std::set<std::string>{"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "segunda.asm"}));
  nombres.erase("TM683"), nombres.erase("windows");
  // One holds the folder there was at first, the other the first copy.
  std::set<std::set<std::string>> apartadas;
  for (const std::string& n : nombres) {
    EXPECT_EQ(n.rfind("TM683.anterior-20270101-120000", 0), 0u) << n;
    apartadas.insert(Nombres(prefijo + "/drive_c/" + n));
  }
  EXPECT_EQ(apartadas, (std::set<std::set<std::string>>{{"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE", "primera.asm"},
                                                        {"ENS68K.EXE", "Sim68K.Exe", "lnk68k.exe"}}));
}

}  // namespace
