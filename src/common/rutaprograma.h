#pragma once

#include <QString>

// The species code file, in the program folder beside the executable.
inline const QString kFicheroCodigos = QStringLiteral("codigos.dat");

// The program folder as a text that ends with a separator, so that a data file
// name can be appended to it directly ("…/codigos.dat", "…/imgs/…").
//
// A folder text that already ends with a separator (a drive root such as "C:\"
// or "Z:\", or "/") is used unchanged; any other gets "/" appended.
QString rutaConSeparador(const QString &carpeta);

// The folder of the running executable, with symbolic links resolved, so that a
// link on the PATH still finds the data that lies beside the real file.
// Computed afresh on every call; needs a QCoreApplication.
QString RutaPrograma();
