#include "registrosvistos.h"

#include <functional>

namespace {

size_t mezclar(quint64 x)
{
    x *= 0x9E3779B97F4A7C15ULL;
    return size_t(x ^ (x >> 29));
}

} // namespace

size_t RegistrosVistos::huecoDe(int especie, quint64 codigos) const
{
    // A species' records start within one block of eight entries, so that
    // those of one run of records lie side by side.
    const size_t mascara = m_entradas.size() - 1;
    return ((mezclar(quint64(especie)) & mascara) & ~size_t(7)) | (mezclar(codigos) >> 61);
}

qint64 RegistrosVistos::anterior(int especie, quint64 codigos, qint64 linea)
{
    const size_t mascara = m_entradas.size() - 1;
    for (size_t i = huecoDe(especie, codigos);; i = (i + 1) & mascara) {
        Entrada &entrada = m_entradas[i];
        if (entrada.especie == especie && entrada.codigos() == codigos)
            return entrada.linea();
        if (entrada.especie < 0) {
            entrada = {codigos | quint64(linea) >> 32 << 48, especie, quint32(linea)};
            // Filled to three quarters: a species' records seldom leave
            // their block even so.
            if (++m_usadas * 4 > m_entradas.size() * 3)
                crecer();
            return 0;
        }
    }
}

void RegistrosVistos::crecer()
{
    std::vector<Entrada> antes(m_entradas.size() * 2);
    antes.swap(m_entradas);
    const size_t mascara = m_entradas.size() - 1;
    for (const Entrada &entrada : antes) {
        if (entrada.especie < 0)
            continue;
        size_t i = huecoDe(entrada.especie, entrada.codigos());
        while (m_entradas[i].especie >= 0)
            i = (i + 1) & mascara;
        m_entradas[i] = entrada;
    }
}
