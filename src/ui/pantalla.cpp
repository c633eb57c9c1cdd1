/*
 * Windows are centred on their own screen by working in twips. The screen and window sizes are
 * turned into twips and halved into a corner. The corner goes back to pixels and is offset by the
 * screen's origin. The screen is the window's own, or the primary one when it has none.
 */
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

void centrarEnPantalla(QWidget &ventana, QSize exteriorTwips, BarraDeTitulo barra)
{
    const QScreen *pantalla = pantallaDe(ventana);
    // With no screen at all the window stays where it is.
    if (!pantalla)
        return;
    // For example, a screen 1920 pixels wide is 28800 twips, so a window 30000 twips wide gets x =
    // -600 twips, that is -40 pixels.
    const QPoint esquina = esquinaCentrada(tamanoPantallaEnTwips(ventana), exteriorTwips);
    // On a desktop of several screens the middle is the middle of this one.
    QPoint destino = pantalla->geometry().topLeft()
        + QPoint(twips::aPixeles(esquina.x()), twips::aPixeles(esquina.y()));
    if (barra == BarraDeTitulo::SiempreEnPantalla) {
        const QRect disponible = pantalla->availableGeometry();
        // Only left and top are clamped; a window larger than the available area still runs off
        // the right or bottom.
        destino = {qMax(destino.x(), disponible.left()), qMax(destino.y(), disponible.top())};
    }
    ventana.move(destino);
}

void centrarEnPantalla(QWidget &ventana)
{
    centrarEnPantalla(ventana, tamanoExteriorEnTwips(ventana));
}
