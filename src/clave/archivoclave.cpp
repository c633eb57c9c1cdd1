#include "archivoclave.h"

#include "determinacion.h"
#include "escrituraconjunta.h"
#include "lecturaclave.h"
#include "paginasgrandes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArray resumenDe(QByteArrayView contenido)
{
    // Only ever compared within one run of the program: Qt's fast hash, with
    // a fixed seed, is enough.
    return QByteArray::number(quint64(qHash(contenido, 0x7a61726e)), 16);
}

// The whole file, into memory that a large file fills in large pages where the
// system offers them.
QByteArray leerEntero(QFile &fichero)
{
    const qint64 tamano = fichero.size();
    if (tamano <= 0)
        return fichero.readAll();
    QByteArray bytes(tamano, Qt::Uninitialized);
    pedirPaginasGrandes(bytes.data(), tamano);
    qint64 leidos = 0;
    while (leidos < tamano) {
        const qint64 n = fichero.read(bytes.data() + leidos, tamano - leidos);
        if (n <= 0)
            break;
        leidos += n;
    }
    bytes.truncate(leidos);
    // A file that grew meanwhile is read to its end, as readAll() would.
    if (leidos == tamano)
        bytes += fichero.readAll();
    return bytes;
}

} // namespace

ArchivoClave::ArchivoClave(const QString &carpeta) : m_carpeta(carpeta) {}

QString ArchivoClave::rutaCodigos() const
{
    return QDir(m_carpeta).filePath(kFicheroCodigos);
}

QString ArchivoClave::rutaCopia() const
{
    return rutaCodigos() + QStringLiteral(".bak");
}

ArchivoClave::Huella ArchivoClave::huellaDe(const QByteArray &contenido, const QString &ruta)
{
    const QFileInfo info(ruta);
    Huella h;
    h.existe = info.exists();
    h.tamano = info.size();
    h.modificado = info.lastModified();
    h.resumen = resumenDe(contenido);
    return h;
}

ArchivoClave::Resultado ArchivoClave::abrir(Clave &clave, const Progreso &progreso)
{
    m_error.clear();
    m_copiaHecha = false;
    m_original.clear();
    m_huella = Huella{};
    const QString ruta = rutaCodigos();
    if (!QFileInfo::exists(ruta)) {
        clave = Clave();
        return Resultado::SinFichero;
    }
    QFile fichero(ruta);
    if (!QFileInfo(ruta).isFile() || !fichero.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("No se puede leer %1: %2")
                      .arg(QDir::toNativeSeparators(ruta), fichero.errorString());
        return Resultado::Ilegible;
    }
    // The file as it is now is kept whole for the copy made at the first save.
    m_original = leerEntero(fichero);
    fichero.close();

    // Read once: the program's reader goes over the bytes already in memory.
    lecturaclave::Lectura lectura = lecturaclave::leerBytes(m_original, progreso);
    if (lectura.cancelado) {
        m_original.clear();
        return Resultado::Cancelado;
    }
    if (!lectura.abierto) {
        m_error = QStringLiteral("No se puede leer %1").arg(QDir::toNativeSeparators(ruta));
        m_original.clear();
        return Resultado::Ilegible;
    }
    m_huella = huellaDe(m_original, ruta);
    clave = std::move(lectura.clave);
    return Resultado::Hecho;
}

ArchivoClave::Huella ArchivoClave::huellaEnDisco() const
{
    const QString ruta = rutaCodigos();
    const QFileInfo info(ruta);
    if (!info.exists())
        return {};
    Huella h;
    h.existe = true;
    h.tamano = info.size();
    h.modificado = info.lastModified();
    // Size and time alone miss a change within the time's resolution, or a
    // copy that kept the time: the contents decide.
    QFile fichero(ruta);
    if (fichero.open(QIODevice::ReadOnly))
        h.resumen = resumenDe(fichero.readAll());
    return h;
}

ArchivoClave::CambioEnDisco ArchivoClave::cambioEnDisco() const
{
    const Huella ahora = huellaEnDisco();
    if (!m_huella.existe)
        return ahora.existe ? CambioEnDisco::Creado : CambioEnDisco::Ninguno;
    if (!ahora.existe)
        return CambioEnDisco::Borrado;
    // A file touched but not changed is no change.
    return ahora.tamano == m_huella.tamano && ahora.resumen == m_huella.resumen
        ? CambioEnDisco::Ninguno
        : CambioEnDisco::Cambiado;
}

bool ArchivoClave::sinCambios(const Clave &clave) const
{
    const QByteArray contenido = clave.bytes();
    return m_huella.existe && contenido.size() == m_huella.tamano
        && resumenDe(contenido) == m_huella.resumen;
}

ArchivoClave::Resultado ArchivoClave::guardar(const Clave &clave,
                                              const QList<FicheroAdjunto> &fotos,
                                              bool copiaDelDisco)
{
    m_error.clear();
    m_conservados.clear();
    EscrituraConjunta escritura;
    for (const FicheroAdjunto &foto : fotos)
        escritura.anadir(foto.ruta, foto.bytes, true);
    // The copy is the file about to be replaced, as a rule: then it is that
    // very file under a second name, and the save writes the key only once.
    if (copiaDelDisco) {
        QFile enDisco(rutaCodigos());
        if (enDisco.open(QIODevice::ReadOnly))
            escritura.anadirCopia(rutaCopia(), rutaCodigos(), enDisco.readAll(), false);
    } else if (!m_copiaHecha && m_huella.existe) {
        escritura.anadirCopia(rutaCopia(), rutaCodigos(), m_original, false);
    }
    const QByteArray contenido = clave.bytes();
    escritura.anadir(rutaCodigos(), contenido, false);
    if (!escritura.ejecutar()) {
        m_error = escritura.error();
        return Resultado::NoGuardado;
    }
    m_conservados = escritura.conservados();
    // From now on the copy is the file as opened, and stays so.
    m_copiaHecha = true;
    m_original.clear();
    m_huella = huellaDe(contenido, rutaCodigos());
    return Resultado::Hecho;
}
