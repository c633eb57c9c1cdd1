#pragma once

#include "archivoclave.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A file's state in the document: its bytes, or none when there is no file.
using EstadoAdjunto = std::optional<QByteArray>;
// The files an edit touched, by name; every other name's file is the one on
// disk. A plain value, kept by undo commands.
using CambiosAdjunto = QHash<QString, EstadoAdjunto>;

// Where the file of a name lies, relative to the key's folder; empty when
// the name can have no file (one no file system takes, or naming nothing).
using RutaRelativaAdjunto = QString (*)(const QString &nombre);

// One kind of file kept beside a key (its species' photographs, say), as the
// document holds them: the files on disk with the unsaved edits over them.
// Nothing is written here: saving writes the edits (cambiosAGuardar())
// together with codigos.dat.
class AlmacenAdjuntos
{
public:
    explicit AlmacenAdjuntos(RutaRelativaAdjunto rutaRelativa) : m_rutaRelativa(rutaRelativa) {}

    // A folder freshly opened: no edits.
    void abrir(const QString &carpeta);
    const QString &carpeta() const { return m_carpeta; }

    // The name's file relative to the folder, and in it; empty for a name
    // that can have none.
    QString rutaRelativa(const QString &nombre) const { return m_rutaRelativa(nombre); }
    QString ruta(const QString &nombre) const { return rutaEn(m_carpeta, nombre); }
    QString rutaEn(const QString &carpeta, const QString &nombre) const;
    bool existe(const QString &nombre) const;
    // The file's bytes, or nothing when there is none.
    EstadoAdjunto leer(const QString &nombre) const;
    // Whether the file is held in memory (edited, or about to be): else it
    // is ruta() as it stands on disk, which a reader may load by itself.
    bool enMemoria(const QString &nombre) const;

    // The edits, for undo commands: changed through a copy and put back whole.
    const CambiosAdjunto &cambios() const { return m_cambios; }
    void ponerCambios(const CambiosAdjunto &cambios) { m_cambios = cambios; }
    // Sets (bytes) or removes (none) a file in `cambios`, an edit on top of
    // this store's state.
    void poner(CambiosAdjunto &cambios, const QString &nombre, EstadoAdjunto estado);

    // What saving now writes: the files whose state differs from the last
    // save's. Also every file of `todos` when the key goes to another folder.
    QList<FicheroAdjunto> cambiosAGuardar(const QString &carpeta, const QStringList &todos = {}) const;
    // Why the file of one of `nombres` cannot be read (one that this user
    // may not read), or nothing.
    QString ilegible(const QStringList &nombres) const;
    // The files whose state differs from the folder's, as they stand.
    CambiosAdjunto sinGuardar() const;
    // The edits are on disk now, in `carpeta`.
    void guardadas(const QString &carpeta);

private:
    EstadoAdjunto enDisco(const QString &nombre) const;
    EstadoAdjunto original(const QString &nombre) const;
    EstadoAdjunto guardado(const QString &nombre) const;

    RutaRelativaAdjunto m_rutaRelativa;
    QString m_carpeta;
    CambiosAdjunto m_cambios;
    // Of each name ever touched, its file as the folder had it when opened;
    // and the edits as last saved. Together they say what the folder holds
    // now, whichever way the undo history is walked after a save.
    CambiosAdjunto m_originales;
    CambiosAdjunto m_guardados;
};
