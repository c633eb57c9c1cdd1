#include "fichasimportadas.h"

#include "csvclave.h"
#include "fichasqt.h"

#include <QDir>
#include <QSaveFile>

EscrituraDeFichas escribirFichasImportadas(const Clave &clave, const QList<motor::Ficha> &fichas,
                                          ColumnasDeFicha columnas, const QString &carpeta)
{
    EscrituraDeFichas escritura;
    const QDir dir(carpeta);
    for (int e = 0; e < clave.numEspecies() && e < fichas.size(); ++e) {
        const QString relativa =
            qtexto(motor::rutaRelativaFicha(clave.especie(e).nombre.toStdString()));
        const QString ruta = dir.filePath(relativa);
        const std::optional<motor::FichaLeida> anterior = leerFichaDeFichero(ruta);
        const std::optional<motor::Ficha> importada = fichaImportada(
            anterior ? std::optional(anterior->ficha) : std::nullopt, fichas[e], columnas.comestibilidad,
            columnas.parecidas);
        if (!importada)
            continue;
        const motor::Ficha &ficha = *importada;
        if (anterior && ficha == anterior->ficha && anterior->hallazgos.empty())
            continue; // as it was: leave the file untouched
        if (!dir.mkpath(kCarpetaFichas)) {
            escritura.error = QStringLiteral("no se puede crear la carpeta «%1»")
                                  .arg(dir.filePath(kCarpetaFichas));
            return escritura;
        }
        const std::string bytes = motor::escribirFicha(ficha);
        QSaveFile fichero(ruta);
        if (!fichero.open(QIODevice::WriteOnly)
            || fichero.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
            || !fichero.commit()) {
            escritura.error = QStringLiteral("no se puede escribir «%1»: %2")
                                  .arg(ruta, fichero.errorString());
            return escritura;
        }
        ++escritura.escritas;
    }
    return escritura;
}
