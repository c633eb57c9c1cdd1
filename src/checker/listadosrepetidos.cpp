#include "listadosrepetidos.h"

#include <algorithm>
#include <bit>
#include <span>

namespace {

// Past this many distinct records a species is better kept as a bit per
// Patron.
constexpr size_t kRegistrosSinBits = 32;

// Every Patron a record matches: every subset of its valid positions, in
// increasing order. funcion(patron, answered positions). A Patron is a sum
// of one weight per answered position, so the sums over the first three
// positions and over the last three are made once, and each of the (up to)
// 64 Patrons is one of each added: this runs for every distinct record.
template <typename Funcion>
void porPatron(const std::array<int, kNumCaracteristicas> &pesos, unsigned validas,
               Funcion &&funcion)
{
    constexpr int kMitad = kNumCaracteristicas / 2;
    static_assert(kNumCaracteristicas == 2 * kMitad);
    constexpr unsigned kSubconjuntos = 1u << kMitad;
    // Sums over the subsets of one half; an invalid position weighs 0 and
    // is never in a subset visited.
    const auto sumas = [&pesos](int desde) {
        std::array<int, kSubconjuntos> suma{};
        for (unsigned t = 1; t < kSubconjuntos; ++t)
            suma[t] = suma[t & (t - 1)] + pesos[size_t(desde + std::countr_zero(t))];
        return suma;
    };
    const std::array<int, kSubconjuntos> bajas = sumas(0);
    const std::array<int, kSubconjuntos> altas = sumas(kMitad);
    const unsigned validasBajas = validas & (kSubconjuntos - 1);
    const unsigned validasAltas = validas >> kMitad;
    // Subsets in increasing order: the high half varies slowest.
    unsigned alta = 0;
    do {
        const int base = altas[alta];
        const int respondidasAltas = std::popcount(alta);
        unsigned baja = 0;
        do {
            funcion(base + bajas[baja], respondidasAltas + std::popcount(baja));
            baja = (baja - validasBajas) & validasBajas;
        } while (baja != 0);
        alta = (alta - validasAltas) & validasAltas;
    } while (alta != 0);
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
        if (datos.registros > 0)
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

    if (datos.listadaCon.empty()) {
        // In its first run a species is only noted as the one listed last.
        porPatron(pesos, validas,
                  [this, especie](int patron, int) { m_ultimaListada[size_t(patron)] = especie; });
    } else {
        porPatron(pesos, validas,
                  [&](int patron, int respondidas) { listar(datos, especie, patron, respondidas); });
    }

    if (!datos.listadaCon.empty())
        return;
    if (datos.registros == 0)
        datos.inicio = m_registros.size();
    const auto propios = m_registros.cbegin() + qsizetype(datos.inicio);
    if (std::find(propios, m_registros.cend(), propio) == m_registros.cend()) {
        m_registros.push_back(propio);
        ++datos.registros;
    }
    if (size_t(datos.registros) > kRegistrosSinBits)
        desplegar(datos);
}

void ListadosRepetidos::desplegar(Especie &especie)
{
    especie.listadaCon.assign((size_t(m_espacio.numPatrones()) + 63) / 64, 0);
    const auto propios = m_registros.cbegin() + qsizetype(especie.inicio);
    for (const int propio : std::span(propios, size_t(especie.registros))) {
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
    // The last ones kept when it is back in its first run, or had too many.
    if (especie.inicio + size_t(especie.registros) == m_registros.size())
        m_registros.resize(especie.inicio);
    especie.registros = 0;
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
