#pragma once

#include "combinaciones.h"

#include <array>
#include <cstdint>
#include <vector>

namespace motor {

// How many questions it takes to name a specimen's species, when every next
// question is the one that tells most about it.
//
// The specimen is of any species with equal probability and, within it, shows
// any of that species' combinations with equal probability. Of the
// characteristics not yet asked that can still rule out a species for some
// answer, the one with the largest expected information gain (the fall in the
// entropy, in bits, of the specimen's species) is asked next; a tie goes to
// the lower position. Asking stops when one species is left, or when no
// question can rule out any other.

struct Ejemplar {
    int especie;
    Codigos codigos;
    double probabilidad;
};

// Every combination of every species, weighted as above. combinaciones[e]
// holds the combination numbers of species e; species without any are left out.
std::vector<Ejemplar> ejemplaresDe(const std::vector<std::vector<int>> &combinaciones,
                                   const EspacioCodigos &espacio);

// The expected information gain, in bits, of asking the characteristic at
// index i next, of specimens known to be among these.
double gananciaDeInformacion(const std::vector<Ejemplar> &ejemplares, int i);

// The index of the question to ask next, by the rule above, of those whose
// bit in preguntadas is clear; -1 when fewer than two species are left or no
// such question can rule out a species.
int mejorPregunta(const std::vector<Ejemplar> &ejemplares, unsigned preguntadas = 0);

// A specimen in eight bytes, for keys of hundreds of thousands of species: its
// species' number and its six codes, four bits each, index 0 highest (so that
// they sort as the combinations' numbers do).
struct EjemplarCompacto {
    std::uint32_t especie;
    std::uint32_t codigos;
};

inline std::uint32_t empaquetar(const Codigos &codigos)
{
    std::uint32_t n = 0;
    for (const int c : codigos)
        n = n << 4 | std::uint32_t(c);
    return n;
}

inline int codigoEmpaquetado(std::uint32_t codigos, int i)
{
    return int(codigos >> (4 * (kNumCaracteristicas - 1 - i)) & 0xF);
}

// mejorPregunta over specimens given so, each species' specimens side by side
// and, as ejemplaresDe weighs them, every species weighing the same, shared
// evenly among its specimens: the same choice, from the same sums.
int mejorPregunta(const std::vector<EjemplarCompacto> &ejemplares, unsigned preguntadas);

struct CifrasDePreguntas {
    double esperadas = 0;        // mean number of questions asked
    int peor = 0;                // the most any specimen needs
    double unaSolaEspecie = 0;   // probability of ending with a single species
    // gananciaDeInformacion(ejemplares, i) of each, worked out with the
    // first question.
    std::array<double, kNumCaracteristicas> gananciaPrimera{};
};

CifrasDePreguntas preguntasHastaUnaEspecie(const std::vector<Ejemplar> &ejemplares);

// The same over compact specimens, grouped and weighed as mejorPregunta takes
// them: the same figures, from a quarter of the memory (a key of a region's
// hundreds of thousands of species).
CifrasDePreguntas preguntasHastaUnaEspecie(const std::vector<EjemplarCompacto> &ejemplares);

} // namespace motor
