#pragma once

#include <QString>

class QWidget;

enum class IconoMensaje { Informacion, Aviso };

// The text of a message with every carriage return and line feed, and every
// lone carriage return, turned into the "\n" that Qt breaks a line at.
QString conSaltosDeLinea(QString texto);

// A modal message box with a title, a plain text (see conSaltosDeLinea), an
// icon and one OK button. Returns when the user has closed it.
void mostrarMensaje(QWidget *padre, const QString &titulo, const QString &texto,
                    IconoMensaje icono);
