// The key editor's live checks (the «Comprobaciones» panel) on a key of a
// whole region: the real window, offscreen, on a key of 37,540 species (the
// largest of the import series, written by the same generator). It prints the
// time from opening to the findings shown, and from each of three edits (an
// answer changed, a species renamed, one deleted) to the findings updated,
// beside one determination "******" of the same file and the same check run
// alone in this thread, the best of a few of each. The longest the window went
// without handling events is printed too: the checks must run beside it.
//
//   bench_comprobaciones [SPECIES] [ROUNDS] [PNG] [PHOTOS]   default: 37540 3 - 0
//       PNG: where to save a picture of the window once the checks of the
//       opened key are shown ("-": none); PHOTOS: how many of the first
//       species have a photograph in imgs/ (links to one 480x360 JPEG)

#include "clavesintetica.h"
#include "determinacion.h"
#include "medida.h"
#include "revisionclave.h"
#include "rutafoto.h"
#include "ventanaeditor.h"
#include "vigia.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

namespace {

// The synthetic key up to, not including, its species number `especies`:
// the same generator, seed and species sizes as the import series.
QByteArray claveDeEspecies(int especies)
{
    ClaveSintetica datos;
    datos.registros = qint64(especies) * 6;
    const QByteArray bytes = claveSintetica(datos);
    const QByteArray corte = " var. " + QByteArray::number(especies) + "\r\n";
    const qsizetype fin = bytes.indexOf(corte);
    if (fin < 0)
        qFatal("the generator made fewer species than asked");
    return bytes.first(bytes.lastIndexOf('\n', fin) + 1);
}

// Answers the one dialog an edit shows: a name typed in, or the deletion
// accepted.
void responderDialogos(const QString &nombre)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *entrada = qobject_cast<QInputDialog *>(modal)) {
        entrada->setTextValue(nombre);
        entrada->accept();
    } else if (auto *caja = qobject_cast<QMessageBox *>(modal)) {
        for (QAbstractButton *boton : caja->buttons()) {
            if (caja->buttonRole(boton) == QMessageBox::AcceptRole) {
                boton->click();
                return;
            }
        }
        caja->reject();
    }
}

// imgs/ with a photograph for each of the first `cuantas` species: hard
// links to one picture of the sample photographs' size, which the checker
// reads and decodes as it would thousands of different ones.
void escribirFotos(const QString &carpeta, const Clave &clave, int cuantas)
{
    if (cuantas <= 0)
        return;
    QDir(carpeta).mkpath(kCarpetaFotos);
    const QString modelo = QDir(carpeta).filePath(QStringLiteral("modelo.jpg"));
    QImage foto(480, 360, QImage::Format_RGB32);
    foto.fill(QColor(150, 102, 58));
    QPainter(&foto).drawEllipse(120, 60, 240, 240);
    if (!foto.save(modelo, "JPG"))
        qFatal("cannot write the photograph");
    for (int e = 0; e < std::min(cuantas, clave.numEspecies()); ++e) {
        const QByteArray destino = QFile::encodeName(rutaFoto(carpeta, clave.especie(e).nombre));
        if (::link(QFile::encodeName(modelo).constData(), destino.constData()) != 0)
            qFatal("cannot link %s", destino.constData());
    }
    QFile::remove(modelo);
}

constexpr int kEsperaMs = 600000;

struct Hasta {
    double primeras = 0; // the first findings shown, the photographs' perhaps still missing
    double todas = 0;    // the photographs' too
};

// Milliseconds from `edicion` (run from the event loop, as a menu choice
// is) to the findings of the key after it shown in the panel: first those
// that need no photograph decoded (alVerPrimeras is called then), then all.
Hasta hastaHallazgos(VentanaEditor &ventana, const std::function<void()> &edicion,
                     const std::function<void()> &alVerPrimeras = {})
{
    const Documento &documento = ventana.documento();
    QSignalSpy revisada(&documento, &Documento::revisada);
    QElapsedTimer reloj;
    reloj.start();
    QTimer::singleShot(0, &ventana, edicion);
    Hasta hasta;
    // The panel is filled by the window's own slot, connected before the spy.
    do {
        if (!revisada.wait(kEsperaMs))
            qFatal("no findings after %d s", kEsperaMs / 1000);
        if (hasta.primeras == 0 && !documento.revisando()) {
            hasta.primeras = double(reloj.nsecsElapsed()) / 1e6;
            if (alVerPrimeras)
                alVerPrimeras();
        }
    } while (documento.revisando() || documento.revisandoFotos());
    hasta.todas = double(reloj.nsecsElapsed()) / 1e6;
    return hasta;
}

QString ms(double v)
{
    return QString::number(v, 'f', v < 10 ? 1 : 0) + QStringLiteral(" ms");
}

// The best of `rondas` determinations "******" of the file, in ms.
double determinacionDe(const QString &ruta, int rondas)
{
    double mejor = 1e300;
    for (int r = 0; r < rondas; ++r) {
        Cronometro uno;
        if (determinarConPatron(QStringLiteral("******"), ruta).lista.isEmpty())
            qFatal("the determination listed nothing");
        mejor = std::min(mejor, uno.segundos() * 1e3);
    }
    return mejor;
}

// The check the panel runs, alone on this thread, after the window's: the
// photographs' readability is remembered by then, as after opening.
double revisionDe(const Clave &clave, const QString &carpeta, int rondas)
{
    double mejor = 1e300;
    for (int r = 0; r < rondas; ++r) {
        Cronometro uno;
        if (revisarClave(clave, carpeta).cifras.especies != clave.numEspecies())
            qFatal("the check saw another number of species");
        mejor = std::min(mejor, uno.segundos() * 1e3);
    }
    return mejor;
}

struct Ediciones {
    double respuesta = 1e300;
    double renombre = 1e300;
    double borrado = 1e300;
};

// From each edit to its findings shown, the best of `rondas` of each, in ms.
// nombreNuevo: what the rename dialog is answered with.
Ediciones medirEdiciones(VentanaEditor &ventana, int rondas, QString &nombreNuevo)
{
    Ediciones mejores;
    const Documento &documento = ventana.documento();
    for (int r = 0; r < rondas; ++r) {
        // A species that holds every combination of its answers: an answer
        // of another changed would ask first.
        const QList<Especie> &todas = documento.clave().especies();
        int fila = int(todas.size()) / 2;
        while (fila + 1 < todas.size() && !todas.at(fila).esProductoCompleto())
            ++fila;
        const unsigned antes = todas.at(fila).respuestas()[5];
        mejores.respuesta = std::min(mejores.respuesta, hastaHallazgos(ventana, [&, fila, antes] {
            ventana.cambiarRespuestas(fila, 5, antes == 0b01 ? 0b11 : 0b01);
        }).todas);
        ventana.rejilla()->setCurrentIndex(ventana.rejilla()->model()->index(fila, 0));
        nombreNuevo = QStringLiteral("Tarnelo renombrado %1").arg(r);
        mejores.renombre = std::min(mejores.renombre,
                                    hastaHallazgos(ventana, [&] { ventana.renombrarEspecie(); }).todas);
        if (documento.clave().especie(fila).nombre != nombreNuevo)
            qFatal("the species was not renamed");
        const int antesDeBorrar = documento.clave().numEspecies();
        mejores.borrado = std::min(mejores.borrado,
                                   hastaHallazgos(ventana, [&] { ventana.borrarEspecie(); }).todas);
        if (documento.clave().numEspecies() != antesDeBorrar - 1)
            qFatal("the species was not deleted");
    }
    return mejores;
}

} // namespace

int main(int argc, char *argv[])
{
    // Everything this window could inherit from a desktop, set here.
    QTemporaryDir entorno;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(entorno.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(entorno.filePath(QStringLiteral("datos"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(entorno.filePath(QStringLiteral("cache"))));
    const QString ejecucion = entorno.filePath(QStringLiteral("ejecucion"));
    QDir().mkpath(ejecucion);
    QFile::setPermissions(ejecucion, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ejecucion));
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("QT_STYLE_OVERRIDE");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int especies = args.size() > 0 ? args[0].toInt() : 37540;
    const int rondas = args.size() > 1 ? args[1].toInt() : 3;

    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("codigos.dat"));
    const QByteArray codigos = claveDeEspecies(especies);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(codigos) != codigos.size())
        qFatal("cannot write the key");
    f.close();

    const int fotos = args.size() > 3 ? args[3].toInt() : 0;
    escribirFotos(carpeta.path(), Clave::deBytes(codigos), fotos);

    QTextStream salida(stdout);
    salida << "key: " << especies << " species (" << fotos << " with a photograph), " << codigos.count('\n') << " records, "
           << QString::number(codigos.size() / 1e6, 'f', 1) << " MB; best of " << rondas
           << ", in ms\n";
    salida.flush();

    const double determinacion = determinacionDe(ruta, rondas);

    VentanaEditor ventana;
    ventana.resize(1280, 800);
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        qFatal("the window did not show");
    Vigia vigia;
    QString nombreNuevo;
    QTimer dialogos;
    dialogos.setInterval(5);
    QObject::connect(&dialogos, &QTimer::timeout, [&nombreNuevo] { responderDialogos(nombreNuevo); });
    dialogos.start();

    // The picture of the first findings, the photographs' perhaps still coming.
    const auto retratar = [&] {
        if (args.size() > 2 && args[2] != QStringLiteral("-") && !ventana.grab().save(args[2]))
            qFatal("cannot write %s", qPrintable(args[2]));
    };
    const Hasta abrir = hastaHallazgos(ventana, [&] { ventana.abrirCarpeta(carpeta.path()); }, retratar);
    const qint64 peorAbrir = vigia.peorMs();
    vigia.reiniciar();
    const Ediciones ediciones = medirEdiciones(ventana, rondas, nombreNuevo);
    const qint64 peorEditar = vigia.peorMs();
    const double revision = revisionDe(ventana.documento().clave(), carpeta.path(), rondas);

    const auto fila = [&](const char *que, double v) {
        salida << que << ms(v).rightJustified(10) << QString::number(v / determinacion, 'f', 1).rightJustified(8)
               << QString::number(v / revision, 'f', 2).rightJustified(10) << '\n';
    };
    salida << "what                                time   x \"******\"  x check alone\n";
    fila("one determination \"******\"    ", determinacion);
    fila("the check alone, this thread  ", revision);
    fila("open to first findings shown  ", abrir.primeras);
    fila("open to photographs' findings ", abrir.todas);
    fila("answer changed to findings    ", ediciones.respuesta);
    fila("species renamed to findings   ", ediciones.renombre);
    fila("species deleted to findings   ", ediciones.borrado);
    salida << "longest the window went without events: " << peorAbrir << " ms while opening, "
           << peorEditar << " ms over the edits\n";
    salida.flush();
    // A check still running is not waited for, as the editor does at exit.
    std::_Exit(0);
}
