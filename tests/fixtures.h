#pragma once

#include "rutaprograma.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A program folder of its own for one test: write a codigos.dat into it and
// hand its path, ending with a separator, to the code under test.
class CarpetaPrograma
{
public:
    bool esValida() const { return m_dir.isValid(); }
    QString ruta() const { return m_dir.path() + u'/'; }
    QString fichero(const QString &nombre) const { return ruta() + nombre; }

    bool escribir(const QString &nombre, const QByteArray &bytes) const
    {
        QFile f(fichero(nombre));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    bool escribirCodigos(const QByteArray &bytes) const { return escribir(kFicheroCodigos, bytes); }

private:
    QTemporaryDir m_dir;
};
