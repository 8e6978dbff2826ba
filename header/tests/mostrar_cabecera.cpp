// Opens the header dialog as the editor's command does, over an empty
// document, to look at it; the block it would insert goes to the standard
// output and every message box to the standard error.
#include "Cabecera.h"
#include "TFCabecera.h"

#include <Texto.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class DocumentoConsola : public Cabecera::DocumentoEditor {
 public:
  std::string LineaCero() const override { return {}; }
  void InsertarAlPrincipio(const std::vector<std::string>& lineas) override {
    for (size_t i = 0; i < lineas.size(); ++i) std::printf("%zu: %s\n", i, Texto::AnsiAUtf8(lineas[i]).c_str());
  }
};

class DialogosConsola : public Dialogos::Servicio {
 public:
  void Mensaje(Dialogos::Tipo, std::u16string_view texto) override {
    std::fprintf(stderr, "%s\n", Texto::WideAUtf8(texto).c_str());
  }
  Dialogos::Respuesta Pregunta(std::u16string_view texto) override {
    Mensaje(Dialogos::Tipo::Confirmacion, texto);
    return Dialogos::Respuesta::Cancelar;
  }
  Dialogos::Respuesta PreguntaSiNo(std::u16string_view texto) override {
    Mensaje(Dialogos::Tipo::Confirmacion, texto);
    return Dialogos::Respuesta::No;
  }
  bool Abrir(Dialogos::DialogoArchivo&) override { return false; }
  bool Guardar(Dialogos::DialogoArchivo&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  DocumentoConsola documento;
  DialogosConsola dialogos;
  // ZORVEN_CERRAR_MS: close by itself after that many milliseconds.
  if (const char* ms = std::getenv("ZORVEN_CERRAR_MS"))
    QTimer::singleShot(std::atoi(ms), [] {
      if (FCabecera) FCabecera->reject();
    });
  // ZORVEN_EJEMPLO: open with every field filled in, to see texts in place.
  const bool ejemplo = std::getenv("ZORVEN_EJEMPLO") != nullptr;
  QTimer::singleShot(0, [ejemplo] {
    if (!FCabecera) return;
    FCabecera->activateWindow();
    if (!ejemplo) return;
    FCabecera->ASIGNATURA->setText(QStringLiteral("Sistemas Digitales"));
    FCabecera->TITULO->setText(QStringLiteral("Pr\u00E1ctica 3"));
    FCabecera->EJERCICIO->setText(QStringLiteral("2"));
    FCabecera->AUTOR->setText(QStringLiteral("Mar\u00EDa de las Mercedes Fern\u00E1ndez Ortega"));
    FCabecera->NP->setText(QStringLiteral("481"));
    FCabecera->GRUPO->setText(QStringLiteral("A1"));
    FCabecera->autor_1->setText(QStringLiteral("Alumna Dos Apellidos"));
    FCabecera->NP_1->setText(QStringLiteral("97"));
    FCabecera->grupo_1->setText(QStringLiteral("B2"));
    FCabecera->PROFESOR->setText(QStringLiteral("Docente"));
  });
  Cabecera::InsertarEncabezado(documento, dialogos, Cabecera::Entorno{}, nullptr);
  return 0;
}
