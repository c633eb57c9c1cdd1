#include "lectorlineas.h"

#include <algorithm>
#include <bit>
#include <cstring>
// TARNELO_ESCANEO_PORTABLE builds the scan that processors without SSE2 run,
// so that the tests run it on every build (tarnelo_motor_portable).
#if defined(__SSE2__) && !defined(TARNELO_ESCANEO_PORTABLE)
#define TARNELO_ESCANEO_SSE2 1
#include <emmintrin.h>
#endif

namespace motor {

namespace {

constexpr std::size_t kTamBloque = 1 << 20;

// The first CR or LF in [desde, fin), one byte at a time.
const char *primerFinDeLineaUnoAUno(const char *desde, const char *fin)
{
    for (; desde != fin; ++desde) {
        if (*desde == '\r' || *desde == '\n')
            break;
    }
    return desde;
}

} // namespace

// This scan is most of the work of a determination: sixteen bytes at a time
// where the processor has SSE2 (every x86-64 does), eight elsewhere
// (WebAssembly among them).
const char *detalle::primerFinDeLineaPortable(const char *desde, const char *fin)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t unos = 0x0101010101010101ULL;
        constexpr std::uint64_t altos = 0x8080808080808080ULL;
        const auto tieneCero = [](std::uint64_t v) { return (v - unos) & ~v & altos; };
        for (; fin - desde >= 8; desde += 8) {
            std::uint64_t w;
            std::memcpy(&w, desde, 8);
            // Only the lowest marked byte is exact, which is the one wanted.
            if (const std::uint64_t m = tieneCero(w ^ (unos * '\r')) | tieneCero(w ^ (unos * '\n')))
                return desde + std::countr_zero(m) / 8;
        }
    }
    return primerFinDeLineaUnoAUno(desde, fin);
}

namespace {

// Inline in the reader's loop, where it runs once for every line.
inline const char *escanear(const char *desde, const char *fin)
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
    return primerFinDeLineaUnoAUno(desde, fin);
#else
    return detalle::primerFinDeLineaPortable(desde, fin);
#endif
}

} // namespace

const char *detalle::primerFinDeLinea(const char *desde, const char *fin)
{
    return escanear(desde, fin);
}

const char *escaneoDeLineas()
{
#if defined(TARNELO_ESCANEO_SSE2)
    return "SSE2";
#else
    return "portable";
#endif
}

LectorLineas::LectorLineas() = default;
LectorLineas::~LectorLineas() = default;

bool LectorLineas::abrirFichero(const std::string &ruta)
{
    cerrar();
    m_fichero.reset(std::fopen(ruta.c_str(), "rb"));
    if (!m_fichero)
        return false;
    // Unbuffered: the reader keeps its own large buffer, a second one would
    // only copy every byte twice.
    std::setvbuf(m_fichero.get(), nullptr, _IONBF, 0);
    crecer(kTamBloque);
    m_agotado = false;
    // A folder opens on some systems and only fails when read: the first read
    // tells, so that it is refused like a missing file.
    if (!leerMas() && std::ferror(m_fichero.get())) {
        cerrar();
        return false;
    }
    return true;
}

void LectorLineas::abrirMemoria(std::string_view contenido)
{
    cerrar();
    m_datos = contenido.data();
    m_fin = std::ptrdiff_t(contenido.size());
    saltarMarcaDeOrden();
    // Everything is at hand already: there is nothing more to read.
}

void LectorLineas::cerrar()
{
    m_fichero.reset();
    m_buffer.reset();
    m_capacidad = 0;
    m_datos = nullptr;
    m_inicio = m_fin = 0;
    m_agotado = true; // a closed reader is at its end
    m_lfPendiente = false;
    m_inicioFichero = true;
    m_numeroLinea = 0;
    m_finesVistos = 0;
    m_ultimoFin = FinDeLinea{};
}

void LectorLineas::crecer(std::size_t necesarios)
{
    // Not value-initialised: every byte is written before it is read.
    std::unique_ptr<char[]> nuevo(new char[necesarios]);
    if (m_fin > 0)
        std::memcpy(nuevo.get(), m_buffer.get(), std::size_t(m_fin));
    m_buffer = std::move(nuevo);
    m_capacidad = necesarios;
    m_datos = m_buffer.get();
}

bool LectorLineas::leerMas()
{
    if (m_agotado)
        return false;
    // Move what is left to the front, and grow only when one line fills the
    // whole buffer.
    if (m_inicio > 0) {
        const std::ptrdiff_t resto = disponibles();
        std::memmove(m_buffer.get(), m_buffer.get() + m_inicio, std::size_t(resto));
        m_inicio = 0;
        m_fin = resto;
    }
    if (std::size_t(m_fin) + kTamBloque / 2 > m_capacidad)
        crecer(m_capacidad + std::max(m_capacidad, kTamBloque));

    const std::size_t leidos = std::fread(m_buffer.get() + m_fin, 1,
                                          m_capacidad - std::size_t(m_fin), m_fichero.get());
    if (leidos == 0) {
        // End of the file, or a read error: either way nothing more comes.
        m_agotado = true;
        return false;
    }
    m_fin += std::ptrdiff_t(leidos);
    if (m_inicioFichero) {
        m_inicioFichero = false;
        saltarMarcaDeOrden();
    }
    return true;
}

void LectorLineas::saltarMarcaDeOrden()
{
    if (std::string_view(m_datos, std::size_t(m_fin)).starts_with("\xEF\xBB\xBF"))
        m_inicio += 3;
}

void LectorLineas::saltarLfPendiente()
{
    if (!m_lfPendiente)
        return;
    m_lfPendiente = false;
    // Only now is the kind of that line end known, so only now is it counted.
    m_ultimoFin = Cr;
    if ((disponibles() > 0 || leerMas()) && m_datos[m_inicio] == '\n') {
        ++m_inicio;
        m_ultimoFin = CrLf;
    }
    m_finesVistos |= m_ultimoFin;
}

bool LectorLineas::alFinalTrasLeer()
{
    saltarLfPendiente();
    // A read can bring nothing but the byte-order mark, which is no line.
    while (disponibles() == 0) {
        if (!leerMas())
            return true;
    }
    return false;
}

std::string_view LectorLineas::siguienteLinea()
{
    saltarLfPendiente();
    std::ptrdiff_t buscado = 0; // bytes already known to hold no line end
    for (;;) {
        const char *base = m_datos;
        const char *fin = escanear(base + m_inicio + buscado, base + m_fin);
        if (fin == base + m_fin) {
            buscado = disponibles();
            if (leerMas())
                continue;
            return tomarLinea(disponibles(), 0, FinDeLinea{}); // the last line, with no line end
        }
        const std::ptrdiff_t longitud = fin - (base + m_inicio);
        if (*fin == '\n')
            return tomarLinea(longitud, 1, Lf);
        if (fin + 1 < base + m_fin)
            return *(fin + 1) == '\n' ? tomarLinea(longitud, 2, CrLf) : tomarLinea(longitud, 1, Cr);
        // The CR is the last byte read so far: whether an LF follows it is
        // decided on the next read.
        const std::string_view linea = tomarLinea(longitud, 1, FinDeLinea{});
        m_ultimoFin = Cr;
        m_lfPendiente = true;
        return linea;
    }
}

std::string_view LectorLineas::tomarLinea(std::ptrdiff_t longitud, std::ptrdiff_t longitudFin,
                                          FinDeLinea tipo)
{
    const std::string_view linea(m_datos + m_inicio, std::size_t(longitud));
    m_inicio += longitud + longitudFin;
    m_finesVistos |= tipo;
    m_ultimoFin = tipo;
    ++m_numeroLinea;
    return linea;
}

bool LectorLineas::finesDeLineaMezclados() const
{
    const unsigned f = m_finesVistos;
    return f != 0 && (f & (f - 1)) != 0;
}

} // namespace motor
