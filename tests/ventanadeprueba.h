#pragma once

#include "fixtures.h"
#include "form1.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

inline const QByteArray kTresEspecies = "100000 Tarnelo alfa\r\n"
                                 "110000 Tarnelo beta\r\n"
                                 "200000 Tarnelo gamma\r\n";

// A main window whose program folder is a folder of the test's own.
struct VentanaDePrueba {
    CarpetaPrograma carpeta;
    Form1 ventana{[this] { return carpeta.ruta(); }};

    template <typename T = QWidget>
    T *control(const char *nombre) const
    {
        auto *encontrado = ventana.findChild<T *>(QLatin1StringView(nombre));
        if (!encontrado)
            qWarning("no control named %s", nombre);
        return encontrado;
    }
    QListView *lista() const { return control<QListView>("List1"); }
    QStringList entradas() const
    {
        QStringList textos;
        const QAbstractItemModel *modelo = lista()->model();
        for (int fila = 0; fila < modelo->rowCount(); ++fila)
            textos << modelo->index(fila, 0).data().toString();
        return textos;
    }
    QString resumen() const { return control<QLabel>("Label5")->text(); }
    void pulsarDeterminar() const
    {
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    }
    // Loads and shows the window as the program does, with a code file.
    bool abrir(const QByteArray &codigos = kTresEspecies)
    {
        if (!carpeta.escribirCodigos(codigos) || ventana.Form1_Load())
            return false;
        ventana.show();
        return QTest::qWaitForWindowActive(&ventana);
    }
};

// The picture window that a choice in the list opened, if one is showing.
inline QWidget *ventanaDeFoto()
{
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    for (QWidget *w : ventanas) {
        if (w->objectName() == u"Form2" && w->isVisible())
            return w;
    }
    return nullptr;
}

// Closes it as the user would; it is deleted at once after.
inline void cerrarVentanaDeFoto()
{
    if (QWidget *foto = ventanaDeFoto())
        foto->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
