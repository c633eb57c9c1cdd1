// Times tarnelo-check over a code file of a million records, beside one press
// of "Determinar" over the same file, and reports each run's peak memory.
// Then keys of many species, as a family's or a region's key holds: the whole
// tarnelo-check, report included, as a multiple of one determination.
// Every measurement runs in a fresh process of this same program, so that a
// peak belongs to that measurement alone.
//
//   bench_checker [records]              default: 1000000, then the keys of
//                                        many species at 1e4, 1e5 and 1e6
//   bench_checker --especies [records…]  only the keys of many species
//   bench_checker --escribir RECORDS FOLDER  writes FOLDER/codigos.dat, a key
//                                        of many species, to profile the check
//   bench_checker --medir MODE FOLDER    (internal: one measurement)
//
// MODE: "check" (the whole check: codigos.dat, the photographs and the
// report), "codigos" (codigos.dat and the report, no photographs),
// "tarnelo-check" (the command line, its text written and dropped), or a
// Patron for one determination.

#include "analisisclave.h"
#include "clavesintetica.h"
#include "comprobacion.h"
#include "determinacion.h"
#include "rutafoto.h"
#include "lectorcodigos.h"
#include "medida.h"
#include "ordenes.h"
#include "revisorcodigos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Forty species, named as a data author names them (Windows-1252 accents).
const char *const kEpitetos[] = {
    "aurantiacus", "fuscipes",    "rub\xE9olus",  "citrinellus", "pallidus",    "obscurus",
    "luridipes",   "sanguineus",  "olivaceus",    "ochraceus",   "roseofuscus", "viridulus",
    "cupreus",     "flavipes",    "reticulatus",  "impolitus",   "aestivalis",  "montanus",
    "silvicola",   "pinicola",    "quercinus",    ("casta\xF1" "eus"), "nigrescens", "cyanescens",
    "albidus",     "griseus",     "fulvus",       "rubellus",    "luteolus",    "carneus",
    "umbrinus",    "vinosus",     "ignicolor",    "lacteolus",   "paludosus",   "rhodoxanthus",
    "sulphureus",  "xanthopus",   "glaucus",      "cinerascens",
};
constexpr int kEspecies = int(std::size(kEpitetos));

// Each species has its own combinations: one to three characteristics vary,
// with two or three codes each.
QList<QList<QByteArray>> combinacionesDeEspecies()
{
    QRandomGenerator azar(2024);
    const auto numCodigos = [](int i) {
        return caracteristicas()[i].codigoMaximo().unicode() - u'0' + 1;
    };
    QList<QList<QByteArray>> especies;
    for (int e = 0; e < kEspecies; ++e) {
        QList<QByteArray> combinaciones{QByteArray(kNumCaracteristicas, '0')};
        for (int i = 0; i < kNumCaracteristicas; ++i)
            combinaciones[0][i] = char('0' + azar.bounded(numCodigos(i)));
        const int varian = 1 + azar.bounded(3);
        for (int v = 0; v < varian; ++v) {
            const int i = azar.bounded(kNumCaracteristicas);
            QList<QByteArray> mas;
            for (int c = 0; c < std::min(numCodigos(i), 3); ++c) {
                for (QByteArray comb : combinaciones) {
                    comb[i] = char('0' + c);
                    if (!combinaciones.contains(comb) && !mas.contains(comb))
                        mas.append(comb);
                }
            }
            combinaciones += mas;
        }
        especies.append(combinaciones);
    }
    return especies;
}

// A key as a data author writes it, each species a run of adjacent records
// cycling through its combinations (a million records of forty species must
// repeat them many times over), or, barajado, every record of a species
// picked at random: the worst case for the records-apart check.
void escribirCarpeta(const QString &carpeta, qint64 registros, bool barajado)
{
    QFile f(QDir(carpeta).filePath(kFicheroCodigos));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(f.fileName()));
    const QList<QList<QByteArray>> especies = combinacionesDeEspecies();
    QList<int> siguiente(kEspecies, 0);
    QRandomGenerator azar(7);
    QByteArray bloque;
    for (qint64 r = 0; r < registros; ++r) {
        const int e = barajado ? int(azar.bounded(kEspecies)) : int(r * kEspecies / registros);
        const QList<QByteArray> &combinaciones = especies[e];
        bloque.append(combinaciones[siguiente[e]++ % combinaciones.size()])
            .append(' ')
            .append("Tarnelo ")
            .append(kEpitetos[e])
            .append("\r\n");
        if (bloque.size() > (1 << 20)) {
            f.write(bloque);
            bloque.clear();
        }
    }
    f.write(bloque);

    // The photographs, of the size of the sample ones.
    QDir(carpeta).mkpath(kCarpetaFotos);
    for (int e = 0; e < kEspecies; ++e) {
        QImage foto(480, 360, QImage::Format_RGB32);
        foto.fill(QColor::fromHsv(e * 9, 120, 200));
        QPainter(&foto).drawEllipse(120, 60, 240, 240);
        const QString nombre = decodificarNombre(QByteArray("Tarnelo ") + kEpitetos[e]);
        foto.save(rutaFoto(carpeta, nombre), "JPG");
    }
}

// One measurement in this process: prints "seconds result peak-MB".
int medir(const QString &modo, const QString &carpeta)
{
    const Cronometro cronometro;
    qint64 resultado = 0;
    if (modo == "check") {
        const Comprobacion c = comprobarCarpeta(carpeta, 100);
        resultado = c.errores + c.avisos;
    } else if (modo == "tarnelo-check") {
        // Written as to a terminal, in UTF-8, and dropped.
        QFile nulo(QStringLiteral("/dev/null"));
        if (!nulo.open(QIODevice::WriteOnly))
            qFatal("cannot open /dev/null");
        QTextStream salida(&nulo);
        QTextStream errores(stderr);
        resultado = ejecutarTarneloCheck({QStringLiteral("tarnelo-check"), carpeta}, salida,
                                         errores, QString());
    } else if (modo == "codigos") {
        const EspacioCodigos espacio;
        Hallazgos hallazgos(100);
        RevisorCodigos revisor(espacio, hallazgos);
        revisor.revisar(QDir(carpeta).filePath(kFicheroCodigos));
        resultado = analizarClave(revisor.lectura(), espacio).especies.size();
    } else {
        resultado = determinarConPatron(modo, QDir(carpeta).filePath(kFicheroCodigos)).lista.size();
    }
    return informarMedida(cronometro, resultado);
}

// Into the page cache, as for a second run.
void calentar(const QString &ruta)
{
    QFile f(ruta);
    if (f.open(QIODevice::ReadOnly))
        while (!f.read(1 << 20).isEmpty()) {
        }
}

void medirCuarentaEspecies(QTextStream &out, qint64 registros)
{
    for (const bool barajado : {false, true}) {
        QTemporaryDir dir;
        escribirCarpeta(dir.path(), registros, barajado);
        const QString codigos = QDir(dir.path()).filePath(kFicheroCodigos);
        const double mb = double(QFileInfo(codigos).size()) / 1e6;
        calentar(codigos);

        out << registros << " records, " << kEspecies << " species, "
            << QString::number(mb, 'f', 1) << " MB, CR LF, "
            << (barajado ? "each record of a random species (worst case)"
                         : "each species' records adjacent")
            << "\nbest of 3, each in a fresh process\n"
            << "what                                   time      peak MB   result\n";
        const struct {
            QString modo;
            const char *que;
            const char *resultado;
        } filas[] = {
            {"******", "one determination \"******\"      ", "entries"},
            {"1*****", "one determination \"1*****\"      ", "entries"},
            {"codigos", "checker: codigos.dat and report  ", "species"},
            {"check", "checker: all, with 40 photos     ", "findings"},
        };
        for (const auto &fila : filas) {
            const Medida m = medirEnProceso(fila.modo, dir.path());
            out << fila.que << QString::number(m.segundos * 1e3, 'f', 1).rightJustified(9)
                << " ms " << QString::number(m.picoMb, 'f', 1).rightJustified(8) << "   "
                << m.resultado << ' ' << fila.resultado << '\n';
            out.flush();
        }
        out << '\n';
    }
}

// Keys of many species, one to five adjacent records each (bench's synthetic
// key), no photographs: the whole tarnelo-check with its text report, against
// one determination of the same file.
void escribirMuchasEspecies(const QString &carpeta, qint64 registros)
{
    ClaveSintetica clave;
    clave.registros = registros;
    clave.porEspecie = 5;
    escribirClaveSintetica(QDir(carpeta).filePath(kFicheroCodigos), clave);
}

void medirMuchasEspecies(QTextStream &out, const QList<qint64> &tamanos)
{
    out << "keys of many species (1 to 5 adjacent records each, no imgs/), best of 5 rounds of "
           "the three, each in a fresh process;\n"
           "cpu x: the same ratio of processor times, steadier on a shared machine\n"
        << "records    species     MB | \"1*****\"    | \"******\"    | tarnelo-check   x \"1*****\"  "
           "x \"******\"  cpu x \"******\"  peak MB\n";
    for (const qint64 n : tamanos) {
        QTemporaryDir dir;
        const QString codigos = QDir(dir.path()).filePath(kFicheroCodigos);
        escribirMuchasEspecies(dir.path(), n);
        calentar(codigos);
        const double mb = double(QFileInfo(codigos).size()) / 1e6;
        // In rounds, so that a spell of load on the machine weighs on all three.
        Medida uno, todos, check;
        for (int ronda = 0; ronda < 5; ++ronda) {
            uno = medirEnProceso(QStringLiteral("1*****"), dir.path(), 1, uno);
            todos = medirEnProceso(QStringLiteral("******"), dir.path(), 1, todos);
            check = medirEnProceso(QStringLiteral("tarnelo-check"), dir.path(), 1, check);
        }
        const auto ms = [](double s) {
            return QString::number(s * 1e3, 'f', 1).rightJustified(8) + QStringLiteral(" ms");
        };
        out << QString::number(n).leftJustified(9) << QString::number(todos.resultado).rightJustified(8)
            << QString::number(mb, 'f', 1).rightJustified(7) << " | " << ms(uno.segundos) << " | "
            << ms(todos.segundos) << " | " << ms(check.segundos) << "   "
            << QString::number(check.segundos / uno.segundos, 'f', 1).rightJustified(9) << "  "
            << QString::number(check.segundos / todos.segundos, 'f', 1).rightJustified(9) << "  "
            << QString::number(check.cpu / todos.cpu, 'f', 1).rightJustified(13) << "  "
            << QString::number(check.picoMb, 'f', 1).rightJustified(7) << '\n';
        out.flush();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "--medir")
        return medir(args[1], args[2]);
    if (args.size() == 3 && args[0] == "--escribir") {
        escribirMuchasEspecies(args[2], args[1].toLongLong());
        return 0;
    }

    QTextStream out(stdout);
    QList<qint64> muchas{10'000, 100'000, 1'000'000};
    if (args.value(0) == "--especies") {
        if (args.size() > 1)
            muchas.clear();
        for (const QString &a : args.mid(1))
            muchas.append(a.toLongLong());
    } else {
        medirCuarentaEspecies(out, args.isEmpty() ? 1'000'000 : args[0].toLongLong());
    }
    medirMuchasEspecies(out, muchas);
    return 0;
}
