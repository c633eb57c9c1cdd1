#include "probarclave.h"

#include <QTemporaryFile>

Determinacion determinarEnClaveConPatron(const Clave &clave, const QString &patron)
{
    // The program's determination reads a file: the key goes through one.
    QTemporaryFile fichero;
    const QByteArray contenido = clave.bytes();
    if (!fichero.open() || fichero.write(contenido) != contenido.size() || !fichero.flush()) {
        Determinacion d;
        d.estado = Determinacion::Estado::SinFichero;
        return d;
    }
    return determinarConPatron(patron, fichero.fileName());
}

Determinacion determinarEnClave(const Clave &clave, const TextosMostrados &textos)
{
    return determinarEnClaveConPatron(clave, construirPatron(textos));
}
