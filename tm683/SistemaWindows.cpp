// The host services on Windows, through the ANSI ("A") calls so that paths
// and command lines stay in the program's 8-bit code page.

#include "Sistema.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

namespace TM683 {

namespace {

// Keeps no state of its own: each method wraps its Windows calls and reduces their outcome to the
// true/false or empty string that the interface promises.
class SistemaWindows final : public Sistema {
 public:
  bool ExisteArchivo(const std::string& ruta) override {
    if (ruta.empty()) return false;
    const DWORD atributos = GetFileAttributesA(ruta.c_str());
    // A missing file and one whose attributes cannot be read both give INVALID_FILE_ATTRIBUTES, so
    // both count as absent.
    return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  std::string RutaCorta(const std::string& ruta) override {
    if (ruta.empty()) return {};
    static_assert(LimiteRuta == MAX_PATH);
    char corta[LimiteRuta];
    const DWORD n = GetShortPathNameA(ruta.c_str(), corta, LimiteRuta);
    // 0: no such file; LimiteRuta or more: the buffer was too small, and a cut
    // path would name another file.
    if (n == 0 || n >= LimiteRuta) return {};
    return std::string(corta, n);
  }

  std::string RutaPrograma() override {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
      const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (n == 0) return {};
      // A truncated path returns the full buffer size, so only a smaller count proves that the
      // path fitted. Otherwise the buffer doubles, from 260 to 520 to 1040, and the call is
      // repeated.
      if (n < buffer.size()) return std::string(buffer.data(), n);
      buffer.resize(buffer.size() * 2);
    }
  }

  bool PonerVariableEntorno(const std::string& nombre, const std::string& valor) override {
    return SetEnvironmentVariableA(nombre.c_str(), valor.c_str()) != 0;
  }

  bool EjecutarSinEsperar(const std::string& ordenes) override {
    // WinExec reports success with a value above 31; lower values are error codes.
    return WinExec(ordenes.c_str(), SW_SHOW) > 31;
  }

  bool EjecutarBatYEsperar(const std::string& archivoBat) override {
    STARTUPINFOA inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION proceso{};
    // The null environment and folder make the batch file inherit the program's own. Its exit code
    // is not read, so false means only that it did not start.
    if (!CreateProcessA(archivoBat.c_str(), nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        nullptr, &inicio, &proceso))
      return false;
    WaitForSingleObject(proceso.hProcess, INFINITE);
    // Both handles belong to the caller, and each run would leak them if they were not closed.
    CloseHandle(proceso.hThread);
    CloseHandle(proceso.hProcess);
    return true;
  }

  bool EscribirArchivo(const std::string& ruta, const std::string& bytes) override {
    const HANDLE h = CreateFileA(ruta.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD escritos = 0;
    const bool escrito = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr) &&
                         escritos == bytes.size();
    // Closed even after a failed write, and before the deletion: the file was opened without
    // sharing, so DeleteFileA would fail while the handle is open.
    const bool cerrado = CloseHandle(h) != 0;
    if (escrito && cerrado) return true;
    DeleteFileA(ruta.c_str());
    return false;
  }

  bool BorrarArchivo(const std::string& ruta) override { return DeleteFileA(ruta.c_str()) != 0; }
};

}  // namespace

Sistema& SistemaAnfitrion() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static SistemaWindows sistema;
  return sistema;
}

}  // namespace TM683
