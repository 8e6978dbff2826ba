#include "CopiaBusqueda.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

void CopiaBusqueda::Anotar(int posicion, int quitados, int puestos) {
  if (!valido_) return;
  // The stretch that differs grows to cover this change; what lies after it
  // moves by the change's growth.
  if (sucioDesde_ < 0) {
    sucioDesde_ = posicion;
    sucioHasta_ = posicion + puestos;
    crecimiento_ = 0;
  } else {
    // Never short of the change's own end.
    sucioHasta_ = sucioHasta_ >= posicion + quitados ? sucioHasta_ - quitados + puestos : posicion + puestos;
    sucioDesde_ = std::min(sucioDesde_, posicion);
  }
  crecimiento_ += puestos - quitados;
  // Most of the text changed (a tabulation, a file loaded): the old copy
  // would only be thrown away, so it is let go at once.
  if (2 * (sucioHasta_ - sucioDesde_) >= documento_.characterCount()) {
    valido_ = false;
    texto_ = QString();
  }
}

void CopiaBusqueda::Tomar(const QString& texto) {
  if (texto.size() != documento_.characterCount() - 1) return;
  texto_ = texto;
  valido_ = true;
  sucioDesde_ = -1;
}

const QString& CopiaBusqueda::Texto() {
  const int largo = documento_.characterCount() - 1;
  if (valido_ && sucioDesde_ >= 0) {
    // Typing touches a few lines: only those are read again, unless the
    // stretch is most of the text (a tabulation, a replace-all).
    const int viejoHasta = sucioHasta_ - crecimiento_;
    const bool cabe = sucioDesde_ <= sucioHasta_ && sucioHasta_ <= largo && viejoHasta >= sucioDesde_ &&
                      viejoHasta <= texto_.size();
    if (cabe && 2 * (sucioHasta_ - sucioDesde_) < largo) {
      QTextCursor c(const_cast<QTextDocument*>(&documento_));
      c.setPosition(sucioDesde_);
      c.setPosition(sucioHasta_, QTextCursor::KeepAnchor);
      texto_.replace(sucioDesde_, viejoHasta - sucioDesde_, c.selectedText());
      sucioDesde_ = -1;
      crecimiento_ = 0;
    } else {
      valido_ = false;
    }
    if (texto_.size() != largo) valido_ = false;
  }
  if (!valido_) {
    texto_ = documento_.toRawText();
    ++lecturas_;
    valido_ = true;
    sucioDesde_ = -1;
    crecimiento_ = 0;
  }
  return texto_;
}
