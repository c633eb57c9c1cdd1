#include "cargarfoto.h"

#include "rutafoto.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

constexpr qint64 kLimiteBytes = qint64(kLimiteFotoMegas) * 1024 * 1024;

constexpr quint8 kMarca = 0xFF;
constexpr quint8 kInicioImagen = 0xD8;
constexpr quint8 kFinImagen = 0xD9;
constexpr quint8 kInicioBarrido = 0xDA;

quint8 byteEn(QByteArrayView datos, qsizetype i)
{
    return quint8(datos[i]);
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool marcaSinLongitud(quint8 marca)
{
    return marca == 0x01 || (marca >= 0xD0 && marca <= 0xD7);
}

// The first position after the entropy-coded data that starts at `i`: the
// next 0xFF that is neither a stuffed zero nor a restart marker.
qsizetype finDelBarrido(QByteArrayView datos, qsizetype i)
{
    while (i + 1 < datos.size()) {
        const quint8 siguiente = byteEn(datos, i + 1);
        if (byteEn(datos, i) == kMarca && siguiente != 0x00 && !marcaSinLongitud(siguiente))
            return i;
        ++i;
    }
    return datos.size();
}

// Whether the bytes hold a JPEG stream that runs from its start-of-image
// marker through at least one scan to its end-of-image marker. Qt's decoder
// fills a picture cut short with grey and calls it a success, so a file
// copied only in part is caught here instead. Walks the marker segments
// rather than searching for the end marker, since an embedded thumbnail
// carries end markers of its own.
bool jpegCompleto(QByteArrayView datos)
{
    if (datos.size() < 4 || byteEn(datos, 0) != kMarca || byteEn(datos, 1) != kInicioImagen)
        return false;
    bool hayBarrido = false;
    qsizetype i = 2;
    while (i < datos.size()) {
        if (byteEn(datos, i) != kMarca)
            return false;
        while (i < datos.size() && byteEn(datos, i) == kMarca) // fill bytes
            ++i;
        if (i >= datos.size())
            return false;
        const quint8 marca = byteEn(datos, i++);
        if (marca == kFinImagen)
            return hayBarrido;
        if (marcaSinLongitud(marca))
            continue;
        if (i + 2 > datos.size())
            return false;
        const int longitud = (byteEn(datos, i) << 8) | byteEn(datos, i + 1);
        if (longitud < 2)
            return false;
        i += longitud;
        if (marca == kInicioBarrido) {
            hayBarrido = true;
            i = finDelBarrido(datos, i);
        }
    }
    return false;
}

// The whole file, or nothing when it is not a regular file (a folder, or a
// pipe that would block the window forever) or is larger than the limit.
QByteArray leerFichero(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (!info.isFile() || info.size() > kLimiteBytes)
        return {};
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return {};
    // No more than the size checked above, should the file grow meanwhile.
    return fichero.read(info.size());
}

bool cabeDecodificada(QSize tamano)
{
    constexpr qint64 kBytesPorPixel = 4;
    return tamano.isValid() && !tamano.isEmpty()
        && qint64(tamano.width()) * tamano.height() * kBytesPorPixel <= kLimiteBytes;
}

// The header read and every check made that comes before decoding; false when
// those alone refuse the bytes. lector reads from dispositivo, over datos.
bool abrirJpeg(QByteArray &datos, QBuffer &dispositivo, QImageReader &lector)
{
    if (datos.size() > kLimiteBytes || !jpegCompleto(datos))
        return false;
    dispositivo.setBuffer(&datos);
    dispositivo.open(QIODevice::ReadOnly);
    // JPEG by content only: a picture of another format under a .jpg name is
    // not shown, whatever other decoders Qt may have.
    lector.setDevice(&dispositivo);
    lector.setFormat("jpeg");
    lector.setDecideFormatFromContent(false);
    // The header alone says how large the picture is: refuse before decoding.
    // Qt's own allocation limit is process-wide and stays as the caller left
    // it, a second guard behind this one.
    return cabeDecodificada(lector.size());
}

// Whether Qt's allocation limit, as the caller left it, lets the picture be
// decoded at its natural size: a reduced decode would slip under a limit
// that the whole one meets.
bool limiteDeQtAdmite(QSize tamano)
{
    const int limiteMegas = QImageReader::allocationLimit();
    return limiteMegas <= 0
        || qint64(tamano.width()) * tamano.height() * 4 <= qint64(limiteMegas) * 1024 * 1024;
}

enum class Tamano {
    Natural,
    // Enough to know whether the picture decodes: the decoder scales by
    // eighths as it goes, so a picture an eighth as wide and as high goes
    // through every marker, table and coded unit that the whole one does and
    // fails on the same damage, without the cost of the full-size pixels
    // (most of a large key's photograph check).
    Octavo,
};

// The picture, or a null one when it is no JPEG that decodes whole.
QImage decodificar(QByteArray datos, Tamano tamano)
{
    QBuffer dispositivo;
    QImageReader lector;
    if (!abrirJpeg(datos, dispositivo, lector))
        return {};
    const QSize natural = lector.size();
    if (tamano == Tamano::Octavo && limiteDeQtAdmite(natural))
        lector.setScaledSize(QSize(qMax(1, natural.width() / 8), qMax(1, natural.height() / 8)));
    QImage foto;
    if (!lector.read(&foto))
        return {};
    return foto;
}

} // namespace

QImage cargarFoto(const QString &ruta)
{
    return cargarFotoDeBytes(leerFichero(ruta));
}

QImage cargarFotoDeBytes(QByteArray datos)
{
    return decodificar(std::move(datos), Tamano::Natural);
}

bool fotoLegible(const QString &ruta)
{
    return fotoLegibleDeBytes(leerFichero(ruta));
}

bool fotoLegibleDeBytes(QByteArray datos)
{
    return !decodificar(std::move(datos), Tamano::Octavo).isNull();
}

bool fotoDeEspecieLegible(const QString &carpetaPrograma, const QString &especie)
{
    return !caminoDemasiadoLargo(especie) && fotoLegible(rutaFoto(carpetaPrograma, especie));
}

QImage cargarFotoDeEspecie(const QString &carpetaPrograma, const QString &especie)
{
    if (caminoDemasiadoLargo(especie))
        return {};
    return cargarFoto(rutaFoto(carpetaPrograma, especie));
}
