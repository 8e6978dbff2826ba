#pragma once
// For the tests that run the fake TM683 programs under the real Wine: a fresh
// prefix in a temporary folder with the programs in its C:\TM683\, started so
// that no window opens and nothing waits for a key. Free of any test
// framework, so that the unit's tests and the window's tests share it.

#include <EntornoPruebas.h>
#include <Sistema.h>
#include <SistemaWine.h>
#include <TM683.h>
#include <Texto.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace pruebas {

inline bool EnPath(const std::string& programa) {
  const char* path = std::getenv("PATH");
  std::stringstream s(path != nullptr ? path : "");
  for (std::string carpeta; std::getline(s, carpeta, ':');)
    if (!carpeta.empty() && ::access((carpeta + "/" + programa).c_str(), X_OK) == 0) return true;
  return false;
}

// Bounds a wait on Wine against a hang; a slow machine only waits longer.
inline bool EsperarA(const std::function<bool()>& condicion,
                     std::chrono::milliseconds limite = std::chrono::seconds(180)) {
  const auto hasta = std::chrono::steady_clock::now() + limite;
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > hasta) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Why the tests with the real Wine cannot run here (a reason to skip), or
// empty. `herramientas` is the folder of the fake ENS68K.EXE, LNK68K.EXE and
// SIM68K.EXE, empty when they could not be built.
inline std::string FaltaParaWine(const std::string& herramientas) {
  for (const char* p : {"wine", "wineboot", "wineserver"})
    if (!EnPath(p)) return std::string(p) + " no est\xC3\xA1 instalado";
  if (herramientas.empty() || !std::filesystem::exists(herramientas + "/ENS68K.EXE"))
    return "no hay programas de prueba (falta mingw-w64)";
  return {};
}

// The real services, watched: every order and batch file started is noted,
// and with `sinInterprete` the interpreter paths are hidden, as on a Windows
// without them (the batch way). Everything else goes to the real host as it
// is.
class Vigilado : public TM683::Sistema {
 public:
  explicit Vigilado(TM683::Sistema& real, bool ocultarInterprete = false)
      : sinInterprete(ocultarInterprete), real_(real) {}
  bool sinInterprete;
  std::vector<std::string> ordenes, bats;

  bool ExisteArchivo(const std::string& ruta) override {
    for (const auto cmd : TM683::RutasCmd)
      if (sinInterprete && ruta == cmd) return false;
    return real_.ExisteArchivo(ruta);
  }
  std::string RutaCorta(const std::string& ruta) override { return real_.RutaCorta(ruta); }
  bool FormaCortaFiel(const std::string& ruta, const std::string& corta) override {
    return real_.FormaCortaFiel(ruta, corta);
  }
  bool PuedeIniciarProgramas() override { return real_.PuedeIniciarProgramas(); }
  std::string CarpetaDelAnfitrion(const std::string& carpeta) override { return real_.CarpetaDelAnfitrion(carpeta); }
  std::string RutaPrograma() override { return real_.RutaPrograma(); }
  bool PonerVariableEntorno(const std::string& n, const std::string& v) override {
    return real_.PonerVariableEntorno(n, v);
  }
  bool EjecutarSinEsperar(const std::string& o) override {
    ordenes.push_back(o);
    return real_.EjecutarSinEsperar(o);
  }
  bool EjecutarBatYEsperar(const std::string& b) override {
    bats.push_back(b);
    return real_.EjecutarBatYEsperar(b);
  }
  bool EscribirArchivo(const std::string& r, const std::string& b) override { return real_.EscribirArchivo(r, b); }
  bool BorrarArchivo(const std::string& r) override { return real_.BorrarArchivo(r); }
  bool Falta32Bits(const std::string& programa) override { return real_.Falta32Bits(programa); }
  void PonerAlEsperar(std::function<void(bool)> f) override { real_.PonerAlEsperar(std::move(f)); }

 private:
  TM683::Sistema& real_;
};

// The batch way: the real services with the interpreter paths hidden.
class SinInterprete : public Vigilado {
 public:
  explicit SinInterprete(TM683::Sistema& real) : Vigilado(real, true) {}
  bool EjecutarBatYEsperar(const std::string& b) override {
    batEjecutado = b;
    return Vigilado::EjecutarBatYEsperar(b);
  }
  std::string batEjecutado;  // the last batch file started
};

class PrefijoWine {
 public:
  // The prefix goes to `carpeta` (not there yet); the programs are copied
  // from `herramientas`.
  PrefijoWine(std::string carpeta, std::string herramientas)
      : ruta_(std::move(carpeta)), herramientas_(std::move(herramientas)) {}
  PrefijoWine(const PrefijoWine&) = delete;
  PrefijoWine& operator=(const PrefijoWine&) = delete;

  ~PrefijoWine() {
    if (levantado_) {
      // The consoles the interpreter way left at its prompt end here.
      Wine({"wineserver", "-k"}, std::chrono::seconds(60));
      Wine({"wineserver", "-w"}, std::chrono::seconds(60));
    }
  }

  // Creates the prefix and installs the programs. Empty when done, else the
  // step that failed.
  std::string Levantar() {
    // No window opens and nothing waits for a key: without a display the
    // consoles are Wine's hidden ones, and every program started reads its
    // standard input from /dev/null.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("IDIOMA");
    ::setenv("WINEDEBUG", "-all", 1);
    // Keeps wineboot from offering to install Mono and Gecko.
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);

    if (!Wine({"wineboot", "-i"}, std::chrono::seconds(120))) return "wineboot -i";
    levantado_ = true;
    if (!Wine({"wineserver", "-w"}, std::chrono::seconds(60))) return "wineserver -w";
    std::error_code e;
    std::filesystem::create_directories(CarpetaTM683(), e);
    for (const char* p : {"ENS68K.EXE", "LNK68K.EXE", "SIM68K.EXE"})
      if (!std::filesystem::copy_file(herramientas_ + "/" + p, CarpetaTM683() + "/" + p, e))
        return std::string("copiar ") + p + ": " + e.message();
    return {};
  }

  const std::string& Ruta() const { return ruta_; }
  // C:\TM683\ as a Linux folder.
  std::string CarpetaTM683() const { return ruta_ + "/drive_c/TM683"; }
  // Each fake program adds "NAME|arguments|IDIOMA" and CR LF to it.
  std::string Registro() const { return CarpetaTM683() + "/registro.txt"; }
  std::string LeerRegistro() const { return LeerArchivo(Registro()); }
  bool Registrado(const std::string& linea) const {
    return LeerRegistro().find(linea + "\r\n") != std::string::npos;
  }

  // A Wine program run in this prefix to its end, within `limite`.
  bool Wine(std::vector<std::string> argumentos, std::chrono::milliseconds limite) const {
    TM683::Procesos::Orden o{std::move(argumentos), {{"WINEPREFIX", ruta_}}};
    return TM683::ProcesosDelSistema().Leer(o, limite).has_value();
  }

  // What Wine itself calls a file (8-bit): its Windows form, then its 8.3
  // form; "?" when Wine cannot tell.
  std::string CortaSegunWine(const std::string& rutaLinux) const {
    TM683::Procesos::Orden w{{"wine", "winepath", "-w", rutaLinux}, {{"WINEPREFIX", ruta_}}};
    const auto larga = TM683::ProcesosDelSistema().Leer(w, std::chrono::seconds(60));
    if (!larga) return "?";
    TM683::Procesos::Orden s{{"wine", "winepath", "-s", larga->substr(0, larga->find('\n'))},
                             {{"WINEPREFIX", ruta_}}};
    const auto corta = TM683::ProcesosDelSistema().Leer(s, std::chrono::seconds(60));
    return corta ? Texto::Utf8AAnsi(corta->substr(0, corta->find('\n'))) : "?";
  }

 private:
  std::string ruta_;
  std::string herramientas_;
  bool levantado_ = false;
};

}  // namespace pruebas
