#pragma once
// The words for a failed file operation: the failed step and the system's
// reason become the sentence a window's box shows and the line a
// command-line tool prints. One table for every program, so that a new
// step cannot be forgotten by one of them (the switch has no default).

#include <Archivos.h>

#include <string>

namespace Fallos {

struct Palabras {
  // What could not be done, as a sentence starts, before the file's name:
  // "No se puede escribir el archivo".
  std::string accion;
  // The same for a command-line tool's line: "no se puede escribir".
  std::string orden;
  // Why, without a final full stop: the step's own reason or the system's.
  std::string motivo;
  // The reason follows the name after a colon, in lower case ("...: es de
  // solo lectura."), rather than as a sentence of its own ("... Permiso
  // denegado.").
  bool trasDosPuntos = false;
};

Palabras De(const Archivos::Resultado& r);

// The whole sentence for a box: "No se puede escribir el archivo \"f\": es
// de solo lectura." (UTF-8); a file left incomplete (followed by
// `trasIncompleto`, what the caller adds to that sentence), then a backup
// to look at, are said in sentences after it.
std::string Frase(const Archivos::Resultado& r, const std::string& archivo, const std::string& trasIncompleto = {});

// The line of a command-line tool, after "programa: archivo: ":
// "no se puede escribir: Es de solo lectura".
std::string Linea(const Archivos::Resultado& r);

// The warning of a save that worked but whose folder could not be flushed.
std::string AvisoSinConfirmar(const std::string& archivo, int codigo);
// The same for a command-line tool: "aviso: guardado, pero ...".
std::string LineaAviso(int codigo);

// How a failed load is told in the editor's fixed texts.
enum class Lectura { NoSeAbre, ErrorES, Desconocido };
Lectura ClaseDeLectura(Archivos::Paso paso);

}  // namespace Fallos
