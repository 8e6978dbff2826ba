#pragma once
// A scripted stand-in for the host services: a small Windows file system held
// in memory (drive paths, names compared without regard to case, folders apart
// from files, short forms given per path, folders that refuse writes), and a
// record of everything the code under test asked the host to do.

#include <NombresArchivo.h>
#include <Sistema.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pruebas {

class SistemaFalso : public TM683::Sistema {
 public:
  // --- The scripted world ---
  std::string programa = "C:\\ZORVEN\\ZORVEN.EXE";
  bool fallaEntorno = false;        // SetEnvironmentVariableA fails
  bool fallaInicioOrden = false;    // WinExec fails
  bool fallaInicioBat = false;      // CreateProcessA fails
  bool sinProgramas = false;        // the host can start nothing at all
  // Runs while a batch file "runs", e.g. to play the tool writing its output.
  std::function<void(const std::string& bat)> alEjecutarBat;
  // Runs when a command line is started, e.g. to play a long wait on the host.
  std::function<void()> alLanzar;
  // Programs the host cannot start, being 32-bit on a host without that part.
  std::set<std::string> sin32Bits;
  // What the code under test asked to hear while the host waits.
  std::function<void(bool esperando)> alEsperar;

  // A file (its folders appear with it).
  void PonArchivo(const std::string& ruta, const std::string& contenido = {}) {
    PonCarpeta(Padre(ruta));
    archivos_[Clave(ruta)] = contenido;
  }
  void PonCarpeta(const std::string& ruta) {
    for (std::string c = Clave(ruta); !c.empty(); c = Padre(c)) carpetas_.insert(c);
  }
  void QuitaArchivo(const std::string& ruta) { archivos_.erase(Clave(ruta)); }
  // The 8.3 form of one existing path; paths not given here are already short.
  void PonCorta(const std::string& larga, const std::string& corta) { cortas_[Clave(larga)] = corta; }
  // A short form that, read back, leads to another file or to none.
  void PonCortaInfiel(const std::string& larga, const std::string& corta) {
    PonCorta(larga, corta);
    infieles_.insert(Clave(larga));
  }
  // Files in this folder cannot be created, written or deleted.
  void ProtegeCarpeta(const std::string& carpeta) { protegidas_.insert(Clave(carpeta)); }

  bool Existe(const std::string& ruta) const { return archivos_.count(Clave(ruta)) != 0; }
  std::string Contenido(const std::string& ruta) const {
    const auto it = archivos_.find(Clave(ruta));
    return it == archivos_.end() ? std::string() : it->second;
  }

  // --- What was asked of the host, in order ---
  struct Bat {
    std::string ruta;
    std::string contenido;  // the file as it stood when it was started
  };
  std::vector<std::string> consultas;  // ExisteArchivo, in order
  std::vector<std::string> fieles;     // "long|short", each FormaCortaFiel asked
  std::vector<std::string> consultas32;  // Falta32Bits, in order
  std::vector<std::string> ordenes;    // command lines started without waiting
  std::vector<Bat> bats;               // batch files started
  std::vector<std::string> entorno;    // "NAME=value", each change asked for
  std::map<std::string, std::string> variables;  // the environment as it stands
  std::vector<std::string> escritos;   // files written (paths as given)
  std::vector<std::string> borrados;   // files deleted (paths as given)

  // --- TM683::Sistema ---
  bool ExisteArchivo(const std::string& ruta) override {
    consultas.push_back(ruta);
    return Existe(ruta);
  }
  std::string RutaCorta(const std::string& ruta) override {
    if (ruta.empty()) return {};
    const std::string c = Clave(ruta);
    if (!archivos_.count(c) && !carpetas_.count(c)) return {};
    const auto it = cortas_.find(c);
    return it == cortas_.end() ? ruta : it->second;
  }
  bool FormaCortaFiel(const std::string& ruta, const std::string& corta) override {
    fieles.push_back(ruta + "|" + corta);
    return !infieles_.count(Clave(ruta));
  }
  bool PuedeIniciarProgramas() override { return !sinProgramas; }
  std::string RutaPrograma() override { return programa; }
  // The host folder of each tool folder, as the tools write it; any other
  // the host reaches not.
  std::map<std::string, std::string> carpetasDelAnfitrion;
  std::string CarpetaDelAnfitrion(const std::string& carpeta) override {
    const auto it = carpetasDelAnfitrion.find(carpeta);
    return it == carpetasDelAnfitrion.end() ? std::string() : it->second;
  }
  bool Falta32Bits(const std::string& ruta) override {
    consultas32.push_back(ruta);
    for (const auto& p : sin32Bits)
      if (Clave(p) == Clave(ruta)) return true;
    return false;
  }
  bool PonerVariableEntorno(const std::string& nombre, const std::string& valor) override {
    entorno.push_back(nombre + "=" + valor);
    if (fallaEntorno) return false;
    variables[nombre] = valor;
    return true;
  }
  bool EjecutarSinEsperar(const std::string& linea) override {
    ordenes.push_back(linea);
    if (alLanzar) alLanzar();
    return !fallaInicioOrden;
  }
  void PonerAlEsperar(std::function<void(bool esperando)> f) override { alEsperar = std::move(f); }
  bool EjecutarBatYEsperar(const std::string& bat) override {
    bats.push_back({bat, Existe(bat) ? Contenido(bat) : std::string("<no existe>")});
    if (fallaInicioBat || !Existe(bat)) return false;
    if (alEjecutarBat) alEjecutarBat(bat);
    return true;
  }
  bool EscribirArchivo(const std::string& ruta, const std::string& bytes) override {
    escritos.push_back(ruta);
    const std::string carpeta = Padre(Clave(ruta));
    if (!carpetas_.count(carpeta) || protegidas_.count(carpeta) || carpetas_.count(Clave(ruta))) return false;
    archivos_[Clave(ruta)] = bytes;
    return true;
  }
  bool BorrarArchivo(const std::string& ruta) override {
    borrados.push_back(ruta);
    if (protegidas_.count(Padre(Clave(ruta)))) return false;
    return archivos_.erase(Clave(ruta)) != 0;
  }

 private:
  // Windows compares names without regard to case; a trailing backslash names
  // the same folder.
  static std::string Clave(const std::string& ruta) {
    std::string c = TM683::MayusculasAscii(ruta);
    while (c.size() > 1 && c.back() == '\\') c.pop_back();
    return c;
  }
  static std::string Padre(const std::string& ruta) {
    std::string p = TM683::CarpetaDe(ruta, "\\:");
    while (p.size() > 1 && p.back() == '\\') p.pop_back();
    return p == ruta ? std::string() : p;
  }

  std::map<std::string, std::string> archivos_;
  std::set<std::string> carpetas_;
  std::set<std::string> protegidas_;
  std::map<std::string, std::string> cortas_;
  std::set<std::string> infieles_;
};

}  // namespace pruebas
