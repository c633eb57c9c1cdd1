#pragma once

#include "analisisclave.h"
#include "revisorfichas.h"

#include <QList>

// The gravest thing a key can do is list a harmless species and a deadly one
// for the same answers while its sheets say they are confused: a hunter who
// reaches that list and trusts the first name eats the other. The report
// names every such pair first.

struct PeligroDeConfusion {
    int especie = -1;      // not mortal
    int mortal = -1;       // a look-alike of it, mortal
    int combinacion = -1;  // the first combination both have: all six answers list both
    qint64 compartidas = 0; // how many combinations they share
};

// The pairs of species, one not mortal and one mortal, where either sheet
// names the other as a look-alike and some combination belongs to both, so
// that no answer separates them. By the first species, then its look-alike,
// in key order.
QList<PeligroDeConfusion> peligrosDeConfusion(const FichasDeLaClave &fichas,
                                              const InformeClave &informe);
