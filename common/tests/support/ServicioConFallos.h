#pragma once
// The host's file service with faults put in on purpose: any system call of
// the reading and saving paths can fail on its n-th use with a chosen errno,
// a hook runs before each call (to race another program against the save),
// the process can be stopped dead after a number of written bytes (as a
// kill would), the saver can be taken for another user or told it may not
// write a folder (what only root could otherwise set up), and the
// operations the windows ask for can be replaced.

#include <Archivos.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace pruebas {

enum class Llamada {
  Abrir,
  AbrirTemporal,
  Cerrar,
  LeerBytes,
  EscribirBytes,
  Posicionar,
  Truncar,
  Reservar,
  Sincronizar,
  Estado,
  EstadoEnlace,
  EstadoDe,
  SistemaDe,
  Acceso,
  LeerEnlace,
  Renombrar,
  Borrar,
  CambiarGrupo,
  CambiarModo,
  ListarAtributos,
  ListarAtributosDe,
  MarcasDe,
  OpcionesDe,
  CambiarOpciones,
  CrearCarpeta,
  RutaReal,
  Cuantas_,
};

class ServicioConFallos : public Archivos::ServicioReal {
 public:
  // The `vez`-th call of `llamada` (counting from 1; 0: every one) fails
  // with `codigo`.
  void Fallar(Llamada llamada, int codigo, int vez = 1) { fallos_.push_back({llamada, codigo, vez}); }
  // How many times `llamada` has been made.
  int Cuantas(Llamada llamada) const { return cuantas_[static_cast<size_t>(llamada)]; }

  // Runs before every call, with its kind and the number it has among its kind.
  std::function<void(Llamada, int)> antes;
  // Once this many bytes have gone to writes (of any file), the process
  // ends at once by SIGKILL, in the middle of the write that reaches it.
  std::optional<size_t> morirTras;
  // The user the saver is taken to be (unset: the process's own), so that
  // files can be another user's without changing their owner.
  std::optional<uid_t> usuario;
  // Paths the saver is told it may not write (Acceso with W_OK fails with
  // EACCES), as their modes would say to a user without root.
  std::vector<std::string> sinEscritura;

  // Replace what the windows ask for (unset: the host's own).
  std::function<Archivos::Resultado(const std::string&, std::string&, Archivos::Huella*)> leer;
  std::function<Archivos::Resultado(const std::string&, std::string_view, Archivos::Huella*, const Archivos::Opciones&)>
      reemplazar;
  std::function<Archivos::Huella(const std::string&)> huella;
  std::function<std::string(const std::string&)> copia;

  Archivos::Resultado LeerArchivo(const std::string& r, std::string& b, Archivos::Huella* h) override {
    return leer ? leer(r, b, h) : ServicioReal::LeerArchivo(r, b, h);
  }
  Archivos::Resultado ReemplazarArchivo(const std::string& r, std::string_view b, Archivos::Huella* h,
                                        const Archivos::Opciones& o) override {
    return reemplazar ? reemplazar(r, b, h, o) : ServicioReal::ReemplazarArchivo(r, b, h, o);
  }
  Archivos::Huella HuellaActual(const std::string& r) override {
    return huella ? huella(r) : ServicioReal::HuellaActual(r);
  }
  std::string CopiaDe(const std::string& r) override { return copia ? copia(r) : ServicioReal::CopiaDe(r); }

  int Abrir(const char* r, int o, mode_t m) override {
    return Falla(Llamada::Abrir) ? -1 : ServicioReal::Abrir(r, o, m);
  }
  int AbrirTemporal(char* p, int o) override {
    return Falla(Llamada::AbrirTemporal) ? -1 : ServicioReal::AbrirTemporal(p, o);
  }
  int Cerrar(int fd) override {
    // A failed close still closes the descriptor, as the kernel's does.
    if (Falla(Llamada::Cerrar)) {
      const int e = errno;
      ServicioReal::Cerrar(fd);
      errno = e;
      return -1;
    }
    return ServicioReal::Cerrar(fd);
  }
  ssize_t LeerBytes(int fd, void* d, size_t n) override {
    return Falla(Llamada::LeerBytes) ? -1 : ServicioReal::LeerBytes(fd, d, n);
  }
  ssize_t EscribirBytes(int fd, const void* d, size_t n) override {
    if (Falla(Llamada::EscribirBytes)) return -1;
    if (morirTras) {
      const size_t queda = *morirTras - escritos_;
      if (n >= queda) {
        if (queda > 0) ServicioReal::EscribirBytes(fd, d, queda);
        ::kill(::getpid(), SIGKILL);
        ::pause();
      }
    }
    const ssize_t r = ServicioReal::EscribirBytes(fd, d, n);
    if (r > 0) escritos_ += static_cast<size_t>(r);
    return r;
  }
  off_t Posicionar(int fd, off_t d, int desde) override {
    return Falla(Llamada::Posicionar) ? -1 : ServicioReal::Posicionar(fd, d, desde);
  }
  int Truncar(int fd, off_t l) override { return Falla(Llamada::Truncar) ? -1 : ServicioReal::Truncar(fd, l); }
  int Reservar(int fd, int m, off_t d, off_t l) override {
    return Falla(Llamada::Reservar) ? -1 : ServicioReal::Reservar(fd, m, d, l);
  }
  int Sincronizar(int fd) override { return Falla(Llamada::Sincronizar) ? -1 : ServicioReal::Sincronizar(fd); }
  int Estado(const char* r, struct stat* st) override {
    return Falla(Llamada::Estado) ? -1 : ServicioReal::Estado(r, st);
  }
  int EstadoEnlace(const char* r, struct stat* st) override {
    return Falla(Llamada::EstadoEnlace) ? -1 : ServicioReal::EstadoEnlace(r, st);
  }
  int EstadoDe(int fd, struct stat* st) override {
    return Falla(Llamada::EstadoDe) ? -1 : ServicioReal::EstadoDe(fd, st);
  }
  int SistemaDe(int fd, struct statfs* s) override {
    return Falla(Llamada::SistemaDe) ? -1 : ServicioReal::SistemaDe(fd, s);
  }
  int Acceso(const char* r, int m) override {
    if (Falla(Llamada::Acceso)) return -1;
    if ((m & W_OK) && std::find(sinEscritura.begin(), sinEscritura.end(), r) != sinEscritura.end()) {
      errno = EACCES;
      return -1;
    }
    return ServicioReal::Acceso(r, m);
  }
  ssize_t LeerEnlace(const char* r, char* d, size_t n) override {
    return Falla(Llamada::LeerEnlace) ? -1 : ServicioReal::LeerEnlace(r, d, n);
  }
  int Renombrar(const char* de, const char* a) override {
    return Falla(Llamada::Renombrar) ? -1 : ServicioReal::Renombrar(de, a);
  }
  int Borrar(const char* r) override { return Falla(Llamada::Borrar) ? -1 : ServicioReal::Borrar(r); }
  int CambiarGrupo(int fd, gid_t g) override {
    return Falla(Llamada::CambiarGrupo) ? -1 : ServicioReal::CambiarGrupo(fd, g);
  }
  int CambiarModo(int fd, mode_t m) override {
    return Falla(Llamada::CambiarModo) ? -1 : ServicioReal::CambiarModo(fd, m);
  }
  ssize_t ListarAtributos(const char* r, char* l, size_t n) override {
    return Falla(Llamada::ListarAtributos) ? -1 : ServicioReal::ListarAtributos(r, l, n);
  }
  ssize_t ListarAtributosDe(int fd, char* l, size_t n) override {
    return Falla(Llamada::ListarAtributosDe) ? -1 : ServicioReal::ListarAtributosDe(fd, l, n);
  }
  int MarcasDe(int fd, int* m) override { return Falla(Llamada::MarcasDe) ? -1 : ServicioReal::MarcasDe(fd, m); }
  int OpcionesDe(int fd) override { return Falla(Llamada::OpcionesDe) ? -1 : ServicioReal::OpcionesDe(fd); }
  int CambiarOpciones(int fd, int o) override {
    return Falla(Llamada::CambiarOpciones) ? -1 : ServicioReal::CambiarOpciones(fd, o);
  }
  int CrearCarpeta(const char* r, mode_t m) override {
    return Falla(Llamada::CrearCarpeta) ? -1 : ServicioReal::CrearCarpeta(r, m);
  }
  int RutaReal(const char* r, std::string& resuelta) override {
    return Falla(Llamada::RutaReal) ? -1 : ServicioReal::RutaReal(r, resuelta);
  }
  uid_t Usuario() override { return usuario ? *usuario : ServicioReal::Usuario(); }

 private:
  struct Fallo {
    Llamada llamada;
    int codigo;
    int vez;
  };

  // Counts the call, runs the hook, and says whether it must fail (errno set).
  bool Falla(Llamada llamada) {
    const int n = ++cuantas_[static_cast<size_t>(llamada)];
    if (antes) antes(llamada, n);
    for (const Fallo& f : fallos_) {
      if (f.llamada == llamada && (f.vez == 0 || f.vez == n)) {
        errno = f.codigo;
        return true;
      }
    }
    return false;
  }

  std::vector<Fallo> fallos_;
  std::array<int, static_cast<size_t>(Llamada::Cuantas_)> cuantas_{};
  size_t escritos_ = 0;
};

}  // namespace pruebas
