#pragma once

// Large keys for the benchmarks, as a data author writes them: each species a
// run of one to `porEspecie` adjacent records, one per combination of its
// characteristics, Windows-1252 names, CR LF.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <functional>

struct ClaveSintetica {
    qint64 registros = 0;
    int porEspecie = 8;
    quint32 semilla = 4321;
    std::function<QByteArray(qint64 especie)> nombre = [](qint64 especie) {
        return "Tarnelo rub\xE9olus var. " + QByteArray::number(especie);
    };
};

// Hands the key out in blocks of about a megabyte, so that a key of ten
// million records never has to sit whole in memory.
inline void generarClave(const ClaveSintetica &clave,
                         const std::function<void(const QByteArray &)> &escribir)
{
    QRandomGenerator azar(clave.semilla);
    const int maximos[6] = {6, 6, 2, 1, 2, 1};
    QByteArray bloque;
    qint64 escritos = 0;
    for (qint64 especie = 0; escritos < clave.registros; ++especie) {
        const QByteArray nombre = clave.nombre(especie);
        char codigos[6];
        for (int j = 0; j < 6; ++j)
            codigos[j] = char('0' + azar.bounded(maximos[j] + 1));
        const int combinaciones = 1 + azar.bounded(clave.porEspecie);
        for (int c = 0; c < combinaciones && escritos < clave.registros; ++c, ++escritos) {
            // Vary the characteristics that vary within a species; the cap
            // colour stays, as it mostly does in a real key.
            codigos[1 + azar.bounded(5)] = char('0' + azar.bounded(2));
            bloque.append(codigos, 6).append(' ').append(nombre).append("\r\n");
        }
        if (bloque.size() > (1 << 20)) {
            escribir(bloque);
            bloque.clear();
        }
    }
    escribir(bloque);
}

inline QByteArray claveSintetica(const ClaveSintetica &clave)
{
    QByteArray bytes;
    generarClave(clave, [&bytes](const QByteArray &bloque) { bytes += bloque; });
    return bytes;
}

inline void escribirClaveSintetica(const QString &ruta, const ClaveSintetica &clave)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(ruta));
    generarClave(clave, [&f](const QByteArray &bloque) { f.write(bloque); });
}
