#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// For many sets of combinations at once, the species that hold all of a set.
//
// In a key of tens of thousands of species most combinations are held by
// hundreds of them, so neither a walk over every pair of species nor one over
// the holders of a set's rarest combination stays fast. A species with few
// combinations instead offers each subset of its own, looked up among the
// sets asked about; only the few species with many combinations are tested
// against the sets one by one, found through their rarest combination.

// A set of combination numbers, ascending and distinct, held elsewhere.
using ConjuntoDeCombinaciones = std::span<const int>;

struct Contenedoras {
    qint64 cuantas = 0;        // species holding all of the set
    std::vector<int> primeras; // the first of them, ascending
};

// combinaciones[e]: the combination numbers of species e, ascending and
// distinct (empty for a species left out), each below numCombinaciones.
// conjuntos: the sets asked about, each ascending, distinct and not empty.
// Keeps the first `guardadas` holders of each set.
std::vector<Contenedoras>
buscarContenedoras(const std::vector<ConjuntoDeCombinaciones> &combinaciones, int numCombinaciones,
                   const std::vector<ConjuntoDeCombinaciones> &conjuntos, int guardadas);
