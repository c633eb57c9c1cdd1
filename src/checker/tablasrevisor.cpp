/*
 * Two open-addressing hash tables with linear probing over power-of-two arrays. Each doubles once
 * more than half its slots are used, so a probe always reaches a free slot. TextosNumerados keeps
 * its texts end to end in one string with offsets, and its slots hold text numbers;
 * RegistrosVistos keeps whole entries in its slots.
 */
#include "tablasrevisor.h"

#include <functional>

namespace {

// Spreads a key's bits over the whole word. The multiply carries low bits upward and the xor
// brings high bits back down, since slots are picked by masking low bits and huecoDe also uses the
// top bits.
size_t mezclar(quint64 x)
{
    x *= 0x9E3779B97F4A7C15ULL;
    return size_t(x ^ (x >> 29));
}

} // namespace

// numero must be one numerar has given. The last text ends at m_inicio's final entry, which is why
// m_inicio starts with 0.
std::string_view TextosNumerados::texto(int numero) const
{
    const auto e = size_t(numero);
    return std::string_view(m_textos).substr(m_inicio[e], m_inicio[e + 1] - m_inicio[e]);
}

size_t TextosNumerados::hueco(std::string_view texto, size_t hash) const
{
    const size_t mascara = m_huecos.size() - 1;
    size_t i = hash & mascara;
    // The stored hash is compared before the text, so only likely matches cost a string
    // comparison.
    while (m_huecos[i] >= 0
           && (m_hashes[size_t(m_huecos[i])] != hash || this->texto(m_huecos[i]) != texto))
        i = (i + 1) & mascara;
    return i;
}

int TextosNumerados::numerar(std::string_view texto, bool &nuevo)
{
    if (m_huecos.empty())
        crecer();
    const size_t hash = std::hash<std::string_view>()(texto);
    const size_t i = hueco(texto, hash);
    nuevo = m_huecos[i] < 0;
    if (!nuevo)
        return m_huecos[i];
    const int numero = int(m_hashes.size());
    m_textos += texto;
    m_inicio.push_back(m_textos.size());
    m_hashes.push_back(hash);
    m_huecos[i] = numero;
    // More than half full: in 1024 slots the 513th text doubles them to 2048.
    if (m_hashes.size() * 2 > m_huecos.size())
        crecer();
    return numero;
}

void TextosNumerados::crecer()
{
    m_huecos.assign(std::max<size_t>(1024, m_huecos.size() * 2), -1);
    const size_t mascara = m_huecos.size() - 1;
    // Texts are reinserted by their stored hash alone; they are already distinct, so no text
    // comparison is needed.
    for (size_t e = 0; e < m_hashes.size(); ++e) {
        size_t i = m_hashes[e] & mascara;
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
    // The species' mix, masked and with its low three bits cleared, is an aligned block start; the
    // codes' mix shifted right by 61 picks the slot within that block.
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
            // The entry is stored before any growth, and crecer then moves it with the rest.
            entrada = {codigos, linea, especie};
            if (++m_usadas * 2 > m_entradas.size())
                crecer();
            return 0;
        }
    }
}

void RegistrosVistos::crecer()
{
    // The swap leaves the doubled, all-free vector in m_entradas and the old one in antes for
    // reinsertion.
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
