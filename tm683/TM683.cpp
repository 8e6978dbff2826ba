#include "TM683.h"

#include "NombresArchivo.h"

#include <Texto.h>

#include <utility>

namespace TM683 {

// Empty means not known yet. Otherwise it has to end in its separator, since program names are
// appended to it directly.
std::string RutaTM683;
// Set by BuscarCmd before LanzarConCmd reads it.
std::string RutaCmd;

namespace {

// Message texts as 8-bit Windows-1252 bytes, like every string of the unit.
constexpr std::string_view MsgNoSeleccionado = "NO SE HA SELECCIONADO TM683: ";
// A hex escape takes in every hex digit that follows it. \xD3 stops here because N is not one;
// before a letter from A to F the literal would have to be split.
constexpr std::string_view MsgNoDetectado =
    "NO SE HA DETECTADO TM683.\r\n"
    "POR FAVOR SELECCIONE MANUALMENTE LA UBICACI\xD3N DE ALGUNO DE LOS ELEMENTOS: ";
constexpr std::string_view MsgFaltaPrograma = "ERROR: no se ha detectado ";
constexpr std::string_view MsgEntorno = "ERROR en las VARIABLES de ENTORNO";
constexpr std::string_view MsgLlamada = "ERROR en la LLAMADA A LA APLICACI\xD3N";
constexpr std::string_view MsgArchivoES =
    "Archivo E/S ERROR.\r\nPor favor ejecute el programa en un entorno con permisos de escritura.";

// What a student on a Debian or Ubuntu machine has to do when Wine cannot
// start a 32-bit program.
constexpr std::string_view MsgSin32Bits =
    " es un programa de Windows de 32 bits y Wine no puede ejecutarlo: le falta su parte de 32 bits "
    "(wine32).\r\n"
    "En Debian o Ubuntu, inst\xE1lela con estas \xF3rdenes (como administrador):\r\n"
    "sudo dpkg --add-architecture i386\r\n"
    "sudo apt-get update\r\n"
    "sudo apt-get install wine32:i386\r\n"
    "Despu\xE9s ejecute de nuevo zorven-preparar-wine con la carpeta de TM683 y vuelva a intentarlo.";

constexpr std::string_view FiltroEjecutables = "ejecutables |*.exe|";

// Wide, since the name it shows may have no 8-bit form.
constexpr std::u16string_view MsgNombreNoAdmitido = u"ERROR: TM683 no admite el nombre del archivo\r\n";
constexpr std::u16string_view MsgCambieNombre = u"\r\nPor favor cambie el nombre del archivo o de su carpeta.";
constexpr std::u16string_view MsgMotivoControl =
    u"\r\nEl nombre tiene caracteres de control (un salto de l\u00EDnea o un tabulador, por ejemplo).";
constexpr std::u16string_view MsgMotivoReservado = u"\u00BB es un nombre reservado de Windows.";
constexpr std::u16string_view MsgMotivoFormaCorta =
    u"\r\nNo tiene un nombre corto (8.3) sin blancos que lleve a este mismo archivo.";

bool EsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// A control character is written out in the box, so that a line feed in the
// name does not break the message's lines and the student sees what is
// there.
std::u16string Visible(std::u16string_view ruta) {
  std::u16string r;
  for (const char16_t c : ruta) {
    if (!EsControl(c)) {
      r += c;
    } else if (c == u'\n') {
      r += u"[salto de l\u00EDnea]";
    } else if (c == u'\r') {
      r += u"[retorno de carro]";
    } else if (c == u'\t') {
      r += u"[tabulador]";
    } else {
      constexpr char16_t hex[] = u"0123456789ABCDEF";
      r += u"[car\u00E1cter de control ";
      r += hex[c >> 4];
      r += hex[c & 0xF];
      r += u']';
    }
  }
  return r;
}

// "ENS68K.EXE, LNK68K.EXE o SIM68K.EXE."
std::string ListaProgramas() {
  std::string r(NombreEnsamblador);
  r += ", ";
  r += NombreLinkador;
  r += " o ";
  r += NombreSimulador;
  r += ".";
  return r;
}

// Program part, one blank, file part: both short and escaped. Shows the
// missing-program error, or the refusal of a name the tools could read as
// another file, and returns false when the line cannot be built.
bool ConstruirLinea(Sistema& sistema, Dialogos::Servicio& dialogos, std::string_view programa,
                    const std::string& argumento, std::string& linea) {
  const std::string ruta = RutaHerramienta(programa);
  if (!sistema.ExisteArchivo(ruta)) {
    std::string m(MsgFaltaPrograma);
    m += programa;
    Mostrar(dialogos, Dialogos::Tipo::Error, m);
    return false;
  }
  // Judged before any short form is asked for: finding one may start a
  // program of the host's (Wine's winepath) on the name.
  for (const std::string* larga : {&ruta, &argumento}) {
    if (const MotivoRechazo m = RechazoDeRuta(*larga); m != MotivoRechazo::Ninguno) {
      AvisarNombreNoAdmitido(dialogos, Texto::AWide(*larga), m);
      return false;
    }
  }
  // Started all the same, it would end at once and leave no output.
  if (sistema.Falta32Bits(ruta)) {
    std::string m("ERROR: ");
    m += programa;
    m += MsgSin32Bits;
    Mostrar(dialogos, Dialogos::Tipo::Error, m);
    return false;
  }
  const std::string programaCorto = sistema.RutaCorta(ruta);
  const std::string argumentoCorto = argumento.empty() ? std::string() : sistema.RutaCorta(argumento);
  for (const auto& [larga, corta] : {std::pair{&ruta, &programaCorto}, std::pair{&argumento, &argumentoCorto}}) {
    // No form at all: the file is not there, and the line goes without it.
    if (corta->empty()) continue;
    if constexpr (!InterpreteConservaPorcentajes) {
      if (corta->find('%') != std::string::npos) {
        AvisarNombreNoAdmitido(dialogos, Texto::AWide(*larga));
        return false;
      }
    }
    // A blank splits the unquoted argument in two; a form that leads to
    // another file (two long names given one short name, a name the host
    // could not shorten) hands the tool that file. A host that can start
    // nothing gives long names only, and its failed start says why.
    MotivoRechazo m = RechazoDeRuta(*corta);
    if (m == MotivoRechazo::Ninguno && sistema.PuedeIniciarProgramas() &&
        (corta->find(' ') != std::string::npos || !sistema.FormaCortaFiel(*larga, *corta)))
      m = MotivoRechazo::FormaCorta;
    if (m != MotivoRechazo::Ninguno) {
      AvisarNombreNoAdmitido(dialogos, Texto::AWide(*larga), m);
      return false;
    }
  }
  linea = EscaparParaInterprete(programaCorto);
  linea += ' ';
  linea += EscaparParaInterprete(argumentoCorto);
  return true;
}

}  // namespace

// Converts to 8 bits and back: a character with no place in the code page, such as a Greek omega,
// comes back changed and the comparison fails.
bool NombreRepresentable(std::u16string_view ruta) { return Texto::AWide(Texto::AAnsi(ruta)) == ruta; }

bool TieneControl(std::string_view texto) {
  for (const char c : texto)
    if (EsControl(static_cast<unsigned char>(c))) return true;
  return false;
}

bool NombreReservado(std::string_view ruta) {
  std::string_view base = ruta.substr(InicioNombre(ruta));
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string b = MayusculasAscii(base);
  if (b == "CON" || b == "PRN" || b == "AUX" || b == "NUL") return true;
  if (b.size() != 4 || (b.compare(0, 3, "COM") != 0 && b.compare(0, 3, "LPT") != 0)) return false;
  // Windows-1252 superscripts one, two and three count as digits here.
  const char d = b[3];
  return (d >= '1' && d <= '9') || d == '\xB9' || d == '\xB2' || d == '\xB3';
}

MotivoRechazo RechazoDeRuta(std::string_view ruta) {
  if (TieneControl(ruta)) return MotivoRechazo::Control;
  if (NombreReservado(ruta)) return MotivoRechazo::Reservado;
  return MotivoRechazo::Ninguno;
}

void AvisarNombreNoAdmitido(Dialogos::Servicio& dialogos, std::u16string_view ruta, MotivoRechazo motivo) {
  std::u16string m(MsgNombreNoAdmitido);
  m += Visible(ruta);
  switch (motivo) {
    case MotivoRechazo::Ninguno:
      break;
    case MotivoRechazo::Control:
      m += MsgMotivoControl;
      break;
    case MotivoRechazo::Reservado:
      // The name part as NombreReservado found it (one 8-bit character for
      // each of the path's).
      m += u"\r\n\u00AB";
      m += ruta.substr(InicioNombre(Texto::AAnsi(ruta)));
      m += MsgMotivoReservado;
      break;
    case MotivoRechazo::FormaCorta:
      m += MsgMotivoFormaCorta;
      break;
  }
  m += MsgCambieNombre;
  dialogos.Mensaje(Dialogos::Tipo::Error, m);
}

// After this the next ComprobarTM683 searches again from the start.
void ReiniciarEstado() {
  RutaTM683.clear();
  RutaCmd.clear();
}

void Mostrar(Dialogos::Servicio& dialogos, Dialogos::Tipo tipo, std::string_view ansi) {
  dialogos.Mensaje(tipo, Texto::AWide(ansi));
}

// Tries the fixed folders in order, then the program's own, and leaves RutaTM683 alone if none
// fits. Only the assembler is looked for; a missing linker or simulator shows up later, in
// ConstruirLinea.
bool DetectarTM683(Sistema& sistema) {
  for (const auto carpeta : RutasTM683) {
    std::string ruta(carpeta);
    ruta += NombreEnsamblador;
    if (sistema.ExisteArchivo(ruta)) {
      RutaTM683 = carpeta;
      return true;
    }
  }
  // A program path without any folder would make the bare name a lookup in
  // the current folder and leave the folder "known" but empty.
  const std::string propia = CarpetaDe(sistema.RutaPrograma());
  if (!propia.empty() && sistema.ExisteArchivo(propia + std::string(NombreEnsamblador))) {
    RutaTM683 = propia;
    return true;
  }
  return false;
}

// The dialog belongs to the caller, so its filter is put back whatever the outcome. Cancelling
// returns false silently, while picking another program also shows a message; in both cases the
// folder known before is kept.
bool SeleccionarTM683(Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir) {
  const std::u16string filtroPrevio = abrir.filtro;
  abrir.filtro = Texto::AWide(FiltroEjecutables);
  bool valido = false;
  if (dialogos.Abrir(abrir)) {
    const std::string elegido = Texto::AAnsi(abrir.nombreArchivo);
    const std::string nombre = MayusculasAscii(NombreDe(elegido));
    // Any of the three programs identifies the folder. Picking D:\T\lnk68k.exe compares as
    // LNK68K.EXE and stores D:\T\.
    if (nombre == NombreEnsamblador || nombre == NombreLinkador || nombre == NombreSimulador) {
      RutaTM683 = CarpetaDe(elegido);
      valido = true;
    } else {
      Mostrar(dialogos, Dialogos::Tipo::Informacion, std::string(MsgNoSeleccionado) + ListaProgramas());
    }
  }
  abrir.filtro = filtroPrevio;
  return valido;
}

bool ComprobarTM683(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir) {
  // A known folder is not checked again on disk; ConstruirLinea notices if a program has gone from
  // it.
  if (!RutaTM683.empty()) return true;
  if (DetectarTM683(sistema)) return true;
  Mostrar(dialogos, Dialogos::Tipo::Informacion, std::string(MsgNoDetectado) + ListaProgramas());
  return SeleccionarTM683(dialogos, abrir);
}

std::string RutaHerramienta(std::string_view nombrePrograma) {
  return RutaTM683 + std::string(nombrePrograma);
}

void EjecutarEnsamblador(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& archivoFuente) {
  std::string linea;
  if (!ConstruirLinea(sistema, dialogos, NombreEnsamblador, archivoFuente, linea)) return;
  // No blank is inserted, so the options have to bring their own.
  linea += OpcionesEnsamblador;
  LanzarHerramienta(sistema, dialogos, linea);
}

void EjecutarLinkador(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& archivo) {
  std::string linea;
  if (!ConstruirLinea(sistema, dialogos, NombreLinkador, archivo, linea)) return;
  LanzarHerramienta(sistema, dialogos, linea);
}

void EjecutarSimulador(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& archivoS28) {
  std::string linea;
  if (!ConstruirLinea(sistema, dialogos, NombreSimulador, archivoS28, linea)) return;
  LanzarHerramienta(sistema, dialogos, linea);
}

void LanzarHerramienta(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& linea) {
  if (BuscarCmd(sistema))
    LanzarConCmd(sistema, dialogos, linea);
  else
    LanzarConBat(sistema, dialogos, linea);
}

bool BuscarCmd(Sistema& sistema) {
  for (const auto ruta : RutasCmd) {
    if (sistema.ExisteArchivo(std::string(ruta))) {
      RutaCmd = ruta;
      return true;
    }
  }
  return false;
}

void LanzarConCmd(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& linea) {
  // The interpreter would end the command at a line break and run what follows.
  if (TieneControl(linea)) {
    Mostrar(dialogos, Dialogos::Tipo::Error, MsgLlamada);
    return;
  }
  if (!sistema.PonerVariableEntorno("IDIOMA", "1")) Mostrar(dialogos, Dialogos::Tipo::Error, MsgEntorno);
  std::string orden = RutaCmd;
  orden += " /K ";
  orden += ProtegerPorcentajesOrden(linea);
  orden += " && pause && exit";
  // The console shows how the tool ended; a start that never happened has no
  // console to show anything, so it is told here.
  if (!sistema.EjecutarSinEsperar(orden)) Mostrar(dialogos, Dialogos::Tipo::Error, MsgLlamada);
}

void LanzarConBat(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& linea) {
  // Each line break would make what follows a batch line of its own: such a
  // line is refused before the file is written, and so is a batch file
  // whose own path (the editor's folder) has one.
  const std::string bat = TieneControl(linea) ? std::string() : ArchivoBat(sistema);
  if (bat.empty() || TieneControl(bat)) {
    Mostrar(dialogos, Dialogos::Tipo::Error, MsgLlamada);
    return;
  }
  std::string contenido = "@echo off\r\nset idioma=1\r\n";
  contenido += ProtegerPorcentajesBat(linea);
  contenido += "\r\n";
  if (!sistema.EscribirArchivo(bat, contenido)) {
    Mostrar(dialogos, Dialogos::Tipo::Error, MsgArchivoES);
    return;
  }
  if (!sistema.EjecutarBatYEsperar(bat)) Mostrar(dialogos, Dialogos::Tipo::Error, MsgLlamada);
  if (!sistema.BorrarArchivo(bat)) Mostrar(dialogos, Dialogos::Tipo::Error, MsgArchivoES);
}

std::string ArchivoBat(Sistema& sistema) {
  // The batch file sits beside the program under its name: C:\ED\EDIT.EXE gives C:\ED\EDIT.bat.
  // Each launch reuses that name.
  return CambiarExtension(sistema.RutaCorta(sistema.RutaPrograma()), ".bat");
}

// Puts a caret before each operator character, so R&D(1) becomes R^&D^(1^). Percent signs pass
// unchanged because their treatment depends on whether the line goes to a console or a batch file.
std::string EscaparParaInterprete(std::string_view parte) {
  std::string r;
  r.reserve(parte.size());
  for (const char c : parte) {
    switch (c) {
      case '&': case '|': case '<': case '>': case '^': case '(': case ')':
        r += '^';
        break;
      default:
        break;
    }
    r += c;
  }
  return r;
}

// On a command line %PATH% would be expanded. A caret after the first percent gives %^PATH%, which
// names no variable, and the interpreter later drops the caret. None is needed before a blank or
// an existing caret, nor at the end, where LanzarConCmd appends a blank.
std::string ProtegerPorcentajesOrden(std::string_view linea) {
  std::string r;
  r.reserve(linea.size());
  for (std::size_t i = 0; i < linea.size(); ++i) {
    r += linea[i];
    if (linea[i] != '%') continue;
    const bool final = i + 1 == linea.size();
    if (!final && linea[i + 1] != '^' && linea[i + 1] != ' ') r += '^';
  }
  return r;
}

// Inside a batch file a doubled percent stands for a single one, so A%B is written as A%%B.
std::string ProtegerPorcentajesBat(std::string_view linea) {
  std::string r;
  r.reserve(linea.size());
  for (const char c : linea) {
    r += c;
    if (c == '%') r += '%';
  }
  return r;
}

}  // namespace TM683
