#include "clavecompacta.h"

#include "decodificacion.h"
#include "especies.h"
#include "lectorlineas.h"

#include <bit>
#include <cstring>
#include <functional>

namespace motor {

namespace {

// The species numbers seen so far, found by their names' texts: an open
// addressing table whose slots hold a species number beside the low half of
// its name's hash, so that the names themselves are stored once, in the key,
// and a look-up mostly touches one slot (a key may have hundreds of
// thousands of species, each new one a look-up at a random place).
class IndiceDeNombres
{
public:
    using Especie = ClaveCompacta::Especie;

    explicit IndiceDeNombres(const ClaveCompacta &clave)
        : m_clave(clave)
        , m_ranuras(1024, kLibre)
    {
    }

    // The number of an earlier species with the same name as `nueva`, the
    // species numbered last, or `nueva` itself, now remembered, when there is
    // none.
    ClaveCompacta::Especie buscarOAnadir(ClaveCompacta::Especie nueva)
    {
        const std::string_view nombre = m_clave.nombre(nueva);
        const auto hash = std::uint32_t(std::hash<std::string_view>()(nombre));
        for (std::size_t i = hash & mascara();; i = (i + 1) & mascara()) {
            const std::uint64_t ranura = m_ranuras[i];
            if (ranura == kLibre) {
                m_ranuras[i] = std::uint64_t(hash) << 32 | nueva;
                if (++m_ocupadas * 2 > m_ranuras.size())
                    crecer();
                return nueva;
            }
            const auto e = Especie(ranura);
            if (std::uint32_t(ranura >> 32) == hash && m_clave.nombre(e) == nombre)
                return e;
        }
    }

private:
    static constexpr std::uint64_t kLibre = ~std::uint64_t(0);

    std::size_t mascara() const { return m_ranuras.size() - 1; }

    void crecer()
    {
        std::vector<std::uint64_t> viejas(m_ranuras.size() * 2, kLibre);
        viejas.swap(m_ranuras);
        for (const std::uint64_t ranura : viejas) {
            if (ranura == kLibre)
                continue;
            std::size_t i = (ranura >> 32) & mascara();
            while (m_ranuras[i] != kLibre)
                i = (i + 1) & mascara();
            m_ranuras[i] = ranura;
        }
    }

    const ClaveCompacta &m_clave;
    std::vector<std::uint64_t> m_ranuras; // a power of two, at most half full
    std::size_t m_ocupadas = 0;
};

std::size_t contar(std::string_view bytes, char c)
{
    std::size_t n = 0;
    for (const char *p = bytes.data(), *fin = p + bytes.size();
         (p = static_cast<const char *>(std::memchr(p, c, std::size_t(fin - p)))); ++p)
        ++n;
    return n;
}

// About how many records the bytes hold: one per line feed, or per carriage
// return in a file without line feeds, and one more. Mixed line ends may hold
// more; the lists then grow as usual.
std::size_t registrosPrevistos(std::string_view contenido)
{
    const std::size_t lf = contar(contenido, '\n');
    return (lf > 0 ? lf : contar(contenido, '\r')) + 1;
}

// a == b, eight bytes at a time, inline: asked for almost every record, of
// names mostly equal, where a call to memcmp (a byte at a time in
// WebAssembly's C library) costs more than the comparison.
bool mismosBytes(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto palabra = [](const char *p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    const std::size_t n = a.size();
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    // Whole words, the last one reaching back over the one before it.
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        if (palabra(a.data() + i) != palabra(b.data() + i))
            return false;
    }
    return palabra(a.data() + n - 8) == palabra(b.data() + n - 8);
}

// Whether the first seven bytes at p (eight may be read) hold no CR and no
// LF: the bytes of a word that equal neither get no high bit.
bool sinFinDeLinea(const char *p)
{
    static_assert(kLongitudMinimaRegistro == 7);
    constexpr std::uint64_t unos = 0x0101010101010101ULL;
    constexpr std::uint64_t bajos = 0x7F7F7F7F7F7F7F7FULL;
    const auto ceros = [](std::uint64_t v) { return ~(((v & bajos) + bajos) | v | bajos); };
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t fines = ceros(w ^ (unos * '\r')) | ceros(w ^ (unos * '\n'));
    // The seven bytes first in memory: the low ones on a little-endian
    // processor, the high ones elsewhere.
    constexpr std::uint64_t siete = std::endian::native == std::endian::little ? 0x00FFFFFFFFFFFFFFULL
                                                                              : 0xFFFFFFFFFFFFFF00ULL;
    return (fines & siete) == 0;
}

} // namespace

ClaveCompacta::ClaveCompacta(std::string_view contenido)
{
    Lectura lectura;
    lectura.reservar(registrosPrevistos(contenido));
    lectura.anadir(contenido);
    *this = lectura.terminar();
}

class ClaveCompacta::Lectura::Nombres : public IndiceDeNombres
{
public:
    using IndiceDeNombres::IndiceDeNombres;
};

ClaveCompacta::Lectura::Lectura(std::size_t bytesPrevistos)
    : m_bytesPrevistos(bytesPrevistos)
    , m_nombres(std::make_unique<Nombres>(m_clave))
{
}

ClaveCompacta::Lectura::~Lectura() = default;

// Reserved at once: growing by copies would leave the old blocks behind in a
// browser's memory, which never shrinks.
void ClaveCompacta::Lectura::reservar(std::size_t registros)
{
    m_clave.m_codigos.reserve(registros * kNumCaracteristicas);
    m_clave.m_especies.reserve(registros);
    m_reservado = true;
}

void ClaveCompacta::Lectura::anadir(std::string_view trozo)
{
    if (!m_reservado && m_bytesPrevistos > 0 && !trozo.empty()) {
        // The start of the first piece tells how long the lines run; a tenth
        // more, for what the rest may hold.
        const std::string_view muestra = trozo.substr(0, 64 * 1024);
        const double porByte = double(registrosPrevistos(muestra)) / double(muestra.size());
        reservar(std::size_t(porByte * double(m_bytesPrevistos) * 1.1) + 16);
    }
    const std::size_t primerFin = trozo.find_first_of("\r\n");
    if (primerFin == std::string_view::npos) {
        m_pendiente += trozo;
        return;
    }
    // The line the last piece left open, now complete; then this piece's
    // whole lines where they lie; then what is left, from its last line end.
    m_pendiente.append(trozo.substr(0, primerFin + 1));
    leerLineas(m_pendiente);
    const std::size_t ultimoFin = trozo.find_last_of("\r\n");
    if (ultimoFin > primerFin)
        leerLineas(trozo.substr(primerFin, ultimoFin + 1 - primerFin));
    m_pendiente.assign(trozo.substr(ultimoFin));
}

ClaveCompacta ClaveCompacta::Lectura::terminar()
{
    leerLineas(m_pendiente);
    m_pendiente = {};
    m_nombreGuardado = {};
    m_clave.m_nombres.shrink_to_fit();
    m_clave.m_finNombre.shrink_to_fit();
    ClaveCompacta clave = std::move(m_clave);
    m_clave = ClaveCompacta();
    m_nombres = std::make_unique<Nombres>(m_clave);
    m_hayAnterior = false;
    m_nombreAnterior = {};
    return clave;
}

// Bytes that end with a line end, or the file's last line. A line end that
// starts them only gives an empty line, which is no record: the end of a
// line read before, or the LF of a CR LF that came in two pieces. Lines are
// what lies between line ends (CR, LF or CR LF, the empty line between CR
// and LF being no record either).
void ClaveCompacta::Lectura::leerLineas(std::string_view lineas)
{
    if (lineas.starts_with("\xEF\xBB\xBF"))
        lineas.remove_prefix(3); // a UTF-8 byte-order mark, at the file's start
    const char *const fin = lineas.data() + lineas.size();
    const char *linea = lineas.data();
    while (linea != fin) {
        const char *finLinea = m_hayAnterior ? finSiRepiteNombre(linea, fin) : nullptr;
        if (finLinea) {
            anadirCodigos(linea);
        } else {
            finLinea = detalle::primerFinDeLinea(linea, fin);
            if (std::size_t(finLinea - linea) >= kLongitudMinimaRegistro)
                anadirRegistro({linea, std::size_t(finLinea - linea)});
            if (finLinea == fin)
                break;
        }
        // Past the line end; the empty line inside a CR LF is no record.
        linea = finLinea + 1;
        if (*finLinea == '\r' && linea != fin && *linea == '\n')
            ++linea;
    }
    vaciarLote();
    // The name compared with the next record's, kept past these bytes.
    if (m_hayAnterior && m_nombreAnterior.data() != m_nombreGuardado.data()) {
        m_nombreGuardado.assign(m_nombreAnterior);
        m_nombreAnterior = m_nombreGuardado;
    }
}

// A species' records mostly follow one another, so the line at `linea` is
// first taken for one more record of the species before: its codes, then the
// same name's bytes and a line end right after them. When it is, that line
// end is found without looking for it; when it is not (another name, a
// longer one, the last line of the file), nullptr, and the line is read as
// any other.
const char *ClaveCompacta::Lectura::finSiRepiteNombre(const char *linea, const char *fin) const
{
    const std::size_t longitud = kLongitudMinimaRegistro + m_nombreAnterior.size();
    if (std::size_t(fin - linea) <= longitud)
        return nullptr;
    const char *finLinea = linea + longitud;
    if (*finLinea != '\r' && *finLinea != '\n')
        return nullptr;
    if (sinFinDeLinea(linea) && mismosBytes({linea + kLongitudMinimaRegistro, m_nombreAnterior.size()},
                                            m_nombreAnterior))
        return finLinea;
    return nullptr;
}

void ClaveCompacta::Lectura::anadirRegistro(std::string_view registro)
{
    const std::string_view nombre = nombreDeRegistro(registro);
    if (!m_hayAnterior || !mismosBytes(nombre, m_nombreAnterior)) {
        // Stored as a new species, and taken back if it is an earlier one.
        auto &nombres = m_clave.m_nombres;
        auto &finNombre = m_clave.m_finNombre;
        const auto nueva = Especie(finNombre.size());
        if (esAscii(nombre))
            nombres += nombre; // what decoding gives, without a copy
        else
            nombres += especieDeNombre(nombre);
        finNombre.push_back(std::uint32_t(nombres.size()));
        m_especieAnterior = m_nombres->buscarOAnadir(nueva);
        if (m_especieAnterior != nueva) {
            finNombre.pop_back();
            nombres.resize(finNombre.empty() ? 0 : finNombre.back());
        }
        m_nombreAnterior = nombre;
        m_hayAnterior = true;
    }
    anadirCodigos(registro.data());
}

// A record of the species of the record before it.
void ClaveCompacta::Lectura::anadirCodigos(const char *registro)
{
    std::memcpy(m_lote.data() + m_enLote * kNumCaracteristicas, registro, kNumCaracteristicas);
    if (++m_enLote == kRegistrosPorLote)
        vaciarLote();
    m_clave.m_especies.push_back(m_especieAnterior);
}

void ClaveCompacta::Lectura::vaciarLote()
{
    m_clave.m_codigos.append(m_lote.data(), m_enLote * kNumCaracteristicas);
    m_enLote = 0;
}

std::string_view ClaveCompacta::nombre(Especie e) const
{
    const std::uint32_t inicio = e == 0 ? 0 : m_finNombre[e - 1];
    return std::string_view(m_nombres).substr(inicio, m_finNombre[e] - inicio);
}

std::vector<ClaveCompacta::Especie> ClaveCompacta::determinar(std::string_view patron) const
{
    std::vector<Especie> lista;
    const FiltroDePatron filtro(patron);
    for (std::size_t r = 0; r < numRegistros(); ++r) {
        if (!filtro.coincide(m_codigos.data() + r * kNumCaracteristicas))
            continue;
        const Especie e = m_especies[r];
        if (lista.empty() || lista.back() != e)
            lista.push_back(e);
    }
    return lista;
}

std::size_t ClaveCompacta::bytesEnMemoria() const
{
    return m_codigos.capacity() + m_especies.capacity() * sizeof(Especie)
        + m_nombres.capacity() + m_finNombre.capacity() * sizeof(std::uint32_t);
}

} // namespace motor
