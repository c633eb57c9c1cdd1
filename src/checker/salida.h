#pragma once

#include "comprobacion.h"

#include <QJsonDocument>
#include <QTextStream>

// The findings, one a line in compiler form, then a summary and the report.
void escribirTexto(QTextStream &salida, const Comprobacion &comprobacion);

// The same as one JSON document, for scripts.
QJsonDocument comoJson(const Comprobacion &comprobacion);
