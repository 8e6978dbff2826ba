/*
 * Checks the header dialog and the command that opens it against an in-memory document, scripted
 * message boxes and a fixed date and locale. Tests of the form create a TFCabecera themselves,
 * fill and press its controls, then compare the inserted lines, the messages and the dialog's
 * lifetime. Tests of the command call InsertarEncabezado, which does not return until its modal
 * dialog has closed, so AlAbrirse must be armed beforehand with the steps to play inside it. The
 * global FCabecera points at the dialog while the command has it open and is null again
 * afterwards.
 */
#include "Cabecera.h"
#include "TFCabecera.h"

#include <DialogosGuionizados.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The text control as a list of 8-bit lines; an empty document is one empty line.
class DocumentoFalso : public Cabecera::DocumentoEditor {
 public:
  std::vector<std::string> lineas{""};
  // Grows across calls while the index restarts at 0 with each block, so the pairs show where
  // every line of a block was put at the moment it went in.
  std::vector<std::pair<int, std::string>> inserciones;

  // The guard matters because front() on an empty vector is undefined; a document without lines
  // reads as one whose first line is empty.
  std::string LineaCero() const override { return lineas.empty() ? std::string() : lineas.front(); }
  // Each line's place in the block, as it lands.
  void InsertarAlPrincipio(const std::vector<std::string>& bloque) override {
    ++pasos;
    // Line i goes in at index i, ahead of the old text, so the block keeps its order: A, B over X
    // gives A, B, X. Inserting at index 0 each time would give B, A, X.
    for (size_t i = 0; i < bloque.size(); ++i) {
      inserciones.emplace_back(static_cast<int>(i), bloque[i]);
      lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(i), bloque[i]);
    }
  }
  // Counts calls, not lines, which tells one insertion of seven lines from seven insertions of one
  // line.
  int pasos = 0;
};

// Pins the two things the initial values depend on. The day is captured by value because the
// function object is called after this function has returned.
Cabecera::Entorno EntornoFijo(QDate dia, const QString& locale) {
  Cabecera::Entorno e;
  e.hoy = [dia] { return dia; };
  e.locale = QLocale(locale);
  return e;
}

// A day whose month yields a term: es_ES writes it 14/3/24, the 3 reads as " Segundo", and so the
// required CUATRIMESTRE starts out filled.
const QDate kMarzo(2024, 3, 14);

// Lets table rows name a field as text. The object name must match exactly, capitals included
// (AUTOR but autor_1), since findChild gives null when nothing matches.
QLineEdit* Edit(TFCabecera* d, const char* nombre) { return d->findChild<QLineEdit*>(QString::fromLatin1(nombre)); }

// The required fields and the optional ones, filled with short texts.
void Rellenar(TFCabecera* d) {
  // CUATRIMESTRE, FECHA and UNIVERSIDAD keep what the constructor put in them, and the second and
  // third authors stay empty; the block then comes to six lines, the count several tests rely on.
  d->ASIGNATURA->setText("Sistemas Digitales");
  d->TITULO->setText("Practica 3");
  d->EJERCICIO->setText("2");
  d->AUTOR->setText("Alumno Uno");
  d->NP->setText("481");
  d->GRUPO->setText("A1");
  d->PROFESOR->setText("Docente");
}

// Types each character as a key press carrying its text, as a keyboard
// layout or an input method delivers it.
void Escribir(QWidget* w, const QString& texto) {
  for (qsizetype i = 0; i < texto.size(); ++i) {
    // A character outside the basic plane is two UTF-16 units and must arrive in one event, as
    // half a pair is no character. "a" plus an emoji is three units but two key presses: n is 1,
    // then 2, and the extra step at the end of the loop skips the low half.
    const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
    QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto.mid(i, n));
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, texto.mid(i, n));
    QApplication::sendEvent(w, &soltada);
    i += n - 1;
  }
}

// Reads the live form, so it has to run before the dialog closes. The expected lines come from the
// same formatter the form's data is made for, so comparing with them tests the transfer into the
// document rather than the wording.
std::vector<std::string> EntradasEsperadas(const TFCabecera* d) { return Cabecera::CrearEncabezado(d->Datos()); }

// A function of its own because a failing QVERIFY returns from the function it stands in. Here
// that ends only Paso, and AlAbrirse still goes on to close a dialog left open.
void Paso(const std::function<void(TFCabecera*)>& paso) {
  QVERIFY(FCabecera != nullptr);
  QVERIFY(FCabecera->isModal());
  QVERIFY(FCabecera->isVisible());
  paso(FCabecera);
}

// Runs `paso` once the modal dialog of the header command is open; `paso`
// ends by closing it. A check that fails inside it leaves the dialog open,
// so it is closed here for the failure to be reported.
void AlAbrirse(std::function<void(TFCabecera*)> paso) {
  // The timer fires when events are next processed, which is inside the modal loop the command
  // starts, so AlAbrirse goes before InsertarEncabezado. The step is copied into the lambda since
  // AlAbrirse has returned by then; locals that the step itself captures by reference are still
  // alive, as the test is waiting in the command.
  QTimer::singleShot(0, [paso] {
    Paso(paso);
    if (FCabecera && FCabecera->isVisible()) {
      QTest::qFail("the dialog is still open", __FILE__, __LINE__);
      FCabecera->reject();
    }
  });
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row and reads its columns with
// QFETCH, so column names and types must agree in both.
class PruebaCabecera : public QObject {
  Q_OBJECT

 private slots:
  void textoMes_data();
  void textoMes();
  void valoresIniciales_data();
  void valoresIniciales();
  void disposicion_data();
  void disposicion();
  void ordenTabulacion();
  void aspecto();
  void camposObligatorios_data();
  void camposObligatorios();
  void hechoInsertaYCierra();
  void intro_data();
  void intro();
  void escapeCancela();
  void caracteresSinFormaDe8Bits_data();
  void caracteresSinFormaDe8Bits();
  void limiteDeNombres();
  void comandoInsertaEnDocumentoVacio();
  void comandoRechazaSegundoEncabezado_data();
  void comandoRechazaSegundoEncabezado();
  void comandoTrasLineaEncimaDelBloque();
  void comandoCancelarYValoresDeNuevo();
  void comandoFalloDeComprobacionNoCierra();
};

// The middle field counts as the month whatever the locale meant by it, so 12/21/2024 yields 21
// and still gets a term. Months 7 and 9 have none, while 0 is a valid number with one. Having two
// slashes is not enough: 2024/03/05 yields no month text.
void PruebaCabecera::textoMes_data() {
  QTest::addColumn<QString>("fecha");
  QTest::addColumn<QString>("mes");
  QTest::addColumn<int>("numero");  // -1: not a number
  QTest::addColumn<QString>("cuatrimestre");
  QTest::newRow("d/M") << "5/3/2024" << "3" << 3 << " Segundo";
  QTest::newRow("dd/M") << "15/3/2024" << "3" << 3 << " Segundo";
  QTest::newRow("d/MM") << "5/11/2024" << "11" << 11 << " Primero";
  QTest::newRow("dd/MM") << "21/12/2024" << "12" << 12 << " Primero";
  QTest::newRow("mes primero: se lee el dia") << "12/21/2024" << "21" << 21 << " Primero";
  QTest::newRow("julio") << "14/07/2024" << "07" << 7 << "";
  QTest::newRow("septiembre") << "30/9/24" << "9" << 9 << "";
  QTest::newRow("junio") << "30/06/2024" << "06" << 6 << " Segundo";
  QTest::newRow("febrero") << "1/2/2024" << "2" << 2 << " Primero";
  QTest::newRow("cero") << "10/00/2024" << "00" << 0 << " Primero";
  QTest::newRow("letras") << "15/AB/2024" << "AB" << -1 << "";
  QTest::newRow("signo") << "15/+3/2024" << "+3" << -1 << "";
  QTest::newRow("puntos") << "05.03.24" << "" << -1 << "";
  QTest::newRow("aaaa/mm/dd") << "2024/03/05" << "" << -1 << "";
  QTest::newRow("demasiado corta") << "5/3" << "" << -1 << "";
  QTest::newRow("vacia") << "" << "" << -1 << "";
}

void PruebaCabecera::textoMes() {
  QFETCH(QString, fecha);
  QFETCH(QString, mes);
  QFETCH(int, numero);
  QFETCH(QString, cuatrimestre);
  QCOMPARE(Cabecera::TextoMes(fecha), mes);
  // LeerMes is fed the expected text rather than the result of TextoMes, so each function is
  // judged alone. Absence is tested through has_value because 0 is a real result: "00" gives 0 and
  // " Primero", while "+3" gives nothing.
  const auto leido = Cabecera::LeerMes(mes);
  QCOMPARE(leido.has_value(), numero >= 0);
  if (leido) {
    QCOMPARE(*leido, numero);
    QCOMPARE(Cabecera::CuatrimestrePorMes(*leido), cuatrimestre);
  }
}

// Each locale's short date format decides what the form can read back from its own date. The rows
// cover day first, month first, dates without slashes and digits that are not ASCII.
void PruebaCabecera::valoresIniciales_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QDate>("dia");
  QTest::addColumn<QString>("fecha");
  QTest::addColumn<QString>("cuatrimestre");
  QTest::addColumn<QStringList>("mensajes");
  const QStringList ninguno;
  QTest::newRow("5/3/2024") << "en_HK" << QDate(2024, 3, 5) << "5/3/2024" << " Segundo" << ninguno;
  QTest::newRow("15/3/2024") << "en_HK" << QDate(2024, 3, 15) << "15/3/2024" << " Segundo" << ninguno;
  QTest::newRow("5/11/2024") << "en_HK" << QDate(2024, 11, 5) << "5/11/2024" << " Primero" << ninguno;
  QTest::newRow("21/12/2024") << "en_HK" << QDate(2024, 12, 21) << "21/12/2024" << " Primero" << ninguno;
  QTest::newRow("12/21/24: el dia leido como mes") << "en_US" << QDate(2024, 12, 21) << "12/21/24" << " Primero"
                                                   << ninguno;
  // Same cause as the row above with another outcome: 7 April is written 4/7/24, the 7 is taken
  // for the month, and July has no term. April itself would not be an empty case.
  QTest::newRow("4/7/24 con el mes primero") << "en_US" << QDate(2024, 4, 7) << "4/7/24" << "" << ninguno;
  QTest::newRow("julio") << "en_GB" << QDate(2024, 7, 14) << "14/07/2024" << "" << ninguno;
  QTest::newRow("fecha corta de es_ES") << "es_ES" << QDate(2024, 9, 30) << "30/9/24" << "" << ninguno;
  // 02.05.24 has no slash to find the month by, so the month comes from the date itself: May gives
  // " Segundo".
  QTest::newRow("sin barra: el mes del reloj") << "de_DE" << QDate(2024, 5, 2) << "02.05.24" << " Segundo" << ninguno;
  QTest::newRow("aaaa-mm-dd: el mes del reloj") << "sv_SE" << QDate(2024, 1, 9) << "2024-01-09" << " Primero"
                                                 << ninguno;
  // Bengali digits: the month characters are not a decimal number.
  QTest::newRow("mes que no es un numero")
      << "bn_BD" << QDate(2024, 3, 5) << "?/?/??" << ""
      << QStringList{QString::fromUtf8("error|No se ha podido leer el mes en la fecha \"\u09EB/\u09E9/\u09E8\u09EA\": "
                                       "\"\u09E9\" no es un n\u00FAmero. Escriba el cuatrimestre a mano.")};
}

void PruebaCabecera::valoresIniciales() {
  QFETCH(QString, locale);
  QFETCH(QDate, dia);
  QFETCH(QString, fecha);
  QFETCH(QString, cuatrimestre);
  QFETCH(QStringList, mensajes);
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  // The dialog deletes itself once closed, which QPointer shows by turning null. This test never
  // shows or closes it, so it is deleted by hand at the end.
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(dia, locale));
  QCOMPARE(d->FECHA->text(), fecha);
  QCOMPARE(d->CUATRIMESTRE->text(), cuatrimestre);
  QCOMPARE(d->UNIVERSIDAD->text(), QString(" OZR"));
  QStringList vistos;
  for (const auto& m : dialogos.Mensajes()) vistos << QString::fromStdString(m);
  QCOMPARE(vistos, mensajes);
  for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
    // These three are the fields the constructor fills; the rest must start empty, and the failure
    // message names the one that does not.
    if (e == d->FECHA || e == d->CUATRIMESTRE || e == d->UNIVERSIDAD) continue;
    QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
  }
  QVERIFY(doc.inserciones.empty());
  delete d;
}

// Each row ties an edit to its caption through their object names, with exact pixel positions.
// Moving a control in the form means changing its row here too.
void PruebaCabecera::disposicion_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QRect>("geometria");
  QTest::addColumn<int>("maximo");
  QTest::addColumn<QString>("etiqueta");
  QTest::addColumn<QString>("titulo");
  QTest::addColumn<QPoint>("posEtiqueta");
  // This is QLineEdit's default maximum length, so rows using it assert that the form sets no
  // smaller one; the author names alone are held to 40.
  const int sin = 32767;  // no limit of our own
  QTest::newRow("ASIGNATURA") << "ASIGNATURA" << QRect(106, 20, 271, 21) << sin << "LAsignatura" << "ASIGNATURA:" << QPoint(12, 24);
  QTest::newRow("CUATRIMESTRE") << "CUATRIMESTRE" << QRect(480, 20, 63, 21) << sin << "LCuatrimestre" << "CUATRIM.:" << QPoint(403, 24);
  QTest::newRow("TITULO") << "TITULO" << QRect(68, 52, 157, 21) << sin << "LTitulo" << QString::fromUtf8("TÍTULO:") << QPoint(12, 56);
  QTest::newRow("EJERCICIO") << "EJERCICIO" << QRect(312, 52, 65, 21) << sin << "LEjercicio" << "EJERCICIO:" << QPoint(242, 56);
  QTest::newRow("UNIVERSIDAD") << "UNIVERSIDAD" << QRect(480, 52, 63, 21) << sin << "LUniversidad" << "UNIVERSIDAD:" << QPoint(390, 56);
  QTest::newRow("AUTOR") << "AUTOR" << QRect(68, 95, 200, 21) << 40 << "LAUTOR" << "AUTOR:" << QPoint(12, 98);
  QTest::newRow("NP") << "NP" << QRect(320, 95, 57, 21) << sin << "LNP" << "NP:" << QPoint(283, 98);
  QTest::newRow("GRUPO") << "GRUPO" << QRect(480, 95, 63, 21) << sin << "LGRUPO" << "GRUPO:" << QPoint(416, 98);
  QTest::newRow("autor_1") << "autor_1" << QRect(68, 126, 200, 21) << 40 << "AUTOR1" << "AUTOR:" << QPoint(12, 129);
  // The caption names cross over in this column: NP_1 goes with the label NP2, and NP_2 on the
  // next line down goes with NP1. The positions confirm the pairing, so neither row should be
  // "straightened".
  QTest::newRow("NP_1") << "NP_1" << QRect(320, 126, 57, 21) << sin << "NP2" << "NP:" << QPoint(283, 129);
  QTest::newRow("grupo_1") << "grupo_1" << QRect(480, 126, 63, 21) << sin << "GRUPO1" << "GRUPO:" << QPoint(416, 129);
  QTest::newRow("autor_2") << "autor_2" << QRect(68, 158, 200, 21) << 40 << "AUTOR2" << "AUTOR:" << QPoint(12, 161);
  QTest::newRow("NP_2") << "NP_2" << QRect(320, 158, 57, 21) << sin << "NP1" << "NP:" << QPoint(283, 161);
  QTest::newRow("grupo_2") << "grupo_2" << QRect(480, 158, 63, 21) << sin << "GRUPO2" << "GRUPO:" << QPoint(416, 161);
  QTest::newRow("FECHA") << "FECHA" << QRect(68, 196, 77, 21) << sin << "LFecha" << "FECHA:" << QPoint(15, 200);
  QTest::newRow("PROFESOR") << "PROFESOR" << QRect(318, 196, 225, 21) << sin << "LProfesor" << "PROFESOR:" << QPoint(232, 200);
}

void PruebaCabecera::disposicion() {
  QFETCH(QString, edit);
  QFETCH(QRect, geometria);
  QFETCH(int, maximo);
  QFETCH(QString, etiqueta);
  QFETCH(QString, titulo);
  QFETCH(QPoint, posEtiqueta);
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(kMarzo, "es_ES"));
  d->show();
  auto* e = d->findChild<QLineEdit*>(edit);
  QVERIFY(e);
  QCOMPARE(e->geometry(), geometria);
  QCOMPARE(e->maxLength(), maximo);
  auto* l = d->findChild<QLabel*>(etiqueta);
  QVERIFY(l);
  QCOMPARE(l->text(), titulo);
  QCOMPARE(l->pos(), posEtiqueta);
  QVERIFY(l->font().bold());
  // The caption ends before its edit begins and sits beside it.
  QVERIFY2(l->geometry().right() < e->x(), qPrintable(QString::number(l->geometry().right())));
  // The label's top must fall within the edit's height. For ASIGNATURA the edit spans 20 to 40, as
  // bottom() is y + height - 1, and the label sits at 24.
  QVERIFY(l->y() > e->y() && l->y() < e->geometry().bottom());
  delete d;
}

void PruebaCabecera::ordenTabulacion() {
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(kMarzo, "es_ES"));
  d->show();
  d->activateWindow();
  // Focus and Tab need an active window, so the test waits for activation and then for ASIGNATURA
  // to hold the focus before the first key.
  QVERIFY(QTest::qWaitForWindowActive(d));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->ASIGNATURA));
  // Starts at the second stop because the first Tab leaves ASIGNATURA, and ends with ASIGNATURA to
  // prove that the chain wraps. That makes 18 presses: sixteen edits and two buttons.
  const QStringList esperado = {"CUATRIMESTRE", "TITULO", "EJERCICIO", "UNIVERSIDAD", "AUTOR", "NP",
                                "GRUPO", "autor_1", "NP_1", "grupo_1", "autor_2", "NP_2",
                                "grupo_2", "FECHA", "PROFESOR", "Hecho", "Cancelar", "ASIGNATURA"};
  QStringList visto;
  for (int i = 0; i < esperado.size(); ++i) {
    // The key goes to whichever widget has the focus at that moment, so each press continues from
    // where the previous one landed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visto << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visto, esperado);
  delete d;
}

void PruebaCabecera::aspecto() {
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(kMarzo, "es_ES"));
  QCOMPARE(d->windowTitle(), QString("Encabezado"));
  QCOMPARE(d->objectName(), QString("FCabecera"));
  QCOMPARE(d->size(), QSize(565, 266));
  // Equal minimum and maximum sizes are what keep the user from resizing the window, whose
  // controls sit at fixed positions.
  QCOMPARE(d->minimumSize(), d->maximumSize());
  QCOMPARE(d->font().pointSize(), 8);
  QCOMPARE(d->Hecho->text(), QString("Hecho"));
  QCOMPARE(d->Hecho->geometry(), QRect(357, 229, 75, 25));
  // Being the default button is what lets Return in an edit act as Hecho, which the intro test
  // depends on.
  QVERIFY(d->Hecho->isDefault());
  QCOMPARE(d->Cancelar->text(), QString("Cancelar"));
  QCOMPARE(d->Cancelar->geometry(), QRect(453, 229, 75, 25));
  QVERIFY(!d->Cancelar->isDefault());
  QCOMPARE(d->Label1->text(), QString("BRISMO"));
  QCOMPARE(d->Label1->geometry(), QRect(16, 232, 289, 18));
  QVERIFY(d->Label1->font().italic());
  QCOMPARE(d->Label1->font().pointSize(), 10);
  QCOMPARE(d->Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  QCOMPARE(d->Label1->focusPolicy(), Qt::NoFocus);
  QCOMPARE(d->findChildren<QLineEdit*>().size(), 16);
  // One caption for each of the sixteen edits, plus Label1. A new field changes both counts.
  QCOMPARE(d->findChildren<QLabel*>().size(), 17);
  // Every control is reachable through its member and its object name alike.
  for (QLineEdit* e : d->findChildren<QLineEdit*>()) QCOMPARE(Edit(d, qPrintable(e->objectName())), e);
  QCOMPARE(d->findChild<QLabel*>("Label1"), d->Label1);
  QCOMPARE(d->findChild<QPushButton*>("Hecho"), d->Hecho);
  QCOMPARE(d->findChild<QPushButton*>("Cancelar"), d->Cancelar);
  delete d;
}

void PruebaCabecera::camposObligatorios_data() {
  QTest::addColumn<QStringList>("vacios");
  QTest::addColumn<QString>("mensaje");  // empty: accepted
  // Clears everything Rellenar typed, leaving the form as it opens. Several required fields are
  // then empty, yet only the first in checking order is reported.
  QTest::newRow("solo los valores iniciales") << QStringList{"ASIGNATURA", "TITULO", "EJERCICIO", "AUTOR", "NP", "GRUPO", "PROFESOR"}
                                 << "ASIGNATURA";
  for (const char* campo : {"ASIGNATURA", "CUATRIMESTRE", "TITULO", "EJERCICIO", "UNIVERSIDAD", "FECHA", "PROFESOR", "AUTOR"})
    QTest::newRow(campo) << QStringList{campo} << campo;
  // The pair rows fix the order of the checks, which differs from the tab order: UNIVERSIDAD,
  // FECHA, PROFESOR and, after them, AUTOR, although AUTOR comes before FECHA when tabbing.
  QTest::newRow("fecha antes que autor") << QStringList{"AUTOR", "FECHA"} << "FECHA";
  QTest::newRow("profesor antes que autor") << QStringList{"AUTOR", "PROFESOR"} << "PROFESOR";
  QTest::newRow("universidad antes que fecha") << QStringList{"FECHA", "UNIVERSIDAD"} << "UNIVERSIDAD";
  QTest::newRow("fecha antes que profesor") << QStringList{"PROFESOR", "FECHA"} << "FECHA";
  QTest::newRow("sin NP ni grupo") << QStringList{"NP", "GRUPO"} << "";
  QTest::newRow("solo los obligatorios") << QStringList{"NP", "GRUPO", "autor_1", "autor_2"} << "";
}

void PruebaCabecera::camposObligatorios() {
  QFETCH(QStringList, vacios);
  QFETCH(QString, mensaje);
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(kMarzo, "es_ES"));
  d->show();
  Rellenar(d);
  d->autor_1->setText("Alumna Dos");
  // Runs after Rellenar so that a row can also empty fields with an initial value, such as FECHA,
  // and not just the typed ones.
  for (const auto& v : vacios) Edit(d, qPrintable(v))->clear();
  d->GRUPO->setFocus();
  // Taken before the click, because an accepted form is deleted and its fields can no longer be
  // read.
  const auto esperado = EntradasEsperadas(d);
  QTest::mouseClick(d->Hecho, Qt::LeftButton);
  if (mensaje.isEmpty()) {
    QVERIFY(dialogos.Mensajes().empty());
    // The extra line is the empty one the document started with, pushed below the block.
    QCOMPARE(doc.lineas.size(), esperado.size() + 1);
    // Deletion happens when events are processed, not during the click, so the check polls. It
    // also keeps doc and dialogos in scope until the dialog that uses them is gone.
    QTRY_VERIFY(d.isNull());
  } else {
    QCOMPARE(dialogos.Mensajes(), std::vector<std::string>{"error|Debe completar el campo " + mensaje.toStdString()});
    QVERIFY(doc.inserciones.empty());
    QVERIFY(d->isVisible());
    // The form keeps everything as typed.
    QCOMPARE(d->autor_1->text(), QString("Alumna Dos"));
    // A second press gives one message again.
    QTest::mouseClick(d->Hecho, Qt::LeftButton);
    QCOMPARE(dialogos.Mensajes().size(), 2u);
    delete d;
  }
}

void PruebaCabecera::hechoInsertaYCierra() {
  DocumentoFalso doc;
  doc.lineas = {"INICIO MOVE D0,D1", "\tRTS"};
  pruebas::DialogosGuionizados dialogos;
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(QDate(2024, 3, 14), "en_GB"));
  d->show();
  Rellenar(d);
  // Blanks count as filled, and nothing is trimmed.
  d->EJERCICIO->setText(" ");
  d->autor_1->setText("Alumna Dos Apellidos");
  d->NP_1->setText("97");
  d->grupo_1->setText("B2");
  d->TITULO->setText(QString::fromUtf8("Práctica 3"));
  Cabecera::DatosEncabezado datos = d->Datos();
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the c
  // of "ctica" would be read as part of the escape. The byte E1 is á in Windows-1252.
  QCOMPARE(datos.TITULO, std::string("Pr\xE1" "ctica 3"));
  QCOMPARE(datos.FECHA, std::string("14/03/2024"));
  QCOMPARE(datos.CUATRIMESTRE, std::string(" Segundo"));
  QCOMPARE(datos.EJERCICIO, std::string(" "));
  const auto bloque = Cabecera::CrearEncabezado(datos);
  // Six lines for a single author plus one for the second.
  QCOMPARE(bloque.size(), 7u);
  QTest::mouseClick(d->Hecho, Qt::LeftButton);
  QVERIFY(dialogos.sucesos.empty());
  // The whole block in one step, which is one Undo in the editor.
  QCOMPARE(doc.pasos, 1);
  QCOMPARE(doc.inserciones.size(), bloque.size());
  for (std::size_t i = 0; i < bloque.size(); ++i) {
    QCOMPARE(doc.inserciones[i].first, static_cast<int>(i));
    QCOMPARE(doc.inserciones[i].second, bloque[i]);
  }
  QCOMPARE(doc.lineas.size(), bloque.size() + 2);
  QCOMPARE(doc.lineas[7], std::string("INICIO MOVE D0,D1"));
  QCOMPARE(doc.lineas[2].substr(0, 9), std::string("* T\xCDTULO:"));
  QTRY_VERIFY(d.isNull());
}

void PruebaCabecera::intro_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<bool>("completo");
  for (const char* e : {"ASIGNATURA", "CUATRIMESTRE", "UNIVERSIDAD", "AUTOR", "NP_2", "FECHA", "PROFESOR"})
    QTest::newRow(e) << e << true;
  QTest::newRow("incompleto") << "grupo_1" << false;
}

// Return in any of the listed fields must do what Hecho does: insert and close when complete, or
// give one message and leave the focus where it was.
void PruebaCabecera::intro() {
  QFETCH(QString, edit);
  QFETCH(bool, completo);
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(kMarzo, "es_ES"));
  d->show();
  d->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(d));
  if (completo) Rellenar(d);
  auto* e = Edit(d, qPrintable(edit));
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Return);
  if (completo) {
    QVERIFY(dialogos.sucesos.empty());
    QCOMPARE(doc.inserciones.size(), 6u);
    // From here on e may dangle, as it is deleted along with the dialog; the branch below can
    // still use it because a refused form stays open.
    QTRY_VERIFY(d.isNull());
  } else {
    QCOMPARE(dialogos.Mensajes(), std::vector<std::string>{"error|Debe completar el campo ASIGNATURA"});
    QVERIFY(d->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e));
    delete d;
  }
}

void PruebaCabecera::escapeCancela() {
  // Both ways out run on a filled form, so an insertion would succeed if either took the accepting
  // path; an empty form would hide that mistake.
  for (bool boton : {false, true}) {
    DocumentoFalso doc;
    pruebas::DialogosGuionizados dialogos;
    QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(kMarzo, "es_ES"));
    d->show();
    Rellenar(d);
    if (boton)
      QTest::mouseClick(d->Cancelar, Qt::LeftButton);
    else
      QTest::keyClick(d->TITULO, Qt::Key_Escape);
    QTRY_VERIFY(d.isNull());
    QVERIFY(doc.inserciones.empty());
    QVERIFY(dialogos.sucesos.empty());
  }
}

void PruebaCabecera::caracteresSinFormaDe8Bits_data() {
  QTest::addColumn<QString>("escrito");
  QTest::addColumn<bool>("pegado");
  QTest::addColumn<QString>("queda");
  QTest::addColumn<QByteArray>("bytes");
  // What has no Windows-1252 byte becomes one question mark per character, not per UTF-16 unit, so
  // an emoji leaves a single one. Characters that do have a byte stay as typed: the euro sign is
  // stored as 80.
  QTest::newRow("griego tecleado") << QString::fromUtf8("aΩb") << false << "a?b" << QByteArray("a?b");
  QTest::newRow("emoji tecleado") << QString::fromUtf8("a\U0001F600") << false << "a?" << QByteArray("a?");
  QTest::newRow("castellano tecleado") << QString::fromUtf8("Año Í €") << false << QString::fromUtf8("Año Í €")
                                 << QByteArray("A\xF1o \xCD \x80");
  QTest::newRow("CJK pegado") << QString::fromUtf8("x中y") << true << "x?y" << QByteArray("x?y");
  QTest::newRow("emoji pegado es un ?") << QString::fromUtf8("x\U0001F600y") << true << "x?y" << QByteArray("x?y");
  // Each line break turns into one space, with CR LF counted as a single break; tabs are kept.
  QTest::newRow("lineas pegadas") << QString("uno\r\ndos\ntres") << true << "uno dos tres" << QByteArray("uno dos tres");
  QTest::newRow("tabulador pegado se queda") << QString("a\tb") << true << "a\tb" << QByteArray("a\tb");
}

void PruebaCabecera::caracteresSinFormaDe8Bits() {
  QFETCH(QString, escrito);
  QFETCH(bool, pegado);
  QFETCH(QString, queda);
  QFETCH(QByteArray, bytes);
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(kMarzo, "es_ES"));
  d->show();
  for (QLineEdit* e : {d->ASIGNATURA, d->AUTOR, d->PROFESOR}) {
    e->setText("<>");
    // Placing the cursor between the marks shows that replacing characters neither disturbs the
    // text on both sides nor sends the cursor to the end.
    e->setCursorPosition(1);
    if (pegado)
      e->insert(escrito);
    else
      Escribir(e, escrito);
    QCOMPARE(e->text(), "<" + queda + ">");
    // Counted on the text that stays, not on what was sent: x, emoji, y is four units going in but
    // "x?y" afterwards, so the cursor ends at 4 rather than 5.
    QCOMPARE(e->cursorPosition(), 1 + queda.size());
  }
  QCOMPARE(QByteArray::fromStdString(d->Datos().PROFESOR), "<" + bytes + ">");
  delete d;
}

void PruebaCabecera::limiteDeNombres() {
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  QPointer<TFCabecera> d = new TFCabecera(doc, dialogos, EntornoFijo(kMarzo, "es_ES"));
  d->show();
  const QString largo(45, u'n');
  for (QLineEdit* e : {d->AUTOR, d->autor_1, d->autor_2}) {
    // Of 45 typed letters the first 40 stay and the others are ignored, with no message involved.
    QTest::keyClicks(e, largo);
    QCOMPARE(e->text(), QString(40, u'n'));
  }
  const QString muyLargo(300, u'x');
  for (QLineEdit* e : {d->ASIGNATURA, d->NP, d->PROFESOR, d->grupo_2}) {
    e->insert(muyLargo);
    QCOMPARE(e->text(), muyLargo);
  }
  delete d;
}

void PruebaCabecera::comandoInsertaEnDocumentoVacio() {
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  std::vector<std::string> esperado;
  QPointer<TFCabecera> abierto;
  // The lambda copies the expected lines out before pressing Return, since both the form and its
  // fields are gone when the command comes back.
  AlAbrirse([&](TFCabecera* d) {
    abierto = d;
    Rellenar(d);
    esperado = EntradasEsperadas(d);
    QTest::keyClick(d->PROFESOR, Qt::Key_Return);
  });
  Cabecera::InsertarEncabezado(doc, dialogos, EntornoFijo(kMarzo, "es_ES"), nullptr);
  QVERIFY(dialogos.sucesos.empty());
  QCOMPARE(esperado.size(), 6u);
  QCOMPARE(doc.inserciones.size(), esperado.size());
  for (std::size_t i = 0; i < esperado.size(); ++i) QCOMPARE(doc.inserciones[i], std::make_pair(int(i), esperado[i]));
  // The block, then the empty line the document had.
  QCOMPARE(doc.lineas.size(), 7u);
  QCOMPARE(doc.lineas.back(), std::string());
  QVERIFY(FCabecera == nullptr);
  QVERIFY(abierto.isNull());

  // A second header is refused while the border is line 0.
  Cabecera::InsertarEncabezado(doc, dialogos, EntornoFijo(kMarzo, "es_ES"), nullptr);
  // No step was armed for this second call: the refusal comes instead of a dialog, not after one.
  QCOMPARE(dialogos.Mensajes(),
           std::vector<std::string>{"error|Ya se ha detectado encabezado al comienzo del documento. "
                                    "Elimínelo para continuar."});
  QCOMPARE(doc.inserciones.size(), esperado.size());
}

void PruebaCabecera::comandoRechazaSegundoEncabezado_data() {
  QTest::addColumn<QByteArray>("linea0");
  QTest::addColumn<bool>("rechaza");
  // What counts is the first character that is neither a space nor a tab: an asterisk there means
  // a header, while one further along, as in the code row, does not.
  QTest::newRow("borde") << QByteArray("*****") << true;
  QTest::newRow("blancos y asterisco") << QByteArray("   *abc") << true;
  QTest::newRow("tabulador y asterisco") << QByteArray("\t* comentario") << true;
  QTest::newRow("codigo") << QByteArray("INICIO MOVE D0,D1 ; *") << false;
  QTest::newRow("vacia") << QByteArray("") << false;
  QTest::newRow("blancos") << QByteArray("   ") << false;
}

void PruebaCabecera::comandoRechazaSegundoEncabezado() {
  QFETCH(QByteArray, linea0);
  QFETCH(bool, rechaza);
  DocumentoFalso doc;
  doc.lineas = {linea0.toStdString(), "\tEND"};
  pruebas::DialogosGuionizados dialogos;
  bool abierto = false;
  // Armed only when a dialog is expected. Otherwise the timer would stay pending, fire in some
  // later event loop and fail there for want of an open dialog.
  if (!rechaza)
    AlAbrirse([&](TFCabecera* d) {
      abierto = true;
      d->Cancelar->click();
    });
  Cabecera::InsertarEncabezado(doc, dialogos, EntornoFijo(kMarzo, "es_ES"), nullptr);
  QCOMPARE(abierto, !rechaza);
  QCOMPARE(dialogos.Mensajes().size(), rechaza ? 1u : 0u);
  QVERIFY(doc.inserciones.empty());
  QVERIFY(FCabecera == nullptr);
  if (!rechaza) QTRY_VERIFY(!QApplication::activeModalWidget());
}

void PruebaCabecera::comandoTrasLineaEncimaDelBloque() {
  DocumentoFalso doc;
  doc.lineas = {"\tORG $1000"};
  pruebas::DialogosGuionizados dialogos;
  const auto entorno = EntornoFijo(kMarzo, "es_ES");
  auto rellenarYHecho = [](TFCabecera* d) {
    Rellenar(d);
    d->Hecho->click();
  };
  AlAbrirse(rellenarYHecho);
  Cabecera::InsertarEncabezado(doc, dialogos, entorno, nullptr);
  QCOMPARE(doc.lineas.size(), 7u);
  const auto primero = doc.lineas;
  doc.lineas.insert(doc.lineas.begin(), "; nota");
  AlAbrirse(rellenarYHecho);
  Cabecera::InsertarEncabezado(doc, dialogos, entorno, nullptr);
  QVERIFY(dialogos.sucesos.empty());
  QCOMPARE(doc.lineas.size(), 14u);
  QCOMPARE(doc.lineas[6], std::string("; nota"));
  QCOMPARE(std::vector<std::string>(doc.lineas.begin() + 7, doc.lineas.end()), primero);
  // Entry 6 is the first line of the second block, and its index 0 shows that the block went above
  // the note.
  QCOMPARE(doc.inserciones[6].first, 0);
}

void PruebaCabecera::comandoCancelarYValoresDeNuevo() {
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  int dias = 0;
  Cabecera::Entorno entorno;
  entorno.locale = QLocale("en_GB");
  // The first call answers July and later ones October, so the second opening can show the new
  // date only by asking again instead of keeping what the first one read.
  entorno.hoy = [&] { return ++dias == 1 ? QDate(2024, 7, 1) : QDate(2024, 10, 1); };
  AlAbrirse([](TFCabecera* d) {
    QCOMPARE(d->CUATRIMESTRE->text(), QString());
    Rellenar(d);
    d->CUATRIMESTRE->setText("X");
    QTest::keyClick(d->NP, Qt::Key_Escape);
  });
  Cabecera::InsertarEncabezado(doc, dialogos, entorno, nullptr);
  QVERIFY(doc.inserciones.empty());
  QVERIFY(FCabecera == nullptr);
  // Guards the checks inside the lambda: had no dialog opened, they would not have run and the
  // test would pass without them.
  bool visto = false;
  AlAbrirse([&](TFCabecera* d) {
    visto = true;
    QCOMPARE(d->ASIGNATURA->text(), QString());
    QCOMPARE(d->AUTOR->text(), QString());
    QCOMPARE(d->FECHA->text(), QString("01/10/2024"));
    QCOMPARE(d->CUATRIMESTRE->text(), QString(" Primero"));
    QCOMPARE(d->UNIVERSIDAD->text(), QString(" OZR"));
    // Closing the window is the third way to cancel, besides Escape and the Cancelar button, and
    // must insert nothing either.
    d->close();
  });
  Cabecera::InsertarEncabezado(doc, dialogos, entorno, nullptr);
  QVERIFY(visto);
  QVERIFY(doc.inserciones.empty());
  QVERIFY(FCabecera == nullptr);
}

void PruebaCabecera::comandoFalloDeComprobacionNoCierra() {
  // In July the term's default is empty, so Hecho names it.
  DocumentoFalso doc;
  pruebas::DialogosGuionizados dialogos;
  AlAbrirse([&](TFCabecera* d) {
    Rellenar(d);
    // The click returns here with the dialog still open, so the same step can correct the field
    // and press Hecho again within one run of the command.
    d->Hecho->click();
    QCOMPARE(dialogos.Mensajes(), std::vector<std::string>{"error|Debe completar el campo CUATRIMESTRE"});
    QVERIFY(d->isVisible());
    QVERIFY(doc.inserciones.empty());
    d->CUATRIMESTRE->setText(" Verano");
    d->Hecho->click();
  });
  Cabecera::InsertarEncabezado(doc, dialogos, EntornoFijo(QDate(2024, 7, 20), "en_GB"), nullptr);
  QCOMPARE(dialogos.Mensajes().size(), 1u);
  QCOMPARE(doc.inserciones.size(), 6u);
  // Two blanks follow the colon: one belongs to the caption, the other is the leading blank of "
  // Verano", kept as typed.
  QVERIFY(doc.lineas[1].find("CUATRIM.:  Verano") != std::string::npos);
}

// The macro supplies main with a QApplication, which widgets need. Since the Q_OBJECT class is
// defined in a .cpp, its moc output has to be included after it.
QTEST_MAIN(PruebaCabecera)
#include "test_cabecera.moc"
