// Writes a generated 68000 source of N lines (default 1,000,000) to standard
// output, for timing zorven-tab on a large file.

#include "CorpusAsm.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const std::size_t lineas = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
  const std::string corpus = CorpusAsm::Generar(lineas);
  return std::fwrite(corpus.data(), 1, corpus.size(), stdout) == corpus.size() ? 0 : 1;
}
