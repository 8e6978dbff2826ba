// The Qt message boxes and file dialogs: captions, icons, Spanish buttons and
// the answer each button gives; the file dialogs' filters, folder, default
// extension and options.

#include "DialogosQt.h"

#include <ModalPruebas.h>
#include <TraduccionQt.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

// Runs Qt's modal dialogs for real and checks what they show and what they return. Each dialog
// call blocks, so a test first hands pruebas::AlAbrirseModal a handler, which copies the open
// dialog's state into a local struct and then answers or closes it. Only after the call returns
// are the copies compared with the expected values. Slots ending in _data fill the tables that the
// slot of the same name reads row by row, and the two declarations here let those tables carry the
// Dialogos enums. The scratch settings, home folder and translation set up in initTestCase hold
// for every test.
Q_DECLARE_METATYPE(Dialogos::Tipo)
Q_DECLARE_METATYPE(Dialogos::Respuesta)

namespace {


// The texts are sorted because the order of buttons in a message box follows the platform's style.
// The "&" that marks a shortcut letter stays in the text.
QStringList Botones(QMessageBox* caja) {
  QStringList r;
  for (QAbstractButton* b : caja->buttons()) r << b->text();
  r.sort();
  return r;
}

}  // namespace

class PruebaDialogosQt : public QObject {
  Q_OBJECT

 private slots:
  // Qt's texts in Spanish, as the program shows them: the file dialog's
  // columns must fit those. Qt's file dialog keeps its column widths in the
  // user's settings; a scratch folder holds them, so no earlier run counts.
  void initTestCase() {
    // If the folder could not be created its path would be empty, and the redirections below would
    // not lead to a scratch place.
    QVERIFY(ajustes_.isValid());
    // A new path only affects QSettings objects made afterwards, so both formats are redirected
    // before any dialog exists.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes_.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes_.path());
    // The file dialog's side bar names the home folder, and is as wide as
    // that name: a home of the test's own, so the room left to the columns
    // (on a screen that bounds the dialog) is the same whoever runs it.
    QVERIFY(QDir(ajustes_.path()).mkdir(QStringLiteral("casa")));
    // Qt takes the home folder from HOME on Unix; encodeName turns the path into the bytes the
    // file system uses.
    qputenv("HOME", QFile::encodeName(QDir(ajustes_.path()).filePath(QStringLiteral("casa"))));
    // The Spanish captions and column headers compared below depend on this translation being
    // installed.
    QVERIFY(TraduccionQt::Instalar(*qApp) != nullptr);
  }
  void filtros_data();
  void filtros();
  void mensaje_data();
  void mensaje();
  void pregunta_data();
  void pregunta();
  void preguntaSiNo_data();
  void preguntaSiNo();
  void dialogoAbrir();
  void dialogoGuardar();
  void dialogoCanceladoNoTocaElNombre();
  void columnasDelDialogoSeLeenEnteras_data();
  void columnasDelDialogoSeLeenEnteras();

 private:
  // Belongs to the test object, so the settings and the home folder inside it last through every
  // test and are removed with it.
  QTemporaryDir ajustes_;
};

void PruebaDialogosQt::filtros_data() {
  QTest::addColumn<QString>("clasico");
  QTest::addColumn<QStringList>("qt");
  // The classic form alternates description and pattern between bars: six pieces give three Qt
  // filters. "*.*" must become "*", since in Qt it would leave out names without a dot.
  QTest::newRow("abrir") << "ensamblador ( .asm )|*.asm|listados (.lst)|*.lst|todos los archivos|*.*"
                         << QStringList{"ensamblador ( .asm ) (*.asm)", "listados (.lst) (*.lst)",
                                        "todos los archivos (*)"};
  // Semicolons between patterns become spaces inside one pair of parentheses.
  QTest::newRow("varios patrones") << "programas|*.exe;*.com" << QStringList{"programas (*.exe *.com)"};
  QTest::newRow("vacio") << "" << QStringList{};
  // Without a bar there is no pattern and the description is dropped; the next row has the bar
  // with nothing after it, which counts as every file.
  QTest::newRow("sin patron") << "solo descripcion" << QStringList{};
  QTest::newRow("patron vacio") << "todo|" << QStringList{"todo (*)"};
}

void PruebaDialogosQt::filtros() {
  QFETCH(QString, clasico);
  QFETCH(QStringList, qt);
  QCOMPARE(DialogosQt::FiltrosQt(clasico.toStdU16String()), qt);
}

void PruebaDialogosQt::mensaje_data() {
  QTest::addColumn<Dialogos::Tipo>("tipo");
  QTest::addColumn<QString>("titulo");
  QTest::addColumn<int>("icono");
  QTest::newRow("error") << Dialogos::Tipo::Error << "Error" << int(QMessageBox::Critical);
  QTest::newRow("aviso") << Dialogos::Tipo::Aviso << "Advertencia" << int(QMessageBox::Warning);
  QTest::newRow("informacion") << Dialogos::Tipo::Informacion << "Información" << int(QMessageBox::Information);
  QTest::newRow("confirmacion") << Dialogos::Tipo::Confirmacion << "Confirmación" << int(QMessageBox::Question);
  QTest::newRow("simple") << Dialogos::Tipo::Simple << "ZORVEN" << int(QMessageBox::NoIcon);
}

void PruebaDialogosQt::mensaje() {
  QFETCH(Dialogos::Tipo, tipo);
  QFETCH(QString, titulo);
  QFETCH(int, icono);
  DialogosQt dialogos;
  struct {
    bool visto = false;
    QString titulo, texto;
    // No icon has the value -1, while NoIcon is 0, so an unfilled struct cannot pass for the box
    // without an icon.
    int icono = -1;
    Qt::TextFormat formato = Qt::AutoText;
    QStringList botones;
  } caja;
  // Set up before Mensaje, which does not return until the box closes. Esc is sent whatever kind
  // of window appears, so an unexpected one does not go unanswered.
  pruebas::AlAbrirseModal([&](QWidget* w) {
    auto* c = qobject_cast<QMessageBox*>(w);
    if (c) caja = {true, c->windowTitle(), c->text(), int(c->icon()), c->textFormat(), Botones(c)};
    QTest::keyClick(w, Qt::Key_Escape);
  });
  dialogos.Mensaje(tipo, u"ERROR: ARCHIVO NO GUARDADO. <b>sin formato</b>");
  QVERIFY(caja.visto);
  QCOMPARE(caja.titulo, titulo);
  QCOMPARE(caja.icono, icono);
  QCOMPARE(caja.texto, QStringLiteral("ERROR: ARCHIVO NO GUARDADO. <b>sin formato</b>"));
  // text() returns the same string in any format, so comparing the text would not reveal that
  // "<b>" was being rendered as bold; the format has to be checked as well.
  QCOMPARE(caja.formato, Qt::PlainText);
  QCOMPARE(caja.botones, QStringList{"Aceptar"});
}

void PruebaDialogosQt::pregunta_data() {
  QTest::addColumn<int>("boton");  // -1: Esc
  QTest::addColumn<Dialogos::Respuesta>("respuesta");
  QTest::newRow("si") << int(QMessageBox::Yes) << Dialogos::Respuesta::Si;
  QTest::newRow("no") << int(QMessageBox::No) << Dialogos::Respuesta::No;
  QTest::newRow("cancelar") << int(QMessageBox::Cancel) << Dialogos::Respuesta::Cancelar;
  QTest::newRow("Esc es cancelar") << -1 << Dialogos::Respuesta::Cancelar;
}

namespace {
// What a question box showed, and the answer given to it: a button, or -1
// for Esc and -2 for Enter.
struct VistaPregunta {
  bool visto = false;
  QString titulo, texto;
  int icono = -1;
  QStringList botones;
  int porDefecto = QMessageBox::NoButton;
};

// Returns before the box opens: boton is captured by value, but caja by reference, so the caller's
// struct must live until the question has been answered.
void Contestar(VistaPregunta& caja, int boton) {
  pruebas::AlAbrirseModal([&caja, boton](QWidget* w) {
    auto* c = qobject_cast<QMessageBox*>(w);
    if (!c) {
      w->close();
      return;
    }
    // Copied before answering, because the answer closes the box. A box without a default button
    // is recorded as NoButton.
    caja = {true, c->windowTitle(), c->text(), int(c->icon()), Botones(c),
            c->defaultButton() ? int(c->standardButton(c->defaultButton())) : int(QMessageBox::NoButton)};
    // Keys go to the box itself, so Enter presses its default button. For other values the button
    // must exist in the box, as button() gives null for one that is absent.
    if (boton == -1)
      QTest::keyClick(c, Qt::Key_Escape);
    else if (boton == -2)
      QTest::keyClick(c, Qt::Key_Return);
    else
      c->button(static_cast<QMessageBox::StandardButton>(boton))->click();
  });
}
}  // namespace

void PruebaDialogosQt::pregunta() {
  QFETCH(int, boton);
  QFETCH(Dialogos::Respuesta, respuesta);
  DialogosQt dialogos;
  VistaPregunta caja;
  Contestar(caja, boton);
  QCOMPARE(dialogos.Pregunta(u"¿Quiere guardar los cambios?"), respuesta);
  QVERIFY(caja.visto);
  QCOMPARE(caja.titulo, QStringLiteral("Confirmación"));
  QCOMPARE(caja.icono, int(QMessageBox::Question));
  QCOMPARE(caja.texto, QStringLiteral("¿Quiere guardar los cambios?"));
  // Sorted order, not screen order: "&" comes before "C", so the two texts with a shortcut precede
  // "Cancelar".
  QCOMPARE(caja.botones, (QStringList{"&No", "&Sí", "Cancelar"}));
  QCOMPARE(caja.porDefecto, int(QMessageBox::Yes));
}

void PruebaDialogosQt::preguntaSiNo_data() {
  QTest::addColumn<int>("boton");  // -1: Esc, -2: Enter
  QTest::addColumn<Dialogos::Respuesta>("respuesta");
  QTest::newRow("si") << int(QMessageBox::Yes) << Dialogos::Respuesta::Si;
  QTest::newRow("no") << int(QMessageBox::No) << Dialogos::Respuesta::No;
  // This box has no Cancel button, so Esc has to count as the negative answer.
  QTest::newRow("Esc es no") << -1 << Dialogos::Respuesta::No;
  QTest::newRow("Enter es no") << -2 << Dialogos::Respuesta::No;
}

void PruebaDialogosQt::preguntaSiNo() {
  QFETCH(int, boton);
  QFETCH(Dialogos::Respuesta, respuesta);
  DialogosQt dialogos;
  const QString texto = QStringLiteral("El archivo \"/tmp/a.asm\" ha cambiado en el disco desde que se abrió. "
                                       "¿Quiere reemplazarlo?");
  VistaPregunta caja;
  Contestar(caja, boton);
  QCOMPARE(dialogos.PreguntaSiNo(texto.toStdU16String()), respuesta);
  QVERIFY(caja.visto);
  QCOMPARE(caja.titulo, QStringLiteral("Confirmación"));
  QCOMPARE(caja.icono, int(QMessageBox::Question));
  QCOMPARE(caja.texto, texto);
  QCOMPARE(caja.botones, (QStringList{"&No", "&Sí"}));
  // The "Enter es no" row rests on this default; in Pregunta the default is Yes.
  QCOMPARE(caja.porDefecto, int(QMessageBox::No));
}

namespace {
// What a file dialog showed when it opened.
struct VistaDialogo {
  bool visto = false;
  QFileDialog::AcceptMode modo = QFileDialog::AcceptOpen;
  QFileDialog::FileMode archivos = QFileDialog::ExistingFile;
  QStringList filtros;
  QString filtroElegido, carpeta, sufijo;
  bool propio = false, sinPreguntaAlReemplazar = false;

  // Takes copies while the dialog is open, so the checks can run after it has gone.
  void Ver(QFileDialog* d) {
    visto = true;
    modo = d->acceptMode();
    archivos = d->fileMode();
    filtros = d->nameFilters();
    filtroElegido = d->selectedNameFilter();
    // The canonical path resolves symbolic links, so a temporary folder reached through one still
    // compares equal.
    carpeta = QDir(d->directory()).canonicalPath();
    sufijo = d->defaultSuffix();
    // The tests look up child widgets by Qt's internal object names, which only exist in Qt's own
    // dialog, not in a native one.
    propio = d->testOption(QFileDialog::DontUseNativeDialog);
    sinPreguntaAlReemplazar = d->testOption(QFileDialog::DontConfirmOverwrite);
  }
};

// Types `nombre` into the dialog's name field and confirms it with Enter.
void Escribir(QFileDialog* d, const QString& nombre) {
  auto* campo = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!campo) {
    d->close();
    return;
  }
  campo->setText(nombre);
  QTest::keyClick(campo, Qt::Key_Return);
  // Enter normally closes the dialog. If the name was refused it is still open, and closing it
  // lets the blocked call return, so the test fails instead of hanging.
  if (d->isVisible()) d->close();
}
}  // namespace

void PruebaDialogosQt::dialogoAbrir() {
  QTemporaryDir carpeta;
  // carpetaInicial is ".", so the current folder decides where the dialog should open.
  QDir::setCurrent(carpeta.path());
  DialogosQt dialogos;
  Dialogos::DialogoArchivo abrir;
  abrir.filtro = u"ensamblador ( .asm )|*.asm|listados (.lst)|*.lst|todos los archivos|*.*";
  abrir.carpetaInicial = u".";
  VistaDialogo vista;
  pruebas::AlAbrirseModal([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    // The comma expression discards the bool from close(), so the lambda returns void on every
    // path.
    if (!d) return w->close(), void();
    vista.Ver(d);
    // A name that does not exist can be typed and confirmed.
    Escribir(d, QStringLiteral("no-existe.asm"));
  });
  QVERIFY(dialogos.Abrir(abrir));
  QVERIFY(vista.visto);
  QCOMPARE(vista.modo, QFileDialog::AcceptOpen);
  // ExistingFile would refuse the name typed above, which is not on disk.
  QCOMPARE(vista.archivos, QFileDialog::AnyFile);
  QCOMPARE(vista.filtros, (QStringList{"ensamblador ( .asm ) (*.asm)", "listados (.lst) (*.lst)",
                                       "todos los archivos (*)"}));
  // Shown without the patterns, as the descriptions alone.
  QCOMPARE(vista.filtroElegido, QStringLiteral("ensamblador ( .asm )"));
  QCOMPARE(vista.carpeta, QDir(carpeta.path()).canonicalPath());
  QVERIFY(vista.propio);
  // A relative name is resolved against the current folder, so this comparison has to come before
  // the change of folder below.
  QCOMPARE(QFileInfo(QString::fromStdU16String(abrir.nombreArchivo)).absoluteFilePath(),
           QFileInfo(carpeta.filePath(QStringLiteral("no-existe.asm"))).absoluteFilePath());

  // The next time it opens where the last file was chosen.
  QTemporaryDir otra;
  // carpetaInicial is still ".", which now means this other folder. Finding the first folder in
  // the second dialog shows that the last choice wins over it.
  QDir::setCurrent(otra.path());
  VistaDialogo segunda;
  pruebas::AlAbrirseModal([&](QWidget* w) {
    if (auto* d = qobject_cast<QFileDialog*>(w)) segunda.Ver(d);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QVERIFY(!dialogos.Abrir(abrir));
  QVERIFY(segunda.visto);
  QCOMPARE(segunda.carpeta, QDir(carpeta.path()).canonicalPath());
}

void PruebaDialogosQt::dialogoGuardar() {
  QTemporaryDir carpeta;
  QDir::setCurrent(carpeta.path());
  // Created empty so that the "ya.asm" case picks a file that already exists.
  QFile existente(carpeta.filePath(QStringLiteral("ya.asm")));
  QVERIFY(existente.open(QIODevice::WriteOnly));
  existente.close();
  DialogosQt dialogos;
  Dialogos::DialogoArchivo guardar;
  guardar.filtro = u"ensamblador ( .asm )|*.asm|todos los archivos|*.*";
  guardar.extensionPorDefecto = u"asm";
  // What is typed and the name expected back: "prueba" has no extension and becomes "prueba.asm",
  // while "notas.txt" keeps its own.
  struct Caso {
    QString escrito;
    QString esperado;
  };
  // Typed without an extension gets ".asm"; an existing file is chosen
  // without a question.
  for (const Caso& caso : {Caso{"prueba", "prueba.asm"}, Caso{"ya.asm", "ya.asm"}, Caso{"notas.txt", "notas.txt"}}) {
    VistaDialogo vista;
    // Otherwise the name from the previous pass would still be there, and could be taken for this
    // one's result.
    guardar.nombreArchivo.clear();
    pruebas::AlAbrirseModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d) return w->close(), void();
      vista.Ver(d);
      Escribir(d, caso.escrito);
    });
    QVERIFY(dialogos.Guardar(guardar));
    QVERIFY(vista.visto);
    QCOMPARE(vista.modo, QFileDialog::AcceptSave);
    QCOMPARE(vista.sufijo, QStringLiteral("asm"));
    // Without this option Qt would open a second box on "ya.asm" to ask about replacing it.
    QVERIFY(vista.sinPreguntaAlReemplazar);
    QCOMPARE(vista.filtros, (QStringList{"ensamblador ( .asm ) (*.asm)", "todos los archivos (*)"}));
    QCOMPARE(vista.filtroElegido, QStringLiteral("ensamblador ( .asm )"));
    // Compared as plain strings, so the name returned must be the full path.
    QCOMPARE(QString::fromStdU16String(guardar.nombreArchivo), carpeta.filePath(caso.esperado));
    QVERIFY(!QApplication::activeModalWidget());
  }
}

// The name set beforehand stands for an earlier choice; Esc must make Guardar return false and
// leave that name as it was.
void PruebaDialogosQt::dialogoCanceladoNoTocaElNombre() {
  DialogosQt dialogos;
  Dialogos::DialogoArchivo d;
  d.nombreArchivo = u"/tmp/anterior.asm";
  pruebas::AlAbrirseModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  QVERIFY(!dialogos.Guardar(d));
  QVERIFY(d.nombreArchivo == u"/tmp/anterior.asm");
}

// At the size the dialog opens with, every column header and every text of
// the usual files of a student's folder reads whole: nothing is elided and
// no column lies beyond the view's right edge.
void PruebaDialogosQt::columnasDelDialogoSeLeenEnteras_data() {
  QTest::addColumn<QString>("nombre");
  QTest::addColumn<QByteArray>("contenido");  // empty with esCarpeta: a folder
  QTest::addColumn<bool>("esCarpeta");
  // The type column as the system names it: for text files that depends on
  // the MIME definitions installed (some define text/x-asm for .asm), so an
  // empty "tipo" stands for the text this machine's database gives.
  QTest::addColumn<QString>("tipo");
  QTest::newRow("fuente") << "practica.asm" << QByteArray("INICIO\tMOVE\tD0,D1\r\n") << false << QString();
  QTest::newRow("listado") << "practica.lst" << QByteArray("00000000  4E75  RTS\r\n") << false << QString();
  QTest::newRow("carpeta") << "ejercicios" << QByteArray() << true << "Carpeta";
  QTest::newRow("archivo vacio") << "vacio.asm" << QByteArray() << false << QString();
  // The length is given because the first byte is zero: read as a C string, the content would be
  // empty.
  QTest::newRow("binario") << "PRACTICA.BIN" << QByteArray("\x00\x01\x02\xff\xfe\x00\x10", 7) << false
                           << "desconocido";
}

// Creates one entry in an empty folder, measures the list's columns while the dialog is open, and
// compares after it closes. For each column it takes the width that header and text ask for and
// the width they have.
void PruebaDialogosQt::columnasDelDialogoSeLeenEnteras() {
  QFETCH(QString, nombre);
  QFETCH(QByteArray, contenido);
  QFETCH(bool, esCarpeta);
  QFETCH(QString, tipo);
  QTemporaryDir carpeta;
  if (esCarpeta) {
    QVERIFY(QDir(carpeta.path()).mkdir(nombre));
  } else {
    // The file is closed when this block ends, so its content is on disk before the type is looked
    // up and the dialog lists it.
    QFile archivo(carpeta.filePath(nombre));
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    archivo.write(contenido);
  }
  // The lookup uses the file on disk, name and content, so it has to follow its creation.
  if (tipo.isEmpty()) {
    tipo = QMimeDatabase().mimeTypeForFile(carpeta.filePath(nombre)).comment();
    QVERIFY(!tipo.isEmpty());
  }
  DialogosQt dialogos;
  Dialogos::DialogoArchivo abrir;
  abrir.filtro = u"todos los archivos|*.*";
  abrir.carpetaInicial = QDir(carpeta.path()).absolutePath().toStdU16String();

  struct Columna {
    QString cabecera, texto;
    int anchoCabecera = 0, anchoTexto = 0, ancho = 0;
  };
  QList<Columna> columnas;
  int longitud = 0, visible = 0;
  pruebas::AlAbrirseModal([&](QWidget* w) {
    auto* vista = w->findChild<QTreeView*>(QStringLiteral("treeView"));
    QAbstractItemModel* modelo = vista ? vista->model() : nullptr;
    QModelIndex fila;
    // Searches the first column for the entry and leaves it in fila. A missing view gives a null
    // model, and the loop then does nothing.
    const auto buscar = [&] {
      for (int i = 0; modelo && i < modelo->rowCount(vista->rootIndex()); ++i)
        if (modelo->index(i, 0, vista->rootIndex()).data().toString() == nombre) fila = modelo->index(i, 0, vista->rootIndex());
      return fila.isValid();
    };
    // Qt's file model fills in the folder in the background, so the row may not be there at first.
    // The search repeats for up to five seconds while events are processed.
    if (QTest::qWaitFor(buscar, 5000)) {
      QHeaderView* cabecera = vista->header();
      QStyleOptionViewItem opcion;
      opcion.initFrom(vista->viewport());
      opcion.font = vista->font();
      const int icono = vista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, vista);
      // The delegate adds the icon to the width it asks for. A view with no icon size of its own
      // uses the style's small icon, so that size is given here.
      opcion.decorationSize = vista->iconSize().isValid() ? vista->iconSize() : QSize(icono, icono);
      for (int c = 0; c < cabecera->count(); ++c) {
        const QModelIndex celda = fila.siblingAtColumn(c);
        // The hints are the widths that the header and the cell need; sectionSize is what the
        // column really has.
        columnas << Columna{modelo->headerData(c, Qt::Horizontal).toString(), celda.data().toString(),
                            cabecera->sectionSizeHint(c), vista->itemDelegate()->sizeHint(opcion, celda).width(),
                            cabecera->sectionSize(c)};
      }
      longitud = cabecera->length();
      visible = vista->viewport()->width();
    }
    // Outside the condition, so the dialog also closes when the row never appears; columnas is
    // then empty and the size check below fails.
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QVERIFY(!dialogos.Abrir(abrir));
  // Must come before the indexed accesses, which would run past the end of a shorter list.
  QCOMPARE(columnas.size(), 4);
  QCOMPARE(columnas[0].cabecera, QStringLiteral("Nombre"));
  QCOMPARE(columnas[1].cabecera, QString::fromUtf8("Tamaño"));
  QCOMPARE(columnas[2].cabecera, QStringLiteral("Tipo"));
  QCOMPARE(columnas[3].cabecera, QString::fromUtf8("Última modificación"));
  QCOMPARE(columnas[0].texto, nombre);
  QCOMPARE(columnas[2].texto, tipo);
  for (const Columna& c : columnas) {
    // An exact fit passes: a column 90 wide holds a hint of 90 but not one of 91. The message
    // gives both widths.
    QVERIFY2(c.anchoCabecera <= c.ancho, qPrintable(QStringLiteral("%1: %2 > %3").arg(c.cabecera).arg(c.anchoCabecera).arg(c.ancho)));
    QVERIFY2(c.anchoTexto <= c.ancho,
             qPrintable(QStringLiteral("%1 «%2»: %3 > %4").arg(c.cabecera, c.texto).arg(c.anchoTexto).arg(c.ancho)));
  }
  // Each column may fit its text while their sum exceeds the view, which would push the last one
  // past the right edge.
  QVERIFY2(longitud <= visible, qPrintable(QStringLiteral("%1 > %2").arg(longitud).arg(visible)));
}

// Creates the application object before the tests run; the generated file included next is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PruebaDialogosQt)
#include "test_dialogos_qt.moc"
