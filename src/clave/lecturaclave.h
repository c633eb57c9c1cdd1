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

// A large file is read as two halves at once.
Lectura leerBytes(QByteArrayView bytes, const Progreso &progreso = {});

// Reads the lines from corte on another thread while this one reads those
// before; corte 0 reads all here. corte is the start of a line right after a
// line feed, which does not begin as a byte-order mark would (the line reader
// skips one at the start). The key is the same wherever the file is cut.
Lectura leerPartido(QByteArrayView bytes, qsizetype corte, const Progreso &progreso = {});

} // namespace lecturaclave
