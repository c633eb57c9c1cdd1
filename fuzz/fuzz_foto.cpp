// libFuzzer target: arbitrary bytes as a species photograph, through the
// loading that the picture window uses.
//
// Every run checks that a picture comes only from bytes that open like a JPEG,
// never larger than the decoding limit allows, and that the checker's reduced
// decode calls the bytes readable exactly when loading them gives a picture;
// crashes, hangs and memory beyond -rss_limit_mb are libFuzzer's own findings.

#include "cargarfoto.h"
#include "comun.h"

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdint>

namespace {

// One photograph for the whole process, rewritten on every run.
const QString &rutaFoto()
{
    static const QString ruta = carpetaDelProceso() + QStringLiteral("Tarnelo fuzz.jpg");
    return ruta;
}

void escribir(const QString &ruta, const uint8_t *bytes, size_t tam)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char *>(bytes), qint64(tam)) != qint64(tam))
        fallo("cannot write the photograph");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t tam)
{
    escribir(rutaFoto(), bytes, tam);
    const QImage foto = cargarFoto(rutaFoto());
    if (fotoLegible(rutaFoto()) == foto.isNull())
        fallo("readable by the checker and by loading differ");
    if (foto.isNull())
        return 0;

    if (tam < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        fallo("a picture from bytes that do not open like a JPEG");
    const qint64 bytesDecodificados = qint64(foto.width()) * foto.height() * 4;
    if (foto.width() <= 0 || foto.height() <= 0
        || bytesDecodificados > qint64(kLimiteFotoMegas) * 1024 * 1024)
        fallo("a picture beyond the decoding limit");
    return 0;
}
