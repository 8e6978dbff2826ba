#pragma once
// The editor window's header command: refuses a second header, otherwise asks
// for the header's texts in the modal dialog, which inserts the block itself.

#include <Dialogos.h>

#include <QDate>
#include <QLocale>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace Cabecera {

// What the header command needs of the editor window's text control.
class DocumentoEditor {
 public:
  virtual ~DocumentoEditor() = default;
  // 8-bit line 0; "" for an empty document.
  virtual std::string LineaCero() const = 0;
  // The lines, each followed by a line break, at the start of the document
  // as one undo step; caret after the last break.
  virtual void InsertarAlPrincipio(const std::vector<std::string>& lineas) = 0;
};

// Today's date and the user's locale, injectable for tests.
struct Entorno {
  std::function<QDate()> hoy = [] { return QDate::currentDate(); };
  QLocale locale = QLocale::system();
};

// The window's InsertarEncabezado: reads line 0, refuses with the error message when EsEncabezado holds for it,
// otherwise creates a TFCabecera (into the global FCabecera), shows it modally; "Hecho" inserts the block at the top
// through doc.InsertarAlPrincipio, one undo step.
void InsertarEncabezado(DocumentoEditor& doc, Dialogos::Servicio& dialogos, const Entorno& entorno, QWidget* padre);

}  // namespace Cabecera
