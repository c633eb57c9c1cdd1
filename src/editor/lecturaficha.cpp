#include "lecturaficha.h"

#include <QFile>
#include <QFileInfo>

motor::FichaLeida leerFichaDe(const AlmacenAdjuntos &fichas, const QString &especie)
{
    QByteArray bytes;
    if (fichas.enMemoria(especie)) {
        bytes = fichas.leer(especie).value_or(QByteArray());
    } else if (const QString ruta = fichas.ruta(especie); !ruta.isEmpty() && QFileInfo(ruta).isFile()) {
        // A regular file only: a pipe named like a sheet would never end.
        QFile fichero(ruta);
        if (fichero.open(QIODevice::ReadOnly))
            bytes = fichero.read(qint64(motor::kLimiteFicha) + 1);
    }
    return motor::leerFicha(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

EstadoAdjunto bytesDeFicha(const motor::Ficha &ficha)
{
    if (ficha == motor::Ficha())
        return std::nullopt;
    const std::string texto = motor::escribirFicha(ficha);
    return QByteArray(texto.data(), qsizetype(texto.size()));
}
