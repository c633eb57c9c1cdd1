#pragma once

#include <QFile>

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
