#pragma once

#include "comprobacion.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

// What the report says about the files that go with the key beside its
// code file and photographs: the answer pictures and the species' sheets.

// One line per harmless species that no answer separates from a mortal
// look-alike, before anything else: of all the checker says, the one thing
// that can kill. Nothing when there is none.
void escribirPeligros(QTextStream &salida, const Comprobacion &comprobacion);

QJsonArray peligrosEnJson(const Comprobacion &comprobacion);

// One line: how many answer pictures are missing, and which; nothing for a
// key without respuestas/, which shows its answers without pictures.
void escribirFotosDeRespuestas(QTextStream &salida, const FotosDeRespuestas &fotos);

QJsonObject fotosDeRespuestasEnJson(const FotosDeRespuestas &fotos);
