#include <NombresArchivo.h>

#include <gtest/gtest.h>

namespace {

using TM683::CambiarExtension;
using TM683::CarpetaDe;
using TM683::NombreDe;

struct CasoNombre {
  const char* ruta;
  const char* carpeta;
  const char* nombre;
  const char* conObj;
};

// Windows separators only, whatever the host: the rules must hold for the
// drive paths the tool chain uses everywhere.
const CasoNombre kCasosWindows[] = {
    {"C:\\CURSO\\P1.ASM", "C:\\CURSO\\", "P1.ASM", "C:\\CURSO\\P1.OBJ"},
    {"C:\\CURSO\\prog", "C:\\CURSO\\", "prog", "C:\\CURSO\\prog.OBJ"},
    {"C:\\REV.2\\prog", "C:\\REV.2\\", "prog", "C:\\REV.2\\prog.OBJ"},
    {"C:P1.ASM", "C:", "P1.ASM", "C:P1.OBJ"},
    {"C:\\A.B\\c.d.asm", "C:\\A.B\\", "c.d.asm", "C:\\A.B\\c.d.OBJ"},
    {"C:\\TM683\\", "C:\\TM683\\", "", "C:\\TM683\\.OBJ"},
    {"", "", "", ".OBJ"},
    {"P1.ASM", "", "P1.ASM", "P1.OBJ"},
    {"C:\\CURSO\\.asm", "C:\\CURSO\\", ".asm", "C:\\CURSO\\.OBJ"},
    {"C:\\CURSO\\x.", "C:\\CURSO\\", "x.", "C:\\CURSO\\x.OBJ"},
    // Not a separator on Windows: the slash belongs to the name.
    {"C:\\CURSO\\a/b.c", "C:\\CURSO\\", "a/b.c", "C:\\CURSO\\a/b.OBJ"},
};

TEST(NombresArchivo, ReglasConSeparadoresDeWindows) {
  for (const auto& c : kCasosWindows) {
    SCOPED_TRACE(c.ruta);
    EXPECT_EQ(CarpetaDe(c.ruta, "\\:"), c.carpeta);
    EXPECT_EQ(NombreDe(c.ruta, "\\:"), c.nombre);
    EXPECT_EQ(CambiarExtension(c.ruta, ".OBJ", "\\:"), c.conObj);
  }
}

TEST(NombresArchivo, OtrasExtensionesDeLasMismasReglas) {
  EXPECT_EQ(CambiarExtension("C:\\CURSO\\P1.ASM", ".s28", "\\:"), "C:\\CURSO\\P1.s28");
  EXPECT_EQ(CambiarExtension("C:\\ZORVEN\\ZORVEN.EXE", ".bat", "\\:"), "C:\\ZORVEN\\ZORVEN.bat");
  EXPECT_EQ(CambiarExtension("C:\\REV.2\\ZORVEN", ".bat", "\\:"), "C:\\REV.2\\ZORVEN.bat");
}

// With the slash among the separators (hosts with "/" paths), a dot in a
// folder of such a path is not an extension either.
TEST(NombresArchivo, BarraComoSeparador) {
  EXPECT_EQ(CarpetaDe("/home/ana/rev.2/prog", "\\:/"), "/home/ana/rev.2/");
  EXPECT_EQ(NombreDe("/home/ana/rev.2/prog", "\\:/"), "prog");
  EXPECT_EQ(CambiarExtension("/home/ana/rev.2/prog", ".OBJ", "\\:/"), "/home/ana/rev.2/prog.OBJ");
  EXPECT_EQ(CambiarExtension("/opt/zorven/zorven", ".bat", "\\:/"), "/opt/zorven/zorven.bat");
  EXPECT_EQ(CarpetaDe("C:\\CURSO\\P1.ASM", "\\:/"), "C:\\CURSO\\");
}

TEST(NombresArchivo, SeparadoresDelAnfitrion) {
  EXPECT_NE(TM683::SeparadoresCarpeta.find('\\'), std::string_view::npos);
  EXPECT_NE(TM683::SeparadoresCarpeta.find(':'), std::string_view::npos);
#ifdef _WIN32
  EXPECT_EQ(TM683::SeparadoresCarpeta.find('/'), std::string_view::npos);
#else
  EXPECT_EQ(CarpetaDe("/opt/zorven/zorven"), "/opt/zorven/");
#endif
}

TEST(NombresArchivo, MayusculasSoloAscii) {
  EXPECT_EQ(TM683::MayusculasAscii("ens68k.exe"), "ENS68K.EXE");
  EXPECT_EQ(TM683::MayusculasAscii("Sim68k.Exe"), "SIM68K.EXE");
  // 0xE1 (a acute) and 0xF1 (n tilde) in Windows-1252 stay as they are.
  EXPECT_EQ(TM683::MayusculasAscii("a\xE1\xF1z"), "A\xE1\xF1Z");
}

}  // namespace
