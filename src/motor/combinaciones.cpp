/*
 * Builds the mixed-radix strides that number combinations and Patrons, and turns six codes into a
 * combination number and back.
 */
#include "combinaciones.h"

namespace motor {

EspacioCodigos::EspacioCodigos(const Codigos &numCodigos)
    : m_numCodigos(numCodigos)
{
    // Index 5 varies fastest, so that numbers sort like the texts "103011".
    for (std::size_t i = kNumCaracteristicas; i-- > 0;) {
        // Each stride is the product of the counts after that index: counts ending 2,3 give index
        // 5 stride 1 and index 4 stride 3.
        m_pasoCombinacion[i] = m_numCombinaciones;
        m_pasoPatron[i] = m_numPatrones;
        m_numCombinaciones *= m_numCodigos[i];
        // Patrons count one more value per index, for "*".
        m_numPatrones *= m_numCodigos[i] + 1;
    }
}

int EspacioCodigos::combinacion(const Codigos &codigos) const
{
    int n = 0;
    for (std::size_t i = 0; i < kNumCaracteristicas; ++i)
        n += codigos[i] * m_pasoCombinacion[i];
    return n;
}

// Inverts combinacion for numbers 0 to numCombinaciones()-1.
Codigos EspacioCodigos::codigosDe(int combinacion) const
{
    Codigos codigos{};
    for (std::size_t i = 0; i < kNumCaracteristicas; ++i)
        codigos[i] = combinacion / m_pasoCombinacion[i] % m_numCodigos[i];
    return codigos;
}

} // namespace motor
