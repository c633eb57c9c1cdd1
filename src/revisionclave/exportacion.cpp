#include "exportacion.h"

#include "cargarficha.h"
#include "csvclave.h"
#include "revisionclave.h"
#include "rutafoto.h"
#include "sddclave.h"

#include <QSaveFile>

namespace {

QByteArray contenidoDe(const Clave &clave, const QString &carpeta, FormatoExportacion formato,
                       const FichasCsv &fichas)
{
    if (formato == FormatoExportacion::Csv)
        return csvDeClave(clave, fichas);
    OpcionesSdd opciones;
    for (const Especie &e : clave.especies())
        opciones.fotos.append(hayFoto(carpeta, e.nombre) ? rutaRelativaFoto(e.nombre) : QString());
    return sddDeClave(clave, opciones);
}

QStringList apartadasSinExportar(const Clave &clave)
{
    if (clave.apartadas().isEmpty())
        return {};
    QStringList mensajes;
    const RevisionClave revision = revisarClave(clave);
    for (int a = 0; a < clave.apartadas().size(); ++a) {
        const QString porQue = revision.mensajesDeApartada(a).join(QStringLiteral("; "));
        mensajes.append(QStringLiteral("%1:%2: error: línea que no es un registro válido, no se exporta%3")
                            .arg(kFicheroCodigos)
                            .arg(clave.apartadas()[a].lineaOrigen)
                            .arg(porQue.isEmpty() ? QString() : QStringLiteral(": ") + porQue));
    }
    return mensajes;
}

} // namespace

FichasCsv fichasEnCarpeta(const Clave &clave, const QString &carpeta)
{
    FichasCsv fichas;
    for (const Especie &e : clave.especies()) {
        const motor::Ficha ficha = cargarFicha(carpeta, e.nombre).ficha;
        if (ficha != motor::Ficha())
            fichas.insert(e.nombre, ficha);
    }
    return fichas;
}

Exportacion exportarClave(const Clave &clave, const QString &carpeta, FormatoExportacion formato,
                          const QString &destino, const FichasCsv &fichas)
{
    Exportacion exportacion;
    const QByteArray contenido = contenidoDe(clave, carpeta, formato, fichas);
    QSaveFile fichero(destino);
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(contenido) != contenido.size()
        || !fichero.commit()) {
        exportacion.error = fichero.errorString();
        return exportacion;
    }
    exportacion.escrita = true;
    exportacion.apartadasSinExportar = apartadasSinExportar(clave);
    return exportacion;
}
