/*
 * Checks how Archivos reads, fingerprints and saves files, and how Motivos words system errors in
 * Spanish. The tests that touch files build them in a scratch folder, make the call, then compare
 * the step and code of the result with what is left on disk: content, inode, mode and number of
 * entries. ServicioConFallos stands between the file code and the system: Fallar makes a chosen
 * call fail, and its `antes` hook runs just before a call, which lets a test play another program
 * at an exact moment. Cases that depend on permissions run the call as an unprivileged user, since
 * root passes over mode bits, and some are skipped without root.
 */
#include "Archivos.h"

#include <EntornoPruebas.h>
#include <ServicioConFallos.h>
#include <gtest/gtest.h>

#include <Motivos.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;



TEST(Archivos, LeeTodosLosBytes) {
  pruebas::CarpetaTemporal t;
  std::string todos;
  // All 256 values, so NUL, CR, LF and bytes above 0x7F must come back as they are. The counter is
  // an int because a one-byte one would never reach 256.
  for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
  pruebas::EscribirArchivo(t / "a.asm", todos);
  std::string leido;
  ASSERT_TRUE(Archivos::LeerArchivo(t / "a.asm", leido).ok());
  EXPECT_EQ(leido, todos);
}

TEST(Archivos, LosQueNoSePuedenAbrirFallanAlAbrir) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "carpeta");
  pruebas::EscribirArchivo(t / "secreto.asm", "x");
  // Mode 0 stops an ordinary user only. Root could still open the file, so this one is left out of
  // the table and tried below as another user.
  fs::permissions(t / "secreto.asm", fs::perms::none);
  struct Caso {
    std::string ruta;
    int codigo;
  };
  // A plain read-only open() of a folder succeeds on Linux, so EISDIR at the opening step has to
  // come from a check of what was opened. The empty path gives ENOENT, as any missing name does.
  const Caso casos[] = {{t / "falta.asm", ENOENT}, {t / "carpeta", EISDIR}, {"", ENOENT}};
  for (const auto& c : casos) {
    // A marker, not an empty string: it shows that a failed read leaves the caller's text alone
    // instead of clearing it.
    std::string bytes = "sin tocar";
    const auto r = Archivos::LeerArchivo(c.ruta, bytes);
    EXPECT_EQ(r.paso, Archivos::Paso::Abrir) << c.ruta;
    EXPECT_EQ(r.codigo, c.codigo) << c.ruta;
    EXPECT_FALSE(r.Motivo().empty());
    EXPECT_EQ(bytes, "sin tocar");
  }
  const std::string secreto = t / "secreto.asm";
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    std::string bytes;
    const auto r = Archivos::LeerArchivo(secreto, bytes);
    return r.paso == Archivos::Paso::Abrir && r.codigo == EACCES;
  }));
}

TEST(Archivos, ReemplazarConservaLosPermisosYNoDejaTemporal) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "p.asm", "viejo");
  // 0640, which a new file would not get under the usual mask 022 (0644), so the bits must have
  // been copied from the old file.
  fs::permissions(t / "p.asm", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(Archivos::ReemplazarArchivo(t / "p.asm", "nuevo\r\n").ok());
  EXPECT_EQ(pruebas::LeerArchivo(t / "p.asm"), "nuevo\r\n");
  EXPECT_EQ(fs::status(t / "p.asm").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // One entry: a temporary file left behind would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 1);
}

TEST(Archivos, ReemplazarPorUnEnlaceReemplazaElArchivoAlQueApunta) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "real.asm", "viejo");
  fs::create_symlink(t / "real.asm", t / "enlace.asm");
  ASSERT_TRUE(Archivos::ReemplazarArchivo(t / "enlace.asm", "nuevo").ok());
  // A rename over the name given would have turned the link into a regular file and left real.asm
  // with the old text.
  EXPECT_TRUE(fs::is_symlink(t / "enlace.asm"));
  EXPECT_EQ(pruebas::LeerArchivo(t / "real.asm"), "nuevo");
}

TEST(Archivos, UnaCarpetaSinPermisoDeEscrituraDejaElArchivoEntero) {
  // The file has to be another user's: the tests' own would be writable.
  if (::geteuid() != 0) GTEST_SKIP() << "hace falta ser root para guardar un archivo de otro usuario";
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "ro");
  const std::string ruta = t / "ro/p.asm";
  pruebas::EscribirArchivo(ruta, "original");
  // 0505: others may list and cross the folder, so the file can be reached, but they cannot create
  // a temporary file in it.
  fs::permissions(t / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    const auto r = Archivos::ReemplazarArchivo(ruta, "nuevo");
    // The file is root's, 0644: to this user it is read-only.
    return r.paso == Archivos::Paso::SoloLectura && r.codigo == EACCES;
  }));
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "original");
}

TEST(Archivos, UnSistemaDeArchivosLlenoDejaElArchivoEntero) {
  pruebas::SistemaLleno lleno("64k");
  if (!lleno.montado()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string ruta = lleno.carpeta() / "p.asm";
  pruebas::EscribirArchivo(ruta, "original");
  // 1,048,576 bytes against a file system of 65,536: the write must run out of room whatever the
  // file system spends on its own data.
  const auto r = Archivos::ReemplazarArchivo(ruta, std::string(1 << 20, 'x'));
  EXPECT_EQ(r.paso, Archivos::Paso::Escribir);
  EXPECT_EQ(r.codigo, ENOSPC);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "original");
  // The half-written copy has to be removed after the failure, or it would go on filling the disk.
  EXPECT_EQ(std::distance(fs::directory_iterator(lleno.carpeta().ruta()), fs::directory_iterator()), 1);
}

TEST(Archivos, ReemplazarUnaCarpetaFalla) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "dir.asm");
  const auto r = Archivos::ReemplazarArchivo(t / "dir.asm", "x");
  // A folder is refused at the creating step, while a FIFO gives NoRegular (see
  // LoQueNoEsArchivoNormalSeRechaza).
  EXPECT_EQ(r.paso, Archivos::Paso::Crear);
  EXPECT_TRUE(fs::is_directory(t / "dir.asm"));
}

// ---- Reading ----------------------------------------------------------------

struct stat Estado(const std::string& ruta) {
  // Zeroed first, so a path that cannot be looked up gives inode 0 and mode 0. The lookup is
  // lstat: for a link it describes the link, not its target.
  struct stat st {};
  ::lstat(ruta.c_str(), &st);
  return st;
}

// Every kind of file that is not a regular one is refused before it is
// read, and without waiting: a FIFO with no writer would block open().
TEST(Leer, LoQueNoEsArchivoNormalSeRechazaSinBloquear) {
  pruebas::CarpetaTemporal t;
  ASSERT_EQ(::mkfifo((t / "tuberia").c_str(), 0666), 0);
  // The kind that counts is that of the target: a link to a FIFO must be refused like the FIFO
  // itself.
  fs::create_symlink(t / "tuberia", t / "enlace-tuberia");
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un dir{};
  dir.sun_family = AF_UNIX;
  const std::string enchufe = t / "enchufe";
  // The scratch path has to fit in sun_path (108 bytes on Linux, with its NUL); a longer one would
  // be cut and the socket would get another name.
  std::snprintf(dir.sun_path, sizeof dir.sun_path, "%s", enchufe.c_str());
  // Binding is what creates the socket's file; nobody needs to listen on it. open() on such a file
  // fails with ENXIO, so NoRegular cannot be just the outcome of a look at an open descriptor.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
  for (const std::string& ruta : {t / "tuberia", t / "enlace-tuberia", enchufe, std::string("/dev/zero"),
                                 std::string("/dev/null")}) {
    std::string bytes = "sin tocar";
    Archivos::Huella h;
    const auto r = Archivos::LeerArchivo(ruta, bytes, &h);
    EXPECT_EQ(r.paso, Archivos::Paso::NoRegular) << ruta;
    EXPECT_EQ(r.Motivo(), "No es un archivo normal");
    EXPECT_EQ(bytes, "sin tocar") << ruta;
    // The fingerprint of a refused read stays empty. HuellaActual differs: it reports a FIFO as
    // existing but unreadable.
    EXPECT_FALSE(h.existe);
  }
  ::close(s);
}

// A regular file is read on a blocking descriptor, as any reader reads it:
// it was opened without blocking only so that a FIFO could not hang the
// opening. If its flags cannot be had or changed, it is read all the same.
TEST(Leer, UnArchivoNormalSeLeeBloqueando) {
  // The flags of the descriptor at each read.
  class MiraOpciones : public pruebas::ServicioConFallos {
   public:
    // One entry for each read, in order, so a descriptor that changes mode half way would show.
    std::vector<int> vistas;
    ssize_t LeerBytes(int fd, void* d, size_t n) override {
      // F_GETFL also returns the access mode and flags the system adds by itself. The mask keeps
      // only those that change how reads behave, so a plain blocking descriptor gives 0.
      vistas.push_back(::fcntl(fd, F_GETFL) & (O_NONBLOCK | O_APPEND | O_DIRECT | O_ASYNC | O_NOATIME));
      // Passed on to the base class, so that the bytes are really read and its faults still apply.
      return ServicioConFallos::LeerBytes(fd, d, n);
    }
  };
  struct Caso {
    const char* nombre;
    std::optional<pruebas::Llamada> falla;
    int codigo;
    int opciones;  // of the descriptor read
  };
  // When the flags cannot be read or set, the descriptor keeps the O_NONBLOCK it was opened with,
  // and that is what the reads must see.
  const Caso casos[] = {
      {"sin fallos", std::nullopt, 0, 0},
      {"sin poder ver sus opciones", pruebas::Llamada::OpcionesDe, EBADF, O_NONBLOCK},
      {"sin poder cambiarlas", pruebas::Llamada::CambiarOpciones, EINVAL, O_NONBLOCK},
  };
  const std::string texto(100000, 'x');
  for (const auto& c : casos) {
    // Read for its text, and for its fingerprint.
    for (const bool huella : {false, true}) {
      pruebas::CarpetaTemporal t;
      const std::string ruta = t / "a.asm";
      pruebas::EscribirArchivo(ruta, texto);
      MiraOpciones s;
      // The last argument is which call fails; 0 means every one.
      if (c.falla) s.Fallar(*c.falla, c.codigo, 0);
      if (huella) {
        // Taking a fingerprint reads the content too, so this path also goes through LeerBytes.
        const Archivos::Huella h = s.HuellaActual(ruta);
        EXPECT_TRUE(h.existe && !h.ilegible) << c.nombre;
        EXPECT_EQ(h.tamanno, texto.size()) << c.nombre;
      } else {
        std::string bytes;
        EXPECT_TRUE(s.LeerArchivo(ruta, bytes, nullptr).ok()) << c.nombre;
        // Compared inside EXPECT_TRUE so that a failure does not print 100,000 characters twice.
        EXPECT_TRUE(bytes == texto) << c.nombre;
      }
      // With no reads recorded, the loop below would check nothing and pass.
      ASSERT_FALSE(s.vistas.empty()) << c.nombre;
      for (const int o : s.vistas) EXPECT_EQ(o, c.opciones) << c.nombre << (huella ? ", huella" : "");
    }
  }
}

// Standard output mode of zorven-tab reads pipes as cat does.
TEST(Leer, UnFlujoSeLeeHastaElFinal) {
  pruebas::CarpetaTemporal t;
  const std::string tuberia = t / "tuberia";
  ASSERT_EQ(::mkfifo(tuberia.c_str(), 0666), 0);
  // Opening a FIFO to write waits for a reader, so the writer needs its own thread. The temporary
  // stream closes at the end of its statement, and that close is the end of file the reader waits
  // for.
  std::thread escritor([&] {
    std::ofstream(tuberia, std::ios::binary) << "RTS\n";
  });
  std::string bytes;
  const auto r = Archivos::LeerFlujo(tuberia, bytes);
  // Joined before anything is checked: destroying a thread that can still be joined ends the whole
  // program.
  escritor.join();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(bytes, "RTS\n");
  // Piece by piece: what is not taken comes again with what follows it.
  const std::string largo = std::string(3 << 20, 'a') + "\n" + std::string(5, 'b');
  // 3,145,734 bytes: one line of 3 MiB, its newline, and five bytes with no newline after them.
  pruebas::EscribirArchivo(t / "largo", largo);
  std::string visto;
  bool final = false;
  const auto porPartes = Archivos::LeerFlujoPorPartes(t / "largo", [&](std::string_view d, bool alFinal) {
    // Overwritten at each call, so after the read it tells whether the last piece was marked as
    // the end.
    final = alFinal;
    const size_t salto = d.rfind('\n');
    // How much of the piece is used: up to its last newline, or everything at the end. While only
    // 'a' has come, 0 is taken and the reader must offer a longer piece. With the newline at
    // offset 3,145,728 it takes 3,145,729 bytes, and any 'b' already there is offered again.
    const size_t tomado = alFinal ? d.size() : salto == std::string_view::npos ? 0 : salto + 1;
    visto.append(d.substr(0, tomado));
    return std::optional<size_t>(tomado);
  });
  EXPECT_TRUE(porPartes.ok());
  EXPECT_TRUE(final);
  // Bytes not taken that were lost, or taken bytes offered twice, would break this equality.
  EXPECT_EQ(visto, largo);
  EXPECT_EQ(Archivos::LeerFlujo(t.ruta().string(), bytes).codigo, EISDIR);
}

// A file cut by another program between its opening and its reading is
// reported, never handed out in part, and never kills the reader.
TEST(Leer, ArchivoCortadoMientrasSeLee) {
  struct Caso {
    const char* nombre;
    off_t queda;
  };
  // With 0 left, the first read returns end of file at once, as for an empty file; only the size
  // seen earlier tells that it was cut.
  const Caso casos[] = {{"cortado a tres bytes", 3}, {"vaciado", 0}};
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "largo.asm";
    // Right before the first byte is read, once the file is open and checked.
    const auto cortaAntesDeLeer = [&](pruebas::ServicioConFallos& s) {
      // The hook outlives this lambda but not the loop's turn: what it refers to, `ruta` and `c`,
      // belongs to that turn, as does the service.
      s.antes = [&](pruebas::Llamada l, int n) {
        // n numbers the calls of that kind from 1, so the cut happens once, before the first read.
        if (l == pruebas::Llamada::LeerBytes && n == 1) {
          ASSERT_EQ(::truncate(ruta.c_str(), c.queda), 0);
        }
      };
    };
    pruebas::EscribirArchivo(ruta, std::string(1 << 20, 'x'));
    pruebas::ServicioConFallos archivo;
    cortaAntesDeLeer(archivo);
    std::string bytes = "sin tocar";
    const auto r = archivo.LeerArchivo(ruta, bytes, nullptr);
    EXPECT_EQ(r.paso, Archivos::Paso::Encogido) << c.nombre;
    EXPECT_EQ(r.Motivo(), "El archivo se acortó mientras se leía") << c.nombre;
    EXPECT_EQ(bytes, "sin tocar") << c.nombre;
    // Written whole again, because the cut before left it at 3 or 0 bytes. The service is a new
    // one too, so that its first read is number 1 again.
    pruebas::EscribirArchivo(ruta, std::string(1 << 20, 'x'));
    pruebas::ServicioConFallos flujo;
    cortaAntesDeLeer(flujo);
    EXPECT_EQ(flujo.LeerFlujo(ruta, bytes).paso, Archivos::Paso::Encogido) << c.nombre;
    // Piece by piece, what was there is handed out; the end says it was cut.
    pruebas::EscribirArchivo(ruta, std::string(1 << 20, 'x'));
    pruebas::ServicioConFallos partes;
    cortaAntesDeLeer(partes);
    // Everything offered is taken, so this total is what the reader handed out before it found the
    // cut: 3 or 0 bytes.
    size_t entregado = 0;
    const auto porPartes = partes.LeerFlujoPorPartes(ruta, [&](std::string_view d, bool) -> std::optional<size_t> {
      entregado += d.size();
      return d.size();
    });
    EXPECT_EQ(porPartes.paso, Archivos::Paso::Encogido) << c.nombre;
    EXPECT_EQ(entregado, static_cast<size_t>(c.queda)) << c.nombre;
  }
}

// ---- What a file looked like --------------------------------------------------

TEST(Huella, CambiosDeOtroPrograma) {
  struct Caso {
    const char* nombre;
    std::function<void(const std::string&)> cambio;
    // What HaCambiado must answer. A deleted file is not a changed one, so that case expects
    // false.
    bool cambiado;
  };
  // Sets access and modification time to a whole second. The inode's change time cannot be set
  // this way: the system moves it to now.
  const auto fecha = [](const std::string& ruta, time_t segundos) {
    const timespec t[2] = {{segundos, 0}, {segundos, 0}};
    ::utimensat(AT_FDCWD, ruta.c_str(), t, 0);
  };
  const Caso casos[] = {
      {"sin cambios", [](const std::string&) {}, false},
      {"otro contenido", [](const std::string& r) { pruebas::EscribirArchivo(r, "OTRO TEXTO MAS LARGO"); }, true},
      {"mismo tamano y misma hora",
       [&](const std::string& r) {
         // Nine bytes like the original, and the next line restores its date: size and
         // modification time match, so only a look at the content gives it away.
         pruebas::EscribirArchivo(r, "ORG $2000");
         fecha(r, 1000000000);
       },
       true},
      {"solo la hora", [&](const std::string& r) { fecha(r, 1200000000); }, true},
      {"borrado", [](const std::string& r) { fs::remove(r); }, false},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "a.asm";
    pruebas::EscribirArchivo(ruta, "ORG $1000");
    // A known date, for the check of `segundos` below and as the one the rewriting case goes back
    // to.
    fecha(ruta, 1000000000);
    std::string bytes;
    Archivos::Huella antes;
    ASSERT_TRUE(Archivos::LeerArchivo(ruta, bytes, &antes).ok());
    EXPECT_TRUE(antes.existe);
    // "ORG $1000" is nine characters.
    EXPECT_EQ(antes.tamanno, 9u);
    EXPECT_EQ(antes.segundos, 1000000000);
    c.cambio(ruta);
    EXPECT_EQ(Archivos::HaCambiado(antes, Archivos::HuellaActual(ruta)), c.cambiado) << c.nombre;
  }
}

// Another program gives the file's name to another file between the look
// by name and the opening: the fingerprint is that of the file opened and
// read, and what cannot be read as a file is not waited for.
TEST(Huella, OtroArchivoTomaElNombreAlAbrir) {
  struct Caso {
    const char* nombre;
    std::function<void(const std::string&)> poner;
    bool ilegible;
  };
  const Caso casos[] = {
      {"otro archivo",
       [](const std::string& r) {
         // Written under another name and then renamed: the new file exists while the old one
         // still holds its inode, so the two numbers must differ. Writing over the name could keep
         // the inode.
         pruebas::EscribirArchivo(r + ".nuevo", "OTRO TEXTO");
         fs::rename(r + ".nuevo", r);
       },
       false},
      {"una tuberia",
       [](const std::string& r) {
         fs::remove(r);
         ::mkfifo(r.c_str(), 0666);
       },
       true},
      {"una carpeta",
       [](const std::string& r) {
         fs::remove(r);
         fs::create_directory(r);
       },
       true},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "a.asm";
    pruebas::EscribirArchivo(ruta, "ORG $1000");
    const ino_t antes = Estado(ruta).st_ino;
    pruebas::ServicioConFallos s;
    s.antes = [&](pruebas::Llamada l, int n) {
      // The first opening: the look by name, if any, has already seen the old file.
      if (l == pruebas::Llamada::Abrir && n == 1) c.poner(ruta);
    };
    const Archivos::Huella h = s.HuellaActual(ruta);
    // True for the FIFO and the folder as well: something has the name, though it cannot be read
    // as a file.
    EXPECT_TRUE(h.existe) << c.nombre;
    EXPECT_EQ(h.ilegible, c.ilegible) << c.nombre;
    if (c.ilegible) continue;
    EXPECT_NE(h.inodo, static_cast<uint64_t>(antes)) << c.nombre;
    EXPECT_EQ(h.inodo, static_cast<uint64_t>(Estado(ruta).st_ino)) << c.nombre;
    // "OTRO TEXTO" is ten bytes; the old text had nine, so a size taken from the look by name
    // would fail here.
    EXPECT_EQ(h.tamanno, 10u) << c.nombre;
  }
}

TEST(Huella, LoGuardadoEsLaNuevaVersion) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "a.asm";
  Archivos::Huella escrita;
  // The file does not exist yet, so this save creates it; the next one replaces it.
  ASSERT_TRUE(Archivos::ReemplazarArchivo(ruta, "NOP", &escrita).ok());
  EXPECT_TRUE(escrita.existe);
  EXPECT_EQ(escrita.tamanno, 3u);
  // The fingerprint a save returns must match the file as it now is, or the program would take its
  // own save for another program's change.
  EXPECT_FALSE(Archivos::HaCambiado(escrita, Archivos::HuellaActual(ruta)));
  // The same size as "NOP", and the same variable: the fingerprint must be taken anew, as the old
  // one would no longer match.
  ASSERT_TRUE(Archivos::ReemplazarArchivo(ruta, "RTS", &escrita).ok());
  EXPECT_FALSE(Archivos::HaCambiado(escrita, Archivos::HuellaActual(ruta)));
}

// ---- Saving -------------------------------------------------------------------

// A file nobody may write is refused, whoever saves it; nothing changes.
TEST(Guardar, ArchivoDeSoloLecturaSeRechaza) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "ro.asm";
  const std::string deRoot = t / "de-root.asm";
  pruebas::EscribirArchivo(ruta, "original");
  pruebas::EscribirArchivo(deRoot, "original");
  ::chmod(ruta.c_str(), 0444);
  ::chmod(deRoot.c_str(), 0644);
  const ino_t inodo = Estado(ruta).st_ino;
  // Run as whoever runs the tests. For root the system would allow the write, so the refusal must
  // come from the mode bits themselves.
  const auto r = Archivos::ReemplazarArchivo(ruta, "nuevo");
  EXPECT_EQ(r.paso, Archivos::Paso::SoloLectura);
  EXPECT_EQ(r.Motivo(), "Es de solo lectura");
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios(
      [&] { return Archivos::ReemplazarArchivo(ruta, "nuevo").paso == Archivos::Paso::SoloLectura; }));
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "original");
  // Same inode and, below, same mode: the file was neither swapped for a copy nor made writable
  // for a moment and left so.
  EXPECT_EQ(Estado(ruta).st_ino, inodo);
  EXPECT_EQ(Estado(ruta).st_mode & 07777, 0444u);
  // 0644 is read-only only to another user: root's file saved by "nobody".
  if (::geteuid() != 0) GTEST_SKIP() << "hace falta ser root para guardar un archivo de otro usuario";
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios(
      [&] { return Archivos::ReemplazarArchivo(deRoot, "nuevo").paso == Archivos::Paso::SoloLectura; }));
  EXPECT_EQ(pruebas::LeerArchivo(deRoot), "original");
}

// Files that a rename would change beyond their content are written in
// place: the same inode, owner, group, links, mode and attributes.
TEST(Guardar, EnSitioConservaLoQueNoEsElContenido) {
  // `preparar` returns false when the case could not be set up (then the
  // test fails: it would test something else). The cases that give the file
  // to another user need root, and are skipped, and named, without it.
  struct Caso {
    const char* nombre;
    std::function<bool(pruebas::CarpetaTemporal&, const std::string&)> preparar;
    // The save itself runs as the unprivileged user; the preparation never does.
    bool sinPrivilegios;
    bool necesitaRoot;
  };
  const Caso casos[] = {
      {"carpeta sin permiso de escritura",
       [](pruebas::CarpetaTemporal& t, const std::string& r) {
         // The file may be written by anyone, but its folder takes no new entries, so a copy
         // cannot be made there and renamed.
         return ::chmod(r.c_str(), 0666) == 0 && ::chmod((t / "d").c_str(), 0555) == 0;
       },
       true, false},
      {"otro enlace duro",
       [](pruebas::CarpetaTemporal& t, const std::string& r) {
         std::error_code e;
         // A rename would give the new text to p.asm alone and leave otro.asm on the old inode
         // with the old text.
         fs::create_hard_link(r, t / "d/otro.asm", e);
         return !e;
       },
       false, false},
      {"de otro usuario, escribible por el grupo",
       [](pruebas::CarpetaTemporal&, const std::string& r) {
         // Owned by root and writable through group 65534: a copy made by the unprivileged user
         // would belong to that user instead.
         return ::chown(r.c_str(), 0, 65534) == 0 && ::chmod(r.c_str(), 0664) == 0;
       },
       true, true},
      {"de otro usuario, guardado por root",
       [](pruebas::CarpetaTemporal&, const std::string& r) { return ::chown(r.c_str(), 65534, 65534) == 0; }, false,
       true},
      {"con atributos extendidos",
       [](pruebas::CarpetaTemporal&, const std::string& r) {
         // A new file would start without this attribute. The 5 is the length of the value,
         // without its NUL.
         return ::setxattr(r.c_str(), "user.zorven", "curso", 5, 0) == 0;
       },
       false, false},
  };
  std::string omitidos;
  for (const auto& c : casos) {
    if (c.necesitaRoot && ::geteuid() != 0) {
      omitidos += omitidos.empty() ? c.nombre : std::string("; ") + c.nombre;
      continue;
    }
    pruebas::CarpetaTemporal t;
    // Opened to everyone on the next line, so that the unprivileged saves are limited only by what
    // each case sets.
    fs::create_directory(t / "d");
    ::chmod((t / "d").c_str(), 0777);
    const std::string ruta = t / "d/p.asm";
    pruebas::EscribirArchivo(ruta, "VIEJO TEXTO");
    if (!c.preparar(t, ruta)) {
      ADD_FAILURE() << c.nombre << ": no se pudo preparar el caso: " << std::strerror(errno);
      continue;
    }
    const struct stat antes = Estado(ruta);
    char atributo[16] = {};
    // -1 when the file has no such attribute. The same -1 and an empty buffer are then expected
    // after the save, so one check serves all cases.
    const ssize_t largoAtributo = ::getxattr(ruta.c_str(), "user.zorven", atributo, sizeof atributo);
    const auto guardar = [&] { return Archivos::ReemplazarArchivo(ruta, "NUEVO").ok(); };
    EXPECT_TRUE(c.sinPrivilegios ? pruebas::ComoUsuarioSinPrivilegios(guardar) : guardar()) << c.nombre;
    const struct stat despues = Estado(ruta);
    EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO") << c.nombre;
    EXPECT_EQ(despues.st_ino, antes.st_ino) << c.nombre;
    EXPECT_EQ(despues.st_uid, antes.st_uid) << c.nombre;
    EXPECT_EQ(despues.st_gid, antes.st_gid) << c.nombre;
    EXPECT_EQ(despues.st_nlink, antes.st_nlink) << c.nombre;
    EXPECT_EQ(despues.st_mode, antes.st_mode) << c.nombre;
    char atributoDespues[16] = {};
    EXPECT_EQ(::getxattr(ruta.c_str(), "user.zorven", atributoDespues, sizeof atributoDespues), largoAtributo)
        << c.nombre;
    EXPECT_STREQ(atributoDespues, atributo) << c.nombre;
    // Two links at the start mean that otro.asm is in the folder as well; beyond that, no
    // temporary file or backup may remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(t / "d"), fs::directory_iterator()),
              antes.st_nlink == 2 ? 2 : 1)
        << c.nombre;
  }
  // Skipped only here, after the loop, so that the cases that need no root have been run.
  if (!omitidos.empty()) GTEST_SKIP() << "hace falta ser root para dar el archivo a otro usuario: " << omitidos;
}

// A file the saver owns alone is replaced whole, with its permission bits.
TEST(Guardar, PropioSeReemplazaPorUnaCopia) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "p.asm";
  pruebas::EscribirArchivo(ruta, "VIEJO");
  ::chmod(ruta.c_str(), 0640);
  const ino_t inodo = Estado(ruta).st_ino;
  ASSERT_TRUE(Archivos::ReemplazarArchivo(ruta, "NUEVO").ok());
  // A new inode: the copy took the name. The old file existed until the rename, so the numbers
  // cannot coincide.
  EXPECT_NE(Estado(ruta).st_ino, inodo);
  EXPECT_EQ(Estado(ruta).st_mode & 07777, 0640u);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO");
}

TEST(Guardar, ArchivoNuevoTomaLaMascara) {
  struct Caso {
    mode_t mascara, modo;
  };
  // A new file gets 0666 without the bits of the mask: 022 leaves 0644, 077 leaves 0600 and 002
  // leaves 0664.
  const Caso casos[] = {{022, 0644}, {077, 0600}, {002, 0664}};
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    // The mask belongs to the whole process, so it is put back before the ASSERT, which could
    // leave the function.
    const mode_t anterior = ::umask(c.mascara);
    const auto r = Archivos::ReemplazarArchivo(t / "nuevo.asm", "NOP");
    ::umask(anterior);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(Estado(t / "nuevo.asm").st_mode & 07777, c.modo) << std::oct << c.mascara;
    EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 1);
  }
}

// The longest names the file system takes can be saved, old and new.
TEST(Guardar, NombresDeHasta255Bytes) {
  // 255 bytes is the usual limit for a name on Linux. A temporary name made by adding to the
  // file's own would pass it, so these lengths catch that.
  for (const size_t largo : {248u, 251u, 255u}) {
    pruebas::CarpetaTemporal t;
    // The four characters of ".asm" count: 251 letters and the extension make 255.
    const std::string viejo = t / (std::string(largo - 4, 'v') + ".asm");
    const std::string nuevo = t / (std::string(largo - 4, 'n') + ".asm");
    pruebas::EscribirArchivo(viejo, "VIEJO");
    EXPECT_TRUE(Archivos::ReemplazarArchivo(viejo, "NUEVO").ok()) << largo;
    EXPECT_TRUE(Archivos::ReemplazarArchivo(nuevo, "NUEVO").ok()) << largo;
    EXPECT_EQ(pruebas::LeerArchivo(viejo), "NUEVO");
    EXPECT_EQ(pruebas::LeerArchivo(nuevo), "NUEVO");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 2);
  }
}

TEST(Guardar, LoQueNoEsArchivoNormalSeRechaza) {
  pruebas::CarpetaTemporal t;
  ASSERT_EQ(::mkfifo((t / "tuberia").c_str(), 0666), 0);
  fs::create_symlink(t / "tuberia", t / "enlace");
  for (const std::string& ruta : {t / "tuberia", t / "enlace"}) {
    const auto r = Archivos::ReemplazarArchivo(ruta, "x");
    EXPECT_EQ(r.paso, Archivos::Paso::NoRegular) << ruta;
  }
  // Neither has been replaced: a rename would have put a regular file in the place of the FIFO or
  // the link.
  EXPECT_TRUE(fs::is_fifo(t / "tuberia"));
  EXPECT_TRUE(fs::is_symlink(t / "enlace"));
}

TEST(Guardar, EnlaceRotoCreaElArchivoQueNombra) {
  pruebas::CarpetaTemporal t;
  // A relative target is resolved from the link's folder, not from the working directory, so the
  // new file must appear beside the link.
  fs::create_symlink("destino.asm", t / "enlace.asm");
  ASSERT_TRUE(Archivos::ReemplazarArchivo(t / "enlace.asm", "NOP").ok());
  EXPECT_TRUE(fs::is_symlink(t / "enlace.asm"));
  EXPECT_EQ(pruebas::LeerArchivo(t / "destino.asm"), "NOP");
}

// Writing in place on a full disk: the room is asked for first, so the old
// bytes are never touched.
TEST(Guardar, DiscoLlenoEnSitioDejaElArchivoEntero) {
  pruebas::SistemaLleno lleno("64k");
  if (!lleno.montado()) GTEST_SKIP() << "montar un tmpfs pequeño necesita ser root";
  const std::string ruta = lleno.carpeta() / "p.asm";
  pruebas::EscribirArchivo(ruta, "original");
  // A second link makes the save write in place; with one link it would go through a copy and this
  // path would not be tried.
  fs::create_hard_link(ruta, lleno.carpeta() / "otro.asm");
  // A date long past: any write to the file would move it to now, even one that put the same bytes
  // back.
  const timespec fecha[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, ruta.c_str(), fecha, 0), 0);
  const ino_t inodo = Estado(ruta).st_ino;
  const auto r = Archivos::ReemplazarArchivo(ruta, std::string(1 << 20, 'x'));
  EXPECT_EQ(r.paso, Archivos::Paso::Escribir);
  EXPECT_EQ(r.codigo, ENOSPC);
  EXPECT_FALSE(r.incompleto);
  EXPECT_EQ(r.Motivo(), "No queda espacio en el disco");
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "original");
  EXPECT_EQ(Estado(ruta).st_ino, inodo);
  // Not a byte was written over the old ones, not even to be put back.
  EXPECT_EQ(Estado(ruta).st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(Estado(ruta).st_mtim.tv_nsec, 0);
}

// A write that fails half way (here at the file size limit, after part of
// the new bytes went over the old ones) puts the old bytes back.
TEST(Guardar, FalloAMitadDevuelveLosBytesViejos) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "p.asm";
  const std::string viejo(3000, 'v');
  pruebas::EscribirArchivo(ruta, viejo);
  fs::create_hard_link(ruta, t / "otro.asm");
  // A child process, because the size limit set below applies to a whole process, and lowering its
  // hard value cannot be undone without privileges.
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    // As every program does at its start.
    Archivos::IgnorarLimiteDeTamanno();
    // The 3,000 old bytes fit under 8,192, so they can be written again after the failure, but the
    // 100,000 new ones cannot. Going over the limit also raises SIGXFSZ, which kills by default;
    // it is ignored first so that the write returns EFBIG.
    const rlimit limite{8192, 8192};
    ::setrlimit(RLIMIT_FSIZE, &limite);
    // The child reports only through its exit code, and leaves with _exit so as not to run the
    // test program's own cleanup.
    const auto r = Archivos::ReemplazarArchivo(ruta, std::string(100000, 'n'));
    ::_exit(r.paso == Archivos::Paso::Escribir && r.codigo == EFBIG && !r.incompleto ? 0 : 1);
  }
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), viejo);
  // Both names share one inode, so the second must show the old bytes as well.
  EXPECT_EQ(pruebas::LeerArchivo(t / "otro.asm"), viejo);
}

// ---- Reasons ----------------------------------------------------------------------

TEST(Motivos, EnEspanolConPuntoFinal) {
  struct Caso {
    int codigo;
    const char* texto;
  };
  // The texts have no final full stop, so that they can go inside a longer sentence; ConPunto adds
  // it. Code 0, no error, gives an empty text.
  const Caso casos[] = {
      {ENOSPC, "No queda espacio en el disco"},
      {EDQUOT, "Se ha superado la cuota de disco"},
      {EACCES, "Permiso denegado"},
      {EPERM, "Operación no permitida"},
      {EROFS, "El sistema de archivos es de solo lectura"},
      {ENOENT, "No existe el archivo o la carpeta"},
      {ENAMETOOLONG, "El nombre es demasiado largo"},
      {EISDIR, "Es una carpeta"},
      {EIO, "Error de entrada/salida en el dispositivo"},
      {ETXTBSY, "El archivo lo está usando un programa en ejecución"},
      {EBUSY, "El dispositivo o el recurso está ocupado"},
      {ELOOP, "Demasiados niveles de enlaces simbólicos"},
      {EMFILE, "Demasiados archivos abiertos"},
      {ENFILE, "Demasiados archivos abiertos en el sistema"},
      {ENOTDIR, "Una parte de la ruta no es una carpeta"},
      {EFBIG, "El archivo es demasiado grande"},
      {ENOMEM, "Memoria insuficiente"},
      {EAGAIN, "Otro programa tiene el archivo bloqueado; inténtelo de nuevo más tarde"},
      {ESTALE, "El archivo ya no es válido en el servidor de red; vuelva a abrirlo"},
      {EXDEV, "El archivo y su destino están en discos distintos"},
      {EINTR, "La operación se interrumpió"},
      {ENOLCK, "No quedan bloqueos de archivos disponibles en el sistema"},
      {EOVERFLOW, "El archivo es demasiado grande para este programa"},
      {0, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Motivos::DelSistema(c.codigo), c.texto) << c.codigo;
  // The stop is added only when missing: a text that has one is not given a second, and an empty
  // text becomes just the stop.
  EXPECT_EQ(Motivos::ConPunto("Permiso denegado"), "Permiso denegado.");
  EXPECT_EQ(Motivos::ConPunto("Ya tiene."), "Ya tiene.");
  EXPECT_EQ(Motivos::ConPunto(""), ".");
}

}  // namespace
