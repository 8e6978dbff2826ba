#pragma once
// The fonts of the program's forms and of the document's text, all in one
// table: the family each form asks for, the font Debian ships in its place,
// and the size. Every window and the text control take their fonts from here.

#include <QFont>

namespace Fuentes {

enum class Uso {
  Ventana,               // the editor window's and the splash window's own font
  Dialogo,               // the header dialog's own font
  DialogoEtiqueta,       // the header dialog's labels
  DialogoMarca,          // the header dialog's maker label
  Texto,                 // the document in the text control
  Editando,              // the editor window's "Editando:" label
  InicioAbout,           // the splash / about window's labels and button, by control name
  InicioVersion,
  InicioAgradecimientos,
  InicioCerrar,
  InicioLabel1,
  InicioLabel3,
  InicioAgradecim,
};

// The family asked for first, then its stand-in; size, weight and slant as
// the table gives them.
QFont De(Uso uso);

}  // namespace Fuentes
