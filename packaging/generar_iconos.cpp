// generar_iconos <icono.xpm> <nombre> <carpeta-hicolor>
//
// Writes the program's icon into a hicolor theme tree, as
// <carpeta-hicolor>/<size>x<size>/apps/<nombre>.png: at its drawn size of
// 32 pixels, and enlarged four times, pixel by pixel, so that menus that
// want a large icon show the same drawing, crisp.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

bool escribir(const QImage &icono, int lado, const QString &nombre, const QString &hicolor)
{
    const QString carpeta = QStringLiteral("%1/%2x%2/apps").arg(hicolor).arg(lado);
    if (!QDir().mkpath(carpeta))
        return false;
    const QImage escalado = icono.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return escalado.save(carpeta + u'/' + nombre + QStringLiteral(".png"), "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: generar_iconos <icono.xpm> <nombre> <carpeta-hicolor>\n");
        return 2;
    }
    const QImage icono(QString::fromLocal8Bit(argv[1]), "XPM");
    if (icono.isNull() || icono.width() != icono.height()) {
        std::fprintf(stderr, "generar_iconos: %s no es un icono cuadrado legible\n", argv[1]);
        return 1;
    }
    const QString nombre = QString::fromLocal8Bit(argv[2]);
    const QString hicolor = QString::fromLocal8Bit(argv[3]);
    for (const int veces : {1, 4}) {
        if (!escribir(icono, icono.width() * veces, nombre, hicolor)) {
            std::fprintf(stderr, "generar_iconos: no se pudo escribir en %s\n", argv[3]);
            return 1;
        }
    }
    return 0;
}
