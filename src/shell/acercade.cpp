/*
 * Builds the About box's text from the program's name and version plus fixed lines, and shows it
 * in a message box with the About title and the information icon.
 */
#include "acercade.h"

#include "mensaje.h"
#include "nombreprograma.h"

QString textoAcercaDe()
{
    return u'\r' + kNombreYVersion
        + QStringLiteral("\r"
                         " Dedicado a los miembros del foro de debate de micología,"
                         " que compartieron sus setas, sus fotos y sus dudas.\r\n"
                         " Programa escrito por el equipo de autores de Tarnelo.");
}

void mostrarAcercaDe(QWidget *ventana)
{
    mostrarMensaje(ventana, kTituloAcercaDe, textoAcercaDe(), IconoMensaje::Informacion);
}
