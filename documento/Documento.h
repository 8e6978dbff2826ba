#pragma once
// The one document the editor holds: its file's name, whether its text has
// changed, what its file was like on disk, and the file commands (new, load,
// save, save as, the question before the text may go). Plain C++: the text
// itself lives in the control that shows it, reached through `Vista`; boxes
// and dialogs through `Dialogos::Servicio`; files through
// `Archivos::Servicio`. Tests drive it with scripted stand-ins, no window.

#include <Archivos.h>
#include <Dialogos.h>

#include <string>

class Documento {
 public:
  // What the document needs of the control that holds and shows its text.
  class Vista {
   public:
    virtual ~Vista() = default;
    // The whole text in the document's code page, CR LF between lines.
    virtual std::string Texto() const = 0;
    // Puts the bytes of a file in place of the text.
    virtual void PonerTexto(const std::string& bytes) = 0;
    // Empties the text and shows the name of an untitled document.
    virtual void Vaciar() = 0;
    // Shows the document's name as it stands.
    virtual void MostrarNombre(const std::u16string& nombre) = 0;
    // A file has just been loaded: the keyboard goes to its text.
    virtual void Cargado() = 0;
  };

  // How a save ended. NoHecho: Save as was cancelled. Fallido: the file was
  // not written, because it could not be or because the user would not
  // replace another program's version; the command that asked for the save
  // ends there, so that the unsaved text is never thrown away after it.
  enum class Guardado { Hecho, NoHecho, Fallido };

  // What the question before closing decided. Cerrar: nothing is lost (no
  // change, or the change was saved). Descartar: the user threw the change
  // away, and the window starts over. Seguir: the window stays open.
  enum class Cierre { Cerrar, Descartar, Seguir };

  // `abrir` and `guardar` are the settings of the open and save dialogs the
  // commands show (the caller's, which others may borrow).
  Documento(Vista& vista, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
            Dialogos::DialogoArchivo& guardar);

  // The files the commands load and save through: the host's, unless a
  // test hands in one that fails on purpose.
  void UsarArchivos(Archivos::Servicio& archivos) { archivos_ = &archivos; }

  std::u16string GetNombreArchivo() const { return NombreArchivo; }
  // Stores the name and shows it.
  void SetNombreArchivo(const std::u16string& nombre);
  bool GetModificado() const { return Modificado; }
  void SetModificado(bool modificado) { Modificado = modificado; }

  // Empties the document: no text, no name, nothing changed.
  void LimpiarDocumento();
  // The file commands.
  void NuevoArchivo();
  void AbrirArchivo(Dialogos::DialogoArchivo& dialogo);
  void CargarArchivo(const std::u16string& nombre);
  Guardado GuardarArchivo();
  Guardado GuardarComo(Dialogos::DialogoArchivo& dialogo);
  // The save-changes question before the document may go.
  Cierre PreguntaAlCerrar();

  // The file a name typed by the user means: a relative name is beside the
  // document.
  std::u16string NombreTecleado(std::u16string_view texto) const;

 private:
  Guardado EscribirArchivo(const std::u16string& nombre);
  // Whether writing `nombre` would overwrite a version of the document's file
  // that another program wrote since it was loaded or saved, and the user
  // does not want it replaced.
  bool OtraVersionQueConservar(const std::u16string& nombre);
  void MensajeGuardadoFallido(const std::u16string& nombre, const Archivos::Resultado& r);
  // After a load: offers the backup that a save which did not end left of
  // the file, if there is one.
  void OfrecerCopiaDejada(const std::u16string& nombre);

  Vista& vista_;
  Dialogos::Servicio& dialogos_;
  Dialogos::DialogoArchivo& abrir_;
  Dialogos::DialogoArchivo& guardar_;
  Archivos::Servicio* archivos_ = &Archivos::Real();

  bool Modificado = false;
  std::u16string NombreArchivo;
  // The document's file as it was loaded or last saved.
  Archivos::Huella huella_;
  // What saving the document's file may do with a backup that an
  // unfinished save left beside it: the user was asked about it on loading.
  Archivos::CopiaDejada copiaDejada_ = Archivos::CopiaDejada::Rechazar;
};
