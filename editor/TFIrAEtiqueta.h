#pragma once
// "Ir a la etiqueta...": a small modal box with a filter field over the list
// of the document's labels and macros, in file order, each with its line.
// Typing filters the list (without regard to case, anywhere in the name);
// Enter or a double click goes to the definition, Esc closes. The window's
// commands given to it work from it too (it closes first).

#include "PreguntaIr.h"

#include <QAbstractTableModel>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeView;

namespace Lector68k {
struct Simbolo;
}

// A label or a macro of the document: its name as written and its line
// (zero-based).
struct EntradaEtiqueta {
  QString nombre;
  int linea = 0;
  bool macro = false;
};

// The labels and macros among the names a document defines, in file order.
std::vector<EntradaEtiqueta> EtiquetasYMacros(const std::vector<Lector68k::Simbolo>& simbolos);

// The list as the box shows it: the entries whose name holds the filter.
class ModeloEtiquetas : public QAbstractTableModel {
 public:
  explicit ModeloEtiquetas(std::vector<EntradaEtiqueta> entradas, QObject* padre = nullptr);

  // Keeps the entries whose name holds `texto`, in any case; an empty text
  // keeps them all.
  void Filtrar(const QString& texto);
  const EntradaEtiqueta& Entrada(int fila) const { return entradas_[visibles_[static_cast<size_t>(fila)]]; }
  int Total() const { return static_cast<int>(entradas_.size()); }

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& i, int rol) const override;
  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

 private:
  std::vector<EntradaEtiqueta> entradas_;
  // Each name as the case-blind comparison sees it.
  std::vector<std::u16string> plegados_;
  std::vector<int> visibles_;
};

class TFIrAEtiqueta : public PreguntaIr {
  Q_OBJECT

 public:
  TFIrAEtiqueta(std::vector<EntradaEtiqueta> entradas, QWidget* padre);

  ModeloEtiquetas* Modelo() const { return modelo_; }

  QLabel* etiquetaFiltro = nullptr;
  QLineEdit* textoFiltro = nullptr;
  QTreeView* lista = nullptr;
  // "No hay etiquetas.", or that none holds the filter.
  QLabel* aviso = nullptr;

 public slots:
  void accept() override;

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void Filtrar(const QString& texto);

  ModeloEtiquetas* modelo_ = nullptr;
};
