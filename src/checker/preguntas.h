#pragma once

#include "espaciocodigos.h"

#include <QList>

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
    EspacioCodigos::Codigos codigos;
    double probabilidad;
};

// Every combination of every species, weighted as above. combinaciones[e]
// holds the combination numbers of species e; species without any are left out.
QList<Ejemplar> ejemplaresDe(const QList<QList<int>> &combinaciones, const EspacioCodigos &espacio);

// The expected information gain, in bits, of asking the characteristic at
// index i first.
double gananciaDeInformacion(const QList<Ejemplar> &ejemplares, int i);

struct CifrasDePreguntas {
    double esperadas = 0;        // mean number of questions asked
    int peor = 0;                // the most any specimen needs
    double unaSolaEspecie = 0;   // probability of ending with a single species
};

CifrasDePreguntas preguntasHastaUnaEspecie(const QList<Ejemplar> &ejemplares);
