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

class TestTraduccionQt : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    QVERIFY2(QFileInfo::exists(QDir(TraduccionQt::Carpeta()).filePath(QStringLiteral("qtbase_es.qm"))),
             qPrintable(TraduccionQt::Carpeta()));
    QVERIFY(TraduccionQt::Instalar(*qApp) != nullptr);
  }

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
    // Said as the program says it, over the catalogue's "Mayúsculas".
    QTest::newRow("tecla mayusculas") << "QShortcut" << "Shift" << QString::fromUtf8("Mayús");
  }
  void textos() {
    QFETCH(QString, contexto);
    QFETCH(QString, ingles);
    QFETCH(QString, espannol);
    QCOMPARE(QCoreApplication::translate(contexto.toLatin1().constData(), ingles.toUtf8().constData()), espannol);
  }

  // The shortcut texts the menus show.
  void atajosEnLosMenus_data() {
    QTest::addColumn<QKeySequence>("atajo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("F3") << QKeySequence(Qt::Key_F3) << "F3";
    QTest::newRow("Mayus+F3") << QKeySequence(Qt::SHIFT | Qt::Key_F3) << QString::fromUtf8("Mayús+F3");
  }
  void atajosEnLosMenus() {
    QFETCH(QKeySequence, atajo);
    QFETCH(QString, texto);
    QCOMPARE(atajo.toString(QKeySequence::NativeText), texto);
  }

  void lasCarpetasSeLlamanCarpeta() {
    QFileIconProvider proveedor;
    QCOMPARE(proveedor.type(QFileInfo(QDir::tempPath())), QStringLiteral("Carpeta"));
  }

  void elIdiomaPorDefectoEsEspannol() { QCOMPARE(QLocale().language(), QLocale::Spanish); }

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
    for (QWidget* w : {static_cast<QWidget*>(&texto), static_cast<QWidget*>(&linea)}) {
      std::unique_ptr<QMenu> menu(qobject_cast<QPlainTextEdit*>(w) ? texto.createStandardContextMenu()
                                                                   : linea.createStandardContextMenu());
      QStringList textos;
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) textos << a->text().section(QLatin1Char('\t'), 0, 0);
      QVERIFY2(textos.contains(QStringLiteral("&Copiar")), qPrintable(textos.join(QLatin1Char('|'))));
      QVERIFY2(textos.contains(QStringLiteral("Seleccionar todo")), qPrintable(textos.join(QLatin1Char('|'))));
    }
  }
};

QTEST_MAIN(TestTraduccionQt)
#include "test_traduccion_qt.moc"
