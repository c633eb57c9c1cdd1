/*
 * Provides undo commands that change the document by swapping whole snapshots. On its first redo,
 * OrdenClave records the current state, applies its operation to a copy of the key and lets the
 * subclass write attachment changes. Every later redo or undo then just puts back the after or
 * before snapshot, with the Cambio and the row to select. Subclasses supply the attachment side: a
 * rename moves a species' files and updates look-alike names, a deletion drops its sheet and maybe
 * its photo, OrdenAdjunto sets one file, OrdenFicha merges a burst of edits, and OrdenImportar
 * merges imported sheets.
 */
#include "ordenesclave.h"

#include "lecturaficha.h"
#include "texto.h"

#include <algorithm>

OrdenClave::OrdenClave(Documento &documento, const QString &texto, Operacion operacion,
                       Cambio cambio, FilasElegidas filas)
    : QUndoCommand(texto)
    , m_documento(documento)
    , m_operacion(std::move(operacion))
    , m_cambio(cambio)
    , m_filas(filas)
{
}

void OrdenClave::redo()
{
    // Computed only once, so a redo after an undo reapplies the same result instead of rerunning
    // the operation.
    if (!m_despues) {
        m_antes = m_documento.estado();
        EstadoDocumento despues = m_antes;
        // OrdenAdjunto passes no operation, so the key stays as it was.
        if (m_operacion)
            m_operacion(despues.clave);
        // Subclasses read the store through m_documento while it still holds the before state, and
        // write into the copy's attachments.
        cambiarAdjuntos(despues.adjuntos);
        m_despues = std::move(despues);
    }
    m_documento.ponerEstado(*m_despues, m_cambio, m_filas.alHacer);
}

void OrdenClave::undo()
{
    m_documento.ponerEstado(m_antes, m_cambio, m_filas.alDeshacer);
}

OrdenRenombrar::OrdenRenombrar(Documento &documento, int fila, const QString &nuevo)
    : OrdenClave(documento,
                 QStringLiteral("el cambio de nombre de «%1»")
                     .arg(texto::paraMostrar(documento.clave().especie(fila).nombre).left(60)),
                 [fila, nuevo](Clave &clave) { clave.renombrarEspecie(fila, nuevo); },
                 Cambio::deFila(fila), {fila, fila})
    , m_viejo(documento.clave().especie(fila).nombre)
    , m_nuevo(nuevo)
{
}

void OrdenRenombrar::cambiarAdjuntos(CambiosAdjuntos &adjuntos)
{
    for (std::size_t t = 0; t < kTiposAdjunto; ++t) {
        if (!esDeEspecie(TipoAdjunto(t)))
            continue;
        AlmacenAdjuntos &almacen = m_documento.adjuntos(TipoAdjunto(t));
        // Skipped when the old name has no file of this type, or the new name gives no path.
        if (!almacen.existe(m_viejo) || almacen.ruta(m_nuevo).isEmpty())
            continue;
        // The old name's bytes are recorded under the new name and the old name is cleared, both
        // as changes in adjuntos[t].
        almacen.poner(adjuntos[t], m_nuevo, almacen.leer(m_viejo));
        almacen.poner(adjuntos[t], m_viejo, std::nullopt);
    }
    renombrarParecidas(adjuntos[std::size_t(TipoAdjunto::Ficha)]);
}

// The other sheets that name the species as a look-alike name it anew.
void OrdenRenombrar::renombrarParecidas(CambiosAdjunto &fichas)
{
    AlmacenAdjuntos &almacen = m_documento.adjuntos(TipoAdjunto::Ficha);
    const std::string viejo = m_viejo.toStdString();
    for (const Especie &especie : m_documento.clave().especies()) {
        // The renamed species' own sheet is skipped, as are species without a sheet.
        if (especie.nombre == m_viejo || !almacen.existe(especie.nombre))
            continue;
        motor::Ficha ficha = leerFichaDe(almacen, especie.nombre).ficha;
        // Only the first mention is renamed.
        auto parecida = std::find(ficha.parecidas.begin(), ficha.parecidas.end(), viejo);
        if (parecida == ficha.parecidas.end())
            continue;
        *parecida = m_nuevo.toStdString();
        almacen.poner(fichas, especie.nombre, bytesDeFicha(ficha));
    }
}

OrdenBorrarEspecie::OrdenBorrarEspecie(Documento &documento, int fila, bool borrarFoto)
    : OrdenClave(documento, QStringLiteral("el borrado de una especie"),
                 [fila](Clave &clave) { clave.quitarEspecie(fila); }, Cambio::todo(),
                 {qMin(fila, documento.clave().numEspecies() - 2), fila})
    , m_nombre(documento.clave().especie(fila).nombre)
    , m_borrarFoto(borrarFoto)
{
}

void OrdenBorrarEspecie::cambiarAdjuntos(CambiosAdjuntos &adjuntos)
{
    if (m_borrarFoto)
        m_documento.fotos().poner(adjuntos[std::size_t(TipoAdjunto::Foto)], m_nombre, std::nullopt);
    // A sheet tells of its species only: it goes with it (and comes back
    // with an undo).
    AlmacenAdjuntos &fichas = m_documento.adjuntos(TipoAdjunto::Ficha);
    if (fichas.existe(m_nombre))
        fichas.poner(adjuntos[std::size_t(TipoAdjunto::Ficha)], m_nombre, std::nullopt);
}

OrdenAdjunto::OrdenAdjunto(Documento &documento, const QString &texto, TipoAdjunto tipo,
                           const QString &nombre, EstadoAdjunto nuevo)
    : OrdenClave(documento, texto, {}, Cambio::nada(), {-1, -1})
    , m_tipo(tipo)
    , m_nombre(nombre)
    , m_nuevo(std::move(nuevo))
{
}

void OrdenAdjunto::cambiarAdjuntos(CambiosAdjuntos &adjuntos)
{
    m_documento.adjuntos(m_tipo).poner(adjuntos[std::size_t(m_tipo)], m_nombre, m_nuevo);
}

OrdenFicha::OrdenFicha(Documento &documento, const QString &especie, EstadoAdjunto nueva, int rafaga)
    : OrdenAdjunto(documento,
                   QStringLiteral("la ficha de «%1»").arg(texto::paraMostrar(especie).left(60)),
                   TipoAdjunto::Ficha, especie, std::move(nueva))
    , m_especie(especie)
    , m_rafaga(rafaga)
{
}

bool OrdenFicha::mergeWith(const QUndoCommand *otra)
{
    // QUndoStack calls mergeWith only when both commands report the same id(), and the cast relies
    // on that.
    const auto *siguiente = static_cast<const OrdenFicha *>(otra);
    // Edits to the same species in the same burst become one undo step. A new burst, or another
    // species, starts a new step.
    if (siguiente->m_especie != m_especie || siguiente->m_rafaga != m_rafaga)
        return false;
    absorber(*siguiente);
    return true;
}

OrdenImportar::OrdenImportar(Documento &documento, const ImportacionCsv &importacion, int filaElegida)
    : OrdenClave(documento, QStringLiteral("la importación de una hoja de cálculo"),
                 [nueva = importacion.clave](Clave &clave) { clave = nueva; }, Cambio::todo(),
                 {0, filaElegida})
    , m_importacion(importacion)
{
}

void OrdenImportar::cambiarAdjuntos(CambiosAdjuntos &adjuntos)
{
    // Sheets go into the same change as the new key, so one undo restores both.
    importarFichas(m_documento.adjuntos(TipoAdjunto::Ficha), adjuntos[std::size_t(TipoAdjunto::Ficha)],
                   m_importacion);
}
