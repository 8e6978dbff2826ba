// Figures for finding, replacing and going to a line in a large document,
// each beside a bare Qt reference measured in the same run: QTextDocument's
// own find, a replace-all built on it, and a QPlainTextEdit moved to a line.
// The controls are shown (offscreen unless a platform is given) and every
// step includes the repaint. Prints min and median of the runs.
//
//   bench_busqueda [-platform offscreen] [--lineas N] [--veces K]

#include "EditorTexto.h"

#include <CorpusAsm.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

double Medir(const std::function<void()>& f) {
  const auto t0 = Reloj::now();
  f();
  return std::chrono::duration<double, std::milli>(Reloj::now() - t0).count();
}

void Pintar() { QCoreApplication::processEvents(); }

void Imprimir(const char* que, size_t lineas, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-44s %8zu lineas  min %9.2f ms  mediana %9.2f ms  (%zu veces)\n", que, lineas, v.front(),
              v[v.size() / 2], v.size());
  std::fflush(stdout);
}

void AlPrincipio(QPlainTextEdit& e) {
  QTextCursor c(e.document());
  e.setTextCursor(c);
  Pintar();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  size_t lineas = 1000000;
  int veces = 5;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--lineas") == 0) lineas = std::strtoul(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--veces") == 0) veces = std::max(1, std::atoi(argv[i + 1]));
  }
  QApplication app(argc, argv);
  std::printf("plataforma: %s\n", qPrintable(QGuiApplication::platformName()));

  // The only "XYZZY" of the document is on its last line.
  const std::string corpus = CorpusAsm::Generar(lineas - 1) + "\r\nXYZZY\tRTS\t\t; fin";
  const QString marca = QStringLiteral("xyzzy");

  EditorTexto zorven;
  zorven.resize(800, 600);
  zorven.show();
  zorven.PonerTexto(corpus);
  Pintar();

  QPlainTextEdit qt;
  qt.setLineWrapMode(QPlainTextEdit::NoWrap);
  qt.setFont(zorven.font());
  qt.resize(800, 600);
  qt.show();
  qt.setPlainText(QString::fromLatin1(corpus.data(), static_cast<qsizetype>(corpus.size())).replace(
      QStringLiteral("\r\n"), QStringLiteral("\n")));
  Pintar();

  // Find next, from the top to the last line.
  {
    std::vector<double> nuestro, referencia, distinguiendo, trasTecla;
    bool bien = true;
    for (int k = 0; k < veces; ++k) {
      // Right after a change the search reads the document's text afresh.
      AlPrincipio(zorven);
      zorven.textCursor().insertText(QStringLiteral(" "));
      AlPrincipio(zorven);
      trasTecla.push_back(Medir([&] {
        bien = zorven.Buscar(marca, {}, true) == EditorTexto::Hallazgo::Encontrado && bien;
        Pintar();
      }));
      AlPrincipio(zorven);
      nuestro.push_back(Medir([&] {
        bien = zorven.Buscar(marca, {}, true) == EditorTexto::Hallazgo::Encontrado && bien;
        Pintar();
      }));
      AlPrincipio(zorven);
      distinguiendo.push_back(Medir([&] {
        bien = zorven.Buscar(QStringLiteral("XYZZY"), {true, false}, true) == EditorTexto::Hallazgo::Encontrado &&
               bien;
        Pintar();
      }));
      AlPrincipio(qt);
      referencia.push_back(Medir([&] {
        bien = qt.find(marca) && bien;
        Pintar();
      }));
    }
    bien = bien && zorven.LineaActual() == static_cast<int>(lineas) - 1 &&
           qt.textCursor().blockNumber() == static_cast<int>(lineas) - 1;
    Imprimir("buscar siguiente hasta la ultima linea", lineas, nuestro);
    Imprimir("  distinguiendo mayusculas", lineas, distinguiendo);
    Imprimir("  la primera tras un cambio del texto", lineas, trasTecla);
    Imprimir("  referencia QPlainTextEdit::find", lineas, referencia);
    if (!bien) std::printf("  ERROR: alguna busqueda no llego a la ultima linea\n");
  }

  // A regular expression, found by "Buscar siguiente" from the top on the
  // last line, beside the same text searched as typed and beside QTextDocument's own
  // search for the same expression.
  {
    std::vector<double> expresion, texto, referencia;
    bool bien = true;
    const Busqueda::Buscador re(QStringLiteral("XYZ+Y\\s+RTS"), {}, true);
    const Busqueda::Buscador literal(marca, {}, false);
    const QRegularExpression reQt(QStringLiteral("XYZ+Y\\s+RTS"), QRegularExpression::CaseInsensitiveOption);
    for (int k = 0; k < veces; ++k) {
      AlPrincipio(zorven);
      expresion.push_back(Medir([&] {
        bien = zorven.Buscar(re, true) == EditorTexto::Hallazgo::Encontrado && bien;
        Pintar();
      }));
      bien = bien && zorven.LineaActual() == static_cast<int>(lineas) - 1;
      AlPrincipio(zorven);
      texto.push_back(Medir([&] {
        bien = zorven.Buscar(literal, true) == EditorTexto::Hallazgo::Encontrado && bien;
        Pintar();
      }));
      AlPrincipio(qt);
      referencia.push_back(Medir([&] {
        bien = qt.find(reQt) && bien;
        Pintar();
      }));
    }
    Imprimir("buscar siguiente, expresion regular", lineas, expresion);
    Imprimir("  el mismo Buscar con texto tal cual", lineas, texto);
    Imprimir("  referencia QPlainTextEdit::find(QRegularExpression)", lineas, referencia);
    if (!bien) std::printf("  ERROR: alguna busqueda no llego a la ultima linea\n");
  }

  // Counting the matches after a search, as the status bar does (stopping
  // past 10,000).
  {
    std::vector<double> texto, expresion;
    int n1 = 0, n2 = 0;
    const Busqueda::Buscador literal(QStringLiteral("D0"), {true, true}, false);
    const Busqueda::Buscador re(QStringLiteral("\\bD[0-7]\\b"), {true, false}, true);
    for (int k = 0; k < veces; ++k) {
      texto.push_back(Medir([&] { n1 = zorven.ContarCoincidencias(literal, 10001); }));
      expresion.push_back(Medir([&] { n2 = zorven.ContarCoincidencias(re, 10001); }));
    }
    std::printf("cuenta: %d, %d\n", n1, n2);
    Imprimir("contar coincidencias (texto, hasta 10.001)", lineas, texto);
    Imprimir("contar coincidencias (expresion, hasta 10.001)", lineas, expresion);
  }

  // Find previous, from the end to the first line.
  {
    std::vector<double> nuestro, referencia;
    for (int k = 0; k < veces; ++k) {
      QTextCursor c(zorven.document());
      c.movePosition(QTextCursor::End);
      zorven.setTextCursor(c);
      Pintar();
      nuestro.push_back(Medir([&] {
        zorven.Buscar(QStringLiteral("ZZZNO"), {}, false);  // no such text: the whole document, both ways
        Pintar();
      }));
      QTextCursor d(qt.document());
      d.movePosition(QTextCursor::End);
      qt.setTextCursor(d);
      Pintar();
      referencia.push_back(Medir([&] {
        qt.find(QStringLiteral("ZZZNO"), QTextDocument::FindBackward);
        Pintar();
      }));
    }
    Imprimir("buscar anterior sin hallazgo (todo, dos veces)", lineas, nuestro);
    Imprimir("  referencia QPlainTextEdit::find atras (una)", lineas, referencia);
  }

  // Go to line 999,999 (the line before the last), from the top.
  {
    std::vector<double> nuestro, referencia;
    const int destino = static_cast<int>(lineas) - 2;
    for (int k = 0; k < veces; ++k) {
      AlPrincipio(zorven);
      nuestro.push_back(Medir([&] {
        zorven.IrALinea(destino);
        Pintar();
      }));
      AlPrincipio(qt);
      referencia.push_back(Medir([&] {
        qt.setTextCursor(QTextCursor(qt.document()->findBlockByNumber(destino)));
        Pintar();
      }));
    }
    if (zorven.LineaActual() != destino) std::printf("  ERROR: no se llego a la linea\n");
    Imprimir("ir a la linea (penultima)", lineas, nuestro);
    Imprimir("  referencia QPlainTextEdit::setTextCursor", lineas, referencia);
  }

  // Replace every D0 (a whole word) by D7, then undo it in one step.
  {
    std::vector<double> nuestro, deshacer, referencia;
    int cuantos = 0;
    bool unPaso = true;
    for (int k = 0; k < veces; ++k) {
      zorven.PonerTexto(corpus);
      QTextCursor c(zorven.document()->findBlockByNumber(static_cast<int>(lineas / 2)));
      zorven.setTextCursor(c);
      Pintar();
      nuestro.push_back(Medir([&] {
        cuantos = zorven.ReemplazarTodo(QStringLiteral("D0"), QStringLiteral("D7"), {true, true});
        Pintar();
      }));
      deshacer.push_back(Medir([&] {
        zorven.Deshacer();
        Pintar();
      }));
      unPaso = unPaso && !zorven.document()->isUndoAvailable() && zorven.TextoAnsi() == corpus;

      // The reference: QTextDocument::find and insertText, in one edit block.
      AlPrincipio(qt);
      referencia.push_back(Medir([&] {
        QTextDocument* doc = qt.document();
        QTextCursor editar(doc);
        editar.beginEditBlock();
        QTextCursor hallado(doc);
        const auto banderas = QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords;
        while (!(hallado = doc->find(QStringLiteral("D0"), hallado, banderas)).isNull())
          hallado.insertText(QStringLiteral("D7"));
        editar.endEditBlock();
        Pintar();
      }));
      qt.undo();
      Pintar();
    }
    std::printf("reemplazos: %d\n", cuantos);
    Imprimir("reemplazar todo D0 por D7", lineas, nuestro);
    Imprimir("  deshacerlo", lineas, deshacer);
    Imprimir("  referencia QTextDocument::find + insertText", lineas, referencia);
    if (!unPaso) std::printf("  ERROR: deshacer no devolvio el texto en un paso\n");
  }
  return 0;
}
