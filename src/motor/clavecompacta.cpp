#include "clavecompacta.h"

#include "decodificacion.h"
#include "lectorlineas.h"

#include <functional>
#include <unordered_set>

namespace motor {

namespace {

// The species numbers seen so far, found by their names' texts. It holds
// numbers, not texts, so that each name is stored once, in the key itself.
class IndiceDeNombres
{
public:
    explicit IndiceDeNombres(const ClaveCompacta &clave)
        : m_numeros(0, Hash{clave}, Iguales{clave})
    {
    }

    // The number of an earlier species with the same name as `nueva`, or
    // `nueva` itself, now remembered, when there is none.
    ClaveCompacta::Especie buscarOAnadir(ClaveCompacta::Especie nueva)
    {
        return *m_numeros.insert(nueva).first;
    }

private:
    struct Hash {
        const ClaveCompacta &clave;
        std::size_t operator()(ClaveCompacta::Especie e) const
        {
            return std::hash<std::string_view>()(clave.nombre(e));
        }
    };
    struct Iguales {
        const ClaveCompacta &clave;
        bool operator()(ClaveCompacta::Especie a, ClaveCompacta::Especie b) const
        {
            return clave.nombre(a) == clave.nombre(b);
        }
    };
    std::unordered_set<ClaveCompacta::Especie, Hash, Iguales> m_numeros;
};

} // namespace

ClaveCompacta::ClaveCompacta(std::string_view contenido)
{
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
            m_nombres += decodificarNombre(nombre);
            m_finNombre.push_back(std::uint32_t(m_nombres.size()));
            especieAnterior = indice.buscarOAnadir(nueva);
            if (especieAnterior != nueva) {
                m_finNombre.pop_back();
                m_nombres.resize(m_finNombre.empty() ? 0 : m_finNombre.back());
            }
            nombreAnterior.assign(nombre);
            hayAnterior = true;
        }
        m_codigos.append(registro.substr(0, kNumCaracteristicas));
        m_especies.push_back(especieAnterior);
    }
    m_codigos.shrink_to_fit();
    m_especies.shrink_to_fit();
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
