#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// The size of the screen a window is on (or will open on), in twips.
QSize tamanoPantallaEnTwips(const QWidget &ventana);

// The outer size of a window in twips: its frame included, as far as the
// window system has told Qt about the frame (before a window is first shown
// on X11 it has not, and the outer size is the window's own).
QSize tamanoExteriorEnTwips(const QWidget &ventana);

// Where the top left corner of a window goes, in twips, to stand in the
// middle of the screen: each difference halved with the remainder dropped,
// so a window larger than the screen gets negative coordinates.
QPoint esquinaCentrada(QSize pantallaTwips, QSize ventanaTwips);

// What a window that is centred may do with its title bar.
enum class BarraDeTitulo {
    PuedeSalir,        // centred exactly, even when that puts it off the top
    SiempreEnPantalla, // never above or left of the screen's available area
};

// Moves a top-level window whose outer size, frame included, is
// `exteriorTwips` so that it stands in the middle of its screen.
void centrarEnPantalla(QWidget &ventana, QSize exteriorTwips,
                       BarraDeTitulo barra = BarraDeTitulo::PuedeSalir);

// The same with the outer size the window has now.
void centrarEnPantalla(QWidget &ventana);
