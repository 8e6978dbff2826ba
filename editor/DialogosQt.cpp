#include "DialogosQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QString AQString(std::u16string_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QMessageBox::Icon Icono(Dialogos::Tipo tipo) {
  switch (tipo) {
    case Dialogos::Tipo::Error: return QMessageBox::Critical;
    case Dialogos::Tipo::Aviso: return QMessageBox::Warning;
    case Dialogos::Tipo::Informacion: return QMessageBox::Information;
    case Dialogos::Tipo::Confirmacion: return QMessageBox::Question;
    case Dialogos::Tipo::Simple: return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

// Shows a box or dialog modally and gives the keyboard back to the window
// that had it (the editor, or a dialog such as the header's): without a
// window manager, or with one that does not restore it, its shortcuts would
// otherwise go nowhere until a click.
//
// Which window that is cannot be read from the active window when the box
// opens: in a chain (an error box, then the open dialog) the next box opens
// before the window system has handed the keyboard back, and the active
// window is then none, or the box just closed. What stays true is the stack
// of windows: a modal dialog still open under this one (the header's) is
// where the keyboard was; otherwise the window the box belongs to.
int Modal(QDialog& dialogo) {
  QPointer<QWidget> activa = QApplication::activeWindow();
  QPointer<QWidget> duena = dialogo.parentWidget() ? dialogo.parentWidget()->window() : nullptr;
  const int r = dialogo.exec();
  QWidget* destino = QApplication::activeModalWidget();
  if (!destino) destino = duena;
  if (!destino) destino = activa;
  if (destino && destino->isVisible()) destino->activateWindow();
  return r;
}

}  // namespace

DialogosQt::DialogosQt(QWidget* padre) : padre_(padre) {}

void DialogosQt::PonerPadre(QWidget* padre) { padre_ = padre; }

QWidget* DialogosQt::Padre() const {
  if (padre_) return padre_;
  return QApplication::activeWindow();
}

QString DialogosQt::Titulo(Dialogos::Tipo tipo) {
  switch (tipo) {
    case Dialogos::Tipo::Error: return QStringLiteral("Error");
    case Dialogos::Tipo::Aviso: return QStringLiteral("Advertencia");
    case Dialogos::Tipo::Informacion: return QStringLiteral("Información");
    case Dialogos::Tipo::Confirmacion: return QStringLiteral("Confirmación");
    case Dialogos::Tipo::Simple: return QStringLiteral("ZORVEN");
  }
  return QStringLiteral("ZORVEN");
}

void DialogosQt::Preparar(QMessageBox& caja, Dialogos::Tipo tipo, const QString& texto) {
  caja.setWindowTitle(Titulo(tipo));
  caja.setIcon(Icono(tipo));
  caja.setText(texto);
  caja.setTextFormat(Qt::PlainText);
  caja.setStandardButtons(QMessageBox::Ok);
  caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
  caja.setDefaultButton(QMessageBox::Ok);
  caja.setEscapeButton(QMessageBox::Ok);
}

void DialogosQt::PrepararPregunta(QMessageBox& caja, const QString& texto) {
  caja.setWindowTitle(Titulo(Dialogos::Tipo::Confirmacion));
  caja.setIcon(QMessageBox::Question);
  caja.setText(texto);
  caja.setTextFormat(Qt::PlainText);
  caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  caja.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
  caja.button(QMessageBox::No)->setText(QStringLiteral("&No"));
  caja.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
  caja.setDefaultButton(QMessageBox::Yes);
  // Esc and the title bar's close button mean Cancel, as on the platform
  // the program comes from: closing the box never discards changes.
  caja.setEscapeButton(QMessageBox::Cancel);
}

void DialogosQt::Mensaje(Dialogos::Tipo tipo, std::u16string_view texto) {
  QMessageBox caja(Padre());
  Preparar(caja, tipo, AQString(texto));
  Modal(caja);
}

Dialogos::Respuesta DialogosQt::Pregunta(std::u16string_view texto) {
  QMessageBox caja(Padre());
  PrepararPregunta(caja, AQString(texto));
  Modal(caja);
  const QAbstractButton* pulsado = caja.clickedButton();
  if (pulsado == caja.button(QMessageBox::Yes)) return Dialogos::Respuesta::Si;
  if (pulsado == caja.button(QMessageBox::No)) return Dialogos::Respuesta::No;
  if (pulsado == caja.button(QMessageBox::Cancel)) return Dialogos::Respuesta::Cancelar;
  return Dialogos::Respuesta::Cerrado;
}

QStringList DialogosQt::FiltrosQt(std::u16string_view filtro) {
  const QStringList partes = AQString(filtro).split(u'|');
  QStringList filtros;
  for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
    QStringList globos;
    for (const QString& g : partes[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString limpio = g.trimmed();
      if (limpio.isEmpty()) continue;
      globos << (limpio == QStringLiteral("*.*") ? QStringLiteral("*") : limpio);
    }
    if (globos.isEmpty()) globos << QStringLiteral("*");
    filtros << partes[i] + QStringLiteral(" (") + globos.join(u' ') + u')';
  }
  return filtros;
}

void DialogosQt::Preparar(QFileDialog& dialogo, const Dialogos::DialogoArchivo& datos, bool guardar) {
  // Qt's own dialog everywhere: the desktop's native one may ignore the
  // default extension or ask before replacing a file.
  QFileDialog::Options opciones = QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
  if (guardar) opciones |= QFileDialog::DontConfirmOverwrite;
  dialogo.setOptions(opciones);
  dialogo.setWindowTitle(guardar ? QStringLiteral("Guardar como") : QStringLiteral("Abrir"));
  // Wide enough for the size and date columns to be read.
  dialogo.resize(720, 440);
  dialogo.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile for both: a name that does not exist may be typed into Open,
  // and the load then reports it.
  dialogo.setFileMode(QFileDialog::AnyFile);

  const QStringList filtros = FiltrosQt(datos.filtro);
  if (!filtros.isEmpty()) {
    dialogo.setNameFilters(filtros);
    dialogo.selectNameFilter(filtros.first());
  }

  QString extension = AQString(datos.extensionPorDefecto);
  if (extension.startsWith(u'.')) extension.remove(0, 1);
  dialogo.setDefaultSuffix(extension);

  // Like the dialogs the program was made for, the last name chosen is
  // offered again, in its folder; the first time, the initial folder.
  const QString anterior = AQString(datos.nombreArchivo);
  const QString inicial = datos.carpetaInicial.empty() ? QStringLiteral(".") : AQString(datos.carpetaInicial);
  if (!anterior.isEmpty() && QFileInfo(anterior).absoluteDir().exists()) {
    const QFileInfo info(anterior);
    dialogo.setDirectory(info.absolutePath());
    dialogo.selectFile(info.fileName());
  } else {
    dialogo.setDirectory(QDir(inicial).absolutePath());
  }
}

bool DialogosQt::Archivo(Dialogos::DialogoArchivo& datos, bool guardar) {
  QFileDialog dialogo(Padre());
  Preparar(dialogo, datos, guardar);
  if (Modal(dialogo) != QDialog::Accepted) return false;
  const QStringList elegidos = dialogo.selectedFiles();
  if (elegidos.isEmpty() || elegidos.first().isEmpty()) return false;
  datos.nombreArchivo = QDir::toNativeSeparators(elegidos.first()).toStdU16String();
  return true;
}

bool DialogosQt::Abrir(Dialogos::DialogoArchivo& dialogo) { return Archivo(dialogo, false); }
bool DialogosQt::Guardar(Dialogos::DialogoArchivo& dialogo) { return Archivo(dialogo, true); }
