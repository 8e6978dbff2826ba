// The Wine set-up command with the real Wine: a prefix that does not exist
// yet, the fake TM683 programs as the folder to copy, and then one of them
// run from C:\TM683 of the new prefix, as ZORVEN will run it. Skips itself
// where Wine or the fake programs are missing.

#include "EjecutarGuion.h"

#include <EntornoPruebas.h>
#include <PrefijoWine.h>
#include <SistemaWine.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#ifndef ZORVEN_HERRAMIENTAS_FALSAS
#define ZORVEN_HERRAMIENTAS_FALSAS ""
#endif
#ifndef ZORVEN_HERRAMIENTAS_FALSAS_32
#define ZORVEN_HERRAMIENTAS_FALSAS_32 ""
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The command run on the fake programs of `herramientas` for the prefix
// `prefijo`, with a home of its own in `tmp`/casa. No window opens: without
// a display Wine's consoles are hidden ones. As root, the run prepares
// root's own prefix on purpose.
pruebas::Salida Preparar(const pruebas::CarpetaTemporal& tmp, const std::string& herramientas,
                         const std::string& prefijo) {
  fs::create_directories(tmp / "casa");
  const pruebas::Entorno entorno = {{"PATH", std::getenv("PATH")},
                                    {"HOME", tmp / "casa"},
                                    {"WINEPREFIX", prefijo},
                                    {"WINEDEBUG", "-all"}};
  std::vector<std::string> args{herramientas};
  if (::geteuid() == 0) args.insert(args.begin(), "--root");
  return pruebas::EjecutarGuion(PREPARAR_WINE, args, entorno);
}

// Ends the Wine server of `prefijo`, and with it the programs left there.
void PararWine(const std::string& prefijo) {
  TM683::Procesos::Orden fin{{"wineserver", "-k"}, {{"WINEPREFIX", prefijo}}};
  TM683::ProcesosDelSistema().Leer(fin, 60s);
  fin.argumentos = {"wineserver", "-w"};
  TM683::ProcesosDelSistema().Leer(fin, 60s);
}

TEST(PrepararWineReal, DejaElPrefijoListoParaLasHerramientas) {
  const std::string falta = pruebas::FaltaParaWine(ZORVEN_HERRAMIENTAS_FALSAS);
  if (!falta.empty()) GTEST_SKIP() << falta;
  pruebas::CarpetaTemporal tmp;
  const std::string prefijo = tmp / "Wine del curso";
  const pruebas::Salida s = Preparar(tmp, ZORVEN_HERRAMIENTAS_FALSAS, prefijo);
  ASSERT_EQ(s.estado, 0) << s.out << s.err;
  EXPECT_NE(s.out.find("Prefijo de Wine creado: " + prefijo + "\n"
                       "Carpeta de TM683 copiada a C:\\TM683 (" + prefijo + "/drive_c/TM683).\n"),
            std::string::npos)
      << s.out;
  EXPECT_TRUE(fs::is_regular_file(prefijo + "/system.reg"));
  EXPECT_TRUE(fs::is_regular_file(prefijo + "/drive_c/windows/system32/cmd.exe"));
  for (const char* p : {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE"})
    EXPECT_EQ(pruebas::LeerArchivo(prefijo + "/drive_c/TM683/" + p),
              pruebas::LeerArchivo(std::string(ZORVEN_HERRAMIENTAS_FALSAS) + "/" + p))
        << p;
  // Nothing of the temporary names is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.ruta()), fs::directory_iterator()), 2);

  // The prefix runs the assembler from C:\TM683 on a source in C:\, as
  // ZORVEN will: it logs its call beside itself and leaves the object file.
  pruebas::EscribirArchivo(prefijo + "/drive_c/PRUEBA.ASM", "\t\tRTS");
  TM683::Procesos::Orden ens{{"wine", "C:\\TM683\\ENS68K.EXE", "C:\\PRUEBA.ASM,,PD"},
                             {{"WINEPREFIX", prefijo}, {"WINEDEBUG", "-all"}}};
  EXPECT_EQ(TM683::ProcesosDelSistema().Esperar(ens), 0);
  const std::string registro = pruebas::LeerArchivo(prefijo + "/drive_c/TM683/registro.txt");
  EXPECT_EQ(registro.rfind("ENS68K|C:\\PRUEBA.ASM,,PD|", 0), 0u) << registro;
  EXPECT_TRUE(fs::is_regular_file(prefijo + "/drive_c/PRUEBA.OBJ"));
  PararWine(prefijo);
}

// The 32-bit programs: where Wine has its 32-bit part, the prefix runs them
// from C:\TM683; where it lacks it (ctest runs this again with it hidden,
// tests/sin-wine32), the command says what to install and leaves nothing.
TEST(PrepararWineReal, ProgramasDe32Bits) {
  const std::string falta = pruebas::FaltaParaWine(ZORVEN_HERRAMIENTAS_FALSAS_32);
  if (!falta.empty()) GTEST_SKIP() << falta;
  pruebas::CarpetaTemporal tmp;
  const std::string prefijo = tmp / "wine";
  const pruebas::Salida s = Preparar(tmp, ZORVEN_HERRAMIENTAS_FALSAS_32, prefijo);

  if (s.estado == 0) {
    TM683::Procesos::Orden ens{{"wine", "C:\\TM683\\ENS68K.EXE", "C:\\windows\\win.ini,,PD"},
                               {{"WINEPREFIX", prefijo}, {"WINEDEBUG", "-all"}}};
    TM683::ProcesosDelSistema().Esperar(ens);
    const std::string registro = pruebas::LeerArchivo(prefijo + "/drive_c/TM683/registro.txt");
    EXPECT_EQ(registro.rfind("ENS68K|C:\\windows\\win.ini,,PD|", 0), 0u) << "the 32-bit assembler ran: " << registro;
    EXPECT_EQ(std::getenv("ZORVEN_SIN_WINE32"), nullptr) << "ready although Wine's 32-bit part is hidden";
    PararWine(prefijo);
    return;
  }
  EXPECT_EQ(s.estado, 2) << s.out << s.err;
  EXPECT_EQ(s.err.rfind("preparar-wine: ENS68K.EXE, LNK68K.EXE y SIM68K.EXE son programas de Windows de 32 bits, y "
                        "este Wine no puede ejecutarlos: le falta su parte de 32 bits (wine32).\n"
                        "En Debian o Ubuntu, instálela con estas órdenes (como administrador):\n"
                        "  sudo dpkg --add-architecture i386\n  sudo apt-get update\n"
                        "  sudo apt-get install wine32:i386\ny vuelva a ejecutar esta orden.",
                        0),
            0u)
      << s.err;
  // Nothing was left: no prefix, no temporary one.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.ruta()), fs::directory_iterator()), 1);
  // And this Wine really cannot start them: asked of Wine directly, in a
  // prefix of the test's own, the fake assembler never runs.
  pruebas::PrefijoWine propio(tmp / "propio", ZORVEN_HERRAMIENTAS_FALSAS_32);
  const std::string fallo = propio.Levantar();
  ASSERT_TRUE(fallo.empty()) << fallo;
  propio.Wine({"wine", "C:\\TM683\\ENS68K.EXE"}, 120s);
  if (std::getenv("ZORVEN_SIN_WINE32") != nullptr && fs::exists(propio.Registro()))
    GTEST_SKIP() << "la parte de 32 bits de Wine no se ha podido ocultar aquí";
  EXPECT_FALSE(fs::exists(propio.Registro())) << "refused, but this Wine starts 32-bit programs";
}

}  // namespace
