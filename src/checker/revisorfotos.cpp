#include "revisorfotos.h"

#include "cargarfoto.h"
#include "nombres.h"
#include "rutafoto.h"

#include <QDir>
#include <QSet>

void RevisorFotos::revisar(const QString &carpeta, const QList<EspecieLeida> &especies)
{
    const QDir imgs(QDir(carpeta).filePath(kCarpetaFotos));
    if (!imgs.exists()) {
        m_hallazgos.anotar(TipoHallazgo::SinCarpetaDeFotos, kCarpetaFotos, 0, [] {
            return QStringLiteral("no existe la carpeta de fotos: ninguna especie tiene foto");
        });
        return;
    }

    const QStringList ficheros = imgs.entryList(QDir::Files, QDir::Name);
    const QSet<QString> todos(ficheros.cbegin(), ficheros.cend());
    QSet<QString> sinEspecie = todos;
    for (const EspecieLeida &especie : especies) {
        const QString fichero = ficheroFoto(especie.nombre);
        const bool existe = todos.contains(fichero);
        sinEspecie.remove(fichero);
        if (!sirveParaFoto(especie.nombre))
            continue; // its name is reported already
        if (existe) {
            revisarFoto(carpeta, especie.nombre);
            continue;
        }
        // A photograph saved on a system that ignores case.
        QString parecida;
        for (const QString &f : ficheros) {
            if (f.compare(fichero, Qt::CaseInsensitive) == 0) {
                parecida = f;
                sinEspecie.remove(f); // named in this finding
                break;
            }
        }
        const qint64 linea = especie.primeraLinea;
        m_hallazgos.anotar(TipoHallazgo::SinFoto, kFicheroCodigos, linea, [&] {
            QString mensaje = QStringLiteral("%1 no tiene foto: falta %2")
                                  .arg(citar(especie.nombre), rutaRelativaFoto(especie.nombre));
            if (!parecida.isEmpty())
                mensaje += QStringLiteral(" (hay %1%2, que solo difiere en mayúsculas)")
                               .arg(kCarpetaFotos, parecida);
            return mensaje;
        });
    }

    for (const QString &fichero : ficheros) {
        if (!sinEspecie.contains(fichero))
            continue;
        m_hallazgos.anotar(TipoHallazgo::FotoSinEspecie, kCarpetaFotos + fichero, 0, [&] {
            if (!fichero.endsWith(kExtensionFoto))
                return QStringLiteral("no es la foto de ninguna especie: el programa solo busca "
                                      "<nombre>%1").arg(kExtensionFoto);
            return QStringLiteral("ninguna especie de %1 se llama %2: el programa no muestra "
                                  "nunca esta foto")
                .arg(kFicheroCodigos, citar(fichero.chopped(kExtensionFoto.size())));
        });
    }
}

void RevisorFotos::revisarFoto(const QString &carpeta, const QString &especie)
{
    // Found and loaded exactly as the picture window does: what it would not
    // show is what the author needs to hear about.
    if (!cargarFotoDeEspecie(carpeta, especie).isNull())
        return;
    m_hallazgos.anotar(TipoHallazgo::FotoIlegible, rutaRelativaFoto(especie), 0, [] {
        return QStringLiteral("el programa no puede mostrar esta foto: no es un JPEG completo "
                              "que se pueda decodificar, o pasa de %1 MB")
            .arg(kLimiteFotoMegas);
    });
}
