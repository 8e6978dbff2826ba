#include "DialogosQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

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

// What the detail view's size and date columns show for the widest usual
// values, in the user's own formats, as the dialog's file list writes them.
QStringList MuestrasTamanno() {
  const QLocale sistema = QLocale::system();
  return {sistema.formattedDataSize(1023), sistema.formattedDataSize(1023LL * 1024 + 1023),
          sistema.formattedDataSize(1023LL * 1024 * 1024 + 1023LL * 1024)};
}

QStringList MuestrasFecha() {
  return {QLocale::system().toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat)};
}

// The type column's texts for what a student's folder holds: folders, the
// sources and listings (plain text), empty files, the tools' object and
// unknown files, and the tool programs themselves.
QStringList MuestrasTipo() {
  QStringList tipos{QCoreApplication::translate("QAbstractFileIconProvider", "Folder")};
  const QMimeDatabase mimes;
  for (const char* nombre : {"text/plain", "application/x-zerosize", "application/octet-stream",
                             "application/x-object", "application/x-ms-dos-executable"}) {
    const QMimeType tipo = mimes.mimeTypeForName(QString::fromLatin1(nombre));
    if (tipo.isValid()) tipos << (tipo.comment().isEmpty() ? tipo.name() : tipo.comment());
  }
  return tipos;
}

// Makes every column of the detail view as wide as its header and the usual
// texts of its column need (Qt's defaults fit English texts in a small font),
// and, once the dialog is laid out, widens it so that all the columns fit
// beside the side bar, and the side bar fits its places' names.
class AnchoDelDialogo : public QObject {
 public:
  AnchoDelDialogo(QFileDialog& dialogo, QTreeView& vista, QListView* lateral)
      : QObject(&dialogo), dialogo_(dialogo), vista_(vista), lateral_(lateral) {
    dialogo.installEventFilter(this);
  }

  bool eventFilter(QObject* objeto, QEvent* e) override {
    if (objeto == &dialogo_ && e->type() == QEvent::Show) Ensanchar();
    return false;
  }

 private:
  void Ensanchar() {
    dialogo_.removeEventFilter(this);
    int falta = 0;
    if (lateral_ && lateral_->model()) {
      int ancho = 0;
      for (int fila = 0; fila < lateral_->model()->rowCount(); ++fila)
        ancho = std::max(ancho, lateral_->sizeHintForIndex(lateral_->model()->index(fila, 0)).width());
      ancho += 2 * lateral_->frameWidth() + lateral_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lateral_);
      if (auto* division = qobject_cast<QSplitter*>(lateral_->parentWidget());
          division && ancho > lateral_->width()) {
        QList<int> partes = division->sizes();
        if (partes.size() == 2) {
          falta += ancho - partes[0];
          partes[0] = ancho;
          division->setSizes(partes);
        }
      }
    }
    const int barra = vista_.verticalScrollBar()->isVisible()
                          ? 0
                          : vista_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &vista_);
    falta += std::max(0, vista_.header()->length() + barra - vista_.viewport()->width());
    // Never wider than the screen it opens on.
    if (const QScreen* pantalla = dialogo_.screen())
      falta = std::min(falta, pantalla->availableGeometry().width() - dialogo_.width());
    // Before the dialog's own show handler, which then centres it as it is.
    if (falta > 0) dialogo_.resize(dialogo_.width() + falta, dialogo_.height());
  }

  QFileDialog& dialogo_;
  QTreeView& vista_;
  QPointer<QListView> lateral_;
};

void AjustarColumnas(QFileDialog& dialogo) {
  auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!vista) return;
  QHeaderView* cabecera = vista->header();
  const QFontMetrics medidas(vista->font());
  // The item view's text margin on each side, and a pixel of room.
  const int margen = 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1) + 2;
  const QStringList muestras[] = {{}, MuestrasTamanno(), MuestrasTipo(), MuestrasFecha()};
  for (int columna = 0; columna < cabecera->count(); ++columna) {
    int ancho = std::max(cabecera->sectionSize(columna), cabecera->sectionSizeHint(columna));
    if (columna < static_cast<int>(std::size(muestras)))
      for (const QString& texto : muestras[columna]) ancho = std::max(ancho, medidas.horizontalAdvance(texto) + margen);
    cabecera->resizeSection(columna, ancho);
  }
  new AnchoDelDialogo(dialogo, *vista, dialogo.findChild<QListView*>(QStringLiteral("sidebar")));
}

}  // namespace

DialogosQt::DialogosQt(QWidget* padre) : padre_(padre) { NoGuardarAjustesDeQt(); }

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

namespace {
// The confirmation box both questions share: its title, icon, plain text and
// the Spanish Yes and No.
void PrepararConfirmacion(QMessageBox& caja, const QString& titulo, const QString& texto,
                          QMessageBox::StandardButtons botones) {
  caja.setWindowTitle(titulo);
  caja.setIcon(QMessageBox::Question);
  caja.setText(texto);
  caja.setTextFormat(Qt::PlainText);
  caja.setStandardButtons(botones);
  caja.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
  caja.button(QMessageBox::No)->setText(QStringLiteral("&No"));
}
}  // namespace

void DialogosQt::PrepararPregunta(QMessageBox& caja, const QString& texto) {
  PrepararConfirmacion(caja, Titulo(Dialogos::Tipo::Confirmacion), texto,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  caja.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
  caja.setDefaultButton(QMessageBox::Yes);
  // Esc and the title bar's close button mean Cancel, as on the platform
  // the program comes from: closing the box never discards changes.
  caja.setEscapeButton(QMessageBox::Cancel);
}

void DialogosQt::PrepararPreguntaSiNo(QMessageBox& caja, const QString& texto) {
  PrepararConfirmacion(caja, Titulo(Dialogos::Tipo::Confirmacion), texto, QMessageBox::Yes | QMessageBox::No);
  // The question guards another program's version of a file: a stray Enter
  // or Esc must not overwrite it.
  caja.setDefaultButton(QMessageBox::No);
  caja.setEscapeButton(QMessageBox::No);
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

Dialogos::Respuesta DialogosQt::PreguntaSiNo(std::u16string_view texto) {
  QMessageBox caja(Padre());
  PrepararPreguntaSiNo(caja, AQString(texto));
  Modal(caja);
  return caja.clickedButton() == caja.button(QMessageBox::Yes) ? Dialogos::Respuesta::Si : Dialogos::Respuesta::No;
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
  NoGuardarAjustesDeQt();
  // Qt's own dialog everywhere: the desktop's native one may ignore the
  // default extension or ask before replacing a file.
  QFileDialog::Options opciones = QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
  if (guardar) opciones |= QFileDialog::DontConfirmOverwrite;
  dialogo.setOptions(opciones);
  dialogo.setWindowTitle(guardar ? QStringLiteral("Guardar como") : QStringLiteral("Abrir"));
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
  AjustarColumnas(dialogo);
}

void DialogosQt::NoGuardarAjustesDeQt() {
  // Settings files under a path that cannot exist: Qt reads nothing there
  // and every write fails quietly.
  static const bool hecho = [] {
    const QString ninguna = QStringLiteral("/dev/null/zorven-sin-ajustes");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ninguna);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ninguna);
    return true;
  }();
  (void)hecho;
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
