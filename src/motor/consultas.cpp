#include "consultas.h"

#include "preguntas.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>

namespace motor {

namespace {

// Bit i set where the record disagrees with the Patron; zero when it agrees,
// as coincide says.
unsigned desacuerdos(std::string_view patron, std::string_view codigos)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i) {
        const bool hayRespuesta = i < patron.size();
        if (!hayRespuesta || (patron[i] != kCodigoSinRespuesta && patron[i] != codigos[i]))
            bits |= 1u << i;
    }
    return bits;
}

bool unSoloBit(unsigned bits)
{
    return bits != 0 && (bits & (bits - 1)) == 0;
}

unsigned respondidas(std::string_view patron)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < patron.size() && i < std::size_t(kNumCaracteristicas); ++i) {
        if (patron[i] != kCodigoSinRespuesta)
            bits |= 1u << i;
    }
    return bits;
}

constexpr std::uint32_t kNinguna = ~std::uint32_t(0);
// Codes are single digits.
constexpr std::size_t kMaxCodigos = 10;

// A record's six codes packed (empaquetar), looked up byte by byte rather
// than worked out: this runs for every record of the key. A byte that is no
// code of its characteristic sets kNoEsCodigo instead of its four bits.
class TablaDeCodigos
{
public:
    static constexpr std::uint32_t kNoEsCodigo = 1u << 31;

    explicit TablaDeCodigos(const EspacioCodigos &espacio)
    {
        for (std::size_t i = 0; i < m_valor.size(); ++i) {
            for (int b = 0; b < 256; ++b) {
                const int c = espacio.codigo(int(i), char(b));
                m_valor[i][std::size_t(b)] = c < 0 ? kNoEsCodigo : std::uint32_t(c) << desplazamiento(i);
            }
        }
    }

    static constexpr int desplazamiento(std::size_t i) { return 4 * (kNumCaracteristicas - 1 - int(i)); }

    // What byte adds at index i: the code in its place, or kNoEsCodigo.
    std::uint32_t valor(std::size_t i, char byte) const
    {
        return m_valor[i][static_cast<unsigned char>(byte)];
    }

private:
    std::array<std::array<std::uint32_t, 256>, kNumCaracteristicas> m_valor{};
};

using ValoresDeRegistro = std::array<std::uint32_t, kNumCaracteristicas>;

// What an agreeing record gives at each index (TablaDeCodigos::valor).
ValoresDeRegistro valoresDe(const char *codigos, const TablaDeCodigos &tabla)
{
    ValoresDeRegistro v;
    paraCadaCaracteristica([&](auto i) { v[i] = tabla.valor(i, codigos[i]); });
    return v;
}

// What each answer to each question leaves, counted as the list counts it
// once chosen: every agreeing record with that code there, whatever its other
// bytes, and a species again when records of another came between.
class EntradasPorRespuesta
{
public:
    explicit EntradasPorRespuesta(const EspacioCodigos &espacio)
        : m_espacio(espacio)
    {
        for (auto &u : m_ultima)
            u.fill(kNinguna);
    }

    void anadir(const ValoresDeRegistro &valores, ClaveCompacta::Especie especie)
    {
        paraCadaCaracteristica([&](auto i) {
            if (valores[i] & TablaDeCodigos::kNoEsCodigo)
                return;
            const std::size_t codigo = valores[i] >> TablaDeCodigos::desplazamiento(i);
            std::uint32_t &ultima = m_ultima[i][codigo];
            m_entradas[i][codigo] += ultima != especie ? 1 : 0;
            ultima = especie;
        });
    }

    std::vector<std::size_t> de(int i) const
    {
        const auto &e = m_entradas[std::size_t(i)];
        return {e.begin(), e.begin() + m_espacio.numCodigos(i)};
    }

private:
    const EspacioCodigos &m_espacio;
    std::array<std::array<std::uint32_t, kMaxCodigos>, kNumCaracteristicas> m_ultima{};
    std::array<std::array<std::size_t, kMaxCodigos>, kNumCaracteristicas> m_entradas{};
};

// Sets each species' specimens side by side, species in the order of their
// numbers and each one's in the order they came (a counting sort: one more
// copy, no comparisons).
void agrupar(std::vector<EjemplarCompacto> &ejemplares, std::size_t numEspecies)
{
    std::vector<std::size_t> inicio(numEspecies + 1, 0);
    for (const EjemplarCompacto &e : ejemplares)
        ++inicio[e.especie + 1];
    for (std::size_t s = 1; s <= numEspecies; ++s)
        inicio[s] += inicio[s - 1];
    std::vector<EjemplarCompacto> agrupados(ejemplares.size());
    for (const EjemplarCompacto &e : ejemplares)
        agrupados[inicio[e.especie]++] = e;
    ejemplares = std::move(agrupados);
}

// Each species' combinations once, in ascending order, as the measure counts
// them.
void cadaCombinacionUnaVez(std::vector<EjemplarCompacto> &ejemplares)
{
    const auto menor = [](const EjemplarCompacto &a, const EjemplarCompacto &b) {
        return a.codigos < b.codigos;
    };
    const auto igual = [](const EjemplarCompacto &a, const EjemplarCompacto &b) {
        return a.codigos == b.codigos;
    };
    auto destino = ejemplares.begin();
    for (auto i = ejemplares.begin(); i != ejemplares.end();) {
        auto j = i;
        while (j != ejemplares.end() && j->especie == i->especie)
            ++j;
        std::sort(i, j, menor);
        destino = std::copy(i, std::unique(i, j, igual), destino);
        i = j;
    }
    ejemplares.erase(destino, ejemplares.end());
}

} // namespace

std::vector<Casi> casi(const ClaveCompacta &clave, std::string_view patron)
{
    std::vector<bool> listada(clave.numEspecies(), false);
    std::vector<unsigned> excluyentes(clave.numEspecies(), 0);
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        const unsigned bits = desacuerdos(patron, clave.codigos(r));
        if (bits == 0)
            listada[clave.especie(r)] = true;
        else if (unSoloBit(bits))
            excluyentes[clave.especie(r)] |= bits;
    }
    std::vector<Casi> resultado;
    for (ClaveCompacta::Especie e = 0; e < clave.numEspecies(); ++e) {
        if (!listada[e] && excluyentes[e] != 0)
            resultado.push_back({e, excluyentes[e]});
    }
    return resultado;
}

Sugerencia siguientePregunta(const ClaveCompacta &clave, std::string_view patron,
                             const EspacioCodigos &espacio)
{
    // One pass over the records: what each answer would leave, and the
    // agreeing combinations of each listed species, the species numbered
    // among them in the order of their first agreeing record. Flat arrays by
    // species number, eight bytes per combination: a key may hold hundreds of
    // thousands of species, and a browser never gives memory back.
    std::vector<std::uint32_t> local(clave.numEspecies(), kNinguna);
    std::vector<std::uint32_t> ultimaCombinacion; // per listed species
    std::vector<EjemplarCompacto> ejemplares;
    ejemplares.reserve(clave.numRegistros());
    EntradasPorRespuesta entradas(espacio);
    const TablaDeCodigos tabla(espacio);
    const FiltroDePatron filtro(patron);
    bool agrupados = true;
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        const char *bytes = clave.codigos(r).data();
        if (!filtro.coincide(bytes))
            continue;
        const ValoresDeRegistro valores = valoresDe(bytes, tabla);
        entradas.anadir(valores, clave.especie(r));
        std::uint32_t combinacion = 0;
        paraCadaCaracteristica([&](auto i) { combinacion |= valores[i]; });
        if (combinacion & TablaDeCodigos::kNoEsCodigo)
            continue;
        std::uint32_t &s = local[clave.especie(r)];
        if (s == kNinguna) {
            s = std::uint32_t(ultimaCombinacion.size());
            ultimaCombinacion.push_back(kNinguna);
        }
        // A species' records mostly follow one another, often alike.
        if (ultimaCombinacion[s] == combinacion)
            continue;
        ultimaCombinacion[s] = combinacion;
        agrupados = agrupados && (ejemplares.empty() || ejemplares.back().especie <= s);
        ejemplares.push_back({s, combinacion});
    }
    local = {};
    if (!agrupados)
        agrupar(ejemplares, ultimaCombinacion.size());
    ultimaCombinacion = {};
    cadaCombinacionUnaVez(ejemplares);

    Sugerencia sugerencia;
    sugerencia.caracteristica = mejorPregunta(ejemplares, respondidas(patron));
    if (sugerencia.caracteristica >= 0)
        sugerencia.entradasPorCodigo = entradas.de(sugerencia.caracteristica);
    return sugerencia;
}

std::vector<Diferencia> diferencias(const ClaveCompacta &clave,
                                    const std::vector<ClaveCompacta::Especie> &especies)
{
    using Bytes = std::bitset<256>;
    std::vector<std::array<Bytes, kNumCaracteristicas>> vistos(especies.size());
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        const std::string_view codigos = clave.codigos(r);
        for (std::size_t k = 0; k < especies.size(); ++k) {
            if (especies[k] != clave.especie(r))
                continue;
            for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i)
                vistos[k][i].set(static_cast<unsigned char>(codigos[i]));
        }
    }

    std::vector<Diferencia> resultado;
    for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i) {
        const bool iguales = std::all_of(vistos.begin(), vistos.end(), [&](const auto &v) {
            return v[i] == vistos.front()[i];
        });
        if (iguales)
            continue;
        Diferencia d{int(i), {}};
        for (const auto &v : vistos) {
            std::string bytes;
            for (std::size_t b = 0; b < v[i].size(); ++b) {
                if (v[i][b])
                    bytes += char(b);
            }
            d.codigos.push_back(std::move(bytes));
        }
        resultado.push_back(std::move(d));
    }
    return resultado;
}

} // namespace motor
