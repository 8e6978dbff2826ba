#pragma once
// Shared fixture: the scripted host, the scripted boxes and the editor's open
// dialog as the window sets it up, with the bridge's state as at a new run.

#include <DialogosGuionizados.h>
#include <TM683.h>

#include "SistemaFalso.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pruebas {

inline const std::u16string FiltroAbrir =
    u"ensamblador ( .asm )|*.asm|listados (.lst)|*.lst|todos los archivos|*.*";

// The texts a user reads, in UTF-8 as DialogosGuionizados::Mensajes() gives them.
inline const std::string MsgNoDetectado =
    "informacion|NO SE HA DETECTADO TM683.\r\nPOR FAVOR SELECCIONE MANUALMENTE LA UBICACIÓN DE ALGUNO DE "
    "LOS ELEMENTOS: ENS68K.EXE, LNK68K.EXE o SIM68K.EXE.";
inline const std::string MsgNoSeleccionado =
    "informacion|NO SE HA SELECCIONADO TM683: ENS68K.EXE, LNK68K.EXE o SIM68K.EXE.";
inline const std::string MsgArchivoES =
    "error|Archivo E/S ERROR.\r\nPor favor ejecute el programa en un entorno con permisos de escritura.";
inline const std::string MsgLlamada = "error|ERROR en la LLAMADA A LA APLICACIÓN";
inline const std::string MsgEntorno = "error|ERROR en las VARIABLES de ENTORNO";

class PruebaTM683 : public ::testing::Test {
 protected:
  void SetUp() override {
    TM683::ReiniciarEstado();
    abrir.filtro = FiltroAbrir;
    sistema.PonArchivo(sistema.programa);
  }
  void TearDown() override { EXPECT_TRUE(dialogos.inesperados.empty()) << dialogos.inesperados.front(); }

  // The usual machine: the tool chain in C:\TM683\, Windows in C:\windows.
  void ConCadenaEnTM683() {
    for (const char* p : {"C:\\TM683\\ENS68K.EXE", "C:\\TM683\\LNK68K.EXE", "C:\\TM683\\SIM68K.EXE"})
      sistema.PonArchivo(p);
  }
  void ConCmdWindows() { sistema.PonArchivo("C:\\windows\\system32\\cmd.exe"); }

  // The dialogs shown, as their filters at the moment they opened.
  std::vector<std::u16string> FiltrosDeDialogos() const {
    std::vector<std::u16string> r;
    for (const auto& s : dialogos.sucesos)
      if (s.clase == DialogosGuionizados::Suceso::Clase::Abrir) r.push_back(s.texto);
    return r;
  }

  SistemaFalso sistema;
  DialogosGuionizados dialogos;
  Dialogos::DialogoArchivo abrir;
};

}  // namespace pruebas
