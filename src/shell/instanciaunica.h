#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalSocket;
class QWidget;

// The executable's file name as this platform has it: "tarnelo" on Linux,
// "tarnelo.exe" on Windows.
QString nombreEjecutable();

// The user's own folder for lock files: the runtime folder, or the temporary
// folder where the platform has none.
QString carpetaDeBloqueos();

// Keeps a second copy of a program from running for the same user: the first
// copy holds a lock file named after the executable for as long as this object
// lives. The lock records the holder's process id, so a lock left behind by a
// copy that crashed or was killed is taken over at the next start.
class InstanciaUnica
{
public:
    explicit InstanciaUnica(const QString &carpeta = carpetaDeBloqueos(),
                            const QString &nombre = nombreEjecutable());

    // Tries to take the lock; true only when another running copy holds it.
    // A lock that cannot be written at all (a missing or read-only folder)
    // lets the program run: it must not refuse to start over a missing folder.
    bool otraEnEjecucion();

private:
    QLockFile m_bloqueo;
};

// How long a refused copy waits for the running one to answer; a request
// older than this is one its sender has given up on.
inline constexpr std::chrono::milliseconds kPlazoDeLlamada{1000};

// Where the running copy listens for later ones: a local socket in the
// user's folder for lock files, named by the user and by the executable's
// real path, so that two installed copies never answer for each other.
QString nombreDeLlamada(const QString &carpeta = carpetaDeBloqueos());

// The running copy's side: a later copy, refused, asks it to show itself.
class EscuchaDeCopias : public QObject
{
    Q_OBJECT

public:
    // Listens only once this copy holds the single-copy lock: a socket left
    // by a copy that crashed is removed first. Without a folder to listen in,
    // it does nothing, and the program runs all the same.
    explicit EscuchaDeCopias(const QString &nombre = nombreDeLlamada(), QObject *padre = nullptr);

    bool escuchando() const { return m_servidor.isListening(); }

signals:
    // A later copy asked, within kPlazoDeLlamada, for the window to be shown.
    void mostrarPedido();

private:
    void atender(QLocalSocket *socket);

    QLocalServer m_servidor;
};

// The refused copy's side: asks the running copy to show its window and waits
// for its answer. False, with nothing changed, when none answers in time.
bool pedirQueSeMuestre(const QString &nombre = nombreDeLlamada(),
                       std::chrono::milliseconds plazo = kPlazoDeLlamada);

// Shows a window to the user again: not minimised, raised and active.
void traerAlFrente(QWidget &ventana);
