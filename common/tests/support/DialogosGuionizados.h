#pragma once
// A scripted stand-in for the message boxes and file dialogs: answers come
// from queues set up by the test, and every box and dialog shown is recorded
// in order. A question or dialog without a scripted answer is noted in
// `inesperados` (tests check it is empty); it works with GoogleTest and Qt Test.

#include <Dialogos.h>
#include <Texto.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pruebas {

class DialogosGuionizados : public Dialogos::Servicio {
 public:
  struct Suceso {
    enum class Clase { Mensaje, Pregunta, Abrir, Guardar } clase;
    Dialogos::Tipo tipo = Dialogos::Tipo::Simple;  // for Mensaje
    std::u16string texto;                           // message text, or the dialog's filter
    bool siNo = false;                              // a question with Yes and No only
    std::string Utf8() const { return Texto::WideAUtf8(texto); }
  };

  // Answers, consumed in order.
  std::deque<Dialogos::Respuesta> respuestas;
  // For file dialogs: a full path to confirm, or nullopt to cancel.
  std::deque<std::optional<std::u16string>> archivos;
  // Runs while a message box is "open" (to check state at that moment).
  std::function<void(const Suceso&)> alMostrar;

  std::vector<Suceso> sucesos;
  std::vector<std::string> inesperados;

  void Mensaje(Dialogos::Tipo tipo, std::u16string_view texto) override {
    Registrar({Suceso::Clase::Mensaje, tipo, std::u16string(texto)});
  }
  Dialogos::Respuesta Pregunta(std::u16string_view texto) override {
    return Preguntar({Suceso::Clase::Pregunta, Dialogos::Tipo::Confirmacion, std::u16string(texto)});
  }
  // Only Si and No can come back from a Yes / No box; any other scripted
  // answer is taken as closing it, which means No.
  Dialogos::Respuesta PreguntaSiNo(std::u16string_view texto) override {
    const auto r = Preguntar({Suceso::Clase::Pregunta, Dialogos::Tipo::Confirmacion, std::u16string(texto), true});
    return r == Dialogos::Respuesta::Si ? r : Dialogos::Respuesta::No;
  }
  bool Abrir(Dialogos::DialogoArchivo& d) override { return Archivo(Suceso::Clase::Abrir, d); }
  bool Guardar(Dialogos::DialogoArchivo& d) override { return Archivo(Suceso::Clase::Guardar, d); }

  // The messages alone, as "kind|text" in UTF-8, for compact assertions.
  std::vector<std::string> Mensajes() const {
    std::vector<std::string> r;
    for (const auto& s : sucesos)
      if (s.clase == Suceso::Clase::Mensaje) r.push_back(NombreTipo(s.tipo) + "|" + s.Utf8());
    return r;
  }

  static std::string NombreTipo(Dialogos::Tipo t) {
    switch (t) {
      case Dialogos::Tipo::Error: return "error";
      case Dialogos::Tipo::Aviso: return "aviso";
      case Dialogos::Tipo::Informacion: return "informacion";
      case Dialogos::Tipo::Confirmacion: return "confirmacion";
      case Dialogos::Tipo::Simple: return "simple";
    }
    return "?";
  }

 private:
  Dialogos::Respuesta Preguntar(const Suceso& s) {
    Registrar(s);
    const std::u16string& texto = s.texto;
    if (respuestas.empty()) {
      inesperados.push_back("question: " + Texto::WideAUtf8(texto));
      return Dialogos::Respuesta::Cancelar;
    }
    const auto r = respuestas.front();
    respuestas.pop_front();
    return r;
  }
  void Registrar(const Suceso& s) {
    sucesos.push_back(s);
    if (alMostrar) alMostrar(s);
  }
  bool Archivo(Suceso::Clase clase, Dialogos::DialogoArchivo& d) {
    Registrar({clase, Dialogos::Tipo::Simple, d.filtro});
    if (archivos.empty()) {
      inesperados.push_back("file dialog with filter " + Texto::WideAUtf8(d.filtro));
      return false;
    }
    auto r = archivos.front();
    archivos.pop_front();
    if (!r) return false;
    d.nombreArchivo = *r;
    return true;
  }
};

}  // namespace pruebas
