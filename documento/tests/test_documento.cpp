// The document without a window: its file commands against real files in a
// scratch folder, with scripted boxes and a view that records what it was
// told, and that marks the document changed on every change of its text as
// the window's text control does.

#include <DialogosGuionizados.h>
#include <Documento.h>
#include <EntornoPruebas.h>
#include <ServicioConFallos.h>
#include <Texto.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

using Dialogos::Respuesta;
using pruebas::Llamada;

// Vaciar stores this in `mostrado`, so a check can tell an emptied document from one that was
// given an empty name.
constexpr char kSinNombre[] = "(sin nombre)";

// Keeps the text in a plain string. Both PonerTexto and Vaciar leave the document marked as
// changed, so CargarArchivo and LimpiarDocumento pass their checks only if they clear the flag
// after calling the view, not before.
class VistaFalsa : public Documento::Vista {
 public:
  // Null until Banco's constructor sets it. PonerTexto and Vaciar use it without a check, so a
  // view used outside a Banco must be given its document first.
  Documento* documento = nullptr;
  std::string texto;
  // The last name shown, in UTF-8. It is kept apart from the document's own name because
  // LimpiarDocumento clears that one without telling the view, and the two then differ on purpose.
  std::string mostrado;
  // Counts the loads that ended well: CargarArchivo calls Cargado after the text and the name are
  // in place, and not on its failure paths.
  int cargados = 0;
  // Makes Texto() run out of memory. EscribirArchivo evaluates Texto() inside its try block, as an
  // argument of the write, so the exception arrives before any file is replaced.
  bool fallarAlLeer = false;
  bool fallarAlPoner = false;

  std::string Texto() const override {
    if (fallarAlLeer) throw std::bad_alloc();
    return texto;
  }
  void PonerTexto(const std::string& bytes) override {
    // Thrown before the text or the changed flag is touched, so after a failed load the tests can
    // expect both as they were.
    if (fallarAlPoner) throw std::bad_alloc();
    texto = bytes;
    documento->SetModificado(true);
  }
  void Vaciar() override {
    texto.clear();
    mostrado = kSinNombre;
    documento->SetModificado(true);
  }
  void MostrarNombre(const std::u16string& nombre) override { mostrado = Texto::WideAUtf8(nombre); }
  void Cargado() override { ++cargados; }
};

// A document with its own scripted boxes, files and view.
struct Banco {
  Banco() {
    // The filters serve as labels: a test can read them back from the recorded dialog and tell
    // whether the open or the save settings were used.
    abrir.filtro = u"abrir";
    guardar.filtro = u"guardar";
    // The view and the document refer to each other. The document takes the view in its
    // constructor, so the way back can be set only here, once both members exist.
    vista.documento = &documento;
    // Takes the place of the default Archivos::Real(), so that a test can make chosen calls fail
    // or answer them itself.
    documento.UsarArchivos(archivos);
  }
  // Every box and dialog, in order: "kind|text" for a message,
  // "pregunta|text" or "sino|text" for a question, "abrir", "guardar".
  std::vector<std::string> Historia() const {
    using C = pruebas::DialogosGuionizados::Suceso::Clase;
    std::vector<std::string> h;
    for (const auto& s : dialogos.sucesos) {
      switch (s.clase) {
        case C::Mensaje:
          h.push_back(pruebas::DialogosGuionizados::NombreTipo(s.tipo) + "|" + s.Utf8());
          break;
        case C::Pregunta:
          // `siNo` separates the yes/no questions (the backup, the file changed on disk) from the
          // save-changes question, which can also be cancelled.
          h.push_back(std::string(s.siNo ? "sino|" : "pregunta|") + s.Utf8());
          break;
        case C::Abrir:
          h.push_back("abrir");
          break;
        case C::Guardar:
          h.push_back("guardar");
          break;
      }
    }
    return h;
  }
  // The user changes the text.
  void Cambiar(const std::string& texto) {
    // Writes the string directly instead of going through PonerTexto, so the changed flag has to
    // be set by hand.
    vista.texto = texto;
    documento.SetModificado(true);
  }

  pruebas::ServicioConFallos archivos;
  pruebas::DialogosGuionizados dialogos;
  Dialogos::DialogoArchivo abrir;
  Dialogos::DialogoArchivo guardar;
  VistaFalsa vista;
  // Declared last because it keeps references to the four members it is given: they are built
  // before it and destroyed after it.
  Documento documento{vista, dialogos, abrir, guardar};
};

// One Banco and one scratch folder for each test. Tests that loop over cases mostly build a Banco
// of their own in each round, so that scripted answers, injected failures and the document's state
// do not pass from one case to the next.
class PruebaDocumento : public ::testing::Test {
 protected:
  // A file of the scratch folder with these bytes, loaded.
  std::string Cargado(const std::string& nombre, const std::string& bytes) {
    // Goes through the real CargarArchivo, so the document also records what the file was like on
    // disk. Tests about a file changed by another program depend on that record.
    const std::string ruta = carpeta / nombre;
    pruebas::EscribirArchivo(ruta, bytes);
    documento.CargarArchivo(Texto::Utf8AWide(ruta));
    // Drops the boxes shown while loading, so Historia() starts with what the test itself does. A
    // test that checks the boxes of a load calls CargarArchivo directly.
    dialogos.sucesos.clear();
    return ruta;
  }
  void Cambiar(const std::string& texto) { b.Cambiar(texto); }
  std::vector<std::string> Historia() const { return b.Historia(); }
  std::string Nombre() const { return Texto::WideAUtf8(documento.GetNombreArchivo()); }

  pruebas::CarpetaTemporal carpeta;
  Banco b;
  // Short names for the parts of `b`. They are initialised in declaration order, so they must stay
  // below it.
  pruebas::DialogosGuionizados& dialogos = b.dialogos;
  pruebas::ServicioConFallos& archivos = b.archivos;
  Dialogos::DialogoArchivo& abrir = b.abrir;
  Dialogos::DialogoArchivo& guardar = b.guardar;
  VistaFalsa& vista = b.vista;
  Documento& documento = b.documento;
};

TEST_F(PruebaDocumento, CargarPoneElTextoElNombreYNadaCambiado) {
  const std::string ruta = carpeta / "uno.asm";
  pruebas::EscribirArchivo(ruta, "ETQ\tNOP\r\n\tEND");
  documento.CargarArchivo(Texto::Utf8AWide(ruta));
  EXPECT_TRUE(Historia().empty());
  EXPECT_EQ(vista.texto, "ETQ\tNOP\r\n\tEND");
  EXPECT_EQ(vista.mostrado, ruta);
  EXPECT_EQ(Nombre(), ruta);
  // The view marked the document as changed when it received the text. This holds because
  // CargarArchivo clears the flag after PonerTexto.
  EXPECT_FALSE(documento.GetModificado());
  EXPECT_EQ(vista.cargados, 1);
}

// A load that fails leaves the document as it was; a file that cannot be
// opened offers the open dialog again.
TEST_F(PruebaDocumento, CargaFallida) {
  // `llamada` is the file call made to fail with `codigo`, and nullopt injects none. `ponerFalla`
  // makes the view refuse the text after the file has been read without error.
  struct Caso {
    const char* nombre;
    std::optional<Llamada> llamada;
    int codigo;
    bool ponerFalla;
    std::vector<std::string> historia;
  };
  const Caso casos[] = {
      {"no existe", std::nullopt, 0, false, {"error|ERROR abriendo el archivo.", "abrir"}},
      {"error al leer", Llamada::LeerBytes, EIO, false, {"error|ERROR. Problema de E/S"}},
      {"sin memoria para el texto", std::nullopt, 0, true, {"simple|ERROR DESCONOCIDO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Banco banco;
    if (c.llamada) banco.archivos.Fallar(*c.llamada, c.codigo);
    // Cancels the open dialog that follows a file that cannot be opened. That dialog leads back
    // into CargarArchivo, so the cancel is what ends the chain. The other two cases show no dialog
    // and leave this answer unused.
    banco.dialogos.archivos = {std::nullopt};
    banco.vista.texto = "ANTES";
    banco.documento.SetNombreArchivo(u"previo.asm");
    banco.vista.fallarAlPoner = c.ponerFalla;
    // The condition covers both tests joined by ||: the cases with an injected failure load a file
    // that exists, and the remaining one names a file that was not written.
    const std::string ruta = c.llamada || c.ponerFalla ? carpeta / "hay.asm" : carpeta / "falta.asm";
    pruebas::EscribirArchivo(carpeta / "hay.asm", "X");
    banco.documento.CargarArchivo(Texto::Utf8AWide(ruta));
    EXPECT_EQ(banco.Historia(), c.historia);
    EXPECT_EQ(banco.vista.texto, "ANTES");
    EXPECT_TRUE(banco.documento.GetNombreArchivo() == u"previo.asm");
    EXPECT_FALSE(banco.documento.GetModificado());
    EXPECT_EQ(banco.vista.cargados, 0);
  }
}

TEST_F(PruebaDocumento, ElArchivoQueNoSeAbreDejaElegirOtro) {
  const std::string otro = carpeta / "otro.asm";
  pruebas::EscribirArchivo(otro, "OTRO");
  dialogos.archivos = {Texto::Utf8AWide(otro)};
  documento.CargarArchivo(Texto::Utf8AWide(carpeta / "falta.asm"));
  EXPECT_EQ(Historia(), (std::vector<std::string>{"error|ERROR abriendo el archivo.", "abrir"}));
  // The second event is the dialog, and its text is the filter Banco gave to the open settings:
  // the retry uses the settings the document was built with.
  EXPECT_TRUE(dialogos.sucesos[1].texto == u"abrir");
  EXPECT_EQ(vista.texto, "OTRO");
  EXPECT_EQ(Nombre(), otro);
  EXPECT_TRUE(dialogos.inesperados.empty());
}

// New, Open and closing ask before a changed text may go; what each answer
// leads to.
TEST_F(PruebaDocumento, PreguntaAntesDeQueSeVayaElTexto) {
  // The command under test. Each case combines it with a named or untitled document and one answer
  // to the save-changes question.
  enum class Orden { Nuevo, Abrir, Cerrar };
  struct Caso {
    const char* nombre;
    Orden orden;
    bool conNombre;
    std::optional<Respuesta> respuesta;      // nullopt: the text has not changed
    std::optional<std::string> guardarComo;  // a name for the save dialog; nullopt: cancelled
    std::vector<std::string> historia;
    bool guardado;  // the file holds the text afterwards
    bool vacio;     // the document was emptied
    std::optional<Documento::Cierre> cierre;
  };
  const std::string pregunta = "pregunta|¿Quiere guardar los cambios?";
  using Cierre = Documento::Cierre;
  // clang-format off
  const Caso casos[] = {
      {"nuevo sin cambios", Orden::Nuevo, true, std::nullopt, std::nullopt, {}, false, true, std::nullopt},
      {"nuevo, sí", Orden::Nuevo, true, Respuesta::Si, std::nullopt, {pregunta}, true, false, std::nullopt},
      {"nuevo, no", Orden::Nuevo, true, Respuesta::No, std::nullopt, {pregunta}, false, true, std::nullopt},
      {"nuevo, cancelar", Orden::Nuevo, true, Respuesta::Cancelar, std::nullopt, {pregunta}, false, false, std::nullopt},
      {"nuevo sin título, sí, guardar como cancelado", Orden::Nuevo, false, Respuesta::Si, std::nullopt, {pregunta, "guardar"}, false, false, std::nullopt},
      {"abrir, sí", Orden::Abrir, true, Respuesta::Si, std::nullopt, {pregunta, "abrir"}, true, false, std::nullopt},
      {"abrir, cancelar", Orden::Abrir, true, Respuesta::Cancelar, std::nullopt, {pregunta}, false, false, std::nullopt},
      {"abrir sin título, guardar como cancelado sigue al diálogo", Orden::Abrir, false, Respuesta::Si, std::nullopt, {pregunta, "guardar", "abrir"}, false, false, std::nullopt},
      {"cerrar sin cambios", Orden::Cerrar, true, std::nullopt, std::nullopt, {}, false, false, Cierre::Cerrar},
      {"cerrar, sí", Orden::Cerrar, true, Respuesta::Si, std::nullopt, {pregunta}, true, false, Cierre::Cerrar},
      {"cerrar sin título, sí, guardar como", Orden::Cerrar, false, Respuesta::Si, "nuevo.asm", {pregunta, "guardar"}, true, false, Cierre::Cerrar},
      {"cerrar sin título, sí, guardar como cancelado", Orden::Cerrar, false, Respuesta::Si, std::nullopt, {pregunta, "guardar"}, false, false, Cierre::Seguir},
      {"cerrar, no", Orden::Cerrar, true, Respuesta::No, std::nullopt, {pregunta}, false, false, Cierre::Descartar},
      {"cerrar, cancelar", Orden::Cerrar, true, Respuesta::Cancelar, std::nullopt, {pregunta}, false, false, Cierre::Seguir},
      {"cerrar, caja cerrada", Orden::Cerrar, true, Respuesta::Cerrado, std::nullopt, {pregunta}, false, false, Cierre::Seguir},
  };
  // clang-format on

  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A new folder for each case, so that the doc.asm written by one case cannot satisfy the file
    // checks of another.
    pruebas::CarpetaTemporal aqui;
    Banco banco;
    std::string ruta = aqui / "doc.asm";
    if (c.conNombre) {
      pruebas::EscribirArchivo(ruta, "VIEJO");
      banco.documento.CargarArchivo(Texto::Utf8AWide(ruta));
    } else if (c.guardarComo) {
      // The path the save dialog will answer with, which is also where the saved text is looked
      // for below.
      ruta = aqui / *c.guardarComo;
    }
    // An answer in the table also means that the text has changed. Without one the document stays
    // unmodified and the commands must not ask.
    if (c.respuesta) {
      banco.vista.texto = "NUEVO";
      banco.documento.SetModificado(true);
      banco.dialogos.respuestas = {*c.respuesta};
    }
    // An untitled document saves through the save dialog, whose answer must be queued before that
    // of the open dialog, since the dialogs take them in order. In the untitled open case both are
    // nullopt: the first cancels the save, the second the open.
    if (!c.conNombre)
      banco.dialogos.archivos.push_back(c.guardarComo ? std::optional(Texto::Utf8AWide(ruta)) : std::nullopt);
    // Open ends with its dialog cancelled, so no other file replaces the text and the checks below
    // still see the document as the question left it.
    if (c.orden == Orden::Abrir) banco.dialogos.archivos.push_back(std::nullopt);
    std::optional<Documento::Cierre> cierre;
    switch (c.orden) {
      case Orden::Nuevo:
        banco.documento.NuevoArchivo();
        break;
      case Orden::Abrir:
        banco.documento.AbrirArchivo(abrir);
        break;
      case Orden::Cerrar:
        cierre = banco.documento.PreguntaAlCerrar();
        break;
    }
    EXPECT_EQ(banco.Historia(), c.historia);
    EXPECT_TRUE(banco.dialogos.inesperados.empty());
    // After a Yes that saved, the text is on disk, the flag is clear and the document bears the
    // file's name, which for the untitled case came from the save dialog.
    if (c.guardado) {
      EXPECT_EQ(pruebas::LeerArchivo(ruta), "NUEVO");
      EXPECT_FALSE(banco.documento.GetModificado());
      EXPECT_EQ(Texto::WideAUtf8(banco.documento.GetNombreArchivo()), ruta);
    } else if (c.conNombre) {
      EXPECT_EQ(pruebas::LeerArchivo(ruta), "VIEJO");
    }
    if (c.vacio) {
      EXPECT_EQ(banco.vista.texto, "");
      EXPECT_EQ(banco.vista.mostrado, kSinNombre);
      EXPECT_TRUE(banco.documento.GetNombreArchivo().empty());
      EXPECT_FALSE(banco.documento.GetModificado());
    } else if (c.respuesta && !c.guardado) {
      EXPECT_EQ(banco.vista.texto, "NUEVO");
      EXPECT_TRUE(banco.documento.GetModificado());
    }
    // Stays nullopt for New and Open, which return nothing, and so matches the nullopt in their
    // rows.
    EXPECT_EQ(cierre, c.cierre);
  }
}

// Another program rewrote the file since it was loaded: the save asks, and
// only a Yes replaces that version.
TEST_F(PruebaDocumento, OtraVersionEnElDisco) {
  for (const Respuesta r : {Respuesta::Si, Respuesta::No}) {
    SCOPED_TRACE(r == Respuesta::Si ? "sí" : "no");
    // Loading again in each round records the file as it is now, so the question comes from the
    // rewrite below and not from the round before.
    const std::string ruta = Cargado("cambia.asm", "VIEJO");
    pruebas::EscribirArchivo(ruta, "DE OTRO PROGRAMA");
    Cambiar("MIO");
    dialogos.respuestas = {r};
    const auto g = documento.GuardarArchivo();
    EXPECT_EQ(Historia(), std::vector<std::string>{"sino|El archivo \"" + ruta +
                                                   "\" ha cambiado en el disco desde que se abrió. ¿Quiere "
                                                   "reemplazarlo?"});
    // A No counts as Fallido rather than NoHecho, because AbrirArchivo stops on Fallido but goes
    // on to its dialog after NoHecho, which would put the unsaved text at risk.
    EXPECT_EQ(g, r == Respuesta::Si ? Documento::Guardado::Hecho : Documento::Guardado::Fallido);
    EXPECT_EQ(pruebas::LeerArchivo(ruta), r == Respuesta::Si ? "MIO" : "DE OTRO PROGRAMA");
    EXPECT_EQ(documento.GetModificado(), r != Respuesta::Si);
    // Once replaced (or once more asked), the next save of the same text
    // asks again only while the other version is still there.
    dialogos.sucesos.clear();
    // Used only in the round that began with No. After a Yes the document has recorded its own
    // write as the file's state, so the second save finds no difference and leaves this answer
    // unread.
    dialogos.respuestas = {Respuesta::Si};
    Cambiar("MIO 2");
    documento.GuardarArchivo();
    EXPECT_EQ(Historia().size(), r == Respuesta::Si ? 0u : 1u);
  }
}

// OtraVersionQueConservar compares the names first. b.asm is not the document's file, so neither
// the rewritten a.asm nor the existing b.asm raises a question, and the name moves to b.asm once
// the write succeeds.
TEST_F(PruebaDocumento, GuardarComoOtroNombreNoPreguntaPorElPrimero) {
  const std::string ruta = Cargado("a.asm", "VIEJO");
  pruebas::EscribirArchivo(ruta, "DE OTRO PROGRAMA");
  Cambiar("MIO");
  // It is there already: another name is replaced without a question.
  const std::string otra = carpeta / "b.asm";
  pruebas::EscribirArchivo(otra, "B");
  dialogos.archivos = {Texto::Utf8AWide(otra)};
  EXPECT_EQ(documento.GuardarComo(guardar), Documento::Guardado::Hecho);
  EXPECT_EQ(Historia(), std::vector<std::string>{"guardar"});
  EXPECT_EQ(pruebas::LeerArchivo(otra), "MIO");
  EXPECT_EQ(Nombre(), otra);
  EXPECT_EQ(vista.mostrado, otra);
}

// Saves that fail keep the text, its name and its change; each says why.
TEST_F(PruebaDocumento, GuardadoFallido) {
  // The document is untitled, so each save passes through the save dialog. EIO gives the short
  // message only when the step that failed was writing the bytes; the same code while creating the
  // file gives the long phrase with name and reason.
  struct Caso {
    const char* nombre;
    Llamada llamada;
    int codigo;
    std::string mensaje;  // %s: the file's name
  };
  const Caso casos[] = {
      {"entrada-salida", Llamada::EscribirBytes, EIO, "simple|ERROR de ENTRADA/SALIDA."},
      // The words of a device error belong to writing alone.
      {"entrada-salida al crear", Llamada::Abrir, EIO,
       "error|No se puede crear el archivo \"%s\". Error de entrada/salida en el dispositivo."},
      {"disco lleno", Llamada::EscribirBytes, ENOSPC,
       "error|Error al escribir el archivo \"%s\". No queda espacio en el "
       "disco."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Banco banco;
    const std::string ruta = carpeta / (std::string(c.nombre) + ".asm");
    banco.archivos.Fallar(c.llamada, c.codigo, 0);
    banco.vista.texto = "TEXTO";
    banco.documento.SetModificado(true);
    banco.dialogos.archivos = {Texto::Utf8AWide(ruta)};
    EXPECT_EQ(banco.documento.GuardarArchivo(), Documento::Guardado::Fallido);
    std::string esperado = c.mensaje;
    // Puts the path in place of the two characters of %s. The first message has none, so find
    // returns npos and it is compared as written.
    if (const auto p = esperado.find("%s"); p != std::string::npos) esperado.replace(p, 2, ruta);
    EXPECT_EQ(banco.Historia(), (std::vector<std::string>{"guardar", esperado}));
    EXPECT_TRUE(banco.documento.GetModificado());
    // The name picked in the dialog is not adopted: EscribirArchivo sets it only after a write
    // that worked, so the next save asks for a name again.
    EXPECT_TRUE(banco.documento.GetNombreArchivo().empty());
    EXPECT_EQ(banco.vista.texto, "TEXTO");
  }
}

// A file in a folder the user may not write keeps its backup in the cache;
// when the cache's folders cannot be made, the save stops before the file
// changes, and the box says so in those words.
TEST_F(PruebaDocumento, SinCarpetaParaLaCopiaNoSeTocaElArchivo) {
  const pruebas::CacheTemporal cache;
  const std::string ruta = Cargado("c.asm", "VIEJO");
  Cambiar("NUEVO");
  archivos.sinEscritura = {carpeta.ruta().string()};
  archivos.Fallar(Llamada::CrearCarpeta, EACCES, 0);
  EXPECT_EQ(documento.GuardarArchivo(), Documento::Guardado::Fallido);
  EXPECT_EQ(Historia(), std::vector<std::string>{"error|No se puede guardar el archivo \"" + ruta +
                                                 "\". No se puede escribir la copia de seguridad de lo que "
                                                 "había en el disco: permiso denegado; el archivo no se ha "
                                                 "tocado."});
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "VIEJO");
  // The file was prepared by a helper that does not go through this service, so zero means that
  // the save wrote no bytes at all, neither of the backup nor of the file.
  EXPECT_EQ(archivos.Cuantas(Llamada::EscribirBytes), 0);
  EXPECT_TRUE(documento.GetModificado());
  EXPECT_EQ(vista.texto, "NUEVO");
}

TEST_F(PruebaDocumento, SinMemoriaParaElTextoNoSeGuarda) {
  const std::string ruta = Cargado("m.asm", "VIEJO");
  Cambiar("NUEVO");
  // Set after the load, since only saving reads the text back from the view.
  vista.fallarAlLeer = true;
  EXPECT_EQ(documento.GuardarArchivo(), Documento::Guardado::Fallido);
  EXPECT_EQ(Historia(),
            std::vector<std::string>{"error|No se puede guardar el archivo \"" + ruta + "\". Memoria insuficiente."});
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "VIEJO");
  EXPECT_TRUE(documento.GetModificado());
}

TEST_F(PruebaDocumento, GuardadoSinConfirmarDelDiscoAvisaYCuentaComoHecho) {
  const std::string ruta = Cargado("s.asm", "VIEJO");
  Cambiar("NUEVO");
  // Answers in place of the real replacement and writes nothing, which is why this test checks the
  // box and the flag but not the file's contents.
  archivos.reemplazar = [](const std::string&, std::string_view, Archivos::Huella*, const Archivos::Opciones&) {
    Archivos::Resultado r;
    // A warning alone leaves ok() true, so EscribirArchivo takes its success path, clears the flag
    // and shows the notice on top of that.
    r.aviso = EIO;
    return r;
  };
  EXPECT_EQ(documento.GuardarArchivo(), Documento::Guardado::Hecho);
  EXPECT_EQ(Historia(), std::vector<std::string>{"aviso|El archivo \"" + ruta +
                                                 "\" se ha guardado, pero el disco no ha confirmado que vaya a "
                                                 "quedar escrito. Error de entrada/salida en el dispositivo."});
  EXPECT_FALSE(documento.GetModificado());
}

// The backup an unfinished save left of a file: offered on loading, and
// what the next save of that file is told to do with it.
TEST_F(PruebaDocumento, CopiaDejada) {
  // `trato` is what the save of the loaded file must pass on: opening the backup keeps it until a
  // save has ended, declining it lets the next save put a new one in its place.
  struct Caso {
    const char* nombre;
    Respuesta respuesta;
    std::string texto;  // the document's text after the load
    bool modificado;
    Archivos::CopiaDejada trato;
  };
  const Caso casos[] = {
      {"abrirla", Respuesta::Si, "COPIA", true, Archivos::CopiaDejada::Conservar},
      {"no abrirla", Respuesta::No, "ARCHIVO", false, Archivos::CopiaDejada::Sustituir},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Banco banco;
    const std::string ruta = carpeta / "c.asm";
    const std::string copia = carpeta / "c.asm.copia";
    pruebas::EscribirArchivo(ruta, "ARCHIVO");
    pruebas::EscribirArchivo(copia, "COPIA");
    // Reports a backup for this one path. The empty string means there is none, and
    // OfrecerCopiaDejada then returns without asking.
    banco.archivos.copia = [&](const std::string& r) { return r == ruta ? copia : std::string(); };
    // The treatment passed to each save, in call order, so one comparison at the end checks the
    // whole sequence.
    std::vector<Archivos::CopiaDejada> tratos;
    // Captured by reference, so the saves below can be made to fail or succeed without replacing
    // the callback.
    bool falla = false;
    banco.archivos.reemplazar = [&](const std::string&, std::string_view, Archivos::Huella*,
                                    const Archivos::Opciones& o) {
      tratos.push_back(o.copiaDejada);
      Archivos::Resultado r;
      if (falla) {
        r.paso = Archivos::Paso::Crear;
        r.codigo = EACCES;
      }
      return r;
    };
    banco.dialogos.respuestas = {c.respuesta};
    banco.documento.CargarArchivo(Texto::Utf8AWide(ruta));
    EXPECT_EQ(banco.Historia(),
              std::vector<std::string>{"sino|Se encontró una copia de seguridad de \"" + ruta +
                                       "\" de un guardado que no terminó (\"" + copia + "\"). ¿Quiere abrirla?"});
    EXPECT_EQ(banco.vista.texto, c.texto);
    // With the backup opened, the text differs from what the file holds, so the document counts as
    // changed straight after the load. With the backup declined it does not.
    EXPECT_EQ(banco.documento.GetModificado(), c.modificado);
    // Another file, saved as (and not written), is told nothing of this
    // file's backup.
    banco.dialogos.archivos = {Texto::Utf8AWide(carpeta / "otro.asm")};
    // The save under another name has to fail. A success would rename the document and reset the
    // treatment to Rechazar, and the answer given on loading could no longer be seen in the next
    // save.
    falla = true;
    banco.documento.GuardarComo(banco.guardar);
    falla = false;
    // Back to the loaded file, whose name and treatment outlived the failed save. This write
    // succeeds and resets the treatment, which the save after it shows.
    banco.documento.GuardarArchivo();
    // Saved: a backup found later is nobody's yet.
    banco.documento.GuardarArchivo();
    // In order: the other file gets the default, the loaded file gets the user's choice, and the
    // same file once saved gets Rechazar again.
    EXPECT_EQ(tratos, (std::vector<Archivos::CopiaDejada>{Archivos::CopiaDejada::Rechazar, c.trato,
                                                          Archivos::CopiaDejada::Rechazar}));
  }
}

// A backup declined on loading one file says nothing about the next file
// loaded.
TEST_F(PruebaDocumento, OtraCargaOlvidaLaCopiaDelArchivoAnterior) {
  const std::string primero = carpeta / "p.asm";
  archivos.copia = [&](const std::string& r) { return r == primero ? carpeta / "p.asm.copia" : std::string(); };
  std::vector<Archivos::CopiaDejada> tratos;
  archivos.reemplazar = [&](const std::string&, std::string_view, Archivos::Huella*, const Archivos::Opciones& o) {
    tratos.push_back(o.copiaDejada);
    return Archivos::Resultado{};
  };
  // Declining p.asm's backup leaves the document with Sustituir. If loading q.asm did not reset
  // that, the save below would carry permission to replace a backup the user was not asked about.
  dialogos.respuestas = {Respuesta::No};
  Cargado("p.asm", "P");
  // The scripted lookup finds no backup for this file, so no question is asked and no second
  // answer is needed. The reset happens in CargarArchivo before the lookup.
  Cargado("q.asm", "Q");
  documento.GuardarArchivo();
  EXPECT_EQ(tratos, std::vector<Archivos::CopiaDejada>{Archivos::CopiaDejada::Rechazar});
}

// A name typed by the user, as the document's folder makes it.
TEST_F(PruebaDocumento, NombreTecleado) {
  struct Caso {
    const char16_t* documento;
    const char16_t* tecleado;
    const char16_t* archivo;
  };
  // In /a/sub/doc.asm the last slash is at index 6, so the first seven characters, /a/sub/, go
  // before the typed name. The result is plain joining: ../b.asm keeps its dots. Absolute and
  // empty names come back as typed, as does any name when the document's has no slash.
  const Caso casos[] = {
      {u"/a/sub/doc.asm", u"b.asm", u"/a/sub/b.asm"},
      {u"/a/sub/doc.asm", u"mas/d.asm", u"/a/sub/mas/d.asm"},
      {u"/a/sub/doc.asm", u"../b.asm", u"/a/sub/../b.asm"},
      {u"/a/sub/doc.asm", u"/c.asm", u"/c.asm"},
      {u"/a/sub/doc.asm", u":/recurso.asm", u":/recurso.asm"},
      {u"/a/sub/doc.asm", u"", u""},
      {u"sub/doc.asm", u"b.asm", u"sub/b.asm"},
      {u"doc.asm", u"b.asm", u"b.asm"},
      {u"", u"b.asm", u"b.asm"},
      {u"/doc.asm", u"b.asm", u"/b.asm"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(Texto::WideAUtf8(c.documento) + " + " + Texto::WideAUtf8(c.tecleado));
    // Setting the name is enough: NombreTecleado looks at the name alone, so none of these files
    // has to exist.
    documento.SetNombreArchivo(c.documento);
    EXPECT_TRUE(documento.NombreTecleado(c.tecleado) == c.archivo)
        << Texto::WideAUtf8(documento.NombreTecleado(c.tecleado));
  }
}

TEST_F(PruebaDocumento, LimpiarVaciaTodoSinTocarElArchivo) {
  const std::string ruta = Cargado("l.asm", "TEXTO");
  Cambiar("OTRO");
  // Called directly, it asks nothing even though the text has changed. The save-changes question
  // belongs to the commands that call it, such as NuevoArchivo.
  documento.LimpiarDocumento();
  EXPECT_EQ(vista.texto, "");
  // The untitled name set by Vaciar is still shown, because the document clears its own name
  // directly. Going through SetNombreArchivo would have replaced it with an empty one.
  EXPECT_EQ(vista.mostrado, kSinNombre);
  EXPECT_TRUE(documento.GetNombreArchivo().empty());
  EXPECT_FALSE(documento.GetModificado());
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "TEXTO");
  EXPECT_TRUE(Historia().empty());
}

}  // namespace
