#pragma once
// The message boxes and file dialogs of the benchmarks: they show nothing,
// answer No, confirm the names queued for the file dialogs (and cancel once
// there are none), and count the messages, which a sound run never shows.

#include <Dialogos.h>

#include <deque>
#include <string>

class DialogosMudos : public Dialogos::Servicio {
 public:
  std::deque<std::u16string> archivos;
  int mensajes = 0;
  void Mensaje(Dialogos::Tipo, std::u16string_view) override { ++mensajes; }
  Dialogos::Respuesta Pregunta(std::u16string_view) override { return Dialogos::Respuesta::No; }
  Dialogos::Respuesta PreguntaSiNo(std::u16string_view) override { return Dialogos::Respuesta::No; }
  bool Abrir(Dialogos::DialogoArchivo& d) override { return Dar(d); }
  bool Guardar(Dialogos::DialogoArchivo& d) override { return Dar(d); }

 private:
  bool Dar(Dialogos::DialogoArchivo& d) {
    if (archivos.empty()) return false;
    d.nombreArchivo = archivos.front();
    archivos.pop_front();
    return true;
  }
};
