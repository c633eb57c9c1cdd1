#include "csvclave.h"

QByteArray csvDeClave(const Clave &)
{
    return {};
}

ImportacionCsv claveDeCsv(QByteArrayView)
{
    return {};
}

QString enFormaDeCompilador(const QString &fichero, const ErrorCsv &error)
{
    return QStringLiteral("%1:%2:%3: error: %4").arg(fichero).arg(error.linea).arg(error.columna).arg(error.mensaje);
}
