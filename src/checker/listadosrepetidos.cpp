#include "listadosrepetidos.h"

#include <algorithm>
#include <bit>

namespace {

// Past this many distinct records a species is better kept as a bit per
// Patron.
constexpr size_t kRegistrosSinBits = 32;

// Every Patron a record matches: every subset of its valid positions, in
// increasing order, each built from a smaller one by adding its lowest
// position. funcion(patron, answered positions).
template <typename Funcion>
void porPatron(const std::array<int, kNumCaracteristicas> &pesos, unsigned validas,
               Funcion &&funcion)
{
    constexpr unsigned kSubconjuntos = 1u << kNumCaracteristicas;
    std::array<int, kSubconjuntos> patron{};
    std::array<int, kSubconjuntos> respondidas{};
    unsigned s = 0;
    do {
        if (s != 0) {
            const unsigned menor = s & (s - 1);
            patron[s] = patron[menor] + pesos[size_t(std::countr_zero(s))];
            respondidas[s] = respondidas[menor] + 1;
        }
        funcion(patron[s], respondidas[s]);
        s = (s - validas) & validas;
    } while (s != 0);
}

} // namespace

ListadosRepetidos::ListadosRepetidos(const EspacioCodigos &espacio)
    : m_espacio(espacio), m_ultimaListada(size_t(espacio.numPatrones()), -1)
{
}

void ListadosRepetidos::registro(int especie, const EspacioCodigos::Codigos &codigos)
{
    if (m_especies.size() <= size_t(especie))
        m_especies.resize(size_t(especie) + 1);
    Especie &datos = m_especies[size_t(especie)];
    if (especie != m_especieDeRacha) {
        m_vistosEnRacha.clear();
        m_especieDeRacha = especie;
        if (!datos.registros.empty())
            desplegar(datos); // back after another species: it may now be listed twice
    }

    // The record's own Patron, with "*" where it holds no code; every Patron it
    // matches answers some subset of its valid positions.
    std::array<int, kNumCaracteristicas> pesos{};
    unsigned validas = 0;
    int propio = 0;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        if (codigos[i] < 0)
            continue;
        pesos[i] = m_espacio.pesoEnPatron(i, codigos[i]);
        propio += pesos[i];
        validas |= 1u << i;
    }
    // A run rarely holds more than a few distinct records: a short list is
    // cheaper here than a set.
    if (std::find(m_vistosEnRacha.cbegin(), m_vistosEnRacha.cend(), propio)
        != m_vistosEnRacha.cend())
        return;
    if (m_vistosEnRacha.size() < 64)
        m_vistosEnRacha.push_back(propio);

    porPatron(pesos, validas,
              [&](int patron, int respondidas) { listar(datos, especie, patron, respondidas); });

    if (!datos.listadaCon.empty())
        return;
    if (datos.registros.empty())
        datos.registros.reserve(4); // most species have a few distinct records
    if (std::find(datos.registros.cbegin(), datos.registros.cend(), propio)
        == datos.registros.cend())
        datos.registros.push_back(propio);
    if (datos.registros.size() > kRegistrosSinBits)
        desplegar(datos);
}

void ListadosRepetidos::desplegar(Especie &especie) const
{
    especie.listadaCon.assign((size_t(m_espacio.numPatrones()) + 63) / 64, 0);
    for (const int propio : especie.registros) {
        std::array<int, kNumCaracteristicas> pesos{};
        unsigned validas = 0;
        for (int i = 0; i < kNumCaracteristicas; ++i) {
            if (const int c = m_espacio.codigoEnPatron(propio, i); c >= 0) {
                pesos[size_t(i)] = m_espacio.pesoEnPatron(i, c);
                validas |= 1u << i;
            }
        }
        porPatron(pesos, validas, [&](int patron, int) {
            especie.listadaCon[size_t(patron) / 64] |= quint64(1) << (patron % 64);
        });
    }
    especie.registros = {};
}

void ListadosRepetidos::listar(Especie &especie, int indice, int patron, int concretas)
{
    int &ultima = m_ultimaListada[size_t(patron)];
    if (ultima == indice)
        return; // adjacent to its last listing: the program skips it
    ultima = indice;
    if (especie.listadaCon.empty())
        return; // still in its first run: listed under this Patron for the first time
    quint64 &palabra = especie.listadaCon[size_t(patron) / 64];
    const quint64 bit = quint64(1) << (patron % 64);
    if ((palabra & bit) && concretas > especie.concretasRepetido) {
        especie.repetido = patron;
        especie.concretasRepetido = concretas;
    }
    palabra |= bit;
}

int ListadosRepetidos::patronRepetido(int especie) const
{
    return size_t(especie) < m_especies.size() ? m_especies[size_t(especie)].repetido : -1;
}
