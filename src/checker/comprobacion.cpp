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

Comprobacion comprobarCarpeta(const QString &carpeta, qint64 limitePorTipo)
{
    Comprobacion comprobacion;
    comprobacion.carpeta = QFileInfo(carpeta).absoluteFilePath();
    comprobacion.motivo = motivoDeIlegible(carpeta);
    const EspacioCodigos espacio;
    Hallazgos hallazgos(limitePorTipo);
    RevisorCodigos codigos(espacio, hallazgos);
    const QString ruta = QDir(carpeta).filePath(kFicheroCodigos);
    if (comprobacion.motivo.isEmpty() && !codigos.revisar(ruta))
        comprobacion.motivo = QStringLiteral("no se puede abrir «%1» para leerlo").arg(ruta);
    if (!comprobacion.motivo.isEmpty()) {
        comprobacion.estado = Comprobacion::Estado::Ilegible;
        return comprobacion;
    }

    const QSet<int> espaciosExplicados =
        RevisorFotos(hallazgos).revisar(carpeta, codigos.lectura().especies);
    codigos.anotarEspaciosEnNombres(espaciosExplicados);

    comprobacion.hallazgos = hallazgos.ordenados();
    comprobacion.errores = hallazgos.cuenta(Gravedad::Error);
    comprobacion.avisos = hallazgos.cuenta(Gravedad::Aviso);
    for (int t = 0; t < kNumTiposHallazgo; ++t)
        comprobacion.omitidos[size_t(t)] = hallazgos.omitidos(TipoHallazgo(t));
    comprobacion.informe = analizarClave(codigos.lectura(), espacio);
    return comprobacion;
}

int codigoDeSalida(const Comprobacion &comprobacion)
{
    if (comprobacion.estado == Comprobacion::Estado::Ilegible)
        return 2;
    return comprobacion.errores > 0 ? 1 : 0;
}
