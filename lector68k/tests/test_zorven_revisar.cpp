// The command-line checker as a user runs it: arguments, the compiler's
// line format, exit status, files that cannot be read.

#include <EntornoPruebas.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// estado stays -1 unless the program ended by itself with an exit status.
struct Salida {
  int estado = -1;
  std::string out, err;
};

// Runs zorven-revisar with `args`, feeding `entrada` on standard input.
Salida Ejecutar(const std::vector<std::string>& args, const std::string& entrada = "") {
  // The folder must live until the outputs have been read. Using files instead of pipes means the
  // child can write any amount without waiting for a reader.
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "in", entrada);
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    // From here to execv the code runs in the child: the three files take the place of its
    // standard streams, so what it prints cannot mix with the test's own output.
    const int in = ::open((t / "in").c_str(), O_RDONLY);
    const int out = ::open((t / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open((t / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    // A check that blocks ends here instead of hanging the suite.
    ::alarm(60);
    // execv wants non-const pointers but does not change the strings; args outlives the call.
    std::vector<char*> argv{const_cast<char*>(ZORVEN_REVISAR)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(ZORVEN_REVISAR, argv.data());
    ::_exit(127);
  }
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  // Reached only after waitpid, when the files are complete. A child killed by a signal, such as
  // the alarm, gives -1, and one that could not be started gives 127; no test here expects either.
  return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, pruebas::LeerArchivo(t / "out"), pruebas::LeerArchivo(t / "err")};
}

TEST(ZorvenRevisar, UnaLineaPorMarcaEnElFormatoDeLosCompiladores) {
  pruebas::CarpetaTemporal t;
  // Every kind of line break; Windows-1252 in the line, UTF-8 in the message.
  pruebas::EscribirArchivo(t / "p.asm", "BUCLE\r\n\tMOVEQ.W #1,D0\r\tA\xD1O D0\n\tCLR.W D0, D1");
  const Salida s = Ejecutar({t / "p.asm"});
  EXPECT_EQ(s.estado, 1);
  const std::string p = t / "p.asm";
  EXPECT_EQ(s.out, p + ":1:1: aviso: Al tabular, «BUCLE» pasaría a la columna de operación: escriba «BUCLE:».\n" +
                       p + ":2:7: error: «MOVEQ» no admite el tamaño «.W»: admite .L.\n" + p +
                       ":3:2: error: «AÑO» no es una instrucción del 68000, ni una directiva, ni una macro del "
                       "archivo.\n" +
                       p + ":4:10: aviso: Al tabular, «CLR.W» pasaría a la columna de etiqueta: quite el blanco "
                           "tras la coma.\n" +
                       p + ":4:12: error: «CLR» lleva un operando y aquí tiene 2.\n");
  EXPECT_EQ(s.err, "");
}

TEST(ZorvenRevisar, SoloAvisosEsExito) {
  // With no arguments the program reads standard input and calls it "-" in the marks. The first 12
  // characters reach just past "aviso", leaving the wording to the test above.
  const Salida s = Ejecutar({}, "BUCLE\n\tRTS\n");
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out.substr(0, 12), "-:1:1: aviso");
  EXPECT_EQ(Ejecutar({"-"}, "\tMOVE.L D0,D1\r\n").out, "");
  EXPECT_EQ(Ejecutar({"-"}, "").estado, 0);
}

TEST(ZorvenRevisar, UnArchivoIlegibleNoDetieneALosDemas) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "b.asm", "\tJMP.B X\n");
  // A missing file, then a folder, then a good file, so the last line of output proves that the
  // run went on.
  const Salida s = Ejecutar({t / "no_esta.asm", t.ruta(), t / "b.asm"});
  // JMP.B alone would give 1, but the unreadable files have already set 2, and an error in the
  // marks does not lower it.
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.out, (t / "b.asm") + ":1:5: error: «JMP» no admite el tamaño «.B»: no lleva tamaño.\n");
  EXPECT_NE(s.err.find("zorven-revisar: " + (t / "no_esta.asm") + ": no se puede abrir: "), std::string::npos)
      << s.err;
  // Only the prefix is checked for the folder, not the reason given.
  EXPECT_NE(s.err.find("zorven-revisar: " + t.ruta().string() + ": "), std::string::npos) << s.err;
}

TEST(ZorvenRevisar, LosIncluidosSeBuscanJuntoAlArchivo) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "macros.asm", "SUMA\tMACRO\n\tADD \\1,\\2\n\tENDM\n");
  pruebas::EscribirArchivo(t / "p.asm", "\tINCLUDE\tmacros.asm\n\tSUMA\tD0,D1\n\tOTRA\tD0\n");
  // The test does not change its working directory, so macros.asm can only be found through the
  // folder of p.asm. SUMA is then known and OTRA is the single mark.
  const Salida s = Ejecutar({t / "p.asm"});
  EXPECT_EQ(s.estado, 1);
  EXPECT_EQ(s.out, (t / "p.asm") + ":3:2: error: «OTRA» no es una instrucción del 68000, ni una directiva, ni una "
                                   "macro del archivo.\n");
  // Missing: the unknown operation may come from it, so it is not marked.
  pruebas::EscribirArchivo(t / "q.asm", "\tINCLUDE\tperdido.asm\n\tOTRA\tD0\n");
  EXPECT_EQ(Ejecutar({t / "q.asm"}).out, "");
}

TEST(ZorvenRevisar, UnIncluidoQueNoEsUnArchivoNoLoDetiene) {
  // A FIFO nobody writes to would block a plain read for ever; it counts as
  // an inclusion that cannot be read.
  pruebas::CarpetaTemporal t;
  // Without the FIFO the rest would prove nothing, hence the ASSERT.
  ASSERT_EQ(::mkfifo((t / "tuberia.asm").c_str(), 0600), 0);
  pruebas::EscribirArchivo(t / "p.asm", "\tINCLUDE\ttuberia.asm\n\tOTRA\tD0\n");
  const Salida s = Ejecutar({t / "p.asm"});
  // If the program did block, the alarm would end it and estado would be -1.
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out, "");
}

TEST(ZorvenRevisar, Opciones) {
  const Salida ayuda = Ejecutar({"--help"});
  EXPECT_EQ(ayuda.estado, 0);
  // Compares the first 22 characters, enough to tell the help text from an error message.
  EXPECT_EQ(ayuda.out.substr(0, 22), "Uso: zorven-revisar [O");
  const Salida version = Ejecutar({"--version"});
  EXPECT_EQ(version.estado, 0);
  // Stops before the version number, so a new release does not break the test.
  EXPECT_EQ(version.out.substr(0, 24), "zorven-revisar (ZORVEN) ");
  const Salida mala = Ejecutar({"--nada"});
  EXPECT_EQ(mala.estado, 2);
  EXPECT_EQ(mala.err, "zorven-revisar: opción desconocida: --nada\nPruebe «zorven-revisar --help».\n");
  // After "--", a name that starts with '-'.
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "-x.asm", "\tRTS\n");
  const auto antes = std::filesystem::current_path();
  // The name must reach the program starting with '-', which a full path would not do, so the test
  // moves into the folder and the child inherits that directory. ZORVEN_REVISAR has to resolve
  // from there as well.
  std::filesystem::current_path(t.ruta());
  const Salida s = Ejecutar({"--", "-x.asm"});
  // The working directory belongs to the whole process, so it is put back before the temporary
  // folder goes away and before other tests run.
  std::filesystem::current_path(antes);
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.err, "");
}

}  // namespace
