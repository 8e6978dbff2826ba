// The control gives up the key sequences the window's command table owns: a
// window action with one of them fires while the text has the focus, and the
// control does nothing with the key. Run on the offscreen platform and on X11,
// whose standard key bindings differ (Ctrl+E, Ctrl+G).

#include "EditorTexto.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class PruebaAtajosTexto : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void cedidos_data();
  void cedidos();
  void noCedidosSiguenEnElTexto();

 private:
  std::unique_ptr<QMainWindow> ventana_;
  EditorTexto* editor_ = nullptr;
  QList<QAction*> acciones_;
};

namespace {
const Qt::Key kTeclas[] = {Qt::Key_A, Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_E,
                           Qt::Key_G, Qt::Key_N, Qt::Key_T, Qt::Key_I, Qt::Key_M, Qt::Key_S};
}

void PruebaAtajosTexto::initTestCase() {
  ventana_ = std::make_unique<QMainWindow>();
  editor_ = new EditorTexto(ventana_.get());
  ventana_->setCentralWidget(editor_);
  QMenu* menu = ventana_->menuBar()->addMenu(QStringLiteral("&Edición"));
  QList<QKeySequence> atajos;
  for (Qt::Key k : kTeclas) {
    const QKeySequence s(QKeyCombination(Qt::ControlModifier, k));
    auto* a = menu->addAction(s.toString());
    a->setShortcut(s);
    connect(a, &QAction::triggered, a, [a] { a->setProperty("veces", a->property("veces").toInt() + 1); });
    acciones_.append(a);
    atajos.append(s);
  }
  editor_->CederAtajos(atajos);
  ventana_->resize(500, 400);
  ventana_->show();
  ventana_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
  editor_->setFocus();
  QTRY_VERIFY(editor_->hasFocus());
}

void PruebaAtajosTexto::cleanupTestCase() { ventana_.reset(); }

void PruebaAtajosTexto::cedidos_data() {
  QTest::addColumn<int>("indice");
  for (int i = 0; i < static_cast<int>(std::size(kTeclas)); ++i)
    QTest::newRow(qPrintable(acciones_.at(i)->shortcut().toString())) << i;
}

void PruebaAtajosTexto::cedidos() {
  QFETCH(int, indice);
  QGuiApplication::clipboard()->setText(QStringLiteral("PEGADO"));
  editor_->PonerTexto("LOOP MOVE D0,D1\r\nRTS");
  QTextCursor c(editor_->document());
  c.setPosition(2);
  c.setPosition(7, QTextCursor::KeepAnchor);
  editor_->setTextCursor(c);
  editor_->setFocus();
  QTRY_VERIFY(editor_->hasFocus());

  QSignalSpy disparada(acciones_.at(indice), &QAction::triggered);
  int otrasAntes = 0;
  for (QAction* a : acciones_) otrasAntes += a->property("veces").toInt();
  // Through the window system's path, as a real key press arrives.
  QTest::keyClick(ventana_->windowHandle(), kTeclas[indice], Qt::ControlModifier);
  QCOMPARE(disparada.count(), 1);
  int otras = 0;
  for (QAction* a : acciones_) otras += a->property("veces").toInt();
  QCOMPARE(otras, otrasAntes + 1);
  // The text and the selection are as they were: the control did nothing.
  QCOMPARE(QByteArray::fromStdString(editor_->TextoAnsi()), QByteArray("LOOP MOVE D0,D1\r\nRTS"));
  QCOMPARE(editor_->textCursor().selectionStart(), 2);
  QCOMPARE(editor_->textCursor().selectionEnd(), 7);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("PEGADO"));

  // With the action disabled the key is still not the control's.
  acciones_.at(indice)->setEnabled(false);
  QTest::keyClick(ventana_->windowHandle(), kTeclas[indice], Qt::ControlModifier);
  acciones_.at(indice)->setEnabled(true);
  QCOMPARE(disparada.count(), 1);
  QCOMPARE(QByteArray::fromStdString(editor_->TextoAnsi()), QByteArray("LOOP MOVE D0,D1\r\nRTS"));
  QCOMPARE(editor_->textCursor().selectionStart(), 2);
  QCOMPARE(editor_->textCursor().selectionEnd(), 7);
}

void PruebaAtajosTexto::noCedidosSiguenEnElTexto() {
  // Keys outside the list keep their usual meaning in the text.
  editor_->PonerTexto("ABC DEF");
  editor_->setFocus();
  QTRY_VERIFY(editor_->hasFocus());
  QTest::keyClick(ventana_->windowHandle(), Qt::Key_End);
  QTest::keyClick(ventana_->windowHandle(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(ventana_->windowHandle(), Qt::Key_Delete);
  QTest::keyClicks(editor_, "x");
  QCOMPARE(QByteArray::fromStdString(editor_->TextoAnsi()), QByteArray("ABC DEx"));
  QTest::keyClick(ventana_->windowHandle(), Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClick(ventana_->windowHandle(), Qt::Key_Backspace);
  QCOMPARE(QByteArray::fromStdString(editor_->TextoAnsi()), QByteArray(""));
}

QTEST_MAIN(PruebaAtajosTexto)
#include "test_atajos_texto.moc"
