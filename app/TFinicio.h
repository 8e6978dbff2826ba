#pragma once
// The splash window shown at start, which is also the about box. It is the
// program's main window in spirit: it lives for the whole run (hidden while
// the editor is in use) and the program ends when it is closed by the editor
// window's closing.

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFinicio : public QDialog {
  Q_OBJECT

 public:
  // Creates the editor window at the hand-off and connects its about command
  // and its closing to this window; main supplies it (tests a stand-in).
  using FabricaVentana = std::function<QWidget*(TFinicio& finicio)>;

  // How long the splash stays before the editor window takes over.
  static constexpr int kIntervaloInicio = 2500;

  // The two layouts of the window.
  struct Disposicion {
    QSize tamanno;
    bool controlesAcercaDe;  // about, version, agradecimientos, agradecim, licencia
    bool siempreEncima;      // false: set to normal; true: left as it is
  };
  static constexpr Disposicion kDisposicionInicio{QSize(425, 270), false, true};
  static constexpr Disposicion kDisposicionAcercaDe{QSize(684, 500), true, false};

  // The window is shown, centred and always on top, and the timer starts
  // counting, as soon as it is created. `intervaloMs` is for tests only.
  explicit TFinicio(FabricaVentana fabrica, int intervaloMs = kIntervaloInicio, QWidget* parent = nullptr);
  ~TFinicio() override;

  // The editor window, once the timer has created it.
  QWidget* Editor() const { return FrmZORVEN.data(); }

  // Controls, in declaration order (each also its objectName).
  QLabel* splash = nullptr;
  QTimer* timer = nullptr;
  QLabel* about = nullptr;
  QPlainTextEdit* licencia = nullptr;
  QLabel* version = nullptr;
  QLabel* agradecimientos = nullptr;
  QPushButton* cerrar = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QPlainTextEdit* agradecim = nullptr;

 public slots:
  // The splash layout: 425 x 270, picture only.
  void ModoInicio();
  // The editor's "Acerca de..." command: the about layout, centred, modal.
  void MostrarAcercaDe();
  // "X" and Esc: closes the about box; ignored during the splash.
  void cerrarClick();
  // The editor window has closed: the program ends, although this window is
  // hidden, once the current event has been handled.
  void FrmZORVENClose();

 public:
  // Every key pressed anywhere in the window comes here first. True when the
  // key was taken (Esc).
  bool FormKeyDown(int tecla);

 protected:
  // Esc through the dialog's own handling and closing the window go the same
  // way as "X".
  void reject() override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private slots:
  void timerTimer();

 private:
  void CrearControles();
  void FormCreate();
  void AplicarDisposicion(const Disposicion& d);
  void CargarImagen();
  void CentrarEnPantalla();

  FabricaVentana fabrica_;
  QPointer<QWidget> FrmZORVEN;
  bool terminando_ = false;
};
