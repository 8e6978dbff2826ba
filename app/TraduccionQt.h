#pragma once
// Qt's own texts (standard buttons, file dialogs, the text controls' context
// menu) in Spanish, from the translation Qt installs beside itself, plus the
// few texts that catalogue lacks or words otherwise than the program.

#include <QString>

class QCoreApplication;
class QTranslator;

namespace TraduccionQt {

// Folder where Qt keeps its translations.
QString Carpeta();

// Loads Qt's Spanish catalogue and installs it in `app`, which owns it from
// then on, with the texts it lacks. Where the user's language is not Spanish,
// Spanish also becomes the default locale, so names of file types and month
// names follow suit (the user's own formats stay in QLocale::system()).
// Null when the catalogue could not be found or read; Qt's texts then stay
// English except the ones added here.
QTranslator* Instalar(QCoreApplication& app);

}  // namespace TraduccionQt
