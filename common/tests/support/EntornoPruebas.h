#pragma once
// Test fixtures for code that touches the host file system.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pruebas {

// A file's whole bytes ("" when it cannot be read).
inline std::string LeerArchivo(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Creates or replaces a file with exactly these bytes, and its folders.
inline void EscribirArchivo(const std::string& ruta, const std::string& bytes) {
  const auto carpeta = std::filesystem::path(ruta).parent_path();
  std::error_code e;
  if (!carpeta.empty()) std::filesystem::create_directories(carpeta, e);
  std::ofstream(ruta, std::ios::binary | std::ios::trunc) << bytes;
}

// The names in a folder, sorted, to see that nothing was left behind.
inline std::vector<std::string> Entradas(const std::filesystem::path& carpeta) {
  std::vector<std::string> nombres;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) nombres.push_back(e.path().filename().string());
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

// A fresh folder under the system's temporary folder, removed afterwards.
// Readable and writable by every user so that a check running as an
// unprivileged user (below) can use it.
class CarpetaTemporal {
 public:
  CarpetaTemporal() {
    std::string plantilla = (std::filesystem::temp_directory_path() / "zorven-XXXXXX").string();
    if (::mkdtemp(plantilla.data()) == nullptr) std::abort();
    ruta_ = plantilla;
    std::filesystem::permissions(ruta_, std::filesystem::perms::all);
  }
  ~CarpetaTemporal() {
    std::error_code e;
    // Give back write permission to anything a test locked, then remove.
    for (auto it = std::filesystem::recursive_directory_iterator(ruta_, e);
         it != std::filesystem::recursive_directory_iterator(); it.increment(e)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, e);
    }
    std::filesystem::remove_all(ruta_, e);
  }
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

  const std::filesystem::path& ruta() const { return ruta_; }
  std::string operator/(const std::string& nombre) const { return (ruta_ / nombre).string(); }

 private:
  std::filesystem::path ruta_;
};

// The user's cache folder (XDG_CACHE_HOME) moved to a folder of the test's
// own while it lives, so that backups never reach the cache of whoever runs
// the suite. The folder itself is not there until a save makes it.
class CacheTemporal {
 public:
  CacheTemporal() : ruta_(carpeta_ / "cache") {
    const char* antes = std::getenv("XDG_CACHE_HOME");
    if (antes) antes_ = antes;
    ::setenv("XDG_CACHE_HOME", ruta_.c_str(), 1);
  }
  ~CacheTemporal() {
    if (antes_) ::setenv("XDG_CACHE_HOME", antes_->c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
  }
  CacheTemporal(const CacheTemporal&) = delete;
  CacheTemporal& operator=(const CacheTemporal&) = delete;

  const std::string& ruta() const { return ruta_; }
  // Where the backups go in it.
  std::string copias() const { return ruta_ + "/zorven/copias"; }

 private:
  CarpetaTemporal carpeta_;
  std::string ruta_;
  std::optional<std::string> antes_;
};

// Runs `prueba` in a child process as the unprivileged user `uid` (group
// the same number, no supplementary groups); returns what `prueba` returned
// (true = passed). Only root can become another user: call it as root.
inline bool ComoUsuario(uid_t uid, const std::function<bool()>& prueba) {
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    // As `setpriv --reuid=UID --regid=UID --clear-groups`: root's own
    // supplementary groups would otherwise still open group-writable files.
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(3);
    // A cache folder of the user's own, as a real user has one (root's
    // HOME is no place this user may write backups to).
    char cache[] = "/tmp/zorven-cache-XXXXXX";
    if (::mkdtemp(cache) == nullptr || ::setenv("XDG_CACHE_HOME", cache, 1) != 0) ::_exit(3);
    const bool bien = prueba();
    std::error_code e;
    std::filesystem::remove_all(cache, e);
    ::_exit(bien ? 0 : 1);
  }
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// Permission checks mean nothing to root, which CI runs as. Runs `prueba` in
// a child process that has dropped to the unprivileged user "nobody" when the
// tests run as root; returns what `prueba` returned (true = passed).
inline bool ComoUsuarioSinPrivilegios(const std::function<bool()>& prueba) {
  if (::geteuid() == 0) return ComoUsuario(65534, prueba);
  const CacheTemporal cache;
  return prueba();
}

// A tiny tmpfs mounted on a temporary folder, to make writes run out of
// space. Needs the right to mount (root); `montado()` tells whether it worked.
class SistemaLleno {
 public:
  explicit SistemaLleno(const std::string& tamanno = "64k") {
    montado_ = ::mount("tmpfs", carpeta_.ruta().c_str(), "tmpfs", 0,
                       ("size=" + tamanno + ",mode=0777").c_str()) == 0;
  }
  ~SistemaLleno() {
    if (montado_) ::umount2(carpeta_.ruta().c_str(), MNT_DETACH);
  }
  bool montado() const { return montado_; }
  const CarpetaTemporal& carpeta() const { return carpeta_; }

 private:
  CarpetaTemporal carpeta_;
  bool montado_ = false;
};

// A small btrfs (copy-on-write) file system on a loop-mounted image in a
// temporary folder. Needs mkfs.btrfs and the right to mount (root, loop
// devices); `motivo()` says why it could not be set up, empty when it was.
class Btrfs {
 public:
  Btrfs() {
    const std::string imagen = carpeta_ / "imagen";
    montaje_ = carpeta_ / "montaje";
    std::filesystem::create_directory(montaje_);
    if (::geteuid() != 0) {
      motivo_ = "montar una imagen necesita ser root";
      return;
    }
    if (std::system(("truncate -s 120M " + imagen + " && mkfs.btrfs -q -f " + imagen + " >/dev/null 2>&1").c_str()) !=
        0) {
      motivo_ = "no se puede crear un btrfs (¿falta mkfs.btrfs, de btrfs-progs?)";
      return;
    }
    if (std::system(("mount -o loop " + imagen + " " + montaje_ + " >/dev/null 2>&1").c_str()) != 0) {
      motivo_ = "no se puede montar una imagen aquí (sin dispositivos loop o sin permiso)";
      return;
    }
    montado_ = true;
  }
  ~Btrfs() {
    if (montado_) ::umount2(montaje_.c_str(), MNT_DETACH);
  }
  const std::string& motivo() const { return motivo_; }
  std::string operator/(const std::string& nombre) const { return montaje_ + "/" + nombre; }

 private:
  CarpetaTemporal carpeta_;
  std::string montaje_;
  std::string motivo_;
  bool montado_ = false;
};

}  // namespace pruebas
