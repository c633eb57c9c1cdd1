// tarnelo-editor: the program in which a key's author writes and keeps the
// key. Its command line (export, import, help) runs without a display; with
// none of those options it opens the editor's window.

#include "abrireditor.h"
#include "ordeneseditor.h"
#include "traducciones.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));

    if (esOrdenDeLinea(argumentos)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tarnelo-editor"));
        instalarTraduccionesDeQt(app);
        QTextStream salida(stdout);
        QTextStream errores(stderr);
        return ejecutarOrdenEditor(QCoreApplication::arguments().mid(1), salida, errores);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnelo-editor"));
    return abrirEditor(app, QApplication::arguments().mid(1));
}
