// The host services of the Linux editor: the TM683 programs run through the
// user's Wine. Takes the place of SistemaNoDisponible.cpp on Linux.

#include "SistemaWine.h"

namespace TM683 {

Sistema& SistemaAnfitrion() {
  static SistemaWine sistema;
  return sistema;
}

}  // namespace TM683
