// The program keeps no configuration: a whole run with the real file
// dialogs (open a file, then save it under another name) leaves nothing in
// the user's home or configuration folder. Qt's file dialog, left alone,
// writes its history and last folder to QtProject.conf there.

#include "DialogosQt.h"
#include "TFrmZORVEN.h"
#include "texto/EditorTexto.h"

#include <EntornoPruebas.h>
#include <ModalPruebas.h>

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

// Set before QApplication exists, so that Qt finds these folders.
std::unique_ptr<pruebas::CarpetaTemporal> gRaiz;

QString Carpeta(const char* nombre) { return QString::fromStdString(*gRaiz / nombre); }

// Every file and folder under `raiz`, relative to it.
QStringList Contenido(const QString& raiz) {
  QStringList r;
  QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) r << QDir(raiz).relativeFilePath(it.next());
  return r;
}

// Types `ruta` into the next file dialog's name field and presses Enter.
void ElegirEnDialogo(const QString& ruta) {
  pruebas::AlAbrirseModal([ruta](QWidget* w) {
    auto* dialogo = qobject_cast<QFileDialog*>(w);
    if (!dialogo) {
      w->close();
      return;
    }
    auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!nombre) {
      dialogo->reject();
      return;
    }
    nombre->setText(ruta);
    QTest::keyClick(nombre, Qt::Key_Return);
  });
}

}  // namespace

class PruebaSinAjustes : public QObject {
  Q_OBJECT

 private slots:
  void abrirYGuardarComoNoEscribenAjustes();
};

void PruebaSinAjustes::abrirYGuardarComoNoEscribenAjustes() {
  const std::string trabajo = *gRaiz / "trabajo";
  pruebas::EscribirArchivo(trabajo + "/a.asm", "ORG $1000");
  {
    DialogosQt dialogos;
    TFrmZORVEN ventana(dialogos);
    dialogos.PonerPadre(&ventana);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    ElegirEnDialogo(QString::fromStdString(trabajo + "/a.asm"));
    ventana.Abrir1->trigger();
    QCOMPARE(ventana.editor->TextoAnsi(), std::string("ORG $1000"));

    ventana.editor->insertPlainText(QStringLiteral("NOP "));
    ElegirEnDialogo(QString::fromStdString(trabajo + "/b.asm"));
    ventana.Guardarcomo1->trigger();
    QCOMPARE(pruebas::LeerArchivo(trabajo + "/b.asm"), std::string("NOP ORG $1000"));
    QVERIFY(!ventana.GetModificado());
  }
  // The dialogs write their state when they are destroyed: look afterwards.
  QCoreApplication::processEvents();
  QCOMPARE(Contenido(Carpeta("casa")), QStringList{});
  QCOMPARE(Contenido(Carpeta("configuracion")), QStringList{});
}

int main(int argc, char** argv) {
  gRaiz = std::make_unique<pruebas::CarpetaTemporal>();
  for (const char* c : {"casa", "configuracion", "cache"}) std::filesystem::create_directory(*gRaiz / c);
  ::setenv("HOME", (*gRaiz / "casa").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (*gRaiz / "configuracion").c_str(), 1);
  // Font caches are not configuration; they go elsewhere so they are not
  // mistaken for it.
  ::setenv("XDG_CACHE_HOME", (*gRaiz / "cache").c_str(), 1);
  int r = 0;
  {
    QApplication app(argc, argv);
    PruebaSinAjustes prueba;
    r = QTest::qExec(&prueba, argc, argv);
  }
  gRaiz.reset();
  return r;
}

#include "test_sin_ajustes.moc"
