// Saving when things go wrong on purpose: the process killed in the middle
// of a write, a system call of the save failing at each step, another
// program racing the save, links planted by another user, files whose
// flags or ACLs a copy would not carry. Whatever happens, the file on disk
// is the old one, the new one, or the old one with a backup beside it.

#include <Archivos.h>
#include <EntornoPruebas.h>
#include <Fallos.h>
#include <Motivos.h>
#include <ServicioConFallos.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using pruebas::Entradas;
using pruebas::Llamada;

struct stat Estado(const std::string& ruta) {
  struct stat st {};
  ::lstat(ruta.c_str(), &st);
  return st;
}

// A text of many lines, long enough that a write of it is not one byte.
std::string Texto(char c, size_t lineas) {
  std::string t;
  for (size_t i = 0; i < lineas; ++i) t += std::string(40, c) + "\r\n";
  return t;
}

// Runs `guardar` in a child process that the file service kills (SIGKILL)
// once `bytes` bytes have been written; true when it died that way.
bool MuereAlGuardar(size_t bytes, const std::function<void(pruebas::ServicioConFallos&)>& guardar) {
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    pruebas::ServicioConFallos s;
    s.morirTras = bytes;
    guardar(s);
    ::_exit(0);
  }
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  return WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
}

// ---- Killed while writing in place -----------------------------------------------

// Stopped at every stage of the save: before the backup is whole, once it
// is, and half way through the new text. The file is whole, or it has a
// whole backup that is found, refused as something to overwrite, and
// taken back.
TEST(Copia, MatadoMientrasEscribeEnSitio) {
  const std::string viejo = Texto('v', 100);  // 4,200 bytes
  const std::string nuevo = Texto('n', 150);
  struct Caso {
    const char* nombre;
    size_t muereTras;      // written bytes, the backup's first
    bool quedaCopia;       // a whole backup is left
    size_t nuevosEnDisco;  // bytes of the new text over the old ones
  };
  const Caso casos[] = {
      {"a mitad de la copia", viejo.size() / 2, false, 0},
      {"en el primer byte nuevo", viejo.size() + 1, true, 1},
      {"a mitad del texto nuevo", viejo.size() + 1000, true, 1000},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "p.asm";
    pruebas::EscribirArchivo(ruta, viejo);
    // A second link: the file is written in place.
    fs::create_hard_link(ruta, t / "otro.asm");
    ASSERT_TRUE(MuereAlGuardar(c.muereTras, [&](pruebas::ServicioConFallos& s) {
      s.ReemplazarArchivo(ruta, nuevo, nullptr, {});
    })) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(ruta), nuevo.substr(0, c.nuevosEnDisco) + viejo.substr(c.nuevosEnDisco))
        << c.nombre;
    const std::string copia = Archivos::Real().CopiaDe(ruta);
    if (!c.quedaCopia) {
      // What the kill left is a temporary name, never a backup to offer.
      EXPECT_EQ(copia, "") << c.nombre;
      continue;
    }
    ASSERT_EQ(copia, Archivos::CopiaAlLado(ruta)) << c.nombre;
    EXPECT_EQ(copia, ruta + ".copia-zorven");
    EXPECT_EQ(pruebas::LeerArchivo(copia), viejo) << c.nombre;
    EXPECT_EQ(Estado(copia).st_mode & 07777, 0600u) << c.nombre;
    // Nobody has looked at it: a save is refused and touches nothing.
    const std::string enDisco = pruebas::LeerArchivo(ruta);
    const auto rechazo = Archivos::ReemplazarArchivo(ruta, "OTRO");
    EXPECT_EQ(rechazo.paso, Archivos::Paso::Copia) << c.nombre;
    EXPECT_EQ(rechazo.codigo, EEXIST) << c.nombre;
    EXPECT_EQ(rechazo.copia, copia) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(ruta), enDisco) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(copia), viejo) << c.nombre;
    // Its text saved, kept as the backup of that save: afterwards it goes.
    Archivos::Opciones conservar;
    conservar.copiaDejada = Archivos::CopiaDejada::Conservar;
    ASSERT_TRUE(Archivos::ReemplazarArchivo(ruta, pruebas::LeerArchivo(copia), nullptr, conservar).ok()) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(ruta), viejo) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(t / "otro.asm"), viejo) << c.nombre;
    EXPECT_EQ(Archivos::Real().CopiaDe(ruta), "") << c.nombre;
  }
}

// A save killed again while the backup of the last one is the text the
// user chose: that backup is kept as it is. One the user declined is
// replaced by a backup of what the disk holds now.
TEST(Copia, OtraMuerteConservaLaCopiaElegida) {
  struct Caso {
    Archivos::CopiaDejada trato;
    const char* copiaDespues;
  };
  const Caso casos[] = {{Archivos::CopiaDejada::Conservar, "LA COPIA ELEGIDA"},
                        {Archivos::CopiaDejada::Sustituir, "LO QUE HAY EN EL DISCO"}};
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "p.asm";
    pruebas::EscribirArchivo(ruta, "LO QUE HAY EN EL DISCO");
    fs::create_hard_link(ruta, t / "otro.asm");
    const std::string copia = Archivos::CopiaAlLado(ruta);
    pruebas::EscribirArchivo(copia, "LA COPIA ELEGIDA");
    Archivos::Opciones opciones;
    opciones.copiaDejada = c.trato;
    const size_t nuevaCopia = c.trato == Archivos::CopiaDejada::Sustituir ? 22 : 0;
    ASSERT_TRUE(MuereAlGuardar(nuevaCopia + 3, [&](pruebas::ServicioConFallos& s) {
      s.ReemplazarArchivo(ruta, "EL TEXTO NUEVO", nullptr, opciones);
    }));
    EXPECT_EQ(pruebas::LeerArchivo(ruta), "EL QUE HAY EN EL DISCO");
    EXPECT_EQ(pruebas::LeerArchivo(copia), c.copiaDespues);
  }
}

// A backup the user declined is replaced by the next save's own, and goes
// when that save ends; on the rename path it simply goes.
TEST(Copia, UnaCopiaRechazadaSeSustituye) {
  for (const bool enSitio : {true, false}) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "p.asm";
    pruebas::EscribirArchivo(ruta, "EN DISCO");
    pruebas::EscribirArchivo(Archivos::CopiaAlLado(ruta), "COPIA VIEJA");
    ::chmod(Archivos::CopiaAlLado(ruta).c_str(), 0600);
    if (enSitio) fs::create_hard_link(ruta, t / "otro.asm");
    Archivos::Opciones sustituir;
    sustituir.copiaDejada = Archivos::CopiaDejada::Sustituir;
    ASSERT_TRUE(Archivos::ReemplazarArchivo(ruta, "NUEVO", nullptr, sustituir).ok()) << enSitio;
    EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO") << enSitio;
    const std::vector<std::string> quedan =
        enSitio ? std::vector<std::string>{"otro.asm", "p.asm"} : std::vector<std::string>{"p.asm"};
    EXPECT_EQ(Entradas(t.ruta()), quedan);
  }
}

// A file of another user at a backup's name is not offered as the user's
// backup: anyone may write a shared folder.
TEST(Copia, LaDeOtroUsuarioNoSeOfrece) {
  if (::geteuid() != 0) GTEST_SKIP() << "hace falta ser root para dar el archivo a otro usuario";
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "p.asm";
  pruebas::EscribirArchivo(ruta, "MIO");
  pruebas::EscribirArchivo(Archivos::CopiaAlLado(ruta), "PUESTO POR OTRO");
  ASSERT_EQ(::chown(Archivos::CopiaAlLado(ruta).c_str(), 54321, 54321), 0);
  EXPECT_EQ(Archivos::Real().CopiaDe(ruta), "");
  ASSERT_EQ(::chown(Archivos::CopiaAlLado(ruta).c_str(), 0, 0), 0);
  EXPECT_EQ(Archivos::Real().CopiaDe(ruta), Archivos::CopiaAlLado(ruta));
}

// In a folder the user may not write, the backup goes to the user's cache
// folder, where only they may look, and is found there. The folder is the
// user's own, or root's when root runs the tests: either way 0555 keeps
// the saver out of it.
TEST(Copia, SinCarpetaEscribibleVaALaCache) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "ro");
  const std::string ruta = t / "ro/p.asm";
  const std::string viejo = Texto('v', 50);
  pruebas::EscribirArchivo(ruta, viejo);
  ::chmod(ruta.c_str(), 0666);
  ::chmod((t / "ro").c_str(), 0555);
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    const bool muerto = MuereAlGuardar(viejo.size() + 100, [&](pruebas::ServicioConFallos& s) {
      s.ReemplazarArchivo(ruta, Texto('n', 50), nullptr, {});
    });
    const std::string copia = Archivos::Real().CopiaDe(ruta);
    const std::string cache = std::string(std::getenv("XDG_CACHE_HOME")) + "/zorven/copias/";
    const bool enLaCache = copia.starts_with(cache) && copia.ends_with("-p.asm.copia-zorven");
    const bool bien = muerto && enLaCache && pruebas::LeerArchivo(copia) == viejo &&
                      (Estado(cache).st_mode & 0777) == 0700 && (Estado(copia).st_mode & 0777) == 0600;
    // Without a cache folder it may write, the save stops untouched.
    ::setenv("XDG_CACHE_HOME", (t / "ro").c_str(), 1);
    const std::string antes = pruebas::LeerArchivo(ruta);
    const auto r = Archivos::ReemplazarArchivo(ruta, "NUEVO");
    return bien && r.paso == Archivos::Paso::Copia && r.codigo == EACCES && pruebas::LeerArchivo(ruta) == antes;
  }));
}

// A backup that cannot be made whole and flushed stops the save before the
// first byte of the file changes, and the words say so. So do the folders
// of the cache that cannot be made, when the file's folder may not be
// written and the backup must go there.
TEST(Copia, SinCopiaNoSeTocaElArchivo) {
  struct Caso {
    const char* nombre;
    Llamada llamada;
    int vez;
    int codigo;
    bool enLaCache;
    const char* motivo;
  };
  const Caso casos[] = {
      {"no se puede crear", Llamada::AbrirTemporal, 1, ENOSPC, false, "no queda espacio en el disco"},
      {"no se puede escribir", Llamada::EscribirBytes, 1, EDQUOT, false, "se ha superado la cuota de disco"},
      {"no se puede volcar", Llamada::Sincronizar, 1, EIO, false, "error de entrada/salida en el dispositivo"},
      {"no se puede poner su nombre", Llamada::Renombrar, 1, EACCES, false, "permiso denegado"},
      {"no se puede volcar su carpeta", Llamada::Sincronizar, 2, EIO, false,
       "error de entrada/salida en el dispositivo"},
      // The folders made in turn: the cache, its zorven, zorven's copias.
      {"no se puede hacer la cache", Llamada::CrearCarpeta, 1, EACCES, true, "permiso denegado"},
      {"ni la de zorven", Llamada::CrearCarpeta, 2, EROFS, true, "el sistema de archivos es de solo lectura"},
      {"ni la de las copias", Llamada::CrearCarpeta, 3, ENOSPC, true, "no queda espacio en el disco"},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const pruebas::CacheTemporal cache;
    const std::string ruta = t / "p.asm";
    pruebas::EscribirArchivo(ruta, "VIEJO");
    fs::create_hard_link(ruta, t / "otro.asm");
    const timespec fecha[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, ruta.c_str(), fecha, 0);
    pruebas::ServicioConFallos s;
    if (c.enLaCache) s.sinEscritura = {t.ruta().string()};
    s.Fallar(c.llamada, c.codigo, c.vez);
    const auto r = s.ReemplazarArchivo(ruta, "NUEVO", nullptr, {});
    EXPECT_EQ(r.paso, Archivos::Paso::Copia) << c.nombre;
    EXPECT_EQ(r.codigo, c.codigo) << c.nombre;
    EXPECT_EQ(Fallos::Frase(r, ruta), "No se puede guardar el archivo \"" + ruta +
                                          "\". No se puede escribir la copia de seguridad de lo que había en el "
                                          "disco: " + c.motivo + "; el archivo no se ha tocado.")
        << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(ruta), "VIEJO") << c.nombre;
    EXPECT_EQ(Estado(ruta).st_mtim.tv_sec, 1000000000) << c.nombre;
    EXPECT_EQ(s.Cuantas(Llamada::Truncar), 0) << c.nombre;
    EXPECT_EQ(Entradas(t.ruta()), (std::vector<std::string>{"otro.asm", "p.asm"})) << c.nombre;
    if (c.enLaCache) {
      EXPECT_EQ(s.Cuantas(Llamada::EscribirBytes), 0) << c.nombre;
      EXPECT_FALSE(fs::exists(cache.copias())) << c.nombre;
    }
  }
}

// Backups that cannot go beside their file go to the cache, in folders of
// the user's own, when the file's folder may not be written: whether the
// file is the user's alone (it cannot be replaced by a copy) or has other
// links. The save's choices rest on one answer about the folder, even if
// the folder can be written again by the time the backup is made. Folders
// of the cache that are there already are no failure.
TEST(Copia, SinCarpetaEscribibleLaCopiaVaALaCache) {
  struct Caso {
    const char* nombre;
    bool dosEnlaces;  // a second link: written in place in any case
    bool vuelve;      // the folder can be written again once the file is opened to be written
    bool yaEstan;     // the cache's folders are there before the save
  };
  const Caso casos[] = {
      {"suyo solo", false, false, false},
      {"con dos enlaces", true, false, false},
      {"el permiso vuelve a mitad del guardado", false, true, false},
      {"las carpetas ya estaban", false, false, true},
  };
  const std::string viejo = Texto('v', 50);
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const pruebas::CacheTemporal cache;
    const std::string ruta = t / "p.asm";
    pruebas::EscribirArchivo(ruta, viejo);
    std::vector<std::string> quedan{"p.asm"};
    if (c.dosEnlaces) {
      fs::create_hard_link(ruta, t / "otro.asm");
      quedan = {"otro.asm", "p.asm"};
    }
    if (c.yaEstan) {
      for (const std::string& carpeta : {cache.ruta(), cache.ruta() + "/zorven", cache.copias()}) {
        ASSERT_EQ(::mkdir(carpeta.c_str(), 0700), 0) << carpeta;
      }
    }
    const ino_t inodo = Estado(ruta).st_ino;
    ASSERT_TRUE(MuereAlGuardar(viejo.size() + 100, [&](pruebas::ServicioConFallos& s) {
      s.sinEscritura = {t.ruta().string()};
      // Made again, each one says it is there.
      if (c.yaEstan) s.Fallar(Llamada::CrearCarpeta, EEXIST, 0);
      if (c.vuelve) s.antes = [&](Llamada l, int n) {
        if (l == Llamada::Abrir && n == 1) s.sinEscritura.clear();
      };
      s.ReemplazarArchivo(ruta, Texto('n', 50), nullptr, {});
    })) << c.nombre;
    const std::string copia = Archivos::Real().CopiaDe(ruta);
    EXPECT_TRUE(copia.starts_with(cache.copias() + "/")) << c.nombre << ": " << copia;
    EXPECT_TRUE(copia.ends_with("-p.asm.copia-zorven")) << c.nombre << ": " << copia;
    EXPECT_EQ(pruebas::LeerArchivo(copia), viejo) << c.nombre;
    for (const std::string& carpeta : {cache.ruta(), cache.ruta() + "/zorven", cache.copias()})
      EXPECT_EQ(Estado(carpeta).st_mode & 07777, 0700u) << c.nombre << ": " << carpeta;
    EXPECT_EQ(Estado(copia).st_mode & 07777, 0600u) << c.nombre;
    // Written in place, half way through the new text when it was stopped.
    EXPECT_EQ(Estado(ruta).st_ino, inodo) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(ruta).substr(0, 100), Texto('n', 50).substr(0, 100)) << c.nombre;
    EXPECT_EQ(Entradas(t.ruta()), quedan) << c.nombre;
  }
}

// The backup of a file in the cache is named after the file's folder with
// its links resolved, so that it is found by any name of the file; when
// they cannot be resolved, the save goes on with the name as it stands,
// under which it is then found.
TEST(Copia, EnLaCacheConLaCarpetaResuelta) {
  struct Caso {
    const char* nombre;
    const char* guardado;  // the name saved, under the scratch folder
    bool sinResolver;      // every realpath fails
    std::vector<const char*> buscados;
  };
  const Caso casos[] = {
      {"por un enlace a la carpeta", "enlace/p.asm", false, {"real/p.asm", "enlace/p.asm"}},
      {"sin poder resolverla", "real/p.asm", true, {"real/p.asm"}},
  };
  const std::string viejo = Texto('v', 50);
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const pruebas::CacheTemporal cache;
    fs::create_directory(t / "real");
    fs::create_directory_symlink("real", t / "enlace");
    pruebas::EscribirArchivo(t / "real/p.asm", viejo);
    ASSERT_TRUE(MuereAlGuardar(viejo.size() + 100, [&](pruebas::ServicioConFallos& s) {
      s.sinEscritura = {t / "real", t / "enlace"};
      if (c.sinResolver) s.Fallar(Llamada::RutaReal, ENOMEM, 0);
      s.ReemplazarArchivo(t / c.guardado, Texto('n', 50), nullptr, {});
    })) << c.nombre;
    ASSERT_EQ(Entradas(cache.copias()).size(), 1u) << c.nombre;
    for (const char* buscado : c.buscados) {
      pruebas::ServicioConFallos s;
      if (c.sinResolver) s.Fallar(Llamada::RutaReal, ENOMEM, 0);
      const std::string copia = s.CopiaDe(t / buscado);
      EXPECT_TRUE(copia.starts_with(cache.copias() + "/")) << c.nombre << ", " << buscado << ": " << copia;
      EXPECT_EQ(pruebas::LeerArchivo(copia), viejo) << c.nombre << ", " << buscado;
    }
  }
}

// ---- Copy-on-write disks -----------------------------------------------------------

// Fills the file system of `ruta` and then frees `libres` bytes of it.
void Llenar(const std::string& ruta, size_t libres) {
  const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string bloque(1 << 20, 'r');
  off_t escrito = 0;
  for (ssize_t n; (n = ::write(fd, bloque.data(), bloque.size())) > 0;) escrito += n;
  // Small writes fill what the large ones left.
  for (ssize_t n; (n = ::write(fd, bloque.data(), 4096)) > 0;) escrito += n;
  ::fsync(fd);
  if (libres > 0) ::ftruncate(fd, std::max<off_t>(0, escrito - static_cast<off_t>(libres)));
  ::fsync(fd);
  ::close(fd);
  ::sync();
}

// On btrfs even writing over a file's own bytes needs free space. A nearly
// full and a completely full disk: the save stops before any byte changes,
// says so, and never calls the untouched file incomplete.
TEST(Guardar, DiscoConCopiaAlEscribirCasiLleno) {
  struct Caso {
    const char* nombre;
    size_t libres;
    // Saved by a user who may not write the folder: the backup goes to the
    // cache on another disk, and only the free-space check is left.
    bool copiaEnCache;
  };
  const Caso casos[] = {
      {"casi lleno", 3u << 20, false}, {"lleno del todo", 0, false}, {"casi lleno, copia en la cache", 3u << 20, true}};
  for (const auto& c : casos) {
    pruebas::Btrfs disco;
    if (!disco.motivo().empty()) GTEST_SKIP() << disco.motivo();
    fs::create_directory(disco / "d");
    const std::string ruta = disco / "d/p.asm";
    const std::string viejo = Texto('v', 200000);  // 8.4 MB
    const std::string nuevo = Texto('n', 200000);
    pruebas::EscribirArchivo(ruta, viejo);
    // A second link: written in place.
    fs::create_hard_link(ruta, disco / "d/otro.asm");
    const timespec fecha[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, ruta.c_str(), fecha, 0);
    Llenar(disco / "relleno", c.libres);
    const auto guardar = [&] {
      const auto r = Archivos::ReemplazarArchivo(ruta, nuevo);
      EXPECT_FALSE(r.ok()) << c.nombre;
      EXPECT_EQ(r.codigo, ENOSPC) << c.nombre << ": " << Fallos::Linea(r);
      EXPECT_FALSE(r.incompleto) << c.nombre;
      return !r.ok() && r.codigo == ENOSPC && !r.incompleto;
    };
    if (c.copiaEnCache) {
      ::chmod(ruta.c_str(), 0666);
      ::chmod((disco / "d").c_str(), 0555);
      EXPECT_TRUE(pruebas::ComoUsuario(65534, guardar)) << c.nombre;
    } else {
      guardar();
    }
    EXPECT_TRUE(pruebas::LeerArchivo(ruta) == viejo) << c.nombre;
    EXPECT_EQ(Estado(ruta).st_mtim.tv_sec, 1000000000) << c.nombre;
    EXPECT_EQ(Entradas(disco / "d"), (std::vector<std::string>{"otro.asm", "p.asm"})) << c.nombre;
  }
}

// ---- Each step of a save failing ------------------------------------------------

enum class Camino { Nuevo, PorCopia, EnSitio };

TEST(Guardar, CadaPasoQueFalla) {
  struct Caso {
    const char* nombre;
    Camino camino;
    Llamada llamada;
    int vez;  // 0: every call
    int codigo;
    Archivos::Paso paso;
    int aviso;
    bool quedaNuevo;  // the file holds the new text afterwards
  };
  using P = Archivos::Paso;
  // The order of the calls: in place, the backup's fsync (1) and its
  // folder's (2), then the file's (3) and the one after the old bytes are
  // put back (4); through a copy, the copy's (1) and the folder's (2).
  const Caso casos[] = {
      {"volcar lo escrito en sitio", Camino::EnSitio, Llamada::Sincronizar, 3, EIO, P::Escribir, 0, false},
      {"reservar sitio", Camino::EnSitio, Llamada::Reservar, 1, ENOSPC, P::Escribir, 0, false},
      {"volcar la carpeta tras renombrar", Camino::PorCopia, Llamada::Sincronizar, 2, EIO, P::Ninguno, EIO, true},
      {"volcar la carpeta de un archivo nuevo", Camino::Nuevo, Llamada::Sincronizar, 2, EIO, P::Ninguno, EIO, true},
      {"volcar un archivo nuevo", Camino::Nuevo, Llamada::Sincronizar, 1, EIO, P::Escribir, 0, false},
      {"renombrar", Camino::PorCopia, Llamada::Renombrar, 1, EXDEV, P::Reemplazar, 0, false},
      {"el ultimo fstat de la copia", Camino::PorCopia, Llamada::EstadoDe, 2, EIO, P::Escribir, 0, false},
      {"volcar la copia", Camino::PorCopia, Llamada::Sincronizar, 1, ENOSPC, P::Escribir, 0, false},
      {"crear la copia", Camino::PorCopia, Llamada::AbrirTemporal, 1, EACCES, P::Crear, 0, false},
      {"abrir en sitio", Camino::EnSitio, Llamada::Abrir, 1, EAGAIN, P::Escribir, 0, false},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "p.asm";
    std::vector<std::string> quedan{"p.asm"};
    if (c.camino != Camino::Nuevo) pruebas::EscribirArchivo(ruta, "VIEJO");
    if (c.camino == Camino::EnSitio) {
      fs::create_hard_link(ruta, t / "otro.asm");
      quedan = {"otro.asm", "p.asm"};
    }
    if (c.camino == Camino::Nuevo && !c.quedaNuevo) quedan.clear();
    pruebas::ServicioConFallos s;
    s.Fallar(c.llamada, c.codigo, c.vez);
    Archivos::Huella h;
    const auto r = s.ReemplazarArchivo(ruta, "NUEVO TEXTO", &h, {});
    EXPECT_EQ(r.paso, c.paso) << c.nombre;
    EXPECT_EQ(r.codigo, c.paso == P::Ninguno ? 0 : c.codigo) << c.nombre;
    EXPECT_EQ(r.aviso, c.aviso) << c.nombre;
    EXPECT_FALSE(r.incompleto) << c.nombre;
    EXPECT_EQ(r.copia, "") << c.nombre;
    if (c.camino != Camino::Nuevo || c.quedaNuevo) {
      EXPECT_EQ(pruebas::LeerArchivo(ruta), c.quedaNuevo ? "NUEVO TEXTO" : "VIEJO") << c.nombre;
    }
    // No temporary file and no backup is left behind.
    EXPECT_EQ(Entradas(t.ruta()), quedan) << c.nombre;
    // A save that took place describes the file as it is now.
    if (r.ok()) {
      EXPECT_FALSE(Archivos::HaCambiado(h, Archivos::HuellaActual(ruta))) << c.nombre;
    }
  }
}

// When the old bytes cannot be put back, the disk is read to say what it
// holds: the new text (the save failed only to confirm it), or neither
// version; either way the backup with the old bytes stays and is named.
TEST(Guardar, LoQueQuedaEnElDiscoTrasUnFallo) {
  struct Caso {
    const char* nombre;
    std::vector<std::pair<Llamada, int>> fallos;  // call and its number, EIO
    bool incompleto;
  };
  const Caso casos[] = {
      // The old bytes are written back, but their flush is not confirmed
      // either: the backup stays, in case they never reach the disk.
      {"lo viejo vuelto sin confirmar", {{Llamada::Sincronizar, 3}, {Llamada::Sincronizar, 4}}, false},
      // The new bytes are written but their flush fails, and the old ones
      // cannot be written back.
      {"en disco el texto nuevo", {{Llamada::Sincronizar, 3}, {Llamada::EscribirBytes, 3}}, false},
      // The new, shorter text is over the old one, which cannot be cut or
      // written back: the new text followed by the old tail.
      {"en disco ni uno ni otro", {{Llamada::Truncar, 1}, {Llamada::EscribirBytes, 3}}, true},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "p.asm";
    const std::string viejo = "EL TEXTO VIEJO Y LARGO";
    pruebas::EscribirArchivo(ruta, viejo);
    fs::create_hard_link(ruta, t / "otro.asm");
    pruebas::ServicioConFallos s;
    for (const auto& [llamada, vez] : c.fallos) s.Fallar(llamada, EIO, vez);
    const auto r = s.ReemplazarArchivo(ruta, "NUEVO", nullptr, {});
    EXPECT_EQ(r.paso, Archivos::Paso::Escribir) << c.nombre;
    EXPECT_EQ(r.incompleto, c.incompleto) << c.nombre;
    EXPECT_EQ(r.copia, Archivos::CopiaAlLado(ruta)) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(r.copia), viejo) << c.nombre;
    if (!c.incompleto) {
      const std::string enDisco = pruebas::LeerArchivo(ruta);
      EXPECT_TRUE(enDisco == viejo || enDisco == "NUEVO") << c.nombre << ": " << enDisco;
    }
    if (c.incompleto) {
      EXPECT_NE(pruebas::LeerArchivo(ruta), viejo) << c.nombre;
      EXPECT_NE(pruebas::LeerArchivo(ruta), "NUEVO") << c.nombre;
    }
  }
}

// Another program between the look and the deed.
TEST(Guardar, CarrerasConOtroPrograma) {
  // The file appears between the look and the creation: it is saved as the
  // existing file it has become.
  {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "p.asm";
    pruebas::ServicioConFallos s;
    s.antes = [&](Llamada l, int n) {
      if (l == Llamada::Abrir && n == 1) pruebas::EscribirArchivo(ruta, "DEL OTRO PROGRAMA");
    };
    const auto r = s.ReemplazarArchivo(ruta, "NUEVO", nullptr, {});
    EXPECT_TRUE(r.ok()) << r.Motivo();
    EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO");
    EXPECT_EQ(Entradas(t.ruta()), std::vector<std::string>{"p.asm"});
  }
  // A regular file when looked at, a FIFO when opened to be written in
  // place: refused on the descriptor, nothing written, nothing left.
  {
    pruebas::CarpetaTemporal t;
    const std::string ruta = t / "p.asm";
    pruebas::EscribirArchivo(ruta, "VIEJO");
    fs::create_hard_link(ruta, t / "otro.asm");
    pruebas::ServicioConFallos s;
    s.antes = [&](Llamada l, int n) {
      if (l == Llamada::Abrir && n == 1) {
        fs::remove(ruta);
        ::mkfifo(ruta.c_str(), 0666);
      }
    };
    const auto r = s.ReemplazarArchivo(ruta, "NUEVO", nullptr, {});
    EXPECT_EQ(r.paso, Archivos::Paso::NoRegular);
    EXPECT_TRUE(fs::is_fifo(ruta));
    EXPECT_EQ(pruebas::LeerArchivo(t / "otro.asm"), "VIEJO");
    EXPECT_EQ(Entradas(t.ruta()), (std::vector<std::string>{"otro.asm", "p.asm"}));
  }
}

// The copy cannot be given the file's group: the file is written in place,
// keeping its inode and group.
TEST(Guardar, SinPoderPonerElGrupoSeEscribeEnSitio) {
  if (::geteuid() != 0) GTEST_SKIP() << "hace falta ser root para dar al archivo otro grupo";
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "p.asm";
  pruebas::EscribirArchivo(ruta, "VIEJO");
  ASSERT_EQ(::chown(ruta.c_str(), 0, 65534), 0);
  const struct stat antes = Estado(ruta);
  pruebas::ServicioConFallos s;
  s.Fallar(Llamada::CambiarGrupo, EPERM, 0);
  ASSERT_TRUE(s.ReemplazarArchivo(ruta, "NUEVO", nullptr, {}).ok());
  EXPECT_EQ(s.Cuantas(Llamada::CambiarGrupo), 1);
  EXPECT_EQ(Estado(ruta).st_ino, antes.st_ino);
  EXPECT_EQ(Estado(ruta).st_gid, 65534u);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO");
  EXPECT_EQ(Entradas(t.ruta()), std::vector<std::string>{"p.asm"});
}

// A file that is not the saver's own is written in place, so that it stays
// its owner's; a file at its backup's name that is not the saver's is not
// offered as a backup. The service is told the saver is another user.
TEST(Guardar, ElDeOtroUsuarioSeEscribeEnSitio) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "p.asm";
  pruebas::EscribirArchivo(ruta, "VIEJO");
  const ino_t inodo = Estado(ruta).st_ino;
  pruebas::ServicioConFallos otro;
  otro.usuario = ::geteuid() + 1;
  ASSERT_TRUE(otro.ReemplazarArchivo(ruta, "NUEVO", nullptr, {}).ok());
  EXPECT_EQ(Estado(ruta).st_ino, inodo);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO");
  EXPECT_EQ(Entradas(t.ruta()), std::vector<std::string>{"p.asm"});
  // The same file saved by its owner is replaced by a copy.
  pruebas::ServicioConFallos dueno;
  ASSERT_TRUE(dueno.ReemplazarArchivo(ruta, "OTRO", nullptr, {}).ok());
  EXPECT_NE(Estado(ruta).st_ino, inodo);
  pruebas::EscribirArchivo(Archivos::CopiaAlLado(ruta), "COPIA");
  EXPECT_EQ(otro.CopiaDe(ruta), "");
  EXPECT_EQ(dueno.CopiaDe(ruta), Archivos::CopiaAlLado(ruta));
}

// A file of the user's own in a folder they may not write cannot be
// replaced by a copy: it is written in place.
TEST(Guardar, PropioEnCarpetaSinPermisoEnSitio) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "ro");
  const std::string ruta = t / "ro/p.asm";
  pruebas::EscribirArchivo(ruta, "VIEJO");
  // The file of the unprivileged user a root run switches to.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(ruta.c_str(), 65534, 65534), 0);
  }
  ::chmod((t / "ro").c_str(), 0555);
  const ino_t inodo = Estado(ruta).st_ino;
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] { return Archivos::ReemplazarArchivo(ruta, "NUEVO").ok(); }));
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO");
  EXPECT_EQ(Estado(ruta).st_ino, inodo);
}

// ---- What a copy would not carry -------------------------------------------------

// Inode flags (chattr +d +A) that a new file would not have: written in place.
TEST(Guardar, MarcasDelInodoSeConservan) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "p.asm";
  pruebas::EscribirArchivo(ruta, "VIEJO");
  {
    const int fd = ::open(ruta.c_str(), O_RDONLY);
    int marcas = 0;
    const bool puestas = ::ioctl(fd, FS_IOC_GETFLAGS, &marcas) == 0 &&
                         (marcas |= FS_NODUMP_FL | FS_NOATIME_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &marcas) == 0);
    ::close(fd);
    if (!puestas) GTEST_SKIP() << "este sistema de archivos no tiene marcas de inodo: " << std::strerror(errno);
  }
  const ino_t inodo = Estado(ruta).st_ino;
  ASSERT_TRUE(Archivos::ReemplazarArchivo(ruta, "NUEVO").ok());
  EXPECT_EQ(Estado(ruta).st_ino, inodo);
  const int fd = ::open(ruta.c_str(), O_RDONLY);
  int marcas = 0;
  ASSERT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &marcas), 0);
  ::close(fd);
  EXPECT_EQ(marcas & (FS_NODUMP_FL | FS_NOATIME_FL), FS_NODUMP_FL | FS_NOATIME_FL);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO");
}

// A default ACL of the folder, which the file did not have, would come
// with a new copy: the file is written in place and stays without it.
TEST(Guardar, LaAclDeLaCarpetaNoLlegaAlArchivo) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "d");
  const std::string ruta = t / "d/p.asm";
  pruebas::EscribirArchivo(ruta, "VIEJO");
  // The kernel's form of an ACL (version 2, then tag, permissions, id):
  // owner rwx, user 65534 rwx, group r-x, mask rwx, others r-x.
  struct Entrada {
    uint16_t etiqueta, permisos;
    uint32_t id;
  };
  struct Acl {
    uint32_t version = 2;
    Entrada e[5] = {{0x01, 7, 0xFFFFFFFF}, {0x02, 7, 65534}, {0x04, 5, 0xFFFFFFFF}, {0x10, 7, 0xFFFFFFFF},
                    {0x20, 5, 0xFFFFFFFF}};
  } acl;
  if (::setxattr((t / "d").c_str(), "system.posix_acl_default", &acl, sizeof acl, 0) != 0)
    GTEST_SKIP() << "este sistema de archivos no tiene ACL: " << std::strerror(errno);
  const ino_t inodo = Estado(ruta).st_ino;
  ASSERT_TRUE(Archivos::ReemplazarArchivo(ruta, "NUEVO").ok());
  EXPECT_EQ(Estado(ruta).st_ino, inodo);
  EXPECT_EQ(::getxattr(ruta.c_str(), "system.posix_acl_access", nullptr, 0), -1);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO");
  EXPECT_EQ(Entradas(t / "d"), std::vector<std::string>{"p.asm"});
}

// ---- Links in shared folders --------------------------------------------------------

// In a sticky folder that everyone may write, a link is followed only when
// it belongs to the saver or to the folder's owner, as the kernel's
// fs.protected_symlinks would have it, whatever that setting is.
TEST(Guardar, EnlacesDeOtroEnCarpetaCompartida) {
  if (::geteuid() != 0) GTEST_SKIP() << "hacen falta dos usuarios: hay que ser root para serlo";
  constexpr uid_t kVictima = 65534, kOtro = 54321;
  struct Caso {
    const char* nombre;
    uid_t duenoEnlace;
    bool seSigue;
  };
  const Caso casos[] = {
      {"enlace de otro usuario", kOtro, false},
      {"enlace propio", kVictima, true},
      {"enlace del dueno de la carpeta", 0, true},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal t;
    fs::create_directory(t / "compartida");
    ::chmod((t / "compartida").c_str(), 01777);
    const std::string victima = t / "mio.asm";
    pruebas::EscribirArchivo(victima, "MIO");
    ASSERT_EQ(::chown(victima.c_str(), kVictima, kVictima), 0);
    const std::string enlace = t / "compartida/practica.asm";
    const auto crear = [&] { return ::symlink(victima.c_str(), enlace.c_str()) == 0; };
    ASSERT_TRUE(c.duenoEnlace == 0 ? crear() : pruebas::ComoUsuario(c.duenoEnlace, crear)) << c.nombre;
    EXPECT_TRUE(pruebas::ComoUsuario(kVictima, [&] {
      const auto r = Archivos::ReemplazarArchivo(enlace, "NUEVO");
      if (c.seSigue) return r.ok();
      return r.paso == Archivos::Paso::Enlace && r.codigo == EACCES &&
             Fallos::Linea(r) ==
                 "no se puede escribir: Es un enlace simbólico de otro usuario en una carpeta compartida, y no se "
                 "sigue";
    })) << c.nombre;
    EXPECT_EQ(pruebas::LeerArchivo(victima), c.seSigue ? "NUEVO" : "MIO") << c.nombre;
    EXPECT_TRUE(fs::is_symlink(enlace)) << c.nombre;
  }
}

// ---- Changed on disk ---------------------------------------------------------------

// Each part of a fingerprint, changed alone, is a change; the change time
// alone only for a file too large to have a hash.
TEST(Huella, CadaParteCuenta) {
  Archivos::Huella base;
  base.existe = true;
  base.dispositivo = 1, base.inodo = 2, base.tamanno = 3, base.segundos = 4, base.nanos = 5;
  base.cambioSegundos = 6, base.cambioNanos = 7, base.resumen = 8;
  Archivos::Huella grande = base;
  grande.tamanno = Archivos::kTamannoConResumen + 1;
  grande.resumen = 0;
  struct Caso {
    const char* nombre;
    const Archivos::Huella& antes;
    std::function<void(Archivos::Huella&)> cambio;
    bool cambiado;
  };
  const Caso casos[] = {
      {"igual", base, [](Archivos::Huella&) {}, false},
      {"dispositivo", base, [](Archivos::Huella& h) { ++h.dispositivo; }, true},
      {"inodo", base, [](Archivos::Huella& h) { ++h.inodo; }, true},
      {"tamano", base, [](Archivos::Huella& h) { ++h.tamanno; }, true},
      {"segundos", base, [](Archivos::Huella& h) { ++h.segundos; }, true},
      {"nanosegundos", base, [](Archivos::Huella& h) { ++h.nanos; }, true},
      {"resumen", base, [](Archivos::Huella& h) { ++h.resumen; }, true},
      {"hora de cambio con resumen", base, [](Archivos::Huella& h) { ++h.cambioSegundos; }, false},
      {"hora de cambio, grande", grande, [](Archivos::Huella& h) { ++h.cambioSegundos; }, true},
      {"nanosegundos de cambio, grande", grande, [](Archivos::Huella& h) { ++h.cambioNanos; }, true},
      {"nanosegundos, grande", grande, [](Archivos::Huella& h) { ++h.nanos; }, true},
      {"ilegible", base, [](Archivos::Huella& h) { h.ilegible = true; }, true},
      {"borrado", base, [](Archivos::Huella& h) { h = {}; }, false},
  };
  for (const auto& c : casos) {
    Archivos::Huella ahora = c.antes;
    c.cambio(ahora);
    EXPECT_EQ(Archivos::HaCambiado(c.antes, ahora), c.cambiado) << c.nombre;
  }
}

// A file over the hash limit rewritten at the same size by a program that
// then sets its modification time back is still seen as changed.
TEST(Huella, ArchivoGrandeConLaHoraRestaurada) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "grande.asm";
  const std::string bytes(Archivos::kTamannoConResumen + 100, 'a');
  pruebas::EscribirArchivo(ruta, bytes);
  const Archivos::Huella antes = Archivos::HuellaActual(ruta);
  ASSERT_TRUE(antes.existe);
  struct stat st = Estado(ruta);
  std::string otro = bytes;
  otro[10] = 'b';
  pruebas::EscribirArchivo(ruta, otro);
  const timespec fecha[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, ruta.c_str(), fecha, 0), 0);
  const Archivos::Huella ahora = Archivos::HuellaActual(ruta);
  EXPECT_EQ(ahora.tamanno, antes.tamanno);
  EXPECT_EQ(ahora.segundos, antes.segundos);
  EXPECT_EQ(ahora.nanos, antes.nanos);
  EXPECT_TRUE(Archivos::HaCambiado(antes, ahora));
}

// A file that can no longer be read (mode 0200 after another program's
// write) is not a file that has gone: it may have changed.
TEST(Huella, IlegibleCuentaComoCambiado) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "a.asm";
  pruebas::EscribirArchivo(ruta, "ORG $1000");
  // The user's own file, which they then make write-only.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(ruta.c_str(), 65534, 65534), 0);
  }
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    const Archivos::Huella antes = Archivos::HuellaActual(ruta);
    ::chmod(ruta.c_str(), 0200);
    const Archivos::Huella ahora = Archivos::HuellaActual(ruta);
    ::chmod(ruta.c_str(), 0644);
    return antes.existe && !antes.ilegible && ahora.ilegible && Archivos::HaCambiado(antes, ahora);
  }));
  // Through the service: a stat or a read that fails other than for a
  // missing file.
  const Archivos::Huella antes = Archivos::HuellaActual(ruta);
  pruebas::ServicioConFallos lectura;
  lectura.Fallar(Llamada::LeerBytes, EIO, 0);
  EXPECT_TRUE(Archivos::HaCambiado(antes, lectura.HuellaActual(ruta)));
  pruebas::ServicioConFallos estado;
  estado.Fallar(Llamada::Estado, EACCES, 0);
  EXPECT_TRUE(Archivos::HaCambiado(antes, estado.HuellaActual(ruta)));
  fs::remove(ruta);
  EXPECT_FALSE(Archivos::HaCambiado(antes, Archivos::HuellaActual(ruta)));
}

// Saving through a copy renames it over the file, which sets its change
// time: the fingerprint of the save is taken after that.
TEST(Huella, LaDeUnGuardadoPorCopiaEsLaDelArchivo) {
  pruebas::CarpetaTemporal t;
  const std::string ruta = t / "grande.asm";
  pruebas::EscribirArchivo(ruta, "VIEJO");
  Archivos::Huella h;
  const std::string grande(Archivos::kTamannoConResumen + 10, 'x');
  ASSERT_TRUE(Archivos::ReemplazarArchivo(ruta, grande, &h).ok());
  const Archivos::Huella ahora = Archivos::HuellaActual(ruta);
  EXPECT_EQ(h.cambioSegundos, ahora.cambioSegundos);
  EXPECT_EQ(h.cambioNanos, ahora.cambioNanos);
  EXPECT_FALSE(Archivos::HaCambiado(h, ahora));
}

// ---- Words ----------------------------------------------------------------------------

// Every failed step has words for a box and for a tool's line.
TEST(Fallos, CadaPasoTienePalabras) {
  using P = Archivos::Paso;
  struct Caso {
    P paso;
    int codigo;
    const char* frase;
    const char* linea;
  };
  const Caso casos[] = {
      {P::Abrir, ENOENT, "No se puede abrir el archivo \"f\". No existe el archivo o la carpeta.",
       "no se puede abrir: No existe el archivo o la carpeta"},
      {P::NoRegular, 0, "No se puede escribir el archivo \"f\": no es un archivo normal.",
       "no se puede reescribir: No es un archivo normal"},
      {P::Leer, EIO, "Error al leer el archivo \"f\". Error de entrada/salida en el dispositivo.",
       "error al leer: Error de entrada/salida en el dispositivo"},
      {P::Encogido, 0, "Error al leer el archivo \"f\". El archivo se acortó mientras se leía.",
       "error al leer: El archivo se acortó mientras se leía"},
      {P::SoloLectura, EACCES, "No se puede escribir el archivo \"f\": es de solo lectura.",
       "no se puede escribir: Es de solo lectura"},
      {P::Enlace, EACCES,
       "No se puede escribir el archivo \"f\": es un enlace simbólico de otro usuario en una carpeta compartida, y "
       "no se sigue.",
       "no se puede escribir: Es un enlace simbólico de otro usuario en una carpeta compartida, y no se sigue"},
      {P::Copia, ENOSPC,
       "No se puede guardar el archivo \"f\". No se puede escribir la copia de seguridad de lo que había en el "
       "disco: no queda espacio en el disco; el archivo no se ha tocado.",
       "no se puede escribir: No se puede escribir la copia de seguridad de lo que había en el disco: no queda "
       "espacio en el disco; el archivo no se ha tocado"},
      {P::Crear, EROFS, "No se puede crear el archivo \"f\". El sistema de archivos es de solo lectura.",
       "no se puede escribir: El sistema de archivos es de solo lectura"},
      {P::Escribir, EFBIG, "Error al escribir el archivo \"f\". El archivo es demasiado grande.",
       "error al escribir: El archivo es demasiado grande"},
      {P::Reemplazar, EXDEV, "No se puede crear el archivo \"f\". El archivo y su destino están en discos distintos.",
       "no se puede reemplazar: El archivo y su destino están en discos distintos"},
  };
  for (const auto& c : casos) {
    Archivos::Resultado r;
    r.paso = c.paso;
    r.codigo = c.codigo;
    EXPECT_EQ(Fallos::Frase(r, "f"), c.frase) << static_cast<int>(c.paso);
    EXPECT_EQ(Fallos::Linea(r), c.linea) << static_cast<int>(c.paso);
  }
  // A backup left by a save that did not end, and a file left incomplete.
  Archivos::Resultado dejada;
  dejada.paso = P::Copia;
  dejada.codigo = EEXIST;
  dejada.copia = "/d/f.asm.copia-zorven";
  EXPECT_EQ(Fallos::Linea(dejada),
            "no se puede escribir: Hay una copia de seguridad de un guardado que no terminó "
            "(\"/d/f.asm.copia-zorven\"): ábrala en ZORVEN o bórrela antes de guardar");
  Archivos::Resultado incompleto;
  incompleto.paso = P::Escribir;
  incompleto.codigo = EIO;
  incompleto.incompleto = true;
  incompleto.copia = "/d/f.asm.copia-zorven";
  EXPECT_EQ(Fallos::Linea(incompleto),
            "error al escribir: Error de entrada/salida en el dispositivo; el archivo ha quedado incompleto en el "
            "disco; lo que había está en la copia de seguridad /d/f.asm.copia-zorven");
  EXPECT_EQ(Fallos::Frase(incompleto, "f", "; y algo más"),
            "Error al escribir el archivo \"f\". Error de entrada/salida en el dispositivo. El archivo ha quedado "
            "incompleto en el disco; y algo más. Lo que había en el disco está en la copia de seguridad "
            "\"/d/f.asm.copia-zorven\".");
  EXPECT_EQ(Fallos::LineaAviso(EIO),
            "aviso: guardado, pero el disco no ha confirmado que vaya a quedar escrito: error de entrada/salida en el "
            "dispositivo");
}

}  // namespace
