// The splash / about window: both layouts, the hand-off to the editor window
// (a stand-in here), the about box's keys and the end of the program.

#include "TFinicio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Stands in for the editor window: the same two signals, and a record of
// what the splash window was doing when it was shown.
class VentanaFalsa : public QWidget {
  Q_OBJECT

 public:
  // Takes the splash window by reference, so it must not outlive it; TFinicio's destructor deletes
  // the editor window, which keeps to that.
  explicit VentanaFalsa(TFinicio& finicio) : finicio_(finicio) {
    setWindowTitle(QStringLiteral("editor"));
    resize(640, 480);
  }
  bool finicioVisibleAlMostrarse = false;
  int vecesMostrada = 0;
  // When false, closing is refused and cerrado is not emitted, as with an editor whose user
  // cancels the close.
  bool dejaCerrar = true;

 signals:
  void acercaDePedido();
  void cerrado();

 protected:
  void showEvent(QShowEvent* e) override {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; only those caused by the program's own show() are recorded.
    if (!e->spontaneous()) {
      ++vecesMostrada;
      finicioVisibleAlMostrarse = finicio_.isVisible();
    }
  }
  void closeEvent(QCloseEvent* e) override {
    if (!dejaCerrar) {
      e->ignore();
      return;
    }
    // cerrado goes out from inside the close event, so FrmZORVENClose runs while this object is
    // still handling it and can only delete it later.
    e->accept();
    emit cerrado();
  }

 private:
  TFinicio& finicio_;
};

// One splash window whose factory builds stand-ins, wired as main wires the
// editor window.
struct Montaje {
  int creadas = 0;
  // A QPointer, because the window is deleted by TFinicio and not by this struct; it turns null
  // then, which the closing test checks.
  QPointer<VentanaFalsa> ventana;
  std::unique_ptr<TFinicio> finicio;

  // The default of 20 ms is for tests that need the hand-off; tests of the splash itself pass
  // 60000, so the timer cannot fire while they look. The factory captures this, so a Montaje must
  // stay where it was built.
  explicit Montaje(int intervaloMs = 20) {
    finicio = std::make_unique<TFinicio>(
        [this](TFinicio& f) -> QWidget* {
          ++creadas;
          auto* v = new VentanaFalsa(f);
          QObject::connect(v, &VentanaFalsa::acercaDePedido, &f, &TFinicio::MostrarAcercaDe);
          QObject::connect(v, &VentanaFalsa::cerrado, &f, &TFinicio::FrmZORVENClose);
          ventana = v;
          return v;
        },
        intervaloMs);
  }

  // Waits for the hand-off.
  bool EsperarEditor() {
    // Both conditions are needed, because timerTimer shows the editor before it hides the splash.
    // The wait gives up after Qt's default of five seconds and returns false.
    return QTest::qWaitFor([this] { return ventana && ventana->isVisible() && !finicio->isVisible(); });
  }
};

// The part of the window that the splash layout leaves in view; a control that does not meet this
// rectangle cannot be seen.
constexpr QRect kAreaInicio(0, 0, 425, 270);

// One pixel of difference is allowed for the halving of whole numbers. On a 1920-wide area, whose
// centre is 959, a 425-wide window is placed at 748 and has its centre at 960.
bool Centrada(const QWidget& w) {
  const QPoint centro = w.screen()->availableGeometry().center();
  const QPoint d = w.frameGeometry().center() - centro;
  return qAbs(d.x()) <= 1 && qAbs(d.y()) <= 1;
}

bool SiempreEncima(const QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// Object names, not labels: they are looked up with findChild and must name the same controls that
// AplicarDisposicion switches.
const char* const kSoloAcercaDe[] = {"about", "version", "agradecimientos", "agradecim", "licencia"};

// Shows the about box and runs `dentro` while it is modal. False when the
// box did not close by itself and a guard had to end it.
bool ConAcercaDe(TFinicio& f, const std::function<void()>& dentro) {
  bool colgado = false;
  // Queued before MostrarAcercaDe because that call blocks in its own event loop. The zero-delay
  // timer fires inside that loop, when the box is already shown and has the focus.
  QTimer::singleShot(0, &f, dentro);
  QTimer guardia;
  guardia.setSingleShot(true);
  // Calls done() directly instead of cerrarClick, so the wait ends even if the closing path under
  // test does nothing. The captured locals stay alive, as this function cannot return before the
  // modal loop does.
  QObject::connect(&guardia, &QTimer::timeout, &f, [&] {
    colgado = true;
    f.done(QDialog::Rejected);
  });
  guardia.start(5000);
  f.MostrarAcercaDe();
  return !colgado;
}

// What the about box looked like while it was shown.
struct Vista {
  // The starting values of the flags are the opposite of what the tests expect, encima included,
  // so a look that never took place fails instead of passing.
  bool visible = false;
  bool modal = false;
  QSize tamanno;
  bool centrada = false;
  bool encima = true;
  bool editorVisible = false;
  QStringList ocultos;
  QWidget* foco = nullptr;
};

Vista Mirar(TFinicio& f, QWidget* editor) {
  Vista v;
  v.visible = f.isVisible();
  v.modal = QApplication::activeModalWidget() == &f;
  v.tamanno = f.size();
  v.centrada = Centrada(f);
  v.encima = SiempreEncima(f);
  v.editorVisible = editor && editor->isVisible();
  // isVisible() on a child also depends on its window being shown, so the list means something
  // only while the box is open.
  for (const char* n : kSoloAcercaDe)
    if (!f.findChild<QWidget*>(QString::fromLatin1(n))->isVisible()) v.ocultos << QString::fromLatin1(n);
  // Asks the dialog for its own focus control, which works even where the platform does not make
  // the window the active one.
  v.foco = f.focusWidget();
  return v;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the one
// it is named after. Tests build their own splash window, so no layout or window flag carries over
// between them.
class PruebaFinicio : public QObject {
  Q_OBJECT

 private slots:
  void alCrearseEsperaDosSegundosYMedio() {
    // Leaves the interval out on purpose, so the default is what gets checked. The factory is not
    // called, because no event loop runs before the window is destroyed.
    TFinicio f([](TFinicio&) -> QWidget* { return nullptr; });
    QCOMPARE(f.timer->interval(), 2500);
    QVERIFY(f.timer->isActive());
    QVERIFY(f.isVisible());
    QCOMPARE(f.objectName(), QStringLiteral("Finicio"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Acerca de..."));
    QCOMPARE(f.timer->objectName(), QStringLiteral("timer"));
  }

  void disposicionDeInicio() {
    Montaje m(60000);
    TFinicio& f = *m.finicio;
    QCOMPARE(f.size(), QSize(425, 270));
    QVERIFY(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(SiempreEncima(f));
    QVERIFY(Centrada(f));
    // isHidden() tells whether the control itself was hidden, whatever the state of its window, so
    // it cannot pass merely because the dialog is not on screen.
    for (const char* n : kSoloAcercaDe) QVERIFY2(f.findChild<QWidget*>(QString::fromLatin1(n))->isHidden(), n);
    // Visible, but out of reach.
    for (QWidget* w : {static_cast<QWidget*>(f.cerrar), static_cast<QWidget*>(f.Label1), static_cast<QWidget*>(f.Label3)}) {
      QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
      QVERIFY2(!kAreaInicio.intersects(w->geometry()), qPrintable(w->objectName()));
    }
    // Only the picture shows, cut to 270 of its 283 rows.
    for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != f.splash && !w->isHidden()) QVERIFY2(!kAreaInicio.intersects(w->geometry()), qPrintable(w->objectName()));
    // The label keeps the picture's full height and the 270-pixel window cuts it, so the last 13
    // rows are out of view without any scaling.
    QCOMPARE(f.splash->geometry(), QRect(0, 0, 425, 283));
    QCOMPARE(f.splash->pixmap().size(), QSize(425, 283));
    QVERIFY(m.creadas == 0);
  }

  void laImagenSeDecodificaEnElControl() {
    Montaje m(60000);
    const QImage img = m.finicio->splash->pixmap().toImage();
    QVERIFY(!img.isNull());
    // Dark blue background in the corners, the name's white letters somewhere in the middle.
    const QColor esquina = img.pixelColor(2, 2);
    // Loose limits, as JPEG compression shifts colours a little. The generator's top colour, 12,
    // 29, 56, has a lightness of 34, far below 100.
    QVERIFY(esquina.blue() > esquina.red());
    QVERIFY(esquina.lightness() < 100);
    bool blanco = false;
    // Looks inside the zone where the generator draws the name and stops at the first light pixel,
    // so the exact shape of the letters does not matter.
    for (int x = 140; x < 410 && !blanco; ++x)
      for (int y = 80; y < 150 && !blanco; ++y) blanco = img.pixelColor(x, y).lightness() > 220;
    QVERIFY(blanco);
  }

  // Each row gives the geometry and font one control must end up with, which checks the pairing by
  // position in CrearControles. An empty texto means the text is not compared here.
  void controles_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QRect>("lugar");
    QTest::addColumn<QString>("familia");
    QTest::addColumn<int>("px");
    QTest::addColumn<bool>("negrita");
    QTest::addColumn<bool>("cursiva");
    QTest::addColumn<QString>("texto");
    QTest::newRow("about") << "about" << QRect(432, 40, 245, 41) << "Arial" << 16 << true << false << "ZORVEN.";
    QTest::newRow("licencia") << "licencia" << QRect(8, 320, 665, 145) << "MS Sans Serif" << 11 << false << false << "";
    // The version is written out, so this row has to change together with ZORVEN_VERSION.
    QTest::newRow("version") << "version" << QRect(472, 8, 169, 22) << "Courier New" << 19 << true << false
                             << QString::fromUtf8("Versión 0.4.1");
    QTest::newRow("agradecimientos") << "agradecimientos" << QRect(440, 88, 129, 17) << "Arial" << 13 << true << false
                                     << "Agradecimientos:";
    QTest::newRow("cerrar") << "cerrar" << QRect(664, 0, 15, 15) << "Arial" << 12 << true << false << "X";
    QTest::newRow("Label1") << "Label1" << QRect(136, 291, 425, 22) << "Courier New" << 21 << true << false << "";
    QTest::newRow("Label3") << "Label3" << QRect(8, 476, 665, 16) << "Verdana" << 13 << true << true << "";
    QTest::newRow("agradecim") << "agradecim" << QRect(432, 104, 241, 177) << "Verdana" << 11 << false << false << "";
  }
  void controles() {
    QFETCH(QString, nombre);
    QFETCH(QRect, lugar);
    QFETCH(QString, familia);
    QFETCH(int, px);
    QFETCH(bool, negrita);
    QFETCH(bool, cursiva);
    QFETCH(QString, texto);
    Montaje m(60000);
    auto* w = m.finicio->findChild<QWidget*>(nombre);
    QVERIFY(w);
    QCOMPARE(w->geometry(), lugar);
    // The first family is the one asked for, whether or not it is installed; value(0) gives an
    // empty string for an empty list.
    QCOMPARE(w->font().families().value(0), familia);
    QCOMPARE(w->font().pixelSize(), px);
    QCOMPARE(w->font().bold(), negrita);
    QCOMPARE(w->font().italic(), cursiva);
    // Where the family is missing, one of the listed stand-ins is used.
    QVERIFY2(w->font().families().contains(QFontInfo(w->font()).family()), qPrintable(QFontInfo(w->font()).family()));
    // A row with text has to name a label or the button: whatever is not a QLabel is cast to
    // QPushButton and used directly, so the memos leave the column empty.
    if (!texto.isEmpty()) {
      if (auto* l = qobject_cast<QLabel*>(w))
        QCOMPARE(l->text(), texto);
      else
        QCOMPARE(qobject_cast<QPushButton*>(w)->text(), texto);
    }
  }

  // The fixed-size labels show their whole text (one line unless they wrap).
  void losTextosCabenEnSusEtiquetas() {
    Montaje m(60000);
    for (QLabel* l : {m.finicio->about, m.finicio->version, m.finicio->agradecimientos, m.finicio->Label1, m.finicio->Label3}) {
      const QFontMetrics fm(l->font());
      QVERIFY2(!l->text().isEmpty(), qPrintable(l->objectName()));
      // Top-aligned: the ink of one line reaches from the top to the baseline
      // plus its deepest descender.
      const QRect tinta = fm.tightBoundingRect(l->text());
      // A wrapping label is measured at its own width with ample height. For one line,
      // tinta.bottom() is the last inked row counted from the baseline, hence the + 1: a bottom of
      // 3 under an ascent of 15 needs 19 rows.
      const QRect r = l->wordWrap() ? fm.boundingRect(QRect(0, 0, l->width(), 1000), Qt::TextWordWrap, l->text())
                                    : QRect(0, 0, fm.horizontalAdvance(l->text()), fm.ascent() + tinta.bottom() + 1);
      QVERIFY2(r.width() <= l->width() && r.height() <= l->height(),
               qPrintable(QStringLiteral("%1: %2x%3").arg(l->objectName()).arg(r.width()).arg(r.height())));
    }
    QVERIFY(m.finicio->Label1->text().startsWith(QStringLiteral("https://")));
    QVERIFY(m.finicio->licencia->toPlainText().contains(QStringLiteral("MIT")));
    QVERIFY(m.finicio->agradecim->toPlainText().count(QLatin1Char('\n')) >= 2);
  }

  // Everything in the about box is Spanish: the licence notice too, whose
  // English original travels in the LICENSE file.
  void textoDeLaLicencia_data() {
    QTest::addColumn<QString>("fragmento");
    QTest::addColumn<bool>("presente");
    QTest::newRow("titulares en castellano") << QString::fromUtf8("© 2026 Los desarrolladores de ZORVEN.") << true;
    QTest::newRow("aviso de derechos de autor") << "El aviso de derechos de autor anterior" << true;
    QTest::newRow("titulares de los derechos") << "TITULARES DE LOS DERECHOS DE AUTOR" << true;
    QTest::newRow("licencia MIT") << "distribuido bajo la licencia MIT" << true;
    // Rows with false list English wording that must be absent. Case is ignored in the comparison,
    // so they also catch capitals or a change of case.
    QTest::newRow("titulares en ingles") << "The ZORVEN developers" << false;
    QTest::newRow("desarrolladores en ingles") << "developers" << false;
    QTest::newRow("copyright") << "copyright" << false;
    QTest::newRow("permiso en ingles") << "Permission is hereby granted" << false;
    QTest::newRow("garantia en ingles") << "WITHOUT WARRANTY" << false;
  }
  void textoDeLaLicencia() {
    QFETCH(QString, fragmento);
    QFETCH(bool, presente);
    Montaje m(60000);
    QCOMPARE(m.finicio->licencia->toPlainText().contains(fragmento, Qt::CaseInsensitive), presente);
  }

  void colores() {
    Montaje m(60000);
    TFinicio& f = *m.finicio;
    // Expected system colours are asked of the palette in the same way the window does it, so the
    // test holds under any desktop theme.
    QCOMPARE(f.palette().color(QPalette::Window),
             QApplication::palette("QMenu").color(QPalette::Active, QPalette::WindowText));
    QVERIFY(f.autoFillBackground());
    const struct {
      QLabel* l;
      QColor fondo;
    } fondos[] = {{f.about, QColor(255, 255, 0)},
                  {f.Label3, QColor(0, 255, 255)},
                  {f.version, QApplication::palette().color(QPalette::Base)},
                  {f.Label1, QApplication::palette().color(QPalette::Base)}};
    for (const auto& c : fondos) {
      QVERIFY2(c.l->autoFillBackground(), qPrintable(c.l->objectName()));
      QCOMPARE(c.l->palette().color(QPalette::Window), c.fondo);
      // Black comes from the dialog's palette, which the labels inherit; only a control marked
      // with tintaBlanca replaces it.
      QCOMPARE(c.l->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    QCOMPARE(f.agradecimientos->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(!f.agradecimientos->autoFillBackground());
    QVERIFY(f.licencia->isReadOnly());
    QVERIFY(f.agradecim->isReadOnly());
    QCOMPARE(f.licencia->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }

  // The rows take different roads to cerrarClick: Esc through the event filter, the button through
  // its signal, and close() through closeEvent and reject().
  void duranteLaPresentacionNoSeCierra_data() {
    QTest::addColumn<QString>("como");
    QTest::newRow("Esc en la ventana") << "esc-ventana";
    QTest::newRow("Esc en X") << "esc-cerrar";
    QTest::newRow("X pulsada") << "click";
    QTest::newRow("cerrar la ventana") << "close";
  }
  void duranteLaPresentacionNoSeCierra() {
    QFETCH(QString, como);
    Montaje m(60000);
    TFinicio& f = *m.finicio;
    if (como == "esc-ventana")
      QTest::keyClick(&f, Qt::Key_Escape);
    else if (como == "esc-cerrar")
      QTest::keyClick(f.cerrar, Qt::Key_Escape);
    else if (como == "click")
      f.cerrar->click();
    else
      f.close();
    QVERIFY(f.isVisible());
    // The timer must still be running: an attempt to close may neither hide the splash nor hold up
    // the hand-off.
    QVERIFY(f.timer->isActive());
    QCOMPARE(f.size(), QSize(425, 270));
    QCOMPARE(m.creadas, 0);
  }

  void traspasoAlEditor() {
    Montaje m;
    QVERIFY(m.EsperarEditor());
    QCOMPARE(m.creadas, 1);
    QVERIFY(!m.finicio->timer->isActive());
    QCOMPARE(m.finicio->Editor(), static_cast<QWidget*>(m.ventana.data()));
    // Never a moment without a window of the program.
    QVERIFY(m.ventana->finicioVisibleAlMostrarse);
    // The timer runs once.
    QTest::qWait(150);
    // The 150 ms wait is more than seven intervals of 20 ms, so a timer left repeating would have
    // built further windows by now.
    QCOMPARE(m.creadas, 1);
    QVERIFY(m.ventana->isVisible());
  }

  void acercaDe() {
    Montaje m;
    QVERIFY(m.EsperarEditor());
    TFinicio& f = *m.finicio;
    Vista v;
    // The lambda only records and the checks come after the box has closed, because a failed
    // QVERIFY inside it would return from the lambda alone and leave the box open.
    QVERIFY(ConAcercaDe(f, [&] {
      v = Mirar(f, m.ventana);
      f.cerrar->click();
    }));
    QVERIFY(v.visible);
    QVERIFY(v.modal);
    QCOMPARE(v.tamanno, QSize(684, 500));
    QVERIFY(v.centrada);
    QVERIFY(!v.encima);
    QVERIFY(v.editorVisible);
    QCOMPARE(v.ocultos, QStringList());
    QCOMPARE(v.foco, static_cast<QWidget*>(f.licencia));
    // Back to the splash layout, hidden, and never on top again.
    QVERIFY(!f.isVisible());
    // cerrarClick puts the splash layout back, but the always-on-top flag stays off: that layout
    // leaves the flag as it finds it.
    QCOMPARE(f.size(), QSize(425, 270));
    for (const char* n : kSoloAcercaDe) QVERIFY2(f.findChild<QWidget*>(QString::fromLatin1(n))->isHidden(), n);
    QVERIFY(!SiempreEncima(f));
    QVERIFY(m.ventana->isVisible());
  }

  void elEditorPideElAcercaDe() {
    Montaje m;
    QVERIFY(m.EsperarEditor());
    bool visto = false;
    // Queued before the signal is emitted: the connection is direct, so the emit below does not
    // return until the box has closed, and only then can visto be checked.
    QTimer::singleShot(0, m.finicio.get(), [&] {
      visto = m.finicio->isVisible() && m.finicio->size() == QSize(684, 500);
      QTest::keyClick(m.finicio.get(), Qt::Key_Escape);
    });
    emit m.ventana->acercaDePedido();
    QVERIFY(visto);
    QVERIFY(!m.finicio->isVisible());
  }

  void ordenDelFoco() {
    Montaje m;
    QVERIFY(m.EsperarEditor());
    TFinicio& f = *m.finicio;
    QList<QWidget*> recorrido;
    QVERIFY(ConAcercaDe(f, [&] {
      recorrido << f.focusWidget();
      // Three Tabs from licencia must pass cerrar and agradecim and come back to the start, which
      // shows that the labels and scroll bars are not stops.
      for (int i = 0; i < 3 && f.focusWidget(); ++i) {
        QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
        recorrido << f.focusWidget();
      }
      f.cerrar->click();
    }));
    const QList<QWidget*> esperado{f.licencia, f.cerrar, f.agradecim, f.licencia};
    QCOMPARE(recorrido, esperado);
  }

  void teclasEnElAcercaDe_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("cierra");
    QTest::newRow("Esc en licencia") << "licencia" << int(Qt::Key_Escape) << true;
    QTest::newRow("Esc en X") << "cerrar" << int(Qt::Key_Escape) << true;
    QTest::newRow("Esc en agradecim") << "agradecim" << int(Qt::Key_Escape) << true;
    QTest::newRow("Esc en la ventana") << "Finicio" << int(Qt::Key_Escape) << true;
    QTest::newRow("Esc en una etiqueta") << "Label3" << int(Qt::Key_Escape) << true;
    QTest::newRow("espacio en X") << "cerrar" << int(Qt::Key_Space) << true;
    // Enter does nothing on the button because it is neither default nor auto-default, while Space
    // still presses it as in any QPushButton.
    QTest::newRow("Intro en X") << "cerrar" << int(Qt::Key_Return) << false;
    QTest::newRow("Intro en licencia") << "licencia" << int(Qt::Key_Return) << false;
    QTest::newRow("una letra en agradecim") << "agradecim" << int(Qt::Key_A) << false;
  }
  void teclasEnElAcercaDe() {
    QFETCH(QString, control);
    QFETCH(int, tecla);
    QFETCH(bool, cierra);
    Montaje m;
    QVERIFY(m.EsperarEditor());
    TFinicio& f = *m.finicio;
    bool sigueVisible = false;
    QVERIFY(ConAcercaDe(f, [&] {
      // findChild does not return the dialog itself, so its name is handled apart.
      QWidget* w = control == f.objectName() ? &f : f.findChild<QWidget*>(control);
      w->setFocus();
      QTest::keyClick(w, Qt::Key(tecla));
      sigueVisible = f.isVisible();
      // A key that should not close the box leaves it open, so it is closed here; otherwise the
      // guard would end it after five seconds and the test would fail.
      if (sigueVisible) f.cerrar->click();
    }));
    QCOMPARE(!sigueVisible, cierra);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.size(), QSize(425, 270));
    QVERIFY(m.ventana->isVisible());
  }

  void acercaDeRepetido() {
    Montaje m;
    QVERIFY(m.EsperarEditor());
    TFinicio& f = *m.finicio;
    // The first round starts with the always-on-top flag set and the later ones without it, so
    // both branches of AplicarDisposicion are used.
    for (int vez = 0; vez < 3; ++vez) {
      // Wherever it was left, it comes back centred.
      f.move(5 + vez, 7);
      Vista v;
      QVERIFY(ConAcercaDe(f, [&] {
        v = Mirar(f, m.ventana);
        QTest::keyClick(f.agradecim, Qt::Key_Escape);
      }));
      QVERIFY2(v.visible && v.modal && v.centrada && !v.encima, qPrintable(QString::number(vez)));
      QCOMPARE(v.tamanno, QSize(684, 500));
      QCOMPARE(v.ocultos, QStringList());
      QVERIFY(!f.isVisible());
    }
    QCOMPARE(m.creadas, 1);
  }

  void cerrarElEditorTerminaElPrograma() {
    QApplication::setQuitOnLastWindowClosed(false);
    Montaje m;
    QVERIFY(m.EsperarEditor());
    QVERIFY(!m.finicio->isVisible());
    // The close is queued so that it happens inside exec(); a quit() made before the loop started
    // would not end it.
    QTimer::singleShot(0, m.ventana.data(), [&] { m.ventana->close(); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    // quit() ends the loop with 0 and the watchdog with 99, so the value tells which of them did
    // it.
    QCOMPARE(QApplication::exec(), 0);
    // The loop has already ended, so the deletion asked for with deleteLater() is delivered by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m.ventana.isNull());
    QVERIFY(!m.finicio->isVisible());
  }

  void siElEditorNoSeCierraElProgramaSigue() {
    QApplication::setQuitOnLastWindowClosed(false);
    Montaje m;
    QVERIFY(m.EsperarEditor());
    m.ventana->dejaCerrar = false;
    QTimer::singleShot(0, m.ventana.data(), [&] { m.ventana->close(); });
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
    // Getting 7 means the loop ran until the 300 ms timer; had the refused close reached
    // FrmZORVENClose, quit() would have returned 0 first.
    QCOMPARE(QApplication::exec(), 7);
    QVERIFY(m.ventana && m.ventana->isVisible());
  }
};

// Supplies main with the application object that widgets need. The moc file included next holds
// the generated code for the Q_OBJECT classes defined in this source.
QTEST_MAIN(PruebaFinicio)
#include "test_finicio.moc"
