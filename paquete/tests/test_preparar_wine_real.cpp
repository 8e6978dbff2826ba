// The Wine set-up command with the real Wine: a prefix that does not exist
// yet, the fake TM683 programs as the folder to copy, and then one of them
// run from C:\TM683 of the new prefix, as ZORVEN will run it. Skips itself
// where Wine or the fake programs are missing.

#include "EjecutarGuion.h"

#include <EntornoPruebas.h>
#include <PrefijoWine.h>
#include <SistemaWine.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#ifndef ZORVEN_HERRAMIENTAS_FALSAS
#define ZORVEN_HERRAMIENTAS_FALSAS ""
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PrepararWineReal, DejaElPrefijoListoParaLasHerramientas) {
  const std::string falta = pruebas::FaltaParaWine(ZORVEN_HERRAMIENTAS_FALSAS);
  if (!falta.empty()) GTEST_SKIP() << falta;
  pruebas::CarpetaTemporal tmp;
  const std::string prefijo = tmp / "Wine del curso";
  fs::create_directories(tmp / "casa");
  // No window opens: without a display Wine's consoles are hidden ones.
  const pruebas::Entorno entorno = {{"PATH", std::getenv("PATH")},
                                    {"HOME", tmp / "casa"},
                                    {"WINEPREFIX", prefijo},
                                    {"WINEDEBUG", "-all"}};

  const pruebas::Salida s = pruebas::EjecutarGuion(PREPARAR_WINE, {ZORVEN_HERRAMIENTAS_FALSAS}, entorno);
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
  TM683::Procesos::Orden fin{{"wineserver", "-k"}, {{"WINEPREFIX", prefijo}}};
  TM683::ProcesosDelSistema().Leer(fin, 60s);
  fin.argumentos = {"wineserver", "-w"};
  TM683::ProcesosDelSistema().Leer(fin, 60s);
}

}  // namespace
