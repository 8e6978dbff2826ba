#include "VistaDocumento.h"

#include "texto/ColoreadoTexto.h"
#include "texto/EditorTexto.h"

#include <Texto.h>

#include <QLineEdit>

std::string VistaDocumento::Texto() const { return editor->TextoAnsi(); }

void VistaDocumento::PonerTexto(const std::string& bytes) { editor->PonerTexto(bytes); }

void VistaDocumento::Vaciar() {
  editor->Vaciar();
  direc->setText(QStringLiteral("Nuevo archivo"));
}

void VistaDocumento::MostrarNombre(const std::u16string& nombre) {
  // The files the document includes are looked for beside it.
  const std::string ruta = Texto::WideAUtf8(nombre);
  const size_t barra = ruta.rfind('/');
  editor->Coloreado()->PonerCarpetas(barra == std::string::npos ? std::string() : ruta.substr(0, barra + (barra == 0)),
                                     std::string());
  // Host file names are not limited to the document's code page, so the
  // field shows the name as it is, and Enter there loads the same file.
  direc->setText(QString::fromStdU16String(nombre));
}

void VistaDocumento::Cargado() { editor->setFocus(); }
