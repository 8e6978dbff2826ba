// Qt's own texts in Spanish once the translation is installed: standard
// buttons, file dialog texts and the text controls' context menus.

#include "TraduccionQt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeySequence>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTranslator>

#include <memory>

class PruebaTraduccionQt : public QObject {
  Q_OBJECT

 private slots:
  // The first check runs before the translation is installed and expects English, so the Spanish
  // found later can be put down to Instalar. The file check comes next and prints the folder,
  // which tells a missing catalogue from a failed installation.
  void initTestCase() {
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    QVERIFY2(QFileInfo::exists(QDir(TraduccionQt::Carpeta()).filePath(QStringLiteral("qtbase_es.qm"))),
             qPrintable(TraduccionQt::Carpeta()));
    QVERIFY(TraduccionQt::Instalar(*qApp) != nullptr);
  }

  // A translation is looked up by context and source text together, so both must match exactly,
  // including the "&" that marks the access key.
  void textos_data() {
    QTest::addColumn<QString>("contexto");
    QTest::addColumn<QString>("ingles");
    QTest::addColumn<QString>("espannol");
    QTest::newRow("boton Si") << "QPlatformTheme" << "&Yes" << QString::fromUtf8("&Sí");
    QTest::newRow("boton Cancelar") << "QPlatformTheme" << "Cancel" << "Cancelar";
    QTest::newRow("dialogo Abrir") << "QFileDialog" << "Open" << "Abrir";
    QTest::newRow("menu del texto Copiar") << "QWidgetTextControl" << "&Copy" << "&Copiar";
    QTest::newRow("menu del texto Seleccionar") << "QWidgetTextControl" << "Select All" << "Seleccionar todo";
    // Not in Qt's catalogue: added by the loader.
    QTest::newRow("tipo carpeta") << "QAbstractFileIconProvider" << "Folder" << "Carpeta";
    QTest::newRow("tipo desconocido") << "QAbstractFileIconProvider" << "Unknown" << "Desconocido";
    // In the catalogue as "Control"; the command table writes Ctrl+N.
    QTest::newRow("tecla Ctrl") << "QShortcut" << "Ctrl" << "Ctrl";
    // Said as the program says it, over the catalogue's "Mayúsculas".
    QTest::newRow("tecla Mayus") << "QShortcut" << "Shift" << QString::fromUtf8("Mayús");
  }
  void textos() {
    QFETCH(QString, contexto);
    QFETCH(QString, ingles);
    QFETCH(QString, espannol);
    // translate returns the source text unchanged when it finds no entry, so a missing translation
    // shows up in the failure as the English text.
    QCOMPARE(QCoreApplication::translate(contexto.toLatin1().constData(), ingles.toUtf8().constData()), espannol);
  }

  // The shortcut beside each item of the editor's menus: the menu draws the
  // key sequence's native text.
  void atajosEnLosMenus_data() {
    // The key travels as an int and is turned back into a Qt::Key before being joined with Ctrl.
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Nuevo") << int(Qt::Key_N) << "Ctrl+N";
    QTest::newRow("Abrir") << int(Qt::Key_A) << "Ctrl+A";
    QTest::newRow("Guardar") << int(Qt::Key_G) << "Ctrl+G";
    QTest::newRow("Guardar como") << int(Qt::Key_M) << "Ctrl+M";
    QTest::newRow("Salir") << int(Qt::Key_Q) << "Ctrl+Q";
    QTest::newRow("Deshacer") << int(Qt::Key_Z) << "Ctrl+Z";
    QTest::newRow("Cortar") << int(Qt::Key_X) << "Ctrl+X";
    QTest::newRow("Copiar") << int(Qt::Key_C) << "Ctrl+C";
    QTest::newRow("Pegar") << int(Qt::Key_V) << "Ctrl+V";
    QTest::newRow("Inserta encabezado") << int(Qt::Key_I) << "Ctrl+I";
    QTest::newRow("Tabular") << int(Qt::Key_T) << "Ctrl+T";
    QTest::newRow("Seleccionar todo") << int(Qt::Key_E) << "Ctrl+E";
    QTest::newRow("Ensamblar") << int(Qt::Key_B) << "Ctrl+B";
    QTest::newRow("Linkar") << int(Qt::Key_L) << "Ctrl+L";
    QTest::newRow("Simular") << int(Qt::Key_S) << "Ctrl+S";
  }
  void atajosEnLosMenus() {
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    // NativeText passes the modifier names through the translator, which PortableText does not.
    // Ctrl with Key_N gives "Ctrl+N" only because the loader's "Ctrl" wins; the catalogue's word
    // would give "Control+N".
    QCOMPARE(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(tecla)).toString(QKeySequence::NativeText), texto);
  }

  // The text control's own menu names its keys the same way.
  void atajosDelMenuContextual_data() {
    QTest::addColumn<QString>("orden");
    QTest::addColumn<QString>("atajo");
    QTest::newRow("Copiar") << "&Copiar" << "Ctrl+C";
    QTest::newRow("Pegar") << "&Pegar" << "Ctrl+V";
    // This is Qt's own shortcut inside the text control, so it is Ctrl+A here, although the
    // editor's menu uses Ctrl+E for the same command.
    QTest::newRow("Seleccionar todo") << "Seleccionar todo" << "Ctrl+A";
  }
  void atajosDelMenuContextual() {
    QFETCH(QString, orden);
    QFETCH(QString, atajo);
    QPlainTextEdit texto;
    texto.setPlainText(QStringLiteral("ABC"));
    texto.selectAll();
    // The caller owns the menu it gets. Being declared after `texto`, it is destroyed first, while
    // the control it acts on still exists.
    std::unique_ptr<QMenu> menu(texto.createStandardContextMenu());
    QStringList textos;
    for (QAction* a : menu->actions()) textos << a->text();
    // Qt puts the shortcut in the action's text after a tab, so the entry looked for is, for
    // example, "&Copiar", a tab and "Ctrl+C". The whole text must match, and a failure lists every
    // entry found.
    QVERIFY2(textos.contains(orden + QLatin1Char('\t') + atajo), qPrintable(textos.join(QLatin1Char('|'))));
  }

  // The search menu's function keys.
  void teclasDeFuncionEnLosMenus_data() {
    QTest::addColumn<QKeySequence>("atajo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("F3") << QKeySequence(Qt::Key_F3) << "F3";
    // Checks the Shift name within a complete sequence: the short "Mayús" must appear, not the
    // catalogue's longer word. F3 alone has no modifier to translate.
    QTest::newRow("Mayus+F3") << QKeySequence(Qt::SHIFT | Qt::Key_F3) << QString::fromUtf8("Mayús+F3");
  }
  void teclasDeFuncionEnLosMenus() {
    QFETCH(QKeySequence, atajo);
    QFETCH(QString, texto);
    QCOMPARE(atajo.toString(QKeySequence::NativeText), texto);
  }

  // The temporary folder serves as a directory that can be expected on any system. Here the text
  // comes through the icon provider, as a file dialog would show it, and not from a direct lookup.
  void lasCarpetasSeLlamanCarpeta() {
    QFileIconProvider proveedor;
    QCOMPARE(proveedor.type(QFileInfo(QDir::tempPath())), QStringLiteral("Carpeta"));
  }

  // QLocale() without arguments is the application's default locale, which can differ from the
  // system's once a default has been set.
  void elIdiomaPorDefectoEsEspannol() { QCOMPARE(QLocale().language(), QLocale::Spanish); }

  // Looks at the texts on real buttons, beyond the lookup made in textos(). The standard buttons
  // must be set first, since button() returns null for one that the box does not have.
  void botonesDeUnaPregunta() {
    QMessageBox caja;
    caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(caja.button(QMessageBox::Yes)->text(), QString::fromUtf8("&Sí"));
    QCOMPARE(caja.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    QCOMPARE(caja.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
  }

  void menuContextualDelTexto() {
    QPlainTextEdit texto;
    QLineEdit linea;
    // Both kinds of control are tried because QLineEdit keeps its menu texts in a translation
    // context of its own, so one could be in Spanish and the other not. The casts give the list a
    // single element type, and qobject_cast then tells which control builds the menu.
    for (QWidget* w : {static_cast<QWidget*>(&texto), static_cast<QWidget*>(&linea)}) {
      std::unique_ptr<QMenu> menu(qobject_cast<QPlainTextEdit*>(w) ? texto.createStandardContextMenu()
                                                                   : linea.createStandardContextMenu());
      QStringList textos;
      // Separators are left out, and the text is cut at the tab: "&Copiar", a tab and "Ctrl+C"
      // becomes "&Copiar". This test thus depends only on the command names; the shortcuts are
      // checked in atajosDelMenuContextual.
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) textos << a->text().section(QLatin1Char('\t'), 0, 0);
      QVERIFY2(textos.contains(QStringLiteral("&Copiar")), qPrintable(textos.join(QLatin1Char('|'))));
      QVERIFY2(textos.contains(QStringLiteral("Seleccionar todo")), qPrintable(textos.join(QLatin1Char('|'))));
    }
  }
};

QTEST_MAIN(PruebaTraduccionQt)
#include "test_traduccion_qt.moc"
