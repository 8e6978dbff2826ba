#include "VistaDocumento.h"

#include "texto/EditorTexto.h"

#include <QLineEdit>

std::string VistaDocumento::Texto() const { return editor->TextoAnsi(); }

void VistaDocumento::PonerTexto(const std::string& bytes) { editor->PonerTexto(bytes); }

void VistaDocumento::Vaciar() {
  editor->Vaciar();
  direc->setText(QStringLiteral("Nuevo archivo"));
}

void VistaDocumento::MostrarNombre(const std::u16string& nombre) {
  // Host file names are not limited to the document's code page, so the
  // field shows the name as it is, and Enter there loads the same file.
  direc->setText(QString::fromStdU16String(nombre));
  if (nombreCambiado) nombreCambiado();
}

void VistaDocumento::Cargado() { editor->setFocus(); }
