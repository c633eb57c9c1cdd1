#include "rutaprograma.h"

#include <QCoreApplication>

QString rutaConSeparador(const QString &carpeta)
{
    if (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\'))
        return carpeta;
    return carpeta + u'/';
}

QString RutaPrograma()
{
    // applicationDirPath() reads the executable's own path from the system
    // (/proc/self/exe on Linux), which already has every link resolved.
    return rutaConSeparador(QCoreApplication::applicationDirPath());
}
