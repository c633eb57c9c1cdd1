#include "form1.h"
#include "icono.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    aplicacion.setWindowIcon(iconoAplicacion());

    Form1 ventana;
    if (const std::optional<int> salida = ventana.Form1_Load())
        return *salida;
    ventana.show();
    return aplicacion.exec();
}
