/* A stand-in for one TM683 program, used by the Wine test only when the
   bridge's own (../../windows/HerramientaFalsa.cpp) is not there; it speaks
   the same way: "NAME|arguments|IDIOMA" appended to registro.txt beside
   itself and shown on the console, and as the assembler the .OBJ written
   under the source's long name beside it. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#ifndef HERRAMIENTA
#error "HERRAMIENTA must name the program"
#endif

int main(void) {
  const char* linea = GetCommandLineA();
  char argumentos[2 * MAX_PATH] = "";
  char idioma[64] = "(sin valor)";
  char propia[MAX_PATH];
  const char* p = linea;
  if (*p == '"') {
    p = strchr(p + 1, '"');
    p = p ? p + 1 : linea + strlen(linea);
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  strncpy(argumentos, p, sizeof argumentos - 1);
  for (size_t n = strlen(argumentos); n > 0 && (argumentos[n - 1] == ' ' || argumentos[n - 1] == '\t'); --n)
    argumentos[n - 1] = '\0';
  DWORD v = GetEnvironmentVariableA("IDIOMA", idioma, sizeof idioma);
  if (v == 0 || v >= sizeof idioma) strcpy(idioma, "(sin valor)");
  printf("%s: [%s] IDIOMA=[%s]\n", HERRAMIENTA, argumentos, idioma);

  DWORD n = GetModuleFileNameA(NULL, propia, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 2;
  char* barra = strrchr(propia, '\\');
  if (barra) strcpy(barra + 1, "registro.txt");
  FILE* r = fopen(propia, "ab");
  if (!r) return 2;
  fprintf(r, "%s|%s|%s\r\n", HERRAMIENTA, argumentos, idioma);
  fclose(r);

  if (strcmp(HERRAMIENTA, "ENS68K") == 0) {
    char fuente[MAX_PATH], larga[MAX_PATH];
    strncpy(fuente, argumentos, MAX_PATH - 1);
    fuente[MAX_PATH - 1] = '\0';
    char* coma = strchr(fuente, ',');
    if (coma) *coma = '\0';
    DWORD l = fuente[0] ? GetLongPathNameA(fuente, larga, MAX_PATH) : 0;
    if (l == 0 || l >= MAX_PATH - 4) return 1;
    char* punto = strrchr(larga, '.');
    char* sep = strrchr(larga, '\\');
    if (punto && (!sep || punto > sep)) *punto = '\0';
    strcat(larga, ".OBJ");
    FILE* o = fopen(larga, "wb");
    if (!o) return 3;
    fprintf(o, "OBJ de %s\r\n", fuente);
    fclose(o);
  }
  return 0;
}
