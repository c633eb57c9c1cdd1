#pragma once

#include "espaciocodigos.h"
#include "preguntas.h" // the engine's question measure
#include "revisorcodigos.h"

#include <QList>
#include <QString>

#include <array>

// What the data say about the key as a key: which species vary, which
// combinations look forgotten, which species no answers can tell apart, and
// how much each question helps. Works on the distinct species (their sets of
// valid combinations), never on pairs of records, nor on every pair of
// species: its time and memory grow with the records, also in a key of a
// whole region's tens of thousands of species.

// Of the species holding all the combinations of another, the ones kept by
// name: in a key of many species one combination may be held by hundreds.
inline constexpr int kContenidaEnGuardadas = 10;

struct PerfilEspecie {
    QString nombre;
    qint64 linea = 0;
    qint64 registros = 0;
    QList<int> combinaciones;  // valid ones, ascending
    // Per characteristic, the codes its combinations use (bit c for code c).
    std::array<unsigned, kNumCaracteristicas> codigosUsados{};
    // Combinations of the product of the used codes that it lacks.
    QList<int> faltan;
    bool nuncaSola = false;        // every combination of it is another species' too
    // Species holding all its combinations: the first kContenidaEnGuardadas
    // (indices, ascending), and how many in all.
    QList<int> contenidaEn;
    qint64 numContenidaEn = 0;
};

struct PoderDeCaracteristica {
    qint64 paresQueSepara = 0;     // pairs of species without a common code here
    int especiesQueDejaSolas = 0;  // species some answer to it alone leaves single
    double bits = 0;               // information gain when it is asked first
    QList<int> codigosSinEspecie;  // answers that no species has
};

struct InformeClave {
    qint64 lineas = 0;
    qint64 registros = 0;
    qint64 registrosValidos = 0;
    int combinacionesDistintas = 0;
    QList<PerfilEspecie> especies;             // in order of first appearance
    QList<int> analizadas;                    // indices of species with a valid combination
    QList<QList<int>> indistinguibles;        // groups with identical combinations
    qint64 pares = 0;                         // pairs of analysed species
    motor::CifrasDePreguntas preguntas;
    std::array<PoderDeCaracteristica, kNumCaracteristicas> caracteristicas;
};

InformeClave analizarClave(const LecturaCodigos &lectura, const EspacioCodigos &espacio);
