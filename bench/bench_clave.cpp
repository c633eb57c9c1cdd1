// Opening and saving a key in the editor's model, beside one press of
// "Determinar" over the same codigos.dat (what the program itself costs), with
// each measurement's peak memory. Also a broken file: a name of 50 MB among
// binary bytes. Every measurement runs in a fresh process of this program.
//
//   bench_clave [records...]              default: 10000 1000000
//   bench_clave --medir MODE FOLDER       (internal: one measurement)
//   bench_clave --escribir RECORDS FOLDER (the key measured, for a profiler)

#include "archivoclave.h"
#include "determinacion.h"
#include "clavesintetica.h"
#include "medida.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace {

// A key as a data author writes it: species of one to eight adjacent records,
// Windows-1252 names, CR LF.
void escribirClave(const QString &ruta, qint64 registros)
{
    ClaveSintetica clave;
    clave.registros = registros;
    escribirClaveSintetica(ruta, clave);
}

// A damaged file: binary bytes, a record whose name is 50 MB, more bytes.
void escribirRoto(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(ruta));
    QRandomGenerator azar(99);
    QByteArray basura(1 << 20, Qt::Uninitialized);
    for (char &c : basura)
        c = char(azar.bounded(256));
    f.write(basura);
    f.write("\r\n000120 ");
    f.write(QByteArray(50 << 20, 'x'));
    f.write("\r\n");
    f.write(basura);
}

int medir(const QString &modo, const QString &carpeta)
{
    std::optional<Cronometro> reloj;
    qint64 resultado = 0;
    if (modo == u"escaneo") {
        reloj.emplace();
        resultado = determinarConPatron(QStringLiteral("1*****"),
                                        QDir(carpeta).filePath(kFicheroCodigos)).lista.size();
    } else {
        ArchivoClave archivo(carpeta);
        Clave clave;
        if (modo == u"abrir")
            reloj.emplace();
        if (archivo.abrir(clave) != ArchivoClave::Resultado::Hecho)
            qFatal("cannot open %s", qPrintable(carpeta));
        resultado = clave.numRegistros();
        if (modo != u"abrir") {
            // One edit, so that the save is a real one; the first save also
            // writes the .bak copy, a later one only the file.
            clave.renombrarEspecie(0, QStringLiteral("Tarnelo renombrado"));
            if (modo == u"guardar-otra-vez" && archivo.guardar(clave) != ArchivoClave::Resultado::Hecho)
                qFatal("cannot save");
            reloj.emplace();
            if (archivo.guardar(clave) != ArchivoClave::Resultado::Hecho)
                qFatal("cannot save");
        }
    }
    return informarMedida(*reloj, resultado);
}

QString ms(double segundos)
{
    return QString::number(segundos * 1e3, 'f', 1).rightJustified(8) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == u"--medir")
        return medir(args[1], args[2]);
    if (args.size() == 3 && args[0] == u"--escribir") {
        escribirClave(QDir(args[2]).filePath(kFicheroCodigos), args[1].toLongLong());
        return 0;
    }

    const QList<qint64> tamanos = tamanosPedidos(args, {10'000, 1'000'000});

    QTemporaryDir dir;
    QTextStream out(stdout);
    // Each time beside the scan's twice: by the clock, and (in brackets) by
    // processor time, which a machine shared with other work disturbs less.
    out << "file              MB    | scan        | open        x scan (cpu)  peak MB "
           "| save (1st, .bak)  x scan (cpu) | save (later)  x scan (cpu)  peak MB\n";
    const auto fila = [&](const QString &nombre) {
        const QString ruta = QDir(dir.path()).filePath(kFicheroCodigos);
        const double mb = double(QFileInfo(ruta).size()) / 1e6;
        const Medida escaneo = medirEnProceso(QStringLiteral("escaneo"), dir.path());
        const Medida abrir = medirEnProceso(QStringLiteral("abrir"), dir.path());
        const Medida guardar = medirEnProceso(QStringLiteral("guardar"), dir.path());
        // The file now holds the edit: each run starts from the same one anyway.
        const Medida otraVez = medirEnProceso(QStringLiteral("guardar-otra-vez"), dir.path());
        const auto veces = [&](const Medida &m) {
            return QString::number(m.segundos / escaneo.segundos, 'f', 2).rightJustified(5)
                + QStringLiteral(" (%1)").arg(
                    QString::number(m.cpu / escaneo.cpu, 'f', 2).rightJustified(5));
        };
        out << nombre.leftJustified(17) << QString::number(mb, 'f', 1).rightJustified(6) << " | "
            << ms(escaneo.segundos) << " | " << ms(abrir.segundos) << "  " << veces(abrir) << "  "
            << QString::number(abrir.picoMb, 'f', 1).rightJustified(7) << " | "
            << ms(guardar.segundos) << "       " << veces(guardar) << " | "
            << ms(otraVez.segundos) << "   " << veces(otraVez) << "  "
            << QString::number(otraVez.picoMb, 'f', 1).rightJustified(7) << '\n';
        out.flush();
    };
    for (const qint64 n : tamanos) {
        escribirClave(QDir(dir.path()).filePath(kFicheroCodigos), n);
        fila(QStringLiteral("%1 records").arg(n));
    }
    escribirRoto(QDir(dir.path()).filePath(kFicheroCodigos));
    fila(QStringLiteral("50 MB name"));
    return 0;
}
