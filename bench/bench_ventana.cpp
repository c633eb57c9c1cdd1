// The press of "Determinar" as the user feels it, and the program's start-up.
//
//   bench_ventana            both, on the platform Qt picks (run it under
//                            xvfb-run for an X server, or with
//                            QT_QPA_PLATFORM=offscreen)
//
// Press: the time from the click to the window painted with the list, for code
// files whose answer lists 1e3, 1e5 and 1e6 names, beside a reference in the
// same run: the determination alone, then a bare QListView over a
// QStringListModel of the same names with uniform item sizes, shown and painted.
//
// Start-up: a whole process, from its start to the first painted frame of the
// main window, beside a bare QApplication process that quits at once; and the
// peak memory of the program with the sample data. Each is the best of five.
//
// One line of 50 MB with no line end, as a broken code file may hold: the
// press to the list painted, the choice of its one entry to the picture
// window painted, and the peak memory of that process beside the same in a
// process whose code file holds one short line.

#include "determinacion.h"
#include "medida.h"
#include "form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>


namespace {

QTextStream salida(stdout);

void escribirCodigos(const QString &carpeta, int nombres)
{
    QFile f(carpeta + "/codigos.dat");
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the code file");
    QByteArray bytes;
    for (int i = 0; i < nombres; ++i)
        bytes += "100000 Tarnelo reticulatus var. " + QByteArray::number(i) + "\r\n";
    f.write(bytes);
}

double milisegundos(const QElapsedTimer &reloj) { return double(reloj.nsecsElapsed()) / 1e6; }

double pulsacionEnVentana(const QString &carpeta)
{
    Form1 ventana([carpeta] { return carpeta + u'/'; });
    ventana.show();
    ventana.repaint();
    QCoreApplication::processEvents();
    auto *boton = ventana.findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *lista = ventana.findChild<QWidget *>(QStringLiteral("List1"));
    QElapsedTimer reloj;
    reloj.start();
    boton->click();
    lista->repaint();
    const double ms = milisegundos(reloj);
    ventana.hide();
    return ms;
}

double pulsacionDeReferencia(const QString &carpeta)
{
    QListView vista;
    QStringListModel modelo;
    vista.setUniformItemSizes(true);
    vista.setModel(&modelo);
    vista.resize(361, 69);
    vista.show();
    vista.repaint();
    QCoreApplication::processEvents();
    QElapsedTimer reloj;
    reloj.start();
    modelo.setStringList(determinarConPatron(QStringLiteral("******"), carpeta + "/codigos.dat").lista);
    vista.repaint();
    return milisegundos(reloj);
}

template <typename Medida>
double mejorDe(int veces, Medida medida)
{
    double mejor = 1e30;
    for (int i = 0; i < veces; ++i)
        mejor = std::min(mejor, medida());
    return mejor;
}

void medirPulsaciones()
{
    salida << "Press of \"Determinar\", click to list painted (" << QGuiApplication::platformName()
           << ")\n  names      window ms   reference ms   ratio\n";
    for (const int nombres : {1'000, 100'000, 1'000'000}) {
        QTemporaryDir dir;
        escribirCodigos(dir.path(), nombres);
        const double ventana = mejorDe(3, [&] { return pulsacionEnVentana(dir.path()); });
        const double referencia = mejorDe(3, [&] { return pulsacionDeReferencia(dir.path()); });
        salida << "  " << QString::number(nombres).leftJustified(9)
               << QString::number(ventana, 'f', 1).rightJustified(11)
               << QString::number(referencia, 'f', 1).rightJustified(15)
               << QString::number(ventana / referencia, 'f', 2).rightJustified(8) << '\n';
        salida.flush();
    }
}

// A child process: the program's own start, ending at the first paint.
int arrancarVentana(int &argc, char **argv)
{
    QApplication aplicacion(argc, argv);
    Form1 ventana([] { return QStringLiteral(TARNELO_PROGRAM_DIR "/"); });
    if (ventana.Form1_Load())
        return 2;
    struct PrimerPintado : QObject {
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                QTimer::singleShot(0, qApp, [] {
                    QTextStream(stdout) << picoMemoriaMb() << '\n';
                    QCoreApplication::exit(0);
                });
            return false;
        }
    } filtro;
    ventana.installEventFilter(&filtro);
    ventana.show();
    return aplicacion.exec();
}

int arrancarVacia(int &argc, char **argv)
{
    QApplication aplicacion(argc, argv);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return aplicacion.exec();
}

struct Arranque {
    double ms = 1e30;
    double picoMb = 0;
};

Arranque arranqueDeProceso(const QString &modo)
{
    Arranque mejor;
    for (int i = 0; i < 5; ++i) {
        QProcess p;
        QElapsedTimer reloj;
        reloj.start();
        p.start(QCoreApplication::applicationFilePath(), {modo});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            qFatal("start-up run failed: %s", p.readAllStandardError().constData());
        const double ms = milisegundos(reloj);
        if (ms < mejor.ms)
            mejor = {ms, p.readAllStandardOutput().trimmed().toDouble()};
    }
    return mejor;
}

void medirArranque()
{
    const Arranque programa = arranqueDeProceso(QStringLiteral("--arranque-ventana"));
    const Arranque vacia = arranqueDeProceso(QStringLiteral("--arranque-vacio"));
    salida << "Start-up to the first painted frame (" << QGuiApplication::platformName() << ")\n"
           << "  Form1 " << QString::number(programa.ms, 'f', 1) << " ms, bare QApplication "
           << QString::number(vacia.ms, 'f', 1) << " ms, ratio "
           << QString::number(programa.ms / vacia.ms, 'f', 2) << "; peak memory with the sample data "
           << QString::number(programa.picoMb, 'f', 1) << " MB\n";
}

// A child process: one press on the code file in `carpeta`, then a click on
// the list's first entry; prints both times in ms and the peak memory in MB.
int pulsarYElegir(int &argc, char **argv, const QString &carpeta)
{
    QApplication aplicacion(argc, argv);
    Form1 ventana([carpeta] { return carpeta + u'/'; });
    ventana.show();
    ventana.repaint();
    QCoreApplication::processEvents();
    auto *boton = ventana.findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *lista = ventana.findChild<QListView *>(QStringLiteral("List1"));

    QElapsedTimer reloj;
    reloj.start();
    boton->click();
    lista->repaint();
    const double pulsacion = milisegundos(reloj);

    reloj.restart();
    const QPoint entrada = lista->visualRect(lista->model()->index(0, 0)).center();
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, entrada, lista->viewport()->mapToGlobal(entrada),
                           Qt::LeftButton, tipo == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                             : Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(lista->viewport(), &evento);
    }
    QWidget *foto = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"Form2" && w->isVisible())
            foto = w;
    if (!foto)
        return 2;
    foto->repaint();
    const double eleccion = milisegundos(reloj);
    QTextStream(stdout) << pulsacion << ' ' << eleccion << ' ' << picoMemoriaMb() << '\n';
    return 0;
}

struct PulsacionYEleccion {
    double pulsacionMs = 1e30, eleccionMs = 1e30, picoMb = 0;
};

PulsacionYEleccion medirPulsacionYEleccion(const QByteArray &codigos)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("codigos.dat")));
    if (!f.open(QIODevice::WriteOnly) || f.write(codigos) != codigos.size())
        qFatal("cannot write the code file");
    f.close();
    PulsacionYEleccion mejor;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--pulsar-y-elegir"), dir.path()});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qFatal("press run failed: %s", p.readAllStandardError().constData());
        const QList<QByteArray> campos = p.readAllStandardOutput().trimmed().split(' ');
        const PulsacionYEleccion m{campos.value(0).toDouble(), campos.value(1).toDouble(),
                                   campos.value(2).toDouble()};
        if (m.pulsacionMs < mejor.pulsacionMs)
            mejor = m;
    }
    return mejor;
}

void medirNombreEnorme()
{
    constexpr qsizetype kLinea = 50'000'000;
    const PulsacionYEleccion corta = medirPulsacionYEleccion("000000 Tarnelo alfa");
    const PulsacionYEleccion enorme =
        medirPulsacionYEleccion("000000 " + QByteArray(kLinea - 7, 'x'));
    salida << "One line of " << kLinea / 1'000'000 << " MB with no line end ("
           << QGuiApplication::platformName() << "), best of 3\n"
           << "  press to list painted " << QString::number(enorme.pulsacionMs, 'f', 1)
           << " ms, choice to picture window painted " << QString::number(enorme.eleccionMs, 'f', 1)
           << " ms; peak memory " << QString::number(enorme.picoMb, 'f', 1) << " MB, "
           << QString::number(enorme.picoMb - corta.picoMb, 'f', 1)
           << " MB above a one-line file (" << QString::number(corta.picoMb, 'f', 1)
           << " MB)\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--pulsar-y-elegir")
        return pulsarYElegir(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && QByteArray(argv[1]) == "--arranque-ventana")
        return arrancarVentana(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--arranque-vacio")
        return arrancarVacia(argc, argv);

    QApplication aplicacion(argc, argv);
    medirPulsaciones();
    medirArranque();
    medirNombreEnorme();
    return 0;
}
