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
        m_antes = m_documento.clave();
        Clave despues = m_antes;
        m_operacion(despues);
        m_despues = std::move(despues);
    }
    alHacer();
    m_documento.ponerClave(*m_despues, m_cambio, m_filas.alHacer);
}

void OrdenClave::undo()
{
    alDeshacer();
    m_documento.ponerClave(m_antes, m_cambio, m_filas.alDeshacer);
}

OrdenRenombrar::OrdenRenombrar(Documento &documento, int fila, const QString &nuevo)
    : OrdenClave(documento, QStringLiteral("Renombrar «%1»").arg(texto::paraMostrar(documento.clave().especie(fila).nombre).left(60)),
                 [fila, nuevo](Clave &clave) { clave.renombrarEspecie(fila, nuevo); },
                 Cambio::deFila(fila), {fila, fila})
    , m_viejo(documento.clave().especie(fila).nombre)
    , m_nuevo(nuevo)
{
}

void OrdenRenombrar::alHacer()
{
    AlmacenFotos &fotos = m_documento.fotos();
    if (!fotos.renombrar(m_viejo, m_nuevo))
        emit m_documento.errorDeFotos(fotos.error());
    m_documento.avisarFotoCambiada(m_nuevo);
}

void OrdenRenombrar::alDeshacer()
{
    AlmacenFotos &fotos = m_documento.fotos();
    if (!fotos.renombrar(m_nuevo, m_viejo))
        emit m_documento.errorDeFotos(fotos.error());
    m_documento.avisarFotoCambiada(m_viejo);
}

OrdenBorrarEspecie::OrdenBorrarEspecie(Documento &documento, int fila, bool borrarFoto)
    : OrdenClave(documento, QStringLiteral("Borrar una especie"),
                 [fila](Clave &clave) { clave.quitarEspecie(fila); }, Cambio::todo(),
                 {qMin(fila, documento.clave().numEspecies() - 2), fila})
    , m_nombre(documento.clave().especie(fila).nombre)
    , m_borrarFoto(borrarFoto)
{
}

void OrdenBorrarEspecie::alHacer()
{
    if (!m_borrarFoto)
        return;
    AlmacenFotos &fotos = m_documento.fotos();
    m_foto = fotos.leer(m_nombre);
    if (!fotos.borrar(m_nombre))
        emit m_documento.errorDeFotos(fotos.error());
    m_documento.avisarFotoCambiada(m_nombre);
}

void OrdenBorrarEspecie::alDeshacer()
{
    if (!m_foto)
        return;
    AlmacenFotos &fotos = m_documento.fotos();
    if (!fotos.escribir(m_nombre, *m_foto))
        emit m_documento.errorDeFotos(fotos.error());
    m_documento.avisarFotoCambiada(m_nombre);
}

OrdenFoto::OrdenFoto(Documento &documento, const QString &especie,
                     std::optional<QByteArray> nueva)
    : QUndoCommand(nueva ? QStringLiteral("Poner una fotografía")
                         : QStringLiteral("Quitar una fotografía"))
    , m_documento(documento)
    , m_especie(especie)
    , m_nueva(std::move(nueva))
    , m_vieja(documento.fotos().leer(especie))
{
}

void OrdenFoto::redo()
{
    poner(m_nueva);
}

void OrdenFoto::undo()
{
    poner(m_vieja);
}

void OrdenFoto::poner(const std::optional<QByteArray> &bytes)
{
    AlmacenFotos &fotos = m_documento.fotos();
    if (!(bytes ? fotos.escribir(m_especie, *bytes) : fotos.borrar(m_especie)))
        emit m_documento.errorDeFotos(fotos.error());
    m_documento.avisarFotoCambiada(m_especie);
}
