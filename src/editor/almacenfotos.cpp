#include "almacenfotos.h"

#include "cargarfoto.h"
#include "rutafoto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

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

QString AlmacenFotos::ruta(const QString &especie) const
{
    if (caminoDemasiadoLargo(especie))
        return {};
    return rutaFoto(m_carpeta, especie);
}

bool AlmacenFotos::existe(const QString &especie) const
{
    return hayFoto(m_carpeta, especie);
}

QImage AlmacenFotos::cargar(const QString &especie) const
{
    return cargarFotoDeEspecie(m_carpeta, especie);
}

std::optional<QByteArray> AlmacenFotos::leer(const QString &especie) const
{
    if (!existe(especie))
        return std::nullopt;
    QFile fichero(ruta(especie));
    if (!QFileInfo(fichero).isFile() || !fichero.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichero.readAll();
}

bool AlmacenFotos::escribir(const QString &especie, const QByteArray &bytes)
{
    const QString destino = ruta(especie);
    if (destino.isEmpty()) {
        m_error = QStringLiteral("El nombre de la especie es demasiado largo para un fichero.");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(destino).absolutePath())) {
        m_error = QStringLiteral("No se puede crear la carpeta de fotografías.");
        return false;
    }
    QSaveFile fichero(destino);
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(bytes) != bytes.size()
        || !fichero.commit()) {
        m_error = fichero.errorString();
        return false;
    }
    return true;
}

bool AlmacenFotos::borrar(const QString &especie)
{
    if (!existe(especie))
        return true;
    QFile fichero(ruta(especie));
    if (!fichero.exists() || fichero.remove())
        return true;
    m_error = fichero.errorString();
    return false;
}

bool AlmacenFotos::renombrar(const QString &viejo, const QString &nuevo)
{
    if (!existe(viejo) || viejo == nuevo)
        return true;
    if (ruta(nuevo).isEmpty() || QFileInfo::exists(ruta(nuevo))) {
        m_error = QStringLiteral("Ya hay una fotografía con el nombre nuevo.");
        return false;
    }
    QFile fichero(ruta(viejo));
    if (fichero.rename(ruta(nuevo)))
        return true;
    m_error = fichero.errorString();
    return false;
}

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
        "No es una imagen que se pueda mostrar: la fotografía de una especie ha de ser "
        "un JPEG, o una imagen (PNG, BMP…) que se convierta a JPEG.");
    return propuesta;
}
