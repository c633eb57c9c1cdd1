#include "instanciaunica.h"
#include "principal.h"

#include <QDateTime>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>

namespace {

// What listens where a refused copy calls.
enum class Escucha { CopiaEnMarcha, Nadie, CopiaQueNoContesta };

// Runs the refused copy's call in a thread of its own, as a process of its
// own would, while this thread's event loop serves the running copy.
bool llamarMientrasSeAtiende(const QString &nombre)
{
    auto llamada = std::async(std::launch::async, [nombre] { return pedirQueSeMuestre(nombre); });
    while (llamada.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(10);
    return llamada.get();
}

} // namespace

// What lies in the lock folder when a copy starts.
enum class Bloqueo { Libre, Ocupado, OcupadoDesdeHaceUnaHora, Abandonado, SinCarpeta };
Q_DECLARE_METATYPE(Bloqueo)
Q_DECLARE_METATYPE(Escucha)

class TestInstanciaUnica : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void instanciaUnica_data()
    {
        QTest::addColumn<Bloqueo>("situacion");
        QTest::addColumn<bool>("otraEnEjecucion");
        QTest::newRow("no lock yet: the first copy runs") << Bloqueo::Libre << false;
        QTest::newRow("a lock held by a running copy refuses the start")
            << Bloqueo::Ocupado << true;
        QTest::newRow("a lock held for an hour by a running copy still refuses")
            << Bloqueo::OcupadoDesdeHaceUnaHora << true;
        QTest::newRow("a lock left by a copy that died is taken over")
            << Bloqueo::Abandonado << false;
        QTest::newRow("a folder that does not exist lets the program run")
            << Bloqueo::SinCarpeta << false;
    }
    void instanciaUnica()
    {
        QFETCH(Bloqueo, situacion);
        QFETCH(bool, otraEnEjecucion);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QString carpeta = tmp.path();
        const QString bloqueo = QDir(carpeta).filePath("tarnelo.lock");

        QLockFile ajeno(bloqueo);
        switch (situacion) {
        case Bloqueo::Libre:
            break;
        case Bloqueo::Ocupado:
            QVERIFY(ajeno.tryLock(0));
            break;
        case Bloqueo::OcupadoDesdeHaceUnaHora: {
            QVERIFY(ajeno.tryLock(0));
            QFile fichero(bloqueo);
            QVERIFY(fichero.open(QIODevice::ReadWrite));
            QVERIFY(fichero.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                        QFileDevice::FileModificationTime));
            break;
        }
        case Bloqueo::Abandonado: {
            const qint64 pid = pidDeUnProcesoTerminado();
            QVERIFY(pid > 0);
            QFile fichero(bloqueo);
            QVERIFY(fichero.open(QIODevice::WriteOnly));
            fichero.write(QByteArray::number(pid) + "\ntarnelo\n\n");
            break;
        }
        case Bloqueo::SinCarpeta:
            carpeta = QDir(carpeta).filePath("no/existe");
            break;
        }

        InstanciaUnica guardia(carpeta, "tarnelo");
        QCOMPARE(guardia.otraEnEjecucion(), otraEnEjecucion);
        if (!otraEnEjecucion && situacion != Bloqueo::SinCarpeta) {
            // The lock is now this copy's: another one is refused.
            InstanciaUnica segunda(carpeta, "tarnelo");
            QVERIFY(segunda.otraEnEjecucion());
        }
    }

    // A refused copy asks the running one to show its window, and gets an
    // answer; with nobody listening, or nobody answering within the wait, it
    // gives up.
    void llamadaDeOtraCopia_data()
    {
        QTest::addColumn<Escucha>("escucha");
        QTest::addColumn<bool>("atendida");
        QTest::newRow("a running copy is asked to show itself, and answers")
            << Escucha::CopiaEnMarcha << true;
        QTest::newRow("no copy listening: the call gives up at once") << Escucha::Nadie << false;
        QTest::newRow("a copy that takes the call and never answers: it gives up")
            << Escucha::CopiaQueNoContesta << false;
    }
    void llamadaDeOtraCopia()
    {
        QFETCH(Escucha, escucha);
        QFETCH(bool, atendida);
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString nombre = nombreDeLlamada(carpeta.path());
        QVERIFY(nombre.startsWith(carpeta.path()));

        std::unique_ptr<EscuchaDeCopias> enMarcha;
        QLocalServer muda;
        std::unique_ptr<QSignalSpy> pedido;
        if (escucha == Escucha::CopiaEnMarcha) {
            enMarcha = std::make_unique<EscuchaDeCopias>(nombre);
            QVERIFY(enMarcha->escuchando());
            pedido = std::make_unique<QSignalSpy>(enMarcha.get(), &EscuchaDeCopias::mostrarPedido);
        } else if (escucha == Escucha::CopiaQueNoContesta) {
            QVERIFY(muda.listen(nombre));
        }

        QCOMPARE(llamarMientrasSeAtiende(nombre), atendida);
        if (pedido)
            QCOMPARE(pedido->count(), 1);
    }

    // Only a request as the refused copy sends it, and no older than it
    // waits, shows the window: one that waited in a stopped copy is stale.
    void soloUnaPeticionRecienteMuestra_data()
    {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<bool>("muestra");
        const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
        QTest::newRow("a request just sent") << "mostrar " + QByteArray::number(ahora) + '\n'
                                             << true;
        QTest::newRow("a request sent five seconds ago")
            << "mostrar " + QByteArray::number(ahora - 5000) + '\n' << false;
        QTest::newRow("a request from the future") << "mostrar " + QByteArray::number(ahora + 60000)
                                                          + '\n' << false;
        QTest::newRow("no time") << QByteArray("mostrar \n") << false;
        QTest::newRow("something else") << QByteArray("hola\n") << false;
    }
    void soloUnaPeticionRecienteMuestra()
    {
        QFETCH(QByteArray, linea);
        QFETCH(bool, muestra);
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        EscuchaDeCopias enMarcha(nombreDeLlamada(carpeta.path()));
        QSignalSpy pedido(&enMarcha, &EscuchaDeCopias::mostrarPedido);

        QLocalSocket llamada;
        llamada.connectToServer(nombreDeLlamada(carpeta.path()));
        QVERIFY(llamada.waitForConnected());
        llamada.write(linea);
        // The running copy hangs up once it has read the line.
        QTRY_COMPARE(llamada.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(pedido.count(), muestra ? 1 : 0);
    }

    void nombreDelEjecutable()
    {
        // The file name as it is, with no extension added or taken away.
#ifdef Q_OS_WIN
        QCOMPARE(nombreEjecutable(), "tst_instanciaunica.exe");
#else
        QCOMPARE(nombreEjecutable(), "tst_instanciaunica");
#endif
    }

private:
    static qint64 pidDeUnProcesoTerminado()
    {
        QProcess shell;
        shell.start("sh", {"-c", "echo $$"});
        if (!shell.waitForFinished())
            return -1;
        return shell.readAllStandardOutput().trimmed().toLongLong();
    }
};

TARNELO_TEST_DE_VENTANAS(TestInstanciaUnica)
#include "tst_instanciaunica.moc"
