#pragma once

#include "clavecompacta.h"
#include "combinaciones.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// What a hunter asks of a key beyond the strict list, for a Patron of six
// characters ("*" where a question is unanswered).

// A species that one single answer leaves out: some record of it disagrees
// with the Patron at exactly one answered position. A species the Patron
// lists is never "almost".
struct Casi {
    ClaveCompacta::Especie especie;
    // Bit i set: undoing the answer at index i alone would list it.
    unsigned excluyentes = 0;
};

// In the order of the species' first records.
std::vector<Casi> casi(const ClaveCompacta &clave, std::string_view patron);

// The unanswered question that best splits the species the Patron lists, by
// the checker's measure (mejorPregunta): each of those species weighs the
// same, shared among its combinations that agree with the Patron; records with
// a byte that is no code of its characteristic take no part.
struct Sugerencia {
    int caracteristica = -1; // index 0 to 5; -1: no question rules out a species
    // For each code of that characteristic, "0" first: how many entries the
    // list holds once that answer is chosen, as its summary then counts them.
    std::vector<std::size_t> entradasPorCodigo;
};

Sugerencia siguientePregunta(const ClaveCompacta &clave, std::string_view patron,
                             const EspacioCodigos &espacio);

// The characteristics in which some of these species differ: per species, the
// bytes its records hold at that position (every record, whatever the
// answers), each byte once, in ascending order.
struct Diferencia {
    int caracteristica;
    std::vector<std::string> codigos; // one per species, in the order given
};

std::vector<Diferencia> diferencias(const ClaveCompacta &clave,
                                    const std::vector<ClaveCompacta::Especie> &especies);

} // namespace motor
