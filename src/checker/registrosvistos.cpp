#include "registrosvistos.h"

#include <algorithm>

namespace {

// Past this many distinct records in its run a species is looked up in the
// table: the records of a run are looked at one by one.
constexpr size_t kEnRacha = 32;

size_t mezclar(quint64 x)
{
    x *= 0x9E3779B97F4A7C15ULL;
    return size_t(x ^ (x >> 29));
}

} // namespace

qint64 RegistrosVistos::anterior(int especie, quint64 codigos, qint64 linea)
{
    if (especie != m_actual)
        empezarRacha(especie);
    Especie &datos = m_especies[size_t(especie)];
    if (datos.estado == Especie::Estado::EnRacha)
        return enRacha(datos, especie, codigos, linea);
    return enTabla(especie, codigos, linea);
}

void RegistrosVistos::empezarRacha(int especie)
{
    if (m_actual >= 0 && m_especies[size_t(m_actual)].estado == Especie::Estado::EnRacha)
        m_especies[size_t(m_actual)].fin = m_racha.size();
    m_actual = especie;
    if (m_especies.size() <= size_t(especie))
        m_especies.resize(std::max(size_t(especie) + 1, m_especies.size() * 2));
    Especie &datos = m_especies[size_t(especie)];
    if (datos.estado == Especie::Estado::SinVer) {
        datos.estado = Especie::Estado::EnRacha;
        datos.inicio = m_racha.size();
    } else if (datos.estado == Especie::Estado::EnRacha) {
        pasarATabla(datos, especie); // back after another species
    }
}

qint64 RegistrosVistos::enRacha(Especie &especie, int indice, quint64 codigos, qint64 linea)
{
    // The species being read in its first run: its records are the last kept.
    const auto inicio = m_racha.cbegin() + qsizetype(especie.inicio);
    const auto visto = std::find_if(inicio, m_racha.cend(),
                                    [codigos](const Registro &r) { return r.codigos == codigos; });
    if (visto != m_racha.cend())
        return visto->linea;
    if (m_racha.size() - especie.inicio < kEnRacha) {
        m_racha.push_back({codigos, linea});
        return 0;
    }
    especie.fin = m_racha.size();
    pasarATabla(especie, indice);
    return enTabla(indice, codigos, linea);
}

void RegistrosVistos::pasarATabla(Especie &especie, int indice)
{
    especie.estado = Especie::Estado::EnTabla;
    for (size_t r = especie.inicio; r < especie.fin; ++r)
        enTabla(indice, m_racha[r].codigos, m_racha[r].linea);
    // The last run's records are of no use any more when they are the last kept.
    if (especie.fin == m_racha.size())
        m_racha.resize(especie.inicio);
}

size_t RegistrosVistos::huecoDe(int especie, quint64 codigos) const
{
    // A species' records start within one block of eight entries, so that
    // those of one run of records lie side by side.
    const size_t mascara = m_entradas.size() - 1;
    return ((mezclar(quint64(especie)) & mascara) & ~size_t(7)) | (mezclar(codigos) >> 61);
}

qint64 RegistrosVistos::enTabla(int especie, quint64 codigos, qint64 linea)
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
