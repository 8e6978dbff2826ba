#pragma once
// Driving modal dialogs from Qt tests: the test arranges what to do with the
// next modal window before the code under test opens it and waits in exec().

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace pruebas {

// Runs `mientras` on the next modal window once it is shown.
inline void AlAbrirseModal(std::function<void(QWidget*)> mientras) {
  auto* reloj = new QTimer;
  reloj->setInterval(10);
  QObject::connect(reloj, &QTimer::timeout, [reloj, mientras] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    reloj->stop();
    reloj->deleteLater();
    mientras(modal);
  });
  reloj->start();
}

}  // namespace pruebas
