// The command-line tabulator as a user runs it: arguments, standard streams,
// exit status and the files it leaves behind.

#include <EntornoPruebas.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;


struct Salida {
  int estado = -1;
  std::string out, err;
};

// Runs zorven-tab with `args`, feeding `entrada` on standard input.
Salida Ejecutar(const std::vector<std::string>& args, const std::string& entrada = "") {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "in", entrada);
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    const int in = ::open((t / "in").c_str(), O_RDONLY);
    const int out = ::open((t / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open((t / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(ZORVEN_TAB)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ZORVEN_TAB, argv.data());
    ::_exit(127);
  }
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, pruebas::LeerArchivo(t / "out"), pruebas::LeerArchivo(t / "err")};
}

constexpr const char* kFuente = "LOOP MOVE D0,D1\nRTS ;back\r* caja\r\nEND START";
constexpr const char* kTabulado = "LOOP\t\tMOVE\tD0,D1\r\n\t\tRTS\t\t\t\t;back\r\n* caja\r\n\t\tEND\tSTART";

TEST(ZorvenTab, DeLaEntradaEstandarALaSalidaEstandarConCrLf) {
  const Salida s = Ejecutar({}, kFuente);
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out, kTabulado);
  EXPECT_EQ(s.err, "");
  EXPECT_EQ(Ejecutar({"-"}, "RTS\n").out, "\t\tRTS\r\n");  // no break added, none lost
  EXPECT_EQ(Ejecutar({}, "").out, "");
}

TEST(ZorvenTab, TodoValorDeBytePasaIgualSalvoLosSaltos) {
  std::string todos;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n' && b != ' ' && b != '\t' && b != ';') todos.push_back(static_cast<char>(b));
  // One field: the lone-word layout, bytes untouched.
  EXPECT_EQ(Ejecutar({}, todos).out, "\t\t" + todos);
}

TEST(ZorvenTab, EnSuSitioSoloReescribeLoQueCambia) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "a.asm", kFuente);
  pruebas::EscribirArchivo(t / "b.asm", "\t\tRTS");
  fs::last_write_time(t / "b.asm", fs::file_time_type{});
  const Salida s = Ejecutar({"-i", t / "a.asm", t / "b.asm"});
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(pruebas::LeerArchivo(t / "a.asm"), kTabulado);
  EXPECT_EQ(fs::last_write_time(t / "b.asm"), fs::file_time_type{});  // already laid out: not touched
  EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 2);
}

TEST(ZorvenTab, CheckNombraLosArchivosQueCambiarian) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "a.asm", kFuente);
  pruebas::EscribirArchivo(t / "b.asm", kTabulado);
  pruebas::EscribirArchivo(t / "c.asm", "\t\tRTS\n");  // only the line break would change
  Salida s = Ejecutar({"--check", t / "a.asm", t / "b.asm", t / "c.asm"});
  EXPECT_EQ(s.estado, 1);
  EXPECT_EQ(s.out, (t / "a.asm") + "\n" + (t / "c.asm") + "\n");
  EXPECT_EQ(pruebas::LeerArchivo(t / "a.asm"), kFuente);
  s = Ejecutar({"--check", t / "b.asm"});
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out, "");
}

TEST(ZorvenTab, LosArchivosMalosSeAvisanYLosDemasSeProcesan) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "carpeta");
  pruebas::EscribirArchivo(t / "bueno.asm", "RTS");
  const Salida s = Ejecutar({t / "falta.asm", t / "carpeta", t / "bueno.asm"});
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.out, "\t\tRTS");
  EXPECT_NE(s.err.find(t / "falta.asm"), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("No such file or directory"), std::string::npos) << s.err;
  EXPECT_NE(s.err.find(t / "carpeta"), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("Is a directory"), std::string::npos) << s.err;
}

TEST(ZorvenTab, UnArchivoQueNoSePuedeReemplazarQuedaEntero) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "ro");
  fs::create_directory(t / "rw");
  pruebas::EscribirArchivo(t / "ro/a.asm", kFuente);
  pruebas::EscribirArchivo(t / "rw/b.asm", kFuente);
  pruebas::EscribirArchivo(t / "secreto.asm", kFuente);
  fs::permissions(t / "rw/b.asm", fs::perms::all);
  fs::permissions(t / "rw", fs::perms::all);
  fs::permissions(t / "secreto.asm", fs::perms::none);
  fs::permissions(t / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  const std::string a = t / "ro/a.asm", b = t / "rw/b.asm", secreto = t / "secreto.asm";
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    const Salida s = Ejecutar({"-i", a, secreto, b});
    return s.estado == 2 && s.err.find(a) != std::string::npos &&
           s.err.find("Permission denied") != std::string::npos &&
           s.err.find(secreto) != std::string::npos && pruebas::LeerArchivo(b) == kTabulado;
  }));
  EXPECT_EQ(pruebas::LeerArchivo(a), kFuente);
}

TEST(ZorvenTab, OpcionesYMalUso) {
  struct Caso {
    std::vector<std::string> args;
    int estado;
    std::string enSalida, enError;
  };
  const Caso casos[] = {
      {{"--help"}, 0, "Uso: zorven-tab", ""},
      {{"--version"}, 0, "zorven-tab (ZORVEN) 0.4.1", ""},
      {{"--nada"}, 2, "", "opción desconocida"},
      {{"-i"}, 2, "", "-i necesita nombres de archivo"},
      {{"-i", "--check", "x"}, 2, "", "no se pueden usar juntos"},
  };
  for (const auto& c : casos) {
    const Salida s = Ejecutar(c.args);
    EXPECT_EQ(s.estado, c.estado) << c.args[0];
    EXPECT_NE(s.out.find(c.enSalida), std::string::npos) << s.out;
    EXPECT_NE(s.err.find(c.enError), std::string::npos) << s.err;
  }
  // After "--" a name that looks like an option is a file.
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "-i", "RTS");
  ::chdir(t.ruta().c_str());
  EXPECT_EQ(Ejecutar({"--", "-i"}).out, "\t\tRTS");
}

}  // namespace
