#pragma once

#include "clave.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// A key's codigos.dat on disk: opening it into a Clave, noticing when someone
// else changed it, and saving it atomically with a copy of the file as it was
// opened.

// Called now and then while reading or writing: how far the work is, in bytes
// of the file. Returning false cancels the work.
using Progreso = std::function<bool(qint64 hecho, qint64 total)>;

// A file saved together with codigos.dat: a photograph's new bytes, or none
// when the photograph goes.
struct FicheroAdjunto {
    QString ruta;
    std::optional<QByteArray> bytes;
};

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

    // Writes the key as codigos.dat (Clave::bytes()) and the photographs
    // given, all or none (EscrituraConjunta): a failure leaves every file as
    // it was. A photograph replaced or removed goes to the trash. At the
    // first save after opening, the file as it was opened is kept as
    // codigos.dat.bak; with copiaDelDisco, the file on disk now is (someone
    // else's edit, about to be replaced).
    Resultado guardar(const Clave &clave, const QList<FicheroAdjunto> &fotos = {},
                      bool copiaDelDisco = false);
    // The photographs the last save replaced or removed that the trash did
    // not take: left in imgs/ under a name that says so.
    QStringList conservados() const { return m_conservados; }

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
    QStringList m_conservados;
    Huella m_huella;              // of the file as opened or last saved
    QByteArray m_original;        // the file as opened, for the .bak
    bool m_copiaHecha = false;
};
