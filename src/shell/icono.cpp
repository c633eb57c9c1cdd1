/*
 * Turns the XPM drawing compiled into the program into its icon.
 */
#include "icono.h"

#include <QPixmap>

#include "tarnelo.xpm"

QIcon iconoAplicacion()
{
    return QIcon(QPixmap(tarnelo_xpm));
}
