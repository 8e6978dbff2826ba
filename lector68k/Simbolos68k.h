#pragma once
// The names a 68000 document defines, as a table that lines join and leave
// one at a time (the editor follows each edit; the checker adds every line):
// labels, EQU / = / SET constants with the text of their value, EQUR / REG
// register names, macros. It gives the value of a constant defined once, says
// whether a name is defined at all (any case) and how often a label is
// defined with the same spelling, and whether the document lets those last
// two be judged: names used and never defined only in a whole program (one
// that ENDs, so no piece that another file includes) that includes no file
// and declares no external name; neither in a document that makes labels
// from macro arguments, nor labels defined twice where parts are assembled
// conditionally or macros are defined. Plain C++.

#include "Expresion68k.h"
#include "Lector68k.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Lector68k {

// What one line gives the table.
struct Aporte {
  // The name the line defines; empty when none.
  std::string nombre;
  ClaseSimbolo clase = ClaseSimbolo::Etiqueta;
  // A constant's value as written.
  std::string expresion;
  // SET and "=" may define a name again.
  bool redefinible = false;
  // XREF, EXTERN and the like: names defined in another file.
  bool externos = false;
  // IF..., ELSE, ENDC: a label may stand in two branches.
  bool condicional = false;
  // INCLUDE: the file may define any name.
  bool inclusion = false;
  // END: the document is a whole program, not a piece another file
  // includes (which uses the names of its neighbours).
  bool fin = false;
  bool Vacio() const { return nombre.empty() && !externos && !condicional && !inclusion && !fin; }
  bool operator==(const Aporte&) const = default;
};

// What the name in a line's label field is, by the operation after it:
// a constant (EQU, =, SET, FEQU), a register (EQUR, REG), a macro (MACRO),
// else a label; and whether the line may define it again (SET, =).
struct Definicion {
  ClaseSimbolo clase = ClaseSimbolo::Etiqueta;
  bool redefinible = false;
};
Definicion DefinicionDe(std::string_view linea, const LineaLeida& leida);

// Fills `salida` from a line already read.
void AporteDe(std::string_view linea, const LineaLeida& leida, Aporte& salida);

// Whether a line may give anything: a cheap look at its bytes, so that most
// lines of a large document need no reading.
bool PuedeAportar(std::string_view linea);

class TablaSimbolos : public Simbolos {
 public:
  // True when the change may change a mark of a line that was marked since
  // the last OlvidarConsultas() (the editor then marks again only then):
  // a name those lines asked about, a label that comes to be defined twice
  // or stops being so, or a change in what the document lets be judged.
  bool Agregar(const Aporte& a);
  bool Quitar(const Aporte& a);
  // Adds what the lines of `otra` define, as if they came after these.
  void Sumar(const TablaSimbolos& otra);
  // Lines are about to be marked afresh: what they ask is noted anew.
  void OlvidarConsultas() const { consultados_.clear(); }
  // Whether the names asked about are noted at all (the editor, which marks
  // lines again after edits; a checker that marks each line once needs not).
  void AnotarConsultas(bool si) { anotar_ = si; }

  std::optional<int64_t> Valor(std::string_view nombre) const override;
  // Defined in any case ("Fin" defines "FIN").
  bool Definido(std::string_view nombre) const;
  // How many lines define `nombre` with this very spelling, as a label or a
  // constant that cannot be defined again.
  int Veces(std::string_view nombre) const;
  // A name made a register by EQUR or REG.
  bool EsRegistro(std::string_view nombre) const;
  const Nombres& Registros() const { return registros_; }

  // Whether a name used and never defined is surely an error.
  bool JuzgaIndefinidos() const { return fines_ > 0 && externos_ == 0 && generados_ == 0 && inclusiones_ == 0; }
  // Whether a label defined twice is surely an error.
  // A label inside a macro's body is defined once per call, or never.
  bool JuzgaDuplicados() const { return condicionales_ == 0 && generados_ == 0 && macros_ == 0; }

 private:
  struct Entrada {
    int definiciones = 0;
    // The values of its constants, as written (one per defining line).
    std::vector<std::string> valores;
  };
  // Looked up by views, without building a string.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Igual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };
  std::unordered_map<std::string, Entrada, Hash, Igual> porNombre_;  // in capitals
  std::unordered_map<std::string, int, Hash, Igual> exactos_;
  bool anotar_ = false;
  void Anotar(std::string_view mayusculas) const {
    if (anotar_) consultados_.emplace(mayusculas);
  }
  Nombres registros_;
  int externos_ = 0;
  int condicionales_ = 0;
  int inclusiones_ = 0;
  int fines_ = 0;
  int macros_ = 0;
  int generados_ = 0;
  // The names asked about, in capitals.
  mutable std::unordered_set<std::string, Hash, Igual> consultados_;
  bool Consultado(std::string_view mayusculas) const { return consultados_.find(mayusculas) != consultados_.end(); }
  struct Juicio {
    bool indefinidos, duplicados, registros;
    bool operator==(const Juicio&) const = default;
  };
  Juicio Juicios() const { return {JuzgaIndefinidos(), JuzgaDuplicados(), registros_.Vacio()}; }
};

// Calls `uso` with each name an expression uses (views into `expresion`):
// not numbers, not the location counter, not macro arguments.
template <typename F>
void NombresDe(std::string_view expresion, F&& uso);

bool EsNombreLocal(std::string_view nombre);

}  // namespace Lector68k

#include "Simbolos68k.inl"
