#include "contenedoras.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

// A set of at most `maximo` combinations packed into one number: each
// combination + 1 in `bits` bits, the smallest lowest, so that a set and
// every subset of it are told apart exactly.
class Empaquetado
{
public:
    explicit Empaquetado(int numCombinaciones)
        : m_bits(std::bit_width(unsigned(numCombinaciones))), m_maximo(std::min(64 / m_bits, 6))
    {
    }

    int maximo() const { return m_maximo; }

    quint64 clave(ConjuntoDeCombinaciones conjunto) const
    {
        quint64 clave = 0;
        for (size_t j = 0; j < conjunto.size(); ++j)
            clave |= quint64(conjunto[j] + 1) << (m_bits * int(j));
        return clave;
    }

    // Every non-empty subset of a set of at most maximo() combinations, each
    // built from a smaller one by adding its largest member.
    template <typename Funcion>
    void porSubconjunto(ConjuntoDeCombinaciones conjunto, Funcion &&funcion) const
    {
        quint64 claves[1 << 6] = {};
        int tamanos[1 << 6] = {};
        const unsigned numSubconjuntos = 1u << conjunto.size();
        for (unsigned s = 1; s < numSubconjuntos; ++s) {
            const int mayor = std::bit_width(s) - 1;
            const unsigned sinMayor = s & ~(1u << mayor);
            claves[s] = claves[sinMayor]
                        | quint64(conjunto[size_t(mayor)] + 1) << (m_bits * tamanos[sinMayor]);
            tamanos[s] = tamanos[sinMayor] + 1;
            funcion(claves[s]);
        }
    }

private:
    int m_bits;
    int m_maximo;
};

// The sets asked about by their packed form. Each species looks up every
// subset of its combinations, and many are no set asked about: a miss
// costs one look at a bit of a small filter, a hit one at a slot of a flat
// table whose key and number lie side by side.
class TablaDeConjuntos
{
public:
    explicit TablaDeConjuntos(size_t numConjuntos)
    {
        size_t huecos = 16;
        while (huecos < 2 * numConjuntos)
            huecos *= 2;
        m_huecos.resize(huecos);
        m_filtro.resize(huecos * 8 / 64); // eight bits per slot
    }

    void insertar(quint64 clave, int conjunto)
    {
        const quint64 h = mezclar(clave);
        m_filtro[(h >> 6) % m_filtro.size()] |= quint64(1) << (h & 63);
        const size_t mascara = m_huecos.size() - 1;
        size_t i = size_t(h >> 32) & mascara;
        while (m_huecos[i].clave != 0 && m_huecos[i].clave != clave)
            i = (i + 1) & mascara;
        m_huecos[i] = {clave, conjunto};
    }

    // The set packed as clave, or -1.
    int buscar(quint64 clave) const
    {
        const quint64 h = mezclar(clave);
        if (!(m_filtro[(h >> 6) % m_filtro.size()] >> (h & 63) & 1))
            return -1;
        const size_t mascara = m_huecos.size() - 1;
        for (size_t i = size_t(h >> 32) & mascara;; i = (i + 1) & mascara) {
            if (m_huecos[i].clave == clave)
                return m_huecos[i].conjunto;
            if (m_huecos[i].clave == 0)
                return -1;
        }
    }

private:
    static quint64 mezclar(quint64 x)
    {
        x ^= x >> 31;
        x *= 0x9E3779B97F4A7C15ULL;
        return x ^ (x >> 29);
    }

    // A packed set is never 0: each combination is stored plus one.
    struct Hueco {
        quint64 clave = 0;
        int conjunto = -1;
    };
    std::vector<Hueco> m_huecos;
    std::vector<quint64> m_filtro;
};

void anotar(Contenedoras &c, int especie, int guardadas)
{
    ++c.cuantas;
    if (c.primeras.empty())
        c.primeras.reserve(size_t(guardadas));
    if (int(c.primeras.size()) < guardadas)
        c.primeras.push_back(especie);
}

} // namespace

std::vector<Contenedoras>
buscarContenedoras(const std::vector<ConjuntoDeCombinaciones> &combinaciones, int numCombinaciones,
                   const std::vector<ConjuntoDeCombinaciones> &conjuntos, int guardadas)
{
    const Empaquetado empaquetado(numCombinaciones);
    TablaDeConjuntos conjuntoDe(conjuntos.size());
    for (size_t k = 0; k < conjuntos.size(); ++k) {
        if (int(conjuntos[k].size()) <= empaquetado.maximo())
            conjuntoDe.insertar(empaquetado.clave(conjuntos[k]), int(k));
    }

    // Species with few combinations, by their subsets; those with many, per
    // combination, for the sets to look them up.
    std::vector<Contenedoras> porPocas(conjuntos.size());
    std::vector<int> inicio(size_t(numCombinaciones) + 1, 0);
    for (size_t e = 0; e < combinaciones.size(); ++e) {
        const ConjuntoDeCombinaciones propias = combinaciones[e];
        if (int(propias.size()) <= empaquetado.maximo()) {
            empaquetado.porSubconjunto(propias, [&](quint64 clave) {
                if (const int k = conjuntoDe.buscar(clave); k >= 0)
                    anotar(porPocas[size_t(k)], int(e), guardadas);
            });
        } else {
            for (const int c : propias)
                ++inicio[size_t(c) + 1];
        }
    }
    std::partial_sum(inicio.begin(), inicio.end(), inicio.begin());
    std::vector<int> muchas(size_t(inicio.back()));
    std::vector<int> siguiente(inicio.begin(), inicio.end() - 1);
    for (size_t e = 0; e < combinaciones.size(); ++e) {
        if (int(combinaciones[e].size()) > empaquetado.maximo()) {
            for (const int c : combinaciones[e])
                muchas[size_t(siguiente[size_t(c)]++)] = int(e);
        }
    }
    const auto cuantasCon = [&](int c) { return inicio[size_t(c) + 1] - inicio[size_t(c)]; };

    std::vector<Contenedoras> resultado(conjuntos.size());
    for (size_t k = 0; k < conjuntos.size(); ++k) {
        Contenedoras &juntas = resultado[k];
        const ConjuntoDeCombinaciones conjunto = conjuntos[k];
        const int masRara = *std::min_element(conjunto.begin(), conjunto.end(),
                                              [&](int a, int b) { return cuantasCon(a) < cuantasCon(b); });
        Contenedoras porMuchas;
        for (int j = inicio[size_t(masRara)]; j < inicio[size_t(masRara) + 1]; ++j) {
            const ConjuntoDeCombinaciones otra = combinaciones[size_t(muchas[size_t(j)])];
            if (std::includes(otra.begin(), otra.end(), conjunto.begin(), conjunto.end()))
                anotar(porMuchas, muchas[size_t(j)], guardadas);
        }
        juntas.cuantas = porPocas[k].cuantas + porMuchas.cuantas;
        if (porMuchas.primeras.empty()) {
            juntas.primeras = std::move(porPocas[k].primeras);
            continue;
        }
        // Both lists ascending: the first holders are among their first ones.
        std::merge(porPocas[k].primeras.cbegin(), porPocas[k].primeras.cend(),
                   porMuchas.primeras.cbegin(), porMuchas.primeras.cend(),
                   std::back_inserter(juntas.primeras));
        juntas.primeras.resize(std::min(juntas.primeras.size(), size_t(guardadas)));
    }
    return resultado;
}
