// The command-line tabulator as a user runs it: arguments, standard streams,
// exit status and the files it leaves behind.

#include <EntornoPruebas.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;


struct Salida {
  int estado = -1;
  std::string out, err;
};

// How standard input reaches the tool, and the memory it may use.
struct Condiciones {
  bool entradaPorTuberia = false;  // a pipe instead of a regular file
  rlim_t memoria = RLIM_INFINITY;  // bytes of address space
  rlim_t tamanno = RLIM_INFINITY;  // the file-size limit (ulimit -f), in bytes
  bool salidaLlena = false;        // standard output is /dev/full
};

// Runs zorven-tab with `args`, feeding `entrada` on standard input.
Salida Ejecutar(const std::vector<std::string>& args, const std::string& entrada = "",
                const Condiciones& condiciones = {}) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "in", entrada);
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    int in = ::open((t / "in").c_str(), O_RDONLY);
    if (condiciones.entradaPorTuberia) {
      // Small inputs fit in the pipe's buffer: no writer process is needed.
      int tubo[2];
      if (::pipe(tubo) != 0 || ::write(tubo[1], entrada.data(), entrada.size()) < 0) ::_exit(126);
      ::close(tubo[1]);
      in = tubo[0];
    }
    if (condiciones.memoria != RLIM_INFINITY) {
      const rlimit limite{condiciones.memoria, condiciones.memoria};
      ::setrlimit(RLIMIT_AS, &limite);
    }
    // The signal's disposition is the default one, as in a user's shell:
    // only the program itself may ignore it.
    if (condiciones.tamanno != RLIM_INFINITY) {
      const rlimit limite{condiciones.tamanno, condiciones.tamanno};
      ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    const int out = condiciones.salidaLlena ? ::open("/dev/full", O_WRONLY)
                                            : ::open((t / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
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
  // Killed by a signal: 128 plus its number, as a shell says it.
  return {WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado), pruebas::LeerArchivo(t / "out"),
          pruebas::LeerArchivo(t / "err")};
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
  EXPECT_NE(s.err.find(t / "falta.asm" + ": no se puede abrir: No existe el archivo o la carpeta\n"),
            std::string::npos)
      << s.err;
  EXPECT_NE(s.err.find(t / "carpeta" + ": no se puede abrir: Es una carpeta\n"), std::string::npos) << s.err;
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
  // Read-only by its mode, so that it is read-only to whoever runs the test,
  // not only to the unprivileged user a root run switches to.
  fs::permissions(t / "ro/a.asm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(t / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  const std::string a = t / "ro/a.asm", b = t / "rw/b.asm", secreto = t / "secreto.asm";
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    const Salida s = Ejecutar({"-i", a, secreto, b});
    // a.asm is 0444: read-only to this user, whatever its folder.
    return s.estado == 2 && s.err.find(a + ": no se puede escribir: Es de solo lectura\n") != std::string::npos &&
           s.err.find(secreto + ": no se puede abrir: Permiso denegado\n") != std::string::npos &&
           pruebas::LeerArchivo(b) == kTabulado;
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

// --check names a file exactly when -i would rewrite it; the expected
// verdicts are written out, not asked of the tool.
TEST(ZorvenTab, CheckYEnSitioCoinciden) {
  struct Caso {
    const char* nombre;
    std::string fuente;
    bool cambia;
    std::string tabulado;
  };
  const Caso casos[] = {
      {"ya tabulado", "\t\tRTS", false, "\t\tRTS"},
      {"blancos al final: el resultado es un prefijo", "\t\tRTS   ", true, "\t\tRTS"},
      {"tabulador al final", "\t\tRTS\t", true, "\t\tRTS"},
      {"salto LF", "\t\tRTS\n", true, "\t\tRTS\r\n"},
      {"salto CR LF al final", "\t\tRTS\r\n", false, "\t\tRTS\r\n"},
      {"sin tabular", "RTS", true, "\t\tRTS"},
      {"vacio", "", false, ""},
      {"comentario con blancos", "X\tRTS  ;c  ", true, "X\t\tRTS\t\t\t\t;c  "},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "a.asm";
    pruebas::EscribirArchivo(ruta, c.fuente);
    const Salida comprobado = Ejecutar({"--check", ruta});
    EXPECT_EQ(comprobado.estado, c.cambia ? 1 : 0) << c.nombre;
    EXPECT_EQ(comprobado.out, c.cambia ? ruta + "\n" : "") << c.nombre;
    EXPECT_EQ(Ejecutar({"-i", ruta}).estado, 0) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(ruta), c.tabulado) << c.nombre;
    EXPECT_EQ(Ejecutar({"--check", ruta}).estado, 0) << c.nombre;
  }
}

// A file that could not be read outweighs one that would change: 2, not 1,
// whatever the order.
TEST(ZorvenTab, EstadoDeSalida) {
  pruebas::CarpetaTemporal t;
  const std::string a = t / "a.asm", bien = t / "bien.asm", falta = t / "falta.asm";
  pruebas::EscribirArchivo(a, "RTS");
  pruebas::EscribirArchivo(bien, "\t\tRTS");
  struct Caso {
    std::vector<std::string> args;
    int estado;
  };
  const Caso casos[] = {
      {{"--check", falta, a}, 2}, {{"--check", a, falta}, 2}, {{"--check", a, bien}, 1},
      {{"--check", bien}, 0},     {{"--check", bien, falta}, 2}, {{falta, bien}, 2},
  };
  for (const auto& c : casos) {
    std::string args;
    for (const auto& x : c.args) args += fs::path(x).filename().string() + " ";
    EXPECT_EQ(Ejecutar(c.args).estado, c.estado) << args;
  }
}

// -i writes back only into regular files; standard output mode still reads
// pipes. Nothing here may hang: a FIFO without a writer is never opened.
TEST(ZorvenTab, EnSitioRechazaLoQueNoEsArchivoNormal) {
  pruebas::CarpetaTemporal t;
  const std::string tuberia = t / "tuberia", enlace = t / "enlace", bueno = t / "bueno.asm";
  ASSERT_EQ(::mkfifo(tuberia.c_str(), 0666), 0);
  fs::create_symlink(tuberia, enlace);
  pruebas::EscribirArchivo(bueno, "RTS");
  Salida s = Ejecutar({"-i", tuberia, enlace, "/dev/null", bueno});
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "zorven-tab: " + tuberia + ": no se puede reescribir: No es un archivo normal\n"
                   "zorven-tab: " + enlace + ": no se puede reescribir: No es un archivo normal\n"
                   "zorven-tab: /dev/null: no se puede reescribir: No es un archivo normal\n");
  EXPECT_TRUE(fs::is_fifo(tuberia));
  EXPECT_TRUE(fs::is_symlink(enlace));
  EXPECT_EQ(pruebas::LeerArchivo(bueno), "\t\tRTS");

  // Standard input through a pipe, named as /dev/stdin: a link to the pipe.
  s = Ejecutar({"-i", "/dev/stdin"}, "x y\n", {.entradaPorTuberia = true});
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "zorven-tab: /dev/stdin: no se puede reescribir: No es un archivo normal\n");
  EXPECT_TRUE(fs::is_symlink("/dev/stdin"));
  s = Ejecutar({"/dev/stdin"}, "x y\n", {.entradaPorTuberia = true});
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out, "\t\tx\ty\r\n");
}

// Files with other names, owners or a read-only mode keep all of it.
TEST(ZorvenTab, EnSitioConservaEnlacesYDuenoYRespetaLaSoloLectura) {
  pruebas::CarpetaTemporal t;
  const std::string a = t / "a.asm", b = t / "b.asm", ajeno = t / "ajeno.asm", ro = t / "ro.asm";
  pruebas::EscribirArchivo(a, "RTS");
  fs::create_hard_link(a, b);
  pruebas::EscribirArchivo(ajeno, "RTS");
  ::chown(ajeno.c_str(), 65534, 65534);
  pruebas::EscribirArchivo(ro, "RTS");
  ::chmod(ro.c_str(), 0444);
  const Salida s = Ejecutar({"-i", a, ajeno, ro});
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "zorven-tab: " + ro + ": no se puede escribir: Es de solo lectura\n");
  EXPECT_EQ(pruebas::LeerArchivo(b), "\t\tRTS");
  EXPECT_EQ(fs::hard_link_count(a), 2u);
  struct stat st {};
  ::stat(ajeno.c_str(), &st);
  EXPECT_EQ(pruebas::LeerArchivo(ajeno), "\t\tRTS");
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(pruebas::LeerArchivo(ro), "RTS");
}

// An endless input under a memory limit: a message and exit 2, and the
// files after it are still laid out.
TEST(ZorvenTab, SinMemoriaSeSigueConLosDemas) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "a.asm", "RTS");
  const Salida s = Ejecutar({"/dev/zero", t / "a.asm"}, "", {.memoria = 256u << 20});
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "zorven-tab: /dev/zero: no se puede tabular: Memoria insuficiente\n");
  EXPECT_EQ(s.out, "\t\tRTS");
}

// Under a file-size limit the tool is not killed half way through a save
// (SIGXFSZ): the write fails, the old text stays, and it says why. Written
// in place (another link), with the old text under the limit and over it,
// and through a copy.
TEST(ZorvenTab, ElLimiteDeTamannoNoMataAlGuardar) {
  struct Caso {
    const char* nombre;
    size_t lineas;  // of 13 bytes, which grow to 16 laid out
    bool otroEnlace;
    const char* linea;  // the error line, after "zorven-tab: FILE: "
  };
  const Caso casos[] = {
      {"en sitio, lo viejo cabe", 70000, true, "error al escribir: El archivo es demasiado grande"},
      // The backup of the old text is what cannot be written.
      {"en sitio, lo viejo no cabe", 90000, true,
       "no se puede escribir: No se puede escribir la copia de seguridad de lo que había en el disco: el archivo es "
       "demasiado grande; el archivo no se ha tocado"},
      {"por una copia", 70000, false, "error al escribir: El archivo es demasiado grande"},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    std::string fuente;
    for (size_t i = 0; i < c.lineas; ++i) fuente += "A MOVE D0,D1\n";
    const std::string ruta = t / "grande.asm";
    pruebas::EscribirArchivo(ruta, fuente);
    std::vector<std::string> quedan{"grande.asm"};
    if (c.otroEnlace) {
      fs::create_hard_link(ruta, t / "otro.asm");
      quedan = {"grande.asm", "otro.asm"};
    }
    Condiciones limite;
    limite.tamanno = 1000000;
    const Salida s = Ejecutar({"-i", ruta}, "", limite);
    EXPECT_EQ(s.estado, 2) << c.nombre;
    EXPECT_EQ(s.err, "zorven-tab: " + ruta + ": " + c.linea + "\n") << c.nombre;
    EXPECT_TRUE(pruebas::LeerArchivo(ruta) == fuente) << c.nombre;
    EXPECT_EQ(pruebas::Entradas(t.ruta()), quedan) << c.nombre;
  }
}

// What -i has just written passes --check, and a second -i touches
// nothing, over many generated files (lines of six entries or more with
// a comment among them).
TEST(ZorvenTab, EnSitioYCheckLleganAUnPuntoFijo) {
  const std::vector<std::string> piezas = {"ET", "MOVE", "D0,", " D1", " ", "\t", ";c", " ;", "RTS", "*",
                                           ".",  ",",    "x",   "(A0)+", "#1", "LOOP"};
  std::mt19937 rng(2027);
  std::uniform_int_distribution<size_t> cual(0, piezas.size() - 1);
  std::uniform_int_distribution<int> cuantas(0, 14);
  pruebas::CarpetaTemporal t;
  std::vector<std::string> archivos;
  for (int a = 0; a < 300; ++a) {
    std::string texto;
    for (int l = 0; l < 8; ++l) {
      if (l) texto += "\n";
      for (int k = cuantas(rng); k > 0; --k) texto += piezas[cual(rng)];
    }
    // Built piece by piece: GCC 12 warns wrongly (-Wrestrict) on "f" + ... + ".asm".
    std::string nombre = std::to_string(a);
    nombre.insert(0, 1, 'f');
    nombre += ".asm";
    archivos.push_back(t / nombre);
    pruebas::EscribirArchivo(archivos.back(), texto);
  }
  const auto con = [&](const std::string& opcion) {
    std::vector<std::string> args{opcion};
    args.insert(args.end(), archivos.begin(), archivos.end());
    return args;
  };
  ASSERT_EQ(Ejecutar(con("-i")).estado, 0);
  std::vector<std::string> escritos;
  for (const auto& a : archivos) {
    escritos.push_back(pruebas::LeerArchivo(a));
    fs::last_write_time(a, fs::file_time_type{});
  }
  const Salida check = Ejecutar(con("--check"));
  EXPECT_EQ(check.estado, 0);
  EXPECT_EQ(check.out, "");
  ASSERT_EQ(Ejecutar(con("-i")).estado, 0);
  for (size_t i = 0; i < archivos.size(); ++i) {
    EXPECT_EQ(pruebas::LeerArchivo(archivos[i]), escritos[i]) << archivos[i];
    EXPECT_EQ(fs::last_write_time(archivos[i]), fs::file_time_type{}) << archivos[i];
  }
  // The standard output is what -i writes.
  EXPECT_EQ(Ejecutar({archivos[0]}).out, escritos[0]);
}

// A backup that an unfinished save left is the only copy of what the file
// held: -i does not rewrite that file until the backup is dealt with.
TEST(ZorvenTab, UnaCopiaDejadaDetieneElEnSitio) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "a.asm";
  pruebas::EscribirArchivo(ruta, kFuente);
  pruebas::EscribirArchivo(ruta + ".copia-zorven", "LO QUE HABIA");
  const Salida s = Ejecutar({"-i", ruta});
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "zorven-tab: " + ruta +
                       ": no se puede escribir: Hay una copia de seguridad de un guardado que no terminó (\"" + ruta +
                       ".copia-zorven\"): ábrala en ZORVEN o bórrela antes de guardar\n");
  EXPECT_EQ(pruebas::LeerArchivo(ruta), kFuente);
  EXPECT_EQ(pruebas::LeerArchivo(ruta + ".copia-zorven"), "LO QUE HABIA");
  fs::remove(ruta + ".copia-zorven");
  EXPECT_EQ(Ejecutar({"-i", ruta}).estado, 0);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), kTabulado);
}

// A write error on standard output stops the tool at once: the files after
// it are not even looked at.
TEST(ZorvenTab, UnErrorEnLaSalidaParaEnSeguida) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "a.asm", "RTS");
  Condiciones llena;
  llena.salidaLlena = true;
  const Salida s = Ejecutar({t / "a.asm", t / "falta.asm", t / "a.asm"}, "", llena);
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "zorven-tab: salida estándar: No queda espacio en el disco\n");
}

}  // namespace
