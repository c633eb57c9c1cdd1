// Times one press of "Determinar" over large code files, beside a plain line
// count of the same file (what `wc -l` does: read() and memchr), and reports
// each run's peak memory. Every measurement runs in a fresh process of this
// same program, so that a peak belongs to that measurement alone.
//
//   bench_determinacion [records...]        default: 10000 1000000 10000000
//   bench_determinacion --medir MODE FILE    (internal: one measurement)
//   bench_determinacion --escribir FILE N    writes the key of N records alone
//                                            (for bench/bench_web.py)

#include "determinacion.h"
#include "clavesintetica.h"
#include "medida.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const kEpitetos[] = {
    "aurantiacus", "fuscipes", "rubéolus", "citrinellus", "pallidus", "obscurus",
    "luridipes", "sanguineus", "olivaceus", "ochraceus", "roseofuscus", "viridulus",
    "cupreus", "flavipes", "reticulatus", "impolitus", "aestivalis", "montanus",
    "silvicola", "pinicola", "quercinus", "castaneus", "nigrescens", "cyanescens",
    "albidus", "griseus", "fulvus", "rubellus", "luteolus", "carneus",
};

// The keys are written with runs of adjacent records per species and epithets
// with accents, in Windows-1252.
void escribirFichero(const QString &ruta, qint64 registros)
{
    ClaveSintetica clave;
    clave.registros = registros;
    clave.semilla = 1234;
    clave.nombre = [](qint64 especie) {
        return "Tarnelo "
            + QByteArray(kEpitetos[especie % std::size(kEpitetos)]).replace("é", "\xE9")
            + (especie >= qint64(std::size(kEpitetos))
                   ? " var. " + QByteArray::number(especie / qint64(std::size(kEpitetos)))
                   : QByteArray());
    };
    escribirClaveSintetica(ruta, clave);
}

// What `wc -l` does.
qint64 contarLineas(const QString &ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY);
    if (fd < 0)
        return -1;
    static char buffer[1 << 17];
    qint64 lineas = 0;
    ssize_t leidos;
    while ((leidos = ::read(fd, buffer, sizeof buffer)) > 0) {
        for (const char *p = buffer, *fin = buffer + leidos;
             (p = static_cast<const char *>(std::memchr(p, '\n', size_t(fin - p)))); ++p)
            ++lineas;
    }
    ::close(fd);
    return lineas;
}

// One measurement in this process: prints "seconds entries peak-MB".
int medir(const QString &modo, const QString &ruta)
{
    QElapsedTimer reloj;
    reloj.start();
    qint64 resultado = 0;
    if (modo == "wc")
        resultado = contarLineas(ruta);
    else
        resultado = determinarConPatron(modo, ruta).lista.size();
    return informarMedida(double(reloj.nsecsElapsed()) / 1e9, resultado);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "--medir")
        return medir(args[1], args[2]);
    if (args.size() == 3 && args[0] == "--escribir") {
        escribirFichero(args[1], args[2].toLongLong());
        return 0;
    }

    const QList<qint64> tamanos = tamanosPedidos(args, {10'000, 1'000'000, 10'000'000});

    QTemporaryDir dir;
    QTextStream out(stdout);
    out << "records   MB     | wc -l        | pattern  time      MB/s    x wc  entries    peak MB\n";
    for (const qint64 n : tamanos) {
        const QString ruta = dir.filePath("codigos.dat");
        escribirFichero(ruta, n);
        const double mb = double(QFileInfo(ruta).size()) / 1e6;
        contarLineas(ruta); // warm the page cache
        const Medida wc = medirEnProceso("wc", ruta);
        for (const QString &patron : {QStringLiteral("1*****"), QStringLiteral("******")}) {
            const Medida d = medirEnProceso(patron, ruta);
            out << qSetFieldWidth(9) << Qt::left << n << qSetFieldWidth(0) << ' '
                << QString::number(mb, 'f', 1).leftJustified(6) << " | "
                << QString::number(wc.segundos * 1e3, 'f', 2).rightJustified(8) << " ms | "
                << patron << "  " << QString::number(d.segundos * 1e3, 'f', 2).rightJustified(8)
                << " ms " << QString::number(mb / d.segundos, 'f', 0).rightJustified(6) << "  "
                << QString::number(d.segundos / wc.segundos, 'f', 2).rightJustified(5) << "  "
                << QString::number(d.resultado).rightJustified(9) << "  "
                << QString::number(d.picoMb, 'f', 1).rightJustified(7) << '\n';
            out.flush();
        }
        QFile::remove(ruta);
    }
    return 0;
}
