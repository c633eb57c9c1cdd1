#include "lectorcodigos.h"

#include <QStringDecoder>

#include <bit>
// TARNELO_ESCANEO_PORTABLE builds the scan that processors without SSE2 run,
// so that the tests run it on every build (tests/CMakeLists.txt).
#if defined(__SSE2__) && !defined(TARNELO_ESCANEO_PORTABLE)
#define TARNELO_ESCANEO_SSE2 1
#include <emmintrin.h>
#endif
#include <cstring>

namespace {

constexpr qsizetype kTamBloque = 1 << 20;

// The first CR or LF in [desde, fin), or fin. Sixteen bytes at a time where the
// processor has SSE2 (every x86-64 does), eight elsewhere: this scan is most of
// the work of a press of "Determinar".
const char *primerFinDeLinea(const char *desde, const char *fin)
{
#if defined(TARNELO_ESCANEO_SSE2)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; fin - desde >= 16; desde += 16) {
        const __m128i bloque = _mm_loadu_si128(reinterpret_cast<const __m128i *>(desde));
        const __m128i fines = _mm_or_si128(_mm_cmpeq_epi8(bloque, cr), _mm_cmpeq_epi8(bloque, lf));
        if (const int mascara = _mm_movemask_epi8(fines))
            return desde + std::countr_zero(unsigned(mascara));
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        constexpr quint64 unos = 0x0101010101010101ULL;
        constexpr quint64 altos = 0x8080808080808080ULL;
        const auto tieneCero = [](quint64 v) { return (v - unos) & ~v & altos; };
        for (; fin - desde >= 8; desde += 8) {
            quint64 w;
            std::memcpy(&w, desde, 8);
            // Only the lowest marked byte is exact, which is the one wanted.
            if (const quint64 m = tieneCero(w ^ (unos * '\r')) | tieneCero(w ^ (unos * '\n')))
                return desde + std::countr_zero(m) / 8;
        }
    }
#endif
    for (; desde != fin; ++desde) {
        if (*desde == '\r' || *desde == '\n')
            break;
    }
    return desde;
}

} // namespace

const char *escaneoDeLineas()
{
#if defined(TARNELO_ESCANEO_SSE2)
    return "SSE2";
#else
    return "portable";
#endif
}

bool LectorCodigos::abrir(const QString &ruta)
{
    cerrar();
    m_fichero.setFileName(ruta);
    // Unbuffered: the reader keeps its own large buffer, a second one would
    // only copy every byte twice.
    if (!m_fichero.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_buffer.resize(kTamBloque);
    m_agotado = false;
    return true;
}

void LectorCodigos::cerrar()
{
    m_fichero.close();
    m_buffer = QByteArray();
    m_inicio = m_fin = 0;
    m_agotado = true; // a closed reader is at its end
    m_lfPendiente = false;
    m_inicioFichero = true;
    m_numeroLinea = 0;
    m_finesVistos = 0;
    m_ultimoFin = Fin{};
}

bool LectorCodigos::leerMas()
{
    if (m_agotado)
        return false;
    // Move what is left to the front, and grow only when one line fills the
    // whole buffer.
    if (m_inicio > 0) {
        const qsizetype resto = disponibles();
        std::memmove(m_buffer.data(), m_buffer.constData() + m_inicio, size_t(resto));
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
    m_fin += qsizetype(leidos);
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
    m_lfPendiente = false;
    // Only now is the kind of that line end known, so only now is it counted.
    m_ultimoFin = Cr;
    if ((disponibles() > 0 || leerMas()) && m_buffer.at(m_inicio) == '\n') {
        ++m_inicio;
        m_ultimoFin = CrLf;
    }
    m_finesVistos |= m_ultimoFin;
}

bool LectorCodigos::alFinalTrasLeer()
{
    saltarLfPendiente();
    return disponibles() == 0 && !leerMas();
}

QByteArrayView LectorCodigos::siguienteLinea()
{
    saltarLfPendiente();
    qsizetype buscado = 0; // bytes already known to hold no line end
    for (;;) {
        const char *base = m_buffer.constData();
        const char *fin = primerFinDeLinea(base + m_inicio + buscado, base + m_fin);
        if (fin == base + m_fin) {
            buscado = disponibles();
            if (leerMas())
                continue;
            return tomarLinea(disponibles(), 0, Fin{}); // the last line, with no line end
        }
        const qsizetype longitud = fin - (base + m_inicio);
        if (*fin == '\n')
            return tomarLinea(longitud, 1, Lf);
        if (fin + 1 < base + m_fin)
            return *(fin + 1) == '\n' ? tomarLinea(longitud, 2, CrLf) : tomarLinea(longitud, 1, Cr);
        // The CR is the last byte read so far: whether an LF follows it is
        // decided on the next read.
        const QByteArrayView linea = tomarLinea(longitud, 1, Fin{});
        m_ultimoFin = Cr;
        m_lfPendiente = true;
        return linea;
    }
}

QByteArrayView LectorCodigos::tomarLinea(qsizetype longitud, qsizetype longitudFin, Fin tipo)
{
    const QByteArrayView linea(m_buffer.constData() + m_inicio, longitud);
    m_inicio += longitud + longitudFin;
    m_finesVistos |= tipo;
    m_ultimoFin = tipo;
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

namespace {

bool esAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool seLeeComoWindows1252(QByteArrayView bytes)
{
    if (esAscii(bytes))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder only runs, and only finds errors, when its result is taken.
    [[maybe_unused]] const QString comoUtf8 = utf8.decode(bytes);
    return utf8.hasError();
}

QString decodificarNombre(QByteArrayView bytes)
{
    if (esAscii(bytes))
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
