#include "abrireditor.h"

#include "ajusteseditor.h"
#include "nombreprograma.h"
#include "traducciones.h"
#include "ventanaeditor.h"

#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QPixmap>
#include <QSettings>

#include <cstdlib>

#include "tarneloeditor.xpm"

int abrirEditor(QApplication &app, const QStringList &argumentos)
{
    instalarTraduccionesDeQt(app);

    QApplication::setWindowIcon(QIcon(QPixmap(tarnelo_editor_xpm)));
    // Ties the window to its menu entry and icon on Wayland.
    QGuiApplication::setDesktopFileName(kIdEscritorioEditor);

    VentanaEditor ventana;
    ventana.show();
    QString carpeta = argumentos.value(0);
    if (carpeta.isEmpty()) {
        const QString ultima = ajustesEditor().value(kAjusteUltimaCarpeta).toString();
        carpeta = !ultima.isEmpty() && QDir(ultima).exists()
            ? ultima
            : QFileDialog::getExistingDirectory(&ventana, QStringLiteral("Abrir la carpeta de una clave"));
    }
    if (!carpeta.isEmpty())
        ventana.abrirCarpeta(carpeta);
    const int salida = app.exec();
    // The checker cannot be interrupted, and on a key of hundreds of
    // thousands of species it runs for minutes; Qt would wait for it when the
    // application ends. Everything the user asked for is written by now.
    if (ventana.documento().trabajando())
        std::_Exit(salida);
    return salida;
}
