#include "TFBuscar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox* Lista(QWidget* padre, const char* nombre) {
  auto* l = new QComboBox(padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setEditable(true);
  // The list is kept by Recordar, in its own order; typing completes
  // nothing (a search text is typed whole).
  l->setInsertPolicy(QComboBox::NoInsert);
  l->setCompleter(nullptr);
  l->setMaxCount(TFBuscar::kRecordados);
  l->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  l->setMinimumContentsLength(24);
  return l;
}

// The text first in the list, once; the oldest beyond the limit goes.
void AlFrente(QComboBox* l, const QString& texto) {
  if (texto.isEmpty()) return;
  // The field's own text is the list's current line: put back after the
  // list is rearranged.
  const int i = l->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i == 0) return;
  if (i > 0) l->removeItem(i);
  while (l->count() >= TFBuscar::kRecordados) l->removeItem(l->count() - 1);
  l->insertItem(0, texto);
  l->setCurrentIndex(0);
  l->setEditText(texto);
}

}  // namespace

TFBuscar::TFBuscar(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("FBuscar"));
  setModal(false);
  setWindowTitle(QStringLiteral("Buscar"));
  // A tool window of the editor: a title and a close button, nothing to
  // minimise, maximise or resize.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);

  // The Alt+letter keys of the box leave the menu bar's own (A, E, B, V, T,
  // C, Y) to the menus, which open from the box too.
  etiquetaBuscar = new QLabel(QStringLiteral("B&uscar:"), this);
  etiquetaBuscar->setObjectName(QStringLiteral("etiquetaBuscar"));
  listaBuscar = Lista(this, "listaBuscar");
  textoBuscar = listaBuscar->lineEdit();
  textoBuscar->setObjectName(QStringLiteral("textoBuscar"));
  etiquetaBuscar->setBuddy(listaBuscar);
  etiquetaReemplazar = new QLabel(QStringLiteral("Reemplazar &por:"), this);
  etiquetaReemplazar->setObjectName(QStringLiteral("etiquetaReemplazar"));
  listaReemplazar = Lista(this, "listaReemplazar");
  textoReemplazar = listaReemplazar->lineEdit();
  textoReemplazar->setObjectName(QStringLiteral("textoReemplazar"));
  etiquetaReemplazar->setBuddy(listaReemplazar);

  const auto marca = [this](const char* nombre, const QString& texto) {
    auto* m = new QCheckBox(texto, this);
    m->setObjectName(QString::fromLatin1(nombre));
    m->setChecked(false);
    return m;
  };
  // Assembly is mostly written without regard to case.
  distinguirMayusculas = marca("distinguirMayusculas", QStringLiteral("&Distinguir mayúsculas y minúsculas"));
  palabrasCompletas = marca("palabrasCompletas", QStringLiteral("Solo pa&labras completas"));
  expresionRegular = marca("expresionRegular", QStringLiteral("E&xpresión regular"));
  soloSeleccion = marca("soloSeleccion", QStringLiteral("Solo e&n la selección"));
  soloSeleccion->setToolTip(QStringLiteral("\"Reemplazar todo\" solo dentro del texto seleccionado"));
  for (QCheckBox* m : {distinguirMayusculas, palabrasCompletas, expresionRegular})
    connect(m, &QCheckBox::toggled, this, &TFBuscar::LeerCriterio);
  // Where it replaces is no part of what it looks for.
  connect(soloSeleccion, &QCheckBox::toggled, this, &TFBuscar::criterioCambiado);

  aviso = new QLabel(this);
  aviso->setObjectName(QStringLiteral("aviso"));
  // Its place is kept, so the box does not grow when it speaks.
  aviso->setMinimumHeight(aviso->fontMetrics().height());
  aviso->setStyleSheet(QStringLiteral("color: #B00000"));

  const auto boton = [this](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nombre));
    // Enter is "Siguiente" wherever the focus is in the box.
    b->setAutoDefault(false);
    return b;
  };
  botonSiguiente = boton("botonSiguiente", QStringLiteral("&Siguiente"));
  botonSiguiente->setDefault(true);
  botonAnterior = boton("botonAnterior", QStringLiteral("Anter&ior"));
  botonReemplazar = boton("botonReemplazar", QStringLiteral("Reempla&zar"));
  botonReemplazarTodo = boton("botonReemplazarTodo", QStringLiteral("Reemplazar tod&o"));
  botonCerrar = boton("botonCerrar", QStringLiteral("Ce&rrar"));

  auto* rejilla = new QGridLayout(this);
  rejilla->setContentsMargins(10, 10, 10, 10);
  rejilla->setHorizontalSpacing(8);
  rejilla->setVerticalSpacing(6);
  rejilla->addWidget(etiquetaBuscar, 0, 0);
  rejilla->addWidget(listaBuscar, 0, 1);
  rejilla->addWidget(etiquetaReemplazar, 1, 0);
  rejilla->addWidget(listaReemplazar, 1, 1);
  auto* marcas = new QVBoxLayout;
  marcas->setSpacing(4);
  for (QCheckBox* m : {distinguirMayusculas, palabrasCompletas, expresionRegular, soloSeleccion}) marcas->addWidget(m);
  marcas->addWidget(aviso);
  marcas->addStretch(1);
  rejilla->addLayout(marcas, 2, 0, 1, 2);
  auto* botones = new QVBoxLayout;
  botones->setSpacing(4);
  for (QPushButton* b : {botonSiguiente, botonAnterior, botonReemplazar, botonReemplazarTodo, botonCerrar})
    botones->addWidget(b);
  botones->addStretch(1);
  rejilla->addLayout(botones, 0, 2, 3, 1);
  rejilla->setColumnMinimumWidth(1, 220);
  rejilla->setColumnStretch(1, 1);
  // The box fits what it shows: smaller without the replace row.
  rejilla->setSizeConstraint(QLayout::SetFixedSize);

  connect(botonSiguiente, &QPushButton::clicked, this, &TFBuscar::siguientePedido);
  connect(botonAnterior, &QPushButton::clicked, this, &TFBuscar::anteriorPedido);
  connect(botonReemplazar, &QPushButton::clicked, this, &TFBuscar::reemplazarPedido);
  connect(botonReemplazarTodo, &QPushButton::clicked, this, &TFBuscar::reemplazarTodoPedido);
  connect(textoBuscar, &QLineEdit::textChanged, this, &TFBuscar::LeerCriterio);
  criterio_ = Busqueda::Buscador(Patron(), Opciones(), EsExpresion());
  // Closing hides the box: its texts stay for the next time.
  connect(botonCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFBuscar::Mostrar(bool reemplazar, const QString& texto) {
  setWindowTitle(reemplazar ? QStringLiteral("Reemplazar") : QStringLiteral("Buscar"));
  for (QWidget* w : {static_cast<QWidget*>(etiquetaReemplazar), static_cast<QWidget*>(listaReemplazar),
                     static_cast<QWidget*>(soloSeleccion), static_cast<QWidget*>(botonReemplazar),
                     static_cast<QWidget*>(botonReemplazarTodo)})
    w->setVisible(reemplazar);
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

bool TFBuscar::EsExpresion() const { return expresionRegular->isChecked(); }

bool TFBuscar::SoloSeleccion() const { return !soloSeleccion->isHidden() && soloSeleccion->isChecked(); }

void TFBuscar::LeerCriterio() {
  if (recolocando_) return;
  criterio_ = Busqueda::Buscador(Patron(), Opciones(), EsExpresion());
  aviso->setText(criterio_.Error());
  emit criterioCambiado();
}

void TFBuscar::Recordar(bool conReemplazo) {
  // Rearranging a list changes its line: each field's text is read first.
  const QString buscado = Patron();
  const QString puesto = Reemplazo();
  // The field may show another text of its list for a moment, and ends
  // with its own: what the box looks for stays as it was.
  recolocando_ = true;
  AlFrente(listaBuscar, buscado);
  if (conReemplazo) AlFrente(listaReemplazar, puesto);
  recolocando_ = false;
}

QStringList TFBuscar::Recordados(bool reemplazo) const {
  const QComboBox* l = reemplazo ? listaReemplazar : listaBuscar;
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->itemText(i);
  return r;
}
