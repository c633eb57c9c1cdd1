#include "pantalla.h"

#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const QScreen *pantallaDe(const QWidget &ventana)
{
    const QScreen *pantalla = ventana.screen();
    return pantalla ? pantalla : QGuiApplication::primaryScreen();
}

} // namespace

QSize tamanoPantallaEnTwips(const QWidget &ventana)
{
    const QScreen *pantalla = pantallaDe(ventana);
    return pantalla ? twips::desdePixeles(pantalla->geometry().size()) : QSize();
}

QSize tamanoExteriorEnTwips(const QWidget &ventana)
{
    return twips::desdePixeles(ventana.frameGeometry().size());
}

QPoint esquinaCentrada(QSize pantallaTwips, QSize ventanaTwips)
{
    // Integer division truncates toward zero: the remainder is dropped
    // on either side of zero.
    return {(pantallaTwips.width() - ventanaTwips.width()) / 2,
            (pantallaTwips.height() - ventanaTwips.height()) / 2};
}

void centrarEnPantalla(QWidget &ventana)
{
    const QPoint esquina =
        esquinaCentrada(tamanoPantallaEnTwips(ventana), tamanoExteriorEnTwips(ventana));
    // On a desktop of several screens the middle is the middle of this one.
    const QScreen *pantalla = pantallaDe(ventana);
    const QPoint origen = pantalla ? pantalla->geometry().topLeft() : QPoint();
    ventana.move(origen + QPoint(twips::aPixeles(esquina.x()), twips::aPixeles(esquina.y())));
}
