#include "Archivos.h"

#include <EntornoPruebas.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;



TEST(Archivos, LeeTodosLosBytes) {
  pruebas::CarpetaTemporal t;
  std::string todos;
  for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
  pruebas::EscribirArchivo(t / "a.asm", todos);
  std::string leido;
  ASSERT_TRUE(Archivos::LeerArchivo(t / "a.asm", leido).ok());
  EXPECT_EQ(leido, todos);
}

TEST(Archivos, LosQueNoSePuedenAbrirFallanAlAbrir) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "carpeta");
  pruebas::EscribirArchivo(t / "secreto.asm", "x");
  fs::permissions(t / "secreto.asm", fs::perms::none);
  struct Caso {
    std::string ruta;
    int codigo;
  };
  const Caso casos[] = {{t / "falta.asm", ENOENT}, {t / "carpeta", EISDIR}, {"", ENOENT}};
  for (const auto& c : casos) {
    std::string bytes = "sin tocar";
    const auto r = Archivos::LeerArchivo(c.ruta, bytes);
    EXPECT_EQ(r.paso, Archivos::Paso::Abrir) << c.ruta;
    EXPECT_EQ(r.codigo, c.codigo) << c.ruta;
    EXPECT_FALSE(r.Motivo().empty());
    EXPECT_EQ(bytes, "sin tocar");
  }
  const std::string secreto = t / "secreto.asm";
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    std::string bytes;
    const auto r = Archivos::LeerArchivo(secreto, bytes);
    return r.paso == Archivos::Paso::Abrir && r.codigo == EACCES;
  }));
}

TEST(Archivos, ReemplazarConservaLosPermisosYNoDejaTemporal) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "p.asm", "viejo");
  fs::permissions(t / "p.asm", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(Archivos::ReemplazarArchivo(t / "p.asm", "nuevo\r\n").ok());
  EXPECT_EQ(pruebas::LeerArchivo(t / "p.asm"), "nuevo\r\n");
  EXPECT_EQ(fs::status(t / "p.asm").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(t.ruta()), fs::directory_iterator()), 1);
}

TEST(Archivos, ReemplazarPorUnEnlaceReemplazaElArchivoAlQueApunta) {
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "real.asm", "viejo");
  fs::create_symlink(t / "real.asm", t / "enlace.asm");
  ASSERT_TRUE(Archivos::ReemplazarArchivo(t / "enlace.asm", "nuevo").ok());
  EXPECT_TRUE(fs::is_symlink(t / "enlace.asm"));
  EXPECT_EQ(pruebas::LeerArchivo(t / "real.asm"), "nuevo");
}

TEST(Archivos, UnaCarpetaSinPermisoDeEscrituraDejaElArchivoEntero) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "ro");
  const std::string ruta = t / "ro/p.asm";
  pruebas::EscribirArchivo(ruta, "original");
  fs::permissions(t / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
  EXPECT_TRUE(pruebas::ComoUsuarioSinPrivilegios([&] {
    const auto r = Archivos::ReemplazarArchivo(ruta, "nuevo");
    return r.paso == Archivos::Paso::Crear && r.codigo == EACCES;
  }));
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "original");
}

TEST(Archivos, UnSistemaDeArchivosLlenoDejaElArchivoEntero) {
  pruebas::SistemaLleno lleno("64k");
  if (!lleno.montado()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string ruta = lleno.carpeta() / "p.asm";
  pruebas::EscribirArchivo(ruta, "original");
  const auto r = Archivos::ReemplazarArchivo(ruta, std::string(1 << 20, 'x'));
  EXPECT_EQ(r.paso, Archivos::Paso::Escribir);
  EXPECT_EQ(r.codigo, ENOSPC);
  EXPECT_EQ(pruebas::LeerArchivo(ruta), "original");
  EXPECT_EQ(std::distance(fs::directory_iterator(lleno.carpeta().ruta()), fs::directory_iterator()), 1);
}

TEST(Archivos, ReemplazarUnaCarpetaFalla) {
  pruebas::CarpetaTemporal t;
  fs::create_directory(t / "dir.asm");
  const auto r = Archivos::ReemplazarArchivo(t / "dir.asm", "x");
  EXPECT_EQ(r.paso, Archivos::Paso::Crear);
  EXPECT_TRUE(fs::is_directory(t / "dir.asm"));
}

}  // namespace
