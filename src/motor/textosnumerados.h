#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// Distinct texts numbered 0, 1, 2… as they come: the species of a key by
// their name's text, say. A key of a region holds hundreds of thousands of
// species: a node and a string for each would cost more to allocate, reach
// and free than the reading itself. The texts lie one after another in one
// string, found through an open table of their numbers.
class TextosNumerados
{
public:
    // The number of this text, given the next one when it is not there yet;
    // nuevo says which.
    int numerar(std::string_view texto, bool &nuevo);
    std::string_view texto(int numero) const;
    int cuantos() const { return int(m_hashes.size()); }

private:
    // Where the text is in m_huecos, or the free place it would take.
    std::size_t hueco(std::string_view texto, std::size_t hash) const;
    void crecer();

    std::string m_textos;                 // one after another
    std::vector<std::size_t> m_inicio{0}; // of each text, and the end of the last
    std::vector<std::size_t> m_hashes;    // of each text
    // Numbers by hash: number + 1 in the low half, 0 where free, and the
    // hash's upper half in the upper, so that a slot taken by another text
    // is passed over without reaching for that text or its hash.
    std::vector<std::uint64_t> m_huecos;
};

} // namespace motor
