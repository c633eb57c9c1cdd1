#include "tablasrevisor.h"

#include <functional>

namespace {

size_t mezclar(quint64 x)
{
    x *= 0x9E3779B97F4A7C15ULL;
    return size_t(x ^ (x >> 29));
}

} // namespace

size_t TextosNumerados::hashDe(std::string_view texto)
{
    return std::hash<std::string_view>()(texto);
}

std::string_view TextosNumerados::texto(int numero) const
{
    const auto e = size_t(numero);
    return std::string_view(m_textos).substr(m_inicio[e], m_inicio[e + 1] - m_inicio[e]);
}

int TextosNumerados::buscar(std::string_view texto) const
{
    if (m_huecos.empty())
        return -1;
    const size_t mascara = m_huecos.size() - 1;
    for (size_t i = hashDe(texto) & mascara; m_huecos[i] >= 0; i = (i + 1) & mascara) {
        if (this->texto(m_huecos[i]) == texto)
            return m_huecos[i];
    }
    return -1;
}

void TextosNumerados::anadir(std::string_view texto)
{
    if (m_inicio.empty())
        m_inicio.push_back(0);
    m_textos += texto;
    m_inicio.push_back(m_textos.size());
    const size_t especies = m_inicio.size() - 1;
    if (especies * 2 > m_huecos.size()) {
        crecer();
        return; // crecer() places every species, this one too
    }
    const size_t mascara = m_huecos.size() - 1;
    size_t i = hashDe(texto) & mascara;
    while (m_huecos[i] >= 0)
        i = (i + 1) & mascara;
    m_huecos[i] = int(especies - 1);
}

void TextosNumerados::crecer()
{
    m_huecos.assign(std::max<size_t>(1024, m_huecos.size() * 2), -1);
    const size_t mascara = m_huecos.size() - 1;
    for (size_t e = 0; e + 1 < m_inicio.size(); ++e) {
        size_t i = hashDe(texto(int(e))) & mascara;
        while (m_huecos[i] >= 0)
            i = (i + 1) & mascara;
        m_huecos[i] = int(e);
    }
}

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
        if (entrada.especie == especie && entrada.codigos == codigos)
            return entrada.linea;
        if (entrada.especie < 0) {
            entrada = {codigos, linea, especie};
            if (++m_usadas * 2 > m_entradas.size())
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
        size_t i = huecoDe(entrada.especie, entrada.codigos);
        while (m_entradas[i].especie >= 0)
            i = (i + 1) & mascara;
        m_entradas[i] = entrada;
    }
}
