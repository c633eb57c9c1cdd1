// tarnelo-check: checks a key's codigos.dat and imgs/ and reports on them,
// for the people who write the data. Everything it does lives in
// tarnelo_checker; this only connects it to the process.

#include "ordenes.h"
#include "traducciones.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnelo-check"));
    instalarTraduccionesDeQt(app);
    // A damaged photograph is one finding; the image plugins' own English
    // warnings about it would only clutter the output.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    return ejecutarTarneloCheck(QCoreApplication::arguments(), salida, errores);
}
