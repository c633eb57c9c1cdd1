#pragma once

#include <QList>
#include <QMessageBox>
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

// One button of a question: its text and the role that says where it goes
// and what Escape and closing the box mean.
struct BotonMensaje {
    QString texto;
    QMessageBox::ButtonRole rol = QMessageBox::AcceptRole;
};

// A modal question with a plain text (a name such as "<u>x" shows as
// written) and the buttons given, the one at porDefecto focused. Returns the
// index of the button pressed, or -1 when the box was closed otherwise.
int preguntarMensaje(QWidget *padre, QMessageBox::Icon icono, const QString &titulo,
                     const QString &texto, const QList<BotonMensaje> &botones, int porDefecto = -1);
