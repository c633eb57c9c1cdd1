/*
 * Checks the optional sheet folder against the key's species. It gathers every entry of the
 * folder, lays the sheets held in memory over them, and reads each species' sheet from memory or
 * disk. It passes on the reader's findings and turns look-alike names into species indices.
 * Entries that no species claims are reported afterwards in sorted order. revisar fills
 * m_especiePorNombre before any sheet is read, and revisarParecidas depends on that order.
 */
#include "revisorfichas.h"

#include "fichasqt.h"
#include "nombres.h"

#include <QDir>
#include <QSet>

namespace {

QString rutaRelativaDeFicha(const QString &especie)
{
    return qtexto(motor::rutaRelativaFicha(especie.toStdString()));
}

TipoHallazgo tipoDe(motor::TipoHallazgoFicha tipo)
{
    switch (tipo) {
    case motor::TipoHallazgoFicha::NoEsUtf8: return TipoHallazgo::FichaNoUtf8;
    case motor::TipoHallazgoFicha::DemasiadoGrande: return TipoHallazgo::FichaDemasiadoGrande;
    case motor::TipoHallazgoFicha::EtiquetaRepetida: return TipoHallazgo::EtiquetaRepetida;
    case motor::TipoHallazgoFicha::ComestibilidadDesconocida:
        return TipoHallazgo::ComestibilidadDesconocida;
    }
    // Reached only for a value outside the listed cases, which is then reported as a sheet that is
    // not UTF-8.
    return TipoHallazgo::FichaNoUtf8;
}

} // namespace

FichasDeLaClave RevisorFichas::revisar(const QString &carpeta, const QList<EspecieLeida> &especies)
{
    FichasDeLaClave fichas;
    const QDir dir(QDir(carpeta).filePath(kCarpetaFichas));
    // Every entry, hidden ones and folders too: whatever is there and is no
    // species' sheet is something the author did not mean.
    QSet<QString> sinEspecie;
    if (dir.exists()) {
        for (const QString &entrada : dir.entryList(
                 QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
            sinEspecie.insert(kCarpetaFichas + entrada);
    }
    // The sheets being edited, as they will be once saved.
    for (auto ficha = m_enMemoria.cbegin(); ficha != m_enMemoria.cend(); ++ficha) {
        const QString relativa = rutaRelativaDeFicha(ficha.key());
        // An in-memory entry without a value hides the file on disk, as if it were deleted. One
        // with a value adds the sheet even when no file exists yet.
        sinEspecie.remove(relativa);
        if (ficha->has_value())
            sinEspecie.insert(relativa);
    }
    // True even with no folder on disk when memory holds at least one sheet.
    fichas.hayCarpeta = dir.exists() || !sinEspecie.isEmpty();
    if (!fichas.hayCarpeta)
        return fichas; // optional: species are shown without sheets

    // QHash::insert replaces, so when two species have the same name after trimming, the later
    // index wins.
    for (int e = 0; e < especies.size(); ++e)
        m_especiePorNombre.insert(sinEspaciosEnLosExtremos(especies[e].nombre), e);

    // Every species gets a default entry with hayFicha false, so a species without a sheet needs
    // no further work.
    fichas.porEspecie.resize(especies.size());
    for (int e = 0; e < especies.size(); ++e) {
        if (!sirveParaFoto(especies[e].nombre))
            continue; // its name is reported already, and names no file
        const QString relativa = rutaRelativaDeFicha(especies[e].nombre);
        // remove succeeds only for an entry that is present. Removing it claims the sheet, so it
        // is not reported among the unclaimed entries below.
        if (sinEspecie.remove(relativa))
            fichas.porEspecie[e] = revisarFicha(carpeta, especies, e);
    }

    // QSet iterates in no fixed order. Sorting gives the findings the same order on every run.
    QStringList restantes(sinEspecie.cbegin(), sinEspecie.cend());
    restantes.sort();
    for (const QString &fichero : restantes) {
        m_hallazgos.anotar(TipoHallazgo::FichaSinEspecie, fichero, 0, [&] {
            const QString extension = qtexto(motor::kExtensionFicha);
            if (!fichero.endsWith(extension))
                return QStringLiteral("no es la ficha de ninguna especie: solo se leen "
                                      "%1<nombre>%2").arg(kCarpetaFichas, extension);
            // Strips the folder prefix and the extension to get the name the sheet would belong
            // to.
            const QString nombre = fichero.sliced(kCarpetaFichas.size()).chopped(extension.size());
            return QStringLiteral("ninguna especie de %1 se llama %2: nadie ve esta ficha")
                .arg(kFicheroCodigos, citar(nombre));
        });
    }
    return fichas;
}

FichaDeEspecie RevisorFichas::revisarFicha(const QString &carpeta,
                                           const QList<EspecieLeida> &especies, int especie)
{
    const QString relativa = rutaRelativaDeFicha(especies[especie].nombre);
    FichaDeEspecie ficha;
    const auto enMemoria = m_enMemoria.constFind(especies[especie].nombre);
    // A sheet held in memory with a value wins over the file. Otherwise the file under carpeta is
    // read.
    const std::optional<motor::FichaLeida> leida =
        enMemoria != m_enMemoria.cend() && enMemoria->has_value()
        ? motor::leerFicha({(*enMemoria)->constData(), std::size_t((*enMemoria)->size())})
        : leerFichaDeFichero(QDir(carpeta).filePath(relativa));
    // hayFicha stays false, so the species is treated as having no sheet.
    if (!leida) {
        // A folder or a pipe under a sheet's name: nothing that can be shown.
        m_hallazgos.anotar(TipoHallazgo::FichaSinEspecie, relativa, 0, [] {
            return QStringLiteral("no es un fichero de texto que se pueda leer: la especie se "
                                  "muestra sin ficha");
        });
        return ficha;
    }
    ficha.hayFicha = true;
    ficha.comestibilidad = leida->ficha.comestibilidad;
    for (const motor::HallazgoFicha &h : leida->hallazgos)
        anotarDelLector(relativa, h);
    revisarParecidas(relativa, *leida, especies, especie, ficha);
    return ficha;
}

void RevisorFichas::anotarDelLector(const QString &fichero, const motor::HallazgoFicha &h)
{
    m_hallazgos.anotar(tipoDe(h.tipo), fichero, h.linea, [&] { return qtexto(h.mensaje); });
}

void RevisorFichas::revisarParecidas(const QString &fichero, const motor::FichaLeida &leida,
                                     const QList<EspecieLeida> &especies, int especie,
                                     FichaDeEspecie &ficha)
{
    for (size_t p = 0; p < leida.ficha.parecidas.size(); ++p) {
        const QString nombre = qtexto(leida.ficha.parecidas[p]);
        const qint64 linea = p < leida.lineasParecidas.size() ? leida.lineasParecidas[p] : 0;
        const auto otra = m_especiePorNombre.constFind(nombre);
        if (otra == m_especiePorNombre.cend()) {
            m_hallazgos.anotar(TipoHallazgo::ParecidaDesconocida, fichero, linea, [&] {
                QString mensaje = QStringLiteral("«Se confunde con» nombra %1, que no es ninguna "
                                                 "especie de %2")
                                      .arg(citar(nombre), kFicheroCodigos);
                // The keys are trimmed names, while the suggestion quotes the species' full name.
                // When several keys match, the first in hash order is suggested.
                for (auto e = m_especiePorNombre.cbegin(); e != m_especiePorNombre.cend(); ++e) {
                    if (e.key().compare(nombre, Qt::CaseInsensitive) == 0)
                        return mensaje + QStringLiteral(" (¿quería decir %1?)")
                                             .arg(citar(especies[*e].nombre));
                }
                return mensaje;
            });
            continue;
        }
        if (*otra == especie) {
            m_hallazgos.anotar(TipoHallazgo::ParecidaConsigoMisma, fichero, linea, [&] {
                return QStringLiteral("%1 dice que se confunde consigo misma: sobra en «Se "
                                      "confunde con»").arg(citar(especies[especie].nombre));
            });
            continue;
        }
        // Each species index is kept once, in the order it is first named.
        if (!ficha.parecidas.contains(*otra))
            ficha.parecidas.append(*otra);
    }
}
