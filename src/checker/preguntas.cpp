/*
 * Simulates greedy questioning of a specimen. ejemplaresDe turns each species' combinations into
 * weighted specimens. gananciaDeInformacion scores one characteristic by the entropy drop across
 * its answers. Arbol::recorrer walks the tree that always asks the best remaining question and
 * adds each leaf's weight and depth into the figures. The characteristics already asked are a
 * bitmask in which characteristic i is bit i.
 */
#include "preguntas.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <map>

namespace {

// A later gain must beat the current best by more than this to replace it. Rounding noise
// therefore cannot override a tie, which goes to the lower position.
constexpr double kEpsilon = 1e-12;

double peso(const QList<Ejemplar> &ejemplares)
{
    double total = 0;
    for (const Ejemplar &e : ejemplares)
        total += e.probabilidad;
    return total;
}

// The entropy, in bits, of the species of a specimen known to be one of these.
double entropia(const QList<Ejemplar> &ejemplares)
{
    QHash<int, double> porEspecie;
    for (const Ejemplar &e : ejemplares)
        porEspecie[e.especie] += e.probabilidad;
    const double total = peso(ejemplares);
    double h = 0;
    // Example: two species weighing 0.25 and 0.75 give −0.25·log2 0.25 − 0.75·log2 0.75 ≈ 0.811
    // bits. A single species gives 0.
    for (const double p : std::as_const(porEspecie)) {
        const double q = p / total;
        h -= q * std::log2(q);
    }
    return h;
}

qsizetype numEspecies(const QList<Ejemplar> &ejemplares)
{
    QSet<int> especies;
    for (const Ejemplar &e : ejemplares)
        especies.insert(e.especie);
    return especies.size();
}

// The specimens left by each answer to the characteristic at index i.
std::map<int, QList<Ejemplar>> repartir(const QList<Ejemplar> &ejemplares, int i)
{
    // std::map keeps the parts ordered by answer code, so the tree is always walked in the same
    // order.
    std::map<int, QList<Ejemplar>> partes;
    for (const Ejemplar &e : ejemplares)
        partes[e.codigos[i]].append(e);
    return partes;
}

class Arbol
{
public:
    CifrasDePreguntas cifras;

    void recorrer(const QList<Ejemplar> &ejemplares, unsigned preguntadas, int hechas)
    {
        const qsizetype especies = numEspecies(ejemplares);
        // With one species left there is nothing to ask. Otherwise, -1 means no unasked
        // characteristic can rule out a species.
        const int siguiente = especies > 1 ? mejorPregunta(ejemplares, especies, preguntadas) : -1;
        if (siguiente < 0) {
            const double p = peso(ejemplares);
            // Each leaf adds its weight times its depth, so esperadas ends as the weighted mean
            // depth. For example, leaves weighing 0.5 at depth 1 and 0.5 at depth 2 give 1.5.
            cifras.esperadas += p * hechas;
            cifras.peor = std::max(cifras.peor, hechas);
            if (especies == 1)
                cifras.unaSolaEspecie += p;
            return;
        }
        for (const auto &[codigo, parte] : repartir(ejemplares, siguiente))
            recorrer(parte, preguntadas | (1u << siguiente), hechas + 1);
    }

private:
    static int mejorPregunta(const QList<Ejemplar> &ejemplares, qsizetype especies,
                             unsigned preguntadas)
    {
        int mejor = -1;
        double mejorGanancia = 0;
        for (int i = 0; i < kNumCaracteristicas; ++i) {
            if ((preguntadas & (1u << i)) || !descarta(ejemplares, especies, i))
                continue;
            const double g = gananciaDeInformacion(ejemplares, i);
            // The first eligible characteristic is taken even when its gain is zero. A later one
            // replaces it only with a strictly larger gain.
            if (mejor < 0 || g > mejorGanancia + kEpsilon) {
                mejor = i;
                mejorGanancia = g;
            }
        }
        return mejor;
    }

    // Whether some answer to it leaves fewer species than there are now.
    static bool descarta(const QList<Ejemplar> &ejemplares, qsizetype especies, int i)
    {
        for (const auto &[codigo, parte] : repartir(ejemplares, i)) {
            if (numEspecies(parte) < especies)
                return true;
        }
        return false;
    }
};

} // namespace

QList<Ejemplar> ejemplaresDe(const QList<QList<int>> &combinaciones, const EspacioCodigos &espacio)
{
    qsizetype conCombinaciones = 0;
    for (const QList<int> &c : combinaciones)
        conCombinaciones += c.isEmpty() ? 0 : 1;

    QList<Ejemplar> ejemplares;
    // Each specimen weighs 1 / (number of species with combinations × its species' combination
    // count). With 5 such species, one having 4 combinations gives each of them 1/20, and every
    // species sums to 1/5.
    for (int e = 0; e < combinaciones.size(); ++e) {
        for (const int c : combinaciones[e])
            ejemplares.append({e, espacio.codigosDe(c),
                               1.0 / double(conCombinaciones * combinaciones[e].size())});
    }
    return ejemplares;
}

double gananciaDeInformacion(const QList<Ejemplar> &ejemplares, int i)
{
    if (ejemplares.isEmpty())
        return 0;
    const double total = peso(ejemplares);
    double despues = 0;
    for (const auto &[codigo, parte] : repartir(ejemplares, i))
        despues += peso(parte) / total * entropia(parte);
    // Clamped at zero because rounding can make the weighted entropy after the answer slightly
    // exceed the entropy before it.
    return std::max(0.0, entropia(ejemplares) - despues);
}

CifrasDePreguntas preguntasHastaUnaEspecie(const QList<Ejemplar> &ejemplares)
{
    Arbol arbol;
    // An empty list leaves every figure at zero.
    if (!ejemplares.isEmpty())
        arbol.recorrer(ejemplares, 0, 0);
    return arbol.cifras;
}
