#include "clavecompacta.h"

#include "decodificacion.h"
#include "especies.h"
#include "lectorlineas.h"

#include <cstring>
#include <functional>

namespace motor {

namespace {

// The species numbers seen so far, found by their names' texts: an open
// addressing table of numbers, each name's hash kept beside it, so that the
// names themselves are stored once, in the key, and a look-up touches little
// memory (a key may have hundreds of thousands of species).
class IndiceDeNombres
{
public:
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
        const std::size_t hash = std::hash<std::string_view>()(nombre);
        for (std::size_t i = hash & mascara();; i = (i + 1) & mascara()) {
            const ClaveCompacta::Especie e = m_ranuras[i];
            if (e == kLibre) {
                m_ranuras[i] = nueva;
                m_hashes.push_back(hash);
                if (m_hashes.size() * 2 > m_ranuras.size())
                    crecer();
                return nueva;
            }
            if (m_hashes[e] == hash && m_clave.nombre(e) == nombre)
                return e;
        }
    }

private:
    static constexpr ClaveCompacta::Especie kLibre = ~ClaveCompacta::Especie(0);

    std::size_t mascara() const { return m_ranuras.size() - 1; }

    void crecer()
    {
        m_ranuras.assign(m_ranuras.size() * 2, kLibre);
        for (ClaveCompacta::Especie e = 0; e < m_hashes.size(); ++e) {
            std::size_t i = m_hashes[e] & mascara();
            while (m_ranuras[i] != kLibre)
                i = (i + 1) & mascara();
            m_ranuras[i] = e;
        }
    }

    const ClaveCompacta &m_clave;
    std::vector<ClaveCompacta::Especie> m_ranuras; // a power of two, at most half full
    std::vector<std::size_t> m_hashes;             // per species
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

} // namespace

ClaveCompacta::ClaveCompacta(std::string_view contenido)
{
    // Reserved at once: growing by copies would leave the old blocks behind in
    // a browser's memory, which never shrinks.
    const std::size_t registros = registrosPrevistos(contenido);
    m_codigos.reserve(registros * kNumCaracteristicas);
    m_especies.reserve(registros);
    IndiceDeNombres indice(*this);
    LectorLineas lector;
    lector.abrirMemoria(contenido);
    // A species' records mostly follow one another: a name with the same bytes
    // as the record before it is neither decoded nor looked up again.
    std::string nombreAnterior;
    Especie especieAnterior = 0;
    bool hayAnterior = false;
    while (!lector.alFinal()) {
        const std::string_view registro = lector.siguienteLinea();
        if (registro.size() < kLongitudMinimaRegistro)
            continue;
        const std::string_view nombre = nombreDeRegistro(registro);
        if (!hayAnterior || nombre != nombreAnterior) {
            // Stored as a new species, and taken back if it is an earlier one.
            const auto nueva = Especie(m_finNombre.size());
            if (esAscii(nombre))
                m_nombres += nombre; // what decoding gives, without a copy
            else
                m_nombres += especieDeNombre(nombre);
            m_finNombre.push_back(std::uint32_t(m_nombres.size()));
            especieAnterior = indice.buscarOAnadir(nueva);
            if (especieAnterior != nueva) {
                m_finNombre.pop_back();
                m_nombres.resize(m_finNombre.empty() ? 0 : m_finNombre.back());
            }
            nombreAnterior.assign(nombre);
            hayAnterior = true;
        }
        // Byte by byte: a call to copy six bytes costs more than the copy.
        for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i)
            m_codigos.push_back(registro[i]);
        m_especies.push_back(especieAnterior);
    }
    m_nombres.shrink_to_fit();
    m_finNombre.shrink_to_fit();
}

std::string_view ClaveCompacta::nombre(Especie e) const
{
    const std::uint32_t inicio = e == 0 ? 0 : m_finNombre[e - 1];
    return std::string_view(m_nombres).substr(inicio, m_finNombre[e] - inicio);
}

std::vector<ClaveCompacta::Especie> ClaveCompacta::determinar(std::string_view patron) const
{
    std::vector<Especie> lista;
    for (std::size_t r = 0; r < numRegistros(); ++r) {
        if (!coincide(patron, codigos(r)))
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
