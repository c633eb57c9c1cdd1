/*
 * Finds the pairs of a harmless and a deadly look-alike that a key cannot tell apart.
 * peligrosDeConfusion collects (not mortal, mortal) pairs from every sheet's parecidas list and
 * removes duplicates. For each pair it intersects the two species' combination lists from the key
 * report through compartidas. Only pairs that share at least one combination become a
 * PeligroDeConfusion.
 */
#include "peligros.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace {

bool esMortal(const FichasDeLaClave &fichas, int e)
{
    return fichas.porEspecie[e].comestibilidad == motor::Comestibilidad::Mortal;
}

// The combinations of two species that both have: the first, and how many.
std::pair<int, qint64> compartidas(const QList<int> &a, const QList<int> &b)
{
    int primera = -1;
    qint64 cuantas = 0;
    auto i = a.cbegin();
    auto j = b.cbegin();
    // This merge walk needs both lists in ascending order. For example, {2,5,9} and {5,9,12} give
    // a first shared combination of 5 and a count of 2.
    while (i != a.cend() && j != b.cend()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            if (primera < 0)
                primera = *i;
            ++cuantas;
            ++i;
            ++j;
        }
    }
    return {primera, cuantas};
}

} // namespace

QList<PeligroDeConfusion> peligrosDeConfusion(const FichasDeLaClave &fichas,
                                              const InformeClave &informe)
{
    // Either sheet may name the other: the danger is the same.
    QList<std::pair<int, int>> pares;
    for (int e = 0; e < fichas.porEspecie.size(); ++e) {
        for (const int p : fichas.porEspecie[e].parecidas) {
            // A pair is always stored with the harmless species first. Pairs where both species
            // are mortal, or neither is, are dropped.
            if (esMortal(fichas, p) && !esMortal(fichas, e))
                pares.append({e, p});
            else if (esMortal(fichas, e) && !esMortal(fichas, p))
                pares.append({p, e});
        }
    }
    // Sorting and then std::unique removes the second copy a pair gets when each sheet names the
    // other. It also orders the result by the first species, then by its look-alike.
    std::sort(pares.begin(), pares.end());
    pares.erase(std::unique(pares.begin(), pares.end()), pares.end());

    QList<PeligroDeConfusion> peligros;
    for (const auto &[especie, mortal] : pares) {
        // An index taken from the sheets may lie beyond the report's species; such a pair is
        // skipped.
        if (especie >= informe.especies.size() || mortal >= informe.especies.size())
            continue;
        const auto [primera, cuantas] = compartidas(informe.especies[especie].combinaciones,
                                                    informe.especies[mortal].combinaciones);
        if (cuantas > 0)
            peligros.append({especie, mortal, primera, cuantas});
    }
    return peligros;
}
