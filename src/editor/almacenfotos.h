#pragma once

#include "archivoclave.h"
#include "revisorfotos.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <optional>

// A photograph's state in the document: its bytes, or none when the species
// has no photograph.
using EstadoFoto = std::optional<QByteArray>;
// The photographs an edit touched, by species name; every other name's
// photograph is the file in imgs/. A plain value, kept by undo commands.
using CambiosFotos = FotosEnMemoria;

// The photographs of a key's folder as the document holds them: the files of
// imgs/ with the unsaved edits over them. Nothing is written here: saving
// writes the edits (cambiosAGuardar()) together with codigos.dat.
class AlmacenFotos
{
public:
    explicit AlmacenFotos(QString carpeta = {}) : m_carpeta(std::move(carpeta)) {}

    // A folder freshly opened: no edits.
    void abrir(const QString &carpeta);
    const QString &carpeta() const { return m_carpeta; }

    // imgs/<name>.jpg in the folder; empty for a name longer than any path a
    // file system takes: a broken code file can hold a name of megabytes,
    // which names no photograph and would cost seconds to turn into a path.
    QString ruta(const QString &especie) const;
    bool existe(const QString &especie) const;
    // The photograph as the picture window would load it once saved; a null
    // image when there is none it would show.
    QImage cargar(const QString &especie) const;
    // The photograph's bytes, or nothing when the species has none.
    EstadoFoto leer(const QString &especie) const;

    // The edits, for undo commands: changed through a copy and put back whole.
    const CambiosFotos &cambios() const { return m_cambios; }
    void ponerCambios(const CambiosFotos &cambios) { m_cambios = cambios; }
    // Sets (bytes) or removes (none) a photograph in `cambios`, an edit on
    // top of this store's state.
    void poner(CambiosFotos &cambios, const QString &especie, EstadoFoto foto);

    // What saving now writes: the photographs whose state differs from the
    // last save's. Also every photograph of `especies` when the key goes to
    // another folder (todas).
    QList<FicheroAdjunto> cambiosAGuardar(const QString &carpeta, const QStringList &todas = {}) const;
    // Why the photograph of one of `especies` in imgs/ cannot be read (a
    // file there that this user may not read), or nothing.
    QString ilegible(const QStringList &especies) const;
    // The photographs whose state differs from imgs/'s, as they stand.
    FotosEnMemoria sinGuardar() const;
    // The edits are on disk now, in `carpeta`.
    void guardadas(const QString &carpeta);

private:
    EstadoFoto enDisco(const QString &especie) const;
    EstadoFoto original(const QString &especie) const;
    EstadoFoto guardada(const QString &especie) const;

    QString m_carpeta;
    CambiosFotos m_cambios;
    // Of each name ever touched, its photograph as the folder had it when
    // opened; and the edits as last saved. Together they say what imgs/
    // holds now, whichever way the undo history is walked after a save.
    CambiosFotos m_originales;
    CambiosFotos m_guardados;
};

// What a file chosen as a species' photograph turns out to be.
struct FotoPropuesta {
    enum class Clase {
        Jpeg,        // a JPEG the program shows: copied as it is
        Convertible, // another picture Qt reads: can be stored as JPEG
        Rechazada,   // nothing the program could show
    };
    Clase clase = Clase::Rechazada;
    QByteArray bytes;  // what to store: the file's bytes, or their JPEG conversion
    QString formato;   // the format Qt read, for the conversion's question
    QString motivo;    // why it was refused, in Spanish
};

FotoPropuesta examinarFoto(const QString &rutaOrigen);
