/*
 * Keeps one kind of a key's side files as three layers over the folder on disk: m_cambios holds
 * the current edits, m_originales what the folder held before each name was first edited, and
 * m_guardados the states written by the last saves. A read falls through edits, then the snapshot,
 * then the disk itself, so names never touched cost no memory. Edits must enter through poner(),
 * which takes the snapshot before an edit hides the disk state, and guardadas() must follow each
 * successful write so cambiosAGuardar() and sinGuardar() compare against what the folder now
 * holds.
 */
#include "almacenadjuntos.h"

#include "rutaprograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// Every layer is dropped, so each name reads from the new folder's disk until it is edited again.
void AlmacenAdjuntos::abrir(const QString &carpeta)
{
    m_carpeta = carpeta;
    m_cambios.clear();
    m_originales.clear();
    m_guardados.clear();
}

QString AlmacenAdjuntos::rutaEn(const QString &carpeta, const QString &nombre) const
{
    const QString relativa = m_rutaRelativa(nombre);
    // An empty relative path means the name can have no file and is returned empty rather than
    // joined; an empty folder yields the bare relative path.
    return relativa.isEmpty() || carpeta.isEmpty() ? relativa : rutaConSeparador(carpeta) + relativa;
}

EstadoAdjunto AlmacenAdjuntos::enDisco(const QString &nombre) const
{
    // A name with no path, a path that is not a file and a file that cannot be opened all read as
    // nullopt, the same state as a removed file.
    const QString donde = ruta(nombre);
    if (donde.isEmpty() || !QFileInfo(donde).isFile())
        return std::nullopt;
    QFile fichero(donde);
    if (!fichero.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichero.readAll();
}

// As the folder held it when opened.
EstadoAdjunto AlmacenAdjuntos::original(const QString &nombre) const
{
    const auto original = m_originales.constFind(nombre);
    // A name never edited has no snapshot and is read live from the disk.
    return original != m_originales.cend() ? *original : enDisco(nombre);
}

EstadoAdjunto AlmacenAdjuntos::leer(const QString &nombre) const
{
    const auto cambio = m_cambios.constFind(nombre);
    // An edit holding nullopt wins over the snapshot too, so a removed file reads as absent even
    // while it is still on disk.
    return cambio != m_cambios.cend() ? *cambio : original(nombre);
}

// As the folder holds it since the last save.
EstadoAdjunto AlmacenAdjuntos::guardado(const QString &nombre) const
{
    const auto guardado = m_guardados.constFind(nombre);
    return guardado != m_guardados.cend() ? *guardado : original(nombre);
}

bool AlmacenAdjuntos::enMemoria(const QString &nombre) const
{
    return m_cambios.contains(nombre) || m_originales.contains(nombre);
}

// Follows leer()'s order of layers, but for an untouched name only checks that the file is there,
// without reading its bytes.
bool AlmacenAdjuntos::existe(const QString &nombre) const
{
    const auto cambio = m_cambios.constFind(nombre);
    if (cambio != m_cambios.cend())
        return cambio->has_value();
    const auto original = m_originales.constFind(nombre);
    if (original != m_originales.cend())
        return original->has_value();
    const QString donde = ruta(nombre);
    return !donde.isEmpty() && QFileInfo(donde).isFile();
}

void AlmacenAdjuntos::poner(CambiosAdjunto &cambios, const QString &nombre, EstadoAdjunto estado)
{
    // What the folder held is remembered before the first edit of a name,
    // while no save has touched it yet.
    if (!m_originales.contains(nombre))
        m_originales.insert(nombre, enDisco(nombre));
    // Only the caller's copy changes; the store sees the edit once it comes back through
    // ponerCambios().
    cambios.insert(nombre, std::move(estado));
}

QList<FicheroAdjunto> AlmacenAdjuntos::cambiosAGuardar(const QString &carpeta,
                                                       const QStringList &todos) const
{
    QList<FicheroAdjunto> ficheros;
    // A name found only in m_guardados still matters: when undo has taken its edit away, the
    // folder holds the saved state while leer() gives the snapshot, so it must be written back.
    QSet<QString> nombres(todos.cbegin(), todos.cend());
    for (auto n = m_cambios.cbegin(); n != m_cambios.cend(); ++n)
        nombres.insert(n.key());
    for (auto n = m_guardados.cbegin(); n != m_guardados.cend(); ++n)
        nombres.insert(n.key());
    // Into the same folder only states differing from the last save are written, absent ones
    // included; into another folder every name that has a file is written and absent ones are left
    // out.
    const bool otraCarpeta = carpeta != m_carpeta;
    if (otraCarpeta) {
        for (auto n = m_originales.cbegin(); n != m_originales.cend(); ++n)
            nombres.insert(n.key());
    }
    for (const QString &nombre : std::as_const(nombres)) {
        const QString destino = rutaEn(carpeta, nombre);
        if (destino.isEmpty())
            continue;
        EstadoAdjunto estado = leer(nombre);
        if (otraCarpeta ? estado.has_value() : estado != guardado(nombre))
            ficheros.append({destino, std::move(estado)});
    }
    return ficheros;
}

QString AlmacenAdjuntos::ilegible(const QStringList &nombres) const
{
    // Names held in memory never read their bytes from disk and missing files are a valid state,
    // so both are skipped; the first file that exists but will not open ends the search with a
    // message naming it.
    for (const QString &nombre : nombres) {
        if (enMemoria(nombre))
            continue;
        const QString donde = ruta(nombre);
        if (donde.isEmpty() || !QFileInfo(donde).isFile())
            continue;
        QFile fichero(donde);
        if (!fichero.open(QIODevice::ReadOnly))
            return QStringLiteral("No se puede leer %1: %2")
                .arg(QDir::toNativeSeparators(donde), fichero.errorString());
    }
    return {};
}

CambiosAdjunto AlmacenAdjuntos::sinGuardar() const
{
    CambiosAdjunto sinGuardar;
    const auto anotar = [&](const QString &nombre) {
        EstadoAdjunto estado = leer(nombre);
        if (estado != guardado(nombre))
            sinGuardar.insert(nombre, std::move(estado));
    };
    // Example: a name edited to B and saved has m_guardados B; undo drops the edit, leer() gives
    // the snapshot O, O differs from B, so O is listed.
    for (auto n = m_cambios.cbegin(); n != m_cambios.cend(); ++n)
        anotar(n.key());
    for (auto n = m_guardados.cbegin(); n != m_guardados.cend(); ++n)
        anotar(n.key());
    return sinGuardar;
}

void AlmacenAdjuntos::guardadas(const QString &carpeta)
{
    // The folder is set first so that ruta() and enDisco() point at where the files were just
    // written.
    m_carpeta = carpeta;
    for (auto n = m_cambios.cbegin(); n != m_cambios.cend(); ++n)
        m_guardados.insert(n.key(), *n);
    // A name edited, saved, then brought back by undo to its first state.
    for (auto n = m_guardados.begin(); n != m_guardados.end(); ++n) {
        if (!m_cambios.contains(n.key()))
            *n = m_originales.value(n.key());
    }
}
