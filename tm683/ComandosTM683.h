#pragma once
// The editor window's tool chain commands (Assemble, Link, Simulate and
// "Pon PATH TM683"), free of any window code: the window forwards its menu
// items and tool buttons here with its document state and its open dialog.
// They never save or change the document.

#include <Dialogos.h>
#include <Sistema.h>

#include <string>

namespace TM683 {

// What the commands read of the window's document.
struct Documento {
  std::u16string nombreArchivo;  // full path; empty while untitled
  bool modificado = false;
};

void EnsamblarArchivo(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
                      const Documento& doc);
void LinkarArchivo(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
                   const Documento& doc);
void SimularArchivo(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
                    const Documento& doc);
// "Pon PATH TM683": a manual pick that replaces any folder already known.
void PonTM683(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir);

}  // namespace TM683
