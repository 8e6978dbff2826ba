/*
 * Stores both names in Qt's static application state, so no instance is passed.
 */
#include "Aplicacion.h"

#include <QGuiApplication>

namespace Aplicacion {

void Identificar() {
  QGuiApplication::setApplicationName(QStringLiteral("zorven"));
  QGuiApplication::setDesktopFileName(QStringLiteral("zorven"));
}

}  // namespace Aplicacion
