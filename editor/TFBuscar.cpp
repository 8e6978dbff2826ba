/*
 * Builds the search box and hands its contents to whoever runs the search. The constructor creates
 * the widgets once, lays them out in one grid and forwards the command buttons' clicks as the
 * class's own signals, so no searching happens here. Mostrar then switches the same widgets
 * between the find and replace forms each time the box is brought up. A receiver of those signals
 * reads the current state through Patron, Reemplazo and Opciones, which query the widgets directly
 * and keep no copy.
 */
#include "TFBuscar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFBuscar::TFBuscar(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("FBuscar"));
  setModal(false);
  setWindowTitle(QStringLiteral("Buscar"));
  // A tool window of the editor: a title and a close button, nothing to
  // minimise, maximise or resize.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);

  etiquetaBuscar = new QLabel(QStringLiteral("Buscar:"), this);
  etiquetaBuscar->setObjectName(QStringLiteral("etiquetaBuscar"));
  textoBuscar = new QLineEdit(this);
  textoBuscar->setObjectName(QStringLiteral("textoBuscar"));
  etiquetaBuscar->setBuddy(textoBuscar);
  etiquetaReemplazar = new QLabel(QStringLiteral("Reemplazar por:"), this);
  etiquetaReemplazar->setObjectName(QStringLiteral("etiquetaReemplazar"));
  textoReemplazar = new QLineEdit(this);
  textoReemplazar->setObjectName(QStringLiteral("textoReemplazar"));
  etiquetaReemplazar->setBuddy(textoReemplazar);

  distinguirMayusculas = new QCheckBox(QStringLiteral("Distinguir mayúsculas y minúsculas"), this);
  distinguirMayusculas->setObjectName(QStringLiteral("distinguirMayusculas"));
  // Assembly is mostly written without regard to case.
  distinguirMayusculas->setChecked(false);
  palabrasCompletas = new QCheckBox(QStringLiteral("Solo palabras completas"), this);
  palabrasCompletas->setObjectName(QStringLiteral("palabrasCompletas"));

  // Gives each button the same treatment; the object name must be Latin-1, since it is converted
  // with fromLatin1.
  const auto boton = [this](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nombre));
    // Enter is "Siguiente" wherever the focus is in the box.
    b->setAutoDefault(false);
    return b;
  };
  botonSiguiente = boton("botonSiguiente", QStringLiteral("Siguiente"));
  // Since the lambda turned autoDefault off, focus on another button does not take the default
  // role away from this one.
  botonSiguiente->setDefault(true);
  botonAnterior = boton("botonAnterior", QStringLiteral("Anterior"));
  botonReemplazar = boton("botonReemplazar", QStringLiteral("Reemplazar"));
  botonReemplazarTodo = boton("botonReemplazarTodo", QStringLiteral("Reemplazar todo"));
  botonCerrar = boton("botonCerrar", QStringLiteral("Cerrar"));

  auto* rejilla = new QGridLayout(this);
  rejilla->setContentsMargins(10, 10, 10, 10);
  rejilla->setHorizontalSpacing(8);
  rejilla->setVerticalSpacing(6);
  rejilla->addWidget(etiquetaBuscar, 0, 0);
  rejilla->addWidget(textoBuscar, 0, 1);
  rejilla->addWidget(etiquetaReemplazar, 1, 0);
  rejilla->addWidget(textoReemplazar, 1, 1);
  auto* marcas = new QVBoxLayout;
  marcas->setSpacing(4);
  marcas->addWidget(distinguirMayusculas);
  marcas->addWidget(palabrasCompletas);
  marcas->addStretch(1);
  // Row 2, spanning columns 0 and 1, under both the labels and the fields.
  rejilla->addLayout(marcas, 2, 0, 1, 2);
  auto* botones = new QVBoxLayout;
  botones->setSpacing(4);
  for (QPushButton* b : {botonSiguiente, botonAnterior, botonReemplazar, botonReemplazarTodo, botonCerrar})
    botones->addWidget(b);
  botones->addStretch(1);
  // Column 2, spanning rows 0 to 2, so the buttons stand beside the fields and the check boxes
  // alike.
  rejilla->addLayout(botones, 0, 2, 3, 1);
  rejilla->setColumnMinimumWidth(1, 220);
  rejilla->setColumnStretch(1, 1);
  // The box fits what it shows: smaller without the replace row.
  rejilla->setSizeConstraint(QLayout::SetFixedSize);

  // These connect signal to signal: the click's checked argument is dropped, and the box stays
  // open after the command.
  connect(botonSiguiente, &QPushButton::clicked, this, &TFBuscar::siguientePedido);
  connect(botonAnterior, &QPushButton::clicked, this, &TFBuscar::anteriorPedido);
  connect(botonReemplazar, &QPushButton::clicked, this, &TFBuscar::reemplazarPedido);
  connect(botonReemplazarTodo, &QPushButton::clicked, this, &TFBuscar::reemplazarTodoPedido);
  // Closing hides the box: its texts stay for the next time.
  connect(botonCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

// Can be called again while the box is already open, to switch form or pattern. Visibility is set
// before show(), so the fixed-size layout already counts only the widgets in use.
void TFBuscar::Mostrar(bool reemplazar, const QString& texto) {
  setWindowTitle(reemplazar ? QStringLiteral("Reemplazar") : QStringLiteral("Buscar"));
  // The casts give the braced list a single element type, which the loop needs to deduce it from
  // labels, fields and buttons.
  for (QWidget* w : {static_cast<QWidget*>(etiquetaReemplazar), static_cast<QWidget*>(textoReemplazar),
                     static_cast<QWidget*>(botonReemplazar), static_cast<QWidget*>(botonReemplazarTodo)})
    w->setVisible(reemplazar);
  // An empty text leaves the previous pattern in place, ready to be searched again.
  if (!texto.isEmpty()) textoBuscar->setText(texto);
  show();
  raise();
  activateWindow();
  textoBuscar->setFocus(Qt::ActiveWindowFocusReason);
  textoBuscar->selectAll();
}

QString TFBuscar::Patron() const { return textoBuscar->text(); }
QString TFBuscar::Reemplazo() const { return textoReemplazar->text(); }

Busqueda::Opciones TFBuscar::Opciones() const {
  // Filled by position: case sensitivity first, whole words second. Reordering the members of
  // Busqueda::Opciones would swap the two silently.
  return {distinguirMayusculas->isChecked(), palabrasCompletas->isChecked()};
}
