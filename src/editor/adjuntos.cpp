/*
 * Keeps a key's attachments in three stores, for species photos, answer pictures and species
 * sheets. Each store is built with a function that turns a name into its path relative to the
 * key's folder, or empty when the name can have no file. AdjuntosClave passes opening, pending
 * changes, saving and checks to every store in turn. For each type it also says which names exist:
 * the species given for species types, and the answer picture files otherwise.
 */
#include "adjuntos.h"

#include "cargarfoto.h"
#include "caracteristicas.h"
#include "fotosrespuestas.h"
#include "rutafoto.h"

namespace {

// A name no file can have, or one longer than any path, names no file at all.
bool sinFichero(const QString &especie)
{
    return caminoDemasiadoLargo(especie) || !motor::sirveParaFoto(especie.toStdString());
}

QString rutaRelativaDeFoto(const QString &especie)
{
    return sinFichero(especie) ? QString() : rutaRelativaFoto(especie);
}

QString rutaRelativaDeFicha(const QString &especie)
{
    return sinFichero(especie) ? QString() : rutaRelativaFicha(especie);
}

QString rutaRelativaDeFotoRespuesta(const QString &fichero)
{
    // Only a file name the engine recognises as an answer picture gets a path, inside the answers
    // folder.
    if (!motor::respuestaDeFichero(fichero.toStdString()))
        return {};
    return QString::fromUtf8(motor::kCarpetaRespuestas.data(), qsizetype(motor::kCarpetaRespuestas.size()))
        + fichero;
}

} // namespace

QString nombreFotoRespuesta(int caracteristica, int codigo)
{
    // Characteristics count from 0 here and from 1 for the engine.
    return QString::fromStdString(motor::ficheroFotoRespuesta(caracteristica + 1, codigo));
}

QStringList nombresFotosRespuestas()
{
    QStringList nombres;
    for (int c = 0; c < kNumCaracteristicas; ++c) {
        // Codes are tried from 0 until the engine gives an empty name, so each list stops at the
        // first code without one.
        for (int codigo = 0; !nombreFotoRespuesta(c, codigo).isEmpty(); ++codigo)
            nombres.append(nombreFotoRespuesta(c, codigo));
    }
    return nombres;
}

// The stores' order must follow TipoAdjunto's numbering, because the loops below turn an index t
// into TipoAdjunto(t).
AdjuntosClave::AdjuntosClave()
    : m_almacenes{AlmacenAdjuntos(rutaRelativaDeFoto), AlmacenAdjuntos(rutaRelativaDeFotoRespuesta),
                  AlmacenAdjuntos(rutaRelativaDeFicha)}
{
}

void AdjuntosClave::abrir(const QString &carpeta)
{
    for (AlmacenAdjuntos &almacen : m_almacenes)
        almacen.abrir(carpeta);
}

CambiosAdjuntos AdjuntosClave::cambios() const
{
    CambiosAdjuntos cambios;
    for (std::size_t t = 0; t < kTiposAdjunto; ++t)
        cambios[t] = m_almacenes[t].cambios();
    return cambios;
}

void AdjuntosClave::ponerCambios(const CambiosAdjuntos &cambios)
{
    for (std::size_t t = 0; t < kTiposAdjunto; ++t)
        m_almacenes[t].ponerCambios(cambios[t]);
}

QStringList AdjuntosClave::todos(TipoAdjunto tipo, const QStringList &especies) const
{
    return esDeEspecie(tipo) ? especies : nombresFotosRespuestas();
}

QList<FicheroAdjunto> AdjuntosClave::cambiosAGuardar(const QString &carpeta,
                                                     const QStringList &especies) const
{
    QList<FicheroAdjunto> ficheros;
    for (std::size_t t = 0; t < kTiposAdjunto; ++t) {
        const AlmacenAdjuntos &almacen = m_almacenes[t];
        // When saving to a folder other than the store's own, every name of the type is passed; in
        // the same folder, none.
        const bool otraCarpeta = carpeta != almacen.carpeta();
        ficheros += almacen.cambiosAGuardar(
            carpeta, otraCarpeta ? todos(TipoAdjunto(t), especies) : QStringList());
    }
    return ficheros;
}

QString AdjuntosClave::ilegible(const QStringList &especies) const
{
    for (std::size_t t = 0; t < kTiposAdjunto; ++t) {
        // The first store that reports a reason decides the result; the stores after it are not
        // asked.
        if (QString motivo = m_almacenes[t].ilegible(todos(TipoAdjunto(t), especies)); !motivo.isEmpty())
            return motivo;
    }
    return {};
}

void AdjuntosClave::guardadas(const QString &carpeta)
{
    for (AlmacenAdjuntos &almacen : m_almacenes)
        almacen.guardadas(carpeta);
}

QImage cargarImagen(const AlmacenAdjuntos &almacen, const QString &nombre)
{
    // An attachment that is not in memory is read from its path, if it has one. One in memory is
    // decoded from its bytes, and an empty state gives a null image.
    if (!almacen.enMemoria(nombre)) {
        const QString ruta = almacen.ruta(nombre);
        return ruta.isEmpty() ? QImage() : cargarFoto(ruta);
    }
    const EstadoAdjunto bytes = almacen.leer(nombre);
    return bytes ? cargarFotoDeBytes(*bytes) : QImage();
}
