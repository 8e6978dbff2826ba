#pragma once
// The document's text as one string for searching, its offsets equal to the
// document's positions; line breaks are U+2029 or '\n' (neither can be in a
// pattern). A change of the document only marks the stretch that differs;
// the first search after it reads that stretch again, or the whole text when
// most of it changed.

#include <QString>

class QTextDocument;

class CopiaBusqueda {
 public:
  explicit CopiaBusqueda(const QTextDocument& documento) : documento_(documento) {}

  // The document changed (its contentsChange signal).
  void Anotar(int posicion, int quitados, int puestos);
  // The whole text was just set to `texto`: it becomes the copy, shared and
  // not copied, when its offsets are the document's (one character a break).
  void Tomar(const QString& texto);
  // The text as the document holds it now.
  const QString& Texto();
  // How many times Texto() read the whole document: what typing between
  // two searches should not cost.
  int LecturasEnteras() const { return lecturas_; }

 private:
  const QTextDocument& documento_;
  QString texto_;
  // What differs between texto_ and the document since it was last brought
  // up to date: the document's [sucioDesde_, sucioHasta_) stands where the
  // string holds [sucioDesde_, sucioHasta_ - crecimiento_). sucioDesde_ < 0:
  // nothing differs; valido_ false: the string must be read whole.
  bool valido_ = false;
  int sucioDesde_ = -1;
  int sucioHasta_ = -1;
  int crecimiento_ = 0;
  int lecturas_ = 0;
};
