#pragma once

#include "archivoclave.h"
#include "clave.h"

#include <QByteArrayView>
#include <QString>

// Reads a Clave with the program's own line reader: from a file, or from the
// bytes of one held in memory. Internal to the library.
namespace lecturaclave {

struct Lectura {
    bool abierto = false;
    bool cancelado = false;
    Clave clave;
};

// tamano is the file's size, for the progress figures only.
Lectura leerFichero(const QString &ruta, bool conMarcaDeOrden, qint64 tamano,
                    const Progreso &progreso);
Lectura leerBytes(QByteArrayView bytes, const Progreso &progreso = {});

} // namespace lecturaclave
