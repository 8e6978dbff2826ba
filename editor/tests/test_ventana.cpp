// The editor window: start state, command table, caret position, the file
// commands with every answer and failure, the address field, drops and the
// close query. Dialogs are scripted; files live in temporary folders.

#include "TFrmZORVEN.h"
#include "texto/ColoreadoTexto.h"
#include "texto/EditorTexto.h"

#include <DialogosGuionizados.h>
#include <EntornoPruebas.h>
#include <ServicioConFallos.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using Dialogos::Respuesta;
using Suceso = pruebas::DialogosGuionizados::Suceso;

namespace {



// Converts a UTF-8 path or text to UTF-16, the form in which the window keeps the document name
// and the scripted dialogs take file names. Paths in these tests are plain UTF-8 strings for the
// file calls, so a comparison with GetNombreArchivo() or an answer for a dialog goes through here.
std::u16string W(const std::string& utf8) { return QString::fromStdString(utf8).toStdU16String(); }

// Every box and dialog shown, in order, as short strings:
// "error|text", "simple|text", "pregunta", "abrir", "guardar".
QStringList Historia(const pruebas::DialogosGuionizados& d) {
  // Turns the recorded events into strings in the order they happened, so a test can compare a
  // whole conversation with one list. For example, a refused load followed by a cancelled open
  // dialog reads as an "error|..." entry and then "abrir".
  QStringList r;
  for (const Suceso& s : d.sucesos) {
    switch (s.clase) {
      case Suceso::Clase::Mensaje:
        // The kind of box goes before the bar and its full text after it, so a test fails when the
        // right words come in the wrong kind of box. Besides "error" and "simple", the prefix
        // "aviso" is expected by guardadoSinConfirmar.
        r << QString::fromStdString(pruebas::DialogosGuionizados::NombreTipo(s.tipo) + "|" + s.Utf8());
        break;
      case Suceso::Clase::Pregunta:
        // The usual question about unsaved changes is cut down to "pregunta" because most tables
        // contain it. Any other question keeps its text after the bar, so a question about a
        // changed file or a backup cannot pass for the usual one.
        r << (s.Utf8() == "¿Quiere guardar los cambios?" ? QStringLiteral("pregunta")
                                                          : QStringLiteral("pregunta|") + QString::fromStdString(s.Utf8()));
        break;
      case Suceso::Clase::Abrir: r << QStringLiteral("abrir"); break;
      case Suceso::Clase::Guardar: r << QStringLiteral("guardar"); break;
    }
  }
  return r;
}

// Maps the words of the data tables to answers. Whatever is not one of the three words, such as
// "cerrado", means that the box was closed without choosing a button. A table row with no question
// to answer uses an empty string, and the tests check for that before they call this.
Respuesta RespuestaDe(const QString& s) {
  if (s == "si") return Respuesta::Si;
  if (s == "no") return Respuesta::No;
  if (s == "cancelar") return Respuesta::Cancelar;
  return Respuesta::Cerrado;
}

// One window with scripted dialogs and a folder for its files.
struct Banco {
  // Must stay declared before the window, which is built from it: members are constructed in this
  // order and destroyed in reverse. The window keeps working with this same object, so answers
  // queued after construction still reach it, and what it shows is recorded in `sucesos`.
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana{dialogos};
  pruebas::CarpetaTemporal carpeta;

  EditorTexto* editor() { return ventana.editor; }
  // Panel 0 shows the caret position and panel 1 the program's version. The index is not checked,
  // so it must be one of those two.
  QString Panel(int i) { return ventana.StatusBar1Panels[static_cast<size_t>(i)]->text(); }
  QString Direc() { return ventana.Direc->text(); }
  // The document as the bytes a save would write, with every line break as "\r\n". Use it when
  // breaks or exact bytes matter; the tests for an empty document use toPlainText() as well.
  std::string Texto() { return ventana.editor->TextoAnsi(); }
  // A change typed by the user.
  void Cambiar(const QString& texto = QStringLiteral("cambio")) { ventana.editor->insertPlainText(texto); }
  // Puts a file on disk without opening it and returns its full path. `nombre` may contain
  // folders, as in "sub/a.asm", but they must exist beforehand.
  std::string Archivo(const std::string& nombre, const std::string& bytes) {
    const std::string ruta = carpeta / nombre;
    pruebas::EscribirArchivo(ruta, bytes);
    return ruta;
  }
  // Opens a file the way a user does: the answer for the dialog is queued first, because
  // triggering the command runs the dialog at once. The document must have no unsaved changes, or
  // the command would ask about them first. It leaves an "abrir" event behind, which is why many
  // tests clear `sucesos` straight after. The file is written again even if it exists, so its time
  // changes too.
  void Cargado(const std::string& ruta, const std::string& bytes) {
    dialogos.archivos.push_back(W(ruta));
    pruebas::EscribirArchivo(ruta, bytes);
    ventana.Abrir1->trigger();
  }
};

// Delivers a drop as the window system does: to the widget under the point
// or the nearest parent that takes drops, with the position in its frame.
bool Soltar(QWidget* ventana, QWidget* sobre, const QList<QUrl>& urls) {
  // The payload carries the addresses and also the first one as plain text. Text widgets take
  // plain text from a drop by default, so a widget that handled the drop itself would type the
  // address into its contents, and the test would see it.
  QMimeData datos;
  datos.setUrls(urls);
  datos.setText(urls.isEmpty() ? QString() : urls.first().toString());
  // The centre of the target widget, in window coordinates. `sobre` must lie inside `ventana`, as
  // mapTo requires.
  const QPoint enVentana = sobre->mapTo(ventana, sobre->rect().center());
  // The receiver is looked up by position, not taken to be `sobre`: a child may cover that point.
  // With no child there, the window itself is the start, and the loop then climbs until some
  // widget accepts drops.
  QWidget* destino = ventana->childAt(enVentana);
  if (!destino) destino = ventana;
  while (destino && !destino->acceptDrops()) destino = destino->parentWidget();
  // The climb ran past the top without finding a widget that takes drops, so there is nobody to
  // deliver to.
  if (!destino) return false;
  const QPoint local = destino->mapFrom(ventana, enVentana);
  // A drop is preceded by a drag entering the widget, and a widget that refuses the entry gets no
  // drop. Both steps are sent here, so the window's enter handler is tested along with its drop
  // handler.
  QDragEnterEvent entrar(local, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(destino, &entrar);
  if (!entrar.isAccepted()) return false;
  QDropEvent soltar(QPointF(local), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(destino, &soltar);
  // True when the drop itself was accepted too. Callers that expect a file to be handled check
  // this; soltar() does not, as its remote rows are judged by their effects alone.
  return soltar.isAccepted();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without the ending, and that one runs once per
// row. A new test must be declared here, and its _data partner must carry exactly the matching
// name, or its rows are not used.
class PruebaVentana : public QObject {
  Q_OBJECT

 private slots:
  void inicio();
  void controles_data();
  void controles();
  void tablaDeMenus_data();
  void tablaDeMenus();
  void barraHerramientas_data();
  void barraHerramientas();
  void panelesDeEstado_data();
  void panelesDeEstado();
  void dialogosDeArchivo();
  void posicionTrasTeclaYRaton();
  void modificadoSoloPorCambios();
  void nuevo_data();
  void nuevo();
  void nuevoSiGuardaYSegundoNuevoVacia();
  void abrir_data();
  void abrir();
  void cargaFallida_data();
  void cargaFallida();
  void cargaSinPermisoDeLectura();
  void archivoDeLaLineaDeOrdenes();
  void guardarConNombre();
  void guardarComoSinNombre();
  void guardarComoCancelado();
  void saltosNormalizadosYTodosLosBytes();
  void guardadoFallido_data();
  void guardadoFallido();
  void guardarEnCarpetaSinPermiso();
  void guardarEnDiscoLleno();
  void guardarSoloLectura();
  void guardarArchivoNuevoConLaMascara();
  void cambiadoEnDisco_data();
  void cambiadoEnDisco();
  void cambiadoEnDiscoAlCerrar();
  void cambiadoEnDiscoIlegible();
  void copiaDejada_data();
  void copiaDejada();
  void guardadoSinConfirmar();
  void guardadoQueDejaSuCopia();
  void cargaNoRegular_data();
  void cargaNoRegular();
  void direccion_data();
  void direccion();
  void direccionRelativa_data();
  void direccionRelativa();
  void soltar_data();
  void soltar();
  void cierre_data();
  void cierre();
  void vistas();
  void autoTabulacion_data();
  void autoTabulacion();
  void teclasJuntoAEnter_data();
  void teclasJuntoAEnter();
  void seleccionarTodoEnterYDeshacer_data();
  void seleccionarTodoEnterYDeshacer();
  void tabularTodo();
  void portapapeles();
  void botonesDisparanSuItem();
  void incluidosJuntoAlArchivo();
  void acercaDe();
};

// What a user finds before doing anything: an untitled, unmodified, empty document, with both
// bars, line numbers, colours and auto-tabulation switched on. The check marks of the menu are
// compared along with the state they stand for, so the two cannot drift apart.
void PruebaVentana::inicio() {
  Banco b;
  QCOMPARE(b.ventana.windowTitle(), QStringLiteral("ZORVEN"));
  QCOMPARE(b.editor()->toPlainText(), QString());
  QCOMPARE(b.Direc(), QStringLiteral("Nuevo archivo"));
  QVERIFY(b.ventana.GetNombreArchivo().empty());
  QVERIFY(!b.ventana.GetModificado());
  QVERIFY(b.ventana.GetAutoTabular());
  QVERIFY(b.ventana.barraDireccion1->isChecked());
  QVERIFY(b.ventana.BarraHerramientas1->isChecked());
  QVERIFY(b.ventana.AutoTabulacin1->isChecked());
  QVERIFY(b.ventana.NumerosLinea1->isChecked());
  QVERIFY(b.ventana.Colores1->isChecked());
  QVERIFY(b.editor()->NumerosLineaVisibles());
  QVERIFY(b.editor()->ColoresVisibles());
  // Lines and columns are shown counting from one, so an empty document has its caret at ( 1 : 1
  // ).
  QCOMPARE(b.Panel(0), QStringLiteral("( 1 : 1 )"));
  QCOMPARE(b.Panel(1), QStringLiteral("ZORVEN v 0.4.1"));
  QVERIFY(b.ventana.acceptDrops());
  // The checks above need no visible window. Keyboard focus does, so the window is shown and
  // waited for before asking which widget has it.
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.editor()));
  QVERIFY(!b.ventana.bar_direc->isHidden());
  QVERIFY(!b.ventana.barraHerramientas->isHidden());
  QVERIFY(b.dialogos.sucesos.empty());
}

// Object names paired with the class each must have. Other tests look widgets up by these names,
// for example soltar() for its drop targets, so renaming a control means changing the tables too.
void PruebaVentana::controles_data() {
  QTest::addColumn<QString>("nombre");
  QTest::addColumn<QString>("clase");
  const std::pair<const char*, const char*> filas[] = {
      {"barraHerramientas", "QToolBar"}, {"bar_direc", "QFrame"},      {"editando", "QLabel"},
      {"Direc", "QLineEdit"},            {"editor", "EditorTexto"},    {"StatusBar1", "QStatusBar"},
      {"StatusBar1Panel0", "QLabel"},    {"StatusBar1Panel1", "QLabel"}, {"menuArch", "QMenuBar"},
      {"Archivo1", "QMenu"},             {"Edicin1", "QMenu"},         {"Ver1", "QMenu"},
      {"M6831", "QMenu"},                {"Configuracin1", "QMenu"},   {"Ayuda1", "QMenu"},
      {"botonNuevoA", "QToolButton"},    {"botonAbrirA", "QToolButton"}, {"botonGuardarA", "QToolButton"},
      {"botonCortar", "QToolButton"},    {"botonCopiar", "QToolButton"}, {"botonPegar", "QToolButton"},
      {"botonUndo", "QToolButton"},      {"botonTabular", "QToolButton"}, {"botonEncabezado", "QToolButton"},
      {"botonEnsamblar", "QToolButton"}, {"botonLinkar", "QToolButton"}, {"botonSimulador", "QToolButton"},
  };
  for (const auto& [nombre, clase] : filas) QTest::newRow(nombre) << QString(nombre) << QString(clase);
}

void PruebaVentana::controles() {
  QFETCH(QString, nombre);
  QFETCH(QString, clase);
  Banco b;
  // Searches the whole tree below the window, not just its direct children. A missing control
  // fails with its name instead of crashing on the next line.
  QObject* o = b.ventana.findChild<QObject*>(nombre);
  QVERIFY2(o, qPrintable(nombre));
  // Accepts the named class or one derived from it, so a control may be replaced by a specialised
  // subclass without touching the table.
  QVERIFY(o->inherits(qPrintable(clase)));
}

// The whole menu table: menu, position, item, caption, shortcut, picture,
// check mark ("-" rows are separator lines).
void PruebaVentana::tablaDeMenus_data() {
  // Each item is one string of five fields split by bars. "Nuevo1|&Nuevo|Ctrl+N|0|" is the object
  // Nuevo1 with caption "&Nuevo", shortcut Ctrl+N, picture 0 of the window's list and no check
  // mark. An empty field means that the item lacks that part; "x" in the last one means it can be
  // checked. Items without a picture have an empty fourth field, as "Guardarcomo1" does.
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("titulo");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("Archivo1") << "Archivo1" << "&Archivo"
                            << QStringList{"Nuevo1|&Nuevo|Ctrl+N|0|", "Abrir1|&Abrir|Ctrl+A|1|",
                                           "Guardar1|&Guardar|Ctrl+G|2|", "Guardarcomo1|Guardar co&mo...|Ctrl+M||",
                                           "N1|-|||", "N2|-|||", "Salir1|&Salir|Ctrl+Q|12|"};
  QTest::newRow("Edicin1") << "Edicin1" << "&Edición"
                           << QStringList{"Deshacer1|&Deshacer|Ctrl+Z|6|", "N5|-|||", "Cortar1|Co&rtar|Ctrl+X|3|",
                                          "Copiar1|Co&piar|Ctrl+C|4|", "Pegar1|Pe&gar|Ctrl+V|5|", "N4|-|||",
                                          "Insertaencabezado1|&Inserta encabezado|Ctrl+I|8|",
                                          "tabular1|&Tabular|Ctrl+T|7|", "N3|-|||",
                                          "Seleccionartodo1|Seleccionar to&do|Ctrl+E||"};
  QTest::newRow("Buscar1") << "Buscar1" << "&Buscar"
                           << QStringList{"BuscarTexto1|&Buscar...|Ctrl+F||",
                                          "Buscarsiguiente1|Buscar &siguiente|F3||",
                                          "Buscaranterior1|Buscar &anterior|Shift+F3||",
                                          "Reemplazar1|&Reemplazar...|Ctrl+H||", "N6|-|||",
                                          "Iralalinea1|&Ir a la línea...|Ctrl+J||",
                                          "Iraetiqueta1|Ir a la &etiqueta...|Ctrl+R||",
                                          "Siguienteproblema1|Siguiente &problema|F8||",
                                          "Problemaanterior1|Problema a&nterior|Shift+F8||"};
  QTest::newRow("Ver1") << "Ver1" << "&Ver"
                        << QStringList{"barraDireccion1|&Barra dirección|||x",
                                       "BarraHerramientas1|Barra &herramientas|||x",
                                       "NumerosLinea1|Números de &línea|||x", "Colores1|&Colores|||x"};
  QTest::newRow("M6831") << "M6831" << "&TM683"
                         << QStringList{"Ensamblar1|Ensa&mblar|Ctrl+B|9|", "Linkar1|&Linkar|Ctrl+L|10|",
                                        "Simular1|&Simular|Ctrl+S|11|"};
  QTest::newRow("Configuracin1") << "Configuracin1" << "&Configuración"
                                 << QStringList{"AutoTabulacin1|A&uto Tabulación|||x",
                                                "PonTM6831|&Pon PATH TM683|||"};
  QTest::newRow("Ayuda1") << "Ayuda1" << "A&yuda" << QStringList{"Acercade1|Acerca &de...|||"};
}

void PruebaVentana::tablaDeMenus() {
  QFETCH(QString, menu);
  QFETCH(QString, titulo);
  QFETCH(QStringList, items);
  Banco b;
  // The order of the menus in the bar. A row finds its own menu by its index here, and the size
  // check fails if the bar gains or loses a menu. A new menu therefore needs a row in the table
  // and an entry in this list.
  static const QStringList orden = {"Archivo1", "Edicin1", "Buscar1", "Ver1", "M6831", "Configuracin1", "Ayuda1"};
  const QList<QAction*> arriba = b.ventana.menuArch->actions();
  QCOMPARE(arriba.size(), orden.size());
  QAction* propia = arriba[orden.indexOf(menu)];
  QCOMPARE(propia->text(), titulo);
  QMenu* m = propia->menu();
  QVERIFY(m);
  QCOMPARE(m->objectName(), menu);
  QStringList vistos;
  for (QAction* a : m->actions()) {
    // Finds which picture the item shows. Copies of a QIcon share their cache key, so equal keys
    // mean the same picture out of `imagenes`. The value stays -1 when the item has no icon.
    int imagen = -1;
    for (size_t i = 0; i < b.ventana.imagenes.size(); ++i)
      if (!a->icon().isNull() && a->icon().cacheKey() == b.ventana.imagenes[i].cacheKey()) imagen = static_cast<int>(i);
    // An icon that is not one of the window's list would leave the index at -1 and look like no
    // icon at all in the string below, so it is caught here.
    QVERIFY2(a->icon().isNull() || imagen >= 0, qPrintable(a->objectName()));
    // Builds the same five fields as the table. The portable form of the shortcut is used because
    // the native one can vary with the platform and language.
    vistos << QStringList{a->objectName(), a->isSeparator() ? QStringLiteral("-") : a->text(),
                          a->shortcut().toString(QKeySequence::PortableText),
                          imagen >= 0 ? QString::number(imagen) : QString(),
                          a->isCheckable() ? QStringLiteral("x") : QString()}
                  .join(u'|');
  }
  // One comparison covers the order, the number and every field of the items, so an item that is
  // added, moved or removed fails as well.
  QCOMPARE(vistos, items);
  // Separators have names in the table too, and each must be reachable from the window by that
  // name, like any other action.
  for (const QString& fila : items) {
    const QString nombre = fila.section(u'|', 0, 0);
    QVERIFY2(b.ventana.findChild<QAction*>(nombre), qPrintable(nombre));
  }
}

// Two kinds of entry share the list: a button is "name|tooltip|picture", a gap between groups is
// "name|width". "botonNuevoA|Nuevo|0" is a button and "ToolButton1|36" a gap 36 pixels wide. The
// empty middle field of botonCortar means that it has no tooltip.
void PruebaVentana::barraHerramientas_data() {
  QTest::addColumn<QStringList>("esperado");
  QTest::newRow("de izquierda a derecha")
      << QStringList{"ToolButton3|7",
                     "botonNuevoA|Nuevo|0",
                     "botonAbrirA|Abrir|1",
                     "botonGuardarA|Guardar|2",
                     "ToolButton1|36",
                     "botonCortar||3",
                     "botonCopiar|Copiar|4",
                     "botonPegar|Pegar|5",
                     "ToolButton2|36",
                     "botonUndo|Deshacer|6",
                     "ToolButton4|49",
                     "botonTabular|Tabula todo el archivo|7",
                     "botonEncabezado|Inserta encabezado|8",
                     "ToolButton5|34",
                     "botonEnsamblar|Ensambla el archivo|9",
                     "botonLinkar|Ejecuta el linkador|10",
                     "botonSimulador|Ejecuta el simulador|11"};
}

void PruebaVentana::barraHerramientas() {
  QFETCH(QStringList, esperado);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  QToolBar* barra = b.ventana.barraHerramientas;
  QCOMPARE(barra->height(), 27);
  QStringList vistos;
  // Holds the left edge of the previous widget. Each one must start further right, which proves
  // that the order of the actions is the order on screen; -1 lets the first widget start at 0.
  int x = -1;
  for (QAction* a : barra->actions()) {
    QWidget* w = barra->widgetForAction(a);
    QVERIFY(w);
    QVERIFY(w->x() > x);
    x = w->x();
    // What is not a tool button counts as a gap, for which the name and the width are enough.
    if (auto* boton = qobject_cast<QToolButton*>(w)) {
      int imagen = -1;
      for (size_t i = 0; i < b.ventana.imagenes.size(); ++i)
        if (boton->icon().cacheKey() == b.ventana.imagenes[i].cacheKey()) imagen = static_cast<int>(i);
      // The buttons show a picture alone, so the text must be empty and the style icon-only. The
      // sizes that follow keep a button within the bar's 27 pixels.
      QCOMPARE(boton->text(), QString());
      QCOMPARE(boton->toolButtonStyle(), Qt::ToolButtonIconOnly);
      QCOMPARE(boton->size(), QSize(23, 22));
      QCOMPARE(boton->iconSize(), QSize(16, 16));
      QVERIFY(boton->autoRaise());
      vistos << QStringLiteral("%1|%2|%3").arg(boton->objectName(), boton->toolTip()).arg(imagen);
    } else {
      vistos << QStringLiteral("%1|%2").arg(w->objectName()).arg(w->width());
    }
  }
  QCOMPARE(vistos, esperado);
  // The checks above compare pictures by identity, which an empty picture would pass as well. Here
  // each one is drawn and its pixels are looked at.
  for (const QIcon& i : b.ventana.imagenes) {
    QVERIFY(!i.isNull());
    // A ratio of 1.0 is asked for explicitly, so that the image measures 16 by 16 pixels even on a
    // screen with scaling.
    const QImage pintada = i.pixmap(QSize(16, 16), 1.0).toImage();
    QCOMPARE(pintada.size(), QSize(16, 16));
    // A picture that the renderer could not draw is fully transparent.
    int opacos = 0;
    for (int y = 0; y < 16; ++y)
      for (int xx = 0; xx < 16; ++xx) opacos += qAlpha(pintada.pixel(xx, y)) > 0;
    // Counts pixels that are at least partly opaque. More than 20 out of 256 is enough to tell a
    // drawn picture from a blank one without tying the test to its exact shape.
    QVERIFY(opacos > 20);
  }
}

// The status bar's two panels: the position in a fixed 80 wide panel, the
// version in the rest of the bar's width.
void PruebaVentana::panelesDeEstado_data() {
  // The `ancho` column chooses between two checks: above 0 it is an exact width that must not
  // change, while 0 means that the panel takes whatever the bar has left.
  QTest::addColumn<int>("panel");
  QTest::addColumn<int>("ancho");  // 0: the rest of the width
  QTest::addColumn<int>("marco");
  QTest::addColumn<QString>("texto");
  QTest::newRow("posicion") << 0 << 80 << int(QFrame::Panel | QFrame::Sunken) << "( 1 : 1 )";
  QTest::newRow("version") << 1 << 0 << int(QFrame::Panel | QFrame::Raised) << "ZORVEN v 0.4.1";
}

void PruebaVentana::panelesDeEstado() {
  QFETCH(int, panel);
  QFETCH(int, ancho);
  QFETCH(int, marco);
  QFETCH(QString, texto);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  QLabel* p = b.ventana.StatusBar1Panels[static_cast<size_t>(panel)];
  QCOMPARE(p->text(), texto);
  QCOMPARE(p->alignment(), Qt::AlignCenter);
  QCOMPARE(p->frameStyle(), marco);
  if (ancho > 0) {
    QCOMPARE(p->width(), ancho);
    // It keeps its width when the window is made wider.
    b.ventana.resize(b.ventana.width() + 200, b.ventana.height());
    // The new layout may arrive only after events are processed, so the width is polled, not read
    // once. For the fixed panel this also gives a late change time to settle.
    QTRY_COMPARE(p->width(), ancho);
  } else {
    const int antes = p->width();
    // The version panel must begin after the right edge of the position panel, so the two do not
    // overlap.
    QVERIFY(p->x() > b.ventana.StatusBar1Panels[0]->geometry().right());
    b.ventana.resize(b.ventana.width() + 200, b.ventana.height());
    // The other panel is fixed, so all 200 pixels added to the window must go to this one.
    QTRY_COMPARE(p->width(), antes + 200);
  }
}

// The filters are pairs of description and pattern split by bars. Listings (*.lst) can be opened
// but are not offered when saving, and only the save dialog adds an extension, "asm", to a name
// typed without one; for opening, the name is taken as it is.
void PruebaVentana::dialogosDeArchivo() {
  Banco b;
  QVERIFY(b.ventana.abrir.filtro ==
          u"ensamblador ( .asm )|*.asm|listados (.lst)|*.lst|todos los archivos|*.*");
  QVERIFY(b.ventana.abrir.carpetaInicial == u".");
  QVERIFY(b.ventana.abrir.extensionPorDefecto.empty());
  QVERIFY(b.ventana.guardar.filtro == u"ensamblador ( .asm )|*.asm|todos los archivos|*.*");
  QVERIFY(b.ventana.guardar.carpetaInicial == u".");
  QVERIFY(b.ventana.guardar.extensionPorDefecto == u"asm");
}

// The position panel is refreshed when a key or a mouse button is released in the text, not on
// every caret move. The test follows it through typing, moves made by the program, and clicks.
void PruebaVentana::posicionTrasTeclaYRaton() {
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  QTest::keyClicks(b.editor(), QStringLiteral("ABC"));
  QCOMPARE(b.Panel(0), QStringLiteral("( 1 : 4 )"));
  // Moving the caret by program changes nothing until the next release.
  b.editor()->moveCursor(QTextCursor::Start);
  QCOMPARE(b.Panel(0), QStringLiteral("( 1 : 4 )"));
  // The caret goes back to the end first, because the move above left it at the start and Enter
  // there would split the text in another place.
  b.editor()->moveCursor(QTextCursor::End);
  QTest::keyClick(b.editor(), Qt::Key_Return);
  QTest::keyClicks(b.editor(), QStringLiteral("DE"));
  QCOMPARE(b.Panel(0), QStringLiteral("( 2 : 3 )"));
  // A fresh cursor on the document stands at position 0. It is used just to ask the editor where
  // that position is on screen, so that the click lands on the first character; the editor's own
  // caret is moved by the click.
  QTextCursor inicio(b.editor()->document());
  const QPoint punto = b.editor()->cursorRect(inicio).center();
  QTest::mouseClick(b.editor()->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
  QCOMPARE(b.Panel(0), QStringLiteral("( 1 : 1 )"));
  // The right button is released over the caret itself, so the position must still read the same
  // afterwards.
  QTest::mouseClick(b.editor()->viewport(), Qt::RightButton, Qt::NoModifier,
                    b.editor()->cursorRect(b.editor()->textCursor()).center());
  QCOMPARE(b.Panel(0), QStringLiteral("( 1 : 1 )"));
}

// Moving the caret with a key or a click is not a change. Typing is, and undoing it does not take
// the mark away even though the text is empty again: the flag belongs to the window and is not
// worked out from the undo history.
void PruebaVentana::modificadoSoloPorCambios() {
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  QTest::keyClick(b.editor(), Qt::Key_Right);
  QTest::mouseClick(b.editor()->viewport(), Qt::LeftButton);
  QVERIFY(!b.ventana.GetModificado());
  QTest::keyClicks(b.editor(), QStringLiteral("x"));
  QVERIFY(b.ventana.GetModificado());
  b.ventana.Deshacer1->trigger();
  QCOMPARE(b.editor()->toPlainText(), QString());
  QVERIFY(b.ventana.GetModificado());
}

// For New, closing the question counts as Cancel: the document stays. Opening treats a closed
// question differently, see abrir_data(), so the two tables must not be merged.
void PruebaVentana::nuevo_data() {
  QTest::addColumn<bool>("modificado");
  QTest::addColumn<QString>("respuesta");
  QTest::addColumn<bool>("vacio");
  QTest::addColumn<QStringList>("historia");
  QTest::newRow("sin cambios") << false << "" << true << QStringList{};
  QTest::newRow("no") << true << "no" << true << QStringList{"pregunta"};
  QTest::newRow("cancelar") << true << "cancelar" << false << QStringList{"pregunta"};
  QTest::newRow("cerrada") << true << "cerrado" << false << QStringList{"pregunta"};
}

void PruebaVentana::nuevo() {
  QFETCH(bool, modificado);
  QFETCH(QString, respuesta);
  QFETCH(bool, vacio);
  QFETCH(QStringList, historia);
  // The same row runs once from the menu and once from the tool bar, each time with a new window
  // and folder, so nothing from the first pass can help the second.
  for (const bool porBoton : {false, true}) {
    Banco b;
    const std::string ruta = b.carpeta / "a.asm";
    b.Cargado(ruta, "ORG $1000");
    // Removes the "abrir" event that loading left behind, so that the history holds just what New
    // shows.
    b.dialogos.sucesos.clear();
    if (modificado) b.Cambiar();
    if (!respuesta.isEmpty()) b.dialogos.respuestas.push_back(RespuestaDe(respuesta));
    porBoton ? b.ventana.botonNuevoA->click() : b.ventana.Nuevo1->trigger();
    QCOMPARE(Historia(b.dialogos), historia);
    QVERIFY(b.dialogos.inesperados.empty());
    // An emptied document must lose its name too. If it kept the name, a later Save would write
    // the new text over the old file without asking for a place.
    if (vacio) {
      QCOMPARE(b.editor()->toPlainText(), QString());
      QCOMPARE(b.Direc(), QStringLiteral("Nuevo archivo"));
      QVERIFY(b.ventana.GetNombreArchivo().empty());
      QVERIFY(!b.ventana.GetModificado());
    } else {
      // After a load the caret is at the start, so what Cambiar inserts comes before the file's
      // text.
      QCOMPARE(b.Texto(), std::string("cambioORG $1000"));
      QVERIFY(b.ventana.GetNombreArchivo() == W(ruta));
      QVERIFY(b.ventana.GetModificado());
    }
    // Whatever the answer, New itself leaves the file on disk as it was; no row here answers Yes.
    QCOMPARE(pruebas::LeerArchivo(ruta), std::string("ORG $1000"));
  }
}

// Answering Yes to New saves the document and stops there: the text stays, now named and
// unmodified. A second New then finds nothing to ask about and empties it.
void PruebaVentana::nuevoSiGuardaYSegundoNuevoVacia() {
  Banco b;
  b.Cambiar(QStringLiteral("NOP"));
  const std::string ruta = b.carpeta / "prueba.asm";
  // Two things are queued: Yes for the question, and the file for the save dialog that follows
  // because the document has no name yet.
  b.dialogos.respuestas = {Respuesta::Si};
  b.dialogos.archivos = {W(ruta)};
  b.ventana.Nuevo1->trigger();
  QCOMPARE(Historia(b.dialogos), (QStringList{"pregunta", "guardar"}));
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("NOP"));
  QCOMPARE(b.Texto(), std::string("NOP"));
  QVERIFY(!b.ventana.GetModificado());
  QCOMPARE(b.Direc(), QString::fromStdString(ruta));
  b.ventana.Nuevo1->trigger();
  // Still the two events of the first New, so the second one showed no box and no dialog.
  QCOMPARE(Historia(b.dialogos).size(), 2);
  QCOMPARE(b.editor()->toPlainText(), QString());
  QCOMPARE(b.Direc(), QStringLiteral("Nuevo archivo"));
  QVERIFY(b.dialogos.inesperados.empty());
}

// Open: the question's answers, the save it may start and the dialog.
void PruebaVentana::abrir_data() {
  // `guardarComoElige` says whether the save dialog gets a file or is cancelled, and `abrirElige`
  // the same for the open dialog. `historia` is the full order of boxes, and `cargado` whether the
  // chosen file ends up as the document.
  QTest::addColumn<bool>("modificado");
  QTest::addColumn<QString>("respuesta");
  QTest::addColumn<bool>("guardarComoElige");
  QTest::addColumn<bool>("abrirElige");
  QTest::addColumn<QStringList>("historia");
  QTest::addColumn<bool>("cargado");
  QTest::newRow("sin cambios, elige") << false << "" << false << true << QStringList{"abrir"} << true;
  QTest::newRow("sin cambios, cancela") << false << "" << false << false << QStringList{"abrir"} << false;
  QTest::newRow("no") << true << "no" << false << true << QStringList{"pregunta", "abrir"} << true;
  QTest::newRow("cancelar") << true << "cancelar" << false << false << QStringList{"pregunta"} << false;
  // For Open, a question closed without an answer goes on as No does, and the unsaved text is
  // replaced. Only Cancel ends the command at this point.
  QTest::newRow("cerrada sigue") << true << "cerrado" << false << true << QStringList{"pregunta", "abrir"} << true;
  // Cancelling the save dialog does not end Open either: the open dialog follows and the chosen
  // file replaces the unsaved text. A save that fails is another matter, see guardadoFallido().
  QTest::newRow("si, guardar como cancelado, sigue")
      << true << "si" << false << true << QStringList{"pregunta", "guardar", "abrir"} << true;
  QTest::newRow("si, guarda y abre")
      << true << "si" << true << true << QStringList{"pregunta", "guardar", "abrir"} << true;
}

void PruebaVentana::abrir() {
  QFETCH(bool, modificado);
  QFETCH(QString, respuesta);
  QFETCH(bool, guardarComoElige);
  QFETCH(bool, abrirElige);
  QFETCH(QStringList, historia);
  QFETCH(bool, cargado);
  for (const bool porBoton : {false, true}) {
    Banco b;
    const std::string otro = b.Archivo("otro.asm", "FIN\r\nEND");
    const std::string copia = b.carpeta / "copia.asm";
    if (modificado) b.Cambiar(QStringLiteral("sin guardar"));
    if (!respuesta.isEmpty()) b.dialogos.respuestas.push_back(RespuestaDe(respuesta));
    // The dialogs take their files in the order they are queued. With Yes the save dialog comes
    // first, so its answer, a file or a cancel, must go in before the one for the open dialog.
    if (respuesta == "si") b.dialogos.archivos.push_back(guardarComoElige ? std::optional(W(copia)) : std::nullopt);
    b.dialogos.archivos.push_back(abrirElige ? std::optional(W(otro)) : std::nullopt);
    porBoton ? b.ventana.botonAbrirA->click() : b.ventana.Abrir1->trigger();
    QCOMPARE(Historia(b.dialogos), historia);
    QVERIFY(b.dialogos.inesperados.empty());
    // The open dialog is the window's `abrir`, with its filter.
    if (historia.contains("abrir")) QVERIFY(b.dialogos.sucesos.back().texto == b.ventana.abrir.filtro);
    // The old text must have reached its file before the new document took its place in the
    // editor.
    if (guardarComoElige) QCOMPARE(pruebas::LeerArchivo(copia), std::string("sin guardar"));
    if (cargado) {
      QCOMPARE(b.Texto(), std::string("FIN\r\nEND"));
      QVERIFY(b.ventana.GetNombreArchivo() == W(otro));
      QCOMPARE(b.Direc(), QString::fromStdString(otro));
      QVERIFY(!b.ventana.GetModificado());
    } else {
      // When nothing is loaded the document stays untitled, with its text and its modified mark as
      // they were before the command.
      QCOMPARE(b.Texto(), std::string(modificado ? "sin guardar" : ""));
      QCOMPARE(b.ventana.GetModificado(), modificado);
      QCOMPARE(b.Direc(), QStringLiteral("Nuevo archivo"));
    }
  }
}

// Loads that fail: the message, then (for a file that cannot be opened) the
// Open command with its question; the document stays as it was.
void PruebaVentana::cargaFallida_data() {
  // `historia` holds what the failed load shows, without the question and dialog of the first
  // Open; the test adds those. A file that cannot be opened leads back to Open, while a read error
  // or an unknown failure ends with its message.
  QTest::addColumn<QString>("caso");
  QTest::addColumn<bool>("modificado");
  QTest::addColumn<QStringList>("historia");
  const QString abriendo = QStringLiteral("error|ERROR abriendo el archivo.");
  QTest::newRow("no existe") << "falta" << false << QStringList{abriendo, "abrir"};
  QTest::newRow("no existe, modificado") << "falta" << true << QStringList{abriendo, "pregunta", "abrir"};
  QTest::newRow("carpeta") << "carpeta" << false << QStringList{abriendo, "abrir"};
  QTest::newRow("nombre vacio") << "vacio" << false << QStringList{abriendo, "abrir"};
  QTest::newRow("E/S al leer") << "es" << true << QStringList{"error|ERROR. Problema de E/S"};
  QTest::newRow("tuberia") << "tuberia" << false << QStringList{abriendo, "abrir"};
  QTest::newRow("dispositivo") << "dispositivo" << true << QStringList{abriendo, "pregunta", "abrir"};
  QTest::newRow("cortado al leer") << "cortado" << false << QStringList{"error|ERROR. Problema de E/S"};
  QTest::newRow("otro fallo") << "otro" << false << QStringList{"simple|ERROR DESCONOCIDO"};
  QTest::newRow("sin memoria") << "memoria" << true << QStringList{"simple|ERROR DESCONOCIDO"};
}

void PruebaVentana::cargaFallida() {
  QFETCH(QString, caso);
  QFETCH(bool, modificado);
  QFETCH(QStringList, historia);
  Banco b;
  // A real document is loaded first, so the test can show that a failed load leaves its text, name
  // and address in place.
  const std::string previo = b.carpeta / "previo.asm";
  b.Cargado(previo, "MOVE D0,D1");
  b.dialogos.sucesos.clear();
  if (modificado) b.Cambiar(QStringLiteral("X"));
  const std::string antes = b.Texto();

  // The default is a file that does not exist, and cases with their own path replace it. The cases
  // "cortado", "otro" and "memoria" keep this path, since their result is supplied by the replaced
  // read function.
  std::string ruta = b.carpeta / "no-existe.asm";
  if (caso == "carpeta") ruta = b.carpeta.ruta().string();
  if (caso == "vacio") ruta.clear();
  if (caso == "es") ruta = "/proc/self/mem";  // opens, but reading at 0 is an I/O error
  // A FIFO without a writer: opening it for reading would block forever.
  if (caso == "tuberia") QCOMPARE(::mkfifo(ruta.c_str(), 0666), 0);
  if (caso == "dispositivo") ruta = "/dev/zero";
  pruebas::ServicioConFallos archivos;
  b.ventana.UsarArchivos(archivos);
  // Makes every read end with the given step and error code, without filling the text. The inner
  // function copies both values, because it is called later, when the parameters of this one no
  // longer exist.
  const auto leerDa = [&](Archivos::Paso paso, int codigo) {
    archivos.leer = [=](const std::string&, std::string&, Archivos::Huella*) {
      Archivos::Resultado r;
      r.paso = paso;
      r.codigo = codigo;
      return r;
    };
  };
  if (caso == "cortado") leerDa(Archivos::Paso::Encogido, 0);
  // A step that belongs to saving, with a code the load has no message for: it must end as an
  // unknown error, not as one of the known ones.
  if (caso == "otro") leerDa(Archivos::Paso::Reemplazar, EXDEV);
  if (caso == "memoria")
    archivos.leer = [](const std::string&, std::string&, Archivos::Huella*) -> Archivos::Resultado {
      // Thrown in place of a result. The window has to catch it and show the same message as for
      // an unknown failure, with the document untouched.
      throw std::bad_alloc();
    };
  // Open, answering No to the question when there is one, picks the file.
  if (modificado) b.dialogos.respuestas.push_back(Respuesta::No);
  // Answers are taken in order. The first No goes to the Open that picks the file, and this one to
  // the Open that the failed load starts by itself.
  if (historia.contains("pregunta")) b.dialogos.respuestas.push_back(Respuesta::No);
  b.dialogos.archivos.push_back(W(ruta));
  // Cancels the second open dialog; otherwise the command would ask for a file with no answer
  // queued.
  if (historia.contains("abrir")) b.dialogos.archivos.push_back(std::nullopt);
  b.ventana.Abrir1->trigger();
  // Puts the first Open in front of the row's history. For "no existe, modificado" the whole is:
  // pregunta, abrir, error, pregunta, abrir.
  QStringList esperada = QStringList{"abrir"} + historia;
  if (modificado) esperada.prepend("pregunta");
  QCOMPARE(Historia(b.dialogos), esperada);
  QVERIFY(b.dialogos.inesperados.empty());
  QCOMPARE(b.Texto(), antes);
  // The name and the address field must both still show the earlier file, so that a following Save
  // writes to the file the text came from.
  QVERIFY(b.ventana.GetNombreArchivo() == W(previo));
  QCOMPARE(b.Direc(), QString::fromStdString(previo));
  QCOMPARE(b.ventana.GetModificado(), modificado);
}

void PruebaVentana::cargaSinPermisoDeLectura() {
  Banco b;
  const std::string ruta = b.Archivo("cerrado.asm", "SECRETO");
  ::chmod(ruta.c_str(), 0);
  // Root can read a file whatever its mode, so the load runs as an ordinary user. The conditions
  // are returned together as one bool because QCOMPARE leaves the enclosing function with a plain
  // return, which a function that returns a value cannot do.
  QVERIFY(pruebas::ComoUsuarioSinPrivilegios([&] {
    b.dialogos.archivos = {std::nullopt};
    b.ventana.Direc->setText(QString::fromStdString(ruta));
    emit b.ventana.Direc->returnPressed();
    // The address field keeps the name that was typed although the document stays untitled, so the
    // user can correct it.
    return Historia(b.dialogos) == QStringList{"error|ERROR abriendo el archivo.", "abrir"} &&
           b.Texto().empty() && b.Direc() == QString::fromStdString(ruta) && b.ventana.GetNombreArchivo().empty();
  }));
}

// The name given on the command line goes exactly the way of one typed into
// the address field: the file loads, or the same error and open dialog.
void PruebaVentana::archivoDeLaLineaDeOrdenes() {
  {
    // A name with an accent and a space, and text with tabs and "\r\n", show that neither the path
    // nor the contents are altered on the way.
    Banco b;
    const std::string ruta = b.Archivo("Práctica 1.asm", "INICIO\tMOVE.B\t#1,D0\r\n\tEND");
    b.ventana.AbrirNombreDeLineaDeOrdenes(W(ruta));
    QVERIFY(b.dialogos.sucesos.empty());
    QCOMPARE(b.Texto(), std::string("INICIO\tMOVE.B\t#1,D0\r\n\tEND"));
    QVERIFY(b.ventana.GetNombreArchivo() == W(ruta));
    QCOMPARE(b.Direc(), QString::fromStdString(ruta));
    QVERIFY(!b.ventana.GetModificado());
  }
  {
    // The failing half: one answer is queued, to cancel the open dialog that comes after the
    // message. The field shows the name that was asked for, but the document does not take it.
    Banco b;
    const std::string ruta = b.carpeta / "no existe.asm";
    b.dialogos.archivos = {std::nullopt};
    b.ventana.AbrirNombreDeLineaDeOrdenes(W(ruta));
    QCOMPARE(Historia(b.dialogos), (QStringList{"error|ERROR abriendo el archivo.", "abrir"}));
    QVERIFY(b.Texto().empty());
    QVERIFY(b.ventana.GetNombreArchivo().empty());
    QCOMPARE(b.Direc(), QString::fromStdString(ruta));
  }
}

// A document with a name is saved straight to its file, with no question and no dialog.
void PruebaVentana::guardarConNombre() {
  for (const bool porBoton : {false, true}) {
    Banco b;
    const std::string ruta = b.carpeta / "p.asm";
    b.Cargado(ruta, "A\r\nB");
    b.dialogos.sucesos.clear();
    b.editor()->moveCursor(QTextCursor::End);
    b.Cambiar(QStringLiteral("\nC"));
    porBoton ? b.ventana.botonGuardarA->click() : b.ventana.Guardar1->trigger();
    QVERIFY(b.dialogos.sucesos.empty());
    // The break typed as "\n" reaches the file as "\r\n", like those that came from the file.
    QCOMPARE(pruebas::LeerArchivo(ruta), std::string("A\r\nB\r\nC"));
    QVERIFY(!b.ventana.GetModificado());
    QVERIFY(b.ventana.GetNombreArchivo() == W(ruta));
  }
}

// On a document without a name, Save and Save as do the same: both open the save dialog, and the
// chosen file becomes the document's name. The loop runs one of them per pass.
void PruebaVentana::guardarComoSinNombre() {
  for (const bool porMenuGuardar : {false, true}) {
    Banco b;
    b.Cambiar(QStringLiteral("ETQ\tNOP"));
    const std::string ruta = b.carpeta / "prueba.asm";
    b.dialogos.archivos = {W(ruta)};
    porMenuGuardar ? b.ventana.Guardar1->trigger() : b.ventana.Guardarcomo1->trigger();
    QCOMPARE(Historia(b.dialogos), QStringList{"guardar"});
    QVERIFY(b.dialogos.sucesos.back().texto == b.ventana.guardar.filtro);
    // The tab typed by the user is written as a tab, and no break is added at the end.
    QCOMPARE(pruebas::LeerArchivo(ruta), std::string("ETQ\tNOP"));
    QVERIFY(!b.ventana.GetModificado());
    QCOMPARE(b.Direc(), QString::fromStdString(ruta));
    QVERIFY(b.ventana.GetNombreArchivo() == W(ruta));
    // Save as on a named document asks again and writes where it is told.
    const std::string otra = b.carpeta / "otra.asm";
    b.dialogos.archivos = {W(otra)};
    b.ventana.Guardarcomo1->trigger();
    QCOMPARE(pruebas::LeerArchivo(otra), std::string("ETQ\tNOP"));
    QVERIFY(b.ventana.GetNombreArchivo() == W(otra));
  }
}

// Cancelling the save dialog leaves everything as it was. The document stays modified, so the text
// is still asked about when the window is closed.
void PruebaVentana::guardarComoCancelado() {
  Banco b;
  b.Cambiar();
  b.dialogos.archivos = {std::nullopt};
  b.ventana.Guardar1->trigger();
  QCOMPARE(Historia(b.dialogos), QStringList{"guardar"});
  QVERIFY(b.ventana.GetModificado());
  QVERIFY(b.ventana.GetNombreArchivo().empty());
  QCOMPARE(b.Direc(), QStringLiteral("Nuevo archivo"));
}

// Loads a file that has every kind of line break and every other byte value, and saves it again.
// The breaks come out as "\r\n" and the rest unchanged, byte 0 included.
void PruebaVentana::saltosNormalizadosYTodosLosBytes() {
  Banco b;
  std::string todos;
  // Collects the 254 byte values that are not part of a line break. CR and LF are left out because
  // they would be rewritten and blur the comparison.
  for (int i = 0; i < 256; ++i)
    if (i != '\r' && i != '\n') todos.push_back(static_cast<char>(i));
  // "\r\n\n\r" in the middle is three breaks: CR with LF counts as one, then a lone LF, then a
  // lone CR, as the byte after it is 0 and not LF. With those after "uno" and "dos" and the last
  // one, that makes six.
  const std::string entrada = "uno\ndos\rtres\r\n\n\r" + todos + "\n";
  const std::string ruta = b.carpeta / "bytes.asm";
  b.Cargado(ruta, entrada);
  QVERIFY(b.dialogos.Mensajes().empty());
  // The document is not modified, and Save writes it all the same; this is how the normalised
  // breaks reach the disk.
  b.ventana.Guardar1->trigger();
  QCOMPARE(pruebas::LeerArchivo(ruta), "uno\r\ndos\r\ntres\r\n\r\n\r\n" + todos + "\r\n");
}

// Saves that fail: the message, what the file holds afterwards and the
// document's state; the old file is never lost, and a save asked for by
// another command (close, Open, New, a drop of a missing file) stops it.
void PruebaVentana::guardadoFallido_data() {
  // The step says where the save failed and the code is the system's error number. The same code
  // can give different words depending on the step: EACCES is "Permiso denegado" when creating,
  // but a read-only notice for SoloLectura. A "%1" in the message stands for the file's path,
  // which the test fills in.
  QTest::addColumn<int>("paso");
  QTest::addColumn<int>("codigo");
  QTest::addColumn<bool>("incompleto");
  QTest::addColumn<QString>("mensaje");
  const auto fila = [](const char* nombre, Archivos::Paso paso, int codigo, bool incompleto, const char* mensaje) {
    QTest::newRow(nombre) << int(paso) << codigo << incompleto << QString::fromUtf8(mensaje);
  };
  // An I/O error that left the file whole gives the short message. The next row has the same step
  // and code, but with `incompleto` set, so the text must warn about the file on disk and name a
  // way to keep the work.
  fila("E/S", Archivos::Paso::Escribir, EIO, false, "simple|ERROR de ENTRADA/SALIDA.");
  fila("E/S, archivo incompleto", Archivos::Paso::Escribir, EIO, true,
       "error|Error al escribir el archivo \"%1\". Error de entrada/salida en el dispositivo. El archivo ha "
       "quedado incompleto en el disco; el texto sigue en el editor: guárdelo con \"Guardar como...\".");
  fila("crear", Archivos::Paso::Crear, EACCES, false, "error|No se puede crear el archivo \"%1\". Permiso denegado.");
  fila("disco lleno", Archivos::Paso::Escribir, ENOSPC, false,
       "error|Error al escribir el archivo \"%1\". No queda espacio en el disco.");
  fila("cuota", Archivos::Paso::Escribir, EDQUOT, false,
       "error|Error al escribir el archivo \"%1\". Se ha superado la cuota de disco.");
  fila("reemplazar", Archivos::Paso::Reemplazar, EBUSY, false,
       "error|No se puede crear el archivo \"%1\". El dispositivo o el recurso está ocupado.");
  fila("sistema de solo lectura", Archivos::Paso::Crear, EROFS, false,
       "error|No se puede crear el archivo \"%1\". El sistema de archivos es de solo lectura.");
  fila("solo lectura", Archivos::Paso::SoloLectura, EACCES, false,
       "error|No se puede escribir el archivo \"%1\": es de solo lectura.");
  // There is no system error here, so the code is 0 and the message ends without a reason from the
  // system.
  fila("no es un archivo normal", Archivos::Paso::NoRegular, 0, false,
       "error|No se puede escribir el archivo \"%1\": no es un archivo normal.");
  fila("cortado al leer lo viejo", Archivos::Paso::Encogido, 0, false,
       "error|Error al leer el archivo \"%1\". El archivo se acortó mientras se leía.");
}

void PruebaVentana::guardadoFallido() {
  QFETCH(int, paso);
  QFETCH(int, codigo);
  QFETCH(bool, incompleto);
  QFETCH(QString, mensaje);
  Archivos::Resultado fallo;
  fallo.paso = static_cast<Archivos::Paso>(paso);
  fallo.codigo = codigo;
  fallo.incompleto = incompleto;
  // Outlives every window below, which save through it.
  pruebas::ServicioConFallos archivos;
  // The load goes through the window's own file service; the failing one is put in place
  // afterwards. `dialogos` is cleared in between, so the histories below start at the command
  // being tested.
  const auto preparar = [&](Banco& b, const std::string& ruta) {
    b.Cargado(ruta, "VIEJO");
    b.dialogos.sucesos.clear();
    b.Cambiar();
    // Returns the prepared failure without touching the disk. The check that the file still holds
    // its old text therefore shows that the window does not write by any other way.
    archivos.reemplazar = [&](const std::string&, std::string_view, Archivos::Huella*, const Archivos::Opciones&) {
      return fallo;
    };
    b.ventana.UsarArchivos(archivos);
  };
  // What must hold after every failed save: the text, the modified mark and the name stay, and the
  // old file is whole. Keeping the mark matters most, since without it the next close would drop
  // the text without asking.
  const auto comprobarDocumento = [](Banco& b, const std::string& ruta) {
    QCOMPARE(b.Texto(), std::string("cambioVIEJO"));
    QVERIFY(b.ventana.GetModificado());
    QVERIFY(b.ventana.GetNombreArchivo() == W(ruta));
    QCOMPARE(pruebas::LeerArchivo(ruta), std::string("VIEJO"));
    QVERIFY(b.dialogos.inesperados.empty());
  };

  // Save.
  {
    Banco b;
    const std::string ruta = b.carpeta / "f.asm";
    preparar(b, ruta);
    b.ventana.Guardar1->trigger();
    // The short I/O message has no "%1", and arg() then gives it back unchanged, so the same line
    // serves for all rows.
    QCOMPARE(Historia(b.dialogos), QStringList{mensaje.arg(QString::fromStdString(ruta))});
    comprobarDocumento(b, ruta);
  }
  // Close with Yes: the window stays open with its text.
  {
    Banco b;
    const std::string ruta = b.carpeta / "f.asm";
    preparar(b, ruta);
    b.dialogos.respuestas = {Respuesta::Si};
    // The signal is watched besides the visibility, because a receiver that acts on it would treat
    // the window as gone.
    QSignalSpy cerrado(&b.ventana, &TFrmZORVEN::cerrado);
    b.ventana.show();
    QVERIFY(!b.ventana.close());
    QVERIFY(b.ventana.isVisible());
    QCOMPARE(cerrado.count(), 0);
    QCOMPARE(Historia(b.dialogos), (QStringList{"pregunta", mensaje.arg(QString::fromStdString(ruta))}));
    comprobarDocumento(b, ruta);
  }
  // Open and New with Yes: the command ends after the message, without the
  // open dialog, so the unsaved text cannot be replaced.
  for (const bool abrir : {true, false}) {
    Banco b;
    const std::string ruta = b.carpeta / "f.asm";
    preparar(b, ruta);
    b.dialogos.respuestas = {Respuesta::Si};
    abrir ? b.ventana.Abrir1->trigger() : b.ventana.Nuevo1->trigger();
    QCOMPARE(Historia(b.dialogos), (QStringList{"pregunta", mensaje.arg(QString::fromStdString(ruta))}));
    comprobarDocumento(b, ruta);
  }
  // A dropped file that cannot be opened leads to the Open command: the same.
  {
    Banco b;
    const std::string ruta = b.carpeta / "f.asm";
    preparar(b, ruta);
    b.dialogos.respuestas = {Respuesta::Si};
    b.ventana.show();
    // The file is never created, so the drop fails to load. That leads to the Open command, which
    // asks about the changes; Yes then meets the failing save.
    QVERIFY(Soltar(&b.ventana, b.editor(), {QUrl::fromLocalFile(QString::fromStdString(b.carpeta / "falta.asm"))}));
    // The list ends with the save error. An "abrir" after it would mean that the user could pick
    // another file and lose the text that had just failed to be saved.
    QCOMPARE(Historia(b.dialogos), (QStringList{"error|ERROR abriendo el archivo.", "pregunta",
                                                mensaje.arg(QString::fromStdString(ruta))}));
    comprobarDocumento(b, ruta);
  }
}

// A writable file in a folder the user may not write is saved, in place.
void PruebaVentana::guardarEnCarpetaSinPermiso() {
  // Replacing a file through a copy needs to create a new name in its folder, which mode 0555
  // forbids. Writing into the existing file needs no more than permission on the file itself, so
  // that way must be taken.
  Banco b;
  const std::string carpeta = b.carpeta / "solo-lectura";
  QVERIFY(::mkdir(carpeta.c_str(), 0755) == 0);
  const std::string ruta = carpeta + "/p.asm";
  pruebas::EscribirArchivo(ruta, "VIEJO");
  ::chmod(ruta.c_str(), 0666);
  // Closed to its owner too: a user who runs the tests owns the folder.
  QVERIFY(::chmod(carpeta.c_str(), 0555) == 0);
  // Taken before the save, to compare the file's identity and owner afterwards.
  struct stat antes {};
  ::stat(ruta.c_str(), &antes);
  b.Cargado(ruta, "VIEJO");
  b.dialogos.sucesos.clear();
  b.Cambiar(QStringLiteral("NUEVO "));
  QVERIFY(pruebas::ComoUsuarioSinPrivilegios([&] {
    b.dialogos.respuestas = {Respuesta::Si};
    b.ventana.show();
    // Saving through the close question checks two things at once: that the write works and that a
    // successful save lets the window close.
    const bool cerro = b.ventana.close();
    return cerro && Historia(b.dialogos) == QStringList{"pregunta"} && !b.ventana.GetModificado() &&
           pruebas::LeerArchivo(ruta) == "NUEVO VIEJO";
  }));
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("NUEVO VIEJO"));
  struct stat despues {};
  ::stat(ruta.c_str(), &despues);
  // The same inode means that the old file was written into. A copy renamed over it would have
  // brought a new inode, and perhaps another owner.
  QCOMPARE(despues.st_ino, antes.st_ino);
  QCOMPARE(despues.st_uid, antes.st_uid);
  // The mask keeps the permission bits and drops those that tell the file's type.
  QCOMPARE(despues.st_mode & 07777, 0666u);
}

void PruebaVentana::guardarEnDiscoLleno() {
  // A file system of its own, small enough to fill up without touching the real disk. Mounting it
  // needs root, so elsewhere the test is skipped, not failed.
  pruebas::SistemaLleno lleno("64k");
  if (!lleno.montado()) QSKIP("montar un tmpfs pequeño necesita ser root");
  // Replaced through a copy, and written in place (a second link): neither
  // touches the old file when the disk is full.
  for (const bool enSitio : {false, true}) {
    Banco b;
    const std::string ruta = lleno.carpeta() / (enSitio ? "enlazado.asm" : "p.asm");
    b.Cargado(ruta, "VIEJO");
    // The second name is made after the load and before the save. A rename would separate the two
    // names, so a file with several links is written in place.
    if (enSitio) std::filesystem::create_hard_link(ruta, lleno.carpeta() / "otro.asm");
    b.dialogos.sucesos.clear();
    // 200 * 1024 characters are 204800 bytes, well above the 64k of the file system, so the write
    // cannot fit even when nothing else is there.
    b.Cambiar(QString(200 * 1024, u'x'));
    b.ventana.Guardar1->trigger();
    QCOMPARE(Historia(b.dialogos),
             QStringList{QStringLiteral("error|Error al escribir el archivo \"%1\". No queda espacio en el disco.")
                             .arg(QString::fromStdString(ruta))});
    QCOMPARE(pruebas::LeerArchivo(ruta), std::string("VIEJO"));
    QVERIFY(b.ventana.GetModificado());
  }
}

// A read-only file is refused, by whoever saves it; nothing changes.
void PruebaVentana::guardarSoloLectura() {
  Banco b;
  // The file is created writable and closed after the load, since Cargado writes it again and
  // would not be able to as an ordinary user.
  const std::string ruta = b.Archivo("ro.asm", "VIEJO");
  const QString esperado =
      QStringLiteral("error|No se puede escribir el archivo \"%1\": es de solo lectura.").arg(QString::fromStdString(ruta));
  b.Cargado(ruta, "VIEJO");
  ::chmod(ruta.c_str(), 0444);
  b.dialogos.sucesos.clear();
  b.Cambiar();
  // With mode 0444 root could still write by force. The save has to refuse on account of the mode,
  // so the result is the same for whoever runs the test.
  b.ventana.Guardar1->trigger();
  QCOMPARE(Historia(b.dialogos), QStringList{esperado});
  QVERIFY(b.ventana.GetModificado());
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("VIEJO"));
  // Root's 0644 file, saved by another user.
  if (::geteuid() != 0) QSKIP("solo root puede dejar un archivo suyo para que lo guarde otro usuario");
  ::chmod(ruta.c_str(), 0644);
  b.dialogos.sucesos.clear();
  // Now the mode lets the owner write, but the user saving is not the owner. The message must be
  // the same one, and the document stays modified after both attempts.
  QVERIFY(pruebas::ComoUsuarioSinPrivilegios([&] {
    b.ventana.Guardar1->trigger();
    return Historia(b.dialogos) == QStringList{esperado} && b.ventana.GetModificado();
  }));
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("VIEJO"));
}

void PruebaVentana::guardarArchivoNuevoConLaMascara() {
  Banco b;
  b.Cambiar(QStringLiteral("NOP"));
  const std::string ruta = b.carpeta / "nuevo.asm";
  b.dialogos.archivos = {W(ruta)};
  // The mask belongs to the whole process, so it is set just around the save and put back before
  // any check can leave the function. A new file asks for 0666, and 0666 without the bits of 022
  // gives the 0644 expected below.
  const mode_t anterior = ::umask(022);
  b.ventana.Guardarcomo1->trigger();
  ::umask(anterior);
  struct stat st {};
  QCOMPARE(::stat(ruta.c_str(), &st), 0);
  QCOMPARE(st.st_mode & 07777, 0644u);
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("NOP"));
}

// Another program wrote or removed the file after it was loaded: saving
// asks before it overwrites that version, and writes a removed file again.
void PruebaVentana::cambiadoEnDisco_data() {
  // `cambio` says what happens on disk after the load, `pregunta` whether saving must ask, and
  // `guardado` whether the document ends up in the file.
  QTest::addColumn<QString>("cambio");
  QTest::addColumn<QString>("respuesta");
  QTest::addColumn<bool>("pregunta");
  QTest::addColumn<bool>("guardado");
  QTest::newRow("escrito por otro, si") << "escrito" << "si" << true << true;
  QTest::newRow("escrito por otro, no") << "escrito" << "no" << true << false;
  QTest::newRow("escrito por otro, cerrada") << "escrito" << "cerrado" << true << false;
  // The new text has the same length, 9 bytes, and the file gets its old time back, so size and
  // modification time together are not enough to notice this change. The question must come all
  // the same.
  QTest::newRow("mismo tamano y hora, no") << "mismaHora" << "no" << true << false;
  // The opposite case: the bytes are equal and the time alone differs. This counts as changed too,
  // so the question is asked.
  QTest::newRow("solo la hora, si") << "hora" << "si" << true << true;
  // With the file gone there is no other version to lose, so it is written again without asking.
  QTest::newRow("borrado") << "borrado" << "" << false << true;
  QTest::newRow("sin cambios") << "ninguno" << "" << false << true;
}

void PruebaVentana::cambiadoEnDisco() {
  QFETCH(QString, cambio);
  QFETCH(QString, respuesta);
  QFETCH(bool, pregunta);
  QFETCH(bool, guardado);
  Banco b;
  const std::string ruta = b.carpeta / "c.asm";
  // Sets both times of the file to a whole second, so that two writes can be made to look as if
  // they happened at the same moment.
  const auto fecha = [&](time_t segundos) {
    const timespec t[2] = {{segundos, 0}, {segundos, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, ruta.c_str(), t, 0), 0);
  };
  pruebas::EscribirArchivo(ruta, "ORG $1000");
  fecha(1000000000);
  // Opened by hand and not with Cargado, which would write the file again and undo the date just
  // set.
  b.dialogos.archivos.push_back(W(ruta));
  b.ventana.Abrir1->trigger();
  b.dialogos.sucesos.clear();
  b.Cambiar(QStringLiteral("MIO "));
  std::string enDisco = "ORG $1000";
  if (cambio == "escrito") enDisco = "ORG $1000\r\nEND OTRO PROGRAMA";
  if (cambio == "mismaHora") enDisco = "ORG $2000";
  // The "borrado" case passes through here as well; the file is removed a few lines below, so what
  // is written does not matter to it.
  if (cambio != "ninguno" && cambio != "hora") pruebas::EscribirArchivo(ruta, enDisco);
  if (cambio == "mismaHora") fecha(1000000000);
  if (cambio == "hora") fecha(1200000000);
  if (cambio == "borrado") std::filesystem::remove(ruta);
  if (!respuesta.isEmpty()) b.dialogos.respuestas = {RespuestaDe(respuesta)};
  b.ventana.Guardar1->trigger();
  QStringList esperada;
  if (pregunta)
    esperada << QStringLiteral("pregunta|El archivo \"%1\" ha cambiado en el disco desde que se abrió. "
                               "¿Quiere reemplazarlo?")
                    .arg(QString::fromStdString(ruta));
  QCOMPARE(Historia(b.dialogos), esperada);
  // It must be a plain yes or no question, unlike the one about unsaved changes, which can also be
  // cancelled.
  if (pregunta) QVERIFY(b.dialogos.sucesos[0].siNo);
  QVERIFY(b.dialogos.inesperados.empty());
  // If saved, the file holds the document, with the typed text in front. If not, it holds what the
  // other program left: `enDisco` is the text as it stands after that change.
  QCOMPARE(pruebas::LeerArchivo(ruta), guardado ? std::string("MIO ORG $1000") : enDisco);
  QCOMPARE(b.ventana.GetModificado(), !guardado);
  if (!guardado) return;
  // What was saved is the version known now: the next save does not ask.
  b.dialogos.sucesos.clear();
  // The caret is still behind "MIO ", so this text goes between it and the loaded line, as the
  // last comparison shows.
  b.Cambiar(QStringLiteral("OTRA VEZ "));
  b.ventana.Guardar1->trigger();
  QCOMPARE(Historia(b.dialogos), QStringList{});
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("MIO OTRA VEZ ORG $1000"));
}

// Closing with Yes, then No to replacing the other version: the window
// stays open with the text, the other version stays on disk.
void PruebaVentana::cambiadoEnDiscoAlCerrar() {
  Banco b;
  const std::string ruta = b.carpeta / "c.asm";
  b.Cargado(ruta, "ORG $1000");
  b.dialogos.sucesos.clear();
  b.Cambiar(QStringLiteral("MIO "));
  pruebas::EscribirArchivo(ruta, "OTRO PROGRAMA");
  // Two questions in a row: Yes to saving the changes, then No to replacing the file. The second
  // answer must stop the close, because the text has not been saved anywhere.
  b.dialogos.respuestas = {Respuesta::Si, Respuesta::No};
  QSignalSpy cerrado(&b.ventana, &TFrmZORVEN::cerrado);
  b.ventana.show();
  QVERIFY(!b.ventana.close());
  QCOMPARE(cerrado.count(), 0);
  QCOMPARE(Historia(b.dialogos).size(), 2);
  QCOMPARE(Historia(b.dialogos)[0], QStringLiteral("pregunta"));
  // Checks the start of the text alone, since the full wording is compared in cambiadoEnDisco().
  QVERIFY(Historia(b.dialogos)[1].startsWith(QStringLiteral("pregunta|El archivo")));
  QCOMPARE(b.Texto(), std::string("MIO ORG $1000"));
  QVERIFY(b.ventana.GetModificado());
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("OTRO PROGRAMA"));
}

// A file the user can no longer read (mode 0200 after another program's
// write) may have changed: the question is asked, and No keeps it.
void PruebaVentana::cambiadoEnDiscoIlegible() {
  Banco b;
  const std::string ruta = b.Archivo("c.asm", "ORG $1000");
  // Changing the mode of a file is allowed to its owner, and the block below does so as an
  // ordinary user. When the tests run as root, the file is handed over first.
  if (::geteuid() == 0) QCOMPARE(::chown(ruta.c_str(), 65534, 65534), 0);
  QVERIFY(pruebas::ComoUsuarioSinPrivilegios([&] {
    b.Cargado(ruta, "ORG $1000");
    b.dialogos.sucesos.clear();
    b.Cambiar(QStringLiteral("MIO "));
    ::chmod(ruta.c_str(), 0200);
    // Mode 0200 lets the owner write but not read. The save could go ahead, but the contents
    // cannot be compared with what was loaded, so the window has to ask instead of taking the file
    // as unchanged.
    b.dialogos.respuestas = {Respuesta::No};
    b.ventana.Guardar1->trigger();
    const QStringList esperada{QStringLiteral("pregunta|El archivo \"%1\" ha cambiado en el disco desde que se "
                                              "abrió. ¿Quiere reemplazarlo?")
                                   .arg(QString::fromStdString(ruta))};
    ::chmod(ruta.c_str(), 0644);
    // The mode was opened again just above so that the file can be read here. The question was
    // shown, the file is as before, and the document still counts as modified.
    return Historia(b.dialogos) == esperada && b.ventana.GetModificado() &&
           pruebas::LeerArchivo(ruta) == "ORG $1000";
  }));
}

// A backup that a save which did not end left beside the file is offered
// when the file is opened. Yes: its text is the document, not saved yet,
// and the save that follows puts it in the file and removes the backup.
// No: the file's text, and the next save puts a fresh backup in its place.
void PruebaVentana::copiaDejada_data() {
  // The row "cerrada" has to behave as No: closing the box must not swap the file's text for the
  // backup's. The second column makes the save write in place instead of replacing the file.
  QTest::addColumn<QString>("respuesta");
  QTest::addColumn<bool>("enSitio");  // the file has a second link
  QTest::newRow("si") << "si" << false;
  QTest::newRow("si, en sitio") << "si" << true;
  QTest::newRow("no") << "no" << false;
  QTest::newRow("no, en sitio") << "no" << true;
  QTest::newRow("cerrada") << "cerrado" << true;
}

void PruebaVentana::copiaDejada() {
  QFETCH(QString, respuesta);
  QFETCH(bool, enSitio);
  Banco b;
  const std::string ruta = b.Archivo("p.asm", "ROTO A MEDIAS");
  // A backup is recognised by its name: the file's full name with this ending, in the same folder,
  // so "p.asm" has "p.asm.copia-zorven".
  const std::string copia = ruta + ".copia-zorven";
  pruebas::EscribirArchivo(copia, "LO QUE HABIA\r\nRTS");
  ::chmod(copia.c_str(), 0600);
  if (enSitio) std::filesystem::create_hard_link(ruta, b.carpeta / "otro.asm");
  // What the window tells the save to do with the backup.
  pruebas::ServicioConFallos archivos;
  // Empty until the first save has gone through the function below, so a save that did not reach
  // the service cannot look like a valid value.
  std::optional<Archivos::CopiaDejada> trato;
  archivos.reemplazar = [&](const std::string& r, std::string_view t, Archivos::Huella* h,
                            const Archivos::Opciones& o) {
    trato = o.copiaDejada;
    // Does the real work after noting the option. The class is named in the call so that the real
    // service's own method runs directly and not one that overrides it.
    return archivos.ServicioReal::ReemplazarArchivo(r, t, h, o);
  };
  b.ventana.UsarArchivos(archivos);
  // Queued before the load, because the question about the backup appears while the file is being
  // opened.
  b.dialogos.respuestas = {RespuestaDe(respuesta)};
  b.Cargado(ruta, "ROTO A MEDIAS");
  const QString pregunta = QStringLiteral("pregunta|Se encontró una copia de seguridad de \"%1\" de un guardado "
                                          "que no terminó (\"%2\"). ¿Quiere abrirla?")
                               .arg(QString::fromStdString(ruta), QString::fromStdString(copia));
  QCOMPARE(Historia(b.dialogos), (QStringList{"abrir", pregunta}));
  QVERIFY(b.dialogos.sucesos[1].siNo);
  const bool si = respuesta == "si";
  QCOMPARE(b.Texto(), std::string(si ? "LO QUE HABIA\r\nRTS" : "ROTO A MEDIAS"));
  // Text taken from the backup is not in the file yet, so it counts as an unsaved change. The
  // file's own text does not.
  QCOMPARE(b.ventana.GetModificado(), si);
  // Even with the backup's text, the document keeps the name of the file. A save must go there and
  // not into the backup.
  QVERIFY(b.ventana.GetNombreArchivo() == W(ruta));
  // Until a save has ended, the backup stays.
  QCOMPARE(pruebas::LeerArchivo(copia), std::string("LO QUE HABIA\r\nRTS"));
  b.dialogos.sucesos.clear();
  // After Yes the document is already modified, and saving it as it is shows that the backup's
  // text is what gets written. After No something has to be typed to have a change to save.
  if (!si) b.Cambiar(QStringLiteral("NUEVO "));
  b.ventana.Guardar1->trigger();
  QCOMPARE(Historia(b.dialogos), QStringList{});
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string(si ? "LO QUE HABIA\r\nRTS" : "NUEVO ROTO A MEDIAS"));
  // Gone in both cases: after a save that ended well, there is nothing left for it to protect.
  QVERIFY(!std::filesystem::exists(copia));
  QVERIFY(!b.ventana.GetModificado());
  // The backup the user opened is this save's backup; a declined one may
  // be replaced.
  QVERIFY(trato == (si ? Archivos::CopiaDejada::Conservar : Archivos::CopiaDejada::Sustituir));
  // Once saved, a backup that appears afterwards is not the user's to
  // replace: the next save is refused and says why.
  pruebas::EscribirArchivo(copia, "OTRA");
  b.dialogos.sucesos.clear();
  // The same window saves again, but now the user has not been asked about the backup that is
  // there. The permission given at the load was good for one completed save.
  b.Cambiar(QStringLiteral("X"));
  b.ventana.Guardar1->trigger();
  QVERIFY(trato == Archivos::CopiaDejada::Rechazar);
  // The refusal names both files and the two ways out: open the backup or delete it. The document
  // stays modified.
  QCOMPARE(Historia(b.dialogos),
           QStringList{QStringLiteral("error|No se puede guardar el archivo \"%1\". Hay una copia de seguridad de un "
                                      "guardado que no terminó (\"%2\"): ábrala en ZORVEN o bórrela antes de guardar.")
                           .arg(QString::fromStdString(ruta), QString::fromStdString(copia))});
  QVERIFY(b.ventana.GetModificado());
}

// A write in place that fails and cannot put the old bytes back leaves its
// backup and says where it is; the next save of the document is not
// refused for it, and removes it once it has ended.
void PruebaVentana::guardadoQueDejaSuCopia() {
  Banco b;
  pruebas::ServicioConFallos archivos;
  // In place: the new bytes are not confirmed (the third flush) and the
  // old ones cannot be written back (the third write; the backup's is the
  // first).
  archivos.Fallar(pruebas::Llamada::Sincronizar, EIO, 3);
  // Fallar takes the call to spoil, the error to give and which call counted from the start. Just
  // that call fails, which is why the second save further down can succeed.
  archivos.Fallar(pruebas::Llamada::EscribirBytes, EIO, 3);
  b.ventana.UsarArchivos(archivos);
  const std::string ruta = b.carpeta / "p.asm";
  const std::string copia = ruta + ".copia-zorven";
  b.Cargado(ruta, "VIEJO");
  // The second link makes the save write in place. That is the way that keeps a backup, since the
  // old bytes are overwritten as the new ones go in.
  std::filesystem::create_hard_link(ruta, b.carpeta / "otro.asm");
  b.dialogos.sucesos.clear();
  b.Cambiar(QStringLiteral("NUEVO "));
  b.ventana.Guardar1->trigger();
  // Both the write and the way back have failed, so the file on disk cannot be relied on. The
  // message has to give the place of the old bytes, as the user could not guess it.
  QCOMPARE(Historia(b.dialogos),
           QStringList{QStringLiteral("error|Error al escribir el archivo \"%1\". Error de entrada/salida en el "
                                      "dispositivo. Lo que había en el disco está en la copia de seguridad \"%2\".")
                           .arg(QString::fromStdString(ruta), QString::fromStdString(copia))});
  QVERIFY(b.ventana.GetModificado());
  QCOMPARE(pruebas::LeerArchivo(copia), std::string("VIEJO"));
  b.dialogos.sucesos.clear();
  // The backup exists at this point, and in copiaDejada() that makes a save fail. Here it belongs
  // to this document's own failed save, so the save must go through.
  b.ventana.Guardar1->trigger();
  QCOMPARE(Historia(b.dialogos), QStringList{});
  // The text was not touched between the two saves, so the file gets what the first one tried to
  // write.
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("NUEVO VIEJO"));
  QVERIFY(!std::filesystem::exists(copia));
  QVERIFY(!b.ventana.GetModificado());
}

// The folder could not be flushed after the rename: the file is the new
// one, so the save is done, with a warning; the next save asks nothing.
void PruebaVentana::guardadoSinConfirmar() {
  Banco b;
  pruebas::ServicioConFallos archivos;
  // The copy's flush is the first, its folder's the second.
  archivos.Fallar(pruebas::Llamada::Sincronizar, EIO, 2);
  b.ventana.UsarArchivos(archivos);
  const std::string ruta = b.carpeta / "p.asm";
  b.Cargado(ruta, "VIEJO");
  b.dialogos.sucesos.clear();
  b.Cambiar(QStringLiteral("NUEVO "));
  b.ventana.Guardar1->trigger();
  // The box is a warning and not an error: the new file is in its place, and what is missing is
  // the disk's word that the change of name will last.
  QCOMPARE(Historia(b.dialogos),
           QStringList{QStringLiteral("aviso|El archivo \"%1\" se ha guardado, pero el disco no ha confirmado que "
                                      "vaya a quedar escrito. Error de entrada/salida en el dispositivo.")
                           .arg(QString::fromStdString(ruta))});
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("NUEVO VIEJO"));
  // The document counts as saved. If it stayed modified, the user would be asked to save text that
  // is already in the file.
  QVERIFY(!b.ventana.GetModificado());
  b.dialogos.sucesos.clear();
  b.Cambiar(QStringLiteral("OTRA "));
  // Asking nothing here shows that the version just written was noted as the known one, despite
  // the warning.
  b.ventana.Guardar1->trigger();
  QCOMPARE(Historia(b.dialogos), QStringList{});
  QCOMPARE(pruebas::LeerArchivo(ruta), std::string("NUEVO OTRA VIEJO"));
}

// A FIFO or a device, by the address field or a drop: refused at once as a
// file that cannot be opened (a FIFO with no writer would hang the window).
void PruebaVentana::cargaNoRegular_data() {
  QTest::addColumn<QString>("via");
  QTest::addColumn<QString>("archivo");
  // Both ways in are crossed with all three files, six rows in total. The formatted name tells
  // them apart in the report, as in "soltar /dev/null".
  for (const char* via : {"direccion", "soltar"})
    for (const char* archivo : {"tuberia", "/dev/zero", "/dev/null"}) QTest::addRow("%s %s", via, archivo) << via << archivo;
}

void PruebaVentana::cargaNoRegular() {
  QFETCH(QString, via);
  QFETCH(QString, archivo);
  Banco b;
  b.ventana.show();
  std::string ruta = archivo.toStdString();
  // The FIFO is made in the test's own folder, while the devices are used by the path given in the
  // table.
  if (archivo == "tuberia") {
    ruta = b.carpeta / "tuberia";
    QCOMPARE(::mkfifo(ruta.c_str(), 0666), 0);
  }
  b.Cambiar(QStringLiteral("sin guardar"));
  // No to the question and then a cancelled dialog: No alone does not drop the text, since it
  // would be replaced only once another file is loaded.
  b.dialogos.respuestas = {Respuesta::No};
  b.dialogos.archivos = {std::nullopt};
  if (via == "direccion") {
    b.ventana.Direc->setText(QString::fromStdString(ruta));
    emit b.ventana.Direc->returnPressed();
  } else {
    QVERIFY(Soltar(&b.ventana, b.editor(), {QUrl::fromLocalFile(QString::fromStdString(ruta))}));
  }
  // The message comes first, then the Open command with its question, as for a file that does not
  // exist.
  QCOMPARE(Historia(b.dialogos), (QStringList{"error|ERROR abriendo el archivo.", "pregunta", "abrir"}));
  QCOMPARE(b.Texto(), std::string("sin guardar"));
  QVERIFY(b.ventana.GetModificado());
  QVERIFY(b.ventana.GetNombreArchivo().empty());
}

// Enter in the address field loads the name typed, without asking about
// unsaved changes.
void PruebaVentana::direccion_data() {
  QTest::addColumn<QString>("nombre");
  QTest::addColumn<bool>("modificado");
  QTest::addColumn<QStringList>("historia");
  // The document is modified and the history is still empty: the file replaces the unsaved text
  // without a question. The question appears in the row below it for a modified document because
  // the failed load starts Open.
  QTest::newRow("existe") << "existe.asm" << true << QStringList{};
  QTest::newRow("no existe") << "falta.asm" << false << QStringList{"error|ERROR abriendo el archivo.", "abrir"};
  QTest::newRow("no existe, modificado")
      << "falta.asm" << true << QStringList{"error|ERROR abriendo el archivo.", "pregunta", "abrir"};
  // The text that the field shows for an untitled document is no special value. Pressing Enter on
  // it looks for a file of that name.
  QTest::newRow("Nuevo archivo") << "Nuevo archivo" << false
                                 << QStringList{"error|ERROR abriendo el archivo.", "abrir"};
}

void PruebaVentana::direccion() {
  QFETCH(QString, nombre);
  QFETCH(bool, modificado);
  QFETCH(QStringList, historia);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  const std::string existe = b.Archivo("existe.asm", "ORG 0");
  if (modificado) b.Cambiar();
  if (historia.contains("pregunta")) b.dialogos.respuestas = {Respuesta::No};
  if (historia.contains("abrir")) b.dialogos.archivos = {std::nullopt};
  // Names from the table become full paths in the test's folder, so where the program was started
  // does not matter. "Nuevo archivo" is left as it is, because the field already contains it.
  const QString escrito = nombre == "Nuevo archivo" ? nombre : QString::fromStdString(b.carpeta / nombre.toStdString());
  if (nombre != "Nuevo archivo") b.ventana.Direc->setText(escrito);
  b.ventana.Direc->setFocus();
  // A real key press on the focused field, so the path from the key to the load is tested and not
  // just the signal.
  QTest::keyClick(b.ventana.Direc, Qt::Key_Return);
  QCOMPARE(Historia(b.dialogos), historia);
  if (historia.isEmpty()) {
    QCOMPARE(b.Texto(), std::string("ORG 0"));
    QVERIFY(b.ventana.GetNombreArchivo() == W(existe));
    QVERIFY(!b.ventana.GetModificado());
    // After a load the keyboard goes to the text, ready for typing. autoTabulacion() relies on
    // this to see where the release of that same Enter ends up.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.editor()));
  } else {
    QVERIFY(b.ventana.GetNombreArchivo().empty());
    QCOMPARE(b.ventana.GetModificado(), modificado);
  }
}

// A relative name typed into the address field means a file beside the
// current document; for an untitled document (or one named without a
// folder), a file in the folder the program was started from.
void PruebaVentana::direccionRelativa_data() {
  QTest::addColumn<QString>("documento");  // "" untitled; "@x" typed into Direc as x; else chosen in the dialog
  QTest::addColumn<QString>("escrito");
  QTest::addColumn<QString>("nombre");     // the document's name afterwards ("" = the load failed)
  QTest::addColumn<QByteArray>("texto");
  // The files called b.asm in the two folders have different texts, so the text loaded tells which
  // folder was searched.
  QTest::newRow("junto al documento") << "sub/a.asm" << "b.asm" << "sub/b.asm" << QByteArray("sub b");
  QTest::newRow("en una subcarpeta del documento") << "sub/a.asm" << "mas/d.asm" << "sub/mas/d.asm"
                                                   << QByteArray("sub mas d");
  // The name is joined to the document's folder as typed, and ".." stays in it: the document is
  // called "sub/../b.asm" and not "b.asm".
  QTest::newRow("carpeta de arriba") << "sub/a.asm" << "../b.asm" << "sub/../b.asm" << QByteArray("arranque b");
  // The file exists in the start folder but not beside the document. That folder is not tried as a
  // second choice, so the load fails and "sub a" stays.
  QTest::newRow("solo en la carpeta de arranque") << "sub/a.asm" << "c.asm" << "" << QByteArray("sub a");
  QTest::newRow("sin titulo: carpeta de arranque") << "" << "b.asm" << "@b.asm" << QByteArray("arranque b");
  // A document that was itself opened by a relative name passes that on: "b.asm" beside
  // "sub/a.asm" becomes "sub/b.asm", still relative.
  QTest::newRow("documento escrito con carpeta relativa") << "@sub/a.asm" << "b.asm" << "@sub/b.asm"
                                                          << QByteArray("sub b");
  QTest::newRow("documento escrito sin carpeta") << "@b.asm" << "c.asm" << "@c.asm" << QByteArray("arranque c");
  QTest::newRow("ruta absoluta") << "sub/a.asm" << "%/c.asm" << "c.asm" << QByteArray("arranque c");
}

void PruebaVentana::direccionRelativa() {
  QFETCH(QString, documento);
  QFETCH(QString, escrito);
  QFETCH(QString, nombre);
  QFETCH(QByteArray, texto);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  std::filesystem::create_directories(b.carpeta / "sub/mas");
  b.Archivo("b.asm", "arranque b");
  b.Archivo("c.asm", "arranque c");
  b.Archivo("sub/a.asm", "sub a");
  b.Archivo("sub/b.asm", "sub b");
  b.Archivo("sub/mas/d.asm", "sub mas d");
  // The current folder is shared by the whole process, so it is kept here and put back before the
  // checks start. A failing check leaves the function at once, and the tests after it would
  // otherwise run in a folder that is about to be deleted.
  const QString anterior = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(b.carpeta.ruta().string()));
  const QString raiz = QString::fromStdString(b.carpeta.ruta().string()) + u'/';
  // Names in the table: "@x" is x as typed, "%" the start-up folder, the
  // others lie under it.
  auto Real = [&](const QString& n) {
    if (n.startsWith(u'@')) return n.mid(1);
    // Skips two characters, the "%" and the slash after it, as `raiz` already ends in a slash:
    // "%/c.asm" becomes the start folder followed by "c.asm".
    if (n.startsWith(u'%')) return raiz + n.mid(2);
    return raiz + n;
  };
  // Types a name as a user would and confirms it with Enter. It is used both to open the first
  // document and for the name being tested.
  auto Escribir = [&](const QString& t) {
    b.ventana.Direc->setText(t);
    b.ventana.Direc->setFocus();
    QTest::keyClick(b.ventana.Direc, Qt::Key_Return);
  };
  if (documento.startsWith(u'@'))
    Escribir(documento.mid(1));
  else if (!documento.isEmpty())
    b.Cargado(Real(documento).toStdString(), "sub a");
  // Opening the first document shows the open dialog or, when typed into the field or left
  // untitled, nothing. A second event would mean that this preparation had already failed.
  QVERIFY(b.dialogos.sucesos.size() <= 1);
  b.dialogos.sucesos.clear();
  if (nombre.isEmpty()) b.dialogos.archivos = {std::nullopt};
  // Just the "%" form is translated. The other names must reach the field as they are in the
  // table, because being relative is what the test is about.
  Escribir(escrito.startsWith(u'%') ? Real(escrito) : escrito);
  QDir::setCurrent(anterior);
  QCOMPARE(QByteArray::fromStdString(b.Texto()), texto);
  if (nombre.isEmpty()) {
    QCOMPARE(Historia(b.dialogos), (QStringList{"error|ERROR abriendo el archivo.", "abrir"}));
    // A failed load leaves the first document in place, under the name it had.
    QCOMPARE(QString::fromStdU16String(b.ventana.GetNombreArchivo()), Real(documento));
  } else {
    QVERIFY(b.dialogos.sucesos.empty());
    QCOMPARE(QString::fromStdU16String(b.ventana.GetNombreArchivo()), Real(nombre));
    // The field shows the full name that was worked out, not the short one that was typed.
    QCOMPARE(b.Direc(), Real(nombre));
  }
}

// Files dropped anywhere on the window: the first local one loads, without a
// question; nothing is typed into the text or the address field.
void PruebaVentana::soltar_data() {
  QTest::addColumn<QString>("sobre");
  QTest::addColumn<int>("cuantos");
  QTest::addColumn<bool>("locales");
  // Five places with three rows each. They include the text and the address field, which would
  // take dropped text themselves, so the window has to get hold of the drop before they do.
  for (const char* sobre : {"editor", "Direc", "StatusBar1", "barraHerramientas", "bar_direc"}) {
    QTest::addRow("uno sobre %s", sobre) << sobre << 1 << true;
    QTest::addRow("tres sobre %s", sobre) << sobre << 3 << true;
    QTest::addRow("remoto sobre %s", sobre) << sobre << 1 << false;
  }
}

void PruebaVentana::soltar() {
  QFETCH(QString, sobre);
  QFETCH(int, cuantos);
  QFETCH(bool, locales);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  // Unsaved text is there on purpose: the empty history below then shows that a drop replaces it
  // without asking.
  b.Cambiar(QStringLiteral("sin guardar"));
  QList<QUrl> urls;
  for (int i = 0; i < cuantos; ++i) {
    const std::string ruta = b.Archivo(QStringLiteral("s%1.asm").arg(i).toStdString(),
                                       QStringLiteral("ARCHIVO %1").arg(i).toStdString());
    urls << (locales ? QUrl::fromLocalFile(QString::fromStdString(ruta))
                     : QUrl(QStringLiteral("https://example.org/s%1.asm").arg(i)));
  }
  const QString direcAntes = b.Direc();
  QWidget* destino = b.ventana.findChild<QWidget*>(sobre);
  QVERIFY(destino);
  // The result is not checked, because a remote address may be refused at the entry or at the
  // drop. What counts is what happens to the document.
  Soltar(&b.ventana, destino, urls);
  QVERIFY(b.dialogos.sucesos.empty());
  if (locales) {
    // With three files dropped the first one wins; "ARCHIVO 1" or "ARCHIVO 2" would mean that the
    // others were loaded too.
    QCOMPARE(b.Texto(), std::string("ARCHIVO 0"));
    QVERIFY(b.ventana.GetNombreArchivo() == urls.first().toLocalFile().toStdU16String());
    QCOMPARE(b.Direc(), urls.first().toLocalFile());
    QVERIFY(!b.ventana.GetModificado());
  } else {
    QCOMPARE(b.Texto(), std::string("sin guardar"));
    // An address that is not a local file changes nothing: not the text, not the field, not the
    // modified mark.
    QCOMPARE(b.Direc(), direcAntes);
    QVERIFY(b.ventana.GetModificado());
  }
}

// The close query.
void PruebaVentana::cierre_data() {
  // `conNombre` decides whether Yes can save straight to a file or has to go through the save
  // dialog, and `cierra` whether the window must be gone at the end.
  QTest::addColumn<bool>("modificado");
  QTest::addColumn<bool>("conNombre");
  QTest::addColumn<QString>("respuesta");
  QTest::addColumn<bool>("guardarComoElige");
  QTest::addColumn<bool>("cierra");
  QTest::addColumn<QStringList>("historia");
  QTest::newRow("sin cambios") << false << true << "" << false << true << QStringList{};
  QTest::newRow("cancelar") << true << true << "cancelar" << false << false << QStringList{"pregunta"};
  QTest::newRow("cerrada") << true << true << "cerrado" << false << false << QStringList{"pregunta"};
  QTest::newRow("no") << true << true << "no" << false << true << QStringList{"pregunta"};
  QTest::newRow("si con nombre") << true << true << "si" << false << true << QStringList{"pregunta"};
  QTest::newRow("si sin nombre") << true << false << "si" << true << true << QStringList{"pregunta", "guardar"};
  // Yes promised to save, and the cancelled dialog means that nothing was saved, so the window has
  // to stay. Open goes on in the same situation.
  QTest::newRow("si sin nombre, guardar cancelado")
      << true << false << "si" << false << false << QStringList{"pregunta", "guardar"};
}

void PruebaVentana::cierre() {
  QFETCH(bool, modificado);
  QFETCH(bool, conNombre);
  QFETCH(QString, respuesta);
  QFETCH(bool, guardarComoElige);
  QFETCH(bool, cierra);
  QFETCH(QStringList, historia);
  for (const bool porMenu : {false, true}) {
    Banco b;
    const std::string ruta = b.carpeta / "c.asm";
    const std::string nueva = b.carpeta / "nueva.asm";
    if (conNombre) b.Cargado(ruta, "ORIGINAL");
    b.dialogos.sucesos.clear();
    if (modificado) b.Cambiar(QStringLiteral("mas "));
    if (!respuesta.isEmpty()) b.dialogos.respuestas.push_back(RespuestaDe(respuesta));
    // The save dialog gets an answer in just those rows that expect it. In any other row its
    // appearance would be noted as unexpected and fail the test.
    if (historia.contains("guardar"))
      b.dialogos.archivos.push_back(guardarComoElige ? std::optional(W(nueva)) : std::nullopt);
    QSignalSpy cerrado(&b.ventana, &TFrmZORVEN::cerrado);
    b.ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
    if (porMenu)
      b.ventana.Salir1->trigger();
    else
      b.ventana.close();
    QCOMPARE(Historia(b.dialogos), historia);
    QVERIFY(b.dialogos.inesperados.empty());
    QCOMPARE(b.ventana.isVisible(), !cierra);
    // The signal comes exactly once when the window closes and not at all when it stays. A second
    // one could make its receiver clean up twice.
    QCOMPARE(cerrado.count(), cierra ? 1 : 0);
    if (respuesta == "si" && conNombre) QCOMPARE(pruebas::LeerArchivo(ruta), std::string("mas ORIGINAL"));
    if (respuesta == "si" && guardarComoElige) QCOMPARE(pruebas::LeerArchivo(nueva), std::string("mas "));
    // After No the file keeps its old text and the window's document has been emptied, while the
    // settings stay as the user left them. The changes cannot turn up if the window is shown
    // again.
    if (respuesta == "no") {
      QCOMPARE(pruebas::LeerArchivo(ruta), std::string("ORIGINAL"));
      QCOMPARE(b.Texto(), std::string());
      QVERIFY(b.ventana.AutoTabulacin1->isChecked());
    }
    if (!cierra) QCOMPARE(b.Texto(), std::string(conNombre ? "mas ORIGINAL" : "mas "));
  }
}

void PruebaVentana::vistas() {
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  // The editor's height with both bars visible, the reference for every step below. Each bar is 27
  // pixels high, and the editor must take up exactly what a hidden one frees.
  const int alto = b.editor()->height();
  b.ventana.barraDireccion1->trigger();
  QVERIFY(!b.ventana.barraDireccion1->isChecked());
  QVERIFY(b.ventana.bar_direc->isHidden());
  QVERIFY(b.ventana.BarraHerramientas1->isChecked());
  // The layout is done again when events are processed, so the height is polled until it has grown
  // by the 27 pixels.
  QTRY_COMPARE(b.editor()->height(), alto + 27);
  b.ventana.BarraHerramientas1->trigger();
  QVERIFY(!b.ventana.BarraHerramientas1->isChecked());
  QVERIFY(b.ventana.barraHerramientas->isHidden());
  QVERIFY(!b.ventana.barraDireccion1->isChecked());
  QTRY_COMPARE(b.editor()->height(), alto + 27 + 27);
  // Brings back one bar while the other stays hidden, which shows that the two items do not affect
  // each other.
  b.ventana.barraDireccion1->trigger();
  QVERIFY(b.ventana.barraDireccion1->isChecked());
  QVERIFY(!b.ventana.bar_direc->isHidden());
  QVERIFY(b.ventana.barraHerramientas->isHidden());
  b.ventana.BarraHerramientas1->trigger();
  QTRY_COMPARE(b.editor()->height(), alto);
  QVERIFY(b.dialogos.sucesos.empty());
}

// Enter released in the text: position first, then (auto-tabulation on)
// the line just finished is laid out; on the first line nothing is.
void PruebaVentana::autoTabulacion_data() {
  // Both Enter keys are covered because Qt gives them different codes: Key_Return for the main one
  // and Key_Enter for the one on the number pad.
  QTest::addColumn<bool>("activa");
  QTest::addColumn<int>("tecla");
  QTest::newRow("Enter") << true << int(Qt::Key_Return);
  QTest::newRow("Enter del teclado numerico") << true << int(Qt::Key_Enter);
  QTest::newRow("sin auto-tabulacion") << false << int(Qt::Key_Return);
}

void PruebaVentana::autoTabulacion() {
  QFETCH(bool, activa);
  QFETCH(int, tecla);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  if (!activa) {
    b.ventana.AutoTabulacin1->trigger();
    QVERIFY(!b.ventana.AutoTabulacin1->isChecked());
    QVERIFY(!b.ventana.GetAutoTabular());
  }
  QTest::keyClicks(b.editor(), QStringLiteral("LOOP MOVE D0,D1"));
  // The press breaks the line and the release lays out the finished one, so a full click is needed
  // to see both.
  QTest::keyClick(b.editor(), static_cast<Qt::Key>(tecla));
  QCOMPARE(b.Panel(0), QStringLiteral("( 2 : 1 )"));
  QCOMPARE(b.editor()->NumeroLineas(), 2);
  // With tab stops every 8 columns, LOOP ends at column 4, and two tabs lead to 8 and 16, where
  // MOVE starts. It ends at 20, and one tab leads to 24 for the operands. Switched off, the line
  // stays as typed.
  QCOMPARE(b.editor()->Linea(0), std::string(activa ? "LOOP\t\tMOVE\tD0,D1" : "LOOP MOVE D0,D1"));
  QCOMPARE(b.editor()->LineaActual(), 1);
  QCOMPARE(b.editor()->ColumnaActual(1), 0);

  // Enter released on the first line (a dialog closed with Enter) does nothing.
  Banco c;
  c.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&c.ventana));
  const std::string ruta = c.Archivo("x.asm", "ETQ  NOP\r\nFIN  RTS");
  c.ventana.Direc->setText(QString::fromStdString(ruta));
  c.ventana.Direc->setFocus();
  // Press and release are sent apart because the focus changes between them. The press in the
  // field loads the file and moves the focus to the text, so the release arrives at the editor, as
  // it would for a real key.
  QTest::keyPress(c.ventana.Direc, static_cast<Qt::Key>(tecla));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.editor()));
  QTest::keyRelease(c.editor(), static_cast<Qt::Key>(tecla));
  QCOMPARE(c.Texto(), std::string("ETQ  NOP\r\nFIN  RTS"));
  QVERIFY(!c.ventana.GetModificado());
  QCOMPARE(c.Panel(0), QStringLiteral("( 1 : 1 )"));

  // Nor anywhere else: the release of an Enter that confirmed a dialog does
  // not lay out the line above the caret of the file just saved.
  c.editor()->moveCursor(QTextCursor::End);
  // A release with no press before it in the text. The line above the caret, "ETQ  NOP", could be
  // laid out, but no line was broken here, so it must stay as it is; the position is refreshed
  // even so.
  QTest::keyRelease(c.editor(), static_cast<Qt::Key>(tecla));
  QCOMPARE(c.Panel(0), QStringLiteral("( 2 : 9 )"));
  QCOMPARE(c.Texto(), std::string("ETQ  NOP\r\nFIN  RTS"));
  QVERIFY(!c.ventana.GetModificado());
}

// Keys near Enter, released in the text of a clean document: those that
// break the line are laid out as Enter is; Ctrl+Enter and Alt+Enter break
// nothing, and so lay out nothing and leave the caret and the document alone.
void PruebaVentana::teclasJuntoAEnter_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<QByteArray>("texto");
  QTest::addColumn<bool>("modificado");
  QTest::addColumn<QString>("panel");
  const QByteArray partida("LOOP MOVE D0,D1\r\n\t\tRTS\r\n"), intacta("LOOP MOVE D0,D1\r\n RTS");
  const int kp = Qt::KeypadModifier;
  QTest::newRow("mayusculas+enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << partida << true
                                    << "( 3 : 1 )";
  QTest::newRow("mayusculas+enter numerico") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | kp) << partida
                                             << true << "( 3 : 1 )";
  QTest::newRow("control+enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << intacta << false
                                 << "( 2 : 5 )";
  QTest::newRow("control+enter numerico") << int(Qt::Key_Enter) << int(Qt::ControlModifier | kp) << intacta
                                          << false << "( 2 : 5 )";
  QTest::newRow("alt+enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << intacta << false << "( 2 : 5 )";
}

void PruebaVentana::teclasJuntoAEnter() {
  QFETCH(int, tecla);
  QFETCH(int, modificadores);
  QFETCH(QByteArray, texto);
  QFETCH(bool, modificado);
  QFETCH(QString, panel);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  // Loading gives an unmodified document, so the modified mark checked below can come from the key
  // alone.
  b.Cargado(b.carpeta / "e.asm", "LOOP MOVE D0,D1\r\n RTS");
  QVERIFY(!b.ventana.GetModificado());
  b.editor()->moveCursor(QTextCursor::End);
  QTest::keyClick(b.editor(), static_cast<Qt::Key>(tecla), Qt::KeyboardModifiers(modificadores));
  QCOMPARE(QByteArray::fromStdString(b.Texto()), texto);
  QCOMPARE(b.ventana.GetModificado(), modificado);
  QCOMPARE(b.Panel(0), panel);
  // What Save writes is what the text shows.
  QVERIFY(b.ventana.Guardar1->isEnabled());
  // Also done for the rows where nothing changed: the file must then come out with the same bytes
  // as before.
  b.ventana.Guardar1->trigger();
  QCOMPARE(QByteArray::fromStdString(pruebas::LeerArchivo(b.carpeta / "e.asm")), texto);
}

// Select all, Enter (laid out or not), Undo: the whole text and its
// selection come back, and the document stays modified.
void PruebaVentana::seleccionarTodoEnterYDeshacer_data() {
  QTest::addColumn<bool>("autoTabular");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<bool>("porBoton");
  // The first column tells whether the Enter is followed by a layout. Undo has to take back the
  // break and the layout together, as the user sees them as one action.
  QTest::newRow("auto-tabulacion, Ctrl+Z") << true << 0 << false;
  QTest::newRow("auto-tabulacion, boton deshacer") << true << 0 << true;
  QTest::newRow("auto-tabulacion, mayusculas+enter") << true << int(Qt::ShiftModifier) << false;
  QTest::newRow("sin auto-tabulacion") << false << 0 << false;
}

void PruebaVentana::seleccionarTodoEnterYDeshacer() {
  QFETCH(bool, autoTabular);
  QFETCH(int, modificadores);
  QFETCH(bool, porBoton);
  Banco b;
  b.ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.ventana));
  const std::string fuente = "* cabecera\r\nETQ MOVE D0,D1\r\n NOP";
  b.Cargado(b.carpeta / "s.asm", fuente);
  if (!autoTabular) b.ventana.AutoTabulacin1->trigger();
  b.editor()->setFocus();
  // Ctrl+E is the shortcut of the menu's Select all, so this goes through the window's own
  // command.
  QTest::keyClick(b.editor(), Qt::Key_E, Qt::ControlModifier);
  QTest::keyClick(b.editor(), Qt::Key_Return, Qt::KeyboardModifiers(modificadores));
  // Enter replaces the selection with one break, leaving two empty lines. Laying out an empty line
  // adds nothing to it.
  QCOMPARE(b.Texto(), std::string("\r\n"));
  QVERIFY(b.ventana.GetModificado());
  if (porBoton)
    b.ventana.botonUndo->click();
  else
    QTest::keyClick(b.editor(), Qt::Key_Z, Qt::ControlModifier);
  // A single undo has to bring back all the text. Were the layout a step of its own, this first
  // undo would stop at the bare break.
  QCOMPARE(b.Texto(), fuente);
  QCOMPARE(b.editor()->textCursor().selectionStart(), 0);
  QCOMPARE(b.editor()->textCursor().selectionEnd(), 30);  // 28 characters and 2 breaks
  QVERIFY(b.ventana.GetModificado());
}

void PruebaVentana::tabularTodo() {
  const std::string fuente = "* cabecera\r\nETQ MOVE.L D0,D1 ; copia\r\n  NOP";
  // The comment at column 48, the operation alone at 16 (tab stops every 8).
  const std::string esperado = "* cabecera\r\nETQ\t\tMOVE.L\tD0,D1\t\t\t; copia\r\n\t\tNOP";
  for (const bool porBoton : {false, true}) {
    Banco b;
    b.Cargado(b.carpeta / "t.asm", fuente);
    QVERIFY(!b.ventana.GetModificado());
    porBoton ? b.ventana.botonTabular->click() : b.ventana.tabular1->trigger();
    QCOMPARE(b.Texto(), esperado);
    QCOMPARE(b.editor()->Linea(0), std::string("* cabecera"));
    QVERIFY(b.ventana.GetModificado());
    // One undo step, which leaves the document modified.
    b.ventana.Deshacer1->trigger();
    QCOMPARE(b.Texto(), fuente);
    QVERIFY(b.ventana.GetModificado());
    // Tabulates once more so that there is a step in the history for the next load to throw away.
    porBoton ? b.ventana.botonTabular->click() : b.ventana.tabular1->trigger();
    // Loading still empties the history: no tabulation of the other file
    // comes back.
    b.ventana.SetModificado(false);
    // The mark was cleared just before, so Open shows its dialog without asking first. The file
    // has the same untabulated text, and the undo that follows must leave it alone.
    b.Cargado(b.carpeta / "u.asm", fuente);
    b.ventana.Deshacer1->trigger();
    QCOMPARE(b.Texto(), fuente);
  }
}

// Cut, copy and paste run the same routine from the menu and from the tool
// bar.
void PruebaVentana::portapapeles() {
  for (const bool porBoton : {false, true}) {
    Banco b;
    b.Cargado(b.carpeta / "p.asm", "MOVE D0,D1");
    // Emptied in each pass, because the clipboard outlives the window: "MOVE" left by the first
    // pass would let a copy that does nothing pass in the second.
    QApplication::clipboard()->clear();
    QTextCursor cursor = b.editor()->textCursor();
    // The position is set first and then moved to 4 with the anchor kept, which selects the
    // characters 0 to 3, "MOVE".
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    b.editor()->setTextCursor(cursor);
    porBoton ? b.ventana.botonCopiar->click() : b.ventana.Copiar1->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("MOVE"));
    QCOMPARE(b.Texto(), std::string("MOVE D0,D1"));
    QVERIFY(!b.ventana.GetModificado());
    // Copying keeps the selection, so cutting acts on the same word without selecting it again.
    // The text is changed now, and for the first time the document counts as modified.
    porBoton ? b.ventana.botonCortar->click() : b.ventana.Cortar1->trigger();
    QCOMPARE(b.Texto(), std::string(" D0,D1"));
    QVERIFY(b.ventana.GetModificado());
    cursor = b.editor()->textCursor();
    // The caret goes to the end so that the pasted word lands in another place; pasted where it
    // was cut, it could not be told from an undo.
    cursor.movePosition(QTextCursor::End);
    b.editor()->setTextCursor(cursor);
    porBoton ? b.ventana.botonPegar->click() : b.ventana.Pegar1->trigger();
    QCOMPARE(b.Texto(), std::string(" D0,D1MOVE"));
    QVERIFY(b.dialogos.sucesos.size() == 1);  // the open dialog
  }
}

// The files a document includes are looked for beside it once it is loaded:
// the macro they define is no unknown operation.
void PruebaVentana::incluidosJuntoAlArchivo() {
  Banco b;
  // Must be on disk before the document is opened, as it is looked for during the load. It defines
  // SUMA, a macro with two parameters; the doubled backslashes are single ones in the file.
  pruebas::EscribirArchivo(b.carpeta / "macros.asm", "SUMA\tMACRO\r\n\tADD \\1,\\2\r\n\tENDM\r\n");
  b.Cargado(b.carpeta / "p.asm", "\tINCLUDE\tmacros.asm\r\n\tSUMA\tD0,D1\r\n\tOTRA\tD0");
  QVERIFY(b.editor()->Coloreado()->MarcasDeLinea(1).empty());
  const auto otra = b.editor()->Coloreado()->MarcasDeLinea(2);
  // The counterpart: OTRA is defined nowhere, so it gets its mark. Without this check, a colouring
  // that marked nothing at all would pass.
  QCOMPARE(otra.size(), size_t{1});
  // The mark starts at column 1, counted from zero, just behind the tab that counts as one
  // character.
  QCOMPARE(otra[0].columna, 1u);
}

// Each tool button runs its menu item, and only that one.
void PruebaVentana::botonesDisparanSuItem() {
  Banco b;
  TFrmZORVEN& v = b.ventana;
  // All twelve tool buttons with the menu item each one stands for. A new button needs a pair here
  // and an entry in barraHerramientas_data().
  const std::vector<std::pair<QToolButton*, QAction*>> pares = {
      {v.botonNuevoA, v.Nuevo1},          {v.botonAbrirA, v.Abrir1},         {v.botonGuardarA, v.Guardar1},
      {v.botonCortar, v.Cortar1},         {v.botonCopiar, v.Copiar1},        {v.botonPegar, v.Pegar1},
      {v.botonUndo, v.Deshacer1},         {v.botonTabular, v.tabular1},      {v.botonEncabezado, v.Insertaencabezado1},
      {v.botonEnsamblar, v.Ensamblar1},   {v.botonLinkar, v.Linkar1},        {v.botonSimulador, v.Simular1},
  };
  // Every item of the menus, its routine unplugged: only what fires counts.
  QList<QAction*> items;
  for (QAction* m : v.menuArch->actions())
    for (QAction* a : m->menu()->actions())
      if (!a->isSeparator()) items << a;
  std::vector<std::unique_ptr<QSignalSpy>> espias;
  for (QAction* a : items) {
    // Removes every receiver of the signal, so no command runs and no dialog opens. It must come
    // before the spy is created, since a spy is a receiver as well and would be cut off with the
    // others.
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    // Held through pointers because a QSignalSpy cannot be copied or moved into the vector. The
    // position matches that of the item in `items`, and the checks below depend on it.
    espias.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
  }
  for (const auto& [boton, item] : pares) {
    boton->click();
    for (qsizetype i = 0; i < items.size(); ++i) {
      // All items are looked at after each click, so a button wired to a second command fails as
      // surely as one wired to the wrong command.
      QCOMPARE(espias[static_cast<size_t>(i)]->count(), items[i] == item ? 1 : 0);
      // Emptied for the next button; otherwise the counts would add up and the expected 0 would no
      // longer hold.
      espias[static_cast<size_t>(i)]->clear();
    }
  }
  QVERIFY(b.dialogos.sucesos.empty());
}

void PruebaVentana::acercaDe() {
  Banco b;
  // The window does not show the box itself through its dialogs: it sends a signal and leaves the
  // showing to whoever receives it. That is why one signal and no event are expected.
  QSignalSpy pedido(&b.ventana, &TFrmZORVEN::acercaDePedido);
  b.ventana.Acercade1->trigger();
  QCOMPARE(pedido.count(), 1);
  QVERIFY(b.dialogos.sucesos.empty());
}

// Supplies main(), which creates the application object that widgets need and runs the slots of
// the class. The include after it brings in the code generated for Q_OBJECT, which is needed here
// because the class is declared in a source file and not in a header.
QTEST_MAIN(PruebaVentana)
#include "test_ventana.moc"
