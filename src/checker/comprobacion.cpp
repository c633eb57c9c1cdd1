/*
 * Runs the checks over a key's data, either a folder on disk or a code file held in memory, and
 * fills one Comprobacion with the result. comprobarCarpeta first makes sure the folder and its
 * code file can be read; if not, it records the reason, marks the result Ilegible and stops.
 * Otherwise both entry points read the code file with one RevisorCodigos that shares a single
 * Hallazgos collector. completar then reviews the photographs, answer pictures and sheets beside
 * the key, and copies the findings, counts, key report and confusion dangers. codigoDeSalida turns
 * a result into a process exit code.
 */
#include "comprobacion.h"

#include "determinacion.h"
#include "revisorcodigos.h"
#include "revisorfotos.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Why the data cannot be read at all, or nothing when they can be tried.
QString motivoDeIlegible(const QString &carpeta)
{
    // The tests run in order: the folder exists, it is a directory, the code file exists, and that
    // file is not a directory. The first one that fails gives the message; an empty string lets
    // reading be tried.
    const QFileInfo dir(carpeta);
    if (!dir.exists())
        return QStringLiteral("no existe la carpeta «%1»").arg(carpeta);
    if (!dir.isDir())
        return QStringLiteral("«%1» no es una carpeta").arg(carpeta);
    const QFileInfo codigos(QDir(carpeta).filePath(kFicheroCodigos));
    if (!codigos.exists())
        return QStringLiteral("no hay %1 en la carpeta «%2»").arg(kFicheroCodigos, carpeta);
    if (codigos.isDir())
        return QStringLiteral("«%1» es una carpeta, no un fichero").arg(codigos.filePath());
    return {};
}

} // namespace

namespace {

// What follows the reading of the code file, wherever it came from: the
// photographs, the names' end spaces (unless a photograph already explained
// them), the counts and the report.
void completar(Comprobacion &comprobacion, RevisorCodigos &codigos, Hallazgos &hallazgos,
               const EspacioCodigos &espacio, const QString &carpetaFotos,
               const AdjuntosEnMemoria &enMemoria = {},
               DecodificarFotos decodificar = DecodificarFotos::Todas)
{
    // Stays empty when there is no photograph folder, so every end space in a name is then noted.
    QSet<int> espaciosExplicados;
    // With an empty carpetaFotos, which comprobarContenido passes on for an empty carpeta, the
    // photographs, answer pictures and sheets are all skipped. fichas then keeps its default, and
    // peligros is worked out from it.
    if (!carpetaFotos.isEmpty()) {
        RevisorFotos fotos(hallazgos, enMemoria.fotos, decodificar);
        espaciosExplicados = fotos.revisar(carpetaFotos, codigos.lectura().especies);
        comprobacion.fotosSinDecodificar = fotos.sinDecodificar();
        comprobacion.fotosDeRespuestas = RevisorRespuestas(hallazgos, enMemoria.respuestas).revisar(carpetaFotos);
        comprobacion.fichas =
            RevisorFichas(hallazgos, enMemoria.fichas).revisar(carpetaFotos, codigos.lectura().especies);
    }
    // This must come after the photograph review, because that review decides which end spaces are
    // already explained.
    codigos.anotarEspaciosEnNombres(espaciosExplicados);

    // The counts cover every finding noted, including those past the per-kind limit that were not
    // kept.
    comprobacion.hallazgos = hallazgos.ordenados();
    comprobacion.errores = hallazgos.cuenta(Gravedad::Error);
    comprobacion.avisos = hallazgos.cuenta(Gravedad::Aviso);
    for (int t = 0; t < kNumTiposHallazgo; ++t)
        comprobacion.omitidos[size_t(t)] = hallazgos.omitidos(TipoHallazgo(t));
    comprobacion.informe = analizarClave(codigos.lectura(), espacio);
    comprobacion.peligros = peligrosDeConfusion(comprobacion.fichas, comprobacion.informe);
    comprobacion.especies = codigos.lectura().especies;
}

} // namespace

Comprobacion comprobarCarpeta(const QString &carpeta, qint64 limitePorTipo)
{
    Comprobacion comprobacion;
    // The path is made absolute even when the folder turns out unreadable, so the report can still
    // name it.
    comprobacion.carpeta = QFileInfo(carpeta).absoluteFilePath();
    comprobacion.motivo = motivoDeIlegible(carpeta);
    const EspacioCodigos espacio;
    Hallazgos hallazgos(limitePorTipo);
    RevisorCodigos codigos(espacio, hallazgos);
    const QString ruta = QDir(carpeta).filePath(kFicheroCodigos);
    // Because of the short-circuit, reading is only tried when the path checks passed.
    if (comprobacion.motivo.isEmpty() && !codigos.revisar(ruta))
        comprobacion.motivo = QStringLiteral("no se puede abrir «%1» para leerlo").arg(ruta);
    // The early return leaves the findings empty and every count at zero.
    if (!comprobacion.motivo.isEmpty()) {
        comprobacion.estado = Comprobacion::Estado::Ilegible;
        return comprobacion;
    }
    completar(comprobacion, codigos, hallazgos, espacio, carpeta);
    return comprobacion;
}

Comprobacion comprobarContenido(QByteArrayView contenido, const QString &carpeta,
                                qint64 limitePorTipo, const AdjuntosEnMemoria &enMemoria,
                                DecodificarFotos decodificar)
{
    Comprobacion comprobacion;
    if (!carpeta.isEmpty())
        comprobacion.carpeta = QFileInfo(carpeta).absoluteFilePath();
    const EspacioCodigos espacio;
    Hallazgos hallazgos(limitePorTipo);
    RevisorCodigos codigos(espacio, hallazgos);
    // revisarContenido returns nothing, so this path never sets Ilegible: estado stays Hecha.
    codigos.revisarContenido(contenido);
    completar(comprobacion, codigos, hallazgos, espacio, carpeta, enMemoria, decodificar);
    return comprobacion;
}

int codigoDeSalida(const Comprobacion &comprobacion)
{
    // Ilegible wins over the counts. Otherwise 3 warnings and 0 errors give 0, and any error gives
    // 1.
    if (comprobacion.estado == Comprobacion::Estado::Ilegible)
        return 2;
    return comprobacion.errores > 0 ? 1 : 0;
}
