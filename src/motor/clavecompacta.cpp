#include "clavecompacta.h"

#include "decodificacion.h"
#include "especies.h"
#include "lectorlineas.h"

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
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            return false;
    }
    for (; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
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
        // The first piece tells how long the lines run; a tenth more, for
        // what the rest may hold.
        const double porByte = double(registrosPrevistos(trozo)) / double(trozo.size());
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
// and LF being no record either), found many at a time.
void ClaveCompacta::Lectura::leerLineas(std::string_view lineas)
{
    if (lineas.starts_with("\xEF\xBB\xBF"))
        lineas.remove_prefix(3); // a UTF-8 byte-order mark, at the file's start
    const char *const fin = lineas.data() + lineas.size();
    const char *linea = lineas.data();
    std::uint32_t fines[16 * detalle::kFinesPorBloque];
    for (const char *desde = linea; desde != fin;) {
        const char *hasta = fin;
        const std::size_t n = detalle::finesDeLinea(desde, fin, fines, std::size(fines), &hasta);
        for (std::size_t k = 0; k < n; ++k) {
            const char *finLinea = desde + fines[k];
            if (std::size_t(finLinea - linea) >= kLongitudMinimaRegistro)
                anadirRegistro({linea, std::size_t(finLinea - linea)});
            linea = finLinea + 1;
        }
        desde = hasta;
    }
    if (std::size_t(fin - linea) >= kLongitudMinimaRegistro)
        anadirRegistro({linea, std::size_t(fin - linea)});
    vaciarLote();
    // The name compared with the next record's, kept past these bytes.
    if (m_hayAnterior && m_nombreAnterior.data() != m_nombreGuardado.data()) {
        m_nombreGuardado.assign(m_nombreAnterior);
        m_nombreAnterior = m_nombreGuardado;
    }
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
    std::memcpy(m_lote.data() + m_enLote * kNumCaracteristicas, registro.data(), kNumCaracteristicas);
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
