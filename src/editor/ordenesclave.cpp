#include "ordenesclave.h"

#include "texto.h"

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
    if (!m_despues) {
        m_antes = m_documento.estado();
        EstadoDocumento despues = m_antes;
        if (m_operacion)
            m_operacion(despues.clave);
        cambiarFotos(despues.fotos);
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

void OrdenRenombrar::cambiarFotos(CambiosFotos &fotos)
{
    AlmacenFotos &almacen = m_documento.fotos();
    if (!almacen.existe(m_viejo) || almacen.ruta(m_nuevo).isEmpty())
        return;
    almacen.poner(fotos, m_nuevo, almacen.leer(m_viejo));
    almacen.poner(fotos, m_viejo, std::nullopt);
}

OrdenBorrarEspecie::OrdenBorrarEspecie(Documento &documento, int fila, bool borrarFoto)
    : OrdenClave(documento, QStringLiteral("el borrado de una especie"),
                 [fila](Clave &clave) { clave.quitarEspecie(fila); }, Cambio::todo(),
                 {qMin(fila, documento.clave().numEspecies() - 2), fila})
    , m_nombre(documento.clave().especie(fila).nombre)
    , m_borrarFoto(borrarFoto)
{
}

void OrdenBorrarEspecie::cambiarFotos(CambiosFotos &fotos)
{
    if (m_borrarFoto)
        m_documento.fotos().poner(fotos, m_nombre, std::nullopt);
}

OrdenFoto::OrdenFoto(Documento &documento, const QString &especie, EstadoFoto nueva)
    : OrdenClave(documento,
                 nueva ? QStringLiteral("la nueva fotografía") : QStringLiteral("la retirada de una fotografía"),
                 {}, Cambio::nada(), {-1, -1})
    , m_especie(especie)
    , m_nueva(std::move(nueva))
{
}

void OrdenFoto::cambiarFotos(CambiosFotos &fotos)
{
    m_documento.fotos().poner(fotos, m_especie, m_nueva);
}
