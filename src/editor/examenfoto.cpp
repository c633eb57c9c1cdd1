#include "examenfoto.h"

#include "cargarfoto.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// Good enough for a field guide's photograph, and what most cameras use.
constexpr int kCalidadJpeg = 90;

QByteArray comoJpeg(const QImage &imagen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!imagen.save(&buffer, "JPEG", kCalidadJpeg))
        return {};
    return bytes;
}

} // namespace

FotoPropuesta examinarFoto(const QString &rutaOrigen)
{
    FotoPropuesta propuesta;
    if (!QFileInfo(rutaOrigen).isFile()) {
        propuesta.motivo = QStringLiteral("No es un fichero que se pueda leer.");
        return propuesta;
    }
    // The program's own loader decides: a JPEG it would not show is no
    // photograph for it, whatever its name says.
    if (!cargarFoto(rutaOrigen).isNull()) {
        QFile fichero(rutaOrigen);
        if (fichero.open(QIODevice::ReadOnly)) {
            propuesta.clase = FotoPropuesta::Clase::Jpeg;
            propuesta.bytes = fichero.readAll();
            return propuesta;
        }
    }
    QImageReader lector(rutaOrigen);
    // Qt fills a JPEG cut short with grey: converting it would hide the damage.
    if (lector.format() == "jpeg") {
        propuesta.motivo = QStringLiteral(
            "Es un JPEG dañado, incompleto o demasiado grande: el programa no lo mostraría.");
        return propuesta;
    }
    QImage imagen;
    if (lector.read(&imagen)) {
        propuesta.formato = QString::fromLatin1(lector.format()).toUpper();
        propuesta.bytes = comoJpeg(imagen);
        if (!propuesta.bytes.isEmpty()) {
            propuesta.clase = FotoPropuesta::Clase::Convertible;
            return propuesta;
        }
    }
    propuesta.motivo = QStringLiteral(
        "No es una imagen que se pueda mostrar: ha de ser un JPEG, o una imagen "
        "(PNG, BMP…) que se convierta a JPEG.");
    return propuesta;
}

QString elegirFicheroDeImagen(QWidget *padre, const QString &titulo)
{
    return QFileDialog::getOpenFileName(
        padre, titulo, QString(),
        QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp *.gif *.ppm *.xpm);;Todos los ficheros (*)"));
}
