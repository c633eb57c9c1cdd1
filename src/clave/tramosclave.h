#pragma once

#include "clave.h"
#include "decodificacion.h"

#include <QBitArray>
#include <QByteArrayView>
#include <QList>

#include <vector>

// A key's records read as runs: records one after another with the same
// name's bytes. Nearly every run is a species of its own; the few runs of a
// name met before join its species only once every run is known, when all
// names are looked up together. Internal to the library.
struct TramosDeClave {
    QList<Especie> tramos;                         // each run, its combinations none twice
    std::vector<size_t> hashes;                    // of each run's name
    std::vector<motor::LecturaDeNombre> lecturas;  // how each run's name was read
    QList<LineaApartada> apartadas;                // posicion: the runs before it
    qint64 repetidos = 0;                          // records repeated within their run

    // Appends the runs of the lines that follow, numbered from 1 there.
    void anadir(TramosDeClave &&siguientes, qint64 lineasAntes);
};

// Reads lines into runs. The lines' bytes must outlive the reader.
class LectorTramos
{
public:
    // especies only guesses how many runs to make room for.
    explicit LectorTramos(qsizetype especies);

    void anadirLinea(QByteArrayView linea, qint64 numero);
    TramosDeClave terminar();

private:
    void nuevoTramo(QByteArrayView registro, QByteArrayView bytes, qint64 numero);
    void anadirAlTramo(const Combinacion &c);
    void volcarTramo();

    TramosDeClave m_leidos;
    std::vector<Combinacion> m_tramo; // the last run's, until it ends
    QBitArray m_conjuntoTramo;        // the same, once it is long
    QByteArrayView m_bytesAnterior;
};

// The key of these runs: each run of a name met before joined to the first
// run of that name, as if each record had gone to its species as it came.
Clave claveDeTramos(TramosDeClave tramos, DatosFichero datos);
