#pragma once

#include "coincidencias.h"

#include <array>

namespace motor {

// The codes of one combination, by index (position 1 at index 0).
using Codigos = std::array<int, kNumCaracteristicas>;

// Numbers the combinations of six codes a record can hold, and the Patrons the
// six questions can form, so that they fit in plain arrays and bit sets.
//
// A combination has a code 0…numCodigos(i)-1 at every index. A Patron also
// allows "*": its value at an index is 0 for "*" and code + 1 for a code.
// Index 5 (position 6) varies fastest, so that numbers sort like the texts.
class EspacioCodigos
{
public:
    using Codigos = motor::Codigos;

    // numCodigos[i]: how many answers, "¿?" aside, the characteristic at
    // index i has (the codes "0" to its highest digit).
    explicit EspacioCodigos(const Codigos &numCodigos);

    int numCodigos(int i) const { return m_numCodigos[std::size_t(i)]; }
    int numCombinaciones() const { return m_numCombinaciones; }
    int numPatrones() const { return m_numPatrones; }

    // The code a record's byte stands for at index i, or -1 when it is none.
    int codigo(int i, char byte) const
    {
        const int c = byte - '0';
        return c >= 0 && c < m_numCodigos[std::size_t(i)] ? c : -1;
    }

    int combinacion(const Codigos &codigos) const;
    Codigos codigosDe(int combinacion) const;

    // What code adds to the number of a Patron that holds it at index i.
    int pesoEnPatron(int i, int codigo) const { return (codigo + 1) * m_pasoPatron[std::size_t(i)]; }
    // The code a Patron holds at index i, or -1 for "*".
    int codigoEnPatron(int patron, int i) const
    {
        const auto j = std::size_t(i);
        return patron / m_pasoPatron[j] % (m_numCodigos[j] + 1) - 1;
    }

private:
    Codigos m_numCodigos{};
    Codigos m_pasoCombinacion{};
    Codigos m_pasoPatron{};
    int m_numCombinaciones = 1;
    int m_numPatrones = 1;
};

} // namespace motor
