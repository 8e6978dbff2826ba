#pragma once
// The editor window: shows one document (its text in `editor`, its name in
// `Direc`) and wires the command table's menus and tool bar to the routines
// they run. The document's state and its file commands live in `Documento`.

#include "VistaDocumento.h"

#include <Archivos.h>
#include <Dialogos.h>
#include <Documento.h>

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QUrl>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class EditorTexto;
class PreguntaIr;
class TFBuscar;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace TM683 {
class Sistema;
}
namespace Busqueda {
class Buscador;
}

class TFrmZORVEN : public QMainWindow {
  Q_OBJECT

 public:
  // The tool chain commands run on the host's own system.
  explicit TFrmZORVEN(Dialogos::Servicio& dialogos, QWidget* parent = nullptr);
  // The tool chain commands run on `sistema` (tests pass a fake).
  TFrmZORVEN(Dialogos::Servicio& dialogos, TM683::Sistema& sistema, QWidget* parent = nullptr);
  ~TFrmZORVEN() override;

  // Document state.
  std::u16string GetNombreArchivo() const { return documento_.GetNombreArchivo(); }
  // Stores the name and shows it in `Direc`.
  void SetNombreArchivo(const std::u16string& nombre) { documento_.SetNombreArchivo(nombre); }
  bool GetModificado() const { return documento_.GetModificado(); }
  void SetModificado(bool modificado) { documento_.SetModificado(modificado); }
  bool GetAutoTabular() const { return AutoTabular; }

  // The file named on the program's command line: loaded exactly as that
  // name typed into `Direc` followed by Enter, with the same messages.
  void AbrirNombreDeLineaDeOrdenes(const std::u16string& nombre);

  // Every key sequence of the command table, in table order.
  QList<QKeySequence> Atajos() const;

  // Controls, named as the program's forms name them (also their objectName).
  QMenuBar* menuArch = nullptr;
  QMenu* Archivo1 = nullptr;
  QMenu* Edicin1 = nullptr;
  QMenu* Buscar1 = nullptr;
  QMenu* Ver1 = nullptr;
  QMenu* M6831 = nullptr;
  QMenu* Configuracin1 = nullptr;
  QMenu* Ayuda1 = nullptr;

  QAction* Nuevo1 = nullptr;
  QAction* Abrir1 = nullptr;
  QAction* Guardar1 = nullptr;
  QAction* Guardarcomo1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* Salir1 = nullptr;
  QAction* Deshacer1 = nullptr;
  QAction* N5 = nullptr;
  QAction* Cortar1 = nullptr;
  QAction* Copiar1 = nullptr;
  QAction* Pegar1 = nullptr;
  QAction* N4 = nullptr;
  QAction* Insertaencabezado1 = nullptr;
  QAction* tabular1 = nullptr;
  QAction* N3 = nullptr;
  QAction* Seleccionartodo1 = nullptr;
  QAction* BuscarTexto1 = nullptr;
  QAction* Buscarsiguiente1 = nullptr;
  QAction* Buscaranterior1 = nullptr;
  QAction* Reemplazar1 = nullptr;
  QAction* N6 = nullptr;
  QAction* Iralalinea1 = nullptr;
  QAction* Iraetiqueta1 = nullptr;
  QAction* Siguienteproblema1 = nullptr;
  QAction* Problemaanterior1 = nullptr;
  QAction* barraDireccion1 = nullptr;
  QAction* BarraHerramientas1 = nullptr;
  // Our own reading aids at the end of "Ver": the line-number gutter and the
  // 68000 colouring, both on at every start.
  QAction* NumerosLinea1 = nullptr;
  QAction* Colores1 = nullptr;
  QAction* Ensamblar1 = nullptr;
  QAction* Linkar1 = nullptr;
  QAction* Simular1 = nullptr;
  QAction* AutoTabulacin1 = nullptr;
  QAction* PonTM6831 = nullptr;
  QAction* Acercade1 = nullptr;

  QToolBar* barraHerramientas = nullptr;
  QWidget* ToolButton3 = nullptr;
  QToolButton* botonNuevoA = nullptr;
  QToolButton* botonAbrirA = nullptr;
  QToolButton* botonGuardarA = nullptr;
  QWidget* ToolButton1 = nullptr;
  QToolButton* botonCortar = nullptr;
  QToolButton* botonCopiar = nullptr;
  QToolButton* botonPegar = nullptr;
  QWidget* ToolButton2 = nullptr;
  QToolButton* botonUndo = nullptr;
  QWidget* ToolButton4 = nullptr;
  QToolButton* botonTabular = nullptr;
  QToolButton* botonEncabezado = nullptr;
  QWidget* ToolButton5 = nullptr;
  QToolButton* botonEnsamblar = nullptr;
  QToolButton* botonLinkar = nullptr;
  QToolButton* botonSimulador = nullptr;

  QFrame* bar_direc = nullptr;
  QLabel* editando = nullptr;
  QLineEdit* Direc = nullptr;
  EditorTexto* editor = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  // Panel 0: the caret position; panel 1: the program's name and version,
  // or for a while the outcome of a search.
  std::array<QLabel*, 2> StatusBar1Panels{};

  // The tool bar's and the menus' pictures: new, open, save, cut, copy,
  // paste, undo, tabulate, header, assemble, link, simulate, exit.
  std::array<QIcon, 13> imagenes;

  // The search box, made the first time it is asked for.
  TFBuscar* FBuscar = nullptr;

  Dialogos::DialogoArchivo abrir;
  Dialogos::DialogoArchivo guardar;

  // The files the commands load and save through: the host's, unless a
  // test hands in one that fails on purpose.
  void UsarArchivos(Archivos::Servicio& archivos) { documento_.UsarArchivos(archivos); }

 signals:
  void acercaDePedido();
  // The close query let the window close.
  void cerrado();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private slots:
  void editorChange();
  void editorKeyUp(int tecla);
  void editorMouseUp();
  void DirecKeyPress();
  void editorArchivosSoltados(const QList<QUrl>& urls);

 private:
  void CrearControles();
  void ConstruirComandos();
  void CargarImagenes();
  void ColocarDireccion();
  // Where the colouring looks for the files the document includes: beside
  // it, then in the tool chain folder once that is known.
  void PonerCarpetasDeInclusion();

  void IniciarVentana();
  void MostrarPosicion();
  bool FormCloseQuery();
  void FormClose();

  void CortarTexto();
  void CopiarTexto();
  void PegarTexto();
  void TabularTodo();
  void InsertarEncabezado();
  void EnsamblarArchivo();
  void LinkarArchivo();
  void SimularArchivo();
  // While the tool chain waits on the host (Wine bringing a new prefix up,
  // a batch file's console), called over and over with true, then once with
  // false: the window keeps painting, takes no input, and once the wait
  // lasts shows that it is busy.
  void EsperandoHerramientas(bool esperando);

  // Search commands; the box's buttons run the same routines.
  TFBuscar& CajaBuscar();
  void AbrirBusqueda(bool reemplazar);
  // Moves the box off the match it would hide.
  void ApartarCaja();
  void BuscarSiguiente(bool adelante);
  void ReemplazarSiguiente();
  void ReemplazarTodo();
  // Keeps the box's texts in its lists (the replacement too when
  // `reemplazando`) and gives the criterion to search with; nothing when
  // there is nothing to look for, or (and it says why) when the expression
  // does not compile.
  std::optional<Busqueda::Buscador> CriterioValido(TFBuscar& caja, bool reemplazando);
  // The number of matches as the status bar says it after a search (counted
  // up to kMaximoContado).
  QString TextoCuenta(const Busqueda::Buscador& b);
  void IrALinea();
  void IrAEtiqueta();
  // Asks `pregunta` (opened by the command `propia`) and takes the caret to
  // the line it answers; a command pressed in it runs once it is closed.
  void IrA(PreguntaIr& pregunta, QAction* propia);
  // The caret to the next or previous mark of the document, its message in
  // the version's panel.
  void IrAProblema(bool adelante);
  // Panel 1 shows `texto` until the text changes or the next search; an
  // empty text puts the version back.
  void MostrarAviso(const QString& texto);
  // The message of a mark on the caret's line in the version's panel, or
  // the version.
  void MostrarMarcaDelCaret();

  // The first local file of a drop, or an empty name.
  static std::u16string PrimerArchivoLocal(const QList<QUrl>& urls);
  bool SoltarArchivos(const QList<QUrl>& urls);
  // Drags and drops of URLs on the window or the address field: local files
  // are taken (the first one loads), anything else is refused. False when
  // the event carries no URL and is left to the control.
  bool ArrastreDeArchivos(QEvent* e);

  Dialogos::Servicio& dialogos_;
  TM683::Sistema* sistema_ = nullptr;

  // The document's text and name, as the window shows them.
  VistaDocumento vista_;
  // The document: its name, `Modificado`, its file and the file commands.
  Documento documento_;
  bool AutoTabular = true;

  // A wait of the tool chain is going on, since `inicioEspera_`; `ocupado_`
  // once the busy cursor and text are shown.
  bool esperando_ = false;
  bool ocupado_ = false;
  std::chrono::steady_clock::time_point inicioEspera_{};

  bool avisoMostrado_ = false;
  // Every shortcut of the menus, and the items that carry them, gathered
  // once the command table is built.
  QList<QKeySequence> atajos_;
  QList<QAction*> ordenes_;
  static constexpr int kMaximoContado = 10000;
  // The last count of matches: of what, in which version of the document.
  struct Cuenta {
    QString clave;
    int revision = -1;
    int n = 0;
  };
  Cuenta cuenta_;
};
