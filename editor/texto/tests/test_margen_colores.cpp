// The line-number gutter and the 68000 colouring of the text control: the
// gutter's width, that neither ever reaches the text, a click on the numbers,
// and the colours of the blocks on screen as the document changes.

#include "ColoreadoTexto.h"
#include "AyudasTexto.h"
#include "EditorTexto.h"
#include "MargenLineas.h"
#include "Paleta68k.h"

#include <EntornoPruebas.h>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QProcess>
#include <QToolTip>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>
#include <string>

namespace {

using Coloreado68k::Categoria;

using pruebas::Lineas;

using pruebas::PonerCaret;

// The colours a block carries now, one letter a character, as the plain
// colouring tests spell them (C comment, E label, I instruction, D
// directive, M macro, R register, # immediate, N number, S string, ? an
// error's wavy underline, ~ a warning's dotted one, blank: plain).
QString Pintada(const EditorTexto& e, int linea) {
  const QTextBlock b = e.document()->findBlockByNumber(linea);
  QString r(b.length() - 1, u' ');
  static const std::pair<Categoria, char> letras[] = {
      {Categoria::Comentario, 'C'}, {Categoria::Etiqueta, 'E'}, {Categoria::Instruccion, 'I'},
      {Categoria::Directiva, 'D'},  {Categoria::Macro, 'M'},    {Categoria::Registro, 'R'},
      {Categoria::Inmediato, '#'},  {Categoria::Numero, 'N'},   {Categoria::Cadena, 'S'},
  };
  for (const QTextLayout::FormatRange& f : b.layout()->formats()) {
    char letra = 'x';
    for (const auto& [c, l] : letras)
      if (e.Coloreado()->Formato(c) == f.format) letra = l;
    if (e.Coloreado()->FormatoMarca(Lector68k::Gravedad::Error) == f.format) letra = '?';
    if (e.Coloreado()->FormatoMarca(Lector68k::Gravedad::Aviso) == f.format) letra = '~';
    for (int i = f.start; i < f.start + f.length && i < r.size(); ++i) r[i] = QLatin1Char(letra);
  }
  return r;
}

// Colours are given to blocks as they are painted, so a test calls this before Pintada. repaint()
// paints at once, and processEvents() then delivers whatever the painting or an earlier edit left
// queued.
void Pintar(EditorTexto& e) {
  e.viewport()->repaint();
  QCoreApplication::processEvents();
}

}  // namespace

class PruebaMargenColores : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void anchoDelMargen_data();
  void anchoDelMargen();
  void margenCreceConLasLineas();
  void ocultarMargenDevuelveElSitio();
  void nadaLlegaAlTextoNiAlPortapapeles_data();
  void nadaLlegaAlTextoNiAlPortapapeles();
  void elMargenColocaYSeleccionaLineas_data();
  void elMargenColocaYSeleccionaLineas();
  void coloresDeLosBloquesVisibles();
  void estiloDeCadaParte_data();
  void estiloDeCadaParte();
  void teclearRecoloreaLaLinea_data();
  void teclearRecoloreaLaLinea();
  void pegadoGrandeRecoloreaSusExtremos();
  void lasMacrosSiguenAlDocumento();
  void losNombresSiguenAlDocumento();
  void cargaGrandeEncuentraLasMacros();
  void cargaConColoresApagados();
  void soloSeColoreaLoQueSePinta();
  void apagarLosColoresLosQuita();
  void pintarNoCambiaElTexto();
  void marcasComoZorvenRevisar();
  void marcasComoZorvenRevisarSeaCualSeaElLargo_data();
  void marcasComoZorvenRevisarSeaCualSeaElLargo();
  void ayudaSobreLaMarca();

 private:
  std::unique_ptr<EditorTexto> e_;
};

void PruebaMargenColores::init() {
  e_ = std::make_unique<EditorTexto>();
  // A fixed size bounds how many blocks are on screen, which the tests of visible blocks rely on.
  e_->resize(640, 400);
  e_->MostrarNumerosLinea(true);
  e_->MostrarColores(true);
  e_->show();
  // Painting needs a window that is really on screen. If the wait fails here, Qt Test skips the
  // test function itself.
  QVERIFY(QTest::qWaitForWindowExposed(e_.get()));
}

void PruebaMargenColores::cleanup() { e_.reset(); }

void PruebaMargenColores::anchoDelMargen_data() {
  QTest::addColumn<int>("lineas");
  QTest::addColumn<int>("cifras");
  // The expected width for digits 8 pixels wide: 99,999 lines take 5 digits, 4 + 5 * 8 + 6 = 50.
  // Nine and ten lines stand on either side of a change in the digit count.
  QTest::addColumn<int>("anchoConCifrasDe8");
  QTest::newRow("nueve lineas") << 9 << 1 << 18;
  QTest::newRow("diez lineas") << 10 << 2 << 26;
  QTest::newRow("99.999 lineas") << 99999 << 5 << 50;
  QTest::newRow("un millon de lineas") << 1000000 << 7 << 66;
}

void PruebaMargenColores::anchoDelMargen() {
  QFETCH(int, lineas);
  QFETCH(int, cifras);
  QFETCH(int, anchoConCifrasDe8);
  // The two static calculations are checked with a made-up digit width first, so they don't depend
  // on the font; the control is then measured with the '9' of its real font.
  QCOMPARE(MargenLineas::Cifras(lineas), cifras);
  QCOMPARE(MargenLineas::AnchoPara(lineas, 8), anchoConCifrasDe8);

  e_->PonerTexto(Lineas(lineas));
  QCOMPARE(e_->NumeroLineas(), lineas);
  const int cifra = e_->fontMetrics().horizontalAdvance(QLatin1Char('9'));
  // 4 pixels before the digits and 6 after them.
  QCOMPARE(e_->Margen()->width(), 4 + cifras * cifra + 6);
  // The text starts right after the gutter, which covers the viewport's height.
  QCOMPARE(e_->viewport()->x(), e_->Margen()->geometry().right() + 1);
  QCOMPARE(e_->Margen()->y(), e_->viewport()->y());
  QCOMPARE(e_->Margen()->height(), e_->viewport()->height());
}

void PruebaMargenColores::margenCreceConLasLineas() {
  e_->PonerTexto(Lineas(9));
  const int cifra = e_->fontMetrics().horizontalAdvance(QLatin1Char('9'));
  // The 10 is the 4 + 6 pixels around the digits.
  QCOMPARE(e_->Margen()->width(), 10 + cifra);
  // Lines and columns count from 0: this is the end of "L9", the last line. Return there makes a
  // tenth, empty line, and Backspace takes it away, so the gutter must also shrink.
  PonerCaret(*e_, 8, 2);
  QTest::keyClick(e_.get(), Qt::Key_Return);
  QCOMPARE(e_->NumeroLineas(), 10);
  QCOMPARE(e_->Margen()->width(), 10 + 2 * cifra);
  QTest::keyClick(e_.get(), Qt::Key_Backspace);
  QCOMPARE(e_->Margen()->width(), 10 + cifra);
}

void PruebaMargenColores::ocultarMargenDevuelveElSitio() {
  e_->PonerTexto(Lineas(50));
  const int conMargen = e_->viewport()->x();
  e_->MostrarNumerosLinea(false);
  QVERIFY(!e_->NumerosLineaVisibles());
  QVERIFY(e_->Margen()->isHidden());
  // The hidden gutter keeps its width, so it can still be used to work out how far the text moved
  // left. The comparison is relative because the viewport need not start at 0.
  QCOMPARE(e_->viewport()->x(), conMargen - e_->Margen()->width());
  e_->MostrarNumerosLinea(true);
  QVERIFY(e_->NumerosLineaVisibles());
  QCOMPARE(e_->viewport()->x(), conMargen);
}

void PruebaMargenColores::nadaLlegaAlTextoNiAlPortapapeles_data() {
  QTest::addColumn<bool>("numeros");
  QTest::addColumn<bool>("colores");
  QTest::newRow("numeros y colores") << true << true;
  QTest::newRow("solo numeros") << true << false;
  QTest::newRow("solo colores") << false << true;
  QTest::newRow("ninguno") << false << false;
}

void PruebaMargenColores::nadaLlegaAlTextoNiAlPortapapeles() {
  QFETCH(bool, numeros);
  QFETCH(bool, colores);
  e_->MostrarNumerosLinea(numeros);
  e_->MostrarColores(colores);
  // The bytes E1, F1 and 80 are á, ñ and € in Windows-1252. TextoAnsi must return them and the CR
  // LF breaks byte for byte, while the clipboard holds Unicode text with plain LF breaks.
  const std::string fuente = "SUMA\tMACRO\r\n\tADD.L\t\\1,\\2\r\n\tENDM\r\n*caja \xE1\xF1\x80\r\n"
                             "INICIO\tMOVEE\t#1,D0\t; mal\r\n\tSUMA\tD0,D1\r\n";
  e_->PonerTexto(fuente);
  // Painted before reading, so numbers and colours have had their chance to get into the text.
  Pintar(*e_);
  QCOMPARE(e_->TextoAnsi(), fuente);
  e_->SeleccionarTodo();
  e_->CopiarTexto();
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QString::fromUtf8("SUMA\tMACRO\n\tADD.L\t\\1,\\2\n\tENDM\n*caja áñ€\nINICIO\tMOVEE\t#1,D0\t; mal\n"
                             "\tSUMA\tD0,D1\n"));
}

// Gestures over the numbers, from a caret at a line and column; the
// selection after them as anchor and caret, each a line and a column.
void PruebaMargenColores::elMargenColocaYSeleccionaLineas_data() {
  QTest::addColumn<int>("lineas");
  QTest::addColumn<QPoint>("caret");  // (column, line) before the gesture
  QTest::addColumn<int>("desde");     // line pressed
  QTest::addColumn<int>("hasta");     // line the mouse is released over
  QTest::addColumn<bool>("mayus");
  QTest::addColumn<bool>("derecho");
  QTest::addColumn<bool>("alTexto");  // released over the text, right of the numbers
  QTest::addColumn<QPoint>("ancla");
  QTest::addColumn<QPoint>("posicion");
  QTest::newRow("clic pone el caret al principio") << 30 << QPoint(2, 4) << 2 << 2 << false << false << false
                                                   << QPoint(0, 2) << QPoint(0, 2);
  QTest::newRow("arrastre hacia abajo") << 30 << QPoint(2, 4) << 1 << 3 << false << false << false << QPoint(0, 1)
                                        << QPoint(0, 4);
  QTest::newRow("arrastre hacia arriba") << 30 << QPoint(2, 4) << 3 << 1 << false << false << false << QPoint(0, 4)
                                         << QPoint(0, 1);
  QTest::newRow("arrastre sobre el texto") << 30 << QPoint(2, 4) << 1 << 3 << false << false << true
                                           << QPoint(0, 1) << QPoint(0, 4);
  QTest::newRow("arrastre hasta la ultima") << 5 << QPoint(0, 0) << 1 << 4 << false << false << false
                                            << QPoint(0, 1) << QPoint(2, 4);
  QTest::newRow("arrastre desde la ultima hacia arriba") << 5 << QPoint(0, 0) << 4 << 3 << false << false << false
                                                         << QPoint(2, 4) << QPoint(0, 3);
  QTest::newRow("mayus+clic hacia abajo") << 30 << QPoint(1, 1) << 4 << 4 << true << false << false << QPoint(1, 1)
                                          << QPoint(0, 5);
  QTest::newRow("mayus+clic hacia arriba") << 30 << QPoint(1, 6) << 2 << 2 << true << false << false
                                           << QPoint(1, 6) << QPoint(0, 2);
  QTest::newRow("boton derecho no mueve nada") << 30 << QPoint(2, 4) << 1 << 1 << false << true << false
                                               << QPoint(2, 4) << QPoint(2, 4);
}

void PruebaMargenColores::elMargenColocaYSeleccionaLineas() {
  QFETCH(int, lineas);
  QFETCH(QPoint, caret);
  QFETCH(int, desde);
  QFETCH(int, hasta);
  QFETCH(bool, mayus);
  QFETCH(bool, derecho);
  QFETCH(bool, alTexto);
  QFETCH(QPoint, ancla);
  QFETCH(QPoint, posicion);
  e_->PonerTexto(Lineas(lineas));
  PonerCaret(*e_, caret.y(), caret.x());
  e_->setFocus();
  const int alto = e_->fontMetrics().lineSpacing();
  QWidget* margen = e_->Margen();
  const auto punto = [&](int linea, bool sobreTexto) {
    return QPoint(sobreTexto ? margen->width() + 40 : margen->width() / 2, alto * linea + alto / 2);
  };
  QSignalSpy soltado(e_.get(), &EditorTexto::ratonSoltado);
  const Qt::MouseButton boton = derecho ? Qt::RightButton : Qt::LeftButton;
  const Qt::KeyboardModifiers mod = mayus ? Qt::ShiftModifier : Qt::NoModifier;
  QTest::mousePress(margen, boton, mod, punto(desde, false));
  if (hasta != desde || alTexto) {
    const QPoint p = punto(hasta, alTexto);
    QMouseEvent mover(QEvent::MouseMove, QPointF(p), margen->mapToGlobal(QPointF(p)), Qt::NoButton, boton, mod);
    QApplication::sendEvent(margen, &mover);
  }
  QTest::mouseRelease(margen, boton, mod, punto(hasta, alTexto));
  const auto pos = [&](QPoint lc) { return e_->document()->findBlockByNumber(lc.y()).position() + lc.x(); };
  QCOMPARE(e_->textCursor().anchor(), pos(ancla));
  QCOMPARE(e_->textCursor().position(), pos(posicion));
  // The window hears of it as of a button released over the text.
  QCOMPARE(soltado.count(), derecho ? 0 : 1);
  QCOMPARE(e_->TextoAnsi(), Lineas(lineas));
}

void PruebaMargenColores::coloresDeLosBloquesVisibles() {
  e_->PonerTexto(
      "* Suma de dos registros\r\n"
      "SUMA\tMACRO\r\n"
      "\tADD.L\t\\1,\\2\r\n"
      "\tENDM\r\n"
      "TAM\tEQU\t$10\r\n"
      "INICIO\tMOVE.L\t#TAM,D0\t; cuenta\r\n"
      "\tSUMA\tD0,D1\r\n"
      "\tMOVEE\tD0,D1\r\n"
      "MSG\tDC.B\t'Hola mundo',0\r\n"
      "FIN:\r\n"
      "\tBRAA\tINICIO");
  Pintar(*e_);
  const QStringList esperadas = {
      "CCCCCCCCCCCCCCCCCCCCCCC",
      "MMMM DDDDD",
      " IIIII      ",
      " DDDD",
      "EEE DDD NNN",
      "EEEEEE IIIIII #### RR CCCCCCCC",
      " MMMM RR RR",
      " ????? RR RR",
      "EEE DDDD ~~~~~~~~~~~~ N",
      "EEEE",
      " ????       ",
  };
  for (int i = 0; i < esperadas.size(); ++i) QCOMPARE(Pintada(*e_, i), esperadas[i]);
}

// What the text control draws at one character, each piece's style from the
// palette: its colour, weight and slant, and a mark's underline merged into
// the colour under it. Letters alone cannot tell two pieces' styles swapped.
void PruebaMargenColores::estiloDeCadaParte_data() {
  QTest::addColumn<int>("linea");
  QTest::addColumn<int>("columna");
  QTest::addColumn<bool>("conColor");  // false: the plain text's own colour
  QTest::addColumn<uint>("rgb");
  QTest::addColumn<bool>("negrita");
  QTest::addColumn<bool>("cursiva");
  QTest::addColumn<int>("subrayado");
  QTest::addColumn<uint>("rgbSubrayado");
  const auto fila = [](const char* nombre, int linea, int columna, const Paleta68k::Estilo& e) {
    QTest::newRow(nombre) << linea << columna << true << uint(e.rgb) << e.negrita << e.cursiva
                          << int(QTextCharFormat::NoUnderline) << 0u;
  };
  fila("comentario de linea entera", 0, 2, Paleta68k::kComentario);
  fila("etiqueta", 1, 0, Paleta68k::kEtiqueta);
  fila("instruccion", 1, 6, Paleta68k::kInstruccion);
  fila("tamanno de la instruccion", 1, 10, Paleta68k::kInstruccion);
  fila("inmediato", 1, 13, Paleta68k::kInmediato);
  fila("registro", 1, 16, Paleta68k::kRegistro);
  fila("comentario tras el codigo", 1, 20, Paleta68k::kComentario);
  fila("directiva", 2, 4, Paleta68k::kDirectiva);
  fila("numero", 2, 9, Paleta68k::kNumero);
  fila("tamanno de la directiva", 3, 7, Paleta68k::kDirectiva);
  fila("cadena", 3, 10, Paleta68k::kCadena);
  fila("definicion de macro", 4, 1, Paleta68k::kMacro);
  fila("llamada a la macro", 6, 2, Paleta68k::kMacro);
  QTest::newRow("operacion desconocida") << 7 << 2 << false << 0u << false << false
                                         << int(QTextCharFormat::WaveUnderline) << uint(Paleta68k::kSubrayadoError);
  QTest::newRow("aviso sobre una cadena") << 8 << 12 << true << uint(Paleta68k::kCadena.rgb) << false << false
                                          << int(QTextCharFormat::DotLine) << uint(Paleta68k::kSubrayadoAviso);
  QTest::newRow("blanco entre campos") << 1 << 5 << false << 0u << false << false
                                       << int(QTextCharFormat::NoUnderline) << 0u;
}

void PruebaMargenColores::estiloDeCadaParte() {
  QFETCH(int, linea);
  QFETCH(int, columna);
  QFETCH(bool, conColor);
  QFETCH(uint, rgb);
  QFETCH(bool, negrita);
  QFETCH(bool, cursiva);
  QFETCH(int, subrayado);
  QFETCH(uint, rgbSubrayado);
  e_->PonerTexto(
      "* caja\r\n"
      "BUCLE\tMOVE.L\t#1,D0\t; uno\r\n"
      "TAM\tEQU\t$10\r\n"
      "MSG\tDC.B\t'Hola',0\r\n"
      "SUMA\tMACRO\r\n"
      "\tENDM\r\n"
      "\tSUMA\tD0,D1\r\n"
      "\tMOVEE\tD0,D1\r\n"
      "MSG2\tDC.B\t'Hola mundo',0");
  Pintar(*e_);
  // The layout merges the ranges over the character in their order.
  QTextCharFormat f;
  for (const QTextLayout::FormatRange& r : e_->document()->findBlockByNumber(linea).layout()->formats())
    if (columna >= r.start && columna < r.start + r.length) f.merge(r.format);
  QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush), conColor);
  if (conColor) QCOMPARE(f.foreground().color().rgb() & 0xFFFFFFu, rgb);
  QCOMPARE(f.fontWeight() == QFont::Bold, negrita);
  QCOMPARE(f.fontItalic(), cursiva);
  QCOMPARE(int(f.underlineStyle()), subrayado);
  if (subrayado != QTextCharFormat::NoUnderline) QCOMPARE(f.underlineColor().rgb() & 0xFFFFFFu, rgbSubrayado);
}

// A key typed in a line already painted, between two other lines; Qt keeps
// a block's user state across edits inside it, so the line must be coloured
// again from its new text. A selection is replaced by what is typed (the
// same length as before); nothing typed stands for Backspace.
void PruebaMargenColores::teclearRecoloreaLaLinea_data() {
  QTest::addColumn<QString>("linea");
  QTest::addColumn<int>("columna");
  QTest::addColumn<int>("seleccion");
  QTest::addColumn<QString>("tecleo");
  QTest::addColumn<QString>("antes");
  QTest::addColumn<QString>("despues");
  QTest::newRow("letra que deshace el mnemonico")
      << "\tMOVE\tD0,D1" << 5 << 0 << "E" << " IIII RR RR" << " ????? RR RR";
  QTest::newRow("letra cambiada en el mnemonico")
      << "\tMOVE\tD0,D1" << 3 << 1 << "X" << " IIII RR RR" << " ???? RR RR";
  QTest::newRow("letra borrada que lo arregla")
      << "\tMOVEE\tD0,D1" << 6 << 0 << "" << " ????? RR RR" << " IIII RR RR";
  QTest::newRow("asterisco que empieza un comentario")
      << "\tMOVE\tD0,D1" << 0 << 0 << "*" << " IIII RR RR" << "CCCCCCCCCCCC";
  QTest::newRow("punto y coma en lugar del tabulador")
      << "\tMOVE\tD0,D1" << 0 << 1 << ";" << " IIII RR RR" << "CCCCCCCCCCC";
  QTest::newRow("punto y coma tras los operandos")
      << "\tMOVE\tD0,D1" << 11 << 0 << ";x" << " IIII RR RR" << " IIII RR RRCC";
  QTest::newRow("comilla que cierra la cadena")
      << "\tDC.B\t'ab,0" << 9 << 0 << "'" << " DDDD SSSSS" << " DDDD SSSS N";
  QTest::newRow("comilla en lugar de una letra")
      << "\tDC.B\t'ab,0" << 8 << 1 << "'" << " DDDD SSSSS" << " DDDD SSS N";
  QTest::newRow("inmediato cambiado por un registro")
      << "\tMOVE\t#1,D0" << 6 << 2 << "D2" << " IIII ## RR" << " IIII RR RR";
}

void PruebaMargenColores::teclearRecoloreaLaLinea() {
  QFETCH(QString, linea);
  QFETCH(int, columna);
  QFETCH(int, seleccion);
  QFETCH(QString, tecleo);
  QFETCH(QString, antes);
  QFETCH(QString, despues);
  e_->PonerTexto("\tNOP\r\n" + linea.toStdString() + "\r\n\tRTS");
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 1), antes);
  PonerCaret(*e_, 1, columna);
  QTextCursor c = e_->textCursor();
  c.setPosition(c.position() + seleccion, QTextCursor::KeepAnchor);
  e_->setTextCursor(c);
  e_->setFocus();
  if (tecleo.isEmpty())
    QTest::keyClick(e_.get(), Qt::Key_Backspace);
  else
    QTest::keyClicks(e_.get(), tecleo);
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 1), despues);
  QCOMPARE(Pintada(*e_, 0), QStringLiteral(" III"));
  QCOMPARE(Pintada(*e_, 2), QStringLiteral(" III"));
}

// A paste of many lines over part of a painted line: the lines at its two
// ends are old blocks whose text changed, not new ones.
void PruebaMargenColores::pegadoGrandeRecoloreaSusExtremos() {
  e_->PonerTexto("\tNOP\r\n\tMOVE\tD0,D1\r\n\tRTS");
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 1), QStringLiteral(" IIII RR RR"));
  QString pegado = QStringLiteral("MOVEE\tD0,D1\n");
  for (int i = 0; i < 1000; ++i) pegado += QStringLiteral("\tNOP\n");
  pegado += QStringLiteral("\tADD");
  QGuiApplication::clipboard()->setText(pegado);
  PonerCaret(*e_, 1, 1);
  QTextCursor c = e_->textCursor();
  c.setPosition(c.position() + 4, QTextCursor::KeepAnchor);  // "MOVE"
  e_->setTextCursor(c);
  e_->PegarTexto();
  QCOMPARE(e_->Linea(1), std::string("\tMOVEE\tD0,D1"));
  QCOMPARE(e_->Linea(1002), std::string("\tADD\tD0,D1"));
  e_->verticalScrollBar()->setValue(0);
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 1), QStringLiteral(" ????? RR RR"));
  QCOMPARE(Pintada(*e_, 2), QStringLiteral(" III"));
  e_->verticalScrollBar()->setValue(e_->verticalScrollBar()->maximum());
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 1002), QStringLiteral(" III RR RR"));
  QCOMPARE(Pintada(*e_, 1003), QStringLiteral(" III"));
}

void PruebaMargenColores::lasMacrosSiguenAlDocumento() {
  e_->PonerTexto("SUMA\tMACRO\r\n\tENDM\r\n\tSUMA\tD0,D1");
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 2), QStringLiteral(" MMMM RR RR"));
  // Renamed: the call is now an unknown operation.
  e_->EscribirLinea(0, "RESTA\tMACRO");
  Pintar(*e_);
  QVERIFY(!e_->Coloreado()->Macros().Contiene("SUMA"));
  QCOMPARE(Pintada(*e_, 2), QStringLiteral(" ???? RR RR"));
  // Defined again by typing at the end of the document.
  QTextCursor c(e_->document());
  c.movePosition(QTextCursor::End);
  e_->setTextCursor(c);
  QTest::keyClick(e_.get(), Qt::Key_Return);
  QTest::keyClicks(e_.get(), QStringLiteral("SUMA MACRO"));
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 2), QStringLiteral(" MMMM RR RR"));
  // Its line joined to the one above by Backspace at its start: the block
  // that defined it is gone.
  PonerCaret(*e_, 3, 0);
  QTest::keyClick(e_.get(), Qt::Key_Backspace);
  Pintar(*e_);
  QCOMPARE(e_->Linea(2), std::string("\tSUMA\tD0,D1SUMA MACRO"));
  QVERIFY(!e_->Coloreado()->Macros().Contiene("SUMA"));
  QCOMPARE(Pintada(*e_, 0), QStringLiteral("MMMMM DDDDD"));
  // Emptied: no macro is left.
  e_->Vaciar();
  QVERIFY(e_->Coloreado()->Macros().Vacio());
}

// A name defined, redefined or taken away on one line changes the marks of
// the lines that use it, already painted.
void PruebaMargenColores::losNombresSiguenAlDocumento() {
  e_->PonerTexto("\tBRA\tFIN\r\n\tMOVEQ\t#VAL,D0\r\nVAL\tEQU\t5\r\n\tRTS\r\n\tEND");
  Pintar(*e_);
  const auto marcada = [&](int linea) { return Pintada(*e_, linea).contains(u'?'); };
  QVERIFY(marcada(0));
  QVERIFY(!marcada(1));
  // FIN typed at the end: the branch finds it.
  QTextCursor c(e_->document());
  c.movePosition(QTextCursor::End);
  e_->setTextCursor(c);
  QTest::keyClick(e_.get(), Qt::Key_Return);
  QTest::keyClicks(e_.get(), QStringLiteral("FIN"));
  Pintar(*e_);
  QVERIFY(!marcada(0));
  QVERIFY(!marcada(5));
  // The constant grows beyond MOVEQ's reach.
  e_->EscribirLinea(2, "VAL\tEQU\t300");
  Pintar(*e_);
  QVERIFY(marcada(1));
  // FIN defined a second time, then the second one taken away. The lone
  // label's warning (it wants a colon) does not hide the error under it.
  e_->InsertarLinea(1, "FIN\tNOP");
  Pintar(*e_);
  QVERIFY(marcada(1));
  QCOMPARE(Pintada(*e_, 6), QStringLiteral("???"));
  PonerCaret(*e_, 1, 3);
  for (int i = 0; i < 3; ++i) QTest::keyClick(e_.get(), Qt::Key_Backspace);
  Pintar(*e_);
  QCOMPARE(e_->Linea(1), std::string("\tNOP"));
  QVERIFY(!marcada(1));
  QVERIFY(!marcada(6));
  QVERIFY(!marcada(0));
  // END taken away: a piece of another file, whose names are not judged.
  e_->EscribirLinea(4, "\tBRA\tOTRA");
  Pintar(*e_);
  QVERIFY(marcada(4));
  e_->EscribirLinea(5, "\tNOP");
  Pintar(*e_);
  QVERIFY(!marcada(4));
}

void PruebaMargenColores::cargaGrandeEncuentraLasMacros() {
  std::string fuente;
  for (int i = 0; i < 3000; ++i) fuente += "\tMOVE\tD0,D1\r\n";
  fuente += "ESPERA\tmacro\r\n\tENDM\r\n\tESPERA";
  e_->PonerTexto(fuente);
  QVERIFY(e_->Coloreado()->Macros().Contiene("ESPERA"));
  // Tabulated, and pasted in the middle: the macro is found in the new text.
  e_->TabularTodo();
  QVERIFY(e_->Coloreado()->Macros().Contiene("ESPERA"));
  // The call has to be scrolled into view to get its colours.
  e_->verticalScrollBar()->setValue(e_->verticalScrollBar()->maximum());
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 3002), QStringLiteral("  MMMMMM"));
  QString pegado;
  for (int i = 0; i < 500; ++i) pegado += QStringLiteral("\tNOP\n");
  pegado += QStringLiteral("OTRA MACRO\n");
  QGuiApplication::clipboard()->setText(pegado);
  PonerCaret(*e_, 1500, 0);
  e_->PegarTexto();
  QVERIFY(e_->Coloreado()->Macros().Contiene("OTRA"));
  QVERIFY(e_->Coloreado()->Macros().Contiene("ESPERA"));
}

// Loaded with the colours off, the macros are found when they come on; a
// definition typed and one removed meanwhile count too.
void PruebaMargenColores::cargaConColoresApagados() {
  e_->MostrarColores(false);
  std::string fuente = "VIEJA\tMACRO\r\n";
  for (int i = 0; i < 3000; ++i) fuente += "\tMOVE\tD0,D1\r\n";
  fuente += "ESPERA\tMACRO\r\n\tENDM\r\n\tESPERA\r\n\tVIEJA";
  e_->PonerTexto(fuente);
  // Replaces the first MOVE with a definition; the next call removes the one of VIEJA. Neither
  // changes the number of lines.
  e_->EscribirLinea(1, "NUEVA MACRO");
  e_->EscribirLinea(0, "\tNOP");
  // With the colours off the set of macros is left marked as incomplete, and MostrarColores(true)
  // completes it before it returns.
  QVERIFY(!e_->Coloreado()->MacrosCompletas());
  e_->MostrarColores(true);
  QVERIFY(e_->Coloreado()->MacrosCompletas());
  QVERIFY(e_->Coloreado()->Macros().Contiene("ESPERA"));
  QVERIFY(e_->Coloreado()->Macros().Contiene("NUEVA"));
  QVERIFY(!e_->Coloreado()->Macros().Contiene("VIEJA"));
  e_->verticalScrollBar()->setValue(e_->verticalScrollBar()->maximum());
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 3003), QStringLiteral(" MMMMMM"));
  QCOMPARE(Pintada(*e_, 3004), QStringLiteral(" ?????"));
}

void PruebaMargenColores::soloSeColoreaLoQueSePinta() {
  std::string fuente;
  for (int i = 0; i < 20000; ++i) fuente += "\tMOVE\tD0,D1\r\n";
  e_->PonerTexto(fuente);
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 0), QStringLiteral(" IIII RR RR"));
  // Eleven blanks, the length of the line: this block has not been on screen yet.
  QCOMPARE(Pintada(*e_, 15000), QStringLiteral("           "));
  // The vertical scroll bar of a QPlainTextEdit counts lines, not pixels, so this brings block
  // 15000 into view.
  e_->verticalScrollBar()->setValue(15000);
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 15000), QStringLiteral(" IIII RR RR"));
}

void PruebaMargenColores::apagarLosColoresLosQuita() {
  e_->PonerTexto("\tMOVEE\tD0,D1");
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 0), QStringLiteral(" ????? RR RR"));
  e_->MostrarColores(false);
  QVERIFY(!e_->ColoresVisibles());
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 0), QStringLiteral("            "));
  // The text is not loaded again: switching the colours on is enough for the next painting to
  // restore them.
  e_->MostrarColores(true);
  Pintar(*e_);
  QCOMPARE(Pintada(*e_, 0), QStringLiteral(" ????? RR RR"));
}

void PruebaMargenColores::pintarNoCambiaElTexto() {
  e_->PonerTexto("SUMA\tMACRO\r\n\tSUMA\tD0,D1\r\n\tMOVEE\tD0,D1");
  // The spies are created after PonerTexto so that the load itself is not counted.
  QSignalSpy cambios(e_.get(), &QPlainTextEdit::textChanged);
  QSignalSpy contenido(e_->document(), &QTextDocument::contentsChange);
  Pintar(*e_);
  e_->MostrarColores(false);
  Pintar(*e_);
  e_->MostrarColores(true);
  Pintar(*e_);
  QCOMPARE(cambios.count(), 0);
  // contentsChange is also emitted when formatting is applied to the document, so a count of 0 is
  // stricter than the absence of textChanged.
  QCOMPARE(contenido.count(), 0);
  QVERIFY(!e_->document()->isUndoAvailable());
}

// The editor's marks of every line, written as zorven-revisar writes them.
std::string MarcasComoLaHerramienta(EditorTexto& e, const std::string& nombre) {
  std::string r;
  for (int i = 0; i < e.NumeroLineas(); ++i)
    for (const Lector68k::Marca& m : e.Coloreado()->MarcasDeLinea(i))
      r += nombre + ":" + std::to_string(m.linea + 1) + ":" + std::to_string(m.columna + 1) +
           (m.gravedad == Lector68k::Gravedad::Error ? ": error: " : ": aviso: ") + m.mensaje + "\n";
  return r;
}

std::string Revisar(const std::string& carpeta, const std::string& nombre) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(carpeta));
  p.start(QStringLiteral(ZORVEN_REVISAR), {QString::fromStdString(nombre)});
  if (!p.waitForFinished(60000)) return "(no terminó)";
  return p.readAllStandardOutput().toStdString();
}

// The same code decides both: a whole file, then the same file edited in
// the control in ways that change the lines after the edit.
void PruebaMargenColores::marcasComoZorvenRevisar() {
  pruebas::CarpetaTemporal t;
  const std::string datos = ZORVEN_DATOS_LECTOR;
  pruebas::EscribirArchivo(t / "rutinas.asm", pruebas::LeerArchivo(datos + "/rutinas.asm"));
  e_->PonerTexto(pruebas::LeerArchivo(datos + "/revisar.asm"));
  e_->Coloreado()->PonerCarpetas(t.ruta(), std::string());
  std::string herramienta;
  const auto comparar = [&] {
    pruebas::EscribirArchivo(t / "revisar.asm", e_->TextoAnsi());
    herramienta = Revisar(t.ruta(), "revisar.asm");
    QCOMPARE(MarcasComoLaHerramienta(*e_, "revisar.asm"), herramienta);
  };
  comparar();
  QVERIFY(herramienta.find(": error: ") != std::string::npos);
  QVERIFY(herramienta.find(": aviso: ") != std::string::npos);
  // A macro opened above the errors, typed: its body runs to the next ENDM.
  PonerCaret(*e_, 13, 0);
  QTest::keyClicks(e_.get(), "OTRA\tMACRO");
  QTest::keyClick(e_.get(), Qt::Key_Return);
  comparar();
  // Taken away again by Backspace, and a processor switch written above.
  QTest::keyClick(e_.get(), Qt::Key_Backspace);
  PonerCaret(*e_, 13, 11);
  for (int i = 0; i < 11; ++i) QTest::keyClick(e_.get(), Qt::Key_Backspace);
  e_->InsertarLinea(10, "\tMACHINE\tMC68020");
  comparar();
  // The included file gone: no unknown operation is marked any more.
  std::filesystem::remove(t / "rutinas.asm");
  e_->Coloreado()->PonerCarpetas(t / "otra", std::string());
  comparar();
}

// A long text is taken in another way than a short one (the lines that
// may define a name are picked from the whole text at once): the marks must
// not depend on it: labels without a colon, END, a label twice and a name
// never defined.
void PruebaMargenColores::marcasComoZorvenRevisarSeaCualSeaElLargo_data() {
  QTest::addColumn<int>("relleno");  // NOP lines before END
  QTest::newRow("corto") << 3;
  QTest::newRow("largo") << 300;
}

void PruebaMargenColores::marcasComoZorvenRevisarSeaCualSeaElLargo() {
  QFETCH(int, relleno);
  std::string texto =
      "INICIO\tNOP\r\n\tBRA\tINICIO\r\n\tBRA\tNADA\r\nDOBLE\tNOP\r\nDOBLE\tNOP\r\n";
  for (int i = 0; i < relleno; ++i) texto += "\tNOP\r\n";
  texto += "\tEND\tINICIO\r\n";
  pruebas::CarpetaTemporal t;
  pruebas::EscribirArchivo(t / "largo.asm", texto);
  e_->PonerTexto(texto);
  QCOMPARE(MarcasComoLaHerramienta(*e_, "largo.asm"), Revisar(t.ruta(), "largo.asm"));
  // The name never defined and the label written twice are marked; the
  // label used is not.
  QVERIFY(e_->Coloreado()->MarcasDeLinea(1).empty());
  QVERIFY(!e_->Coloreado()->MarcasDeLinea(2).empty());
  QVERIFY(!e_->Coloreado()->MarcasDeLinea(3).empty());
  QVERIFY(!e_->Coloreado()->MarcasDeLinea(4).empty());
}

void PruebaMargenColores::ayudaSobreLaMarca() {
  e_->PonerTexto("\tMOVEQ.W\t#1,D0");
  Pintar(*e_);
  // The mouse over ".W" of the first line.
  QTextCursor c(e_->document());
  c.setPosition(7);
  const QPoint sobre = e_->cursorRect(c).center() + QPoint(2, 0);
  QHelpEvent ayuda(QEvent::ToolTip, sobre, e_->viewport()->mapToGlobal(sobre));
  QCoreApplication::sendEvent(e_->viewport(), &ayuda);
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), QStringLiteral("«MOVEQ» no admite el tamaño «.W»: admite .L."));
  // Over the operands, where there is no mark: none.
  c.setPosition(12);
  const QPoint fuera = e_->cursorRect(c).center() + QPoint(2, 0);
  QHelpEvent otra(QEvent::ToolTip, fuera, e_->viewport()->mapToGlobal(fuera));
  QCoreApplication::sendEvent(e_->viewport(), &otra);
  QTRY_VERIFY(!QToolTip::isVisible());
  // Switched off, no marks at all.
  e_->MostrarColores(false);
  QVERIFY(e_->Coloreado()->MarcasDeLinea(0).empty());
}

// Provides a main() with the QApplication that widgets need. The .moc file is included after it
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PruebaMargenColores)
#include "test_margen_colores.moc"
