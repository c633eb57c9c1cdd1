/*
 * Builds a key's export, CSV or SDD, in memory and writes it to destino through QSaveFile, so the
 * destination is only replaced when the whole write commits. Sheets come from the caller when
 * given; otherwise each is read from the folder's fichas/. After a successful write the kept-aside
 * lines are reported with the checker's reasons, since neither format can carry them.
 */
#include "exportacion.h"

#include "cargarfoto.h"
#include "csvclave.h"
#include "fichasqt.h"
#include "fotosrespuestas.h"
#include "revisionclave.h"
#include "rutafoto.h"
#include "sddclave.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The answer pictures of carpeta's respuestas/ that can be shown: a file
// the loader refuses would only be a broken link in the exchange file.
std::array<QStringList, kNumCaracteristicas> fotosDeRespuestas(const QString &carpeta)
{
    std::array<QStringList, kNumCaracteristicas> fotos;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        for (int codigo = 0; codigo < numRespuestas(i); ++codigo) {
            const QString ruta =
                QString::fromStdString(motor::rutaRelativaFotoRespuesta(i + 1, codigo));
            const bool legible = !cargarFoto(QDir(carpeta).filePath(ruta)).isNull();
            // An unreadable picture still takes its slot as an empty text, so each list's position
            // equals the answer's code.
            fotos[size_t(i)].append(legible ? ruta : QString());
        }
    }
    return fotos;
}

// What each species' sheet says, read by the engine; nothing for a species
// without one.
FichasDeClave fichasDe(const Clave &clave, const QString &carpeta)
{
    FichasDeClave fichas;
    if (!QFileInfo(QDir(carpeta).filePath(kCarpetaFichas)).isDir()) {
        // resize fills the list with empty optionals, keeping one entry per species in key order,
        // as the other branch does.
        fichas.resize(clave.numEspecies()); // a key without sheets: not one look per species
        return fichas;
    }
    for (const Especie &e : clave.especies()) {
        const std::optional<motor::FichaLeida> leida =
            leerFichaDeFichero(QDir(carpeta).filePath(rutaRelativaFicha(e.nombre)));
        fichas.append(leida ? std::optional(leida->ficha) : std::nullopt);
    }
    return fichas;
}

QByteArray contenidoDe(const Clave &clave, const QString &carpeta, FormatoExportacion formato,
                       const FichasDeClave &fichas)
{
    if (formato == FormatoExportacion::Csv) {
        QList<motor::Ficha> columnas;
        for (const std::optional<motor::Ficha> &f : fichas)
            columnas.append(f.value_or(motor::Ficha{}));
        return csvDeClave(clave, columnas);
    }
    OpcionesSdd opciones;
    for (const Especie &e : clave.especies())
        opciones.fotos.append(hayFoto(carpeta, e.nombre) ? rutaRelativaFoto(e.nombre) : QString());
    opciones.fotosDeRespuestas = fotosDeRespuestas(carpeta);
    // The sheet as it writes itself: its own words, in the engine's form.
    for (const std::optional<motor::Ficha> &f : fichas)
        opciones.descripciones.append(f ? qtexto(motor::escribirFicha(*f)).trimmed() : QString());
    return sddDeClave(clave, opciones);
}

QStringList apartadasSinExportar(const Clave &clave)
{
    // Returning early spares a full check of the key when nothing was kept aside.
    if (clave.apartadas().isEmpty())
        return {};
    QStringList mensajes;
    const RevisionClave revision = revisarClave(clave);
    for (int a = 0; a < clave.apartadas().size(); ++a) {
        const QString porQue = revision.mensajesDeApartada(a).join(QStringLiteral("; "));
        // Each message reads file:line: error: …. The checker's reasons, joined by "; ", are
        // appended after ": " only when there are any.
        mensajes.append(QStringLiteral("%1:%2: error: línea que no es un registro válido, no se exporta%3")
                            .arg(kFicheroCodigos)
                            .arg(clave.apartadas()[a].lineaOrigen)
                            .arg(porQue.isEmpty() ? QString() : QStringLiteral(": ") + porQue));
    }
    return mensajes;
}

} // namespace

Exportacion exportarClave(const Clave &clave, const QString &carpeta, FormatoExportacion formato,
                          const QString &destino, const std::optional<FichasDeClave> &fichas)
{
    Exportacion exportacion;
    const QByteArray contenido =
        contenidoDe(clave, carpeta, formato, fichas ? *fichas : fichasDe(clave, carpeta));
    QSaveFile fichero(destino);
    // On any failure the QSaveFile is not committed. The error is returned with escrita false and
    // no kept-aside report.
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(contenido) != contenido.size()
        || !fichero.commit()) {
        exportacion.error = fichero.errorString();
        return exportacion;
    }
    exportacion.escrita = true;
    exportacion.apartadasSinExportar = apartadasSinExportar(clave);
    return exportacion;
}
