#pragma once

#include <QLockFile>
#include <QString>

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
