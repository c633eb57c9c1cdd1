/*
 * For each species that also has a row of imported sheet data, reads its existing sheet and merges
 * the imported columns into it. It returns the new bytes only for sheets that change, and writes
 * nothing itself.
 */
#include "fichasimportadas.h"

#include "csvclave.h"
#include "fichasqt.h"

#include <QDir>

QList<FicheroAdjunto> fichasImportadas(const Clave &clave, const QList<motor::Ficha> &fichas,
                                      ColumnasDeFicha columnas, const QString &carpeta)
{
    QList<FicheroAdjunto> escritas;
    const QDir dir(carpeta);
    // Stops at the shorter of the species count and fichas, so extra entries on either side are
    // ignored.
    for (int e = 0; e < clave.numEspecies() && e < fichas.size(); ++e) {
        const QString relativa =
            qtexto(motor::rutaRelativaFicha(clave.especie(e).nombre.toStdString()));
        const QString ruta = dir.filePath(relativa);
        const std::optional<motor::FichaLeida> anterior = leerFichaDeFichero(ruta);
        const std::optional<motor::Ficha> importada = fichaImportada(
            anterior ? std::optional(anterior->ficha) : std::nullopt, fichas[e], columnas.comestibilidad,
            columnas.parecidas);
        // nullopt from fichaImportada means no sheet for this species, so no entry is added.
        if (!importada)
            continue;
        const motor::Ficha &ficha = *importada;
        if (anterior && ficha == anterior->ficha && anterior->hallazgos.empty())
            continue; // as it was: leave the file untouched
        escritas.append({ruta, QByteArray::fromStdString(motor::escribirFicha(ficha))});
    }
    return escritas;
}
