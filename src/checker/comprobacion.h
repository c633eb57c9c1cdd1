#pragma once

#include "revisorfotos.h"

#include "analisisclave.h"
#include "hallazgos.h"
#include "peligros.h"
#include "revisorcodigos.h"
#include "revisorfichas.h"
#include "revisorrespuestas.h"

#include <QByteArrayView>

#include <QList>
#include <QString>

#include <array>

// One run of the checker over a program folder: its findings and its report.
struct Comprobacion {
    enum class Estado {
        Hecha,
        Ilegible, // the folder or its codigos.dat cannot be read: see motivo
    };
    Estado estado = Estado::Hecha;
    QString motivo;
    QString carpeta; // the folder checked, absolute

    QList<Hallazgo> hallazgos; // the kept ones, in file and line order
    qint64 errores = 0;        // all of them, kept or not
    qint64 avisos = 0;
    std::array<qint64, kNumTiposHallazgo> omitidos{};
    InformeClave informe;
    FotosDeRespuestas fotosDeRespuestas; // answer pictures: which are missing
    FichasDeLaClave fichas;              // what the species' sheets say
    QList<PeligroDeConfusion> peligros;  // told before anything else
    QList<EspecieLeida> especies; // as read, in order of first appearance
    // With DecodificarFotos::SoloRecordadas: the species whose photograph on
    // disk was taken for readable without decoding it.
    QStringList fotosSinDecodificar;
};

// carpeta holds codigos.dat, imgs/ and perhaps respuestas/ and fichas/. Of each kind of finding only the first
// limitePorTipo are kept (0 keeps all); all are counted.
Comprobacion comprobarCarpeta(const QString &carpeta, qint64 limitePorTipo);

// The same checks over a code file held in memory (a key being edited) and the
// files of carpeta (imgs/, respuestas/, fichas/), with those of enMemoria over
// them; with an empty carpeta no file beside the key is looked at.
Comprobacion comprobarContenido(QByteArrayView contenido, const QString &carpeta,
                                qint64 limitePorTipo, const AdjuntosEnMemoria &enMemoria = {},
                                DecodificarFotos decodificar = DecodificarFotos::Todas);

// 0 without errors (warnings allowed), 1 with at least one, 2 when the data
// could not be read.
int codigoDeSalida(const Comprobacion &comprobacion);
