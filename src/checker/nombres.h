#pragma once

#include "hallazgos.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// A species name is shown to the hunter and is also the base name of its
// photograph, imgs/<name>.jpg: these are the rules it must meet for both.

struct ProblemaDeNombre {
    TipoHallazgo tipo;
    QString mensaje;
};

// The faults of one name, given as the file's bytes and as decoded text.
QList<ProblemaDeNombre> problemasDelNombre(QByteArrayView bytes, const QString &nombre);

// Whether imgs/<name>.jpg can be looked for: false for the names that
// problemasDelNombre() reports as errors.
bool sirveParaFoto(const QString &nombre);

// The name between «», with control characters written as U+0009 so that a
// message stays on one readable line.
QString citar(const QString &nombre);
