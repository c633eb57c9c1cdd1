#pragma once

#include <QStringList>
#include <QTextStream>

// tarnelo-check's command line:
// `tarnelo-check [--json] [--todos] [--sin-informe] [CARPETA]`.
// argumentos includes the program name first, as QCoreApplication::arguments()
// gives it. Without CARPETA it checks the working folder, or, when that holds
// no codigos.dat, carpetaDelPrograma (the folder of the real executable,
// where an installed key lies beside it). Returns the exit status.
int ejecutarTarneloCheck(const QStringList &argumentos, QTextStream &salida, QTextStream &errores,
                         const QString &carpetaDelPrograma);
// The same, with the folder of the running executable as the program's.
int ejecutarTarneloCheck(const QStringList &argumentos, QTextStream &salida, QTextStream &errores);

// The text --help prints, in Spanish; every check and the measures are
// explained there.
QString textoDeAyuda();
