#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

// What a test saw of the modal message boxes that one action showed.
struct CajasVistas {
    int cuantas = 0;
    // The last box seen.
    QString titulo;
    QString texto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QMessageBox::StandardButtons botones;
    qsizetype numeroBotones = 0;
};

// Runs an action that may show modal message boxes; reads each box that comes
// up and closes it with a click on its OK button, as a user would.
inline CajasVistas leerYCerrarCajas(const std::function<void()> &accion)
{
    CajasVistas vistas;
    QTimer sondeo;
    sondeo.setInterval(10);
    QObject::connect(&sondeo, &QTimer::timeout, [&vistas] {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible())
            return;
        ++vistas.cuantas;
        vistas.titulo = caja->windowTitle();
        vistas.texto = caja->text();
        vistas.icono = caja->icon();
        vistas.botones = caja->standardButtons();
        vistas.numeroBotones = caja->buttons().size();
        if (QAbstractButton *ok = caja->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            caja->reject();
    });
    sondeo.start();
    accion();
    return vistas;
}
