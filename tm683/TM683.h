#pragma once
// The TM683 tool chain bridge: finds the folder of the three console programs
// (assembler, linker, simulator), builds their command lines and starts them.
// It knows nothing of the editor window: the window hands it the host
// services, the message service and its open dialog. Every failure is shown
// here, in a message box, and the routine returns.

#include <Dialogos.h>
#include <Sistema.h>

#include <array>
#include <string>
#include <string_view>

namespace TM683 {

inline constexpr std::string_view NombreEnsamblador = "ENS68K.EXE";
inline constexpr std::string_view NombreLinkador = "LNK68K.EXE";
inline constexpr std::string_view NombreSimulador = "SIM68K.EXE";

// Default folders of the tool chain, tried in this order.
inline constexpr std::array<std::string_view, 2> RutasTM683 = {"C:\\zezuvo\\68k\\", "C:\\TM683\\"};

// Where the command interpreter is looked for, in this order.
inline constexpr std::array<std::string_view, 2> RutasCmd = {"C:\\winnt\\system32\\cmd.exe",
                                                             "C:\\windows\\system32\\cmd.exe"};

// Appended to the assembler's file argument, with no blank before it.
inline constexpr std::string_view OpcionesEnsamblador = ",,PD";

// The tool chain folder in use: empty, or a folder ending in its separator.
// Lives for the whole run and is never stored anywhere.
extern std::string RutaTM683;
// The interpreter found by the last BuscarCmd.
extern std::string RutaCmd;

// Forgets the folder and the interpreter, as at the start of a new run.
void ReiniciarEstado();

// Every message of the bridge and its commands: an 8-bit text, shown in a box
// of kind `tipo`.
void Mostrar(Dialogos::Servicio& dialogos, Dialogos::Tipo tipo, std::string_view ansi);

// --- Locating the tool chain ---------------------------------------------

// Looks for the assembler in the default folders, then in the program's own
// folder; sets RutaTM683 to the first folder that holds it. Shows nothing.
bool DetectarTM683(Sistema& sistema);

// Lets the user pick any of the three programs in `abrir`, shown with an
// executables-only filter; the dialog's own filter is put back afterwards.
bool SeleccionarTM683(Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir);

// True at once when the folder is known; else detects it, and when that fails
// tells the user and lets them pick it.
bool ComprobarTM683(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir);

// RutaTM683 followed by the program name.
std::string RutaHerramienta(std::string_view nombrePrograma);

// --- Launching the tools ---------------------------------------------------

// Each tests its program in RutaTM683, builds its line from the short forms of
// the program and the argument, and starts it.
void EjecutarEnsamblador(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& archivoFuente);
void EjecutarLinkador(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& archivo);
void EjecutarSimulador(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& archivoS28);

// Starts a tool line through the interpreter when one is found, else through
// a batch file.
void LanzarHerramienta(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& linea);

// Looks for the interpreter at RutasCmd; sets RutaCmd on success.
bool BuscarCmd(Sistema& sistema);

// "<RutaCmd> /K <line> && pause && exit", started without waiting, with
// IDIOMA=1 set in the program's own environment.
void LanzarConCmd(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& linea);

// Writes the three-line batch file ArchivoBat, runs it, waits, deletes it.
void LanzarConBat(Sistema& sistema, Dialogos::Servicio& dialogos, const std::string& linea);

// The short path of the running program with its extension changed to ".bat".
std::string ArchivoBat(Sistema& sistema);

// --- Names the tool chain cannot be handed ----------------------------------

// Whether the interpreter keeps a "%" of a tool line as it stands, given the
// escape of ProtegerPorcentajesOrden. Wine's interpreter drops the caret
// before it expands variables, so no escape keeps x%PATH%.asm from naming
// another file there: such a name is refused before anything starts.
#ifdef _WIN32
inline constexpr bool InterpreteConservaPorcentajes = true;
#else
inline constexpr bool InterpreteConservaPorcentajes = false;
#endif

// True when every character of the path has a Windows-1252 form; any other
// would reach the tools as "?" and name no file.
bool NombreRepresentable(std::u16string_view ruta);

// True when the text holds a byte below 0x20 or DEL. A line break would end
// the tool line (in a batch file the rest would be a command of its own), and
// Wine keeps one inside a short name and cuts its own answer at it, so the
// tool would be handed another file.
bool TieneControl(std::string_view texto);

// True when the name part of the path is one Windows reads as a device
// whatever its extension: CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9
// (also with the superscript digits 1, 2 and 3), in any case, blanks before
// the extension ignored. The tool would write to the device, not the file.
bool NombreReservado(std::string_view ruta);

// Why a path cannot be handed to the tools, when the refusal says why.
enum class MotivoRechazo { Ninguno, Control, Reservado, FormaCorta };

// Tells the user, in an error box naming the file, that the tool chain
// cannot take that name, and why when `motivo` says it.
void AvisarNombreNoAdmitido(Dialogos::Servicio& dialogos, std::u16string_view ruta,
                            MotivoRechazo motivo = MotivoRechazo::Ninguno);

// The refusal of a path that the tools could read as anything but that file,
// judged on the path alone (no host is asked): a control character anywhere
// in it, or a device name as its name part. Ninguno when it may go on.
MotivoRechazo RechazoDeRuta(std::string_view ruta);

// --- Command line safety ---------------------------------------------------
// Tool lines carry unquoted paths, so a file named a&calc.asm would run
// "calc". These keep every character of a path literal for the interpreter.

// Puts "^" before each of & | < > ^ ( ), the characters the interpreter
// treats as operators or escapes wherever they stand in an unquoted line.
std::string EscaparParaInterprete(std::string_view parte);

// Percent signs of a line for the interpreter's own command line: a "^" after
// each "%" (unless a "^" or a blank follows, or it ends the line) makes any
// %name% the interpreter could expand name an unset variable, and the caret
// goes away with the other escapes.
std::string ProtegerPorcentajesOrden(std::string_view linea);

// Percent signs of a line for a batch file: each one doubled.
std::string ProtegerPorcentajesBat(std::string_view linea);

}  // namespace TM683
