#pragma once

#include "hallazgos.h"
#include "revisorcodigos.h"

#include <QList>
#include <QString>

// Checks imgs/ against the species: each needs imgs/<name>.jpg that the image
// reader can decode, and every file there should be some species' photograph.
class RevisorFotos
{
public:
    explicit RevisorFotos(Hallazgos &hallazgos) : m_hallazgos(hallazgos) {}

    // carpeta: the folder that holds codigos.dat and imgs/.
    void revisar(const QString &carpeta, const QList<EspecieLeida> &especies);

private:
    void revisarFoto(const QString &carpeta, const QString &especie);

    Hallazgos &m_hallazgos;
};
