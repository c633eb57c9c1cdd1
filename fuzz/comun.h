#pragma once

// What both fuzz targets need: a way to fail loudly, and a folder of the
// process's own that every run rewrites.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fallo(const char *que)
{
    std::fprintf(stderr, "%s\n", que);
    std::abort();
}

// One folder for the whole process, in memory when /dev/shm is there: the code
// under test takes paths, not bytes. The path ends with a separator.
inline const QString &carpetaDelProceso()
{
    static QTemporaryDir carpeta = [] {
        return QFile::exists(QStringLiteral("/dev/shm"))
            ? QTemporaryDir(QStringLiteral("/dev/shm/tarnelo-fuzz-XXXXXX"))
            : QTemporaryDir();
    }();
    static const QString ruta = carpeta.path() + u'/';
    if (!carpeta.isValid())
        fallo("no temporary folder");
    return ruta;
}
