#pragma once

#include "fixtures.h"
#include "rutaprograma.h"

#include <QDir>
#include <QFile>
#include <QMetaType>

// What a test leaves at codigos.dat in a program folder where it wrote one.
enum class Codigos {
    Intacto,        // the file as written
    Borrado,        // removed
    Carpeta,        // replaced by a folder of that name
    EnlaceRoto,     // replaced by a symbolic link to nothing
    EnlaceACarpeta, // replaced by a symbolic link to a folder
    EnlaceCircular, // replaced by a symbolic link to itself
    SinPermiso,     // the user may not read it (see permisos.h for root)
    Sustituido,     // another file renamed over it, as an editor saves: kCodigosNuevos
    Vaciado,        // truncated to nothing
    Cortado,        // truncated to the given length
};
Q_DECLARE_METATYPE(Codigos)

inline const QByteArray kCodigosNuevos = "200000 Tarnelo nuevo\r\n";

// Changes the code file of `carpeta` as `cambio` says; true when done.
inline bool cambiarCodigos(const CarpetaPrograma &carpeta, Codigos cambio,
                           qsizetype longitudCortada = 0)
{
    const QString codigos = carpeta.fichero(kFicheroCodigos);
    const auto enSuLugar = [&](const auto &crear) { return QFile::remove(codigos) && crear(); };
    switch (cambio) {
    case Codigos::Intacto:
        return QFile::exists(codigos);
    case Codigos::Borrado:
        return QFile::remove(codigos);
    case Codigos::Carpeta:
        return enSuLugar([&] { return QDir(carpeta.ruta()).mkdir(kFicheroCodigos); });
    case Codigos::EnlaceRoto:
        return enSuLugar(
            [&] { return QFile::link(carpeta.fichero(QStringLiteral("no-existe.dat")), codigos); });
    case Codigos::EnlaceACarpeta:
        return enSuLugar([&] {
            return QDir(carpeta.ruta()).mkdir(QStringLiteral("carpeta"))
                && QFile::link(carpeta.fichero(QStringLiteral("carpeta")), codigos);
        });
    case Codigos::EnlaceCircular:
        return enSuLugar([&] { return QFile::link(codigos, codigos); });
    case Codigos::SinPermiso:
        return QFile::setPermissions(codigos, QFile::WriteOwner);
    case Codigos::Sustituido:
        return carpeta.escribir(QStringLiteral("nuevo.dat"), kCodigosNuevos) && enSuLugar([&] {
                   return QFile::rename(carpeta.fichero(QStringLiteral("nuevo.dat")), codigos);
               });
    case Codigos::Vaciado:
        return QFile::resize(codigos, 0);
    case Codigos::Cortado:
        return QFile::resize(codigos, longitudCortada);
    }
    return false;
}
