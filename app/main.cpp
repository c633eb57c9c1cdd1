#include "form1.h"
#include "icono.h"
#include "nombreprograma.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    aplicacion.setWindowIcon(iconoAplicacion());
    // The menu entry it was started from, so that docks and task bars show
    // its icon and group its windows.
    QGuiApplication::setDesktopFileName(kIdEscritorio);

    Form1 ventana;
    if (const std::optional<int> salida = ventana.Form1_Load())
        return *salida;
    ventana.show();
    return aplicacion.exec();
}
