/*
 * Turns lines already read into entries of a name table that can be edited line by line. AporteDe
 * reduces a line to an Aporte; Agregar counts it in and Quitar, given an equal Aporte, counts it
 * out, so the table need not be rebuilt after an edit. Names are held twice, in capitals for
 * lookups and as spelled for duplicate labels. Lookups may note the name asked for, and Agregar
 * and Quitar use those notes to tell whether marks already made could change.
 */
#include "Simbolos68k.h"

#include "Caso68k.h"
#include "Operandos68k.h"

namespace Lector68k {
namespace {

bool Es(std::string_view a, std::string_view mayusculas) { return IgualSinCaso(a, mayusculas); }

bool Generado(std::string_view nombre) { return nombre.find('\\') != std::string_view::npos; }

// A constant whose value is written as a register or a register list
// ("REGS EQU D0-D7/A0"), which some assemblers take like REG.
bool ValeRegistro(const Aporte& a) {
  // The value is classified without aliases, so "X EQU D0" counts as a register but "Y EQU X" does
  // not.
  if (a.clase != ClaseSimbolo::Constante) return false;
  const Modo m = ClasificarOperando(a.expresion).modo;
  return m == Modo::Dn || m == Modo::An || m == Modo::Lista;
}

// The words of the lines that give something without a label.
constexpr std::string_view kPalabras[] = {"xref", "extern", "global", "public", "import", "if",
                                          "else", "endc",   "endif",  "macro",  "include", "end"};

}  // namespace

bool EsNombreLocal(std::string_view n) {
  // Names such as ".loop", "@1" or "10$" may be reused, so Agregar and Quitar keep them out of
  // exactos_ and Veces does not count them.
  return !n.empty() && (n[0] == '.' || n[0] == '@' || (n[0] >= '0' && n[0] <= '9') || n.back() == '$');
}

// May answer true for a line that gives nothing, which only costs a reading. Only the start of a
// word is compared, so "if" also covers IFNE, and an operand like ENDPTR passes because of "end".
bool PuedeAportar(std::string_view s) {
  if (s.empty()) return false;
  if (EmpiezaNombre(s[0]) || s[0] == '\\') return true;
  bool antesNombre = false;  // the character before is part of a name
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ':' || c == '=') return true;
    if (c == ';') return false;
    const bool nombre = SigueNombre(c);
    // The words only count where a word starts.
    if (nombre && !antesNombre) {
      // Setting bit 0x20 lowers ASCII capitals, enough to compare with the lower-case list. The
      // first-letter test spares most words the loop.
      const char m = static_cast<char>(c | 0x20);
      if (m == 'x' || m == 'e' || m == 'g' || m == 'p' || m == 'i' || m == 'm') {
        for (std::string_view p : kPalabras) {
          if (p[0] != m || s.size() - i < p.size()) continue;
          size_t k = 1;
          while (k < p.size() && static_cast<char>(s[i + k] | 0x20) == p[k]) ++k;
          if (k == p.size()) return true;
        }
      }
    }
    antesNombre = nombre;
  }
  return false;
}

Definicion DefinicionDe(std::string_view s, const LineaLeida& l) {
  const std::string_view op = l.nombre.En(s);
  if (op == "=" || Es(op, "SET")) return {ClaseSimbolo::Constante, true};
  if (Es(op, "EQU") || Es(op, "FEQU")) return {ClaseSimbolo::Constante, false};
  if (Es(op, "EQUR") || Es(op, "REG")) return {ClaseSimbolo::Registro, false};
  if (Es(op, "MACRO")) return {ClaseSimbolo::Macro, false};
  return {};
}

void AporteDe(std::string_view s, const LineaLeida& l, Aporte& a) {
  a = Aporte{};
  if (l.tipo != TipoLinea::Codigo) return;
  const std::string_view op = l.nombre.En(s);
  if (!op.empty()) {
    if (Es(op, "XREF") || Es(op, "EXTERN") || Es(op, "GLOBAL") || Es(op, "PUBLIC") || Es(op, "IMPORT"))
      a.externos = true;
    if (Es(op, "INCLUDE")) a.inclusion = true;
    if (Es(op, "END")) a.fin = true;
    // The directive test keeps a macro whose name merely begins with IF from being counted as a
    // conditional.
    if (l.directiva != nullptr &&
        ((op.size() >= 2 && Mayuscula(op[0]) == 'I' && Mayuscula(op[1]) == 'F') || Es(op, "IIF") || Es(op, "ELSE") ||
         Es(op, "ELSEIF") || Es(op, "ENDC") || Es(op, "ENDIF")))
      a.condicional = true;
  }
  std::string_view nombre = l.etiqueta.En(s);
  const Definicion d = DefinicionDe(s, l);
  a.clase = d.clase;
  a.redefinible = d.redefinible;
  // The text is kept as written because Quitar later looks for an equal string to erase.
  if (d.clase == ClaseSimbolo::Constante) a.expresion = std::string(l.campoOperandos.En(s));
  // "MACRO NAME" names the macro after the directive.
  if (d.clase == ClaseSimbolo::Macro && nombre.empty() && !l.operandos.empty()) nombre = l.operandos[0].En(s);
  a.nombre = std::string(nombre);
}

// The judgements are compared before and after, since one line can change the marks of others: the
// first END may turn on the check for undefined names.
bool TablaSimbolos::Agregar(const Aporte& a) {
  const Juicio antes = Juicios();
  externos_ += a.externos;
  condicionales_ += a.condicional;
  inclusiones_ += a.inclusion;
  fines_ += a.fin;
  bool cambio = false;
  if (a.clase == ClaseSimbolo::Macro && !a.nombre.empty()) ++macros_;
  // A name made from a macro argument is unknown until expansion, so it is only counted; while the
  // count is above zero, both judgements are off.
  if (!a.nombre.empty() && Generado(a.nombre)) {
    ++generados_;
  } else if (!a.nombre.empty()) {
    std::string clave = EnMayusculas(a.nombre);
    // Must be asked before the next line moves `clave` away.
    cambio = Consultado(clave);
    Entrada& e = porNombre_[std::move(clave)];
    ++e.definiciones;
    if (a.clase == ClaseSimbolo::Constante) e.valores.push_back(a.expresion);
    if (a.clase == ClaseSimbolo::Registro || ValeRegistro(a)) registros_.Agregar(a.nombre);
    if (!a.redefinible && a.clase != ClaseSimbolo::Macro && !EsNombreLocal(a.nombre))
      cambio |= ++exactos_[a.nombre] == 2;
  }
  return cambio || !(Juicios() == antes);
}

// Merges counts and values but neither the noted names nor the setting that notes them; it does
// not report whether marks could change.
void TablaSimbolos::Sumar(const TablaSimbolos& otra) {
  externos_ += otra.externos_;
  condicionales_ += otra.condicionales_;
  inclusiones_ += otra.inclusiones_;
  fines_ += otra.fines_;
  macros_ += otra.macros_;
  generados_ += otra.generados_;
  for (const auto& [nombre, e] : otra.porNombre_) {
    Entrada& mia = porNombre_[nombre];
    mia.definiciones += e.definiciones;
    mia.valores.insert(mia.valores.end(), e.valores.begin(), e.valores.end());
  }
  for (const auto& [nombre, veces] : otra.exactos_) exactos_[nombre] += veces;
  registros_.Sumar(otra.registros_);
}

// `a` must equal an Aporte added before: the counters go down without a check, while a name that
// is not found is skipped.
bool TablaSimbolos::Quitar(const Aporte& a) {
  const Juicio antes = Juicios();
  externos_ -= a.externos;
  condicionales_ -= a.condicional;
  inclusiones_ -= a.inclusion;
  fines_ -= a.fin;
  bool cambio = false;
  if (a.clase == ClaseSimbolo::Macro && !a.nombre.empty()) --macros_;
  if (!a.nombre.empty() && Generado(a.nombre)) {
    --generados_;
  } else if (!a.nombre.empty()) {
    const std::string clave = EnMayusculas(a.nombre);
    const auto it = porNombre_.find(clave);
    if (it != porNombre_.end()) {
      cambio = Consultado(clave);
      Entrada& e = it->second;
      if (a.clase == ClaseSimbolo::Constante) {
        for (auto v = e.valores.begin(); v != e.valores.end(); ++v)
          if (*v == a.expresion) {
            e.valores.erase(v);
            break;
          }
      }
      // `e` refers into the erased node, so its values had to be dealt with first.
      if (--e.definiciones <= 0) porNombre_.erase(it);
      if (a.clase == ClaseSimbolo::Registro || ValeRegistro(a)) registros_.Quitar(a.nombre);
      if (!a.redefinible && a.clase != ClaseSimbolo::Macro && !EsNombreLocal(a.nombre)) {
        const auto x = exactos_.find(a.nombre);
        if (x != exactos_.end()) {
          // Tested before the decrement: going from two definitions to one is what clears a
          // duplicate mark.
          cambio |= x->second == 2;
          if (--x->second <= 0) exactos_.erase(x);
        }
      }
    }
  }
  return cambio || !(Juicios() == antes);
}

namespace {
// How deep the constants being valued stand in one another, per thread: a
// table is read by several threads at once.
thread_local int profundidad = 0;
}  // namespace

// Evaluar calls back here for names inside the value. With "A EQU B" and "B EQU A" the calls nest
// until the depth passes 32, and the loop ends without a value.
std::optional<int64_t> TablaSimbolos::Valor(std::string_view nombre) const {
  // Constants defined in terms of others; a loop among them has no value.
  if (profundidad > 32) return std::nullopt;
  const ClaveEnMayusculas clave(nombre);
  const auto it = porNombre_.find(std::string_view(clave));
  // Noted even when the lookup fails, so that defining the name later makes Agregar return true.
  Anotar(clave);
  // A label has a definition but no value, and a name SET twice has two; neither gets a number.
  if (it == porNombre_.end() || it->second.definiciones != 1 || it->second.valores.size() != 1)
    return std::nullopt;
  ++profundidad;
  const Lector68k::Valor v = Evaluar(it->second.valores[0], this);
  --profundidad;
  if (!v.Conocido()) return std::nullopt;
  return v.numero;
}

bool TablaSimbolos::Definido(std::string_view nombre) const {
  const ClaveEnMayusculas clave(nombre);
  Anotar(clave);
  return porNombre_.find(std::string_view(clave)) != porNombre_.end();
}

int TablaSimbolos::Veces(std::string_view nombre) const {
  // Not noted as a query, because Agregar and Quitar themselves report a label going from one
  // definition to two or back.
  const auto it = exactos_.find(nombre);
  return it == exactos_.end() ? 0 : it->second;
}

bool TablaSimbolos::EsRegistro(std::string_view nombre) const {
  // Returning without a note is sound because the first register added changes Juicio, which
  // Agregar reports.
  if (registros_.Vacio()) return false;
  Anotar(ClaveEnMayusculas(nombre));
  return registros_.Contiene(nombre);
}

}  // namespace Lector68k
