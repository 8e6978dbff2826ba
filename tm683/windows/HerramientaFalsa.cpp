// A stand-in for one of the three TM683 console programs, for the tests that
// run the real Windows services: it reports what it was handed (its command
// line after the program and the IDIOMA variable) on the console and in
// registro.txt beside itself; as the assembler it also writes the object file
// beside its input. Built once per program with HERRAMIENTA set to its name.

#include <NombresArchivo.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

#ifndef HERRAMIENTA
#error "HERRAMIENTA must name the program (ENS68K, LNK68K or SIM68K)"
#endif

namespace {

// The command line without the program's own path, blanks trimmed.
std::string Argumentos() {
  const std::string linea = GetCommandLineA();
  std::size_t i = 0;
  if (!linea.empty() && linea[0] == '"') {
    i = linea.find('"', 1);
    i = i == std::string::npos ? linea.size() : i + 1;
  } else {
    while (i < linea.size() && linea[i] != ' ' && linea[i] != '\t') ++i;
  }
  while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t')) ++i;
  std::size_t fin = linea.size();
  while (fin > i && (linea[fin - 1] == ' ' || linea[fin - 1] == '\t')) --fin;
  return linea.substr(i, fin - i);
}

std::string Variable(const char* nombre) {
  char valor[256];
  const DWORD n = GetEnvironmentVariableA(nombre, valor, sizeof valor);
  if (n == 0 || n >= sizeof valor) return "(sin valor)";
  return std::string(valor, n);
}

bool Annadir(const std::string& ruta, const std::string& texto, bool alFinal) {
  const HANDLE h = CreateFileA(ruta.c_str(), alFinal ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               alFinal ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD escritos = 0;
  const BOOL ok = WriteFile(h, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
  CloseHandle(h);
  return ok && escritos == texto.size();
}

}  // namespace

int main() {
  const std::string argumentos = Argumentos();
  const std::string idioma = Variable("IDIOMA");
  std::printf("%s: [%s] IDIOMA=[%s]\n", HERRAMIENTA, argumentos.c_str(), idioma.c_str());

  char propia[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, propia, MAX_PATH);
  const std::string registro = TM683::CarpetaDe(std::string(propia, n)) + "registro.txt";
  if (!Annadir(registro, std::string(HERRAMIENTA) + "|" + argumentos + "|" + idioma + "\r\n", true)) return 2;

  if (std::string(HERRAMIENTA) == "ENS68K") {
    const std::string fuente = argumentos.substr(0, argumentos.find(','));
    // It is handed the short form; the object file takes the source's own
    // (long) name, as the editor looks for it.
    char larga[MAX_PATH];
    const DWORD l = fuente.empty() ? 0 : GetLongPathNameA(fuente.c_str(), larga, MAX_PATH);
    if (l == 0 || l >= MAX_PATH) return 1;
    if (!Annadir(TM683::CambiarExtension(std::string(larga, l), ".OBJ"), "OBJ de " + fuente + "\r\n", false))
      return 3;
  }
  return 0;
}
