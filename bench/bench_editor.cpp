// The key editor's window on large and broken keys, offscreen: how long
// opening takes until the grid is painted, the longest time the window went
// without handling events meanwhile (what the user feels as a freeze), and
// how long the checker, running beside the window, takes to show its
// findings. Then one cell edit and one trial of the key.
//
//   bench_editor [RECORDS MOST-PER-SPECIES]...
//       default: 10000 8 1000000 1000, then a 50 MB name

#include "clavesintetica.h"
#include "modelorejilla.h"
#include "panelprobar.h"
#include "ventanaeditor.h"
#include "vigia.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>

namespace {

// Species of one to `porEspecie` adjacent records with Windows-1252 names,
// CR LF. The checker compares every pair of species: a key of a million
// records in species of a few records each keeps it busy for many minutes.
QByteArray clave(qint64 registros, int porEspecie)
{
    ClaveSintetica datos;
    datos.registros = registros;
    datos.porEspecie = porEspecie;
    return claveSintetica(datos);
}

// Binary bytes around a record whose name is 50 MB.
QByteArray rota()
{
    QByteArray basura(1 << 20, Qt::Uninitialized);
    QRandomGenerator azar(99);
    for (char &c : basura)
        c = char(azar.bounded(256));
    return basura + "\r\n000000 " + QByteArray(50 << 20, 'n') + "\r\n" + basura;
}

constexpr int kEsperaRevisionMs = 60000;

void medir(QTextStream &salida, const QString &que, const QByteArray &codigos)
{
    QTemporaryDir carpeta;
    QFile f(carpeta.filePath(QStringLiteral("codigos.dat")));
    if (!f.open(QIODevice::WriteOnly) || f.write(codigos) != codigos.size())
        qFatal("cannot write the key");
    f.close();

    VentanaEditor ventana;
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        qFatal("the window did not show");
    QSignalSpy revisada(&ventana.documento(), &Documento::revisada);
    Vigia vigia;
    QElapsedTimer reloj;
    reloj.start();
    // Opened from the event loop, as the user's menu choice would.
    QTimer::singleShot(0, &ventana, [&] { ventana.abrirCarpeta(carpeta.path()); });
    QTest::qWait(1);
    while (ventana.documento().clave().numEspecies() == 0 && reloj.elapsed() < 600000)
        QTest::qWait(1);
    ventana.rejilla()->viewport()->repaint();
    const qint64 abierta = reloj.elapsed();
    // The checks run beside the window; a key of hundreds of thousands of
    // species keeps them busy for long, and the window goes on meanwhile.
    const bool aTiempo = revisada.wait(kEsperaRevisionMs);
    const QString revisadaMs = aTiempo ? QStringLiteral("%1 ms").arg(reloj.elapsed())
                                       : QStringLiteral("> %1 s").arg(kEsperaRevisionMs / 1000);
    const qint64 peor = vigia.peorMs();

    // A species that is a full product: an edit of another would ask first.
    const QList<Especie> &especies = ventana.documento().clave().especies();
    int fila = 0;
    while (fila + 1 < especies.size() && !especies.at(fila).esProductoCompleto())
        ++fila;
    reloj.restart();
    ventana.cambiarRespuestas(fila, 5, 0b11);
    ventana.rejilla()->viewport()->repaint();
    const qint64 edicion = reloj.elapsed();
    ventana.findChild<QDockWidget *>(QStringLiteral("panelProbarDock"))->raise();
    reloj.restart();
    ventana.findChild<PanelProbar *>()->actualizar();
    const qint64 prueba = reloj.elapsed();
    ventana.documento().pila().clear();

    salida << "| " << que << " | " << QString::number(codigos.size() / 1e6, 'f', 1) << " | "
           << ventana.documento().clave().numEspecies() << " | " << abierta << " ms | " << peor
           << " ms | " << revisadaMs << " | " << edicion << " ms | " << prueba << " ms |\n";
    salida.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ajustes;
    qputenv("XDG_CONFIG_HOME", ajustes.path().toLocal8Bit());
    QApplication app(argc, argv);
    // records, then the most records a species has (twice the mean)
    QList<std::pair<qint64, int>> claves;
    for (int i = 1; i + 1 < argc; i += 2)
        claves.append({QByteArray(argv[i]).toLongLong(), QByteArray(argv[i + 1]).toInt()});
    if (claves.isEmpty())
        claves = {{10000, 8}, {1000000, 1000}};

    QTextStream salida(stdout);
    salida << "| key | MB | species | open to painted grid | longest stall | checks shown | "
              "cell edit | trial |\n|---|---|---|---|---|---|---|---|\n";
    for (const auto &[registros, porEspecie] : std::as_const(claves))
        medir(salida, QStringLiteral("%1 records").arg(registros), clave(registros, porEspecie));
    medir(salida, QStringLiteral("50 MB name, binary bytes"), rota());
    // Checks still running are not waited for, as the editor does at exit.
    std::_Exit(0);
}
