// Every shortcut of the command table, pressed while the text has the focus,
// runs its command and nothing the text control would have done with it.
// Run on the offscreen platform and on X11 (under Xvfb), whose standard key
// bindings differ.

#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"

#include "TFBuscar.h"

#include <DialogosGuionizados.h>
#include <ModalPruebas.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class PruebaAtajos : public QObject {
  Q_OBJECT

 private slots:
  void atajo_data();
  void atajo();
  void direccionSoloCedeLosDeLaVentana_data();
  void direccionSoloCedeLosDeLaVentana();
  void atajoDeBusqueda_data();
  void atajoDeBusqueda();
};

namespace {
// Shortcut letter and the item it belongs to.
const std::pair<Qt::Key, const char*> kAtajos[] = {
    {Qt::Key_N, "Nuevo1"},    {Qt::Key_A, "Abrir1"},   {Qt::Key_G, "Guardar1"},
    {Qt::Key_M, "Guardarcomo1"}, {Qt::Key_Q, "Salir1"},  {Qt::Key_Z, "Deshacer1"},
    {Qt::Key_X, "Cortar1"},   {Qt::Key_C, "Copiar1"},  {Qt::Key_V, "Pegar1"},
    {Qt::Key_I, "Insertaencabezado1"}, {Qt::Key_T, "tabular1"}, {Qt::Key_E, "Seleccionartodo1"},
    {Qt::Key_B, "Ensamblar1"}, {Qt::Key_L, "Linkar1"}, {Qt::Key_S, "Simular1"},
};

struct Banco {
  pruebas::DialogosGuionizados dialogos;
  TFrmZORVEN ventana{dialogos};

  // Shown, active, with a clean document whose first line is a header (so
  // the header command answers with a message and opens no dialog) and the
  // caret in the middle of the text.
  bool Preparar() {
    for (int i = 0; i < 4; ++i) dialogos.archivos.push_back(std::nullopt);
    ventana.editor->PonerTexto("* cabecera\r\nETQ NOP");
    ventana.SetModificado(false);
    QTextCursor c = ventana.editor->textCursor();
    c.setPosition(3);
    ventana.editor->setTextCursor(c);
    ventana.show();
    ventana.activateWindow();
    if (!QTest::qWaitForWindowActive(&ventana)) return false;
    ventana.editor->setFocus();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == ventana.editor; });
  }
};
}  // namespace

void PruebaAtajos::atajo_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<QString>("item");
  for (const auto& [tecla, item] : kAtajos) QTest::addRow("Ctrl+%c", char(tecla)) << int(tecla) << QString(item);
}

void PruebaAtajos::atajo() {
  QFETCH(int, tecla);
  QFETCH(QString, item);
  Banco b;
  QVERIFY(b.Preparar());
  QAction* accion = b.ventana.findChild<QAction*>(item);
  QVERIFY(accion);
  QCOMPARE(accion->shortcut(), QKeySequence(Qt::CTRL | static_cast<Qt::Key>(tecla)));
  QVERIFY(b.ventana.Atajos().contains(accion->shortcut()));
  QSignalSpy disparos(accion, &QAction::triggered);
  // Every other item stays silent.
  QList<QAction*> otras;
  for (const auto& [t, nombre] : kAtajos)
    if (QString(nombre) != item) otras << b.ventana.findChild<QAction*>(nombre);
  int otrosDisparos = 0;
  for (QAction* a : otras) connect(a, &QAction::triggered, [&] { ++otrosDisparos; });

  QTest::keyClick(b.ventana.editor, static_cast<Qt::Key>(tecla), Qt::ControlModifier);
  QCOMPARE(disparos.count(), 1);
  QCOMPARE(otrosDisparos, 0);
  // The control's own bindings did not run as well: Ctrl+A is not its
  // select-all, Ctrl+E not end-of-line.
  if (tecla == Qt::Key_A) QVERIFY(!b.ventana.editor->textCursor().hasSelection());
  if (tecla == Qt::Key_E) QCOMPARE(b.ventana.editor->textCursor().selectedText().size(),
                                   b.ventana.editor->toPlainText().size());
  if (tecla == Qt::Key_Q) QVERIFY(!b.ventana.isVisible());
}

// In the address field the window's commands win, except the field's own
// clipboard and undo keys.
void PruebaAtajos::direccionSoloCedeLosDeLaVentana_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<QString>("item");
  QTest::addColumn<bool>("ventana");
  QTest::newRow("Ctrl+A abre") << int(Qt::Key_A) << "Abrir1" << true;
  QTest::newRow("Ctrl+E selecciona el texto") << int(Qt::Key_E) << "Seleccionartodo1" << true;
  QTest::newRow("Ctrl+N") << int(Qt::Key_N) << "Nuevo1" << true;
  QTest::newRow("Ctrl+C copia del campo") << int(Qt::Key_C) << "Copiar1" << false;
  QTest::newRow("Ctrl+V pega en el campo") << int(Qt::Key_V) << "Pegar1" << false;
  QTest::newRow("Ctrl+Z deshace en el campo") << int(Qt::Key_Z) << "Deshacer1" << false;
}

void PruebaAtajos::direccionSoloCedeLosDeLaVentana() {
  QFETCH(int, tecla);
  QFETCH(QString, item);
  QFETCH(bool, ventana);
  Banco b;
  QVERIFY(b.Preparar());
  b.ventana.Direc->setFocus();
  QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == b.ventana.Direc; }));
  QAction* accion = b.ventana.findChild<QAction*>(item);
  QSignalSpy disparos(accion, &QAction::triggered);
  QTest::keyClick(b.ventana.Direc, static_cast<Qt::Key>(tecla), Qt::ControlModifier);
  QCOMPARE(disparos.count(), ventana ? 1 : 0);
}

// The search menu's shortcuts (function keys among them) win over the text
// control as well, and the control does nothing with them.
void PruebaAtajos::atajoDeBusqueda_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("caja");  // the search box's title afterwards, if shown
  QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << "BuscarTexto1" << "Buscar";
  QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "Buscarsiguiente1" << "";
  QTest::newRow("Mayus+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << "Buscaranterior1" << "";
  QTest::newRow("Ctrl+H") << int(Qt::Key_H) << int(Qt::ControlModifier) << "Reemplazar1" << "Reemplazar";
  QTest::newRow("Ctrl+J") << int(Qt::Key_J) << int(Qt::ControlModifier) << "Iralalinea1" << "";
}

void PruebaAtajos::atajoDeBusqueda() {
  QFETCH(int, tecla);
  QFETCH(int, modificadores);
  QFETCH(QString, item);
  QFETCH(QString, caja);
  Banco b;
  QVERIFY(b.Preparar());
  QAction* accion = b.ventana.findChild<QAction*>(item);
  QVERIFY(accion);
  const QKeySequence atajo(QKeyCombination(Qt::KeyboardModifiers(modificadores), static_cast<Qt::Key>(tecla)));
  QCOMPARE(accion->shortcut(), atajo);
  QVERIFY(b.ventana.Atajos().contains(atajo));
  // F3 and Mayús+F3 need something to look for: "NOP", on the second line.
  if (caja.isEmpty() && item != "Iralalinea1") {
    b.ventana.BuscarTexto1->trigger();
    b.ventana.FBuscar->textoBuscar->setText(QStringLiteral("nop"));
    b.ventana.FBuscar->close();
    b.ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&b.ventana));
    b.ventana.editor->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == b.ventana.editor; }));
  }
  QString pregunta;
  if (item == "Iralalinea1")
    pruebas::AlAbrirseModal([&](QWidget* modal) {
      pregunta = modal->windowTitle();
      modal->close();
    });
  QSignalSpy disparos(accion, &QAction::triggered);
  int otrosDisparos = 0;
  for (const char* otro : {"BuscarTexto1", "Buscarsiguiente1", "Buscaranterior1", "Reemplazar1", "Iralalinea1"})
    if (QString(otro) != item)
      connect(b.ventana.findChild<QAction*>(otro), &QAction::triggered, [&] { ++otrosDisparos; });

  QTest::keyClick(b.ventana.editor, static_cast<Qt::Key>(tecla), Qt::KeyboardModifiers(modificadores));
  QCOMPARE(disparos.count(), 1);
  QCOMPARE(otrosDisparos, 0);
  // The text is as it was: the control did not take the key as well.
  QCOMPARE(b.ventana.editor->TextoAnsi(), std::string("* cabecera\r\nETQ NOP"));
  QVERIFY(!b.ventana.GetModificado());
  if (!caja.isEmpty()) {
    QVERIFY(b.ventana.FBuscar && b.ventana.FBuscar->isVisible());
    QCOMPARE(b.ventana.FBuscar->windowTitle(), caja);
  }
  if (item == "Buscarsiguiente1" || item == "Buscaranterior1")
    QCOMPARE(b.ventana.editor->textCursor().selectedText(), QStringLiteral("NOP"));
  if (item == "Iralalinea1") QCOMPARE(pregunta, QString::fromUtf8("Ir a la línea"));
}

QTEST_MAIN(PruebaAtajos)
#include "test_atajos.moc"
