/*
 * Lists a document's labels and macros and lets the user narrow them by typing and pick one.
 * EtiquetasYMacros turns the scanned symbols into entries, which ModeloEtiquetas keeps whole while
 * a separate list of indices says which are visible. Each change of the filter text goes through
 * TFIrAEtiqueta::Filtrar to the model, then the notice and the current row are brought up to date.
 * Accepting maps the current row back to its entry and passes that entry's line to Aceptar.
 */
#include "TFIrAEtiqueta.h"

#include <Busqueda.h>
#include <Lector68k.h>
#include <Texto.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Folds one UTF-16 unit at a time. Names and filter text both go through here, so a plain find
// between the results ignores case.
std::u16string Plegado(QStringView s) {
  std::u16string r(static_cast<size_t>(s.size()), u'\0');
  for (qsizetype i = 0; i < s.size(); ++i) r[static_cast<size_t>(i)] = Busqueda::Plegar(s[i].unicode());
  return r;
}

}  // namespace

std::vector<EntradaEtiqueta> EtiquetasYMacros(const std::vector<Lector68k::Simbolo>& simbolos) {
  std::vector<EntradaEtiqueta> r;
  for (const Lector68k::Simbolo& s : simbolos) {
    if (s.clase != Lector68k::ClaseSimbolo::Etiqueta && s.clase != Lector68k::ClaseSimbolo::Macro) continue;
    r.push_back(
        {QString::fromStdU16String(Texto::AWide(s.nombre)), s.linea, s.clase == Lector68k::ClaseSimbolo::Macro});
  }
  return r;
}

ModeloEtiquetas::ModeloEtiquetas(std::vector<EntradaEtiqueta> entradas, QObject* padre)
    : QAbstractTableModel(padre), entradas_(std::move(entradas)) {
  // plegados_ runs parallel to entradas_, index for index, and is filled once so that a keystroke
  // folds only the filter text. visibles_ starts with every index, which shows the whole list.
  plegados_.reserve(entradas_.size());
  visibles_.reserve(entradas_.size());
  for (size_t i = 0; i < entradas_.size(); ++i) {
    plegados_.push_back(Plegado(entradas_[i].nombre));
    visibles_.push_back(static_cast<int>(i));
  }
}

void ModeloEtiquetas::Filtrar(const QString& texto) {
  const std::u16string buscado = Plegado(texto);
  // The rows change wholesale, so the change must stay between the begin and end calls for the
  // view to drop its old indexes. The reset also clears the view's current row, which the dialog
  // has to set again.
  beginResetModel();
  visibles_.clear();
  // Indices are added in ascending order, so the file order survives. With INICIO, BUCLE and FIN,
  // the filter "in" leaves visibles_ as {0, 2}, and row 1 is then entry 2, FIN.
  for (size_t i = 0; i < entradas_.size(); ++i)
    if (buscado.empty() || plegados_[i].find(buscado) != std::u16string::npos) visibles_.push_back(static_cast<int>(i));
  endResetModel();
}

int ModeloEtiquetas::rowCount(const QModelIndex& padre) const {
  // Only the invisible root has rows. A tree view also asks about each row's children, and must be
  // told there are none.
  return padre.isValid() ? 0 : static_cast<int>(visibles_.size());
}

int ModeloEtiquetas::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 3; }

QVariant ModeloEtiquetas::data(const QModelIndex& i, int rol) const {
  // Entrada does no range check of its own, so the row is tested before it is used.
  if (!i.isValid() || i.row() >= rowCount()) return {};
  const EntradaEtiqueta& e = Entrada(i.row());
  if (rol == Qt::DisplayRole) {
    switch (i.column()) {
      case 0:
        return e.nombre;
      case 1:
        // Lines are stored from zero and shown from one: linea 0 reads as 1.
        return e.linea + 1;
      default:
        return e.macro ? QStringLiteral("macro") : QStringLiteral("etiqueta");
    }
  }
  if (rol == Qt::TextAlignmentRole && i.column() == 1) return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant ModeloEtiquetas::headerData(int seccion, Qt::Orientation o, int rol) const {
  if (o != Qt::Horizontal || rol != Qt::DisplayRole) return {};
  switch (seccion) {
    case 0:
      return QStringLiteral("Nombre");
    case 1:
      return QStringLiteral("Línea");
    default:
      return QStringLiteral("Clase");
  }
}

TFIrAEtiqueta::TFIrAEtiqueta(std::vector<EntradaEtiqueta> entradas, QWidget* padre)
    : PreguntaIr("FIrAEtiqueta", QStringLiteral("Ir a la etiqueta"), padre) {
  textoFiltro = Campo(etiquetaFiltro, "etiquetaFiltro", QStringLiteral("&Filtro:"), "textoFiltro");
  modelo_ = new ModeloEtiquetas(std::move(entradas), this);
  lista = new QTreeView(this);
  lista->setObjectName(QStringLiteral("lista"));
  lista->setRootIsDecorated(false);
  lista->setItemsExpandable(false);
  // Every row is as high as the first: a list of 50,000 names lays out at once.
  lista->setUniformRowHeights(true);
  lista->setAllColumnsShowFocus(true);
  lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lista->setSelectionMode(QAbstractItemView::SingleSelection);
  lista->setModel(modelo_);
  lista->header()->setStretchLastSection(false);
  // The name takes the width that is left; the other two columns keep the width of a sample text
  // measured in the dialog's font.
  lista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lista->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  lista->header()->setSectionResizeMode(2, QHeaderView::Fixed);
  lista->header()->resizeSection(1, fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
  lista->header()->resizeSection(2, fontMetrics().horizontalAdvance(QStringLiteral("etiqueta__")));
  lista->setMinimumSize(360, 260);
  aviso = Aviso();
  QPushButton* botonIr = Boton("botonIr", QStringLiteral("&Ir"), true);
  QPushButton* botonCerrar = Boton("botonCerrar", QStringLiteral("&Cerrar"), false);

  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(10, 10, 10, 10);
  columna->setSpacing(6);
  auto* arriba = new QHBoxLayout;
  arriba->addWidget(etiquetaFiltro);
  arriba->addWidget(textoFiltro, 1);
  columna->addLayout(arriba);
  columna->addWidget(lista, 1);
  columna->addWidget(aviso);
  columna->addLayout(FilaDeBotones(botonIr, botonCerrar));

  // The arrows and page keys typed into the filter move in the list.
  textoFiltro->installEventFilter(this);
  connect(textoFiltro, &QLineEdit::textChanged, this, &TFIrAEtiqueta::Filtrar);
  // Goes through the same accept() as Enter, since the first click of the pair has already made
  // the row current.
  connect(lista, &QTreeView::doubleClicked, this, &TFIrAEtiqueta::accept);
  // Run once by hand, after the model, list and notice exist: it selects the first row and reports
  // an empty document before anything is typed.
  Filtrar(QString());
  textoFiltro->setFocus();
}

void TFIrAEtiqueta::Filtrar(const QString& texto) {
  modelo_->Filtrar(texto);
  // The total is tested first, to tell a document without labels from a filter that matches none.
  if (modelo_->Total() == 0)
    aviso->setText(QStringLiteral("No hay etiquetas."));
  else if (modelo_->rowCount() == 0)
    aviso->setText(QStringLiteral("Ninguna etiqueta contiene \"%1\".").arg(texto));
  else
    aviso->clear();
  // The first one left is the one Enter goes to.
  if (modelo_->rowCount() > 0) lista->setCurrentIndex(modelo_->index(0, 0));
}

void TFIrAEtiqueta::accept() {
  const QModelIndex i = lista->currentIndex();
  // With no row left there is no current index, so Enter does nothing and the box stays open with
  // its notice.
  if (!i.isValid() || i.row() >= modelo_->rowCount()) return;
  Aceptar(modelo_->Entrada(i.row()).linea);
}

bool TFIrAEtiqueta::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == textoFiltro && e->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // The list handles the key while the focus stays in the filter, so typing can go on.
        // Returning true keeps the field from acting on the same key.
        QApplication::sendEvent(lista, e);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(objeto, e);
}
