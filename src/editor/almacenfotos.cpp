/*
 * Holds the species photographs of a key's imgs/ folder as layers over the disk: the current
 * edits, each edited name's photograph as the folder had it at opening, and the states written by
 * the last saves, read in that order through leer(). Edits enter through poner() on a copy that
 * undo commands keep and hand back with ponerCambios(); a save writes cambiosAGuardar()'s list and
 * must then call guardadas() so later comparisons start from what imgs/ holds. cargar() turns a
 * state into an image with the program's own loader, and examinarFoto() judges a file chosen from
 * outside.
 */
#include "almacenfotos.h"

#include "cargarfoto.h"
#include "rutafoto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>

namespace {

// Good enough for a field guide's photograph, and what most cameras use.
constexpr int kCalidadJpeg = 90;

// An empty array is the failure signal; examinarFoto() refuses a picture whose conversion comes
// back empty.
QByteArray comoJpeg(const QImage &imagen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!imagen.save(&buffer, "JPEG", kCalidadJpeg))
        return {};
    return bytes;
}

} // namespace

void AlmacenFotos::abrir(const QString &carpeta)
{
    m_carpeta = carpeta;
    m_cambios.clear();
    m_originales.clear();
    m_guardados.clear();
}

QString AlmacenFotos::ruta(const QString &especie) const
{
    // Checked before any path is built, so an oversized name costs nothing and every caller sees
    // it as a species without a photograph.
    if (caminoDemasiadoLargo(especie))
        return {};
    return rutaFoto(m_carpeta, especie);
}

EstadoFoto AlmacenFotos::enDisco(const QString &especie) const
{
    // No path, no file or a file that cannot be opened all read as no photograph.
    const QString donde = ruta(especie);
    if (donde.isEmpty() || !QFileInfo(donde).isFile())
        return std::nullopt;
    QFile fichero(donde);
    if (!fichero.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichero.readAll();
}

// As the folder held it when opened.
EstadoFoto AlmacenFotos::original(const QString &especie) const
{
    const auto original = m_originales.constFind(especie);
    // Names never edited have no snapshot and are read live from imgs/.
    return original != m_originales.cend() ? *original : enDisco(especie);
}

EstadoFoto AlmacenFotos::leer(const QString &especie) const
{
    const auto cambio = m_cambios.constFind(especie);
    // An edit holding nullopt means the photograph was removed, even if the file still lies in
    // imgs/.
    return cambio != m_cambios.cend() ? *cambio : original(especie);
}

// As imgs/ holds it since the last save.
EstadoFoto AlmacenFotos::guardada(const QString &especie) const
{
    const auto guardado = m_guardados.constFind(especie);
    return guardado != m_guardados.cend() ? *guardado : original(especie);
}

bool AlmacenFotos::existe(const QString &especie) const
{
    const auto cambio = m_cambios.constFind(especie);
    if (cambio != m_cambios.cend())
        return cambio->has_value();
    const auto original = m_originales.constFind(especie);
    if (original != m_originales.cend())
        return original->has_value();
    // Only an untouched name reaches the disk, and hayFoto() decides there without the bytes being
    // read.
    return hayFoto(m_carpeta, especie);
}

QImage AlmacenFotos::cargar(const QString &especie) const
{
    // An untouched name is loaded straight from the folder by the program's loader; once edited or
    // snapshotted, the bytes come from memory and a removed photograph gives a null image.
    if (!m_cambios.contains(especie) && !m_originales.contains(especie))
        return cargarFotoDeEspecie(m_carpeta, especie);
    const EstadoFoto foto = leer(especie);
    return foto ? cargarFotoDeBytes(*foto) : QImage();
}

void AlmacenFotos::poner(CambiosFotos &cambios, const QString &especie, EstadoFoto foto)
{
    // What the folder held is remembered before the first edit of a name,
    // while no save has touched it yet.
    if (!m_originales.contains(especie))
        m_originales.insert(especie, enDisco(especie));
    // Only the caller's copy changes; the store sees the edit once it is put back whole through
    // ponerCambios().
    cambios.insert(especie, std::move(foto));
}

QList<FicheroAdjunto> AlmacenFotos::cambiosAGuardar(const QString &carpeta,
                                                    const QStringList &todas) const
{
    QList<FicheroAdjunto> ficheros;
    QSet<QString> nombres(todas.cbegin(), todas.cend());
    for (auto n = m_cambios.cbegin(); n != m_cambios.cend(); ++n)
        nombres.insert(n.key());
    for (auto n = m_guardados.cbegin(); n != m_guardados.cend(); ++n)
        nombres.insert(n.key());
    // Into the same folder only differences from the last save are written, removals included;
    // into another folder each photograph that exists is written, since there is nothing there to
    // remove.
    const bool otraCarpeta = carpeta != m_carpeta;
    if (otraCarpeta) {
        // Snapshotted names are added so a photograph edited and then undone still reaches the new
        // folder, read from its snapshot.
        for (auto n = m_originales.cbegin(); n != m_originales.cend(); ++n)
            nombres.insert(n.key());
    }
    for (const QString &nombre : std::as_const(nombres)) {
        // The same limit as ruta(); rutaFoto() is called directly because the target folder may
        // differ from m_carpeta.
        if (caminoDemasiadoLargo(nombre))
            continue;
        EstadoFoto foto = leer(nombre);
        if (otraCarpeta ? foto.has_value() : foto != guardada(nombre))
            ficheros.append({rutaFoto(carpeta, nombre), std::move(foto)});
    }
    return ficheros;
}

QString AlmacenFotos::ilegible(const QStringList &especies) const
{
    for (const QString &especie : especies) {
        // A photograph in memory never needs its file read again, and a missing one is a valid
        // state; only a file present but unopenable yields a message.
        if (m_cambios.contains(especie) || m_originales.contains(especie))
            continue;
        const QString donde = ruta(especie);
        if (donde.isEmpty() || !QFileInfo(donde).isFile())
            continue;
        QFile fichero(donde);
        if (!fichero.open(QIODevice::ReadOnly))
            return QStringLiteral("No se puede leer %1: %2")
                .arg(QDir::toNativeSeparators(donde), fichero.errorString());
    }
    return {};
}

FotosEnMemoria AlmacenFotos::sinGuardar() const
{
    FotosEnMemoria fotos;
    // Example: photographed as B and saved, then undone: leer() gives the snapshot O, guardada()
    // gives B, so O is listed as unsaved.
    const auto anotar = [&](const QString &nombre) {
        EstadoFoto foto = leer(nombre);
        if (foto != guardada(nombre))
            fotos.insert(nombre, std::move(foto));
    };
    for (auto n = m_cambios.cbegin(); n != m_cambios.cend(); ++n)
        anotar(n.key());
    for (auto n = m_guardados.cbegin(); n != m_guardados.cend(); ++n)
        anotar(n.key());
    return fotos;
}

void AlmacenFotos::guardadas(const QString &carpeta)
{
    // Set first so ruta() and hayFoto() look in the folder just written.
    m_carpeta = carpeta;
    for (auto n = m_cambios.cbegin(); n != m_cambios.cend(); ++n)
        m_guardados.insert(n.key(), *n);
    // A name edited, saved, then brought back by undo to its first state.
    for (auto n = m_guardados.begin(); n != m_guardados.end(); ++n) {
        // Example: edited to B and saved, m_guardados holds B; after undo and another save, which
        // wrote the snapshot O, O replaces B.
        if (!m_cambios.contains(n.key()))
            *n = m_originales.value(n.key());
    }
}

// Checks run from cheapest verdict to costliest: not a file, a JPEG the loader shows, a JPEG it
// would not show, then a picture Qt can read and re-encode; anything else is refused with a
// reason.
FotoPropuesta examinarFoto(const QString &rutaOrigen)
{
    FotoPropuesta propuesta;
    if (!QFileInfo(rutaOrigen).isFile()) {
        propuesta.motivo = QStringLiteral("No es un fichero que se pueda leer.");
        return propuesta;
    }
    // The program's own loader decides: a JPEG it would not show is no
    // photograph for it, whatever its name says.
    if (!cargarFoto(rutaOrigen).isNull()) {
        QFile fichero(rutaOrigen);
        // If the file cannot be opened after loading, the checks below decide instead.
        if (fichero.open(QIODevice::ReadOnly)) {
            propuesta.clase = FotoPropuesta::Clase::Jpeg;
            propuesta.bytes = fichero.readAll();
            return propuesta;
        }
    }
    QImageReader lector(rutaOrigen);
    // Qt fills a JPEG cut short with grey: converting it would hide the damage.
    if (lector.format() == "jpeg") {
        propuesta.motivo = QStringLiteral(
            "Es un JPEG dañado, incompleto o demasiado grande: el programa no lo mostraría.");
        return propuesta;
    }
    QImage imagen;
    // Only formats other than JPEG get this far; the format's name is kept in upper case for the
    // question asked before converting.
    if (lector.read(&imagen)) {
        propuesta.formato = QString::fromLatin1(lector.format()).toUpper();
        propuesta.bytes = comoJpeg(imagen);
        // A failed encoding leaves the photograph refused with the general reason below.
        if (!propuesta.bytes.isEmpty()) {
            propuesta.clase = FotoPropuesta::Clase::Convertible;
            return propuesta;
        }
    }
    propuesta.motivo = QStringLiteral(
        "No es una imagen que se pueda mostrar: la fotografía de una especie ha de ser "
        "un JPEG, o una imagen (PNG, BMP…) que se convierta a JPEG.");
    return propuesta;
}
