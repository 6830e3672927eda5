/*
 * Loads Qt's own German "qtbase" translation from Qt's translations folder and installs it for the
 * whole application.
 */
#include "platformtexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallGermanPlatformTexts()
{
    // The application is the translator's parent, so it lives as long as the application; if
    // loading fails, it is deleted at once.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // The result is whatever installTranslator reports.
    return QCoreApplication::installTranslator(translator);
}
