#include "SistemaWine.h"

#include <Archivos.h>
#include <NombresArchivo.h>
#include <Texto.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <cstdlib>
#include <clocale>
#include <dirent.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TM683 {

namespace {

// Wine may have to bring a new prefix up before it answers, which takes a
// while; past this the editor stops waiting and goes on without 8.3 names.
constexpr std::chrono::seconds LimiteWinepath{120};

bool Existe(const std::string& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0;
}

bool EsCarpeta(const std::string& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Unir(const std::string& carpeta, const std::string& nombre) {
  if (carpeta.empty()) return nombre;
  if (carpeta.back() == '/') return carpeta + nombre;
  return carpeta + "/" + nombre;
}

// Upper case of one character for the comparison of names, over the letters
// a student's file names are written in (Latin, Greek, Cyrillic).
char16_t Mayuscula(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
      (c >= 0x430 && c <= 0x44F))
    return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  // Latin Extended-A pairs its letters upper then lower, with the order
  // swapped between U+0139 and U+0148 and from U+0179 on.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<char16_t>(c & ~1u);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    return (c & 1u) ? c : static_cast<char16_t>(c - 1);
  return c;
}

std::u16string Plegar(const std::string& utf8) {
  std::u16string r = Texto::Utf8AWide(utf8);
  for (char16_t& c : r) c = Mayuscula(c);
  return r;
}

// The name of the entry of `carpeta` that `nombre` denotes without regard to
// case: the exact name when present, else the first match in byte order.
std::optional<std::string> BuscarEntrada(const std::string& carpeta, const std::string& nombre) {
  if (Existe(Unir(carpeta, nombre))) return nombre;
  DIR* d = ::opendir(carpeta.empty() ? "." : carpeta.c_str());
  if (d == nullptr) return std::nullopt;
  const std::u16string clave = Plegar(nombre);
  std::optional<std::string> hallado;
  while (const dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (Plegar(n) == clave && (!hallado || n < *hallado) && Existe(Unir(carpeta, n))) hallado = n;
  }
  ::closedir(d);
  return hallado;
}

// Components of the part of a drive path after "X:", with "." dropped and
// ".." taking back the one before it, as Windows reads a full path.
std::vector<std::string> Componentes(const std::string& resto) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i <= resto.size()) {
    const std::size_t fin = resto.find_first_of("\\/", i);
    const std::string c = resto.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
    if (c == "..") {
      if (!r.empty()) r.pop_back();
    } else if (!c.empty() && c != ".") {
      r.push_back(c);
    }
    if (fin == std::string::npos) break;
    i = fin + 1;
  }
  return r;
}

std::optional<std::string> Realpath(const std::string& ruta) {
  char real[PATH_MAX];
  if (::realpath(ruta.c_str(), real) == nullptr) return std::nullopt;
  return std::string(real);
}

std::string PrimeraLinea(const std::string& texto) {
  const std::size_t fin = texto.find_first_of("\r\n");
  return texto.substr(0, fin);
}

// A path too long for Windows' buffer is no path at all there.
std::string DentroDelLimite(std::string ruta) {
  if (ruta.size() >= LimiteRuta) return {};
  return ruta;
}

bool CarpetaVaciaONueva(const std::string& ruta) {
  DIR* d = ::opendir(ruta.c_str());
  if (d == nullptr) return !Existe(ruta);
  bool vacia = true;
  while (const dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") {
      vacia = false;
      break;
    }
  }
  ::closedir(d);
  return vacia;
}

const char* Variable(const char* nombre) {
  const char* v = std::getenv(nombre);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

}  // namespace

bool LocaleUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* locale = nullptr;
  for (const char* v : {lcAll, lcCtype, lang})
    if (locale == nullptr && v != nullptr && *v != '\0') locale = v;
  if (locale == nullptr) return false;  // the C locale
  // A locale that is named but not installed leaves the program in the C
  // locale: only the character set of one that loads counts.
  const locale_t l = ::newlocale(LC_CTYPE_MASK, locale, locale_t{});
  if (l == locale_t{}) return false;
  const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, l)) == "UTF-8";
  ::freelocale(l);
  return utf8;
}

bool EsRutaDeUnidad(const std::string& ruta) {
  if (ruta.size() < 2 || ruta[1] != ':') return false;
  const char l = ruta[0];
  if (!((l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z'))) return false;
  return ruta.size() == 2 || ruta[2] == '\\' || ruta[2] == '/';
}

std::optional<std::vector<std::string>> PalabrasDeOrden(const std::string& ordenes) {
  std::vector<std::string> palabras;
  std::string palabra;
  for (const char c : ordenes) {
    // Wine quotes a word that holds a quote or a tab, and a line break would
    // end the command: neither would reach the interpreter as written.
    if (c == '"' || (static_cast<unsigned char>(c) < 0x20)) return std::nullopt;
    if (c == ' ') {
      if (!palabra.empty()) palabras.push_back(std::move(palabra));
      palabra.clear();
    } else {
      palabra += c;
    }
  }
  if (!palabra.empty()) palabras.push_back(std::move(palabra));
  if (palabras.empty()) return std::nullopt;
  return palabras;
}

SistemaWine::SistemaWine() : SistemaWine(ConfiguracionWine{}) {}

SistemaWine::SistemaWine(ConfiguracionWine configuracion)
    : config_(std::move(configuracion)),
      procesos_(config_.procesos != nullptr ? config_.procesos : &ProcesosDelSistema()) {}

std::string SistemaWine::Prefijo() const {
  if (!config_.prefijo.empty()) return config_.prefijo;
  if (const char* p = std::getenv("WINEPREFIX"); p != nullptr && *p != '\0') return p;
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') return std::string(h) + "/.wine";
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return std::string(pw->pw_dir) + "/.wine";
  return ".wine";
}

Procesos::Orden SistemaWine::OrdenWine(std::vector<std::string> argumentos) const {
  Procesos::Orden orden;
  orden.argumentos.push_back(config_.wine);
  for (auto& a : argumentos) orden.argumentos.push_back(std::move(a));
  orden.entorno.emplace_back("WINEPREFIX", Prefijo());
  // Wine's diagnostics would only fill the editor's own error output.
  if (std::getenv("WINEDEBUG") == nullptr) orden.entorno.emplace_back("WINEDEBUG", "-all");
  // Wine reads the Linux names it is given, and writes the ones it gives
  // back, in the locale's character set: outside UTF-8 an accented name
  // would not reach the file it names.
  if (!LocaleUtf8(Variable("LC_ALL"), Variable("LC_CTYPE"), Variable("LANG")))
    orden.entorno.emplace_back("LC_ALL", "C.UTF-8");
  return orden;
}

bool SistemaWine::PrefijoUtilizable() {
  const std::string prefijo = Prefijo();
  // Wine builds a prefix in a folder that is missing or empty.
  if (CarpetaVaciaONueva(prefijo)) return true;
  const auto sistema = RutaLinux("C:\\windows\\system32");
  return sistema && EsCarpeta(*sistema);
}

bool SistemaWine::WinePuedeEjecutarBat() {
  if (CarpetaVaciaONueva(Prefijo())) return true;
  return PrefijoUtilizable() && ExisteArchivo("C:\\windows\\system32\\cmd.exe");
}

void SistemaWine::PonerAlEsperar(std::function<void(bool)> alEsperar) { alEsperar_ = std::move(alEsperar); }

std::optional<std::string> SistemaWine::RutaLinuxPorWine(const std::string& rutaWindows) {
  if (!PrefijoUtilizable()) return std::nullopt;
  const auto salida = procesos_->Leer(OrdenWine({"winepath", "-u", Texto::AnsiAUtf8(rutaWindows)}), LimiteWinepath,
                                      alEsperar_);
  if (!salida) return std::nullopt;
  std::string r = PrimeraLinea(*salida);
  if (r.empty()) return std::nullopt;
  return r;
}

std::string SistemaWine::CarpetaDelAnfitrion(const std::string& carpeta) {
  return RutaLinux(carpeta).value_or(std::string());
}

std::optional<std::string> SistemaWine::RutaLinux(const std::string& ruta, bool paraCrear) {
  if (ruta.empty()) return std::nullopt;
  const std::string u = Texto::AnsiAUtf8(ruta);

  if (!EsRutaDeUnidad(ruta)) {
    // A Linux path: the folders as they are, the last name as Windows would
    // match it (the tools write P1.OBJ where the editor looks for p1.OBJ).
    const std::size_t barra = u.rfind('/');
    const std::string carpeta = barra == std::string::npos ? std::string() : u.substr(0, barra + 1);
    const std::string nombre = u.substr(barra == std::string::npos ? 0 : barra + 1);
    if (nombre.empty() || nombre == "." || nombre == "..") {
      if (Existe(u)) return u;
      return std::nullopt;
    }
    if (const auto e = BuscarEntrada(carpeta, nombre)) return carpeta + *e;
    if (paraCrear && (carpeta.empty() || EsCarpeta(carpeta))) return u;
    return std::nullopt;
  }

  const std::string letra(1, static_cast<char>(ruta[0] | 0x20));
  const std::string dosdevices = Prefijo() + "/dosdevices";
  std::string actual;
  if (const auto raiz = Realpath(dosdevices + "/" + letra + ":"); raiz && EsCarpeta(*raiz))
    actual = *raiz;
  else if (letra == "z" && !Existe(dosdevices))
    // A prefix Wine has not created yet will have Z: on the root folder.
    actual.assign(1, '/');
  else
    return std::nullopt;
  const std::vector<std::string> componentes = Componentes(u.substr(2));
  bool corto = false;
  for (std::size_t i = 0; i < componentes.size(); ++i) {
    const bool ultimo = i + 1 == componentes.size();
    corto = corto || componentes[i].find('~') != std::string::npos;
    const auto e = BuscarEntrada(actual, componentes[i]);
    if (!e) {
      if (ultimo && paraCrear) return Unir(actual, componentes[i]);
      // 8.3 names ("MISPRO~1", as RutaCorta gives them) are Wine's own to
      // undo; no other component can be found any other way.
      if (!corto) return std::nullopt;
      auto r = RutaLinuxPorWine(ruta);
      if (!r) return std::nullopt;
      const std::size_t barra = r->rfind('/');
      const bool valido = paraCrear ? barra != std::string::npos && EsCarpeta(r->substr(0, barra + 1)) : Existe(*r);
      if (!valido) return std::nullopt;
      return r;
    }
    actual = Unir(actual, *e);
    if (!ultimo && !EsCarpeta(actual)) return std::nullopt;
  }
  return actual;
}

std::string SistemaWine::FormaWindows(const std::string& rutaLinux) {
  // The folder is followed through links as Wine follows it; the name stays,
  // since a link's 8.3 name is its own.
  std::string real;
  if (EsCarpeta(rutaLinux)) {
    const auto r = Realpath(rutaLinux);
    if (!r) return {};
    real = *r;
  } else {
    const std::size_t barra = rutaLinux.rfind('/');
    const std::string carpeta = barra == std::string::npos ? "." : (barra == 0 ? "/" : rutaLinux.substr(0, barra));
    const auto r = Realpath(carpeta);
    if (!r) return {};
    real = Unir(*r, rutaLinux.substr(barra == std::string::npos ? 0 : barra + 1));
  }

  const std::string dosdevices = Prefijo() + "/dosdevices";
  char unidad = 0;
  std::string raiz;
  if (DIR* d = ::opendir(dosdevices.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() != 2 || n[1] != ':' || n[0] < 'a' || n[0] > 'z') continue;
      const auto destino = Realpath(dosdevices + "/" + n);
      if (!destino || !EsCarpeta(*destino)) continue;
      const std::string& dst = *destino;
      const bool contiene = dst == "/" || real == dst || real.compare(0, dst.size() + 1, dst + "/") == 0;
      // The drive closest to the file wins (C: over Z: for drive_c); between
      // drives on one folder, the first letter.
      if (contiene && (unidad == 0 || dst.size() > raiz.size() || (dst.size() == raiz.size() && n[0] < unidad))) {
        unidad = n[0];
        raiz = dst;
      }
    }
    ::closedir(d);
  } else {
    unidad = 'z';
    raiz.assign(1, '/');  // GCC 12 warns falsely on = "/" (-Wrestrict)
  }
  if (unidad == 0) return {};

  std::string resto = real.substr(raiz == "/" ? 1 : std::min(real.size(), raiz.size() + 1));
  for (char& c : resto)
    if (c == '/') c = '\\';
  std::string r;
  r += static_cast<char>(unidad - 'a' + 'A');
  r += ":\\";
  r += resto;
  return Texto::Utf8AAnsi(r);
}

bool SistemaWine::ExisteArchivo(const std::string& ruta) {
  const auto l = RutaLinux(ruta);
  return l && Existe(*l) && !EsCarpeta(*l);
}

// Windows takes a short form of 260 characters or more as none: so here,
// whichever way the form was found.
std::string SistemaWine::RutaCorta(const std::string& ruta) { return DentroDelLimite(RutaCortaSinLimite(ruta)); }

std::string SistemaWine::RutaCortaSinLimite(const std::string& ruta) {
  const auto l = RutaLinux(ruta);
  if (!l || !Existe(*l)) return {};
  std::string larga;
  if (EsRutaDeUnidad(ruta)) {
    larga = ruta;
    for (char& c : larga)
      if (c == '/') c = '\\';
  } else {
    larga = FormaWindows(*l);
    // No drive reaches it: the name it has is the best there is.
    if (larga.empty()) return ruta;
  }
  if (const auto c = cortas_.find(larga); c != cortas_.end()) return c->second;
  // A prefix Wine cannot start in gives no answer, only a long wait.
  if (!PrefijoUtilizable()) return larga;
  const auto salida =
      procesos_->Leer(OrdenWine({"winepath", "-s", Texto::AnsiAUtf8(larga)}), LimiteWinepath, alEsperar_);
  const std::string corta = salida ? Texto::Utf8AAnsi(PrimeraLinea(*salida)) : std::string();
  // Without Wine's answer the long form still names the file for Wine.
  if (corta.empty()) return larga;
  cortas_[larga] = corta;
  return corta;
}

// Wine makes its 8.3 names up from the long ones, and two long names may get
// the same one; a name it could not shorten comes back long, and a backslash
// in a Linux name splits it into other folders there. Read back the way Wine
// reads it (its own winepath for a hashed name), the form must reach the same
// file: same device, same inode.
bool SistemaWine::FormaCortaFiel(const std::string& ruta, const std::string& corta) {
  const auto larga = RutaLinux(ruta);
  const auto vuelta = RutaLinux(corta);
  struct stat a {}, b {};
  if (!larga || !vuelta || ::stat(larga->c_str(), &a) != 0 || ::stat(vuelta->c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SistemaWine::PuedeIniciarProgramas() { return !BuscarPrograma(config_.wine).empty() && PrefijoUtilizable(); }

std::string SistemaWine::RutaPrograma() {
  if (!config_.programa.empty()) return Texto::Utf8AAnsi(config_.programa);
  std::string r(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", r.data(), r.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= r.size()) return {};
  r.resize(static_cast<std::size_t>(n));
  return Texto::Utf8AAnsi(r);
}

bool SistemaWine::PonerVariableEntorno(const std::string& nombre, const std::string& valor) {
  if (nombre.empty() || nombre.find('=') != std::string::npos) return false;
  return ::setenv(Texto::AnsiAUtf8(nombre).c_str(), Texto::AnsiAUtf8(valor).c_str(), 1) == 0;
}

bool SistemaWine::EjecutarSinEsperar(const std::string& ordenes) {
  // wineconsole opens the console window the interpreter writes to, as
  // Windows gives one to a console program started from a window.
  auto palabras = PalabrasDeOrden(ordenes);
  if (!palabras || !PrefijoUtilizable()) return false;
  std::vector<std::string> argumentos{"wineconsole"};
  for (const auto& p : *palabras) argumentos.push_back(Texto::AnsiAUtf8(p));
  return procesos_->Lanzar(OrdenWine(std::move(argumentos)));
}

bool SistemaWine::EjecutarBatYEsperar(const std::string& archivoBat) {
  if (!ExisteArchivo(archivoBat) || archivoBat.find('"') != std::string::npos) return false;
  // Without the interpreter Wine's console would only say that the batch
  // could not start, and wait for a key while the editor waits for it.
  if (!WinePuedeEjecutarBat()) return false;
  std::string windows = archivoBat;
  if (!EsRutaDeUnidad(windows)) {
    windows = FormaWindows(*RutaLinux(archivoBat));
    if (windows.empty()) return false;
  }
  // Wine runs a batch file given as the program through its interpreter;
  // wineconsole waits for it and shows its console meanwhile.
  return procesos_->Esperar(OrdenWine({"wineconsole", Texto::AnsiAUtf8(windows)}), alEsperar_).has_value();
}

std::optional<unsigned> MaquinaPe(const std::string& rutaLinux) {
  std::ifstream f(rutaLinux, std::ios::binary);
  unsigned char mz[64];
  if (!f.read(reinterpret_cast<char*>(mz), sizeof mz) || mz[0] != 'M' || mz[1] != 'Z') return std::nullopt;
  const std::uint32_t pe = mz[60] | (mz[61] << 8) | (mz[62] << 16) | (std::uint32_t(mz[63]) << 24);
  unsigned char firma[6];
  if (!f.seekg(pe) || !f.read(reinterpret_cast<char*>(firma), sizeof firma)) return std::nullopt;
  if (firma[0] != 'P' || firma[1] != 'E' || firma[2] != 0 || firma[3] != 0) return std::nullopt;
  return firma[4] | (firma[5] << 8);
}

bool SistemaWine::Falta32Bits(const std::string& programa) {
  const auto l = RutaLinux(programa);
  if (!l || MaquinaPe(*l) != MaquinaI386) return false;
  const std::string carpeta = CarpetaDe(programa);
  if (con32Bits_.count(carpeta) != 0) return false;
  // A prefix Wine cannot start in tells nothing: the launch reports it.
  if (!PrefijoUtilizable()) return false;
  // The 32-bit interpreter of a 64-bit prefix is in syswow64; a 32-bit
  // prefix has only its own.
  std::string interprete = "C:\\windows\\syswow64\\cmd.exe";
  {
    std::ifstream reg(Prefijo() + "/system.reg");
    std::string linea;
    for (int i = 0; i < 10 && std::getline(reg, linea); ++i)
      if (linea.rfind("#arch=win32", 0) == 0) interprete = "C:\\windows\\system32\\cmd.exe";
  }
  // Wine without its 32-bit part prints nothing and ends with status 0.
  const auto salida =
      procesos_->Leer(OrdenWine({interprete, "/c", "echo", "ZORVEN32"}), LimiteWinepath, alEsperar_);
  const bool falta = !salida || salida->find("ZORVEN32") == std::string::npos;
  // A refusal is not kept: the student installs what is missing and tries
  // again without restarting the editor.
  if (!falta) con32Bits_.insert(carpeta);
  return falta;
}

bool SistemaWine::EscribirArchivo(const std::string& ruta, const std::string& bytes) {
  const auto l = RutaLinux(ruta, true);
  return l && Archivos::ReemplazarArchivo(*l, bytes).ok();
}

bool SistemaWine::BorrarArchivo(const std::string& ruta) {
  const auto l = RutaLinux(ruta);
  return l && !EsCarpeta(*l) && ::unlink(l->c_str()) == 0;
}

}  // namespace TM683
