#pragma once
// The host services the tool chain bridge needs, behind one small interface so
// that tests hand it a scripted stand-in and each platform its own calls. Every
// path and command line is 8-bit text in the Windows ANSI code page (1252).

#include <cstddef>
#include <functional>
#include <string>

namespace TM683 {

// A path of this many characters or more does not fit Windows' path buffer:
// such a short form is taken as none at all, on every host.
inline constexpr std::size_t LimiteRuta = 260;

class Sistema {
 public:
  virtual ~Sistema() = default;

  // True when a file (not a folder) of that name is present; names compare
  // without regard to case, as the Windows file system compares them.
  virtual bool ExisteArchivo(const std::string& ruta) = 0;

  // The path with every component in its 8.3 form; empty for an empty name, a
  // file that does not exist, or a form of LimiteRuta characters or more.
  virtual std::string RutaCorta(const std::string& ruta) = 0;

  // Whether `corta`, a form RutaCorta gave for `ruta`, leads back to that
  // very file when a Windows program opens it. A host whose short names are
  // kept by the file system itself (Windows) can trust them.
  virtual bool FormaCortaFiel(const std::string& ruta, const std::string& corta) {
    (void)ruta;
    (void)corta;
    return true;
  }

  // False when the host can start no program at all (under Wine: no Wine to
  // be found, or a prefix it can neither use nor build). Its short forms are
  // then only the long names, which are not judged as such: the start itself
  // tells the user what fails.
  virtual bool PuedeIniciarProgramas() { return true; }

  // The host folder (as the host's own file calls take it) that holds the
  // files of `carpeta`, a folder as the tool programs see it (8-bit, a
  // separator at the end or not); empty when the host reaches none. A host
  // whose programs see its own paths gives the folder back as it is.
  virtual std::string CarpetaDelAnfitrion(const std::string& carpeta) { return carpeta; }

  // Full path of the running program.
  virtual std::string RutaPrograma() = 0;

  // Sets a variable in the program's own environment, inherited by every
  // program started afterwards. False when it could not be set.
  virtual bool PonerVariableEntorno(const std::string& nombre, const std::string& valor) = 0;

  // Starts a command line in a console window that is shown, without waiting
  // for it. False when it could not be started.
  virtual bool EjecutarSinEsperar(const std::string& ordenes) = 0;

  // Starts a batch file in the program's environment and current folder and
  // waits, without a time limit, until it has ended. False when it could not
  // be started (then nothing ran).
  virtual bool EjecutarBatYEsperar(const std::string& archivoBat) = 0;

  // Creates or overwrites a file with exactly these bytes. False when
  // creating, writing or closing failed; no partial file is left behind then.
  virtual bool EscribirArchivo(const std::string& ruta, const std::string& bytes) = 0;

  // False when the file could not be deleted.
  virtual bool BorrarArchivo(const std::string& ruta) = 0;

  // True when `programa` is a 32-bit Windows program and this host cannot
  // start one at all (Wine without its 32-bit part ends such a start at once,
  // without a word, as if the tool had run). False when it can, or cannot
  // tell: the launch then goes ahead as usual.
  virtual bool Falta32Bits(const std::string& programa) {
    (void)programa;
    return false;
  }

  // Called over and over with true, on the calling thread, while the host
  // waits for a program of its own (Wine bringing a new prefix up takes
  // seconds), then once with false when that wait is over: the window keeps
  // painting meanwhile and shows that it is busy. A host that never waits so
  // long ignores it.
  virtual void PonerAlEsperar(std::function<void(bool esperando)> alEsperar) { (void)alEsperar; }
};

// The host's real services, one instance for the process: the Windows calls
// on Windows, the programs run through Wine on Linux (its library under
// linux/), elsewhere a stand-in that reports every service as failed.
Sistema& SistemaAnfitrion();

}  // namespace TM683
