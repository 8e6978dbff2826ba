// ZORVEN: the splash window first, then the editor window; the program ends
// when the editor window closes. No command-line argument is read (Qt takes
// its own platform options, such as -platform, before this code runs).

#include "Aplicacion.h"
#include "TFinicio.h"
#include "TraduccionQt.h"

#include <Archivos.h>
#include <DialogosQt.h>
#include <TFrmZORVEN.h>
#include <VersionZORVEN.h>

#include <QApplication>

int main(int argc, char** argv) {
  Archivos::IgnorarLimiteDeTamanno();
  QApplication app(argc, argv);
  Aplicacion::Identificar();
  QApplication::setApplicationVersion(QStringLiteral(ZORVEN_VERSION));
  // The program ends through the editor window's closing, not when the last
  // window happens to be hidden.
  QApplication::setQuitOnLastWindowClosed(false);
  TraduccionQt::Instalar(app);

  DialogosQt dialogos;
  TFinicio Finicio([&dialogos](TFinicio& finicio) -> QWidget* {
    auto* FrmZORVEN = new TFrmZORVEN(dialogos);
    dialogos.PonerPadre(FrmZORVEN);
    QObject::connect(FrmZORVEN, &TFrmZORVEN::acercaDePedido, &finicio, &TFinicio::MostrarAcercaDe);
    QObject::connect(FrmZORVEN, &TFrmZORVEN::cerrado, &finicio, &TFinicio::FrmZORVENClose);
    return FrmZORVEN;
  });

  return QApplication::exec();
}
