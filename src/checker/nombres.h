#pragma once

#include "hallazgos.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// A species name is shown to the hunter and is also the base name of its
// photograph, imgs/<name>.jpg: the engine's rules for both (motor/especies.h)
// in the checker's findings and Qt's texts.

struct ProblemaDeNombre {
    TipoHallazgo tipo;
    QString mensaje;
};

// The faults of one name, given as the file's bytes; spaces at its ends are
// left to avisoDeEspacios(), since what to say about them depends on the
// photographs.
QList<ProblemaDeNombre> problemasDelNombre(QByteArrayView bytes);

// The name without the spaces at its ends; the name itself when it has none.
QString sinEspaciosEnLosExtremos(const QString &nombre);

// "el nombre «x » termina con espacios, que son parte…", or an empty text
// when the name has no spaces at its ends.
QString avisoDeEspacios(const QString &nombre);

// Whether imgs/<name>.jpg can be looked for: false for the names that
// problemasDelNombre() reports as errors.
bool sirveParaFoto(const QString &nombre);

// The name between «», with control characters written as U+0009 so that a
// message stays on one readable line.
QString citar(const QString &nombre);
