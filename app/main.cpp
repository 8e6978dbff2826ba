// ZORVEN: the splash window first, then the editor window; the program ends
// when the editor window closes. The command line may name one file, which
// the editor window opens once it is shown, or ask for --help or --version,
// answered without any window; Qt takes its own options (-platform, ...).

#include "Aplicacion.h"
#include "LineaOrdenes.h"
#include "TFinicio.h"
#include "TraduccionQt.h"

#include <Archivos.h>
#include <DialogosQt.h>
#include <TFrmZORVEN.h>
#include <VersionZORVEN.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  Archivos::IgnorarLimiteDeTamanno();
  const LineaOrdenes::Orden orden = LineaOrdenes::Leer(std::vector<std::string>(argv + 1, argv + argc));
  switch (orden.accion) {
    case LineaOrdenes::Accion::Ayuda:
      std::fputs(LineaOrdenes::kAyuda, stdout);
      return 0;
    case LineaOrdenes::Accion::Version:
      std::printf("zorven (ZORVEN) %s\n", ZORVEN_VERSION);
      return 0;
    case LineaOrdenes::Accion::Error:
      std::fputs(orden.mensaje.c_str(), stderr);
      return 2;
    case LineaOrdenes::Accion::Editar:
      break;
  }

  QApplication app(argc, argv);
  // A relative name means the folder the program was started from; the
  // document gets the full name, as from the open dialog or a drop.
  const std::u16string archivo =
      orden.archivo.empty()
          ? std::u16string()
          : QDir::current().absoluteFilePath(QFile::decodeName(orden.archivo.c_str())).toStdU16String();
  Aplicacion::Identificar();
  QApplication::setApplicationVersion(QStringLiteral(ZORVEN_VERSION));
  // The program ends through the editor window's closing, not when the last
  // window happens to be hidden.
  QApplication::setQuitOnLastWindowClosed(false);
  TraduccionQt::Instalar(app);

  DialogosQt dialogos;
  TFinicio Finicio([&dialogos, &archivo](TFinicio& finicio) -> QWidget* {
    auto* FrmZORVEN = new TFrmZORVEN(dialogos);
    dialogos.PonerPadre(FrmZORVEN);
    QObject::connect(FrmZORVEN, &TFrmZORVEN::acercaDePedido, &finicio, &TFinicio::MostrarAcercaDe);
    QObject::connect(FrmZORVEN, &TFrmZORVEN::cerrado, &finicio, &TFinicio::FrmZORVENClose);
    // Once the hand-off has shown the window, so that its messages and the
    // open dialog belong to it.
    if (!archivo.empty())
      QTimer::singleShot(0, FrmZORVEN, [FrmZORVEN, archivo] { FrmZORVEN->AbrirNombreDeLineaDeOrdenes(archivo); });
    return FrmZORVEN;
  });

  return QApplication::exec();
}
