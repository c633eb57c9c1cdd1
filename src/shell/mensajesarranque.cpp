/*
 * Builds the texts of the two start-up messages around the given name, with their spaces,
 * exclamation marks and, for the missing file, a line break.
 */
#include "mensajesarranque.h"

QString textoInstanciaRepetida(const QString &nombreEjecutable)
{
    return QStringLiteral(" ¡") + nombreEjecutable + QStringLiteral(" ya está en ejecución ! ");
}

QString textoFicheroAusente(const QString &sNombreFichero)
{
    return QStringLiteral("¡El fichero \"") + sNombreFichero
        + QStringLiteral("\" no existe o no se encuentra en la carpeta del programa!  \r\n"
                         " Debes instalar el programa de nuevo.");
}
