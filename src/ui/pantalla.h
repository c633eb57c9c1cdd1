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

// Moves a top-level window, frame included, so that it stands in the middle
// of its screen.
void centrarEnPantalla(QWidget &ventana);
