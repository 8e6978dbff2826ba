// Opening (load and first paint) and saving large files through the editor
// window's own commands, and the process's peak memory; with the line
// numbers and the colouring on (as the window starts) and off, and a bare
// QPlainTextEdit loading the same text as the reference, in the same run.
//
//   bench_editor [LINES...]      (default: 10000 1000000)
//   bench_editor --una con|sin LINES
//
// Prints, for each size, the best and the median of several runs. With --una
// the process opens one file once, with the aids on (con) or off (sin), and
// prints that open's time and the process's peak memory: the peak of a run
// that did both would hide the smaller one, so the two are compared as two
// processes (several runs of each, by the caller). It then times Backspace
// on the widest line of that text, and prints the peak again.

#include "DialogosMudos.h"
#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"
#include "texto/MargenLineas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// About 25 bytes a line of ordinary 68000 source.
std::string Fuente(long lineas) {
  // Each template takes exactly one long, the argument that snprintf gets below.
  static const char* const modelos[] = {
      "BUCLE%ld  MOVE.L  D0,D1", "  ADDQ.W #1,D%ld   ; mas", "\tCMP.B  (A0)+,D%ld ;c",
      "* comentario num %ld", "  BNE  BUCLE%ld  ; otra", "ETQ%ld  DC.B 'texto',0",
  };
  std::string s;
  // With five-digit numbers a line averages about 26 bytes, CR LF included, so the string hardly
  // ever has to grow while it is filled.
  s.reserve(static_cast<size_t>(lineas) * 26);
  char linea[64];
  for (long i = 0; i < lineas; ++i) {
    const int n = std::snprintf(linea, sizeof linea, modelos[i % 6], i % 100000);
    s.append(linea, static_cast<size_t>(n));
    // CR LF goes between lines only: three lines have two separators, and no empty line follows
    // the last.
    if (i + 1 < lineas) s += "\r\n";
  }
  return s;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A high-water mark that never falls, so the figure for a later size also covers the sizes before
// it. Linux gives it in KiB.
long PicoKiB() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// Sorts its own copy. `v` must not be empty; with an even count the median is the upper middle
// value, v[5] of ten.
void Informe(const char* que, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("  %-28s mejor %9.1f ms   mediana %9.1f ms\n", que, v.front(), v[v.size() / 2]);
}

// One open of a file of `lineas` lines in a window shown with the aids on or
// off; 0 when it loaded what was written.
int UnaApertura(bool conAyudas, long lineas) {
  const std::string bytes = Fuente(lineas);
  QTemporaryDir carpeta;
  const std::string ruta = QDir(carpeta.path()).filePath(QStringLiteral("una.asm")).toStdString();
  { std::ofstream(ruta, std::ios::binary) << bytes; }
  DialogosMudos dialogos;
  TFrmZORVEN ventana(dialogos);
  if (ventana.NumerosLinea1->isChecked() != conAyudas) ventana.NumerosLinea1->trigger();
  if (ventana.Colores1->isChecked() != conAyudas) ventana.Colores1->trigger();
  ventana.show();
  QCoreApplication::processEvents();
  const long antes = PicoKiB();
  dialogos.archivos = {QString::fromStdString(ruta).toStdU16String()};
  const auto t0 = std::chrono::steady_clock::now();
  ventana.Abrir1->trigger();
  QCoreApplication::processEvents();
  ventana.editor->viewport()->repaint();
  ventana.editor->Margen()->repaint();
  const double ms = Ms(std::chrono::steady_clock::now() - t0);
  if (ventana.editor->NumeroLineas() != lineas || dialogos.mensajes) {
    std::fprintf(stderr, "la carga falló (%d líneas)\n", ventana.editor->NumeroLineas());
    return 1;
  }
  const double pico = static_cast<double>(PicoKiB()) / 1024.0;
  // Backspace on the widest line: Qt's plain text layout then looks through
  // every block for the new widest one.
  EditorTexto* e = ventana.editor;
  const int ancha = e->NumeroLineas() - 5;
  e->EscribirLinea(ancha, std::string(400, 'x'));
  QCoreApplication::processEvents();
  std::vector<double> retroceso;
  for (int k = 0; k < 20; ++k) {
    const auto t = std::chrono::steady_clock::now();
    QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(e, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(e, &soltada);
    QCoreApplication::processEvents();
    retroceso.push_back(Ms(std::chrono::steady_clock::now() - t));
  }
  if (e->Linea(ancha) != std::string(380, 'x')) {
    std::fprintf(stderr, "el retroceso no borró lo que debía\n");
    return 1;
  }
  std::sort(retroceso.begin(), retroceso.end());
  std::printf("%s %ld líneas: abrir %.1f ms, memoria máxima %.1f MB (%.1f MB antes de abrir)\n",
              conAyudas ? "con ayudas" : "sin ayudas", lineas, ms, pico, static_cast<double>(antes) / 1024.0);
  std::printf("  retroceso en la línea más ancha: mejor %.2f ms, mediana %.2f ms, peor %.2f ms (20 veces); "
              "memoria máxima después %.1f MB\n",
              retroceso.front(), retroceso[retroceso.size() / 2], retroceso.back(),
              static_cast<double>(PicoKiB()) / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 4 && std::string(argv[1]) == "--una") {
    const std::string modo = argv[2];
    const long lineas = std::atol(argv[3]);
    if ((modo != "con" && modo != "sin") || lineas <= 0) {
      std::fprintf(stderr, "uso: bench_editor --una con|sin LINEAS\n");
      return 2;
    }
    return UnaApertura(modo == "con", lineas);
  }
  std::vector<long> tamannos;
  for (int i = 1; i < argc; ++i)
    if (const long n = std::atol(argv[i]); n > 0) tamannos.push_back(n);
  if (tamannos.empty()) tamannos = {10000, 1000000};

  QTemporaryDir carpeta;
  DialogosMudos dialogos;
  TFrmZORVEN ventana(dialogos);
  ventana.show();
  QCoreApplication::processEvents();

  std::printf("bench_editor (plataforma %s)\n", qPrintable(QGuiApplication::platformName()));
  for (const long lineas : tamannos) {
    const std::string bytes = Fuente(lineas);
    const std::string ruta = QDir(carpeta.path()).filePath(QStringLiteral("b%1.asm").arg(lineas)).toStdString();
    { std::ofstream(ruta, std::ios::binary) << bytes; }
    const std::u16string nombre = QString::fromStdString(ruta).toStdU16String();
    const int veces = lineas >= 1000000 ? 3 : 10;

    std::vector<double> abrir, guardar, abrirSin, referencia;
    const auto ayudas = [&](bool on) {
      if (ventana.NumerosLinea1->isChecked() != on) ventana.NumerosLinea1->trigger();
      if (ventana.Colores1->isChecked() != on) ventana.Colores1->trigger();
    };
    // Each round: the bare control, then the window without and with the aids.
    QString texto = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    texto.remove(QLatin1Char('\r'));
    for (int i = 0; i < veces; ++i) {
      {
        QPlainTextEdit simple;
        simple.setFont(ventana.editor->font());
        simple.setLineWrapMode(QPlainTextEdit::NoWrap);
        simple.resize(ventana.editor->size());
        simple.show();
        QCoreApplication::processEvents();
        const auto t = std::chrono::steady_clock::now();
        simple.setPlainText(texto);
        simple.viewport()->repaint();
        referencia.push_back(Ms(std::chrono::steady_clock::now() - t));
      }
      ayudas(false);
      ventana.Nuevo1->trigger();
      QCoreApplication::processEvents();
      dialogos.archivos = {nombre};
      const auto ts = std::chrono::steady_clock::now();
      ventana.Abrir1->trigger();
      ventana.editor->viewport()->repaint();
      abrirSin.push_back(Ms(std::chrono::steady_clock::now() - ts));
      ayudas(true);
      QCoreApplication::processEvents();

      ventana.Nuevo1->trigger();
      QCoreApplication::processEvents();
      dialogos.archivos = {nombre};
      const auto t0 = std::chrono::steady_clock::now();
      ventana.Abrir1->trigger();
      ventana.editor->viewport()->repaint();
      ventana.editor->Margen()->repaint();
      abrir.push_back(Ms(std::chrono::steady_clock::now() - t0));
      if (ventana.editor->NumeroLineas() != lineas || dialogos.mensajes) {
        std::fprintf(stderr, "la carga falló (%d líneas)\n", ventana.editor->NumeroLineas());
        return 1;
      }
      ventana.SetModificado(true);
      const auto t1 = std::chrono::steady_clock::now();
      ventana.Guardar1->trigger();
      guardar.push_back(Ms(std::chrono::steady_clock::now() - t1));
      if (ventana.GetModificado() || dialogos.mensajes) {
        std::fprintf(stderr, "el guardado falló\n");
        return 1;
      }
    }
    std::ifstream f(ruta, std::ios::binary);
    const std::string guardado((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::printf("%ld líneas (%.1f MB):\n", lineas, static_cast<double>(bytes.size()) / 1e6);
    Informe("QPlainTextEdit (referencia)", referencia);
    Informe("abrir sin numeros ni colores", abrirSin);
    Informe("abrir (carga + 1.er pintado)", abrir);
    Informe("guardar", guardar);
    std::printf("  archivo guardado idéntico: %s\n", guardado == bytes ? "sí" : "NO");
    std::printf("  memoria máxima del proceso hasta aquí: %.1f MB\n", static_cast<double>(PicoKiB()) / 1024.0);
  }
  return 0;
}
