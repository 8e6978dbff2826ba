#pragma once
// The tool chain's host services on Linux, where the TM683 programs and the
// command interpreter are Windows programs run through Wine. Drive paths
// ("C:\TM683\") are looked up through the drive links of the user's Wine
// prefix, Linux paths (the open dialog, a drop, the editor's own folder) are
// taken as they are; both reach the Windows programs in Wine's 8.3 form.

#include <Sistema.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TM683 {

// Starting host programs, apart so that tests can watch or refuse it.
class Procesos {
 public:
  struct Orden {
    // argumentos[0] is the program; without a "/" it is looked up in PATH.
    std::vector<std::string> argumentos;
    // Set (or replaced) in the child's environment, which is otherwise the
    // program's own.
    std::vector<std::pair<std::string, std::string>> entorno;
  };

  // Called over and over with true on the waiting thread while a wait goes
  // on, then once with false when it is over.
  using AlEsperar = std::function<void(bool esperando)>;

  virtual ~Procesos() = default;

  // Starts the program in a session of its own and returns as soon as it
  // runs; nothing is left to reap. False when it could not be started.
  virtual bool Lanzar(const Orden& orden) = 0;

  // Runs the program and waits without a time limit. Its exit status (128 +
  // signal when a signal ended it), or nothing when it could not be started.
  virtual std::optional<int> Esperar(const Orden& orden, const AlEsperar& alEsperar = {}) = 0;

  // Runs the program and collects its standard output. Nothing when it could
  // not be started, did not end with status 0, or outlived `limite` (then it
  // is killed).
  virtual std::optional<std::string> Leer(const Orden& orden, std::chrono::milliseconds limite,
                                          const AlEsperar& alEsperar = {}) = 0;
};

// The real starter (fork and exec, standard input from /dev/null).
Procesos& ProcesosDelSistema();

// The file exec would run for `nombre`, PATH searched as the shell does (a
// name with a "/" taken as it is); empty when there is none.
std::string BuscarPrograma(const std::string& nombre);

struct ConfiguracionWine {
  // Linux folder of the Wine prefix; empty: $WINEPREFIX, else $HOME/.wine.
  std::string prefijo;
  // The Wine loader; without a "/" it is looked up in PATH at each use.
  std::string wine = "wine";
  // Full path of the running program (UTF-8); empty: /proc/self/exe.
  std::string programa;
  // Null: ProcesosDelSistema().
  Procesos* procesos = nullptr;
};

class SistemaWine : public Sistema {
 public:
  SistemaWine();
  explicit SistemaWine(ConfiguracionWine configuracion);

  bool ExisteArchivo(const std::string& ruta) override;
  std::string RutaCorta(const std::string& ruta) override;
  bool FormaCortaFiel(const std::string& ruta, const std::string& corta) override;
  bool PuedeIniciarProgramas() override;
  std::string RutaPrograma() override;
  bool PonerVariableEntorno(const std::string& nombre, const std::string& valor) override;
  bool EjecutarSinEsperar(const std::string& ordenes) override;
  bool EjecutarBatYEsperar(const std::string& archivoBat) override;
  bool EscribirArchivo(const std::string& ruta, const std::string& bytes) override;
  bool BorrarArchivo(const std::string& ruta) override;
  void PonerAlEsperar(std::function<void(bool)> alEsperar) override;
  // Only for a 32-bit program, by starting the prefix's 32-bit interpreter
  // through Wine; once it started, not again for that tool chain folder in
  // this run.
  bool Falta32Bits(const std::string& programa) override;
  // Through the prefix's drives, as RutaLinux maps them.
  std::string CarpetaDelAnfitrion(const std::string& carpeta) override;

  // --- The mapping, public for the editor's own use and for tests ---

  // The Linux path (UTF-8) of an 8-bit path, each drive path component and
  // the last component of a Linux path matched without regard to case.
  // Nothing when a folder on the way is missing, or, unless `paraCrear`, the
  // entry itself; with `paraCrear` a missing last component is kept as given.
  std::optional<std::string> RutaLinux(const std::string& ruta, bool paraCrear = false);

  // The long Windows form (8-bit) of an existing Linux path: the drive whose
  // folder holds it most closely, else Z:, as Wine names it. Empty when no
  // drive of the prefix reaches it.
  std::string FormaWindows(const std::string& rutaLinux);

  // The prefix in use, as configured or found in the environment.
  std::string Prefijo() const;

  // False for a prefix Wine cannot start a program in and will not build
  // either: its folder is there and set up, but C:\windows\system32 does not
  // lead to a folder (drive_c removed, a broken C: link). Wine would hang or
  // end at once there, so nothing is asked of it.
  bool PrefijoUtilizable();

  // True when Wine can run a batch file: it needs the prefix's own
  // interpreter, or a prefix that is still to be built and will have one.
  bool WinePuedeEjecutarBat();

 private:
  // The short form before the length rule.
  std::string RutaCortaSinLimite(const std::string& ruta);
  Procesos::Orden OrdenWine(std::vector<std::string> argumentos) const;
  std::optional<std::string> RutaLinuxPorWine(const std::string& rutaWindows);

  ConfiguracionWine config_;
  Procesos* procesos_;
  // Wine's 8.3 names depend on the long name alone, so one answer per path
  // holds for the whole run; existence is checked anew each time.
  std::map<std::string, std::string> cortas_;
  Procesos::AlEsperar alEsperar_;
  // The tool chain folders whose 32-bit programs Wine was seen to start.
  std::set<std::string> con32Bits_;
};

// The machine a Windows program is built for, from its PE header: 0x14C for
// 32-bit x86, 0x8664 for x86-64. Nothing for a file that is not one.
std::optional<unsigned> MaquinaPe(const std::string& rutaLinux);
inline constexpr unsigned MaquinaI386 = 0x14C;

// True for "X:" followed by nothing, "\" or "/": a path on a Wine drive.
bool EsRutaDeUnidad(const std::string& ruta);

// The words of a command line as Wine's loader must receive them to rebuild
// it: split at blanks. Nothing when the line cannot pass that way unchanged
// in meaning (a quote, a tab or a line break in it, or no word at all).
std::optional<std::vector<std::string>> PalabrasDeOrden(const std::string& ordenes);

// Whether the locale the environment gives a program (the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty) is installed and encodes text
// in UTF-8. Wine turns Linux file names into Windows ones through it.
bool LocaleUtf8(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace TM683
