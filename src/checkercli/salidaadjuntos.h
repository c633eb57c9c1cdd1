#pragma once

#include "comprobacion.h"

#include <QJsonObject>
#include <QTextStream>

// What the report says about the files that go with the key beside its
// code file and photographs: the answer pictures.

// One line: how many answer pictures are missing, and which; nothing for a
// key without respuestas/, which shows its answers without pictures.
void escribirFotosDeRespuestas(QTextStream &salida, const FotosDeRespuestas &fotos);

QJsonObject fotosDeRespuestasEnJson(const FotosDeRespuestas &fotos);
