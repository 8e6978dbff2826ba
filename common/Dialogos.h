#pragma once
// The modal boxes and file dialogs that every window and unit shows, behind
// one small interface: the program hands out the Qt implementation, tests a
// scripted one, so each message's kind, text and order can be checked.

#include <string>
#include <string_view>

namespace Dialogos {

// Error, warning, information and confirmation carry the platform's icon and
// caption; Simple is the plain box without an icon.
enum class Tipo { Error, Aviso, Informacion, Confirmacion, Simple };

// Cerrado: the box was closed without pressing a button.
enum class Respuesta { Aceptar, Si, No, Cancelar, Cerrado };

// The settings of an open or save dialog. `filtro` uses the classic form
// "description|pattern|description|pattern" (a pattern may hold several
// globs separated by ';'); the first entry is selected when it opens.
struct DialogoArchivo {
  std::u16string filtro;
  std::u16string carpetaInicial = u".";
  // Added (as ".ext") to a name typed without an extension; empty for none.
  std::u16string extensionPorDefecto;
  // After a confirmed choice, the chosen full path; kept afterwards.
  std::u16string nombreArchivo;
};

class Servicio {
 public:
  virtual ~Servicio() = default;
  // A modal box with a single OK button.
  virtual void Mensaje(Tipo tipo, std::u16string_view texto) = 0;
  // The confirmation box with Yes, No and Cancel.
  virtual Respuesta Pregunta(std::u16string_view texto) = 0;
  // The confirmation box with Yes and No only: Si or No (closing it is No).
  virtual Respuesta PreguntaSiNo(std::u16string_view texto) = 0;
  // Modal dialogs: true when the user confirmed a name (then in nombreArchivo).
  virtual bool Abrir(DialogoArchivo& dialogo) = 0;
  virtual bool Guardar(DialogoArchivo& dialogo) = 0;
};

}  // namespace Dialogos
