#include "TFIrALinea.h"

#include "AtajosCampo.h"


#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFIrALinea::TFIrALinea(int lineas, int actual, QWidget* padre) : QDialog(padre), lineas_(lineas) {
  setObjectName(QStringLiteral("FIrALinea"));
  setWindowTitle(QStringLiteral("Ir a la línea"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  etiquetaNumero = new QLabel(QStringLiteral("&Número de línea (1 - %1):").arg(lineas), this);
  etiquetaNumero->setObjectName(QStringLiteral("etiquetaNumero"));
  textoNumero = new QLineEdit(QString::number(actual), this);
  textoNumero->setObjectName(QStringLiteral("textoNumero"));
  etiquetaNumero->setBuddy(textoNumero);
  // The place of the message is kept from the start, so the box does not
  // grow under the user's eyes when it appears.
  aviso = new QLabel(this);
  aviso->setObjectName(QStringLiteral("aviso"));
  aviso->setMinimumHeight(aviso->fontMetrics().height());
  botonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  botonAceptar->setObjectName(QStringLiteral("botonAceptar"));
  botonAceptar->setDefault(true);
  botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  botonCancelar->setObjectName(QStringLiteral("botonCancelar"));
  botonCancelar->setAutoDefault(false);

  auto* columna = new QVBoxLayout(this);
  columna->setSizeConstraint(QLayout::SetFixedSize);
  columna->setContentsMargins(10, 10, 10, 10);
  columna->setSpacing(6);
  columna->addWidget(etiquetaNumero);
  columna->addWidget(textoNumero);
  columna->addWidget(aviso);
  auto* fila = new QHBoxLayout;
  fila->addStretch(1);
  fila->addWidget(botonAceptar);
  fila->addWidget(botonCancelar);
  columna->addLayout(fila);
  textoNumero->setMinimumWidth(220);
  textoNumero->selectAll();

  connect(botonAceptar, &QPushButton::clicked, this, &TFIrALinea::accept);
  connect(botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> TFIrALinea::LeerNumero(const QString& texto, int lineas) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || t.size() > 10) return std::nullopt;
  for (QChar c : t)
    if (c < u'0' || c > u'9') return std::nullopt;
  const qlonglong n = t.toLongLong();
  if (n < 1 || n > lineas) return std::nullopt;
  return static_cast<int>(n);
}

void TFIrALinea::accept() {
  const std::optional<int> n = LeerNumero(textoNumero->text(), lineas_);
  if (!n) {
    aviso->setText(QStringLiteral("Escriba un número entre 1 y %1.").arg(lineas_));
    textoNumero->setFocus();
    textoNumero->selectAll();
    return;
  }
  linea_ = *n;
  QDialog::accept();
}

void TFIrALinea::TomarAtajos(const QList<QAction*>& acciones) {
  ordenes_ = new OrdenesDeVentana(this, textoNumero, acciones);
}

QAction* TFIrALinea::OrdenPedida() const { return ordenes_ ? ordenes_->Pedida() : nullptr; }
