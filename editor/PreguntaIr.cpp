/*
 * Builds the shared parts of a small "go to" dialog and carries its result. A derived constructor
 * calls Campo, Aviso, Boton and FilaDeBotones and places what they return in its own layout. Its
 * accept() then checks the input and hands a line to Aceptar, and the caller reads the outcome
 * once the box has closed.
 */
#include "PreguntaIr.h"

#include "AtajosCampo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PreguntaIr::PreguntaIr(const char* nombre, const QString& titulo, QWidget* padre) : QDialog(padre) {
  setObjectName(QString::fromLatin1(nombre));
  setWindowTitle(titulo);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

QLineEdit* PreguntaIr::Campo(QLabel*& etiqueta, const char* nombreEtiqueta, const QString& rotulo,
                             const char* nombreCampo, const QString& texto) {
  etiqueta = new QLabel(rotulo, this);
  etiqueta->setObjectName(QString::fromLatin1(nombreEtiqueta));
  campo_ = new QLineEdit(texto, this);
  campo_->setObjectName(QString::fromLatin1(nombreCampo));
  etiqueta->setBuddy(campo_);
  return campo_;
}

QLabel* PreguntaIr::Aviso() {
  auto* aviso = new QLabel(this);
  aviso->setObjectName(QStringLiteral("aviso"));
  aviso->setMinimumHeight(aviso->fontMetrics().height());
  return aviso;
}

QPushButton* PreguntaIr::Boton(const char* nombre, const QString& texto, bool acepta) {
  auto* b = new QPushButton(texto, this);
  b->setObjectName(QString::fromLatin1(nombre));
  // A button in a dialog is auto-default, so a focused cancel button would take Enter; switching
  // that off leaves Enter to the accepting one.
  if (acepta)
    b->setDefault(true);
  else
    b->setAutoDefault(false);
  // accept is virtual, so the click reaches the derived class's check.
  connect(b, &QPushButton::clicked, this, acepta ? &QDialog::accept : &QDialog::reject);
  return b;
}

QHBoxLayout* PreguntaIr::FilaDeBotones(QPushButton* aceptar, QPushButton* cancelar) {
  auto* fila = new QHBoxLayout;
  fila->addStretch(1);
  fila->addWidget(aceptar);
  fila->addWidget(cancelar);
  return fila;
}

void PreguntaIr::Aceptar(int destino) {
  destino_ = destino;
  // Qualified on purpose: a derived accept() calls Aceptar, so a virtual call here would recurse.
  QDialog::accept();
}

void PreguntaIr::TomarAtajos(const QList<QAction*>& acciones) {
  // Campo must have run first, as campo_ is null until then.
  ordenes_ = new OrdenesDeVentana(this, campo_, acciones);
}

QAction* PreguntaIr::OrdenPedida() const { return ordenes_ ? ordenes_->Pedida() : nullptr; }
