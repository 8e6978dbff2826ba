/*
 * Matches the operands of one instruction against the forms in its table row and appends Spanish
 * findings to the caller's list. RevisarInstruccion classifies each operand text, then gives the
 * first form that takes both the size and the modes to Rangos, which checks the values. When no
 * form fits, it tries explanations from the most specific to the most general and stops at the
 * first that applies, so such a line gets a single finding. Nothing is kept between calls; symbol
 * values and register aliases come in through the context.
 */
#include "Reglas68k.h"

#include "Caso68k.h"
#include <Texto.h>

#include "Instrucciones68k.h"
#include "Operaciones68k.h"

#include <algorithm>
#include <array>

namespace Lector68k {

namespace {

namespace G = Grupo;

constexpr Modos D = Bit(Modo::Dn), A = Bit(Modo::An), I = Bit(Modo::Inmediato), Pre = Bit(Modo::Predecremento),
                Post = Bit(Modo::Postincremento), Desp = Bit(Modo::Desplazamiento), Abs = Bit(Modo::Absoluto),
                Lista = Bit(Modo::Lista);

// -------- messages --------

const char* NombreModo(Modo m) {
  switch (m) {
    case Modo::Dn: return "un registro de datos";
    case Modo::An: return "un registro de dirección";
    case Modo::Indirecto: return "(An)";
    case Modo::Postincremento: return "(An)+";
    case Modo::Predecremento: return "-(An)";
    case Modo::Desplazamiento: return "d16(An)";
    case Modo::Indice: return "d8(An,Xn)";
    case Modo::Absoluto: return "una dirección absoluta";
    case Modo::PcDesplazamiento: return "d16(PC)";
    case Modo::PcIndice: return "d8(PC,Xn)";
    case Modo::Inmediato: return "un inmediato";
    case Modo::SR: return "SR";
    case Modo::CCR: return "CCR";
    case Modo::USP: return "USP";
    case Modo::Lista: return "una lista de registros";
    default: return "ese operando";
  }
}

// What to write instead, when the modes allowed are few enough to say.
std::string Pista(Modos permitidos) {
  // The exact masks must be tested before the broad ones below. Abs, Post, Pre, Desp and both
  // control groups also lack D, A and I, so the last test would take them with a vaguer text. An
  // empty result means there is no short advice, and the caller then adds no hint.
  if (permitidos == D) return "hace falta un registro de datos";
  if (permitidos == A) return "hace falta un registro de dirección";
  if (permitidos == (D | A)) return "hace falta un registro";
  if (permitidos == I) return "hace falta un inmediato («#»)";
  if (permitidos == Abs) return "hace falta una etiqueta o dirección";
  if (permitidos == Post) return "hace falta (An)+";
  if (permitidos == Pre) return "hace falta -(An)";
  if (permitidos == (D | Pre)) return "hace falta un registro de datos o -(An)";
  if (permitidos == (D | Post)) return "hace falta un registro de datos o (An)+";
  if (permitidos == Desp) return "hace falta d16(An)";
  // A single register is classified as Dn or An, not as a list, so a mask for a register list may
  // hold those bits too; the Lista bit is what decides.
  if ((permitidos & ~(D | A | Lista)) == 0 && (permitidos & Lista)) return "hace falta una lista de registros";
  if (permitidos == G::kControl || permitidos == G::kControlAlterable)
    return "hace falta una dirección de memoria sin (An)+ ni -(An)";
  if ((permitidos & (D | A | I)) == 0) return "hace falta una dirección de memoria";
  return {};
}

std::string Citado(std::string_view operando) { return "«" + Texto::AnsiAUtf8(operando) + "»"; }

std::string Nombre(std::string_view mnemonico, char tamano) {
  std::string r = EnMayusculas(mnemonico);
  if (tamano) {
    r += '.';
    r += Mayuscula(tamano);
  }
  return r;
}

// The order is fixed by the calls below, whatever the mask: kLargo | kByte gives ".B, .L". Bits
// without a letter are left out.
std::string ListaTamanos(unsigned t) {
  std::string r;
  auto poner = [&](unsigned b, const char* s) {
    if (!(t & b)) return;
    if (!r.empty()) r += ", ";
    r += s;
  };
  poner(kByte, ".B");
  poner(kPalabra, ".W");
  poner(kLargo, ".L");
  poner(kCorto, ".S");
  return r;
}

const char* Posicion(int i, int n) {
  if (n == 1) return "operando";
  return i == 0 ? "primer operando" : "segundo operando";
}

// The count is compared first, so f.modos and ops are walked over the same length. A Cualquiera
// operand fits every position, which keeps aliases and macro arguments from causing a mode error.
// The size is not looked at here: callers test f.tamannos themselves, or skip it to learn which
// sizes would have worked.
bool Admite(const Forma& f, std::span<const Operando> ops) {
  if (f.n != static_cast<int>(ops.size())) return false;
  for (int i = 0; i < f.n; ++i) {
    if (ops[i].modo == Modo::Cualquiera) continue;
    if (!(f.modos[i] & Bit(ops[i].modo))) return false;
  }
  return true;
}

// -------- ranges --------

unsigned Defecto(unsigned tamannos) {
  // The size taken for a line without a suffix: word if the form has it, then byte, then long.
  // Under Rango::Datos, #70000 with no suffix is therefore reported whenever the form takes words.
  if (tamannos & kPalabra) return kPalabra;
  if (tamannos & kByte) return kByte;
  if (tamannos & kLargo) return kLargo;
  return kPalabra;
}

// Expects a form that has already admitted `ops`, with `textos` in the same order, because ranges
// and quoted texts are picked by operand index. Each operand yields at most one finding, and a
// value that cannot be evaluated yields none.
void Rangos(const Forma& f, unsigned tamano, std::span<const Operando> ops, std::span<const std::string_view> textos,
            std::string_view mnemonico, const ContextoReglas& ctx, std::vector<Hallazgo>& salida) {
  if (tamano == kSinSufijo) tamano = Defecto(f.tamannos);
  auto valor = [&](std::string_view e) { return Evaluar(e, ctx.simbolos); };
  auto error = [&](int i, std::string m, Gravedad g = Gravedad::Error) {
    salida.push_back({g, i, Citado(textos[i]) + ": " + std::move(m)});
  };
  for (int i = 0; i < static_cast<int>(ops.size()); ++i) {
    const Operando& o = ops[i];
    switch (o.modo) {
      case Modo::Desplazamiento: {
        if (o.expresion.empty()) break;
        const Valor v = valor(o.expresion);
        if (v.Conocido() && (v.numero < -32768 || v.numero > 32767))
          error(i, "el desplazamiento va de -32768 a 32767");
        break;
      }
      case Modo::Indice: {
        if (o.expresion.empty()) break;
        const Valor v = valor(o.expresion);
        if (v.Conocido() && (v.numero < -128 || v.numero > 127))
          error(i, "con registro índice, el desplazamiento va de -128 a 127");
        break;
      }
      case Modo::Absoluto: {
        if (!o.corto) break;
        const Valor v = valor(o.expresion);
        // The 68000 sign-extends a short address, so the top 32 KB of the 32-bit space can also be
        // reached. Those addresses are accepted written either way: -32768 or $FFFF8000.
        if (v.Conocido() && (v.numero < -32768 || v.numero > 65535) &&
            !(v.numero >= 0xFFFF8000LL && v.numero <= 0xFFFFFFFFLL))
          error(i, "una dirección corta (.W) va de $0000 a $7FFF y de $FFFF8000 a $FFFFFFFF; quite el .W");
        break;
      }
      case Modo::Inmediato: {
        const Valor v = valor(o.expresion);
        if (!v.Conocido()) break;
        const int64_t n = v.numero;
        // The limit depends on the form, not on the value alone: #9 is refused as Rapido or Cuenta
        // but accepted as Vector.
        switch (f.rangos[i]) {
          case Rango::Datos:
            // Signed and unsigned readings of the same bits are both taken, hence -128 to 255 for
            // a byte. A long operand has no check here.
            if (tamano == kByte && (n < -128 || n > 255)) error(i, "no cabe en un byte (.B va de -128 a 255)");
            if (tamano == kPalabra && (n < -32768 || n > 65535))
              error(i, "no cabe en una palabra (.W va de -32768 a 65535)");
            break;
          case Rango::Rapido:
            if (n < 1 || n > 8) {
              // The advice is built from the first three letters: ADDQ gives "ADD o ADDI".
              const std::string nombre = Nombre(mnemonico, 0);
              error(i, nombre + " va de 1 a 8; para otro valor use " + nombre.substr(0, 3) + " o " +
                           nombre.substr(0, 3) + "I");
            }
            break;
          case Rango::Moveq:
            // Values from 128 to 255 fit the byte of the instruction only in negative form, so 200
            // is answered with #-56 (200 - 256). Anything further out, such as 300, gets the
            // MOVE.L advice.
            if (n >= 128 && n <= 255)
              error(i, "MOVEQ va de -128 a 127; para este valor escriba #" + std::to_string(n - 256));
            else if (n < -128 || n > 127)
              error(i, "MOVEQ va de -128 a 127; para este valor use MOVE.L");
            break;
          case Rango::Cuenta:
            if (n < 1 || n > 8) error(i, "la cuenta va de 1 a 8; para más, póngala en un registro de datos");
            break;
          case Rango::Vector:
            if (n < 0 || n > 15) error(i, "TRAP va de #0 a #15");
            break;
          case Rango::BitRegistro:
            // Beyond a byte the number cannot be encoded, which is an error. Within a byte the
            // processor takes it modulo 32, so 40 only earns a warning that names bit 8 (40 & 31).
            if (n < -128 || n > 255)
              error(i, "el número de bit no cabe en un byte");
            else if (n < 0 || n > 31)
              error(i, "un registro de datos tiene los bits 0 a 31: se usará el bit " + std::to_string(n & 31),
                    Gravedad::Aviso);
            break;
          case Rango::BitMemoria:
            // Same split as for registers, but modulo 8: bit 9 in memory is bit 1.
            if (n < -128 || n > 255)
              error(i, "el número de bit no cabe en un byte");
            else if (n < 0 || n > 7)
              error(i, "en memoria solo hay bits 0 a 7: se usará el bit " + std::to_string(n & 7),
                    Gravedad::Aviso);
            break;
          case Rango::Palabra:
            if (n < -32768 || n > 65535) error(i, "no cabe en una palabra (va de -32768 a 65535)");
            break;
          case Rango::Link:
            // Signed only: 40000 would pass as Rango::Palabra but is refused here.
            if (n < -32768 || n > 32767) error(i, "el desplazamiento de LINK va de -32768 a 32767");
            break;
        }
        break;
      }
      default:
        // PC-relative operands end here too: their distance depends on the address of the
        // instruction, which this function is not given.
        break;
    }
  }
}

// Must not be smaller than the largest maximoOperandos of any row, since RevisarInstruccion lays a
// span of that many operands over an array of this size.
constexpr size_t kOperandosMaximo = 2;

}  // namespace

void RevisarInstruccion(const Instruccion& fila, std::string_view mnemonico, char tamano,
                        std::span<const std::string_view> textos, const ContextoReglas& ctx,
                        std::vector<Hallazgo>& salida) {
  const unsigned t = BitDeTamanno(tamano);
  const int n = static_cast<int>(textos.size());
  // A size or a count of operands that the instruction never has is the
  // reader's mark; the modes are not worth reading then.
  if (!(t & fila.tamannos) || n < fila.minimoOperandos || n > fila.maximoOperandos) return;
  std::array<Operando, kOperandosMaximo> tabla{};
  const std::span<Operando> ops(tabla.data(), textos.size());
  for (int i = 0; i < n; ++i) {
    ops[i] = ClasificarOperando(textos[i], ctx.alias, ctx.datosAlias);
    // An operand with no mode matches no form, and `fallo` already holds the reason, so stopping
    // here avoids a second, vaguer message.
    if (ops[i].modo == Modo::Invalido) {
      salida.push_back({Gravedad::Error, i, Citado(textos[i]) + ": " + ops[i].fallo});
      return;
    }
  }
  // No 68000 instruction reads or writes an address register in bytes.
  if (t == kByte) {
    // Done before the forms are tried, so that a byte move into A1 gets this precise reason
    // instead of the general one at the end.
    for (int i = 0; i < n; ++i) {
      if (ops[i].modo == Modo::An) {
        salida.push_back({Gravedad::Error, i, Citado(textos[i]) + ": un registro de dirección no se usa en bytes (.B)"});
        return;
      }
    }
  }
  // The first form that fits wins. Where forms overlap, or an operand is Cualquiera, their order
  // in the row decides which ranges are applied.
  for (const Forma& f : fila.formas) {
    if ((f.tamannos & t) && Admite(f, ops)) {
      Rangos(f, t, ops, textos, mnemonico, ctx, salida);
      return;
    }
  }
  // No form takes the line: say the most useful thing first.
  unsigned conModos = 0;
  for (const Forma& f : fila.formas)
    if (Admite(f, ops)) conModos |= f.tamannos;
  if (conModos) {
    // Blames the last operand that is not an immediate, as that is more likely what limits the
    // size: for "#3,(A0)" it is (A0). If all are immediates, the first is named.
    int i = n - 1;
    while (i > 0 && ops[i].modo == Modo::Inmediato) --i;
    salida.push_back({Gravedad::Error, i,
                      "con " + Citado(textos[i]) + ", " + Nombre(mnemonico, 0) + " solo admite " +
                          ListaTamanos(conModos & ~kSinSufijo)});
    return;
  }
  // Memory is shifted one bit at a time, with no count.
  if (n == 2 && fila.formas.data() == BuscarOperacion("LSL").instruccion->formas.data() &&
      (G::kMemoriaAlterable & Bit(ops[1].modo))) {
    // The shift family is recognised by sharing LSL's array of forms, not by name, so a row given
    // its own copy would lose this message. The suggestion uses .W even if .L was written, since
    // memory shifts work on words: LSL.L #1,(A0) is answered with LSL.W (A0).
    salida.push_back({Gravedad::Error, kOperandos,
                      "en memoria solo se desplaza un bit y sin cuenta: escriba " + Nombre(mnemonico, tamano ? 'W' : 0) +
                          " " + Texto::AnsiAUtf8(textos[1])});
    return;
  }
  // Reading CCR came with the 68010; what a student wants is in SR.
  if (n == 2 && ops[0].modo == Modo::CCR && IgualSinCaso(mnemonico, "MOVE")) {
    // This has to precede the swapped-operand test: MOVE CCR,D0 turned round is MOVE D0,CCR, which
    // is valid but does something else.
    salida.push_back({Gravedad::Error, 0, Citado(textos[0]) + ": leer CCR es del 68010; en el 68000 use MOVE SR," +
                                              Texto::AnsiAUtf8(textos[1])});
    return;
  }
  if (n == 2) {
    const std::array<Operando, 2> alReves = {ops[1], ops[0]};
    for (const Forma& f : fila.formas) {
      if ((f.tamannos & t) && Admite(f, alReves)) {
        salida.push_back({Gravedad::Error, kOperandos,
                          "los operandos están al revés: " + Nombre(mnemonico, tamano) + " " +
                              Texto::AnsiAUtf8(textos[1]) + "," + Texto::AnsiAUtf8(textos[0])});
        return;
      }
    }
  }
  // The operand where the forms that get furthest stop.
  int peor = -1;
  // `peor` is the furthest operand index at which a form stopped, and `permitidos` joins what the
  // forms stopping there would take. With forms (Dn,Dn) and (-(An),-(An)) and the line "D0,(A0)",
  // the first stops at 1 and the second at 0, so the second operand is blamed and only Dn is
  // suggested.
  Modos permitidos = 0;
  for (const Forma& f : fila.formas) {
    if (!(f.tamannos & t) || f.n != n) continue;
    int k = 0;
    while (k < n && (ops[k].modo == Modo::Cualquiera || (f.modos[k] & Bit(ops[k].modo)))) ++k;
    if (k > peor) peor = k, permitidos = 0;
    // k is below n here, because a form of this size that took all the operands would have
    // returned earlier.
    if (k == peor) permitidos |= f.modos[k];
  }
  if (peor < 0 || peor >= n) peor = 0;
  std::string m = Citado(textos[peor]) + ": " + Nombre(mnemonico, tamano) + " no admite " +
                  NombreModo(ops[peor].modo) + " como " + Posicion(peor, n);
  const std::string pista = Pista(permitidos);
  if (!pista.empty()) m += "; " + pista;
  salida.push_back({Gravedad::Error, peor, std::move(m)});
}

}  // namespace Lector68k
