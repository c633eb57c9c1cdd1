#pragma once

#include "lectorcodigos.h"

#include <QList>

// Every line the reader hands out, to its end.
inline QList<QByteArray> leerTodasLasLineas(LectorCodigos &lector)
{
    QList<QByteArray> lineas;
    while (!lector.alFinal())
        lineas.append(lector.siguienteLinea().toByteArray());
    return lineas;
}
