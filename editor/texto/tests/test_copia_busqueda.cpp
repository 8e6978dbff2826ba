// The search copy of a document kept up to date through the document's own
// change signal, against the document's text after every kind of edit.

#include "CopiaBusqueda.h"

#include <QObject>
#include <QPlainTextDocumentLayout>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

class PruebaCopiaBusqueda : public QObject {
  Q_OBJECT

 private slots:
  void siempreComoElDocumento();
  void cambiosPequennosLeenSoloLoSuyo();
  void elTextoPuestoSeComparte();
  void unTextoConOtrosSaltosNoSeToma();
  void unCambioGrandeLeeTodoOtraVez();
};

namespace {

// A document whose changes reach the copy, as the text control wires it
// (a document reports its changes once it has a layout).
struct Banco {
  QTextDocument documento;
  CopiaBusqueda copia{documento};
  Banco() {
    documento.setDocumentLayout(new QPlainTextDocumentLayout(&documento));
    QObject::connect(&documento, &QTextDocument::contentsChange,
                     [this](int p, int q, int a) { copia.Anotar(p, q, a); });
  }
  void Poner(const QString& texto) {
    documento.setPlainText(texto);
    copia.Tomar(texto);
  }
  // The copy's text with every break as the document writes it.
  QString Leido() {
    QString r = copia.Texto();
    r.replace(u'\n', QChar::ParagraphSeparator);
    return r;
  }
};

}  // namespace

// Edits of every size anywhere, several between two searches or one: the
// copy reads what the document holds each time.
void PruebaCopiaBusqueda::siempreComoElDocumento() {
  QRandomGenerator azar(21);
  const QStringList trozos = {QStringLiteral("x"), QStringLiteral("MOVE D0,D1"), QStringLiteral("\n"),
                              QStringLiteral("a\nb\nc"), QString()};
  for (int ronda = 0; ronda < 20; ++ronda) {
    Banco b;
    QString inicial;
    for (int i = 0; i < 40; ++i) inicial += QStringLiteral("L%1\tNOP ; linea\n").arg(i);
    b.Poner(inicial);
    for (int paso = 0; paso < 200; ++paso) {
      const int largo = b.documento.characterCount() - 1;
      QTextCursor c(&b.documento);
      const int desde = static_cast<int>(azar.bounded(largo + 1));
      // Mostly small edits, now and then one over a large stretch.
      const int maximo = azar.bounded(10) == 0 ? largo - desde : std::min(12, largo - desde);
      const int hasta = desde + static_cast<int>(azar.bounded(maximo + 1));
      c.setPosition(desde);
      c.setPosition(hasta, QTextCursor::KeepAnchor);
      c.insertText(trozos[static_cast<qsizetype>(azar.bounded(static_cast<int>(trozos.size())))]);
      if (azar.bounded(3) == 0) QCOMPARE(b.Leido(), b.documento.toRawText());
    }
    QCOMPARE(b.Leido(), b.documento.toRawText());
  }
}

// A few edits of a few characters between two searches: only their stretch
// is read again, never the whole text.
void PruebaCopiaBusqueda::cambiosPequennosLeenSoloLoSuyo() {
  QRandomGenerator azar(68000);
  const QStringList trozos = {QStringLiteral("x"), QStringLiteral("\n"), QStringLiteral("AB\nC"), QString()};
  Banco b;
  QString inicial;
  for (int i = 0; i < 100; ++i) inicial += QStringLiteral("L%1\tNOP ; linea\n").arg(i);
  b.Poner(inicial);
  for (int paso = 0; paso < 300; ++paso) {
    // Up to three edits close together (before, inside or after each
    // other) before the next search.
    const int zona = static_cast<int>(azar.bounded(b.documento.characterCount()));
    for (int n = 1 + static_cast<int>(azar.bounded(3)); n > 0; --n) {
      QTextCursor c(&b.documento);
      const int largo = b.documento.characterCount() - 1;
      const int desde = std::min(largo, zona + static_cast<int>(azar.bounded(30)));
      c.setPosition(desde);
      c.setPosition(std::min(largo, desde + static_cast<int>(azar.bounded(6))), QTextCursor::KeepAnchor);
      c.insertText(trozos[static_cast<qsizetype>(azar.bounded(static_cast<int>(trozos.size())))]);
    }
    QCOMPARE(b.Leido(), b.documento.toRawText());
  }
  QCOMPARE(b.copia.LecturasEnteras(), 0);
}

void PruebaCopiaBusqueda::elTextoPuestoSeComparte() {
  Banco b;
  const QString texto = QStringLiteral("uno\ndos\ntres");
  b.Poner(texto);
  QCOMPARE(b.copia.Texto(), texto);
  // Not a copy: loading a large file costs no second string.
  QCOMPARE(b.copia.Texto().constData(), texto.constData());
}

void PruebaCopiaBusqueda::unTextoConOtrosSaltosNoSeToma() {
  Banco b;
  // CR LF is one break in the document and two characters in the string:
  // its offsets are not the document's.
  const QString texto = QStringLiteral("uno\r\ndos");
  b.Poner(texto);
  QCOMPARE(b.copia.Texto(), b.documento.toRawText());
  QCOMPARE(b.copia.Texto().size(), b.documento.characterCount() - 1);
}

void PruebaCopiaBusqueda::unCambioGrandeLeeTodoOtraVez() {
  Banco b;
  b.Poner(QStringLiteral("abcdefghij\nklmnopqrst"));
  QTextCursor c(&b.documento);
  c.setPosition(2);
  c.setPosition(18, QTextCursor::KeepAnchor);
  c.insertText(QStringLiteral("Z"));
  c.setPosition(1);
  c.insertText(QStringLiteral("Y"));
  QCOMPARE(b.Leido(), QStringLiteral("aYbZrst"));
}

QTEST_MAIN(PruebaCopiaBusqueda)
#include "test_copia_busqueda.moc"
