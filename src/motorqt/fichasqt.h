#pragma once

#include "fichas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The engine's species sheets (motor/fichas.h) read from files and in Qt's
// texts.

inline const QString kCarpetaFichas =
    QString::fromUtf8(motor::kCarpetaFichas.data(), qsizetype(motor::kCarpetaFichas.size()));

// The sheet's bytes at ruta: no more than the reader reads, plus one byte so
// that it can tell a larger file; nothing when there is no regular file there
// (a folder, or a pipe that would block) or it cannot be opened.
std::optional<QByteArray> leerBytesDeFicha(const QString &ruta);

// The sheet at ruta, read by the engine; nothing as above.
std::optional<motor::FichaLeida> leerFichaDeFichero(const QString &ruta);

// "mortal", "tóxica"…; empty for an edibility not stated.
QString palabraDeComestibilidad(motor::Comestibilidad comestibilidad);

inline QString qtexto(std::string_view texto)
{
    return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
}
