#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Answers the modal dialogs one action shows, as a user would: each input
// dialog gets the next text and is accepted; each message box gets a click on
// its button of the next role (rejected when it has none). Records what the
// message boxes said.
struct RespuestasModales {
    QStringList textos;
    QList<QMessageBox::ButtonRole> roles;
    QStringList mensajes; // of each message box seen
    int dialogos = 0;     // input dialogs seen

    void durante(const std::function<void()> &accion)
    {
        QTimer sondeo;
        sondeo.setInterval(5);
        QObject::connect(&sondeo, &QTimer::timeout, [this] { responder(); });
        sondeo.start();
        accion();
    }

private:
    void responder()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *entrada = qobject_cast<QInputDialog *>(modal)) {
            ++dialogos;
            if (textos.isEmpty()) {
                entrada->reject();
                return;
            }
            entrada->setTextValue(textos.takeFirst());
            entrada->accept();
            return;
        }
        auto *caja = qobject_cast<QMessageBox *>(modal);
        if (!caja)
            return;
        mensajes << caja->text();
        const QMessageBox::ButtonRole rol = roles.isEmpty() ? QMessageBox::RejectRole : roles.takeFirst();
        for (QAbstractButton *boton : caja->buttons()) {
            if (caja->buttonRole(boton) == rol) {
                boton->click();
                return;
            }
        }
        caja->reject();
    }
};
