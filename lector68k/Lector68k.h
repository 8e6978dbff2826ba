#pragma once
// Reading 68000 source as a Motorola-syntax assembler reads it: one line into
// its label, operation with its size, operands and comment; a whole document
// into the names it defines (labels, constants, macros, also those of the
// files it includes) and the stretches where marking has to hold back (macro
// bodies, code for another processor); and the marks that say, in Spanish,
// what the assembler would refuse (errors) or what tabulating the line would
// change (warnings). Plain C++; positions count the line's 8-bit characters.
//
// The editor's colouring and marks, and the command-line checker, all come
// from here, so they always agree.

#include "Directivas68k.h"
#include "Instrucciones68k.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lector68k {

class TablaSimbolos;

// A piece of a line: offsets into the 8-bit line (zero-based).
struct Parte {
  uint32_t inicio = 0;
  uint32_t largo = 0;
  bool Vacia() const { return largo == 0; }
  uint32_t Fin() const { return inicio + largo; }
  std::string_view En(std::string_view linea) const { return linea.substr(inicio, largo); }
  bool operator==(const Parte&) const = default;
};

enum class TipoLinea : unsigned char {
  Vacia,       // nothing but blanks and tabs
  Comentario,  // a '*' line or a line that is only a ';' comment
  Codigo,      // anything with a label or an operation
};

// One line as the assembler reads it, in the order the parts stand.
struct LineaLeida {
  TipoLinea tipo = TipoLinea::Vacia;
  // The label without its colon: a word starting in column 1, or a word
  // ending in ':' before the operation; empty when there is none.
  Parte etiqueta;
  bool dosPuntos = false;  // the label was written with ':'
  // The operation as written, size included ("move.l"); its name without the
  // size ("move"); the size letter in capitals ('B', 'W', 'L', 'S'), 0 when
  // there is none, '?' for a suffix of another shape (then `sufijo` holds it).
  Parte operacion;
  Parte nombre;
  char tamanno = 0;
  Parte sufijo;
  // What the operation's name is: a 68000 instruction, a directive, or
  // neither (both nullptr: a macro, or unknown).
  const Instruccion* instruccion = nullptr;
  const Directiva* directiva = nullptr;
  // The operands, split at commas outside quotes and parentheses (blanks
  // right after a comma continue the list); `campoOperandos` runs from the
  // first to the last.
  std::vector<Parte> operandos;
  Parte campoOperandos;
  // ';' anywhere outside quotes, the '*' line, or the text after the operand
  // field (or after an operation that takes no operands) and a blank.
  Parte comentario;
  bool comentarioSinPuntoYComa = false;
};

// Fills `salida` (its vector keeps its room from one line to the next).
void LeerLinea(std::string_view linea, LineaLeida& salida);

// What one piece of an operand is, for the colouring.
enum class ClasePieza : unsigned char { Registro, Inmediato, Numero, Cadena };
struct Pieza {
  Parte parte;
  ClasePieza clase = ClasePieza::Numero;
  bool operator==(const Pieza&) const = default;
};
// The registers, immediates, numbers and strings of the operand field, in
// order; appended to `salida`.
void PiezasOperandos(std::string_view linea, const LineaLeida& leida, std::vector<Pieza>& salida);

// Names compared without case, as the assembler compares mnemonics; counted,
// since a name may be defined on more than one line.
class Nombres {
 public:
  void Agregar(std::string_view nombre);
  void Quitar(std::string_view nombre);
  // Every name of `otros`, as many times as it holds it.
  void Sumar(const Nombres& otros);
  // `operacion` may carry a size suffix ("SUMA.W").
  bool Contiene(std::string_view operacion) const;
  bool Vacio() const { return cuenta_.empty(); }
  size_t Cantidad() const { return cuenta_.size(); }

 private:
  std::unordered_map<std::string, int> cuenta_;
};

// What a line does to the lines after it.
enum class ClaseEspecial : unsigned char {
  Ninguna,
  DefineMacro,   // "NAME MACRO", "NAME: MACRO", "MACRO NAME": `nombre` is the macro
  FinMacro,      // ENDM
  Inclusion,     // INCLUDE: `nombre` is the file as written, quotes taken off
  Procesador68000,  // CPU / MACHINE naming the 68000 (or a 68000 variant)
  OtroProcesador,   // CPU / MACHINE / OPT P= naming another processor
};
struct Especial {
  ClaseEspecial clase = ClaseEspecial::Ninguna;
  Parte nombre;
};
Especial LineaEspecial(std::string_view linea, const LineaLeida& leida);

// The state that the lines before a line leave for it.
struct Contexto {
  const Nombres* macros = nullptr;  // the document's (or all of them)
  const Nombres* macrosIncluidas = nullptr;  // its included files', when kept apart
  bool dentroDeMacro = false;       // inside a MACRO ... ENDM body
  bool otroProcesador = false;      // after a switch to another processor
  bool inclusionIlegible = false;   // the document includes a file that cannot be read
  // The names the document defines: the values of its constants for the
  // ranges of operands, the names it makes registers (an operand so named
  // may be any mode); null: every value unknown, no name a register.
  const TablaSimbolos* simbolos = nullptr;
  // Whether a name used and never defined, or a label defined twice, is
  // marked (see TablaSimbolos for when the document lets them be judged).
  bool indefinidos = false;
  bool duplicados = false;
};
// The contexts as the lines go by: feed each line's special kind in order.
struct Pliegue {
  int profundidadMacro = 0;
  bool otroProcesador = false;
  // The context of the line that comes next (`base` gives what the document
  // as a whole decides: the macros and the unreadable inclusion).
  Contexto Actual(const Contexto& base) const;
  void Avanzar(const Especial& e);
  bool operator==(const Pliegue&) const = default;
};
// Whether `operacion` (size and all) names a macro the context knows.
bool EsMacro(const Contexto& contexto, std::string_view operacion);

enum class Gravedad : unsigned char { Error, Aviso };

// One mark: where it stands (line and column zero-based, column and length
// in characters) and its Spanish message (UTF-8).
struct Marca {
  Gravedad gravedad = Gravedad::Error;
  int linea = 0;
  uint32_t columna = 0;
  uint32_t largo = 0;
  std::string mensaje;
  bool operator==(const Marca&) const = default;
};

// The marks of one line, in column order, appended to `salida` (each with
// `numeroLinea` as its line).
void MarcarLinea(std::string_view linea, const LineaLeida& leida, const Contexto& contexto, int numeroLinea,
                 std::vector<Marca>& salida);

// Where the files a document includes are looked for, and how they are read.
struct Entorno {
  // Host folders (may be empty): relative names resolve against the
  // document's folder, then the tool chain's.
  std::string carpetaDocumento;
  std::string carpetaHerramientas;
  // Reads a whole file by host path; false when it cannot. Empty: the
  // host's files.
  std::function<bool(const std::string& ruta, std::string& bytes)> leer;
};

enum class ClaseSimbolo : unsigned char { Etiqueta, Constante, Registro, Macro };
struct Simbolo {
  std::string nombre;  // as written (8-bit)
  int linea = 0;       // zero-based line of the document
  ClaseSimbolo clase = ClaseSimbolo::Etiqueta;
};
struct Inclusion {
  std::string nombre;  // as written in the document (8-bit)
  int linea = 0;
  bool leida = false;
};
struct Tramo {
  int desde = 0;  // first line inside
  int hasta = 0;  // last line inside
};

// What a whole document defines and where.
struct Documento {
  // Labels (also local ones), EQU / = / SET constants, EQUR / REG names and
  // macros of the document, in line order.
  std::vector<Simbolo> simbolos;
  // The names of the macros defined by the document and by the files it
  // includes (and those they include).
  Nombres macros;
  std::vector<Inclusion> inclusiones;
  bool inclusionIlegible = false;
  std::vector<Tramo> cuerposMacro;
  std::vector<Tramo> otroProcesador;
};

// The lines of a source file's bytes (every CR LF, lone CR or lone LF one
// break), as views into `bytes`.
std::vector<std::string_view> Lineas(std::string_view bytes);
// The folder of a file's path, where its relative INCLUDEs are looked for:
// "." for a bare name, "/" for a file at the root.
std::string CarpetaDe(const std::string& ruta);

// Adds to `macros` the macros of the files named (as INCLUDE lines write
// them) and of the files those include; false when one of them cannot be
// read (or stands more than 17 files deep).
bool MacrosDeInclusiones(const std::vector<std::string>& nombres, const Entorno& entorno, Nombres& macros);

Documento Explorar(const std::vector<std::string_view>& lineas, const Entorno& entorno);

// Every mark of a document, in line and column order.
std::vector<Marca> Revisar(const std::vector<std::string_view>& lineas, const Entorno& entorno,
                           Documento* documento = nullptr);

// Every name the lines define, added to `tabla`.
void LlenarTabla(const std::vector<std::string_view>& lineas, TablaSimbolos& tabla);

// The same marks handed out one by one (the command-line checker: a file of
// a million lines is checked without keeping its marks). The Marca passed is
// reused from one call to the next.
void RevisarPorMarcas(const std::vector<std::string_view>& lineas, const Entorno& entorno,
                      const std::function<void(const Marca&)>& marca);
// The same for a source file's bytes, split as Lineas splits them.
void RevisarTexto(std::string_view bytes, const Entorno& entorno, const std::function<void(const Marca&)>& marca);
// The same marks of a source file's bytes, worked on in pieces of whole
// lines by up to `hilos` threads: `escribir` appends a mark's text to the
// text of its piece (called from those threads at once, never for the same
// piece), and `salida` receives the pieces' texts in the document's order.
void RevisarTextoEnHilos(std::string_view bytes, const Entorno& entorno, unsigned hilos,
                         const std::function<void(const Marca&, std::string&)>& escribir,
                         const std::function<void(std::string_view)>& salida);

}  // namespace Lector68k
