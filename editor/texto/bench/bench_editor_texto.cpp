// Figures for the text control at the sizes of generated listings and far
// beyond: loading, saving, tabulate-all and its undo, one auto-tabulation after Enter and
// one keystroke near the end of a large document, with the control hidden
// (never shown), shown, and shown with the line numbers and the colouring on
// ("ayudas"); scrolling page by page; and a bare QPlainTextEdit as the
// reference, measured in the same run. Prints one line per measurement.
//
//   bench_editor_texto [-platform offscreen] [--rapido] [--teclas] [--ayudas]
//                      [--solo oculto|mostrado|ayudas|referencia]
//   bench_editor_texto [-platform offscreen] --retroceso mostrado|ayudas [LINES]
//
// --rapido stops at 100,000 lines; --teclas measures only the keystrokes near
// the end of a document; --ayudas runs only the shown rounds (without and
// with the aids) and the reference; --solo runs one round alone, so that
// rounds compared with each other each start in a fresh process (a round
// that follows others in the same process inherits their heap). --retroceso
// measures only Backspace on the widest line of a file just loaded into a
// shown control (default 1,000,000 lines), without or with the aids, and
// prints the process's peak memory: one process for each.

#include "EditorTexto.h"

#include <Texto.h>

#include <CorpusAsm.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <sys/resource.h>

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

struct Cifras {
  double mediana = 0, maximo = 0;
};

Cifras Resumir(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

void Imprimir(const char* modo, const char* que, size_t lineas, double ms) {
  std::printf("%-8s %-34s %9zu lineas %11.2f ms %9.3f us/linea\n", modo, que, lineas, ms,
              ms * 1000.0 / static_cast<double>(lineas));
  std::fflush(stdout);
}

void ImprimirPulsacion(const char* modo, const char* que, size_t lineas, const Cifras& c, size_t veces) {
  std::printf("%-8s %-34s %9zu lineas  mediana %7.3f ms  maximo %7.3f ms  (%zu veces)\n", modo, que, lineas,
              c.mediana, c.maximo, veces);
  std::fflush(stdout);
}

void Tecla(QWidget* w, int tecla, const QString& texto) {
  QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
  QApplication::sendEvent(w, &pulsada);
  QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
  QApplication::sendEvent(w, &soltada);
}

void CaretAlFinalDe(EditorTexto& e, int linea) {
  QTextCursor c(e.document()->findBlockByNumber(linea));
  c.movePosition(QTextCursor::EndOfBlock);
  e.setTextCursor(c);
}

// Page Down through the middle of a shown control, one page at a time with
// its paint.
Cifras Paginar(QPlainTextEdit& e, size_t veces) {
  QScrollBar* barra = e.verticalScrollBar();
  barra->setValue(barra->maximum() / 2);
  QCoreApplication::processEvents();
  std::vector<double> t;
  for (size_t k = 0; k < veces; ++k) {
    t.push_back(Medir([&] {
      barra->setValue(barra->value() + barra->pageStep());
      QCoreApplication::processEvents();
    }));
  }
  return Resumir(t);
}

// The bare control, as Qt gives it, with the same font and document.
void Referencia() {
  const char* modo = "QPlainTE";
  for (size_t n : {size_t{10000}, size_t{1000000}}) {
    const std::string corpus = CorpusAsm::Generar(n);
    std::u16string ancho = Texto::AWide(corpus);
    std::erase(ancho, u'\r');
    const QString texto = QString::fromStdU16String(ancho);
    auto* e = new QPlainTextEdit;
    QFont fuente(QStringLiteral("Courier New"));
    fuente.setPixelSize(13);
    e->setFont(fuente);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->resize(800, 600);
    e->show();
    QCoreApplication::processEvents();
    Imprimir(modo, "cargar (setPlainText + pintar)", n, Medir([&] {
               e->setPlainText(texto);
               QCoreApplication::processEvents();
             }));
    std::vector<double> letra;
    for (size_t k = 0; k < 200; ++k) {
      QTextCursor c(e->document()->findBlockByNumber(static_cast<int>(n) - 20 - static_cast<int>(k % 10)));
      c.movePosition(QTextCursor::EndOfBlock);
      e->setTextCursor(c);
      QCoreApplication::processEvents();
      letra.push_back(Medir([&] {
        Tecla(e, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::processEvents();
      }));
    }
    ImprimirPulsacion(modo, "una letra cerca del final", n, Resumir(letra), letra.size());
    ImprimirPulsacion(modo, "una pagina abajo", n, Paginar(*e, 100), 100);
    delete e;
  }
}

void Ronda(bool mostrar, bool ayudas, bool rapido, bool soloTeclas) {
  const char* modo = ayudas ? "ayudas" : mostrar ? "mostrado" : "oculto";
  auto nuevo = [&] {
    auto* e = new EditorTexto;
    e->MostrarNumerosLinea(ayudas);
    e->MostrarColores(ayudas);
    e->resize(800, 600);
    if (mostrar) {
      e->show();
      QCoreApplication::processEvents();
    }
    return e;
  };
  auto pintar = [&] {
    if (mostrar) QCoreApplication::processEvents();
  };

  std::vector<size_t> tamannos = {10000, 100000, 1000000};
  if (rapido) tamannos.pop_back();

  if (soloTeclas) tamannos.clear();
  for (size_t n : {size_t{10000}, size_t{1000000}}) {
    if (soloTeclas || (rapido && n > 100000)) continue;
    const std::string corpus = CorpusAsm::Generar(n);
    EditorTexto* e = nuevo();
    Imprimir(modo, "cargar (PonerTexto + pintar)", n, Medir([&] {
               e->PonerTexto(corpus);
               pintar();
             }));
    std::string guardado;
    Imprimir(modo, "guardar (TextoAnsi)", n, Medir([&] { guardado = e->TextoAnsi(); }));
    if (guardado != corpus) std::printf("  ERROR: el texto guardado difiere del cargado\n");
    delete e;
  }

  for (size_t n : tamannos) {
    const std::string corpus = CorpusAsm::Generar(n);
    EditorTexto* e = nuevo();
    e->PonerTexto(corpus);
    pintar();
    CaretAlFinalDe(*e, static_cast<int>(n / 2));
    Imprimir(modo, "tabular todo", n, Medir([&] {
               e->TabularTodo();
               pintar();
             }));
    Imprimir(modo, "tabular todo (ya tabulado)", n, Medir([&] {
               e->TabularTodo();
               pintar();
             }));
    Imprimir(modo, "deshacer tabular todo", n, Medir([&] {
               e->Deshacer();
               pintar();
             }));
    if (e->TextoAnsi() != corpus) std::printf("  ERROR: deshacer no devuelve el texto de antes\n");
    delete e;
  }

  // The same keystrokes on a small document show what does not depend on the
  // document's size (the repaint of the view).
  for (size_t n : {size_t{1000}, size_t{rapido ? 100000u : 1000000u}}) {
    const std::string corpus = CorpusAsm::Generar(n);
    EditorTexto* e = nuevo();
    e->PonerTexto(corpus);
    pintar();
    e->setFocus();
    const size_t veces = 200;
    std::vector<double> enter, enterPintar, tabular, letra;
    for (size_t k = 0; k < veces; ++k) {
      // Enter at the end of a line near the end, then its release tabulates.
      CaretAlFinalDe(*e, static_cast<int>(n) - 20 - static_cast<int>(k % 10));
      pintar();
      enter.push_back(Medir([&] {
        QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(e, &pulsada);
      }));
      enterPintar.push_back(Medir(pintar));
      tabular.push_back(Medir([&] {
        e->TabularLineaAnterior();
        pintar();
      }));
      letra.push_back(Medir([&] {
        Tecla(e, Qt::Key_X, QStringLiteral("x"));
        pintar();
      }));
    }
    // Backspace on the widest line: Qt's plain text layout then looks for the
    // new widest line through the whole document.
    const int ancha = static_cast<int>(e->NumeroLineas()) - 5;
    e->EscribirLinea(ancha, std::string(400, 'x'));
    pintar();
    std::vector<double> retroceso;
    for (int k = 0; k < 20; ++k) {
      retroceso.push_back(Medir([&] {
        Tecla(e, Qt::Key_Backspace, QString());
        pintar();
      }));
    }
    ImprimirPulsacion(modo, "Enter cerca del final", n, Resumir(enter), veces);
    if (mostrar) ImprimirPulsacion(modo, "  su repintado", n, Resumir(enterPintar), veces);
    ImprimirPulsacion(modo, "tabulacion tras Enter", n, Resumir(tabular), veces);
    ImprimirPulsacion(modo, "una letra cerca del final", n, Resumir(letra), veces);
    ImprimirPulsacion(modo, "retroceso en la linea mas ancha", n, Resumir(retroceso), retroceso.size());
    if (mostrar) ImprimirPulsacion(modo, "una pagina abajo", n, Paginar(*e, 100), 100);
    delete e;
  }
}

// Backspace on the widest line, the first keystrokes after a load: Qt's plain
// text layout then looks through every block for the new widest line.
void Retroceso(bool ayudas, size_t n) {
  const char* modo = ayudas ? "ayudas" : "mostrado";
  const std::string corpus = CorpusAsm::Generar(n);
  auto* e = new EditorTexto;
  e->MostrarNumerosLinea(ayudas);
  e->MostrarColores(ayudas);
  e->resize(800, 600);
  e->show();
  QCoreApplication::processEvents();
  e->PonerTexto(corpus);
  QCoreApplication::processEvents();
  e->setFocus();
  const int ancha = e->NumeroLineas() - 5;
  e->EscribirLinea(ancha, std::string(400, 'x'));
  QCoreApplication::processEvents();
  std::vector<double> retroceso;
  for (int k = 0; k < 20; ++k) {
    retroceso.push_back(Medir([&] {
      Tecla(e, Qt::Key_Backspace, QString());
      QCoreApplication::processEvents();
    }));
  }
  if (e->Linea(ancha) != std::string(380, 'x')) std::printf("  ERROR: el retroceso no borró lo que debía\n");
  const double minimo = *std::min_element(retroceso.begin(), retroceso.end());
  const Cifras c = Resumir(retroceso);
  std::printf("%-8s %-34s %9zu lineas  minimo %7.3f ms  mediana %7.3f ms  maximo %7.3f ms  (%zu veces)\n", modo,
              "retroceso en la linea mas ancha", n, minimo, c.mediana, c.maximo, retroceso.size());
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  std::printf("%-8s memoria maxima del proceso %.1f MB\n", modo, static_cast<double>(uso.ru_maxrss) / 1024.0);
  delete e;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bool rapido = false, soloTeclas = false, soloAyudas = false;
  std::string solo;
  for (int i = 1; i < argc; ++i) {
    rapido = rapido || std::strcmp(argv[i], "--rapido") == 0;
    soloTeclas = soloTeclas || std::strcmp(argv[i], "--teclas") == 0;
    soloAyudas = soloAyudas || std::strcmp(argv[i], "--ayudas") == 0;
    if (std::strcmp(argv[i], "--solo") == 0 && i + 1 < argc) solo = argv[++i];
  }
  QApplication app(argc, argv);
  std::printf("plataforma: %s\n", qPrintable(QGuiApplication::platformName()));
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--retroceso") != 0) continue;
    const std::string ronda = argv[i + 1];
    const long n = i + 2 < argc ? std::atol(argv[i + 2]) : 1000000;
    if ((ronda != "mostrado" && ronda != "ayudas") || n < 10) {
      std::fprintf(stderr, "uso: bench_editor_texto --retroceso mostrado|ayudas [LINEAS]\n");
      return 2;
    }
    Retroceso(ronda == "ayudas", static_cast<size_t>(n));
    return 0;
  }
  if (!solo.empty()) {
    if (solo == "referencia") {
      Referencia();
    } else {
      Ronda(solo != "oculto", solo == "ayudas", rapido, soloTeclas);
    }
    return 0;
  }
  if (!soloAyudas) Ronda(false, false, rapido, soloTeclas);
  Ronda(true, false, rapido, soloTeclas);
  Ronda(true, true, rapido, soloTeclas);
  if (!soloTeclas) Referencia();
  return 0;
}
