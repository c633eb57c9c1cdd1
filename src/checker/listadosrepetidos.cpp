#include "listadosrepetidos.h"

#include <algorithm>
#include <bit>

ListadosRepetidos::ListadosRepetidos(const EspacioCodigos &espacio)
    : m_espacio(espacio), m_ultimaListada(size_t(espacio.numPatrones()), -1)
{
}

void ListadosRepetidos::registro(int especie, const EspacioCodigos::Codigos &codigos)
{
    const size_t palabras = (size_t(m_espacio.numPatrones()) + 63) / 64;
    while (m_especies.size() <= size_t(especie))
        m_especies.push_back({std::vector<quint64>(palabras), -1, -1});
    if (especie != m_especieDeRacha) {
        m_vistosEnRacha.clear();
        m_especieDeRacha = especie;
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

    // Every subset of the valid positions, in increasing order, each built
    // from a smaller one by adding its lowest position.
    constexpr unsigned kSubconjuntos = 1u << kNumCaracteristicas;
    std::array<int, kSubconjuntos> patron{};
    std::array<int, kSubconjuntos> respondidas{};
    Especie &datos = m_especies[size_t(especie)];
    unsigned s = 0;
    do {
        if (s != 0) {
            const unsigned menor = s & (s - 1);
            patron[s] = patron[menor] + pesos[size_t(std::countr_zero(s))];
            respondidas[s] = respondidas[menor] + 1;
        }
        listar(datos, especie, patron[s], respondidas[s]);
        s = (s - validas) & validas;
    } while (s != 0);
}

void ListadosRepetidos::listar(Especie &especie, int indice, int patron, int concretas)
{
    int &ultima = m_ultimaListada[size_t(patron)];
    if (ultima == indice)
        return; // adjacent to its last listing: the program skips it
    ultima = indice;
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
