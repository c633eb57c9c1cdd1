/*
 * Interns texts: each distinct text gets the next number, and its bytes are appended to one
 * string. The text is found again through a power-of-two open-addressing table with linear
 * probing. The table doubles, from 1024 slots, as soon as it is more than half full, so a probe
 * always reaches a free slot.
 */
#include "textosnumerados.h"

#include <algorithm>
#include <functional>

namespace motor {

std::string_view TextosNumerados::texto(int numero) const
{
    const auto e = std::size_t(numero);
    // There is no bounds check, so numero must be below cuantos(). m_inicio's extra last entry
    // lets the last text's length be read the same way as the others.
    return std::string_view(m_textos).substr(m_inicio[e], m_inicio[e + 1] - m_inicio[e]);
}

namespace {

std::uint64_t alto(std::size_t hash)
{
    return std::uint64_t(hash) >> 32 << 32;
}

int numeroEn(std::uint64_t hueco)
{
    return int(std::uint32_t(hueco)) - 1;
}

} // namespace

std::size_t TextosNumerados::hueco(std::string_view texto, std::size_t hash) const
{
    const std::size_t mascara = m_huecos.size() - 1;
    std::size_t i = hash & mascara;
    // Compares the stored upper hash half first, so a colliding slot usually costs no access to
    // m_hashes or m_textos.
    while (m_huecos[i] != 0
           && ((m_huecos[i] >> 32 << 32) != alto(hash)
               || m_hashes[std::size_t(numeroEn(m_huecos[i]))] != hash
               || this->texto(numeroEn(m_huecos[i])) != texto))
        i = (i + 1) & mascara;
    return i;
}

int TextosNumerados::numerar(std::string_view texto, bool &nuevo)
{
    if (m_huecos.empty())
        crecer();
    const std::size_t hash = std::hash<std::string_view>()(texto);
    const std::size_t i = hueco(texto, hash);
    nuevo = m_huecos[i] == 0;
    if (!nuevo)
        return numeroEn(m_huecos[i]);
    const int numero = int(m_hashes.size());
    m_textos += texto;
    m_inicio.push_back(m_textos.size());
    m_hashes.push_back(hash);
    m_huecos[i] = alto(hash) | std::uint32_t(numero + 1);
    if (m_hashes.size() * 2 > m_huecos.size())
        crecer();
    return numero;
}

void TextosNumerados::crecer()
{
    m_huecos.assign(std::max<std::size_t>(1024, m_huecos.size() * 2), 0);
    const std::size_t mascara = m_huecos.size() - 1;
    for (std::size_t e = 0; e < m_hashes.size(); ++e) {
        std::size_t i = m_hashes[e] & mascara;
        while (m_huecos[i] != 0)
            i = (i + 1) & mascara;
        m_huecos[i] = alto(m_hashes[e]) | std::uint32_t(e + 1);
    }
}

} // namespace motor
