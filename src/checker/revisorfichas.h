#pragma once

#include "enmemoria.h"
#include "fichas.h"
#include "hallazgos.h"
#include "revisorcodigos.h"

#include <QHash>
#include <QList>
#include <QString>

// Checks the optional folder fichas/ of species sheets: what the engine's
// reader finds in each sheet, look-alikes that name no species of the key or
// the species itself, and sheets of no species.

// What a species' sheet says, as far as the key's other checks need it.
struct FichaDeEspecie {
    bool hayFicha = false;
    motor::Comestibilidad comestibilidad = motor::Comestibilidad::NoIndicada;
    QList<int> parecidas; // indices of the key's species it names, itself left out
};

struct FichasDeLaClave {
    bool hayCarpeta = false;
    QList<FichaDeEspecie> porEspecie; // as the species, when hayCarpeta
};

class RevisorFichas
{
public:
    // enMemoria: sheets over those of fichas/, by species name.
    explicit RevisorFichas(Hallazgos &hallazgos, const FicherosEnMemoria &enMemoria = {})
        : m_hallazgos(hallazgos), m_enMemoria(enMemoria)
    {
    }

    // carpeta: the folder that holds codigos.dat and fichas/.
    FichasDeLaClave revisar(const QString &carpeta, const QList<EspecieLeida> &especies);

private:
    FichaDeEspecie revisarFicha(const QString &carpeta, const QList<EspecieLeida> &especies,
                                int especie);
    void anotarDelLector(const QString &fichero, const motor::HallazgoFicha &h);
    void revisarParecidas(const QString &fichero, const motor::FichaLeida &leida,
                          const QList<EspecieLeida> &especies, int especie,
                          FichaDeEspecie &ficha);

    Hallazgos &m_hallazgos;
    const FicherosEnMemoria &m_enMemoria;
    QHash<QString, int> m_especiePorNombre; // by the name without end spaces
};
