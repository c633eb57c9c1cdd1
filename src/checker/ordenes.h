#pragma once

#include <QStringList>
#include <QTextStream>

// tarnelo-check's command line: `tarnelo-check [--json] [--todos] [CARPETA]`.
// argumentos includes the program name first, as QCoreApplication::arguments()
// gives it. Returns the exit status.
int ejecutarTarneloCheck(const QStringList &argumentos, QTextStream &salida, QTextStream &errores);

// The text --help prints, in Spanish; every check and the measures are
// explained there.
QString textoDeAyuda();
