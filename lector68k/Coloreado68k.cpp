/*
 * Turns a line that is already parsed into coloured ranges, in the order label, operation,
 * operands, comment. Colorear chooses each part's category, DeLaPieza translates those of the
 * operand pieces, and Anotar stores the result. Empty lines give no ranges, and comment lines at
 * most one.
 */
#include "Coloreado68k.h"

namespace Coloreado68k {
namespace {

// The range is half-open: 4 to 7 is stored as start 4, length 3, and an empty one is dropped.
void Anotar(std::vector<Pieza>& salida, size_t inicio, size_t fin, Categoria c) {
  if (fin > inicio) salida.push_back({inicio, fin - inicio, c});
}

Categoria DeLaPieza(Lector68k::ClasePieza c) {
  switch (c) {
    case Lector68k::ClasePieza::Registro: return Categoria::Registro;
    case Lector68k::ClasePieza::Inmediato: return Categoria::Inmediato;
    case Lector68k::ClasePieza::Numero: return Categoria::Numero;
    case Lector68k::ClasePieza::Cadena: return Categoria::Cadena;
  }
  return Categoria::Numero;
}

}  // namespace

void Colorear(std::string_view linea, const Lector68k::LineaLeida& l, const Lector68k::Contexto& contexto,
              std::vector<Lector68k::Pieza>& piezas, std::vector<Pieza>& salida) {
  salida.clear();
  if (l.tipo == Lector68k::TipoLinea::Vacia) return;
  if (l.tipo == Lector68k::TipoLinea::Comentario) {
    Anotar(salida, l.comentario.inicio, l.comentario.Fin(), Categoria::Comentario);
    return;
  }
  const Lector68k::Especial especial = Lector68k::LineaEspecial(linea, l);
  const bool defineMacro = especial.clase == Lector68k::ClaseEspecial::DefineMacro;
  // A colon is coloured with its label, so a five-character label takes six.
  if (!l.etiqueta.Vacia())
    Anotar(salida, l.etiqueta.inicio, l.etiqueta.Fin() + (l.dosPuntos ? 1 : 0),
           defineMacro ? Categoria::Macro : Categoria::Etiqueta);
  if (!l.operacion.Vacia()) {
    Categoria c = Categoria::Desconocida;
    // Asked first, so a macro named like an instruction or directive is coloured as a macro.
    if (Lector68k::EsMacro(contexto, l.operacion.En(linea)))
      c = Categoria::Macro;
    else if (l.instruccion != nullptr)
      c = Categoria::Instruccion;
    else if (l.directiva != nullptr)
      c = Categoria::Directiva;
    Anotar(salida, l.operacion.inicio, l.operacion.Fin(), c);
  }
  if (defineMacro && l.etiqueta.Vacia()) {
    // "MACRO NAME": the name stands in the operand field.
    Anotar(salida, especial.nombre.inicio, especial.nombre.Fin(), Categoria::Macro);
  } else {
    // The caller's buffer may still hold an earlier line's pieces.
    piezas.clear();
    Lector68k::PiezasOperandos(linea, l, piezas);
    for (const auto& p : piezas) Anotar(salida, p.parte.inicio, p.parte.Fin(), DeLaPieza(p.clase));
  }
  if (!l.comentario.Vacia()) Anotar(salida, l.comentario.inicio, l.comentario.Fin(), Categoria::Comentario);
}

}  // namespace Coloreado68k
