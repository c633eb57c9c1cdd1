#pragma once

#include "enmemoria.h"
#include "hallazgos.h"
#include "revisorcodigos.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

using FotosEnMemoria = FicherosEnMemoria;

// Whether the photographs on disk are decoded, or only looked up among those
// decoded before: a key's first check in the editor would wait for tens of
// thousands of them.
enum class DecodificarFotos { Todas, SoloRecordadas };

// Checks imgs/ against the species: each needs imgs/<name>.jpg that the image
// reader can decode, and every file there should be some species' photograph.
class RevisorFotos
{
public:
    explicit RevisorFotos(Hallazgos &hallazgos, const FotosEnMemoria &enMemoria = {},
                          DecodificarFotos decodificar = DecodificarFotos::Todas)
        : m_hallazgos(hallazgos), m_enMemoria(enMemoria), m_decodificar(decodificar)
    {
    }

    // carpeta: the folder that holds codigos.dat and imgs/. Gives the species
    // (indices into especies) whose missing photograph is there under the
    // name without its end spaces: that one finding tells of the spaces too.
    QSet<int> revisar(const QString &carpeta, const QList<EspecieLeida> &especies);
    // With SoloRecordadas: the species whose photograph on disk was not
    // decoded before, taken for readable (what decoding it finds is missing).
    const QStringList &sinDecodificar() const { return m_sinDecodificar; }

private:
    // legiblesEnDisco: whether each photograph on disk loads, by species.
    void revisarFoto(const QString &carpeta, const QString &especie,
                     const QHash<QString, bool> &legiblesEnDisco);
    void anotarSinFoto(const EspecieLeida &especie, const QString &explicacion);

    Hallazgos &m_hallazgos;
    const FotosEnMemoria &m_enMemoria;
    DecodificarFotos m_decodificar;
    QStringList m_sinDecodificar;
};

// Decodes, on every core, these species' photographs in imgs/ of carpeta that
// are not remembered yet, so that a check after it finds them remembered.
// seguir is called from any thread after each with how many are done; once
// it answers false, the rest are left.
void decodificarFotos(const QString &carpeta, const QStringList &especies,
                      const std::function<bool(qsizetype hechas)> &seguir);

// Why the picture at ruta, which the photograph loader refused, cannot be
// shown: the format when it is an image of another kind, else the loader's
// limits. The same words for species photographs and answer pictures.
QString motivoDeFotoIlegible(const QString &ruta);
