/*
 * Keeps one copy of the program per user and lets a refused copy bring the running one forward.
 * InstanciaUnica takes a lock file first. Only the copy holding it builds EscuchaDeCopias, which
 * listens on a local socket. A refused copy calls pedirQueSeMuestre, which sends one timestamped
 * request line and waits for "hecho". The listener answers only requests younger than
 * kPlazoDeLlamada, then emits mostrarPedido. Both sides share one deadline, so a stopped copy
 * never gets a late answer.
 */
#include "instanciaunica.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// One line each way: "mostrar <milliseconds since the epoch>" and "hecho".
const QByteArray kPeticion = "mostrar ";
// The line feed is part of the answer, so the sender's readLine returns it whole and can compare
// it exactly.
const QByteArray kRespuesta = "hecho\n";

// Goes into the socket name, so each user's copies only reach their own: the numeric id on Unix,
// the USERNAME variable elsewhere.
QString idDelUsuario()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// Whether a line is a request sent no longer ago than its sender waits for
// the answer: one that waited longer (a running copy that was stopped) is
// left alone, since that copy has ended and the user expects nothing of it.
bool peticionVigente(const QByteArray &linea)
{
    if (!linea.startsWith(kPeticion))
        return false;
    bool esNumero = false;
    // Skips the prefix and the line feed; anything not a number leaves esNumero false.
    const qint64 enviada = linea.sliced(kPeticion.size()).trimmed().toLongLong(&esNumero);
    const qint64 edad = QDateTime::currentMSecsSinceEpoch() - enviada;
    // A negative age (a clock in the future) is refused too; sent 1500 ms ago with a 1000 ms
    // limit, the age is 1500 and the request is refused.
    return esNumero && edad >= 0 && edad <= kPlazoDeLlamada.count();
}

} // namespace

QString nombreEjecutable()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString carpetaDeBloqueos()
{
    const QString ejecucion = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return ejecucion.isEmpty() ? QDir::tempPath() : ejecucion;
}

InstanciaUnica::InstanciaUnica(const QString &carpeta, const QString &nombre)
    : m_bloqueo(QDir(carpeta).filePath(nombre + QStringLiteral(".lock")))
{
    // Never stale by age: only a holder that no longer runs frees the lock.
    m_bloqueo.setStaleLockTime(0);
}

bool InstanciaUnica::otraEnEjecucion()
{
    // Only a lock held by another process refuses the start; any other failure to lock returns
    // false.
    return !m_bloqueo.tryLock(0) && m_bloqueo.error() == QLockFile::LockFailedError;
}

QString nombreDeLlamada(const QString &carpeta)
{
    const QString ejecutable =
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // The first 16 hex digits of the path's SHA-256, so two installations under different paths
    // get different names.
    const QByteArray huella =
        QCryptographicHash::hash(ejecutable.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(carpeta).filePath(QStringLiteral("%1-%2-%3.llamada")
                                      .arg(nombreEjecutable(), idDelUsuario(),
                                           QString::fromLatin1(huella)));
}

EscuchaDeCopias::EscuchaDeCopias(const QString &nombre, QObject *padre) : QObject(padre)
{
    // Clears a leftover socket of the same name, which would otherwise make listen fail.
    QLocalServer::removeServer(nombre);
    // Only the same user may connect.
    m_servidor.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_servidor.listen(nombre))
        return;
    connect(&m_servidor, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all are taken.
        while (QLocalSocket *socket = m_servidor.nextPendingConnection())
            atender(socket);
    });
}

void EscuchaDeCopias::atender(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Waits until the whole line has arrived; a later readyRead tries again.
        if (!socket->canReadLine())
            return;
        if (peticionVigente(socket->readLine(64))) {
            socket->write(kRespuesta);
            socket->flush();
            emit mostrarPedido();
        }
        // Closed whether or not it answered, so a stale request's sender gets no "hecho" and gives
        // up.
        socket->disconnectFromServer();
    });
}

bool pedirQueSeMuestre(const QString &nombre, std::chrono::milliseconds plazo)
{
    // One deadline for connecting, writing and reading, so the whole exchange lasts at most plazo.
    const QDeadlineTimer limite(plazo);
    QLocalSocket socket;
    socket.connectToServer(nombre);
    if (!socket.waitForConnected(int(limite.remainingTime())))
        return false;
    socket.write(kPeticion + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n');
    if (!socket.waitForBytesWritten(int(limite.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (limite.hasExpired() || !socket.waitForReadyRead(int(limite.remainingTime())))
            return false;
    }
    // Any other answer counts as no answer.
    return socket.readLine() == kRespuesta;
}

void traerAlFrente(QWidget &ventana)
{
    // Clears only the minimised bit, keeping a maximised or full-screen state.
    ventana.setWindowState((ventana.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    ventana.show();
    ventana.raise();
    ventana.activateWindow();
}
