#pragma once

#include <QString>

// Where a species' photograph lies: imgs/<name>.jpg in the program folder,
// with the name exactly as the code file writes it. Nothing is cleaned, cut or
// tried instead: a name that is no file name leads wherever it spells, or
// nowhere.

// The photographs' folder and extension, as the data authors write them.
inline const QString kCarpetaFotos = QStringLiteral("imgs/");
inline const QString kExtensionFoto = QStringLiteral(".jpg");

// The photograph's file name inside imgs/: "<name>.jpg".
QString ficheroFoto(const QString &especie);

// Its path relative to the program folder: "imgs/<name>.jpg".
QString rutaRelativaFoto(const QString &especie);

// Its path in the program folder `carpetaPrograma` (with or without a final
// separator).
QString rutaFoto(const QString &carpetaPrograma, const QString &especie);
