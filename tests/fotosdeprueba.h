#pragma once

// Photographs for the tests: good ones, and each way a file named like a
// photograph can fail to be one.

#include "fixtures.h"
#include "rutafoto.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMetaType>
#include <QPainter>

#include <sys/stat.h>

// What lies where a photograph is looked for.
enum class Clase { Ninguna, Fichero, Carpeta, Tuberia, SinPermiso };
Q_DECLARE_METATYPE(Clase)

inline QByteArray codificar(const QImage &imagen, const char *formato)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, formato);
    return bytes;
}

// A small picture with enough detail that its scan data is many bytes long.
inline QImage dibujo(QSize tamano)
{
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(QColor(150, 102, 58));
    QPainter pintor(&imagen);
    pintor.setBrush(QColor(236, 204, 64));
    pintor.drawEllipse(imagen.rect().adjusted(5, 5, -5, -5));
    return imagen;
}

inline QByteArray jpeg(QSize tamano)
{
    return codificar(dibujo(tamano), "JPEG");
}

// The same picture written progressively: several scans, each over the whole
// picture.
inline QByteArray progresiva(QSize tamano)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setProgressiveScanWrite(true);
    escritor.write(dibujo(tamano));
    return bytes;
}

inline qsizetype inicioDelBarrido(const QByteArray &jpeg)
{
    return jpeg.indexOf(QByteArray("\xFF\xDA", 2));
}

inline QByteArray cortadoEnElBarrido(QByteArray bytes)
{
    const qsizetype barrido = inicioDelBarrido(bytes);
    bytes.truncate((barrido + bytes.size()) / 2);
    return bytes;
}

inline QByteArray cabecerasDanadas(QByteArray bytes)
{
    const qsizetype barrido = inicioDelBarrido(bytes);
    for (qsizetype i = 2; i < barrido; ++i)
        bytes[i] = '\x55';
    return bytes;
}

// Damage free of 0xFF bytes inside the scan, so that the end marker still follows.
inline QByteArray barridoDanado(QByteArray bytes)
{
    for (qsizetype i = inicioDelBarrido(bytes) + 20; i < bytes.size() - 10; ++i)
        bytes[i] = char((i * 37) & 0x7F);
    return bytes;
}

// A tiny file whose frame header claims 30000 x 30000 pixels.
inline QByteArray cabeceraGigante()
{
    QByteArray bytes = jpeg({16, 16});
    const qsizetype marco = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    const char lado[2] = {char(30000 >> 8), char(30000 & 0xFF)};
    bytes.replace(marco + 5, 2, lado, 2); // height
    bytes.replace(marco + 7, 2, lado, 2); // width
    return bytes;
}

inline bool crear(const CarpetaPrograma &carpeta, const QString &especie, Clase clase,
           const QByteArray &bytes)
{
    const QString relativa = rutaRelativaFoto(especie);
    switch (clase) {
    case Clase::Ninguna:
        return true;
    case Clase::Fichero:
        return carpeta.escribir(relativa, bytes);
    case Clase::Carpeta:
        return QDir(carpeta.ruta()).mkdir(relativa);
    case Clase::Tuberia:
        return ::mkfifo(QFile::encodeName(carpeta.fichero(relativa)).constData(), 0600) == 0;
    case Clase::SinPermiso:
        return carpeta.escribir(relativa, bytes)
            && QFile::setPermissions(carpeta.fichero(relativa), QFile::WriteOwner);
    }
    return false;
}

