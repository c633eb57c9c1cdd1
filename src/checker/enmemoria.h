#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Files of a key held in memory over those of its folder, by the name the
// editor keeps them under: bytes not yet saved, or none for a file about to
// be removed. Checked in place of the folder's, so that the checks see the
// key as it will be saved.
using FicherosEnMemoria = QHash<QString, std::optional<QByteArray>>;

struct AdjuntosEnMemoria {
    FicherosEnMemoria fotos;      // by species name
    FicherosEnMemoria respuestas; // by file name in respuestas/ ("1-3.jpg")
    FicherosEnMemoria fichas;     // by species name
};
