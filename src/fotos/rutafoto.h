#pragma once

#include "especies.h"
#include "fichas.h"

#include <QString>

// Where a species' photograph lies (the engine's rule, motor::rutaRelativaFoto)
// in Qt's texts: imgs/<name>.jpg in the program folder, with the name exactly
// as the code file writes it. Nothing is cleaned, cut or tried instead: a name
// that is no file name leads wherever it spells, or nowhere.

inline const QString kCarpetaFotos =
    QString::fromUtf8(motor::kCarpetaFotos.data(), qsizetype(motor::kCarpetaFotos.size()));
inline const QString kExtensionFoto =
    QString::fromUtf8(motor::kExtensionFoto.data(), qsizetype(motor::kExtensionFoto.size()));

// The photograph's file name inside imgs/: "<name>.jpg".
QString ficheroFoto(const QString &especie);

// Its path relative to the program folder: "imgs/<name>.jpg".
QString rutaRelativaFoto(const QString &especie);

// Its path in the program folder `carpetaPrograma` (with or without a final
// separator).
QString rutaFoto(const QString &carpetaPrograma, const QString &especie);

// Whether the species has a photograph in the program folder: its name can
// be a photograph's and imgs/<name>.jpg is a file.
bool hayFoto(const QString &carpetaPrograma, const QString &especie);

// Whether a photograph can be looked for under a name this long at all.
inline bool caminoDemasiadoLargo(const QString &especie)
{
    return std::size_t(especie.size()) > motor::kRutaMasLarga;
}

// Where a species' sheet lies (motor::rutaRelativaFicha), named as its
// photograph is: "fichas/<name>.txt", and in the program folder.
QString rutaRelativaFicha(const QString &especie);
QString rutaFicha(const QString &carpetaPrograma, const QString &especie);
