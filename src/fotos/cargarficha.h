#pragma once

#include "fichas.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The sheet of `especie` in the program folder (fichas/<name>.txt), read by
// the engine's reader: no more of the file than the reader takes, a regular
// file only (a pipe named like a sheet would never end). No sheet, or one
// that cannot be read, reads as an empty one.
motor::FichaLeida cargarFicha(const QString &carpetaPrograma, const QString &especie);
// The same for a sheet's path.
motor::FichaLeida cargarFichaDe(const QString &ruta);

// What a sheet's file holds (the engine's writing of it), or none for a
// sheet that says nothing: no file is kept for it.
std::optional<QByteArray> ficheroDeFicha(const motor::Ficha &ficha);
