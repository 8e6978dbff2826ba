// Starting host programs with fork and exec. Everything the child needs is
// prepared before the fork: between fork and exec only async-signal-safe
// calls are made, since the editor has other threads (Qt's own).

#include "SistemaWine.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TM683 {

namespace {

bool EsEjecutable(const std::string& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(ruta.c_str(), X_OK) == 0;
}


struct Preparada {
  std::string programa;
  std::vector<std::string> argumentos;
  std::vector<std::string> entorno;
  std::vector<char*> argv;
  std::vector<char*> envp;
};

bool Preparar(const Procesos::Orden& orden, Preparada& p) {
  if (orden.argumentos.empty()) return false;
  p.programa = BuscarPrograma(orden.argumentos[0]);
  if (p.programa.empty()) return false;
  p.argumentos = orden.argumentos;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view variable(*e);
    const std::string_view nombre = variable.substr(0, variable.find('='));
    bool sustituida = false;
    for (const auto& [n, v] : orden.entorno) sustituida = sustituida || n == nombre;
    if (!sustituida) p.entorno.emplace_back(variable);
  }
  for (const auto& [n, v] : orden.entorno) p.entorno.push_back(n + "=" + v);
  for (auto& a : p.argumentos) p.argv.push_back(a.data());
  p.argv.push_back(nullptr);
  for (auto& e : p.entorno) p.envp.push_back(e.data());
  p.envp.push_back(nullptr);
  return true;
}

void Avisar(int aviso, int error) {
  ssize_t n;
  do n = ::write(aviso, &error, sizeof error);
  while (n < 0 && errno == EINTR);
}

// In the child: standard streams, nothing else inherited, default signals,
// then the program. On failure the reason goes through `aviso`.
[[noreturn]] void Ejecutar(const Preparada& p, int entrada, int salida, int error, int aviso) {
  ::dup2(entrada, 0);
  if (salida >= 0) ::dup2(salida, 1);
  if (error >= 0) ::dup2(error, 2);
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  sigset_t vacio;
  sigemptyset(&vacio);
  ::sigprocmask(SIG_SETMASK, &vacio, nullptr);
  struct sigaction porDefecto {};
  porDefecto.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &porDefecto, nullptr);
  ::execve(p.programa.c_str(), p.argv.data(), p.envp.data());
  Avisar(aviso, errno);
  ::_exit(127);
}

int EsperarHijo(pid_t hijo) {
  int estado = 0;
  while (::waitpid(hijo, &estado, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(estado)) return WEXITSTATUS(estado);
  if (WIFSIGNALED(estado)) return 128 + WTERMSIG(estado);
  return -1;
}

// Blocks until the child has exec'd (true) or reported why it could not.
bool LeerAviso(int aviso) {
  int error = 0;
  ssize_t n;
  do n = ::read(aviso, &error, sizeof error);
  while (n < 0 && errno == EINTR);
  return n == 0;
}

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Cerrar(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }
  void Cerrar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void Tomar(int fd) {
    Cerrar();
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

bool Tuberia(Descriptor& lectura, Descriptor& escritura) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  lectura.Tomar(fds[0]);
  escritura.Tomar(fds[1]);
  return true;
}

// Tells the waiter when a wait that it was told about is over, however it ends.
class AvisoDeEspera {
 public:
  explicit AvisoDeEspera(const Procesos::AlEsperar& alEsperar) : alEsperar_(alEsperar) {}
  ~AvisoDeEspera() {
    if (avisado_) alEsperar_(false);
  }
  AvisoDeEspera(const AvisoDeEspera&) = delete;
  AvisoDeEspera& operator=(const AvisoDeEspera&) = delete;
  void Esperando() {
    if (!alEsperar_) return;
    avisado_ = true;
    alEsperar_(true);
  }

 private:
  const Procesos::AlEsperar& alEsperar_;
  bool avisado_ = false;
};

class ProcesosPosix final : public Procesos {
 public:
  bool Lanzar(const Orden& orden) override {
    Preparada p;
    if (!Preparar(orden, p)) return false;
    Descriptor nulo(::open("/dev/null", O_RDWR | O_CLOEXEC));
    Descriptor avisoL, avisoE;
    if (nulo.fd() < 0 || !Tuberia(avisoL, avisoE)) return false;
    // The middle child ends at once and is reaped here; the program, its
    // child, is adopted by init, so no zombie is left whatever it does.
    const pid_t hijo = ::fork();
    if (hijo == 0) {
      ::setsid();
      const pid_t nieto = ::fork();
      if (nieto < 0) {
        Avisar(avisoE.fd(), errno);
        ::_exit(1);
      }
      if (nieto > 0) ::_exit(0);
      Ejecutar(p, nulo.fd(), -1, -1, avisoE.fd());
    }
    avisoE.Cerrar();
    if (hijo < 0) return false;
    // The middle child either forked the program or said why not: the
    // notice alone tells whether the program runs.
    const bool iniciado = LeerAviso(avisoL.fd());
    EsperarHijo(hijo);
    return iniciado;
  }

  std::optional<int> Esperar(const Orden& orden, const AlEsperar& alEsperar) override {
    Preparada p;
    if (!Preparar(orden, p)) return std::nullopt;
    Descriptor nulo(::open("/dev/null", O_RDWR | O_CLOEXEC));
    Descriptor avisoL, avisoE;
    if (nulo.fd() < 0 || !Tuberia(avisoL, avisoE)) return std::nullopt;
    const pid_t hijo = ::fork();
    if (hijo == 0) Ejecutar(p, nulo.fd(), -1, -1, avisoE.fd());
    avisoE.Cerrar();
    if (hijo < 0) return std::nullopt;
    const bool iniciado = LeerAviso(avisoL.fd());
    int estado = -1;
    if (!alEsperar) {
      estado = EsperarHijo(hijo);
    } else {
      AvisoDeEspera aviso(alEsperar);
      for (;;) {
        int s = 0;
        const pid_t r = ::waitpid(hijo, &s, WNOHANG);
        if (r == hijo) {
          estado = WIFEXITED(s) ? WEXITSTATUS(s) : (WIFSIGNALED(s) ? 128 + WTERMSIG(s) : -1);
          break;
        }
        if (r < 0 && errno != EINTR) break;
        aviso.Esperando();
        ::usleep(20000);
      }
    }
    if (!iniciado || estado < 0) return std::nullopt;
    return estado;
  }

  std::optional<std::string> Leer(const Orden& orden, std::chrono::milliseconds limite,
                                  const AlEsperar& alEsperar) override {
    Preparada p;
    if (!Preparar(orden, p)) return std::nullopt;
    Descriptor nulo(::open("/dev/null", O_RDWR | O_CLOEXEC));
    Descriptor avisoL, avisoE, salidaL, salidaE;
    if (nulo.fd() < 0 || !Tuberia(avisoL, avisoE) || !Tuberia(salidaL, salidaE)) return std::nullopt;
    const pid_t hijo = ::fork();
    if (hijo == 0) Ejecutar(p, nulo.fd(), salidaE.fd(), nulo.fd(), avisoE.fd());
    avisoE.Cerrar();
    salidaE.Cerrar();
    if (hijo < 0) return std::nullopt;
    if (!LeerAviso(avisoL.fd())) {
      EsperarHijo(hijo);
      return std::nullopt;
    }

    // Read until the end of the output or the end of the child, whichever
    // comes first: a process the program left behind may hold the pipe open.
    AvisoDeEspera aviso(alEsperar);
    std::string salida;
    const auto hasta = std::chrono::steady_clock::now() + limite;
    int estado = -1;
    bool terminado = false;
    bool abierta = true;
    char bloque[4096];
    while (!terminado) {
      if (abierta) {
        pollfd pfd{salidaL.fd(), POLLIN, 0};
        if (::poll(&pfd, 1, 20) > 0) {
          const ssize_t n = ::read(salidaL.fd(), bloque, sizeof bloque);
          if (n > 0)
            salida.append(bloque, static_cast<std::size_t>(n));
          else if (n == 0 || errno != EINTR)
            abierta = false;
        }
      } else {
        ::usleep(20000);
      }
      int s = 0;
      const pid_t r = ::waitpid(hijo, &s, WNOHANG);
      if (r == hijo) {
        terminado = true;
        estado = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
      } else if (r < 0 && errno != EINTR) {
        return std::nullopt;
      } else if (std::chrono::steady_clock::now() > hasta) {
        ::kill(hijo, SIGKILL);
        EsperarHijo(hijo);
        return std::nullopt;
      } else {
        aviso.Esperando();
      }
    }
    // What the child wrote before it ended is in the pipe already.
    if (abierta) {
      ::fcntl(salidaL.fd(), F_SETFL, O_NONBLOCK);
      for (;;) {
        const ssize_t n = ::read(salidaL.fd(), bloque, sizeof bloque);
        if (n > 0)
          salida.append(bloque, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
          continue;
        else
          break;
      }
    }
    if (estado != 0) return std::nullopt;
    return salida;
  }
};

}  // namespace

std::string BuscarPrograma(const std::string& nombre) {
  if (nombre.empty()) return {};
  if (nombre.find('/') != std::string::npos) return EsEjecutable(nombre) ? nombre : std::string();
  const char* path = std::getenv("PATH");
  const std::string carpetas = path != nullptr ? path : "/bin:/usr/bin";
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t fin = carpetas.find(':', inicio);
    std::string carpeta = carpetas.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
    if (carpeta.empty()) carpeta.assign(1, '.');  // GCC 12 warns falsely on = "." (-Wrestrict)
    const std::string candidato = carpeta + "/" + nombre;
    if (EsEjecutable(candidato)) return candidato;
    if (fin == std::string::npos) return {};
    inicio = fin + 1;
  }
}

Procesos& ProcesosDelSistema() {
  static ProcesosPosix procesos;
  return procesos;
}

}  // namespace TM683
