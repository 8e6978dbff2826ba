// Shows the editor window alone, with a file loaded, to look at it:
//
//   demo_editor [FILE] [--salir-tras MS] [--tabular] [--menu NAME]
//               [--reemplazar TEXT [--expresion]] [--etiquetas FILTER]
//
// With no file the sample source of the repository is loaded; --tabular
// lays the whole file out, --menu opens one of the menus (Archivo1...),
// --reemplazar opens the replace box looking for TEXT (as an expression with
// --expresion), --etiquetas opens "Ir a la etiqueta..." with FILTER typed.

#include "DialogosQt.h"
#include "TFBuscar.h"
#include "TFIrAEtiqueta.h"
#include "TFrmZORVEN.h"

#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QCheckBox>
#include <QMenuBar>
#include <QTimer>
#include <QTranslator>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTranslator qt;
  if (qt.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt);

  QString archivo = QStringLiteral(ZORVEN_EJEMPLO);
  int salirTras = 0;
  bool tabular = false;
  QString menu, reemplazar, etiquetas;
  bool expresion = false, conEtiquetas = false;
  const QStringList args = QApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--salir-tras") && i + 1 < args.size())
      salirTras = args[++i].toInt();
    else if (args[i] == QStringLiteral("--tabular"))
      tabular = true;
    else if (args[i] == QStringLiteral("--menu") && i + 1 < args.size())
      menu = args[++i];
    else if (args[i] == QStringLiteral("--reemplazar") && i + 1 < args.size())
      reemplazar = args[++i];
    else if (args[i] == QStringLiteral("--expresion"))
      expresion = true;
    else if (args[i] == QStringLiteral("--etiquetas") && i + 1 < args.size()) {
      etiquetas = args[++i];
      conEtiquetas = true;
    }
    else
      archivo = args[i];
  }

  DialogosQt dialogos;
  TFrmZORVEN ventana(dialogos);
  dialogos.PonerPadre(&ventana);
  QObject::connect(&ventana, &TFrmZORVEN::cerrado, &app, &QApplication::quit);
  ventana.show();
  ventana.activateWindow();
  ventana.Direc->setText(archivo);
  emit ventana.Direc->returnPressed();
  if (tabular) ventana.tabular1->trigger();
  if (!menu.isEmpty())
    QTimer::singleShot(300, &ventana, [&ventana, menu] {
      if (auto* m = ventana.findChild<QMenu*>(menu)) ventana.menuArch->setActiveAction(m->menuAction());
    });
  if (!reemplazar.isEmpty())
    QTimer::singleShot(300, &ventana, [&ventana, reemplazar, expresion] {
      ventana.Reemplazar1->trigger();
      ventana.FBuscar->expresionRegular->setChecked(expresion);
      ventana.FBuscar->textoBuscar->setText(reemplazar);
      ventana.Buscarsiguiente1->trigger();
    });
  if (conEtiquetas)
    QTimer::singleShot(300, &ventana, [&ventana, etiquetas] {
      QTimer::singleShot(200, &ventana, [etiquetas] {
        if (auto* caja = qobject_cast<TFIrAEtiqueta*>(QApplication::activeModalWidget()))
          caja->textoFiltro->setText(etiquetas);
      });
      ventana.Iraetiqueta1->trigger();
    });
  if (salirTras > 0) QTimer::singleShot(salirTras, &app, &QApplication::quit);
  return app.exec();
}
