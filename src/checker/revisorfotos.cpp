#include "revisorfotos.h"

#include "cargarfoto.h"
#include "nombres.h"
#include "rutafoto.h"

#include <QDateTime>
#include <QDir>
#include <QMutex>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <vector>

namespace {

// The files of a folder by their names as a case-insensitive comparison sees
// them: a species without its photograph finds the one that differs only in
// case at once, where comparing it with every file made a folder of tens of
// thousands of photographs a wait of seconds.
class FicherosSinMayusculas
{
public:
    explicit FicherosSinMayusculas(const QStringList &ordenados)
    {
        m_porClave.reserve(ordenados.size());
        for (const QString &f : ordenados)
            m_porClave[clave(f)].append(f);
    }

    // The first file (in the order given) equal to nombre but for case, or
    // a null text.
    QString primero(const QString &nombre) const
    {
        const auto candidatos = m_porClave.constFind(clave(nombre));
        if (candidatos == m_porClave.cend())
            return {};
        for (const QString &f : *candidatos) {
            if (f.compare(nombre, Qt::CaseInsensitive) == 0)
                return f;
        }
        return {};
    }

private:
    // Unit by unit as QString::compare(Qt::CaseInsensitive) folds them (a
    // character outside the basic plane by its folded low surrogate): names
    // that compare equal have the same key; the few others that share one
    // are told apart by the comparison itself.
    static QString clave(const QString &nombre)
    {
        QString plegado(nombre.size(), Qt::Uninitialized);
        char16_t *destino = reinterpret_cast<char16_t *>(plegado.data());
        for (qsizetype i = 0; i < nombre.size(); ++i) {
            const char16_t u = nombre.at(i).unicode();
            if (QChar::isLowSurrogate(u) && i > 0 && QChar::isHighSurrogate(nombre.at(i - 1).unicode()))
                destino[i] = QChar::lowSurrogate(QChar::toCaseFolded(
                    QChar::surrogateToUcs4(nombre.at(i - 1).unicode(), u)));
            else if (QChar::isSurrogate(u))
                destino[i] = u;
            else
                destino[i] = char16_t(QChar::toCaseFolded(char32_t(u)));
        }
        return plegado;
    }

    QHash<QString, QStringList> m_porClave; // each list in the order given
};

// Whether a species' photograph on disk loads as the picture window loads
// it. The editor checks the key after every edit, and decoding every
// photograph of a key of tens of thousands of species each time would take
// far longer than an edit: the answer is kept per file for as long as the
// file stays as it was (its size, its modification and its status change
// times; any write or replacement moves the last). A file's clock ticks
// coarsely, so a file changed within the last seconds could change again
// unseen within one tick: such a file is not remembered until it settles.
class FotoEnDisco
{
public:
    FotoEnDisco(const QString &carpeta, const QString &especie)
        : m_carpeta(carpeta), m_especie(especie), m_ruta(rutaFoto(carpeta, especie))
        , m_ahora(QDateTime::currentDateTimeUtc())
    {
        const QFileInfo info(m_ruta);
        m_existe = info.exists();
        m_huella = {info.size(), info.lastModified(), info.metadataChangeTime()};
    }

    std::optional<bool> recordada() const
    {
        const QMutexLocker cerrado(&cerrojo());
        const auto vista = vistas().constFind(m_ruta);
        if (m_existe && vista != vistas().cend() && vista->huella == m_huella)
            return vista->legible;
        return std::nullopt;
    }

    bool decodificar() const
    {
        const bool legible = fotoDeEspecieLegible(m_carpeta, m_especie);
        if (!m_huella.cambiada.isValid() || m_huella.cambiada.msecsTo(m_ahora) < kAsentadaMs)
            return legible;
        const QMutexLocker cerrado(&cerrojo());
        if (vistas().size() >= kMaximoRecordadas)
            vistas().clear();
        vistas().insert(m_ruta, {m_huella, legible});
        return legible;
    }

    bool legible() const
    {
        const std::optional<bool> vista = recordada();
        return vista ? *vista : decodificar();
    }

private:
    struct Huella {
        qint64 tamano = -1;
        QDateTime modificada;
        QDateTime cambiada;
        bool operator==(const Huella &) const = default;
    };
    struct Vista {
        Huella huella;
        bool legible = false;
    };
    static constexpr qsizetype kMaximoRecordadas = 1 << 18;
    static constexpr qint64 kAsentadaMs = 2000;
    static QMutex &cerrojo()
    {
        static QMutex c;
        return c;
    }
    static QHash<QString, Vista> &vistas()
    {
        static QHash<QString, Vista> v;
        return v;
    }

    QString m_carpeta;
    QString m_especie;
    QString m_ruta;
    QDateTime m_ahora;
    bool m_existe = false;
    Huella m_huella;
};

// Whether each of these species' photographs on disk loads, the files
// decoded side by side on every core: on a key of tens of thousands of
// photographs, decoding them is nearly all of the check. With SoloRecordadas
// a photograph not remembered is taken for readable and added to
// sinDecodificar.
QHash<QString, bool> legiblesEnDisco(const QString &carpeta, const QStringList &especies,
                                     DecodificarFotos decodificar, QStringList &sinDecodificar)
{
    struct Foto {
        QString especie;
        bool legible = false;
        bool decodificada = true;
    };
    std::vector<Foto> fotos;
    fotos.reserve(size_t(especies.size()));
    for (const QString &especie : especies)
        fotos.push_back({especie});
    QtConcurrent::blockingMap(fotos, [&carpeta, decodificar](Foto &foto) {
        const FotoEnDisco legibles(carpeta, foto.especie);
        if (decodificar == DecodificarFotos::Todas) {
            foto.legible = legibles.legible();
            return;
        }
        const std::optional<bool> recordada = legibles.recordada();
        foto.legible = recordada.value_or(true);
        foto.decodificada = recordada.has_value();
    });
    QHash<QString, bool> legibles;
    legibles.reserve(qsizetype(fotos.size()));
    for (const Foto &foto : fotos) {
        legibles.insert(foto.especie, foto.legible);
        if (!foto.decodificada)
            sinDecodificar.append(foto.especie);
    }
    return legibles;
}

} // namespace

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

    const FicherosSinMayusculas sinMayusculas(ficheros);
    QStringList conFotoEnDisco;
    for (const EspecieLeida &especie : especies) {
        const auto enMemoria = m_enMemoria.constFind(especie.nombre);
        if (sirveParaFoto(especie.nombre) && todos.contains(ficheroFoto(especie.nombre))
            && (enMemoria == m_enMemoria.cend() || !enMemoria->has_value()))
            conFotoEnDisco.append(especie.nombre);
    }
    const QHash<QString, bool> legibles =
        legiblesEnDisco(carpeta, conFotoEnDisco, m_decodificar, m_sinDecodificar);
    QSet<int> espaciosExplicados;
    for (int e = 0; e < especies.size(); ++e) {
        const EspecieLeida &especie = especies[e];
        const QString fichero = ficheroFoto(especie.nombre);
        if (!sirveParaFoto(especie.nombre))
            continue; // its name is reported already
        if (todos.contains(fichero)) {
            revisarFoto(carpeta, especie.nombre, legibles);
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
        if (const QString f = sinMayusculas.primero(fichero); !f.isNull()) {
            sinEspecie.remove(f); // named in this finding
            explicacion = QStringLiteral(" (hay %1%2, que solo difiere en mayúsculas)")
                              .arg(kCarpetaFotos, f);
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

void RevisorFotos::revisarFoto(const QString &carpeta, const QString &especie,
                               const QHash<QString, bool> &legiblesEnDisco)
{
    // Found and loaded exactly as the picture window does: what it would not
    // show is what the author needs to hear about.
    const auto enMemoria = m_enMemoria.constFind(especie);
    if (enMemoria != m_enMemoria.cend() && enMemoria->has_value()) {
        if (fotoLegibleDeBytes(**enMemoria))
            return;
    } else if (legiblesEnDisco.value(especie)) {
        return;
    }
    m_hallazgos.anotar(TipoHallazgo::FotoIlegible, rutaRelativaFoto(especie), 0, [&] {
        return QStringLiteral("el programa no puede mostrar esta foto: ")
            + motivoDeFotoIlegible(rutaFoto(carpeta, especie));
    });
}

void decodificarFotos(const QString &carpeta, const QStringList &especies,
                      const std::function<bool(qsizetype hechas)> &seguir)
{
    // A pool of their own: a window's drawing (scaling a picture) waits on
    // Qt's global pool, which tens of thousands of photographs would hold
    // for the whole of their decoding.
    static QThreadPool decodificadoras;
    std::atomic<qsizetype> hechas = 0;
    std::atomic<bool> parar = false;
    QStringList pendientes = especies;
    QtConcurrent::blockingMap(&decodificadoras, pendientes, [&](const QString &especie) {
        if (parar)
            return;
        const FotoEnDisco legibles(carpeta, especie);
        if (!legibles.recordada())
            legibles.decodificar();
        if (!seguir(++hechas))
            parar = true;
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
