// The spreadsheet exchange of the key editor: importing a CSV beside
// exporting the same key, at growing sizes. Import should grow as export
// does, in proportion to the file: the ratio import/export stays put.
//
//   bench_csv [records...]              default: 10000 100000 1000000

#include "clave.h"
#include "clavesintetica.h"
#include "csvclave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

// The best of a few runs, in milliseconds: the machine is shared.
template <typename F>
double mejorDe(int veces, F &&trabajo)
{
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        trabajo();
        mejor = std::min(mejor, reloj.nsecsElapsed() / 1e6);
    }
    return mejor;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<qint64> tamanos;
    for (const QString &a : QCoreApplication::arguments().mid(1))
        tamanos.append(a.toLongLong());
    if (tamanos.isEmpty())
        tamanos = {10000, 100000, 1000000};

    QTextStream salida(stdout);
    salida << "records\tspecies\tCSV MB\texport ms\timport ms\timport/export\n";
    for (const qint64 registros : std::as_const(tamanos)) {
        ClaveSintetica sintetica;
        sintetica.registros = registros;
        // Names unique per species, as an importable spreadsheet needs.
        const Clave clave = Clave::deBytes(claveSintetica(sintetica));
        QByteArray csv;
        const int veces = registros >= 1000000 ? 1 : 3;
        const double exportar = mejorDe(veces, [&] { csv = csvDeClave(clave); });
        int especies = 0;
        const double importar = mejorDe(veces, [&] {
            const ImportacionCsv importacion = claveDeCsv(csv);
            if (!importacion.errores.isEmpty())
                qFatal("the exported key does not import");
            especies = importacion.clave.numEspecies();
        });
        salida << registros << '\t' << especies << '\t' << QString::number(csv.size() / 1e6, 'f', 1)
               << '\t' << QString::number(exportar, 'f', 1) << '\t' << QString::number(importar, 'f', 1)
               << '\t' << QString::number(importar / exportar, 'f', 2) << Qt::endl;
    }
    return 0;
}
