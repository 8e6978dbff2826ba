/*
 * Builds random but repeatable assembly text for the benchmarks. One seeded generator drives
 * everything: for each line a number below 100 fixes the shape, then words and separators are
 * picked from the fixed tables in writing order. Adding, removing or reordering a draw therefore
 * changes the text that follows it.
 */
#include "CorpusAsm.h"

#include <array>
#include <random>
#include <string_view>

namespace CorpusAsm {

std::string Generar(std::size_t lineas, unsigned semilla) {
  static constexpr std::array<std::string_view, 12> etiquetas = {
      "START", "LOOP", "MAINLOOP", "NEXT", "FIN", "SUMA", "BUCLE1", "ESPERA", "COUNTER1", "TABLA", "MSG",
      "SALIDA"};
  static constexpr std::array<std::string_view, 14> operaciones = {
      "MOVE.L", "MOVE.B", "ADD.W", "SUBQ.L", "CMP.L", "BNE", "BEQ", "LEA", "CLR.L", "JSR", "DBRA", "TRAP",
      "DC.B", "ORG"};
  static constexpr std::array<std::string_view, 12> operandos = {
      "D0,D1", "(A0)+,D1", "#1,D0", "#TABLA,A0", "LOOP", "$1000", "D2,-(A7)", "#15", "8(A6),D3", "A1",
      "D0,LOOP", "(A0),D0"};
  static constexpr std::array<std::string_view, 8> comentarios = {
      "; siguiente elemento", "; copia el valor en D1", ";fin", "; bucle principal del programa", "; contador de vueltas",
      "; puntero a la tabla", ";", "; llama a la rutina"};
  static constexpr std::array<std::string_view, 4> espacios = {" ", "  ", "\t", "   "};

  std::mt19937 rng(semilla);
  // A plain remainder keeps the picks equal on every standard library; the output of
  // std::uniform_int_distribution may differ between them.
  auto de = [&](const auto& tabla) { return tabla[rng() % tabla.size()]; };
  std::string r;
  r.reserve(lineas * 26);
  for (std::size_t i = 0; i < lineas; ++i) {
    // The break goes before each line but the first, so the text ends without one and a blank line
    // still counts.
    if (i) r += "\r\n";
    const unsigned tipo = rng() % 100;
    if (tipo < 5) continue;  // blank line
    if (tipo < 10) {
      r += "* ";
      r += de(comentarios).substr(1);
      continue;
    }
    if (tipo < 40) r += de(etiquetas);
    r += de(espacios);
    r += de(operaciones);
    // The same draw decides operands and comment: 42 gives an operation and a comment without
    // operands, 45 gives operands without a comment.
    if (tipo % 7 != 0) {
      r += de(espacios);
      r += de(operandos);
    }
    if (tipo % 2 == 0) {
      r += de(espacios);
      r += de(comentarios);
    }
  }
  return r;
}

}  // namespace CorpusAsm
