#pragma once

// Measurements in a fresh process of the benchmark itself, so that a peak of
// memory belongs to one measurement alone. The benchmark's main hands
// "--medir MODE PATH" to its own measuring function, which times the work and
// ends with informarMedida(); medirEnProceso() starts it and reads the figures.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <ctime>

struct Medida {
    double segundos = 1e30;
    qint64 resultado = 0;
    double picoMb = 0;
    // The processor time the work took, where the measuring function gave it:
    // on a machine shared with other builds it varies far less than the
    // clock, so ratios of it are steadier. 0 when not given.
    double cpu = 0;
};

// The clock and the processor time of this process, from now.
class Cronometro
{
public:
    Cronometro() : m_cpu(tiempoDeCpu()) { m_reloj.start(); }
    double segundos() const { return double(m_reloj.nsecsElapsed()) / 1e9; }
    double cpu() const { return tiempoDeCpu() - m_cpu; }

private:
    static double tiempoDeCpu()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }

    QElapsedTimer m_reloj;
    double m_cpu;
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

// In the measuring process: prints "seconds result peak-MB cpu-seconds" for
// the parent.
inline int informarMedida(double segundos, qint64 resultado, double cpu = 0)
{
    QTextStream(stdout) << segundos << ' ' << resultado << ' ' << picoMemoriaMb() << ' ' << cpu
                        << '\n';
    return 0;
}

inline int informarMedida(const Cronometro &cronometro, qint64 resultado)
{
    const double segundos = cronometro.segundos();
    return informarMedida(segundos, resultado, cronometro.cpu());
}

// The best of `veces` runs, each in a fresh process (the least processor
// time among them, too); the best of `mejor` and these.
inline Medida medirEnProceso(const QString &modo, const QString &ruta, int veces = 3,
                             Medida mejor = {})
{
    for (int i = 0; i < veces; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--medir"), modo, ruta});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            qFatal("measurement failed: %s", p.readAllStandardError().constData());
        const QList<QByteArray> campos = p.readAllStandardOutput().trimmed().split(' ');
        const Medida m{campos.value(0).toDouble(), campos.value(1).toLongLong(),
                       campos.value(2).toDouble(), campos.value(3).toDouble()};
        const double cpu = mejor.cpu > 0 ? std::min(mejor.cpu, m.cpu) : m.cpu;
        if (m.segundos < mejor.segundos)
            mejor = m;
        mejor.cpu = cpu;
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
