#include "TFrmZORVEN.h"

#include "AtajosCampo.h"
#include "TFBuscar.h"
#include "TFIrAEtiqueta.h"
#include "TFIrALinea.h"
#include "texto/ColoreadoTexto.h"
#include "texto/EditorTexto.h"

#include <Cabecera.h>
#include <ComandosTM683.h>
#include <TM683.h>
#include <Fuentes.h>
#include <Lector68k.h>
#include <VersionZORVEN.h>
#include <Sistema.h>
#include <Texto.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTextBlock>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string_view>

// Resources of a static library are registered by name from outside any
// namespace; the window does it before it loads its pictures.
static void IniciarRecursosEditor() { Q_INIT_RESOURCE(recursos_editor); }

namespace {

// Window layout, in pixels (width x height; left, top).
namespace Medidas {
// Outer size 696 x 479; the client area below is that less a usual frame.
constexpr int kAnchoVentana = 688;
constexpr int kAltoVentana = 446;
constexpr int kAltoBarraHerramientas = 27;
constexpr QSize kBoton{23, 22};
constexpr QSize kImagen{16, 16};
constexpr int kAltoBarraDireccion = 27;
constexpr QRect kEditando{105, 6, 72, 16};
// Direc starts at 184, 4 and is 601 wide; it never runs past the window's
// right edge (a field cut off at the border looks broken).
constexpr QRect kDirec{184, 4, 601, 21};
constexpr int kMargenDerechoDirec = 4;
// 17 on the old platform; Qt's status bar needs two more for the panels' frames.
constexpr int kAltoBarraEstado = 19;
constexpr int kAnchoPanelPosicion = 80;
}  // namespace Medidas

const char* const kArchivosImagenes[13] = {
    "nuevo", "abrir", "guardar", "cortar", "copiar", "pegar", "deshacer",
    "tabular", "encabezado", "ensamblar", "linkar", "simular", "salir",
};

const QString kVersion = QStringLiteral("ZORVEN v " ZORVEN_VERSION);
// In the version's panel while the tool chain waits on Wine.
const QString kEsperandoWine = QStringLiteral("Esperando a Wine...");
// Wine's usual answers take a fraction of this: only a longer wait (a
// prefix being built, a batch file's console) shows the busy state.
constexpr std::chrono::milliseconds kEsperaVisible{250};

// A tool bar separator: a gap of its own width with an etched line in the
// middle, as the flat tool bars of the program's forms draw it.
class Separador : public QWidget {
 public:
  Separador(int ancho, QWidget* padre) : QWidget(padre) { setFixedSize(ancho, Medidas::kBoton.height()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int x = width() / 2 - 1;
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(x, 1, x, height() - 2);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x + 1, 1, x + 1, height() - 2);
  }
};

// The header command reads and writes the document through this view.
class DocumentoVentana : public Cabecera::DocumentoEditor {
 public:
  explicit DocumentoVentana(EditorTexto& editor) : editor_(editor) {}
  std::string LineaCero() const override { return editor_.Linea(0); }
  void InsertarAlPrincipio(const std::vector<std::string>& lineas) override { editor_.InsertarLineas(0, lineas); }

 private:
  EditorTexto& editor_;
};

}  // namespace

TFrmZORVEN::TFrmZORVEN(Dialogos::Servicio& dialogos, QWidget* parent)
    : TFrmZORVEN(dialogos, TM683::SistemaAnfitrion(), parent) {}

TFrmZORVEN::TFrmZORVEN(Dialogos::Servicio& dialogos, TM683::Sistema& sistema, QWidget* parent)
    : QMainWindow(parent), dialogos_(dialogos), sistema_(&sistema), documento_(vista_, dialogos, abrir, guardar) {
  CrearControles();
  vista_.editor = editor;
  vista_.direc = Direc;
  vista_.nombreCambiado = [this] { PonerCarpetasDeInclusion(); };
  ConstruirComandos();
  sistema_->PonerAlEsperar([this](bool esperando) { EsperandoHerramientas(esperando); });
  // The reading aids are on at every start; the close question's "No" runs
  // only the start routine again, which leaves them alone.
  NumerosLinea1->setChecked(true);
  Colores1->setChecked(true);
  editor->MostrarNumerosLinea(true);
  editor->MostrarColores(true);
  IniciarVentana();
}

TFrmZORVEN::~TFrmZORVEN() {
  sistema_->PonerAlEsperar({});
  if (ocupado_) QApplication::restoreOverrideCursor();
}

// An SVG drawn into pixmaps of the given sizes (also at twice the size, for
// screens with a device pixel ratio of 2); no icon engine plugin is needed.
static QIcon IconoSvg(const QString& recurso, std::initializer_list<int> lados) {
  QSvgRenderer svg(recurso);
  QIcon icono;
  for (const int lado : lados) {
    for (const int escala : {1, 2}) {
      QPixmap mapa(lado * escala, lado * escala);
      mapa.fill(Qt::transparent);
      QPainter p(&mapa);
      svg.render(&p);
      p.end();
      mapa.setDevicePixelRatio(escala);
      icono.addPixmap(mapa);
    }
  }
  return icono;
}

void TFrmZORVEN::CargarImagenes() {
  IniciarRecursosEditor();
  for (size_t i = 0; i < imagenes.size(); ++i)
    imagenes[i] =
        IconoSvg(QStringLiteral(":/editor/iconos/%1.svg").arg(QLatin1String(kArchivosImagenes[i])),
                 {Medidas::kImagen.width()});
}

void TFrmZORVEN::CrearControles() {
  CargarImagenes();
  setObjectName(QStringLiteral("FrmZORVEN"));
  setWindowTitle(QStringLiteral("ZORVEN"));
  setWindowIcon(IconoSvg(QStringLiteral(":/editor/zorven.svg"), {16, 32, 48, 64}));
  // The bars are shown and hidden from the "Ver" menu only, so that its
  // check marks always tell the truth.
  setContextMenuPolicy(Qt::NoContextMenu);

  menuArch = new QMenuBar(this);
  menuArch->setObjectName(QStringLiteral("menuArch"));
  setMenuBar(menuArch);

  barraHerramientas = new QToolBar(this);
  barraHerramientas->setObjectName(QStringLiteral("barraHerramientas"));
  barraHerramientas->setMovable(false);
  barraHerramientas->setFloatable(false);
  barraHerramientas->setIconSize(Medidas::kImagen);
  barraHerramientas->setFixedHeight(Medidas::kAltoBarraHerramientas);
  barraHerramientas->layout()->setSpacing(0);
  barraHerramientas->layout()->setContentsMargins(0, 2, 0, 2);
  addToolBar(Qt::TopToolBarArea, barraHerramientas);

  // The form's font is for the controls; the menus keep the desktop's menu
  // font, as they did where the program comes from.
  auto* centro = new QWidget(this);
  centro->setObjectName(QStringLiteral("centro"));
  centro->setFont(Fuentes::De(Fuentes::Uso::Ventana));
  auto* columna = new QVBoxLayout(centro);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);

  bar_direc = new QFrame(centro);
  bar_direc->setObjectName(QStringLiteral("bar_direc"));
  bar_direc->setFixedHeight(Medidas::kAltoBarraDireccion);
  bar_direc->installEventFilter(this);

  editando = new QLabel(QStringLiteral("Editando:"), bar_direc);
  editando->setObjectName(QStringLiteral("editando"));
  editando->setFont(Fuentes::De(Fuentes::Uso::Editando));
  editando->setGeometry(Medidas::kEditando);

  Direc = new QLineEdit(bar_direc);
  Direc->setObjectName(QStringLiteral("Direc"));
  Direc->setGeometry(Medidas::kDirec);
  Direc->installEventFilter(this);
  connect(Direc, &QLineEdit::returnPressed, this, &TFrmZORVEN::DirecKeyPress);

  editor = new EditorTexto(centro);
  editor->setObjectName(QStringLiteral("editor"));
  editor->installEventFilter(this);
  connect(editor, &QPlainTextEdit::textChanged, this, &TFrmZORVEN::editorChange);
  connect(editor, &EditorTexto::teclaSoltada, this, &TFrmZORVEN::editorKeyUp);
  connect(editor, &EditorTexto::ratonSoltado, this, &TFrmZORVEN::editorMouseUp);
  connect(editor, &EditorTexto::archivosSoltados, this, &TFrmZORVEN::editorArchivosSoltados);
  // The version's panel tells what is wrong with the caret's line.
  connect(editor, &QPlainTextEdit::cursorPositionChanged, this, &TFrmZORVEN::MostrarMarcaDelCaret);
  connect(editor->Coloreado(), &ColoreadoTexto::marcasCambiadas, this, &TFrmZORVEN::MostrarMarcaDelCaret);

  columna->addWidget(bar_direc);
  columna->addWidget(editor, 1);
  setCentralWidget(centro);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setFont(Fuentes::De(Fuentes::Uso::Ventana));
  StatusBar1->setFixedHeight(Medidas::kAltoBarraEstado);
  for (size_t i = 0; i < StatusBar1Panels.size(); ++i) {
    auto* panel = new QLabel(StatusBar1);
    panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    panel->setAlignment(Qt::AlignCenter);
    StatusBar1Panels[i] = panel;
  }
  StatusBar1Panels[0]->setFixedWidth(Medidas::kAnchoPanelPosicion);
  StatusBar1Panels[0]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StatusBar1Panels[1]->setFrameStyle(QFrame::Panel | QFrame::Raised);
  StatusBar1Panels[1]->setText(kVersion);
  StatusBar1->addWidget(StatusBar1Panels[0], 0);
  StatusBar1->addWidget(StatusBar1Panels[1], 1);
  setStatusBar(StatusBar1);

  abrir.filtro = u"ensamblador ( .asm )|*.asm|listados (.lst)|*.lst|todos los archivos|*.*";
  abrir.carpetaInicial = u".";
  guardar.filtro = u"ensamblador ( .asm )|*.asm|todos los archivos|*.*";
  guardar.carpetaInicial = u".";
  guardar.extensionPorDefecto = u"asm";

  resize(Medidas::kAnchoVentana, Medidas::kAltoVentana);
  if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
    const QRect zona = pantalla->availableGeometry();
    move(zona.center() - QPoint(Medidas::kAnchoVentana / 2, Medidas::kAltoVentana / 2));
  }
  editor->setFocus();
}

// A shortcut as the command table writes it: a letter means Ctrl with it; a
// function key stands for itself, with the modifiers written beside it.
static QKeySequence Atajo(int tecla) {
  const QKeyCombination c = QKeyCombination::fromCombined(tecla);
  if (c.key() >= Qt::Key_F1 && c.key() <= Qt::Key_F35) return QKeySequence(c);
  return QKeySequence(Qt::CTRL | c.key());
}

// The command table: every menu, menu item, tool button and separator of the
// window, in order, with its caption or hint, shortcut, picture and handler.
void TFrmZORVEN::ConstruirComandos() {
  using T = TFrmZORVEN;
  // The routine a menu item runs; a tool button runs its menu item's.
  using Manejador = std::function<void(T&)>;
  enum class Clase { Menu, Item, Linea, Boton, Hueco };
  struct Fila {
    Clase clase;
    const char* nombre;
    const char16_t* texto;  // caption, or a button's hint
    int tecla = 0;          // Ctrl + this key; a function key with the modifiers written; 0 for none
    int imagen = -1;
    Manejador manejador = nullptr;
    bool marca = false;
    int ancho = 0;  // of a tool bar separator
    QMenu* T::*menu = nullptr;
    QAction* T::*accion = nullptr;
    QToolButton* T::*boton = nullptr;
    QAction* T::*disparada = nullptr;  // the menu item a tool button triggers
    QWidget* T::*hueco = nullptr;
  };
  const auto menu = [](QMenu* T::*m, const char* n, const char16_t* t) {
    Fila f{Clase::Menu, n, t};
    f.menu = m;
    return f;
  };
  const auto item = [](QAction* T::*a, const char* n, const char16_t* t, int tecla, int imagen, Manejador h,
                       bool marca = false) {
    Fila f{Clase::Item, n, t, tecla, imagen, h, marca};
    f.accion = a;
    return f;
  };
  const auto linea = [](QAction* T::*a, const char* n) {
    Fila f{Clase::Linea, n, u"-"};
    f.accion = a;
    return f;
  };
  const auto boton = [](QToolButton* T::*b, const char* n, const char16_t* pista, int imagen, QAction* T::*a) {
    Fila f{Clase::Boton, n, pista, 0, imagen};
    f.boton = b;
    f.disparada = a;
    return f;
  };
  const auto hueco = [](QWidget* T::*w, const char* n, int ancho) {
    Fila f{Clase::Hueco, n, u""};
    f.ancho = ancho;
    f.hueco = w;
    return f;
  };

  const Fila tabla[] = {
      menu(&T::Archivo1, "Archivo1", u"&Archivo"),
      item(&T::Nuevo1, "Nuevo1", u"&Nuevo", Qt::Key_N, 0, [](T& v) { v.documento_.NuevoArchivo(); }),
      item(&T::Abrir1, "Abrir1", u"&Abrir", Qt::Key_A, 1, [](T& v) { v.documento_.AbrirArchivo(v.abrir); }),
      item(&T::Guardar1, "Guardar1", u"&Guardar", Qt::Key_G, 2, [](T& v) { v.documento_.GuardarArchivo(); }),
      item(&T::Guardarcomo1, "Guardarcomo1", u"Guardar co&mo...", Qt::Key_M, -1,
           [](T& v) { v.documento_.GuardarComo(v.guardar); }),
      linea(&T::N1, "N1"),
      linea(&T::N2, "N2"),
      item(&T::Salir1, "Salir1", u"&Salir", Qt::Key_Q, 12, [](T& v) { v.close(); }),

      menu(&T::Edicin1, "Edicin1", u"&Edición"),
      item(&T::Deshacer1, "Deshacer1", u"&Deshacer", Qt::Key_Z, 6, [](T& v) { v.editor->Deshacer(); }),
      linea(&T::N5, "N5"),
      item(&T::Cortar1, "Cortar1", u"Co&rtar", Qt::Key_X, 3, &T::CortarTexto),
      item(&T::Copiar1, "Copiar1", u"Co&piar", Qt::Key_C, 4, &T::CopiarTexto),
      item(&T::Pegar1, "Pegar1", u"Pe&gar", Qt::Key_V, 5, &T::PegarTexto),
      linea(&T::N4, "N4"),
      item(&T::Insertaencabezado1, "Insertaencabezado1", u"&Inserta encabezado", Qt::Key_I, 8,
           &T::InsertarEncabezado),
      item(&T::tabular1, "tabular1", u"&Tabular", Qt::Key_T, 7, &T::TabularTodo),
      linea(&T::N3, "N3"),
      item(&T::Seleccionartodo1, "Seleccionartodo1", u"Seleccionar to&do", Qt::Key_E, -1,
           [](T& v) { v.editor->SeleccionarTodo(); }),

      menu(&T::Buscar1, "Buscar1", u"&Buscar"),
      item(&T::BuscarTexto1, "BuscarTexto1", u"&Buscar...", Qt::Key_F, -1, [](T& v) { v.AbrirBusqueda(false); }),
      item(&T::Buscarsiguiente1, "Buscarsiguiente1", u"Buscar &siguiente", Qt::Key_F3, -1,
           [](T& v) { v.BuscarSiguiente(true); }),
      item(&T::Buscaranterior1, "Buscaranterior1", u"Buscar &anterior", (Qt::SHIFT | Qt::Key_F3).toCombined(), -1,
           [](T& v) { v.BuscarSiguiente(false); }),
      item(&T::Reemplazar1, "Reemplazar1", u"&Reemplazar...", Qt::Key_H, -1, [](T& v) { v.AbrirBusqueda(true); }),
      linea(&T::N6, "N6"),
      item(&T::Iralalinea1, "Iralalinea1", u"&Ir a la línea...", Qt::Key_J, -1, &T::IrALinea),
      item(&T::Iraetiqueta1, "Iraetiqueta1", u"Ir a la &etiqueta...", Qt::Key_R, -1, &T::IrAEtiqueta),
      item(&T::Siguienteproblema1, "Siguienteproblema1", u"Siguiente &problema", Qt::Key_F8, -1,
           [](T& v) { v.IrAProblema(true); }),
      item(&T::Problemaanterior1, "Problemaanterior1", u"Problema a&nterior", (Qt::SHIFT | Qt::Key_F8).toCombined(),
           -1, [](T& v) { v.IrAProblema(false); }),

      menu(&T::Ver1, "Ver1", u"&Ver"),
      item(&T::barraDireccion1, "barraDireccion1", u"&Barra dirección", 0, -1,
           [](T& v) { v.bar_direc->setVisible(v.barraDireccion1->isChecked()); }, true),
      item(&T::BarraHerramientas1, "BarraHerramientas1", u"Barra &herramientas", 0, -1,
           [](T& v) { v.barraHerramientas->setVisible(v.BarraHerramientas1->isChecked()); }, true),
      item(&T::NumerosLinea1, "NumerosLinea1", u"Números de &línea", 0, -1,
           [](T& v) { v.editor->MostrarNumerosLinea(v.NumerosLinea1->isChecked()); }, true),
      item(&T::Colores1, "Colores1", u"&Colores", 0, -1,
           [](T& v) { v.editor->MostrarColores(v.Colores1->isChecked()); }, true),

      menu(&T::M6831, "M6831", u"&TM683"),
      item(&T::Ensamblar1, "Ensamblar1", u"Ensa&mblar", Qt::Key_B, 9, &T::EnsamblarArchivo),
      item(&T::Linkar1, "Linkar1", u"&Linkar", Qt::Key_L, 10, &T::LinkarArchivo),
      item(&T::Simular1, "Simular1", u"&Simular", Qt::Key_S, 11, &T::SimularArchivo),

      menu(&T::Configuracin1, "Configuracin1", u"&Configuración"),
      item(&T::AutoTabulacin1, "AutoTabulacin1", u"A&uto Tabulación", 0, -1,
           [](T& v) { v.AutoTabular = v.AutoTabulacin1->isChecked(); }, true),
      item(&T::PonTM6831, "PonTM6831", u"&Pon PATH TM683", 0, -1,
           [](T& v) {
             TM683::PonTM683(*v.sistema_, v.dialogos_, v.abrir);
             v.PonerCarpetasDeInclusion();
           }),

      menu(&T::Ayuda1, "Ayuda1", u"A&yuda"),
      item(&T::Acercade1, "Acercade1", u"Acerca &de...", 0, -1, [](T& v) { emit v.acercaDePedido(); }),

      hueco(&T::ToolButton3, "ToolButton3", 7),
      boton(&T::botonNuevoA, "botonNuevoA", u"Nuevo", 0, &T::Nuevo1),
      boton(&T::botonAbrirA, "botonAbrirA", u"Abrir", 1, &T::Abrir1),
      boton(&T::botonGuardarA, "botonGuardarA", u"Guardar", 2, &T::Guardar1),
      hueco(&T::ToolButton1, "ToolButton1", 36),
      boton(&T::botonCortar, "botonCortar", u"", 3, &T::Cortar1),
      boton(&T::botonCopiar, "botonCopiar", u"Copiar", 4, &T::Copiar1),
      boton(&T::botonPegar, "botonPegar", u"Pegar", 5, &T::Pegar1),
      hueco(&T::ToolButton2, "ToolButton2", 36),
      boton(&T::botonUndo, "botonUndo", u"Deshacer", 6, &T::Deshacer1),
      hueco(&T::ToolButton4, "ToolButton4", 49),
      boton(&T::botonTabular, "botonTabular", u"Tabula todo el archivo", 7, &T::tabular1),
      boton(&T::botonEncabezado, "botonEncabezado", u"Inserta encabezado", 8, &T::Insertaencabezado1),
      hueco(&T::ToolButton5, "ToolButton5", 34),
      boton(&T::botonEnsamblar, "botonEnsamblar", u"Ensambla el archivo", 9, &T::Ensamblar1),
      boton(&T::botonLinkar, "botonLinkar", u"Ejecuta el linkador", 10, &T::Linkar1),
      boton(&T::botonSimulador, "botonSimulador", u"Ejecuta el simulador", 11, &T::Simular1),
  };

  QMenu* actual = nullptr;
  for (const Fila& f : tabla) {
    const QString nombre = QString::fromLatin1(f.nombre);
    const QString texto = QString::fromUtf16(f.texto);
    switch (f.clase) {
      case Clase::Menu:
        actual = menuArch->addMenu(texto);
        actual->setObjectName(nombre);
        // N1 and N2 are two lines in a row, and are drawn so.
        actual->setSeparatorsCollapsible(false);
        actual->menuAction()->setObjectName(nombre);
        this->*f.menu = actual;
        break;
      case Clase::Item: {
        QAction* a = actual->addAction(texto);
        a->setObjectName(nombre);
        if (f.tecla) a->setShortcut(Atajo(f.tecla));
        if (f.imagen >= 0) a->setIcon(imagenes[static_cast<size_t>(f.imagen)]);
        a->setIconVisibleInMenu(true);
        a->setCheckable(f.marca);
        connect(a, &QAction::triggered, this, [this, h = f.manejador] { h(*this); });
        this->*f.accion = a;
        break;
      }
      case Clase::Linea: {
        QAction* a = actual->addSeparator();
        a->setObjectName(nombre);
        this->*f.accion = a;
        break;
      }
      case Clase::Boton: {
        auto* b = new QToolButton(barraHerramientas);
        b->setObjectName(nombre);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFixedSize(Medidas::kBoton);
        b->setIconSize(Medidas::kImagen);
        b->setIcon(imagenes[static_cast<size_t>(f.imagen)]);
        b->setToolTip(texto);
        connect(b, &QToolButton::clicked, this->*f.disparada, &QAction::trigger);
        barraHerramientas->addWidget(b);
        this->*f.boton = b;
        break;
      }
      case Clase::Hueco: {
        auto* s = new Separador(f.ancho, barraHerramientas);
        s->setObjectName(nombre);
        barraHerramientas->addWidget(s);
        this->*f.hueco = s;
        break;
      }
    }
  }
  // The text control would otherwise keep Ctrl+A, Ctrl+Z, Ctrl+X, Ctrl+C,
  // Ctrl+V (and, depending on the platform, Ctrl+E or Ctrl+G) for itself.
  // Read from the menu bar itself, so a new menu's keys are given up too.
  for (const QAction* m : menuArch->actions())
    if (m->menu())
      for (QAction* a : m->menu()->actions())
        if (!a->shortcut().isEmpty()) {
          atajos_ << a->shortcut();
          ordenes_ << a;
        }
  editor->CederAtajos(atajos_);
}

QList<QKeySequence> TFrmZORVEN::Atajos() const { return atajos_; }

// ---- Folders of the included files ---------------------------------------

void TFrmZORVEN::PonerCarpetasDeInclusion() {
  const std::string ruta = Texto::WideAUtf8(documento_.GetNombreArchivo());
  // The tool chain folder is as the tools see it (under Wine a drive of the
  // prefix); the host reads it where that leads.
  editor->Coloreado()->PonerCarpetas(ruta.empty() ? std::string() : Lector68k::CarpetaDe(ruta),
                                     TM683::RutaTM683.empty() ? std::string()
                                                              : sistema_->CarpetaDelAnfitrion(TM683::RutaTM683));
}

// ---- Start, position ------------------------------------------------------

void TFrmZORVEN::IniciarVentana() {
  barraDireccion1->setChecked(true);
  BarraHerramientas1->setChecked(true);
  AutoTabulacin1->setChecked(true);
  AutoTabular = true;
  MostrarPosicion();
  setAcceptDrops(true);
  documento_.LimpiarDocumento();
}

void TFrmZORVEN::MostrarPosicion() {
  const int linea = editor->LineaActual();
  const int columna = editor->ColumnaActual(linea);
  StatusBar1Panels[0]->setText(QStringLiteral("( %1 : %2 )").arg(linea + 1).arg(columna + 1));
}

void TFrmZORVEN::ColocarDireccion() {
  const int derecha = bar_direc->width() - Medidas::kMargenDerechoDirec;
  QRect r = Medidas::kDirec;
  r.setWidth(std::max(40, std::min(Medidas::kDirec.width(), derecha - r.left())));
  Direc->setGeometry(r);
}

// ---- Closing --------------------------------------------------------------

bool TFrmZORVEN::FormCloseQuery() {
  switch (documento_.PreguntaAlCerrar()) {
    case Documento::Cierre::Cerrar:
      return true;
    case Documento::Cierre::Descartar:
      IniciarVentana();
      return true;
    case Documento::Cierre::Seguir:
      return false;
  }
  return false;
}

void TFrmZORVEN::FormClose() { emit cerrado(); }

void TFrmZORVEN::closeEvent(QCloseEvent* e) {
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  e->accept();
  FormClose();
}

// ---- Address field and drops ----------------------------------------------

void TFrmZORVEN::DirecKeyPress() {
  documento_.CargarArchivo(documento_.NombreTecleado(Direc->text().toStdU16String()));
}

void TFrmZORVEN::AbrirNombreDeLineaDeOrdenes(const std::u16string& nombre) {
  Direc->setText(QString::fromStdU16String(nombre));
  DirecKeyPress();
}

std::u16string TFrmZORVEN::PrimerArchivoLocal(const QList<QUrl>& urls) {
  const QList<QUrl> locales = ArchivosLocales(urls);
  if (locales.isEmpty()) return {};
  return locales.first().toLocalFile().toStdU16String();
}

bool TFrmZORVEN::SoltarArchivos(const QList<QUrl>& urls) {
  const std::u16string nombre = PrimerArchivoLocal(urls);
  if (nombre.empty()) return false;
  documento_.CargarArchivo(nombre);
  return true;
}

void TFrmZORVEN::editorArchivosSoltados(const QList<QUrl>& urls) { SoltarArchivos(urls); }

bool TFrmZORVEN::ArrastreDeArchivos(QEvent* e) {
  switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* d = static_cast<QDragMoveEvent*>(e);
      if (!d->mimeData()->hasUrls()) return false;
      if (!PrimerArchivoLocal(d->mimeData()->urls()).empty())
        d->acceptProposedAction();
      else
        d->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      if (!d->mimeData()->hasUrls()) return false;
      if (SoltarArchivos(d->mimeData()->urls()))
        d->acceptProposedAction();
      else
        d->ignore();
      return true;
    }
    default:
      return false;
  }
}

void TFrmZORVEN::dragEnterEvent(QDragEnterEvent* e) { ArrastreDeArchivos(e); }
void TFrmZORVEN::dragMoveEvent(QDragMoveEvent* e) { ArrastreDeArchivos(e); }
void TFrmZORVEN::dropEvent(QDropEvent* e) { ArrastreDeArchivos(e); }

bool TFrmZORVEN::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == bar_direc && e->type() == QEvent::Resize) {
    ColocarDireccion();
  } else if (objeto == Direc || (FBuscar && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->window() == FBuscar)) {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        // Files dropped on the address field load, as anywhere else on the
        // window, instead of having their names typed in; other URLs are
        // refused.
        if (objeto == Direc && ArrastreDeArchivos(e)) return true;
        break;
      case QEvent::ShortcutOverride:
        if (EsAtajoDeLaVentana(static_cast<QKeyEvent*>(e), Atajos())) {
          e->ignore();
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(objeto, e);
}

// ---- Editor events --------------------------------------------------------

void TFrmZORVEN::editorChange() {
  if (!documento_.GetModificado()) documento_.SetModificado(true);
  // What a search said is about a text that is no longer there.
  if (avisoMostrado_) MostrarAviso(QString());
}

void TFrmZORVEN::editorKeyUp(int tecla) {
  MostrarPosicion();
  if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return;
  // Only an Enter typed into the text that broke the line lays out the line
  // it finished. The release of an Enter that closed a dialog (the open or
  // save dialog, the save-changes question) also ends up here, and must not
  // change the text just loaded or saved; Ctrl+Enter and Alt+Enter break
  // nothing; on the first line there is no line above anyway.
  if (AutoTabular && editor->SaltoSinSoltar() && editor->LineaActual() > 0) editor->TabularLineaAnterior();
}

void TFrmZORVEN::editorMouseUp() { MostrarPosicion(); }

// ---- Edit, view and tabulation commands -----------------------------------

void TFrmZORVEN::CortarTexto() { editor->CortarTexto(); }
void TFrmZORVEN::CopiarTexto() { editor->CopiarTexto(); }
void TFrmZORVEN::PegarTexto() { editor->PegarTexto(); }
void TFrmZORVEN::TabularTodo() { editor->TabularTodo(); }


// ---- Search, replace, go to line ------------------------------------------
//
// None of these commands tabulates: they change only the matched text.

TFBuscar& TFrmZORVEN::CajaBuscar() {
  if (!FBuscar) {
    FBuscar = new TFBuscar(this);
    FBuscar->setFont(centralWidget()->font());
    // Every command of the menus works from the box as from the window
    // (Ctrl+G saves, F3 finds from the field), and the menus' Alt+letter
    // keys open them.
    FBuscar->addActions(ordenes_);
    // The field's keys reach the list first, which hands them on.
    for (QWidget* campo : {static_cast<QWidget*>(FBuscar->listaBuscar), static_cast<QWidget*>(FBuscar->textoBuscar),
                           static_cast<QWidget*>(FBuscar->listaReemplazar),
                           static_cast<QWidget*>(FBuscar->textoReemplazar)})
      campo->installEventFilter(this);
    for (QAction* m : menuArch->actions()) {
      const QKeySequence tecla = QKeySequence::mnemonic(m->text());
      if (!m->menu() || tecla.isEmpty()) continue;
      connect(new QShortcut(tecla, FBuscar), &QShortcut::activated, this, [this, m] {
        activateWindow();
        menuArch->setActiveAction(m);
      });
    }
    // While the box is open, every match on screen is shown.
    connect(FBuscar, &TFBuscar::criterioCambiado, this, [this] {
      if (FBuscar->isVisible()) editor->ResaltarCoincidencias(FBuscar->Criterio());
    });
    connect(FBuscar, &TFBuscar::siguientePedido, this, [this] { BuscarSiguiente(true); });
    connect(FBuscar, &TFBuscar::anteriorPedido, this, [this] { BuscarSiguiente(false); });
    connect(FBuscar, &TFBuscar::reemplazarPedido, this, &TFrmZORVEN::ReemplazarSiguiente);
    connect(FBuscar, &TFBuscar::reemplazarTodoPedido, this, &TFrmZORVEN::ReemplazarTodo);
    // Closed: the keyboard goes back to the text (without a window manager
    // nothing else would give it back).
    connect(FBuscar, &QDialog::finished, this, [this] {
      editor->QuitarResaltado();
      activateWindow();
      editor->setFocus();
    });
  }
  return *FBuscar;
}

void TFrmZORVEN::AbrirBusqueda(bool reemplazar) {
  const bool primeraVez = !FBuscar;
  TFBuscar& caja = CajaBuscar();
  const int derecha = caja.frameGeometry().right();
  MostrarAviso(QString());
  caja.Mostrar(reemplazar, editor->TextoABuscar());
  // The replace fields widen the box at once; it grows to the left, so it
  // stays where the user put it and does not run past the window's edge.
  caja.layout()->activate();
  if (!primeraVez && caja.frameGeometry().right() > derecha)
    caja.move(caja.x() - (caja.frameGeometry().right() - derecha), caja.y());
  if (reemplazar) {
    // A selection over several lines is what to replace in, as in Kate; a
    // selection within a line is what to look for.
    const QTextCursor c = editor->textCursor();
    caja.soloSeleccion->setChecked(c.hasSelection() && c.selectedText().contains(QChar::ParagraphSeparator));
  }
  editor->ResaltarCoincidencias(caja.Criterio());
  // At first in the text's top right corner, where it hides the least. A
  // window manager may not have framed the box yet: its title is taken to
  // be as high as this window's own.
  if (primeraVez) {
    const QWidget* vista = editor->viewport();
    const QPoint esquina = vista->mapToGlobal(QPoint(vista->width(), 0));
    const int titulo = geometry().top() - frameGeometry().top();
    caja.move(esquina.x() - caja.width() - 2 * (frameGeometry().width() - width()) - 8, esquina.y() + 8 + titulo);
  }
  ApartarCaja();
}

void TFrmZORVEN::ApartarCaja() {
  if (!FBuscar || !FBuscar->isVisible()) return;
  // A match found under the box is moved out from under it: the box goes to
  // the other half of the text.
  QTextCursor inicio = editor->textCursor();
  inicio.setPosition(inicio.selectionStart());
  const QRect local = editor->cursorRect(inicio).united(editor->cursorRect());
  const QRect caret(editor->viewport()->mapToGlobal(local.topLeft()), local.size());
  const QRect caja = FBuscar->frameGeometry();
  if (!caja.adjusted(0, -4, 0, 4).intersects(caret)) return;
  const QWidget* vista = editor->viewport();
  const QRect texto(vista->mapToGlobal(QPoint(0, 0)), vista->size());
  const int y = caret.center().y() < texto.center().y() ? texto.bottom() - caja.height() - 8 : texto.top() + 8;
  FBuscar->move(caja.x(), y);
}

void TFrmZORVEN::MostrarAviso(const QString& texto) {
  avisoMostrado_ = !texto.isEmpty();
  StatusBar1Panels[1]->setText(avisoMostrado_ ? texto : kVersion);
  if (!avisoMostrado_) MostrarMarcaDelCaret();
}

void TFrmZORVEN::MostrarMarcaDelCaret() {
  // A search's word or the wait on Wine stays until it is over.
  if (avisoMostrado_ || ocupado_) return;
  const auto marcas = editor->Coloreado()->MarcasDeLinea(editor->LineaActual());
  const auto error = std::find_if(marcas.begin(), marcas.end(),
                                  [](const Lector68k::Marca& m) { return m.gravedad == Lector68k::Gravedad::Error; });
  const QString texto = marcas.empty() ? kVersion
                                       : QString::fromUtf8((error != marcas.end() ? *error : marcas.front()).mensaje);
  if (StatusBar1Panels[1]->text() != texto) StatusBar1Panels[1]->setText(texto);
}

// A count as the status bar writes it: "1.234".
static QString Cifra(int n) {
  QString r = QString::number(n);
  for (qsizetype i = r.size() - 3; i > 0; i -= 3) r.insert(i, u'.');
  return r;
}

QString TFrmZORVEN::TextoCuenta(const Busqueda::Buscador& b) {
  // Counted once per text, criterion and version of the document: going
  // from match to match with F3 counts nothing again.
  // One multi-argument arg(): a "%2" typed in the pattern stays text.
  const QString clave = QStringLiteral("%1|%2%3%4")
                            .arg(b.Patron(), QString::number(b.Ajustes().distinguirMayusculas),
                                 QString::number(b.Ajustes().palabrasCompletas), QString::number(b.EsExpresion()));
  const int revision = editor->document()->revision();
  if (clave != cuenta_.clave || revision != cuenta_.revision) {
    cuenta_ = {clave, revision, editor->ContarCoincidencias(b, kMaximoContado + 1)};
  }
  if (cuenta_.n > kMaximoContado) return QStringLiteral("más de %1 coincidencias").arg(Cifra(kMaximoContado));
  return cuenta_.n == 1 ? QStringLiteral("1 coincidencia") : QStringLiteral("%1 coincidencias").arg(Cifra(cuenta_.n));
}

// A search that went round the document, forwards or backwards.
static QString TextoVuelta(bool adelante) {
  return adelante ? QStringLiteral("Búsqueda desde el principio") : QStringLiteral("Búsqueda desde el final");
}

// What the status bar says after a search: the number of matches, whether
// it went round, or that there is none (`cuenta` counts only when needed).
static QString TextoHallazgo(EditorTexto::Hallazgo h, const Busqueda::Buscador& b,
                             const std::function<QString()>& cuenta) {
  switch (h) {
    case EditorTexto::Hallazgo::Encontrado:
      return cuenta();
    case EditorTexto::Hallazgo::DesdeElPrincipio:
      return QStringLiteral("%1 (%2)").arg(TextoVuelta(true), cuenta());
    case EditorTexto::Hallazgo::DesdeElFinal:
      return QStringLiteral("%1 (%2)").arg(TextoVuelta(false), cuenta());
    case EditorTexto::Hallazgo::NoEncontrado:
      return QStringLiteral("No se encuentra \"%1\"").arg(b.Patron());
  }
  return {};
}

std::optional<Busqueda::Buscador> TFrmZORVEN::CriterioValido(TFBuscar& caja, bool reemplazando) {
  // Nothing to look for: nothing to keep either.
  if (caja.Patron().isEmpty()) return std::nullopt;
  caja.Recordar(reemplazando);
  const Busqueda::Buscador& criterio = caja.Criterio();
  // An expression that does not compile finds nothing; the box says why
  // under its fields, the status bar as well (the box may be closed).
  if (!criterio.Error().isEmpty()) {
    MostrarAviso(criterio.Error());
    return std::nullopt;
  }
  return criterio;
}

void TFrmZORVEN::BuscarSiguiente(bool adelante) {
  TFBuscar& caja = CajaBuscar();
  // Nothing to look for yet: the box asks for it.
  if (caja.Patron().isEmpty()) {
    AbrirBusqueda(false);
    return;
  }
  const std::optional<Busqueda::Buscador> criterio = CriterioValido(caja, false);
  if (!criterio) return;
  const Busqueda::Buscador& b = *criterio;
  MostrarAviso(TextoHallazgo(editor->Buscar(b, adelante), b, [&] { return TextoCuenta(b); }));
  MostrarPosicion();
  ApartarCaja();
}

void TFrmZORVEN::ReemplazarSiguiente() {
  TFBuscar& caja = CajaBuscar();
  const std::optional<Busqueda::Buscador> criterio = CriterioValido(caja, true);
  if (!criterio) return;
  const Busqueda::Buscador& b = *criterio;
  const auto h = editor->Reemplazar(b, caja.Reemplazo());
  MostrarAviso(TextoHallazgo(h, b, [&] { return TextoCuenta(b); }));
  MostrarPosicion();
  ApartarCaja();
}

void TFrmZORVEN::ReemplazarTodo() {
  TFBuscar& caja = CajaBuscar();
  const std::optional<Busqueda::Buscador> criterio = CriterioValido(caja, true);
  if (!criterio) return;
  if (caja.SoloSeleccion() && !editor->textCursor().hasSelection()) {
    MostrarAviso(QStringLiteral("No hay texto seleccionado"));
    return;
  }
  const Busqueda::Buscador& b = *criterio;
  const int n = editor->ReemplazarTodo(b, caja.Reemplazo(), caja.SoloSeleccion());
  if (n == 0)
    MostrarAviso(TextoHallazgo(EditorTexto::Hallazgo::NoEncontrado, b, {}));
  else
    MostrarAviso(n == 1 ? QStringLiteral("1 reemplazo") : QStringLiteral("%1 reemplazos").arg(Cifra(n)));
  MostrarPosicion();
}

void TFrmZORVEN::IrAProblema(bool adelante) {
  ColoreadoTexto* colores = editor->Coloreado();
  if (!colores->Activo()) {
    MostrarAviso(QStringLiteral("Los problemas se ven con Ver > Colores"));
    MostrarPosicion();
    return;
  }
  // From the start of a selection, so that a mark just chosen is passed.
  QTextCursor c = editor->textCursor();
  const QTextBlock bloque = editor->document()->findBlock(c.selectionStart());
  const auto h = colores->BuscarMarca(bloque.blockNumber(), c.selectionStart() - bloque.position(), adelante);
  if (!h.hallada) {
    MostrarAviso(QStringLiteral("No hay ningún problema en el documento"));
    MostrarPosicion();
    return;
  }
  const QTextBlock destino = editor->document()->findBlockByNumber(h.marca.linea);
  c.setPosition(destino.position() + static_cast<int>(h.marca.columna));
  c.setPosition(std::min(destino.position() + static_cast<int>(h.marca.columna + h.marca.largo),
                         destino.position() + destino.length() - 1),
                QTextCursor::KeepAnchor);
  editor->setTextCursor(c);
  editor->centerCursor();
  QString texto = QString::fromUtf8(h.marca.mensaje);
  if (h.vuelta)
    texto = TextoVuelta(adelante) + QStringLiteral(": ") + texto;
  MostrarAviso(texto);
  MostrarPosicion();
}

void TFrmZORVEN::IrALinea() {
  MostrarAviso(QString());
  TFIrALinea pregunta(editor->NumeroLineas(), editor->LineaActual() + 1, this);
  IrA(pregunta, Iralalinea1);
}

void TFrmZORVEN::IrAEtiqueta() {
  MostrarAviso(QString());
  // The document's own labels and macros: what the files it includes
  // define is not in it to go to.
  const std::string texto = editor->TextoAnsi();
  Lector68k::Entorno sinArchivos;
  sinArchivos.leer = [](const std::string&, std::string&) { return false; };
  const Lector68k::Documento documento = Lector68k::Explorar(Lector68k::Lineas(texto), sinArchivos);
  TFIrAEtiqueta pregunta(EtiquetasYMacros(documento.simbolos), this);
  IrA(pregunta, Iraetiqueta1);
}

void TFrmZORVEN::IrA(PreguntaIr& pregunta, QAction* propia) {
  pregunta.setFont(centralWidget()->font());
  // The window's commands work from the question (it closes first), but
  // for the one that opened it.
  QList<QAction*> ordenes = ordenes_;
  ordenes.removeAll(propia);
  pregunta.TomarAtajos(ordenes);
  const bool aceptada = pregunta.exec() == QDialog::Accepted;
  activateWindow();
  editor->setFocus();
  if (QAction* orden = pregunta.OrdenPedida()) {
    orden->trigger();
    return;
  }
  if (!aceptada) return;
  editor->IrALinea(pregunta.Destino());
  MostrarPosicion();
}

// ---- Header and tool chain ------------------------------------------------

void TFrmZORVEN::InsertarEncabezado() {
  DocumentoVentana documento(*editor);
  const Cabecera::Entorno entorno;
  Cabecera::InsertarEncabezado(documento, dialogos_, entorno, this);
}

// What the tool chain commands check of the document before they run.
static TM683::Documento ParaHerramientas(const Documento& d) { return {d.GetNombreArchivo(), d.GetModificado()}; }

void TFrmZORVEN::EnsamblarArchivo() {
  TM683::EnsamblarArchivo(*sistema_, dialogos_, abrir, ParaHerramientas(documento_));
  PonerCarpetasDeInclusion();
}

void TFrmZORVEN::LinkarArchivo() {
  TM683::LinkarArchivo(*sistema_, dialogos_, abrir, ParaHerramientas(documento_));
  PonerCarpetasDeInclusion();
}

void TFrmZORVEN::SimularArchivo() {
  TM683::SimularArchivo(*sistema_, dialogos_, abrir, ParaHerramientas(documento_));
  PonerCarpetasDeInclusion();
}

void TFrmZORVEN::EsperandoHerramientas(bool esperando) {
  if (!esperando) {
    esperando_ = false;
    if (ocupado_) {
      ocupado_ = false;
      QApplication::restoreOverrideCursor();
      StatusBar1Panels[1]->setText(kVersion);
      MostrarMarcaDelCaret();
    }
    return;
  }
  const auto ahora = std::chrono::steady_clock::now();
  if (!esperando_) {
    esperando_ = true;
    inicioEspera_ = ahora;
  }
  if (!ocupado_ && ahora - inicioEspera_ >= kEsperaVisible) {
    ocupado_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatusBar1Panels[1]->setText(kEsperandoWine);
  }
  // Painting and the window system's own events go on; keys, clicks and a
  // close wait in the queue until the command is over, so that no second
  // command starts inside this one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
