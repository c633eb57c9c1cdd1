#include "lectorcodigos.h"

#include <QStringDecoder>

#include <cstring>

namespace {

constexpr qsizetype kTamBloque = 1 << 20;

const char *buscar(const char *desde, char byte, qsizetype longitud)
{
    return static_cast<const char *>(std::memchr(desde, byte, size_t(longitud)));
}

} // namespace

bool LectorCodigos::abrir(const QString &ruta)
{
    cerrar();
    m_fichero.setFileName(ruta);
    // Unbuffered: the reader keeps its own large buffer, a second one would
    // only copy every byte twice.
    if (!m_fichero.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_buffer.resize(kTamBloque);
    return true;
}

void LectorCodigos::cerrar()
{
    m_fichero.close();
    m_buffer = QByteArray();
    m_inicio = m_fin = 0;
    m_siguienteLf = -1;
    m_lfBuscado = false;
    m_agotado = false;
    m_lfPendiente = false;
    m_inicioFichero = true;
    m_numeroLinea = 0;
    m_finesVistos = 0;
}

bool LectorCodigos::leerMas()
{
    if (m_agotado || !m_fichero.isOpen())
        return false;
    // Move what is left to the front, and grow only when one line fills the
    // whole buffer.
    if (m_inicio > 0) {
        const qsizetype resto = disponibles();
        std::memmove(m_buffer.data(), m_buffer.constData() + m_inicio, size_t(resto));
        if (m_siguienteLf < m_inicio)
            m_lfBuscado = false; // the cached LF was consumed: search afresh
        else
            m_siguienteLf -= m_inicio;
        m_inicio = 0;
        m_fin = resto;
    }
    if (m_fin + kTamBloque / 2 > m_buffer.size())
        m_buffer.resize(m_buffer.size() + std::max(m_buffer.size(), kTamBloque));

    const qint64 leidos = m_fichero.read(m_buffer.data() + m_fin, m_buffer.size() - m_fin);
    if (leidos <= 0) {
        // End of the file, or a read error: either way nothing more comes.
        m_agotado = true;
        return false;
    }
    const qsizetype antes = m_fin;
    m_fin += qsizetype(leidos);
    if (m_lfBuscado && m_siguienteLf < 0) {
        // The old bytes held no LF; look only in the new ones.
        if (const char *lf = buscar(m_buffer.constData() + antes, '\n', m_fin - antes))
            m_siguienteLf = lf - m_buffer.constData();
    }
    if (m_inicioFichero) {
        m_inicioFichero = false;
        if (QByteArrayView(m_buffer.constData(), m_fin).startsWith("\xEF\xBB\xBF"))
            m_inicio += 3;
    }
    return true;
}

void LectorCodigos::saltarLfPendiente()
{
    if (!m_lfPendiente)
        return;
    if (disponibles() == 0 && !leerMas())
        return;
    m_lfPendiente = false;
    if (m_buffer.at(m_inicio) == '\n') {
        ++m_inicio;
        m_finesVistos = (m_finesVistos & ~unsigned(Cr)) | CrLf;
    }
}

bool LectorCodigos::alFinal()
{
    if (!m_fichero.isOpen())
        return true;
    saltarLfPendiente();
    return disponibles() == 0 && !leerMas();
}

QByteArrayView LectorCodigos::siguienteLinea()
{
    saltarLfPendiente();
    for (;;) {
        const char *base = m_buffer.constData();
        if (!m_lfBuscado || (m_siguienteLf >= 0 && m_siguienteLf < m_inicio)) {
            const char *lf = buscar(base + m_inicio, '\n', disponibles());
            m_siguienteLf = lf ? lf - base : -1;
            m_lfBuscado = true;
        }
        const qsizetype limite = m_siguienteLf >= 0 ? m_siguienteLf : m_fin;
        if (const char *cr = buscar(base + m_inicio, '\r', limite - m_inicio)) {
            const qsizetype longitud = cr - (base + m_inicio);
            const qsizetype posCr = m_inicio + longitud;
            if (posCr + 1 < m_fin)
                return tomarLinea(longitud, base[posCr + 1] == '\n' ? 2 : 1,
                                  base[posCr + 1] == '\n' ? CrLf : Cr);
            // The CR is the last byte read so far: whether an LF follows is
            // decided on the next read.
            const QByteArrayView linea = tomarLinea(longitud, 1, Cr);
            m_lfPendiente = true;
            return linea;
        }
        if (m_siguienteLf >= 0)
            return tomarLinea(m_siguienteLf - m_inicio, 1, Lf);
        if (!leerMas()) // the last line, with no line end
            return tomarLinea(disponibles(), 0, Fin{});
    }
}

QByteArrayView LectorCodigos::tomarLinea(qsizetype longitud, qsizetype longitudFin, Fin tipo)
{
    const QByteArrayView linea(m_buffer.constData() + m_inicio, longitud);
    m_inicio += longitud + longitudFin;
    m_finesVistos |= tipo;
    ++m_numeroLinea;
    return linea;
}

bool LectorCodigos::finesDeLineaMezclados() const
{
    const unsigned f = m_finesVistos;
    return f != 0 && (f & (f - 1)) != 0;
}

bool esByteIndefinidoWindows1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

QString decodificarNombre(QByteArrayView bytes)
{
    bool soloAscii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            soloAscii = false;
            break;
        }
    }
    if (soloAscii)
        return QString::fromLatin1(bytes);

    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString comoUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return comoUtf8;

    // 0x80-0x9F of Windows-1252; 0 marks the bytes it leaves undefined.
    static constexpr char16_t kAlto[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    QString nombre(bytes.size(), Qt::Uninitialized);
    QChar *destino = nombre.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char16_t alto = (byte >= 0x80 && byte < 0xA0) ? kAlto[byte - 0x80] : 0;
        *destino++ = QChar(alto ? alto : char16_t(byte));
    }
    return nombre;
}
