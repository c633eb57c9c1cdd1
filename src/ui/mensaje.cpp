/*
 * These functions build modal message boxes whose plain text has its line breaks normalised first.
 * mostrarMensaje shows a single OK button. preguntarMensaje adds the caller's buttons in order and
 * reports the one pressed by its position in that list.
 */
#include "mensaje.h"

#include <QMessageBox>
#include <QPushButton>

QString conSaltosDeLinea(QString texto)
{
    // Pairs are replaced before lone carriage returns, so "a\r\nb" becomes one break, not two.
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

int preguntarMensaje(QWidget *padre, QMessageBox::Icon icono, const QString &titulo,
                     const QString &texto, const QList<BotonMensaje> &botones, int porDefecto)
{
    QMessageBox caja(icono, titulo, conSaltosDeLinea(texto), QMessageBox::NoButton, padre);
    caja.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> hechos;
    for (const BotonMensaje &boton : botones)
        hechos.append(caja.addButton(boton.texto, boton.rol));
    // An index out of range leaves Qt's own choice of default button.
    if (porDefecto >= 0 && porDefecto < hechos.size())
        caja.setDefaultButton(qobject_cast<QPushButton *>(hechos.at(porDefecto)));
    caja.exec();
    // indexOf gives -1 when clickedButton is not among the added buttons.
    return int(hechos.indexOf(caja.clickedButton()));
}
