#include "Cabecera.h"

#include "TFCabecera.h"

#include <Tabulator.h>

#include <QWidget>

namespace Cabecera {

void InsertarEncabezado(DocumentoEditor& doc, Dialogos::Servicio& dialogos, const Entorno& entorno, QWidget* padre) {
  if (Tabulator::EsEncabezado(doc.LineaCero())) {
    dialogos.Mensaje(Dialogos::Tipo::Error,
                     u"Ya se ha detectado encabezado al comienzo del documento. Elim\u00EDnelo para continuar.");
    return;
  }
  FCabecera = new TFCabecera(doc, dialogos, entorno, padre);
  FCabecera->exec();
  // The keyboard goes back to the window even where no window manager
  // restores it, so its shortcuts work at once.
  if (padre) padre->window()->activateWindow();
}

}  // namespace Cabecera
