#include "TraduccionQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <span>

namespace TraduccionQt {
namespace {

// Texts of Qt 6 that Debian's Spanish catalogue does not carry yet; the file
// dialog shows them in its type column.
struct Texto {
  const char* contexto;
  const char* ingles;
  const char16_t* espannol;
};
constexpr Texto kComplementos[] = {
    {"QAbstractFileIconProvider", "Folder", u"Carpeta"},
    {"QAbstractFileIconProvider", "Drive", u"Unidad"},
    {"QAbstractFileIconProvider", "Shortcut", u"Acceso directo"},
    {"QAbstractFileIconProvider", "Alias", u"Alias"},
    {"QAbstractFileIconProvider", "Unknown", u"Desconocido"},
};

// Texts the catalogue has, said the way the program says them: the menus
// show the shift key by the name on a Spanish keyboard.
constexpr Texto kPreferidos[] = {
    {"QShortcut", "Shift", u"Mayús"},
};

class Complementos : public QTranslator {
 public:
  template <size_t N>
  Complementos(const Texto (&tabla)[N], QObject* padre) : QTranslator(padre), tabla_(tabla), n_(N) {}
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* texto, const char* /*desambiguacion*/,
                    int /*n*/) const override {
    if (!contexto || !texto) return {};
    for (const Texto& t : std::span(tabla_, n_))
      if (std::strcmp(contexto, t.contexto) == 0 && std::strcmp(texto, t.ingles) == 0)
        return QString::fromUtf16(t.espannol);
    return {};
  }

 private:
  const Texto* tabla_;
  size_t n_;
};

}  // namespace

QString Carpeta() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QTranslator* Instalar(QCoreApplication& app) {
  if (QLocale::system().language() != QLocale::Spanish) QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  QCoreApplication::installTranslator(new Complementos(kComplementos, &app));

  auto* traductor = new QTranslator(&app);
  if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                       Carpeta()) ||
      !QCoreApplication::installTranslator(traductor)) {
    delete traductor;
    traductor = nullptr;
  }
  // Installed last, so asked first, whatever the catalogue says.
  QCoreApplication::installTranslator(new Complementos(kPreferidos, &app));
  return traductor;
}

}  // namespace TraduccionQt
