#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Several files changed as one: a key's codigos.dat, its copy and its
// photographs are saved together or not at all. Every new content is first
// written whole to a temporary file beside its destination; only when all of
// them are written are they moved into place, each by one rename, so that a
// crash leaves every file in its old or its new version. Should a move fail,
// those already made are undone. A file the change replaces or removes is
// kept aside meanwhile (a second link to it, or a copy) and, once everything
// is in place, goes to the desktop's trash when asked, or else is removed.
class EscrituraConjunta
{
public:
    // Writes bytes as ruta (following a link to the file it names), or, with
    // no bytes, removes ruta. aPapelera: what was there goes to the trash.
    void anadir(const QString &ruta, std::optional<QByteArray> bytes, bool aPapelera);
    // Writes bytes as ruta, as anadir() does; when the file origen holds
    // exactly those bytes and has no other name, ruta becomes a second link
    // to it instead, which writes nothing (a copy of a file about to be
    // replaced, say).
    void anadirCopia(const QString &ruta, const QString &origen, QByteArray bytes, bool aPapelera);

    // Does it all. False, with error() in Spanish naming the file, when
    // nothing was changed.
    bool ejecutar();
    QString error() const { return m_error; }
    // Replaced or removed files that the trash did not take: kept in their
    // folder under a name that says so.
    QStringList conservados() const { return m_conservados; }

    // For tests: an error (as a full disk gives) wherever this answers true:
    // while writing a file's new content (colocando false), or while moving
    // it into place, once others may have been moved already (colocando true).
    using FalloDePrueba = std::function<bool(const QString &ruta, bool colocando)>;
    static void setFalloDePrueba(FalloDePrueba fallo);

private:
    struct Paso {
        QString destino;                 // the file itself, links followed
        std::optional<QByteArray> bytes; // none: removed
        bool aPapelera = false;
        bool existia = false;
        QString origen;                  // a file that may already hold bytes
        QString temporal;                // the new content, beside destino
        QString anterior;                // the old file kept aside
        bool hecho = false;
    };

    bool preparar(Paso &paso);
    bool escribirTemporal(Paso &paso);
    bool enlazarTemporal(Paso &paso);
    bool apartarAnterior(Paso &paso);
    bool colocar(Paso &paso);
    void deshacer();
    void retirarAnteriores();
    void limpiar();
    QString carpetaDeApartados(const QString &carpeta);

    QList<Paso> m_pasos;
    QStringList m_carpetasCreadas;
    QStringList m_carpetasDeApartados;
    QString m_error;
    QStringList m_conservados;
};
