/*
 * Links the document's attachment store to the engine's sheet format. It reads a sheet from the
 * unsaved bytes or from its file, and writes a sheet back as bytes to store. It also gathers the
 * key's sheets for an export and merges a spreadsheet's imported sheets into the store as a
 * change.
 */
#include "lecturaficha.h"

#include "fichasqt.h"

motor::FichaLeida leerFichaDe(const AlmacenAdjuntos &fichas, const QString &especie)
{
    // An unsaved edit held in memory takes precedence over the file on disk.
    if (!fichas.enMemoria(especie)) {
        const QString ruta = fichas.ruta(especie);
        // With no path, or a file the reader rejects, it falls through and reads empty text, so a
        // FichaLeida is always returned.
        if (std::optional<motor::FichaLeida> leida = ruta.isEmpty() ? std::nullopt : leerFichaDeFichero(ruta))
            return std::move(*leida);
        return motor::leerFicha({});
    }
    // When leer yields nothing, the empty array reads as an empty sheet.
    const QByteArray bytes = fichas.leer(especie).value_or(QByteArray());
    return motor::leerFicha(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

EstadoAdjunto bytesDeFicha(const motor::Ficha &ficha)
{
    // A default sheet says nothing, and nullopt makes the store keep no file for it rather than an
    // empty one.
    if (ficha == motor::Ficha())
        return std::nullopt;
    const std::string texto = motor::escribirFicha(ficha);
    return QByteArray(texto.data(), qsizetype(texto.size()));
}

FichasDeClave fichasDelDocumento(const AlmacenAdjuntos &fichas, const Clave &clave)
{
    FichasDeClave deClave;
    deClave.reserve(clave.numEspecies());
    for (const Especie &e : clave.especies()) {
        // One entry per species, in key order, so entries line up with the key's rows. A species
        // without a sheet gets nullopt.
        deClave.append(fichas.existe(e.nombre) ? std::optional(leerFichaDe(fichas, e.nombre).ficha)
                                               : std::nullopt);
    }
    return deClave;
}

void importarFichas(AlmacenAdjuntos &fichas, CambiosAdjunto &cambios, const ImportacionCsv &importacion)
{
    const Clave &clave = importacion.clave;
    // Both bounds apply: species beyond the spreadsheet's sheets are left untouched.
    for (int e = 0; e < clave.numEspecies() && e < importacion.fichas.size(); ++e) {
        const QString &nombre = clave.especie(e).nombre;
        // A name for which the store gives no path cannot hold a sheet, so it is skipped.
        if (fichas.ruta(nombre).isEmpty())
            continue;
        const std::optional<motor::Ficha> anterior =
            fichas.existe(nombre) ? std::optional(leerFichaDe(fichas, nombre).ficha) : std::nullopt;
        const std::optional<motor::Ficha> importada =
            fichaImportada(anterior, importacion.fichas[e], importacion.conComestibilidad,
                           importacion.conParecidas);
        // Only a resulting sheet that differs from the current one is written, so unchanged
        // species add nothing to the change.
        if (importada && importada != anterior)
            fichas.poner(cambios, nombre, bytesDeFicha(*importada));
    }
}
