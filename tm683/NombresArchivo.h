#pragma once
// The file-name rules the tool chain bridge and its commands share: where the
// folder part of a path ends, the name part, and changing an extension. They
// work on 8-bit paths and never touch the file system.

#include <string>
#include <string_view>

namespace TM683 {

// Characters that end a folder part: the backslash and the drive colon, and on
// hosts whose own paths use "/" (Linux under Wine) the slash as well, so the
// editor's own folder and picked files of either form split correctly.
#ifdef _WIN32
inline constexpr std::string_view SeparadoresCarpeta = "\\:";
#else
inline constexpr std::string_view SeparadoresCarpeta = "\\:/";
#endif

// Position just past the last separator, 0 when there is none.
inline std::size_t InicioNombre(std::string_view ruta, std::string_view separadores = SeparadoresCarpeta) {
  const auto p = ruta.find_last_of(separadores);
  return p == std::string_view::npos ? 0 : p + 1;
}

// Everything up to and including the last separator ("" when there is none).
inline std::string CarpetaDe(std::string_view ruta, std::string_view separadores = SeparadoresCarpeta) {
  return std::string(ruta.substr(0, InicioNombre(ruta, separadores)));
}

// Everything after the last separator.
inline std::string NombreDe(std::string_view ruta, std::string_view separadores = SeparadoresCarpeta) {
  return std::string(ruta.substr(InicioNombre(ruta, separadores)));
}

// Replaces everything from the last "." of the name part by `extension`
// (which carries its own dot), or appends it when the name part has no dot;
// a dot in a folder name (C:\REV.2\prog) is not an extension.
inline std::string CambiarExtension(std::string_view ruta, std::string_view extension,
                                    std::string_view separadores = SeparadoresCarpeta) {
  const auto punto = ruta.rfind('.');
  std::string r;
  if (punto != std::string_view::npos && punto >= InicioNombre(ruta, separadores))
    r = ruta.substr(0, punto);
  else
    r = ruta;
  r += extension;
  return r;
}

// Upper case for the ASCII letters a to z only; every other byte (accented
// letters of the code page included) is left as it is.
inline std::string MayusculasAscii(std::string_view texto) {
  std::string r(texto);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

}  // namespace TM683
