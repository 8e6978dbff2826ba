#include "Lector68k.h"

#include "Caso68k.h"
#include "Directivas68k.h"
#include "Instrucciones68k.h"
#include "Operaciones68k.h"
#include "Reglas68k.h"
#include "Simbolos68k.h"

#include <ArchivoFuente.h>
#include <Archivos.h>
#include <Tabulator.h>
#include <Texto.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <array>
#include <iterator>
#include <set>

namespace Lector68k {
namespace {

// What each byte may mean to the reader's loops, one look-up a byte.
enum : uint8_t { kBlanco = 1, kPuntoYComa = 2, kComilla = 4, kParentesis = 8, kComa = 16 };
constexpr std::array<uint8_t, 256> kClases = [] {
  std::array<uint8_t, 256> t{};
  t[' '] = t['\t'] = kBlanco;
  t[';'] = kPuntoYComa;
  t['\''] = t['"'] = kComilla;
  t['('] = t[')'] = kParentesis;
  t[','] = kComa;
  return t;
}();
uint8_t ClaseDe(char c) { return kClases[static_cast<unsigned char>(c)]; }

bool EsBlanco(char c) { return c == ' ' || c == '\t'; }
bool EsLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsHex(char c) { return EsDigito(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

Parte De(size_t desde, size_t hasta) {
  return {static_cast<uint32_t>(desde), static_cast<uint32_t>(hasta > desde ? hasta - desde : 0)};
}

// The end of the quoted string that starts at s[i] (a doubled quote stands
// for the quote itself); a string never closed runs to the end.
size_t FinCadena(std::string_view s, size_t i) {
  const char comilla = s[i];
  size_t j = i + 1;
  while (j < s.size()) {
    if (s[j] == comilla) {
      if (j + 1 < s.size() && s[j + 1] == comilla) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return s.size();
}

// Words that, written after a name, make that name a label even when it is
// indented ("  TAM EQU 4", "  SUMA MACRO").
bool DefineLoAnterior(std::string_view palabra) {
  const size_t punto = palabra.find('.');
  const std::string_view base = punto == std::string_view::npos ? palabra : palabra.substr(0, punto);
  const Directiva* d = BuscarOperacion(base).directiva;
  return d != nullptr && d->defineEtiqueta;
}

// Whatever follows the operation and a blank is a comment: the instructions
// and directives that take nothing.
bool SinOperandos(const LineaLeida& l) {
  if (l.instruccion != nullptr) return l.instruccion->maximoOperandos == 0;
  if (l.directiva != nullptr) return l.directiva->sinOperandos;
  return false;
}

size_t SaltarBlancos(std::string_view s, size_t i) {
  while (i < s.size() && EsBlanco(s[i])) ++i;
  return i;
}

// A word: up to a blank, a tab or a ';'.
size_t FinPalabra(std::string_view s, size_t i) {
  while (i < s.size() && (ClaseDe(s[i]) & (kBlanco | kPuntoYComa)) == 0) ++i;
  return i;
}

}  // namespace

// ---------------------------------------------------------------- the line

void LeerLinea(std::string_view s, LineaLeida& r) {
  r.tipo = TipoLinea::Vacia;
  r.etiqueta = r.operacion = r.nombre = r.sufijo = r.campoOperandos = r.comentario = Parte{};
  r.dosPuntos = r.comentarioSinPuntoYComa = false;
  r.tamanno = 0;
  r.instruccion = nullptr;
  r.directiva = nullptr;
  r.operandos.clear();

  const size_t n = s.size();

  size_t i = SaltarBlancos(s, 0);
  if (i == n) return;
  // '|' begins a comment in GNU as's 68000 dialect; no Motorola line starts
  // with it.
  if (s[i] == '*' || s[i] == ';' || s[i] == '|') {
    r.tipo = TipoLinea::Comentario;
    r.comentario = De(i, n);
    r.comentarioSinPuntoYComa = s[i] != ';';
    return;
  }
  r.tipo = TipoLinea::Codigo;

  if (i == 0) {
    // Column 1: a label, with or without its colon; "NAME=value" too.
    size_t j = 0;
    while (j < n && !EsBlanco(s[j]) && s[j] != ';' && s[j] != ':' && s[j] != '=') ++j;
    r.etiqueta = De(0, j);
    if (j < n && s[j] == ':') {
      r.dosPuntos = true;
      ++j;
      if (j < n && s[j] == ':') ++j;  // "NAME::", a global label
    }
    i = j;
  } else {
    const size_t j = FinPalabra(s, i);
    const std::string_view palabra = s.substr(i, j - i);
    const size_t igual = palabra.find('=');
    if (palabra.size() > 1 && palabra.back() == ':') {
      r.etiqueta = De(i, j - 1);
      r.dosPuntos = true;
      i = j;
    } else if (igual != std::string_view::npos && igual > 0) {
      r.etiqueta = De(i, i + igual);
      i += igual;
    } else {
      const size_t k = SaltarBlancos(s, j);
      const size_t fin = FinPalabra(s, k);
      // Only EQU, SET, =, MACRO, EQUR, REG and FEQU do that: a look at the
      // first letter spares most lines the look-up.
      const char p = k < n ? static_cast<char>(s[k] | 0x20) : 0;
      const bool puede = p == 'e' || p == 's' || p == '=' || p == 'm' || p == 'r' || p == 'f';
      if (puede && k > j && fin > k && DefineLoAnterior(s.substr(k, fin - k))) {
        r.etiqueta = De(i, j);
        i = j;
      }
    }
  }

  i = SaltarBlancos(s, i);
  if (i == n) return;
  // After a label, '*' or '|' where the operation would be: a comment, as
  // several assemblers take it ("FIN:  * vuelta").
  if (s[i] == ';' || (i > 0 && !r.etiqueta.Vacia() && (s[i] == '*' || s[i] == '|'))) {
    r.comentario = De(i, n);
    r.comentarioSinPuntoYComa = s[i] != ';';
    return;
  }

  // The operation and its size.
  size_t j = s[i] == '=' ? i + 1 : FinPalabra(s, i);
  r.operacion = De(i, j);
  {
    size_t punto = std::string_view::npos;
    for (size_t k = j; k > i + 1; --k)
      if (s[k - 1] == '.') {
        punto = k - 1;
        break;
      }
    if (punto == std::string_view::npos) {
      r.nombre = r.operacion;
    } else {
      r.nombre = De(i, punto);
      r.sufijo = De(punto + 1, j);
      const char t = r.sufijo.largo == 1 ? Mayuscula(s[punto + 1]) : 0;
      r.tamanno = t == 'B' || t == 'W' || t == 'L' || t == 'S' ? t : '?';
    }
    const Operacion o = BuscarOperacion(r.nombre.En(s));
    r.instruccion = o.instruccion;
    r.directiva = o.directiva;
  }
  i = SaltarBlancos(s, j);
  if (i == n) return;
  if (s[i] == ';' || SinOperandos(r)) {
    r.comentario = De(i, n);
    r.comentarioSinPuntoYComa = s[i] != ';';
    return;
  }

  // The operands: commas outside quotes and parentheses split them; blanks
  // right after a comma (or right before one) continue the list; any other
  // blank outside parentheses ends the field.
  size_t inicio = i;
  int hondo = 0;
  size_t k = i;
  size_t finCampo = n;
  while (k < n) {
    const char c = s[k];
    if (ClaseDe(c) == 0) {  // most bytes: nothing to decide
      ++k;
      continue;
    }
    if (c == '\'' || c == '"') {
      k = FinCadena(s, k);
      continue;
    }
    if (c == '(') {
      ++hondo;
    } else if (c == ')') {
      if (hondo > 0) --hondo;
    } else if (c == ';') {
      finCampo = k;
      break;
    } else if (c == ',' && hondo == 0) {
      r.operandos.push_back(De(inicio, k));
      k = SaltarBlancos(s, k + 1);
      inicio = k;
      continue;
    } else if (EsBlanco(c) && hondo == 0) {
      const size_t sig = SaltarBlancos(s, k);
      if (sig < n && s[sig] == ',') {
        // "D0 ,D1": the blank stands before a comma; the operand ends here.
        r.operandos.push_back(De(inicio, k));
        k = SaltarBlancos(s, sig + 1);
        inicio = k;
        continue;
      }
      finCampo = k;
      break;
    }
    ++k;
  }
  if (finCampo == n && k < n) finCampo = k;
  size_t ultimo = std::min(finCampo, n);
  r.operandos.push_back(De(inicio, std::max(inicio, ultimo)));
  r.campoOperandos = De(r.operandos.front().inicio, r.operandos.back().Fin());
  i = SaltarBlancos(s, finCampo);
  if (i < n) {
    r.comentario = De(i, n);
    r.comentarioSinPuntoYComa = s[i] != ';';
  }
}

// ------------------------------------------------------- operand pieces

namespace {

bool EsRegistro(std::string_view p) {
  if (p.size() == 2) {
    const char a = Mayuscula(p[0]), b = p[1];
    if ((a == 'D' || a == 'A') && b >= '0' && b <= '7') return true;
    if (IgualSinCaso(p, "SP") || IgualSinCaso(p, "PC") || IgualSinCaso(p, "SR")) return true;
  }
  return p.size() == 3 && (IgualSinCaso(p, "USP") || IgualSinCaso(p, "CCR"));
}

void Anotar(std::vector<Pieza>& salida, size_t inicio, size_t fin, ClasePieza c) {
  if (fin > inicio) salida.push_back({De(inicio, fin), c});
}

}  // namespace

void PiezasOperandos(std::string_view s, const LineaLeida& leida, std::vector<Pieza>& salida) {
  if (leida.campoOperandos.Vacia()) return;
  size_t i = leida.campoOperandos.inicio;
  const size_t fin = leida.campoOperandos.Fin();
  const std::string_view campo = s.substr(0, fin);
  while (i < fin) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const size_t j = FinCadena(campo, i);
      Anotar(salida, i, j, ClasePieza::Cadena);
      i = j;
    } else if (c == '#') {
      // An immediate runs to the comma that ends its operand, outside
      // parentheses and quotes.
      size_t j = i + 1;
      int hondo = 0;
      while (j < fin) {
        const char d = s[j];
        if (d == '\'' || d == '"') {
          j = FinCadena(campo, j);
          continue;
        }
        if (d == '(') ++hondo;
        if (d == ')' && hondo > 0) --hondo;
        if (hondo == 0 && (d == ',' || EsBlanco(d))) break;
        ++j;
      }
      Anotar(salida, i, j, ClasePieza::Inmediato);
      i = j;
    } else if (c == '\\') {
      i += 2;  // a macro's parameter (\1, \@): neither a number nor a name
    } else if (EsLetra(c) || c == '.') {
      size_t j = i + 1;
      while (j < fin && (EsLetra(s[j]) || EsDigito(s[j]))) ++j;
      if (EsRegistro(s.substr(i, j - i))) Anotar(salida, i, j, ClasePieza::Registro);
      i = j;
    } else if (EsDigito(c) || c == '$' || c == '%' || c == '@') {
      size_t j = i + 1;
      const auto cifra = [c](char d) {
        if (c == '$') return EsHex(d);
        if (c == '%') return d == '0' || d == '1';
        if (c == '@') return d >= '0' && d <= '7';
        return EsDigito(d);
      };
      while (j < fin && cifra(s[j])) ++j;
      // A prefix without a digit after it ("%" as an operator) is no number;
      // a decimal run followed by a letter is a name ("1$" local labels aside).
      if (EsDigito(c) || j > i + 1) Anotar(salida, i, j, ClasePieza::Numero);
      i = j;
    } else {
      ++i;
    }
  }
}

// ---------------------------------------------------------------- names

void Nombres::Agregar(std::string_view nombre) { ++cuenta_[EnMayusculas(nombre)]; }

void Nombres::Sumar(const Nombres& otros) {
  for (const auto& [nombre, veces] : otros.cuenta_) cuenta_[nombre] += veces;
}

void Nombres::Quitar(std::string_view nombre) {
  const auto it = cuenta_.find(EnMayusculas(nombre));
  if (it != cuenta_.end() && --it->second <= 0) cuenta_.erase(it);
}

bool Nombres::Contiene(std::string_view operacion) const {
  if (cuenta_.empty() || operacion.empty()) return false;
  const auto buscar = [&](std::string_view s) { return cuenta_.count(EnMayusculas(s)) > 0; };
  if (buscar(operacion)) return true;
  const size_t punto = operacion.rfind('.');
  return punto != std::string_view::npos && punto > 0 && buscar(operacion.substr(0, punto));
}

// -------------------------------------------------------- special lines

namespace {

std::string_view SinComillas(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

// Whether a processor's name is the 68000 or one of its variants.
bool Es68000(std::string_view cpu) {
  std::string m = EnMayusculas(cpu);
  if (m.starts_with("MC")) m.erase(0, 2);
  return m == "68000" || m == "68008" || m == "68EC000" || m == "68HC000" || m == "68HC001" ||
         m == "68SEC000" || m == "000";
}

}  // namespace

Especial LineaEspecial(std::string_view s, const LineaLeida& l) {
  Especial e;
  if (l.tipo != TipoLinea::Codigo || l.directiva == nullptr) return e;
  const std::string_view m = l.directiva->nombre;
  const bool operando = !l.operandos.empty() && !l.operandos.front().Vacia();
  if (m == "MACRO") {
    if (!l.etiqueta.Vacia()) {
      e = {ClaseEspecial::DefineMacro, l.etiqueta};
    } else if (operando) {
      e = {ClaseEspecial::DefineMacro, l.operandos.front()};
    }
  } else if (m == "ENDM") {
    e.clase = ClaseEspecial::FinMacro;
  } else if (m == "INCLUDE") {
    if (operando) {
      Parte p = l.operandos.front();
      const std::string_view t = p.En(s);
      if (SinComillas(t).size() != t.size()) p = {p.inicio + 1, p.largo - 2};
      if (!p.Vacia()) e = {ClaseEspecial::Inclusion, p};
    }
  } else if (m == "CPU" || m == "MACHINE") {
    if (operando)
      e.clase = Es68000(l.operandos.front().En(s)) ? ClaseEspecial::Procesador68000 : ClaseEspecial::OtroProcesador;
  } else if (m.starts_with("MC680")) {
    e.clase = Es68000(m) ? ClaseEspecial::Procesador68000 : ClaseEspecial::OtroProcesador;
  } else if (m == "OPT") {
    for (const Parte& p : l.operandos) {
      const std::string o = EnMayusculas(p.En(s));
      if (o.starts_with("P="))
        e.clase = Es68000(o.substr(2)) ? ClaseEspecial::Procesador68000 : ClaseEspecial::OtroProcesador;
    }
  }
  return e;
}

bool EsMacro(const Contexto& c, std::string_view operacion) {
  return (c.macros != nullptr && c.macros->Contiene(operacion)) ||
         (c.macrosIncluidas != nullptr && c.macrosIncluidas->Contiene(operacion));
}

Contexto Pliegue::Actual(const Contexto& base) const {
  Contexto c = base;
  c.dentroDeMacro = profundidadMacro > 0;
  c.otroProcesador = otroProcesador;
  return c;
}

void Pliegue::Avanzar(const Especial& e) {
  switch (e.clase) {
    case ClaseEspecial::DefineMacro: ++profundidadMacro; break;
    case ClaseEspecial::FinMacro:
      if (profundidadMacro > 0) --profundidadMacro;
      break;
    case ClaseEspecial::Procesador68000: otroProcesador = false; break;
    case ClaseEspecial::OtroProcesador: otroProcesador = true; break;
    case ClaseEspecial::Inclusion:
    case ClaseEspecial::Ninguna: break;
  }
}

// ---------------------------------------------------------------- marks

namespace {

// Where the marks of a line go: a vector whose slots, and the room of their
// messages, are used again from one line to the next (a file may have a
// mark on every line).
struct Destino {
  std::vector<Marca>& marcas;
  size_t usadas;
  std::string& Nueva(Gravedad g, int linea, Parte p) {
    if (usadas == marcas.size()) marcas.emplace_back();
    Marca& m = marcas[usadas++];
    m.gravedad = g;
    m.linea = linea;
    m.columna = p.inicio;
    m.largo = std::max<uint32_t>(p.largo, 1);
    m.mensaje.clear();
    return m.mensaje;
  }
};

void Poner(Destino& d, Gravedad g, int linea, Parte p, std::string_view mensaje) {
  d.Nueva(g, linea, p).assign(mensaje);
}

// The line's text in a message: UTF-8, in Spanish quotes.
void Citar(std::string& m, std::string_view ansi) {
  m += "«";
  for (char c : ansi) {
    if (static_cast<unsigned char>(c) < 0x80)
      m += c;
    else
      m += Texto::AnsiAUtf8(std::string_view(&c, 1));
  }
  m += "»";
}
std::string Citar(std::string_view ansi) {
  std::string m;
  Citar(m, ansi);
  return m;
}

void AquiTiene(std::string& m, int n) {
  if (n == 0) {
    m += "aquí no tiene ninguno";
  } else if (n == 1) {
    m += "aquí tiene uno";
  } else {
    m += "aquí tiene ";
    m += std::to_string(n);
  }
}

const std::string& TamannosAdmitidos(uint8_t t) {
  static const std::array<std::string, 32> textos = [] {
    std::array<std::string, 32> r;
    for (uint8_t b = 0; b < 32; ++b) {
      std::vector<const char*> v;
      if (b & kCorto) v.push_back(".S");
      if (b & kByte) v.push_back(".B");
      if (b & kPalabra) v.push_back(".W");
      if (b & kLargo) v.push_back(".L");
      if (v.empty()) {
        r[b] = "no lleva tamaño";
        continue;
      }
      r[b] = "admite ";
      for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0) r[b] += i + 1 == v.size() ? " o " : ", ";
        r[b] += v[i];
      }
    }
    return r;
  }();
  return textos[t & 31];
}

const char* CuantosOperandos(const Instruccion& f) {
  if (f.maximoOperandos == 0) return "no lleva operandos";
  if (f.minimoOperandos == f.maximoOperandos)
    return f.maximoOperandos == 1 ? "lleva un operando" : "lleva dos operandos";
  return "lleva uno o dos operandos";
}

bool TieneBarra(std::string_view s) { return s.find('\\') != std::string_view::npos; }

// Whether the word in the label column reads as an operation of its own;
// one with a leading dot is a local label there (".loop").
bool EsOperacionConocida(std::string_view palabra) {
  if (!palabra.empty() && palabra.front() == '.') return false;
  const size_t punto = palabra.rfind('.');
  const std::string_view base = punto == std::string_view::npos ? palabra : palabra.substr(0, punto);
  const Operacion o = BuscarOperacion(base);
  return o.instruccion != nullptr || o.directiva != nullptr;
}

// A bare name may stand for a register: one the document makes a register,
// or one it does not define at all (another file's EQUR or REG); a name
// never defined gets its own mark when the document can be judged.
bool EsRegistroDelDocumento(const void* datos, std::string_view nombre) {
  if (nombre.empty() || !EmpiezaNombre(nombre[0])) return false;
  for (char c : nombre)
    if (!SigueNombre(c)) return false;
  const auto* tabla = static_cast<const TablaSimbolos*>(datos);
  return tabla->EsRegistro(nombre) || !tabla->Definido(nombre);
}

// The addressing modes and values of an instruction whose size and number of
// operands are right, and the names it uses that the document never defines.
void Operandos(std::string_view s, const LineaLeida& l, const Instruccion& fila, const Contexto& c, int numero,
               Destino& salida) {
  std::array<std::string_view, 2> textos;
  const size_t n = l.operandos.size();
  for (size_t i = 0; i < n; ++i) textos[i] = l.operandos[i].En(s);
  ContextoReglas reglas;
  reglas.simbolos = c.simbolos;
  if (c.simbolos != nullptr) {
    reglas.alias = EsRegistroDelDocumento;
    reglas.datosAlias = c.simbolos;
  }
  thread_local std::vector<Hallazgo> hallazgos;
  hallazgos.clear();
  RevisarInstruccion(fila, l.nombre.En(s), l.tamanno, std::span(textos.data(), n), reglas, hallazgos);
  for (Hallazgo& h : hallazgos) {
    const Parte p = h.operando == kOperandos ? l.campoOperandos : l.operandos[static_cast<size_t>(h.operando)];
    Poner(salida, h.gravedad, numero, p, std::move(h.mensaje) + ".");
  }
  if (!c.indefinidos || c.simbolos == nullptr || c.dentroDeMacro || !hallazgos.empty()) return;
  for (size_t i = 0; i < n; ++i) {
    // Without the register names: a bare name the document does not define
    // is what is looked for here.
    const Operando o = ClasificarOperando(textos[i]);
    if (o.modo == Modo::Cualquiera || o.modo == Modo::Invalido || o.expresion.empty()) continue;
    if (c.simbolos->EsRegistro(o.expresion)) continue;
    std::string_view falta;
    NombresDe(o.expresion, [&](std::string_view nombre) {
      // Local labels belong to dialects that scope them each their own way;
      // NARG and __RS are the assemblers' own.
      if (!falta.empty() || EsNombreLocal(nombre) || IgualSinCaso(nombre, "NARG") || IgualSinCaso(nombre, "__RS"))
        return;
      if (!c.simbolos->Definido(nombre)) falta = nombre;
    });
    if (falta.empty()) continue;
    const uint32_t columna = static_cast<uint32_t>(falta.data() - s.data());
    Poner(salida, Gravedad::Error, numero, {columna, static_cast<uint32_t>(falta.size())},
          Citar(falta) + " no está definida en el archivo.");
  }
}

// A label that the document defines on more than one line.
void Duplicada(std::string_view s, const LineaLeida& l, const Contexto& c, int numero, Destino& salida) {
  if (!c.duplicados || c.simbolos == nullptr || c.dentroDeMacro || l.etiqueta.Vacia()) return;
  // SET and "=" may define a name again; a macro's name is no label.
  const Definicion def = DefinicionDe(s, l);
  if (def.redefinible || def.clase == ClaseSimbolo::Macro) return;
  const std::string_view nombre = l.etiqueta.En(s);
  if (EsNombreLocal(nombre)) return;
  if (c.simbolos->Veces(nombre) > 1)
    Poner(salida, Gravedad::Error, numero, l.etiqueta,
          Citar(l.etiqueta.En(s)) + " está definida en más de una línea del archivo.");
}

void Errores(std::string_view s, const LineaLeida& l, const Contexto& c, int numero, Destino& d) {
  if (l.operacion.Vacia() || c.otroProcesador) return;
  const std::string_view op = l.operacion.En(s);
  if (c.dentroDeMacro && TieneBarra(op)) return;
  if (EsMacro(c, op)) return;
  const std::string_view nombre = l.nombre.En(s);
  if (const Instruccion* f = l.instruccion) {
    const uint8_t bit = l.tamanno == '?' ? 0 : BitDeTamanno(l.tamanno);
    if ((f->tamannos & bit) == 0) {
      const Parte p{l.sufijo.inicio - 1, l.sufijo.largo + 1};
      std::string& m = d.Nueva(Gravedad::Error, numero, p);
      Citar(m, nombre);
      m += " no admite el tamaño ";
      Citar(m, p.En(s));
      m += ": ";
      m += TamannosAdmitidos(f->tamannos & ~kSinSufijo);
      if ((f->tamannos & kCorto) && l.tamanno == 'L') m += " (.L es del 68020)";
      m += '.';
    }
    if (c.dentroDeMacro)
      for (const Parte& p : l.operandos)
        if (TieneBarra(p.En(s))) return;
    const int n = static_cast<int>(l.operandos.size());
    if (n < f->minimoOperandos || n > f->maximoOperandos) {
      Parte donde = l.operacion;
      if (n > f->maximoOperandos) {
        const Parte p = l.operandos[f->maximoOperandos];
        donde = {p.inicio, l.campoOperandos.Fin() - p.inicio};
      }
      std::string& m = d.Nueva(Gravedad::Error, numero, donde);
      Citar(m, nombre);
      m += ' ';
      m += CuantosOperandos(*f);
      m += " y ";
      AquiTiene(m, n);
      m += '.';
    } else if ((f->tamannos & bit) != 0) {
      Operandos(s, l, *f, c, numero, d);
    }
    return;
  }
  if (l.directiva != nullptr) return;
  if (c.inclusionIlegible) return;
  if (!l.etiqueta.Vacia() && !l.dosPuntos && l.etiqueta.inicio == 0 && EsOperacionConocida(l.etiqueta.En(s))) {
    std::string& m = d.Nueva(Gravedad::Error, numero, l.etiqueta);
    Citar(m, l.etiqueta.En(s));
    m += " está en la columna de etiqueta, así que se lee como etiqueta y ";
    Citar(m, op);
    m += " como operación: sangre la línea con un tabulador.";
    return;
  }
  std::string& m = d.Nueva(Gravedad::Error, numero, l.operacion);
  Citar(m, op);
  m += " no es una instrucción del 68000, ni una directiva, ni una macro del archivo.";
}

bool EsNemonicoDeLaTabla(std::string_view s) { return Tabulator::EsNemonicoSinOperandos(s); }

// Whether tabulating may read the line differently; false when the fields
// land in the columns they mean for certain.
bool PuedeCambiarAlTabular(std::string_view s, const LineaLeida& l) {
  if (l.tipo != TipoLinea::Codigo) return false;
  if (l.comentarioSinPuntoYComa) return true;
  const bool etiqueta = !l.etiqueta.Vacia();
  const bool op = !l.operacion.Vacia();
  const bool operandos = !l.campoOperandos.Vacia();
  // The tabulator's fields are the reader's parts when no part holds a
  // blank and a blank stands between each two: a colon label joined to its
  // operation ("X:MOVE") or "X=5" is one field to the tabulator.
  if (etiqueta && op && l.operacion.inicio <= l.etiqueta.Fin() + (l.dosPuntos ? 1u : 0u)) return true;
  for (size_t k = l.campoOperandos.inicio; k < l.campoOperandos.Fin(); ++k)
    if (EsBlanco(s[k])) return true;
  if (l.dosPuntos) return false;
  if (etiqueta && !op) return true;
  if (etiqueta && op && !operandos) return !EsNemonicoDeLaTabla(l.operacion.En(s));
  if (!etiqueta && op && operandos) return EsNemonicoDeLaTabla(l.campoOperandos.En(s));
  if (etiqueta && l.etiqueta.inicio != 0) return true;
  return false;
}

bool MismoSentido(std::string_view a, const LineaLeida& la, std::string_view b, const LineaLeida& lb) {
  if (la.etiqueta.En(a) != lb.etiqueta.En(b) || la.operacion.En(a) != lb.operacion.En(b)) return false;
  if (la.operandos.size() != lb.operandos.size()) return false;
  for (size_t i = 0; i < la.operandos.size(); ++i)
    if (la.operandos[i].En(a) != lb.operandos[i].En(b)) return false;
  return true;
}

// Where a word of the line lands in the tabulated line's reading.
const char* Columna(std::string_view palabra, std::string_view t, const LineaLeida& lt) {
  if (!lt.etiqueta.Vacia() && lt.etiqueta.En(t) == palabra) return "a la columna de etiqueta";
  if (!lt.operacion.Vacia() && lt.operacion.En(t) == palabra) return "a la columna de operación";
  for (const Parte& p : lt.operandos)
    if (p.En(t).find(palabra) != std::string_view::npos) return "a los operandos";
  return "al comentario";
}

void Avisos(std::string_view s, const LineaLeida& l, int numero, Destino& salida) {
  if (!PuedeCambiarAlTabular(s, l)) return;
  // An operation written in the label column: tabulating puts it where it
  // belongs, which is no change to warn of (the error, if any, says so).
  if (!l.etiqueta.Vacia() && !l.dosPuntos && EsOperacionConocida(l.etiqueta.En(s))) return;
  thread_local std::string t;
  thread_local LineaLeida lt;
  t.clear();
  Tabulator::TabularLineaAnsi(s, t);
  LeerLinea(t, lt);
  if (MismoSentido(s, l, t, lt)) return;

  // What moves: the operation, else the label, else the operands.
  const std::string_view op = l.operacion.En(s);
  std::string que;
  if (!op.empty() && lt.operacion.En(t) != op)
    que = Citar(op) + " pasaría " + Columna(op, t, lt);
  else if (!l.etiqueta.Vacia() && lt.etiqueta.En(t) != l.etiqueta.En(s))
    que = Citar(l.etiqueta.En(s)) + " pasaría " + Columna(l.etiqueta.En(s), t, lt);
  else
    que = "los operandos " + Citar(l.campoOperandos.En(s)) + " cambiarían";

  // Why, and how to write it so that it stays. A label joined to its
  // operation by the colon alone is one field to the tabulator.
  if (l.dosPuntos && !l.operacion.Vacia() && l.operacion.inicio == l.etiqueta.Fin() + 1) {
    const Parte junto{l.etiqueta.inicio, l.operacion.Fin() - l.etiqueta.inicio};
    Poner(salida, Gravedad::Aviso, numero, junto,
          "Al tabular, " + Citar(junto.En(s)) + " se leería como una sola operación: ponga un blanco tras " +
              Citar(s.substr(l.etiqueta.inicio, l.etiqueta.largo + 1)) + ".");
    return;
  }
  for (size_t k = l.campoOperandos.inicio; k < l.campoOperandos.Fin(); ++k) {
    const char c = s[k];
    if (c == '\'' || c == '"') {
      const size_t fin = std::min<size_t>(FinCadena(s, k), l.campoOperandos.Fin());
      for (size_t j = k; j < fin; ++j)
        if (EsBlanco(s[j])) {
          Poner(salida, Gravedad::Aviso, numero, De(k, fin),
                "Al tabular, " + que + ": la cadena " + Citar(s.substr(k, fin - k)) +
                    " tiene blancos; escríbalos fuera de las comillas, como $20.");
          return;
        }
      k = fin - 1;
      continue;
    }
    if (c == ',' && k + 1 < s.size() && EsBlanco(s[k + 1])) {
      Poner(salida, Gravedad::Aviso, numero, De(k, SaltarBlancos(s, k + 1)),
            "Al tabular, " + que + ": quite el blanco tras la coma.");
      return;
    }
    if (EsBlanco(c) && k + 1 < s.size()) {
      const size_t sig = SaltarBlancos(s, k);
      if (sig < s.size() && s[sig] == ',') {
        Poner(salida, Gravedad::Aviso, numero, De(k, sig + 1), "Al tabular, " + que + ": quite el blanco ante la coma.");
        return;
      }
    }
  }
  if (!l.etiqueta.Vacia() && !l.dosPuntos && (l.operacion.Vacia() || lt.etiqueta.En(t) != l.etiqueta.En(s))) {
    Poner(salida, Gravedad::Aviso, numero, l.etiqueta,
          "Al tabular, " + que + ": escriba " + Citar(std::string(l.etiqueta.En(s)) + ":") + ".");
    return;
  }
  if (l.comentarioSinPuntoYComa) {
    Poner(salida, Gravedad::Aviso, numero, De(l.comentario.inicio, FinPalabra(s, l.comentario.inicio)),
          "Al tabular, " + que + ": empiece el comentario con «;».");
    return;
  }
  const Parte donde = !l.operacion.Vacia() ? l.operacion : l.etiqueta;
  Poner(salida, Gravedad::Aviso, numero, donde, "Al tabular, " + que + ".");
}

void MarcarEn(std::string_view linea, const LineaLeida& leida, const Contexto& contexto, int numeroLinea,
              Destino& d) {
  if (leida.tipo != TipoLinea::Codigo) return;
  const size_t antes = d.usadas;
  if (!contexto.otroProcesador) Duplicada(linea, leida, contexto, numeroLinea, d);
  Errores(linea, leida, contexto, numeroLinea, d);
  Avisos(linea, leida, numeroLinea, d);
  if (d.usadas - antes > 1)
    std::sort(d.marcas.begin() + static_cast<std::ptrdiff_t>(antes),
              d.marcas.begin() + static_cast<std::ptrdiff_t>(d.usadas),
              [](const Marca& a, const Marca& b) { return a.columna < b.columna; });
}

}  // namespace

void MarcarLinea(std::string_view linea, const LineaLeida& leida, const Contexto& contexto, int numeroLinea,
                 std::vector<Marca>& salida) {
  Destino d{salida, salida.size()};
  MarcarEn(linea, leida, contexto, numeroLinea, d);
}

// ------------------------------------------------------------- documents

std::vector<std::string_view> Lineas(std::string_view bytes) {
  std::vector<std::string_view> r;
  ArchivoFuente::ParaCadaLinea(bytes, [&](std::string_view l) { r.push_back(l); });
  return r;
}

std::string CarpetaDe(const std::string& ruta) {
  const size_t barra = ruta.rfind('/');
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : ruta.substr(0, barra);
}

namespace {

// The project's own reader: a FIFO or a device named by an INCLUDE is
// refused at once instead of blocking the check (or the window) on it.
bool LeerDelDisco(const std::string& ruta, std::string& bytes) { return Archivos::LeerArchivo(ruta, bytes).ok(); }

// The files a document includes, followed as the assembler follows them:
// an INCLUDE's name resolved against the folder of the file that holds the
// line, then the tool chain's; the file read, its macros noted, and the
// files it includes followed in turn. A file named again is read again (that
// is what says it can be read) but its lines are walked once, by its path;
// a chain ends after 17 files, the 18th not even opened (so a cycle through
// paths that differ, "a/../a.inc", ends too). Whether every one could be
// read tells the marks whether an unknown operation may be a macro of a
// file that was not read.
class ArchivosIncluidos {
 public:
  ArchivosIncluidos(const Entorno& entorno, Nombres& macros) : entorno_(entorno), macros_(macros) {}

  // A file named by an INCLUDE line of the document (as written, quotes
  // taken off); false when that file cannot be read.
  bool Incluir(std::string_view nombre) { return Incluir(nombre, entorno_.carpetaDocumento, 1); }
  // A line of the document, already read: the macro it defines is noted,
  // the file it includes followed.
  void Linea(std::string_view s, const LineaLeida& l) { Linea(s, l, entorno_.carpetaDocumento, 1); }
  bool Completos() const { return completos_; }

 private:
  static constexpr int kCadenaMaxima = 17;

  // `nivel`: 1 for a file the document names, 2 for one that file names...
  bool Incluir(std::string_view nombre, const std::string& carpeta, int nivel) {
    std::string bytes, ruta;
    if (nivel > kCadenaMaxima || !Leer(nombre, carpeta, bytes, ruta)) {
      completos_ = false;
      return false;
    }
    if (!vistos_.insert(ruta).second) return true;
    const std::string suya = CarpetaDe(ruta);
    LineaLeida l;
    ArchivoFuente::ParaCadaLinea(bytes, [&](std::string_view s) {
      LeerLinea(s, l);
      Linea(s, l, suya, nivel + 1);
    });
    return true;
  }

  void Linea(std::string_view s, const LineaLeida& l, const std::string& carpeta, int nivel) {
    const Especial e = LineaEspecial(s, l);
    if (e.clase == ClaseEspecial::DefineMacro)
      macros_.Agregar(e.nombre.En(s));
    else if (e.clase == ClaseEspecial::Inclusion)
      Incluir(e.nombre.En(s), carpeta, nivel);
  }

  // An absolute name as it stands, a relative one against `carpeta`, then
  // the tool chain's folder; Windows' backslashes count as separators.
  bool Leer(std::string_view comoEsta, const std::string& carpeta, std::string& bytes, std::string& ruta) const {
    std::string nombre = Texto::AnsiAUtf8(comoEsta);
    std::replace(nombre.begin(), nombre.end(), '\\', '/');
    const auto& leer = entorno_.leer ? entorno_.leer : LeerDelDisco;
    if (!nombre.empty() && nombre.front() == '/') {
      ruta = nombre;
      return leer(ruta, bytes);
    }
    for (const std::string* c : {&carpeta, &entorno_.carpetaHerramientas}) {
      if (c->empty()) continue;
      ruta = *c + "/" + nombre;
      if (leer(ruta, bytes)) return true;
    }
    return false;
  }

  const Entorno& entorno_;
  Nombres& macros_;
  std::set<std::string> vistos_;
  bool completos_ = true;
};

}  // namespace

bool MacrosDeInclusiones(const std::vector<std::string>& nombres, const Entorno& entorno, Nombres& macros) {
  ArchivosIncluidos incluidos(entorno, macros);
  for (const std::string& n : nombres) incluidos.Incluir(n);
  return incluidos.Completos();
}

Documento Explorar(const std::vector<std::string_view>& lineas, const Entorno& entorno) {
  Documento d;
  LineaLeida l;
  Pliegue pliegue;
  int desdeMacro = -1, desdeOtro = -1;
  ArchivosIncluidos incluidos(entorno, d.macros);
  for (size_t i = 0; i < lineas.size(); ++i) {
    const std::string_view s = lineas[i];
    const int n = static_cast<int>(i);
    LeerLinea(s, l);
    if (l.tipo != TipoLinea::Codigo) continue;
    const Especial e = LineaEspecial(s, l);
    if (!l.etiqueta.Vacia() && pliegue.profundidadMacro == 0)
      d.simbolos.push_back({std::string(l.etiqueta.En(s)), n, DefinicionDe(s, l).clase});
    if (e.clase == ClaseEspecial::DefineMacro) {
      d.macros.Agregar(e.nombre.En(s));
      if (l.etiqueta.Vacia()) d.simbolos.push_back({std::string(e.nombre.En(s)), n, ClaseSimbolo::Macro});
    } else if (e.clase == ClaseEspecial::Inclusion) {
      const bool leida = incluidos.Incluir(e.nombre.En(s));
      d.inclusiones.push_back({std::string(e.nombre.En(s)), n, leida});
    }
    const bool antesMacro = pliegue.profundidadMacro > 0, antesOtro = pliegue.otroProcesador;
    pliegue.Avanzar(e);
    if (!antesMacro && pliegue.profundidadMacro > 0) desdeMacro = n + 1;
    if (antesMacro && pliegue.profundidadMacro == 0) d.cuerposMacro.push_back({desdeMacro, n});
    if (!antesOtro && pliegue.otroProcesador) desdeOtro = n + 1;
    if (antesOtro && !pliegue.otroProcesador) d.otroProcesador.push_back({desdeOtro, n});
  }
  d.inclusionIlegible = !incluidos.Completos();
  const int ultima = static_cast<int>(lineas.size()) - 1;
  if (pliegue.profundidadMacro > 0) d.cuerposMacro.push_back({desdeMacro, ultima});
  if (pliegue.otroProcesador) d.otroProcesador.push_back({desdeOtro, ultima});
  return d;
}

namespace {

// Whether one of the line's first two words (after a label in column 1) is
// MACRO or INCLUDE: the only lines that define a macro or bring a file's.
bool NombraMacroOInclusion(std::string_view s) {
  size_t i = 0;
  if (!s.empty() && !EsBlanco(s[0])) {
    while (i < s.size() && !EsBlanco(s[i]) && s[i] != ':' && s[i] != ';') ++i;
    if (i < s.size() && s[i] == ':') ++i;
  }
  for (int palabra = 0; palabra < 2; ++palabra) {
    i = SaltarBlancos(s, i);
    const size_t fin = FinPalabra(s, i);
    std::string_view w = s.substr(i, fin - i);
    if (!w.empty() && w.front() == '.') w.remove_prefix(1);
    if (IgualSinCaso(w, "MACRO") || IgualSinCaso(w, "INCLUDE")) return true;
    if (fin == i) return false;
    i = fin;
  }
  return false;
}

// Where "macro" or "include" (any case) starts in `s` at or after `desde`,
// or npos. Both have a 'c' third: one fast look for that letter.
size_t PalabraDeMacros(std::string_view s, size_t desde) {
  for (size_t i = desde + 2; i < s.size(); ++i) {
    if ((s[i] | 0x20) != 'c') continue;
    const char antes = static_cast<char>(s[i - 1] | 0x20);
    if (antes != 'a' && antes != 'n') continue;
    if (i + 3 <= s.size() && IgualSinCaso(s.substr(i - 2, 5), "MACRO")) return i - 2;
    if (i + 5 <= s.size() && IgualSinCaso(s.substr(i - 2, 7), "INCLUDE")) return i - 2;
  }
  return std::string_view::npos;
}

// The lines of `bytes` that hold one of those words, each once.
template <class F>
void LineasConPalabraDeMacros(std::string_view bytes, const F& f) {
  size_t i = 0;
  while ((i = PalabraDeMacros(bytes, i)) != std::string_view::npos) {
    size_t inicio = i, fin = i;
    while (inicio > 0 && bytes[inicio - 1] != '\n' && bytes[inicio - 1] != '\r') --inicio;
    while (fin < bytes.size() && bytes[fin] != '\n' && bytes[fin] != '\r') ++fin;
    f(bytes.substr(inicio, fin - inicio));
    i = fin;
  }
}

// The macros the document and its included files define, and whether an
// included file cannot be read: all that marking a line needs to know of
// the lines after it. Only lines with those two words need reading.
template <class Recorrer>
void MacrosDelDocumento(const Recorrer& recorrer, const Entorno& entorno, Nombres& macros, bool& ilegible) {
  ArchivosIncluidos incluidos(entorno, macros);
  LineaLeida l;
  recorrer([&](std::string_view s) {
    if (!NombraMacroOInclusion(s)) return;
    LeerLinea(s, l);
    incluidos.Linea(s, l);
  });
  ilegible = !incluidos.Completos();
}

// What one line defines, added to `tabla` (`l` and `a` are the caller's, so
// that their room is kept from one line to the next).
void Aportar(std::string_view s, LineaLeida& l, Aporte& a, TablaSimbolos& tabla) {
  if (!PuedeAportar(s)) return;
  LeerLinea(s, l);
  AporteDe(s, l, a);
  if (!a.Vacio()) tabla.Agregar(a);
}

// Two passes over the lines: what the whole document defines, then the
// marks of each line in order.
template <class Recorrer, class RecorrerCandidatas>
void RevisarCon(const Recorrer& recorrer, const RecorrerCandidatas& candidatas, const Entorno& entorno,
                const std::function<void(const Marca&)>& marca) {
  Nombres macros;
  Contexto base;
  MacrosDelDocumento(candidatas, entorno, macros, base.inclusionIlegible);
  base.macros = &macros;
  TablaSimbolos tabla;
  LineaLeida l;
  Aporte a;
  recorrer([&](std::string_view s) { Aportar(s, l, a, tabla); });
  base.simbolos = &tabla;
  base.indefinidos = tabla.JuzgaIndefinidos();
  base.duplicados = tabla.JuzgaDuplicados();
  Pliegue pliegue;
  std::vector<Marca> marcas;
  int i = 0;
  recorrer([&](std::string_view s) {
    const int numero = i++;
    LeerLinea(s, l);
    if (l.tipo != TipoLinea::Codigo) return;
    Destino d{marcas, 0};
    MarcarEn(s, l, pliegue.Actual(base), numero, d);
    for (size_t k = 0; k < d.usadas; ++k) marca(marcas[k]);
    if (l.directiva != nullptr) pliegue.Avanzar(LineaEspecial(s, l));
  });
}

}  // namespace

void LlenarTabla(const std::vector<std::string_view>& lineas, TablaSimbolos& tabla) {
  LineaLeida l;
  Aporte a;
  for (const std::string_view s : lineas) Aportar(s, l, a, tabla);
}

void RevisarPorMarcas(const std::vector<std::string_view>& lineas, const Entorno& entorno,
                      const std::function<void(const Marca&)>& marca) {
  const auto todas = [&](const auto& f) {
    for (const std::string_view s : lineas) f(s);
  };
  const auto candidatas = [&](const auto& f) {
    for (const std::string_view s : lineas)
      if (PalabraDeMacros(s, 0) != std::string_view::npos) f(s);
  };
  RevisarCon(todas, candidatas, entorno, marca);
}

void RevisarTexto(std::string_view bytes, const Entorno& entorno, const std::function<void(const Marca&)>& marca) {
  RevisarCon([&](const auto& f) { ArchivoFuente::ParaCadaLinea(bytes, f); },
             [&](const auto& f) { LineasConPalabraDeMacros(bytes, f); }, entorno, marca);
}

namespace {

// A stretch of whole lines of a document, checked by one thread.
struct Trozo {
  std::string_view bytes;
  bool ultima = false;
  int lineas = 0;
  int primera = 0;  // the document's number of its first line
  TablaSimbolos tabla;  // what its lines define
  // The lines that may define a macro or include a file.
  std::vector<std::string_view> candidatas;
  // What its lines do to the context of the lines after them, in order.
  std::vector<Especial> especiales;
  // Marked assuming the document's context at its first line; marked again
  // (rarely: a macro body or another processor across its start) otherwise.
  Pliegue supuesto;
  std::string texto;
  bool hecha = false;
  std::exception_ptr fallo;  // what ended its marking, if anything did
};

// The lines of a piece: a piece that is not the last ends in LF, after which
// the split would give one more, empty line that belongs to the next piece.
template <class F>
void LineasDe(const Trozo& p, const F& f) {
  const char* const fin = p.bytes.data() + p.bytes.size();
  ArchivoFuente::ParaCadaLinea(p.bytes, [&](std::string_view s) {
    if (!p.ultima && s.data() == fin) return;
    f(s);
  });
}

std::vector<Trozo> Trocear(std::string_view bytes, size_t largo) {
  std::vector<Trozo> r;
  size_t desde = 0;
  while (true) {
    Trozo p;
    size_t hasta = bytes.size();
    if (bytes.size() - desde > largo + largo / 2) {
      const size_t lf = bytes.find('\n', desde + largo);
      if (lf != std::string_view::npos && lf + 1 < bytes.size()) hasta = lf + 1;
    }
    p.bytes = bytes.substr(desde, hasta - desde);
    p.ultima = hasta == bytes.size();
    r.push_back(std::move(p));
    if (hasta == bytes.size()) return r;
    desde = hasta;
  }
}

void MarcarPieza(Trozo& p, const Contexto& base, const Pliegue& inicio,
                 const std::function<void(const Marca&, std::string&)>& escribir) {
  p.texto.clear();
  p.especiales.clear();
  p.supuesto = inicio;
  Pliegue pliegue = inicio;
  std::vector<Marca> marcas;
  LineaLeida l;
  int numero = p.primera;
  LineasDe(p, [&](std::string_view s) {
    const int n = numero++;
    LeerLinea(s, l);
    if (l.tipo != TipoLinea::Codigo) return;
    Destino d{marcas, 0};
    MarcarEn(s, l, pliegue.Actual(base), n, d);
    for (size_t k = 0; k < d.usadas; ++k) escribir(marcas[k], p.texto);
    if (l.directiva != nullptr) {
      const Especial e = LineaEspecial(s, l);
      if (e.clase != ClaseEspecial::Ninguna && e.clase != ClaseEspecial::Inclusion) p.especiales.push_back(e);
      pliegue.Avanzar(e);
    }
  });
}

// Runs `trabajo(i)` for every i below `n` on up to `hilos` threads, each
// taking the next undone one (fewer threads when the system gives no more).
// The first exception of any ends the work and is thrown here once every
// thread is over.
template <class F>
void EnHilos(size_t n, unsigned hilos, const F& trabajo) {
  std::atomic<size_t> siguiente{0};
  std::mutex cerrojo;
  std::exception_ptr fallo;
  const auto bucle = [&] {
    try {
      for (size_t i; (i = siguiente.fetch_add(1)) < n;) trabajo(i);
    } catch (...) {
      siguiente = n;
      const std::lock_guard<std::mutex> g(cerrojo);
      if (!fallo) fallo = std::current_exception();
    }
  };
  std::vector<std::thread> otros;
  try {
    for (unsigned h = 1; h < hilos && h < n; ++h) otros.emplace_back(bucle);
  } catch (const std::system_error&) {
  }
  bucle();
  for (std::thread& t : otros) t.join();
  if (fallo) std::rethrow_exception(fallo);
}

}  // namespace

void RevisarTextoEnHilos(std::string_view bytes, const Entorno& entorno, unsigned hilos,
                         const std::function<void(const Marca&, std::string&)>& escribir,
                         const std::function<void(std::string_view)>& salida) {
  hilos = std::max(1u, hilos);
  // Pieces several to a thread, so that one slow piece holds no other back,
  // and large enough that a small file takes no thread at all.
  std::vector<Trozo> piezas = Trocear(bytes, std::max<size_t>(size_t{1} << 18, bytes.size() / (4 * hilos)));
  // What the lines define, a table a piece, then summed in the document's
  // order.
  EnHilos(piezas.size(), hilos, [&](size_t i) {
    Trozo& p = piezas[i];
    LineaLeida l;
    Aporte a;
    LineasDe(p, [&](std::string_view s) {
      ++p.lineas;
      if (PalabraDeMacros(s, 0) != std::string_view::npos) p.candidatas.push_back(s);
      Aportar(s, l, a, p.tabla);
    });
  });
  Nombres macros;
  Contexto base;
  MacrosDelDocumento(
      [&](const auto& f) {
        for (const Trozo& p : piezas)
          for (const std::string_view s : p.candidatas) f(s);
      },
      entorno, macros, base.inclusionIlegible);
  base.macros = &macros;
  TablaSimbolos tabla;
  int primera = 0;
  for (Trozo& p : piezas) {
    p.primera = primera;
    primera += p.lineas;
    tabla.Sumar(p.tabla);
    p.tabla = TablaSimbolos();
  }
  base.simbolos = &tabla;
  base.indefinidos = tabla.JuzgaIndefinidos();
  base.duplicados = tabla.JuzgaDuplicados();

  // The marks: each piece on a thread, handed out in order as they are done.
  std::mutex cerrojo;
  std::condition_variable lista;
  const auto marcar = [&] {
    EnHilos(piezas.size(), hilos, [&](size_t i) {
      std::exception_ptr fallo;
      try {
        MarcarPieza(piezas[i], base, Pliegue(), escribir);
      } catch (...) {
        fallo = std::current_exception();
      }
      const std::lock_guard<std::mutex> g(cerrojo);
      piezas[i].fallo = fallo;
      piezas[i].hecha = true;
      lista.notify_all();
    });
  };
  std::thread marcador;
  try {
    marcador = std::thread(marcar);
  } catch (const std::system_error&) {
    // No thread to spare: the pieces one after the other, then written.
    marcar();
  }
  try {
    Pliegue actual;
    for (Trozo& p : piezas) {
      {
        std::unique_lock<std::mutex> g(cerrojo);
        lista.wait(g, [&] { return p.hecha; });
      }
      if (p.fallo) std::rethrow_exception(p.fallo);
      if (p.supuesto != actual) MarcarPieza(p, base, actual, escribir);
      salida(p.texto);
      p.texto = std::string();
      for (const Especial& e : p.especiales) actual.Avanzar(e);
    }
  } catch (...) {
    if (marcador.joinable()) marcador.join();
    throw;
  }
  if (marcador.joinable()) marcador.join();
}

std::vector<Marca> Revisar(const std::vector<std::string_view>& lineas, const Entorno& entorno,
                           Documento* documento) {
  std::vector<Marca> r;
  RevisarPorMarcas(lineas, entorno, [&](const Marca& m) { r.push_back(m); });
  if (documento != nullptr) *documento = Explorar(lineas, entorno);
  return r;
}

}  // namespace Lector68k
