// generar_web <icono.xpm> <carpeta-programa> <carpeta-sitio>
//
// The pictures of the web version, made when its site is built:
//
//   iconos/tarnelo-192.png, iconos/tarnelo-512.png   the program's icon, enlarged
//                                                    pixel by pixel, for the home screen
//   iconos/tarnelo-maskable-512.png                  the same on a full ground, inside
//                                                    the circle a phone may cut it to
//   fotos.json                                       the photographs of imgs/ that can
//                                                    be shown, as paths relative to the
//                                                    program folder, in order
//   miniaturas/<n>-<lado>.jpg                        a square thumbnail of the n-th of
//                                                    them, at each side of kLados
//   respuestas/<question>-<code>.jpg, respuestas.json the answers' pictures of the program
//                                                    folder that can be shown, copied as
//                                                    they are, and their list
//   fichas/<name>.txt, fichas.json                   the species' sheets, copied up to
//                                                    the most the engine reads of one,
//                                                    and what it reads in their labelled
//                                                    lines: {path: {comestibilidad: word
//                                                    or "", parecidas: [names]}}
//
// A photograph or an answer's picture is listed only when it loads within the
// photographs' limits, and a file of respuestas/ only when its name is an
// answer's, so the page never asks for one that is missing or broken. Draws no text: runs
// without any window system.

#include "cargarfoto.h"
#include "fichas.h"
#include "fotosrespuestas.h"
#include "rutafoto.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>

#include <array>
#include <cstdio>

namespace {

// The list's thumbnails are 56 CSS pixels: for screens of 1, 2 and 3 device
// pixels to each.
constexpr std::array kLados{56, 112, 168};
constexpr int kCalidadMiniatura = 72;

// The page's ground colour, under a maskable icon.
const QColor kFondo(225, 219, 209);

bool guardar(const QImage &imagen, const QString &ruta, const char *formato, int calidad = -1)
{
    QSaveFile fichero(ruta);
    return fichero.open(QIODevice::WriteOnly) && imagen.save(&fichero, formato, calidad)
        && fichero.commit();
}

QImage ampliado(const QImage &icono, int lado)
{
    return icono.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A phone may cut a maskable icon to a circle of 80 % of its side: the drawing
// goes whole inside it, enlarged by a whole factor to stay crisp.
QImage mascarable(const QImage &icono, int lado)
{
    const int seguro = lado * 4 / 5;
    const int veces = int(seguro / 1.4143 / icono.width());
    const QImage dibujo = ampliado(icono, icono.width() * veces);
    QImage resultado(lado, lado, QImage::Format_ARGB32);
    resultado.fill(kFondo);
    QPainter pintor(&resultado);
    pintor.drawImage((lado - dibujo.width()) / 2, (lado - dibujo.height()) / 2, dibujo);
    return resultado;
}

bool escribirIconos(const QImage &icono, const QString &sitio)
{
    const QString carpeta = sitio + QStringLiteral("/iconos/");
    return QDir().mkpath(carpeta)
        && guardar(ampliado(icono, 192), carpeta + QStringLiteral("tarnelo-192.png"), "PNG")
        && guardar(ampliado(icono, 512), carpeta + QStringLiteral("tarnelo-512.png"), "PNG")
        && guardar(mascarable(icono, 512), carpeta + QStringLiteral("tarnelo-maskable-512.png"), "PNG");
}

// The middle square of the photograph, as the list crops it.
QImage cuadrado(const QImage &foto, int lado)
{
    const int corto = qMin(foto.width(), foto.height());
    const QImage centro = foto.copy((foto.width() - corto) / 2, (foto.height() - corto) / 2, corto, corto);
    return centro.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Every file of a folder of the program (imgs/, fichas/) with its extension,
// its subfolders included (a name with a slash leads into one), as paths
// relative to the program folder, in a fixed order.
QStringList ficherosDe(const QString &programa, const QString &carpeta, const QString &extension)
{
    const QDir dir(QDir(programa).absoluteFilePath(carpeta));
    QStringList rutas;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        if (ruta.endsWith(extension))
            rutas.append(carpeta + dir.relativeFilePath(ruta));
    }
    rutas.sort();
    return rutas;
}

QStringList fotosDe(const QString &programa)
{
    return ficherosDe(programa, kCarpetaFotos, kExtensionFoto);
}

bool escribirJson(const QJsonDocument &documento, const QString &ruta)
{
    QSaveFile json(ruta);
    return json.open(QIODevice::WriteOnly)
        && json.write(documento.toJson(QJsonDocument::Compact)) >= 0 && json.commit();
}

bool escribirLista(const QJsonArray &lista, const QString &ruta)
{
    return escribirJson(QJsonDocument(lista), ruta);
}

bool escribirFotos(const QString &programa, const QString &sitio)
{
    const QString miniaturas = sitio + QStringLiteral("/miniaturas/");
    if (!QDir().mkpath(miniaturas))
        return false;
    QJsonArray lista;
    for (const QString &ruta : fotosDe(programa)) {
        const QImage foto = cargarFoto(QDir(programa).filePath(ruta));
        if (foto.isNull())
            continue;
        const qsizetype n = lista.size();
        for (const int lado : kLados) {
            const QString fichero = miniaturas + QStringLiteral("%1-%2.jpg").arg(n).arg(lado);
            if (!guardar(cuadrado(foto, lado), fichero, "JPEG", kCalidadMiniatura))
                return false;
        }
        lista.append(ruta);
    }
    return escribirLista(lista, sitio + QStringLiteral("/fotos.json"));
}

bool escribirRespuestas(const QString &programa, const QString &sitio)
{
    const QDir origen(QDir(programa).filePath(QString::fromUtf8(motor::kCarpetaRespuestas)));
    const QString destino = sitio + u'/' + QString::fromUtf8(motor::kCarpetaRespuestas);
    QJsonArray lista;
    const QStringList ficheros = origen.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &fichero : ficheros) {
        if (!motor::respuestaDeFichero(fichero.toStdString()) || cargarFoto(origen.filePath(fichero)).isNull())
            continue;
        if ((lista.isEmpty() && !QDir().mkpath(destino))
            || !QFile::copy(origen.filePath(fichero), destino + fichero))
            return false;
        lista.append(QString::fromUtf8(motor::kCarpetaRespuestas) + fichero);
    }
    return escribirLista(lista, sitio + QStringLiteral("/respuestas.json"));
}

// What the list of species shows of a sheet, as the engine reads it.
QJsonObject cabeceraDe(const motor::Ficha &ficha)
{
    const motor::PalabraDeComestibilidad *palabra = motor::palabraDe(ficha.comestibilidad);
    QJsonArray parecidas;
    for (const std::string &nombre : ficha.parecidas)
        parecidas.append(QString::fromStdString(nombre));
    return {{QStringLiteral("comestibilidad"),
             palabra ? QString::fromUtf8(palabra->palabra.data(), qsizetype(palabra->palabra.size()))
                     : QString()},
            {QStringLiteral("parecidas"), parecidas}};
}

// A sheet the engine would read only in part is copied only so far: the page
// never downloads or keeps more of it.
bool escribirFichas(const QString &programa, const QString &sitio)
{
    const QString carpeta = QString::fromUtf8(motor::kCarpetaFichas);
    QJsonObject lista;
    for (const QString &ruta : ficherosDe(programa, carpeta, QString::fromUtf8(motor::kExtensionFicha))) {
        QFile origen(QDir(programa).filePath(ruta));
        if (!origen.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = origen.read(qint64(motor::kLimiteFicha) + 1);
        const QString destino = sitio + u'/' + ruta;
        QSaveFile copia(destino);
        if (!QDir().mkpath(QFileInfo(destino).path()) || !copia.open(QIODevice::WriteOnly)
            || copia.write(bytes) != bytes.size() || !copia.commit())
            return false;
        lista.insert(ruta, cabeceraDe(motor::leerFicha({bytes.constData(), std::size_t(bytes.size())}).ficha));
    }
    return escribirJson(QJsonDocument(lista), sitio + QStringLiteral("/fichas.json"));
}

} // namespace

int main(int argc, char **argv)
{
    // For the image plugins (JPEG); drawing without text needs no window system.
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: generar_web <icono.xpm> <carpeta-programa> <carpeta-sitio>\n");
        return 2;
    }
    const QImage icono(QString::fromLocal8Bit(argv[1]), "XPM");
    if (icono.isNull() || icono.width() != icono.height()) {
        std::fprintf(stderr, "generar_web: %s no es un icono cuadrado legible\n", argv[1]);
        return 1;
    }
    const QString programa = QString::fromLocal8Bit(argv[2]);
    const QString sitio = QString::fromLocal8Bit(argv[3]);
    if (!escribirIconos(icono, sitio) || !escribirFotos(programa, sitio)
        || !escribirRespuestas(programa, sitio) || !escribirFichas(programa, sitio)) {
        std::fprintf(stderr, "generar_web: no se pudo escribir en %s\n", argv[3]);
        return 1;
    }
    return 0;
}
