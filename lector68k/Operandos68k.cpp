#include "Operandos68k.h"

#include "Caso68k.h"
#include "Simbolos68k.h"

#include <array>

namespace Lector68k {
namespace {

Operando Con(Modo m, int registro = 0, std::string_view expresion = {}) {
  Operando o;
  o.modo = m;
  o.registro = registro;
  o.expresion = expresion;
  return o;
}

Operando Fallo(const char* por) {
  Operando o;
  o.modo = Modo::Invalido;
  o.fallo = por;
  return o;
}

// The position of the '(' that the ')' at `cierre` closes, skipping quoted
// text; npos when there is none.
size_t Apertura(std::string_view t, size_t cierre) {
  int nivel = 0;
  char comilla = 0;
  size_t ultimaApertura = std::string_view::npos;
  // Forward scan: quotes can only be read from the left.
  std::array<size_t, 32> pila{};
  size_t alto = 0;
  for (size_t i = 0; i <= cierre; ++i) {
    const char c = t[i];
    if (comilla) {
      if (c == comilla) comilla = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      comilla = c;
    } else if (c == '(') {
      if (alto == pila.size()) return std::string_view::npos;
      pila[alto++] = i;
      ++nivel;
    } else if (c == ')') {
      if (alto == 0) return std::string_view::npos;
      ultimaApertura = pila[--alto];
      --nivel;
    }
  }
  return comilla ? std::string_view::npos : ultimaApertura;
}

// Splits `t` at commas outside parentheses and quotes; false when there are
// more than three parts.
bool PartirComas(std::string_view t, std::array<std::string_view, 3>& partes, size_t& n) {
  n = 0;
  int nivel = 0;
  char comilla = 0;
  size_t inicio = 0;
  for (size_t i = 0; i <= t.size(); ++i) {
    const char c = i < t.size() ? t[i] : ',';
    if (comilla) {
      if (c == comilla) comilla = 0;
      continue;
    }
    if (c == '\'' || c == '"') comilla = c;
    else if (c == '(') ++nivel;
    else if (c == ')') --nivel;
    else if (c == ',' && nivel == 0) {
      if (n == partes.size()) return false;
      partes[n++] = t.substr(inicio, i - inicio);
      inicio = i + 1;
    }
  }
  return true;
}

std::string_view SinBlancos(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

bool EsPc(std::string_view t) { return IgualSinCaso(t, "PC"); }

// An index register: Dn or An, with ".W" or ".L". 0: fine; otherwise the
// reason why not; -1 in `registro` when it is no register at all.
const char* Indice(std::string_view t, int& registro) {
  t = SinBlancos(t);
  const size_t estrella = t.find('*');
  std::string_view resto;
  if (estrella != std::string_view::npos) {
    resto = t.substr(estrella);
    t = t.substr(0, estrella);
  }
  std::string_view tam;
  if (t.size() > 2 && t[t.size() - 2] == '.') {
    tam = t.substr(t.size() - 1);
    t.remove_suffix(2);
  }
  registro = Registro(t);
  if (registro < 0) return "";
  // "*1" scales nothing: the 68000's assemblers take it.
  if (!resto.empty() && SinBlancos(resto.substr(1)) != "1") return "el factor de escala del índice no existe en el 68000";
  if (!tam.empty() && Mayuscula(tam[0]) != 'W' && Mayuscula(tam[0]) != 'L')
    return "el registro índice solo puede ser .W o .L";
  return nullptr;
}

// A MOVEM list: registers and ranges of one kind joined by "/".
bool Lista(std::string_view t, uint16_t& mascara) {
  mascara = 0;
  size_t inicio = 0;
  int partes = 0;
  while (inicio <= t.size()) {
    size_t fin = t.find('/', inicio);
    if (fin == std::string_view::npos) fin = t.size();
    const std::string_view item = t.substr(inicio, fin - inicio);
    const size_t guion = item.find('-');
    int a = Registro(guion == std::string_view::npos ? item : item.substr(0, guion));
    int b = guion == std::string_view::npos ? a : Registro(item.substr(guion + 1));
    // "D0-7": the end of a range written as its number alone (Devpac,
    // ASM-One).
    if (guion != std::string_view::npos && a >= 0 && b < 0 && item.size() == guion + 2 &&
        item[guion + 1] >= '0' && item[guion + 1] <= '7')
      b = (a & 8) + (item[guion + 1] - '0');
    if (a < 0 || b < 0) return false;
    // D7-A0 is no range in Motorola syntax, but some assemblers take it.
    if (a > b) {
      const int x = a;
      a = b;
      b = x;
    }
    for (int r = a; r <= b; ++r) mascara |= static_cast<uint16_t>(1u << r);
    ++partes;
    inicio = fin + 1;
  }
  return partes > 0;
}

// A data or address register inside an expression ("D0+1", "(A4)-",
// "(A0)+" before "(A1)"): no mode of the 68000 is written so.
bool NombraRegistro(std::string_view expresion) {
  bool registro = false;
  NombresDe(expresion, [&](std::string_view n) { registro |= Registro(n) >= 0; });
  return registro;
}

}  // namespace

int Registro(std::string_view n) {
  if (n.size() == 2) {
    const char a = Mayuscula(n[0]);
    const char d = n[1];
    if (d >= '0' && d <= '7') {
      if (a == 'D') return d - '0';
      if (a == 'A') return 8 + d - '0';
    }
    if (a == 'S' && Mayuscula(d) == 'P') return 15;
  }
  return -1;
}

Operando ClasificarOperando(std::string_view t, EsAlias alias, const void* contexto) {
  t = SinBlancos(t);
  if (t.empty()) return Fallo("falta el operando");
  if (t.find('\\') != std::string_view::npos) return Con(Modo::Cualquiera);
  if (t[0] == '#') {
    if (t.size() == 1) return Fallo("falta el valor tras «#»");
    return Con(Modo::Inmediato, 0, SinBlancos(t.substr(1)));
  }
  if (IgualSinCaso(t, "SR")) return Con(Modo::SR);
  if (IgualSinCaso(t, "CCR")) return Con(Modo::CCR);
  if (IgualSinCaso(t, "USP")) return Con(Modo::USP);
  if (const int r = Registro(t); r >= 0) return Con(r < 8 ? Modo::Dn : Modo::An, r & 7);
  {
    uint16_t mascara;
    if ((t.find('/') != std::string_view::npos || t.find('-') != std::string_view::npos) && Lista(t, mascara)) {
      Operando o = Con(Modo::Lista);
      o.lista = mascara;
      return o;
    }
  }
  // -(An) and (An)+.
  if (t.size() >= 5 && t[0] == '-' && t[1] == '(' && t.back() == ')') {
    const int r = Registro(SinBlancos(t.substr(2, t.size() - 3)));
    if (r >= 8) return Con(Modo::Predecremento, r & 7);
    if (r >= 0) return Fallo("un registro de datos no sirve de dirección");
  }
  if (t.size() >= 5 && t[0] == '(' && t.substr(t.size() - 2) == ")+") {
    const int r = Registro(SinBlancos(t.substr(1, t.size() - 3)));
    if (r >= 8) return Con(Modo::Postincremento, r & 7);
    if (r >= 0) return Fallo("un registro de datos no sirve de dirección");
  }
  if (t.back() == ')') {
    const size_t abre = Apertura(t, t.size() - 1);
    if (abre != std::string_view::npos) {
      const std::string_view antes = SinBlancos(t.substr(0, abre));
      std::array<std::string_view, 3> p;
      size_t n = 0;
      const bool partido = PartirComas(t.substr(abre + 1, t.size() - abre - 2), p, n);
      // Which part is the base: the first register-like one.
      size_t base = n;
      for (size_t i = 0; partido && i < n; ++i) {
        p[i] = SinBlancos(p[i]);
        if (base == n && (Registro(p[i]) >= 0 || EsPc(p[i]))) base = i;
      }
      if (partido && base < n) {
        const bool pc = EsPc(p[base]);
        const int r = pc ? 8 : Registro(p[base]);
        // (d,An,...) puts the displacement inside; d(An,...) before.
        std::string_view desp = antes;
        if (base == 1) {
          if (!antes.empty()) return Fallo("el desplazamiento está escrito dos veces");
          desp = p[0];
        } else if (base != 0) {
          return Fallo("no es un modo de direccionamiento del 68000");
        }
        if (r < 8) return Fallo("un registro de datos no sirve de dirección");
        if (NombraRegistro(desp)) return Fallo("no es un modo de direccionamiento del 68000");
        const size_t resto = n - base - 1;
        if (resto == 0) {
          if (pc) return Con(Modo::PcDesplazamiento, 0, desp);
          return Con(desp.empty() ? Modo::Indirecto : Modo::Desplazamiento, r & 7, desp);
        }
        if (resto == 1) {
          int x;
          if (const char* f = Indice(p[base + 1], x)) {
            if (x < 0) return Fallo("el índice debe ser un registro Dn o An");
            return Fallo(f);
          }
          return Con(pc ? Modo::PcIndice : Modo::Indice, pc ? 0 : r & 7, desp);
        }
        return Fallo("no es un modo de direccionamiento del 68000");
      }
    }
  }
  // An absolute address, with the size of its extension when it says so.
  Operando o = Con(Modo::Absoluto, 0, t);
  if (t.size() > 2 && t[t.size() - 2] == '.') {
    const char s = Mayuscula(t.back());
    if (s == 'W' || s == 'L') {
      const std::string_view sin = t.substr(0, t.size() - 2);
      if (Registro(sin) >= 0) return Con(Modo::Cualquiera);
      o.expresion = sin;
      o.corto = s == 'W';
    }
  }
  if (NombraRegistro(o.expresion)) return Fallo("no es un modo de direccionamiento del 68000");
  if (alias && alias(contexto, o.expresion)) return Con(Modo::Cualquiera);
  return o;
}

}  // namespace Lector68k
