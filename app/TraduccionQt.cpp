#include "TraduccionQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace TraduccionQt {
namespace {

// Texts of Qt 6 that Debian's Spanish catalogue does not carry yet (the file
// dialog shows them in its type column), and the ones it carries that the
// program overrides: the Ctrl key, which Spanish keyboards and the command
// table name "Ctrl" ("Ctrl+N") and the catalogue "Control", and the shift
// key, named as on a Spanish keyboard ("Mayús+F3", not "Mayúsculas+F3").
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
    {"QShortcut", "Ctrl", u"Ctrl"},
    {"QShortcut", "Shift", u"May\u00FAs"},
};

class Complementos : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* texto, const char* /*desambiguacion*/,
                    int /*n*/) const override {
    if (!contexto || !texto) return {};
    for (const Texto& t : kComplementos)
      if (std::strcmp(contexto, t.contexto) == 0 && std::strcmp(texto, t.ingles) == 0)
        return QString::fromUtf16(t.espannol);
    return {};
  }
};

}  // namespace

QString Carpeta() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QTranslator* Instalar(QCoreApplication& app) {
  if (QLocale::system().language() != QLocale::Spanish) QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

  auto* traductor = new QTranslator(&app);
  if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                       Carpeta()) ||
      !QCoreApplication::installTranslator(traductor)) {
    delete traductor;
    traductor = nullptr;
  }
  // Installed last, so it is asked first: its texts win over the catalogue's.
  QCoreApplication::installTranslator(new Complementos(&app));
  return traductor;
}

}  // namespace TraduccionQt
