#pragma once

#include "caracteristicas.h"

#include <QString>

#include <array>

// Numbers the combinations of six codes a record can hold, and the Patrons the
// six drop-downs can form, from the answer table, so that the checker can keep
// them in plain arrays and bit sets.
//
// A combination has a code 0…max at every position. A Patron also allows "*":
// its value at a position is 0 for "*" and code + 1 for a code.
class EspacioCodigos
{
public:
    using Codigos = std::array<int, kNumCaracteristicas>;

    EspacioCodigos();

    // The number of codes of the characteristic at index i (position i + 1).
    int numCodigos(int i) const { return m_numCodigos[i]; }
    int numCombinaciones() const { return m_numCombinaciones; }
    int numPatrones() const { return m_numPatrones; }

    // The code a record's byte stands for at index i, or -1 when it is none.
    int codigo(int i, char byte) const
    {
        const int c = byte - '0';
        return c >= 0 && c < m_numCodigos[i] ? c : -1;
    }

    int combinacion(const Codigos &codigos) const;
    Codigos codigosDe(int combinacion) const;
    QString textoDeCombinacion(int combinacion) const;

    // What code i adds to the number of a Patron that holds it at index i.
    int pesoEnPatron(int i, int codigo) const { return (codigo + 1) * m_pasoPatron[i]; }
    QString textoDePatron(int patron) const;
    // The answers a Patron stands for, as the hunter picks them:
    // "Pie reticulado: «Enteramente»; las demás en «¿?»".
    QString respuestasDePatron(int patron) const;
    // The code a Patron holds at index i, or -1 for "*".
    int codigoEnPatron(int patron, int i) const
    {
        return patron / m_pasoPatron[i] % (m_numCodigos[i] + 1) - 1;
    }

private:
    Codigos m_numCodigos{};
    Codigos m_pasoCombinacion{};
    Codigos m_pasoPatron{};
    int m_numCombinaciones = 1;
    int m_numPatrones = 1;
};
