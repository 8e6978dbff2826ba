// The Wine host services against a fake prefix (drive links, folders in
// mixed case) and a fake `wine` on PATH that records its arguments and the
// environment it was given, and answers winepath from a table.

#include <ComandosTM683.h>
#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>
#include <ProgramaWindows.h>
#include <SistemaWine.h>
#include <TM683.h>
#include <Texto.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using pruebas::ProgramaWindows;

namespace {

// Keeps an environment variable as it was before the test.
class VariableGuardada {
 public:
  // The value is copied at once, since a later setenv may invalidate the pointer getenv gave. The
  // name is kept as a bare pointer, so it must outlive the object; the literals used here do.
  explicit VariableGuardada(const char* nombre) : nombre_(nombre) {
    if (const char* v = std::getenv(nombre)) valor_ = v;
  }
  // A variable that was not set is removed again rather than left empty: programs can tell the two
  // apart, and so does the fake wine, which records an unset IDIOMA as "(ninguno)" and an empty
  // one as nothing.
  ~VariableGuardada() {
    if (valor_)
      ::setenv(nombre_, valor_->c_str(), 1);
    else
      ::unsetenv(nombre_);
  }

 private:
  const char* nombre_;
  std::optional<std::string> valor_;
};

// One run of the fake wine: the environment it saw and its arguments.
struct Llamada {
  // This and the next two fields hold "(ninguno)" when the variable was not set at all, and stay
  // empty when it was set to nothing.
  std::string idioma;
  std::string lcAll;
  std::string prefijo;
  std::vector<std::string> argumentos;
  // Set by a FIN line, which the fake writes for wineconsole alone. A winepath call has already
  // been waited for by its caller and never writes one of its own.
  bool terminada = false;
};

class PruebaSistemaWine : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("IDIOMA");
    prefijo = tmp / "prefijo";
    fs::create_directories(prefijo + "/dosdevices");
    fs::create_directories(prefijo + "/drive_c");
    fs::create_directory_symlink("../drive_c", prefijo + "/dosdevices/c:");
    fs::create_directory_symlink("/", prefijo + "/dosdevices/z:");
    fs::create_directories(tmp / "datos");
    fs::create_directory_symlink(tmp / "datos", prefijo + "/dosdevices/d:");
    // Wine's raw device entries ("c::") are not drives.
    fs::create_directory_symlink(tmp / "datos", prefijo + "/dosdevices/e::");
    pruebas::EscribirArchivo(prefijo + "/drive_c/Windows/System32/cmd.exe", "MZ");
    pruebas::EscribirArchivo(prefijo + "/drive_c/TM683/Ens68k.exe", "MZ");
    pruebas::EscribirArchivo(prefijo + "/drive_c/TM683/lnk68k.EXE", "MZ");
    fs::create_directories(prefijo + "/drive_c/zezuvo/68K/ENS68K.EXE");
    pruebas::EscribirArchivo(tmp / "datos/practica.asm", "x");
    pruebas::EscribirArchivo(tmp / "fuentes/P1.asm", "x");
    pruebas::EscribirArchivo(tmp / "fuentes/Con Blancos/Prueba larga.asm", "x");
    // Á and ñ, as a Linux file system holds them (UTF-8).
    pruebas::EscribirArchivo(tmp / "datos/Pr\xC3\xA1" "cticas/A\xC3\xB1o.asm", "x");

    fs::create_directories(tmp / "bin");
    registro = tmp / "registro";
    respuestas = tmp / "respuestas";
    bloqueo = tmp / "bloqueo";
    pruebas::EscribirArchivo(respuestas, "");
    const std::string script =
        "#!/bin/sh\n"
        "{ printf 'INICIO\\n'\n"
        "  printf 'IDIOMA=%s\\n' \"${IDIOMA-(ninguno)}\"\n"
        "  printf 'WINEPREFIX=%s\\n' \"${WINEPREFIX-(ninguno)}\"\n"
        "  printf 'LC_ALL=%s\\n' \"${LC_ALL-(ninguno)}\"\n"
        "  for a in \"$@\"; do printf 'ARG=%s\\n' \"$a\"; done\n"
        "} >> '" + registro + "'\n"
        "case \"$1\" in\n"
        "winepath)\n"
        // Held like the console, as Wine bringing a new prefix up holds it.
        "  n=0; while [ -f '" + bloqueo + "' ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n"
        "  while IFS='\t' read -r op ruta resp; do\n"
        "    if [ \"$op\" = \"$2\" ] && [ \"$ruta\" = \"$3\" ]; then printf '%s\\n' \"$resp\"; exit 0; fi\n"
        "  done < '" + respuestas + "'\n"
        "  printf '\\n';;\n"
        // The 32-bit interpreter answers only when the test has said which
        // one Wine can start (none: Wine without its 32-bit part).
        "'C:\\windows\\syswow64\\cmd.exe'|'C:\\windows\\system32\\cmd.exe')\n"
        "  [ \"$1\" = \"$(cat '" + (tmp / "interprete32") + "' 2>/dev/null)\" ] && printf '%s\\r\\n' \"$4\";;\n"
        "wineconsole)\n"
        // Held while the test keeps the lock, for ten seconds at most, so
        // that an editor waiting for the console fails instead of hanging.
        "  n=0; while [ -f '" + bloqueo + "' ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n"
        "  sleep 0.2\n"
        "  printf 'FIN\\n' >> '" + registro + "';;\n"
        "esac\n"
        "exit 0\n";
    pruebas::EscribirArchivo(tmp / "bin/wine", script);
    fs::permissions(tmp / "bin/wine", fs::perms::owner_all);
    ::setenv("PATH", (tmp.ruta().string() + "/bin:/usr/bin:/bin").c_str(), 1);
  }

  // Each call gives a fresh object with no short names kept from before, so a test that checks the
  // keeping of answers must hold on to one object. The program's path is merely a name here; no
  // such file exists unless a test creates it.
  TM683::SistemaWine Sistema() {
    TM683::ConfiguracionWine c;
    c.prefijo = prefijo;
    c.programa = tmp / "editor/zorven";
    return TM683::SistemaWine(c);
  }

  // The fake's answer for `winepath <opcion> <ruta>` (UTF-8).
  void Responder(const std::string& opcion, const std::string& ruta, const std::string& respuesta) {
    // Rows are appended and the fake stops at the first match, so a second answer for the same
    // option and path has no effect. Tabs part the fields and a line break ends the row, so
    // neither may occur in the arguments. Closing the temporary stream at the end of the statement
    // puts the row on disk before Wine is asked.
    std::ofstream(respuestas, std::ios::app) << opcion << '\t' << ruta << '\t' << respuesta << '\n';
  }

  // Reads the whole record anew, so the result is a snapshot that may catch a run half written;
  // for a console, wait until terminada is set before looking at its arguments. Lines belong to
  // the run begun last: when winepath starts while a console is still open, the console's FIN is
  // credited to the winepath entry. Counting the FIN lines over all runs still comes out right.
  std::vector<Llamada> Llamadas() const {
    std::vector<Llamada> r;
    std::istringstream s(pruebas::LeerArchivo(registro));
    for (std::string linea; std::getline(s, linea);) {
      if (linea == "INICIO")
        r.emplace_back();
      else if (r.empty())
        continue;  // the end of a run from before the record was emptied
      else if (linea == "FIN")
        r.back().terminada = true;
      else if (linea.rfind("IDIOMA=", 0) == 0)
        r.back().idioma = linea.substr(7);
      else if (linea.rfind("LC_ALL=", 0) == 0)
        r.back().lcAll = linea.substr(7);
      else if (linea.rfind("WINEPREFIX=", 0) == 0)
        r.back().prefijo = linea.substr(11);
      else if (linea.rfind("ARG=", 0) == 0)
        r.back().argumentos.push_back(linea.substr(4));
    }
    return r;
  }

  // Waits for the fake to reach a state; a bound against a hang, not a
  // measure of speed.
  bool EsperarA(const std::function<bool()>& condicion) const {
    // The steady clock keeps a change of the system time from cutting the wait short or stretching
    // it.
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condicion()) {
      // The limit is looked at after the condition has failed, so the condition is tried at least
      // once, and a slow last poll that succeeds still counts.
      if (std::chrono::steady_clock::now() > hasta) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  std::string Linux(const std::string& relativa) const { return tmp / relativa; }
  // A Linux path as the unit hands it over: 8-bit Windows-1252.
  std::string Ansi(const std::string& utf8) const { return Texto::Utf8AAnsi(utf8); }
  // Z:\ form of a path under the temporary folder, as Wine names it.
  std::string EnZ(const std::string& relativa) const {
    // Works because the prefix links z: to the root: /tmp/x/fuentes/P1.asm becomes
    // Z:\tmp\x\fuentes\P1.asm. Nothing is converted to 8-bit, so it fits names that are spelled
    // alike in both encodings.
    std::string r = "Z:" + (tmp.ruta() / relativa).string();
    for (char& c : r)
      if (c == '/') c = '\\';
    return r;
  }

  // These two are built before SetUp runs and so hold the values from before it changes PATH and
  // IDIOMA. Being declared ahead of tmp, they are destroyed after it.
  VariableGuardada path_{"PATH"};
  VariableGuardada idioma_{"IDIOMA"};
  pruebas::CarpetaTemporal tmp;
  std::string prefijo, registro, respuestas, bloqueo;
};

// --- 32-bit programs ------------------------------------------------------

TEST_F(PruebaSistemaWine, LaMaquinaSaleDeLaCabeceraPe) {
  const struct {
    const char* nombre;
    std::string bytes;
    std::optional<unsigned> maquina;
  } casos[] = {
      {"32 bits", ProgramaWindows(0x14C), 0x14Cu},
      {"64 bits", ProgramaWindows(0x8664), 0x8664u},
      {"solo MZ", "MZ", std::nullopt},
      {"cabecera PE fuera del archivo", std::string("MZ") + std::string(58, '\0') + "\xF0\0\0\0", std::nullopt},
      {"sin firma PE", ProgramaWindows(0x14C).replace(64, 2, "NE"), std::nullopt},
      {"texto", "LOOP\tMOVE\tD0,D1\r\n" + std::string(80, ' '), std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    pruebas::EscribirArchivo(Linux("programa.exe"), c.bytes);
    EXPECT_EQ(TM683::MaquinaPe(Linux("programa.exe")), c.maquina);
  }
  EXPECT_EQ(TM683::MaquinaPe(Linux("no existe.exe")), std::nullopt);
}

TEST_F(PruebaSistemaWine, UnProgramaDe32BitsSePruebaConElInterpreteDe32Bits) {
  pruebas::EscribirArchivo(prefijo + "/drive_c/TM683/Ens68k.exe", ProgramaWindows(0x14C));
  pruebas::EscribirArchivo(prefijo + "/drive_c/TM683/lnk68k.EXE", ProgramaWindows(0x8664));
  pruebas::EscribirArchivo(tmp / "datos/SIM68K.EXE", ProgramaWindows(0x14C));
  auto sistema = Sistema();
  const std::vector<std::string> sonda{"C:\\windows\\syswow64\\cmd.exe", "/c", "echo", "ZORVEN32"};
  const auto Preguntas = [&] {
    int n = 0;
    for (const auto& l : Llamadas()) n += l.argumentos == sonda;
    return n;
  };

  // Wine without its 32-bit part: refused, and asked again next time, since
  // the student may have installed it meanwhile.
  EXPECT_TRUE(sistema.Falta32Bits("C:\\TM683\\ENS68K.EXE"));
  EXPECT_TRUE(sistema.Falta32Bits("C:\\TM683\\ENS68K.EXE"));
  EXPECT_EQ(Preguntas(), 2);
  ASSERT_FALSE(Llamadas().empty());
  EXPECT_EQ(Llamadas().back().prefijo, prefijo);
  // Neither a 64-bit program, nor a file that is no program, nor a missing
  // one asks Wine anything.
  EXPECT_FALSE(sistema.Falta32Bits("C:\\TM683\\LNK68K.EXE"));
  EXPECT_FALSE(sistema.Falta32Bits("C:\\windows\\system32\\cmd.exe"));
  EXPECT_FALSE(sistema.Falta32Bits("C:\\TM683\\SIM68K.EXE"));
  EXPECT_EQ(Preguntas(), 2);

  // With it: asked once per tool chain folder.
  pruebas::EscribirArchivo(tmp / "interprete32", "C:\\windows\\syswow64\\cmd.exe");
  EXPECT_FALSE(sistema.Falta32Bits("C:\\TM683\\ENS68K.EXE"));
  const int tras = Preguntas();
  EXPECT_FALSE(sistema.Falta32Bits("C:\\TM683\\ENS68K.EXE"));
  EXPECT_EQ(Preguntas(), tras);
  EXPECT_FALSE(sistema.Falta32Bits(Ansi(Linux("datos/SIM68K.EXE"))));
  EXPECT_EQ(Preguntas(), tras + 1);

  // A 32-bit prefix has only its own interpreter, which is the 32-bit one.
  pruebas::EscribirArchivo(prefijo + "/system.reg", "WINE REGISTRY Version 2\n;; All keys\n\n#arch=win32\n");
  pruebas::EscribirArchivo(tmp / "interprete32", "C:\\windows\\system32\\cmd.exe");
  auto otro = Sistema();
  EXPECT_FALSE(otro.Falta32Bits("C:\\TM683\\ENS68K.EXE"));
  ASSERT_FALSE(Llamadas().empty());
  EXPECT_EQ(Llamadas().back().argumentos,
            (std::vector<std::string>{"C:\\windows\\system32\\cmd.exe", "/c", "echo", "ZORVEN32"}));
}

// --- Finding files ---------------------------------------------------------

struct CasoRuta {
  const char* nombre;
  std::string ruta;          // 8-bit, as the unit passes it
  bool paraCrear;
  std::string esperada;      // relative to the temporary folder; empty: not found
};

// Each row gives one path as the unit would pass it and the file it must lead to. On a drive path
// every component is matched without regard to case; on a Linux path the last one is, which is why
// ".../fuentes/p1.ASM" is found and ".../FUENTES/P1.asm" is not. With paraCrear just the last
// component may be missing: P2.bat in fuentes is accepted, NOHAY\ZORVEN.BAT is refused.
TEST_F(PruebaSistemaWine, RutasSeResuelvenComoWindowsLasEncuentra) {
  const std::string p = "prefijo/";
  const std::string fuentes = Ansi(Linux("fuentes"));
  const std::vector<CasoRuta> casos = {
      {"default folder, real case", "C:\\TM683\\Ens68k.exe", false, p + "drive_c/TM683/Ens68k.exe"},
      {"default folder, other case", "C:\\TM683\\ENS68K.EXE", false, p + "drive_c/TM683/Ens68k.exe"},
      {"lower-case drive letter", "c:\\tm683\\ens68k.exe", false, p + "drive_c/TM683/Ens68k.exe"},
      {"slashes as separators", "C:/TM683/ENS68K.EXE", false, p + "drive_c/TM683/Ens68k.exe"},
      {"interpreter in Wine's folder", "C:\\windows\\system32\\cmd.exe", false,
       p + "drive_c/Windows/System32/cmd.exe"},
      {"dot and dot-dot", "C:\\TM683\\.\\..\\tm683\\ENS68K.EXE", false, p + "drive_c/TM683/Ens68k.exe"},
      {"dot-dot above the root stays there", "C:\\..\\TM683\\ENS68K.EXE", false, p + "drive_c/TM683/Ens68k.exe"},
      {"folder itself", "C:\\TM683\\", false, p + "drive_c/TM683"},
      {"missing file", "C:\\TM683\\SIM68K.EXE", false, ""},
      {"missing folder", "C:\\zezuvo\\68k\\ASM\\X.ASM", false, ""},
      {"file taken for a folder", "C:\\TM683\\ENS68K.EXE\\X", false, ""},
      {"another drive", "D:\\PRACTICA.ASM", false, "datos/practica.asm"},
      {"accented names, other case", "D:\\PR\xC1" "CTICAS\\a\xF1o.ASM", false,
       "datos/Pr\xC3\xA1" "cticas/A\xC3\xB1o.asm"},
      {"no such drive", "Q:\\PRACTICA.ASM", false, ""},
      {"raw device entry is no drive", "E:\\PRACTICA.ASM", false, ""},
      {"new file in a folder of another case", "C:\\tm683\\ZORVEN.BAT", true, p + "drive_c/TM683/ZORVEN.BAT"},
      {"existing file for writing", "C:\\TM683\\ENS68K.EXE", true, p + "drive_c/TM683/Ens68k.exe"},
      {"new file in a missing folder", "C:\\NOHAY\\ZORVEN.BAT", true, ""},
      {"Linux path, last name in another case", fuentes + "/p1.ASM", false, "fuentes/P1.asm"},
      {"Linux path with blanks", fuentes + "/Con Blancos/prueba LARGA.asm", false,
       "fuentes/Con Blancos/Prueba larga.asm"},
      {"Linux folders are taken as they are", Ansi(Linux("FUENTES")) + "/P1.asm", false, ""},
      {"Linux path, missing file", fuentes + "/P2.asm", false, ""},
      {"Linux path, new file", fuentes + "/P2.bat", true, "fuentes/P2.bat"},
      {"Linux folder with its slash", fuentes + "/", false, "fuentes/"},
  };
  auto sistema = Sistema();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto r = sistema.RutaLinux(c.ruta, c.paraCrear);
    if (c.esperada.empty()) {
      // The streamed *r is evaluated only when the check fails, that is, when there is a value to
      // show.
      EXPECT_FALSE(r.has_value()) << *r;
    } else {
      ASSERT_TRUE(r.has_value());
      // Both sides are brought to canonical form because a file on C: can be named through
      // dosdevices/c: or through drive_c. The weak variant is needed for the paraCrear rows, whose
      // last component does not exist and would make plain canonical fail.
      EXPECT_EQ(fs::weakly_canonical(*r), fs::weakly_canonical(Linux(c.esperada)));
    }
  }
  EXPECT_TRUE(Llamadas().empty()) << "plain names need no help from Wine";
}

// The tool chain folder as the tools name it, where the editor reads the
// files it holds.
TEST_F(PruebaSistemaWine, LaCarpetaDeHerramientasEnElAnfitrion) {
  auto sistema = Sistema();
  EXPECT_EQ(fs::weakly_canonical(sistema.CarpetaDelAnfitrion("c:\\tm683\\")),
            fs::weakly_canonical(Linux("prefijo/drive_c/TM683")));
  EXPECT_EQ(fs::weakly_canonical(sistema.CarpetaDelAnfitrion(Ansi(Linux("fuentes")) + "/")),
            fs::weakly_canonical(Linux("fuentes")));
  EXPECT_EQ(sistema.CarpetaDelAnfitrion("C:\\NOHAY\\"), "");
  EXPECT_EQ(sistema.CarpetaDelAnfitrion("Q:\\TM683\\"), "") << "no such drive";
}

// Being there is not enough: a folder, with or without its final separator, and an empty path must
// both give false. The names that do match differ in case from those on disk.
TEST_F(PruebaSistemaWine, SoloLosArchivosExisten) {
  auto sistema = Sistema();
  EXPECT_TRUE(sistema.ExisteArchivo("C:\\TM683\\ENS68K.EXE"));
  EXPECT_TRUE(sistema.ExisteArchivo("C:\\WINDOWS\\SYSTEM32\\CMD.EXE"));
  EXPECT_TRUE(sistema.ExisteArchivo(Ansi(Linux("fuentes/P1.ASM"))));
  EXPECT_FALSE(sistema.ExisteArchivo("C:\\zezuvo\\68k\\ENS68K.EXE")) << "a folder of that name";
  EXPECT_FALSE(sistema.ExisteArchivo("C:\\TM683\\"));
  EXPECT_FALSE(sistema.ExisteArchivo("C:\\winnt\\system32\\cmd.exe"));
  EXPECT_FALSE(sistema.ExisteArchivo(""));
  EXPECT_FALSE(sistema.ExisteArchivo(Ansi(Linux("fuentes"))));
}

// The prefix folder is never created, so there is no dosdevices to read. Z: must then stand for
// the root in both directions, from Windows path to file and back, while C: leads nowhere until
// Wine has built the prefix.
TEST_F(PruebaSistemaWine, SinPrefijoTodaviaZEsLaRaiz) {
  TM683::ConfiguracionWine c;
  c.prefijo = tmp / "prefijo-nuevo";
  TM683::SistemaWine sistema(c);
  EXPECT_TRUE(sistema.ExisteArchivo("Z:" + EnZ("fuentes/P1.asm").substr(2)));
  EXPECT_FALSE(sistema.ExisteArchivo("C:\\windows\\system32\\cmd.exe"));
  EXPECT_EQ(sistema.FormaWindows(Linux("fuentes/P1.asm")), EnZ("fuentes/P1.asm"));
}

TEST_F(PruebaSistemaWine, ElPrefijoSaleDelEntornoSiNoSeDa) {
  // Held by the test itself since the fixture guards just PATH and IDIOMA; without these two,
  // later tests in the same process would see the changed WINEPREFIX and HOME.
  VariableGuardada prefijoAntes("WINEPREFIX");
  VariableGuardada home("HOME");
  ::setenv("WINEPREFIX", prefijo.c_str(), 1);
  EXPECT_EQ(TM683::SistemaWine().Prefijo(), prefijo);
  EXPECT_TRUE(TM683::SistemaWine().ExisteArchivo("C:\\TM683\\ENS68K.EXE"));
  ::unsetenv("WINEPREFIX");
  ::setenv("HOME", "/home/alumno", 1);
  // With WINEPREFIX unset the prefix is derived from HOME. The folder need not exist, since
  // Prefijo() merely names it.
  EXPECT_EQ(TM683::SistemaWine().Prefijo(), "/home/alumno/.wine");
}

// --- The Windows form of Linux paths ------------------------------------------

TEST_F(PruebaSistemaWine, LaFormaWindowsTomaLaUnidadMasCercana) {
  auto sistema = Sistema();
  EXPECT_EQ(sistema.FormaWindows(Linux("fuentes/Con Blancos/Prueba larga.asm")),
            EnZ("fuentes/Con Blancos/Prueba larga.asm"));
  // This file lies under both c: (prefijo/drive_c) and z: (the root). The drive whose folder holds
  // it most closely wins, so the answer is C:\TM683\Ens68k.exe and not the long Z: form.
  EXPECT_EQ(sistema.FormaWindows(prefijo + "/drive_c/TM683/Ens68k.exe"), "C:\\TM683\\Ens68k.exe");
  EXPECT_EQ(sistema.FormaWindows(Linux("datos/practica.asm")), "D:\\practica.asm");
  // A drive's own folder leaves nothing after the letter, and the backslash must stay: "D:" alone
  // would mean the current folder of that drive to Windows.
  EXPECT_EQ(sistema.FormaWindows(Linux("datos")), "D:\\");
  // The bytes change with the encoding: C3 A1 in UTF-8 becomes E1 in the 8-bit form, and C3 B1
  // becomes F1.
  EXPECT_EQ(sistema.FormaWindows(Linux("datos/Pr\xC3\xA1" "cticas/A\xC3\xB1o.asm")),
            "D:\\Pr\xE1" "cticas\\A\xF1o.asm");
  // A folder reached through a link is named where it really lies.
  fs::create_directory_symlink(tmp / "datos", tmp / "enlace");
  EXPECT_EQ(sistema.FormaWindows(Linux("enlace/practica.asm")), "D:\\practica.asm");
  EXPECT_EQ(sistema.FormaWindows(Linux("no/hay")), "");
  // Several letters on one folder: the first letter, whatever order the
  // folder lists them in.
  for (const char* l : {"y:", "m:", "f:"}) fs::create_directory_symlink(tmp / "datos", prefijo + "/dosdevices/" + l);
  // Now d:, f:, m: and y: all lead to datos and hold the file equally closely, so the letter
  // decides.
  EXPECT_EQ(sistema.FormaWindows(Linux("datos/practica.asm")), "D:\\practica.asm");
  // The same object must notice that the link is gone and go on to F:, so the drive links may not
  // be read once and kept.
  fs::remove(prefijo + "/dosdevices/d:");
  EXPECT_EQ(sistema.FormaWindows(Linux("datos/practica.asm")), "F:\\practica.asm");
}

// Unlike a prefix that is still to be built, this one has its dosdevices folder and simply lacks
// z:, so the root must not be assumed. FormaWindows then reports an empty string, which callers
// have to expect.
TEST_F(PruebaSistemaWine, SinUnidadZNadaFueraDeLasUnidadesTieneFormaWindows) {
  fs::remove(prefijo + "/dosdevices/z:");
  auto sistema = Sistema();
  EXPECT_EQ(sistema.FormaWindows(Linux("fuentes/P1.asm")), "");
  EXPECT_FALSE(sistema.ExisteArchivo("Z:" + EnZ("fuentes/P1.asm").substr(2)));
  // The short form then falls back on the name it has.
  EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/P1.asm"))), Ansi(Linux("fuentes/P1.asm")));
}

// --- Short forms ---------------------------------------------------------------

TEST_F(PruebaSistemaWine, LaFormaCortaEsLaDeWine) {
  // The long form carries the spelling found on disk. The first request below writes "prueba
  // larga.ASM", yet Wine must be asked about "Prueba larga.asm".
  const std::string larga = EnZ("fuentes/Con Blancos/Prueba larga.asm");
  const std::string corta = EnZ("fuentes/CON_~1/PRUE~1.ASM");
  Responder("-s", larga, corta);
  Responder("-s", "c:\\tm683\\ens68k.exe", "C:\\TM683\\ENS68K.EXE");
  auto sistema = Sistema();

  EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/Con Blancos/prueba larga.ASM"))), corta);
  EXPECT_EQ(sistema.RutaCorta("c:\\tm683\\ens68k.exe"), "C:\\TM683\\ENS68K.EXE");
  // No polling is needed, because RutaCorta returns after winepath has ended and the record is
  // complete by then.
  auto llamadas = Llamadas();
  ASSERT_EQ(llamadas.size(), 2u);
  EXPECT_EQ(llamadas[0].argumentos, (std::vector<std::string>{"winepath", "-s", larga}));
  EXPECT_EQ(llamadas[0].prefijo, prefijo);
  // A drive path goes to Wine as the caller wrote it, lower case included, whereas a Linux path is
  // first turned into its Windows form.
  EXPECT_EQ(llamadas[1].argumentos, (std::vector<std::string>{"winepath", "-s", "c:\\tm683\\ens68k.exe"}));

  // Asked again: Wine's names depend on the name alone, so it is not asked again.
  EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/Con Blancos/Prueba larga.asm"))), corta);
  // The first request used another case than this one, so two spellings of one file share a kept
  // answer: it is stored under the resolved name, not under the text passed in.
  EXPECT_EQ(Llamadas().size(), 2u);
}

// Windows takes a short form of 260 characters or more as none: so here.
TEST_F(PruebaSistemaWine, UnaFormaCortaDe260CaracteresOMasNoVale) {
  const struct {
    const char* nombre;
    std::string archivo;  // relative to fuentes/
    std::size_t largo;    // of Wine's answer; 0: no answer
    bool vale;
  } casos[] = {
      {"259 caracteres", "a1.asm", 259, true},
      {"260 caracteres", "a2.asm", 260, false},
      {"300 caracteres", "a3.asm", 300, false},
      {"sin respuesta, forma larga corta", "a4.asm", 0, true},
      {"sin respuesta, forma larga de 260", std::string(260, 'b') + ".asm", 0, false},
  };
  auto sistema = Sistema();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    pruebas::EscribirArchivo(Linux("fuentes/" + c.archivo), "x");
    std::string respuesta;
    if (c.largo > 0) {
      respuesta = "Z:\\";
      // Pads the answer to the exact length: for 259 that is 3 characters of "Z:\", 252 of filler
      // and 4 of ".ASM".
      respuesta += std::string(c.largo - respuesta.size() - 4, 'C') + ".ASM";
      ASSERT_EQ(respuesta.size(), c.largo);
      Responder("-s", EnZ("fuentes/" + c.archivo), respuesta);
    }
    const std::string r = sistema.RutaCorta(Ansi(Linux("fuentes/" + c.archivo)));
    // Where the table has no row the fake prints a blank line, and the long form stands in for the
    // short one.
    const std::string esperada = c.largo > 0 ? respuesta : EnZ("fuentes/" + c.archivo);
    if (c.vale) {
      EXPECT_EQ(r, esperada);
    } else {
      EXPECT_EQ(r, "");
    }
    // Asked again, from what was kept of Wine's answer.
    EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/" + c.archivo))), r);
  }
}

TEST_F(PruebaSistemaWine, UnArchivoQueNoExisteNoTieneFormaCorta) {
  auto sistema = Sistema();
  EXPECT_EQ(sistema.RutaCorta(""), "");
  EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/P2.asm"))), "");
  EXPECT_EQ(sistema.RutaCorta("C:\\TM683\\SIM68K.EXE"), "");
  // Existence is settled before Wine is asked, so a missing file costs no start of winepath.
  EXPECT_TRUE(Llamadas().empty());
  // Even one that was there when it was asked for before.
  Responder("-s", EnZ("fuentes/P1.asm"), EnZ("fuentes/P1.asm"));
  EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/P1.asm"))), EnZ("fuentes/P1.asm"));
  fs::remove(tmp / "fuentes/P1.asm");
  // Wine's answer for this path is still kept, but it must not be given out once the file is gone.
  EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/P1.asm"))), "");
}

TEST_F(PruebaSistemaWine, SinRespuestaDeWineQuedaLaFormaLarga) {
  auto sistema = Sistema();
  // The fake answers an empty line for paths it does not know.
  EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/P1.asm"))), EnZ("fuentes/P1.asm"));
  ::setenv("PATH", (tmp.ruta().string() + "/nada").c_str(), 1);
  // The object was built while the fake could be found; the program is looked up in PATH at each
  // use, so the change made after that takes effect. A Wine that cannot be started is treated like
  // one without an answer.
  EXPECT_EQ(sistema.RutaCorta("C:\\TM683\\ENS68K.EXE"), "C:\\TM683\\ENS68K.EXE");
  EXPECT_EQ(sistema.RutaCorta("C:\\TM683\\SIM68K.EXE"), "");
}

// There is no folder CON_~1 at the root of Z:, so these paths can be resolved by asking winepath
// -u and in no other way. Writing, deleting and testing for existence must all take that route,
// because the unit hands back short names it was given earlier.
TEST_F(PruebaSistemaWine, LosNombresCortosLosDeshaceWine) {
  // An 8.3 name from an earlier answer, as in the batch file's path.
  Responder("-u", "Z:\\CON_~1\\ZORVEN.bat", Linux("fuentes/Con Blancos/ZORVEN.bat"));
  Responder("-u", "Z:\\CON_~1\\PRUE~1.ASM", Linux("fuentes/Con Blancos/Prueba larga.asm"));
  auto sistema = Sistema();
  // Wine names a file that does not exist yet. That is accepted with paraCrear and refused without
  // it on the next line, the same rule as for plain names.
  EXPECT_EQ(sistema.RutaLinux("Z:\\CON_~1\\ZORVEN.bat", true), Linux("fuentes/Con Blancos/ZORVEN.bat"));
  EXPECT_FALSE(sistema.RutaLinux("Z:\\CON_~1\\ZORVEN.bat").has_value()) << "not there yet";
  EXPECT_TRUE(sistema.ExisteArchivo("Z:\\CON_~1\\PRUE~1.ASM"));
  ASSERT_TRUE(sistema.EscribirArchivo("Z:\\CON_~1\\ZORVEN.bat", "@echo off\r\n"));
  EXPECT_EQ(pruebas::LeerArchivo(Linux("fuentes/Con Blancos/ZORVEN.bat")), "@echo off\r\n");
  EXPECT_TRUE(sistema.BorrarArchivo("Z:\\CON_~1\\ZORVEN.bat"));
  EXPECT_FALSE(fs::exists(Linux("fuentes/Con Blancos/ZORVEN.bat")));
  EXPECT_EQ(Llamadas().front().argumentos, (std::vector<std::string>{"winepath", "-u", "Z:\\CON_~1\\ZORVEN.bat"}));
}

// A short form is only as good as the file it leads back to, read the way
// Wine reads it: hashed names through winepath -u, the rest on the disk.
TEST_F(PruebaSistemaWine, LaFormaCortaTieneQueLlevarAlMismoArchivo) {
  const std::string largo1 = std::string(250, 'a') + ".asm";
  const std::string largo2 = std::string(251, 'a') + ".asm";
  pruebas::EscribirArchivo(Linux("fuentes/" + largo1), "uno");
  pruebas::EscribirArchivo(Linux("fuentes/" + largo2), "dos");
  // Wine gave both long names one short name, which it reads as the second.
  Responder("-u", EnZ("fuentes/AAAAAA~1.ASM"), Linux("fuentes/" + largo2));
  // A backslash in a Linux name: its Windows form names other folders, and
  // here another file.
  pruebas::EscribirArchivo(Linux("fuentes/a\\b/p1.asm"), "con barra");
  pruebas::EscribirArchivo(Linux("fuentes/a/b/p1.asm"), "otro");
  pruebas::EscribirArchivo(Linux("fuentes/c\\d/p1.asm"), "con barra, sin otro");
  Responder("-u", EnZ("fuentes/CON_~1/PRUE~1.ASM"), Linux("fuentes/Con Blancos/Prueba larga.asm"));
  const struct {
    const char* nombre;
    std::string ruta;   // 8-bit, as the unit passes it
    std::string corta;  // the form RutaCorta gave
    bool fiel;
  } casos[] = {
      {"ya corta", Ansi(Linux("fuentes/P1.asm")), EnZ("fuentes/P1.asm"), true},
      {"ya corta, en otra caja", Ansi(Linux("fuentes/P1.asm")), EnZ("FUENTES/p1.ASM"), true},
      {"en una unidad", "C:\\TM683\\Ens68k.exe", "C:\\TM683\\ENS68K.EXE", true},
      {"deshecha por Wine", Ansi(Linux("fuentes/Con Blancos/Prueba larga.asm")), EnZ("fuentes/CON_~1/PRUE~1.ASM"),
       true},
      {"dos nombres largos, un nombre corto: el segundo", Ansi(Linux("fuentes/" + largo2)),
       EnZ("fuentes/AAAAAA~1.ASM"), true},
      {"dos nombres largos, un nombre corto: el primero", Ansi(Linux("fuentes/" + largo1)),
       EnZ("fuentes/AAAAAA~1.ASM"), false},
      {"barra invertida que lleva a otro archivo", Ansi(Linux("fuentes/a\\b/p1.asm")), EnZ("fuentes/a\\b/p1.asm"),
       false},
      {"barra invertida que no lleva a nada", Ansi(Linux("fuentes/c\\d/p1.asm")), EnZ("fuentes/c\\d/p1.asm"),
       false},
      {"otro archivo de la carpeta", Ansi(Linux("fuentes/P1.asm")), EnZ("fuentes/Con Blancos/Prueba larga.asm"),
       false},
      {"Wine no sabe deshacerla", Ansi(Linux("fuentes/P1.asm")), EnZ("fuentes/P1~2.ASM"), false},
  };
  auto sistema = Sistema();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(sistema.FormaCortaFiel(c.ruta, c.corta), c.fiel);
  }
}

// --- Starting programs -----------------------------------------------------------

TEST_F(PruebaSistemaWine, LaOrdenDelInterpreteLlegaAWineconsolePalabraPorPalabra) {
  struct Caso {
    const char* nombre;
    std::string orden;
    std::vector<std::string> palabras;
  };
  const std::vector<Caso> casos = {
      {"assembler",
       "C:\\windows\\system32\\cmd.exe /K C:\\TM683\\ENS68K.EXE Z:\\CURSO\\P1.ASM,,PD && pause && exit",
       {"C:\\windows\\system32\\cmd.exe", "/K", "C:\\TM683\\ENS68K.EXE", "Z:\\CURSO\\P1.ASM,,PD", "&&", "pause",
        "&&", "exit"}},
      // The linker's line ends in a blank: an empty word would reach the
      // linker as an argument "" through Wine's quoting.
      {"linker without a file",
       "C:\\windows\\system32\\cmd.exe /K C:\\TM683\\LNK68K.EXE  && pause && exit",
       {"C:\\windows\\system32\\cmd.exe", "/K", "C:\\TM683\\LNK68K.EXE", "&&", "pause", "&&", "exit"}},
      {"escaped names stay as the unit wrote them",
       "C:\\windows\\system32\\cmd.exe /K C:\\TM683\\ENS68K.EXE Z:\\A^&CALC.ASM,,PD && pause && exit",
       {"C:\\windows\\system32\\cmd.exe", "/K", "C:\\TM683\\ENS68K.EXE", "Z:\\A^&CALC.ASM,,PD", "&&", "pause",
        "&&", "exit"}},
      {"accented letters reach Wine in UTF-8",
       "C:\\windows\\system32\\cmd.exe /K C:\\TM683\\SIM68K.EXE Z:\\A\xD1O.S28 && pause && exit",
       {"C:\\windows\\system32\\cmd.exe", "/K", "C:\\TM683\\SIM68K.EXE", "Z:\\A\xC3\x91O.S28", "&&", "pause",
        "&&", "exit"}},
  };
  auto sistema = Sistema();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // An empty record for each round makes the count of one call meaningful. It is sure to stay
    // clean because the round before waited for FIN, the last line its console writes.
    fs::remove(registro);
    ASSERT_TRUE(sistema.EjecutarSinEsperar(c.orden));
    // The start returns before the fake has written anything. Waiting for FIN and not just for
    // INICIO ensures that all the arguments are in the record.
    ASSERT_TRUE(EsperarA([&] { return !Llamadas().empty() && Llamadas().back().terminada; }));
    std::vector<std::string> esperados{"wineconsole"};
    esperados.insert(esperados.end(), c.palabras.begin(), c.palabras.end());
    const auto llamadas = Llamadas();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].argumentos, esperados);
    EXPECT_EQ(llamadas[0].prefijo, prefijo);
  }
}

TEST_F(PruebaSistemaWine, LaConsolaNoDetieneAlEditorNiQuedaZombi) {
  auto sistema = Sistema();
  // The lock must be there before the start, or the fake could run through to FIN before it is
  // looked at.
  pruebas::EscribirArchivo(bloqueo, "");
  ASSERT_TRUE(sistema.EjecutarSinEsperar("C:\\windows\\system32\\cmd.exe /K C:\\TM683\\ENS68K.EXE"));
  // Returned while the console still runs.
  ASSERT_TRUE(EsperarA([&] { return !Llamadas().empty(); }));
  EXPECT_FALSE(Llamadas().back().terminada);
  fs::remove(bloqueo);
  ASSERT_TRUE(EsperarA([&] { return Llamadas().back().terminada; }));
  // Nothing of it is a child of the editor, so nothing waits to be reaped.
  int estado = 0;
  // Asks for any child at all without blocking. A zombie would give its process number and a child
  // still running would give 0; -1 with ECHILD means that there is no child of either kind.
  EXPECT_EQ(::waitpid(-1, &estado, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(PruebaSistemaWine, IdiomaLlegaPorElEntornoDelEditor) {
  auto sistema = Sistema();
  // Changes the environment of the test process itself, and the console inherits it. No variable
  // is passed along with the order.
  ASSERT_TRUE(sistema.PonerVariableEntorno("IDIOMA", "1"));
  EXPECT_STREQ(std::getenv("IDIOMA"), "1");
  ASSERT_TRUE(sistema.EjecutarSinEsperar("C:\\windows\\system32\\cmd.exe /K C:\\TM683\\ENS68K.EXE"));
  ASSERT_TRUE(EsperarA([&] { return !Llamadas().empty() && Llamadas().back().terminada; }));
  EXPECT_EQ(Llamadas().back().idioma, "1");
  // An empty name and one with "=" in it cannot be environment variables, and the refusal must
  // come back as false.
  EXPECT_FALSE(sistema.PonerVariableEntorno("", "1"));
  EXPECT_FALSE(sistema.PonerVariableEntorno("A=B", "1"));
}

TEST_F(PruebaSistemaWine, UnaOrdenQueWineNoPasariaIntactaNoSeInicia) {
  auto sistema = Sistema();
  for (const std::string orden : {"C:\\windows\\system32\\cmd.exe /K \"C:\\X Y\\ENS68K.EXE\"",
                                  "C:\\windows\\system32\\cmd.exe /K A\tB", "C:\\windows\\system32\\cmd.exe\r\nB",
                                  "", "   "}) {
    SCOPED_TRACE(orden);
    EXPECT_FALSE(sistema.EjecutarSinEsperar(orden));
  }
  // A start would show up in the record with some delay, so an immediate look would prove nothing.
  // The pause gives a wrongly started console time to write its INICIO.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(Llamadas().empty());
}

TEST_F(PruebaSistemaWine, ElBatSeEjecutaEnSuConsolaYSeLeEspera) {
  auto sistema = Sistema();
  // Beside a program in a folder with blanks, as a Linux path...
  const std::string bat = Ansi(Linux("fuentes/Con Blancos/zorven.bat"));
  ASSERT_TRUE(sistema.EscribirArchivo(bat, "@echo off\r\nset idioma=1\r\nC:\\TM683\\LNK68K.EXE \r\n"));
  ASSERT_TRUE(sistema.EjecutarBatYEsperar(bat));
  // Read at once and without polling, on purpose: the fake writes FIN at least 0.2 s after
  // starting, so finding it here proves that the call waited for the end.
  auto llamadas = Llamadas();
  ASSERT_EQ(llamadas.size(), 1u);
  EXPECT_TRUE(llamadas[0].terminada) << "returned before the batch ended";
  EXPECT_EQ(llamadas[0].argumentos,
            (std::vector<std::string>{"wineconsole", EnZ("fuentes/Con Blancos/zorven.bat")}));
  EXPECT_EQ(llamadas[0].idioma, "(ninguno)") << "the batch sets it itself";

  // ...and as a drive path, which Wine reads as it is.
  fs::remove(registro);
  ASSERT_TRUE(sistema.EscribirArchivo("C:\\tm683\\ZORVEN.BAT", "@echo off\r\n"));
  ASSERT_TRUE(sistema.EjecutarBatYEsperar("C:\\tm683\\ZORVEN.BAT"));
  llamadas = Llamadas();
  ASSERT_EQ(llamadas.size(), 1u);
  EXPECT_TRUE(llamadas[0].terminada);
  // The drive path is handed over as given, with tm683 in lower case although the folder on disk
  // is TM683. A Linux path needs the Z: form seen above.
  EXPECT_EQ(llamadas[0].argumentos, (std::vector<std::string>{"wineconsole", "C:\\tm683\\ZORVEN.BAT"}));
}

// The file is looked for before Wine is started; otherwise a console would open for nothing and
// the call could count as a success.
TEST_F(PruebaSistemaWine, UnBatQueNoEstaNoSeInicia) {
  auto sistema = Sistema();
  EXPECT_FALSE(sistema.EjecutarBatYEsperar("C:\\TM683\\NOHAY.BAT"));
  EXPECT_FALSE(sistema.EjecutarBatYEsperar(Ansi(Linux("fuentes/nohay.bat"))));
  EXPECT_TRUE(Llamadas().empty());
}

TEST_F(PruebaSistemaWine, SinWineNadaSeIniciaYNadaSeCuelga) {
  ::setenv("PATH", (tmp.ruta().string() + "/nada").c_str(), 1);
  auto sistema = Sistema();
  EXPECT_FALSE(sistema.EjecutarSinEsperar("C:\\windows\\system32\\cmd.exe /K C:\\TM683\\ENS68K.EXE"));
  // The batch file really is written, so the failure on the next line can come from the missing
  // wine alone.
  ASSERT_TRUE(sistema.EscribirArchivo("C:\\TM683\\ZORVEN.BAT", "@echo off\r\n"));
  EXPECT_FALSE(sistema.EjecutarBatYEsperar("C:\\TM683\\ZORVEN.BAT"));
  // A wine that is there but cannot be run counts as missing too.
  pruebas::EscribirArchivo(tmp / "nada/wine", "#!/bin/sh\nexit 0\n");
  // Readable and writable but not executable, so a lookup in PATH that merely checked for
  // existence would accept it.
  fs::permissions(tmp / "nada/wine", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(sistema.EjecutarSinEsperar("C:\\windows\\system32\\cmd.exe /K C:\\TM683\\ENS68K.EXE"));
  EXPECT_FALSE(sistema.EjecutarBatYEsperar("C:\\TM683\\ZORVEN.BAT"));
}

// Nothing is asked of Wine in a prefix it can neither start in nor build:
// it would hang there, or end at once with nothing shown.
TEST_F(PruebaSistemaWine, UnPrefijoRotoNoSeUsaYUnoNuevoSi) {
  const struct {
    const char* nombre;
    std::function<void(const std::string&)> preparar;  // given the prefix folder
    // The two flags differ in one row: with just cmd.exe removed, system32 is still a folder and
    // Wine can start, but it has no interpreter for a batch file. In a prefix still to be built
    // both hold, though cmd.exe is absent there too.
    bool utilizable;
    bool bat;  // Wine could run a batch file in it
  } casos[] = {
      {"prefijo completo", [](const std::string&) {}, true, true},
      {"prefijo sin interprete", [](const std::string& p) { fs::remove(p + "/drive_c/Windows/System32/cmd.exe"); },
       true, false},
      {"prefijo sin drive_c", [](const std::string& p) { fs::remove_all(p + "/drive_c"); }, false, false},
      {"prefijo sin unidad C:", [](const std::string& p) { fs::remove(p + "/dosdevices/c:"); }, false, false},
      {"prefijo sin system32", [](const std::string& p) { fs::remove_all(p + "/drive_c/Windows"); }, false, false},
      {"carpeta vacia: Wine la prepara", [](const std::string& p) {
         fs::remove_all(p);
         fs::create_directories(p);
       }, true, true},
      {"carpeta que no existe: Wine la crea", [](const std::string& p) { fs::remove_all(p); }, true, true},
  };
  const std::string linea = "C:\\windows\\system32\\cmd.exe /K C:\\TM683\\ENS68K.EXE";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The row before has damaged the prefix, and SetUp cannot create its links over old ones, so
    // the prefix is cleared first. SetUp also empties the answer table, which is why the short
    // form below falls back to the long one in every row.
    fs::remove_all(tmp / "prefijo");
    fs::remove(registro);
    SetUp();
    c.preparar(prefijo);
    auto sistema = Sistema();
    EXPECT_EQ(sistema.PrefijoUtilizable(), c.utilizable);
    EXPECT_EQ(sistema.WinePuedeEjecutarBat(), c.bat);
    // Kept outside the prefix so that it can be written in every row, even where drive_c has been
    // removed.
    const std::string bat = Ansi(Linux("fuentes/zorven.bat"));
    ASSERT_TRUE(sistema.EscribirArchivo(bat, "@echo off\r\n"));
    EXPECT_EQ(sistema.EjecutarBatYEsperar(bat), c.bat);
    EXPECT_EQ(sistema.EjecutarSinEsperar(linea), c.utilizable);
    // The short form is only asked of a Wine that can answer.
    EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/P1.asm"))), EnZ("fuentes/P1.asm"));
    if (c.utilizable) {
      // The batch file's console, the interpreter's console, winepath.
      ASSERT_TRUE(EsperarA([&] {
        const auto l = Llamadas();
        // A console's end may be written after winepath's start: counted.
        const auto consolas = std::count_if(l.begin(), l.end(), [](const Llamada& x) {
          return !x.argumentos.empty() && x.argumentos.front() == "wineconsole";
        });
        const auto fines = std::count_if(l.begin(), l.end(), [](const Llamada& x) { return x.terminada; });
        // With bat set there are three runs: two consoles and one winepath; otherwise one console
        // and the winepath. Waiting for as many FIN lines as consoles also keeps a late line from
        // landing in the next row's record.
        return l.size() == (c.bat ? 3u : 2u) && consolas == fines;
      }));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_TRUE(Llamadas().empty());
    }
  }
}

struct CasoLocale {
  // In the three variables null means not set and "" means set but empty. The rule passes over
  // both, but the environment built from a row, and the LC_ALL the fake records, keep them apart.
  const char* nombre;
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  bool utf8;
};

TEST_F(PruebaSistemaWine, WineRecibeUnLocaleUtf8) {
  // Only locales every glibc has: C.UTF-8 is built in.
  const std::vector<CasoLocale> casos = {
      {"LANG en C.UTF-8", nullptr, nullptr, "C.UTF-8", true},
      {"utf8 en minusculas", nullptr, nullptr, "C.utf8", true},
      {"LC_ALL en C.UTF-8", "C.UTF-8", nullptr, nullptr, true},
      {"C", nullptr, nullptr, "C", false},
      {"POSIX manda sobre LANG", "POSIX", nullptr, "C.UTF-8", false},
      {"nombrado pero no instalado", nullptr, nullptr, "xx_ZORVEN.UTF-8", false},
      {"nada puesto", nullptr, nullptr, nullptr, false},
      {"todo vacio", "", "", "", false},
      {"LC_ALL manda", "C", "C.UTF-8", "C.UTF-8", false},
      {"LC_ALL vacio no cuenta", "", "C.UTF-8", "C", true},
      {"LC_CTYPE antes que LANG", nullptr, "C", "C.UTF-8", false},
  };
  VariableGuardada lcAll("LC_ALL"), lcCtype("LC_CTYPE"), lang("LANG");
  // One object serves all rows, so the locale has to be judged at every start and not once at
  // construction.
  auto sistema = Sistema();
  Responder("-s", EnZ("fuentes/P1.asm"), EnZ("fuentes/P1.asm"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(TM683::LocaleUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
    // What Wine is started with, with this environment.
    const std::pair<const char*, const char*> variables[] = {{"LC_ALL", c.lcAll}, {"LC_CTYPE", c.lcCtype},
                                                             {"LANG", c.lang}};
    for (const auto& [nombre, valor] : variables) {
      if (valor == nullptr)
        ::unsetenv(nombre);
      else
        ::setenv(nombre, valor, 1);
    }
    fs::remove(registro);
    ASSERT_TRUE(sistema.EjecutarSinEsperar("C:\\windows\\system32\\cmd.exe /K C:\\TM683\\ENS68K.EXE"));
    ASSERT_TRUE(EsperarA([&] { return !Llamadas().empty() && Llamadas().back().terminada; }));
    // A UTF-8 environment is passed on untouched, anything else is overridden through LC_ALL,
    // which outranks the other two. With LC_ALL empty and LC_CTYPE C.UTF-8 the fake must record an
    // empty LC_ALL; with LC_CTYPE C and LANG C.UTF-8 it must record C.UTF-8.
    EXPECT_EQ(Llamadas().back().lcAll, c.utf8 ? (c.lcAll != nullptr ? c.lcAll : "(ninguno)") : "C.UTF-8");
  }
  // winepath too.
  ::setenv("LANG", "C", 1);
  ::unsetenv("LC_ALL");
  fs::remove(registro);
  sistema.RutaCorta(Ansi(Linux("fuentes/P1.asm")));
  ASSERT_EQ(Llamadas().size(), 1u);
  EXPECT_EQ(Llamadas()[0].lcAll, "C.UTF-8");
}

// While Wine keeps the editor waiting, the editor hears of it again and again,
// and once more when the wait is over.
TEST_F(PruebaSistemaWine, MientrasWineTardaSeAvisaAlQueEspera) {
  Responder("-s", EnZ("fuentes/P1.asm"), EnZ("fuentes/P1.asm"));
  auto sistema = Sistema();
  // Needs no lock, as the calls come on the waiting thread, which is this one.
  std::vector<bool> avisos;
  sistema.PonerAlEsperar([&](bool esperando) {
    avisos.push_back(esperando);
    // Wine answers once the editor has been told a few times.
    if (avisos.size() == 5) fs::remove(bloqueo);
  });
  const struct {
    const char* nombre;
    std::function<void()> dar;
  } casos[] = {
      {"forma corta", [&] { EXPECT_EQ(sistema.RutaCorta(Ansi(Linux("fuentes/P1.asm"))), EnZ("fuentes/P1.asm")); }},
      {"archivo de ordenes", [&] {
         const std::string bat = Ansi(Linux("fuentes/zorven.bat"));
         ASSERT_TRUE(sistema.EscribirArchivo(bat, "@echo off\r\n"));
         EXPECT_TRUE(sistema.EjecutarBatYEsperar(bat));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    avisos.clear();
    // The lock holds the fake until the fifth notice removes it. If no notices came, the fake
    // would give up after ten seconds and the counts below would fail instead of the test hanging.
    pruebas::EscribirArchivo(bloqueo, "");
    c.dar();
    // Five notices are needed to release the fake and one more closes the wait, so six is the
    // least possible; a slower machine gives more.
    ASSERT_GE(avisos.size(), 6u);
    EXPECT_EQ(std::vector<bool>(avisos.begin(), avisos.begin() + 5), std::vector<bool>(5, true));
    EXPECT_FALSE(avisos.back());
    // Together with the check of the last element, this proves that the closing notice comes once
    // and that nothing follows it.
    EXPECT_EQ(std::count(avisos.begin(), avisos.end(), false), 1);
  }
  // Asked again: the answer is kept, nothing is waited for, nothing is told.
  avisos.clear();
  sistema.RutaCorta(Ansi(Linux("fuentes/P1.asm")));
  EXPECT_TRUE(avisos.empty());
}

// --- The batch file on disk -----------------------------------------------------

TEST_F(PruebaSistemaWine, EscribirDejaLosBytesExactosOnada) {
  auto sistema = Sistema();
  const std::string bytes = "@echo off\r\nset idioma=1\r\nC:\\TM683\\ENS68K.EXE Z:\\P1.ASM,,PD\r\n";
  ASSERT_TRUE(sistema.EscribirArchivo("c:\\TM683\\zorven.bat", bytes));
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/zorven.bat"), bytes);
  // Overwritten whole, under the name it already has in another case.
  ASSERT_TRUE(sistema.EscribirArchivo("C:\\TM683\\ZORVEN.BAT", "x"));
  EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/zorven.bat"), "x");
  // A second file differing just in case would be legal on Linux, and later lookups without regard
  // to case could then pick either one.
  EXPECT_FALSE(fs::exists(prefijo + "/drive_c/TM683/ZORVEN.BAT"));

  EXPECT_FALSE(sistema.EscribirArchivo("C:\\NOHAY\\ZORVEN.BAT", bytes));
  EXPECT_FALSE(sistema.EscribirArchivo("C:\\TM683", bytes)) << "a folder";
  // A refused write must not create the missing folder on the way.
  EXPECT_FALSE(fs::exists(prefijo + "/drive_c/NOHAY"));
}

TEST_F(PruebaSistemaWine, EnUnaCarpetaSinPermisoNoQuedaNada) {
  fs::create_directories(tmp / "protegida");
  fs::permissions(tmp / "protegida", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string carpeta = Linux("protegida");
  const std::string prefijoCopia = prefijo;
  // Run as an ordinary user because root may write to a folder whatever its permission bits say.
  // The verdict covers two things: the write is refused, and no file, partial or temporary, stays
  // behind.
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    TM683::ConfiguracionWine c;
    c.prefijo = prefijoCopia;
    TM683::SistemaWine sistema(c);
    return !sistema.EscribirArchivo(carpeta + "/zorven.bat", "@echo off\r\n") && fs::is_empty(carpeta);
  }));
}

TEST_F(PruebaSistemaWine, BorrarSoloBorraArchivos) {
  auto sistema = Sistema();
  pruebas::EscribirArchivo(prefijo + "/drive_c/TM683/Zorven.bat", "x");
  EXPECT_TRUE(sistema.BorrarArchivo("C:\\TM683\\ZORVEN.BAT"));
  EXPECT_FALSE(fs::exists(prefijo + "/drive_c/TM683/Zorven.bat"));
  EXPECT_FALSE(sistema.BorrarArchivo("C:\\TM683\\ZORVEN.BAT"));
  // The name matches without regard to case, but what it matches is a folder. It is empty, so a
  // plain remove would succeed on it; the check for a file is what protects it.
  EXPECT_FALSE(sistema.BorrarArchivo("C:\\zezuvo\\68k\\ENS68K.EXE"));
  EXPECT_TRUE(fs::is_directory(prefijo + "/drive_c/zezuvo/68K/ENS68K.EXE"));
}

TEST_F(PruebaSistemaWine, ElProgramaEsElDelProceso) {
  EXPECT_EQ(Sistema().RutaPrograma(), Ansi(Linux("editor/zorven")));
  // With nothing configured the path comes from /proc/self/exe, which here is the test program,
  // and it is converted to 8-bit like every path given to the unit.
  EXPECT_EQ(TM683::SistemaWine().RutaPrograma(), Ansi(fs::read_symlink("/proc/self/exe").string()));
}

// --- Through the unit -------------------------------------------------------------

class PruebaUnidadConWine : public PruebaSistemaWine {
 protected:
  // The unit keeps what it finds, such as RutaTM683 and RutaCmd, in variables that outlive a test,
  // so they are reset here; otherwise the paths of one test's prefix would leak into the next.
  void SetUp() override {
    PruebaSistemaWine::SetUp();
    TM683::ReiniciarEstado();
  }
  // Fails the test when the unit opened a dialog that the script did not foresee.
  void TearDown() override { EXPECT_TRUE(dialogos.inesperados.empty()); }
  pruebas::DialogosGuionizados dialogos;
};

TEST_F(PruebaUnidadConWine, EnsamblarEncuentraLaCadenaYElInterpreteDeWine) {
  const std::string fuente = Linux("fuentes/Con Blancos/Prueba larga.asm");
  Responder("-s", "C:\\TM683\\ENS68K.EXE", "C:\\TM683\\ENS68K.EXE");
  const std::string corta = EnZ("fuentes/CON_~1/PRUE~1.ASM");
  Responder("-s", EnZ("fuentes/Con Blancos/Prueba larga.asm"), corta);
  // Read back before the launch: it has to lead to the source itself.
  Responder("-u", corta, fuente);
  auto sistema = Sistema();
  ASSERT_TRUE(TM683::DetectarTM683(sistema));
  EXPECT_EQ(TM683::RutaTM683, "C:\\TM683\\");
  TM683::EjecutarEnsamblador(sistema, dialogos, Ansi(fuente));
  EXPECT_EQ(TM683::RutaCmd, "C:\\windows\\system32\\cmd.exe");
  ASSERT_TRUE(EsperarA([&] { return !Llamadas().empty() && Llamadas().back().terminada; }));
  const auto consola = Llamadas().back();
  EXPECT_EQ(consola.argumentos,
            (std::vector<std::string>{"wineconsole", "C:\\windows\\system32\\cmd.exe", "/K", "C:\\TM683\\ENS68K.EXE",
                                      corta + ",,PD", "&&", "pause", "&&", "exit"}));
  EXPECT_EQ(consola.idioma, "1");
  EXPECT_TRUE(dialogos.Mensajes().empty());
}

TEST_F(PruebaUnidadConWine, SinWineElCaminoDelBatDaSuMensajeYNoDejaElBat) {
  ::setenv("PATH", (tmp.ruta().string() + "/nada").c_str(), 1);
  // Without cmd.exe in the prefix the unit finds no interpreter and has to take the batch file
  // way.
  fs::remove(prefijo + "/drive_c/Windows/System32/cmd.exe");
  auto sistema = Sistema();
  // Sistema() names a program in this folder, and EscribirArchivo does not create missing folders,
  // so the folder has to exist for a batch file to be written beside the program.
  fs::create_directories(tmp / "editor");
  pruebas::EscribirArchivo(tmp / "editor/zorven", "");
  ASSERT_TRUE(TM683::DetectarTM683(sistema));
  TM683::EjecutarLinkador(sistema, dialogos, "");
  EXPECT_EQ(dialogos.Mensajes(), (std::vector<std::string>{"error|ERROR en la LLAMADA A LA APLICACIÓN"}));
  EXPECT_FALSE(fs::exists(tmp / "editor/zorven.bat"));
  std::vector<std::string> quedan;
  // Lists the whole folder so that a batch file left under some other name is noticed too.
  for (const auto& e : fs::directory_iterator(tmp / "editor")) quedan.push_back(e.path().filename().string());
  EXPECT_EQ(quedan, std::vector<std::string>{"zorven"});
}

// Wine not on PATH while the prefix is there: the interpreter is found in the
// prefix, the start fails, and each command says so.
TEST_F(PruebaUnidadConWine, SinWineEnElPathCadaComandoLoDice) {
  ::setenv("PATH", (tmp.ruta().string() + "/nada").c_str(), 1);
  pruebas::EscribirArchivo(prefijo + "/drive_c/TM683/SIM68K.EXE", "MZ");
  pruebas::EscribirArchivo(tmp / "fuentes/P1.OBJ", "x");
  pruebas::EscribirArchivo(tmp / "fuentes/P1.s28", "x");
  auto sistema = Sistema();
  Dialogos::DialogoArchivo abrir;
  const TM683::Documento doc{Texto::Utf8AWide(Linux("fuentes/P1.asm")), false};
  TM683::EnsamblarArchivo(sistema, dialogos, abrir, doc);
  TM683::LinkarArchivo(sistema, dialogos, abrir, doc);
  TM683::SimularArchivo(sistema, dialogos, abrir, doc);
  // Without Wine there is no short form to judge, a blank in the name is no
  // reason to refuse it: the start that fails is what the student hears of.
  TM683::EnsamblarArchivo(sistema, dialogos, abrir,
                          {Texto::Utf8AWide(Linux("fuentes/Con Blancos/Prueba larga.asm")), false});
  EXPECT_EQ(TM683::RutaCmd, "C:\\windows\\system32\\cmd.exe");
  EXPECT_EQ(dialogos.Mensajes(), std::vector<std::string>(4, "error|ERROR en la LLAMADA A LA APLICACI\xC3\x93N"));
}

// A prefix whose drive_c is gone: the tools picked in a Linux folder, no
// interpreter, and the batch way ends at once with its message.
TEST_F(PruebaUnidadConWine, PrefijoSinDriveCAvisaEnSeguida) {
  // This leaves dosdevices/c: pointing at nothing, the broken state in which PrefijoUtilizable()
  // is false.
  fs::remove_all(prefijo + "/drive_c");
  const std::string cadena = Linux("cadena");
  for (const char* p : {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE"}) pruebas::EscribirArchivo(cadena + "/" + p, "MZ");
  pruebas::EscribirArchivo(tmp / "fuentes/P1.OBJ", "x");
  fs::create_directories(tmp / "editor");
  pruebas::EscribirArchivo(tmp / "editor/zorven", "");
  auto sistema = Sistema();
  Dialogos::DialogoArchivo abrir;
  // One answer is scripted for two commands: the linker must reuse the folder picked for the
  // assembler, and the message about the missing tool chain appears once.
  dialogos.archivos.push_back(Texto::Utf8AWide(cadena + "/ENS68K.EXE"));
  const TM683::Documento doc{Texto::Utf8AWide(Linux("fuentes/P1.asm")), false};
  TM683::EnsamblarArchivo(sistema, dialogos, abrir, doc);
  TM683::LinkarArchivo(sistema, dialogos, abrir, doc);
  EXPECT_TRUE(TM683::RutaCmd.empty());
  const std::string llamada = "error|ERROR en la LLAMADA A LA APLICACI\xC3\x93N";
  EXPECT_EQ(dialogos.Mensajes(),
            (std::vector<std::string>{
                "informacion|NO SE HA DETECTADO TM683.\r\nPOR FAVOR SELECCIONE MANUALMENTE LA UBICACI\xC3\x93N DE "
                "ALGUNO DE LOS ELEMENTOS: ENS68K.EXE, LNK68K.EXE o SIM68K.EXE.",
                llamada, llamada}));
  // The fake wine is on PATH and would have run, so both errors come from the check of the prefix
  // and not from a failed start.
  EXPECT_TRUE(Llamadas().empty()) << "Wine was not asked";
  EXPECT_FALSE(fs::exists(tmp / "editor/zorven.bat"));
}

// --- The starter itself -------------------------------------------------------------

TEST(PruebaProcesos, LeerDevuelveLaSalidaSoloSiTerminaBien) {
  auto& p = TM683::ProcesosDelSistema();
  EXPECT_EQ(p.Leer({{"sh", "-c", "printf 'a\\nb'"}, {}}, std::chrono::seconds(20)), "a\nb");
  EXPECT_EQ(p.Leer({{"sh", "-c", "printf %s \"$ZV\""}, {{"ZV", "valor"}}}, std::chrono::seconds(20)), "valor");
  // The text was written before the program failed, yet it is dropped: output counts only together
  // with status 0.
  EXPECT_FALSE(p.Leer({{"sh", "-c", "echo x; exit 3"}, {}}, std::chrono::seconds(20)).has_value());
  EXPECT_FALSE(p.Leer({{"/no/hay/programa"}, {}}, std::chrono::seconds(20)).has_value());
  EXPECT_FALSE(p.Leer({{}, {}}, std::chrono::seconds(20)).has_value());
  // One that outlives its limit is ended, not waited for.
  EXPECT_FALSE(p.Leer({{"sleep", "30"}, {}}, std::chrono::milliseconds(200)).has_value());
  // A process left behind holding the output does not keep the answer back.
  EXPECT_EQ(p.Leer({{"sh", "-c", "sleep 3 & echo listo"}, {}}, std::chrono::seconds(20)), "listo\n");
}

TEST(PruebaProcesos, EsperarDaElEstadoDeSalida) {
  auto& p = TM683::ProcesosDelSistema();
  EXPECT_EQ(p.Esperar({{"sh", "-c", "exit 4"}, {}}), 4);
  // A death by signal is reported as the shell does it: signal 9 gives 137.
  EXPECT_EQ(p.Esperar({{"sh", "-c", "kill -9 $$"}, {}}), 128 + 9);
  // Standard input is empty: nothing waits for a key.
  EXPECT_EQ(p.Esperar({{"sh", "-c", "read x; exit 5"}, {}}), 5);
  // A program that cannot be started must give no value, not a status such as 127 that a shell
  // would report, so callers can tell a missing Wine from a batch file that failed.
  EXPECT_FALSE(p.Esperar({{"no-hay-tal-programa-zorven"}, {}}).has_value());
  EXPECT_FALSE(p.Lanzar({{"no-hay-tal-programa-zorven"}, {}}));
}

}  // namespace
