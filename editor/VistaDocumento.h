#pragma once
// The document as the window shows it: its text is the text control's, its
// name stands in the address field.

#include <Documento.h>

#include <functional>
#include <string>

class EditorTexto;
class QLineEdit;

class VistaDocumento : public Documento::Vista {
 public:
  // Both are the window's, made before the document's first command.
  EditorTexto* editor = nullptr;
  QLineEdit* direc = nullptr;
  // After a new name is shown (the files it includes are looked for beside it).
  std::function<void()> nombreCambiado;

  std::string Texto() const override;
  void PonerTexto(const std::string& bytes) override;
  // Empties the text; the field shows "Nuevo archivo".
  void Vaciar() override;
  void MostrarNombre(const std::u16string& nombre) override;
  void Cargado() override;
};
