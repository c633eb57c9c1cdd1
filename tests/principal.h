#pragma once

// The main functions of the tests, in place of Qt Test's own.

#include "entorno.h"

#include <QApplication>
#include <QTest>

// A test of windows runs on the offscreen platform, with no session bus and
// with a runtime and a temporary folder of its own, whatever the caller
// exported: started by hand from a desktop terminal or a Wayland session it
// measures the same positions and sizes as under CTest.
#define TARNELO_TEST_DE_VENTANAS(Clase)                                                     \
    int main(int argc, char *argv[])                                                       \
    {                                                                                      \
        const entorno::CarpetasPrivadas carpetas;                                          \
        if (!carpetas.esValida()) {                                                        \
            qCritical("cannot make the test's private folders");                           \
            return 1;                                                                      \
        }                                                                                  \
        entorno::entornoCon(carpetas, QStringLiteral("offscreen")).aplicarAEsteProceso(); \
        QApplication aplicacion(argc, argv);                                               \
        aplicacion.setAttribute(Qt::AA_Use96Dpi, true);                                    \
        Clase prueba;                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                         \
        return QTest::qExec(&prueba, argc, argv);                                          \
    }
