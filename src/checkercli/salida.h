#pragma once

#include "comprobacion.h"

#include <QJsonDocument>
#include <QTextStream>

enum class Informe { Con, Sin };

// The dangers first (even without the report: they are what can kill), then
// the findings, one a line in compiler form, then the report (unless left
// out), and last the count of errors and warnings, so that a terminal still
// shows it when the run ends.
void escribirTexto(QTextStream &salida, const Comprobacion &comprobacion,
                   Informe informe = Informe::Con);

// The same as one JSON document, for scripts: always whole, report included.
QJsonDocument comoJson(const Comprobacion &comprobacion);
