/*
 * Reads a species sheet file into bytes, capped just above the engine's limit, and hands them to
 * the engine's reader.
 */
#include "fichasqt.h"

#include <QFile>
#include <QFileInfo>

std::optional<QByteArray> leerBytesDeFicha(const QString &ruta)
{
    if (!QFileInfo(ruta).isFile())
        return std::nullopt;
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichero.read(qint64(motor::kLimiteFicha) + 1);
}

std::optional<motor::FichaLeida> leerFichaDeFichero(const QString &ruta)
{
    const std::optional<QByteArray> bytes = leerBytesDeFicha(ruta);
    if (!bytes)
        return std::nullopt;
    return motor::leerFicha({bytes->constData(), std::size_t(bytes->size())});
}

QString palabraDeComestibilidad(motor::Comestibilidad comestibilidad)
{
    const motor::PalabraDeComestibilidad *palabra = motor::palabraDe(comestibilidad);
    // palabraDe gives null for an edibility with no word, and that becomes the empty text.
    return palabra ? qtexto(palabra->palabra) : QString();
}
