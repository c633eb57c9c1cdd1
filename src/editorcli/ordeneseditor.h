#pragma once

#include <QStringList>
#include <QTextStream>

// The command line of tarnelo-editor: exchange files without a display.
//
//   tarnelo-editor --exportar csv CARPETA FICHERO
//   tarnelo-editor --exportar sdd CARPETA FICHERO
//   tarnelo-editor --importar FICHERO.csv CARPETA [--sobrescribir]
//   tarnelo-editor --help
//
// Exit status: 0 done, 1 errors in the data, 2 unusable arguments or files.

// Whether these arguments (without the program name) ask for the command
// line rather than the editor's window.
bool esOrdenDeLinea(const QStringList &argumentos);

// Runs it; argumentos without the program name.
int ejecutarOrdenEditor(const QStringList &argumentos, QTextStream &salida, QTextStream &errores);
