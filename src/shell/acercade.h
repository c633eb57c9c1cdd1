#pragma once

#include <QString>

class QWidget;

inline const QString kTituloAcercaDe = QStringLiteral("  Acerca de..");

// The About box's text: a line break, the program's name and version, the
// dedication and the credit, each with its line break as the box shows it.
QString textoAcercaDe();

// Shows the About box over the window, modal, until the user closes it.
void mostrarAcercaDe(QWidget *ventana);
