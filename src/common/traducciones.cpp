/*
 * Sets Spanish (Spain) as the default locale and loads Qt's own qtbase translation for it from
 * Qt's translations folder, reporting whether it could be installed.
 */
#include "traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool instalarTraduccionesDeQt(QCoreApplication &app)
{
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    // Set even when the translation cannot be loaded, so numbers stay Spanish either way.
    QLocale::setDefault(espanol);
    // Parented to the application so it lives as long as the application; deleted by hand only
    // when loading fails.
    auto *traductor = new QTranslator(&app);
    if (!traductor->load(espanol, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}
