#pragma once

#include "espaciocodigos.h"

#include <QtGlobal>

#include <vector>

// Plays every Patron the drop-downs can form against the records at once, in
// file order, the way one press of "Determinar" lists names: a name is skipped
// only when it equals the name listed just before. So it finds, for each
// species, the Patrons under which the program lists it twice, at a cost per
// record of the 2^k Patrons that record matches (k: its valid codes), never
// per pair of records.
class ListadosRepetidos
{
public:
    explicit ListadosRepetidos(const EspacioCodigos &espacio);

    // A record of species `especie` (0, 1, 2… in order of first appearance).
    // codigos[i] is its code at index i, or -1 when the byte there is no code
    // (it then agrees only with "*").
    void registro(int especie, const EspacioCodigos::Codigos &codigos);

    // The most specific Patron (most positions answered) under which the
    // species is listed twice, or -1 when there is none.
    int patronRepetido(int especie) const;

private:
    // In a key of many species most have one short run of records: a bit
    // per Patron for each would take a kilobyte a species. Such a species
    // keeps the Patrons of its distinct records (all it has been listed
    // under are theirs), and turns them into bits when it comes back after
    // another species or shows many distinct records.
    struct Especie {
        // Own Patrons of its distinct records, until then: while a species
        // has no bits it is in its first run, and they are the last ones of
        // m_registros, from here.
        size_t inicio = 0;
        int registros = 0;
        std::vector<quint64> listadaCon; // bit per Patron: it has listed the species
        int repetido = -1;               // best Patron found
        int concretasRepetido = -1;      // its number of answered positions
    };

    void listar(Especie &especie, int indice, int patron, int concretas);
    void desplegar(Especie &especie);

    const EspacioCodigos &m_espacio;
    std::vector<int> m_ultimaListada; // per Patron: the species listed last, or -1
    std::vector<Especie> m_especies;
    std::vector<int> m_registros;

    // Within one run of a species' adjacent records, a record already seen
    // needs no second look.
    int m_especieDeRacha = -1;
    std::vector<int> m_vistosEnRacha;
};
