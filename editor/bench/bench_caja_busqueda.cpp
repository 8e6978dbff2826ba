// The search box and the label box on a large document, through the window's
// own commands, each beside a reference measured in the same run:
//   - a keystroke (typed and painted) with the search box open and showing
//     every match on screen, beside the same keystroke with the box closed;
//   - "Buscar siguiente" with a regular expression from the top to the last
//     line (the first search of a text also counts its matches), beside the
//     same text searched as typed;
//   - a key typed in the box's field (the matches on screen shown again),
//     and "Buscar siguiente" to a match a few lines on, each with an
//     expression beside the same with text as typed: what reading the
//     criterion costs on every key and every F3;
//   - opening "Ir a la etiqueta..." (reading the labels, building and
//     painting the list), beside opening "Ir a la línea...", and one key of
//     its filter, beside a bare QListWidget filled with the same names.
// Prints min and median of the runs.
//
//   bench_caja_busqueda [-platform offscreen] [--lineas N] [--veces K]

#include "DialogosMudos.h"
#include "TFBuscar.h"
#include "TFIrAEtiqueta.h"
#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>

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

double Ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Imprimir(const char* que, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-52s min %9.3f ms  mediana %9.3f ms  (%zu veces)\n", que, v.front(), v[v.size() / 2], v.size());
  std::fflush(stdout);
}

// A student's program, a label every 20 lines; the only XYZZY on the last.
std::string Fuente(long lineas) {
  std::string s;
  s.reserve(static_cast<size_t>(lineas) * 24);
  char linea[64];
  for (long i = 0; i + 1 < lineas; ++i) {
    int n = 0;
    switch (i % 20) {
      case 0:
        n = std::snprintf(linea, sizeof linea, "ETQ%ld\tMOVE.L\tD0,D1", i / 20);
        break;
      case 7:
        n = std::snprintf(linea, sizeof linea, "* comentario %ld", i);
        break;
      default:
        n = std::snprintf(linea, sizeof linea, "\tADD.W\t#%ld,D%ld\t; paso", i % 97, i % 8);
        break;
    }
    s.append(linea, static_cast<size_t>(n));
    s += "\r\n";
  }
  s += "XYZZY\tRTS\t\t; fin";
  return s;
}

void Pintar() { QCoreApplication::processEvents(); }

void Tecla(QWidget* w, int tecla, const QString& texto) {
  QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
  QApplication::sendEvent(w, &pulsada);
  QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
  QApplication::sendEvent(w, &soltada);
}

// Runs `mientras` inside the next modal box's own loop, once it is shown.
// Looked for at every turn of the loop (the tests' helper waits 10 ms between
// looks), so the time to open a box is not rounded up to a timer's step.
void DentroDelModal(const std::function<void(QWidget*)>& mientras) {
  auto* reloj = new QTimer;
  reloj->setInterval(0);
  QObject::connect(reloj, &QTimer::timeout, [reloj, mientras] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    reloj->stop();
    reloj->deleteLater();
    mientras(modal);
  });
  reloj->start();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  long lineas = 1000000;
  int veces = 5;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--lineas") == 0) lineas = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--veces") == 0) veces = std::max(1, std::atoi(argv[i + 1]));
  }
  QApplication app(argc, argv);
  std::printf("bench_caja_busqueda (plataforma %s, %ld lineas)\n", qPrintable(QGuiApplication::platformName()),
              lineas);
  DialogosMudos dialogos;
  TFrmZORVEN ventana(dialogos);
  ventana.resize(900, 700);
  ventana.show();
  ventana.editor->PonerTexto(Fuente(lineas));
  Pintar();
  EditorTexto* e = ventana.editor;

  // Keystrokes in the middle of the document, box closed and open (with
  // "d1" matching on most lines on screen).
  {
    std::vector<double> cerrada, abierta;
    const auto ronda = [&](std::vector<double>& v) {
      QTextCursor c(e->document()->findBlockByNumber(static_cast<int>(lineas / 2)));
      c.movePosition(QTextCursor::EndOfBlock);
      e->setTextCursor(c);
      e->setFocus();
      Pintar();
      constexpr int kTeclas = 40;
      const auto t = Reloj::now();
      for (int k = 0; k < kTeclas; ++k) {
        Tecla(e, Qt::Key_X, QStringLiteral("x"));
        e->viewport()->repaint();
        Tecla(e, Qt::Key_Backspace, QString());
        e->viewport()->repaint();
      }
      v.push_back(Ms(Reloj::now() - t) / (2 * kTeclas));
    };
    for (int k = 0; k < veces; ++k) {
      ronda(cerrada);
      ventana.BuscarTexto1->trigger();
      ventana.FBuscar->textoBuscar->setText(QStringLiteral("d1"));
      Pintar();
      if (!e->Resaltando()) std::printf("  ERROR: la caja no muestra las coincidencias\n");
      ronda(abierta);
      ventana.FBuscar->close();
      Pintar();
    }
    Imprimir("una tecla (escrita y pintada), caja cerrada", cerrada);
    Imprimir("una tecla con la caja abierta y las coincidencias", abierta);
  }

  // "Buscar siguiente" from the top to the last line: an expression, then
  // plain text; the first time with each text includes its count.
  {
    std::vector<double> expresion, primera, texto;
    bool bien = true;
    ventana.BuscarTexto1->trigger();
    TFBuscar& caja = *ventana.FBuscar;
    caja.close();
    const auto desdeArriba = [&] {
      e->setTextCursor(QTextCursor(e->document()));
      Pintar();
    };
    for (int k = 0; k < veces; ++k) {
      caja.expresionRegular->setChecked(true);
      caja.textoBuscar->setText(QStringLiteral("XYZ+Y\\s+RTS"));
      // Another text each round, so the count is not the one kept.
      caja.palabrasCompletas->setChecked(k % 2 == 1);
      desdeArriba();
      auto t = Reloj::now();
      ventana.Buscarsiguiente1->trigger();
      Pintar();
      primera.push_back(Ms(Reloj::now() - t));
      bien = bien && e->LineaActual() == lineas - 1;
      desdeArriba();
      t = Reloj::now();
      ventana.Buscarsiguiente1->trigger();
      Pintar();
      expresion.push_back(Ms(Reloj::now() - t));
      bien = bien && e->LineaActual() == lineas - 1;
      caja.expresionRegular->setChecked(false);
      caja.textoBuscar->setText(QStringLiteral("xyzzy"));
      ventana.Buscarsiguiente1->trigger();
      desdeArriba();
      t = Reloj::now();
      ventana.Buscarsiguiente1->trigger();
      Pintar();
      texto.push_back(Ms(Reloj::now() - t));
      bien = bien && e->LineaActual() == lineas - 1;
    }
    Imprimir("buscar siguiente, expresion, 1.a vez (con la cuenta)", primera);
    Imprimir("buscar siguiente, expresion, otra vez", expresion);
    Imprimir("  el mismo con texto tal cual", texto);
    if (!bien) std::printf("  ERROR: alguna busqueda no llego a la ultima linea\n");
  }

  // A key in the box's field and F3 to a near match, in the middle of the
  // document, with an expression and with text as typed.
  {
    std::vector<double> teclaExpresion, teclaTexto, cercaExpresion, cercaTexto;
    ventana.BuscarTexto1->trigger();
    TFBuscar& caja = *ventana.FBuscar;
    caja.palabrasCompletas->setChecked(false);
    const auto enMedio = [&] {
      e->setTextCursor(QTextCursor(e->document()->findBlockByNumber(static_cast<int>(lineas / 2))));
      e->centerCursor();
    };
    const auto teclas = [&](bool esExpresion, const QString& base, std::vector<double>& v) {
      caja.expresionRegular->setChecked(esExpresion);
      caja.textoBuscar->setText(base);
      caja.textoBuscar->end(false);
      enMedio();
      Pintar();
      constexpr int kTeclas = 40;
      const auto t = Reloj::now();
      for (int k = 0; k < kTeclas; ++k) {
        Tecla(caja.textoBuscar, Qt::Key_1, QStringLiteral("1"));
        e->viewport()->repaint();
        Tecla(caja.textoBuscar, Qt::Key_Backspace, QString());
        e->viewport()->repaint();
      }
      v.push_back(Ms(Reloj::now() - t) / (2 * kTeclas));
    };
    // A label line every 20: each F3 goes at most 20 lines on.
    const auto cerca = [&](bool esExpresion, const QString& patron, std::vector<double>& v) {
      caja.expresionRegular->setChecked(esExpresion);
      caja.textoBuscar->setText(patron);
      enMedio();
      ventana.Buscarsiguiente1->trigger();  // counts the matches once
      Pintar();
      constexpr int kVeces = 40;
      const auto t = Reloj::now();
      for (int k = 0; k < kVeces; ++k) {
        ventana.Buscarsiguiente1->trigger();
        Pintar();
      }
      v.push_back(Ms(Reloj::now() - t) / kVeces);
    };
    for (int k = 0; k < veces; ++k) {
      teclas(true, QStringLiteral("D[0-7],D"), teclaExpresion);
      teclas(false, QStringLiteral("D0,D"), teclaTexto);
      cerca(true, QStringLiteral("MOVE\\.L\\s+D0"), cercaExpresion);
      cerca(false, QStringLiteral("MOVE.L\tD0"), cercaTexto);
    }
    caja.close();
    Pintar();
    Imprimir("una tecla en el campo, expresion", teclaExpresion);
    Imprimir("  la misma con texto tal cual", teclaTexto);
    Imprimir("buscar siguiente cercano, expresion", cercaExpresion);
    Imprimir("  el mismo cercano con texto tal cual", cercaTexto);
  }

  // The label box: opened, then one key of its filter.
  {
    std::vector<double> abrir, linea, filtrar, referenciaFiltro;
    int etiquetas = 0;
    for (int k = 0; k < veces; ++k) {
      Reloj::time_point t0 = Reloj::now();
      DentroDelModal([&](QWidget* modal) {
        auto* caja = qobject_cast<TFIrAEtiqueta*>(modal);
        caja->repaint();
        abrir.push_back(Ms(Reloj::now() - t0));
        etiquetas = caja->Modelo()->Total();
        // "ETQ1" then "ETQ12": the second key of a name.
        caja->textoFiltro->setText(QStringLiteral("ETQ1"));
        Pintar();
        const auto t = Reloj::now();
        Tecla(caja->textoFiltro, Qt::Key_2, QStringLiteral("2"));
        caja->repaint();
        filtrar.push_back(Ms(Reloj::now() - t));
        caja->reject();
      });
      ventana.Iraetiqueta1->trigger();
      Pintar();
      t0 = Reloj::now();
      DentroDelModal([&](QWidget* modal) {
        modal->repaint();
        linea.push_back(Ms(Reloj::now() - t0));
        static_cast<QDialog*>(modal)->reject();
      });
      ventana.Iralalinea1->trigger();
      Pintar();

      // A bare list of the same names, filtered by hiding rows.
      QListWidget lista;
      lista.setUniformItemSizes(true);
      for (int i = 0; i < etiquetas; ++i) lista.addItem(QStringLiteral("ETQ%1").arg(i));
      lista.show();
      Pintar();
      const auto t = Reloj::now();
      for (int i = 0; i < lista.count(); ++i)
        lista.item(i)->setHidden(!lista.item(i)->text().contains(QStringLiteral("ETQ12"), Qt::CaseInsensitive));
      lista.repaint();
      referenciaFiltro.push_back(Ms(Reloj::now() - t));
    }
    std::printf("etiquetas en la lista: %d\n", etiquetas);
    Imprimir("abrir \"Ir a la etiqueta...\" (leer, lista, pintar)", abrir);
    Imprimir("  referencia: abrir \"Ir a la linea...\"", linea);
    Imprimir("una tecla del filtro", filtrar);
    Imprimir("  referencia: QListWidget, ocultar filas", referenciaFiltro);
  }
  return 0;
}
