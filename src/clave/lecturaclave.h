#pragma once

#include "archivoclave.h"
#include "clave.h"

#include <QByteArrayView>
#include <QString>

// Reads a Clave with the program's own line reader, from the bytes of a
// codigos.dat held in memory. Internal to the library.
namespace lecturaclave {

struct Lectura {
    bool abierto = false;
    bool cancelado = false;
    Clave clave;
};

Lectura leerBytes(QByteArrayView bytes, const Progreso &progreso = {});

} // namespace lecturaclave
