#pragma once

// Measurements in a fresh process of the benchmark itself, so that a peak of
// memory belongs to one measurement alone. The benchmark's main hands
// "--medir MODE PATH" to its own measuring function, which times the work and
// ends with informarMedida(); medirEnProceso() starts it and reads the figures.

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

struct Medida {
    double segundos = 1e30;
    qint64 resultado = 0;
    double picoMb = 0;
};

// Peak resident memory of this process in MB, from VmHWM: unlike getrusage's
// ru_maxrss, it starts afresh at exec and so does not carry the peak of the
// parent that started a measurement.
inline double picoMemoriaMb()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // readAll, not atEnd(): a /proc file has no size to be at the end of.
    const QList<QByteArray> lineas = estado.readAll().split('\n');
    for (const QByteArray &linea : lineas) {
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// In the measuring process: prints "seconds result peak-MB" for the parent.
inline int informarMedida(double segundos, qint64 resultado)
{
    QTextStream(stdout) << segundos << ' ' << resultado << ' ' << picoMemoriaMb() << '\n';
    return 0;
}

// The best of `veces` runs, each in a fresh process.
inline Medida medirEnProceso(const QString &modo, const QString &ruta, int veces = 3)
{
    Medida mejor;
    for (int i = 0; i < veces; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--medir"), modo, ruta});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            qFatal("measurement failed: %s", p.readAllStandardError().constData());
        const QList<QByteArray> campos = p.readAllStandardOutput().trimmed().split(' ');
        const Medida m{campos.value(0).toDouble(), campos.value(1).toLongLong(),
                       campos.value(2).toDouble()};
        if (m.segundos < mejor.segundos)
            mejor = m;
    }
    return mejor;
}

// The key sizes a benchmark measures: those named on its command line, or its
// own when none is.
inline QList<qint64> tamanosPedidos(const QStringList &args, const QList<qint64> &porDefecto)
{
    QList<qint64> tamanos;
    for (const QString &a : args)
        tamanos.append(a.toLongLong());
    return tamanos.isEmpty() ? porDefecto : tamanos;
}
