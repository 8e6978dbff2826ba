// Hosts without the Windows services: every service reports failure, so the
// commands end with their own messages instead of starting anything.

#include "Sistema.h"

namespace TM683 {

namespace {

class SistemaNoDisponible final : public Sistema {
 public:
  bool ExisteArchivo(const std::string&) override { return false; }
  std::string RutaCorta(const std::string&) override { return {}; }
  std::string RutaPrograma() override { return {}; }
  bool PonerVariableEntorno(const std::string&, const std::string&) override { return false; }
  bool EjecutarSinEsperar(const std::string&) override { return false; }
  bool EjecutarBatYEsperar(const std::string&) override { return false; }
  bool EscribirArchivo(const std::string&, const std::string&) override { return false; }
  bool BorrarArchivo(const std::string&) override { return false; }
};

}  // namespace

Sistema& SistemaAnfitrion() {
  static SistemaNoDisponible sistema;
  return sistema;
}

}  // namespace TM683
