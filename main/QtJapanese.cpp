/*
 * Loads Qt's Japanese base translation from Qt's translations folder and installs it into the
 * running application, reporting whether that worked.
 */
#include "QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtJapaneseTranslation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // On either failure the translator is deleted at once, rather than left waiting for the
        // application that parents it.
        delete translator;
        return false;
    }
    return true;
}
