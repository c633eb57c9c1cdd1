#pragma once

#include "enmemoria.h"
#include "fotosrespuestas.h"
#include "hallazgos.h"

#include <QString>
#include <QStringList>

// Checks the optional folder respuestas/ of answer pictures: a picture the
// loader refuses is an error, a file there that names no answer a warning.
// Pictures that are missing are no finding, since any of them may be left
// out: the report counts them once.

inline const QString kCarpetaRespuestas = QString::fromUtf8(
    motor::kCarpetaRespuestas.data(), qsizetype(motor::kCarpetaRespuestas.size()));

struct FotosDeRespuestas {
    bool hayCarpeta = false;
    int respuestas = 0;   // answers in the table that could have a picture
    QStringList faltan;   // their file names ("1-3.jpg"), question and code order
};

class RevisorRespuestas
{
public:
    // enMemoria: pictures over those of respuestas/, by file name.
    explicit RevisorRespuestas(Hallazgos &hallazgos, const FicherosEnMemoria &enMemoria = {})
        : m_hallazgos(hallazgos), m_enMemoria(enMemoria)
    {
    }

    // carpeta: the folder that holds codigos.dat and respuestas/.
    FotosDeRespuestas revisar(const QString &carpeta);

private:
    void revisarFichero(const QString &carpetaRespuestas, const QString &fichero);

    Hallazgos &m_hallazgos;
    const FicherosEnMemoria &m_enMemoria;
};
