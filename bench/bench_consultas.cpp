// Times what the web page asks of a key held in memory, beside one press of
// "Determinar" over the same file: reading the key into memory, and the next
// question with every answer at "¿?" (the whole key). Each measurement runs in
// a fresh process of this program, so that its peak memory is its own.
//
//   bench_consultas [records...]          default: 10000 1000000
//   bench_consultas --medir MODE FILE     (internal: one measurement)
//
// The keys are those bench_determinacion writes.

#include "clavecompacta.h"
#include "consultas.h"
#include "determinacion.h"
#include "medida.h"
#include "tabla.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One measurement in this process: prints "seconds result peak-MB".
int medir(const QString &modo, const QString &ruta)
{
    QElapsedTimer reloj;
    if (modo == "determinar") {
        reloj.start();
        const qint64 entradas = qint64(determinarConPatron(QStringLiteral("******"), ruta).lista.size());
        return informarMedida(double(reloj.nsecsElapsed()) / 1e9, entradas);
    }
    QByteArray bytes = leer(ruta);
    reloj.start();
    const motor::ClaveCompacta clave(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    double segundos = double(reloj.nsecsElapsed()) / 1e9;
    bytes = QByteArray();
    qint64 resultado = qint64(clave.bytesEnMemoria());
    if (modo == "pregunta") {
        reloj.restart();
        const motor::Sugerencia s = motor::siguientePregunta(clave, "******", motor::espacioDeCodigos());
        segundos = double(reloj.nsecsElapsed()) / 1e9;
        resultado = s.caracteristica;
    }
    return informarMedida(segundos, resultado);
}

QString cifra(double v, int decimales, int ancho)
{
    return QString::number(v, 'f', decimales).rightJustified(ancho);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "--medir")
        return medir(args[1], args[2]);

    const QList<qint64> tamanos = tamanosPedidos(args, {10'000, 1'000'000});

    const QString escritor = QDir(QCoreApplication::applicationDirPath()).filePath("bench_determinacion");
    QTemporaryDir dir;
    QTextStream out(stdout);
    out << "records    MB    | determine       | read into memory          | next question \"******\"\n"
        << "                 |    time peak MB |    time   ratio peak MB  |    time   ratio peak MB  ÷ file\n";
    for (const qint64 n : tamanos) {
        const QString ruta = dir.filePath("codigos.dat");
        if (QProcess::execute(escritor, {"--escribir", ruta, QString::number(n)}) != 0)
            qFatal("cannot write the key with %s", qPrintable(escritor));
        const double mb = double(QFileInfo(ruta).size()) / 1e6;
        const Medida d = medirEnProceso("determinar", ruta);
        const Medida c = medirEnProceso("clave", ruta);
        const Medida p = medirEnProceso("pregunta", ruta);
        out << QString::number(n).leftJustified(9) << cifra(mb, 1, 6) << "  | "
            << cifra(d.segundos * 1e3, 1, 7) << cifra(d.picoMb, 1, 8) << " | "
            << cifra(c.segundos * 1e3, 1, 7) << cifra(c.segundos / d.segundos, 2, 7) << 'x'
            << cifra(c.picoMb, 1, 8) << "  | " << cifra(p.segundos * 1e3, 1, 7)
            << cifra(p.segundos / d.segundos, 2, 7) << 'x' << cifra(p.picoMb, 1, 8)
            << cifra(p.picoMb / mb, 2, 7) << "x\n";
        out.flush();
    }
    return 0;
}
