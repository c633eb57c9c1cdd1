/*
 * Reads species sheets through the engine's parser and turns a sheet back into file bytes. An
 * empty path, a non-regular or unopenable file, or a name unfit for a file all reach leerFicha as
 * empty input.
 */
#include "cargarficha.h"

#include "rutafoto.h"

#include <QFile>
#include <QFileInfo>

motor::FichaLeida cargarFichaDe(const QString &ruta)
{
    QByteArray bytes;
    if (!ruta.isEmpty() && QFileInfo(ruta).isFile()) {
        QFile fichero(ruta);
        if (fichero.open(QIODevice::ReadOnly))
            bytes = fichero.read(qint64(motor::kLimiteFicha) + 1);
    }
    return motor::leerFicha(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

motor::FichaLeida cargarFicha(const QString &carpetaPrograma, const QString &especie)
{
    // A name no file can have names no sheet either.
    if (caminoDemasiadoLargo(especie) || !motor::sirveParaFoto(especie.toStdString()))
        return motor::leerFicha({});
    return cargarFichaDe(rutaFicha(carpetaPrograma, especie));
}

std::optional<QByteArray> ficheroDeFicha(const motor::Ficha &ficha)
{
    // A sheet equal to a default-constructed one has no file.
    if (ficha == motor::Ficha())
        return std::nullopt;
    const std::string texto = motor::escribirFicha(ficha);
    return QByteArray(texto.data(), qsizetype(texto.size()));
}
