#pragma once

#include "enmemoria.h"
#include "hallazgos.h"
#include "revisorcodigos.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

using FotosEnMemoria = FicherosEnMemoria;

// Checks imgs/ against the species: each needs imgs/<name>.jpg that the image
// reader can decode, and every file there should be some species' photograph.
class RevisorFotos
{
public:
    explicit RevisorFotos(Hallazgos &hallazgos, const FotosEnMemoria &enMemoria = {})
        : m_hallazgos(hallazgos), m_enMemoria(enMemoria)
    {
    }

    // carpeta: the folder that holds codigos.dat and imgs/. Gives the species
    // (indices into especies) whose missing photograph is there under the
    // name without its end spaces: that one finding tells of the spaces too.
    QSet<int> revisar(const QString &carpeta, const QList<EspecieLeida> &especies);

private:
    // legiblesEnDisco: whether each photograph on disk loads, by species.
    void revisarFoto(const QString &carpeta, const QString &especie,
                     const QHash<QString, bool> &legiblesEnDisco);
    void anotarSinFoto(const EspecieLeida &especie, const QString &explicacion);

    Hallazgos &m_hallazgos;
    const FotosEnMemoria &m_enMemoria;
};

// Why the picture at ruta, which the photograph loader refused, cannot be
// shown: the format when it is an image of another kind, else the loader's
// limits. The same words for species photographs and answer pictures.
QString motivoDeFotoIlegible(const QString &ruta);
