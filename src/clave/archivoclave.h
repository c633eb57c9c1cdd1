#pragma once

#include "clave.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

// A key's codigos.dat on disk: opening it into a Clave, noticing when someone
// else changed it, and saving it atomically with a copy of the file as it was
// opened.

// Called now and then while reading or writing: how far the work is, in bytes
// of the file. Returning false cancels the work.
using Progreso = std::function<bool(qint64 hecho, qint64 total)>;

class ArchivoClave
{
public:
    enum class Resultado {
        Hecho,
        SinFichero,  // there is no codigos.dat in the folder (a new key)
        Ilegible,    // it exists but cannot be read: see error()
        Cancelado,
        NoGuardado,  // it could not be written (or its .bak): see error(); the old file is whole
    };

    enum class CambioEnDisco {
        Ninguno,     // as opened (or last saved)
        Cambiado,    // its contents differ (a file only touched is no change)
        Borrado,     // it was there and is no more
        Creado,      // it was not there and now is
    };

    // carpeta holds (or will hold) codigos.dat and imgs/.
    explicit ArchivoClave(const QString &carpeta);

    QString carpeta() const { return m_carpeta; }
    QString rutaCodigos() const;     // <carpeta>/codigos.dat
    QString rutaCopia() const;       // <carpeta>/codigos.dat.bak

    // Reads codigos.dat. With SinFichero, clave is an empty key.
    Resultado abrir(Clave &clave, const Progreso &progreso = {});

    // Whether codigos.dat changed on disk since it was opened or last saved.
    CambioEnDisco cambioEnDisco() const;

    // Writes the key as codigos.dat (Clave::bytes()) through a QSaveFile, so
    // that a failure leaves the old file whole. At the first save after
    // opening, the file as it was opened is first kept as codigos.dat.bak.
    Resultado guardar(const Clave &clave);

    // Whether saving now would write exactly the bytes that are on disk.
    bool sinCambios(const Clave &clave) const;

    QString error() const { return m_error; }

private:
    struct Huella {
        bool existe = false;
        qint64 tamano = 0;
        QDateTime modificado;
        QByteArray resumen;  // a hash of the contents
    };
    static Huella huellaDe(const QByteArray &contenido, const QString &ruta);
    Huella huellaEnDisco() const;

    QString m_carpeta;
    QString m_error;
    Huella m_huella;              // of the file as opened or last saved
    QByteArray m_original;        // the file as opened, for the .bak
    bool m_copiaHecha = false;
};
