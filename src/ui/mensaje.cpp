#include "mensaje.h"

#include <QMessageBox>

QString conSaltosDeLinea(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

void mostrarMensaje(QWidget *padre, const QString &titulo, const QString &texto,
                    IconoMensaje icono)
{
    QMessageBox caja(icono == IconoMensaje::Aviso ? QMessageBox::Warning
                                                  : QMessageBox::Information,
                     titulo, conSaltosDeLinea(texto), QMessageBox::Ok, padre);
    // A file name or a species name is never markup, whatever it looks like.
    caja.setTextFormat(Qt::PlainText);
    caja.exec();
}
