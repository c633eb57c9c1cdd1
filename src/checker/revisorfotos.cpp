#include "revisorfotos.h"

#include "cargarfoto.h"
#include "nombres.h"
#include "rutafoto.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

QSet<int> RevisorFotos::revisar(const QString &carpeta, const QList<EspecieLeida> &especies)
{
    const QDir imgs(QDir(carpeta).filePath(kCarpetaFotos));
    QStringList ficheros = imgs.exists() ? imgs.entryList(QDir::Files, QDir::Name) : QStringList();
    // The photographs being edited, as they will be once saved.
    for (auto foto = m_enMemoria.cbegin(); foto != m_enMemoria.cend(); ++foto) {
        const QString fichero = ficheroFoto(foto.key());
        ficheros.removeAll(fichero);
        if (foto->has_value())
            ficheros.append(fichero);
    }
    ficheros.sort();
    if (!imgs.exists() && ficheros.isEmpty()) {
        m_hallazgos.anotar(TipoHallazgo::SinCarpetaDeFotos, kCarpetaFotos, 0, [] {
            return QStringLiteral("no existe la carpeta de fotos: ninguna especie tiene foto");
        });
        return {};
    }

    const QSet<QString> todos(ficheros.cbegin(), ficheros.cend());
    QSet<QString> sinEspecie = todos;
    for (const EspecieLeida &especie : especies)
        sinEspecie.remove(ficheroFoto(especie.nombre));

    QSet<int> espaciosExplicados;
    for (int e = 0; e < especies.size(); ++e) {
        const EspecieLeida &especie = especies[e];
        const QString fichero = ficheroFoto(especie.nombre);
        if (!sirveParaFoto(especie.nombre))
            continue; // its name is reported already
        if (todos.contains(fichero)) {
            revisarFoto(carpeta, especie.nombre);
            continue;
        }
        // The photograph of the name without its end spaces, which no other
        // species claims: the spaces are what keeps it from being found.
        const QString espacios = avisoDeEspacios(especie.nombre);
        const QString recortado = sinEspaciosEnLosExtremos(especie.nombre);
        if (!espacios.isEmpty() && sinEspecie.remove(ficheroFoto(recortado))) {
            espaciosExplicados.insert(e);
            anotarSinFoto(especie, QStringLiteral("; hay %1, sin los espacios: %2. Quite los "
                                                  "espacios del nombre o renombre la foto")
                                       .arg(rutaRelativaFoto(recortado), espacios));
            continue;
        }
        // A photograph saved on a system that ignores case.
        QString explicacion;
        for (const QString &f : ficheros) {
            if (f.compare(fichero, Qt::CaseInsensitive) == 0) {
                sinEspecie.remove(f); // named in this finding
                explicacion = QStringLiteral(" (hay %1%2, que solo difiere en mayúsculas)")
                                  .arg(kCarpetaFotos, f);
                break;
            }
        }
        anotarSinFoto(especie, explicacion);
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
    return espaciosExplicados;
}

void RevisorFotos::anotarSinFoto(const EspecieLeida &especie, const QString &explicacion)
{
    m_hallazgos.anotar(TipoHallazgo::SinFoto, kFicheroCodigos, especie.primeraLinea, [&] {
        return QStringLiteral("%1 no tiene foto: falta %2")
                   .arg(citar(especie.nombre), rutaRelativaFoto(especie.nombre))
            + explicacion;
    });
}

void RevisorFotos::revisarFoto(const QString &carpeta, const QString &especie)
{
    // Found and loaded exactly as the picture window does: what it would not
    // show is what the author needs to hear about.
    const auto enMemoria = m_enMemoria.constFind(especie);
    if (enMemoria != m_enMemoria.cend() && enMemoria->has_value()) {
        if (!cargarFotoDeBytes(**enMemoria).isNull())
            return;
    } else if (!cargarFotoDeEspecie(carpeta, especie).isNull()) {
        return;
    }
    m_hallazgos.anotar(TipoHallazgo::FotoIlegible, rutaRelativaFoto(especie), 0, [&] {
        return QStringLiteral("el programa no puede mostrar esta foto: ")
            + motivoDeFotoIlegible(rutaFoto(carpeta, especie));
    });
}

QString motivoDeFotoIlegible(const QString &ruta)
{
    // Another format saved under a .jpg name is the usual cause, and the one
    // the author can mend at once. Only a regular file is read: a pipe would
    // block.
    const QByteArray formato =
        QFileInfo(ruta).isFile() ? QImageReader::imageFormat(ruta) : QByteArray();
    if (!formato.isEmpty() && formato != "jpeg")
        return QStringLiteral("es una imagen %1, no un JPEG; guárdela como JPEG")
            .arg(QString::fromLatin1(formato).toUpper());
    return QStringLiteral("no es un JPEG completo que se pueda decodificar, o pasa de %1 MB")
        .arg(kLimiteFotoMegas);
}
