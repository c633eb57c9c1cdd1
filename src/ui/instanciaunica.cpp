/*
 * The lock path is built from the lock folder and the executable's name, so each program gets one
 * lock per user for as long as the InstanciaUnica lives.
 */
#include "instanciaunica.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    // tryLock(0) does not wait. Only LockFailedError, a lock held by a live process, counts as
    // another copy; permission or unknown errors let this copy run.
    return !m_bloqueo.tryLock(0) && m_bloqueo.error() == QLockFile::LockFailedError;
}
