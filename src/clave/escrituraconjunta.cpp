#include "escrituraconjunta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

EscrituraConjunta::FalloDePrueba &falloDePrueba()
{
    static EscrituraConjunta::FalloDePrueba fallo;
    return fallo;
}

bool fallaPorPrueba(const QString &ruta, bool colocando)
{
    if (!falloDePrueba() || !falloDePrueba()(ruta, colocando))
        return false;
    errno = ENOSPC;
    return true;
}

QString visible(const QString &ruta)
{
    return QDir::toNativeSeparators(ruta);
}

QString sufijoAzar()
{
    return QString::number(QRandomGenerator::global()->generate(), 36);
}

// Where a file really is: a key installed for every user may hold links to
// the files it edits.
QString sinEnlaces(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

// The second name a trash refusal leaves beside the others: "<name>.borrada",
// never over a file already there.
QString nombreConservado(const QString &destino)
{
    QString nombre = destino + QStringLiteral(".borrada");
    for (int n = 2; QFileInfo::exists(nombre) || QFileInfo(nombre).isSymLink(); ++n)
        nombre = destino + QStringLiteral(".borrada-%1").arg(n);
    return nombre;
}

// A name of the file's own, hidden, in the same folder: the final rename then
// never crosses file systems.
QString nombreTemporal(const QFileInfo &destino)
{
    return destino.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(destino.fileName().left(100), sufijoAzar()));
}

// Whether the open file holds exactly these bytes, read a piece at a time.
bool mismoContenido(QFile &fichero, const QByteArray &bytes)
{
    if (fichero.size() != bytes.size())
        return false;
    constexpr qint64 kTrozo = 1 << 20;
    QByteArray trozo(kTrozo, Qt::Uninitialized);
    for (qint64 hecho = 0; hecho < bytes.size();) {
        const qint64 leidos = fichero.read(trozo.data(), std::min(kTrozo, bytes.size() - hecho));
        if (leidos <= 0
            || std::memcmp(trozo.constData(), bytes.constData() + hecho, size_t(leidos)) != 0)
            return false;
        hecho += leidos;
    }
    return fichero.atEnd();
}

} // namespace

void EscrituraConjunta::setFalloDePrueba(FalloDePrueba fallo)
{
    falloDePrueba() = std::move(fallo);
}

void EscrituraConjunta::anadir(const QString &ruta, std::optional<QByteArray> bytes, bool aPapelera)
{
    Paso paso;
    paso.destino = sinEnlaces(ruta);
    paso.bytes = std::move(bytes);
    paso.aPapelera = aPapelera;
    m_pasos.append(std::move(paso));
}

bool EscrituraConjunta::ejecutar()
{
    m_error.clear();
    m_conservados.clear();
    for (Paso &paso : m_pasos) {
        if (!preparar(paso)) {
            limpiar();
            return false;
        }
    }
    for (Paso &paso : m_pasos) {
        if (!colocar(paso)) {
            deshacer();
            limpiar();
            return false;
        }
    }
    retirarAnteriores();
    limpiar();
    return true;
}

bool EscrituraConjunta::preparar(Paso &paso)
{
    paso.existia = QFileInfo::exists(paso.destino);
    if (!paso.bytes && !paso.existia)
        return true;
    // The folders missing on the way (imgs/ or fichas/, and perhaps a new
    // key's own folder), outermost first, so that a failure can take each
    // away again.
    QStringList faltan;
    for (QString carpeta = QFileInfo(paso.destino).absolutePath(); !QFileInfo::exists(carpeta);
         carpeta = QFileInfo(carpeta).absolutePath())
        faltan.prepend(carpeta);
    for (const QString &carpeta : std::as_const(faltan)) {
        if (!QDir().mkdir(carpeta)) {
            m_error = QStringLiteral("No se pudo crear la carpeta %1.").arg(visible(carpeta));
            return false;
        }
        m_carpetasCreadas.prepend(carpeta);
    }
    return (!paso.bytes || escribirTemporal(paso)) && (!paso.existia || apartarAnterior(paso));
}

void EscrituraConjunta::anadirCopia(const QString &ruta, const QString &origen, QByteArray bytes,
                                    bool aPapelera)
{
    anadir(ruta, std::move(bytes), aPapelera);
    m_pasos.last().origen = sinEnlaces(origen);
}

bool EscrituraConjunta::escribirTemporal(Paso &paso)
{
    if (enlazarTemporal(paso))
        return true;
    const QFileInfo destino(paso.destino);
    QFile fichero;
    for (int intento = 0; intento < 100 && !fichero.isOpen(); ++intento) {
        fichero.setFileName(nombreTemporal(destino));
        if (!fichero.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            && fichero.error() != QFileDevice::OpenError)
            break;
    }
    if (!fichero.isOpen()) {
        m_error = QStringLiteral("No se pudo escribir %1: %2")
                      .arg(visible(paso.destino), fichero.errorString());
        return false;
    }
    paso.temporal = fichero.fileName();
    const QByteArray &bytes = *paso.bytes;
    bool escrito = fichero.write(bytes) == bytes.size() && fichero.flush()
        && ::fsync(fichero.handle()) == 0;
    QString motivo = fichero.errorString();
    if (escrito && fallaPorPrueba(paso.destino, false)) {
        escrito = false;
        motivo = qt_error_string(ENOSPC);
    }
    fichero.close();
    if (escrito && paso.existia)
        fichero.setPermissions(QFile::permissions(paso.destino));
    if (!escrito) {
        m_error = QStringLiteral("No se pudo escribir %1: %2").arg(visible(paso.destino), motivo);
        return false;
    }
    return true;
}

// A copy of a file that stays as it is need not be written again: a second
// link to it is the copy, once its contents are seen to be the ones asked for
// and are on disk. Only a file with no other name will do, so that the copy
// shares its data with nothing that may still be changed in place. Anything
// else (no links on this file system, other contents) and the copy is written.
bool EscrituraConjunta::enlazarTemporal(Paso &paso)
{
    if (paso.origen.isEmpty() || fallaPorPrueba(paso.destino, false))
        return false;
    const QByteArray origen = QFile::encodeName(paso.origen);
    const QFileInfo destino(paso.destino);
    QString temporal;
    for (int intento = 0; intento < 100 && temporal.isEmpty(); ++intento) {
        const QString nombre = nombreTemporal(destino);
        if (::link(origen.constData(), QFile::encodeName(nombre).constData()) == 0)
            temporal = nombre;
        else if (errno != EEXIST)
            return false;
    }
    if (temporal.isEmpty())
        return false;
    QFile fichero(temporal);
    struct stat estado {};
    const bool sirve = fichero.open(QIODevice::ReadOnly) && ::fstat(fichero.handle(), &estado) == 0
        && estado.st_nlink == 2 && mismoContenido(fichero, *paso.bytes)
        && ::fsync(fichero.handle()) == 0;
    fichero.close();
    if (!sirve) {
        QFile::remove(temporal);
        return false;
    }
    paso.temporal = temporal;
    return true;
}

QString EscrituraConjunta::carpetaDeApartados(const QString &carpeta)
{
    const QString prefijo = QDir(carpeta).filePath(QStringLiteral(".tarnelo-anteriores-"));
    for (const QString &hecha : std::as_const(m_carpetasDeApartados)) {
        if (hecha.startsWith(prefijo))
            return hecha;
    }
    for (int intento = 0; intento < 100; ++intento) {
        const QString nueva = prefijo + sufijoAzar();
        if (QDir().mkdir(nueva)) {
            m_carpetasDeApartados.append(nueva);
            return nueva;
        }
    }
    return {};
}

// The old file keeps its own name, in a hidden folder beside it: the trash
// then shows it under the name the author knows.
bool EscrituraConjunta::apartarAnterior(Paso &paso)
{
    const QString carpeta = carpetaDeApartados(QFileInfo(paso.destino).absolutePath());
    const QString anterior = QDir(carpeta).filePath(QFileInfo(paso.destino).fileName());
    // A second link costs nothing; a file system without them gets a copy.
    if (!carpeta.isEmpty()
        && (::link(QFile::encodeName(paso.destino).constData(),
                   QFile::encodeName(anterior).constData()) == 0
            || QFile::copy(paso.destino, anterior))) {
        paso.anterior = anterior;
        return true;
    }
    m_error = QStringLiteral("No se pudo guardar una copia de %1 mientras se guarda: %2")
                  .arg(visible(paso.destino), qt_error_string(errno));
    return false;
}

bool EscrituraConjunta::colocar(Paso &paso)
{
    if (!paso.bytes && !paso.existia)
        return true;
    const QByteArray destino = QFile::encodeName(paso.destino);
    const bool hecho = !fallaPorPrueba(paso.destino, true)
        && (paso.bytes ? std::rename(QFile::encodeName(paso.temporal).constData(),
                                     destino.constData()) == 0
                       : ::unlink(destino.constData()) == 0);
    if (!hecho) {
        m_error = QStringLiteral("No se pudo escribir %1: %2")
                      .arg(visible(paso.destino), qt_error_string(errno));
        return false;
    }
    paso.hecho = true;
    paso.temporal.clear();
    return true;
}

// Puts back every file already moved: the old ones from where they were kept
// aside, and no trace of the new ones.
void EscrituraConjunta::deshacer()
{
    for (auto paso = m_pasos.rbegin(); paso != m_pasos.rend(); ++paso) {
        if (!paso->hecho)
            continue;
        if (paso->existia) {
            std::rename(QFile::encodeName(paso->anterior).constData(),
                        QFile::encodeName(paso->destino).constData());
            paso->anterior.clear();
        } else {
            QFile::remove(paso->destino);
        }
        paso->hecho = false;
    }
}

void EscrituraConjunta::retirarAnteriores()
{
    // Qt looks for the user's trash in the data folder and, without that
    // folder, would make one in the current folder: better kept here.
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const bool hayPapelera = !datos.isEmpty() && QDir().mkpath(datos);
    for (Paso &paso : m_pasos) {
        if (paso.anterior.isEmpty())
            continue;
        if (!paso.aPapelera) {
            QFile::remove(paso.anterior);
        } else if (!hayPapelera || !QFile::moveToTrash(paso.anterior)) {
            const QString conservado = nombreConservado(paso.destino);
            if (QFile::rename(paso.anterior, conservado))
                m_conservados.append(conservado);
        }
        paso.anterior.clear();
    }
}

void EscrituraConjunta::limpiar()
{
    for (Paso &paso : m_pasos) {
        if (!paso.temporal.isEmpty())
            QFile::remove(paso.temporal);
        if (!paso.anterior.isEmpty())
            QFile::remove(paso.anterior);
        paso.temporal.clear();
        paso.anterior.clear();
    }
    for (const QString &carpeta : std::as_const(m_carpetasDeApartados))
        QDir().rmdir(carpeta);
    m_carpetasDeApartados.clear();
    // A folder made for this save, and left empty by its failure.
    for (const QString &carpeta : std::as_const(m_carpetasCreadas))
        QDir().rmdir(carpeta);
    m_carpetasCreadas.clear();
}
